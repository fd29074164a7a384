// The document-ready script: the literal event list of the inline and local sources, the plug-in call,
// and the settings that shape the PHP of the online sources.
#include "GeneratorTestSupport.h"
#include "codegen/Format.h"
#include "core/QuorvaneExtension.h"
#include "platform/win/MessageBox.h"
#include "tests/platform/odbc/OdbcTestSupport.h"

namespace
{

const char16_t kDefaultCall[] =
    u"   $('#$ID$').calendarOrvelle({\r\n"
    u"      dayBegin: 0,\r\n"
    u"      nextIcon: '&gt;',\r\n"
    u"      prevIcon: '&lt;',\r\n"
    u"      monthNames: ['January','February','March','April','May','June','July','August','September',"
    u"'October','November','December'],\r\n"
    u"      dayNames: ['SUN','MON','TUE','WED','THU','FRI','SAT'],\r\n"
    u"      events: events\r\n"
    u"   });\r\n";

const char16_t kEmptyList[] = u"   var events = [\r\n   ];\r\n";

// The script of a calendar whose inline list holds exactly these records.
CString ScriptOfRecords(std::initializer_list<const char16_t*> records)
{
    CQuorvaneExtension calendar;
    calendar.m_arrEvents.RemoveAll();
    for (const char16_t* psz : records)
        calendar.m_arrEvents.Add(psz);
    return calendar.GetDocumentReadyScript();
}

TEST(GenScript, DefaultSettingsWriteTheSampleEventsAndTheDefaultCall)
{
    CQuorvaneExtension calendar;
    // The sample events lie in the month in which the calendar was made.
    const CString strMonth = GetRecordField(calendar.m_arrEvents[0], 1, u'|').Left(7);
    static const struct
    {
        const char16_t* pszName;
        const char16_t* pszDay;
    } kSamples[] = {
        {u"All Day Event", u"01"},  {u"Long Event", u"07"},       {u"Conference", u"11"}, {u"Meeting", u"12"},
        {u"Lunch", u"12"},          {u"Meeting", u"12"},          {u"Happy Hour", u"12"}, {u"Dinner", u"12"},
        {u"Birthday Party", u"13"}, {u"Click for Google", u"28"},
    };
    CString strExpected(u"   var events = [\r\n");
    for (const auto& sample : kSamples)
    {
        const bool bLast = &sample == &kSamples[std::size(kSamples) - 1];
        strExpected += CString(u"   {\r\n      eventName: '") + sample.pszName +
                       u"',\r\n      date: new Date('" + strMonth + u"-" + sample.pszDay + u"'),\r\n";
        strExpected +=
            bLast ? u"      className: 'badge has-link',\r\n      url: 'https://www.google.com/',\r\n"
                  : u"      className: 'badge',\r\n";
        strExpected +=
            bLast ? u"      dateColor: '#3788d8'\r\n   }\r\n" : u"      dateColor: '#3788d8'\r\n   },\r\n";
    }
    strExpected += u"   ];\r\n";
    EXPECT_EQ(calendar.GetDocumentReadyScript(), strExpected + kDefaultCall);
}

// The browser tests of the plug-in serve this text as a default calendar's script, with LF line ends and
// the sample events in their own month, August 2023, which the tests move to the current one as a new
// calendar does.
TEST(GenScript, TheBrowserTestsServeTheDefaultScript)
{
    const CString strFixture = BrowserFixture("default-ready.js");
    ASSERT_FALSE(strFixture.IsEmpty());
    CQuorvaneExtension calendar;
    const CString strMonth = GetRecordField(calendar.m_arrEvents[0], 1, u'|').Left(7);
    CString strScript = calendar.GetDocumentReadyScript();
    strScript.Replace(strMonth, u"2023-08");
    EXPECT_EQ(strScript, strFixture);
}

TEST(GenScript, LiteralListShapes)
{
    static const struct
    {
        const char* pszName;
        std::initializer_list<const char16_t*> records;
        const char16_t* pszList;
    } cases[] = {
        {"no events", {}, kEmptyList},
        {"two fields",
         {u"Party|2024-05-20"},
         u"   var events = [\r\n   {\r\n      eventName: 'Party',\r\n      date: new Date('2024-05-20'),\r\n"
         u"      className: 'badge',\r\n      dateColor: ''\r\n   }\r\n   ];\r\n"},
        {"link and the fields that are not written",
         {u"Fair|2024-06-01|09:00|2024-06-02|17:00|#FF0000|page2.html", u"Empty"},
         u"   var events = [\r\n   {\r\n      eventName: 'Fair',\r\n      date: new Date('2024-06-01'),\r\n"
         u"      className: 'badge has-link',\r\n      url: 'page2.html',\r\n      dateColor: '#FF0000'\r\n  "
         u" },\r\n"
         u"   {\r\n      eventName: 'Empty',\r\n      date: new Date(''),\r\n      className: 'badge',\r\n"
         u"      dateColor: ''\r\n   }\r\n   ];\r\n"},
        {"an apostrophe stays inside its string",
         {u"Bob's day|2024-05-01"},
         u"   var events = [\r\n   {\r\n      eventName: 'Bob\\'s day',\r\n      date: new "
         u"Date('2024-05-01'),\r\n"
         u"      className: 'badge',\r\n      dateColor: ''\r\n   }\r\n   ];\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptOfRecords(c.records), CString(c.pszList) + kDefaultCall) << c.pszName;
}

TEST(GenScript, NameListsAndWeekStart)
{
    static const struct
    {
        const char* pszName;
        const char16_t* pszMonthNames;
        const char16_t* pszDayNames;
        int nWeekStart;
        const char16_t* pszCallMiddle; // between the prevIcon line and the events line
        const char16_t* pszDayBegin;
    } cases[] = {
        {"blanks and an empty item", u" Jan , ,Feb ", u"Su,Mo", 0,
         u"      monthNames: ['Jan','Feb'],\r\n      dayNames: ['Su','Mo'],\r\n", u"0"},
        {"empty first item leaves a hole", u",Feb", u"\tSu", 1,
         u"      monthNames: [,'Feb'],\r\n      dayNames: ['Su'],\r\n", u"1"},
        {"empty settings give no lines", u"", u"", 7, u"", u"1"},
        {"only blanks give empty lists", u" , ", u"Mo,", -1,
         u"      monthNames: [],\r\n      dayNames: ['Mo'],\r\n", u"1"},
    };
    for (const auto& c : cases)
    {
        CQuorvaneExtension calendar;
        calendar.m_arrEvents.RemoveAll();
        calendar.m_strMonthNames = c.pszMonthNames;
        calendar.m_strDayNames = c.pszDayNames;
        calendar.m_nWeekStart = c.nWeekStart;
        const CString strExpected = CString(kEmptyList) +
                                    u"   $('#$ID$').calendarOrvelle({\r\n      dayBegin: " + c.pszDayBegin +
                                    u",\r\n      nextIcon: '&gt;',\r\n      prevIcon: '&lt;',\r\n" +
                                    c.pszCallMiddle + u"      events: events\r\n   });\r\n";
        EXPECT_EQ(calendar.GetDocumentReadyScript(), strExpected) << c.pszName;
    }
}

// Each setting changes its one line of the PHP: the script is that of the same source with the default
// separator ";", the table "events" and no filter, but for that line.
TEST(GenScript, OnlineSettingsInThePhp)
{
    const CString strCsvLine(
        u"         while (($row = fgetcsv($handle, 0, ';', '\"', '\\\\')) !== FALSE)\r\n");
    const CString strSqlLine(u"   $sql = \"SELECT * FROM `events`\";\r\n");
    static const struct
    {
        const char* pszName;
        int nDataSource;
        const char16_t* pszSeparator;
        const char16_t* pszTable;
        const char16_t* pszFilter;
        const char16_t* pszLine;
    } cases[] = {
        {"separator ', ' uses its first character", SOURCE_ONLINE_CSV, u", ", u"events", u"",
         u"         while (($row = fgetcsv($handle, 0, ',', '\"', '\\\\')) !== FALSE)\r\n"},
        {"empty separator uses ';'", SOURCE_ONLINE_CSV, u"", u"events", u"",
         u"         while (($row = fgetcsv($handle, 0, ';', '\"', '\\\\')) !== FALSE)\r\n"},
        {"apostrophe as separator", SOURCE_ONLINE_CSV, u"'", u"events", u"",
         u"         while (($row = fgetcsv($handle, 0, '\\'', '\"', '\\\\')) !== FALSE)\r\n"},
        {"no filter", SOURCE_MYSQL, u";", u"events", u"", u"   $sql = \"SELECT * FROM `events`\";\r\n"},
        {"filter as typed", SOURCE_MYSQL, u";", u"events", u"year = 2024",
         u"   $sql = \"SELECT * FROM `events` WHERE year = 2024\";\r\n"},
        {"filter escaped for the PHP string only", SOURCE_MYSQL, u";", u"events",
         u"name = \"$x\" OR note LIKE 'a\\\\%'",
         u"   $sql = \"SELECT * FROM `events` WHERE name = \\\"\\$x\\\" OR note LIKE 'a\\\\\\\\%'\";\r\n"},
        {"table name a quoted identifier", SOURCE_MYSQL, u";", u"ev`ents\"$", u"",
         u"   $sql = \"SELECT * FROM `ev``ents\\\"\\$`\";\r\n"},
    };
    for (const auto& c : cases)
    {
        CQuorvaneExtension baseline, calendar;
        for (CQuorvaneExtension* pCalendar : {&baseline, &calendar})
        {
            pCalendar->m_nDataSource = c.nDataSource;
            pCalendar->m_strUrl = u"https://example.org/events.csv";
            pCalendar->m_strSeparator = u";";
            pCalendar->m_strMySqlTable = u"events";
        }
        calendar.m_strSeparator = c.pszSeparator;
        calendar.m_strMySqlTable = c.pszTable;
        calendar.m_strMySqlFilter = c.pszFilter;
        EXPECT_EQ(calendar.GetDocumentReadyScript(),
                  WithChanges(baseline.GetDocumentReadyScript(),
                              {{c.nDataSource == SOURCE_MYSQL ? strSqlLine : strCsvLine, c.pszLine}}))
            << c.pszName;
    }
}

TEST(GenScript, LocalCsvFileGivesItsLines)
{
    CTempFolder folder;
    const std::filesystem::path file = folder / "events.csv";
    WriteWholeFile(file,
                   "Meeting,2024-05-12,10:30,,,#3788d8\r\n\r\n  Fair,2024-06-01,,,,#FF0000,page.html  \r\n");
    static const struct
    {
        const char* pszName;
        const char16_t* pszSeparator;
    } cases[] = {{"first character of ', '", u", "}, {"empty separator", u""}};
    for (const auto& c : cases)
    {
        CQuorvaneExtension calendar;
        calendar.m_nDataSource = SOURCE_LOCAL_CSV;
        calendar.m_strSeparator = c.pszSeparator;
        calendar.m_strFileName = U8(file.string());
        EXPECT_EQ(calendar.GetDocumentReadyScript(),
                  CString(u"   var events = [\r\n   {\r\n      eventName: 'Meeting',\r\n"
                          u"      date: new Date('2024-05-12'),\r\n      className: 'badge',\r\n"
                          u"      dateColor: '#3788d8'\r\n   },\r\n   {\r\n      eventName: 'Fair',\r\n"
                          u"      date: new Date('2024-06-01'),\r\n      className: 'badge has-link',\r\n"
                          u"      url: 'page.html',\r\n      dateColor: '#FF0000'\r\n   }\r\n   ];\r\n") +
                      kDefaultCall)
            << c.pszName;
    }

    CQuorvaneExtension calendar;
    calendar.m_nDataSource = SOURCE_LOCAL_CSV;
    calendar.m_strFileName = U8((folder / "missing.csv").string());
    EXPECT_EQ(calendar.GetDocumentReadyScript(), CString(kEmptyList) + kDefaultCall);
}

// The Access driver is registered for the whole program by OdbcTestSupport.cpp, as for the ODBC tests.
class GenScriptAccess : public ::testing::Test
{
protected:
    void SetUp() override { OrvelleClearRecordedMessageBoxes(); }
    CTempFolder m_folder;
};

TEST_F(GenScriptAccess, TableRowsBecomeEvents)
{
    CQuorvaneExtension calendar;
    calendar.m_nDataSource = SOURCE_ACCESS;
    calendar.m_strFileName = U8(FixtureDatabase("jet4-id-data.mdb"));
    calendar.m_strAccessTable = u"Table1";
    CString strExpected(u"   var events = [\r\n");
    for (const char16_t* pszName : {u"One", u"Two", u"Three"})
    {
        strExpected +=
            CString(u"   {\r\n      eventName: '") + pszName +
            u"',\r\n      date: new Date(''),\r\n      className: 'badge',\r\n      dateColor: ''\r\n   }";
        strExpected += pszName[1] == u'h' ? u"\r\n" : u",\r\n";
    }
    strExpected += CString(u"   ];\r\n") + kDefaultCall;
    EXPECT_EQ(calendar.GetDocumentReadyScript(), strExpected);
    EXPECT_TRUE(OrvelleGetRecordedMessageBoxes().empty());
}

TEST_F(GenScriptAccess, MissingDatabaseGivesAnEmptyListAndTheMessage)
{
    CQuorvaneExtension calendar;
    calendar.m_nDataSource = SOURCE_ACCESS;
    calendar.m_strFileName = U8((m_folder / "missing.mdb").string());
    calendar.m_strAccessTable = u"Table1";
    EXPECT_EQ(calendar.GetDocumentReadyScript(), CString(kEmptyList) + kDefaultCall);
    const std::vector<ORVELLE_MESSAGE_BOX_RECORD> boxes = OrvelleGetRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(CString(boxes[0].strText),
              u"The Access database \"" + calendar.m_strFileName + u"\" does not exist.");
}

} // namespace
