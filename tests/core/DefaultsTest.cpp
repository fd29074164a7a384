#include "tests/core/CoreTestSupport.h"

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

TEST(CoreDefaults, EverySettingStartsAtItsDefault)
{
    CQuorvaneExtension object;
    static const struct
    {
        const char* pszName;
        int CQuorvaneExtension::* pMember;
        int nExpected;
    } kNumbers[] = {
        {"m_nID", &CQuorvaneExtension::m_nID, 0},
        {"m_nDataSource", &CQuorvaneExtension::m_nDataSource, 5},
        {"m_nWeekStart", &CQuorvaneExtension::m_nWeekStart, 0},
        {"m_nDisplayMode", &CQuorvaneExtension::m_nDisplayMode, 1},
        {"m_nFontSize", &CQuorvaneExtension::m_nFontSize, 10},
        {"m_nHeaderFontSize", &CQuorvaneExtension::m_nHeaderFontSize, 20},
        {"m_nHeaderFontStyle", &CQuorvaneExtension::m_nHeaderFontStyle, 2},
        {"m_nDayFontSize", &CQuorvaneExtension::m_nDayFontSize, 18},
        {"m_nDayFontStyle", &CQuorvaneExtension::m_nDayFontStyle, 2},
        {"m_nBorderWidth", &CQuorvaneExtension::m_nBorderWidth, 1},
        {"m_nBorderRadius", &CQuorvaneExtension::m_nBorderRadius, 0},
        {"m_nPadding", &CQuorvaneExtension::m_nPadding, 10},
        {"m_nHeaderPadding", &CQuorvaneExtension::m_nHeaderPadding, 10},
        {"m_nAnimation", &CQuorvaneExtension::m_nAnimation, 2},
        {"m_nAnimationDuration", &CQuorvaneExtension::m_nAnimationDuration, 300},
        {"m_nEasing", &CQuorvaneExtension::m_nEasing, 0},
        {"m_nBreakpoint", &CQuorvaneExtension::m_nBreakpoint, -1},
        {"m_nReserved1", &CQuorvaneExtension::m_nReserved1, 1},
        {"m_nReserved2", &CQuorvaneExtension::m_nReserved2, 0},
    };
    for (const auto& c : kNumbers)
    {
        EXPECT_EQ(object.*c.pMember, c.nExpected) << c.pszName;
    }

    // Colours as the project file stores them (0x00BBGGRR).
    static const struct
    {
        const char* pszName;
        COLORREF CQuorvaneExtension::* pMember;
        COLORREF crExpected;
    } kColours[] = {
        {"m_crBorder", &CQuorvaneExtension::m_crBorder, 0xEBEBEB},
        {"m_crBackground", &CQuorvaneExtension::m_crBackground, 0xFFFFFF},
        {"m_crText", &CQuorvaneExtension::m_crText, 6043704},
        {"m_crHeaderText", &CQuorvaneExtension::m_crHeaderText, 6043704},
        {"m_crHeaderBackground", &CQuorvaneExtension::m_crHeaderBackground, 0xFFFFFF},
        {"m_crDayNames", &CQuorvaneExtension::m_crDayNames, 1},
        {"m_crBlankDays", &CQuorvaneExtension::m_crBlankDays, 12432821},
        {"m_crHoverBackground", &CQuorvaneExtension::m_crHoverBackground, 16771297},
        {"m_crLine", &CQuorvaneExtension::m_crLine, 9670543},
        {"m_crEventText", &CQuorvaneExtension::m_crEventText, 0xFFFFFF},
        {"m_crToday", &CQuorvaneExtension::m_crToday, 16740172},
    };
    for (const auto& c : kColours)
    {
        EXPECT_EQ(object.*c.pMember, c.crExpected) << c.pszName;
    }

    static const struct
    {
        const char* pszName;
        CString CQuorvaneExtension::* pMember;
        const char* pszExpected;
    } kTexts[] = {
        {"m_strSeparator", &CQuorvaneExtension::m_strSeparator, ";"},
        {"m_strNextIcon", &CQuorvaneExtension::m_strNextIcon, "&gt;"},
        {"m_strPrevIcon", &CQuorvaneExtension::m_strPrevIcon, "&lt;"},
        {"m_strMonthNames", &CQuorvaneExtension::m_strMonthNames,
         "January,February,March,April,May,June,July,August,September,October,November,December"},
        {"m_strDayNames", &CQuorvaneExtension::m_strDayNames, "SUN,MON,TUE,WED,THU,FRI,SAT"},
        {"m_strFontFamily", &CQuorvaneExtension::m_strFontFamily, "Arial"},
        {"m_strFileName", &CQuorvaneExtension::m_strFileName, ""},
        {"m_strUrl", &CQuorvaneExtension::m_strUrl, ""},
        {"m_strAccessTable", &CQuorvaneExtension::m_strAccessTable, ""},
        {"m_strMySqlServer", &CQuorvaneExtension::m_strMySqlServer, ""},
        {"m_strMySqlDatabase", &CQuorvaneExtension::m_strMySqlDatabase, ""},
        {"m_strMySqlUsername", &CQuorvaneExtension::m_strMySqlUsername, ""},
        {"m_strMySqlPassword", &CQuorvaneExtension::m_strMySqlPassword, ""},
        {"m_strMySqlTable", &CQuorvaneExtension::m_strMySqlTable, ""},
        {"m_strMySqlFilter", &CQuorvaneExtension::m_strMySqlFilter, ""},
        {"m_strReserved", &CQuorvaneExtension::m_strReserved, ""},
    };
    for (const auto& c : kTexts)
    {
        EXPECT_EQ(U8(object.*c.pMember), c.pszExpected) << c.pszName;
    }

    EXPECT_TRUE(object.m_arrPublishFolders.IsEmpty());
    EXPECT_TRUE(object.m_siteStructure.m_root.m_strName.IsEmpty());
    EXPECT_TRUE(object.m_siteStructure.m_root.m_children.IsEmpty());
    ASSERT_EQ(object.m_mapBreakpointData.GetCount(), 1);
    CString strValue;
    EXPECT_TRUE(object.m_mapBreakpointData.Lookup(u"-1", strValue));
    EXPECT_EQ(U8(strValue), "10");
}
