# Configures the project with several update keys and release dates, as a
# release build would, and checks which ones the configuration refuses and
# that the accepted ones reach the program's source.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<empty folder> -P release_key_configure_test.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
find_program(OPENSSL openssl REQUIRED)

# Configures with the update key 'key' and the further cache settings in
# ARGN into build-<key's name>.
function(configure_with key expect_success expected_output)
  get_filename_component(name "${key}" NAME_WE)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/build-${name}" -G Ninja
            -DTORV_BUILD_WINDOW=OFF -DTORV_BUILD_TESTS=OFF "-DTORV_UPDATE_PUBLIC_KEY=${key}" ${ARGN}
    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  string(APPEND output "${errors}")
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  if(expect_success AND failed)
    message(FATAL_ERROR "configuring with ${key} failed:\n${output}")
  elseif(NOT expect_success AND NOT failed)
    message(FATAL_ERROR "configuring with ${key} was not refused:\n${output}")
  endif()
  string(FIND "${output}" "${expected_output}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "configuring with ${key} did not say \"${expected_output}\":\n${output}")
  endif()
endfunction()

function(make_key pem algorithm)
  execute_process(COMMAND "${OPENSSL}" genpkey ${algorithm} -out "${WORK_DIR}/private.pem"
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND "${OPENSSL}" pkey -in "${WORK_DIR}/private.pem" -pubout -out "${pem}"
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(test_key "${SOURCE_DIR}/tests/downloads/keys/update-test-public.pem")
configure_with("${test_key}" FALSE "lies under tests/")

# The same test key outside tests/ is known by its fingerprint.
file(COPY_FILE "${test_key}" "${WORK_DIR}/copied.pem")
configure_with("${WORK_DIR}/copied.pem" FALSE "is the test key")

make_key("${WORK_DIR}/edwards.pem" "-algorithm;ed25519")
configure_with("${WORK_DIR}/edwards.pem" FALSE "is not an ECDSA P-256 public key")

# A key of the maker's own: its fingerprint is printed and its text built in.
make_key("${WORK_DIR}/maker.pem" "-algorithm;EC;-pkeyopt;ec_paramgen_curve:P-256")
execute_process(COMMAND "${OPENSSL}" pkey -pubin -in "${WORK_DIR}/maker.pem" -outform DER
  -out "${WORK_DIR}/maker.der" COMMAND_ERROR_IS_FATAL ANY)
file(SHA256 "${WORK_DIR}/maker.der" fingerprint)
configure_with("${WORK_DIR}/maker.pem" TRUE "SHA-256 fingerprint ${fingerprint}")
file(READ "${WORK_DIR}/maker.pem" pem)
file(READ "${WORK_DIR}/build-maker/downloads/release_key.cpp" built)
string(FIND "${built}" "${pem}" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the maker's key is not in the built source:\n${built}")
endif()

# The release's date reaches the program; what is no date is refused.
configure_with("" TRUE "Release date: 2024-03-15" "-DTORV_RELEASE_DATE=2024-03-15")
file(READ "${WORK_DIR}/build-/downloads/release_date.cpp" built)
string(FIND "${built}" "\"2024-03-15\"" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the release date is not in the built source:\n${built}")
endif()
foreach(date IN ITEMS 2024-13-01 15.03.2024 2024-3-15)
  configure_with("" FALSE "TORV_RELEASE_DATE \"${date}\" is not a date YYYY-MM-DD" "-DTORV_RELEASE_DATE=${date}")
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
