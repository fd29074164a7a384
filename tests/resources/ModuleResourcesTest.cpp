#include "platform/win/Windows.h"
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
