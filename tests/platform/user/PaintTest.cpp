// Painting: the update region, WM_PAINT and WM_ERASEBKGND, device contexts from BeginPaint and GetDC on the
// window's picture, WM_SETREDRAW, and what the window looks like when grabbed.
#include "tests/platform/user/UserTestSupport.h"

#include <cstdio>
#include <fstream>

namespace
{
class UserPaint : public CUserTest
{
};

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

DWORD Pixel(COLORREF cr)
{
    return (static_cast<DWORD>(GetRValue(cr)) << 16) | (static_cast<DWORD>(GetGValue(cr)) << 8) |
           GetBValue(cr);
}

struct Grab
{
    std::vector<DWORD> pixels;
    SIZE size{};
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y * size.cx + x)]; }
};

Grab GrabOf(HWND hWnd)
{
    Grab grab;
    EXPECT_TRUE(OrvelleTestGrabWindowPixels(hWnd, grab.pixels, grab.size));
    return grab;
}

void Fill(HDC hDC, int left, int top, int right, int bottom, COLORREF cr)
{
    HBRUSH hBrush = CreateSolidBrush(cr);
    RECT rect{left, top, right, bottom};
    FillRect(hDC, &rect, hBrush);
    DeleteObject(hBrush);
}

RECT UpdateRect(HWND hWnd)
{
    RECT rect{-1, -1, -1, -1};
    GetUpdateRect(hWnd, &rect, FALSE);
    return rect;
}

TEST_F(UserPaint, AShownWindowIsPaintedOnceWithItsBackgroundErased)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30);
    PAINTSTRUCT seen{};
    SetMessageHandler(
        [&](HWND h, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_PAINT)
            {
                PAINTSTRUCT ps;
                BeginPaint(h, &ps);
                seen = ps;
                Fill(ps.hdc, 0, 0, 10, 10, kRed);
                EndPaint(h, &ps);
                return 0;
            }
            return std::nullopt;
        });
    RECT update = UpdateRect(hWnd);
    EXPECT_EQ(update.right, 40);
    EXPECT_EQ(update.bottom, 30);
    OrvelleTestProcessEvents();
    std::vector<LoggedMessage> paints = CMessageLog::Get().Only(WM_PAINT);
    EXPECT_EQ(paints.size(), 1u);
    EXPECT_EQ(CMessageLog::Get().Only(WM_ERASEBKGND).size(), 1u);
    EXPECT_FALSE(seen.fErase) << "the class brush erased it";
    EXPECT_EQ(seen.rcPaint.right, 40);
    EXPECT_FALSE(GetUpdateRect(hWnd, nullptr, FALSE));

    Grab grab = GrabOf(hWnd);
    ASSERT_EQ(grab.size.cx, 40);
    ASSERT_EQ(grab.size.cy, 30);
    for (int y = 0; y < 30; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            DWORD expected = x < 10 && y < 10 ? Pixel(kRed) : Pixel(GetSysColor(COLOR_WINDOW));
            ASSERT_EQ(grab.At(x, y), expected) << x << "," << y;
        }
    }
    // Nothing invalid: a repaint of the screen does not ask the window again.
    CMessageLog::Get().Clear();
    GrabOf(hWnd);
    EXPECT_TRUE(CMessageLog::Get().Only(WM_PAINT).empty());
}

TEST_F(UserPaint, UpdateWindowPaintsTheInvalidPartNowAndOnlyThatPart)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30);
    COLORREF crPaint = kGreen;
    SetMessageHandler(
        [&](HWND h, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_PAINT)
            {
                PAINTSTRUCT ps;
                BeginPaint(h, &ps);
                Fill(ps.hdc, 0, 0, 40, 30, crPaint);
                EndPaint(h, &ps);
                return 0;
            }
            return std::nullopt;
        });
    UpdateWindow(hWnd);
    crPaint = kBlue;
    RECT part{5, 6, 15, 16};
    EXPECT_TRUE(InvalidateRect(hWnd, &part, FALSE));
    RECT update = UpdateRect(hWnd);
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.bottom, 16);
    RECT validated{5, 6, 15, 8};
    ValidateRect(hWnd, &validated);
    EXPECT_EQ(UpdateRect(hWnd).top, 8);
    CMessageLog::Get().Clear();
    EXPECT_TRUE(UpdateWindow(hWnd));
    static const ExpectedMessage kPaint[] = {{"w", WM_PAINT}};
    ExpectSequence(kPaint, "UpdateWindow with a part invalid and no erasing asked");
    Grab grab = GrabOf(hWnd);
    for (int y = 0; y < 30; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            bool bRepainted = x >= 5 && x < 15 && y >= 8 && y < 16;
            ASSERT_EQ(grab.At(x, y), Pixel(bRepainted ? kBlue : kGreen)) << x << "," << y;
        }
    }
    CMessageLog::Get().Clear();
    UpdateWindow(hWnd);
    EXPECT_TRUE(CMessageLog::Get().Messages().empty()) << "nothing invalid, nothing sent";
}

TEST_F(UserPaint, GetDcDrawsOnTheWindowOutsideWmPaint)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 30, 30);
    UpdateWindow(hWnd);
    HDC hDC = GetDC(hWnd);
    ASSERT_NE(hDC, nullptr);
    Fill(hDC, 20, 20, 30, 30, kBlue);
    EXPECT_EQ(ReleaseDC(hWnd, hDC), 1);
    EXPECT_EQ(ReleaseDC(hWnd, hDC), 0) << "released twice";
    Grab grab = GrabOf(hWnd);
    EXPECT_EQ(grab.At(25, 25), Pixel(kBlue));
    EXPECT_EQ(grab.At(5, 5), Pixel(GetSysColor(COLOR_WINDOW)));
    // The screen's device context measures text at the screen's resolution.
    HDC hScreen = GetDC(nullptr);
    ASSERT_NE(hScreen, nullptr);
    EXPECT_EQ(GetDeviceCaps(hScreen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, hScreen);
}

TEST_F(UserPaint, SizingInvalidatesAllWithTheRedrawStylesAndOnlyTheNewPartWithout)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = TestWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = u"OrvellePaintNoRedraw";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    static const struct
    {
        LPCWSTR pszClass;
        RECT expected;
    } kCases[] = {
        {kTestClass, {0, 0, 60, 40}},
        {u"OrvellePaintNoRedraw", {40, 0, 60, 40}},
    };
    for (const auto& c : kCases)
    {
        HWND hWnd = CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, nullptr, 0, 0, c.pszClass);
        UpdateWindow(hWnd);
        SetWindowPos(hWnd, nullptr, 0, 0, 60, 40, SWP_NOMOVE | SWP_NOZORDER);
        RECT update = UpdateRect(hWnd);
        EXPECT_EQ(update.left, c.expected.left);
        EXPECT_EQ(update.right, c.expected.right);
        DestroyWindow(hWnd);
    }
    UnregisterClassW(u"OrvellePaintNoRedraw", nullptr);
}

TEST_F(UserPaint, ChildrenAreInvalidatedWithTheirParentUnlessItClipsThem)
{
    for (DWORD dwClip : {0UL, static_cast<unsigned long>(WS_CLIPCHILDREN)})
    {
        HWND hParent = CreateTestWindow("parent", WS_POPUP | WS_VISIBLE | dwClip, 0, 0, 100, 100);
        HWND hChild = CreateTestWindow("child", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, hParent);
        UpdateWindow(hParent);
        EXPECT_FALSE(GetUpdateRect(hChild, nullptr, FALSE));
        RECT part{0, 0, 20, 20};
        InvalidateRect(hParent, &part, TRUE);
        EXPECT_EQ(GetUpdateRect(hChild, nullptr, FALSE) != FALSE, dwClip == 0) << dwClip;
        if (dwClip == 0)
        {
            RECT update = UpdateRect(hChild);
            EXPECT_EQ(update.right, 10) << "the child's part of the rectangle, in its coordinates";
        }
        // RDW_ALLCHILDREN reaches them either way; RDW_UPDATENOW paints them all.
        RedrawWindow(hParent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        EXPECT_TRUE(GetUpdateRect(hChild, nullptr, FALSE));
        CMessageLog::Get().Clear();
        RedrawWindow(hParent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_EQ(CMessageLog::Get().Only(WM_PAINT).size(), 2u);
        EXPECT_FALSE(GetUpdateRect(hChild, nullptr, FALSE));
        DestroyWindow(hParent);
    }
}

TEST_F(UserPaint, WmSetRedrawFalseStopsPaintingAndTakesTheVisibleStyleUntilTrue)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    UpdateWindow(hWnd);
    SendMessageW(hWnd, WM_SETREDRAW, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(hWnd));
    InvalidateRect(hWnd, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(hWnd, nullptr, FALSE));
    CMessageLog::Get().Clear();
    OrvelleTestProcessEvents();
    EXPECT_TRUE(CMessageLog::Get().Only(WM_PAINT).empty());
    SendMessageW(hWnd, WM_SETREDRAW, TRUE, 0);
    EXPECT_TRUE(IsWindowVisible(hWnd));
    InvalidateRect(hWnd, nullptr, TRUE);
    UpdateWindow(hWnd);
    EXPECT_EQ(CMessageLog::Get().Only(WM_PAINT).size(), 1u);
}

TEST_F(UserPaint, TheFrameOfTheStylesIsDrawnAroundTheClientArea)
{
    HWND hParent = CreateTestWindow("parent", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND hBordered = CreateTestWindow("bordered", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 30, 20, hParent);
    UpdateWindow(hParent);
    Grab grab = GrabOf(hBordered);
    ASSERT_EQ(grab.size.cx, 30);
    EXPECT_EQ(grab.At(0, 0), Pixel(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(grab.At(29, 19), Pixel(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(grab.At(1, 1), Pixel(GetSysColor(COLOR_WINDOW)));
    // The parent's picture shows the child where it is.
    Grab whole = GrabOf(hParent);
    EXPECT_EQ(whole.At(10, 10), Pixel(GetSysColor(COLOR_WINDOWFRAME)));
    EXPECT_EQ(whole.At(9, 9), Pixel(GetSysColor(COLOR_WINDOW)));
}

TEST_F(UserPaint, AWindowIsWrittenAsAPngFile)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 33, 21);
    std::string strPath = ::testing::TempDir() + "orvelle-grab.png";
    std::u16string strWide(strPath.begin(), strPath.end());
    ASSERT_TRUE(OrvelleTestGrabWindow(hWnd, strWide.c_str()));
    std::ifstream file(strPath, std::ios::binary);
    std::string header(24, '\0');
    file.read(header.data(), 24);
    ASSERT_EQ(header.substr(1, 3), "PNG");
    auto be32 = [&](size_t n)
    {
        return (static_cast<unsigned>(static_cast<unsigned char>(header[n])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(header[n + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(header[n + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(header[n + 3]));
    };
    EXPECT_EQ(be32(16), 33u);
    EXPECT_EQ(be32(20), 21u);
    std::remove(strPath.c_str());
    EXPECT_FALSE(OrvelleTestGrabWindow(reinterpret_cast<HWND>(0x4242), strWide.c_str()));
}
} // namespace
