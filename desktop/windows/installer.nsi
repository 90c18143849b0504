; The installer of Légender un schéma for Windows, for IT staff who deploy it to a room.
; Built by the dist target (desktop/windows/CMakeLists.txt):
;   makensis -DVERSION=1.0.0 -DPAYLOAD=folder -DICON=file.ico -DOUTFILE=setup.exe installer.nsi
; Run as administrator it installs for every user of the machine, otherwise for the current user
; alone. /S installs silently; the uninstaller, listed in the installed programs, takes /S too.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP_NAME "Légender un schéma"
!define APP_ID "fr.legender.schema"
!define EXE_NAME "legender-schema.exe"
!define UNINSTALLER "desinstaller.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
!define PUBLISHER "Les auteurs de Légender un schéma"

Name "${APP_NAME}"
OutFile "${OUTFILE}"
; Administrators are asked to raise the installer's rights, others install for themselves.
RequestExecutionLevel highest
ManifestDPIAware true
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1036 "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${APP_NAME}"
VIAddVersionKey /LANG=1036 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Logiciel libre sous licence GPL-3.0-or-later"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE_NAME}"
!define MUI_FINISHPAGE_RUN_TEXT "Lancer ${APP_NAME}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "French"

Var PerMachine

; Per machine for an administrator, per user otherwise. UserInfo answers "Admin" only when the
; installer really runs with raised rights.
!macro CHOOSE_SCOPE
    UserInfo::GetAccountType
    Pop $0
    ${If} $0 == "Admin"
        StrCpy $PerMachine 1
        SetShellVarContext all
    ${Else}
        StrCpy $PerMachine 0
        SetShellVarContext current
    ${EndIf}
!macroend

Function .onInit
    ${IfNot} ${RunningX64}
        MessageBox MB_OK|MB_ICONSTOP "${APP_NAME} demande une version 64 bits de Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
    !insertmacro CHOOSE_SCOPE
    ; /D= on the command line has already set the folder: keep it.
    ${If} $INSTDIR == ""
        ${If} $PerMachine == 1
            StrCpy $INSTDIR "$PROGRAMFILES64\${APP_NAME}"
        ${Else}
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${APP_NAME}"
        ${EndIf}
    ${EndIf}
FunctionEnd

!macro WRITE_UNINSTALL_ENTRY ROOT
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE_NAME},0"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr ${ROOT} "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD ${ROOT} "${UNINSTALL_KEY}" "EstimatedSize" $0
!macroend

Section "Install"
    SetOutPath "$INSTDIR"
    File "${PAYLOAD}\${EXE_NAME}"
    File "${PAYLOAD}\LISEZMOI.txt"
    SetOutPath "$INSTDIR\licences"
    File /r "${PAYLOAD}\licences\*.*"
    SetOutPath "$INSTDIR"

    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${APP_NAME}.lnk" "$INSTDIR\${EXE_NAME}" "" \
        "$INSTDIR\${EXE_NAME}" 0 SW_SHOWNORMAL "" "${APP_NAME}"

    ; The size shown in the installed programs, in KiB.
    SectionGetSize 0 $0
    ${If} $PerMachine == 1
        !insertmacro WRITE_UNINSTALL_ENTRY HKLM
    ${Else}
        !insertmacro WRITE_UNINSTALL_ENTRY HKCU
    ${EndIf}
SectionEnd

Function un.onInit
    SetRegView 64
    ; Installed for every user when the machine-wide entry names this very folder.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == $INSTDIR
        StrCpy $PerMachine 1
        SetShellVarContext all
    ${Else}
        StrCpy $PerMachine 0
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${APP_NAME}.lnk"
    Delete "$INSTDIR\${EXE_NAME}"
    Delete "$INSTDIR\LISEZMOI.txt"
    RMDir /r "$INSTDIR\licences"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ${If} $PerMachine == 1
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ${Else}
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd
