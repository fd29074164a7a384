#include "tests/codegen/readers/ReaderTestSupport.h"

#include "platform/base/TextFileDecoding.h"
#include "tests/support/TextFileCases.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace
{
class ReadersCsv : public ReaderTest
{
protected:
    // Reads bytes written to a file of the test's folder into a list that held "kept".
    std::vector<std::string> ReadBytes(const std::string& strBytes, BOOL& bResult)
    {
        WriteWholeFile(m_folder.Path("events.csv"), strBytes);
        CStringArray arr = PrefilledList();
        bResult = ReadLocalCsvFile(CString::FromUtf8(m_folder.Path("events.csv")), arr);
        return Texts(arr);
    }

    CTempFolder m_folder;
};
} // namespace

TEST_F(ReadersCsv, OneEventPerNonEmptyLineInItsEncoding)
{
    static const struct
    {
        const char* pszName;
        std::string strBytes;
        std::vector<std::string> events; // after "kept"
    } kCases[] = {
        {"CRLF, an empty line, blanks",
         "Meeting;2024-05-12;10:30;;;#3788d8\r\n\r\n  Lunch;2024-05-12  \r\n",
         {"Meeting;2024-05-12;10:30;;;#3788d8", "Lunch;2024-05-12"}},
        {"a header line is an event", "Name;Date\nParty;2024-05-20\n", {"Name;Date", "Party;2024-05-20"}},
        {"no final line break", "A;1\nB;2", {"A;1", "B;2"}},
        {"blank lines and a lone CR", "\n \t \n\r\n\r\nA\n\n", {"A"}},
        {"every CR removed, inside too", "A\r;B\r\r\n\rC\r", {"A;B", "C"}},
        {"quotation marks are ordinary", "\"Party, big\",2024-05-20\n", {"\"Party, big\",2024-05-20"}},
        {"an empty file", "", {}},
        {"UTF-8 without its mark",
         "Fête;2024-07-14\nÉté ☀ 😀;2024-08-01\n",
         {"Fête;2024-07-14", "Été ☀ 😀;2024-08-01"}},
        {"UTF-8 with its mark", "\xEF\xBB\xBFNoël;2024-12-25\r\n", {"Noël;2024-12-25"}},
        {"a mark alone", "\xEF\xBB\xBF", {}},
        {"Windows-1252", "Caf\xE9;2024-05-01;\x80\x96\r\n", {"Café;2024-05-01;€–"}},
        {"Windows-1252 after a mark",
         "\xEF\xBB\xBF"
         "Caf\xE9\n",
         {"Café"}},
        {"one bad byte makes the file Windows-1252", "Caf\xC3\xA9\nna\xEFve\n", {"CafÃ©", "naïve"}},
        {"an encoded surrogate is not UTF-8", "\xED\xA0\x80x\n", {"í\xC2\xA0€x"}},
        {"an overlong form is not UTF-8", "\xC0\xAF\n", {"À¯"}},
        {"Unicode spaces trimmed", "\xC2\xA0\xE2\x80\x83Party\xE3\x80\x80\n", {"Party"}},
        {"a zero byte ends the text", "A\nB\0C\nD\n", {"A", "B"}},
        {"UTF-16LE with its mark, the mark dropped",
         "\xFF\xFE" + Utf16LeBytes(u"Fête;1\r\n\r\n Noël ☃;2\r\n"),
         {"Fête;1", "Noël ☃;2"}},
        {"UTF-16LE, an odd last byte dropped", "\xFF\xFE" + Utf16LeBytes(u"A\nB") + "C", {"A", "B"}},
        {"UTF-16LE keeps a zero unit",
         "\xFF\xFE" + Utf16LeBytes(std::u16string(u"A\0B", 3)),
         {std::string("A\0B", 3)}},
        {"UTF-16 without a mark is 8-bit text up to its first zero", Utf16LeBytes(u"Party\n"), {"P"}},
        {"UTF-16 big-endian is 8-bit text too", std::string("\xFE\xFF\0P\0\n", 6), {"þÿ"}},
    };
    for (const auto& c : kCases)
    {
        BOOL bResult = FALSE;
        std::vector<std::string> texts = ReadBytes(c.strBytes, bResult);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        EXPECT_TRUE(bResult) << c.pszName;
        EXPECT_EQ(texts, expected) << c.pszName;
        ExpectNoMessage(c.pszName);
    }
}

TEST_F(ReadersCsv, ReadsTheTextThatTheFileDecoderGives)
{
    // The host imports event files through the decoder; the calendar must read the same lines from them.
    for (const STextFileCase& c : TextFileCases())
    {
        BOOL bResult = FALSE;
        std::vector<std::string> texts = ReadBytes(c.strBytes, bResult);
        std::vector<std::string> expected = {"kept"};
        for (const CString& strLine : EventLinesOf(DecodeTextFile(c.strBytes)))
            expected.push_back(U8(strLine.GetView()));
        EXPECT_TRUE(bResult) << c.pszName;
        EXPECT_EQ(texts, expected) << c.pszName;
        ExpectNoMessage(c.pszName);
    }
}

namespace
{
// Lines of every length from 0 to 300 bytes, ends LF or CR LF, blanks around, CRs inside, letters of two,
// three and four bytes; the same sequence for the same seed.
std::string MixedLines(std::size_t nBytes, unsigned nSeed)
{
    static const char* const kPieces[] = {"Team meeting", ";2024-05-12",      " ",       "\r", "F\xC3\xAAte",
                                          "\xE2\x98\x80", "\xF0\x9F\x98\x80", "#3788d8", "\t", "x"};
    std::string text;
    unsigned n = nSeed;
    auto next = [&n] { return n = n * 1103515245u + 12345u, (n >> 16) & 0x7FFF; };
    while (text.size() < nBytes)
    {
        const std::size_t nLine = next() % 301;
        const std::size_t nStart = text.size();
        while (text.size() - nStart < nLine)
            text += kPieces[next() % std::size(kPieces)];
        text += next() % 3 == 0 ? "\r\n" : "\n";
    }
    return text;
}
} // namespace

// Files of several megabytes are read a piece at a time: lines that run across pieces, a line longer than
// a piece, a byte that makes the whole file Windows-1252 or a zero byte that ends it far from the start,
// and UTF-16: the same lines as the file decoder gives from all the bytes at once.
TEST_F(ReadersCsv, LargeFilesGiveTheLinesOfTheWholeText)
{
    const std::string strMixed = MixedLines(3 << 20, 1);
    std::string strBadByteLate = strMixed;
    strBadByteLate[strBadByteLate.size() - 100] = '\xE9';
    std::string strZeroLate = strMixed;
    strZeroLate[(5 << 19) + 7] = '\0';
    const std::string strLongLine = "First\n" + std::string(5 << 19, 'y') + "\xC3\xA9\r\nLast";
    const std::u16string strUtf16 = CString::FromUtf8(strMixed.substr(0, 1 << 20)).GetStdString() +
                                    std::u16string(3 << 19, u'\x6F22') + u"\r\n" +
                                    CString::FromUtf8(MixedLines(1 << 20, 2)).GetStdString();
    const struct
    {
        const char* pszName;
        std::string strBytes;
    } kCases[] = {
        {"UTF-8 lines across pieces", strMixed},
        {"UTF-8 after its mark", "\xEF\xBB\xBF" + strMixed},
        {"a bad byte near the end", strBadByteLate},
        {"a zero byte in a later piece", strZeroLate},
        {"a line longer than a piece", strLongLine},
        {"UTF-16LE with a line longer than a piece and an odd last byte",
         "\xFF\xFE" + Utf16LeBytes(strUtf16) + "Z"},
    };
    for (const auto& c : kCases)
    {
        BOOL bResult = FALSE;
        const std::vector<std::string> texts = ReadBytes(c.strBytes, bResult);
        std::vector<std::string> expected = {"kept"};
        for (const CString& strLine : EventLinesOf(DecodeTextFile(c.strBytes)))
            expected.push_back(U8(strLine.GetView()));
        EXPECT_TRUE(bResult) << c.pszName;
        ASSERT_EQ(texts.size(), expected.size()) << c.pszName;
        EXPECT_TRUE(texts == expected) << c.pszName; // printed whole, megabytes would drown the message
        ExpectNoMessage(c.pszName);
    }
}

TEST_F(ReadersCsv, FilesThatCannotBeReadAreReportedAndLoseNothing)
{
    std::filesystem::create_directory(m_folder.Path("folder.csv"));
    const struct
    {
        const char* pszName;
        std::string strPath;
        std::string strMessage;
    } kCases[] = {
        {"missing file", m_folder.Path("missing.csv"),
         "The calendar's events could not be read from the CSV file \"" + m_folder.Path("missing.csv") +
             "\": No such file or directory."},
        {"a folder", m_folder.Path("folder.csv"),
         "The calendar's events could not be read from the CSV file \"" + m_folder.Path("folder.csv") +
             "\": Is a directory."},
        {"missing folder", m_folder.Path("nowhere/events.csv"),
         "The calendar's events could not be read from the CSV file \"" +
             m_folder.Path("nowhere/events.csv") + "\": No such file or directory."},
        {"empty path", "", "No CSV file is chosen for the calendar's events."},
    };
    for (const auto& c : kCases)
    {
        CStringArray arr = PrefilledList();
        EXPECT_FALSE(ReadLocalCsvFile(CString::FromUtf8(c.strPath), arr)) << c.pszName;
        EXPECT_EQ(Texts(arr), std::vector<std::string>{"kept"}) << c.pszName;
        EXPECT_EQ(TakeMessage(c.pszName), c.strMessage) << c.pszName;
    }
    CStringArray arr;
    EXPECT_FALSE(ReadLocalCsvFile(nullptr, arr));
    EXPECT_EQ(TakeMessage("null path"), "No CSV file is chosen for the calendar's events.");
}

TEST_F(ReadersCsv, AFileLongerThanItsReportedLengthIsReadWhole)
{
    // The system's own files report a length of 0 and still have text, as a file does that grows while
    // it is read: everything is read, not what the length promised.
    CStringArray arr;
    ASSERT_TRUE(ReadLocalCsvFile(u"/proc/self/status", arr));
    ASSERT_GT(arr.GetSize(), 5);
    EXPECT_EQ(arr[0].Left(5), u"Name:");
    ExpectNoMessage("/proc/self/status");
}

TEST_F(ReadersCsv, AFileRewrittenWhileItIsReadGivesWhatWasThere)
{
    // Another program rewrites the file, shorter and longer, while the reader reads it again and again:
    // each reading gives whole lines of one version or the other, a shorter piece at most.
    std::string strPath = m_folder.Path("busy.csv");
    const std::string strLong(200000, 'x');
    WriteWholeFile(strPath, "A;1\n" + strLong + "\n");
    std::atomic<bool> bStop = false;
    std::thread writer(
        [&]
        {
            for (int i = 0; !bStop; ++i)
                WriteWholeFile(strPath, i % 2 ? "A;1\n" + strLong + "\n" : std::string("A;1\n"));
        });
    for (int i = 0; i < 200; ++i)
    {
        CStringArray arr;
        BOOL bResult = ReadLocalCsvFile(CString::FromUtf8(strPath), arr);
        ASSERT_TRUE(bResult);
        ASSERT_LE(arr.GetSize(), 2);
        if (arr.GetSize() > 0)
        {
            EXPECT_EQ(arr[0], u"A;1");
        }
        if (arr.GetSize() == 2)
        {
            EXPECT_EQ(arr[1].Left(1), u"x");
        }
    }
    bStop = true;
    writer.join();
    ExpectNoMessage("busy file");
}
