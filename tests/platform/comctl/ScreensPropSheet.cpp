// Pictures of a property sheet of two test pages, as the module's sheet shows them (OK, Cancel and Help,
// no Apply): `screens-platform-propsheet OUT` writes OUT/test-property-sheet.png (the first page) and
// OUT/test-property-sheet-page2.png (the second).
#include "tests/platform/comctl/PropSheetTestIds.h"

#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <string>

namespace
{
std::string s_strOut;
bool s_bWritten = false;

INT_PTR CALLBACK PageProc(HWND hPage, UINT nMsg, WPARAM, LPARAM)
{
    if (nMsg == WM_INITDIALOG)
    {
        if (HWND hName = GetDlgItem(hPage, IDC_PS_NAME))
        {
            SetWindowTextW(hName, u"Calendar of events");
            CheckDlgButton(hPage, IDC_PS_ENABLED, BST_CHECKED);
        }
        if (GetDlgItem(hPage, IDC_PS_COUNT))
        {
            SetDlgItemInt(hPage, IDC_PS_COUNT, 2, FALSE);
            for (const char16_t* pszLine : {u"solid", u"dotted", u"dashed"})
            {
                SendDlgItemMessageW(hPage, IDC_PS_LINE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszLine));
            }
            SendDlgItemMessageW(hPage, IDC_PS_LINE, CB_SETCURSEL, 0, 0);
        }
        return TRUE;
    }
    return FALSE;
}

bool Grab(HWND hSheet, const char* pszName)
{
    const std::string strPath = s_strOut + "/" + pszName;
    const std::u16string strWide(strPath.begin(), strPath.end());
    if (!OrvelleTestGrabWindow(hSheet, strWide.c_str()))
    {
        std::fprintf(stderr, "screens-platform-propsheet: cannot write %s\n", strPath.c_str());
        return false;
    }
    return true;
}

void TakePictures(HWND hSheet, void*)
{
    OrvelleTestProcessEvents();
    bool bOk = Grab(hSheet, "test-property-sheet.png");
    // The second page, chosen by its tab as a user would.
    HWND hTab = reinterpret_cast<HWND>(SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
    RECT rect{};
    SendMessageW(hTab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
    OrvelleTestClick(hTab, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    OrvelleTestProcessEvents();
    bOk = Grab(hSheet, "test-property-sheet-page2.png") && bOk;
    s_bWritten = bOk;
    OrvelleTestClickCenter(GetDlgItem(hSheet, IDCANCEL));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: screens-platform-propsheet OUT-FOLDER\n");
        return 2;
    }
    s_strOut = argv[1];
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        return 1;
    }
    PROPSHEETPAGEW pages[2] = {};
    const int templates[2] = {IDD_PS_NAME_PAGE, IDD_PS_STYLE_PAGE};
    for (int i = 0; i < 2; ++i)
    {
        pages[i].dwSize = sizeof(PROPSHEETPAGEW);
        pages[i].dwFlags = PSP_HASHELP;
        pages[i].hInstance = GetModuleHandleW(nullptr);
        pages[i].pszTemplate = MAKEINTRESOURCEW(templates[i]);
        pages[i].pfnDlgProc = PageProc;
    }
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_HASHELP;
    header.pszCaption = u"Test Sheet";
    header.nPages = 2;
    header.ppsp = pages;
    OrvelleTestWhenModal(TakePictures, nullptr);
    const INT_PTR nResult = PropertySheetW(&header);
    OrvelleShutdownWindowing();
    if (nResult < 0 || !s_bWritten)
    {
        std::fprintf(stderr, "screens-platform-propsheet: the sheet did not run\n");
        return 1;
    }
    return 0;
}
