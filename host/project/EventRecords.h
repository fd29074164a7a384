// Inline events as the calendar stores them: one record of up to seven fields separated by "|" (name, date,
// start time, end date, end time, colour, link), with no escape. The host checks a record before it stores
// it, and reads event files in the CSV form the module's local reader takes.
#pragma once

#include "platform/base/String.h"

#include <string>
#include <string_view>
#include <vector>

// Empty when the record is good, else what is wrong, naming the field: the date is YYYY-MM-DD (a real
// day), the end date empty or YYYY-MM-DD, the times empty or HH:MM or HH:MM:SS, the colour empty or #RRGGBB,
// at most seven fields, no control characters.
std::string CheckEventRecord(const CString& strRecord);

// One record per non-empty line of the file's text, which DecodeTextFile takes from the bytes as the module's
// local reader does (LF ends a line, every CR is removed, blanks at both ends are trimmed), the fields split
// at chSeparator and joined with "|". Throws CHostError naming the file and the line when
// a line is not a good record or a field holds "|"; then nothing is returned.
std::vector<CString> ReadEventFile(const std::string& strPath, WCHAR chSeparator);

// The separator the module's local reader splits at: the first character of the setting, or ",".
WCHAR CsvSeparatorOf(const CString& strSetting);
