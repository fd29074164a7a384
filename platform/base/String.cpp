#include "platform/base/String.h"

#include "platform/base/Crt.h"
#include "platform/base/InvalidArgException.h"
#include "platform/base/MemoryException.h"
#include "platform/base/TextConversion.h"

#include <algorithm>
#include <climits>

namespace
{
std::u16string_view ViewOf(LPCWSTR psz)
{
    return psz ? std::u16string_view(psz) : std::u16string_view();
}

AFX_STRING_LOADER g_pfnStringLoader = nullptr;
} // namespace

void CString::CheckLength(std::size_t nLength)
{
    if (nLength > static_cast<std::size_t>(INT_MAX))
        AfxThrowMemoryException();
}

CString::CString(LPCWSTR psz) : m_str(ViewOf(psz)) {}

CString::CString(LPCWSTR pch, int nLength)
{
    if (pch != nullptr && nLength > 0)
        m_str.assign(pch, static_cast<std::size_t>(nLength));
}

CString::CString(WCHAR ch, int nRepeat)
{
    if (nRepeat > 0)
        m_str.assign(static_cast<std::size_t>(nRepeat), ch);
}

CString::CString(std::u16string_view sv)
{
    CheckLength(sv.size());
    m_str = sv;
}

CString::CString(std::u16string&& str)
{
    CheckLength(str.size());
    m_str = std::move(str);
}

CString& CString::operator=(LPCWSTR psz)
{
    // psz may point into this string.
    m_str = std::u16string(ViewOf(psz));
    return *this;
}

CString& CString::operator=(WCHAR ch)
{
    m_str.assign(1, ch);
    return *this;
}

CString& CString::operator=(std::u16string_view sv)
{
    CheckLength(sv.size());
    m_str = std::u16string(sv);
    return *this;
}

CString CString::FromUtf8(std::string_view text)
{
    return CString(Utf8ToUtf16(text));
}

std::string CString::ToUtf8() const
{
    return Utf16ToUtf8(m_str);
}

WCHAR CString::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex > GetLength())
        AfxThrowInvalidArgException();
    return m_str.c_str()[nIndex];
}

void CString::SetAt(int nIndex, WCHAR ch)
{
    if (nIndex < 0 || nIndex >= GetLength())
        AfxThrowInvalidArgException();
    m_str[static_cast<std::size_t>(nIndex)] = ch;
}

int CString::Compare(LPCWSTR psz) const noexcept
{
    int n = std::u16string_view(m_str).compare(ViewOf(psz));
    return (n > 0) - (n < 0);
}

int CString::Compare(const CString& str) const noexcept
{
    int n = m_str.compare(str.m_str);
    return (n > 0) - (n < 0);
}

namespace
{
int CompareFolded(std::u16string_view a, std::u16string_view b) noexcept
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        WCHAR ca = a[i], cb = b[i];
        if (ca == cb)
            continue;
        ca = AfxCharFold(ca);
        cb = AfxCharFold(cb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return (a.size() > n) - (b.size() > n);
}
} // namespace

int CString::CompareNoCase(LPCWSTR psz) const noexcept
{
    return CompareFolded(m_str, ViewOf(psz));
}

int CString::CompareNoCase(const CString& str) const noexcept
{
    return CompareFolded(m_str, str.m_str);
}

CString& CString::operator+=(std::u16string_view sv)
{
    CheckLength(m_str.size() + sv.size());
    m_str.append(sv);
    return *this;
}

CString& CString::operator+=(const CString& str)
{
    return *this += str.GetView();
}

CString& CString::operator+=(LPCWSTR psz)
{
    return *this += ViewOf(psz);
}

CString& CString::operator+=(WCHAR ch)
{
    CheckLength(m_str.size() + 1);
    m_str.push_back(ch);
    return *this;
}

void CString::Append(LPCWSTR psz)
{
    *this += ViewOf(psz);
}

void CString::Append(LPCWSTR pch, int nLength)
{
    if (pch != nullptr && nLength > 0)
        *this += std::u16string_view(pch, static_cast<std::size_t>(nLength));
}

void CString::Append(const CString& str)
{
    *this += str.GetView();
}

void CString::AppendChar(WCHAR ch)
{
    *this += ch;
}

int CString::Find(WCHAR ch, int nStart) const noexcept
{
    if (nStart < 0 || nStart >= GetLength())
        return -1;
    std::size_t n = m_str.find(ch, static_cast<std::size_t>(nStart));
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int CString::Find(LPCWSTR pszSub, int nStart) const noexcept
{
    if (nStart < 0 || nStart > GetLength())
        return -1;
    std::size_t n = m_str.find(ViewOf(pszSub), static_cast<std::size_t>(nStart));
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int CString::ReverseFind(WCHAR ch) const noexcept
{
    std::size_t n = m_str.rfind(ch);
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int CString::FindOneOf(LPCWSTR pszCharSet) const noexcept
{
    std::u16string_view set = ViewOf(pszCharSet);
    if (set.empty())
        return -1;
    std::size_t n = m_str.find_first_of(set);
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, INT_MAX);
}

CString CString::Mid(int nFirst, int nCount) const
{
    int nLength = GetLength();
    nFirst = std::clamp(nFirst, 0, nLength);
    nCount = std::clamp(nCount, 0, nLength - nFirst);
    if (nFirst == 0 && nCount == nLength)
        return *this;
    return CString(m_str.data() + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

CString CString::SpanIncluding(LPCWSTR pszCharSet) const
{
    std::size_t n = m_str.find_first_not_of(ViewOf(pszCharSet));
    return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(LPCWSTR pszCharSet) const
{
    std::u16string_view set = ViewOf(pszCharSet);
    std::size_t n = set.empty() ? std::u16string::npos : m_str.find_first_of(set);
    return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

int CString::Replace(WCHAR chOld, WCHAR chNew)
{
    int nCount = 0;
    for (char16_t& ch : m_str)
    {
        if (ch == chOld)
        {
            ch = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(LPCWSTR pszOld, LPCWSTR pszNew)
{
    // Either text may point into this string; both stay valid, since the result is built apart and
    // replaces the text only at the end.
    std::u16string_view sOld = ViewOf(pszOld);
    if (sOld.empty())
        return 0;
    std::u16string_view sNew = ViewOf(pszNew);
    std::size_t nPos = m_str.find(sOld);
    if (nPos == std::u16string::npos)
        return 0;
    std::u16string out;
    out.reserve(m_str.size());
    std::size_t nFrom = 0;
    int nCount = 0;
    while (nPos != std::u16string::npos)
    {
        out.append(m_str, nFrom, nPos - nFrom);
        out.append(sNew);
        CheckLength(out.size());
        nFrom = nPos + sOld.size();
        ++nCount;
        nPos = m_str.find(sOld, nFrom);
    }
    out.append(m_str, nFrom, std::u16string::npos);
    CheckLength(out.size());
    m_str = std::move(out);
    return nCount;
}

int CString::Remove(WCHAR ch)
{
    std::size_t nBefore = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(nBefore - m_str.size());
}

int CString::Insert(int nIndex, WCHAR ch)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    CheckLength(m_str.size() + 1);
    m_str.insert(static_cast<std::size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCWSTR psz)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    std::u16string sInsert(ViewOf(psz)); // psz may point into this string
    CheckLength(m_str.size() + sInsert.size());
    m_str.insert(static_cast<std::size_t>(nIndex), sInsert);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int nLength = GetLength();
    nIndex = std::max(nIndex, 0);
    if (nIndex < nLength && nCount > 0)
        m_str.erase(static_cast<std::size_t>(nIndex),
                    static_cast<std::size_t>(std::min(nCount, nLength - nIndex)));
    return GetLength();
}

CString& CString::MakeLower()
{
    for (char16_t& ch : m_str)
        ch = AfxCharLower(ch);
    return *this;
}

CString& CString::MakeUpper()
{
    for (char16_t& ch : m_str)
        ch = AfxCharUpper(ch);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

namespace
{
// Removes the units pred accepts from the chosen ends.
template <class Pred> void TrimIf(std::u16string& str, bool bLeft, bool bRight, Pred pred)
{
    std::size_t nEnd = str.size();
    while (bRight && nEnd > 0 && pred(str[nEnd - 1]))
        --nEnd;
    std::size_t nBegin = 0;
    while (bLeft && nBegin < nEnd && pred(str[nBegin]))
        ++nBegin;
    str.resize(nEnd);
    str.erase(0, nBegin);
}

bool IsSpaceUnit(char16_t ch)
{
    return AfxIsSpace(ch) != FALSE;
}

// The set is copied first: pszTargets may point into the string being trimmed.
void TrimSet(std::u16string& str, bool bLeft, bool bRight, LPCWSTR pszTargets)
{
    std::u16string set(ViewOf(pszTargets));
    TrimIf(str, bLeft, bRight, [&set](char16_t ch) { return set.find(ch) != std::u16string::npos; });
}

void TrimChar(std::u16string& str, bool bLeft, bool bRight, WCHAR chTarget)
{
    TrimIf(str, bLeft, bRight, [chTarget](char16_t ch) { return ch == chTarget; });
}
} // namespace

// clang-format off
CString& CString::Trim() { TrimIf(m_str, true, true, IsSpaceUnit); return *this; }
CString& CString::Trim(WCHAR chTarget) { TrimChar(m_str, true, true, chTarget); return *this; }
CString& CString::Trim(LPCWSTR pszTargets) { TrimSet(m_str, true, true, pszTargets); return *this; }
CString& CString::TrimLeft() { TrimIf(m_str, true, false, IsSpaceUnit); return *this; }
CString& CString::TrimLeft(WCHAR chTarget) { TrimChar(m_str, true, false, chTarget); return *this; }
CString& CString::TrimLeft(LPCWSTR pszTargets) { TrimSet(m_str, true, false, pszTargets); return *this; }
CString& CString::TrimRight() { TrimIf(m_str, false, true, IsSpaceUnit); return *this; }
CString& CString::TrimRight(WCHAR chTarget) { TrimChar(m_str, false, true, chTarget); return *this; }
CString& CString::TrimRight(LPCWSTR pszTargets) { TrimSet(m_str, false, true, pszTargets); return *this; }
// clang-format on

CString CString::Tokenize(LPCWSTR pszTokens, int& iStart) const
{
    int nLength = GetLength();
    if (iStart < 0 || iStart >= nLength)
    {
        iStart = -1;
        return CString();
    }
    std::u16string_view set = ViewOf(pszTokens);
    if (set.empty())
    {
        CString strRest = Mid(iStart);
        iStart = nLength;
        return strRest;
    }
    std::size_t nFrom = m_str.find_first_not_of(set, static_cast<std::size_t>(iStart));
    if (nFrom == std::u16string::npos)
    {
        iStart = -1;
        return CString();
    }
    std::size_t nUntil = m_str.find_first_of(set, nFrom);
    if (nUntil == std::u16string::npos)
        nUntil = m_str.size();
    iStart = static_cast<int>(nUntil) + 1;
    return Mid(static_cast<int>(nFrom), static_cast<int>(nUntil - nFrom));
}

LPWSTR CString::GetBuffer()
{
    return m_str.data();
}

LPWSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<std::size_t>(nMinBufLength));
    return m_str.data();
}

LPWSTR CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<std::size_t>(std::max(nNewLength, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::char_traits<char16_t>::length(m_str.c_str()));
    m_str.resize(std::min(static_cast<std::size_t>(nNewLength), m_str.size()));
}

void CString::ReleaseBufferSetLength(int nNewLength)
{
    ReleaseBuffer(std::max(nNewLength, 0));
}

void CString::Preallocate(int nLength)
{
    if (nLength > 0)
        m_str.reserve(static_cast<std::size_t>(nLength));
}

void CString::FreeExtra()
{
    m_str.shrink_to_fit();
}

void CString::SetString(LPCWSTR psz)
{
    *this = psz;
}

void CString::SetString(LPCWSTR pch, int nLength)
{
    *this = CString(pch, nLength);
}

void CString::Truncate(int nNewLength)
{
    if (nNewLength >= 0 && nNewLength < GetLength())
        m_str.resize(static_cast<std::size_t>(nNewLength));
}

BOOL CString::LoadString(UINT nID)
{
    Empty();
    if (g_pfnStringLoader == nullptr)
        return FALSE;
    if (!g_pfnStringLoader(nID, *this))
    {
        Empty();
        return FALSE;
    }
    return TRUE;
}

void AfxSetStringLoader(AFX_STRING_LOADER pfnLoader)
{
    g_pfnStringLoader = pfnLoader;
}

CString operator+(const CString& a, const CString& b)
{
    CString s;
    s.Preallocate(a.GetLength() + b.GetLength());
    s += a;
    s += b;
    return s;
}

CString operator+(CString&& a, const CString& b)
{
    a += b;
    return std::move(a);
}

CString operator+(CString a, LPCWSTR b)
{
    a += b;
    return a;
}

CString operator+(LPCWSTR a, const CString& b)
{
    return CString(a) + b;
}

CString operator+(CString a, WCHAR b)
{
    a += b;
    return a;
}

CString operator+(CString a, char b)
{
    a += b;
    return a;
}

CString operator+(WCHAR a, const CString& b)
{
    return CString(a) + b;
}

BOOL AfxExtractSubString(CString& rString, LPCWSTR lpszFullString, int iSubString, WCHAR chSep)
{
    rString.Empty();
    if (lpszFullString == nullptr || iSubString < 0)
        return FALSE;
    std::u16string_view full(lpszFullString);
    std::size_t nFrom = 0;
    for (int i = 0; i < iSubString; ++i)
    {
        std::size_t nSep = full.find(chSep, nFrom);
        if (nSep == std::u16string_view::npos || chSep == 0)
            return FALSE;
        nFrom = nSep + 1;
    }
    std::size_t nEnd = (chSep == 0) ? std::u16string_view::npos : full.find(chSep, nFrom);
    if (nEnd == std::u16string_view::npos)
        nEnd = full.size();
    rString = full.substr(nFrom, nEnd - nFrom);
    return TRUE;
}
