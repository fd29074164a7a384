// The visual-styles library as code written for Windows binds it: by the name "UxTheme.dll", its functions by
// their names; in its three settings; and the drop-down button it draws, pixel by pixel.
#include "platform/uxtheme/UxTheme.h"
#include "platform/win/Windows.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const char* const kEntryPoints[] = {
    "OpenThemeData",  "CloseThemeData", "DrawThemeBackground",      "GetThemePartSize",
    "IsThemeActive",  "IsAppThemed",    "EnableThemeDialogTexture", "GetThemeAppProperties",
    "GetWindowTheme", "SetWindowTheme"};

// The library's functions, bound as the module binds them.
struct CThemeLibrary
{
    HMODULE hModule = nullptr;
    PFN_OpenThemeData pfnOpen = nullptr;
    PFN_CloseThemeData pfnClose = nullptr;
    PFN_DrawThemeBackground pfnDraw = nullptr;
    PFN_GetThemePartSize pfnPartSize = nullptr;
    PFN_IsThemeActive pfnIsThemeActive = nullptr;
    PFN_IsAppThemed pfnIsAppThemed = nullptr;
    PFN_EnableThemeDialogTexture pfnEnableDialogTexture = nullptr;
    PFN_GetThemeAppProperties pfnAppProperties = nullptr;
    decltype(&GetWindowTheme) pfnGetWindowTheme = nullptr;
    decltype(&SetWindowTheme) pfnSetWindowTheme = nullptr;

    explicit CThemeLibrary(HMODULE h) : hModule(h)
    {
        if (!h)
        {
            return;
        }
        pfnOpen = reinterpret_cast<PFN_OpenThemeData>(GetProcAddress(h, "OpenThemeData"));
        pfnClose = reinterpret_cast<PFN_CloseThemeData>(GetProcAddress(h, "CloseThemeData"));
        pfnDraw = reinterpret_cast<PFN_DrawThemeBackground>(GetProcAddress(h, "DrawThemeBackground"));
        pfnPartSize = reinterpret_cast<PFN_GetThemePartSize>(GetProcAddress(h, "GetThemePartSize"));
        pfnIsThemeActive = reinterpret_cast<PFN_IsThemeActive>(GetProcAddress(h, "IsThemeActive"));
        pfnIsAppThemed = reinterpret_cast<PFN_IsAppThemed>(GetProcAddress(h, "IsAppThemed"));
        pfnEnableDialogTexture =
            reinterpret_cast<PFN_EnableThemeDialogTexture>(GetProcAddress(h, "EnableThemeDialogTexture"));
        pfnAppProperties =
            reinterpret_cast<PFN_GetThemeAppProperties>(GetProcAddress(h, "GetThemeAppProperties"));
        pfnGetWindowTheme = reinterpret_cast<decltype(&GetWindowTheme)>(GetProcAddress(h, "GetWindowTheme"));
        pfnSetWindowTheme = reinterpret_cast<decltype(&SetWindowTheme)>(GetProcAddress(h, "SetWindowTheme"));
    }
};

class UxTheme : public ::testing::Test
{
protected:
    void SetUp() override { unsetenv("ORVELLE_VISUAL_STYLES"); }
    void TearDown() override { unsetenv("ORVELLE_VISUAL_STYLES"); }
};

std::u16string ModuleFile(HMODULE hModule)
{
    WCHAR szPath[MAX_PATH] = {};
    GetModuleFileNameW(hModule, szPath, MAX_PATH);
    return szPath;
}

TEST_F(UxTheme, TheLoaderFindsTheLibraryByItsWindowsNameAndItsFunctionsByTheirs)
{
    HMODULE hModule = LoadLibraryW(u"UxTheme.dll");
    ASSERT_NE(hModule, nullptr) << std::u16string(OrvelleGetLoadErrorText()).size();
    std::u16string strFile = ModuleFile(hModule);
    EXPECT_TRUE(strFile.ends_with(u"/libOrvelleUxTheme.so"));
    // It lies beside the platform library.
    std::u16string strPlatform =
        ModuleFile(OrvelleModuleFromAddress(reinterpret_cast<const void*>(&LoadLibraryW)));
    EXPECT_EQ(strFile.substr(0, strFile.rfind(u'/')), strPlatform.substr(0, strPlatform.rfind(u'/')));
    // Any letter case, and with a Windows folder.
    EXPECT_EQ(GetModuleHandleW(u"uxtheme.DLL"), hModule);
    EXPECT_EQ(GetModuleHandleW(u"C:\\Windows\\System32\\UXTHEME.dll"), hModule);
    HMODULE hAgain = LoadLibraryW(u"uxtheme.dll");
    EXPECT_EQ(hAgain, hModule);
    for (const char* pszName : kEntryPoints)
    {
        EXPECT_NE(GetProcAddress(hModule, pszName), nullptr) << pszName;
    }
    EXPECT_EQ(GetProcAddress(hModule, "DrawThemeText"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(hAgain));
    EXPECT_TRUE(FreeLibrary(hModule));
}

TEST_F(UxTheme, TheThreeSettingsThemedNotThemedAndAbsent)
{
    static const struct
    {
        const char* pszSetting; // nullptr: unset
        bool bFound;
        BOOL bThemed;
        DWORD dwAppProperties;
    } kSettings[] = {
        {nullptr, true, TRUE, STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT},
        {"on", true, TRUE, STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS | STAP_ALLOW_WEBCONTENT},
        {"off", true, FALSE, 0},
        {"absent", false, FALSE, 0},
    };
    // Loaded while themed, so that "absent" also hides a library that is already loaded.
    HMODULE hLoaded = LoadLibraryW(u"UxTheme.dll");
    ASSERT_NE(hLoaded, nullptr);
    for (const auto& c : kSettings)
    {
        const char* pszName = c.pszSetting ? c.pszSetting : "unset";
        SCOPED_TRACE(pszName);
        if (c.pszSetting)
        {
            setenv("ORVELLE_VISUAL_STYLES", c.pszSetting, 1);
        }
        else
        {
            unsetenv("ORVELLE_VISUAL_STYLES");
        }
        HMODULE hModule = LoadLibraryW(u"UxTheme.dll");
        EXPECT_EQ(hModule != nullptr, c.bFound);
        EXPECT_EQ(GetModuleHandleW(u"UxTheme.dll") != nullptr, c.bFound);
        if (!c.bFound)
        {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
            EXPECT_NE(std::u16string(OrvelleGetLoadErrorText()).find(u"ORVELLE_VISUAL_STYLES=absent"),
                      std::u16string::npos);
            continue;
        }
        CThemeLibrary lib(hModule);
        ASSERT_TRUE(lib.pfnIsAppThemed && lib.pfnIsThemeActive && lib.pfnOpen && lib.pfnAppProperties);
        EXPECT_EQ(lib.pfnIsAppThemed(), c.bThemed);
        EXPECT_EQ(lib.pfnIsThemeActive(), c.bThemed);
        EXPECT_EQ(lib.pfnAppProperties(), c.dwAppProperties);
        HTHEME hTheme = lib.pfnOpen(nullptr, u"COMBOBOX");
        EXPECT_EQ(hTheme != nullptr, c.bThemed != FALSE);
        if (hTheme)
        {
            EXPECT_EQ(lib.pfnClose(hTheme), S_OK);
        }
        FreeLibrary(hModule);
    }
    FreeLibrary(hLoaded);
}

TEST_F(UxTheme, TheFirstKnownClassOfTheListWinsAndClosedHandlesAreRefused)
{
    HMODULE hModule = LoadLibraryW(u"UxTheme.dll");
    CThemeLibrary lib(hModule);
    ASSERT_TRUE(lib.pfnOpen && lib.pfnClose && lib.pfnDraw && lib.pfnPartSize);
    static const struct
    {
        const char16_t* pszList;
        bool bOpens;
    } kLists[] = {{u"COMBOBOX", true},
                  {u"combobox", true},
                  {u"NoSuchClass;ComboBox", true},
                  {u" Button ; Edit", true},
                  {u"Explorer::TreeView", true},
                  {u"NoSuchClass", false},
                  {u"", false},
                  {u";;", false}};
    for (const auto& c : kLists)
    {
        HTHEME hTheme = lib.pfnOpen(nullptr, c.pszList);
        EXPECT_EQ(hTheme != nullptr, c.bOpens) << std::string(c.pszList, c.pszList + 4);
        if (hTheme)
        {
            lib.pfnClose(hTheme);
        }
    }
    // The list's first known class decides what a part number means: part 1 of "NoSuchClass;COMBOBOX" is the
    // drop-down button, and its true size is a scroll bar's arrow.
    HTHEME hTheme = lib.pfnOpen(nullptr, u"NoSuchClass;COMBOBOX");
    SIZE size{};
    EXPECT_EQ(lib.pfnPartSize(hTheme, nullptr, CP_DROPDOWNBUTTON, CBXS_NORMAL, nullptr, TS_TRUE, &size),
              S_OK);
    EXPECT_EQ(size.cx, GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(size.cy, GetSystemMetrics(SM_CYVSCROLL));
    EXPECT_EQ(lib.pfnPartSize(hTheme, nullptr, CP_BORDER, 1, nullptr, TS_TRUE, &size), E_NOTIMPL);

    CPixelCanvas canvas(20, 20);
    RECT rect{0, 0, 20, 20};
    EXPECT_EQ(lib.pfnClose(hTheme), S_OK);
    EXPECT_EQ(lib.pfnClose(hTheme), E_HANDLE);
    EXPECT_EQ(lib.pfnDraw(hTheme, canvas.DC(), CP_DROPDOWNBUTTON, CBXS_NORMAL, &rect, nullptr), E_HANDLE);
    EXPECT_EQ(lib.pfnPartSize(hTheme, nullptr, CP_DROPDOWNBUTTON, CBXS_NORMAL, nullptr, TS_TRUE, &size),
              E_HANDLE);
    EXPECT_EQ(lib.pfnClose(reinterpret_cast<HTHEME>(0x12345)), E_HANDLE);
    // A new handle in the same place is not the old one.
    HTHEME hNew = lib.pfnOpen(nullptr, u"COMBOBOX");
    EXPECT_NE(hNew, hTheme);
    EXPECT_EQ(lib.pfnDraw(hNew, canvas.DC(), CP_DROPDOWNBUTTON, CBXS_NORMAL, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(lib.pfnDraw(hNew, nullptr, CP_DROPDOWNBUTTON, CBXS_NORMAL, &rect, nullptr), E_HANDLE);
    lib.pfnClose(hNew);
    FreeLibrary(hModule);
}

TEST_F(UxTheme, TheDropDownButtonDrawsItsFourStatesInsideTheRectangleAndTheClip)
{
    HMODULE hModule = LoadLibraryW(u"UxTheme.dll");
    CThemeLibrary lib(hModule);
    ASSERT_TRUE(lib.pfnOpen && lib.pfnDraw);
    HTHEME hTheme = lib.pfnOpen(nullptr, u"COMBOBOX");
    ASSERT_NE(hTheme, nullptr);
    const COLORREF kBack = RGB(1, 2, 3);
    const RECT kButton{10, 4, 27, 21};
    auto inside = [&](int x, int y)
    { return x >= kButton.left && x < kButton.right && y >= kButton.top && y < kButton.bottom; };

    std::vector<std::vector<DWORD>> states;
    for (int iState : {CBXS_NORMAL, CBXS_HOT, CBXS_PRESSED, CBXS_DISABLED})
    {
        SCOPED_TRACE(iState);
        CPixelCanvas canvas(40, 26, kBack);
        EXPECT_EQ(lib.pfnDraw(hTheme, canvas.DC(), CP_DROPDOWNBUTTON, iState, &kButton, nullptr), S_OK);
        std::vector<DWORD> pixels = canvas.Pixels();
        int nInk = 0;
        for (int y = 0; y < canvas.Height(); ++y)
        {
            for (int x = 0; x < canvas.Width(); ++x)
            {
                bool bInk = canvas.At(x, y) != kBack;
                if (!inside(x, y))
                {
                    EXPECT_FALSE(bInk) << "outside at " << x << "," << y;
                }
                nInk += bInk ? 1 : 0;
            }
        }
        // The face and the arrow cover most of the button.
        EXPECT_GT(nInk, (kButton.right - kButton.left) * (kButton.bottom - kButton.top) / 2);
        states.push_back(pixels);
    }
    for (size_t i = 0; i < states.size(); ++i)
    {
        for (size_t j = i + 1; j < states.size(); ++j)
        {
            EXPECT_NE(states[i], states[j]) << "states " << i + 1 << " and " << j + 1 << " look the same";
        }
    }

    // The clip cuts the same drawing off; an origin moves it.
    const RECT kClip{0, 0, 18, 26};
    CPixelCanvas clipped(40, 26, kBack);
    EXPECT_EQ(lib.pfnDraw(hTheme, clipped.DC(), CP_DROPDOWNBUTTON, CBXS_NORMAL, &kButton, &kClip), S_OK);
    EXPECT_TRUE(clipped.Matches(
        [&](int x, int y)
        {
            DWORD dw = states[0][static_cast<size_t>(y * 40 + x)];
            return x < kClip.right ? RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF) : kBack;
        }));
    CPixelCanvas moved(40, 26, kBack);
    SetViewportOrgEx(moved.DC(), -5, 0, nullptr);
    EXPECT_EQ(lib.pfnDraw(hTheme, moved.DC(), CP_DROPDOWNBUTTON, CBXS_NORMAL, &kButton, nullptr), S_OK);
    EXPECT_TRUE(moved.Matches(
        [&](int x, int y)
        {
            DWORD dw =
                x + 5 < 40 ? states[0][static_cast<size_t>(y * 40 + x + 5)] : CPixelCanvas::ToPixel(kBack);
            return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
        }));
    lib.pfnClose(hTheme);
    FreeLibrary(hModule);
}

TEST_F(UxTheme, AWindowsThemeCanBeFoundSetAndSwitchedOff)
{
    OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN);
    HMODULE hModule = LoadLibraryW(u"UxTheme.dll");
    CThemeLibrary lib(hModule);
    ASSERT_TRUE(lib.pfnGetWindowTheme && lib.pfnSetWindowTheme && lib.pfnEnableDialogTexture);
    HWND hWnd =
        CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(lib.pfnGetWindowTheme(hWnd), nullptr);
    HTHEME hTheme = lib.pfnOpen(hWnd, u"BUTTON");
    EXPECT_EQ(lib.pfnGetWindowTheme(hWnd), hTheme);
    EXPECT_EQ(lib.pfnEnableDialogTexture(hWnd, ETDT_ENABLETAB), S_OK);
    lib.pfnClose(hTheme);
    EXPECT_EQ(lib.pfnGetWindowTheme(hWnd), nullptr);
    // An empty class list of its own switches the window's theming off.
    EXPECT_EQ(lib.pfnSetWindowTheme(hWnd, u"", u""), S_OK);
    EXPECT_EQ(lib.pfnOpen(hWnd, u"BUTTON"), nullptr);
    EXPECT_EQ(lib.pfnSetWindowTheme(hWnd, nullptr, nullptr), S_OK);
    hTheme = lib.pfnOpen(hWnd, u"BUTTON");
    EXPECT_NE(hTheme, nullptr);
    lib.pfnClose(hTheme);
    DestroyWindow(hWnd);
    EXPECT_EQ(lib.pfnEnableDialogTexture(hWnd, ETDT_ENABLETAB), E_HANDLE);
    EXPECT_EQ(lib.pfnSetWindowTheme(hWnd, nullptr, nullptr), E_HANDLE);
    FreeLibrary(hModule);
}
} // namespace
