# The application manifest of the Windows programs (cmake/windows/
# torv.manifest): asInvoker, the supported Windows versions, long paths.
# MSVC's linker merges a .manifest source itself; MinGW links it as a
# resource.
set(TORV_MANIFEST_FILE ${CMAKE_CURRENT_LIST_DIR}/windows/torv.manifest)
if(MSVC)
  set(TORV_MANIFEST_SOURCE ${TORV_MANIFEST_FILE})
else()
  enable_language(RC)
  set(TORV_MANIFEST_SOURCE ${CMAKE_BINARY_DIR}/torv_manifest.rc)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/windows/manifest.rc.in ${TORV_MANIFEST_SOURCE} @ONLY)
endif()

# Adds the manifest to every program defined in 'directory' and below it.
function(torv_add_manifest_to_programs directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${TORV_MANIFEST_SOURCE})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    torv_add_manifest_to_programs(${subdirectory})
  endforeach()
endfunction()
