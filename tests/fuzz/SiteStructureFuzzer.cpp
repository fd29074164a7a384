// Parses any text (the bytes read as UTF-8) as a site structure and checks the tree: every child points
// back to its parent, no name holds an angle bracket, every element the walk meets is found again by its
// name (or an earlier one of the same name; for the first 64 elements), and there are no more elements than ">" in the text.
#include "site/SiteStructure.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace
{
[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "fuzz-site-structure: %s\n", pszWhat);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    CString strText = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(pData), nSize));
    CSiteStructure site;
    if (site.Parse(strText) != 1)
    {
        Fail("Parse did not return 1");
    }
    std::size_t nClosers = 0;
    for (WCHAR ch : std::u16string_view(static_cast<LPCWSTR>(strText)))
    {
        nClosers += ch == u'>';
    }
    if (site.m_root.m_pParent != nullptr)
    {
        Fail("the root has a parent");
    }

    std::size_t nElements = 0;
    std::vector<CSiteNode*> pending{&site.m_root};
    while (!pending.empty())
    {
        CSiteNode* pNode = pending.back();
        pending.pop_back();
        ++nElements;
        if (pNode->m_strName.FindOneOf(u"<>") >= 0 || pNode->m_strAttributes.FindOneOf(u"<>") >= 0)
        {
            Fail("an angle bracket in an element's text");
        }
        if (pNode != &site.m_root && pNode->m_strName.IsEmpty() && site.m_root.m_strName.IsEmpty())
        {
            Fail("a child below a root without a name");
        }
        // Searching is linear, so only the first elements are searched for: the check stays linear too.
        CString strName = pNode->GetAttribute(u"name");
        if (pNode != &site.m_root && !strName.IsEmpty() && nElements <= 64)
        {
            CSiteNode* pFound = site.FindByName(strName);
            if (pFound == nullptr || pFound->GetAttribute(u"name").CompareNoCase(strName) != 0)
            {
                Fail("FindByName misses an element's name");
            }
        }
        for (CSiteNode* pChild = pNode->GetFirstChild(); pChild != nullptr; pChild = pNode->GetNextChild())
        {
            if (pChild->m_pParent != pNode)
            {
                Fail("a child that does not point to its parent");
            }
            pending.push_back(pChild);
        }
    }
    if (nElements > nClosers + 1)
    {
        Fail("more elements than tags");
    }
    return 0;
}
