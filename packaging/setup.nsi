; The setup of the Windows program, built with NSIS 3.08 or later:
;   makensis -INPUTCHARSET UTF8 -DFOLDER=<installer folder> -DOUTFILE=<setup.exe>
;            [-DSIGN_CERT=<PKCS#12 file> -DSIGN_SCRIPT=<scripts/sign-windows.sh>] setup.nsi
; Per user, into %LOCALAPPDATA%\Programs: the program writes its own folder
; (config.ini, data\status_up.ini, лог.txt) and updates itself in place,
; which a per-machine folder would forbid a normal user. The uninstaller
; removes that folder whole and the shortcut; the user's backups and install
; log in %LOCALAPPDATA%\ТОРВ AutoCAD Installer and the catalog in AutoCAD's
; databases stay (the program's own removal takes the catalog).
Unicode true
; The x86 stub does not run on a 64-bit-only system (nor Wine's).
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"

!define PRODUCT "ТОРВ AutoCAD Installer"
!define EXE "TORV_AutoCAD_Installer.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TORV AutoCAD Installer"

Name "${PRODUCT}"
Caption "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\TORV AutoCAD Installer"
ShowInstDetails show
ShowUninstDetails show

; With a certificate given at build time, the setup and the uninstaller are
; signed as they are written ("%1" is the file); the password comes from
; the environment.
!ifdef SIGN_CERT
  !finalize `env TORV_CODE_SIGNING_CERT="${SIGN_CERT}" bash "${SIGN_SCRIPT}" "%1"`
  !uninstfinalize `env TORV_CODE_SIGNING_CERT="${SIGN_CERT}" bash "${SIGN_SCRIPT}" "%1"`
!endif

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "${PRODUCT}"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${FOLDER}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "ТОРВ"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  ; The whole folder, with what the program wrote there and its update
  ; leftovers.
  RMDir /r "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
