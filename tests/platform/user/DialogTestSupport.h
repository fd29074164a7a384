// Shared by the dialog manager's tests: a dialog class and two controls of the tests' own that answer
// WM_GETDLGCODE, BM_SETSTYLE, BM_CLICK and EM_SETSEL as Windows' buttons and edit fields do (the standard
// controls of the layer are not what these tests are about), all logging their messages to CMessageLog.
#pragma once

#include "platform/user/ButtonControl.h"
#include "platform/user/EditControl.h"
#include "tests/platform/user/UserTestSupport.h"

#include <map>

extern const WCHAR kTestDialogClass[]; // a dialog class whose procedure logs and then calls DefDlgProcW
extern const WCHAR
    kTestButtonClass[]; // the BS_ types in its style: push, default push, check, radio, group box
extern const WCHAR kTestEditClass[]; // wants characters and arrows, selects its text on EM_SETSEL


// Registers the classes once (global classes, so that any module's dialog finds them).
void RegisterDialogTestClasses();

// The names the controls of the next dialogs log under, by control ID (others log as "id<ID>"); the dialog
// logs as "dialog".
void NameDialogControls(std::map<int, std::string> names);

// What the dialog procedure of the tests does with a message; std::nullopt answers FALSE. Without a handler
// WM_INITDIALOG answers TRUE and nothing else is handled.
using DialogHandler = std::function<std::optional<INT_PTR>(HWND, UINT, WPARAM, LPARAM)>;
void SetDialogHandler(DialogHandler handler);
INT_PTR CALLBACK TestDialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The module whose resources hold the tests' dialogs.
HINSTANCE TestModule();

// Runs the dialog box of that template and, once it waits for input, the steps; the box ends with -2 after
// them unless they ended it. Returns what DialogBoxParamW returned.
INT_PTR RunDialogBox(int nTemplateId, const std::function<void(HWND)>& steps, HWND hOwner = nullptr,
                     LPARAM dwInitParam = 0);

// The control's ID by the name it logs under, and the reverse.
HWND Control(HWND hDlg, int nId);
std::string NameOfFocus();

class CDialogTest : public CUserTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
