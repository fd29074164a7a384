#include "TestSupport.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class BaseFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szTemplate[] = "/tmp/orvelle-base-XXXXXX";
        ASSERT_NE(mkdtemp(szTemplate), nullptr);
        m_strDir = CString::FromUtf8(szTemplate);
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + m_strDir.ToUtf8() + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    CString Path(LPCWSTR pszName) const { return m_strDir + u"/" + pszName; }

    CString m_strDir;
};

struct COpenFailure
{
    int cause;
    LONG lOsError;
    CString strFileName;
};

COpenFailure TryOpen(LPCWSTR pszPath, UINT nFlags)
{
    CFile file;
    CFileException e;
    if (file.Open(pszPath, nFlags, &e))
        return {CFileException::none, 0, CString()};
    return {e.m_cause, e.m_lOsError, e.m_strFileName};
}
} // namespace

TEST_F(BaseFile, ReadWriteSeekAndNames)
{
    CString strPath = Path(u"caf\u00E9 data.bin");
    {
        CFile file(strPath, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive | CFile::typeBinary);
        file.Write("hello world", 11);
        EXPECT_EQ(file.GetLength(), 11u);
        EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
        file.Write("WORLD", 5);
        file.SetLength(8);
        file.Flush();
        EXPECT_EQ(file.GetFileName(), CString(u"caf\u00E9 data.bin"));
        EXPECT_EQ(file.GetFileTitle(), CString(u"caf\u00E9 data"));
        EXPECT_EQ(file.GetFilePath(), strPath);
        file.Close();
    }
    struct stat st;
    ASSERT_EQ(stat(strPath.ToUtf8().c_str(), &st), 0); // the name reached the system as UTF-8
    EXPECT_EQ(st.st_size, 8);

    CFile file(strPath, CFile::modeRead | CFile::shareDenyNone);
    char buf[32] = {};
    EXPECT_EQ(file.Read(buf, sizeof(buf)), 8u);
    EXPECT_EQ(std::string(buf), "hello WO");
    EXPECT_EQ(file.Read(buf, sizeof(buf)), 0u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 8u);
    EXPECT_EQ(CauseOf<CFileException>([&] { file.Seek(-100, CFile::current); }), CFileException::badSeek);
    EXPECT_EQ(CauseOf<CFileException>([&] { file.Write("x", 1); }), CFileException::invalidFile); // EBADF

    // Without modeNoTruncate, modeCreate empties an existing file; with it, the bytes stay.
    {
        CFile keep(strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(keep.GetLength(), 8u);
    }
    CFile trunc(strPath, CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(trunc.GetLength(), 0u);
    trunc.Close();
    EXPECT_EQ(CauseOf<CFileException>([&] { trunc.GetLength(); }), CFileException::invalidFile);

    CFile::Rename(strPath, Path(u"renamed"));
    CFile::Remove(Path(u"renamed"));
    EXPECT_EQ(CauseOf<CFileException>([&] { CFile::Remove(Path(u"renamed")); }),
              CFileException::fileNotFound);
}

TEST_F(BaseFile, OpenFailuresCarryCauseErrnoAndName)
{
    CString strFile = Path(u"plain");
    CFile(strFile, CFile::modeCreate | CFile::modeWrite).Close();
    static const struct
    {
        const char* name;
        const char16_t* path; // relative to the test folder, or absolute
        UINT nFlags;
        int cause;
        LONG lOsError;
    } cases[] = {
        {"missing file", u"missing.csv", CFile::modeRead, CFileException::fileNotFound, ENOENT},
        {"missing folder", u"no/such/file", CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound, ENOENT},
        {"a folder", u"", CFile::modeRead, CFileException::accessDenied, EISDIR},
        {"a folder for writing", u"", CFile::modeWrite, CFileException::accessDenied, EISDIR},
        {"below a file", u"plain/x", CFile::modeRead, CFileException::badPath, ENOTDIR},
        {"empty path", nullptr, CFile::modeRead, CFileException::fileNotFound, ENOENT},
    };
    for (const auto& c : cases)
    {
        CString strPath = c.path ? (*c.path ? Path(c.path) : m_strDir) : CString();
        COpenFailure f = TryOpen(strPath, c.nFlags);
        EXPECT_EQ(f.cause, c.cause) << c.name;
        EXPECT_EQ(f.lOsError, c.lOsError) << c.name;
        EXPECT_EQ(f.strFileName, strPath) << c.name;
    }

    try
    {
        CFile file(Path(u"missing.csv"), CFile::modeRead);
        ADD_FAILURE() << "no exception";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->GetErrorText(), Path(u"missing.csv") + u": No such file or directory.");
        e->Delete();
    }
}

// Root passes every permission check, so the test drops to an unprivileged user in a child process.
TEST_F(BaseFile, ReadOnlyPlaceIsAccessDenied)
{
    CString strDir = Path(u"locked");
    ASSERT_EQ(mkdir(strDir.ToUtf8().c_str(), 0555), 0);
    CString strPath = strDir + u"/new.bin";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        COpenFailure f = TryOpen(strPath, CFile::modeCreate | CFile::modeWrite);
        _exit(f.cause == CFileException::accessDenied && f.lOsError == EACCES ? 0 : 1 + f.cause);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 + the cause the child saw, or 100 when it could not drop root";
}

TEST_F(BaseFile, FullDiskThrowsDiskFull)
{
    CFile file(u"/dev/full", CFile::modeWrite);
    try
    {
        file.Write("data", 4);
        ADD_FAILURE() << "the write was not reported";
    }
    catch (CFileException* e)
    {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        EXPECT_EQ(e->m_lOsError, ENOSPC);
        EXPECT_EQ(e->m_strFileName, CString(u"/dev/full"));
        EXPECT_EQ(e->GetErrorText(), CString(u"/dev/full: No space left on device."));
        e->Delete();
    }
}

TEST(BaseMemFile, GrowsReadsAndDetaches)
{
    CMemFile file(16);
    for (int i = 0; i < 1000; ++i)
        file.Write(&i, sizeof(i));
    EXPECT_EQ(file.GetLength(), 4000u);
    file.Seek(4 * 10, CFile::begin);
    int n = 0;
    EXPECT_EQ(file.Read(&n, 4), 4u);
    EXPECT_EQ(n, 10);
    file.Seek(4, CFile::end); // beyond the end: a later write fills the gap with zeros
    file.Write("x", 1);
    EXPECT_EQ(file.GetLength(), 4005u);
    std::vector<BYTE> bytes = file.DetachBytes();
    ASSERT_EQ(bytes.size(), 4005u);
    EXPECT_EQ(bytes[4000], 0);
    EXPECT_EQ(bytes[4004], 'x');
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(CauseOf<CFileException>([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);

    file.Write("abc", 3);
    ULONGLONG nLength = file.GetLength();
    BYTE* p = file.Detach();
    EXPECT_EQ(nLength, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), 3), "abc");
    std::free(p);
}

TEST(BaseMemFile, CallersBuffers)
{
    BYTE fixed[4] = {1, 2, 3, 4};
    {
        CMemFile file(fixed, sizeof(fixed));
        EXPECT_EQ(file.GetLength(), 4u);
        file.Write("\x09", 1); // overwrites in place
        file.Seek(0, CFile::end);
        EXPECT_EQ(Throws<CMemoryException>([&] { file.Write("x", 1); }), true); // a fixed buffer cannot grow
    }
    EXPECT_EQ(fixed[0], 9);

    BYTE start[4];
    {
        CMemFile file(start, sizeof(start), 8); // grows into a buffer of its own
        file.Write("abcdefgh", 8);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()), 8), "abcdefgh");
    }

    const BYTE readOnly[3] = {'r', 'o', '!'};
    CMemFile file;
    file.AttachReadOnly(readOnly, sizeof(readOnly));
    char buf[3];
    EXPECT_EQ(file.Read(buf, 3), 3u);
    EXPECT_EQ(CauseOf<CFileException>([&] { file.Write("x", 1); }), CFileException::accessDenied);
    EXPECT_EQ(CauseOf<CFileException>([&] { file.SetLength(0); }), CFileException::accessDenied);
}
