#include "HostFixtures.h"

#include "SamplePages.h"

CSettingsBlock MakeDefaultSettings()
{
    CSettingsBlock s;
    s.SetInt(1, 100);
    s.SetInt(3, 5);
    s.SetString(5, u";");
    s.SetInt(12, 10);
    s.SetString(13, u"Arial");
    s.SetString(14, u"&gt;");
    s.SetString(15, u"&lt;");
    s.SetString(16, u"January,February,March,April,May,June,July,August,September,October,November,December");
    s.SetString(17, u"SUN,MON,TUE,WED,THU,FRI,SAT");
    s.SetInt(18, 0xEBEBEB);
    s.SetInt(19, 2);
    s.SetInt(20, 20);
    s.SetInt(21, 18);
    s.SetInt(22, 2);
    s.SetInt(24, 1);
    s.SetInt(26, 1);
    s.SetInt(30, 1);
    s.SetInt(32, 0xFFFFFF);
    s.SetInt(33, 6043704);
    s.SetInt(34, 0xFFFFFF);
    s.SetInt(35, 1);
    s.SetInt(36, 12432821);
    s.SetInt(37, 16771297);
    s.SetInt(38, 9670543);
    s.SetInt(39, 0xFFFFFF);
    s.SetInt(40, 16740172);
    s.SetInt(41, 6043704);
    s.SetInt(42, 10);
    s.SetInt(43, 10);
    s.SetInt(44, 300);
    s.SetInt(45, 2);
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
