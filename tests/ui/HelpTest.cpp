// Help on the sheet, with the real module loaded as a host loads it from a folder of the test's own, so that
// the manual is the file beside the module's own file whatever the module is called. The manual there is a
// stand-in (the sanitizer build builds no manual), and so is the desktop's opener, first on PATH, which
// records its arguments.
#include "tests/ui/UiTestSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
class UiHelp : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        const std::string strOpener = m_opener.Path("xdg-open");
        std::ofstream(strOpener) << "#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$1\" >> '" << Record() << "'\n";
        std::filesystem::permissions(strOpener, std::filesystem::perms::owner_all);
        const char* pszPath = std::getenv("PATH");
        m_strOldPath = pszPath ? pszPath : "";
        setenv("PATH", (m_opener.Path() + ":" + m_strOldPath).c_str(), 1);
    }

    // The built module copied under the name into a folder of its own, with the stand-in manual beside it
    // (whose path is returned); the module loaded before is unloaded first.
    std::string LoadModuleAs(const char* pszName)
    {
        if (m_hModule)
        {
            ::FreeLibrary(m_hModule);
            m_hModule = nullptr;
        }
        std::filesystem::remove(Record());
        // The folder's name has no module suffix: the manual's path replaces every one in the path.
        const std::string strFolder = m_module.Path("module-" + std::to_string(++m_nModules));
        std::filesystem::create_directory(strFolder);
        const std::string strModule = strFolder + "/" + pszName;
        std::filesystem::copy_file(std::string(ORVELLE_BIN_DIR) + "/OrvelleCalendar.uqvx", strModule);
        std::ofstream(strFolder + "/OrvelleCalendar.pdf") << "%PDF-1.4\n";
        m_hModule = ::LoadLibraryW(CString::FromUtf8(strModule));
        EXPECT_NE(m_hModule, nullptr) << U8(OrvelleGetLoadErrorText());
        return std::filesystem::canonical(strFolder + "/OrvelleCalendar.pdf").string();
    }

    void TearDown() override
    {
        CUiTest::TearDown();
        if (m_hModule)
        {
            ::FreeLibrary(m_hModule);
        }
        setenv("PATH", m_strOldPath.c_str(), 1);
    }

    // Help on the General page, then on the Style page, of an object of the loaded module; what the opener
    // got each time.
    void PressHelpOnBothPages(std::vector<std::string>& afterGeneral, std::vector<std::string>& afterStyle);
    std::string Record() const { return m_opener.Path("opened.txt"); }

    // The opener runs on its own; what it recorded once it has recorded nLines lines, or after 10 seconds.
    std::vector<std::string> Opened(std::size_t nLines) const
    {
        std::vector<std::string> lines;
        for (int nWait = 0; nWait < 200; ++nWait)
        {
            lines.clear();
            std::ifstream in(Record());
            for (std::string strLine; std::getline(in, strLine);)
                lines.push_back(strLine);
            if (lines.size() >= nLines)
                break;
            OrvelleTestProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return lines;
    }

    CTempFolder m_opener;
    CTempFolder m_module;
    std::string m_strOldPath;
    HMODULE m_hModule = nullptr;
    int m_nModules = 0;
};

void UiHelp::PressHelpOnBothPages(std::vector<std::string>& afterGeneral,
                                  std::vector<std::string>& afterStyle)
{
    using PFNCREATE = CQuorvaneExtension* (*)();
    using PFNDELETE = void (*)(CQuorvaneExtension*);
    auto pfnCreate = reinterpret_cast<PFNCREATE>(::GetProcAddress(m_hModule, "CreateExtensionObject"));
    auto pfnDelete = reinterpret_cast<PFNDELETE>(::GetProcAddress(m_hModule, "DeleteExtensionObject"));
    ASSERT_TRUE(pfnCreate && pfnDelete);
    CQuorvaneExtension* pCalendar = pfnCreate();
    ASSERT_NE(pCalendar, nullptr);
    RunSheet(*pCalendar,
             [&](HWND hSheet)
             {
                 HWND hTab = reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
                 Click(hSheet, IDHELP);
                 afterGeneral = Opened(1);
                 EXPECT_EQ(::SendMessageW(hTab, TCM_GETCURSEL, 0, 0), 0) << "the sheet stays on its page";

                 ClickTab(hSheet, 1);
                 Click(hSheet, IDHELP);
                 afterStyle = Opened(2);
                 EXPECT_EQ(::SendMessageW(hTab, TCM_GETCURSEL, 0, 0), 1) << "the sheet stays on its page";
                 EXPECT_TRUE(::IsWindowVisible(hSheet));
                 Click(hSheet, IDCANCEL);
             });
    EXPECT_TRUE(TakeMessageBoxes().empty());
    pfnDelete(pCalendar);
}
} // namespace

// Help on either page starts the opener once, with the manual beside the module as its one argument; a
// module named .qvx64 has the same manual, not a ".pdf64".
TEST_F(UiHelp, HelpOnEitherPageOpensTheManualBesideTheModule)
{
    for (const char* pszModule : {"OrvelleCalendar.uqvx", "OrvelleCalendar.qvx64"})
    {
        const std::string strOpened = "1 " + LoadModuleAs(pszModule);
        ASSERT_NE(m_hModule, nullptr) << pszModule;
        std::vector<std::string> afterGeneral, afterStyle;
        PressHelpOnBothPages(afterGeneral, afterStyle);
        EXPECT_EQ(afterGeneral, (std::vector<std::string>{strOpened}))
            << pszModule << ": Help on the General page";
        EXPECT_EQ(afterStyle, (std::vector<std::string>{strOpened, strOpened}))
            << pszModule << ": Help on the Style page";
    }
}
