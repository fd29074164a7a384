/*
 * Handles UTF-16 text one code unit at a time: case mapping, number parsing, path splitting,
 * comparing, searching and bounded copying, with constant tables and no locale. Case mapping
 * answers ASCII directly and looks other units up in the offset, pair and single tables in that
 * order; folding goes up and then down through them, and the case-blind comparisons fold both
 * sides unit by unit. Path splitting first measures the parts and then copies them. Those copies
 * and the bounded string copies share one helper, which writes nothing unless the text and its
 * terminator both fit.
 */
#include "platform/base/Crt.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <type_traits>

namespace
{
// Letters whose lower-case form is the capital plus a fixed offset.
struct COffsetRange
{
    char16_t first, last; // the capitals
    // Added to a capital and subtracted from a small letter, so one row serves both directions:
    // 0x0410 + 32 is 0x0430, and 0x0430 - 32 is 0x0410.
    char16_t delta;
};
// The first two rows leave a gap at 0x00D7, the multiplication sign, which has no case. Shifted by
// 32, the same gap spares 0x00F7, the division sign.
const COffsetRange g_offsetRanges[] = {
    {0x00C0, 0x00D6, 32}, {0x00D8, 0x00DE, 32},     {0x0388, 0x038A, 37}, {0x038E, 0x038F, 63},
    {0x0391, 0x03A1, 32}, {0x03A3, 0x03AB, 32},     {0x0400, 0x040F, 80}, {0x0410, 0x042F, 32},
    {0x0531, 0x0556, 48}, {0x10A0, 0x10C5, 0x1C60}, {0x2160, 0x216F, 16}, {0x24B6, 0x24CF, 26},
    {0xFF21, 0xFF3A, 32},
};

// Runs of alternating capital and small letter, the capital first.
struct CPairRange
{
    char16_t first, last;
};
// Capital or small is decided by the distance from first, not by the code's own parity, because
// some runs start on an odd code: 0x0139 is a capital and 0x013A its small letter. A run must end
// before an unpaired unit such as 0x0138, or the letters after it would swap roles.
const CPairRange g_pairRanges[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E},
    {0x01CD, 0x01DC}, {0x01DE, 0x01EF}, {0x01F8, 0x021F}, {0x0222, 0x0233}, {0x0246, 0x024F},
    {0x03D8, 0x03EF}, {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE}, {0x04D0, 0x052F},
    {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};

// Single mappings in one direction only.
struct CSingle
{
    char16_t from, to;
};
// A pair that maps both ways needs a row in each of the two tables, as 0x04C0 and 0x04CF have.
const CSingle g_lowerSingles[] = {
    {0x0178, 0x00FF}, {0x0130, u'i'}, {0x1E9E, 0x00DF}, {0x04C0, 0x04CF}, {0x0386, 0x03AC}, {0x038C, 0x03CC},
};
// The final sigma 0x03C2 is listed only here: it rises to 0x03A3, whose small letter by the offset
// table is 0x03C3.
const CSingle g_upperSingles[] = {
    {0x00FF, 0x0178}, {0x0131, u'I'},   {0x017F, u'S'},   {0x00B5, 0x039C},
    {0x03C2, 0x03A3}, {0x04CF, 0x04C0}, {0x03AC, 0x0386}, {0x03CC, 0x038C},
};

WCHAR LowerSlow(WCHAR ch)
{
    for (const COffsetRange& r : g_offsetRanges)
    {
        if (ch >= r.first && ch <= r.last)
            return static_cast<WCHAR>(ch + r.delta);
    }
    for (const CPairRange& r : g_pairRanges)
    {
        if (ch >= r.first && ch <= r.last)
            return ((ch - r.first) % 2 == 0) ? static_cast<WCHAR>(ch + 1) : ch;
    }
    for (const CSingle& s : g_lowerSingles)
    {
        if (ch == s.from)
            return s.to;
    }
    return ch;
}

WCHAR UpperSlow(WCHAR ch)
{
    for (const COffsetRange& r : g_offsetRanges)
    {
        if (ch >= r.first + r.delta && ch <= r.last + r.delta)
            return static_cast<WCHAR>(ch - r.delta);
    }
    for (const CPairRange& r : g_pairRanges)
    {
        if (ch >= r.first && ch <= r.last)
            return ((ch - r.first) % 2 == 1) ? static_cast<WCHAR>(ch - 1) : ch;
    }
    for (const CSingle& s : g_upperSingles)
    {
        if (ch == s.from)
            return s.to;
    }
    return ch;
}

bool IsCBlank(WCHAR ch)
{
    return ch == u' ' || (ch >= 0x09 && ch <= 0x0D);
}

// Reads an optionally signed decimal number, saturating at [nMin, nMax].
template <class T> T ParseDecimal(LPCWSTR psz, T nMin, T nMax)
{
    if (psz == nullptr)
        return 0;
    while (IsCBlank(*psz))
        ++psz;
    bool bNegative = false;
    if (*psz == u'+' || *psz == u'-')
    {
        bNegative = (*psz == u'-');
        ++psz;
    }
    // Accumulate the magnitude as unsigned, stopping at the limit of the sign's side.
    using U = std::make_unsigned_t<T>;
    // The negative side reaches one further than the positive. nMin is raised by one before it is
    // negated, since -nMin does not fit in T; for int this gives 2147483647 + 1 = 2147483648.
    const U nLimit = bNegative ? static_cast<U>(-(nMin + 1)) + 1u : static_cast<U>(nMax);
    U nValue = 0;
    bool bOverflow = false;
    for (; *psz >= u'0' && *psz <= u'9'; ++psz)
    {
        U nDigit = static_cast<U>(*psz - u'0');
        // Tested before the multiplication, so nValue cannot wrap. With the limit 2147483647 and
        // nValue 214748364, a digit 7 passes because (2147483647 - 7) / 10 is 214748364, while an
        // 8 gives 214748363 and counts as overflow.
        if (bOverflow || nValue > (nLimit - nDigit) / 10u)
        {
            bOverflow = true;
            continue;
        }
        nValue = nValue * 10u + nDigit;
    }
    if (bOverflow)
        return bNegative ? nMin : nMax;
    // Negates without leaving T's range: 2147483648 becomes -2147483647 - 1. Zero is taken out
    // first because nValue - 1u would wrap.
    if (bNegative)
        return nValue == 0 ? 0 : static_cast<T>(-static_cast<T>(nValue - 1u) - 1);
    return static_cast<T>(nValue);
}

std::size_t Length(LPCWSTR psz)
{
    std::size_t n = 0;
    if (psz != nullptr)
    {
        while (psz[n] != 0)
            ++n;
    }
    return n;
}

bool IsSeparator(WCHAR ch)
{
    return ch == u'\\' || ch == u'/';
}

// Copies [p, p + n) into a buffer of nSize units; false when it does not fit.
bool CopyPart(LPWSTR pOut, std::size_t nSize, LPCWSTR p, std::size_t n)
{
    // A null buffer means that the caller does not want this part, which counts as success.
    if (pOut == nullptr)
        return true;
    // An equal length is already too long, because the terminator needs a unit of its own: 4 units
    // fit a buffer of 5 but not one of 4.
    if (n >= nSize)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        pOut[i] = p[i];
    pOut[n] = 0;
    return true;
}

void ClearPart(LPWSTR pOut, std::size_t nSize)
{
    if (pOut != nullptr && nSize > 0)
        pOut[0] = 0;
}

struct CPathParts
{
    std::size_t nDir, nName, nExt; // lengths, in order, from the start of the path
};

// Only measures; the three lengths add up to nLength. "C:\x\a.tar.gz" gives 5, 5 and 3, for
// "C:\x\", "a.tar" and ".gz".
CPathParts SplitPath(LPCWSTR path, std::size_t nLength)
{
    std::size_t nDir = 0;
    for (std::size_t i = 0; i < nLength; ++i)
    {
        if (IsSeparator(path[i]))
            nDir = i + 1;
    }
    std::size_t nDot = nLength;
    // Stops at the end of the folder, so that a dot in a folder name starts no extension: "a.b/c"
    // has none. A name whose only dot comes first, such as ".rc", is all extension.
    for (std::size_t i = nLength; i > nDir; --i)
    {
        if (path[i - 1] == u'.')
        {
            nDot = i - 1;
            break;
        }
    }
    return {nDir, nDot - nDir, nLength - nDot};
}
} // namespace

WCHAR AfxCharLower(WCHAR ch)
{
    if (ch < 0x80)
        return (ch >= u'A' && ch <= u'Z') ? static_cast<WCHAR>(ch + 32) : ch;
    return LowerSlow(ch);
}

WCHAR AfxCharUpper(WCHAR ch)
{
    if (ch < 0x80)
        return (ch >= u'a' && ch <= u'z') ? static_cast<WCHAR>(ch - 32) : ch;
    return UpperSlow(ch);
}

WCHAR AfxCharFold(WCHAR ch)
{
    if (ch < 0x80)
        return (ch >= u'A' && ch <= u'Z') ? static_cast<WCHAR>(ch + 32) : ch;
    // Going up first joins small letters that share a capital: 0x03C2 and 0x03C3 both rise to
    // 0x03A3 and come back as 0x03C3. Lowering alone would keep them apart.
    return LowerSlow(UpperSlow(ch));
}

BOOL AfxIsSpace(WCHAR ch)
{
    if (ch < 0x80)
        return IsCBlank(ch);
    return ch == 0x85 || ch == 0xA0 || ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 ||
           ch == 0x2029 || ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

// Nothing is copied, so the characters must outlive the result. Text made only of white space is
// used up by the first loop, and the empty() tests keep front() and back() off an empty view.
std::u16string_view AfxTrimSpace(std::u16string_view text)
{
    while (!text.empty() && AfxIsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && AfxIsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

int _wtoi(LPCWSTR psz)
{
    return ParseDecimal<int>(psz, INT_MIN, INT_MAX);
}

LONG _wtol(LPCWSTR psz)
{
    return ParseDecimal<LONG>(psz, INT32_MIN, INT32_MAX);
}

LONGLONG _wtoi64(LPCWSTR psz)
{
    return ParseDecimal<LONGLONG>(psz, INT64_MIN, INT64_MAX);
}

int _wsplitpath_s(LPCWSTR path, LPWSTR drive, std::size_t driveSize, LPWSTR dir, std::size_t dirSize,
                  LPWSTR fname, std::size_t fnameSize, LPWSTR ext, std::size_t extSize)
{
    // Cleared before the checks, so that the EINVAL returns leave empty outputs too.
    ClearPart(drive, driveSize);
    ClearPart(dir, dirSize);
    ClearPart(fname, fnameSize);
    ClearPart(ext, extSize);
    if ((drive != nullptr && driveSize == 0) || (dir != nullptr && dirSize == 0) ||
        (fname != nullptr && fnameSize == 0) || (ext != nullptr && extSize == 0))
        return EINVAL;
    if (path == nullptr)
        return EINVAL;
    std::size_t nLength = Length(path);
    CPathParts parts = SplitPath(path, nLength);
    if (!CopyPart(dir, dirSize, path, parts.nDir) ||
        !CopyPart(fname, fnameSize, path + parts.nDir, parts.nName) ||
        !CopyPart(ext, extSize, path + parts.nDir + parts.nName, parts.nExt))
    {
        // The folder or name may already have been copied when a later part fails, so all three
        // are emptied again.
        ClearPart(dir, dirSize);
        ClearPart(fname, fnameSize);
        ClearPart(ext, extSize);
        return ERANGE;
    }
    return 0;
}

void _wsplitpath(LPCWSTR path, LPWSTR drive, LPWSTR dir, LPWSTR fname, LPWSTR ext)
{
    if (drive != nullptr)
        drive[0] = 0;
    std::size_t nLength = Length(path);
    CPathParts parts = SplitPath(path, nLength);
    // Shortens the length to nSize - 1 first, so CopyPart has no reason to refuse: a folder of 300
    // units keeps its first 255. No sizes are passed in, so the caller's buffers must have the
    // full _MAX_* sizes.
    auto copyCut = [](LPWSTR pOut, std::size_t nSize, LPCWSTR p, std::size_t n)
    {
        if (pOut == nullptr)
            return;
        CopyPart(pOut, nSize, p, n < nSize ? n : nSize - 1);
    };
    copyCut(dir, _MAX_DIR, path, parts.nDir);
    copyCut(fname, _MAX_FNAME, path + parts.nDir, parts.nName);
    copyCut(ext, _MAX_EXT, path + parts.nDir + parts.nName, parts.nExt);
}

std::size_t wcslen(LPCWSTR psz)
{
    return Length(psz);
}

std::size_t wcsnlen(LPCWSTR psz, std::size_t nMax)
{
    std::size_t n = 0;
    if (psz != nullptr)
    {
        // The count is tested first, so psz[nMax] is not read and the text needs no terminator
        // within nMax units.
        while (n < nMax && psz[n] != 0)
            ++n;
    }
    return n;
}

namespace
{
// The first differing pair of mapped units decides, by numeric value. Where one text is a prefix
// of the other, the shorter one's 0 sorts first; equal zeros end the loop, which is why SIZE_MAX
// can stand for no limit.
template <class Map> int CompareMapped(LPCWSTR a, LPCWSTR b, std::size_t n, Map map)
{
    if (a == nullptr)
        a = u"";
    if (b == nullptr)
        b = u"";
    for (std::size_t i = 0; i < n; ++i)
    {
        WCHAR ca = map(a[i]);
        WCHAR cb = map(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

WCHAR Same(WCHAR ch)
{
    return ch;
}
} // namespace

int wcscmp(LPCWSTR a, LPCWSTR b)
{
    return CompareMapped(a, b, SIZE_MAX, Same);
}

int wcsncmp(LPCWSTR a, LPCWSTR b, std::size_t n)
{
    return CompareMapped(a, b, n, Same);
}

int _wcsicmp(LPCWSTR a, LPCWSTR b)
{
    // Order follows the folded, small letters: '_' (0x5F) sorts before 'B' here, which folds to
    // 0x62, but after it in wcscmp, where 'B' is 0x42.
    return CompareMapped(a, b, SIZE_MAX, AfxCharFold);
}

int _wcsnicmp(LPCWSTR a, LPCWSTR b, std::size_t n)
{
    return CompareMapped(a, b, n, AfxCharFold);
}

LPCWSTR wcschr(LPCWSTR psz, WCHAR ch)
{
    if (psz == nullptr)
        return nullptr;
    for (;; ++psz)
    {
        // Tested before the end check, so a search for 0 returns the terminator's position instead
        // of null.
        if (*psz == ch)
            return psz;
        if (*psz == 0)
            return nullptr;
    }
}

LPWSTR wcschr(LPWSTR psz, WCHAR ch)
{
    // The cast to LPCWSTR picks the const overload; without it this function would call itself.
    return const_cast<LPWSTR>(wcschr(static_cast<LPCWSTR>(psz), ch));
}

LPCWSTR wcsrchr(LPCWSTR psz, WCHAR ch)
{
    if (psz == nullptr)
        return nullptr;
    LPCWSTR pFound = nullptr;
    for (;; ++psz)
    {
        if (*psz == ch)
            pFound = psz;
        if (*psz == 0)
            return pFound;
    }
}

LPWSTR wcsrchr(LPWSTR psz, WCHAR ch)
{
    return const_cast<LPWSTR>(wcsrchr(static_cast<LPCWSTR>(psz), ch));
}

LPCWSTR wcsstr(LPCWSTR psz, LPCWSTR pszSub)
{
    if (psz == nullptr)
        return nullptr;
    std::size_t nSub = Length(pszSub);
    if (nSub == 0)
        return psz;
    for (; *psz != 0; ++psz)
    {
        std::size_t i = 0;
        // Cannot run past the end of psz: the units of pszSub before nSub are non-zero, so the
        // terminator is a mismatch.
        while (i < nSub && psz[i] == pszSub[i])
            ++i;
        if (i == nSub)
            return psz;
    }
    return nullptr;
}

LPWSTR wcsstr(LPWSTR psz, LPCWSTR pszSub)
{
    return const_cast<LPWSTR>(wcsstr(static_cast<LPCWSTR>(psz), pszSub));
}

int wcsncpy_s(LPWSTR dest, std::size_t destSize, LPCWSTR src, std::size_t count)
{
    if (dest == nullptr || destSize == 0)
        return EINVAL;
    // A null src has length 0 and gives an empty dest. Text longer than count is cut there without
    // an error; ERANGE depends only on whether the cut text fits.
    std::size_t n = wcsnlen(src, count);
    if (!CopyPart(dest, destSize, src, n))
    {
        dest[0] = 0;
        return ERANGE;
    }
    return 0;
}

int wcscpy_s(LPWSTR dest, std::size_t destSize, LPCWSTR src)
{
    return wcsncpy_s(dest, destSize, src, SIZE_MAX);
}

int wcscat_s(LPWSTR dest, std::size_t destSize, LPCWSTR src)
{
    if (dest == nullptr || destSize == 0)
        return EINVAL;
    std::size_t nHave = wcsnlen(dest, destSize);
    if (nHave == destSize)
    {
        dest[0] = 0;
        return EINVAL; // not terminated within its buffer
    }
    // The room starts at the old terminator, which is overwritten. With destSize 8 and "abc" in
    // place, 5 units remain, enough for 4 more and the new terminator.
    if (!CopyPart(dest + nHave, destSize - nHave, src, Length(src)))
    {
        dest[0] = 0;
        return ERANGE;
    }
    return 0;
}
