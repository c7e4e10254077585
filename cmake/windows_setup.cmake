# The setup of the MinGW build (target setup): NSIS packs the installer
# folder (packaging/setup.nsi). With a code-signing certificate given
# (TORV_CODE_SIGNING_CERT, a PKCS#12 file; its password in the environment's
# TORV_CODE_SIGNING_PASSWORD when the build signs), the two programs of the
# folder, the setup and its uninstaller are signed with Authenticode.
find_program(TORV_MAKENSIS makensis REQUIRED)
set(TORV_CODE_SIGNING_CERT "" CACHE FILEPATH "PKCS#12 code-signing certificate for the programs and the setup")

if(TORV_FOR_RELEASE)
  set(TORV_SETUP "${CMAKE_BINARY_DIR}/package/TORV_AutoCAD_Installer_setup.exe")
else()
  set(TORV_SETUP "${CMAKE_BINARY_DIR}/package/TORV_AutoCAD_Installer_setup_demo_not_for_release.exe")
endif()

set(sign_programs)
set(sign_define)
if(TORV_CODE_SIGNING_CERT)
  set(sign ${CMAKE_COMMAND} -E env TORV_CODE_SIGNING_CERT=${TORV_CODE_SIGNING_CERT}
           bash ${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh)
  set(sign_programs
    COMMAND ${sign} "${TORV_INSTALLER_FOLDER}/TORV_AutoCAD_Installer.exe"
    COMMAND ${sign} "${TORV_INSTALLER_FOLDER}/torv-installer.exe")
  # makensis runs it on the setup and the uninstaller it writes.
  set(sign_define "-DSIGN_CERT=${TORV_CODE_SIGNING_CERT}" "-DSIGN_SCRIPT=${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh")
endif()

add_custom_target(setup ALL
  ${sign_programs}
  COMMAND ${TORV_MAKENSIS} -V2 -INPUTCHARSET UTF8 "-DFOLDER=${TORV_INSTALLER_FOLDER}" "-DOUTFILE=${TORV_SETUP}"
          ${sign_define} ${PROJECT_SOURCE_DIR}/packaging/setup.nsi
  DEPENDS installer_folder
  COMMENT "Building the setup"
  VERBATIM)
