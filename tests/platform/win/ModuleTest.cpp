#include "platform/win/AfxWin.h"
#include "tests/platform/win/WinTestSupport.h"

#include <dlfcn.h>

namespace
{
// The test module's entry point writes its calls to this file.
class WinModuleTest : public ::testing::Test
{
protected:
    CTempFolder m_folder;
    CScopedEnv m_log{"ORVELLE_TEST_MODULE_LOG", m_folder.Path("entry.log").c_str()};

    std::string Log() const { return ReadWholeFile(m_folder.Path("entry.log")); }

    static std::string Handle(HMODULE hModule)
    {
        char buffer[32];
        std::snprintf(buffer, sizeof(buffer), "%p", static_cast<void*>(hModule));
        return buffer;
    }
};

std::string RealPath(const char* pszPath)
{
    return std::filesystem::canonical(pszPath).string();
}

std::string ResourceText(HMODULE hModule, HRSRC hResource)
{
    const char* pData = static_cast<const char*>(LockResource(LoadResource(hModule, hResource)));
    return std::string(pData, SizeofResource(hModule, hResource));
}
} // namespace

TEST_F(WinModuleTest, LoadingRunsTheEntryPointAfterTheResourcesAndUnloadingRunsItAgain)
{
    HMODULE hModule = LoadLibraryW(W(ORVELLE_TEST_MODULE).c_str());
    ASSERT_NE(hModule, nullptr) << U8(OrvelleGetLoadErrorText());
    const std::string strHandle = Handle(hModule);
    EXPECT_EQ(Log(), "attach " + strHandle + "\nresources-ready " + strHandle + "\n");

    // The module's own record holds the same handle the loader returned.
    auto pfnInstance =
        reinterpret_cast<HINSTANCE (*)()>(GetProcAddress(hModule, "OrvelleTestModuleInstance"));
    ASSERT_NE(pfnInstance, nullptr);
    EXPECT_EQ(pfnInstance(), hModule);
    // Only the module's own exports, not those of the libraries it uses.
    EXPECT_EQ(GetProcAddress(hModule, "malloc"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

    WCHAR szPath[4096];
    DWORD nLength = GetModuleFileNameW(hModule, szPath, 4096);
    EXPECT_EQ(U8(std::u16string_view(szPath, nLength)), RealPath(ORVELLE_TEST_MODULE));
    EXPECT_EQ(GetModuleHandleW(u"ORVELLE_TEST_MODULE_ACCEPTING.SO"), hModule);

    // A second load shares the module: the entry point does not run again, and one FreeLibrary keeps it.
    EXPECT_EQ(LoadLibraryW(W(ORVELLE_TEST_MODULE).c_str()), hModule);
    EXPECT_TRUE(FreeLibrary(hModule));
    EXPECT_EQ(Log(), "attach " + strHandle + "\nresources-ready " + strHandle + "\n");

    EXPECT_TRUE(FreeLibrary(hModule));
    EXPECT_EQ(Log(),
              "attach " + strHandle + "\nresources-ready " + strHandle + "\ndetach " + strHandle + "\n");
    EXPECT_EQ(GetModuleHandleW(u"orvelle_test_module_accepting.so"), nullptr);
    EXPECT_FALSE(FreeLibrary(hModule));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(WinModuleTest, AModuleWhoseEntryPointFailsIsRefusedAndUnloaded)
{
    SetLastError(ERROR_SUCCESS);
    HMODULE hModule = LoadLibraryW(W(ORVELLE_REFUSING_TEST_MODULE).c_str());
    EXPECT_EQ(hModule, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    const std::string strText = U8(OrvelleGetLoadErrorText());
    EXPECT_NE(strText.find("orvelle_test_module_refusing.so"), std::string::npos) << strText;
    EXPECT_NE(strText.find("DllMain"), std::string::npos) << strText;

    // As on Windows, the refused attach is followed by the detach call, and the module is gone.
    const std::string strLog = Log();
    EXPECT_EQ(strLog.find("attach "), 0u) << strLog;
    EXPECT_NE(strLog.find("\ndetach "), std::string::npos) << strLog;
    EXPECT_EQ(GetModuleHandleW(u"orvelle_test_module_refusing.so"), nullptr);
    EXPECT_EQ(FindResourceW(GetModuleHandleW(nullptr), u"Greeting", u"TXT"), nullptr);
    EXPECT_EQ(AfxFindResourceHandle(u"Greeting", u"TXT"), AfxGetResourceHandle());
}

TEST_F(WinModuleTest, AHostThatLoadsWithDlopenAsksThePlatformWhetherTheModuleAccepted)
{
    static const struct
    {
        const char* pszName;
        const char* pszPath;
        DWORD dwExpected;
    } kCases[] = {
        {"accepting", ORVELLE_TEST_MODULE, ERROR_SUCCESS},
        {"refusing", ORVELLE_REFUSING_TEST_MODULE, ERROR_DLL_INIT_FAILED},
    };
    for (const auto& c : kCases)
    {
        void* pDlHandle = dlopen(c.pszPath, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(pDlHandle, nullptr) << c.pszName;
        HMODULE hModule = nullptr;
        EXPECT_EQ(OrvelleCheckLoadedModule(pDlHandle, &hModule), c.dwExpected) << c.pszName;
        EXPECT_EQ(hModule, OrvelleModuleFromAddress(dlsym(pDlHandle, "OrvelleTestModuleInstance")))
            << c.pszName;
        dlclose(pDlHandle);
    }
}

TEST_F(WinModuleTest, FilesThatAreNotModulesAreRefusedWithTheReason)
{
    WriteWholeFile(m_folder.Path("not-a-module.so"), "plain text\n");
    const struct
    {
        const char* pszName;
        std::string strPath;
        DWORD dwError;
    } kCases[] = {
        {"missing file", m_folder.Path("missing.so"), ERROR_MOD_NOT_FOUND},
        {"name found nowhere on the library path", "liborvelle-no-such-module.so", ERROR_MOD_NOT_FOUND},
        {"text file", m_folder.Path("not-a-module.so"), ERROR_BAD_EXE_FORMAT},
        {"empty name", "", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(LoadLibraryW(W(c.strPath).c_str()), nullptr) << c.pszName;
        EXPECT_EQ(GetLastError(), c.dwError) << c.pszName;
        EXPECT_NE(std::u16string_view(OrvelleGetLoadErrorText()), u"") << c.pszName;
    }
}

TEST_F(WinModuleTest, ResourcesAreFoundByNameIgnoringCaseByNumberAndThroughTheChain)
{
    static const std::string_view kGreeting = "Hello from the test module.\n";
    static const std::string_view kSeven("\x00\x01\x02\xff", 4);
    HMODULE hModule = LoadLibraryW(W(ORVELLE_TEST_MODULE).c_str());
    ASSERT_NE(hModule, nullptr) << U8(OrvelleGetLoadErrorText());
    static const struct
    {
        const char* pszName;
        LPCWSTR pszResource;
        LPCWSTR pszType;
        DWORD dwError; // ERROR_SUCCESS: found, with these bytes
        std::string_view bytes;
    } kCases[] = {
        {"name as written", u"Greeting", u"TXT", ERROR_SUCCESS, kGreeting},
        {"name in other case", u"gREETING", u"txt", ERROR_SUCCESS, kGreeting},
        {"number", MAKEINTRESOURCEW(7), RT_RCDATA, ERROR_SUCCESS, kSeven},
        {"number written #7", u"#7", RT_RCDATA, ERROR_SUCCESS, kSeven},
        {"text 7 is a name, not a number", u"7", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND, {}},
        {"unknown name", u"Farewell", u"TXT", ERROR_RESOURCE_NAME_NOT_FOUND, {}},
        {"unknown type", u"Greeting", u"CSS", ERROR_RESOURCE_TYPE_NOT_FOUND, {}},
        {"numeric type for a named one", u"Greeting", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND, {}},
    };
    for (const auto& c : kCases)
    {
        SetLastError(ERROR_SUCCESS);
        HRSRC hResource = FindResourceW(hModule, c.pszResource, c.pszType);
        if (c.dwError != ERROR_SUCCESS)
        {
            EXPECT_EQ(hResource, nullptr) << c.pszName;
            EXPECT_EQ(GetLastError(), c.dwError) << c.pszName;
            continue;
        }
        ASSERT_NE(hResource, nullptr) << c.pszName;
        EXPECT_EQ(ResourceText(hModule, hResource), c.bytes) << c.pszName;
        // The program does not hold it, so the chain finds the module.
        EXPECT_EQ(AfxFindResourceHandle(c.pszResource, c.pszType), hModule) << c.pszName;
    }

    ASSERT_TRUE(FreeLibrary(hModule));
    EXPECT_EQ(FindResourceW(hModule, u"Greeting", u"TXT"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
    EXPECT_EQ(AfxFindResourceHandle(u"Greeting", u"TXT"), AfxGetResourceHandle());
}

TEST_F(WinModuleTest, TheProgramHasAHandleAndAFileName)
{
    HMODULE hProgram = GetModuleHandleW(nullptr);
    EXPECT_NE(hProgram, nullptr);
    EXPECT_EQ(OrvelleModuleFromAddress(reinterpret_cast<const void*>(&RealPath)), hProgram);
    EXPECT_EQ(AfxGetInstanceHandle(), hProgram);
    EXPECT_EQ(GetModuleHandleW(u"libOrvellePlatform.so"),
              OrvelleModuleFromAddress(reinterpret_cast<const void*>(&GetLastError)));

    const std::string strProgram = std::filesystem::read_symlink("/proc/self/exe").string();
    WCHAR szPath[4096];
    DWORD nLength = GetModuleFileNameW(nullptr, szPath, 4096);
    EXPECT_EQ(U8(std::u16string_view(szPath, nLength)), strProgram);

    // A buffer too small gets the start of the path, terminated, and the buffer's size.
    WCHAR szShort[5] = {u'x', u'x', u'x', u'x', u'x'};
    EXPECT_EQ(GetModuleFileNameW(nullptr, szShort, 5), 5u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(szShort), W(strProgram.substr(0, 4)));
}
