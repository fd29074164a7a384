/*
 * Keeps the pairs as nodes on a doubly linked list in insertion order, which drives iteration,
 * copying and storing. Nodes are cut from blocks and recycled through a free list, so a pair stays
 * at its address until it is removed. Find searches the list while the hash index is empty and
 * uses the index otherwise, so an index with entries must cover every pair. Insert and Remove keep
 * list, index and count in step, and the public methods go through them.
 */
#include "platform/base/MapStringToString.h"

#include "platform/base/Archive.h"
#include "platform/base/InvalidArgException.h"

#include <new>

namespace
{
// A null key is treated as the empty key.
std::u16string_view ViewOf(LPCWSTR psz)
{
    return psz ? std::u16string_view(psz) : std::u16string_view();
}
} // namespace

CMapStringToString::CMapStringToString(INT_PTR nBlockSize) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}

CMapStringToString::CMapStringToString(const CMapStringToString& other)
    : CObject(other), m_nBlockSize(other.m_nBlockSize)
{
    CopyFrom(other);
}

CMapStringToString::CMapStringToString(CMapStringToString&& other) noexcept
    : CObject(other), m_nBlockSize(other.m_nBlockSize)
{
    TakeFrom(other);
}

CMapStringToString& CMapStringToString::operator=(const CMapStringToString& other)
{
    if (this != &other)
    {
        // The copy is made first and then moved in, so if copying throws, this map keeps its old
        // pairs.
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
        m_nBlockSize = other.m_nBlockSize;
        TakeFrom(other);
    }
    return *this;
}

CMapStringToString::~CMapStringToString()
{
    RemoveAll();
}

// Takes over the pairs, the blocks that hold them and the index; other is left empty. This map must
// hold nothing.
void CMapStringToString::TakeFrom(CMapStringToString& other) noexcept
{
    m_pHead = other.m_pHead;
    m_pTail = other.m_pTail;
    m_nCount = other.m_nCount;
    m_nNextBlock = other.m_nNextBlock;
    m_pBlocks = other.m_pBlocks;
    m_pFree = other.m_pFree;
    // The index can be moved as it is: its views point into nodes, and the nodes change owner but
    // not address.
    m_index = std::move(other.m_index);
    other.m_pHead = other.m_pTail = nullptr;
    other.m_nCount = 0;
    other.m_nNextBlock = 2;
    other.m_pBlocks = nullptr;
    other.m_pFree = nullptr;
    other.m_index.clear();
}

void CMapStringToString::CopyFrom(const CMapStringToString& other)
{
    try
    {
        for (CAssoc* p = other.m_pHead; p != nullptr; p = p->pNext)
            Insert(p->key.GetView()) = p->value;
    }
    catch (...)
    {
        // Needed for the copy constructor: when a constructor throws, the destructor does not run,
        // and the pairs added so far would leak.
        RemoveAll();
        throw;
    }
}

CMapStringToString::CAssoc* CMapStringToString::NewAssoc(std::u16string_view key)
{
    if (m_pFree == nullptr)
    {
        // Blocks grow 2, 4, 8, ... up to the block size, each slot chained into the free list.
        const INT_PTR nSlots = m_nNextBlock < m_nBlockSize ? m_nNextBlock : m_nBlockSize;
        // With a block size of 10 the blocks hold 2, 4, 8, 10, 10 and so on.
        m_nNextBlock = nSlots * 2;
        CBlock* pBlock = static_cast<CBlock*>(::operator new(sizeof(CBlock) + nSlots * sizeof(CAssoc)));
        pBlock->pNext = m_pBlocks;
        m_pBlocks = pBlock;
        auto* pSlots = reinterpret_cast<std::byte*>(pBlock + 1);
        // Chained from the last slot to the first, so slots are handed out in address order. A
        // free slot holds the link to the next one in its own first bytes.
        for (INT_PTR i = nSlots; i-- > 0;)
        {
            void* pSlot = pSlots + i * sizeof(CAssoc);
            *static_cast<void**>(pSlot) = m_pFree;
            m_pFree = pSlot;
        }
    }
    void* pSlot = m_pFree;
    m_pFree = *static_cast<void**>(pSlot);
    try
    {
        // Sets only the new node's link back to the tail. Insert links it into the list later, so
        // a failure here or in the index leaves the list untouched, and the slot goes back to the
        // free list.
        return new (pSlot) CAssoc{nullptr, m_pTail, CString(key), CString()};
    }
    catch (...)
    {
        *static_cast<void**>(pSlot) = m_pFree;
        m_pFree = pSlot;
        throw;
    }
}

void CMapStringToString::FreeAssoc(CAssoc* pAssoc) noexcept
{
    // The destructor must run before the link is written, because the link overlays the node's
    // memory. The slot is kept for reuse; its block is released only by FreeBlocks.
    pAssoc->~CAssoc();
    *reinterpret_cast<void**>(pAssoc) = m_pFree;
    m_pFree = pAssoc;
}

// Releases raw memory only, so the nodes must have been destroyed before.
void CMapStringToString::FreeBlocks() noexcept
{
    while (m_pBlocks != nullptr)
    {
        CBlock* pNext = m_pBlocks->pNext;
        ::operator delete(m_pBlocks);
        m_pBlocks = pNext;
    }
    m_pFree = nullptr;
    m_nNextBlock = 2;
}

void CMapStringToString::BuildIndex()
{
    m_index.reserve(static_cast<size_t>(m_nCount) * 2);
    for (CAssoc* p = m_pHead; p != nullptr; p = p->pNext)
        m_index.emplace(p->key.GetView(), p);
}

CMapStringToString::CAssoc* CMapStringToString::Find(std::u16string_view key) const
{
    if (m_index.empty())
    {
        for (CAssoc* p = m_pHead; p != nullptr; p = p->pNext)
        {
            if (p->key.GetView() == key)
                return p;
        }
        return nullptr;
    }
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : it->second;
}

// Returns the value under key, adding an empty one if there is none. The reference stays valid
// until that pair is removed, as later insertions do not move nodes.
CString& CMapStringToString::Insert(std::u16string_view key)
{
    if (CAssoc* pFound = Find(key))
        return pFound->value;
    CAssoc* pAssoc = NewAssoc(key);
    try
    {
        if (!m_index.empty())
            m_index.emplace(pAssoc->key.GetView(), pAssoc);
        else if (m_nCount + 1 > kLinearLimit)
        {
            // Reached with the ninth pair, or on the next insertion after a failure dropped the
            // index. BuildIndex walks the list, which does not hold the new node yet, so that is
            // added separately.
            BuildIndex();
            m_index.emplace(pAssoc->key.GetView(), pAssoc);
        }
    }
    catch (...)
    {
        // A partly filled index would make Find miss pairs. Emptying it returns the map to linear
        // search, which is still correct, and drops any view of the key about to be destroyed.
        m_index.clear();
        FreeAssoc(pAssoc);
        throw;
    }
    if (m_pTail != nullptr)
        m_pTail->pNext = pAssoc;
    else
        m_pHead = pAssoc;
    m_pTail = pAssoc;
    ++m_nCount;
    return pAssoc->value;
}

void CMapStringToString::Remove(CAssoc* pAssoc) noexcept
{
    // Must come before FreeAssoc, since the index entry's key is a view of this node's string.
    if (!m_index.empty())
        m_index.erase(pAssoc->key.GetView());
    if (pAssoc->pPrev != nullptr)
        pAssoc->pPrev->pNext = pAssoc->pNext;
    else
        m_pHead = pAssoc->pNext;
    if (pAssoc->pNext != nullptr)
        pAssoc->pNext->pPrev = pAssoc->pPrev;
    else
        m_pTail = pAssoc->pPrev;
    --m_nCount;
    FreeAssoc(pAssoc);
}

// On a miss rValue is left unchanged.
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
    // Copied before Insert, so that a failing copy cannot leave a new key behind with an empty
    // value.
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
    // Cleared first because its views refer to the keys destroyed below.
    m_index.clear();
    CAssoc* p = m_pHead;
    while (p != nullptr)
    {
        CAssoc* pNext = p->pNext;
        p->~CAssoc();
        p = pNext;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    FreeBlocks();
}

POSITION CMapStringToString::GetStartPosition() const noexcept
{
    // A position is the node's address, so it is good only while that pair is in the map.
    return reinterpret_cast<POSITION>(m_pHead);
}

void CMapStringToString::GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const
{
    CAssoc* pAssoc = reinterpret_cast<CAssoc*>(rNextPosition);
    if (pAssoc == nullptr)
        AfxThrowInvalidArgException();
    rKey = pAssoc->key;
    rValue = pAssoc->value;
    // The position already names the following pair on return, so removing the returned pair does
    // no harm, but removing the following one would leave the position dangling.
    rNextPosition = reinterpret_cast<POSITION>(pAssoc->pNext);
}

UINT CMapStringToString::GetHashTableSize() const noexcept
{
    return static_cast<UINT>(m_index.bucket_count());
}

void CMapStringToString::InitHashTable(UINT hashSize, BOOL)
{
    // Has no effect while the map is still searched linearly.
    if (!m_index.empty())
        m_index.reserve(hashSize);
}

void CMapStringToString::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<DWORD>(m_nCount));
        for (CAssoc* p = m_pHead; p != nullptr; p = p->pNext)
            ar << p->key << p->value;
    }
    else
    {
        // The size check below multiplies in 64 bits: a count of 0x80000000 doubled in 32 bits
        // would wrap to 0 and pass.
        DWORD nCount = ar.ReadCount();
        // A pair takes at least two bytes (two empty byte strings).
        ar.CheckAvailable(2ULL * nCount);
        CString strKey, strValue;
        // If reading fails partway, the pairs set so far stay in the map. When a key occurs twice
        // in the stream, the later value wins.
        for (DWORD i = 0; i < nCount; ++i)
        {
            ar >> strKey >> strValue;
            Insert(strKey.GetView()) = std::move(strValue);
        }
    }
}
