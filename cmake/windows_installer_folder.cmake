# The Windows installer folder of the MinGW build, "installer/TORV AutoCAD
# Installer" in the build folder (target installer_folder): the window and
# the console program, Qt's DLLs with the platform and style plugins, MinGW's
# runtime DLLs that the window and Qt share, the "data" folder, Qt's licence
# texts and the offer of its source, and the maker's payload.
#
# The payload (TORV_install.mdb, footprint_lookup.mdb, the notes PDF,
# 7z\7zG.exe with 7z\7z.dll, config.ini) is given when a release is built, as
# the release key is. Without 7-Zip in it, the folder is the demo's and not
# for release: the tests' bridge to the host's 7-Zip stands in.
set(TORV_WINDOWS_PAYLOAD "" CACHE PATH "Folder with the maker's payload of the installer folder")
if(NOT IS_DIRECTORY "${TORV_WINDOWS_PAYLOAD}")
  message(FATAL_ERROR "The installer folder needs the maker's payload: configure with -DTORV_WINDOWS_PAYLOAD=<folder> "
                      "(make windows-face gives the demo's, from make_windows_demo_payload).")
endif()
if(EXISTS "${TORV_WINDOWS_PAYLOAD}/7z/7zG.exe")
  set(TORV_FOR_RELEASE ON)
else()
  set(TORV_FOR_RELEASE OFF)
  if(NOT TARGET torv_seven_zip_bridge AND NOT TORV_BUILD_TESTS)
    message(FATAL_ERROR "The payload has no 7z\\7zG.exe, and without the tests there is no bridge to stand in.")
  endif()
endif()

set(TORV_INSTALLER_FOLDER "${CMAKE_BINARY_DIR}/package/TORV AutoCAD Installer")

set(runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "MinGW's ${dll} was not found")
  endif()
  list(APPEND runtime_dlls "${path}")
endforeach()

file(STRINGS "${TORV_QT_MINGW}/licenses/SOURCE-VERSION" TORV_QT_VERSION LIMIT_COUNT 1)
string(REPLACE "qt6-base " "" TORV_QT_VERSION "${TORV_QT_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/qt-source-offer.txt.in ${CMAKE_BINARY_DIR}/qt-source-offer.txt @ONLY)

set(folder "${TORV_INSTALLER_FOLDER}")
set(stripped_dlls)
foreach(dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
            platforms/qwindows.dll styles/qwindowsvistastyle.dll)
  list(APPEND stripped_dlls "${folder}/${dll}")
endforeach()
set(stand_in_seven_zip)
if(NOT TORV_FOR_RELEASE)
  set(stand_in "${CMAKE_BINARY_DIR}/package/demo-stand-ins")
  file(WRITE "${stand_in}/7z.dll" "7-Zip's library stand-in")
  file(WRITE "${stand_in}/NOT-FOR-RELEASE.txt" "A demo build from stand-ins for the maker's payload: not for release.\r\n")
  set(stand_in_seven_zip
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}/7z"
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:torv_seven_zip_bridge> "${folder}/7z/7zG.exe"
    COMMAND ${CMAKE_COMMAND} -E copy "${stand_in}/7z.dll" "${folder}/7z"
    COMMAND ${CMAKE_COMMAND} -E copy "${stand_in}/NOT-FOR-RELEASE.txt" "${folder}")
endif()
add_custom_target(installer_folder ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${folder}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}/platforms" "${folder}/styles" "${folder}/licenses/Qt"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${TORV_WINDOWS_PAYLOAD}" "${folder}"
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:TORV_AutoCAD_Installer> $<TARGET_FILE:torv-installer> "${folder}"
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
          ${runtime_dlls} "${folder}"
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> "${folder}/platforms"
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> "${folder}/styles"
  # Their debugging symbols would make up two thirds of the folder.
  COMMAND ${CMAKE_STRIP} --strip-unneeded ${stripped_dlls}
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/data" "${folder}/data"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${TORV_QT_MINGW}/licenses" "${folder}/licenses/Qt"
  COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_BINARY_DIR}/qt-source-offer.txt" "${folder}/licenses/Qt/SOURCE-OFFER.txt"
  ${stand_in_seven_zip}
  DEPENDS TORV_AutoCAD_Installer torv-installer
  COMMENT "Laying out the installer folder"
  VERBATIM)
if(NOT TORV_FOR_RELEASE)
  add_dependencies(installer_folder torv_seven_zip_bridge)
endif()
