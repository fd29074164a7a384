#include "platform/win/Windows.h"
#include "tests/platform/win/WinTestSupport.h"

#include <chrono>
#include <sys/stat.h>
#include <thread>

TEST(WinString, LstrcpynCopiesAtMostSizeMinusOneCharactersAndATerminator)
{
    static const struct
    {
        const char* pszName;
        int nSize;
        std::u16string_view expected; // what the buffer holds up to its terminator
        size_t nTouched;              // how many units of the buffer were written
    } kCases[] = {
        {"size 0 copies nothing", 0, u"######", 0},  {"size 1 stores only the terminator", 1, u"", 1},
        {"shorter than the text", 4, u"Orv", 4},     {"exactly the text's length", 7, u"Orvell", 7},
        {"longer than the text", 12, u"Orvelle", 8},
    };
    for (const auto& c : kCases)
    {
        WCHAR buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        buffer[15] = 0;
        EXPECT_EQ(lstrcpynW(buffer, u"Orvelle", c.nSize), buffer) << c.pszName;
        if (c.nTouched == 0)
        {
            EXPECT_EQ(std::u16string_view(buffer, 6), c.expected) << c.pszName;
            continue;
        }
        EXPECT_EQ(std::u16string_view(buffer), c.expected) << c.pszName;
        EXPECT_EQ(buffer[c.nTouched], u'#') << c.pszName << ": wrote past the limit";
    }
    EXPECT_EQ(lstrlenW(u"Orvelle"), 7);
    EXPECT_EQ(lstrlenW(nullptr), 0);
}

TEST(WinMulDiv, RoundsHalvesAwayFromZeroAndFailsWithMinusOne)
{
    static const struct
    {
        int nNumber, nNumerator, nDenominator;
        int nExpected;
    } kCases[] = {
        {7, 6, 4, 11},
        {-7, 6, 4, -11},
        {5, 1, 4, 1},
        {6, 1, 4, 2},
        {-6, 1, 4, -2},
        {6, -1, 4, -2},
        {6, 1, -4, -2},
        {-6, -1, -4, -2},
        {8, 96, 72, 11},
        {8, 120, 72, 13},
        {1, 1, 0, -1},
        {0x40000000, 4, 1, -1},
        {-0x40000000, 2, 1, -0x7FFFFFFF - 1},
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
    };
    for (const auto& c : kCases)
    {
        EXPECT_EQ(MulDiv(c.nNumber, c.nNumerator, c.nDenominator), c.nExpected)
            << c.nNumber << " * " << c.nNumerator << " / " << c.nDenominator;
    }
}

TEST(WinLocalTime, ATestTimeReplacesTheClockUntilItIsCleared)
{
    SYSTEMTIME fixed{};
    fixed.wYear = 2024;
    fixed.wMonth = 2;
    fixed.wDay = 29;
    fixed.wHour = 13;
    fixed.wDayOfWeek = 6; // wrong on purpose: the day of the week comes from the date
    OrvelleSetLocalTimeForTesting(&fixed);
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_EQ(now.wYear, 2024);
    EXPECT_EQ(now.wMonth, 2);
    EXPECT_EQ(now.wDay, 29);
    EXPECT_EQ(now.wHour, 13);
    EXPECT_EQ(now.wDayOfWeek, 4); // a Thursday

    OrvelleSetLocalTimeForTesting(nullptr);
    GetLocalTime(&now);
    time_t t = time(nullptr);
    struct tm local
    {
    };
    localtime_r(&t, &local);
    EXPECT_EQ(now.wYear, local.tm_year + 1900);
    EXPECT_GE(now.wMonth, 1);
    EXPECT_LE(now.wMonth, 12);
}

TEST(WinFileSystem, DirectoriesAndFilesWithTheWindowsErrorCodes)
{
    CTempFolder folder;
    const std::u16string strFolder = W(folder.Path("Ünïcødé folder"));
    EXPECT_TRUE(CreateDirectoryW(strFolder.c_str(), nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("Ünïcødé folder")));
    EXPECT_FALSE(CreateDirectoryW(strFolder.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(W(folder.Path("missing/child")).c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    WriteWholeFile(folder.Path("file.txt"), "x");
    WriteWholeFile(folder.Path("locked.txt"), "x");
    chmod(folder.Path("locked.txt").c_str(), 0444);
    static const struct
    {
        const char* pszName;
        DWORD dwAttributes;
    } kAttributes[] = {
        {"Ünïcødé folder", FILE_ATTRIBUTE_DIRECTORY},
        {"file.txt", FILE_ATTRIBUTE_NORMAL},
        {"missing.txt", INVALID_FILE_ATTRIBUTES},
    };
    for (const auto& c : kAttributes)
    {
        EXPECT_EQ(GetFileAttributesW(W(folder.Path(c.pszName)).c_str()), c.dwAttributes) << c.pszName;
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    if (geteuid() != 0) // root may write anything
    {
        EXPECT_EQ(GetFileAttributesW(W(folder.Path("locked.txt")).c_str()),
                  static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }

    EXPECT_TRUE(DeleteFileW(W(folder.Path("file.txt")).c_str()));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("file.txt")));
    EXPECT_FALSE(DeleteFileW(W(folder.Path("file.txt")).c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileW(strFolder.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(WinShell, OpenStartsTheOpenerWithThePathAsItsOneArgument)
{
    CTempFolder folder;
    const std::string strOpener = folder.Path("opener");
    // The stand-in opener records how many arguments it got and each on its own line.
    WriteWholeFile(
        strOpener,
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.log.tmp\" && mv \"$0.log.tmp\" \"$0.log\"\n");
    chmod(strOpener.c_str(), 0755);
    OrvelleSetShellOpenProgramForTesting(strOpener.c_str());

    const std::string strDocument = folder.Path("a manual; $(touch hacked) \"quoted\".pdf");
    WriteWholeFile(strDocument, "%PDF");
    WriteWholeFile(folder.Path("-n"), "x");
    static const struct
    {
        const char* pszName;
        std::string strTarget;
        std::string strArgument;
    } kCases[] = {
        {"blanks, quotes and shell characters", strDocument, strDocument},
        {"an address", "https://example.org/?a=1&b=2", "https://example.org/?a=1&b=2"},
        {"a leading dash is no option", "-n", "./-n"},
    };
    for (const auto& c : kCases)
    {
        std::filesystem::remove(strOpener + ".log");
        std::string strCwd = std::filesystem::current_path().string();
        std::filesystem::current_path(folder.Path());
        HINSTANCE hResult =
            ShellExecuteW(nullptr, u"open", W(c.strTarget).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        std::filesystem::current_path(strCwd);
        EXPECT_GT(reinterpret_cast<INT_PTR>(hResult), 32) << c.pszName;
        // The call does not wait for the opener; wait here for its record.
        for (int i = 0; i < 500 && !std::filesystem::exists(strOpener + ".log"); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(ReadWholeFile(strOpener + ".log"), "1\n" + c.strArgument + "\n") << c.pszName;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("hacked")));

    EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, u"open", W(folder.Path("missing.pdf")).c_str(),
                                                      nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_FNF);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(
                  ShellExecuteW(nullptr, u"print", W(strDocument).c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);
    OrvelleSetShellOpenProgramForTesting(folder.Path("no-such-opener").c_str());
    EXPECT_EQ(reinterpret_cast<INT_PTR>(
                  ShellExecuteW(nullptr, nullptr, W(strDocument).c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);
    OrvelleSetShellOpenProgramForTesting(nullptr);
}

TEST(WinError, LastErrorBelongsToTheThreadAndHasAText)
{
    SetLastError(ERROR_DLL_INIT_FAILED);
    DWORD dwOther = 0;
    std::thread([&] { dwOther = GetLastError(); }).join();
    EXPECT_EQ(dwOther, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));

    WCHAR szText[256];
    DWORD nLength = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   ERROR_FILE_NOT_FOUND, 0, szText, 256, nullptr);
    EXPECT_EQ(std::u16string_view(szText, nLength), u"The system cannot find the file specified.\r\n");
    EXPECT_EQ(OrvelleErrnoToWin32(ENOSPC), static_cast<DWORD>(ERROR_DISK_FULL));
}
