// The host's site structure text read by the module's own parser, through SetSiteStructure: the tree
// must hold exactly the project's folders and pages, with names and links intact.
#include "SamplePages.h"
#include "core/QuorvaneExtension.h"
#include "host/project/SiteStructureText.h"

#include <gtest/gtest.h>

namespace
{
CProject MakeProject()
{
    CProject project;
    AddSamplePages(project, "Über uns & mehr");
    return project;
}

// "folder(name)[...]" / "page(name,url)" for the whole tree below a node.
std::string Describe(CSiteNode* pNode)
{
    std::string str;
    for (CSiteNode* pChild = pNode->GetFirstChild(); pChild != nullptr; pChild = pNode->GetNextChild())
    {
        if (!str.empty())
            str += " ";
        str += pChild->m_strName.ToUtf8() + "(" + pChild->GetAttribute(u"name").ToUtf8();
        if (pChild->m_strName == CString(u"page"))
            str += "," + pChild->GetAttribute(u"url").ToUtf8();
        str += ")";
        std::string strInner = Describe(pChild);
        if (!strInner.empty())
            str += "[" + strInner + "]";
    }
    return str;
}
} // namespace

TEST(HostSiteParse, TheModuleReadsTheHostsTextIntoTheProjectsTree)
{
    CProject project = MakeProject();
    std::vector<std::string> names;
    for (const SProjectPage& page : project.m_pages)
        names.push_back(page.strFileName);
    CQuorvaneExtension extension;
    extension.SetSiteStructure(CString::FromUtf8(BuildSiteStructureText(project, 2, names)));
    CSiteNode* pRoot = &extension.m_siteStructure.m_root;
    EXPECT_EQ(pRoot->m_strName.ToUtf8(), "site");
    EXPECT_EQ(Describe(pRoot),
              "page(index,../../index.html) page(Über uns & mehr,../../ber-uns-mehr.html) "
              "folder(events)[page(Fair,../fair.html) folder(2024)[page(June,./june.html)]]");
    CSiteNode* pFound = extension.m_siteStructure.FindByName(u"JUNE");
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(pFound->GetAttribute(u"url").ToUtf8(), "./june.html");
}
