#include "host/HostText.h"

#include "host/HostError.h"
#include "platform/base/TextConversion.h"

#include <charconv>

bool ParseWholeNumber(std::string_view strText, long long nMin, long long nMax, int& nValue)
{
    long long n = 0;
    const char* pEnd = strText.data() + strText.size();
    auto [p, ec] = std::from_chars(strText.data(), pEnd, n);
    if (strText.empty() || strText[0] == '+' || ec != std::errc() || p != pEnd || n < nMin || n > nMax)
        return false;
    nValue = static_cast<int>(n);
    return true;
}

std::string AsciiLower(std::string_view str)
{
    std::string s(str);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

CString CheckedText(std::string_view strText, const char* pszWhat)
{
    if (!IsValidUtf8(strText))
        throw CHostError(std::string(pszWhat) + ": the value is not valid UTF-8 text");
    for (unsigned char c : strText)
        if (c < 0x20 || c == 0x7F)
            throw CHostError(std::string(pszWhat) +
                             ": the value contains a control character (such as a line break or a tab), "
                             "which the generated page cannot carry");
    return CString::FromUtf8(strText);
}
