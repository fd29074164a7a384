// Parsing a site structure of 10 MB: CSiteStructure against expat on the same well-formed text in the
// same run. expat is timed twice: tokenising alone (no handlers), and building the same tree of CSiteNode
// elements with their attribute maps that CSiteStructure builds.
#include "bench/BenchSupport.h"

#include "site/SiteStructure.h"

#include <expat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Folders of pages, nested two deep, with the comments and blank lines a host writes.
std::string MakeSiteText(std::size_t nTargetBytes)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- site structure -->\r\n"
                       "<site name=\"Benchmark site\" version=\"1\">\r\n";
    char szLine[512];
    for (int nFolder = 0; text.size() < nTargetBytes; ++nFolder)
    {
        std::snprintf(szLine, sizeof(szLine), "  <folder name=\"Folder %d\" path=\"folder-%d\">\r\n", nFolder, nFolder);
        text += szLine;
        for (int nSub = 0; nSub < 3; ++nSub)
        {
            std::snprintf(szLine, sizeof(szLine), "    <folder name=\"Section %d.%d\">\r\n", nFolder, nSub);
            text += szLine;
            for (int nPage = 0; nPage < 8; ++nPage)
            {
                std::snprintf(szLine, sizeof(szLine),
                              "      <page name=\"Page %d.%d.%d\" url=\"folder-%d/section-%d/page-%d.html\" "
                              "title=\"A page about topic %d\"/>\r\n",
                              nFolder, nSub, nPage, nFolder, nSub, nPage, nPage * 7 + nSub);
                text += szLine;
            }
            text += "    </folder>\r\n";
        }
        text += "  </folder>\r\n";
    }
    text += "</site>\r\n";
    return text;
}

// The expat side of the comparison: the same tree as CSiteStructure builds.
struct STreeBuilder
{
    CSiteNode root;
    CSiteNode* pCurrent = &root;
    bool bRootNamed = false;
};

void XMLCALL OnStart(void* pData, const XML_Char* pszName, const XML_Char** ppAttributes)
{
    STreeBuilder& builder = *static_cast<STreeBuilder*>(pData);
    CSiteNode* pNode = &builder.root;
    if (builder.bRootNamed)
    {
        pNode = new CSiteNode;
        pNode->m_pParent = builder.pCurrent;
        builder.pCurrent->m_children.AddTail(pNode);
    }
    builder.bRootNamed = true;
    builder.pCurrent = pNode;
    pNode->m_strName = CString::FromUtf8(pszName);
    for (const XML_Char** pp = ppAttributes; *pp != nullptr; pp += 2)
    {
        pNode->m_attributes.SetAt(CString::FromUtf8(pp[0]), CString::FromUtf8(pp[1]));
    }
}

void XMLCALL OnEnd(void* pData, const XML_Char*)
{
    STreeBuilder& builder = *static_cast<STreeBuilder*>(pData);
    if (builder.pCurrent->m_pParent != nullptr)
    {
        builder.pCurrent = builder.pCurrent->m_pParent;
    }
}

bool ExpatParse(const std::string& text, STreeBuilder* pBuilder)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    if (pBuilder != nullptr)
    {
        XML_SetUserData(parser, pBuilder);
        XML_SetElementHandler(parser, OnStart, OnEnd);
    }
    bool bOk = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return bOk;
}

std::size_t CountNodes(CSiteNode& root)
{
    std::size_t nCount = 0;
    std::vector<CSiteNode*> pending{&root};
    while (!pending.empty())
    {
        CSiteNode* pNode = pending.back();
        pending.pop_back();
        ++nCount;
        for (CSiteNode* pChild = pNode->GetFirstChild(); pChild != nullptr; pChild = pNode->GetNextChild())
        {
            pending.push_back(pChild);
        }
    }
    return nCount;
}
} // namespace

int main()
{
    const int nRuns = 5;
    const std::string strUtf8 = MakeSiteText(10u << 20);
    const CString strText = CString::FromUtf8(strUtf8);
    const double dMegabytes = static_cast<double>(strUtf8.size()) / 1e6;

    // Each run parses into a new structure; the previous run's tree is freed before the clock starts.
    std::unique_ptr<CSiteStructure> pSite;
    double dOurs = bench::Best(
        nRuns, [&] { pSite = std::make_unique<CSiteStructure>(); }, [&] { pSite->Parse(strText); });
    const std::size_t nOurNodes = CountNodes(pSite->m_root);

    double dExpatBare = bench::Best(nRuns,
                                    [&]
                                    {
                                        if (!ExpatParse(strUtf8, nullptr))
                                        {
                                            std::abort();
                                        }
                                    });
    std::unique_ptr<STreeBuilder> pBuilder;
    double dExpatTree = bench::Best(
        nRuns, [&] { pBuilder = std::make_unique<STreeBuilder>(); },
        [&]
        {
            if (!ExpatParse(strUtf8, pBuilder.get()))
            {
                std::abort();
            }
        });
    const std::size_t nExpatNodes = CountNodes(pBuilder->root);
    if (nOurNodes != nExpatNodes ||
        pSite->FindByName(u"page 17.2.5") == nullptr ||
        pSite->FindByName(u"Page 17.2.5")->GetAttribute(u"url") != CString(u"folder-17/section-2/page-5.html"))
    {
        std::fprintf(stderr, "bench-site-structure: the trees differ (%zu and %zu elements)\n", nOurNodes, nExpatNodes);
        return 1;
    }

    std::printf("site structure: %.1f MB, %zu elements\n", dMegabytes, nOurNodes);
    std::printf("CSiteStructure::Parse:   %8.2f ms  %7.1f MB/s\n", dOurs * 1e3, dMegabytes / dOurs);
    std::printf("expat, tokenising only:  %8.2f ms  %7.1f MB/s  ratio of Parse to it %.2f (target at most 1)\n",
                dExpatBare * 1e3, dMegabytes / dExpatBare, dOurs / dExpatBare);
    std::printf("expat, building the tree:%8.2f ms  %7.1f MB/s  ratio of Parse to it %.2f (target at most 1)\n",
                dExpatTree * 1e3, dMegabytes / dExpatTree, dOurs / dExpatTree);
    return 0;
}
