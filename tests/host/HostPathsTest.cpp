#include "host/HostPaths.h"

#include <gtest/gtest.h>

TEST(HostPaths, JoinPathPutsOneSlashBetweenWhatIsThere)
{
    static const struct
    {
        const char* pszFolder;
        const char* pszName;
        const char* pszPath;
    } s_cases[] = {
        {"out", "index.html", "out/index.html"},
        {"out/", "index.html", "out/index.html"},
        {"/", "index.html", "/index.html"},
        {"", "index.html", "index.html"}, // a page at the site's top
        {"out/events", "", "out/events"}, // a page's own folder
        {"", "", ""},
        {"events/2024", "june.php", "events/2024/june.php"},
    };
    for (const auto& c : s_cases)
        EXPECT_EQ(JoinPath(c.pszFolder, c.pszName), c.pszPath)
            << "\"" << c.pszFolder << "\" + \"" << c.pszName << "\"";
}

TEST(HostPaths, FolderOfKeepsTheRootAndTheCurrentFolder)
{
    EXPECT_EQ(FolderOf("/srv/site/p.orvelle"), "/srv/site");
    EXPECT_EQ(FolderOf("/p.orvelle"), "/");
    EXPECT_EQ(FolderOf("p.orvelle"), ".");
}
