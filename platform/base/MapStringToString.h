// CMapStringToString: a map from CString keys to CString values, keys compared exactly (case matters).
// Iteration (GetStartPosition, GetNextAssoc) visits the pairs in the order their keys were first added;
// setting an existing key keeps its place, and a removed key that is added again goes to the end. The
// order is the same on every run, so stored archives are reproducible. Removing the pair that
// GetNextAssoc has just returned is safe during an iteration.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <string_view>
#include <unordered_map>

class CMapStringToString : public CObject
{
public:
    // nBlockSize is a hint from the framework's allocator and has no effect here.
    explicit CMapStringToString(INT_PTR nBlockSize = 10);
    CMapStringToString(const CMapStringToString& other);
    CMapStringToString(CMapStringToString&& other) noexcept;
    CMapStringToString& operator=(const CMapStringToString& other);
    CMapStringToString& operator=(CMapStringToString&& other) noexcept;
    ~CMapStringToString() override;

    INT_PTR GetCount() const noexcept { return static_cast<INT_PTR>(m_index.size()); }
    INT_PTR GetSize() const noexcept { return GetCount(); }
    BOOL IsEmpty() const noexcept { return m_index.empty(); }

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

    CAssoc* Find(std::u16string_view key) const;
    CString& Insert(std::u16string_view key);
    void Remove(CAssoc* pAssoc) noexcept;
    void CopyFrom(const CMapStringToString& other);

    CAssoc* m_pHead = nullptr;
    CAssoc* m_pTail = nullptr;
    // Keys are views of the CAssoc's own key, which never moves and never changes while it is indexed.
    std::unordered_map<std::u16string_view, CAssoc*> m_index;
};
