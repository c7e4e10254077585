# Cross build for 64-bit Windows with MinGW-w64 from Debian.
# The "-posix" compilers use the winpthreads thread model, which std::thread
# needs; the default ones ("-win32") lack it. How programs link MinGW's
# runtime is the project's choice (the top CMakeLists.txt), not the
# toolchain's: Qt's DLLs, built with this file, share it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TORV_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TORV_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TORV_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TORV_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TORV_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Header-only libraries serve any target: take Debian's copy, which the find
# root above would otherwise hide.
if(EXISTS /usr/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake)
  set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "")
endif()
