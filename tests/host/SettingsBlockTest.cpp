#include "HostFixtures.h"

#include "host/HostError.h"
#include "host/project/SettingsBlock.h"

#include <gtest/gtest.h>

namespace
{
std::string Hex(std::string_view bytes)
{
    static const char s_digits[] = "0123456789ABCDEF";
    std::string str;
    for (unsigned char c : bytes)
    {
        if (!str.empty())
            str += ' ';
        str += s_digits[c >> 4];
        str += s_digits[c & 15];
    }
    return str;
}

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string str;
    for (int b : bytes)
        str += static_cast<char>(b);
    return str;
}
} // namespace

TEST(HostSettings, EncodesTheDefaultsInTheArchiveForm)
{
    std::string block = MakeDefaultSettings().Encode();
    EXPECT_EQ(Hex(block.substr(0, 22)), "64 00 00 00 00 00 00 00 05 00 00 00 FF FE FF 00 FF FE FF 01 3B 00");
    // The map is the last item: one pair, "-1" and "10".
    std::string map = Bytes({0x01, 0x00, 0xFF, 0xFE, 0xFF, 0x02, 0x2D, 0x00, 0x31, 0x00, 0xFF, 0xFE, 0xFF,
                             0x02, 0x31, 0x00, 0x30, 0x00});
    EXPECT_EQ(Hex(block.substr(block.size() - map.size())), Hex(map));
    EXPECT_NE(block.find(Bytes({0x0A, 0x00, 0xFF, 0xFE, 0xFF, 0x23, 'A', 0})), std::string::npos)
        << "the event list starts with its count 10 and the 35-character first record";
}

TEST(HostSettings, DecodesWhatItEncodesByteForByte)
{
    CSettingsBlock settings = MakeDefaultSettings();
    settings.SetString(SettingNumber("m_strMySqlPassword"), CString(u'x', 255)); // the three-byte length form
    settings.SetString(SettingNumber("m_strFileName"), CString(u'y', 254));
    settings.SetString(SettingNumber("m_strMySqlFilter"), CString::FromUtf8("Grüße ✓ 𝄞"));
    std::string block = settings.Encode();
    CSettingsBlock decoded = CSettingsBlock::Decode(block);
    EXPECT_TRUE(decoded.Encode() == block) << "decoded and encoded again, the block differs";
    for (const SSettingItem& item : CSettingsBlock::GetItems())
        EXPECT_EQ(decoded.GetText(item, true), settings.GetText(item, true)) << item.pszName;
    EXPECT_NE(block.find(Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 'x'})), std::string::npos);
    EXPECT_NE(block.find(Bytes({0xFF, 0xFE, 0xFF, 0xFE, 'y'})), std::string::npos);
}

TEST(HostSettings, ReadsByteStringsAsWindows1252)
{
    CSettingsBlock settings = MakeDefaultSettings();
    std::string block = settings.Encode();
    // Item 4 (the empty file name, FF FE FF 00 at byte 12) replaced by the byte string "caf\xE9".
    std::string changed = block.substr(0, 12) + Bytes({0x04, 'c', 'a', 'f', 0xE9}) + block.substr(16);
    CSettingsBlock decoded = CSettingsBlock::Decode(changed);
    EXPECT_EQ(decoded.GetString(SettingNumber("m_strFileName")).ToUtf8(), "café");
}

TEST(HostSettings, ReportsWhereAShortOrLongBlockGoesWrong)
{
    std::string block = MakeDefaultSettings().Encode();
    for (std::size_t nLength = 0; nLength < block.size(); ++nLength)
    {
        try
        {
            CSettingsBlock::Decode(block.substr(0, nLength), 1000);
            FAIL() << "a block cut to " << nLength << " bytes was read";
        }
        catch (const CFormatError& e)
        {
            EXPECT_GE(e.m_nOffset, 1000u) << nLength;
            EXPECT_LE(e.m_nOffset, 1000u + nLength) << nLength;
            EXPECT_NE(e.m_strExpected.find("settings item"), std::string::npos) << e.what();
        }
    }
    try
    {
        CSettingsBlock::Decode(block + "X", 0);
        FAIL() << "a byte after the block was accepted";
    }
    catch (const CFormatError& e)
    {
        EXPECT_EQ(e.m_nOffset, block.size());
    }
}

TEST(HostSettings, ChecksEveryKindOfValue)
{
    struct SCase
    {
        const char* pszName;
        const char* pszValue;
        const char* pszShown; // null: refused
    };
    static const SCase s_cases[] = {
        {"m_nDataSource", "0", "0"},
        {"m_nDataSource", "json", "4"},
        {"m_nDataSource", "NONE", "5"},
        {"m_nDataSource", "6", nullptr},
        {"m_nDataSource", "-1", nullptr},
        {"m_nDataSource", " 1", nullptr},
        {"m_nFontSize", "14", "14"},
        {"m_nFontSize", "160", "160"},
        {"m_nFontSize", "17", nullptr},
        {"m_nFontSize", "5", nullptr},
        {"m_nFontSize", "14px", nullptr},
        {"m_nDayFontSize", "48", "48"},
        {"m_nHeaderFontStyle", "bold-italic", "3"},
        {"m_nHeaderFontStyle", "4", nullptr},
        {"m_nWeekStart", "monday", "1"},
        {"m_nDisplayMode", "false", "0"},
        {"m_nDisplayMode", "2", nullptr},
        {"m_nEasing", "cubic-bezier-10", "14"},
        {"m_nEasing", "15", nullptr},
        {"m_nAnimation", "fade", "1"},
        {"m_nBorderWidth", "99", "99"},
        {"m_nBorderWidth", "100", nullptr},
        {"m_nBorderRadius", "+3", nullptr},
        {"m_nPadding", "100", "100"},
        {"m_nAnimationDuration", "32000", "32000"},
        {"m_nAnimationDuration", "32001", nullptr},
        {"m_nAnimationDuration", "99999999999999999999", nullptr},
        {"m_crBorder", "#1a2B3c", "#1A2B3C"},
        {"m_crDayNames", "#010000", "#010000"},
        {"m_crBorder", "1A2B3C", nullptr},
        {"m_crBorder", "#12345", nullptr},
        {"m_crBorder", "#12345G", nullptr},
        // The colour picker's names, in any letter case, their blanks optional; get shows the value.
        {"m_crToday", "Dark Orange", "#FF8C00"},
        {"m_crToday", "darkorange", "#FF8C00"},
        {"m_crToday", "DARK ORANGE", "#FF8C00"},
        {"m_crToday", "LightGoldenrodYellow", "#FAFAD2"},
        {"m_crToday", "fuchsia", "#FE00FE"},
        {"m_crToday", "Magenta", "#FF00FF"},
        {"m_crToday", "grey", nullptr},
        {"m_crToday", "dark-orange", nullptr},
        {"m_crToday", "", nullptr},
        {"m_crToday", " ", nullptr},
        {"m_crToday", "Dark Orang\xC3\xA9", nullptr},
        {"m_strFontFamily", "Liberation Sans", "Liberation Sans"},
        {"m_strFontFamily", "", ""},
        {"m_strNextIcon", "»", "»"},
        {"m_strNextIcon", "a\tb", nullptr},
        {"m_strUrl", "bad \xC3 utf-8", nullptr},
        {"m_strSeparator", ";", ";"},
        {"m_strSeparator", "", ""},
        {"m_strSeparator", ";;", nullptr},
        {"m_strMonthNames", "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec",
         "Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec"},
        {"m_strMonthNames", "Jan,Feb", nullptr},
        {"m_strMonthNames", "Jan,,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec", nullptr},
        {"m_strDayNames", "So,Mo,Di,Mi,Do,Fr,Sa", "So,Mo,Di,Mi,Do,Fr,Sa"},
        {"m_strDayNames", "", ""},
        {"m_strMySqlPassword", "s3cret", "s3cret"},
        {"m_nID", "4", nullptr},
        {"m_nReserved1", "0", nullptr},
        {"m_strReserved", "x", nullptr},
        {"version", "100", nullptr},
        {"m_arrEvents", "x", nullptr},
        {"m_mapBreakpointData", "x", nullptr},
        {"m_nFontSze", "10", nullptr},
    };
    for (const SCase& c : s_cases)
    {
        std::string strCase = std::string(c.pszName) + "=" + c.pszValue;
        CSettingsBlock settings = MakeDefaultSettings();
        std::string before = settings.Encode();
        try
        {
            settings.SetFromText(c.pszName, c.pszValue);
            ASSERT_NE(c.pszShown, nullptr) << strCase << " was accepted";
            EXPECT_EQ(settings.GetText(*CSettingsBlock::FindItem(c.pszName), true), c.pszShown) << strCase;
        }
        catch (const CHostError& e)
        {
            EXPECT_EQ(c.pszShown, nullptr) << strCase << " was refused: " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.pszName), std::string::npos)
                << strCase << ": " << e.what();
            EXPECT_TRUE(settings.Encode() == before) << strCase << " changed the block";
        }
    }
}

TEST(HostSettings, ColoursAreRedFirstInTextAndRedLowInTheValue)
{
    CSettingsBlock settings = MakeDefaultSettings();
    settings.SetFromText("m_crToday", "#112233");
    EXPECT_EQ(settings.GetInt(SettingNumber("m_crToday")), 0x332211);
    EXPECT_EQ(settings.GetText(*CSettingsBlock::FindItem("m_crText")), "#38385C");
    EXPECT_EQ(settings.GetText(*CSettingsBlock::FindItem("m_crHoverBackground")), "#E1E8FF");
}

TEST(HostSettings, MasksThePasswordUnlessAsked)
{
    CSettingsBlock settings = MakeDefaultSettings();
    const SSettingItem& item = *CSettingsBlock::FindItem("m_strMySqlPassword");
    EXPECT_EQ(settings.GetText(item), "");
    settings.SetFromText("m_strMySqlPassword", "s3cret");
    EXPECT_EQ(settings.GetText(item), "********");
    EXPECT_EQ(settings.GetText(item, true), "s3cret");
}

TEST(HostSettings, KeepsTheFontSizePerBreakpoint)
{
    CSettingsBlock settings = MakeDefaultSettings();
    EXPECT_EQ(settings.GetFontSizeAt(2), 10) << "without an entry, the block's own size";
    settings.SetBreakpointFontSize(2, 14);
    EXPECT_EQ(settings.GetFontSizeAt(2), 14);
    settings.m_mapBreakpointData.SetAt(u"1", u"12|9");
    EXPECT_EQ(settings.GetFontSizeAt(1), 12);
    settings.m_mapBreakpointData.SetAt(u"1", u"abc");
    EXPECT_EQ(settings.GetFontSizeAt(1), 0) << "read as the module reads it";
    settings.SetFromText("m_nFontSize", "16");
    settings.SyncDefaultBreakpoint(0);
    EXPECT_EQ(settings.GetFontSizeAt(0), 16);
    EXPECT_EQ(settings.GetFontSizeAt(2), 14);
    CString strValue;
    EXPECT_TRUE(settings.m_mapBreakpointData.Lookup(u"0", strValue));
    EXPECT_EQ(strValue, CString(u"16"));
}
