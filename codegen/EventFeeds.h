// The blocks of the document-ready script. The event block comes first, by data source: a literal list of
// the events read now (inline list, local CSV file, Access table), or PHP code that reads them on the
// web server on every request (online CSV file, MySQL table, JSON file) followed by the lines that turn
// the served dates into date objects. The plug-in call follows every event block.
#pragma once

#include "codegen/TextSink.h"
#include "platform/base/StringArray.h"

class CQuorvaneExtension;

// "var events = [...]" with one object literal per event text, its fields split at chSeparator.
void AppendEventLiterals(CTextSink& out, const CStringArray& arrEvents, WCHAR chSeparator);
// A rough size of that list, to reserve the sink with.
std::size_t EstimateEventLiteralsLength(const CStringArray& arrEvents);

// The PHP blocks. Whatever fails on the server (an address that cannot be read, a refused connection,
// a wrong password, a missing table, a query error, a file that is not a JSON array), the page still
// renders with no events and the reason goes to the server's error log; no database error text or
// credential is shown to the visitor.
void AppendCsvFeed(CTextSink& out, const CString& strUrl, WCHAR chSeparator);
void AppendMySqlFeed(CTextSink& out, const CQuorvaneExtension& calendar);
void AppendJsonFeed(CTextSink& out, const CString& strUrl);

// "$('#$ID$').calendarOrvelle({...});" with the week start, the button texts and the name lists.
void AppendPluginCall(CTextSink& out, const CQuorvaneExtension& calendar);
