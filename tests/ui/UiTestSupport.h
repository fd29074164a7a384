// The property editor's window tests: the real sheet through Properties of a calendar object, over a host
// window, driven as a person would from steps that run when each modal window waits (the sheet, the Event
// dialog, the Select Page dialog, the file dialog, a message box).
#pragma once

#include "controls/ColorPicker.h"
#include "core/QuorvaneExtension.h"
#include "platform/win/AfxWin.h"
#include "tests/support/ModuleWindowTest.h"
#include "ui/Resource.h"

#include <string>
#include <vector>

// A plain top-level window standing for the host's, the sheet's parent.
class CHostWindow : public CWnd
{
public:
    CHostWindow();
};

class CUiTest : public CModuleWindowTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Properties of the object over the host window, with steps for the sheet.
    void RunSheet(CQuorvaneExtension& calendar, std::function<void(HWND)> steps);

    CHostWindow* m_pHost = nullptr;
};

std::string U8(const CString& str);
std::string U8(LPCWSTR psz);
std::string TextOf(HWND hWnd);

// The page the sheet shows, and a control on it.
HWND CurrentPage(HWND hSheet);
HWND Control(HWND hSheet, int nID);
void ClickTab(HWND hSheet, int nIndex);
// A button of the sheet (IDOK, IDCANCEL, IDHELP) or a control of the page shown.
void Click(HWND hSheet, int nID);
// A control's window clicked as a person would.
void ClickWindow(HWND hWnd);
// Entry n of a drop-down list chosen with the mouse: the list dropped, the entry clicked.
void ChooseEntry(HWND hCombo, int nIndex);
// The edit's whole text replaced by typing.
void TypeInto(HWND hEdit, LPCWSTR pszText);
// The rows of a list view, each as its cells joined with "|".
std::vector<std::string> Rows(HWND hList);
// The entries of a combo box.
std::vector<std::string> Entries(HWND hCombo);
int SelectedRow(HWND hList);
// A click on a row's first cell, a double click there.
void ClickRow(HWND hList, int nRow);
void DoubleClickRow(HWND hList, int nRow);

// A colour picker's palette opened with a click and cell nCell of its named colours clicked, which takes it.
void PickColor(HWND hPicker, int nCell);

// The message boxes shown since the last call, as their texts.
std::vector<std::string> TakeMessageBoxes();
