// Publishing the calendar's script and stylesheet from the module's resources, and the object's asset.
#include "GeneratorTestSupport.h"
#include "core/QuorvaneExtension.h"

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace
{

const std::string& AssetBytes(const char* pszFile)
{
    static std::string s_script =
        ReadWholeFile(fs::path(ORVELLE_SOURCE_DIR) / "assets/calendar-orvelle.min.js");
    static std::string s_style =
        ReadWholeFile(fs::path(ORVELLE_SOURCE_DIR) / "assets/calendar-orvelle.min.css");
    return std::string(pszFile).ends_with(".js") ? s_script : s_style;
}

std::string BackslashPath(std::string strPath)
{
    std::replace(strPath.begin(), strPath.end(), '/', '\\');
    return strPath;
}

// Every file below the folder, relative to it, sorted.
std::vector<std::string> FilesBelow(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void SetTable(CQuorvaneExtension& calendar, std::initializer_list<const char16_t*> entries)
{
    CStringArray table;
    for (const char16_t* psz : entries)
        table.Add(psz);
    calendar.SetPublishFolders(table);
}

TEST(GenPublish, AssetsLandWhereTheHeadLinesPoint)
{
    static const struct
    {
        const char* pszName;
        std::initializer_list<const char16_t*> table;
        const char* pszFolder; // below the temporary folder, "/" as written by the test
        bool bBackslashes;     // hand the folder over with "\" instead
        const char* pszScript; // expected files, relative to the temporary folder
        const char* pszStyle;
    } cases[] = {
        {"no publish table",
         {},
         "Site/",
         false,
         "Site/calendar-orvelle.min.js",
         "Site/calendar-orvelle.min.css"},
        {"sub-folders created",
         {u"js|scripts", u"CSS|Styles"},
         "Site/",
         false,
         "Site/scripts/calendar-orvelle.min.js",
         "Site/styles/calendar-orvelle.min.css"},
        {"backslashes, case of the folder kept",
         {u"js|scripts"},
         "My Site/Out/",
         true,
         "My Site/Out/scripts/calendar-orvelle.min.js",
         "My Site/Out/calendar-orvelle.min.css"},
        {"several trailing separators",
         {},
         "site///",
         false,
         "site/calendar-orvelle.min.js",
         "site/calendar-orvelle.min.css"},
        {"no trailing separator",
         {u"css|styles"},
         "site",
         false,
         "site/calendar-orvelle.min.js",
         "site/styles/calendar-orvelle.min.css"},
        {"nested sub-folder with a backslash",
         {u"js|assets\\js"},
         "site/",
         false,
         "site/assets/js/calendar-orvelle.min.js",
         "site/calendar-orvelle.min.css"},
    };
    for (const auto& c : cases)
    {
        CTempFolder temp;
        CQuorvaneExtension calendar;
        SetTable(calendar, c.table);
        std::string strFolder = (temp / c.pszFolder).string();
        if (c.bBackslashes)
            strFolder = BackslashPath(strFolder);
        EXPECT_EQ(calendar.CopyFiles(U8(strFolder), u"ignored"), 1) << c.pszName;
        std::vector<std::string> expected{c.pszScript, c.pszStyle};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesBelow(temp.Path()), expected) << c.pszName;
        EXPECT_TRUE(ReadWholeFile(temp / c.pszScript) == AssetBytes(".js")) << c.pszName;
        EXPECT_TRUE(ReadWholeFile(temp / c.pszStyle) == AssetBytes(".css")) << c.pszName;
    }
}

TEST(GenPublish, CopyingAgainReplacesTheFiles)
{
    CTempFolder temp;
    WriteWholeFile(temp / "calendar-orvelle.min.js", std::string(100000, 'x'));
    CQuorvaneExtension calendar;
    const CString strFolder = U8(temp.Path() + "/");
    EXPECT_EQ(calendar.CopyFiles(strFolder, nullptr), 1);
    EXPECT_EQ(calendar.CopyFiles(strFolder, nullptr), 1);
    EXPECT_EQ(FilesBelow(temp.Path()),
              (std::vector<std::string>{"calendar-orvelle.min.css", "calendar-orvelle.min.js"}));
    EXPECT_TRUE(ReadWholeFile(temp / "calendar-orvelle.min.js") == AssetBytes(".js"));
    EXPECT_TRUE(ReadWholeFile(temp / "calendar-orvelle.min.css") == AssetBytes(".css"));
}

TEST(GenPublish, AFailedWriteIsReported)
{
    // A file where the script's sub-folder should be: the script cannot be written, the stylesheet still is.
    CTempFolder temp;
    WriteWholeFile(temp / "scripts", "in the way");
    CQuorvaneExtension calendar;
    SetTable(calendar, {u"js|scripts"});
    EXPECT_EQ(calendar.CopyFiles(U8(temp.Path() + "/"), nullptr), 0);
    EXPECT_EQ(ReadWholeFile(temp / "scripts"), "in the way");
    EXPECT_TRUE(ReadWholeFile(temp / "calendar-orvelle.min.css") == AssetBytes(".css"));

    // A publish folder that cannot be made.
    EXPECT_EQ(calendar.CopyFiles(U8((temp / "scripts" / "site/").string()), nullptr), 0);
}

TEST(GenPublish, PrepareImagesFolderMakesTheSubFolder)
{
    CTempFolder temp;
    CQuorvaneExtension calendar;
    SetTable(calendar, {u"png|Images/Big"});
    const CString strFolder = U8(temp.Path() + "/");
    EXPECT_EQ(calendar.PrepareImagesFolder(strFolder, u"photo.PNG"), CString(u"images/big/"));
    EXPECT_TRUE(fs::is_directory(temp / "images/big"));
    EXPECT_EQ(calendar.PrepareImagesFolder(strFolder, u"readme.txt"), CString());
}

TEST(GenPublish, TheLocalCsvFileIsTheOneAsset)
{
    static const struct
    {
        int nDataSource;
        int nAssets;
    } kCases[] = {
        {SOURCE_LOCAL_CSV, 1}, {SOURCE_ONLINE_CSV, 0}, {SOURCE_MYSQL, 0},
        {SOURCE_ACCESS, 0},    {SOURCE_JSON, 0},       {SOURCE_INLINE, 0},
    };
    for (const auto& c : kCases)
    {
        CQuorvaneExtension calendar;
        calendar.m_nDataSource = c.nDataSource;
        EXPECT_EQ(calendar.GetAssetCount(), c.nAssets) << "data source " << c.nDataSource;
    }
    CQuorvaneExtension calendar;
    calendar.SetAssetFileName(3, u"/data/Events.csv");
    EXPECT_EQ(calendar.m_strFileName, CString(u"/data/Events.csv"));
    EXPECT_EQ(calendar.GetAssetFileName(5), calendar.GetAssetFileName(0));
    EXPECT_EQ(calendar.GetAssetFileName(0), CString(u"/data/Events.csv"));
}

} // namespace
