; The installer of 澜汐音效软件: per user, without elevation, into the user's own programs folder.
; It ships the program alone: the board (yx.edb, music\, settings.ini, loudness.ini) is made by the
; program at its first start in its folder, so an installation over an older one never touches it.
; tools/package.sh builds it with makensis -INPUTCHARSET UTF8 and these definitions:
;   RELEASE_NSH  a file that defines PRODUCT_NAME, PUBLISHER, COPYRIGHT, VERSION (shown), VERSION_NUMBERS
;                (four numbers), TARGET (amd64-unicode or x86-unicode), PROGRAM (the built exe), ICON
;                and OUTFILE
!include "${RELEASE_NSH}"

Unicode true
Target ${TARGET}
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define PROGRAM_FILE "LanxiSoundboard.exe"
!define UNINSTALLER_FILE "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\LanxiSoundboard"
; The running copy's session mark (app/one_copy.h).
!define RUNNING_MARK "Local\LanxiSoundboard.Running"
!define SYNCHRONIZE 0x00100000
!define SHORTCUT_NAME "${PRODUCT_NAME}.lnk"

Name "${PRODUCT_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\LanxiSoundboard"
; An installation over an earlier one goes where that one is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT_NAME} ${VERSION}"
; A program file that cannot be replaced (still running) is never skipped silently.
AllowSkipFiles off

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_FILE}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${PRODUCT_NAME} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"

; Whether a copy of the program runs in this session: its mark exists. Leaves 1 or 0 on the stack.
!macro PROGRAM_RUNS
  System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MARK}") p .r9'
  ${If} $9 P<> 0
    System::Call 'kernel32::CloseHandle(p r9)'
    Push 1
  ${Else}
    Push 0
  ${EndIf}
!macroend

; Closes the running copy, if any, before its files are replaced or removed: asks the user first
; (a silent run does not ask), then hands the copy "--exit" through CLOSER (a program file of this
; release or of the installed one), which waits until that copy has ended. The board is kept: the
; copy closes as when its user closes it. Ends the installation when the copy stays.
!macro CLOSE_RUNNING_COPY CLOSER
  !insertmacro PROGRAM_RUNS
  Pop $8
  ${If} $8 = 1
    MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "${PRODUCT_NAME}正在运行。需要先关闭它才能继续（音效板和设置都会保留）。$\n$\n点“确定”关闭它并继续，点“取消”退出。" /SD IDOK IDOK +2
      Quit
    DetailPrint "正在关闭正在运行的${PRODUCT_NAME}…"
    ExecWait '"${CLOSER}" --exit' $8
    ${If} $8 <> 0
      MessageBox MB_OK|MB_ICONSTOP "${PRODUCT_NAME}没有关闭。请先手动关闭它，再运行一次。" /SD IDOK
      Abort "${PRODUCT_NAME}仍在运行，没有做任何改动。"
    ${EndIf}
  ${EndIf}
!macroend

; The installer's closer is this release's program, which knows how to ask the running copy. (In a
; function, so that the space a section needs counts the program once.)
Function CloseRunningCopyWithThisRelease
  !insertmacro PROGRAM_RUNS
  Pop $7
  ${If} $7 = 1
    InitPluginsDir
    File "/oname=$PLUGINSDIR\${PROGRAM_FILE}" "${PROGRAM}"
    !insertmacro CLOSE_RUNNING_COPY "$PLUGINSDIR\${PROGRAM_FILE}"
  ${EndIf}
FunctionEnd

Section "${PRODUCT_NAME}（程序和开始菜单快捷方式）" SectionProgram
  SectionIn RO
  Call CloseRunningCopyWithThisRelease

  SetOutPath "$INSTDIR"
  File "/oname=${PROGRAM_FILE}" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER_FILE}"
  CreateShortcut "$SMPROGRAMS\${SHORTCUT_NAME}" "$INSTDIR\${PROGRAM_FILE}" "" "$INSTDIR\${PROGRAM_FILE}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_FILE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER_FILE}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER_FILE}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the folder takes, the board the program made there included (KiB).
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "桌面快捷方式" SectionDesktop
  CreateShortcut "$DESKTOP\${SHORTCUT_NAME}" "$INSTDIR\${PROGRAM_FILE}" "" "$INSTDIR\${PROGRAM_FILE}" 0
SectionEnd

Section "un.${PRODUCT_NAME}（程序、快捷方式和卸载信息）" SectionUninstallProgram
  SectionIn RO
  ${If} ${FileExists} "$INSTDIR\${PROGRAM_FILE}"
    !insertmacro CLOSE_RUNNING_COPY "$INSTDIR\${PROGRAM_FILE}"
  ${EndIf}
  Delete "$INSTDIR\${PROGRAM_FILE}"
  Delete "$INSTDIR\${UNINSTALLER_FILE}"
  Delete "$SMPROGRAMS\${SHORTCUT_NAME}"
  Delete "$DESKTOP\${SHORTCUT_NAME}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The audio library the program put in the user's application data (a portable copy puts it back).
  Delete "$APPDATA\bass.dll"
SectionEnd

; Off unless the user ticks it (a silent uninstall keeps the board unless /DELETEBOARD is given):
; the board the program made in its folder, and what an interrupted first start or restore left
; beside it. Other files of the user's there stay, and the folder with them.
Section /o "un.同时删除音效板数据" SectionUninstallBoard
  Delete "$INSTDIR\yx.edb"
  Delete "$INSTDIR\settings.ini"
  Delete "$INSTDIR\loudness.ini"
  Delete "$INSTDIR\restore.journal"
  Delete "$INSTDIR\music.zip"
  RMDir /r "$INSTDIR\music"
  RMDir /r "$INSTDIR\music.extracting"
  RMDir /r "$INSTDIR\restore.staged"
  RMDir /r "$INSTDIR\restore.previous"
SectionEnd

; The folder goes when nothing is left in it: a kept board keeps it.
Section "-un.Folder"
  RMDir "$INSTDIR"
SectionEnd

; "uninstall.exe /S /DELETEBOARD" removes the board too (an administrator's clean removal); the
; components page then shows it ticked.
Function un.onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/DELETEBOARD" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionUninstallBoard} ${SF_SELECTED}
  ${EndIf}
FunctionEnd
