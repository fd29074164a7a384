// CObList: a doubly linked list of CObject pointers. The list does not own its objects: removing an
// element or destroying the list leaves the objects alone. A POSITION stays valid until its element is
// removed. Taking the head or tail of an empty list, or using a null position, throws
// CInvalidArgException instead of crashing.
#pragma once

#include "platform/base/Object.h"

class CObList : public CObject
{
public:
    // nBlockSize is a hint from the framework's allocator and has no effect here.
    explicit CObList(INT_PTR nBlockSize = 10);
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;
    ~CObList() override;

    INT_PTR GetCount() const noexcept { return m_nCount; }
    INT_PTR GetSize() const noexcept { return m_nCount; }
    BOOL IsEmpty() const noexcept { return m_nCount == 0; }

    CObject*& GetHead();
    CObject* GetHead() const;
    CObject*& GetTail();
    CObject* GetTail() const;
    CObject* RemoveHead();
    CObject* RemoveTail();

    POSITION AddHead(CObject* newElement);
    POSITION AddTail(CObject* newElement);
    void AddHead(const CObList* pNewList);
    void AddTail(const CObList* pNewList);
    void RemoveAll() noexcept;

    POSITION GetHeadPosition() const noexcept;
    POSITION GetTailPosition() const noexcept;
    // Return the element at rPosition and move rPosition to the next (previous) one, null past the end.
    CObject*& GetNext(POSITION& rPosition);
    CObject* GetNext(POSITION& rPosition) const;
    CObject*& GetPrev(POSITION& rPosition);
    CObject* GetPrev(POSITION& rPosition) const;

    CObject*& GetAt(POSITION position);
    CObject* GetAt(POSITION position) const;
    void SetAt(POSITION pos, CObject* newElement);
    void RemoveAt(POSITION position);
    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, CObject* newElement);
    POSITION InsertAfter(POSITION position, CObject* newElement);

    // The first position after startAfter (or from the head) holding searchValue, or null.
    POSITION Find(CObject* searchValue, POSITION startAfter = nullptr) const;
    // The position of the nIndex-th element from 0, or null when there is none.
    POSITION FindIndex(INT_PTR nIndex) const;

private:
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        CObject* data;
    };

    static CNode* NodeAt(POSITION position);
    CNode* NewNode(CNode* pPrev, CNode* pNext, CObject* data);
    void FreeNode(CNode* pNode) noexcept;

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
};
