#include "site/SiteStructure.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string U8(const CString& str)
{
    std::string strText;
    for (char ch : str.ToUtf8())
    {
        strText += ch == '\t' ? std::string("\\t") : ch == '\n' ? std::string("\\n") : std::string(1, ch);
    }
    return strText;
}

// name[key=value,...]{child child ...}; a node without a name is written "-".
std::string Dump(CSiteNode& node)
{
    std::string strText = node.m_strName.IsEmpty() ? "-" : U8(node.m_strName);
    if (!node.m_attributes.IsEmpty())
    {
        strText += "[";
        CString strKey, strValue;
        for (POSITION pos = node.m_attributes.GetStartPosition(); pos != nullptr;)
        {
            node.m_attributes.GetNextAssoc(pos, strKey, strValue);
            strText += U8(strKey) + "=" + U8(strValue) + (pos ? "," : "");
        }
        strText += "]";
    }
    if (CSiteNode* pChild = node.GetFirstChild())
    {
        std::string strChildren;
        for (; pChild != nullptr; pChild = node.GetNextChild())
        {
            strChildren += (strChildren.empty() ? "" : " ") + Dump(*pChild);
        }
        strText += "{" + strChildren + "}";
    }
    return strText;
}

// Every child's parent pointer names the node that holds it.
bool ParentsAgree(CSiteNode& node)
{
    for (CSiteNode* pChild = node.GetFirstChild(); pChild != nullptr; pChild = node.GetNextChild())
    {
        if (pChild->m_pParent != &node || !ParentsAgree(*pChild))
        {
            return false;
        }
    }
    return true;
}
} // namespace

TEST(SiteStructure, TheTextBecomesATreeOfElementsWithTheirAttributes)
{
    static const struct
    {
        const char* pszName;
        LPCWSTR pszText;
        const char* pszTree;
    } kCases[] = {
        {"empty text", u"", "-"},
        {"text without tags", u"just words", "-"},
        {"folders and pages",
         u"<?xml version=\"1.0\"?>\r\n<site name=\"Demo\">\r\n  <folder name=\"Docs\">\r\n"
         u"    <page name=\"Home\" url=\"index.html\"/>\r\n  </folder>\r\n"
         u"  <page name=\"About\" url=\"about.html\"></page>\r\n</site>\r\n",
         "site[name=Demo]{folder[name=Docs]{page[name=Home,url=index.html]} page[name=About,url=about.html]}"},
        {"a comment between elements leaves the next name alone",
         u"<site><!-- the pages -->\r\n<page name=\"A\"/></site>", "site{page[name=A]}"},
        {"declarations and processing instructions are skipped",
         u"<!DOCTYPE site>\n<?host version=\"2\"?>\n<site/>", "site"},
        {"a closing tag closes whatever is open", u"<site><folder name=\"F\"></page><page name=\"P\"/></site>",
         "site{folder[name=F] page[name=P]}"},
        {"surplus closing tags stop at the root",
         u"</x></y><site><page name=\"A\"/></site></site></site><page name=\"B\"/>",
         "site{page[name=A] page[name=B]}"},
        {"missing closing tags nest deeper",
         u"<site><folder name=\"F\"><page name=\"P\"><page name=\"Q\"/></site>",
         "site{folder[name=F]{page[name=P]{page[name=Q]}}}"},
        {"a second top-level element is a child of the root", u"<site name=\"A\"></site><site name=\"B\"></site>",
         "site[name=A]{site[name=B]}"},
        {"a self-closing root", u"<site name=\"S\"/><page name=\"P\"/>", "site[name=S]{page[name=P]}"},
        {"a > inside a quoted value ends the tag there", u"<site><page name=\"a>b\" url=\"x\"/></site>",
         "site{page[name=a]{-}}"},
        {"an unquoted value takes the next quoted text", u"<site><page name=Home url=\"index.html\"/></site>",
         "site{page[name=index.html]}"},
        {"no quote after = gives an empty value", u"<site><page name=Home/></site>", "site{page[name=]}"},
        {"an unterminated quote runs to the end of the tag", u"<site><page name=\"Home/></site>",
         "site{page[name=Home]}"},
        {"a tab after the name belongs to the name", u"<site><page\tname=\"A\" url=\"a.html\"/></site>",
         "site{page\\tname=\"A\"[url=a.html]}"},
        {"a line break after the name belongs to the name", u"<site><page\nname=\"A\"/></site>",
         "site{page\\nname=\"A\"}"},
        {"a tag without a blank is all name", u"<site><page/><pagename=\"A\"/></site>",
         "site{page pagename=\"A\"}"},
        {"blanks around keys; a repeated key keeps its last value",
         u"<site><page  name = \"A\"   name=\"B\" url=\"\"  /></site>", "site{page[name=B,url=]}"},
        {"a < inside a tag is dropped", u"<site><pa<ge name=\"A\"/></site>", "site{page[name=A]}"},
        {"a lone < at the end adds nothing", u"<site><page name=\"A\"/><", "site{page[name=A]}"},
        {"quotes and references are not decoded", u"<site><page name=\"&amp;&#39;\" url=\"a b\"/></site>",
         "site{page[name=&amp;&#39;,url=a b]}"},
    };
    for (const auto& c : kCases)
    {
        CSiteStructure site;
        EXPECT_EQ(site.Parse(c.pszText), 1) << c.pszName;
        EXPECT_EQ(Dump(site.m_root), c.pszTree) << c.pszName;
        EXPECT_TRUE(ParentsAgree(site.m_root)) << c.pszName;
        EXPECT_EQ(site.m_root.m_pParent, nullptr) << c.pszName;
        EXPECT_EQ(U8(site.m_strText), U8(CString(c.pszText))) << c.pszName;
    }
}

TEST(SiteStructure, TheRawAttributeTextIsKeptTrimmed)
{
    CSiteStructure site;
    site.Parse(u"<site>\n<page   name=\"Home\"  url=\"index.html\"   />\n<folder>\n</site>");
    CSiteNode* pPage = site.m_root.GetFirstChild();
    ASSERT_NE(pPage, nullptr);
    EXPECT_EQ(U8(pPage->m_strAttributes), "name=\"Home\"  url=\"index.html\"");
    CSiteNode* pFolder = site.m_root.GetNextChild();
    ASSERT_NE(pFolder, nullptr);
    EXPECT_TRUE(pFolder->m_strAttributes.IsEmpty());
    EXPECT_TRUE(pFolder->m_attributes.IsEmpty());
}

TEST(SiteStructure, ParsingAgainReplacesTheWholeTree)
{
    CSiteStructure site;
    site.Parse(u"<site name=\"A\" extra=\"1\"><page name=\"P\"/></site>");
    site.Parse(u"<project name=\"B\"/>");
    EXPECT_EQ(Dump(site.m_root), "project[name=B]");
    site.Parse(nullptr);
    EXPECT_EQ(Dump(site.m_root), "-");
    EXPECT_TRUE(site.m_root.m_strAttributes.IsEmpty());
    EXPECT_EQ(site.m_pCurrent, &site.m_root);
}

TEST(SiteStructure, AttributesAndChildrenAreReadThroughTheNode)
{
    CSiteStructure site;
    site.Parse(u"<site><page name=\"A\" Name=\"upper\" url=\"a.html\"/><page name=\"B\"/><page name=\"C\"/></site>");
    CSiteNode* pFirst = site.m_root.GetFirstChild();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(U8(pFirst->GetAttribute(u"name")), "A");
    EXPECT_EQ(U8(pFirst->GetAttribute(u"Name")), "upper") << "attribute names are case-sensitive";
    EXPECT_EQ(U8(pFirst->GetAttribute(u"title")), "");
    EXPECT_EQ(U8(pFirst->GetAttribute(nullptr)), "");
    EXPECT_EQ(pFirst->GetFirstChild(), nullptr);
    EXPECT_EQ(pFirst->GetNextChild(), nullptr);

    // One walk at a time: starting again restarts it.
    EXPECT_EQ(U8(site.m_root.GetNextChild()->GetAttribute(u"name")), "B");
    EXPECT_EQ(U8(site.m_root.GetFirstChild()->GetAttribute(u"name")), "A");
    EXPECT_EQ(U8(site.m_root.GetNextChild()->GetAttribute(u"name")), "B");
    EXPECT_EQ(U8(site.m_root.GetNextChild()->GetAttribute(u"name")), "C");
    EXPECT_EQ(site.m_root.GetNextChild(), nullptr);
    EXPECT_EQ(site.m_root.GetNextChild(), nullptr);
}

TEST(SiteStructure, FindByNameSearchesDepthFirstInDocumentOrderIgnoringCase)
{
    CSiteStructure site;
    site.Parse(u"<site name=\"Home\">"
               u"<folder name=\"Docs\" id=\"1\"><folder name=\"Deep\"><page name=\"HOME\" id=\"2\"/></folder></folder>"
               u"<page name=\"home\" id=\"3\"/>"
               u"<folder name=\"docs\" id=\"4\"><page name=\"Home\" id=\"5\"/></folder>"
               u"</site>");
    CSiteNode* pSecondDocs = site.m_root.GetFirstChild();
    site.m_root.GetNextChild();
    pSecondDocs = site.m_root.GetNextChild();
    static const struct
    {
        const char* pszName;
        LPCWSTR pszFind;
        CSiteNode* pStart;
        const char* pszId; // nullptr: not found
    } kCases[] = {
        {"the root itself is not searched, its first descendant is found", u"home", nullptr, "2"},
        {"a folder before its children", u"DOCS", nullptr, "1"},
        {"below a start node only", u"Home", pSecondDocs, "5"},
        {"no such name", u"Contact", nullptr, nullptr},
        {"an empty name matches no element", u"", nullptr, nullptr},
    };
    for (const auto& c : kCases)
    {
        CSiteNode* pFound = site.FindByName(c.pszFind, c.pStart);
        if (c.pszId == nullptr)
        {
            EXPECT_EQ(pFound, nullptr) << c.pszName;
        }
        else
        {
            ASSERT_NE(pFound, nullptr) << c.pszName;
            EXPECT_EQ(U8(pFound->GetAttribute(u"id")), c.pszId) << c.pszName;
        }
    }
}

TEST(SiteStructure, AnyTextParsesAndFreesWithoutCrashing)
{
    static const struct
    {
        const char* pszName;
        std::u16string strText;
        const char* pszRootName;
    } kCases[] = {
        {"a million nested elements", [] {
             std::u16string s = u"<site>";
             for (int i = 0; i < 1000000; ++i)
                 s += u"<a>";
             return s;
         }(), "site"},
        {"megabytes without a >", u"<site" + std::u16string(4 << 20, u'x'), ""},
        {"megabytes of <", std::u16string(4 << 20, u'<') + u">", ""},
        {"megabytes of >", u"<r>" + std::u16string(1 << 20, u'>'), "r"},
        {"a megabyte of attributes", [] {
             std::u16string s = u"<site ";
             for (int i = 0; i < 100000; ++i)
                 s += u"a=\"1\" b=";
             return s + u">";
         }(), "site"},
        {"an unterminated quote of megabytes", u"<site name=\"" + std::u16string(4 << 20, u'q') + u"/>", "site"},
    };
    for (const auto& c : kCases)
    {
        CSiteStructure site;
        site.Parse(c.strText.c_str());
        EXPECT_EQ(U8(site.m_root.m_strName), c.pszRootName) << c.pszName;
        EXPECT_EQ(site.FindByName(u"nothing"), nullptr) << c.pszName;
        site.Parse(u"<small/>");
        EXPECT_EQ(U8(site.m_root.m_strName), "small") << c.pszName;
    }
}
