// The formatter behind CString::Format and AppendFormat.
#include "platform/base/FormatArg.h"

#include "platform/base/String.h"
#include "platform/base/TextConversion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace
{
// Widths and precisions above this make the directive invalid: a format must not be able to ask for
// gigabytes of padding.
const int kMaxWidth = 1 << 16;

// What one directive asked for, filled in by Directive and ParseLength and then only read by the
// conversion methods. The defaults describe a bare "%d".
struct COptions
{
    bool bLeft = false, bPlus = false, bSpace = false, bAlt = false, bZero = false;
    int nWidth = 0;
    int nPrecision = -1; // -1: none given
    int nBits = 32;      // integer size from the length modifier
};

// Walks a format string once, appending to m_out. Run splits the text from the directives,
// Directive parses one into COptions, and a method per conversion family takes its argument and
// passes the result to Emit. A false result makes Run copy the directive as written, so a
// conversion method must report failure before it has written anything. m_out, the format and the
// arguments must outlive the formatter.
class CFormatter
{
public:
    CFormatter(std::u16string& out, const CFormatArg* pArgs, std::size_t nArgs)
        : m_out(out), m_pArgs(pArgs), m_nArgs(nArgs)
    {
    }

    // Plain text is copied in whole runs and each '%' goes to Directive. A lone '%' at the end of
    // the format is copied as it stands: p then rests on the terminator and is not moved past it,
    // which is what ends the loop.
    void Run(LPCWSTR p)
    {
        while (*p != 0)
        {
            if (*p != u'%')
            {
                LPCWSTR pRun = p;
                while (*p != 0 && *p != u'%')
                    ++p;
                m_out.append(pRun, static_cast<std::size_t>(p - pRun));
                continue;
            }
            LPCWSTR pStart = p++;
            bool bDone = Directive(p);
            // p is on the character that ended the directive (or on the terminator).
            if (*p != 0)
                ++p;
            // The copy runs from the '%' through the character p stopped on. If Digits gave up in
            // the middle of a long number, the rest of that number follows as plain text on the
            // next pass, so the output still reads as the format did.
            if (!bDone)
                m_out.append(pStart, static_cast<std::size_t>(p - pStart));
        }
    }

private:
    // Hands out the arguments strictly left to right, with '*' values taking their turn before the
    // value they apply to. Gives null once the list is used up, which every caller has to check.
    const CFormatArg* NextArg() { return m_nNext < m_nArgs ? &m_pArgs[m_nNext++] : nullptr; }

    // Decides which union member may be read: IntegerBits is valid only after this has returned
    // true.
    static bool IsInteger(const CFormatArg* pArg)
    {
        return pArg->m_kind == CFormatArg::kindSigned || pArg->m_kind == CFormatArg::kindUnsigned;
    }
    // A signed value is widened to its 64-bit two's complement pattern, so -1 becomes sixty-four
    // one bits. Integer cuts it down to size later.
    static std::uint64_t IntegerBits(const CFormatArg* pArg)
    {
        return pArg->m_kind == CFormatArg::kindSigned ? static_cast<std::uint64_t>(pArg->m_nSigned)
                                                      : pArg->m_nUnsigned;
    }

    // A width or precision given as '*'; false when there is no integer argument for it.
    bool StarValue(int& nValue)
    {
        const CFormatArg* pArg = NextArg();
        if (pArg == nullptr || !IsInteger(pArg))
            return false;
        long long n = pArg->m_kind == CFormatArg::kindSigned ? pArg->m_nSigned
                                                             : static_cast<long long>(pArg->m_nUnsigned);
        // The bound on both sides also makes it harmless for Directive to negate a negative width.
        if (n > kMaxWidth || n < -kMaxWidth)
            return false;
        nValue = static_cast<int>(n);
        return true;
    }

    // Reads an unsigned decimal number and succeeds with 0 when there are no digits, which is how
    // "%d" gets width 0 and "%.f" gets precision 0. The limit is tested after each digit, so
    // nValue stays below 655370 and cannot overflow an int.
    static bool Digits(LPCWSTR& p, int& nValue)
    {
        nValue = 0;
        while (*p >= u'0' && *p <= u'9')
        {
            nValue = nValue * 10 + (*p++ - u'0');
            if (nValue > kMaxWidth)
                return false;
        }
        return true;
    }

    // Parses and formats one directive after its '%'; p is left on the conversion character.
    // Returns false when the directive is to be copied as written.
    bool Directive(LPCWSTR& p)
    {
        COptions opts;
        // Flags may come in any order and may repeat. Because '0' is taken here, "%05d" yields the
        // zero flag and then width 5, and a width read by Digits cannot start with a zero.
        for (;; ++p)
        {
            if (*p == u'-')
                opts.bLeft = true;
            else if (*p == u'+')
                opts.bPlus = true;
            else if (*p == u' ')
                opts.bSpace = true;
            else if (*p == u'#')
                opts.bAlt = true;
            else if (*p == u'0')
                opts.bZero = true;
            else
                break;
        }
        if (*p == u'*')
        {
            ++p;
            if (!StarValue(opts.nWidth))
                return false;
            // A negative '*' width means left alignment, as in C: -8 gives bLeft and a width of 8.
            if (opts.nWidth < 0)
            {
                opts.bLeft = true;
                opts.nWidth = -opts.nWidth;
            }
        }
        else if (!Digits(p, opts.nWidth))
        {
            return false;
        }
        if (*p == u'.')
        {
            ++p;
            if (*p == u'*')
            {
                ++p;
                if (!StarValue(opts.nPrecision))
                    return false;
                // A negative '*' precision counts as none given, so the conversion falls back to
                // its default.
                if (opts.nPrecision < 0)
                    opts.nPrecision = -1;
            }
            else if (!Digits(p, opts.nPrecision))
            {
                return false;
            }
        }
        ParseLength(p, opts);

        WCHAR chConv = *p;
        // Unknown characters are refused without taking an argument, so the directives after them
        // still meet the arguments meant for them.
        switch (chConv)
        {
            case u'd':
            case u'i':
            case u'u':
            case u'o':
            case u'x':
            case u'X': return Integer(opts, chConv);
            case u'c':
            case u'C': return Char(opts);
            case u's':
            case u'S': return String(opts);
            case u'f':
            case u'F':
            case u'e':
            case u'E':
            case u'g':
            case u'G':
            case u'a':
            case u'A': return Float(opts, chConv);
            case u'p': return Pointer(opts);
            // Takes its argument to keep later directives in step, but stores nothing through it
            // and writes nothing.
            case u'n': return NextArg() != nullptr;
            // Flags, width and precision are parsed but ignored here, so "%5%" gives a single "%".
            case u'%': m_out += u'%'; return true;
            default: return false;
        }
    }

    // Moves p past the length modifier and records the integer size. Only Integer reads nBits; the
    // other conversions go by the kind stored in the argument, so "%ls" and "%hs" behave like
    // "%s".
    static void ParseLength(LPCWSTR& p, COptions& opts)
    {
        switch (*p)
        {
            case u'h':
                ++p;
                opts.nBits = 16;
                if (*p == u'h')
                {
                    ++p;
                    opts.nBits = 8;
                }
                break;
            case u'l':
                ++p;
                opts.nBits = 32; // long is 32 bits on Windows
                if (*p == u'l')
                {
                    ++p;
                    opts.nBits = 64;
                }
                break;
            case u'w':
            case u'L': ++p; break;
            case u'z':
            case u'j':
            case u't':
                ++p;
                opts.nBits = 64;
                break;
            case u'I':
                ++p;
                // Reading p[1] is within bounds because p[0] has already been found to be a digit
                // and not the terminator.
                if (p[0] == u'6' && p[1] == u'4')
                {
                    p += 2;
                    opts.nBits = 64;
                }
                else if (p[0] == u'3' && p[1] == u'2')
                {
                    p += 2;
                    opts.nBits = 32;
                }
                else
                {
                    opts.nBits = 64; // pointer-sized
                }
                break;
            default: break;
        }
    }

    // Writes prefix and body into the output with the width's padding.
    void Emit(const COptions& opts, std::u16string_view prefix, std::u16string_view body, bool bZeroPad)
    {
        std::size_t nLength = prefix.size() + body.size();
        std::size_t nPad = opts.nWidth > 0 && static_cast<std::size_t>(opts.nWidth) > nLength
                               ? static_cast<std::size_t>(opts.nWidth) - nLength
                               : 0;
        // Left alignment wins over zero padding, since zeros after a number would change its
        // value. With zero padding the zeros go between prefix and body: -42 under "%06d" has
        // prefix "-" and body "42", so nPad is 3 and the result is "-00042".
        if (opts.bLeft)
        {
            m_out.append(prefix);
            m_out.append(body);
            m_out.append(nPad, u' ');
        }
        else if (bZeroPad)
        {
            m_out.append(prefix);
            m_out.append(nPad, u'0');
            m_out.append(body);
        }
        else
        {
            m_out.append(nPad, u' ');
            m_out.append(prefix);
            m_out.append(body);
        }
    }

    // Builds the digits by hand from a 64-bit magnitude, keeping the sign or "0x" apart as a
    // prefix so that Emit can put zeros after it. A pointer is accepted for the unsigned
    // conversions only.
    bool Integer(const COptions& opts, WCHAR chConv)
    {
        const CFormatArg* pArg = NextArg();
        if (pArg == nullptr)
            return false;
        bool bSigned = (chConv == u'd' || chConv == u'i');
        std::uint64_t nBits;
        if (IsInteger(pArg))
            nBits = IntegerBits(pArg);
        else if (pArg->m_kind == CFormatArg::kindPointer && !bSigned)
            nBits = reinterpret_cast<std::uintptr_t>(pArg->m_pValue);
        else
            return Mismatch();

        // Reduce to the size the length modifier names, as the callee of C varargs would see it.
        if (opts.nBits < 64)
        {
            // With "%hd" and 65535 the mask is 0xFFFF and bit 15 is set, so the upper bits are
            // filled in and the value becomes -1. Without a length modifier the size is 32 bits,
            // so a 64-bit argument needs "ll", "I64" or the like to show its upper half. The test
            // for 64 avoids a shift by the full width, which is undefined.
            std::uint64_t nMask = (std::uint64_t(1) << opts.nBits) - 1;
            nBits &= nMask;
            if (bSigned && (nBits >> (opts.nBits - 1)) != 0)
                nBits |= ~nMask;
        }
        bool bNegative = bSigned && static_cast<std::int64_t>(nBits) < 0;
        // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose
        // magnitude 2^63 does not fit a signed type.
        std::uint64_t nMagnitude = bNegative ? ~nBits + 1 : nBits;

        unsigned nBase = (chConv == u'o') ? 8 : (chConv == u'x' || chConv == u'X') ? 16 : 10;
        const char* pDigits = (chConv == u'X') ? "0123456789ABCDEF" : "0123456789abcdef";
        // The longest case is a 64-bit value in octal, which takes 22 digits. They are produced
        // lowest first and reversed when copied into body.
        char16_t digits[24];
        std::size_t nDigits = 0;
        for (std::uint64_t n = nMagnitude; n != 0; n /= nBase)
            digits[nDigits++] = static_cast<char16_t>(pDigits[n % nBase]);
        std::u16string body;
        // Precision is the least number of digits, 1 by default. Zero produces no digits in the
        // loop, so it prints as "0" by default and as nothing under "%.0d".
        std::size_t nMin = opts.nPrecision >= 0 ? static_cast<std::size_t>(opts.nPrecision) : 1;
        if (nMin > nDigits)
            body.append(nMin - nDigits, u'0');
        for (std::size_t i = nDigits; i > 0; --i)
            body += digits[i - 1];
        // The octal '#' form adds a zero only when the body does not already start with one, so 8
        // gives "010" and "%#.3o" of 8 stays "010".
        if (chConv == u'o' && opts.bAlt && (body.empty() || body[0] != u'0'))
            body.insert(body.begin(), u'0');

        std::u16string_view prefix;
        if (bNegative)
            prefix = u"-";
        else if (bSigned && opts.bPlus)
            prefix = u"+";
        else if (bSigned && opts.bSpace)
            prefix = u" ";
        else if (opts.bAlt && nMagnitude != 0 && chConv == u'x')
            prefix = u"0x";
        else if (opts.bAlt && nMagnitude != 0 && chConv == u'X')
            prefix = u"0X";
        // An explicit precision switches the zero flag off, as in C: 5 under "%08.3d" gives "005"
        // after five spaces.
        Emit(opts, prefix, body, opts.bZero && !opts.bLeft && opts.nPrecision < 0);
        return Done();
    }

    bool Char(const COptions& opts)
    {
        const CFormatArg* pArg = NextArg();
        if (pArg == nullptr || !IsInteger(pArg))
            return false;
        // Keeps the low 16 bits as one UTF-16 unit. A value of 0 is written too, as a real
        // character in the output.
        char16_t ch = static_cast<char16_t>(IntegerBits(pArg));
        Emit(opts, {}, std::u16string_view(&ch, 1), false);
        return Done();
    }

    // The argument's own kind decides how the text is read, so 's' and 'S' are the same and either
    // accepts wide or narrow text. Narrow text is converted from UTF-8.
    bool String(const COptions& opts)
    {
        const CFormatArg* pArg = NextArg();
        if (pArg == nullptr)
            return false;
        // Owns the converted text that the view refers to, so it has to live until Emit has copied
        // it.
        std::u16string converted;
        std::u16string_view text;
        if (pArg->m_kind == CFormatArg::kindWideString && !pArg->m_bNull)
        {
            text = pArg->m_wide;
        }
        else if (pArg->m_kind == CFormatArg::kindNarrowString && !pArg->m_bNull)
        {
            converted = Utf8ToUtf16(pArg->m_narrow);
            text = converted;
        }
        else if (pArg->m_bNull || (pArg->m_kind == CFormatArg::kindPointer && pArg->m_pValue == nullptr))
        {
            // Covers null string pointers of both widths as well as a literal nullptr, which
            // arrives as kindPointer. A non-null pointer is a mismatch, because nothing tells what
            // it points to.
            text = u"(null)";
        }
        else
        {
            return Mismatch();
        }
        // Precision cuts the text, counted in UTF-16 units after any conversion. "(null)" is cut
        // as well: "%.3s" gives "(nu".
        if (opts.nPrecision >= 0 && text.size() > static_cast<std::size_t>(opts.nPrecision))
            text = text.substr(0, static_cast<std::size_t>(opts.nPrecision));
        Emit(opts, {}, text, false);
        return Done();
    }

    // Lets std::to_chars write the absolute value into a byte buffer, then adds the sign, the '#'
    // point and upper case itself. Integer arguments are accepted and converted to double.
    bool Float(const COptions& opts, WCHAR chConv)
    {
        const CFormatArg* pArg = NextArg();
        if (pArg == nullptr)
            return false;
        double d;
        if (pArg->m_kind == CFormatArg::kindFloat)
            d = pArg->m_dValue;
        else if (pArg->m_kind == CFormatArg::kindSigned)
            d = static_cast<double>(pArg->m_nSigned);
        else if (pArg->m_kind == CFormatArg::kindUnsigned)
            d = static_cast<double>(pArg->m_nUnsigned);
        else
            return Mismatch();

        WCHAR chLower = (chConv >= u'A' && chConv <= u'Z') ? static_cast<WCHAR>(chConv + 32) : chConv;
        // The default precision is 6, except for hex, where -1 selects the call without a
        // precision and so the shortest exact form.
        int nPrecision = opts.nPrecision >= 0 ? opts.nPrecision : (chLower == u'a' ? -1 : 6);
        // signbit also sees the sign of negative zero, which a comparison with 0 would miss:
        // "%.1f" of -0.0 gives "-0.0".
        bool bNegative = std::signbit(d);
        double dAbs = std::fabs(d);
        // The largest double has 309 digits before the point in fixed form, so 400 leaves room for
        // those, the point and an exponent. The requested decimals are added on top.
        std::string text(static_cast<std::size_t>(400 + (nPrecision > 0 ? nPrecision : 0)), '\0');
        char* pBegin = text.data();
        char* pEnd = pBegin + text.size();
        std::to_chars_result r;
        std::chars_format fmt = chLower == u'f'   ? std::chars_format::fixed
                                : chLower == u'e' ? std::chars_format::scientific
                                : chLower == u'g' ? std::chars_format::general
                                                  : std::chars_format::hex;
        if (std::isnan(d))
            r = {std::copy_n("nan", 3, pBegin), std::errc()};
        else if (nPrecision < 0)
            r = std::to_chars(pBegin, pEnd, dAbs, fmt);
        else
            r = std::to_chars(pBegin, pEnd, dAbs, fmt, nPrecision);
        if (r.ec != std::errc())
            return false;
        text.resize(static_cast<std::size_t>(r.ptr - pBegin));
        if (opts.bAlt && (chLower == u'f' || chLower == u'e') && std::isfinite(d) &&
            text.find('.') == std::string::npos)
        {
            // The point belongs before the exponent if there is one: "%#.0e" of 3 turns "3e+00"
            // into "3.e+00", and "%#.0f" turns "3" into "3.".
            std::size_t nExp = text.find('e');
            text.insert(nExp == std::string::npos ? text.size() : nExp, 1, '.');
        }

        std::u16string prefix;
        if (bNegative && !std::isnan(d))
            prefix = u"-";
        else if (opts.bPlus)
            prefix = u"+";
        else if (opts.bSpace)
            prefix = u" ";
        // std::to_chars leaves "0x" out of its hex form. As part of the prefix it stays ahead of
        // any zero padding.
        if (chLower == u'a')
            prefix += u"0x";
        std::u16string body(text.begin(), text.end());
        // Upper case is applied after formatting and covers the digits, the exponent letter and
        // the "0x": "1e+10" becomes "1E+10".
        if (chConv != chLower)
        {
            for (char16_t& ch : body)
                ch = (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - 32) : ch;
            for (char16_t& ch : prefix)
                ch = (ch == u'x') ? u'X' : ch;
        }
        // Infinity and NaN are padded with spaces even under the zero flag, as zeros in front of
        // "inf" would make no sense.
        Emit(opts, prefix, body, opts.bZero && !opts.bLeft && std::isfinite(d));
        return Done();
    }

    // Writes a fixed 16 upper-case hex digits without "0x", filled from the lowest four bits
    // backwards. Of the options only the width and left alignment matter.
    bool Pointer(const COptions& opts)
    {
        const CFormatArg* pArg = NextArg();
        if (pArg == nullptr || (pArg->m_kind != CFormatArg::kindPointer && !IsInteger(pArg)))
            return false;
        std::uint64_t n = pArg->m_kind == CFormatArg::kindPointer
                              ? reinterpret_cast<std::uintptr_t>(pArg->m_pValue)
                              : IntegerBits(pArg);
        char16_t body[16];
        for (int i = 15; i >= 0; --i, n >>= 4)
            body[i] = static_cast<char16_t>("0123456789ABCDEF"[n & 0xF]);
        Emit(opts, {}, std::u16string_view(body, 16), false);
        return Done();
    }

    // The argument was consumed; the directive is copied as written.
    static bool Mismatch() { return false; }
    static bool Done() { return true; }

    std::u16string& m_out;
    const CFormatArg* m_pArgs;
    std::size_t m_nArgs;
    // Index of the next unused argument. It only moves forward, also when the argument turns out
    // not to fit, so one bad directive does not shift the arguments of those after it.
    std::size_t m_nNext = 0;
};
} // namespace

// A null format counts as empty: the text is cleared when replacing and left alone when appending.
// strOut changes only after all formatting is done, so an exception on the way leaves it as it
// was.
void AfxFormat(CString& strOut, bool bAppend, LPCWSTR pszFormat, const CFormatArg* pArgs, std::size_t nArgs)
{
    // Formatting goes into a separate string: an argument may be strOut itself.
    std::u16string out;
    if (pszFormat != nullptr)
    {
        CFormatter formatter(out, pArgs, nArgs);
        formatter.Run(pszFormat);
    }
    if (bAppend)
        strOut += std::u16string_view(out);
    else
        strOut = CString(std::move(out));
}
