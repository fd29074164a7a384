#include "tools/rescomp/ScriptReader.h"

#include "platform/base/TextConversion.h"
#include "tools/rescomp/Manifest.h"
#include "tools/rescomp/StyleNames.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace rescomp
{
namespace
{
const int kMaxIncludeDepth = 16;
const int kMaxExpansionDepth = 64;

bool IsNameStart(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}

bool IsNameChar(char ch)
{
    return IsNameStart(ch) || (ch >= '0' && ch <= '9');
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
    {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f')
    {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F')
    {
        return ch - 'A' + 10;
    }
    return -1;
}

[[noreturn]] void FailAt(const std::string& strWhere, const std::string& strMessage)
{
    throw std::runtime_error(strWhere + ": " + strMessage);
}

// The tokens of one stretch of text. In a header (bLoose) what is not a token of a script (the C++ around
// the #define lines) is skipped instead of refused. Directives are handed to onDirective with their line.
template <typename OnToken, typename OnDirective>
void Tokenize(const std::string& text, const std::string& strSource, int nFirstLine, bool bLoose,
              OnToken onToken, OnDirective onDirective)
{
    int nLine = nFirstLine;
    bool bLineStart = true;
    size_t i = 0;
    auto where = [&] { return strSource + ":" + std::to_string(nLine); };
    while (i < text.size())
    {
        const char ch = text[i];
        if (ch == '\n')
        {
            ++nLine;
            bLineStart = true;
            ++i;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v')
        {
            ++i;
            continue;
        }
        if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/')
        {
            while (i < text.size() && text[i] != '\n')
            {
                ++i;
            }
            continue;
        }
        if (ch == '/' && i + 1 < text.size() && text[i + 1] == '*')
        {
            const int nStartLine = nLine;
            size_t end = text.find("*/", i + 2);
            if (end == std::string::npos)
            {
                FailAt(strSource + ":" + std::to_string(nStartLine), "a comment is not closed");
            }
            for (size_t j = i; j < end; ++j)
            {
                nLine += text[j] == '\n' ? 1 : 0;
            }
            i = end + 2;
            continue;
        }
        if (ch == '#' && bLineStart)
        {
            // The directive runs to the end of the line; a backslash before the line break continues it.
            std::string strLine;
            const int nDirectiveLine = nLine;
            ++i;
            while (i < text.size() && text[i] != '\n')
            {
                if (text[i] == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '\n' ||
                     (text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n')))
                {
                    i += text[i + 1] == '\r' ? 3 : 2;
                    ++nLine;
                    strLine += ' ';
                    continue;
                }
                strLine += text[i++];
            }
            onDirective(strLine, nDirectiveLine);
            continue;
        }
        bLineStart = false;
        Token token;
        token.strWhere = where();
        if (IsNameStart(ch))
        {
            size_t end = i;
            while (end < text.size() && IsNameChar(text[end]))
            {
                ++end;
            }
            token.kind = TokenKind::Name;
            token.strText = text.substr(i, end - i);
            i = end;
            // L"..." is the same string as "...".
            if (token.strText == "L" && i < text.size() && text[i] == '"')
            {
                continue;
            }
        }
        else if (ch >= '0' && ch <= '9')
        {
            size_t end = i;
            while (end < text.size() && (IsNameChar(text[end])))
            {
                ++end;
            }
            std::string strNumber = text.substr(i, end - i);
            i = end;
            size_t nDigits = strNumber.find_last_not_of("uUlL") + 1;
            std::string strDigits = strNumber.substr(0, nDigits);
            const bool bHex = strDigits.size() > 2 && strDigits[0] == '0' && (strDigits[1] | 0x20) == 'x';
            const std::string strBody = bHex ? strDigits.substr(2) : strDigits;
            const int nBase = bHex ? 16 : (strBody.size() > 1 && strBody[0] == '0' ? 8 : 10);
            uint64_t nValue = 0;
            bool bGood = !strBody.empty();
            for (char digit : strBody)
            {
                int n = HexDigit(digit);
                if (n < 0 || n >= nBase || nValue > (0xFFFFFFFFFFFFull - static_cast<uint64_t>(n)) / nBase)
                {
                    bGood = false;
                    break;
                }
                nValue = nValue * nBase + static_cast<uint64_t>(n);
            }
            if (!bGood)
            {
                if (bLoose)
                {
                    continue;
                }
                FailAt(token.strWhere, "\"" + strNumber + "\" is not a number");
            }
            token.kind = TokenKind::Number;
            token.nValue = static_cast<int64_t>(nValue);
        }
        else if (ch == '"')
        {
            // UTF-8 bytes collect in strPending; a \x escape adds its code unit after converting them.
            std::u16string strValue;
            std::string strPending;
            bool bBadUtf8 = false;
            auto flush = [&]
            {
                bBadUtf8 = bBadUtf8 || !IsValidUtf8(strPending);
                strValue += Utf8ToUtf16(strPending);
                strPending.clear();
            };
            ++i;
            bool bClosed = false;
            while (i < text.size() && text[i] != '\n')
            {
                char c = text[i++];
                if (c == '"')
                {
                    if (i < text.size() && text[i] == '"')
                    {
                        strPending += '"';
                        ++i;
                        continue;
                    }
                    bClosed = true;
                    break;
                }
                if (c != '\\')
                {
                    strPending += c;
                    continue;
                }
                if (i >= text.size())
                {
                    break;
                }
                char e = text[i++];
                switch (e)
                {
                    case 'n': strPending += '\n'; break;
                    case 't': strPending += '\t'; break;
                    case 'r': strPending += '\r'; break;
                    case 'a': strPending += '\a'; break;
                    case '0': strPending += '\0'; break;
                    case '\\': strPending += '\\'; break;
                    case '"': strPending += '"'; break;
                    case 'x':
                    {
                        unsigned nCode = 0;
                        int nDigits = 0;
                        while (nDigits < 4 && i < text.size() && HexDigit(text[i]) >= 0)
                        {
                            nCode = nCode * 16 + static_cast<unsigned>(HexDigit(text[i++]));
                            ++nDigits;
                        }
                        if (nDigits == 0 && !bLoose)
                        {
                            FailAt(token.strWhere, "\\x needs hexadecimal digits");
                        }
                        flush();
                        strValue += static_cast<char16_t>(nCode);
                        break;
                    }
                    default:
                        if (!bLoose)
                        {
                            FailAt(token.strWhere, std::string("unknown escape \\") + e + " in a string");
                        }
                }
            }
            flush();
            if (!bClosed)
            {
                if (bLoose)
                {
                    continue;
                }
                FailAt(token.strWhere, "a string is not closed on its line");
            }
            if (bBadUtf8 && !bLoose)
            {
                FailAt(token.strWhere, "a string is not valid UTF-8");
            }
            token.kind = TokenKind::String;
            token.strValue = strValue;
        }
        else if (ch == '\'' && bLoose)
        {
            // A character literal of C++ code in a header.
            ++i;
            while (i < text.size() && text[i] != '\'' && text[i] != '\n')
            {
                i += text[i] == '\\' ? 2 : 1;
            }
            ++i;
            continue;
        }
        else if (std::string(",|&+-~(){}").find(ch) != std::string::npos)
        {
            token.kind = TokenKind::Punct;
            token.strText = std::string(1, ch);
            ++i;
        }
        else
        {
            if (bLoose)
            {
                ++i;
                continue;
            }
            FailAt(token.strWhere, std::string("unexpected character '") + ch + "'");
        }
        onToken(token);
    }
}

std::string FolderOf(const std::string& strPath)
{
    std::filesystem::path folder = std::filesystem::path(strPath).parent_path();
    return folder.empty() ? "." : folder.string();
}
} // namespace

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
        if (x != y)
        {
            return false;
        }
    }
    return true;
}

CScriptReader::CScriptReader(const std::string& strText, const std::string& strSource,
                             const std::vector<std::string>& includeFolders)
    : m_includeFolders(includeFolders)
{
    Read(strText, strSource, false, 0);
    Token end;
    end.strWhere = strSource + ": at the end";
    m_tokens.push_back(end);
}

void CScriptReader::Read(const std::string& strText, const std::string& strSource, bool bHeader, int nDepth)
{
    Tokenize(
        strText, strSource, 1, bHeader,
        [&](const Token& token)
        {
            if (!bHeader)
            {
                std::set<std::string> expanding;
                Emit(token, expanding);
            }
        },
        [&](const std::string& strLine, int nLine)
        { Directive(strLine, strSource, nLine, bHeader, nDepth); });
}

void CScriptReader::Directive(const std::string& strLine, const std::string& strSource, int nLine,
                              bool bHeader, int nDepth)
{
    const std::string strWhere = strSource + ":" + std::to_string(nLine);
    size_t nStart = strLine.find_first_not_of(" \t");
    if (nStart == std::string::npos)
    {
        return; // a lone # is allowed by C
    }
    size_t nEnd = nStart;
    while (nEnd < strLine.size() && IsNameChar(strLine[nEnd]))
    {
        ++nEnd;
    }
    const std::string strName = strLine.substr(nStart, nEnd - nStart);
    const std::string strRest = strLine.substr(nEnd);
    if (strName == "define")
    {
        size_t nMacro = strRest.find_first_not_of(" \t");
        size_t nMacroEnd = nMacro;
        while (nMacroEnd < strRest.size() && IsNameChar(strRest[nMacroEnd]))
        {
            ++nMacroEnd;
        }
        if (nMacro == std::string::npos || nMacroEnd == nMacro || !IsNameStart(strRest[nMacro]))
        {
            FailAt(strWhere, "#define needs a name");
        }
        const std::string strMacro = strRest.substr(nMacro, nMacroEnd - nMacro);
        if (nMacroEnd < strRest.size() && strRest[nMacroEnd] == '(')
        {
            if (bHeader)
            {
                return; // function-like macros of headers are C++'s business, not the script's
            }
            FailAt(strWhere, "#define of a macro with parameters is not supported");
        }
        std::vector<Token> body;
        Tokenize(
            strRest.substr(nMacroEnd), strSource, nLine, bHeader,
            [&](const Token& token) { body.push_back(token); },
            [&](const std::string&, int) { FailAt(strWhere, "a directive inside #define"); });
        m_macros[strMacro] = std::move(body);
    }
    else if (strName == "undef")
    {
        size_t nMacro = strRest.find_first_not_of(" \t");
        size_t nMacroEnd = strRest.find_first_of(" \t", nMacro);
        if (nMacro != std::string::npos)
        {
            m_macros.erase(
                strRest.substr(nMacro, nMacroEnd == std::string::npos ? nMacroEnd : nMacroEnd - nMacro));
        }
    }
    else if (strName == "include")
    {
        size_t nOpen = strRest.find('"');
        size_t nClose = nOpen == std::string::npos ? nOpen : strRest.find('"', nOpen + 1);
        if (nClose == std::string::npos)
        {
            FailAt(strWhere, "#include takes a file name in double quotes");
        }
        if (nDepth >= kMaxIncludeDepth)
        {
            FailAt(strWhere, "#include nests too deep");
        }
        const std::string strFile = strRest.substr(nOpen + 1, nClose - nOpen - 1);
        std::vector<std::string> candidates{FolderOf(strSource) + "/" + strFile};
        for (const std::string& strFolder : m_includeFolders)
        {
            candidates.push_back(strFolder + "/" + strFile);
        }
        for (const std::string& strCandidate : candidates)
        {
            if (std::filesystem::is_regular_file(strCandidate))
            {
                m_includes.push_back(strCandidate);
                Read(ReadFile(strCandidate), strCandidate, true, nDepth + 1);
                return;
            }
        }
        FailAt(strWhere, "cannot find the included file " + strFile);
    }
    else if (strName == "pragma")
    {
        // #pragma once and the like: nothing to do for a script.
    }
    else if (!bHeader)
    {
        FailAt(strWhere, "#" + strName + " is not supported in a resource script");
    }
    // Conditionals and the rest in a header are passed over: its #define lines are all that count.
}

void CScriptReader::Emit(const Token& token, std::set<std::string>& expanding)
{
    if (token.kind == TokenKind::Name && !expanding.count(token.strText))
    {
        auto it = m_macros.find(token.strText);
        if (it != m_macros.end())
        {
            if (expanding.size() >= kMaxExpansionDepth)
            {
                FailAt(token.strWhere, "macros nest too deep at " + token.strText);
            }
            expanding.insert(token.strText);
            for (Token part : it->second)
            {
                part.strWhere = token.strWhere;
                Emit(part, expanding);
            }
            expanding.erase(token.strText);
            return;
        }
        if (const char* pszString = PredefinedString(token.strText))
        {
            Token string = token;
            string.kind = TokenKind::String;
            string.strValue = Utf8ToUtf16(pszString);
            m_tokens.push_back(string);
            return;
        }
    }
    m_tokens.push_back(token);
}

Token CScriptReader::Next()
{
    Token token = m_tokens[m_nNext];
    if (m_nNext + 1 < m_tokens.size())
    {
        ++m_nNext;
    }
    return token;
}

bool CScriptReader::NextIsWord(const char* pszKeyword) const
{
    const Token& token = Peek();
    if (token.kind == TokenKind::Punct)
    {
        return (token.strText == "{" && SameIgnoringCase(pszKeyword, "BEGIN")) ||
               (token.strText == "}" && SameIgnoringCase(pszKeyword, "END"));
    }
    return token.kind == TokenKind::Name && SameIgnoringCase(token.strText, pszKeyword);
}

bool CScriptReader::TakeWord(const char* pszKeyword)
{
    if (!NextIsWord(pszKeyword))
    {
        return false;
    }
    Next();
    return true;
}

void CScriptReader::ExpectWord(const char* pszKeyword)
{
    if (!TakeWord(pszKeyword))
    {
        Fail(std::string("expected ") + pszKeyword);
    }
}

bool CScriptReader::NextIsPunct(char ch) const
{
    return Peek().kind == TokenKind::Punct && Peek().strText[0] == ch;
}

bool CScriptReader::TakePunct(char ch)
{
    if (!NextIsPunct(ch))
    {
        return false;
    }
    Next();
    return true;
}

void CScriptReader::ExpectPunct(char ch, const char* pszWhat)
{
    if (!TakePunct(ch))
    {
        Fail(std::string("expected '") + ch + "' " + pszWhat);
    }
}

void CScriptReader::Fail(const Token& token, const std::string& strMessage) const
{
    FailAt(token.strWhere, strMessage);
}

int64_t CScriptReader::Expression()
{
    return Or();
}

int64_t CScriptReader::Expression(int64_t nMin, int64_t nMax, const char* pszWhat)
{
    const Token start = Peek();
    int64_t nValue = Expression();
    if (nValue < nMin || nValue > nMax)
    {
        Fail(start, std::string(pszWhat) + " " + std::to_string(nValue) + " is not between " +
                        std::to_string(nMin) + " and " + std::to_string(nMax));
    }
    return nValue;
}

uint32_t CScriptReader::Style(uint32_t nBase, const char* pszWhat)
{
    do
    {
        const bool bNot = TakeWord("NOT");
        const Token start = Peek();
        int64_t nTerm = And();
        if (nTerm < -0x80000000ll || nTerm > 0xFFFFFFFFll)
        {
            Fail(start, std::string(pszWhat) + " does not fit in 32 bits");
        }
        const uint32_t nBits = static_cast<uint32_t>(nTerm);
        nBase = bNot ? nBase & ~nBits : nBase | nBits;
    } while (TakePunct('|'));
    return nBase;
}

std::u16string CScriptReader::String(const char* pszWhat)
{
    if (Peek().kind != TokenKind::String)
    {
        Fail(std::string("expected ") + pszWhat + " in double quotes");
    }
    return Next().strValue;
}

int64_t CScriptReader::Or()
{
    int64_t nValue = And();
    while (TakePunct('|'))
    {
        nValue |= And();
    }
    return nValue;
}

int64_t CScriptReader::And()
{
    int64_t nValue = Sum();
    while (TakePunct('&'))
    {
        nValue &= Sum();
    }
    return nValue;
}

int64_t CScriptReader::Sum()
{
    int64_t nValue = Unary();
    for (;;)
    {
        if (TakePunct('+'))
        {
            nValue += Unary();
        }
        else if (TakePunct('-'))
        {
            nValue -= Unary();
        }
        else
        {
            return nValue;
        }
    }
}

int64_t CScriptReader::Unary()
{
    if (TakePunct('-'))
    {
        return -Unary();
    }
    if (TakePunct('~'))
    {
        // The complement of a 32-bit value, as the values of a script are.
        return static_cast<int64_t>(~static_cast<uint32_t>(Unary()));
    }
    if (TakePunct('+'))
    {
        return Unary();
    }
    return Primary();
}

int64_t CScriptReader::Primary()
{
    const Token token = Peek();
    switch (token.kind)
    {
        case TokenKind::Number: Next(); return token.nValue;
        case TokenKind::Name:
        {
            std::optional<int64_t> value = PredefinedNumber(token.strText);
            if (!value)
            {
                Fail(token, "unknown name " + token.strText);
            }
            Next();
            return *value;
        }
        case TokenKind::Punct:
            if (token.strText == "(")
            {
                Next();
                int64_t nValue = Or();
                ExpectPunct(')', "to close the parenthesis");
                return nValue;
            }
            break;
        default: break;
    }
    Fail(token, token.kind == TokenKind::End ? "expected a number at the end" : "expected a number");
}
} // namespace rescomp
