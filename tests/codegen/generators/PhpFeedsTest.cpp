// The PHP of the online sources, run with the real interpreter: valid code for every value, values that
// reach PHP unchanged, and a page that still renders, with no events and the reason in the server's
// error log, whenever the source fails.
#include "GeneratorTestSupport.h"
#include "core/QuorvaneExtension.h"

namespace fs = std::filesystem;

namespace
{

const char kPassword[] = "S3cr3t-pa55word";
const char kUser[] = "calendar_reader";

struct PHP_RUN
{
    int nExitCode;
    std::string strOutput; // the page as the visitor gets it, PHP's displayed messages included
    std::string strLog;
};

// Runs the page as a web server would, but with every message shown on the page, so that any warning
// that would reach a visitor shows up in the output. Nothing listens on the MySQL socket.
PHP_RUN RunPhp(const CTempFolder& folder, const std::string& strPage, const std::string& strExtraOptions = "")
{
    const fs::path page = folder / "page.php";
    const fs::path log = folder / "error.log";
    WriteWholeFile(page, strPage);
    fs::remove(log);
    const COMMAND_RESULT run = RunCommand("php -d display_errors=1 -d html_errors=0 -d error_reporting=-1"
                                          " -d log_errors=1 -d error_log=" +
                                          ShellQuote(log.string()) + " -d mysqli.default_socket=" +
                                          ShellQuote((folder / "none.sock").string()) + " " +
                                          strExtraOptions + " " + ShellQuote(page.string()));
    return PHP_RUN{run.nExitCode, run.strOutput, ReadWholeFile(log)};
}

std::string Lint(const CTempFolder& folder, const std::string& strPage)
{
    WriteWholeFile(folder / "lint.php", strPage);
    const COMMAND_RESULT lint = RunCommand("php -l " + ShellQuote((folder / "lint.php").string()));
    return lint.nExitCode == 0 ? std::string() : lint.strOutput;
}

// The plug-in call of a calendar with the default texts, as the capture script reports it.
std::string ExpectedCall(const std::string& strEventsJson)
{
    return "{\"selector\":\"#$ID$\",\"dayBegin\":0,\"nextIcon\":\"&gt;\",\"prevIcon\":\"&lt;\","
           "\"monthNames\":"
           "[\"January\",\"February\",\"March\",\"April\",\"May\",\"June\",\"July\",\"August\",\"September\","
           "\"October\",\"November\",\"December\"],\"dayNames\":[\"SUN\",\"MON\",\"TUE\",\"WED\",\"THU\","
           "\"FRI\","
           "\"SAT\"],\"events\":" +
           strEventsJson + "}";
}

// Runs the page PHP produced through the capture script; empty when the plug-in got the expected call.
std::string CaptureMismatch(const CTempFolder& folder, const std::string& strPageOutput,
                            const std::string& strEventsJson)
{
    WriteWholeFile(folder / "served.js", strPageOutput);
    WriteWholeFile(folder / "expected.json", ExpectedCall(strEventsJson));
    const COMMAND_RESULT run =
        RunCommand("node " + ShellQuote(CaptureScript()) + " " + ShellQuote((folder / "served.js").string()) +
                   " " + ShellQuote((folder / "expected.json").string()));
    return run.strOutput == "round trip ok\n" ? std::string() : run.strOutput;
}

std::string EventJson(const std::string& strName, const std::string& strDate, const std::string& strColor,
                      const std::string& strUrl)
{
    return "{\"eventName\":" + JsonString(strName) + ",\"date\":" + JsonString(strDate) +
           ",\"className\":\"badge\",\"dateColor\":" + JsonString(strColor) +
           ",\"url\":" + JsonString(strUrl) + "}";
}

// Messages PHP shows on the page when something goes wrong.
bool ShowsPhpMessage(const std::string& strOutput)
{
    for (const char* psz : {"Warning", "Notice", "Deprecated", "Fatal error", "Uncaught", "SQL"})
    {
        if (strOutput.find(psz) != std::string::npos)
            return true;
    }
    return false;
}

class GenPhp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HasProgram("php") || !HasProgram("node"))
            GTEST_FAIL() << "php (Debian php-cli, php-mysql) and node are needed";
    }

    std::string Page(int nDataSource, const std::string& strUrl)
    {
        CQuorvaneExtension calendar;
        calendar.m_nDataSource = nDataSource;
        calendar.m_strUrl = U8(strUrl);
        calendar.m_strMySqlServer = u"localhost";
        calendar.m_strMySqlUsername = U8(kUser);
        calendar.m_strMySqlPassword = U8(kPassword);
        calendar.m_strMySqlDatabase = u"calendar";
        calendar.m_strMySqlTable = u"events";
        return calendar.GetDocumentReadyScript().ToUtf8();
    }

    CTempFolder m_folder;
};

TEST_F(GenPhp, FailingSourcesRenderAnEmptyCalendar)
{
    WriteWholeFile(m_folder / "not-json.json", "<html>Not found</html>");
    WriteWholeFile(m_folder / "object.json", "{\"eventName\": \"Fair\"}");
    WriteWholeFile(m_folder / "huge-number.json", "[{\"eventName\": \"Fair\", \"n\": 1e999}]");
    static const struct
    {
        const char* pszName;
        int nDataSource;
        const char* pszUrl; // "@" stands for the test's folder
        const char* pszReason;
    } cases[] = {
        {"missing CSV file", SOURCE_ONLINE_CSV, "@/missing.csv", "cannot open the CSV file: fopen("},
        {"CSV address refused", SOURCE_ONLINE_CSV, "http://127.0.0.1:9/events.csv", "Connection refused"},
        {"missing JSON file", SOURCE_JSON, "@/missing.json", "cannot read the JSON file: file_get_contents("},
        {"JSON address refused", SOURCE_JSON, "http://127.0.0.1:9/events.json", "Connection refused"},
        {"not JSON", SOURCE_JSON, "@/not-json.json", "the JSON file is not an array of events: Syntax error"},
        {"JSON object, not an array", SOURCE_JSON, "@/object.json",
         "the JSON file is not an array of events: object"},
        {"JSON that cannot be encoded again", SOURCE_JSON, "@/huge-number.json",
         "cannot encode the events: Inf and NaN"},
        {"MySQL server refuses", SOURCE_MYSQL, "", "cannot read the events from MySQL: "},
    };
    for (const auto& c : cases)
    {
        std::string strUrl = c.pszUrl;
        if (strUrl.starts_with("@"))
            strUrl = m_folder.Path() + strUrl.substr(1);
        const std::string strPage = Page(c.nDataSource, strUrl);
        EXPECT_EQ(Lint(m_folder, strPage), "") << c.pszName;
        const PHP_RUN run = RunPhp(m_folder, strPage);
        EXPECT_EQ(run.nExitCode, 0) << c.pszName << "\n" << run.strOutput;
        EXPECT_NE(run.strOutput.find("   var events = [];\r\n"), std::string::npos) << c.pszName << "\n"
                                                                                    << run.strOutput;
        EXPECT_FALSE(ShowsPhpMessage(run.strOutput)) << c.pszName << "\n" << run.strOutput;
        EXPECT_EQ(CaptureMismatch(m_folder, run.strOutput, "[]"), "") << c.pszName;
        EXPECT_NE(run.strLog.find("Orvelle-Calendar: "), std::string::npos) << c.pszName;
        EXPECT_NE(run.strLog.find(c.pszReason), std::string::npos) << c.pszName << "\n" << run.strLog;
        for (const char* pszSecret : {kPassword, kUser})
        {
            EXPECT_EQ(run.strOutput.find(pszSecret), std::string::npos) << c.pszName;
            EXPECT_EQ(run.strLog.find(pszSecret), std::string::npos) << c.pszName << "\n" << run.strLog;
        }
    }
}

TEST_F(GenPhp, MySqlLeavesThePagesReportModeAlone)
{
    const PHP_RUN run =
        RunPhp(m_folder, "<?php mysqli_report(MYSQLI_REPORT_OFF); ?>\n" + Page(SOURCE_MYSQL, "") +
                             "<?php echo \"\\nreport mode \", (new mysqli_driver())->report_mode; ?>");
    EXPECT_NE(run.strLog.find("cannot read the events from MySQL: "), std::string::npos) << run.strLog;
    EXPECT_NE(run.strOutput.find("\nreport mode 0"), std::string::npos) << run.strOutput;
}

// Short and long CSV rows, data that would end the script element, JSON events encoded again, and files
// that start with a byte order mark.
TEST_F(GenPhp, ReadableSourcesServeTheirEvents)
{
    static const struct
    {
        const char* pszName;
        int nDataSource;
        const char* pszFile;
        const char* pszContents;
        std::string strEvents;
    } cases[] = {
        {"CSV rows of any length", SOURCE_ONLINE_CSV, "events.csv",
         "Meeting;2024-05-12\n"
         "Fair;2024-06-01;09:00;2024-06-02;17:00;#FF0000;page.html;extra\n"
         "</script><script>alert(1)</script>;2024-06-03;;;;<!--;x\n",
         "[" + EventJson("Meeting", "2024-05-12", "", "") + "," +
             EventJson("Fair", "2024-06-01", "#FF0000", "page.html") + "," +
             EventJson("</script><script>alert(1)</script>", "2024-06-03", "<!--", "x") + "]"},
        {"JSON events", SOURCE_JSON, "events.json",
         "[{\"eventName\":\"</script><?php echo 1; ?>\",\"date\":\"2024-05-12\",\"className\":\"badge\","
         "\"dateColor\":\"#3788d8\",\"url\":\"https://example.org/a?b=1&c=2\"},"
         "{\"eventName\":\"Zo\\u00eb \\ud83d\\ude00 "
         "\\u2028\",\"date\":\"2024-05-13\",\"className\":\"badge\","
         "\"dateColor\":\"\",\"url\":\"\"}]",
         "[" +
             EventJson("</script><?php echo 1; ?>", "2024-05-12", "#3788d8",
                       "https://example.org/a?b=1&c=2") +
             "," + EventJson("Zo\u00EB \U0001F600 \u2028", "2024-05-13", "", "") + "]"},
        // Blank lines, one of blanks and one of separators only give no event; a line with one field does.
        {"CSV blank lines", SOURCE_ONLINE_CSV, "blank.csv",
         "\nMeeting;2024-05-12\r\n\r\n   \n;;;\n ; \t;\nFair\n\n",
         "[" + EventJson("Meeting", "2024-05-12", "", "") + "," + EventJson("Fair", "", "", "") + "]"},
        {"CSV file that starts with a byte order mark", SOURCE_ONLINE_CSV, "bom.csv",
         "\xEF\xBB\xBF\"Fair; outdoors\";2024-06-01;;;;#FF0000;page.html\r\n",
         "[" + EventJson("Fair; outdoors", "2024-06-01", "#FF0000", "page.html") + "]"},
        {"JSON file that starts with a byte order mark", SOURCE_JSON, "bom.json",
         "\xEF\xBB\xBF[{\"eventName\":\"Fair\",\"date\":\"2024-06-01\",\"className\":\"badge\","
         "\"dateColor\":\"#FF0000\",\"url\":\"page.html\"}]\r\n",
         "[" + EventJson("Fair", "2024-06-01", "#FF0000", "page.html") + "]"},
    };
    for (const auto& c : cases)
    {
        WriteWholeFile(m_folder / c.pszFile, c.pszContents);
        const PHP_RUN run = RunPhp(m_folder, Page(c.nDataSource, (m_folder / c.pszFile).string()));
        EXPECT_FALSE(ShowsPhpMessage(run.strOutput)) << c.pszName << "\n" << run.strOutput;
        EXPECT_EQ(PageBreakingSequence(run.strOutput), "") << c.pszName << "\n" << run.strOutput;
        EXPECT_EQ(run.strLog, "") << c.pszName;
        EXPECT_EQ(CaptureMismatch(m_folder, run.strOutput, c.strEvents), "") << c.pszName;
    }
}

// Every value that goes into the PHP code: the code stays valid and PHP gets each value unchanged. The
// file names carry the hostile characters too, so a file is found only if its path arrived intact.
TEST_F(GenPhp, HostileValuesReachPhpUnchanged)
{
    const std::vector<std::string>& values = HostileValues();
    const std::string strHostileName = "it's \\ \"$x\" {$y} ?> <?php \U0001F600 `t`";
    WriteWholeFile(m_folder / (strHostileName + ".csv"), "Fair'2024-06-01''''#FF0000'page.html\n");
    WriteWholeFile(
        m_folder / (strHostileName + ".json"),
        "[{\"eventName\":\"Fair\",\"date\":\"2024-06-01\",\"className\":\"badge\",\"dateColor\":\"#FF0000\","
        "\"url\":\"page.html\"}]");
    const std::string strFair = "[" + EventJson("Fair", "2024-06-01", "#FF0000", "page.html") + "]";

    for (int nDataSource : {SOURCE_ONLINE_CSV, SOURCE_JSON})
    {
        CQuorvaneExtension calendar;
        calendar.m_nDataSource = nDataSource;
        calendar.m_strSeparator = u"'";
        calendar.m_strUrl =
            U8((m_folder / strHostileName).string() + (nDataSource == SOURCE_ONLINE_CSV ? ".csv" : ".json"));
        const std::string strPage = calendar.GetDocumentReadyScript().ToUtf8();
        EXPECT_EQ(Lint(m_folder, strPage), "") << "source " << nDataSource;
        const PHP_RUN run = RunPhp(m_folder, strPage);
        EXPECT_EQ(run.strLog, "") << "source " << nDataSource;
        EXPECT_EQ(CaptureMismatch(m_folder, run.strOutput, strFair), "") << "source " << nDataSource;
    }

    for (std::size_t i = 0; i < values.size(); ++i)
    {
        CQuorvaneExtension calendar;
        calendar.m_nDataSource = SOURCE_MYSQL;
        const std::string strHost = values[i];
        const std::string strUser = values[(i + 1) % values.size()];
        const std::string strPassword = values[(i + 2) % values.size()];
        const std::string strDatabase = values[(i + 3) % values.size()];
        const std::string strTable = values[(i + 4) % values.size()] + "`";
        const std::string strFilter = values[(i + 5) % values.size()];
        calendar.m_strMySqlServer = U8(strHost);
        calendar.m_strMySqlUsername = U8(strUser);
        calendar.m_strMySqlPassword = U8(strPassword);
        calendar.m_strMySqlDatabase = U8(strDatabase);
        calendar.m_strMySqlTable = U8(strTable);
        calendar.m_strMySqlFilter = U8(strFilter);
        std::string strQuotedTable;
        for (char ch : strTable)
            strQuotedTable += ch == '`' ? std::string("``") : std::string(1, ch);
        WriteWholeFile(m_folder / "expected-variables.json",
                       JsonStrings({strHost, strUser, strPassword, strDatabase,
                                    "SELECT * FROM `" + strQuotedTable + "` WHERE " + strFilter}));
        const std::string strPage =
            calendar.GetDocumentReadyScript().ToUtf8() +
            "<?php\n$variables = [$mysql_host, $mysql_user, $mysql_password, $mysql_database, $sql];\n"
            "echo \"\\nvariables \", json_decode(file_get_contents('" +
            (m_folder / "expected-variables.json").string() +
            "')) === $variables ? 'match' : 'differ: ' . json_encode($variables), \"\\n\";\n";
        EXPECT_EQ(Lint(m_folder, strPage), "") << "values from " << i;
        // No connection is attempted: the function is taken away, so the block's error path runs too.
        const PHP_RUN run = RunPhp(m_folder, strPage, "-d disable_functions=mysqli_connect");
        EXPECT_NE(run.strOutput.find("\nvariables match\n"), std::string::npos) << "values from " << i << "\n"
                                                                                << run.strOutput;
        EXPECT_NE(run.strOutput.find("   var events = [];\r\n"), std::string::npos) << "values from " << i;
        EXPECT_NE(run.strLog.find("Call to undefined function mysqli_connect()"), std::string::npos)
            << "values from " << i << "\n"
            << run.strLog;
    }
}

} // namespace
