# The maker's release key: the public half of the ECDSA P-256 key pair that
# signs the update manifests (docs/signing.md), compiled into the program.
# A build without it accepts an update only with a key that config.ini names.
set(TORV_UPDATE_PUBLIC_KEY "" CACHE FILEPATH
  "PEM file of the maker's public update key (ECDSA P-256); empty: no key built in")

# Fills 'result' with the SHA-256 fingerprint (hex) of the DER public key of
# the PEM file 'pem' (a public or a private key), or with "" when it is no key.
function(torv_key_fingerprint pem result)
  set(der "${CMAKE_BINARY_DIR}/torv-key-fingerprint.der")
  execute_process(COMMAND "${TORV_OPENSSL}" pkey -pubin -in "${pem}" -outform DER -out "${der}"
    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    execute_process(COMMAND "${TORV_OPENSSL}" pkey -in "${pem}" -pubout -outform DER -out "${der}"
      RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  endif()
  set(fingerprint "")
  if(NOT failed)
    file(SHA256 "${der}" fingerprint)
  endif()
  file(REMOVE "${der}")
  set(${result} "${fingerprint}" PARENT_SCOPE)
endfunction()

# Sets TORV_RELEASE_KEY_PEM to the key's PEM text, or to "" without a key.
# Stops the configuration for a key that no release may carry: a file under
# tests/, a key of the tests (whose private half is in the repository), or a
# key that is not an ECDSA P-256 public key.
function(torv_read_release_key)
  set(TORV_RELEASE_KEY_PEM "" PARENT_SCOPE)
  if(TORV_UPDATE_PUBLIC_KEY STREQUAL "")
    message(STATUS "Update key: none; this build accepts updates only with a key named in config.ini")
    return()
  endif()
  file(REAL_PATH "${TORV_UPDATE_PUBLIC_KEY}" key)
  file(REAL_PATH "${PROJECT_SOURCE_DIR}/tests" tests)
  cmake_path(IS_PREFIX tests "${key}" NORMALIZE under_tests)
  if(under_tests)
    message(FATAL_ERROR "Update key ${key} lies under tests/: test keys must not be built into a program")
  endif()
  if(NOT EXISTS "${key}")
    message(FATAL_ERROR "Update key ${key} does not exist")
  endif()
  find_program(TORV_OPENSSL openssl REQUIRED)
  execute_process(COMMAND "${TORV_OPENSSL}" pkey -pubin -in "${key}" -noout -text
    RESULT_VARIABLE failed OUTPUT_VARIABLE description ERROR_QUIET)
  if(failed OR NOT description MATCHES "ASN1 OID: prime256v1")
    message(FATAL_ERROR "Update key ${key} is not an ECDSA P-256 public key in PEM form")
  endif()
  torv_key_fingerprint("${key}" fingerprint)
  file(GLOB_RECURSE test_keys "${tests}/*.pem")
  foreach(test_key IN LISTS test_keys)
    torv_key_fingerprint("${test_key}" test_fingerprint)
    if(test_fingerprint STREQUAL fingerprint)
      message(FATAL_ERROR "Update key ${key} is the test key ${test_key} (SHA-256 ${fingerprint}): "
                          "its private half is in the repository")
    endif()
  endforeach()
  message(STATUS "Update key: ${key}, SHA-256 fingerprint ${fingerprint}")
  execute_process(COMMAND "${TORV_OPENSSL}" pkey -pubin -in "${key}" -pubout
    OUTPUT_VARIABLE pem COMMAND_ERROR_IS_FATAL ANY)
  set(TORV_RELEASE_KEY_PEM "${pem}" PARENT_SCOPE)
endfunction()

# The date of the release this build is (YYYY-MM-DD): no update older than it
# is ever installed, whatever config.ini says. The default, the program's
# built-in first local_date, means none.
set(TORV_RELEASE_DATE "1999-09-09" CACHE STRING "Date of this release (YYYY-MM-DD); 1999-09-09: none")

# Stops the configuration for a release date that is no calendar date.
function(torv_check_release_date)
  if(NOT TORV_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$"
     OR CMAKE_MATCH_2 LESS 1 OR CMAKE_MATCH_2 GREATER 12 OR CMAKE_MATCH_3 LESS 1 OR CMAKE_MATCH_3 GREATER 31)
    message(FATAL_ERROR "TORV_RELEASE_DATE \"${TORV_RELEASE_DATE}\" is not a date YYYY-MM-DD")
  endif()
  message(STATUS "Release date: ${TORV_RELEASE_DATE}")
endfunction()
