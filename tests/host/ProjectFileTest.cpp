#include "HostFixtures.h"

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "host/cli/CommandLine.h"
#include "host/project/ProjectFile.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::size_t CountFiles(const std::string& strFolder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(strFolder))
        ++n;
    return n;
}

int RunHost(const std::vector<std::string>& args, std::string* pErr = nullptr)
{
    std::ostringstream out, err;
    int nCode = RunCommandLine(args, out, err);
    if (pErr != nullptr)
        *pErr = err.str();
    return nCode;
}
} // namespace

TEST(HostProjectFile, RoundTripKeepsEverything)
{
    CProject project = MakeSampleProject();
    project.SetBreakpoint(3, 360);
    std::string bytes = CProjectFile::Serialize(project);
    CProject loaded = CProjectFile::Parse(bytes);
    EXPECT_TRUE(CProjectFile::Serialize(loaded) == bytes) << "stored again, the project differs";
    EXPECT_EQ(loaded.m_arrFolders, (std::vector<std::string>{"events", "events/2024"}));
    ASSERT_EQ(loaded.m_pages.size(), 4u);
    EXPECT_EQ(loaded.GetPagePath(1), "about-us.html");
    EXPECT_EQ(loaded.GetPagePath(2), "events/2024/june.html");
    ASSERT_EQ(loaded.m_calendars.size(), 2u);
    EXPECT_EQ(loaded.m_calendars[1].strHtmlId, "june-calendar");
    EXPECT_EQ(loaded.m_calendars[1].nID, 2);
    EXPECT_EQ(loaded.m_calendars[1].rc[2], 800);
    EXPECT_TRUE(loaded.m_calendars[0].strBlock == MakeDefaultSettings().Encode());
    EXPECT_EQ(loaded.m_arrPublishTable, (std::vector<std::string>{"css|styles", "js|scripts"}));
    ASSERT_EQ(loaded.m_breakpoints.size(), 4u);
    EXPECT_EQ(loaded.m_breakpoints[3].nMaxWidth, 360);
    EXPECT_EQ(loaded.m_nNextID, 3);
}

TEST(HostProjectFile, DamageAtEveryByteIsReportedWithItsPlace)
{
    std::string bytes = CProjectFile::Serialize(MakeSampleProject());
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        for (unsigned char mask : {0x01, 0x80})
        {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ mask);
            try
            {
                CProjectFile::Parse(damaged);
                FAIL() << "a change of byte " << i << " went unnoticed";
            }
            catch (const CFormatError& e)
            {
                EXPECT_LE(e.m_nOffset, bytes.size()) << i;
                EXPECT_FALSE(e.m_strExpected.empty()) << i;
            }
        }
    }
}

TEST(HostProjectFile, EveryTruncationIsReported)
{
    std::string bytes = CProjectFile::Serialize(MakeSampleProject());
    for (std::size_t nLength = 0; nLength < bytes.size(); ++nLength)
    {
        try
        {
            CProjectFile::Parse(std::string_view(bytes).substr(0, nLength));
            FAIL() << "a file cut to " << nLength << " bytes was read";
        }
        catch (const CFormatError& e)
        {
            EXPECT_LE(e.m_nOffset, nLength) << nLength;
            EXPECT_NE(std::string(e.what()).find("expected"), std::string::npos) << e.what();
        }
    }
}

TEST(HostProjectFile, MessagesNameTheFileTheOffsetAndTheExpectation)
{
    CTempFolder temp;
    std::string bytes = CProjectFile::Serialize(MakeSampleProject());
    struct SCase
    {
        const char* pszName;
        std::size_t nByte;
        char chValue;
        const char* pszMessage;
    };
    static const SCase s_cases[] = {
        {"signature", 0, 'X', "byte 0: expected the project file's signature"},
        {"format version", 8, 2, "byte 8: expected format version 1, not 2"},
        {"first section tag", 12, 'X', "byte 12: expected the section tag \"FLDR\""},
        {"last byte of the checksum", bytes.size() - 1, 0x55, "expected the checksum"},
    };
    for (const SCase& c : s_cases)
    {
        std::string damaged = bytes;
        damaged[c.nByte] = c.chValue;
        WriteWholeFile(temp.Path("p.orvelle"), damaged);
        try
        {
            CProjectFile::Load(temp.Path("p.orvelle"));
            FAIL() << c.pszName;
        }
        catch (const CHostError& e)
        {
            std::string strMessage = e.what();
            EXPECT_EQ(strMessage.rfind(temp.Path("p.orvelle") + ": ", 0), 0u)
                << c.pszName << ": " << strMessage;
            EXPECT_NE(strMessage.find(c.pszMessage), std::string::npos) << c.pszName << ": " << strMessage;
        }
    }
    WriteWholeFile(temp.Path("p.orvelle"), bytes.substr(0, 30));
    try
    {
        CProjectFile::Load(temp.Path("p.orvelle"));
        FAIL() << "a truncated file loaded";
    }
    catch (const CHostError& e)
    {
        EXPECT_NE(std::string(e.what()).find("but the file ends"), std::string::npos) << e.what();
    }
}

TEST(HostProjectFile, ACommandOnADamagedProjectChangesNothing)
{
    CTempFolder temp;
    std::string bytes = CProjectFile::Serialize(MakeSampleProject());
    for (std::size_t i = 0; i < bytes.size(); i += 37)
    {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x10);
        WriteWholeFile(temp.Path("p.orvelle"), damaged);
        std::string strErr;
        EXPECT_EQ(RunHost({"page", "add", temp.Path("p.orvelle"), "Contact"}, &strErr), 1) << i;
        EXPECT_NE(strErr.find("byte "), std::string::npos) << i << ": " << strErr;
        EXPECT_TRUE(ReadWholeFile(temp.Path("p.orvelle")) == damaged) << i << ": the project changed";
        EXPECT_EQ(CountFiles(temp.Path()), 1u) << i;
    }
}

// A saved project, and a changed copy of it whose save is to fail.
struct SSavedProject
{
    SSavedProject()
    {
        CProjectFile::Save(project, temp.Path("p.orvelle"));
        before = ReadWholeFile(temp.Path("p.orvelle"));
        project.AddPage("Contact", "", "");
    }

    CTempFolder temp;
    CProject project = MakeSampleProject();
    std::string before;
};

TEST(HostProjectFile, AFailedSaveLeavesTheOldFile)
{
    SSavedProject saved;
    CTempFolder& temp = saved.temp;
    CProject& project = saved.project;
    const std::string& before = saved.before;

    struct SReset
    {
        ~SReset() { CAtomicFile::s_pfnWriteFault = nullptr; }
    } reset;
    for (std::size_t nFailAt : {std::size_t(0), std::size_t(100)})
    {
        // Writes of 64 bytes at most, the disk full from byte nFailAt on.
        CAtomicFile::s_pfnWriteFault = [nFailAt](std::size_t nDone, std::size_t& nCount)
        {
            nCount = std::min<std::size_t>(nCount, 64);
            return nDone >= nFailAt ? ENOSPC : 0;
        };
        try
        {
            CProjectFile::Save(project, temp.Path("p.orvelle"));
            FAIL() << "a full disk went unnoticed";
        }
        catch (const CHostError& e)
        {
            EXPECT_NE(std::string(e.what()).find("the disk is full"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("the file is unchanged"), std::string::npos) << e.what();
        }
        CAtomicFile::s_pfnWriteFault = nullptr;
        EXPECT_TRUE(ReadWholeFile(temp.Path("p.orvelle")) == before) << "the project changed";
        EXPECT_EQ(CountFiles(temp.Path()), 1u) << "the temporary file is removed";
    }

    CProjectFile::Save(project, temp.Path("p.orvelle"));
    EXPECT_EQ(CProjectFile::Load(temp.Path("p.orvelle")).m_pages.size(), 5u);
}

TEST(HostProjectFile, AFileSizeLimitOfTheSystemFailsTheSaveCleanly)
{
    SSavedProject saved;
    CTempFolder& temp = saved.temp;
    CProject& project = saved.project;
    const std::string& before = saved.before;

    // The kernel refuses writes past the limit (EFBIG), as a full file system would refuse them.
    auto* pfnOld = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string strError;
    try
    {
        CProjectFile::Save(project, temp.Path("p.orvelle"));
    }
    catch (const CHostError& e)
    {
        strError = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, pfnOld);
    EXPECT_NE(strError.find("larger than this process may write"), std::string::npos) << strError;
    EXPECT_TRUE(ReadWholeFile(temp.Path("p.orvelle")) == before) << "the project changed";
    EXPECT_EQ(CountFiles(temp.Path()), 1u);
}

TEST(HostProjectFile, SavingIntoAMissingFolderSaysWhy)
{
    CTempFolder temp;
    try
    {
        CProjectFile::Save(MakeSampleProject(), temp.Path("missing/p.orvelle"));
        FAIL();
    }
    catch (const CHostError& e)
    {
        EXPECT_NE(std::string(e.what()).find("cannot create a temporary file"), std::string::npos)
            << e.what();
    }
}

// What a save would need, known before the user's work begins. Root passes every permission check, so the
// checks run in a child process as an unprivileged user, who owns the files.
TEST(HostProjectFile, CheckWritableRefusesWhatASaveCouldNotReplace)
{
    struct SCase
    {
        const char* pszName;
        mode_t nFolderMode;
        mode_t nFileMode;
        const char* pszMessage; // nullptr: accepted
    };
    static const SCase s_cases[] = {
        {"writable", 0755, 0644, nullptr},
        {"read-only file", 0755, 0444, "the file cannot be written: Permission denied"},
        {"read-only folder", 0555, 0644, "no new file can be made in "},
    };
    CTempFolder temp;
    const bool bRoot = geteuid() == 0;
    ASSERT_EQ(chmod(temp.Path().c_str(), 0755), 0);
    for (const SCase& c : s_cases)
    {
        const std::string strFolder = temp.Path(c.pszName);
        ASSERT_EQ(mkdir(strFolder.c_str(), 0755), 0);
        WriteWholeFile(strFolder + "/p.orvelle", "x");
        if (bRoot)
        {
            ASSERT_EQ(chown((strFolder + "/p.orvelle").c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown(strFolder.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(chmod((strFolder + "/p.orvelle").c_str(), c.nFileMode), 0);
        ASSERT_EQ(chmod(strFolder.c_str(), c.nFolderMode), 0);
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        close(fds[0]);
        if (bRoot && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        std::string strReport;
        for (const SCase& c : s_cases)
        {
            try
            {
                CAtomicFile::CheckWritable(temp.Path(c.pszName) + "/p.orvelle");
                strReport += "accepted\n";
            }
            catch (const CHostError& e)
            {
                strReport += std::string(e.what()) + "\n";
            }
        }
        _exit(write(fds[1], strReport.data(), strReport.size()) == static_cast<ssize_t>(strReport.size())
                  ? 0
                  : 101);
    }
    close(fds[1]);
    std::string strReport;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        strReport.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "100: the child could not drop root";
    std::istringstream lines(strReport);
    for (const SCase& c : s_cases)
    {
        std::string strLine;
        std::getline(lines, strLine);
        if (c.pszMessage == nullptr)
        {
            EXPECT_EQ(strLine, "accepted") << c.pszName;
            continue;
        }
        const std::string strStart = "cannot save " + temp.Path(c.pszName) + "/p.orvelle: ";
        EXPECT_EQ(strLine.rfind(strStart + c.pszMessage, 0), 0u) << c.pszName << ": " << strLine;
    }
}

TEST(HostProject, RefusesBadNames)
{
    struct SCase
    {
        const char* pszName;
        const char* pszFolder;
        const char* pszFile;
        const char* pszError; // null: accepted
    };
    static const SCase s_cases[] = {
        {"Contact", "", "", nullptr},
        {"Ünïcödé page", "", "", nullptr},
        {"INDEX", "", "", "already has a page named"},
        {"", "", "", "empty"},
        {"Say \"hi\"", "", "", "cannot carry"},
        {"a>b", "", "", "cannot carry"},
        {"Other", "", "index.html", "already holds a page"},
        {"Other", "", "other.txt", "does not end with .html or .php"},
        {"Other", "", "../x.html", "starts with a dot"},
        {"Other", "", "a/x.html", "may hold only"},
        {"Other", "../up", "", "starts with a dot"},
        {"Other", "a//b", "", "a folder name is empty"},
        {"Other", ".hidden", "", "starts with a dot"},
        {"Other", "events", "other.php", nullptr},
    };
    for (const SCase& c : s_cases)
    {
        CProject project;
        project.AddPage("index", "", "index.html");
        try
        {
            project.AddPage(c.pszName, c.pszFolder, c.pszFile);
            EXPECT_EQ(c.pszError, nullptr) << c.pszName << " was accepted";
        }
        catch (const CHostError& e)
        {
            ASSERT_NE(c.pszError, nullptr) << c.pszName << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.pszError), std::string::npos)
                << c.pszName << ": " << e.what();
            EXPECT_EQ(project.m_pages.size(), 1u) << c.pszName;
        }
    }
    CProject project;
    EXPECT_FALSE(CProject::CheckHtmlId("calendar-1_a").size());
    EXPECT_TRUE(CProject::CheckHtmlId("1calendar").size());
    EXPECT_TRUE(CProject::CheckHtmlId("cal.endar").size());
    EXPECT_TRUE(CProject::CheckHtmlId("cal endar").size());
    EXPECT_EQ(CProject::FileNameFromPageName("  Über uns!  "), "ber-uns");
    EXPECT_EQ(CProject::FileNameFromPageName("???"), "page");
}
