// Window tests of the module's own classes: the windows off screen, the host's application object (the
// registry key and profile name the module keeps its per-user state under) and a registry of each test's
// own, below a temporary $XDG_CONFIG_HOME.
#pragma once

#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"
#include "platform/win/AfxWin.h"
#include "tests/support/ModuleWindows.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

// Runs one test of this program, disabled ones included, in a process of its own with pszVariable=strValue
// added to the environment; true when the process ran and its test passed.
inline bool RunTestInOwnProcess(const char* pszTest, const char* pszVariable, const std::string& strValue)
{
    const std::string strSetting = std::string(pszVariable) + "=" + strValue;
    std::vector<char*> env;
    for (char** p = environ; *p; ++p)
    {
        env.push_back(*p);
    }
    env.push_back(const_cast<char*>(strSetting.c_str()));
    env.push_back(nullptr);
    const std::string strSelf = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string strFilter = std::string("--gtest_filter=") + pszTest;
    const char* argv[] = {strSelf.c_str(), "--gtest_also_run_disabled_tests", strFilter.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, strSelf.c_str(), nullptr, nullptr, const_cast<char**>(argv), env.data()) != 0)
    {
        return false;
    }
    int nStatus = 0;
    return waitpid(pid, &nStatus, 0) == pid && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

class CModuleWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestHostApp();
        if (const char* pszOld = std::getenv("XDG_CONFIG_HOME"))
        {
            m_strOldConfig = pszOld;
        }
        m_pConfig = std::make_unique<CTempFolder>();
        setenv("XDG_CONFIG_HOME", m_pConfig->Path().c_str(), 1);
        // A run that names its off-screen platform (a screen of another size or DPI) gets it as named.
        const char* pszPlatform = std::getenv("QT_QPA_PLATFORM");
        const bool bNamed = pszPlatform && std::string(pszPlatform).rfind("offscreen", 0) == 0;
        ASSERT_TRUE(OrvelleInitWindowing(bNamed ? 0 : ORVELLE_WINDOWING_OFFSCREEN));
    }

    void TearDown() override
    {
        for (HWND hTop = GetTopWindow(nullptr); hTop; hTop = GetTopWindow(nullptr))
        {
            DestroyWindow(hTop);
        }
        OrvelleTestProcessEvents();
        CWnd::DeleteTempMap();
        EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);
        if (m_strOldConfig)
        {
            setenv("XDG_CONFIG_HOME", m_strOldConfig->c_str(), 1);
        }
        else
        {
            unsetenv("XDG_CONFIG_HOME");
        }
        m_pConfig.reset();
    }

    // The folder $XDG_CONFIG_HOME points at during the test.
    std::string ConfigFolder() const { return m_pConfig->Path(); }

private:
    std::unique_ptr<CTempFolder> m_pConfig;
    std::optional<std::string> m_strOldConfig;
};
