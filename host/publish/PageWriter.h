// Writes a published page: an HTML5 document in UTF-8 that carries, for each calendar, the module's head
// lines, style rules (the default breakpoint's, then each other breakpoint's inside its @media block), markup
// and document-ready script, with every $ID$ replaced by the calendar's HTML identifier. jQuery is linked
// before any calendar script. Line ends are CR LF throughout, as in the module's fragments.
#pragma once

#include "platform/base/String.h"

#include <string>
#include <string_view>
#include <vector>

struct SCalendarFragments
{
    std::string strHtmlId;
    CString strHead;
    CString strHtml;
    CString strCss;
    CString strScript;
    // The rules of each non-default breakpoint that differ from the default ones.
    std::vector<std::pair<int, CString>> breakpointCss; // maximum width, rules
    bool bFullWidth = true;
    int nWidth = 0; // the rectangle's width, used when not full width
};

struct SNavLink
{
    std::string strText;
    std::string strHref;
    bool bCurrent = false;
};

struct SPageContent
{
    std::string strTitle;
    std::string strLang = "en";
    std::vector<SNavLink> nav;        // shown when there is more than one page
    std::vector<std::string> scripts; // the files the page needs before the calendars' scripts (jQuery)
    std::vector<SCalendarFragments> calendars;
};

class CPageWriter
{
public:
    static std::string Write(const SPageContent& content);

    // Every $ID$ in the fragment replaced by the identifier.
    static CString ReplaceId(const CString& strFragment, const std::string& strHtmlId);
    // Whether the text holds PHP code that a server must run.
    static bool CarriesPhp(const CString& strFragment);
    // Text for HTML element content and attribute values.
    static std::string EscapeHtml(std::string_view str);
};
