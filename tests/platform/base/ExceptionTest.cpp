#include "TestSupport.h"

TEST(BaseException, DeleteFreesOnlyHeapExceptions)
{
    CFileException onStack(CFileException::fileNotFound, 2, u"x");
    onStack.Delete(); // stays usable: it is not on the heap
    EXPECT_EQ(onStack.m_cause, CFileException::fileNotFound);
    CFileException copy(onStack);
    copy.Delete();
    EXPECT_EQ(copy.m_lOsError, 2);

    try
    {
        AfxThrowArchiveException(CArchiveException::badSchema, u"project.bin");
    }
    catch (CException* e)
    {
        CArchiveException* pArchive = dynamic_cast<CArchiveException*>(e);
        ASSERT_NE(pArchive, nullptr);
        EXPECT_EQ(pArchive->m_cause, CArchiveException::badSchema);
        e->Delete(); // leak checkers see it if this did not free
    }
    EXPECT_EQ(CauseOf<CArchiveException>([] { AfxThrowArchiveException(CArchiveException::generic); }),
              CArchiveException::genericException);
    EXPECT_EQ(CauseOf<CArchiveException>([] { AfxThrowMemoryException(); }), -2);
}

TEST(BaseException, GetErrorMessage)
{
    CFileException e(CFileException::fileNotFound, ENOENT, u"/no/such.csv");
    WCHAR sz[128];
    UINT nHelp = 99;
    EXPECT_TRUE(e.GetErrorMessage(sz, 128, &nHelp));
    EXPECT_EQ(nHelp, 0u);
    EXPECT_EQ(CString(sz), CString(u"/no/such.csv: No such file or directory."));

    WCHAR small[5];
    EXPECT_TRUE(e.GetErrorMessage(small, 5));
    EXPECT_EQ(CString(small), CString(u"/no/"));

    CFileException noOs(CFileException::diskFull, -1, u"out.bin");
    EXPECT_EQ(noOs.GetErrorText(), CString(u"out.bin: The disk is full."));
    CArchiveException eof(CArchiveException::endOfFile, u"p.prj");
    EXPECT_EQ(eof.GetErrorText(), CString(u"Unexpected end of file while reading \"p.prj\"."));
    EXPECT_EQ(CArchiveException(CArchiveException::endOfFile).GetErrorText(),
              CString(u"Unexpected end of file while reading."));
    EXPECT_FALSE(CException().GetErrorMessage(sz, 128));
    EXPECT_EQ(sz[0], 0);
}
