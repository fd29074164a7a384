// The literal event list and the plug-in call: every setting and event field written into a JavaScript
// string is escaped for it.
#include "codegen/Escaping.h"
#include "codegen/EventFeeds.h"
#include "core/QuorvaneExtension.h"
#include "platform/base/Crt.h"
#include "platform/base/UnitScan.h"

namespace
{

// Positions of the event fields the script writes; fields after the link are never read.
const int kFieldName = 0;
const int kFieldDate = 1;
const int kFieldColor = 5;
const int kFieldLink = 6;
const int kFieldCount = 7;

// What one event adds beyond its fields' text.
const std::size_t kEventLiteralOverhead = 140;

// The fields of an event text, split at every separator in one pass; missing fields are empty.
struct EVENT_FIELDS
{
    std::u16string_view field[kFieldCount];
};

void SplitFields(std::u16string_view text, WCHAR chSeparator, EVENT_FIELDS& fields)
{
    int nField = 0;
    ForEachField(text.data(), text.data() + text.size(), chSeparator,
                 [&](const WCHAR* pBegin, const WCHAR* pEnd)
                 {
                     fields.field[nField++] =
                         std::u16string_view(pBegin, static_cast<std::size_t>(pEnd - pBegin));
                     return nField < kFieldCount;
                 });
    while (nField < kFieldCount)
        fields.field[nField++] = std::u16string_view();
}

void AppendQuoted(CTextSink& out, std::u16string_view value)
{
    out.Append(u'\'');
    AppendJsString(out, value);
    out.Append(u'\'');
}

// The items of a comma-separated setting, trimmed, empty ones left out. Every kept item but the one at
// position 0 of the setting is preceded by a comma, so an empty first item leaves a hole in the array.
void AppendNameList(CTextSink& out, std::u16string_view names)
{
    std::size_t nStart = 0;
    for (int nItem = 0;; ++nItem)
    {
        const std::size_t nComma = names.find(u',', nStart);
        const std::u16string_view item =
            AfxTrimSpace(names.substr(nStart, nComma == std::u16string_view::npos ? nComma : nComma - nStart));
        if (!item.empty())
        {
            if (nItem != 0)
                out.Append(u',');
            AppendQuoted(out, item);
        }
        if (nComma == std::u16string_view::npos)
            break;
        nStart = nComma + 1;
    }
}

void AppendNameListLine(CTextSink& out, std::u16string_view prefix, const CString& strNames)
{
    if (strNames.IsEmpty())
        return;
    out.Append(prefix);
    AppendNameList(out, strNames.GetView());
    out.Append(u"],\r\n");
}

} // namespace

std::size_t EstimateEventLiteralsLength(const CStringArray& arrEvents)
{
    std::size_t nLength = 64;
    for (const CString& strEvent : arrEvents)
        nLength += static_cast<std::size_t>(strEvent.GetLength()) + kEventLiteralOverhead;
    return nLength;
}

void AppendEventLiterals(CTextSink& out, const CStringArray& arrEvents, WCHAR chSeparator)
{
    out.Append(u"   var events = [\r\n");
    const INT_PTR nCount = arrEvents.GetSize();
    const CString* const pEvents = arrEvents.GetData();
    // Made once: SplitFields sets every field of it for each event.
    EVENT_FIELDS fields;
    for (INT_PTR i = 0; i < nCount; ++i)
    {
        SplitFields(pEvents[i].GetView(), chSeparator, fields);
        const std::u16string_view link = fields.field[kFieldLink];
        out.Append(u"   {\r\n      eventName: ");
        AppendQuoted(out, fields.field[kFieldName]);
        out.Append(u",\r\n      date: new Date(");
        AppendQuoted(out, fields.field[kFieldDate]);
        if (link.empty())
        {
            out.Append(u"),\r\n      className: 'badge',\r\n");
        }
        else
        {
            out.Append(u"),\r\n      className: 'badge has-link',\r\n      url: ");
            AppendQuoted(out, link);
            out.Append(u",\r\n");
        }
        out.Append(u"      dateColor: ");
        AppendQuoted(out, fields.field[kFieldColor]);
        out.Append(i + 1 < nCount ? u"\r\n   },\r\n" : u"\r\n   }\r\n");
    }
    out.Append(u"   ];\r\n");
}

void AppendPluginCall(CTextSink& out, const CQuorvaneExtension& calendar)
{
    out.Append(u"   $('#$ID$').calendarOrvelle({\r\n      dayBegin: ");
    out.Append(calendar.m_nWeekStart != 0 ? u'1' : u'0');
    out.Append(u",\r\n      nextIcon: ");
    AppendQuoted(out, calendar.m_strNextIcon.GetView());
    out.Append(u",\r\n      prevIcon: ");
    AppendQuoted(out, calendar.m_strPrevIcon.GetView());
    out.Append(u",\r\n");
    AppendNameListLine(out, u"      monthNames: [", calendar.m_strMonthNames);
    AppendNameListLine(out, u"      dayNames: [", calendar.m_strDayNames);
    out.Append(u"      events: events\r\n   });\r\n");
}
