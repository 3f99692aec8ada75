; The installer: copies the DLL, the header and the advisor into the MetaTrader 4 and MetaTrader 5
; data folders the trader ticks (MQL4's files into MQL4, MQL5's into MQL5), and registers an
; uninstaller that removes exactly the files it copied.
; Built by scripts/package.sh:
;   makensis -DVERSION=MAJOR.MINOR.PATCH -DSTAGE=<folder holding MQL4\... and MQL5\...>
;            -DSIZE4_KB=<MQL4's size> -DSIZE5_KB=<MQL5's size> -DOUTFILE=<setup.exe> this file
; Per user, no administrator rights: the data folders are the user's own.
; Silent (/S): installs into every terminal found, of both kinds. Exit codes: 0 done; 1 no
; terminal found; 3 one or more terminals skipped because a running terminal holds the DLL there.

Unicode true
!include LogicLib.nsh
!include MUI2.nsh

!define PRODUCT "Zelvan Trade Manager"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZelvanTradeManager"
!define LIST "installed-files.txt"
!define DLL "ZelvanTradeManager.dll"
; The components page lists one entry a terminal, up to this many (a trader with more installs
; into the rest by hand).
!define SLOTS 16

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\ZelvanTradeManager"
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PRODUCT}"

Var Terminals ; MQL4 and MQL5 folders found, listed in $PLUGINSDIR\terminals.ini as T0, T1...
Var Skipped   ; a terminal was left out because its DLL is in use

!define MUI_COMPONENTSPAGE_NODESC
!define MUI_PAGE_HEADER_TEXT "Choose Terminals"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the MetaTrader terminals to install ${PRODUCT} ${VERSION} into."
!define MUI_COMPONENTSPAGE_TEXT_TOP "These MetaTrader 4 and MetaTrader 5 terminals were found, each shown by its kind and the folder it runs from. Your own files in them stay as they are."
!define MUI_COMPONENTSPAGE_TEXT_COMPLIST "Terminals:"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The first line of a terminal's origin.txt: the folder the terminal runs from. MetaTrader writes
; it in UTF-16 with a byte order mark; a file without one is read as ANSI.
; In: $R0 the file. Out: $R1 the line, or "" without one.
Function ReadOrigin
  Push $R2
  Push $R3
  Push $R4
  StrCpy $R1 ""
  ClearErrors
  FileOpen $R2 $R0 r
  ${IfNot} ${Errors}
    FileReadByte $R2 $R3
    FileReadByte $R2 $R4
    ${If} $R3 = 255
    ${AndIf} $R4 = 254
      FileReadUTF16LE $R2 $R1
    ${Else}
      FileSeek $R2 0 SET
      FileRead $R2 $R1
    ${EndIf}
    FileClose $R2
  ${EndIf}
  ${Do}
    StrCpy $R3 $R1 1 -1
    ${If} $R3 == "$\r"
    ${OrIf} $R3 == "$\n"
      StrCpy $R1 $R1 -1
    ${Else}
      ${Break}
    ${EndIf}
  ${Loop}
  Pop $R4
  Pop $R3
  Pop $R2
FunctionEnd

; Lists terminal $1 (its data folder $2) as the next slot when it has the folder $R5 (MQL4 or
; MQL5); $R6 is its kind as the trader knows it, $R7 its files' size in KB.
Function AddTerminal
  ${If} ${FileExists} "$2\$R5\*.*"
    ${If} $Terminals < ${SLOTS}
      StrCpy $R0 "$2\origin.txt"
      Call ReadOrigin
      ${If} $R1 == ""
        StrCpy $R1 "$R6: $1"
      ${Else}
        StrCpy $R1 "$R6: $R1  ($1)"
      ${EndIf}
      WriteINIStr "$PLUGINSDIR\terminals.ini" "T$Terminals" Folder "$2\$R5"
      WriteINIStr "$PLUGINSDIR\terminals.ini" "T$Terminals" Kind $R5
      WriteINIStr "$PLUGINSDIR\terminals.ini" "T$Terminals" Label $R1
      SectionSetText $Terminals $R1
      SectionSetSize $Terminals $R7
      IntOp $Terminals $Terminals + 1
    ${EndIf}
  ${EndIf}
FunctionEnd

Function .onInit
  InitPluginsDir
  StrCpy $Terminals 0
  StrCpy $Skipped 0
  FindFirst $0 $1 "$APPDATA\MetaQuotes\Terminal\*"
  ${DoUntil} $1 == ""
    StrCpy $2 "$APPDATA\MetaQuotes\Terminal\$1"
    ; A terminal's data folder has an MQL4 folder (MetaTrader 4) or an MQL5 one (MetaTrader 5);
    ; "Common" and "Community" have neither.
    ${If} $1 != "."
    ${AndIf} $1 != ".."
      StrCpy $R5 MQL4
      StrCpy $R6 "MetaTrader 4"
      StrCpy $R7 ${SIZE4_KB}
      Call AddTerminal
      StrCpy $R5 MQL5
      StrCpy $R6 "MetaTrader 5"
      StrCpy $R7 ${SIZE5_KB}
      Call AddTerminal
    ${EndIf}
    FindNext $0 $1
  ${Loop}
  FindClose $0
  ${If} $Terminals = 0
    MessageBox MB_OK|MB_ICONSTOP "No MetaTrader 4 or MetaTrader 5 terminal was found in $APPDATA\MetaQuotes\Terminal.$\r$\n$\r$\nStart MetaTrader once, then run this setup again, or copy the files by hand as INSTALL.txt in the zip package says." /SD IDOK
    SetErrorLevel 1
    Quit
  ${EndIf}
; The slots no terminal took are neither shown nor installed.
  ${For} $0 $Terminals ${SLOTS}
    ${If} $0 < ${SLOTS}
      SectionSetText $0 ""
      SectionSetFlags $0 0
    ${EndIf}
  ${Next}
FunctionEnd

; Adds a file to the list the uninstaller removes, once. In: $R0 the file's path.
Function RecordFile
  Push $R1
  Push $R2
  StrCpy $R2 ""
  ClearErrors
  FileOpen $R1 "$INSTDIR\${LIST}" r
  ${IfNot} ${Errors}
    ${Do}
      ClearErrors
      FileReadUTF16LE $R1 $R2
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      StrCpy $R2 $R2 -2 ; the line's CR LF
      ${If} $R2 == $R0
        ${Break}
      ${EndIf}
    ${Loop}
    FileClose $R1
  ${EndIf}
  ${If} $R2 != $R0
    CreateDirectory "$INSTDIR"
    FileOpen $R1 "$INSTDIR\${LIST}" a
    FileSeek $R1 0 END
    FileWriteUTF16LE $R1 "$R0$\r$\n"
    FileClose $R1
  ${EndIf}
  Pop $R2
  Pop $R1
FunctionEnd

; The release's files of the stage's folder MQL (advisor extension EXT) into the terminal's
; folder $1, each recorded for the uninstaller.
!macro InstallFiles MQL EXT
  SetOutPath "$1\Libraries"
  File "${STAGE}\${MQL}\Libraries\${DLL}"
  StrCpy $R0 "$1\Libraries\${DLL}"
  Call RecordFile
  SetOutPath "$1\Include"
  File "${STAGE}\${MQL}\Include\ZelvanTradeManager.mqh"
  StrCpy $R0 "$1\Include\ZelvanTradeManager.mqh"
  Call RecordFile
  File "${STAGE}\${MQL}\Include\ZelvanTradeManagerCommon.mqh"
  StrCpy $R0 "$1\Include\ZelvanTradeManagerCommon.mqh"
  Call RecordFile
  SetOutPath "$1\Experts"
  File "${STAGE}\${MQL}\Experts\ZelvanTradeManager.${EXT}"
  StrCpy $R0 "$1\Experts\ZelvanTradeManager.${EXT}"
  Call RecordFile
!macroend

; Installs into terminal number $0 of terminals.ini.
Function InstallTerminal
  ReadINIStr $1 "$PLUGINSDIR\terminals.ini" "T$0" Folder
  ReadINIStr $2 "$PLUGINSDIR\terminals.ini" "T$0" Label
  ReadINIStr $4 "$PLUGINSDIR\terminals.ini" "T$0" Kind
  DetailPrint "Installing into $2"
  ; A running terminal that loaded the DLL holds it: it cannot be opened for writing then.
  ${If} ${FileExists} "$1\Libraries\${DLL}"
    ${Do}
      ClearErrors
      FileOpen $3 "$1\Libraries\${DLL}" a
      ${IfNot} ${Errors}
        FileClose $3
        ${Break}
      ${EndIf}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "A running MetaTrader terminal uses $1\Libraries\${DLL}.$\r$\n$\r$\nClose that terminal ($2) and choose Retry, or choose Cancel to leave this terminal as it is." /SD IDCANCEL IDRETRY retry
      DetailPrint "Skipped $2: its ${DLL} is in use by a running terminal"
      StrCpy $Skipped 1
      Return
      retry:
    ${Loop}
  ${EndIf}
  ${If} $4 == MQL5
    !insertmacro InstallFiles MQL5 mq5
  ${Else}
    !insertmacro InstallFiles MQL4 mq4
  ${EndIf}
FunctionEnd

!macro TerminalSlot INDEX
  Section "Terminal ${INDEX}"
    StrCpy $0 ${INDEX}
    Call InstallTerminal
  SectionEnd
!macroend
!insertmacro TerminalSlot 0
!insertmacro TerminalSlot 1
!insertmacro TerminalSlot 2
!insertmacro TerminalSlot 3
!insertmacro TerminalSlot 4
!insertmacro TerminalSlot 5
!insertmacro TerminalSlot 6
!insertmacro TerminalSlot 7
!insertmacro TerminalSlot 8
!insertmacro TerminalSlot 9
!insertmacro TerminalSlot 10
!insertmacro TerminalSlot 11
!insertmacro TerminalSlot 12
!insertmacro TerminalSlot 13
!insertmacro TerminalSlot 14
!insertmacro TerminalSlot 15

; After the terminals: the uninstaller, once anything was installed, now or before.
Section "-Register"
  ${If} ${FileExists} "$INSTDIR\${LIST}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" Publisher "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" NoRepair 1
  ${EndIf}
  ${If} $Skipped = 1
    MessageBox MB_OK|MB_ICONEXCLAMATION "Some terminals were left as they were because a running terminal uses the DLL there (see the details). Close those terminals and run this setup again." /SD IDOK
    SetErrorLevel 3
  ${EndIf}
SectionEnd

; Removes the files of the list, and nothing else. A file that cannot go (a running terminal holds
; the DLL) stays on the list, and the uninstaller stays registered for another run.
Section "Uninstall"
  StrCpy $3 0
  ClearErrors
  FileOpen $0 "$INSTDIR\${LIST}" r
  ${IfNot} ${Errors}
    FileOpen $1 "$INSTDIR\${LIST}.new" w
    ${Do}
      ClearErrors
      FileReadUTF16LE $0 $2
      ${If} ${Errors}
        ${Break}
      ${EndIf}
      StrCpy $2 $2 -2
      ${If} ${FileExists} $2
        ClearErrors
        Delete $2
        ${If} ${Errors}
          DetailPrint "Could not remove $2: a running terminal uses it"
          FileWriteUTF16LE $1 "$2$\r$\n"
          StrCpy $3 1
        ${Else}
          DetailPrint "Removed $2"
        ${EndIf}
      ${EndIf}
    ${Loop}
    FileClose $1
    FileClose $0
  ${EndIf}
  ${If} $3 = 1
    Delete "$INSTDIR\${LIST}"
    Rename "$INSTDIR\${LIST}.new" "$INSTDIR\${LIST}"
    MessageBox MB_OK|MB_ICONEXCLAMATION "Some files are in use by a running MetaTrader terminal and were left (see the details). Close the terminal and uninstall again." /SD IDOK
    SetErrorLevel 3
  ${Else}
    Delete "$INSTDIR\${LIST}.new"
    Delete "$INSTDIR\${LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${EndIf}
SectionEnd
