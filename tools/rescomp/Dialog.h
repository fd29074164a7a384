// Dialog templates written as RC-like text (see ScriptReader.h for tokens, macros and #include), compiled
// into the extended dialog template (DLGTEMPLATEEX) a dialog resource holds, and the initial list entries
// of its combo and list boxes into the resource of type RT_DLGINIT (240) of the same name.
//
//     #include "ui/Resource.h"
//     IDD_EVENT DIALOGEX 0, 0, 363, 173          the name is optional; when written it must be the manifest's
//     STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//     EXSTYLE WS_EX_CONTROLPARENT
//     CAPTION "Event"
//     FONT 8, "MS Sans Serif", 400, 0, 1       point size, face [, weight [, italic [, character set]]]
//     MENU 100                                 or a name; CLASS "name" or a number names the window class
//     BEGIN
//         GROUPBOX "General", IDC_STATIC, 6, 4, 350, 69
//         LTEXT "Date:", IDC_STATIC, 12, 16, 38, 12
//         EDITTEXT IDC_DATE, 60, 16, 100, 12, ES_AUTOHSCROLL
//         COMBOBOX IDC_LINKTYPE, 60, 90, 100, 50, CBS_DROPDOWNLIST | WS_VSCROLL
//         CONTROL "", IDC_EVENTS, "SysListView32", LVS_REPORT | WS_BORDER | WS_TABSTOP, 12, 33, 310, 98
//         DEFPUSHBUTTON "OK", IDOK, 251, 154, 50, 14
//     END
//     DLGINIT                                  optional: control ID, then its entries in order
//     BEGIN
//         IDC_LINKTYPE, "External web address", "Page in this project"
//     END
//
// Without STYLE a dialog is WS_POPUP | WS_BORDER | WS_SYSMENU; FONT adds DS_SETFONT. The shorthand statements
// take [text,] id, x, y, cx, cy [, style [, extended style [, help ID]]] and have the defaults of the Windows
// resource compiler: the style written is ORed into them and NOT removes one (NOT WS_TABSTOP). Every control
// is WS_CHILD | WS_VISIBLE unless NOT says otherwise. CONTROL takes text, id, class, style, x, y, cx, cy
// [, extended style [, help ID]]; the six standard class names become their atoms. A text written as a number
// is an ordinal (a resource ID, as for an icon). DLGINIT entries are Windows-1252 text, for combo boxes
// (message 0x0403) and list boxes (0x0401) of the dialog.
#pragma once

#include <string>
#include <vector>

namespace rescomp
{
struct CompiledDialog
{
    std::vector<unsigned char> dialog;
    std::vector<unsigned char> init; // empty when the script has no DLGINIT
    std::vector<std::string> includes;
};

// nId is the manifest's numeric name, or -1 when the manifest names it strName. Throws
// std::runtime_error("source:line: ...") on malformed text.
CompiledDialog CompileDialog(const std::string& strText, const std::string& strSource, int nId,
                             const std::string& strName, const std::vector<std::string>& includeFolders);
} // namespace rescomp
