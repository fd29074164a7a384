#include "host/publish/PageWriter.h"

#include <gtest/gtest.h>

namespace
{
SCalendarFragments Fragments(const char* pszId)
{
    SCalendarFragments cal;
    cal.strHtmlId = pszId;
    cal.strHead = u"<link href=\"calendar-orvelle.min.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
                  u"<script type=\"text/javascript\" src=\"calendar-orvelle.min.js\"></script>\r\n";
    cal.strHtml = u"<div id=\"$ID$\"></div>";
    cal.strCss = u"#$ID$\r\n{\r\n   font-size: 13px;\r\n}\r\n";
    cal.strScript = u"   var events = [\r\n   ];\r\n   $('#$ID$').calendarOrvelle({\r\n      events: "
                    u"events\r\n   });\r\n";
    return cal;
}

std::size_t Count(const std::string& str, const std::string& strSub)
{
    std::size_t n = 0;
    for (std::size_t i = str.find(strSub); i != std::string::npos; i = str.find(strSub, i + 1))
        ++n;
    return n;
}
} // namespace

TEST(HostPageWriter, ReplacesEveryPlaceholder)
{
    struct SCase
    {
        const char16_t* pszFragment;
        const char* pszExpected;
    };
    static const SCase s_cases[] = {
        {u"", ""},
        {u"no placeholder", "no placeholder"},
        {u"$ID$", "cal1"},
        {u"#$ID$ .x, #$ID$ .y", "#cal1 .x, #cal1 .y"},
        {u"$ID$$ID$", "cal1cal1"},
        {u"$ID $id$ $ID", "$ID $id$ $ID"},
        {u"$$ID$$", "$cal1$"},
    };
    for (const SCase& c : s_cases)
        EXPECT_EQ(CPageWriter::ReplaceId(c.pszFragment, "cal1").ToUtf8(), c.pszExpected) << c.pszExpected;
}

TEST(HostPageWriter, FindsPhpCode)
{
    EXPECT_TRUE(CPageWriter::CarriesPhp(u"<?php\r\n   $events = array();"));
    EXPECT_TRUE(CPageWriter::CarriesPhp(u"var events = <?PHP echo $x; ?>;"));
    EXPECT_TRUE(CPageWriter::CarriesPhp(u"<?= $x ?>"));
    EXPECT_FALSE(CPageWriter::CarriesPhp(u"var s = '<? not php';"));
}

TEST(HostPageWriter, EscapesTextAndAttributes)
{
    EXPECT_EQ(CPageWriter::EscapeHtml("Tom & Jerry's <b>\"show\"</b>"),
              "Tom &amp; Jerry&#39;s &lt;b&gt;&quot;show&quot;&lt;/b&gt;");
}

TEST(HostPageWriter, WritesACompletePageInItsOrder)
{
    SPageContent content;
    content.strTitle = "Events & more";
    content.nav = {{"index", "./index.html", true}, {"June", "./events/june.html", false}};
    content.scripts = {"jquery-1.12.4.min.js"};
    SCalendarFragments first = Fragments("cal1");
    first.breakpointCss = {{480, u"#$ID$\r\n{\r\n   font-size: 19px;\r\n}\r\n"},
                           {768, u"#$ID$ { font-size: 16px; }"}};
    SCalendarFragments second = Fragments("cal2");
    second.bFullWidth = false;
    second.nWidth = 320;
    second.breakpointCss = {{480, u"#$ID$ { font-size: 11px; }\r\n"}};
    content.calendars = {first, second};
    std::string page = CPageWriter::Write(content);

    EXPECT_EQ(
        page.rfind("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n", 0), 0u);
    EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
              std::string::npos);
    EXPECT_NE(page.find("<title>Events &amp; more</title>"), std::string::npos);
    EXPECT_EQ(page.find("$ID$"), std::string::npos);
    EXPECT_LT(page.find("jquery-1.12.4.min.js"), page.find("calendar-orvelle.min.js"));
    EXPECT_EQ(Count(page, "calendar-orvelle.min.js\"></script>"), 1u) << "head lines are written once";
    EXPECT_EQ(Count(page, "<div id=\"cal1\"></div>"), 1u);
    EXPECT_EQ(Count(page, "<div id=\"cal2\"></div>"), 1u);
    EXPECT_NE(page.find("#cal2-object { width: 320px; }"), std::string::npos);
    EXPECT_EQ(page.find("#cal1-object { width"), std::string::npos);
    // Default rules first, then the wider breakpoint, then the narrower one with both calendars.
    std::size_t nDefault = page.find("font-size: 13px");
    std::size_t n768 = page.find("@media (max-width: 768px)");
    std::size_t n480 = page.find("@media (max-width: 480px)");
    ASSERT_NE(n768, std::string::npos);
    ASSERT_NE(n480, std::string::npos);
    EXPECT_LT(nDefault, n768);
    EXPECT_LT(n768, n480);
    EXPECT_LT(n480, page.find("#cal1\r\n{\r\n   font-size: 19px;"));
    EXPECT_LT(n480, page.find("#cal2 { font-size: 11px; }"));
    EXPECT_LT(page.find("</style>"), page.find("<body>"));
    EXPECT_LT(page.find("$(document).ready(function()\r\n{\r\n"), page.find("$('#cal1').calendarOrvelle"));
    EXPECT_LT(page.find("$('#cal1').calendarOrvelle"), page.find("$('#cal2').calendarOrvelle"));
    EXPECT_NE(page.find("<a href=\"./index.html\" aria-current=\"page\">index</a>"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 18), "</body>\r\n</html>\r\n");
    for (std::size_t i = page.find('\n'); i != std::string::npos; i = page.find('\n', i + 1))
        ASSERT_EQ(page[i - 1], '\r') << "a bare LF at byte " << i;
}

TEST(HostPageWriter, APageWithoutCalendarsHasNoScript)
{
    SPageContent content;
    content.strTitle = "About";
    content.nav = {{"About", "./about.html", true}};
    std::string page = CPageWriter::Write(content);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<nav"), std::string::npos) << "a site of one page needs no navigation";
}
