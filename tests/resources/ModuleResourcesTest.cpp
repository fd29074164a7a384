#include "platform/user/DialogTemplate.h"
#include "platform/win/Windows.h"
#include "site/Resource.h"
#include "tests/platform/win/WinTestSupport.h"

#include <cstring>
#include <set>
#include <vector>

namespace
{
std::string Resource(LPCWSTR pszName, LPCWSTR pszType)
{
    HMODULE hModule = GetModuleHandleW(nullptr);
    HRSRC hResource = FindResourceW(hModule, pszName, pszType);
    if (!hResource)
    {
        return {};
    }
    const char* pData = static_cast<const char*>(LockResource(LoadResource(hModule, hResource)));
    return std::string(pData, SizeofResource(hModule, hResource));
}

std::vector<std::string> ModuleFiles()
{
    // The test program links the module's resource table; the module itself once it is built.
    std::vector<std::string> files = {std::filesystem::read_symlink("/proc/self/exe").string()};
#ifdef ORVELLE_MODULE_FILE
    files.push_back(ORVELLE_MODULE_FILE);
#endif
    return files;
}
} // namespace

TEST(ResourcesToolbarBitmap, Is16By16With24BitsAndShowsAPicture)
{
    std::string strDib = Resource(MAKEINTRESOURCEW(32752), RT_BITMAP);
    ASSERT_GE(strDib.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header{};
    std::memcpy(&header, strDib.data(), sizeof(header));
    EXPECT_EQ(header.biWidth, 16);
    EXPECT_EQ(header.biHeight, 16);
    EXPECT_EQ(header.biBitCount, 24);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(strDib.size(), sizeof(header) + 16 * 16 * 3);

    HBITMAP hBitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(32752));
    ASSERT_NE(hBitmap, nullptr);
    std::vector<DWORD> pixels(16 * 16);
    ASSERT_EQ(GetBitmapBits(hBitmap, 16 * 16 * 4, pixels.data()), 16 * 16 * 4);
    EXPECT_TRUE(DeleteObject(hBitmap));
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), 0u);
    // Not blank: a page, its outline, a coloured header band and the days take several colours.
    std::set<DWORD> colours(pixels.begin(), pixels.end());
    EXPECT_GE(colours.size(), 5u);
    const DWORD crBackground = pixels[0];
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [&](DWORD cr) { return cr != crBackground; }), 150);
}

TEST(ResourcesAssets, TheScriptAndStylesheetAreEmbeddedByteForByte)
{
    static const struct
    {
        LPCWSTR pszName;
        LPCWSTR pszType;
        const char* pszFile;
    } kCases[] = {
        {u"CALENDAR-ORVELLE.MIN.JS", u"JS", "assets/calendar-orvelle.min.js"},
        {u"calendar-orvelle.min.css", u"css", "assets/calendar-orvelle.min.css"},
    };
    for (const auto& c : kCases)
    {
        const std::string strFile = ReadWholeFile(std::string(ORVELLE_SOURCE_DIR) + "/" + c.pszFile);
        ASSERT_FALSE(strFile.empty()) << c.pszFile;
        EXPECT_EQ(Resource(c.pszName, c.pszType), strFile) << c.pszFile;
    }
}

TEST(ResourcesVersion, TheModulesVersionInformationReadsBack)
{
    static const struct
    {
        LPCWSTR pszName;
        LPCWSTR pszExpected;
    } kStrings[] = {
        {u"InternalName", u"OrvelleCalendar"},
        {u"FileDescription", u"OrvelleCalendar DLL"},
        {u"ProductName", u"OrvelleCalendar Dynamic Link Library"},
        {u"FileVersion", u"1.0.0.0"},
        {u"ProductVersion", u"1.0.0.0"},
    };
    for (const std::string& strFile : ModuleFiles())
    {
        DWORD nSize = GetFileVersionInfoSizeW(W(strFile).c_str(), nullptr);
        ASSERT_GT(nSize, 0u) << strFile;
        std::vector<BYTE> block(nSize);
        ASSERT_TRUE(GetFileVersionInfoW(W(strFile).c_str(), 0, nSize, block.data())) << strFile;
        LPVOID pValue = nullptr;
        UINT nLength = 0;
        ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &pValue, &nLength)) << strFile;
        const auto* pFixed = static_cast<const VS_FIXEDFILEINFO*>(pValue);
        EXPECT_EQ(pFixed->dwFileVersionMS, 0x00010000u) << strFile;
        EXPECT_EQ(pFixed->dwFileVersionLS, 0u) << strFile;
        EXPECT_EQ(pFixed->dwProductVersionMS, 0x00010000u) << strFile;
        EXPECT_EQ(pFixed->dwProductVersionLS, 0u) << strFile;
        for (const auto& s : kStrings)
        {
            std::u16string strQuery = std::u16string(u"\\StringFileInfo\\040904b0\\") + s.pszName;
            ASSERT_TRUE(VerQueryValueW(block.data(), strQuery.c_str(), &pValue, &nLength)) << U8(s.pszName);
            EXPECT_EQ(std::u16string_view(static_cast<LPCWSTR>(pValue)), s.pszExpected) << U8(s.pszName);
        }
    }
}

TEST(ResourcesSelectPage, TheTemplateIsTheResizablePagePickerWithItsTreeAndButtons)
{
    const std::string strTemplate = Resource(MAKEINTRESOURCEW(IDD_SELECT_PAGE), RT_DIALOG);
    ASSERT_FALSE(strTemplate.empty());
    orvelle::user::DialogTemplate dialog;
    ASSERT_TRUE(orvelle::user::ParseDialogTemplate(strTemplate.data(), strTemplate.size(), dialog));
    EXPECT_EQ(dialog.strTitle, u"Select Page");
    EXPECT_EQ(dialog.cx, 300);
    EXPECT_EQ(dialog.cy, 254);
    EXPECT_EQ(dialog.dwStyle, static_cast<DWORD>(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU |
                                                 WS_THICKFRAME | WS_MAXIMIZEBOX));
    EXPECT_EQ(dialog.strFace, u"MS Shell Dlg");
    EXPECT_EQ(dialog.wPointSize, 8);
    static const struct
    {
        DWORD dwId;
        const char16_t* pszClass;
        const char16_t* pszText;
        DWORD dwStyle;
        short x, y, cx, cy;
    } kItems[] = {
        {IDC_SITE_TREE, u"SysTreeView32", u"",
         WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
             WS_BORDER | WS_TABSTOP,
         7, 8, 285, 221},
        {IDOK, u"Button", u"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 187, 234, 50, 14},
        {IDCANCEL, u"Button", u"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 242, 234, 50,
         14},
    };
    ASSERT_EQ(dialog.items.size(), std::size(kItems));
    for (size_t i = 0; i < std::size(kItems); ++i)
    {
        const auto& item = dialog.items[i];
        const auto& want = kItems[i];
        const std::u16string strClass =
            item.windowClass.bOrdinal
                ? std::u16string(orvelle::user::StandardClassName(item.windowClass.wOrdinal))
                : item.windowClass.strName;
        EXPECT_EQ(item.dwId, want.dwId) << i;
        EXPECT_EQ(strClass, want.pszClass) << i;
        EXPECT_EQ(item.text.strName, want.pszText) << i;
        EXPECT_EQ(item.dwStyle, want.dwStyle) << i;
        EXPECT_EQ((std::vector<short>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<short>{want.x, want.y, want.cx, want.cy}))
            << i;
    }
}

TEST(ResourcesSelectPage, TheTreesIconsComeInFourSizes)
{
    for (int nIcon : {IDI_WEB_SITE, IDI_PAGE, IDI_FOLDER})
    {
        const std::string strGroup = Resource(MAKEINTRESOURCEW(nIcon), RT_GROUP_ICON);
        ASSERT_GE(strGroup.size(), 6u) << nIcon;
        GRPICONDIR dir{};
        std::memcpy(&dir, strGroup.data(), 6);
        ASSERT_EQ(dir.idCount, 4) << nIcon;
        ASSERT_EQ(strGroup.size(), 6 + 4 * sizeof(GRPICONDIRENTRY)) << nIcon;
        std::vector<int> sizes;
        for (int i = 0; i < dir.idCount; ++i)
        {
            GRPICONDIRENTRY entry{};
            std::memcpy(&entry, strGroup.data() + 6 + i * sizeof(GRPICONDIRENTRY), sizeof(entry));
            EXPECT_EQ(entry.bWidth, entry.bHeight) << nIcon;
            EXPECT_EQ(entry.wBitCount, 32) << nIcon << ": colours with their alpha";
            sizes.push_back(entry.bWidth);
        }
        EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48})) << nIcon;
    }
}
