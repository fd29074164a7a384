// The "ListBox" control against what Windows does: LBN_SELCHANGE and LBN_DBLCLK for the user's choices with
// LBS_NOTIFY only, nothing for LB_SETCURSEL, the searches and sorted order it shares with combo boxes, item
// geometry and the parent's colours.
#include "tests/platform/user/ControlTestSupport.h"

namespace
{
constexpr int kId = 40;

class UserListBox : public CControlTest
{
protected:
    HWND List(DWORD dwStyle, int nId = kId, int x = 10)
    {
        HWND hList = Control("list", u"ListBox", u"", dwStyle | WS_VSCROLL, x, 10, 150, 120, nId, WS_EX_CLIENTEDGE);
        for (const char16_t* pszItem : {u"pear", u"Apple", u"fig", u"banana"})
        {
            SendMessageW(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pszItem));
        }
        return hList;
    }

    static POINT ItemCentre(HWND hList, int nIndex)
    {
        RECT rect{};
        EXPECT_NE(SendMessageW(hList, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect)),
                  LB_ERR);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

TEST_F(UserListBox, TheUsersChoicesAreToldWithLbsNotifyOnly)
{
    HWND hList = List(LBS_NOTIFY | LBS_HASSTRINGS);
    EXPECT_EQ(SendMessageW(hList, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    Settle();
    EXPECT_EQ(SendMessageW(hList, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageW(hList, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(hList, LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageW(hList, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_TRUE(NotificationsFrom(hList).empty());

    POINT pt = ItemCentre(hList, 2);
    ASSERT_TRUE(OrvelleTestClick(hList, pt.x, pt.y));
    EXPECT_EQ(SendMessageW(hList, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), hList);
    EXPECT_EQ(NotificationsFrom(hList), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
    // The same item again changes nothing; a double click is told.
    CMessageLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestDoubleClick(hList, pt.x, pt.y));
    EXPECT_EQ(NotificationsFrom(hList), std::vector<WORD>{LBN_DBLCLK});
    CMessageLog::Get().Clear();
    ASSERT_TRUE(OrvelleTestKey(VK_DOWN));
    EXPECT_EQ(SendMessageW(hList, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(NotificationsFrom(hList), std::vector<WORD>{LBN_SELCHANGE});

    HWND hQuiet = List(LBS_HASSTRINGS, kId + 1, 200);
    Settle();
    pt = ItemCentre(hQuiet, 1);
    ASSERT_TRUE(OrvelleTestClick(hQuiet, pt.x, pt.y));
    EXPECT_EQ(SendMessageW(hQuiet, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(NotificationsFrom(hQuiet), std::vector<WORD>{LBN_SETFOCUS});
}

TEST_F(UserListBox, ItemsSortAndFindAsInComboBoxes)
{
    HWND hList = List(LBS_SORT | LBS_HASSTRINGS);
    std::vector<std::u16string> items;
    for (int i = 0; i < SendMessageW(hList, LB_GETCOUNT, 0, 0); ++i)
    {
        WCHAR szText[32] = {};
        EXPECT_EQ(SendMessageW(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(szText)),
                  SendMessageW(hList, LB_GETTEXTLEN, i, 0));
        items.emplace_back(szText);
    }
    EXPECT_EQ(items, (std::vector<std::u16string>{u"Apple", u"banana", u"fig", u"pear"}));
    EXPECT_EQ(SendMessageW(hList, LB_FINDSTRING, 2, reinterpret_cast<LPARAM>(u"a")), 0);
    EXPECT_EQ(SendMessageW(hList, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(u"FIG")), 2);
    EXPECT_EQ(SendMessageW(hList, LB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(u"p")), 3);
    EXPECT_EQ(SendMessageW(hList, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessageW(hList, LB_SETITEMDATA, 1, 99), LB_OKAY);
    EXPECT_EQ(SendMessageW(hList, LB_GETITEMDATA, 1, 0), 99);
    EXPECT_EQ(SendMessageW(hList, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessageW(hList, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageW(hList, LB_GETITEMDATA, 0, 0), 99);
    // The item under a point, and past the last one.
    POINT pt = ItemCentre(hList, 1);
    EXPECT_EQ(SendMessageW(hList, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y)), MAKELRESULT(1, 0));
    EXPECT_EQ(HIWORD(SendMessageW(hList, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, 110))), 1);
}

TEST_F(UserListBox, TheParentsColoursFillTheList)
{
    HBRUSH hBlue = CreateSolidBrush(RGB(0, 0, 200));
    SetMessageHandler([&](HWND, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return nMsg == WM_CTLCOLORLISTBOX ? std::optional<LRESULT>(reinterpret_cast<LRESULT>(hBlue)) : std::nullopt;
    });
    HWND hList = List(LBS_HASSTRINGS);
    Settle();
    OrvelleTestProcessEvents();
    std::vector<DWORD> pixels;
    SIZE size{};
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(hList, pixels, size));
    // Below the items.
    EXPECT_EQ(pixels[static_cast<size_t>((size.cy - 10) * size.cx + 20)], 0x0000C8u);
    SetMessageHandler(nullptr);
    DeleteObject(hBlue);
}
} // namespace
