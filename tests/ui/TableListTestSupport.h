// Shared by the tests of the "Table:" box: the sheet opened on the Access source, and what the box then
// holds.
#pragma once

#include "platform/comdlg/Dlgs.h"
#include "tests/ui/UiTestSupport.h"

struct CTableBox
{
    std::vector<std::string> entries;
    std::string strSelected;
    std::vector<std::string> messages;
    std::vector<UINT> messageTypes;
    // After OK.
    std::string strStored;
    std::string strFileName;
};

// The text of the box's selected entry, "" with none.
std::string SelectedEntry(HWND hCombo);

class CTableListTest : public CUiTest
{
protected:
    // The sheet on the Access source with this file and stored table: nMessages message boxes answered with
    // Enter, as a person would, then steps on the sheet, the box read, and OK.
    CTableBox OpenOnAccess(const std::string& strPath, LPCWSTR pszStored,
                           std::function<void(HWND)> steps = {}, int nMessages = 0);

    CTempFolder m_folder;
};
