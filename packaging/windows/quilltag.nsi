; SPDX-License-Identifier: GPL-3.0-or-later
; Quilltag's Windows installer. It installs for the user who runs it, into
; %LOCALAPPDATA%\Programs\Quilltag, so that no administrator is asked: Quilltag's settings, its
; start-up entry and its hot keys are the user's own anyway. /S installs and uninstalls silently,
; /D=FOLDER (last) picks another folder.
; scripts/windows-package.sh makes it, with these defines:
;   VERSION    the version, 1.11.0           VERSION4  the same with four numbers, 1.11.0.0
;   STAGE      the folder of the programs    FILES     its list of files (an .nsh of macros)
;   ICON       quilltag.ico                  SIZE_KB   the installed size, for Windows' list
;   OUTFILE    the installer to write

Unicode true
; The programs are 64-bit only, and a 64-bit installer sees the same registry and folders as
; they do, without the redirection a 32-bit one gets.
Target amd64-unicode
ManifestSupportedOS all
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinVer.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quilltag"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The value the program writes when it should start at sign-in (RunKeyStartupEntry).
!define RUN_VALUE "Velmora Quilltag"

Name "Quilltag"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quilltag"
; An update goes where the last install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quilltag ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_WELCOMEPAGE_TEXT "Setup will install Quilltag ${VERSION} for you, in a folder of your \
    own: no administrator is needed.$\r$\n$\r$\nIf Quilltag is running, quit it from its tray \
    icon's menu first.$\r$\n$\r$\nClick Next to continue."
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quilltag.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Quilltag"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Quilltag"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Velmora"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Quilltag installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "GPL-3.0-or-later"
VIAddVersionKey /LANG=${LANG_ENGLISH} "OriginalFilename" "quilltag-${VERSION}-setup.exe"

; A running Quilltag keeps its program file open, and Windows then refuses to replace or
; remove it: the user is asked to quit it. A silent run cannot ask, and ends with code 2.
!macro QUILLTAG_WAIT_UNTIL_QUIT
    ${Do}
        ${IfNot} ${FileExists} "$INSTDIR\quilltag.exe"
            ${Break}
        ${EndIf}
        ClearErrors
        FileOpen $0 "$INSTDIR\quilltag.exe" a
        ${IfNot} ${Errors}
            FileClose $0
            ${Break}
        ${EndIf}
        ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
                "Quilltag is running. Quit it from its tray icon's menu, then choose Retry." \
                /SD IDCANCEL IDCANCEL`
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${Loop}
!macroend

Function .onInit
    ; Qt 6 runs on Windows 10 and later only.
    ${IfNot} ${AtLeastWin10}
        MessageBox MB_OK|MB_ICONSTOP "Quilltag needs Windows 10 or later." /SD IDOK
        SetErrorLevel 1
        Quit
    ${EndIf}
FunctionEnd

Section "Quilltag"
    SectionIn RO
    SetShellVarContext current
    !insertmacro QUILLTAG_WAIT_UNTIL_QUIT
    ; An earlier install's files go first, by its own uninstaller, which knows its list; the
    ; start-up entry stays, since the program does.
    ${If} ${FileExists} "$INSTDIR\uninstall.exe"
        DetailPrint "Removing the installed version"
        ExecWait '"$INSTDIR\uninstall.exe" /S /KEEPSTARTUP _?=$INSTDIR'
        Delete "$INSTDIR\uninstall.exe"
    ${EndIf}

    !insertmacro QUILLTAG_INSTALL_FILES
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Quilltag.lnk" "$INSTDIR\quilltag.exe" "" \
        "$INSTDIR\quilltag.exe" 0 SW_SHOWNORMAL "" "Wrap the selected text in tags"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Quilltag"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Velmora"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quilltag.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    !insertmacro QUILLTAG_WAIT_UNTIL_QUIT
    !insertmacro QUILLTAG_REMOVE_FILES
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: whatever the user put there stays.
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Quilltag.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"

    ; A start-up entry for a program that is gone would fail at every sign-in, so it goes with
    ; the program, unless it starts another copy (a portable one) that is still there. The
    ; setting behind it stays with the user's others, and a new install's Quilltag writes the
    ; entry again when it next quits. An update's run of this uninstaller keeps it.
    ${un.GetParameters} $1
    ClearErrors
    ${un.GetOptions} $1 "/KEEPSTARTUP" $2
    ${If} ${Errors}
        ClearErrors
        ReadRegStr $1 HKCU "${RUN_KEY}" "${RUN_VALUE}"
        ${IfNot} ${Errors}
            ; The program writes its path in double quotes.
            StrCpy $2 $1 1
            ${If} $2 == '"'
                StrCpy $1 $1 "" 1
            ${EndIf}
            StrCpy $2 $1 1 -1
            ${If} $2 == '"'
                StrCpy $1 $1 -1
            ${EndIf}
            ${IfNot} ${FileExists} "$1"
                DeleteRegValue HKCU "${RUN_KEY}" "${RUN_VALUE}"
            ${EndIf}
        ${EndIf}
    ${EndIf}
    ; HKCU\Software\Velmora\Quilltag stays: the user's libraries and settings, for a later
    ; install.
SectionEnd
