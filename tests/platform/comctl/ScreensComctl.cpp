// A picture of a report list view of events and a tree view with icons, as the property pages and the page
// picker show them: `screens-platform-comctl OUT` writes OUT/test-listview-treeview.png.
#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"
#include "platform/win/Windows.h"

#include <cstdio>
#include <string>

namespace
{
const WCHAR kClass[] = u"ScreensComctl";

void AddColumns(HWND hList)
{
    static const char16_t* kHeaders[] = {u"Name", u"Date", u"Start Time", u"End Date", u"End Time", u"Color", u"URL"};
    for (int i = 0; i < 7; ++i)
    {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.cx = 60;
        column.pszText = const_cast<LPWSTR>(kHeaders[i]);
        SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
}

void AddEvent(HWND hList, int nRow, std::initializer_list<const char16_t*> cells)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = nRow;
    item.pszText = const_cast<LPWSTR>(*cells.begin());
    SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    int nColumn = 0;
    for (const char16_t* psz : cells)
    {
        item.iSubItem = nColumn++;
        item.pszText = const_cast<LPWSTR>(psz);
        SendMessageW(hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&item));
    }
}

HTREEITEM AddItem(HWND hTree, HTREEITEM hParent, const char16_t* pszText, int nImage)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(pszText);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nImage;
    return reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: screens-platform-comctl OUT\n");
        return 2;
    }
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        return 1;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    HWND hWnd = CreateWindowExW(0, kClass, u"List view and tree view", WS_POPUP | WS_VISIBLE, 0, 0, 640, 260,
                                nullptr, nullptr, nullptr, nullptr);
    HFONT hFont = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Shell Dlg");

    HWND hList = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, u"",
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                     LVS_NOSORTHEADER,
                                 10, 10, 400, 160, hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(5085)), nullptr,
                                 nullptr);
    SendMessageW(hList, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    AddColumns(hList);
    SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    AddEvent(hList, 0, {u"Summer fair", u"2024-07-01", u"10:00", u"2024-07-01", u"18:00", u"#3788d8",
                        u"https://example.org/fair"});
    AddEvent(hList, 1, {u"Concert", u"2024-12-24", u"20:00", u"", u"", u"#C0C0C0", u"concert.html"});
    AddEvent(hList, 2, {u"Board meeting", u"2025-01-15", u"", u"", u"", u"#FF8000", u""});
    AddEvent(hList, 3, {u"Open day", u"2025-03-08", u"09:00", u"2025-03-09", u"16:00", u"#2E8B57",
                        u"https://example.org/open-day"});
    SendMessageW(hList, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 7; ++i)
    {
        SendMessageW(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(LVSCW_AUTOSIZE, 0));
        const LRESULT cxCells = SendMessageW(hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0);
        SendMessageW(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
        const LRESULT cxHeader = SendMessageW(hList, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0);
        const LRESULT cx = std::max<LRESULT>(10, std::max(cxCells, cxHeader));
        SendMessageW(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(static_cast<int>(cx), 0));
    }
    for (int i : {2, 3, 4})
    {
        SendMessageW(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), 0);
    }
    SendMessageW(hList, WM_SETREDRAW, TRUE, 0);
    LVITEMW state{};
    state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(hList, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));

    HWND hTree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, u"",
                                 WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                     TVS_SHOWSELALWAYS,
                                 420, 10, 210, 240, hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(1006)), nullptr,
                                 nullptr);
    SendMessageW(hTree, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    HIMAGELIST himl = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    for (int nIcon : {202, 204, 203})
    {
        HICON hIcon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nIcon), IMAGE_ICON, 16,
                                                    16, 0));
        ImageList_AddIcon(himl, hIcon);
        DestroyIcon(hIcon);
    }
    SendMessageW(hTree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(himl));
    HTREEITEM hRoot = AddItem(hTree, TVI_ROOT, u"Web Site", 0);
    HTREEITEM hEvents = AddItem(hTree, hRoot, u"Events", 2);
    AddItem(hTree, hEvents, u"Calendar", 1);
    HTREEITEM hFair = AddItem(hTree, hEvents, u"Summer fair", 1);
    AddItem(hTree, hEvents, u"Concert", 1);
    HTREEITEM hAbout = AddItem(hTree, hRoot, u"About us", 2);
    AddItem(hTree, hAbout, u"Team", 1);
    AddItem(hTree, hRoot, u"Home", 1);
    AddItem(hTree, hRoot, u"Contact", 1);
    SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hRoot));
    SendMessageW(hTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(hEvents));
    SendMessageW(hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hFair));
    SetFocus(hTree);
    OrvelleTestProcessEvents();

    const std::string strOut = std::string(argv[1]) + "/test-listview-treeview.png";
    std::u16string strPath(strOut.begin(), strOut.end());
    const BOOL bOk = OrvelleTestGrabWindow(hWnd, strPath.c_str());
    DestroyWindow(hWnd);
    ImageList_Destroy(himl);
    DeleteObject(hFont);
    if (!bOk)
    {
        std::fprintf(stderr, "screens-platform-comctl: cannot write %s\n", strOut.c_str());
        return 1;
    }
    return 0;
}
