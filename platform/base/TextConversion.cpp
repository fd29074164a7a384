#include "platform/base/TextConversion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
const char16_t kReplacement = 0xFFFD;

// The 32 code points of bytes 80 to 9F; the five undefined bytes stand for themselves.
const char16_t g_cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The length of the well-formed UTF-8 sequence at p (of n bytes) and its code point; 0 when the bytes
// there are ill-formed, with nBad set to the length of the maximal ill-formed prefix to replace.
std::size_t DecodeUtf8(const unsigned char* p, std::size_t n, char32_t& cp, std::size_t& nBad)
{
    unsigned char b0 = p[0];
    if (b0 < 0x80)
    {
        cp = b0;
        return 1;
    }
    std::size_t nNeed;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF)
    {
        nNeed = 2;
        cp = b0 & 0x1F;
    }
    else if (b0 >= 0xE0 && b0 <= 0xEF)
    {
        nNeed = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0; // overlong below
        else if (b0 == 0xED)
            hi = 0x9F; // surrogates above
    }
    else if (b0 >= 0xF0 && b0 <= 0xF4)
    {
        nNeed = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    }
    else
    {
        nBad = 1;
        return 0;
    }
    for (std::size_t i = 1; i < nNeed; ++i)
    {
        unsigned char b = (i < n) ? p[i] : 0;
        bool bOk = (i < n) && (i == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF));
        if (!bOk)
        {
            nBad = i;
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    return nNeed;
}

// Widens the ASCII bytes at the start of p into pOut, sixteen at a time where it can (and stops at the
// first block of sixteen with another byte, which the caller decodes); returns how many it widened.
std::size_t AsciiRun(const unsigned char* p, std::size_t n, WCHAR* pOut)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16)
    {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(bytes) != 0)
            break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
#endif
    for (; i < n && p[i] < 0x80; ++i)
        pOut[i] = p[i];
    return i;
}

WCHAR Windows1252ToWChar(BYTE b)
{
    return (b >= 0x80 && b <= 0x9F) ? g_cp1252High[b - 0x80] : static_cast<WCHAR>(b);
}

// TRUE when text[i] and text[i + 1] form a surrogate pair.
bool IsPairAt(std::u16string_view text, std::size_t i)
{
    return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    std::u16string out;
    out.reserve(n);
    std::size_t i = 0;
    while (i < n)
    {
        // Runs of ASCII are the common case.
        if (p[i] < 0x80)
        {
            out += static_cast<char16_t>(p[i++]);
            continue;
        }
        char32_t cp = 0;
        std::size_t nBad = 0;
        std::size_t nLen = DecodeUtf8(p + i, n - i, cp, nBad);
        if (nLen == 0)
        {
            out += kReplacement;
            i += nBad;
            continue;
        }
        i += nLen;
        if (cp < 0x10000)
        {
            out += static_cast<char16_t>(cp);
        }
        else
        {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    // Three bytes per code unit at most (a pair takes four bytes for two units); the text is written
    // into place and the string cut to what was written, so long texts convert without regrowth.
    std::string out;
    out.resize(text.size() * 3);
    char* p = out.data();
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        char32_t cp = text[i];
        if (cp < 0x80)
        {
            *p++ = static_cast<char>(cp);
            continue;
        }
        if (IsPairAt(text, i))
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
        {
            cp = kReplacement;
        }
        if (cp < 0x800)
        {
            *p++ = static_cast<char>(0xC0 | (cp >> 6));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        else if (cp < 0x10000)
        {
            *p++ = static_cast<char>(0xE0 | (cp >> 12));
            *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
        else
        {
            *p++ = static_cast<char>(0xF0 | (cp >> 18));
            *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
    return out;
}

std::ptrdiff_t Utf8ToUtf16Strict(const BYTE* pBytes, std::size_t nBytes, WCHAR* pOut)
{
    WCHAR* q = pOut;
    std::size_t i = 0;
    while (i < nBytes)
    {
        std::size_t nAscii = AsciiRun(pBytes + i, nBytes - i, q);
        q += nAscii;
        i += nAscii;
        if (i >= nBytes)
            break;
        char32_t cp;
        std::size_t nBad;
        std::size_t nLength = DecodeUtf8(pBytes + i, nBytes - i, cp, nBad);
        if (nLength == 0)
            return -1;
        i += nLength;
        if (cp < 0x10000)
        {
            *q++ = static_cast<WCHAR>(cp);
        }
        else
        {
            cp -= 0x10000;
            *q++ = static_cast<WCHAR>(0xD800 + (cp >> 10));
            *q++ = static_cast<WCHAR>(0xDC00 + (cp & 0x3FF));
        }
    }
    return q - pOut;
}

bool IsValidUtf8(std::string_view text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size();
    for (std::size_t i = 0; i < n;)
    {
        if (p[i] < 0x80)
        {
            ++i;
            continue;
        }
        char32_t cp;
        std::size_t nBad;
        std::size_t nLen = DecodeUtf8(p + i, n - i, cp, nBad);
        if (nLen == 0)
            return false;
        i += nLen;
    }
    return true;
}

void Windows1252ToUtf16(const BYTE* pBytes, std::size_t nBytes, WCHAR* pOut)
{
    for (std::size_t i = 0; i < nBytes; ++i)
        pOut[i] = Windows1252ToWChar(pBytes[i]);
}

std::u16string Windows1252ToUtf16(std::string_view bytes)
{
    std::u16string out(bytes.size(), u'\0');
    Windows1252ToUtf16(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), out.data());
    return out;
}

std::string Utf16ToWindows1252(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char16_t ch = text[i];
        char c = '?';
        if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        {
            c = static_cast<char>(ch);
        }
        else if (IsPairAt(text, i))
        {
            ++i; // the pair is one character
        }
        else
        {
            for (int b = 0; b < 32; ++b)
            {
                if (g_cp1252High[b] == ch)
                {
                    c = static_cast<char>(0x80 + b);
                    break;
                }
            }
        }
        out += c;
    }
    return out;
}

void Utf16LeBytesToUtf16(const BYTE* pBytes, std::size_t nUnits, WCHAR* pOut)
{
    for (std::size_t i = 0; i < nUnits; ++i)
        pOut[i] = static_cast<WCHAR>(pBytes[2 * i] | (pBytes[2 * i + 1] << 8));
}

std::u16string Utf16LeBytesToUtf16(std::string_view bytes)
{
    std::u16string out(bytes.size() / 2, u'\0');
    Utf16LeBytesToUtf16(reinterpret_cast<const BYTE*>(bytes.data()), out.size(), out.data());
    if (bytes.size() % 2 != 0)
        out += kReplacement;
    return out;
}
