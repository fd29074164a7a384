// Hostile values in every setting and event field that the script carries: the script stays valid
// JavaScript, cannot end its script element, and hands the plug-in exactly the original values.
#include "GeneratorTestSupport.h"
#include "core/QuorvaneExtension.h"

namespace
{

std::string JsonEvent(const std::string& strName, const std::string& strDate, const std::string& strColor,
                      const std::string& strLink)
{
    return "{\"eventName\":" + JsonString(strName) + ",\"date\":" + JsonString(strDate) +
           ",\"className\":" + JsonString(strLink.empty() ? "badge" : "badge has-link") +
           ",\"dateColor\":" + JsonString(strColor) +
           ",\"url\":" + (strLink.empty() ? "null" : JsonString(strLink)) + "}";
}

TEST(GenEscaping, HostileValuesSurviveTheScript)
{
    ASSERT_TRUE(HasProgram("node")) << "node is needed to run the generated script";
    const std::vector<std::string>& values = HostileValues();
    const std::size_t n = values.size();

    CQuorvaneExtension calendar;
    calendar.m_arrEvents.RemoveAll();
    std::string strEvents;
    for (std::size_t i = 0; i <= n; ++i)
    {
        // The last event has no link.
        const std::string& strName = values[i % n];
        const std::string& strDate = values[(i + 1) % n];
        const std::string& strColor = values[(i + 2) % n];
        const std::string strLink = i == n ? std::string() : values[(i + 3) % n];
        calendar.m_arrEvents.Add(
            U8(strName + "|" + strDate + "|" + values[(i + 4) % n] + "|x|y|" + strColor + "|" + strLink));
        strEvents += (i ? "," : "") + JsonEvent(strName, strDate, strColor, strLink);
    }
    std::vector<std::string> reversed(values.rbegin(), values.rend());
    calendar.m_strNextIcon = U8(values[0]);
    calendar.m_strPrevIcon = U8(values[1]);
    calendar.m_strMonthNames = U8(Join(values, ","));
    calendar.m_strDayNames = U8(Join(reversed, ","));
    calendar.m_nWeekStart = 1;

    const std::string strScript = calendar.GetDocumentReadyScript().ToUtf8();
    EXPECT_EQ(PageBreakingSequence(strScript), "") << strScript;

    CTempFolder folder;
    WriteWholeFile(folder / "script.js", strScript);
    WriteWholeFile(folder / "expected.json",
                   "{\"selector\":\"#$ID$\",\"dayBegin\":1,\"nextIcon\":" + JsonString(values[0]) +
                       ",\"prevIcon\":" + JsonString(values[1]) + ",\"monthNames\":" + JsonStrings(values) +
                       ",\"dayNames\":" + JsonStrings(reversed) + ",\"events\":[" + strEvents + "]}");
    const COMMAND_RESULT check = RunCommand("node --check " + ShellQuote((folder / "script.js").string()));
    EXPECT_EQ(check.nExitCode, 0) << check.strOutput;
    const COMMAND_RESULT run =
        RunCommand("node " + ShellQuote(CaptureScript()) + " " + ShellQuote((folder / "script.js").string()) +
                   " " + ShellQuote((folder / "expected.json").string()));
    EXPECT_EQ(run.nExitCode, 0) << run.strOutput;
    EXPECT_EQ(run.strOutput, "round trip ok\n");
}

} // namespace
