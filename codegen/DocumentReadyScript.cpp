// The statements that run once the page's document is ready: the event block of the data source, then
// the plug-in call on the calendar's element.
#include "codegen/EventFeeds.h"
#include "codegen/LocalEventReaders.h"
#include "core/QuorvaneExtension.h"

namespace
{

// Room for the plug-in call and a PHP block with its settings.
const std::size_t kScriptBaseLength = 4096;

// The local CSV file splits at the first character of the separator setting, or at "," without one;
// the online CSV code falls back to ";".
WCHAR CsvSeparator(const CString& strSeparator, WCHAR chDefault)
{
    return strSeparator.IsEmpty() ? chDefault : strSeparator[0];
}

void AppendLiteralList(CTextSink& out, const CStringArray& arrEvents, WCHAR chSeparator)
{
    out.Reserve(out.GetLength() + EstimateEventLiteralsLength(arrEvents) + kScriptBaseLength);
    AppendEventLiterals(out, arrEvents, chSeparator);
}

} // namespace

CString CQuorvaneExtension::GetDocumentReadyScript()
{
    CTextSink out(kScriptBaseLength);
    switch (m_nDataSource)
    {
        case SOURCE_LOCAL_CSV:
        {
            // A file that cannot be read leaves the list empty (or partial); the script is written
            // all the same.
            CStringArray arrEvents;
            ReadLocalCsvFile(m_strFileName, arrEvents);
            AppendLiteralList(out, arrEvents, CsvSeparator(m_strSeparator, u','));
            break;
        }
        case SOURCE_ONLINE_CSV: AppendCsvFeed(out, m_strUrl, CsvSeparator(m_strSeparator, u';')); break;
        case SOURCE_MYSQL: AppendMySqlFeed(out, *this); break;
        case SOURCE_ACCESS:
        {
            CStringArray arrEvents;
            ReadAccessTable(m_strFileName, m_strAccessTable, arrEvents);
            AppendLiteralList(out, arrEvents, u';');
            break;
        }
        case SOURCE_JSON: AppendJsonFeed(out, m_strUrl); break;
        case SOURCE_INLINE:
        default: AppendLiteralList(out, m_arrEvents, u'|'); break;
    }
    AppendPluginCall(out, *this);
    return out.Detach();
}
