#include "host/project/EventRecords.h"

#include "host/HostError.h"
#include "host/HostPaths.h"
#include "host/project/SettingsBlock.h"
#include "platform/base/TextConversion.h"
#include "platform/base/TextFileDecoding.h"

namespace
{
const char* const s_fieldNames[] = {"name", "date", "start time", "end date", "end time", "colour", "link"};

bool IsDigits(const CString& str, int nFirst, int nCount)
{
    for (int i = nFirst; i < nFirst + nCount; ++i)
        if (str[i] < u'0' || str[i] > u'9')
            return false;
    return true;
}

int Number(const CString& str, int nFirst, int nCount)
{
    int n = 0;
    for (int i = nFirst; i < nFirst + nCount; ++i)
        n = n * 10 + (str[i] - u'0');
    return n;
}

bool IsDate(const CString& str)
{
    if (str.GetLength() != 10 || str[4] != u'-' || str[7] != u'-' || !IsDigits(str, 0, 4) ||
        !IsDigits(str, 5, 2) || !IsDigits(str, 8, 2))
        return false;
    int nYear = Number(str, 0, 4), nMonth = Number(str, 5, 2), nDay = Number(str, 8, 2);
    static const int s_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth < 1 || nMonth > 12 || nDay < 1)
        return false;
    bool bLeap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    return nDay <= s_days[nMonth - 1] + (nMonth == 2 && bLeap ? 1 : 0);
}

bool IsTime(const CString& str)
{
    if (str.GetLength() != 5 && str.GetLength() != 8)
        return false;
    if (str[2] != u':' || !IsDigits(str, 0, 2) || !IsDigits(str, 3, 2) || Number(str, 0, 2) > 23 ||
        Number(str, 3, 2) > 59)
        return false;
    return str.GetLength() == 5 || (str[5] == u':' && IsDigits(str, 6, 2) && Number(str, 6, 2) <= 59);
}
} // namespace

std::string CheckEventRecord(const CString& strRecord)
{
    for (WCHAR ch : strRecord.GetView())
        if (ch < 0x20 || ch == 0x7F)
            return "the event contains a control character";
    std::vector<CString> fields;
    int nStart = 0;
    while (true)
    {
        int nBar = strRecord.Find(u'|', nStart);
        fields.push_back(strRecord.Mid(nStart, nBar < 0 ? strRecord.GetLength() - nStart : nBar - nStart));
        if (nBar < 0)
            break;
        nStart = nBar + 1;
    }
    if (fields.size() > 7)
        return "the event has " + std::to_string(fields.size()) +
               " fields; an event has at most seven, separated by \"|\": name|date|start time|end date|end "
               "time|"
               "colour|link";
    fields.resize(7);
    auto bad = [&](int nField, const char* pszForm)
    {
        return std::string("the ") + s_fieldNames[nField] + " \"" + fields[nField].ToUtf8() + "\" (field " +
               std::to_string(nField + 1) + ") is not " + pszForm;
    };
    if (!IsDate(fields[1]))
        return bad(1, "a date of the form YYYY-MM-DD");
    if (!fields[2].IsEmpty() && !IsTime(fields[2]))
        return bad(2, "empty or a time of the form HH:MM or HH:MM:SS");
    if (!fields[3].IsEmpty() && !IsDate(fields[3]))
        return bad(3, "empty or a date of the form YYYY-MM-DD");
    if (!fields[4].IsEmpty() && !IsTime(fields[4]))
        return bad(4, "empty or a time of the form HH:MM or HH:MM:SS");
    std::uint32_t crColour = 0;
    if (!fields[5].IsEmpty() && !ParseHexColour(fields[5].ToUtf8(), crColour))
        return bad(5, "empty or a colour of the form #RRGGBB");
    return std::string();
}

WCHAR CsvSeparatorOf(const CString& strSetting)
{
    return strSetting.IsEmpty() ? u',' : strSetting[0];
}

std::vector<CString> ReadEventFile(const std::string& strPath, WCHAR chSeparator)
{
    std::string bytes = ReadWholeFile(strPath, "the event file");
    CString strText(DecodeTextFile(bytes));

    std::vector<CString> records;
    int nLine = 0;
    int nStart = 0;
    while (nStart <= strText.GetLength())
    {
        int nEnd = strText.Find(u'\n', nStart);
        CString strLine = strText.Mid(nStart, (nEnd < 0 ? strText.GetLength() : nEnd) - nStart);
        ++nLine;
        strLine.Remove(u'\r');
        strLine.Trim();
        if (!strLine.IsEmpty())
        {
            std::string strWhere = strPath + ", line " + std::to_string(nLine) + ": ";
            if (chSeparator != u'|' && strLine.Find(u'|') >= 0)
                throw CHostError(strWhere +
                                 "a field contains \"|\", which an event cannot hold; nothing was imported");
            CString strRecord = strLine;
            if (chSeparator != u'|')
                strRecord.Replace(chSeparator, u'|');
            std::string strError = CheckEventRecord(strRecord);
            if (!strError.empty())
                throw CHostError(strWhere + strError + "; nothing was imported");
            records.push_back(strRecord);
        }
        if (nEnd < 0)
            break;
        nStart = nEnd + 1;
    }
    return records;
}
