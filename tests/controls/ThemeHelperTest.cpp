// The visual-style helper over the platform's visual-styles library in its three settings: themed, present
// but not themed, and absent. (The cache and the library's faults are checked against stand-ins that count
// the calls: standin/.)
#include "controls/ThemeHelper.h"
#include "tests/controls/PickerTestSupport.h"
#include "tests/support/PixelCanvas.h"

#include <cstdlib>

namespace
{
// The using-declarations make the helper's handles, flag and function pointers public for the
// checks; nothing is overridden, so it is the helper's own behaviour that is tested.
class CThemeHelperProbe : public CThemeHelper
{
public:
    using CThemeHelper::m_bFreeLibrary;
    using CThemeHelper::m_hTheme;
    using CThemeHelper::m_hUxTheme;
    using CThemeHelper::m_pfnCloseThemeData;
    using CThemeHelper::m_pfnDrawThemeBackground;
    using CThemeHelper::m_pfnEnableThemeDialogTexture;
    using CThemeHelper::m_pfnGetThemeAppProperties;
    using CThemeHelper::m_pfnGetThemePartSize;
    using CThemeHelper::m_pfnIsAppThemed;
    using CThemeHelper::m_pfnIsThemeActive;
    using CThemeHelper::m_pfnOpenThemeData;
};

using ControlsThemeHelper = CPickerTest;

// Takes one helper through each setting of the library in turn, then another with the library
// loaded beforehand, to see who is left to free it.
TEST_F(ControlsThemeHelper, AnswersAsTheVisualStylesLibraryAllows)
{
    static const struct
    {
        const char* pszName;
        const char* pszSetting; // ORVELLE_VISUAL_STYLES; nullptr: unset
        // Whether the library is expected to load, apart from whether a theme is expected to open:
        // in the middle case the functions are bound and yet no theme is handed out.
        bool bLibrary;
        bool bThemed;
    } kCases[] = {
        {"themed", nullptr, true, true},
        {"present, not themed", "off", true, false},
        {"absent", "absent", false, false},
    };
    HWND hWnd = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 20, nullptr, nullptr,
                                nullptr, nullptr);
    for (const auto& c : kCases)
    {
        if (c.pszSetting)
        {
            setenv("ORVELLE_VISUAL_STYLES", c.pszSetting, 1);
        }
        else
        {
            unsetenv("ORVELLE_VISUAL_STYLES");
        }
        // Constructed after the setting is in place, because the constructor already binds the
        // library, as the next checks rely on. The helper goes at the end of each turn, before the
        // setting changes.
        CThemeHelperProbe helper;
        EXPECT_EQ(helper.m_hUxTheme != nullptr, c.bLibrary) << c.pszName;
        // Nobody else holds the library during the loop, so the helper owes a FreeLibrary exactly
        // when the load succeeded.
        EXPECT_EQ(helper.m_bFreeLibrary != FALSE, c.bLibrary) << c.pszName << ": loaded by the helper itself";
        // The functions differ in signature; cast to one pointer type they can share a loop. They
        // are only compared with null, never called through that type.
        for (void (*pfn)() : {reinterpret_cast<void (*)()>(helper.m_pfnOpenThemeData),
                              reinterpret_cast<void (*)()>(helper.m_pfnCloseThemeData),
                              reinterpret_cast<void (*)()>(helper.m_pfnDrawThemeBackground),
                              reinterpret_cast<void (*)()>(helper.m_pfnGetThemePartSize),
                              reinterpret_cast<void (*)()>(helper.m_pfnIsThemeActive),
                              reinterpret_cast<void (*)()>(helper.m_pfnIsAppThemed),
                              reinterpret_cast<void (*)()>(helper.m_pfnEnableThemeDialogTexture),
                              reinterpret_cast<void (*)()>(helper.m_pfnGetThemeAppProperties)})
        {
            EXPECT_EQ(pfn != nullptr, c.bLibrary) << c.pszName << ": every entry point bound, or none";
        }
        EXPECT_EQ(helper.IsAppThemed() != FALSE, c.bThemed) << c.pszName;
        const HTHEME hTheme = helper.OpenThemeData(hWnd, u"COMBOBOX");
        EXPECT_EQ(hTheme != nullptr, c.bThemed) << c.pszName;

        // Drawing with the theme reaches the canvas only when there is one.
        CPixelCanvas canvas(20, 20, RGB(0xFF, 0xFF, 0xFF));
        const RECT rect{0, 0, 20, 20};
        // Called in each case, also when no theme was opened. The result is checked just for the
        // absent library; with the library present the canvas decides.
        const HRESULT hr =
            helper.DrawThemeBackground(canvas.DC(), CP_DROPDOWNBUTTON, CBXS_NORMAL, &rect, &rect);
        if (!c.bLibrary)
        {
            EXPECT_EQ(hr, S_FALSE) << c.pszName;
        }
        // The canvas starts out white, so a centre pixel of another colour shows that the drawing
        // arrived.
        EXPECT_EQ(canvas.At(10, 10) != RGB(0xFF, 0xFF, 0xFF), c.bThemed) << c.pszName;
        // FALSE asks for the theme to be let go instead of kept for later; the handle is null
        // afterwards whether or not one was held.
        EXPECT_EQ(helper.CloseThemeData(FALSE), c.bThemed ? S_OK : 0) << c.pszName;
        EXPECT_EQ(helper.m_hTheme, nullptr) << c.pszName;
    }
    // The last case left the setting at "absent", which would keep the library from loading below.
    unsetenv("ORVELLE_VISUAL_STYLES");
    // With the library loaded already, the helper uses it and leaves it loaded.
    HMODULE hLibrary = LoadLibraryW(u"UxTheme.dll");
    ASSERT_NE(hLibrary, nullptr);
    {
        // The inner block ends the helper's life before the library is looked up again.
        CThemeHelperProbe helper;
        EXPECT_EQ(helper.m_hUxTheme, hLibrary);
        EXPECT_FALSE(helper.m_bFreeLibrary);
    }
    // GetModuleHandleW adds no reference, so it finds the library only because the test's own load
    // still counts; the FreeLibrary after it gives that one back.
    EXPECT_EQ(GetModuleHandleW(u"UxTheme.dll"), hLibrary);
    FreeLibrary(hLibrary);
    DestroyWindow(hWnd);
}
} // namespace
