#include "HostFixtures.h"

#include "host/HostError.h"
#include "host/project/EventRecords.h"
#include "platform/base/TextFileDecoding.h"
#include "tests/support/TextFileCases.h"

#include <gtest/gtest.h>

TEST(HostEventRecords, ChecksEachField)
{
    struct SCase
    {
        const char* pszRecord;
        const char* pszError; // null: good
    };
    static const SCase s_cases[] = {
        {"Lunch|2024-05-12", nullptr},
        {"Meeting|2024-05-12|10:30:00|2024-05-12|12:30:00|#3788d8", nullptr},
        {"Fair|2024-02-29|09:00||||https://example.org/?a=1", nullptr},
        {"|2024-05-12", nullptr},
        {"Lunch", "date"},
        {"Lunch|12.05.2024", "date"},
        {"Lunch|2023-02-29", "date"},
        {"Lunch|2024-13-01", "date"},
        {"Lunch|2024-05-12|25:00", "start time"},
        {"Lunch|2024-05-12|10:3", "start time"},
        {"Lunch|2024-05-12||2024-05-32", "end date"},
        {"Lunch|2024-05-12||||red", "colour"},
        {"Lunch|2024-05-12|||||link|extra", "at most seven"},
        {"Lu\tnch|2024-05-12", "control character"},
    };
    for (const SCase& c : s_cases)
    {
        std::string strError = CheckEventRecord(CString::FromUtf8(c.pszRecord));
        if (c.pszError == nullptr)
            EXPECT_EQ(strError, "") << c.pszRecord;
        else
            EXPECT_NE(strError.find(c.pszError), std::string::npos) << c.pszRecord << ": " << strError;
    }
}

// The import reads the same text as the module's local reader, through the one decoder: a zero byte ends
// 8-bit text and an odd last byte of UTF-16 is dropped, where both once made the import refuse the file.
TEST(HostEventRecords, ImportsTheTextTheFileDecoderGives)
{
    using namespace std::string_literals;
    struct SCase
    {
        const char* pszName;
        std::string bytes;
    };
    const SCase kCases[] = {
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" "F\xC3\xAAte;2024-06-01\r\nNo\xC3\xABl;2024-12-24"},
        {"Windows-1252", "F\xEAte \x80;2024-06-01\n"},
        {"a zero byte ends 8-bit text", "Fair;2024-06-01\nLater;2024-06-02\0\x01;junk"s},
        {"UTF-16LE with an odd last byte", "\xFF\xFE" + Utf16LeBytes(u"F\u00EAte;2024-06-01\r\n") + "X"},
    };
    CTempFolder temp;
    for (const SCase& c : kCases)
    {
        WriteWholeFile(temp.Path("e.csv"), c.bytes);
        std::vector<CString> expected = EventLinesOf(DecodeTextFile(c.bytes));
        for (CString& strLine : expected)
            strLine.Replace(u";", u"|");
        std::vector<CString> records = ReadEventFile(temp.Path("e.csv"), u';');
        ASSERT_EQ(records.size(), expected.size()) << c.pszName;
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i].ToUtf8(), expected[i].ToUtf8()) << c.pszName;
    }
}

TEST(HostEventRecords, ReadsAFileWithTheCalendarsSeparator)
{
    CTempFolder temp;
    WriteWholeFile(temp.Path("e.csv"),
                   "Meeting;2024-05-12;10:30;;;#3788d8\r\n\r\n  Lunch;2024-05-12  \r\nLast;2024-05-13");
    std::vector<CString> records = ReadEventFile(temp.Path("e.csv"), u';');
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].ToUtf8(), "Meeting|2024-05-12|10:30|||#3788d8");
    EXPECT_EQ(records[1].ToUtf8(), "Lunch|2024-05-12");
    EXPECT_EQ(records[2].ToUtf8(), "Last|2024-05-13");
    EXPECT_EQ(CsvSeparatorOf(u""), u',');
    EXPECT_EQ(CsvSeparatorOf(u"; "), u';');
}

TEST(HostEventRecords, ABadLineStopsTheImportWithItsNumber)
{
    struct SCase
    {
        const char* pszName;
        const char* pszFile;
        const char* pszError;
    };
    static const SCase s_cases[] = {
        {"header line", "Name,Date\nLunch,2024-05-12\n", "line 1: the date \"Date\""},
        {"bar in a field", "Lunch,2024-05-12\n\nA|B,2024-05-12\n", "line 3: a field contains \"|\""},
        {"too many fields", "a,2024-05-12,,,,,,x\n", "line 1: the event has 8 fields"},
    };
    CTempFolder temp;
    for (const SCase& c : s_cases)
    {
        WriteWholeFile(temp.Path("e.csv"), c.pszFile);
        try
        {
            ReadEventFile(temp.Path("e.csv"), u',');
            FAIL() << c.pszName;
        }
        catch (const CHostError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.pszError), std::string::npos)
                << c.pszName << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("nothing was imported"), std::string::npos) << c.pszName;
        }
    }
    EXPECT_THROW(ReadEventFile(temp.Path("missing.csv"), u','), CHostError);
}
