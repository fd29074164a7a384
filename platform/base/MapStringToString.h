// CMapStringToString: a map from CString keys to CString values, keys compared exactly (case matters).
// Iteration (GetStartPosition, GetNextAssoc) visits the pairs in the order their keys were first added;
// setting an existing key keeps its place, and a removed key that is added again goes to the end. The
// order is the same on every run, so stored archives are reproducible. Removing the pair that
// GetNextAssoc has just returned is safe during an iteration.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>

class CMapStringToString : public CObject
{
public:
    // Pairs are allocated in blocks of up to nBlockSize (the first blocks are smaller, so that a map of
    // one or two pairs stays small).
    explicit CMapStringToString(INT_PTR nBlockSize = 10);
    CMapStringToString(const CMapStringToString& other);
    CMapStringToString(CMapStringToString&& other) noexcept;
    CMapStringToString& operator=(const CMapStringToString& other);
    CMapStringToString& operator=(CMapStringToString&& other) noexcept;
    ~CMapStringToString() override;

    INT_PTR GetCount() const noexcept { return m_nCount; }
    INT_PTR GetSize() const noexcept { return GetCount(); }
    BOOL IsEmpty() const noexcept { return m_nCount == 0; }

    BOOL Lookup(LPCWSTR key, CString& rValue) const;
    BOOL Lookup(const CString& key, CString& rValue) const;
    // The value under key, added empty when the key is new.
    CString& operator[](LPCWSTR key);
    CString& operator[](const CString& key);
    void SetAt(LPCWSTR key, LPCWSTR newValue);
    void SetAt(const CString& key, const CString& newValue);
    BOOL RemoveKey(LPCWSTR key);
    BOOL RemoveKey(const CString& key);
    void RemoveAll() noexcept;

    // Null when the map is empty. GetNextAssoc returns the pair at rNextPosition and moves it on; it
    // becomes null after the last pair. A null position throws CInvalidArgException.
    POSITION GetStartPosition() const noexcept;
    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, CString& rValue) const;

    UINT GetHashTableSize() const noexcept;
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    // The string map encoding: the pair count as a list count, then key and value of each pair in
    // iteration order. Loading merges: each stored pair is set under its key (replacing the value of an
    // equal key, which keeps its place), and pairs whose keys are not stored stay. A count larger than the
    // rest of the stream can hold throws the end-of-file CArchiveException before anything is read.
    void Serialize(CArchive& ar) override;

private:
    struct CAssoc
    {
        CAssoc* pNext;
        CAssoc* pPrev;
        CString key;
        CString value;
    };
    struct alignas(alignof(std::max_align_t)) CBlock
    {
        CBlock* pNext;
    };

    // Small maps (the attributes of one element, the breakpoints of a page) are searched along the
    // list; the hash index is built only once a map grows past this many pairs.
    static constexpr INT_PTR kLinearLimit = 8;

    CAssoc* Find(std::u16string_view key) const;
    CString& Insert(std::u16string_view key);
    void Remove(CAssoc* pAssoc) noexcept;
    void CopyFrom(const CMapStringToString& other);
    void BuildIndex();
    CAssoc* NewAssoc(std::u16string_view key);
    void FreeAssoc(CAssoc* pAssoc) noexcept;
    void FreeBlocks() noexcept;
    void TakeFrom(CMapStringToString& other) noexcept;

    CAssoc* m_pHead = nullptr;
    CAssoc* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize;
    INT_PTR m_nNextBlock = 2;
    CBlock* m_pBlocks = nullptr;
    void* m_pFree = nullptr;
    // Keys are views of the CAssoc's own key, which never moves and never changes while it is indexed.
    // Empty while the map is searched linearly.
    std::unordered_map<std::u16string_view, CAssoc*> m_index;
};
