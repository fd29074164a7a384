// The host with the built module: loading and its refusals, and the commands run in-process.
#include "HostFixtures.h"

#include "host/HostError.h"
#include "host/cli/CommandLine.h"
#include "host/cli/HostApp.h"
#include "host/module/CalendarObject.h"
#include "host/module/ExtensionModule.h"
#include "host/project/ProjectFile.h"
#include "host/publish/DesignView.h"
#include "platform/gdi/Gdi.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
const std::string s_module = std::string(ORVELLE_BIN_DIR) + "/OrvelleCalendar.uqvx";

CHostApp& App()
{
    static CHostApp s_app;
    return s_app;
}

struct SResult
{
    int nCode;
    std::string strOut;
    std::string strErr;
};

SResult Host(std::vector<std::string> args)
{
    App();
    args.insert(args.begin(), {"--module", s_module});
    std::ostringstream out, err;
    int nCode = RunCommandLine(args, out, err);
    return {nCode, out.str(), err.str()};
}

class HostCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", m_temp.Path().c_str(), 1);
        m_strProject = m_temp.Path("site.orvelle");
        SResult r = Host({"new", m_strProject});
        ASSERT_EQ(r.nCode, 0) << r.strErr;
    }

    std::string Get(const std::string& strSetting, const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args = {"get", m_strProject, strSetting};
        args.insert(args.end(), extra.begin(), extra.end());
        SResult r = Host(args);
        EXPECT_EQ(r.nCode, 0) << r.strErr;
        return r.strOut;
    }

    CTempFolder m_temp;
    std::string m_strProject;
};
} // namespace

TEST(HostModuleLoad, LoadsTheModuleAndReadsItsTexts)
{
    CExtensionModule module;
    module.Load(s_module);
    EXPECT_EQ(module.GetToolbarText(), "Orvelle-Calendar");
    EXPECT_EQ(module.GetDescription(), "Orvelle-Calendar is a jQuery based responsive event calendar");
    CExtensionObjectPtr pObject = module.CreateObject();
    EXPECT_EQ(pObject->GetVersion(), 10);
}

TEST(HostModuleLoad, RefusesWhatIsNotAModule)
{
    CTempFolder temp;
    WriteWholeFile(temp.Path("text.uqvx"), "not a shared object\n");
    std::filesystem::copy_file(s_module, temp.Path("calendar.so"));
    struct SCase
    {
        std::string strPath;
        const char* pszMessage;
    };
    const SCase s_cases[] = {
        {temp.Path("missing.uqvx"), "no such file"},
        {temp.Path("calendar.so"), "ends with .qvx, .uqvx or .qvx64"},
        {temp.Path("text.uqvx"), "cannot load the module"},
        {std::string(ORVELLE_BIN_DIR) + "/libOrvellePlatform.so", "ends with .qvx"},
        {std::string(ORVELLE_BIN_DIR) + "/host-fake-version9.uqvx", "its interface version is 9"},
        {std::string(ORVELLE_BIN_DIR) + "/host-fake-initfails.uqvx", "refused to load: its initialisation"},
    };
    for (const SCase& c : s_cases)
    {
        CExtensionModule module;
        try
        {
            module.Load(c.strPath);
            FAIL() << c.strPath << " was loaded";
        }
        catch (const CHostError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.pszMessage), std::string::npos)
                << c.strPath << ": " << e.what();
            EXPECT_FALSE(module.IsLoaded());
        }
    }
}

// Every operation with a fixed answer, called through the object's table of virtual functions as the
// host calls it: an operation out of its place in the interface answers wrongly here.
TEST(HostModuleLoad, EveryOperationAnswersFromItsPlaceInTheInterface)
{
    CExtensionModule module;
    module.Load(s_module);
    CExtensionObjectPtr pObject = module.CreateObject();
    pObject->SetUniqueName(nullptr);
    pObject->SetUniqueName(u"calendar1");
    pObject->SetURL(0, nullptr);
    pObject->SetURL(3, u"https://example.com/");
    pObject->SetRootFolder(nullptr);
    pObject->SetSharedFolder(u"/srv/shared/");
    pObject->SetStyleSheet(nullptr);
    pObject->LoadBreakpointData(2, 0);

    EXPECT_EQ(pObject->GetVersion(), 10);
    EXPECT_EQ(pObject->UseDIV(), 1);
    EXPECT_EQ(pObject->IncludePngFix(), 0);
    EXPECT_EQ(pObject->GetURLCount(), 0);
    EXPECT_EQ(pObject->GetAssetCount(), 0);
    EXPECT_EQ(pObject->GetDisplayMode(), 1);
    int nWidth = 0, nHeight = 0;
    pObject->GetMinimumSize(nWidth, nHeight);
    EXPECT_EQ(nWidth, 100);
    EXPECT_EQ(nHeight, 100);
    EXPECT_EQ(pObject->GetHtml(u"").ToUtf8(), "<div id=\"$ID$\"></div>");
    const struct
    {
        const char* pszName;
        CString strValue;
    } s_empty[] = {
        {"GetBkColor", pObject->GetBkColor()},
        {"GetBkImage", pObject->GetBkImage()},
        {"GetUniqueName", pObject->GetUniqueName()},
        {"GetURL", pObject->GetURL(3)},
        {"GetStartofPageHTML", pObject->GetStartofPageHTML()},
        {"GetTheme", pObject->GetTheme()},
        {"GetBeginOfBodyHTML", pObject->GetBeginOfBodyHTML()},
        {"GetEndOfBodyHTML", pObject->GetEndOfBodyHTML()},
        {"GetBreakPointCSS", pObject->GetBreakPointCSS(0, 0, 2, 0)},
    };
    for (const auto& c : s_empty)
        EXPECT_TRUE(c.strValue.IsEmpty()) << c.pszName << " gave \"" << c.strValue.ToUtf8() << "\"";
}

// The module's own defaults are the host's fixture (but for the events' month and the last event's link),
// and a block the module loads is the block it stores again.
TEST(HostModuleLoad, TheModuleStoresTheDefaultsAndWhatItLoaded)
{
    CExtensionModule module;
    module.Load(s_module);
    SProjectCalendar cal;
    cal.nID = 0;
    const CSettingsBlock stored = CSettingsBlock::Decode(CCalendarObject(module, cal).Store());
    const CSettingsBlock expected = MakeDefaultSettings();
    for (const SSettingItem& item : CSettingsBlock::GetItems())
    {
        if (item.kind != ESettingKind::EventList)
        {
            EXPECT_EQ(stored.GetText(item, true), expected.GetText(item, true)) << item.pszName;
        }
    }
    EXPECT_EQ(stored.m_arrEvents.GetSize(), 10);

    CSettingsBlock changed = MakeDefaultSettings();
    changed.SetInt(CSettingsBlock::itemID, 7);
    changed.SetFromText("m_strMySqlPassword", "s3cret");
    changed.SetFromText("m_nEasing", "cubic-bezier-10");
    changed.SetFromText("m_crDayNames", "#102030");
    changed.SetBreakpointFontSize(2, 14);
    const std::string block = changed.Encode();
    EXPECT_TRUE(CCalendarObject(module, cal, block).Store() == block) << "the module stored another block";
}

TEST_F(HostCommands, ANewProjectHasTheDefaultCalendar)
{
    SResult r = Host({"get", m_strProject});
    ASSERT_EQ(r.nCode, 0) << r.strErr;
    EXPECT_EQ(r.strOut, "m_nID=1\n"
                        "m_nDataSource=5\n"
                        "m_strFileName=\n"
                        "m_strSeparator=;\n"
                        "m_strMySqlDatabase=\n"
                        "m_strMySqlPassword=\n"
                        "m_strMySqlServer=\n"
                        "m_strMySqlTable=\n"
                        "m_strMySqlUsername=\n"
                        "m_strUrl=\n"
                        "m_nFontSize=10\n"
                        "m_strFontFamily=Arial\n"
                        "m_strNextIcon=&gt;\n"
                        "m_strPrevIcon=&lt;\n"
                        "m_strMonthNames=January,February,March,April,May,June,July,August,September,October,"
                        "November,December\n"
                        "m_strDayNames=SUN,MON,TUE,WED,THU,FRI,SAT\n"
                        "m_crBorder=#EBEBEB\n"
                        "m_nHeaderFontStyle=2\n"
                        "m_nHeaderFontSize=20\n"
                        "m_nDayFontSize=18\n"
                        "m_nDayFontStyle=2\n"
                        "m_nReserved2=0\n"
                        "m_nBorderWidth=1\n"
                        "m_nBorderRadius=0\n"
                        "m_nReserved1=1\n"
                        "m_strAccessTable=\n"
                        "m_strReserved=\n"
                        "m_strMySqlFilter=\n"
                        "m_nDisplayMode=1\n"
                        "m_nWeekStart=0\n"
                        "m_crBackground=#FFFFFF\n"
                        "m_crHeaderText=#38385C\n"
                        "m_crHeaderBackground=#FFFFFF\n"
                        "m_crDayNames=#010000\n"
                        "m_crBlankDays=#B5B5BD\n"
                        "m_crHoverBackground=#E1E8FF\n"
                        "m_crLine=#8F8F93\n"
                        "m_crEventText=#FFFFFF\n"
                        "m_crToday=#4C6FFF\n"
                        "m_crText=#38385C\n"
                        "m_nPadding=10\n"
                        "m_nHeaderPadding=10\n"
                        "m_nAnimationDuration=300\n"
                        "m_nAnimation=2\n"
                        "m_nEasing=0\n");
    r = Host({"events", m_strProject, "list"});
    EXPECT_EQ(std::count(r.strOut.begin(), r.strOut.end(), '\n'), 10) << r.strOut;
    EXPECT_EQ(r.strOut.rfind("1\tAll Day Event|", 0), 0u) << r.strOut;
    r = Host({"list", m_strProject});
    EXPECT_NE(r.strOut.find("\n  calendar1\ton index, identity 1, rectangle 0,0,600,480, 10 inline events, "
                            "data source 5\n"),
              std::string::npos)
        << r.strOut;
}

TEST_F(HostCommands, SetChangesOnlyWhatIsValid)
{
    SResult r = Host({"set", m_strProject, "m_crBorder=#102030", "m_nFontSize=14", "m_nAnimation=fade",
                      "m_strFontFamily=Liberation Sans"});
    ASSERT_EQ(r.nCode, 0) << r.strErr;
    EXPECT_EQ(Get("m_crBorder"), "m_crBorder=#102030\n");
    EXPECT_EQ(Get("m_nFontSize"), "m_nFontSize=14\n");
    EXPECT_EQ(Get("m_nAnimation"), "m_nAnimation=1\n");
    EXPECT_EQ(Get("m_strFontFamily"), "m_strFontFamily=Liberation Sans\n");

    std::string before = ReadWholeFile(m_strProject);
    for (std::vector<std::string> bad : {std::vector<std::string>{"m_nFontSize=17"},
                                         {"m_crBorder=rouge"},
                                         {"m_nFontSize=12", "m_nNoSuchThing=1"},
                                         {"m_nID=7"},
                                         {"no-equals-sign"}})
    {
        std::vector<std::string> args = {"set", m_strProject};
        args.insert(args.end(), bad.begin(), bad.end());
        r = Host(args);
        EXPECT_EQ(r.nCode, 1) << bad[0];
        EXPECT_EQ(r.strErr.rfind("orvelle-host: ", 0), 0u) << r.strErr;
        EXPECT_TRUE(ReadWholeFile(m_strProject) == before) << bad[0] << " changed the project";
    }
}

// The default colours fail in three pairs; with readable blank days and badge text nothing is below AA.
// Publishing warns once per calendar that has such pairs.
TEST_F(HostCommands, CheckListsThePairsBelowAA)
{
    const std::string strBreakpoints =
        ", breakpoints 0 (default), 1 (max-width 768px) and 2 (max-width 480px):";
    SResult r = Host({"check", m_strProject});
    EXPECT_EQ(r.nCode, 1) << r.strErr;
    EXPECT_EQ(
        r.strOut,
        "calendar1 on index" + strBreakpoints +
            "\n"
            "  neighbouring months' day numbers: m_crBlankDays #B5B5BD on m_crBackground #FFFFFF, 2.03:1, "
            "needs 3:1 (large text, 24 px bold)\n"
            "  neighbouring months' day numbers under the pointer: m_crBlankDays #B5B5BD on "
            "m_crHoverBackground #E1E8FF at 50% over m_crBackground #FFFFFF (#F0F4FF), 1.85:1, needs 3:1 "
            "(large text, 24 px bold)\n"
            "  event badges: m_crEventText #FFFFFF on the badge colour #3788D8 of 10 inline events, 3.69:1, "
            "needs 4.5:1 (9.75 px bold)\n"
            "3 colour pairs below WCAG 2.1 AA contrast in 1 of 1 calendar.\n");
    EXPECT_EQ(r.strErr, "");

    const std::string strOut = m_temp.Path("out");
    r = Host({"publish", m_strProject, "--out", strOut});
    EXPECT_EQ(r.nCode, 0) << r.strErr;
    EXPECT_EQ(r.strErr,
              "orvelle-host: warning: 3 colour pairs of calendar1 are below WCAG 2.1 AA contrast; see "
              "orvelle-host check " +
                  m_strProject + "\n");

    ASSERT_EQ(Host({"calendar", "add", m_strProject, "index", "--id", "readable"}).nCode, 0);
    ASSERT_EQ(Host({"set", m_strProject, "readable", "m_crBlankDays=#767676", "m_crEventText=Black"}).nCode,
              0);
    r = Host({"check", m_strProject, "readable"});
    EXPECT_EQ(r.nCode, 0) << r.strErr;
    EXPECT_EQ(r.strOut, "readable on index" + strBreakpoints +
                            " every pair meets WCAG 2.1 AA\n"
                            "Every colour pair of the 1 calendar meets WCAG 2.1 AA contrast.\n");
    r = Host({"publish", m_strProject, "--out", strOut});
    EXPECT_EQ(r.strErr.find("readable"), std::string::npos) << r.strErr;

    // Errors are told apart from findings.
    r = Host({"check", m_strProject, "nosuch"});
    EXPECT_EQ(r.nCode, 2);
    EXPECT_EQ(r.strErr, "orvelle-host: check: the project has no calendar \"nosuch\"\n");
    EXPECT_EQ(Host({"check", m_temp.Path("missing.orvelle")}).nCode, 2);
}

TEST_F(HostCommands, FontSizesPerBreakpoint)
{
    ASSERT_EQ(Host({"set", m_strProject, "--breakpoint", "2", "m_nFontSize=14"}).nCode, 0);
    EXPECT_EQ(Get("m_nFontSize", {"--breakpoint", "2"}), "m_nFontSize=14\n");
    EXPECT_EQ(Get("m_nFontSize", {"--breakpoint", "1"}), "m_nFontSize=10\n");
    EXPECT_EQ(Get("m_nFontSize"), "m_nFontSize=10\n");
    ASSERT_EQ(Host({"set", m_strProject, "m_nFontSize=16"}).nCode, 0);
    EXPECT_EQ(Get("m_nFontSize", {"--breakpoint", "0"}), "m_nFontSize=16\n");
    EXPECT_EQ(Get("m_nFontSize", {"--breakpoint", "2"}), "m_nFontSize=14\n");

    SResult r = Host({"set", m_strProject, "--breakpoint", "2", "m_nPadding=3"});
    EXPECT_EQ(r.nCode, 1);
    EXPECT_NE(r.strErr.find("only m_nFontSize"), std::string::npos) << r.strErr;
    r = Host({"set", m_strProject, "--breakpoint", "7", "m_nFontSize=12"});
    EXPECT_NE(r.strErr.find("no breakpoint 7"), std::string::npos) << r.strErr;
}

TEST_F(HostCommands, EventsAreAddedRemovedAndImported)
{
    ASSERT_EQ(Host({"events", m_strProject, "clear"}).nCode, 0);
    ASSERT_EQ(Host({"events", m_strProject, "add", "Fair|2024-06-01||||#FF0000|./fair.html"}).nCode, 0);
    SResult r = Host({"events", m_strProject, "add", "Broken|June 1st"});
    EXPECT_EQ(r.nCode, 1);
    EXPECT_NE(r.strErr.find("YYYY-MM-DD"), std::string::npos) << r.strErr;
    WriteWholeFile(m_temp.Path("more.csv"), "Talk;2024-06-02;18:00\r\nParty;2024-06-03\r\n");
    r = Host({"events", m_strProject, "import", m_temp.Path("more.csv")});
    ASSERT_EQ(r.nCode, 0) << r.strErr;
    EXPECT_NE(r.strOut.find("Imported 2 events"), std::string::npos) << r.strOut;
    ASSERT_EQ(Host({"events", m_strProject, "remove", "1"}).nCode, 0);
    r = Host({"events", m_strProject, "list"});
    EXPECT_EQ(r.strOut, "1\tTalk|2024-06-02|18:00\n2\tParty|2024-06-03\n");
    EXPECT_EQ(Host({"events", m_strProject, "remove", "3"}).nCode, 1);
}

TEST_F(HostCommands, CommandsNameTheCalendarWhenThereAreSeveral)
{
    SResult r = Host({"calendar", "add", m_strProject, "index", "--id", "second"});
    ASSERT_EQ(r.nCode, 0) << r.strErr;
    EXPECT_EQ(r.strOut, "second\n");
    r = Host({"get", m_strProject, "m_nFontSize"});
    EXPECT_EQ(r.nCode, 1);
    EXPECT_NE(r.strErr.find("several calendars (calendar1, second)"), std::string::npos) << r.strErr;
    ASSERT_EQ(Host({"set", m_strProject, "second", "m_nFontSize=20"}).nCode, 0);
    EXPECT_EQ(Host({"get", m_strProject, "second", "m_nFontSize"}).strOut, "m_nFontSize=20\n");
    EXPECT_EQ(Host({"get", m_strProject, "calendar1", "m_nFontSize"}).strOut, "m_nFontSize=10\n");
    EXPECT_EQ(Host({"get", m_strProject, "second", "m_nID"}).strOut, "m_nID=2\n");
}

TEST_F(HostCommands, FragmentsAreTheModulesOwnText)
{
    SResult r = Host({"fragments", m_strProject, "html"});
    ASSERT_EQ(r.nCode, 0) << r.strErr;
    EXPECT_EQ(r.strOut, "<div id=\"$ID$\"></div>");
    r = Host({"fragments", m_strProject, "script"});
    EXPECT_NE(r.strOut.find("$('#$ID$').calendarOrvelle({\r\n"), std::string::npos) << r.strOut;
    EXPECT_EQ(Host({"fragments", m_strProject, "body"}).nCode, 1);
}

TEST_F(HostCommands, InfoWritesTheToolbarBitmapAsPng)
{
    const std::size_t nLiveGdiObjects = OrvelleGetLiveGdiObjectCount();
    SResult r = Host({"info", "--bitmap", m_temp.Path("toolbar.png")});
    ASSERT_EQ(r.nCode, 0) << r.strErr;
    EXPECT_EQ(r.strOut, "Module: " + s_module +
                            "\n"
                            "Toolbar text: Orvelle-Calendar\n"
                            "Description: Orvelle-Calendar is a jQuery based responsive event calendar\n"
                            "Interface version: 10\n"
                            "File version: 1.0.0.0\n"
                            "Product version: 1.0.0.0\n"
                            "Product name: OrvelleCalendar Dynamic Link Library\n"
                            "File description: OrvelleCalendar DLL\n"
                            "Internal name: OrvelleCalendar\n"
                            "Toolbar bitmap: written to " +
                            m_temp.Path("toolbar.png") + "\n");
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLiveGdiObjects) << "the toolbar bitmap was not deleted";
    std::string png = ReadWholeFile(m_temp.Path("toolbar.png"));
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\0\x10\0\0\0\x10", 8)) << "16 by 16 pixels";
}

// The design view: the page's grid where the placeholder leaves it, the frame in the border colour, the name
// in the text colour, and nothing else; the picture file has the size asked for.
TEST_F(HostCommands, DrawPaintsThePlaceholderOverTheDesignView)
{
    ASSERT_EQ(Host({"set", m_strProject, "m_crBorder=#D0021B", "m_crText=#123456"}).nCode, 0);
    const std::size_t nLiveGdiObjects = OrvelleGetLiveGdiObjectCount();
    CProject project = CProjectFile::Load(m_strProject);
    CExtensionModule module;
    module.Load(s_module);
    constexpr int kWidth = 160, kHeight = 48;
    {
        CCalendarObject object(module, project.m_calendars[0], project.m_calendars[0].strBlock);
        HBITMAP hBitmap = PaintDesignView(object, kWidth, kHeight);
        ASSERT_NE(hBitmap, nullptr);
        std::vector<DWORD> pixels(kWidth * kHeight);
        ASSERT_EQ(GetBitmapBits(hBitmap, static_cast<LONG>(pixels.size() * 4), pixels.data()),
                  static_cast<LONG>(pixels.size() * 4));
        DeleteObject(hBitmap);
        int nText = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const DWORD px = pixels[y * kWidth + x];
                const bool bFrame = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
                const bool bName = x > 20 && x < kWidth - 20 && y > 10 && y < kHeight - 10;
                const DWORD crPage =
                    x % kDesignGridStep == 0 && y % kDesignGridStep == 0 ? 0xC0C0C0 : 0xFFFFFF;
                if (bFrame)
                {
                    ASSERT_EQ(px, 0xD0021Bu) << "frame at " << x << "," << y;
                }
                else if (!bName)
                {
                    ASSERT_EQ(px, crPage)
                        << "only the centred name may change the page, not " << x << "," << y;
                }
                nText += px == 0x123456 ? 1 : 0;
            }
        EXPECT_GT(nText, 8) << "the name is drawn in the text colour (its stems, between antialiased edges)";
        EXPECT_EQ(pixels[1 * kWidth + 8], 0xFFFFFFu);
        EXPECT_EQ(pixels[8 * kWidth + 8], 0xC0C0C0u) << "the grid shows through the placeholder";
    }
    EXPECT_EQ(OrvelleGetLiveGdiObjectCount(), nLiveGdiObjects) << "drawing left GDI objects behind";

    SResult r = Host({"draw", m_strProject, "--size", "300x120", "--out", m_temp.Path("view.png")});
    ASSERT_EQ(r.nCode, 0) << r.strErr;
    EXPECT_EQ(r.strOut, "Drew calendar1 at 300 x 120 pixels into " + m_temp.Path("view.png") + "\n");
    std::string png = ReadWholeFile(m_temp.Path("view.png"));
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x2C\0\0\0\x78", 8)) << "300 by 120 pixels";

    struct SBad
    {
        std::vector<std::string> args;
        const char* pszError;
    };
    const SBad kBad[] = {
        {{"--size", "0x5", "--out", "a.png"}, "--size: \"0x5\" is not WIDTHxHEIGHT"},
        {{"--size", "300", "--out", "a.png"}, "--size: \"300\" is not WIDTHxHEIGHT"},
        {{"--size", "+3x5", "--out", "a.png"}, "--size: \"+3x5\" is not WIDTHxHEIGHT"},
        {{"--size", "3x5"}, "draw: name the picture file with --out FILE.png"},
    };
    for (const SBad& bad : kBad)
    {
        std::vector<std::string> args = {"draw", m_strProject};
        args.insert(args.end(), bad.args.begin(), bad.args.end());
        SResult rBad = Host(args);
        EXPECT_EQ(rBad.nCode, 1) << bad.pszError;
        EXPECT_NE(rBad.strErr.find(bad.pszError), std::string::npos) << rBad.strErr;
    }
}

TEST_F(HostCommands, EveryNumberIsWrittenInTheSameStrictForm)
{
    // Digits with an optional minus sign and nothing else, for every option and argument: a plus sign or a
    // blank in front is refused everywhere, with the message of that input.
    struct SCase
    {
        std::vector<std::string> args; // "PROJECT" stands for the project file
        const char* pszError;
    };
    const SCase s_cases[] = {
        {{"get", "PROJECT", "--breakpoint", "+2"}, "--breakpoint: \"+2\" is not a breakpoint index"},
        {{"get", "PROJECT", "--breakpoint", " 2"}, "--breakpoint: \" 2\" is not a breakpoint index"},
        {{"set", "PROJECT", "--breakpoint", "+2", "m_nFontSize=14"},
         "--breakpoint: \"+2\" is not a breakpoint index"},
        {{"fragments", "PROJECT", "css", "--breakpoint", "+2"},
         "--breakpoint: \"+2\" is not a breakpoint index"},
        {{"breakpoints", "PROJECT", "remove", "+2"},
         "breakpoints remove: the project has no breakpoint \"+2\""},
        {{"breakpoints", "PROJECT", "set", "+3", "320"},
         "breakpoints set: \"+3\" is not a breakpoint index from 0 to 99"},
        {{"breakpoints", "PROJECT", "set", "3", " 320"},
         "breakpoints set: \" 320\" is not a width from 1 to 100000 pixels"},
        {{"events", "PROJECT", "remove", "+1"},
         "events remove: \"+1\" is not an event number from 1 to 10 (see `events list`)"},
        {{"set", "PROJECT", "m_nPadding=+3"}, "m_nPadding: \"+3\" is not a whole number from 0 to 100"},
        {{"calendar", "add", "PROJECT", "index", "--rect", "+0,0,10,10"},
         "--rect: \"+0,0,10,10\" is not LEFT,TOP,RIGHT,BOTTOM in whole pixels"},
        {{"preview", "PROJECT", "--port", "+8080"}, "--port: \"+8080\" is not a port number from 1 to 65535"},
        {{"preview", "PROJECT", "--port", " 8080"}, "--port: \" 8080\" is not a port number from 1 to 65535"},
    };
    const std::string before = ReadWholeFile(m_strProject);
    for (const SCase& c : s_cases)
    {
        std::vector<std::string> args = c.args;
        std::replace(args.begin(), args.end(), std::string("PROJECT"), m_strProject);
        SResult r = Host(args);
        EXPECT_EQ(r.nCode, 1) << c.pszError;
        EXPECT_EQ(r.strErr, std::string("orvelle-host: ") + c.pszError + "\n");
        EXPECT_TRUE(ReadWholeFile(m_strProject) == before) << c.pszError << ": the project changed";
    }
    // The same numbers without the sign are taken.
    EXPECT_EQ(Get("m_nFontSize", {"--breakpoint", "2"}), "m_nFontSize=10\n");
    EXPECT_EQ(Host({"breakpoints", m_strProject, "remove", "2"}).nCode, 0);
}
