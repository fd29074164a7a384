// Files whose encoding and extent are told from their bytes alone, with the text each holds. The
// decoder's tests check that text; each reader of event files checks that it reads the same text from
// the same bytes, so that two readers cannot drift apart.
#pragma once

#include "platform/base/String.h"

#include <string>
#include <string_view>
#include <vector>

struct STextFileCase
{
    const char* pszName;
    std::string strBytes;
    std::u16string strText;
};

// UTF-16LE bytes of the text, without a mark.
inline std::string Utf16LeBytes(std::u16string_view text)
{
    std::string bytes;
    for (char16_t ch : text)
    {
        bytes += static_cast<char>(ch & 0xFF);
        bytes += static_cast<char>(ch >> 8);
    }
    return bytes;
}

inline const std::vector<STextFileCase>& TextFileCases()
{
    using namespace std::string_literals;
    static const std::vector<STextFileCase> kCases = {
        {"empty", "", u""},
        {"ASCII lines, CR LF and LF", "A;1\r\nB;2\n", u"A;1\r\nB;2\n"},
        {"UTF-8 without a mark", "F\xC3\xAAte \xE2\x98\x80 \xF0\x9F\x98\x80\n", u"Fête ☀ 😀\n"},
        {"UTF-8 after its mark",
         "\xEF\xBB\xBF"
         "No\xC3\xABl",
         u"Noël"},
        {"a mark alone", "\xEF\xBB\xBF", u""},
        {"Windows-1252", "Caf\xE9 \x80\x96", u"Café €–"},
        {"Windows-1252 after a UTF-8 mark",
         "\xEF\xBB\xBF"
         "Caf\xE9",
         u"Café"},
        {"one bad byte makes the whole file Windows-1252", "Caf\xC3\xA9\nna\xEFve", u"CafÃ©\nnaïve"},
        {"an encoded surrogate and an overlong form are not UTF-8", "\xED\xA0\x80\xC0\xAF", u"í\u00A0€À¯"},
        {"the five bytes Windows-1252 leaves undefined", "\x81\x8D\x8F\x90\x9D",
         u"\u0081\u008D\u008F\u0090\u009D"},
        {"long lines, a bad byte and a CR past sixteen bytes",
         "0123456789abcdefghij\r\xE9klmnopqrstuvwxyz0123456789\n",
         u"0123456789abcdefghij\ré"
         u"klmnopqrstuvwxyz0123456789\n"},
        {"a zero byte ends 8-bit text", "A\nB\0C\nD"s, u"A\nB"},
        {"a zero byte first", "\0A"s, u""},
        {"a zero byte inside the UTF-8 mark", "\xEF\xBB\0\xBF"s, u"ï»"},
        {"UTF-16LE after its mark", "\xFF\xFE" + Utf16LeBytes(u"Fête;1\r\n Noël ☃;2"),
         u"Fête;1\r\n Noël ☃;2"},
        {"UTF-16LE, an odd last byte dropped", "\xFF\xFE" + Utf16LeBytes(u"A\nB") + "C", u"A\nB"},
        {"UTF-16LE keeps a zero unit and a stray surrogate",
         "\xFF\xFE"
         "A\0\0\0B\0\x00\xD8"s,
         u"A\0B\xD800"s},
        {"UTF-16LE, the mark and one byte",
         "\xFF\xFE"
         "A",
         u""},
        {"UTF-16 without a mark is 8-bit text up to its first zero", Utf16LeBytes(u"Party\n"), u"P"},
        {"UTF-16 big-endian is 8-bit text too", "\xFE\xFF\0P\0\n"s, u"þÿ"},
        {"one byte FF is Windows-1252", "\xFF", u"ÿ"},
    };
    return kCases;
}

// The event lines of a text, as every reader of event files takes them: the pieces between LFs, every CR
// removed, white space trimmed at both ends, empty ones left out.
inline std::vector<CString> EventLinesOf(std::u16string_view text)
{
    std::vector<CString> lines;
    std::size_t nStart = 0;
    while (nStart <= text.size())
    {
        std::size_t nEnd = text.find(u'\n', nStart);
        if (nEnd == std::u16string_view::npos)
            nEnd = text.size();
        CString strLine(text.substr(nStart, nEnd - nStart));
        strLine.Remove(u'\r');
        strLine.Trim();
        if (!strLine.IsEmpty())
            lines.push_back(strLine);
        nStart = nEnd + 1;
    }
    return lines;
}
