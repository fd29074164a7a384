#include "host/publish/PageWriter.h"

#include <algorithm>
#include <map>

namespace
{
const char s_eol[] = "\r\n";

// A fragment as page text: $ID$ replaced, UTF-8, and ending with a line end.
std::string FragmentLines(const CString& strFragment, const std::string& strHtmlId)
{
    std::string str = CPageWriter::ReplaceId(strFragment, strHtmlId).ToUtf8();
    if (!str.empty() && str.back() != '\n')
        str += s_eol;
    return str;
}
} // namespace

CString CPageWriter::ReplaceId(const CString& strFragment, const std::string& strHtmlId)
{
    CString str = strFragment;
    str.Replace(u"$ID$", CString::FromUtf8(strHtmlId));
    return str;
}

bool CPageWriter::CarriesPhp(const CString& strFragment)
{
    // Scanned in place: fragments of large calendars run to megabytes.
    std::u16string_view text = strFragment.GetView();
    for (std::size_t i = text.find(u"<?"); i != std::u16string_view::npos; i = text.find(u"<?", i + 2))
    {
        std::u16string_view rest = text.substr(i + 2);
        if (!rest.empty() && rest[0] == u'=')
            return true;
        if (rest.size() >= 3 && (rest[0] | 0x20) == u'p' && (rest[1] | 0x20) == u'h' &&
            (rest[2] | 0x20) == u'p')
            return true;
    }
    return false;
}

std::string CPageWriter::EscapeHtml(std::string_view str)
{
    std::string strOut;
    strOut.reserve(str.size());
    for (char c : str)
    {
        switch (c)
        {
            case '&': strOut += "&amp;"; break;
            case '<': strOut += "&lt;"; break;
            case '>': strOut += "&gt;"; break;
            case '"': strOut += "&quot;"; break;
            case '\'': strOut += "&#39;"; break;
            default: strOut += c; break;
        }
    }
    return strOut;
}

std::string CPageWriter::Write(const SPageContent& content)
{
    std::string s;
    auto line = [&](const std::string& str)
    {
        s += str;
        s += s_eol;
    };
    line("<!DOCTYPE html>");
    line("<html lang=\"" + EscapeHtml(content.strLang) + "\">");
    line("<head>");
    line("<meta charset=\"utf-8\">");
    line("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    line("<title>" + EscapeHtml(content.strTitle) + "</title>");
    for (const std::string& strScript : content.scripts)
        line("<script src=\"" + EscapeHtml(strScript) + "\"></script>");
    // Two calendars on one page ask for the same files; each line is written once.
    std::vector<std::string> headLines;
    for (const SCalendarFragments& cal : content.calendars)
    {
        std::string strHead = FragmentLines(cal.strHead, cal.strHtmlId);
        std::size_t nStart = 0;
        while (nStart < strHead.size())
        {
            std::size_t nEnd = strHead.find('\n', nStart);
            std::string strLine = strHead.substr(nStart, nEnd - nStart + 1);
            if (std::find(headLines.begin(), headLines.end(), strLine) == headLines.end())
                headLines.push_back(strLine);
            nStart = nEnd == std::string::npos ? strHead.size() : nEnd + 1;
        }
    }
    for (const std::string& strLine : headLines)
        s += strLine;

    line("<style>");
    line("body { margin: 0; padding: 16px; font-family: sans-serif; }");
    line(".orvelle-site-nav { margin-bottom: 16px; }");
    line(".orvelle-site-nav a { margin-right: 12px; }");
    line(".orvelle-object { margin: 16px 0; max-width: 100%; }");
    for (const SCalendarFragments& cal : content.calendars)
        if (!cal.bFullWidth && cal.nWidth > 0)
            line("#" + cal.strHtmlId + "-object { width: " + std::to_string(cal.nWidth) + "px; }");
    for (const SCalendarFragments& cal : content.calendars)
        s += FragmentLines(cal.strCss, cal.strHtmlId);
    // Wider breakpoints first, so that a narrower one's rules come later and win where both apply.
    std::map<int, std::string, std::greater<int>> media;
    for (const SCalendarFragments& cal : content.calendars)
        for (const auto& [nMaxWidth, strCss] : cal.breakpointCss)
            media[nMaxWidth] += FragmentLines(strCss, cal.strHtmlId);
    for (const auto& [nMaxWidth, strRules] : media)
    {
        line("@media (max-width: " + std::to_string(nMaxWidth) + "px)");
        line("{");
        s += strRules;
        line("}");
    }
    line("</style>");
    line("</head>");
    line("<body>");
    if (content.nav.size() > 1)
    {
        line("<nav class=\"orvelle-site-nav\">");
        for (const SNavLink& link : content.nav)
            line("<a href=\"" + EscapeHtml(link.strHref) + "\"" +
                 (link.bCurrent ? " aria-current=\"page\"" : "") + ">" + EscapeHtml(link.strText) + "</a>");
        line("</nav>");
    }
    line("<main>");
    line("<h1>" + EscapeHtml(content.strTitle) + "</h1>");
    for (const SCalendarFragments& cal : content.calendars)
    {
        line("<div class=\"orvelle-object\" id=\"" + cal.strHtmlId + "-object\">");
        s += FragmentLines(cal.strHtml, cal.strHtmlId);
        line("</div>");
    }
    line("</main>");
    if (!content.calendars.empty())
    {
        line("<script>");
        line("$(document).ready(function()");
        line("{");
        for (const SCalendarFragments& cal : content.calendars)
            s += FragmentLines(cal.strScript, cal.strHtmlId);
        line("});");
        line("</script>");
    }
    line("</body>");
    line("</html>");
    return s;
}
