#include "codegen/Escaping.h"

#include "platform/base/UnitScan.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace
{

// An escaping rule: the sequence that stands for ch, written into pBuffer when it has to be built, or an
// empty view when ch stands for itself.
typedef std::u16string_view (*ESCAPE_RULE)(WCHAR ch, WCHAR* pBuffer);

const std::size_t kEscapeBufferSize = 8;

const std::size_t kAsciiCount = 128;

// Which ASCII characters a rule leaves as they are, worked out from the rule itself when the program is
// compiled, so that scanning a value costs one table look-up per character.
template <ESCAPE_RULE Rule> constexpr std::array<bool, kAsciiCount> PlainAscii()
{
    std::array<bool, kAsciiCount> plain{};
    for (std::size_t ch = 0; ch < kAsciiCount; ++ch)
    {
        WCHAR buffer[kEscapeBufferSize] = {};
        plain[ch] = Rule(static_cast<WCHAR>(ch), buffer).empty();
    }
    return plain;
}

// The longest sequence any rule writes for one character (\u2028 in JavaScript).
const std::size_t kMaxEscapeLength = 6;

// Writes the value a piece at a time straight into the sink, each character as it is or as its escape.
template <ESCAPE_RULE Rule> void AppendEscaped(CTextSink& out, std::u16string_view value)
{
    static constexpr std::array<bool, kAsciiCount> kPlain = PlainAscii<Rule>();
    const std::size_t kPieceLength = CTextSink::kMaxDirectLength / kMaxEscapeLength;
    WCHAR buffer[kEscapeBufferSize];
    while (!value.empty())
    {
        const std::size_t nPiece = std::min(value.size(), kPieceLength);
        WCHAR* p = out.BeginDirect(nPiece * kMaxEscapeLength);
        for (std::size_t i = 0; i < nPiece; ++i)
        {
            const WCHAR ch = value[i];
            if (ch < kAsciiCount && kPlain[ch])
            {
                *p++ = ch;
                continue;
            }
            const std::u16string_view escape = Rule(ch, buffer);
            if (escape.empty())
            {
                *p++ = ch;
                continue;
            }
            for (WCHAR c : escape)
                *p++ = c;
        }
        out.EndDirect(p);
        value.remove_prefix(nPiece);
    }
}

// The prefix, the low byte of ch as two upper-case hexadecimal digits, then the suffix.
constexpr std::u16string_view HexEscape(std::u16string_view prefix, WCHAR ch, std::u16string_view suffix,
                                        WCHAR* pBuffer)
{
    const std::u16string_view digits = u"0123456789ABCDEF";
    std::size_t n = 0;
    for (WCHAR c : prefix)
        pBuffer[n++] = c;
    pBuffer[n++] = digits[(ch >> 4) & 0xF];
    pBuffer[n++] = digits[ch & 0xF];
    for (WCHAR c : suffix)
        pBuffer[n++] = c;
    return std::u16string_view(pBuffer, n);
}

constexpr std::u16string_view JsRule(WCHAR ch, WCHAR* pBuffer)
{
    switch (ch)
    {
        case u'\\': return u"\\\\";
        case u'\'': return u"\\'";
        case u'\n': return u"\\n";
        case u'\r': return u"\\r";
        case u'<': return u"\\x3C";
        case u'\u2028': return u"\\u2028";
        case u'\u2029': return u"\\u2029";
        default:
            // Other control characters are legal in a string literal, but the HTML parser replaces a
            // NUL and the page's encoder may mangle the rest.
            if (ch < 0x20 && ch != u'\t')
                return HexEscape(u"\\x", ch, u"", pBuffer);
            return {};
    }
}

constexpr std::u16string_view PhpSingleQuotedRule(WCHAR ch, WCHAR*)
{
    switch (ch)
    {
        case u'\\': return u"\\\\";
        case u'\'': return u"\\'";
        default: return {};
    }
}

constexpr std::u16string_view PhpDoubleQuotedRule(WCHAR ch, WCHAR*)
{
    switch (ch)
    {
        case u'\\': return u"\\\\";
        case u'"': return u"\\\"";
        case u'$': return u"\\$";
        default: return {};
    }
}

constexpr std::u16string_view CssRule(WCHAR ch, WCHAR* pBuffer)
{
    switch (ch)
    {
        case u'\\': return u"\\\\";
        case u'\'': return u"\\'";
        // A hexadecimal escape ends at the blank after it, so the next character is never read as a digit.
        case u'<': return u"\\3C ";
        default:
            if (ch < 0x20 || ch == 0x7F)
                return HexEscape(u"\\", ch, u" ", pBuffer);
            return {};
    }
}

constexpr std::u16string_view SqlIdentifierRule(WCHAR ch, WCHAR*)
{
    return ch == u'`' ? u"``" : std::u16string_view();
}

// Whether a rule leaves every unit from chFirst to chLast but the ones listed as it is, so that a scan for
// the others finds every unit it might change.
template <ESCAPE_RULE Rule, WCHAR chFirst, WCHAR chLast, WCHAR... Special> constexpr bool LeavesTheRestPlain()
{
    for (unsigned ch = chFirst; ch <= chLast; ++ch)
    {
        WCHAR buffer[kEscapeBufferSize] = {};
        if (((ch != Special) && ...) && !Rule(static_cast<WCHAR>(ch), buffer).empty())
            return false;
    }
    return true;
}

// As AppendEscaped, for values that are long runs of plain characters: each run is scanned and copied in
// one pass; only the units outside [chFirst, chLast] and the ones listed go through the rule.
template <ESCAPE_RULE Rule, WCHAR chFirst, WCHAR chLast, WCHAR... Special>
void AppendEscapedRuns(CTextSink& out, std::u16string_view value)
{
    static_assert(LeavesTheRestPlain<Rule, chFirst, chLast, Special...>(), "the scan passes over escapes");
    const std::size_t kPieceLength = CTextSink::kMaxDirectLength / kMaxEscapeLength;
    WCHAR buffer[kEscapeBufferSize];
    const WCHAR* p = value.data();
    const WCHAR* const pEnd = p + value.size();
    while (p < pEnd)
    {
        const WCHAR* const pPieceEnd =
            p + std::min<std::size_t>(static_cast<std::size_t>(pEnd - p), kPieceLength);
        WCHAR* pOut = out.BeginDirect(static_cast<std::size_t>(pPieceEnd - p) * kMaxEscapeLength);
        while (p < pPieceEnd)
        {
            const WCHAR* const pSpecial = CopyUntilOutside(p, pPieceEnd, pOut, chFirst, chLast, Special...);
            pOut += pSpecial - p;
            p = pSpecial;
            if (p == pPieceEnd)
                break;
            const std::u16string_view escape = Rule(*p++, buffer);
            if (escape.empty())
                *pOut++ = p[-1];
            for (WCHAR c : escape)
                *pOut++ = c;
        }
        out.EndDirect(pOut);
    }
}

} // namespace

// Event names and dates are written by the thousand; they are mostly printable ASCII.
void AppendJsString(CTextSink& out, std::u16string_view value)
{
    AppendEscapedRuns<JsRule, 0x20, 0x7F, u'\\', u'\'', u'<'>(out, value);
}

void AppendPhpSingleQuoted(CTextSink& out, std::u16string_view value)
{
    AppendEscaped<PhpSingleQuotedRule>(out, value);
}

void AppendPhpDoubleQuoted(CTextSink& out, std::u16string_view value)
{
    AppendEscaped<PhpDoubleQuotedRule>(out, value);
}

void AppendCssString(CTextSink& out, std::u16string_view value)
{
    AppendEscaped<CssRule>(out, value);
}

void AppendSqlIdentifier(CTextSink& out, std::u16string_view value)
{
    AppendEscaped<SqlIdentifierRule>(out, value);
}
