// CString: the framework's string of UTF-16 code units (WCHAR is char16_t). The text is held in a
// std::u16string, so it is always zero-terminated and appending is amortised constant time. Lengths are
// int, as in the framework; an operation that would pass INT_MAX characters throws CMemoryException.
// The text may contain zero code units; functions taking an LPCWSTR stop at the first one.
//
// Arguments out of range behave as the framework's release build does for valid calls and never read
// out of bounds: Mid/Left/Right clamp, Find returns -1 for a start beyond the text, Insert and Delete
// clamp their index. GetAt, SetAt and operator[] with an index outside the text throw
// CInvalidArgException (GetAt(GetLength()) gives the terminating 0, as in the framework).
#pragma once

#include "platform/base/FormatArg.h"
#include "platform/base/Types.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CString
{
public:
    CString() noexcept = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    CString(LPCWSTR psz);              // null gives an empty string
    CString(LPCWSTR pch, int nLength); // exactly nLength units (zeros included); negative or null gives empty
    explicit CString(WCHAR ch, int nRepeat = 1);
    explicit CString(std::u16string_view sv);
    explicit CString(std::u16string&& str);
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCWSTR psz);
    CString& operator=(WCHAR ch);
    CString& operator=(std::u16string_view sv);

    // Conversion for the rest of the program: malformed UTF-8 and unpaired surrogates become U+FFFD.
    static CString FromUtf8(std::string_view text);
    std::string ToUtf8() const;

    int GetLength() const noexcept { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const noexcept { return m_str.empty(); }
    void Empty() noexcept { m_str.clear(); }

    WCHAR GetAt(int nIndex) const;
    void SetAt(int nIndex, WCHAR ch);
    WCHAR operator[](int nIndex) const { return GetAt(nIndex); }

    operator LPCWSTR() const noexcept { return m_str.c_str(); }
    LPCWSTR GetString() const noexcept { return m_str.c_str(); }
    // The text as the standard library sees it, for code outside the framework idiom.
    std::u16string_view GetView() const noexcept { return m_str; }
    const std::u16string& GetStdString() const noexcept { return m_str; }

    // Ordinal comparison of code units: <0, 0 or >0.
    int Compare(LPCWSTR psz) const noexcept;
    int Compare(const CString& str) const noexcept;
    // Ignoring case, independent of any locale: code units are compared after AfxCharFold (see Crt.h for
    // the letters it covers). Collate and CollateNoCase are the same comparisons.
    int CompareNoCase(LPCWSTR psz) const noexcept;
    int CompareNoCase(const CString& str) const noexcept;
    int Collate(LPCWSTR psz) const noexcept { return Compare(psz); }
    int CollateNoCase(LPCWSTR psz) const noexcept { return CompareNoCase(psz); }

    CString& operator+=(const CString& str);
    CString& operator+=(LPCWSTR psz);
    CString& operator+=(WCHAR ch);
    CString& operator+=(char ch) { return *this += static_cast<WCHAR>(static_cast<unsigned char>(ch)); }
    CString& operator+=(std::u16string_view sv);
    void Append(LPCWSTR psz);
    void Append(LPCWSTR pch, int nLength);
    void Append(const CString& str);
    void AppendChar(WCHAR ch);

    // Index of the first match at or after nStart, or -1. An empty substring is found at nStart.
    int Find(WCHAR ch, int nStart = 0) const noexcept;
    int Find(LPCWSTR pszSub, int nStart = 0) const noexcept;
    int ReverseFind(WCHAR ch) const noexcept;
    int FindOneOf(LPCWSTR pszCharSet) const noexcept;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCWSTR pszCharSet) const;
    CString SpanExcluding(LPCWSTR pszCharSet) const;

    // Each returns the number of replacements or removals. An empty or null pszOld replaces nothing.
    int Replace(WCHAR chOld, WCHAR chNew);
    int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
    int Remove(WCHAR ch);
    // Insert and Delete return the new length.
    int Insert(int nIndex, WCHAR ch);
    int Insert(int nIndex, LPCWSTR psz);
    int Delete(int nIndex, int nCount = 1);

    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();

    // White space as AfxIsSpace (Crt.h) defines it; or one character; or any of a set.
    CString& Trim();
    CString& Trim(WCHAR chTarget);
    CString& Trim(LPCWSTR pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(WCHAR chTarget);
    CString& TrimLeft(LPCWSTR pszTargets);
    CString& TrimRight();
    CString& TrimRight(WCHAR chTarget);
    CString& TrimRight(LPCWSTR pszTargets);

    // The next token after iStart, skipping leading delimiters; iStart moves past the token's delimiter,
    // and becomes -1 (with an empty result) when no token is left. With an empty delimiter set the rest of
    // the text is the one token (iStart then moves to the end, so a loop stops after it).
    CString Tokenize(LPCWSTR pszTokens, int& iStart) const;

    // printf-style formatting; %s takes an LPCWSTR or a CString, %S or %hs a narrow (UTF-8) string.
    // Conversions: d i u o x X c C s S f F e E g G a A p n %%, with the flags - + space # 0, a width and a
    // precision (numbers or *), and the sizes hh h l ll I32 I64 I z j t L. l is 32 bits as on Windows
    // (LONG, DWORD); ll, I64, z, j, t and I are 64 bits. Numbers are written locale-independently ('.').
    // Faults never crash and never misread an argument, since every argument carries its type:
    //   - an unknown conversion, or a directive left unfinished at the end, is copied to the output as
    //     written and takes no argument;
    //   - a directive with no argument left is copied as written;
    //   - an argument of the wrong kind (a number for %s, a string for %d) is consumed and the directive
    //     is copied as written; a number for %f, %c or %p, and a pointer for %x or %p, are converted;
    //   - %n takes its argument and writes nothing; a null %s prints "(null)".
    template <class... Args> void Format(LPCWSTR pszFormat, const Args&... args)
    {
        FormatArgs(false, pszFormat, args...);
    }
    template <class... Args> void AppendFormat(LPCWSTR pszFormat, const Args&... args)
    {
        FormatArgs(true, pszFormat, args...);
    }

    // Direct access to the characters. GetBuffer(n) makes room for at least n units (plus the terminator)
    // and returns the buffer; ReleaseBuffer(-1) takes the length up to the first zero unit, otherwise
    // nNewLength (cut to the buffer). GetBufferSetLength(n) sets the length to n at once.
    LPWSTR GetBuffer();
    LPWSTR GetBuffer(int nMinBufLength);
    LPWSTR GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength);
    void Preallocate(int nLength);
    void FreeExtra();
    void SetString(LPCWSTR psz);
    void SetString(LPCWSTR pch, int nLength);
    void Truncate(int nNewLength);

    // A string from the resource table, through the loader the window layer registers (AfxSetStringLoader).
    // Returns FALSE and leaves the string empty when there is no loader or no such string.
    BOOL LoadString(UINT nID);

    friend bool operator==(const CString& a, const CString& b) noexcept { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, LPCWSTR b) noexcept { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) noexcept
    {
        return a.Compare(b) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CString& a, LPCWSTR b) noexcept
    {
        return a.Compare(b) <=> 0;
    }

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(CString&& a, const CString& b);
    friend CString operator+(CString a, LPCWSTR b);
    friend CString operator+(LPCWSTR a, const CString& b);
    friend CString operator+(CString a, WCHAR b);
    friend CString operator+(CString a, char b);
    friend CString operator+(WCHAR a, const CString& b);

private:
    template <class... Args> void FormatArgs(bool bAppend, LPCWSTR pszFormat, const Args&... args)
    {
        if constexpr (sizeof...(Args) == 0)
        {
            AfxFormat(*this, bAppend, pszFormat, nullptr, 0);
        }
        else
        {
            const CFormatArg argv[] = {CFormatArg(args)...};
            AfxFormat(*this, bAppend, pszFormat, argv, sizeof...(Args));
        }
    }

    friend class CArchive;
    static void CheckLength(std::size_t nLength);

    std::u16string m_str;
};

inline CFormatArg::CFormatArg(const CString& str) noexcept : m_kind(kindWideString), m_wide(str.GetView()) {}

// The loader CString::LoadString uses; the window layer sets it to read the module's string table.
typedef BOOL (*AFX_STRING_LOADER)(UINT nID, CString& rString);
void AfxSetStringLoader(AFX_STRING_LOADER pfnLoader);

// Takes field iSubString (from 0) of lpszFullString, fields being separated by chSep; fields may be empty.
// Returns FALSE, with rString empty, when the text has fewer fields (or is null, or iSubString < 0).
BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, WCHAR chSep = u'\n');

template <> struct std::hash<CString>
{
    std::size_t operator()(const CString& str) const noexcept
    {
        return std::hash<std::u16string_view>()(str.GetView());
    }
};
