#include "site/SiteNode.h"

#include <vector>

CSiteNode::CSiteNode() : m_children(10), m_attributes(10), m_pParent(nullptr), m_posIter(nullptr)
{
}

CSiteNode::~CSiteNode()
{
    DeleteChildren();
}

// Iterative, so that a tree nested a million levels deep is freed without a million nested calls: every
// node is emptied of its children before it is deleted, and its destructor then has nothing left to do.
void CSiteNode::DeleteChildren()
{
    std::vector<CSiteNode*> pending;
    auto takeChildren = [&pending](CSiteNode* pNode)
    {
        for (POSITION pos = pNode->m_children.GetHeadPosition(); pos != nullptr;)
        {
            pending.push_back(static_cast<CSiteNode*>(pNode->m_children.GetNext(pos)));
        }
        pNode->m_children.RemoveAll();
        pNode->m_posIter = nullptr;
    };
    takeChildren(this);
    while (!pending.empty())
    {
        CSiteNode* pNode = pending.back();
        pending.pop_back();
        takeChildren(pNode);
        delete pNode;
    }
}

CString CSiteNode::GetAttribute(LPCWSTR pszName) const
{
    CString strValue;
    if (!m_attributes.Lookup(CString(pszName), strValue))
    {
        strValue.Empty();
    }
    return strValue;
}

CSiteNode* CSiteNode::GetFirstChild()
{
    m_posIter = m_children.GetHeadPosition();
    return GetNextChild();
}

CSiteNode* CSiteNode::GetNextChild()
{
    if (m_posIter == nullptr)
    {
        return nullptr;
    }
    return static_cast<CSiteNode*>(m_children.GetNext(m_posIter));
}
