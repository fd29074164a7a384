#include "platform/base/ObList.h"

#include "platform/base/InvalidArgException.h"

CObList::CObList(INT_PTR) {}

CObList::~CObList()
{
    RemoveAll();
}

CObList::CNode* CObList::NodeAt(POSITION position)
{
    if (position == nullptr)
        AfxThrowInvalidArgException();
    return reinterpret_cast<CNode*>(position);
}

CObList::CNode* CObList::NewNode(CNode* pPrev, CNode* pNext, CObject* data)
{
    CNode* pNode = new CNode{pNext, pPrev, data};
    if (pPrev != nullptr)
        pPrev->pNext = pNode;
    else
        m_pNodeHead = pNode;
    if (pNext != nullptr)
        pNext->pPrev = pNode;
    else
        m_pNodeTail = pNode;
    ++m_nCount;
    return pNode;
}

void CObList::FreeNode(CNode* pNode) noexcept
{
    if (pNode->pPrev != nullptr)
        pNode->pPrev->pNext = pNode->pNext;
    else
        m_pNodeHead = pNode->pNext;
    if (pNode->pNext != nullptr)
        pNode->pNext->pPrev = pNode->pPrev;
    else
        m_pNodeTail = pNode->pPrev;
    delete pNode;
    --m_nCount;
}

CObject*& CObList::GetHead()
{
    return NodeAt(reinterpret_cast<POSITION>(m_pNodeHead))->data;
}

CObject* CObList::GetHead() const
{
    return NodeAt(reinterpret_cast<POSITION>(m_pNodeHead))->data;
}

CObject*& CObList::GetTail()
{
    return NodeAt(reinterpret_cast<POSITION>(m_pNodeTail))->data;
}

CObject* CObList::GetTail() const
{
    return NodeAt(reinterpret_cast<POSITION>(m_pNodeTail))->data;
}

CObject* CObList::RemoveHead()
{
    CNode* pNode = NodeAt(reinterpret_cast<POSITION>(m_pNodeHead));
    CObject* data = pNode->data;
    FreeNode(pNode);
    return data;
}

CObject* CObList::RemoveTail()
{
    CNode* pNode = NodeAt(reinterpret_cast<POSITION>(m_pNodeTail));
    CObject* data = pNode->data;
    FreeNode(pNode);
    return data;
}

POSITION CObList::AddHead(CObject* newElement)
{
    return reinterpret_cast<POSITION>(NewNode(nullptr, m_pNodeHead, newElement));
}

POSITION CObList::AddTail(CObject* newElement)
{
    return reinterpret_cast<POSITION>(NewNode(m_pNodeTail, nullptr, newElement));
}

// Both visit exactly the elements the list had before, so a list may be added to itself (it doubles).
void CObList::AddHead(const CObList* pNewList)
{
    if (pNewList == nullptr)
        AfxThrowInvalidArgException();
    CNode* pNode = pNewList->m_pNodeTail;
    for (INT_PTR n = pNewList->m_nCount; n > 0; --n, pNode = pNode->pPrev)
        AddHead(pNode->data);
}

void CObList::AddTail(const CObList* pNewList)
{
    if (pNewList == nullptr)
        AfxThrowInvalidArgException();
    CNode* pNode = pNewList->m_pNodeHead;
    for (INT_PTR n = pNewList->m_nCount; n > 0; --n, pNode = pNode->pNext)
        AddTail(pNode->data);
}

void CObList::RemoveAll() noexcept
{
    CNode* pNode = m_pNodeHead;
    while (pNode != nullptr)
    {
        CNode* pNext = pNode->pNext;
        delete pNode;
        pNode = pNext;
    }
    m_pNodeHead = m_pNodeTail = nullptr;
    m_nCount = 0;
}

POSITION CObList::GetHeadPosition() const noexcept
{
    return reinterpret_cast<POSITION>(m_pNodeHead);
}

POSITION CObList::GetTailPosition() const noexcept
{
    return reinterpret_cast<POSITION>(m_pNodeTail);
}

CObject*& CObList::GetNext(POSITION& rPosition)
{
    CNode* pNode = NodeAt(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pNext);
    return pNode->data;
}

CObject* CObList::GetNext(POSITION& rPosition) const
{
    return const_cast<CObList*>(this)->GetNext(rPosition);
}

CObject*& CObList::GetPrev(POSITION& rPosition)
{
    CNode* pNode = NodeAt(rPosition);
    rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
    return pNode->data;
}

CObject* CObList::GetPrev(POSITION& rPosition) const
{
    return const_cast<CObList*>(this)->GetPrev(rPosition);
}

CObject*& CObList::GetAt(POSITION position)
{
    return NodeAt(position)->data;
}

CObject* CObList::GetAt(POSITION position) const
{
    return NodeAt(position)->data;
}

void CObList::SetAt(POSITION pos, CObject* newElement)
{
    NodeAt(pos)->data = newElement;
}

void CObList::RemoveAt(POSITION position)
{
    FreeNode(NodeAt(position));
}

POSITION CObList::InsertBefore(POSITION position, CObject* newElement)
{
    if (position == nullptr)
        return AddHead(newElement);
    CNode* pNode = NodeAt(position);
    return reinterpret_cast<POSITION>(NewNode(pNode->pPrev, pNode, newElement));
}

POSITION CObList::InsertAfter(POSITION position, CObject* newElement)
{
    if (position == nullptr)
        return AddTail(newElement);
    CNode* pNode = NodeAt(position);
    return reinterpret_cast<POSITION>(NewNode(pNode, pNode->pNext, newElement));
}

POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const
{
    CNode* pNode = startAfter == nullptr ? m_pNodeHead : reinterpret_cast<CNode*>(startAfter)->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext)
    {
        if (pNode->data == searchValue)
            return reinterpret_cast<POSITION>(pNode);
    }
    return nullptr;
}

POSITION CObList::FindIndex(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex-- > 0)
        pNode = pNode->pNext;
    return reinterpret_cast<POSITION>(pNode);
}
