// The tokens of a resource script (the RC-like text of a dialog), with the small preprocessor such scripts
// use:
//
//     #include "ui/Resource.h"      a header of the module, looked up beside the script and then in the
//                                   include folders; only its #define lines count, as rc reads headers
//     #define IDC_NAME 5075         an object-like macro; its tokens replace the name wherever it stands
//     // comment, /* comment */
//
// Names that are not macros are the predefined Windows names (WS_CHILD, IDOK, ...; see StyleNames.h) when
// they stand in an expression, or keywords of the script. Keywords match ignoring case; `{` and `}` may stand
// for BEGIN and END. Strings are UTF-8 in double quotes with the C escapes \n \t \r \a \\ \" \0 and \xHHHH,
// and "" for a quote inside, as rc writes them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace rescomp
{
enum class TokenKind
{
    End,
    Number,
    String,
    Name,
    Punct
};

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string strText;     // a name or a punctuation character
    std::u16string strValue; // a string's text
    int64_t nValue = 0;      // a number's value
    std::string strWhere;    // "file:line", where the token was written (for a macro: where it was used)
};

class CScriptReader
{
public:
    // Reads strText, the contents of strSource. Throws std::runtime_error("file:line: ...") for a malformed
    // token or directive, or an included file that cannot be read.
    CScriptReader(const std::string& strText, const std::string& strSource,
                  const std::vector<std::string>& includeFolders);

    const Token& Peek() const { return m_tokens[m_nNext]; }
    Token Next();
    bool AtEnd() const { return Peek().kind == TokenKind::End; }

    // TRUE when the next token is the keyword (a name matching ignoring case, or the brace that BEGIN and
    // END stand for); Take... also consumes it, Expect... fails when it is not there.
    bool NextIsWord(const char* pszKeyword) const;
    bool TakeWord(const char* pszKeyword);
    void ExpectWord(const char* pszKeyword);
    bool NextIsPunct(char ch) const;
    bool TakePunct(char ch);
    void ExpectPunct(char ch, const char* pszWhat);

    // An integer expression: numbers, names, ( ), unary - and ~, + -, &, |, with C's precedence.
    int64_t Expression();
    // An expression whose value lies between nMin and nMax; pszWhat names it in the error.
    int64_t Expression(int64_t nMin, int64_t nMax, const char* pszWhat);
    // A style: terms joined by |, each ORed into nBase or, written NOT term, cleared from it.
    uint32_t Style(uint32_t nBase, const char* pszWhat);
    std::u16string String(const char* pszWhat);

    [[noreturn]] void Fail(const Token& token, const std::string& strMessage) const;
    [[noreturn]] void Fail(const std::string& strMessage) const { Fail(Peek(), strMessage); }

    // Every file the script included, for the build's dependencies.
    const std::vector<std::string>& Includes() const { return m_includes; }

private:
    void Read(const std::string& strText, const std::string& strSource, bool bHeader, int nDepth);
    void Directive(const std::string& strLine, const std::string& strSource, int nLine, bool bHeader,
                   int nDepth);
    void Emit(const Token& token, std::set<std::string>& expanding);
    int64_t Or();
    int64_t And();
    int64_t Sum();
    int64_t Unary();
    int64_t Primary();

    std::vector<Token> m_tokens;
    size_t m_nNext = 0;
    std::map<std::string, std::vector<Token>> m_macros;
    std::vector<std::string> m_includeFolders;
    std::vector<std::string> m_includes;
};

// "a" and "A" alike; for keywords and class names.
bool SameIgnoringCase(const std::string& a, const std::string& b);
} // namespace rescomp
