#include "platform/base/MapStringToString.h"

#include "platform/base/Archive.h"
#include "platform/base/InvalidArgException.h"

namespace
{
std::u16string_view ViewOf(LPCWSTR psz)
{
    return psz ? std::u16string_view(psz) : std::u16string_view();
}
} // namespace

CMapStringToString::CMapStringToString(INT_PTR) {}

CMapStringToString::CMapStringToString(const CMapStringToString& other) : CObject(other)
{
    CopyFrom(other);
}

CMapStringToString::CMapStringToString(CMapStringToString&& other) noexcept
    : CObject(other), m_pHead(other.m_pHead), m_pTail(other.m_pTail), m_index(std::move(other.m_index))
{
    other.m_pHead = other.m_pTail = nullptr;
    other.m_index.clear();
}

CMapStringToString& CMapStringToString::operator=(const CMapStringToString& other)
{
    if (this != &other)
    {
        CMapStringToString copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CMapStringToString& CMapStringToString::operator=(CMapStringToString&& other) noexcept
{
    if (this != &other)
    {
        RemoveAll();
        m_pHead = other.m_pHead;
        m_pTail = other.m_pTail;
        m_index = std::move(other.m_index);
        other.m_pHead = other.m_pTail = nullptr;
        other.m_index.clear();
    }
    return *this;
}

CMapStringToString::~CMapStringToString()
{
    RemoveAll();
}

void CMapStringToString::CopyFrom(const CMapStringToString& other)
{
    try
    {
        m_index.reserve(other.m_index.size());
        for (CAssoc* p = other.m_pHead; p != nullptr; p = p->pNext)
            Insert(p->key.GetView()) = p->value;
    }
    catch (...)
    {
        RemoveAll();
        throw;
    }
}

CMapStringToString::CAssoc* CMapStringToString::Find(std::u16string_view key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : it->second;
}

CString& CMapStringToString::Insert(std::u16string_view key)
{
    if (CAssoc* pFound = Find(key))
        return pFound->value;
    CAssoc* pAssoc = new CAssoc{nullptr, m_pTail, CString(key), CString()};
    try
    {
        m_index.emplace(pAssoc->key.GetView(), pAssoc);
    }
    catch (...)
    {
        delete pAssoc;
        throw;
    }
    if (m_pTail != nullptr)
        m_pTail->pNext = pAssoc;
    else
        m_pHead = pAssoc;
    m_pTail = pAssoc;
    return pAssoc->value;
}

void CMapStringToString::Remove(CAssoc* pAssoc) noexcept
{
    m_index.erase(pAssoc->key.GetView());
    if (pAssoc->pPrev != nullptr)
        pAssoc->pPrev->pNext = pAssoc->pNext;
    else
        m_pHead = pAssoc->pNext;
    if (pAssoc->pNext != nullptr)
        pAssoc->pNext->pPrev = pAssoc->pPrev;
    else
        m_pTail = pAssoc->pPrev;
    delete pAssoc;
}

BOOL CMapStringToString::Lookup(LPCWSTR key, CString& rValue) const
{
    CAssoc* pAssoc = Find(ViewOf(key));
    if (pAssoc == nullptr)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

BOOL CMapStringToString::Lookup(const CString& key, CString& rValue) const
{
    CAssoc* pAssoc = Find(key.GetView());
    if (pAssoc == nullptr)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

CString& CMapStringToString::operator[](LPCWSTR key)
{
    return Insert(ViewOf(key));
}

CString& CMapStringToString::operator[](const CString& key)
{
    return Insert(key.GetView());
}

void CMapStringToString::SetAt(LPCWSTR key, LPCWSTR newValue)
{
    CString strValue(newValue); // newValue may be a value of this map
    Insert(ViewOf(key)) = std::move(strValue);
}

void CMapStringToString::SetAt(const CString& key, const CString& newValue)
{
    CString strValue(newValue);
    Insert(key.GetView()) = std::move(strValue);
}

BOOL CMapStringToString::RemoveKey(LPCWSTR key)
{
    CAssoc* pAssoc = Find(ViewOf(key));
    if (pAssoc == nullptr)
        return FALSE;
    Remove(pAssoc);
    return TRUE;
}

BOOL CMapStringToString::RemoveKey(const CString& key)
{
    CAssoc* pAssoc = Find(key.GetView());
    if (pAssoc == nullptr)
        return FALSE;
    Remove(pAssoc);
    return TRUE;
}

void CMapStringToString::RemoveAll() noexcept
{
    m_index.clear();
    CAssoc* p = m_pHead;
    while (p != nullptr)
    {
        CAssoc* pNext = p->pNext;
        delete p;
        p = pNext;
    }
    m_pHead = m_pTail = nullptr;
}

POSITION CMapStringToString::GetStartPosition() const noexcept
{
    return reinterpret_cast<POSITION>(m_pHead);
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const
{
    CAssoc* pAssoc = reinterpret_cast<CAssoc*>(rNextPosition);
    if (pAssoc == nullptr)
        AfxThrowInvalidArgException();
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    rNextPosition = reinterpret_cast<POSITION>(pAssoc->pNext);
}

UINT CMapStringToString::GetHashTableSize() const noexcept
{
    return static_cast<UINT>(m_index.bucket_count());
}

void CMapStringToString::InitHashTable(UINT hashSize, BOOL)
{
    m_index.reserve(hashSize);
}

void CMapStringToString::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD>(m_index.size()));
        for (CAssoc* p = m_pHead; p != nullptr; p = p->pNext)
            ar << p->key << p->value;
    }
    else
    {
        DWORD nCount = ar.ReadCount();
        // A pair takes at least two bytes (two empty byte strings).
        ar.CheckAvailable(2ULL * nCount);
        CString strKey, strValue;
        for (DWORD i = 0; i < nCount; ++i)
        {
            ar >> strKey >> strValue;
            Insert(strKey.GetView()) = std::move(strValue);
        }
    }
}
