#include "HostFixtures.h"

#include "SamplePages.h"

CSettingsBlock MakeDefaultSettings()
{
    // The values that differ from 0 and the empty text, as `get` shows them.
    static const struct
    {
        const char* pszName;
        const char* pszValue;
    } s_defaults[] = {
        {"m_nDataSource", "5"},
        {"m_strSeparator", ";"},
        {"m_nFontSize", "10"},
        {"m_strFontFamily", "Arial"},
        {"m_strNextIcon", "&gt;"},
        {"m_strPrevIcon", "&lt;"},
        {"m_strMonthNames",
         "January,February,March,April,May,June,July,August,September,October,November,December"},
        {"m_strDayNames", "SUN,MON,TUE,WED,THU,FRI,SAT"},
        {"m_crBorder", "#EBEBEB"},
        {"m_nHeaderFontStyle", "2"},
        {"m_nHeaderFontSize", "20"},
        {"m_nDayFontSize", "18"},
        {"m_nDayFontStyle", "2"},
        {"m_nBorderWidth", "1"},
        {"m_nDisplayMode", "1"},
        {"m_crBackground", "#FFFFFF"},
        {"m_crHeaderText", "#38385C"},
        {"m_crHeaderBackground", "#FFFFFF"},
        {"m_crDayNames", "#010000"},
        {"m_crBlankDays", "#B5B5BD"},
        {"m_crHoverBackground", "#E1E8FF"},
        {"m_crLine", "#8F8F93"},
        {"m_crEventText", "#FFFFFF"},
        {"m_crToday", "#4C6FFF"},
        {"m_crText", "#38385C"},
        {"m_nPadding", "10"},
        {"m_nHeaderPadding", "10"},
        {"m_nAnimationDuration", "300"},
        {"m_nAnimation", "2"},
    };
    CSettingsBlock s;
    // The two that no command sets.
    s.SetInt(CSettingsBlock::itemVersion, kSettingsFormatVersion);
    s.SetInt(SettingNumber("m_nReserved1"), 1);
    for (const auto& c : s_defaults)
        s.SetFromText(c.pszName, c.pszValue);
    for (LPCWSTR psz :
         {u"All Day Event|2023-08-01||||#3788d8", u"Long Event|2023-08-07||2023-08-10||#3788d8",
          u"Conference|2023-08-11||2023-08-13||#3788d8",
          u"Meeting|2023-08-12|10:30:00|2023-08-12|12:30:00|#3788d8", u"Lunch|2023-08-12|12:00:00|||#3788d8",
          u"Meeting|2023-08-12|14:30:00|||#3788d8", u"Happy Hour|2023-08-12|17:30:00|||#3788d8",
          u"Dinner|2023-08-12|20:00:00|||#3788d8", u"Birthday Party|2023-08-13|07:00:00|||#3788d8",
          u"Click for Google|2023-08-28||||#3788d8|https://example.org/"})
        s.m_arrEvents.Add(psz);
    s.m_mapBreakpointData.SetAt(u"-1", u"10");
    return s;
}

CProject MakeSampleProject()
{
    CProject project;
    AddSamplePages(project);
    std::string strBlock = MakeDefaultSettings().Encode();
    project.AddCalendar(0, strBlock);
    int nSecond = project.AddCalendar(2, strBlock, "june-calendar");
    project.m_calendars[nSecond].rc[2] = 800;
    project.SetPublishEntry("css", "styles");
    project.SetPublishEntry("js", "scripts");
    return project;
}
