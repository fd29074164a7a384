/*
 * Gives a test its own surroundings and the means to drive and inspect windows. SetUp points
 * XDG_CONFIG_HOME at a new folder before the application object exists, and TearDown goes the
 * other way: windows first, then the application, the folder last. WhenModal queues steps that the
 * test driver calls back for, RunUntil processes events up to a deadline, and CWindowPixels takes
 * a snapshot of a window when it is constructed, to be compared by colour later.
 */
#include "tests/controls/PickerTestSupport.h"

#include "platform/user/Windowing.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>
#include <string>

CPickerTestApp::CPickerTestApp() : CWinApp(u"orvelle-host")
{
    SetRegistryKey(u"Orvelle");
    SetProfileName(u"orvelle-host");
}

namespace
{
// The driver's callback is a lambda without captures, so the steps wait in this queue, which
// WhenModal, the callback and TearDown share.
std::deque<std::function<void(HWND)>>& PendingSteps()
{
    static std::deque<std::function<void(HWND)>> s_steps;
    return s_steps;
}
} // namespace

void CPickerTest::SetUp()
{
    m_pConfig = std::make_unique<CTempFolder>();
    setenv("XDG_CONFIG_HOME", m_pConfig->Path().c_str(), 1);
    // A value inherited from the surrounding environment would otherwise decide how the visual
    // styles behave in the test.
    unsetenv("ORVELLE_VISUAL_STYLES");
    // Off screen; the tests' environment may choose the off-screen platform with a screen of its own.
    const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
    // Compared by prefix, because options may follow the platform's name after a colon.
    const bool bOwnScreen = pszPlatform && std::string(pszPlatform).starts_with("offscreen");
    ASSERT_TRUE(OrvelleInitWindowing(bOwnScreen ? 0 : ORVELLE_WINDOWING_OFFSCREEN));
    m_pApp = std::make_unique<CPickerTestApp>();
}

void CPickerTest::TearDown()
{
    // The first top-level window is asked for anew each time: destroying one can take the windows
    // it owns with it, and a handle fetched earlier would then be stale.
    for (HWND hTop = GetTopWindow(nullptr); hTop; hTop = GetTopWindow(nullptr))
    {
        DestroyWindow(hTop);
    }
    OrvelleTestProcessEvents();
    CWnd::DeleteTempMap();
    // A step still pending means that a modal loop the test counted on did not come. EXPECT rather
    // than ASSERT lets the cleanup below go on, and clearing the queue keeps the step out of the
    // next test.
    EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);
    PendingSteps().clear();
    m_pApp.reset();
    unsetenv("ORVELLE_VISUAL_STYLES");
    unsetenv("XDG_CONFIG_HOME");
    m_pConfig.reset();
}

void WhenModal(std::function<void(HWND)> steps)
{
    PendingSteps().push_back(std::move(steps));
    OrvelleTestWhenModal(
        [](HWND hWnd, void*)
        {
            // The step leaves the queue before it runs, so it may call WhenModal itself or start
            // another modal loop, and the next callback still finds its own step in front.
            std::function<void(HWND)> next = std::move(PendingSteps().front());
            PendingSteps().pop_front();
            next(hWnd);
        },
        nullptr);
}

bool RunUntil(const std::function<bool()>& bDone, int nMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (!bDone())
    {
        // The time is looked at between rounds of events, so a slow handler can overrun it. The
        // condition is asked once more at the end, as it may have come true since the loop tested
        // it.
        if (std::chrono::steady_clock::now() > end)
        {
            return bDone();
        }
        OrvelleTestProcessEvents();
    }
    return true;
}

CWindowPixels::CWindowPixels(HWND hWnd)
{
    if (!OrvelleTestGrabWindowPixels(hWnd, m_pixels, m_size))
    {
        // A size of zero makes IsValid false and lets At answer CLR_INVALID for every point,
        // without touching the pixels.
        m_size = {};
    }
}

COLORREF CWindowPixels::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_size.cx || y >= m_size.cy)
    {
        return CLR_INVALID;
    }
    const DWORD dw =
        m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_size.cx) + static_cast<size_t>(x)];
    // The grabbed pixel has red in bits 16 to 23 and blue in the low byte, the reverse of a
    // COLORREF: 0x00FF6347 becomes RGB(0xFF, 0x63, 0x47), which is 0x004763FF.
    return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
}

::testing::AssertionResult CWindowPixels::AllOf(const RECT& rect, COLORREF crColor) const
{
    // Points outside the window read as CLR_INVALID and so differ from a real colour; an empty
    // rectangle succeeds.
    std::ostringstream out;
    int nWrong = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
    {
        for (int x = rect.left; x < rect.right; ++x)
        {
            const COLORREF crGot = At(x, y);
            // Each differing pixel is counted, but only the first six are listed, which keeps the
            // message short.
            if (crGot != crColor && ++nWrong <= 6)
            {
                out << " (" << x << "," << y << ")=" << Hex(crGot);
            }
        }
    }
    if (nWrong == 0)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << nWrong << " pixels are not " << Hex(crColor) << ":" << out.str();
}

std::string Hex(COLORREF cr)
{
    // Red comes first, as colours are usually written: RGB(0x19, 0x19, 0x70) gives #191970.
    char sz[16];
    std::snprintf(sz, sizeof(sz), "#%02X%02X%02X", GetRValue(cr), GetGValue(cr), GetBValue(cr));
    return sz;
}

void PrintTo(const CRect& rect, std::ostream* pOut)
{
    *pOut << "(" << rect.left << "," << rect.top << ")-(" << rect.right << "," << rect.bottom << ")";
}

void PrintTo(const CPoint& point, std::ostream* pOut)
{
    *pOut << "(" << point.x << "," << point.y << ")";
}

void PrintTo(const CSize& size, std::ostream* pOut)
{
    *pOut << size.cx << "x" << size.cy;
}
