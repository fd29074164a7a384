// The markup element, the head lines, the lists of resources and fonts and the publish sub-folders.
#include "GeneratorTestSupport.h"
#include "core/QuorvaneExtension.h"

#include <vector>

namespace
{

CStringArray Strings(const std::vector<const char16_t*>& items)
{
    CStringArray arr;
    for (const char16_t* psz : items)
        arr.Add(psz);
    return arr;
}

TEST(GenMarkup, HtmlIsTheEmptyElementWhateverTheArgument)
{
    CQuorvaneExtension calendar;
    for (LPCWSTR pszText : {static_cast<LPCWSTR>(nullptr), u"", u"<p>anything</p>"})
        EXPECT_EQ(calendar.GetHtml(pszText), CString(u"<div id=\"$ID$\"></div>"));
}

TEST(GenMarkup, HeadLinesFollowThePublishTable)
{
    static const struct
    {
        const char* pszName;
        std::vector<const char16_t*> table;
        const char16_t* pszStyle;
        const char16_t* pszScript;
    } cases[] = {
        {"empty table", {}, u"calendar-orvelle.min.css", u"calendar-orvelle.min.js"},
        {"both types, any case",
         {u"CSS|Styles", u"js|scripts"},
         u"styles/calendar-orvelle.min.css",
         u"scripts/calendar-orvelle.min.js"},
        {"a later entry wins",
         {u"css|a", u"css|b"},
         u"b/calendar-orvelle.min.css",
         u"calendar-orvelle.min.js"},
        {"a later entry without folder wins",
         {u"css|a", u"css"},
         u"calendar-orvelle.min.css",
         u"calendar-orvelle.min.js"},
        {"other types only", {u"png|images", u"|x"}, u"calendar-orvelle.min.css", u"calendar-orvelle.min.js"},
        {"a third field is ignored",
         {u"js|scripts|extra"},
         u"calendar-orvelle.min.css",
         u"scripts/calendar-orvelle.min.js"},
        // Links are addresses: "/" between the parts of a sub-folder written as a Windows path, and one
        // separator before the file name, where publishing writes the files.
        {"a sub-folder written with backslashes",
         {u"css|Assets\\Styles", u"js|assets/js"},
         u"assets/styles/calendar-orvelle.min.css",
         u"assets/js/calendar-orvelle.min.js"},
        {"a sub-folder that ends with a separator",
         {u"css|styles\\", u"js|scripts/"},
         u"styles/calendar-orvelle.min.css",
         u"scripts/calendar-orvelle.min.js"},
    };
    for (const auto& c : cases)
    {
        CQuorvaneExtension calendar;
        CStringArray table = Strings(c.table);
        calendar.SetPublishFolders(table);
        const CString strExpected = CString(u"<link href=\"") + c.pszStyle +
                                    u"\" rel=\"stylesheet\" type=\"text/css\">\r\n"
                                    u"<script type=\"text/javascript\" src=\"" +
                                    c.pszScript + u"\"></script>\r\n";
        EXPECT_EQ(calendar.GetHeaderHtml(), strExpected) << c.pszName;
    }
}

TEST(GenMarkup, PublishTableEntriesAreStoredInLowerCase)
{
    CQuorvaneExtension calendar;
    CStringArray table = Strings({u"CSS|Styles", u"js|Scripts"});
    calendar.SetPublishFolders(table);
    EXPECT_EQ(calendar.GetPublishSubFolder(u"x.css"), CString(u"styles"));
    ASSERT_EQ(calendar.m_arrPublishFolders.GetSize(), 2);
    EXPECT_EQ(calendar.m_arrPublishFolders[0], CString(u"css|styles"));
    EXPECT_EQ(calendar.m_arrPublishFolders[1], CString(u"js|scripts"));
}

TEST(GenMarkup, PublishSubFolderNeedsAnExtension)
{
    CQuorvaneExtension calendar;
    CStringArray table = Strings({u"|root", u"readme|docs", u"css|styles"});
    calendar.SetPublishFolders(table);
    EXPECT_EQ(calendar.GetPublishSubFolder(u"readme"), CString());
    EXPECT_EQ(calendar.GetPublishSubFolder(u"Site.Main.CSS"), CString(u"styles"));
    EXPECT_EQ(calendar.GetPublishSubFolder(u"dir.css/readme"), CString());

    CStringArray empty;
    calendar.SetPublishFolders(empty);
    EXPECT_EQ(calendar.m_arrPublishFolders.GetSize(), 0);
    EXPECT_EQ(calendar.GetPublishSubFolder(u"x.css"), CString());
}

TEST(GenMarkup, ListsGainTheirEntryOnceComparingCase)
{
    CQuorvaneExtension calendar;
    CStringArray resources = Strings({u"other.js"});
    calendar.IncludeResource(resources);
    calendar.IncludeResource(resources);
    ASSERT_EQ(resources.GetSize(), 2);
    EXPECT_EQ(resources[1], CString(u"jquery-1.12.4.min.js"));

    CStringArray fonts = Strings({u"arial", u"Verdana"});
    calendar.IncludeFonts(fonts);
    calendar.IncludeFonts(fonts);
    ASSERT_EQ(fonts.GetSize(), 3);
    EXPECT_EQ(fonts[2], CString(u"Arial"));
}

} // namespace
