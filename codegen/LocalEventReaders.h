// The readers of the two local data sources, run while a page is generated. Each appends one event
// text per event to the list it is given (never emptying it) and returns whether it read the source
// to the end; on failure the user has been told in a message box. Each lives in a file of its own:
// LocalCsvReader.cpp and AccessTableReader.cpp.
#pragma once

#include "platform/base/String.h"
#include "platform/base/StringArray.h"

// Every non-empty line of a local CSV file, CR removed and trimmed, of the text that DecodeTextFile
// (platform/base/TextFileDecoding.h) gives for the file's bytes.
BOOL ReadLocalCsvFile(LPCWSTR pszPath, CStringArray& arrEvents);

// Every row of one table of an Access database, from its second column on, values joined with ";".
BOOL ReadAccessTable(LPCWSTR pszPath, LPCWSTR pszTable, CStringArray& arrEvents);
