// The host's site structure: the pages and folders of the user's project, parsed from the small
// tag-structured text the host hands over. The text is trusted host output; parsing never fails.
#pragma once

#include "platform/base/String.h"
#include "site/SiteNode.h"

class CSiteStructure
{
public:
    CSiteStructure();
    virtual ~CSiteStructure();

    // Removes every element below the root and clears the root.
    void Empty();

    // Replaces the whole tree; node pointers taken before become invalid. Always returns 1.
    int Parse(LPCWSTR pszText);

    // Depth-first in document order below pStart (the root when null); names compare ignoring case.
    CSiteNode* FindByName(LPCWSTR pszName, CSiteNode* pStart = nullptr);

public:
    CString m_strText;
    CSiteNode m_root;
    CSiteNode* m_pCurrent;
};
