// CStringArray: a growable array of CString, indexed from 0. An index outside the array throws
// CInvalidArgException, as the framework does from version 8 on. Unlike the framework's array it may be
// copied and moved; Copy and Append remain for code written in the framework's way.
#pragma once

#include "platform/base/Object.h"
#include "platform/base/String.h"

#include <vector>

class CStringArray : public CObject
{
public:
    CStringArray() = default;
    CStringArray(const CStringArray& other) = default;
    CStringArray(CStringArray&& other) noexcept = default;
    CStringArray& operator=(const CStringArray& other) = default;
    CStringArray& operator=(CStringArray&& other) noexcept = default;
    ~CStringArray() override;

    INT_PTR GetSize() const noexcept { return static_cast<INT_PTR>(m_arr.size()); }
    INT_PTR GetCount() const noexcept { return GetSize(); }
    BOOL IsEmpty() const noexcept { return m_arr.empty(); }
    INT_PTR GetUpperBound() const noexcept { return GetSize() - 1; }

    // New elements are empty; a shorter size drops the tail. nGrowBy is a hint and is not needed: the
    // array grows geometrically anyway. A negative size throws CInvalidArgException.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() noexcept { m_arr.clear(); }

    const CString& GetAt(INT_PTR nIndex) const;
    void SetAt(INT_PTR nIndex, LPCWSTR newElement);
    void SetAt(INT_PTR nIndex, const CString& newElement);
    CString& ElementAt(INT_PTR nIndex);
    const CString& ElementAt(INT_PTR nIndex) const { return GetAt(nIndex); }
    const CString* GetData() const noexcept { return m_arr.data(); }
    CString* GetData() noexcept { return m_arr.data(); }
    // Sets the element, growing the array first when nIndex is past its end.
    void SetAtGrow(INT_PTR nIndex, const CString& newElement);

    const CString& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    CString& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    // Add returns the new element's index; Append returns the index of the first appended element.
    INT_PTR Add(LPCWSTR newElement);
    INT_PTR Add(const CString& newElement);
    INT_PTR Add(CString&& newElement);
    INT_PTR Append(const CStringArray& src);
    void Copy(const CStringArray& src);

    // Inserting past the end first grows the array to nIndex. nCount must be positive.
    void InsertAt(INT_PTR nIndex, LPCWSTR newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nIndex, const CString& newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CStringArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

    // The string list encoding: a count (16 bits, or FFFF and 32 bits), then the strings in order.
    // Loading replaces the contents; a count larger than the rest of the stream can hold throws the
    // end-of-file CArchiveException before anything is allocated.
    void Serialize(CArchive& ar) override;

    // For range-based for loops.
    CString* begin() noexcept { return m_arr.data(); }
    CString* end() noexcept { return m_arr.data() + m_arr.size(); }
    const CString* begin() const noexcept { return m_arr.data(); }
    const CString* end() const noexcept { return m_arr.data() + m_arr.size(); }

private:
    void CheckIndex(INT_PTR nIndex) const;

    std::vector<CString> m_arr;
};
