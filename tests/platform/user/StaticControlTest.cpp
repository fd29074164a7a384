// The "Static" control: its text and font, its colours from the parent, the mnemonic in its text, the
// rectangle styles, and the notifications of SS_NOTIFY.
#include "tests/platform/user/UserTestSupport.h"

#include <algorithm>

namespace
{
class UserStatic : public CUserTest
{
protected:
    void SetUp() override
    {
        CUserTest::SetUp();
        m_hParent = CreateTestWindow("parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
        m_hFont = CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                              u"Liberation Sans");
        CMessageLog::Get().Ignore(
            {WM_NCHITTEST, WM_SETCURSOR, WM_PAINT, WM_ERASEBKGND, WM_MOUSEMOVE, WM_CTLCOLORSTATIC});
    }
    void TearDown() override
    {
        CUserTest::TearDown();
        DeleteObject(m_hFont);
    }

    HWND CreateStatic(LPCWSTR lpszText, DWORD dwStyle, int x, int y, int cx, int cy, int nId = 100)
    {
        HWND hStatic =
            CreateWindowExW(0, u"static", lpszText, WS_CHILD | WS_VISIBLE | dwStyle, x, y, cx, cy, m_hParent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
        if (hStatic)
        {
            CMessageLog::Get().Name(hStatic, "static");
            SendMessageW(hStatic, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
        }
        return hStatic;
    }

    HWND m_hParent = nullptr;
    HFONT m_hFont = nullptr;
};

DWORD Pixel(COLORREF cr)
{
    return (static_cast<DWORD>(GetRValue(cr)) << 16) | (static_cast<DWORD>(GetGValue(cr)) << 8) |
           GetBValue(cr);
}

std::vector<DWORD> Pixels(HWND hWnd)
{
    std::vector<DWORD> pixels;
    SIZE size;
    EXPECT_TRUE(OrvelleTestGrabWindowPixels(hWnd, pixels, size));
    return pixels;
}

TEST_F(UserStatic, TheTextFontAndDialogCodeAreTheControlsOwn)
{
    HWND hStatic = CreateStatic(u"&Name:", SS_LEFT, 10, 10, 80, 20);
    ASSERT_NE(hStatic, nullptr);
    WCHAR szClass[16];
    GetClassNameW(hStatic, szClass, 16);
    EXPECT_EQ(std::u16string(szClass), u"Static");
    WCHAR szText[16];
    GetWindowTextW(hStatic, szText, 16);
    EXPECT_EQ(std::u16string(szText), u"&Name:");
    EXPECT_EQ(SendMessageW(hStatic, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(m_hFont));
    EXPECT_EQ(SendMessageW(hStatic, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    std::vector<DWORD> before = Pixels(hStatic);
    SetWindowTextW(hStatic, u"Other");
    EXPECT_NE(Pixels(hStatic), before) << "the new text shows";
    EXPECT_EQ(GetWindowTextLengthW(hStatic), 5);
}

TEST_F(UserStatic, TheParentChoosesTheColoursThroughWmCtlColorStatic)
{
    HWND hStatic = CreateStatic(u"Coloured", SS_LEFT, 10, 10, 80, 20);
    HBRUSH hRed = CreateSolidBrush(RGB(255, 0, 0));
    HWND hAsked = nullptr;
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT>
        {
            if (nMsg == WM_CTLCOLORSTATIC)
            {
                hAsked = reinterpret_cast<HWND>(lParam);
                SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
                SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
                return reinterpret_cast<LRESULT>(hRed);
            }
            return std::nullopt;
        });
    InvalidateRect(hStatic, nullptr, TRUE);
    std::vector<DWORD> coloured = Pixels(hStatic);
    EXPECT_EQ(hAsked, hStatic);
    EXPECT_EQ(coloured.front(), Pixel(RGB(255, 0, 0)));
    EXPECT_NE(std::count(coloured.begin(), coloured.end(), Pixel(RGB(255, 255, 255))), 0) << "white text";

    // Without an answer from the parent: the dialog face colour and the window text colour.
    SetMessageHandler(nullptr);
    InvalidateRect(hStatic, nullptr, TRUE);
    std::vector<DWORD> plain = Pixels(hStatic);
    EXPECT_EQ(plain.front(), Pixel(GetSysColor(COLOR_3DFACE)));
    EXPECT_NE(std::count(plain.begin(), plain.end(), Pixel(GetSysColor(COLOR_WINDOWTEXT))), 0);
    // Disabled text is grey.
    EnableWindow(hStatic, FALSE);
    std::vector<DWORD> disabled = Pixels(hStatic);
    EXPECT_EQ(std::count(disabled.begin(), disabled.end(), Pixel(GetSysColor(COLOR_WINDOWTEXT))), 0);
    EXPECT_NE(std::count(disabled.begin(), disabled.end(), Pixel(GetSysColor(COLOR_GRAYTEXT))), 0);
    DeleteObject(hRed);
}

TEST_F(UserStatic, AnAmpersandUnderlinesTheNextLetterUnlessSsNoPrefix)
{
    HWND hMnemonic = CreateStatic(u"&Name", SS_LEFT, 10, 10, 80, 20, 1);
    HWND hPlain = CreateStatic(u"Name", SS_LEFT, 10, 40, 80, 20, 2);
    HWND hDoubled = CreateStatic(u"&&Name", SS_LEFT, 10, 70, 80, 20, 3);
    HWND hNoPrefix = CreateStatic(u"&Name", SS_LEFT | SS_NOPREFIX, 10, 100, 80, 20, 4);
    std::vector<DWORD> mnemonic = Pixels(hMnemonic);
    std::vector<DWORD> plain = Pixels(hPlain);
    EXPECT_NE(mnemonic, plain) << "the underline";
    // Only the rows of the underline differ.
    size_t nDifferent = 0;
    for (size_t i = 0; i < plain.size(); ++i)
    {
        nDifferent += mnemonic[i] != plain[i];
    }
    EXPECT_LT(nDifferent, 30u);
    EXPECT_EQ(Pixels(hDoubled), Pixels(hNoPrefix)) << "\"&&\" shows as the ampersand SS_NOPREFIX shows";
}

TEST_F(UserStatic, TheRectangleStylesFillWithTheSystemColours)
{
    static const struct
    {
        DWORD dwStyle;
        int nColor;
        bool bFrame;
    } kCases[] = {
        {SS_BLACKRECT, COLOR_3DDKSHADOW, false},  {SS_GRAYRECT, COLOR_3DSHADOW, false},
        {SS_WHITERECT, COLOR_3DHIGHLIGHT, false}, {SS_BLACKFRAME, COLOR_3DDKSHADOW, true},
        {SS_GRAYFRAME, COLOR_3DSHADOW, true},     {SS_WHITEFRAME, COLOR_3DHIGHLIGHT, true},
    };
    for (const auto& c : kCases)
    {
        HWND hStatic = CreateStatic(u"", c.dwStyle, 10, 10, 8, 6);
        std::vector<DWORD> pixels = Pixels(hStatic);
        ASSERT_EQ(pixels.size(), 48u);
        DWORD dwColor = Pixel(GetSysColor(c.nColor));
        EXPECT_EQ(pixels[0], dwColor) << c.dwStyle;
        EXPECT_EQ(pixels[47], dwColor) << c.dwStyle;
        EXPECT_EQ(pixels[6 + 3] == dwColor, !c.bFrame) << c.dwStyle;
        DestroyWindow(hStatic);
    }
}

TEST_F(UserStatic, ClicksGoThroughToTheParentWithoutSsNotifyAndNotifyItWith)
{
    HWND hQuiet = CreateStatic(u"Quiet", SS_LEFT, 10, 10, 80, 20, 1);
    HWND hNotify = CreateStatic(u"Notify", SS_LEFT | SS_NOTIFY, 10, 40, 80, 20, 2);
    OrvelleTestProcessEvents();
    CMessageLog::Get().Clear();
    EXPECT_TRUE(OrvelleTestClick(hQuiet, 5, 5));
    static const ExpectedMessage kThrough[] = {
        {"parent", WM_LBUTTONDOWN, kLParam, 0, MAKELPARAM(15, 15)},
        {"parent", WM_LBUTTONUP, kLParam, 0, MAKELPARAM(15, 15)},
    };
    ExpectSequence(kThrough, "a click on a static without SS_NOTIFY");

    CMessageLog::Get().Clear();
    EXPECT_TRUE(OrvelleTestDoubleClick(hNotify, 5, 5));
    const ExpectedMessage kNotified[] = {
        {"parent", WM_PARENTNOTIFY, kWParam, WM_LBUTTONDOWN},
        {"parent", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(2, STN_CLICKED),
         reinterpret_cast<LPARAM>(hNotify)},
        {"parent", WM_PARENTNOTIFY, kWParam, WM_LBUTTONDBLCLK},
        {"parent", WM_COMMAND, kWParam | kLParam, MAKEWPARAM(2, STN_DBLCLK),
         reinterpret_cast<LPARAM>(hNotify)},
    };
    ExpectSequence(kNotified, "a double click on a static with SS_NOTIFY");

    CMessageLog::Get().Clear();
    EnableWindow(hNotify, FALSE);
    EnableWindow(hQuiet, FALSE);
    const ExpectedMessage kEnable[] = {
        {"parent", WM_COMMAND, kWParam, MAKEWPARAM(2, STN_DISABLE)},
    };
    ExpectSequence(kEnable, "disabling statics");
}
} // namespace
