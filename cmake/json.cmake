# nlohmann/json for a target. A cross build takes the host's header-only
# package, whose include folder is the host's /usr/include: that folder must
# not reach the cross compiler, so only the nlohmann/ headers are copied into
# the build.
find_package(nlohmann_json 3 REQUIRED)

function(torv_use_json target)
  if(CMAKE_CROSSCOMPILING)
    get_target_property(json_include nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
    file(COPY ${json_include}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/json_headers)
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/json_headers)
  else()
    target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
  endif()
endfunction()
