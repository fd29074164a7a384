#include "platform/win/WinApp.h"
#include "tests/platform/win/WinTestSupport.h"

#include <sys/stat.h>
#include <vector>

namespace
{
class WinRegistryTest : public ::testing::Test
{
protected:
    CTempFolder m_folder;
    CScopedEnv m_config{"XDG_CONFIG_HOME", m_folder.Path("config").c_str()};

    std::string StorePath() const { return m_folder.Path("config/orvelle/registry.ini"); }
};

std::vector<std::string> FolderEntries(const std::string& strFolder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(strFolder))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST_F(WinRegistryTest, TheApplicationProfileRoundTripsThroughTheStoreFile)
{
    CWinApp app(u"Orvelle Host");
    app.SetRegistryKey(u"Orvelle Test");
    EXPECT_EQ(std::u16string_view(app.m_pszProfileName), u"Orvelle Host");
    EXPECT_EQ(AfxGetApp(), &app);

    const std::u16string strAwkward = u"Line one\r\nTab\there \"quoted\" back\\slash Grüße \U0001F4C5 \x01";
    EXPECT_TRUE(app.WriteProfileStringW(u"Page Picker", u"LastExpanded", strAwkward.c_str()));
    EXPECT_TRUE(app.WriteProfileIntW(u"Page Picker", u"Count", -5));
    EXPECT_TRUE(app.WriteProfileStringW(u"URL History", u"url0", u"https://example.org/"));

    // Another process's view: the same file read afresh under another folder.
    CTempFolder other;
    std::filesystem::create_directories(other.Path("orvelle"));
    std::filesystem::copy_file(StorePath(), other.Path("orvelle/registry.ini"));
    CScopedEnv otherConfig("XDG_CONFIG_HOME", other.Path().c_str());
    EXPECT_EQ(app.GetProfileStringW(u"page picker", u"lastexpanded"), CString(strAwkward));
    EXPECT_EQ(static_cast<int>(app.GetProfileIntW(u"Page Picker", u"Count", 7)), -5);
    EXPECT_EQ(app.GetProfileStringW(u"URL History", u"url0"), CString(u"https://example.org/"));
    EXPECT_EQ(app.GetProfileStringW(u"URL History", u"url1", u"none"), CString(u"none"));
    EXPECT_EQ(app.GetProfileIntW(u"Missing", u"Count", 42), 42u);
    // A text is no number and a number no text: the default answers.
    EXPECT_EQ(app.GetProfileIntW(u"URL History", u"url0", 9), 9u);
    EXPECT_EQ(app.GetProfileStringW(u"Page Picker", u"Count", u"text"), CString(u"text"));

    const std::string strText = ReadWholeFile(other.Path("orvelle/registry.ini"));
    EXPECT_NE(strText.find("[Software\\Orvelle Test\\Orvelle Host\\Page Picker]\n"), std::string::npos)
        << strText;
    EXPECT_NE(strText.find("\"Count\"=dword:fffffffb\n"), std::string::npos) << strText;

    // Deleting an entry, then a whole section.
    EXPECT_TRUE(app.WriteProfileStringW(u"URL History", u"url0", nullptr));
    EXPECT_EQ(app.GetProfileStringW(u"URL History", u"url0", u"gone"), CString(u"gone"));
    EXPECT_TRUE(app.WriteProfileStringW(u"Page Picker", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileIntW(u"Page Picker", u"Count", 1), 1u);
}

TEST_F(WinRegistryTest, ValuesOfEveryTypeKeepTheirExactBytes)
{
    HKEY hKey = nullptr;
    DWORD dwDisposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Orvelle\\Types", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &hKey, &dwDisposition),
              ERROR_SUCCESS);
    EXPECT_EQ(dwDisposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    static const struct
    {
        const char* pszName;
        LPCWSTR pszValue;
        DWORD dwType;
        std::vector<BYTE> data;
    } kCases[] = {
        {"text", u"Text", REG_SZ, {'a', 0, 0xe9, 0, 0, 0}},
        {"text without its terminator", u"Unterminated", REG_SZ, {'a', 0, 'b', 0}},
        {"text with a zero inside", u"TwoParts", REG_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0}},
        {"number", u"Number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"short number", u"ShortNumber", REG_DWORD, {1, 2}},
        {"bytes", u"Blob", REG_BINARY, {0, 0xff, 0x10}},
        {"nothing", u"Empty", REG_BINARY, {}},
        {"default value", nullptr, REG_SZ, {'d', 0, 0, 0}},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(
            RegSetValueExW(hKey, c.pszValue, 0, c.dwType, c.data.data(), static_cast<DWORD>(c.data.size())),
            ERROR_SUCCESS)
            << c.pszName;
    }
    ASSERT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);

    CTempFolder other;
    std::filesystem::create_directories(other.Path("orvelle"));
    std::filesystem::copy_file(StorePath(), other.Path("orvelle/registry.ini"));
    CScopedEnv otherConfig("XDG_CONFIG_HOME", other.Path().c_str());
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\orvelle\\types", 0, KEY_READ, &hKey),
              ERROR_SUCCESS);
    for (const auto& c : kCases)
    {
        DWORD dwType = REG_NONE;
        DWORD cbData = 0;
        ASSERT_EQ(RegQueryValueExW(hKey, c.pszValue, nullptr, &dwType, nullptr, &cbData), ERROR_SUCCESS)
            << c.pszName;
        EXPECT_EQ(dwType, c.dwType) << c.pszName;
        ASSERT_EQ(cbData, c.data.size()) << c.pszName;
        std::vector<BYTE> data(cbData + 1, 0xAA);
        if (cbData > 0)
        {
            DWORD cbSmall = cbData - 1;
            EXPECT_EQ(RegQueryValueExW(hKey, c.pszValue, nullptr, nullptr, data.data(), &cbSmall),
                      ERROR_MORE_DATA)
                << c.pszName;
            EXPECT_EQ(cbSmall, cbData) << c.pszName;
        }
        EXPECT_EQ(RegQueryValueExW(hKey, c.pszValue, nullptr, nullptr, data.data(), &cbData), ERROR_SUCCESS)
            << c.pszName;
        data.resize(cbData);
        EXPECT_EQ(data, c.data) << c.pszName;
    }
    EXPECT_EQ(RegDeleteValueW(hKey, u"blob"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(hKey, u"Blob", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(hKey), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Missing", 0, KEY_READ, &hKey),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(WinRegistryTest, EveryChangeReplacesTheFileAndLeavesNoTemporaryBehind)
{
    CWinApp app(u"Host");
    app.SetRegistryKey(u"Orvelle");
    ASSERT_TRUE(app.WriteProfileStringW(u"S", u"A", u"1"));
    struct stat before
    {
    };
    ASSERT_EQ(stat(StorePath().c_str(), &before), 0);
    ASSERT_TRUE(app.WriteProfileStringW(u"S", u"B", u"2"));
    struct stat after
    {
    };
    ASSERT_EQ(stat(StorePath().c_str(), &after), 0);
    // A new file took the old one's place: a reader never sees a file half written.
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    EXPECT_EQ(FolderEntries(m_folder.Path("config/orvelle")),
              (std::vector<std::string>{"registry.ini", "registry.ini.lock"}));

    // A change made by another program in the meantime is kept.
    std::string strText = ReadWholeFile(StorePath());
    WriteWholeFile(StorePath(), strText + "\n[Software\\Other]\n\"X\"=dword:00000001\n");
    ASSERT_TRUE(app.WriteProfileStringW(u"S", u"C", u"3"));
    EXPECT_NE(ReadWholeFile(StorePath()).find("[Software\\Other]\n\"X\"=dword:00000001\n"),
              std::string::npos);
}

TEST_F(WinRegistryTest, ADamagedStoreIsReportedAndNotOverwritten)
{
    std::filesystem::create_directories(m_folder.Path("config/orvelle"));
    const std::string strDamaged = "[Software\\Orvelle\\Host\\S]\n\"A\"=sz:\"1\"\nthis line is no value\n";
    WriteWholeFile(StorePath(), strDamaged);
    CWinApp app(u"Host");
    app.SetRegistryKey(u"Orvelle");

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app.GetProfileStringW(u"S", u"A", u"default"), CString(u"default"));
    EXPECT_FALSE(app.WriteProfileStringW(u"S", u"A", u"2"));
    HKEY hKey = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &hKey), ERROR_BADDB);
    const std::string strReport = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(ReadWholeFile(StorePath()), strDamaged);
    EXPECT_NE(strReport.find(StorePath()), std::string::npos) << strReport;
    EXPECT_NE(strReport.find("damaged (line 3"), std::string::npos) << strReport;
    // Reported once, not on every call.
    EXPECT_EQ(strReport.find("damaged", strReport.find("damaged") + 1), std::string::npos) << strReport;

    // Once mended, the store works again.
    WriteWholeFile(StorePath(), "[Software\\Orvelle\\Host\\S]\n\"A\"=sz:\"1\"\n");
    EXPECT_EQ(app.GetProfileStringW(u"S", u"A", u"default"), CString(u"1"));
}

TEST_F(WinRegistryTest, TheStoreFollowsXdgConfigHomeAndFallsBackToHome)
{
    CTempFolder home;
    CScopedEnv homeEnv("HOME", home.Path().c_str());
    const std::string strXdg = m_folder.Path("xdg");
    const struct
    {
        const char* pszName;
        const char* pszConfig; // nullptr: unset
        std::string strExpected;
    } kCases[] = {
        {"XDG_CONFIG_HOME set", strXdg.c_str(), m_folder.Path("xdg/orvelle/registry.ini")},
        {"XDG_CONFIG_HOME unset", nullptr, home.Path(".config/orvelle/registry.ini")},
        {"XDG_CONFIG_HOME relative, so ignored", "relative/config",
         home.Path(".config/orvelle/registry.ini")},
    };
    for (const auto& c : kCases)
    {
        CScopedEnv config("XDG_CONFIG_HOME", c.pszConfig);
        CWinApp app(u"Host");
        app.SetRegistryKey(u"Orvelle");
        ASSERT_TRUE(app.WriteProfileStringW(u"S", u"Case", W(c.pszName).c_str())) << c.pszName;
        EXPECT_NE(ReadWholeFile(c.strExpected).find(c.pszName), std::string::npos) << c.pszName;
    }
}
