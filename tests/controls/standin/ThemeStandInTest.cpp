// The visual-style helper against stand-ins of the visual-styles library that count the calls: the cache
// keyed by window and class list, the keep-open flag, a window that went away, a fault inside the library's
// CloseThemeData, and a library that lacks functions.
#include "controls/ThemeHelper.h"
#include "tests/controls/PickerTestSupport.h"
#include "tests/controls/standin/StandInUxTheme.h"

#include <string>

namespace
{
// The helper with its state in view.
class CThemeHelperProbe : public CThemeHelper
{
public:
    using CThemeHelper::m_bFreeLibrary;
    using CThemeHelper::m_hTheme;
    using CThemeHelper::m_hUxTheme;
    using CThemeHelper::m_hWndTheme;
    using CThemeHelper::m_szClassList;
};

// Puts a counting library in the place of the platform's: a test calls Load first and constructs
// its helper afterwards, since the helper takes a library that is already loaded.
class ControlsThemeStandIn : public CPickerTest
{
protected:
    void Load(const char* pszPath)
    {
        std::u16string strPath;
        for (const char* p = pszPath; *p; ++p)
        {
            // Each byte becomes one UTF-16 unit, so the path has to be plain ASCII.
            strPath += static_cast<char16_t>(*p);
        }
        m_hStandIn = LoadLibraryW(strPath.c_str());
        ASSERT_NE(m_hStandIn, nullptr) << pszPath;
        auto pfnState =
            reinterpret_cast<PFN_OrvelleStandInTheme>(GetProcAddress(m_hStandIn, "OrvelleStandInTheme"));
        ASSERT_NE(pfnState, nullptr);
        // The state lies inside the library, so the pointer is good only until TearDown frees it.
        // It is cleared here because a library that stayed loaded would still hold an earlier
        // test's counts.
        m_pState = pfnState();
        *m_pState = STANDIN_THEME_STATE{};
    }

    // The helpers are locals of the test bodies and are gone by now, so none of them still needs
    // the library's functions. The base then destroys the windows that tests left behind.
    void TearDown() override
    {
        if (m_hStandIn)
        {
            FreeLibrary(m_hStandIn);
        }
        CPickerTest::TearDown();
    }

    // The class "Static" matters: it is the name expected when a theme is opened with an empty
    // class list.
    HWND MakeWindow()
    {
        return CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 10, 10, 50, 20, nullptr, nullptr,
                               nullptr, nullptr);
    }

    HMODULE m_hStandIn = nullptr;
    STANDIN_THEME_STATE* m_pState = nullptr;
};

// The counts build on one another. COMBOBOX is open 1; BUTTON is close 1 and open 2; the other
// window is close 2 and open 3; the empty list closes the third handle and opens a fourth, which
// the helper's destructor closes.
TEST_F(ControlsThemeStandIn, RepeatedOpensOfOneWindowAndClassListReachTheLibraryOnce)
{
    Load(STANDIN_FULL);
    HWND hWnd = MakeWindow();
    HWND hOther = MakeWindow();
    {
        // The block ends the helper before the last check, so that the close made by its
        // destructor is counted.
        CThemeHelperProbe helper;
        EXPECT_EQ(helper.m_hUxTheme, m_hStandIn) << "the library already loaded is the one used";
        EXPECT_FALSE(helper.m_bFreeLibrary);
        ASSERT_TRUE(helper.IsAppThemed());

        const HTHEME hTheme = helper.OpenThemeData(hWnd, u"COMBOBOX");
        ASSERT_NE(hTheme, nullptr);
        EXPECT_EQ(helper.OpenThemeData(hWnd, u"combobox"), hTheme) << "other letter case";
        EXPECT_EQ(helper.OpenThemeData(hWnd, u"Combo"), hTheme) << "the cached list begins with it";
        EXPECT_EQ(m_pState->nOpen, 1);
        // The cache keeps the list as first opened; the matches in other case or by prefix do not
        // replace it.
        EXPECT_EQ(std::u16string(helper.m_szClassList), u"COMBOBOX");
        EXPECT_EQ(helper.m_hWndTheme, hWnd);

        // Keeping it open changes nothing; the picker does that after every paint.
        EXPECT_EQ(helper.CloseThemeData(TRUE), 0);
        EXPECT_EQ(helper.m_hTheme, hTheme);
        EXPECT_EQ(m_pState->nClose, 0);
        EXPECT_EQ(helper.DrawThemeBackground(nullptr, CP_DROPDOWNBUTTON, CBXS_NORMAL, nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(m_pState->nDraw, 1);

        // Another class list or another window closes the cached handle first.
        const HTHEME hButton = helper.OpenThemeData(hWnd, u"BUTTON");
        EXPECT_EQ(m_pState->nClose, 1);
        EXPECT_EQ(m_pState->hLastClosed, hTheme);
        EXPECT_EQ(m_pState->nOpen, 2);
        // Same class list, other window: the window is part of the key, so the handle must be a
        // new one.
        EXPECT_NE(helper.OpenThemeData(hOther, u"BUTTON"), hButton);
        EXPECT_EQ(m_pState->nOpen, 3);
        EXPECT_EQ(m_pState->nClose, 2);

        // An empty class list stands for the window's class.
        helper.OpenThemeData(hWnd, u"");
        EXPECT_EQ(std::u16string(m_pState->szLastClassList), u"Static");
        EXPECT_EQ(std::u16string(helper.m_szClassList), u"Static");
    }
    EXPECT_EQ(m_pState->nClose, 4) << "destroying the helper closes what it held";
}

// The cache may not trust a matching window handle alone; the window must also still exist.
TEST_F(ControlsThemeStandIn, AThemeOfAWindowThatWentAwayIsNotCachedNorHandedBack)
{
    Load(STANDIN_FULL);
    HWND hWnd = MakeWindow();
    CThemeHelperProbe helper;
    ASSERT_NE(helper.OpenThemeData(hWnd, u"COMBOBOX"), nullptr);
    DestroyWindow(hWnd);
    HWND hNew = MakeWindow();
    // The destroyed window's handle is passed on purpose. It equals the cached one, and so does
    // the class list, so only a look at whether the window still exists leads to a second open.
    EXPECT_NE(helper.OpenThemeData(hWnd, u"COMBOBOX"), nullptr);
    EXPECT_EQ(m_pState->nOpen, 2) << "the window is gone: opened again";
    EXPECT_EQ(m_pState->nClose, 0) << "a theme of a window that is gone is not handed to the library";
    EXPECT_EQ(helper.CloseThemeData(FALSE), 0);
    // Handle, class list and window are reset together, so that no later open can match a leftover
    // of the cache.
    EXPECT_EQ(helper.m_hTheme, nullptr);
    EXPECT_EQ(helper.m_szClassList[0], 0);
    EXPECT_EQ(helper.m_hWndTheme, nullptr);
    DestroyWindow(hNew);
}

// An application without a main window opens its theme for no window: that too is cached, and closed.
TEST_F(ControlsThemeStandIn, AThemeForNoWindowIsCachedAndClosed)
{
    Load(STANDIN_FULL);
    {
        CThemeHelperProbe helper;
        // A null window must not be taken for one that went away; otherwise the second open would
        // reach the library and the destructor would close nothing.
        const HTHEME hTheme = helper.OpenThemeData(nullptr, u"COMBOBOX");
        ASSERT_NE(hTheme, nullptr);
        EXPECT_EQ(helper.OpenThemeData(nullptr, u"COMBOBOX"), hTheme);
        EXPECT_EQ(m_pState->nOpen, 1);
    }
    EXPECT_EQ(m_pState->nClose, 1);
}

TEST_F(ControlsThemeStandIn, AFaultInsideTheLibrarysCloseThemeDataStaysInside)
{
    Load(STANDIN_FULL);
    HWND hWnd = MakeWindow();
    CThemeHelperProbe helper;
    ASSERT_NE(helper.OpenThemeData(hWnd, u"COMBOBOX"), nullptr);
    // Set after the open, so the handle is already cached when the fault comes.
    m_pState->bFaultOnClose = TRUE;
    EXPECT_EQ(helper.CloseThemeData(FALSE), S_FALSE);
    EXPECT_EQ(helper.m_hTheme, nullptr) << "the handle is forgotten all the same";
    // The fault is still switched on, so another call into the library would give S_FALSE again; 0
    // shows that none was made.
    EXPECT_EQ(helper.CloseThemeData(FALSE), 0) << "nothing left to close";
    // Switched off while the helper is still alive, so its destructor does not run with the fault
    // in force.
    m_pState->bFaultOnClose = FALSE;
}

TEST_F(ControlsThemeStandIn, WithoutCloseThemeDataAndDrawThemeBackgroundTheHandleIsForgottenAndNothingDrawn)
{
    // This build has OpenThemeData, IsAppThemed and IsThemeActive but lacks the closing and
    // drawing functions, so the helper must work with some of its pointers null.
    Load(STANDIN_PARTIAL);
    HWND hWnd = MakeWindow();
    CThemeHelperProbe helper;
    ASSERT_TRUE(helper.IsAppThemed());
    ASSERT_NE(helper.OpenThemeData(hWnd, u"COMBOBOX"), nullptr);
    // S_FALSE, the same answer as without any library, says that nothing was drawn.
    EXPECT_EQ(helper.DrawThemeBackground(nullptr, CP_DROPDOWNBUTTON, CBXS_NORMAL, nullptr, nullptr), S_FALSE);
    // There is no function to hand the handle to, which counts as 0 and not as the S_FALSE of a
    // fault.
    EXPECT_EQ(helper.CloseThemeData(FALSE), 0);
    EXPECT_EQ(helper.m_hTheme, nullptr);
    // Same window and class list as before: had the handle stayed in the cache, the count of opens
    // would still be 1.
    ASSERT_NE(helper.OpenThemeData(hWnd, u"COMBOBOX"), nullptr);
    EXPECT_EQ(m_pState->nOpen, 2) << "forgotten, so opened again";
}
} // namespace
