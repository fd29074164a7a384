// The font list, on fonts the tests name: Liberation Sans and DejaVu Sans (fonts-liberation,
// fonts-dejavu-core), OpenSymbol (fonts-opensymbol, a symbol font by its scripts), and three fonts of our
// own added from files at run time (fonts/, made by fonts/make-test-fonts.py): a TrueType font, a TrueType
// font with a symbol character map, and a BDF bitmap font.
#include "platform/gdi/FontEnum.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
struct Reported
{
    ENUMLOGFONTEXW elf;
    NEWTEXTMETRICEXW ntm;
    DWORD dwType;
};

std::u16string Text(const WCHAR* psz)
{
    return std::u16string(psz);
}

std::string Narrow(const std::u16string& str)
{
    return std::string(str.begin(), str.end());
}

struct Collector
{
    std::vector<Reported> reports;
    size_t nStopAt = 0; // stop after that many reports (0: never)
    int nContinue = 1;
};

int CALLBACK Collect(const LOGFONTW* plf, const TEXTMETRICW* ptm, DWORD dwType, LPARAM lParam)
{
    auto* pCollector = reinterpret_cast<Collector*>(lParam);
    pCollector->reports.push_back({*reinterpret_cast<const ENUMLOGFONTEXW*>(plf),
                                   *reinterpret_cast<const NEWTEXTMETRICEXW*>(ptm), dwType});
    return pCollector->nStopAt && pCollector->reports.size() >= pCollector->nStopAt ? 0
                                                                                    : pCollector->nContinue;
}

std::u16string FixturePath(const char* pszName)
{
    const std::string strPath = std::string(ORVELLE_SOURCE_DIR) + "/tests/platform/gdi/fonts/" + pszName;
    return std::u16string(strPath.begin(), strPath.end());
}

const char* const kAddedFonts[] = {"OrvelleTestOutline.ttf", "OrvelleTestSymbol.ttf",
                                   "OrvelleTestBitmap.bdf"};

class GdiFontEnum : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (const char* pszFont : kAddedFonts)
        {
            EXPECT_EQ(AddFontResourceExW(FixturePath(pszFont).c_str(), FR_PRIVATE, nullptr), 1) << pszFont;
        }
    }
    static void TearDownTestSuite()
    {
        for (const char* pszFont : kAddedFonts)
        {
            EXPECT_TRUE(RemoveFontResourceExW(FixturePath(pszFont).c_str(), FR_PRIVATE, nullptr)) << pszFont;
        }
    }
    void SetUp() override { m_hDC = CreateCompatibleDC(nullptr); }
    void TearDown() override { DeleteDC(m_hDC); }

    std::map<std::u16string, std::vector<Reported>> ByFace(const std::vector<Reported>& reports)
    {
        std::map<std::u16string, std::vector<Reported>> faces;
        for (const Reported& report : reports)
        {
            faces[Text(report.elf.elfLogFont.lfFaceName)].push_back(report);
        }
        return faces;
    }

    HDC m_hDC = nullptr;
};

TEST_F(GdiFontEnum, EveryTypefaceOnceWithItsKindAndCharacterSet)
{
    Collector collector;
    EXPECT_EQ(EnumFontsW(m_hDC, nullptr, Collect, reinterpret_cast<LPARAM>(&collector)), 1);
    const auto faces = ByFace(collector.reports);
    for (const auto& [strFace, reports] : faces)
    {
        EXPECT_EQ(reports.size(), 1u) << Narrow(strFace) << ": one report per typeface";
        EXPECT_NE(strFace[0], u'@') << Narrow(strFace);
    }
    static const struct
    {
        const char16_t* pszFace;
        DWORD dwType;
        BYTE nCharSet;
        BYTE nPitch;
    } kCases[] = {
        {u"Liberation Sans", TRUETYPE_FONTTYPE, ANSI_CHARSET, VARIABLE_PITCH},
        {u"Liberation Mono", TRUETYPE_FONTTYPE, ANSI_CHARSET, FIXED_PITCH},
        {u"DejaVu Sans", TRUETYPE_FONTTYPE, ANSI_CHARSET, VARIABLE_PITCH},
        {u"OpenSymbol", TRUETYPE_FONTTYPE, SYMBOL_CHARSET, VARIABLE_PITCH},
        {u"Orvelle Test Outline", TRUETYPE_FONTTYPE, ANSI_CHARSET, VARIABLE_PITCH},
        {u"Orvelle Test Symbol", TRUETYPE_FONTTYPE, SYMBOL_CHARSET, VARIABLE_PITCH},
        {u"Orvelle Test Bitmap", RASTER_FONTTYPE, ANSI_CHARSET, FIXED_PITCH},
    };
    for (const auto& testCase : kCases)
    {
        const std::string strName = Narrow(testCase.pszFace);
        auto it = faces.find(testCase.pszFace);
        ASSERT_NE(it, faces.end()) << strName << " is listed";
        const Reported& report = it->second.front();
        EXPECT_EQ(report.dwType, testCase.dwType) << strName;
        EXPECT_EQ(report.elf.elfLogFont.lfCharSet, testCase.nCharSet) << strName;
        EXPECT_EQ(report.ntm.ntmTm.tmCharSet, testCase.nCharSet) << strName;
        EXPECT_EQ(report.elf.elfLogFont.lfPitchAndFamily & 0x0F, testCase.nPitch) << strName;
        EXPECT_EQ(report.elf.elfLogFont.lfWeight, FW_NORMAL) << strName << ": the regular style";
        EXPECT_EQ(report.elf.elfLogFont.lfItalic, 0) << strName;
        EXPECT_EQ((report.ntm.ntmTm.tmPitchAndFamily & TMPF_TRUETYPE) != 0,
                  testCase.dwType == TRUETYPE_FONTTYPE)
            << strName;
    }
    // Generic names of the font database are not typefaces.
    for (const char16_t* pszAlias : {u"Sans Serif", u"Serif", u"Monospace"})
    {
        EXPECT_EQ(faces.count(pszAlias), 0u) << Narrow(pszAlias);
    }
}

// What is reported for a face is what creating it gives: its metrics at the default size, and a logical font
// that makes the same font again.
TEST_F(GdiFontEnum, ReportsTheFontThatCreatingItGives)
{
    static const struct
    {
        const char16_t* pszFace;
        BYTE nFamily;
        UINT nSizeEm;
        UINT nCellHeight;
    } kCases[] = {
        {u"Liberation Sans", FF_SWISS, 2048, 1854 + 434},
        {u"Orvelle Test Outline", FF_SWISS, 1000, 1000},
        {u"Orvelle Test Bitmap", FF_MODERN, 13, 13},
    };
    for (const auto& testCase : kCases)
    {
        const std::string strName = Narrow(testCase.pszFace);
        Collector collector;
        EnumFontsW(m_hDC, testCase.pszFace, Collect, reinterpret_cast<LPARAM>(&collector));
        ASSERT_FALSE(collector.reports.empty()) << strName;
        const Reported& report = collector.reports.front();
        ASSERT_EQ(Text(report.elf.elfStyle), u"Regular")
            << strName << ": styles come lightest first, upright first";
        const LOGFONTW& lf = report.elf.elfLogFont;
        const NEWTEXTMETRICW& ntm = report.ntm.ntmTm;

        LOGFONTW lfDefault{};
        lfDefault.lfHeight = report.dwType == RASTER_FONTTYPE ? lf.lfHeight : 0;
        lfDefault.lfCharSet = DEFAULT_CHARSET;
        std::char_traits<char16_t>::copy(lfDefault.lfFaceName, lf.lfFaceName, LF_FACESIZE);
        for (const LOGFONTW* pCreate : {static_cast<const LOGFONTW*>(&lfDefault), &lf})
        {
            HFONT hFont = CreateFontIndirectW(pCreate);
            HGDIOBJ hOld = SelectObject(m_hDC, hFont);
            TEXTMETRICW tm{};
            ASSERT_TRUE(GetTextMetricsW(m_hDC, &tm));
            SelectObject(m_hDC, hOld);
            DeleteObject(hFont);
            const char* pszHow = pCreate == &lf ? " from the reported LOGFONTW" : " at the default size";
            EXPECT_EQ(tm.tmHeight, ntm.tmHeight) << strName << pszHow;
            EXPECT_EQ(tm.tmAscent, ntm.tmAscent) << strName << pszHow;
            EXPECT_EQ(tm.tmInternalLeading, ntm.tmInternalLeading) << strName << pszHow;
            EXPECT_EQ(tm.tmAveCharWidth, ntm.tmAveCharWidth) << strName << pszHow;
            EXPECT_EQ(tm.tmMaxCharWidth, ntm.tmMaxCharWidth) << strName << pszHow;
            EXPECT_EQ(tm.tmPitchAndFamily, ntm.tmPitchAndFamily) << strName << pszHow;
        }
        EXPECT_EQ(lf.lfHeight, ntm.tmHeight) << strName << ": the cell height";
        EXPECT_EQ(lf.lfWidth, ntm.tmAveCharWidth) << strName;
        EXPECT_EQ(lf.lfPitchAndFamily & 0xF0, testCase.nFamily) << strName;
        EXPECT_EQ(ntm.ntmSizeEM, testCase.nSizeEm) << strName;
        EXPECT_EQ(ntm.ntmCellHeight, testCase.nCellHeight) << strName;
        EXPECT_EQ(ntm.ntmFlags & NTM_REGULAR, static_cast<DWORD>(NTM_REGULAR)) << strName;
        EXPECT_EQ(Text(report.elf.elfFullName), Text(lf.lfFaceName)) << strName;
    }
}

TEST_F(GdiFontEnum, AFaceNameListsItsStyles)
{
    Collector collector;
    // The name is matched ignoring case.
    EXPECT_EQ(EnumFontFamiliesW(m_hDC, u"liberation SANS", Collect, reinterpret_cast<LPARAM>(&collector)), 1);
    std::map<std::u16string, std::pair<LONG, BYTE>> styles;
    for (const Reported& report : collector.reports)
    {
        EXPECT_EQ(Text(report.elf.elfLogFont.lfFaceName), u"Liberation Sans");
        styles[Text(report.elf.elfStyle)] = {report.elf.elfLogFont.lfWeight, report.elf.elfLogFont.lfItalic};
        if (Text(report.elf.elfStyle) == u"Bold Italic")
        {
            EXPECT_EQ(Text(report.elf.elfFullName), u"Liberation Sans Bold Italic");
            EXPECT_EQ(report.ntm.ntmTm.ntmFlags & (NTM_BOLD | NTM_ITALIC | NTM_REGULAR),
                      static_cast<DWORD>(NTM_BOLD | NTM_ITALIC));
        }
    }
    const std::map<std::u16string, std::pair<LONG, BYTE>> kExpected = {
        {u"Regular", {FW_NORMAL, 0}},
        {u"Bold", {FW_BOLD, 0}},
        {u"Italic", {FW_NORMAL, 255}},
        {u"Bold Italic", {FW_BOLD, 255}},
    };
    EXPECT_EQ(styles, kExpected);

    // Oblique styles count as italic.
    collector.reports.clear();
    EnumFontsW(m_hDC, u"DejaVu Sans Mono", Collect, reinterpret_cast<LPARAM>(&collector));
    bool bOblique = false;
    for (const Reported& report : collector.reports)
    {
        if (Text(report.elf.elfStyle) == u"Oblique")
        {
            bOblique = true;
            EXPECT_EQ(report.elf.elfLogFont.lfItalic, 255);
        }
    }
    EXPECT_TRUE(bOblique);
}

TEST_F(GdiFontEnum, CharacterSetsOfTheExtendedList)
{
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    std::char_traits<char16_t>::copy(lf.lfFaceName, u"Liberation Sans", 15);
    Collector collector;
    EXPECT_EQ(EnumFontFamiliesExW(m_hDC, &lf, Collect, reinterpret_cast<LPARAM>(&collector), 0), 1);
    // Its OS/2 code page bits: Latin 1, Latin 2, Cyrillic, Greek, Turkish and Baltic.
    std::vector<std::pair<BYTE, std::u16string>> regular;
    for (const Reported& report : collector.reports)
    {
        if (Text(report.elf.elfStyle) == u"Regular")
        {
            regular.emplace_back(report.elf.elfLogFont.lfCharSet, Text(report.elf.elfScript));
            EXPECT_EQ(report.ntm.ntmFontSig.fsCsb[0] & 0xFF, 0x9Fu);
        }
    }
    const std::vector<std::pair<BYTE, std::u16string>> kExpected = {
        {ANSI_CHARSET, u"Western"},     {EASTEUROPE_CHARSET, u"Central European"},
        {RUSSIAN_CHARSET, u"Cyrillic"}, {GREEK_CHARSET, u"Greek"},
        {TURKISH_CHARSET, u"Turkish"},  {BALTIC_CHARSET, u"Baltic"},
    };
    EXPECT_EQ(regular, kExpected);
    EXPECT_EQ(collector.reports.size(), 4 * kExpected.size()) << "every style in every character set";

    // One character set: only the faces that have it, one report each.
    lf = {};
    lf.lfCharSet = GREEK_CHARSET;
    collector.reports.clear();
    EnumFontFamiliesExW(m_hDC, &lf, Collect, reinterpret_cast<LPARAM>(&collector), 0);
    const auto faces = ByFace(collector.reports);
    EXPECT_EQ(faces.count(u"Liberation Sans"), 1u);
    EXPECT_EQ(faces.at(u"Liberation Sans").size(), 1u);
    EXPECT_EQ(faces.count(u"OpenSymbol"), 0u);
    EXPECT_EQ(faces.count(u"Orvelle Test Outline"), 0u);
    for (const Reported& report : collector.reports)
    {
        EXPECT_EQ(report.elf.elfLogFont.lfCharSet, GREEK_CHARSET);
    }

    lf.lfCharSet = SYMBOL_CHARSET;
    collector.reports.clear();
    EnumFontFamiliesExW(m_hDC, &lf, Collect, reinterpret_cast<LPARAM>(&collector), 0);
    std::vector<std::u16string> symbolFaces;
    for (const auto& [strFace, reports] : ByFace(collector.reports))
    {
        symbolFaces.push_back(strFace);
    }
    EXPECT_EQ(symbolFaces, (std::vector<std::u16string>{u"OpenSymbol", u"Orvelle Test Symbol"}));
}

TEST_F(GdiFontEnum, TheCallbackStopsTheListAndItsResultIsReturned)
{
    Collector collector;
    collector.nStopAt = 2;
    EXPECT_EQ(EnumFontsW(m_hDC, nullptr, Collect, reinterpret_cast<LPARAM>(&collector)), 0);
    EXPECT_EQ(collector.reports.size(), 2u);

    collector = {};
    collector.nContinue = 7;
    EXPECT_EQ(EnumFontsW(m_hDC, u"DejaVu Sans", Collect, reinterpret_cast<LPARAM>(&collector)), 7);
    EXPECT_GT(collector.reports.size(), 1u);

    collector = {};
    SetLastError(0xDEADBEEF);
    EXPECT_EQ(EnumFontsW(m_hDC, u"No Such Face", Collect, reinterpret_cast<LPARAM>(&collector)), 1);
    EXPECT_EQ(GetLastError(), 0xDEADBEEFu);
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    std::char_traits<char16_t>::copy(lf.lfFaceName, u"Arial", 5);
    EXPECT_EQ(EnumFontFamiliesExW(m_hDC, &lf, Collect, reinterpret_cast<LPARAM>(&collector), 0), 1)
        << "a face that fonts are only mapped to is not listed";
    EXPECT_TRUE(collector.reports.empty());

    EXPECT_EQ(EnumFontsW(reinterpret_cast<HDC>(0x1234), nullptr, Collect, 0), 0) << "not a device context";
    EXPECT_EQ(EnumFontsW(m_hDC, nullptr, nullptr, 0), 0);
    EXPECT_EQ(EnumFontFamiliesExW(m_hDC, nullptr, Collect, 0, 0), 0);
}

TEST_F(GdiFontEnum, FontsAddedAndRemovedAtRunTime)
{
    SetLastError(0);
    EXPECT_EQ(AddFontResourceExW(FixturePath("missing.ttf").c_str(), FR_PRIVATE, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(AddFontResourceExW(FixturePath("make-test-fonts.py").c_str(), FR_PRIVATE, nullptr), 0)
        << "not a font";
    EXPECT_FALSE(RemoveFontResourceExW(FixturePath("missing.ttf").c_str(), FR_PRIVATE, nullptr));

    auto listed = [this](const char16_t* pszFace)
    {
        Collector collector;
        EnumFontsW(m_hDC, nullptr, Collect, reinterpret_cast<LPARAM>(&collector));
        return ByFace(collector.reports).count(pszFace) != 0;
    };
    // Added a second time and removed once, the font is still there.
    const std::u16string strOutline = FixturePath("OrvelleTestOutline.ttf");
    EXPECT_EQ(AddFontResourceW(strOutline.c_str()), 1);
    EXPECT_TRUE(RemoveFontResourceW(strOutline.c_str()));
    EXPECT_TRUE(listed(u"Orvelle Test Outline"));
    EXPECT_TRUE(RemoveFontResourceExW(strOutline.c_str(), FR_PRIVATE, nullptr));
    EXPECT_FALSE(listed(u"Orvelle Test Outline"));
    // FR_NOT_ENUM: usable, not listed.
    EXPECT_EQ(AddFontResourceExW(strOutline.c_str(), FR_PRIVATE | FR_NOT_ENUM, nullptr), 1);
    EXPECT_FALSE(listed(u"Orvelle Test Outline"));
    EXPECT_TRUE(RemoveFontResourceExW(strOutline.c_str(), FR_PRIVATE | FR_NOT_ENUM, nullptr));
    // As the suite found it.
    EXPECT_EQ(AddFontResourceExW(strOutline.c_str(), FR_PRIVATE, nullptr), 1);
    EXPECT_TRUE(listed(u"Orvelle Test Outline"));
}
} // namespace
