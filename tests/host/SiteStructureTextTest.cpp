#include "HostFixtures.h"

#include "host/project/SiteStructureText.h"

#include <gtest/gtest.h>

namespace
{
std::vector<std::string> FileNames(const CProject& project)
{
    std::vector<std::string> names;
    for (const SProjectPage& page : project.m_pages)
        names.push_back(page.strFileName);
    return names;
}
} // namespace

TEST(HostSiteText, ListsPagesAndFoldersWithLinksFromTheCurrentPage)
{
    CProject project = MakeSampleProject();
    EXPECT_EQ(BuildSiteStructureText(project, 0, FileNames(project)),
              "<site>\n"
              " <page name=\"index\" url=\"./index.html\"/>\n"
              " <page name=\"About us\" url=\"./about-us.html\"/>\n"
              " <folder name=\"events\">\n"
              "  <page name=\"Fair\" url=\"./events/fair.html\"/>\n"
              "  <folder name=\"2024\">\n"
              "   <page name=\"June\" url=\"./events/2024/june.html\"/>\n"
              "  </folder>\n"
              " </folder>\n"
              "</site>\n");
}

TEST(HostSiteText, LinksAreRelativeAndAlwaysHoldDotSlash)
{
    CProject project = MakeSampleProject();
    std::vector<std::string> names = FileNames(project);
    names[3] = "fair.php";
    struct SCase
    {
        int nFrom;
        int nTo;
        const char* pszLink;
    };
    static const SCase s_cases[] = {
        {0, 1, "./about-us.html"}, {0, 2, "./events/2024/june.html"}, {2, 0, "../../index.html"},
        {2, 3, "../fair.php"},     {3, 2, "./2024/june.html"},        {2, 2, "./june.html"},
    };
    for (const SCase& c : s_cases)
    {
        std::string strLink = RelativePageLink(project, c.nFrom, c.nTo, names);
        EXPECT_EQ(strLink, c.pszLink) << c.nFrom << " to " << c.nTo;
        EXPECT_NE(strLink.find("./"), std::string::npos);
    }
}
