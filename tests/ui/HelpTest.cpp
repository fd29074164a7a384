// Help on the sheet, with the real module loaded as a host loads it, so that the module's own file is the
// built OrvelleCalendar.uqvx and its manual the OrvelleCalendar.pdf beside it. The desktop's opener is a
// stand-in first on PATH that records its arguments.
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

        m_hModule = ::LoadLibraryW(CString::FromUtf8(ModulePath()));
        ASSERT_NE(m_hModule, nullptr) << U8(OrvelleGetLoadErrorText());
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

    static std::string ModulePath() { return std::string(ORVELLE_BIN_DIR) + "/OrvelleCalendar.uqvx"; }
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
    std::string m_strOldPath;
    HMODULE m_hModule = nullptr;
};
} // namespace

// Help on either page starts the opener once, with the manual beside the module as its one argument, and
// leaves the sheet open on the same page.
TEST_F(UiHelp, HelpOnEitherPageOpensTheManualBesideTheModule)
{
    const std::string strManual = std::string(ORVELLE_BIN_DIR) + "/OrvelleCalendar.pdf";
    ASSERT_TRUE(std::filesystem::exists(strManual)) << "the manual is built with the module (orvelle-manual)";
    const std::string strOpened = "1 " + std::filesystem::canonical(strManual).string();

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
                 EXPECT_EQ(Opened(1), (std::vector<std::string>{strOpened})) << "Help on the General page";
                 EXPECT_EQ(::SendMessageW(hTab, TCM_GETCURSEL, 0, 0), 0);

                 ClickTab(hSheet, 1);
                 Click(hSheet, IDHELP);
                 EXPECT_EQ(Opened(2), (std::vector<std::string>{strOpened, strOpened}))
                     << "Help on the Style page";
                 EXPECT_EQ(::SendMessageW(hTab, TCM_GETCURSEL, 0, 0), 1);
                 EXPECT_TRUE(::IsWindowVisible(hSheet));
                 Click(hSheet, IDCANCEL);
             });
    EXPECT_TRUE(TakeMessageBoxes().empty());
    pfnDelete(pCalendar);
}
