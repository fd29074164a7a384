#include "tests/core/CoreTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <variant>

TEST(CoreDefaults, TheTenSampleEventsFallInTheMonthTheObjectWasCreatedIn)
{
    CFixedLocalDate date(2024, 5, 17);
    CQuorvaneExtension object;
    const char* const kExpected[] = {
        "All Day Event|2024-05-01||||#3788d8",
        "Long Event|2024-05-07||2024-05-10||#3788d8",
        "Conference|2024-05-11||2024-05-13||#3788d8",
        "Meeting|2024-05-12|10:30:00|2024-05-12|12:30:00|#3788d8",
        "Lunch|2024-05-12|12:00:00|||#3788d8",
        "Meeting|2024-05-12|14:30:00|||#3788d8",
        "Happy Hour|2024-05-12|17:30:00|||#3788d8",
        "Dinner|2024-05-12|20:00:00|||#3788d8",
        "Birthday Party|2024-05-13|07:00:00|||#3788d8",
        "Click for Google|2024-05-28||||#3788d8|https://www.google.com/",
    };
    ASSERT_EQ(object.m_arrEvents.GetSize(), 10);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(U8(object.m_arrEvents[i]), kExpected[i]) << "record " << i + 1;
    }
}

TEST(CoreDefaults, TheMonthIsWrittenWithFourDigitsAndTwo)
{
    static const struct
    {
        const char* pszName;
        WORD wYear, wMonth, wDay;
        int nIndex;
        const char* pszRecord;
    } kCases[] = {
        {"December 2025", 2025, 12, 31, 1, "Long Event|2025-12-07||2025-12-10||#3788d8"},
        {"January 2026", 2026, 1, 1, 3, "Meeting|2026-01-12|10:30:00|2026-01-12|12:30:00|#3788d8"},
        {"the samples' own month", 2023, 8, 5, 0, "All Day Event|2023-08-01||||#3788d8"},
        {"a leap day", 2028, 2, 29, 9, "Click for Google|2028-02-28||||#3788d8|https://www.google.com/"},
    };
    for (const auto& c : kCases)
    {
        CFixedLocalDate date(c.wYear, c.wMonth, c.wDay);
        CQuorvaneExtension object;
        ASSERT_EQ(object.m_arrEvents.GetSize(), 10) << c.pszName;
        EXPECT_EQ(U8(object.m_arrEvents[c.nIndex]), c.pszRecord) << c.pszName;
    }
}

namespace
{
using C = CQuorvaneExtension;

// A member of any of the three kinds a setting has.
using SettingMember = std::variant<int C::*, COLORREF C::*, CString C::*>;

// The value as the settings tables write defaults: numbers in decimal, colours as #RRGGBB (red, the low
// byte of the value, first), texts as they are.
std::string DefaultText(const C& object, const SettingMember& member)
{
    if (auto* pInt = std::get_if<int C::*>(&member))
        return std::to_string(object.**pInt);
    if (auto* pColour = std::get_if<COLORREF C::*>(&member))
    {
        const COLORREF cr = object.**pColour;
        char sz[8];
        std::snprintf(sz, sizeof sz, "#%02X%02X%02X", cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF);
        return sz;
    }
    return U8(object.*std::get<CString C::*>(member));
}
} // namespace

TEST(CoreDefaults, EverySettingStartsAtItsDefault)
{
    static const struct
    {
        const char* pszName;
        SettingMember member;
        const char* pszDefault;
    } kDefaults[] = {
        // Identity and data source.
        {"m_nID", &C::m_nID, "0"},
        {"m_nDataSource", &C::m_nDataSource, "5"},
        {"m_strFileName", &C::m_strFileName, ""},
        {"m_strSeparator", &C::m_strSeparator, ";"},
        {"m_strUrl", &C::m_strUrl, ""},
        {"m_strAccessTable", &C::m_strAccessTable, ""},
        {"m_strMySqlServer", &C::m_strMySqlServer, ""},
        {"m_strMySqlDatabase", &C::m_strMySqlDatabase, ""},
        {"m_strMySqlUsername", &C::m_strMySqlUsername, ""},
        {"m_strMySqlPassword", &C::m_strMySqlPassword, ""},
        {"m_strMySqlTable", &C::m_strMySqlTable, ""},
        {"m_strMySqlFilter", &C::m_strMySqlFilter, ""},
        // Calendar texts and layout.
        {"m_strNextIcon", &C::m_strNextIcon, "&gt;"},
        {"m_strPrevIcon", &C::m_strPrevIcon, "&lt;"},
        {"m_strMonthNames", &C::m_strMonthNames,
         "January,February,March,April,May,June,July,August,September,October,November,December"},
        {"m_strDayNames", &C::m_strDayNames, "SUN,MON,TUE,WED,THU,FRI,SAT"},
        {"m_nWeekStart", &C::m_nWeekStart, "0"},
        {"m_nDisplayMode", &C::m_nDisplayMode, "1"},
        // Fonts.
        {"m_strFontFamily", &C::m_strFontFamily, "Arial"},
        {"m_nFontSize", &C::m_nFontSize, "10"},
        {"m_nHeaderFontSize", &C::m_nHeaderFontSize, "20"},
        {"m_nHeaderFontStyle", &C::m_nHeaderFontStyle, "2"},
        {"m_nDayFontSize", &C::m_nDayFontSize, "18"},
        {"m_nDayFontStyle", &C::m_nDayFontStyle, "2"},
        // Box and colours.
        {"m_crBorder", &C::m_crBorder, "#EBEBEB"},
        {"m_nBorderWidth", &C::m_nBorderWidth, "1"},
        {"m_nBorderRadius", &C::m_nBorderRadius, "0"},
        {"m_nPadding", &C::m_nPadding, "10"},
        {"m_nHeaderPadding", &C::m_nHeaderPadding, "10"},
        {"m_crBackground", &C::m_crBackground, "#FFFFFF"},
        {"m_crText", &C::m_crText, "#38385C"},
        {"m_crHeaderText", &C::m_crHeaderText, "#38385C"},
        {"m_crHeaderBackground", &C::m_crHeaderBackground, "#FFFFFF"},
        {"m_crDayNames", &C::m_crDayNames, "#010000"}, // the value 1, not black
        {"m_crBlankDays", &C::m_crBlankDays, "#B5B5BD"},
        {"m_crHoverBackground", &C::m_crHoverBackground, "#E1E8FF"},
        {"m_crLine", &C::m_crLine, "#8F8F93"},
        {"m_crEventText", &C::m_crEventText, "#FFFFFF"},
        {"m_crToday", &C::m_crToday, "#4C6FFF"},
        // Animation.
        {"m_nAnimation", &C::m_nAnimation, "2"},
        {"m_nAnimationDuration", &C::m_nAnimationDuration, "300"},
        {"m_nEasing", &C::m_nEasing, "0"},
        // Breakpoints and the reserved values.
        {"m_nBreakpoint", &C::m_nBreakpoint, "-1"},
        {"m_nReserved1", &C::m_nReserved1, "1"},
        {"m_nReserved2", &C::m_nReserved2, "0"},
        {"m_strReserved", &C::m_strReserved, ""},
    };
    CQuorvaneExtension object;
    for (const auto& c : kDefaults)
    {
        EXPECT_EQ(DefaultText(object, c.member), c.pszDefault) << c.pszName;
    }
    // Every number, colour and text of the settings block has its row above.
    for (const SSettingItem& item : s_settingItems)
    {
        if (item.kind == ESettingKind::Int || item.kind == ESettingKind::Colour ||
            item.kind == ESettingKind::String)
        {
            EXPECT_TRUE(std::any_of(std::begin(kDefaults), std::end(kDefaults),
                                    [&](const auto& c) { return std::string(c.pszName) == item.pszName; }))
                << item.pszName << " has no default above";
        }
    }

    EXPECT_TRUE(object.m_arrPublishFolders.IsEmpty());
    EXPECT_TRUE(object.m_siteStructure.m_root.m_strName.IsEmpty());
    EXPECT_TRUE(object.m_siteStructure.m_root.m_children.IsEmpty());
    ASSERT_EQ(object.m_mapBreakpointData.GetCount(), 1);
    CString strValue;
    EXPECT_TRUE(object.m_mapBreakpointData.Lookup(u"-1", strValue));
    EXPECT_EQ(U8(strValue), "10");
}
