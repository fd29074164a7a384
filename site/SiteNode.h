// One element of the site structure: its name, raw attribute text, attributes and children.
#pragma once

#include "platform/base/MapStringToString.h"
#include "platform/base/ObList.h"
#include "platform/base/Object.h"
#include "platform/base/String.h"

class CSiteNode : public CObject
{
public:
    CSiteNode();
    virtual ~CSiteNode();

    // The value stored under the attribute name, or an empty string.
    CString GetAttribute(LPCWSTR pszName) const;

    // One iteration over the children at a time: GetFirstChild restarts it.
    CSiteNode* GetFirstChild();
    CSiteNode* GetNextChild();

    // Deletes every descendant, however deep the tree.
    void DeleteChildren();

public:
    CString m_strName;
    CString m_strAttributes;
    CObList m_children;
    CMapStringToString m_attributes;
    CSiteNode* m_pParent;
    POSITION m_posIter;
};
