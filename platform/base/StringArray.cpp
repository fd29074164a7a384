#include "platform/base/StringArray.h"

#include "platform/base/Archive.h"
#include "platform/base/InvalidArgException.h"

CStringArray::~CStringArray() = default;

void CStringArray::CheckIndex(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        AfxThrowInvalidArgException();
}

void CStringArray::SetSize(INT_PTR nNewSize, INT_PTR)
{
    if (nNewSize < 0)
        AfxThrowInvalidArgException();
    m_arr.resize(static_cast<std::size_t>(nNewSize));
}

void CStringArray::FreeExtra()
{
    m_arr.shrink_to_fit();
}

const CString& CStringArray::GetAt(INT_PTR nIndex) const
{
    CheckIndex(nIndex);
    return m_arr[static_cast<std::size_t>(nIndex)];
}

void CStringArray::SetAt(INT_PTR nIndex, LPCWSTR newElement)
{
    CheckIndex(nIndex);
    m_arr[static_cast<std::size_t>(nIndex)] = newElement;
}

void CStringArray::SetAt(INT_PTR nIndex, const CString& newElement)
{
    CheckIndex(nIndex);
    m_arr[static_cast<std::size_t>(nIndex)] = newElement;
}

CString& CStringArray::ElementAt(INT_PTR nIndex)
{
    CheckIndex(nIndex);
    return m_arr[static_cast<std::size_t>(nIndex)];
}

void CStringArray::SetAtGrow(INT_PTR nIndex, const CString& newElement)
{
    if (nIndex < 0)
        AfxThrowInvalidArgException();
    CString strCopy(newElement); // newElement may be an element of this array
    if (nIndex >= GetSize())
        m_arr.resize(static_cast<std::size_t>(nIndex) + 1);
    m_arr[static_cast<std::size_t>(nIndex)] = std::move(strCopy);
}

INT_PTR CStringArray::Add(LPCWSTR newElement)
{
    return Add(CString(newElement));
}

INT_PTR CStringArray::Add(const CString& newElement)
{
    return Add(CString(newElement));
}

INT_PTR CStringArray::Add(CString&& newElement)
{
    m_arr.push_back(std::move(newElement));
    return GetSize() - 1;
}

INT_PTR CStringArray::Append(const CStringArray& src)
{
    INT_PTR nOldSize = GetSize();
    if (&src == this)
    {
        std::vector<CString> copy(m_arr);
        m_arr.insert(m_arr.end(), copy.begin(), copy.end());
    }
    else
    {
        m_arr.insert(m_arr.end(), src.m_arr.begin(), src.m_arr.end());
    }
    return nOldSize;
}

void CStringArray::Copy(const CStringArray& src)
{
    if (&src != this)
        m_arr = src.m_arr;
}

void CStringArray::InsertAt(INT_PTR nIndex, LPCWSTR newElement, INT_PTR nCount)
{
    InsertAt(nIndex, CString(newElement), nCount);
}

void CStringArray::InsertAt(INT_PTR nIndex, const CString& newElement, INT_PTR nCount)
{
    if (nIndex < 0 || nCount <= 0)
        AfxThrowInvalidArgException();
    CString strCopy(newElement); // newElement may be an element of this array
    if (nIndex > GetSize())
        m_arr.resize(static_cast<std::size_t>(nIndex));
    m_arr.insert(m_arr.begin() + nIndex, static_cast<std::size_t>(nCount), strCopy);
}

void CStringArray::InsertAt(INT_PTR nStartIndex, const CStringArray* pNewArray)
{
    if (pNewArray == nullptr || nStartIndex < 0)
        AfxThrowInvalidArgException();
    if (pNewArray->IsEmpty())
        return;
    std::vector<CString> copy(pNewArray->m_arr); // pNewArray may be this array
    if (nStartIndex > GetSize())
        m_arr.resize(static_cast<std::size_t>(nStartIndex));
    m_arr.insert(m_arr.begin() + nStartIndex, std::make_move_iterator(copy.begin()),
                 std::make_move_iterator(copy.end()));
}

void CStringArray::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    if (nIndex < 0 || nCount < 0 || nIndex > GetSize() || nCount > GetSize() - nIndex)
        AfxThrowInvalidArgException();
    m_arr.erase(m_arr.begin() + nIndex, m_arr.begin() + nIndex + nCount);
}

namespace
{
constexpr DWORD kLoadReserveLimit = 65536;
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD>(m_arr.size()));
        for (const CString& str : m_arr)
            ar << str;
    }
    else
    {
        DWORD nCount = ar.ReadCount();
        // Every string takes at least one byte (a byte string's length 0).
        ar.CheckAvailable(nCount);
        // The array grows as strings arrive, so a damaged count cannot claim far more memory than the
        // stream holds (an element is larger than the one byte it may take in the stream).
        m_arr.clear();
        m_arr.reserve(nCount < kLoadReserveLimit ? nCount : kLoadReserveLimit);
        for (DWORD i = 0; i < nCount; ++i)
        {
            m_arr.emplace_back();
            ar >> m_arr.back();
        }
    }
}
