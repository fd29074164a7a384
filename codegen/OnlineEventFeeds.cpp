// The PHP blocks of the online sources. Values go into PHP string literals escaped for their kind of
// literal; the MySQL table name is also a quoted identifier. Each block leaves $events_json holding a
// JSON array, escaped so that no data can end the script element it is echoed into.
#include "codegen/Escaping.h"
#include "codegen/EventFeeds.h"
#include "core/QuorvaneExtension.h"

namespace
{

void AppendPhpString(CTextSink& out, const CString& strValue)
{
    out.Append(u'\'');
    AppendPhpSingleQuoted(out, strValue.GetView());
    out.Append(u'\'');
}

// The PHP variable assignment "   $name = 'value';".
void AppendPhpAssignment(CTextSink& out, std::u16string_view name, const CString& strValue)
{
    out.Append(u"   ");
    out.Append(name);
    out.Append(u" = ");
    AppendPhpString(out, strValue);
    out.Append(u";\r\n");
}

// The reason PHP gave for the last failed file function, for the error log.
const char16_t kLastError[] = u"(error_get_last()['message'] ?? 'unknown error')";

// The end of every PHP block: $events as JSON, and the lines that turn the dates the browser receives
// as texts into date objects.
void AppendEventsJson(CTextSink& out)
{
    out.Append(u"   $events_json = json_encode($events, JSON_UNESCAPED_SLASHES | JSON_HEX_TAG | JSON_HEX_AMP"
               u" | JSON_HEX_APOS | JSON_HEX_QUOT | JSON_INVALID_UTF8_SUBSTITUTE);\r\n"
               u"   if ($events_json === FALSE)\r\n"
               u"   {\r\n"
               u"      error_log('Orvelle-Calendar: cannot encode the events: ' . json_last_error_msg());\r\n"
               u"      $events_json = '[]';\r\n"
               u"   }\r\n"
               u"?>\r\n"
               u"   var events = <?php echo $events_json; ?>;\r\n"
               u"   for (var i = 0; i < events.length; i++)\r\n"
               u"   {\r\n"
               u"      var event = events[i];\r\n"
               u"      var date = Date.parse(event.date);\r\n"
               u"      event.date = new Date(date);\r\n"
               u"   }\r\n");
}

// Drops the byte order mark that Excel and many editors write at the start of a UTF-8 file from the
// text in the PHP variable.
void AppendDropByteOrderMark(CTextSink& out, std::u16string_view variable)
{
    out.Append(u"         if (substr(");
    out.Append(variable);
    out.Append(u", 0, 3) === \"\\xEF\\xBB\\xBF\")\r\n"
               u"         {\r\n"
               u"            ");
    out.Append(variable);
    out.Append(u" = substr(");
    out.Append(variable);
    out.Append(u", 3);\r\n"
               u"         }\r\n");
}

// The catch clause of a block: no events, and the reason in the error log.
void AppendCatch(CTextSink& out, std::u16string_view what)
{
    out.Append(u"   catch (Throwable $e)\r\n"
               u"   {\r\n"
               u"      $events = array();\r\n"
               u"      error_log('Orvelle-Calendar: cannot read ");
    out.Append(what);
    out.Append(u": ' . $e->getMessage());\r\n"
               u"   }\r\n");
}

} // namespace

void AppendCsvFeed(CTextSink& out, const CString& strUrl, WCHAR chSeparator)
{
    out.Append(u"<?php\r\n"
               u"   $events = array();\r\n"
               u"   try\r\n"
               u"   {\r\n"
               u"      if (($handle = @fopen(");
    AppendPhpString(out, strUrl);
    out.Append(u", 'r')) !== FALSE)\r\n"
               u"      {\r\n"
               u"         $csv_text = stream_get_contents($handle);\r\n"
               u"         fclose($handle);\r\n");
    // The mark would become part of the first field and hide its quotes from fgetcsv. A stream read over
    // http cannot be rewound past it, so the rows are read from a copy of the file in memory.
    AppendDropByteOrderMark(out, u"$csv_text");
    out.Append(u"         $handle = fopen('php://memory', 'r+');\r\n"
               u"         fwrite($handle, $csv_text);\r\n"
               u"         rewind($handle);\r\n"
               u"         $fields = ['eventName', 'date', 'starttime', 'enddate', 'endtime', 'dateColor', "
               u"'url'];\r\n"
               u"         while (($row = fgetcsv($handle, 0, ");
    AppendPhpString(out, CString(chSeparator));
    // Enclosure and escape are PHP's defaults, given explicitly since PHP 8.4 warns when they are left out.
    // A blank line, which fgetcsv gives as one empty field, or a line of nothing but separators and blanks,
    // is no event.
    out.Append(u", '\"', '\\\\')) !== FALSE)\r\n"
               u"         {\r\n"
               u"            if (trim(implode('', $row)) === '')\r\n"
               u"            {\r\n"
               u"               continue;\r\n"
               u"            }\r\n"
               u"            $event = array();\r\n"
               u"            foreach ($fields as $i => $col)\r\n"
               u"            {\r\n"
               u"               $event[$col] = $row[$i] ?? '';\r\n"
               u"            }\r\n"
               u"            $event['className'] = 'badge';\r\n"
               u"            $events[] = $event;\r\n"
               u"         }\r\n"
               u"         fclose($handle);\r\n"
               u"      }\r\n"
               u"      else\r\n"
               u"      {\r\n"
               u"         error_log('Orvelle-Calendar: cannot open the CSV file: ' . ");
    out.Append(kLastError);
    out.Append(u");\r\n"
               u"      }\r\n"
               u"   }\r\n");
    AppendCatch(out, u"the CSV file");
    AppendEventsJson(out);
}

void AppendMySqlFeed(CTextSink& out, const CQuorvaneExtension& calendar)
{
    out.Append(u"<?php\r\n");
    AppendPhpAssignment(out, u"$mysql_host", calendar.m_strMySqlServer);
    AppendPhpAssignment(out, u"$mysql_user", calendar.m_strMySqlUsername);
    AppendPhpAssignment(out, u"$mysql_password", calendar.m_strMySqlPassword);
    AppendPhpAssignment(out, u"$mysql_database", calendar.m_strMySqlDatabase);
    // The table name is an identifier inside a PHP double-quoted string; the filter is a condition the
    // designer wrote, sent as typed, and only escaped for the PHP string.
    out.Append(u"   $sql = \"SELECT * FROM `");
    CTextSink table(static_cast<std::size_t>(calendar.m_strMySqlTable.GetLength()) + 8);
    AppendSqlIdentifier(table, calendar.m_strMySqlTable.GetView());
    AppendPhpDoubleQuoted(out, table.Detach().GetView());
    out.Append(u'`');
    if (!calendar.m_strMySqlFilter.IsEmpty())
    {
        out.Append(u" WHERE ");
        AppendPhpDoubleQuoted(out, calendar.m_strMySqlFilter.GetView());
    }
    // mysqli throws on every error from here on, on PHP 7.4 as on 8.x; the page's own setting is put
    // back afterwards.
    out.Append(u"\";\r\n"
               u"   $events = array();\r\n"
               u"   $db = FALSE;\r\n"
               u"   $mysql_report = NULL;\r\n"
               u"   try\r\n"
               u"   {\r\n"
               u"      $mysql_report = (new mysqli_driver())->report_mode;\r\n"
               u"      mysqli_report(MYSQLI_REPORT_ERROR | MYSQLI_REPORT_STRICT);\r\n"
               u"      $db = mysqli_connect($mysql_host, $mysql_user, $mysql_password);\r\n"
               u"      mysqli_select_db($db, $mysql_database);\r\n"
               u"      mysqli_set_charset($db, 'utf8mb4');\r\n"
               u"      $result = mysqli_query($db, $sql);\r\n"
               u"      while ($row = mysqli_fetch_array($result, MYSQLI_ASSOC))\r\n"
               u"      {\r\n"
               u"         $event = array(\r\n"
               u"         'className' => 'badge',\r\n"
               u"         'eventName' => $row['name'] ?? NULL,\r\n"
               u"         'date' => $row['startdate'] ?? NULL,\r\n"
               u"         'dateColor' => $row['color'] ?? NULL,\r\n"
               u"         'url' => $row['url'] ?? NULL);\r\n"
               u"         $events[] = $event;\r\n"
               u"      }\r\n"
               u"   }\r\n"
               // The server's messages name the user (never the password); the log gets neither.
               u"   catch (Throwable $e)\r\n"
               u"   {\r\n"
               u"      $events = array();\r\n"
               u"      $reason = $e->getMessage();\r\n"
               u"      if ($mysql_user !== '')\r\n"
               u"      {\r\n"
               u"         $reason = str_replace($mysql_user, '***', $reason);\r\n"
               u"      }\r\n"
               u"      error_log('Orvelle-Calendar: cannot read the events from MySQL: ' . $reason);\r\n"
               u"   }\r\n"
               u"   finally\r\n"
               u"   {\r\n"
               u"      if ($db)\r\n"
               u"      {\r\n"
               u"         mysqli_close($db);\r\n"
               u"      }\r\n"
               u"      if ($mysql_report !== NULL)\r\n"
               u"      {\r\n"
               u"         mysqli_report($mysql_report);\r\n"
               u"      }\r\n"
               u"   }\r\n");
    AppendEventsJson(out);
}

void AppendJsonFeed(CTextSink& out, const CString& strUrl)
{
    // Decoded and encoded again, so that the page gets a JSON array and nothing else; objects stay
    // objects (they are not decoded as PHP arrays).
    out.Append(u"<?php\r\n"
               u"   $events = array();\r\n"
               u"   try\r\n"
               u"   {\r\n"
               u"      $events_text = @file_get_contents(");
    AppendPhpString(out, strUrl);
    out.Append(u");\r\n"
               u"      if ($events_text === FALSE)\r\n"
               u"      {\r\n"
               u"         error_log('Orvelle-Calendar: cannot read the JSON file: ' . ");
    out.Append(kLastError);
    out.Append(u");\r\n"
               u"      }\r\n"
               u"      else\r\n"
               u"      {\r\n");
    // json_decode refuses the mark.
    AppendDropByteOrderMark(out, u"$events_text");
    out.Append(u"         $events = json_decode($events_text);\r\n"
               u"         if (!is_array($events))\r\n"
               u"         {\r\n"
               u"            error_log('Orvelle-Calendar: the JSON file is not an array of events: ' . "
               u"(json_last_error() === JSON_ERROR_NONE ? gettype($events) : json_last_error_msg()));\r\n"
               u"            $events = array();\r\n"
               u"         }\r\n"
               u"      }\r\n"
               u"   }\r\n");
    AppendCatch(out, u"the JSON file");
    AppendEventsJson(out);
}
