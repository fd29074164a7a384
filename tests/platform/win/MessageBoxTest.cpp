#include "platform/win/MessageBox.h"
#include "platform/win/WinApp.h"
#include "tests/platform/win/WinTestSupport.h"

namespace
{
class WinMessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { OrvelleClearRecordedMessageBoxes(); }
    void TearDown() override
    {
        OrvelleSetMessageBoxPresenter(nullptr);
        OrvelleClearRecordedMessageBoxes();
    }
};

int AnswerNo(HWND, LPCWSTR, LPCWSTR, UINT)
{
    return IDNO;
}
} // namespace

TEST_F(WinMessageBoxTest, HeadlessBoxesWriteOneLineRecordAndAnswerWithTheDefaultButton)
{
    static const struct
    {
        const char* pszName;
        UINT nType;
        int nResult;
        const char* pszLine;
    } kCases[] = {
        {"OK", MB_OK, IDOK, "Caption (message): Text\n"},
        {"OK Cancel", MB_OKCANCEL | MB_ICONINFORMATION, IDOK, "Caption (information): Text\n"},
        {"Yes No", MB_YESNO | MB_ICONQUESTION, IDYES, "Caption (question): Text\n"},
        {"Yes No, second default", MB_YESNO | MB_DEFBUTTON2, IDNO, "Caption (message): Text\n"},
        {"Yes No Cancel, third default", MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONWARNING, IDCANCEL,
         "Caption (warning): Text\n"},
        {"Retry Cancel", MB_RETRYCANCEL | MB_ICONERROR, IDRETRY, "Caption (error): Text\n"},
    };
    for (const auto& c : kCases)
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", c.nType), c.nResult) << c.pszName;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.pszLine) << c.pszName;
    }
    std::vector<ORVELLE_MESSAGE_BOX_RECORD> records = OrvelleGetRecordedMessageBoxes();
    ASSERT_EQ(records.size(), std::size(kCases));
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].strCaption, u"Caption") << kCases[i].pszName;
        EXPECT_EQ(records[i].strText, u"Text") << kCases[i].pszName;
        EXPECT_EQ(records[i].nType, kCases[i].nType) << kCases[i].pszName;
        EXPECT_EQ(records[i].nResult, kCases[i].nResult) << kCases[i].pszName;
    }
    OrvelleClearRecordedMessageBoxes();
    EXPECT_TRUE(OrvelleGetRecordedMessageBoxes().empty());
}

TEST_F(WinMessageBoxTest, AfxMessageBoxIsCaptionedWithTheApplicationsName)
{
    ::testing::internal::CaptureStderr();
    {
        CWinApp app(u"Orvelle Host");
        EXPECT_EQ(AfxMessageBox(u"Cannot open\r\nC:\\events.csv", MB_ICONEXCLAMATION), IDOK);
    }
    MessageBoxW(nullptr, u"No caption", nullptr, MB_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Orvelle Host (warning): Cannot open / C:\\events.csv\nError (message): No caption\n");
    std::vector<ORVELLE_MESSAGE_BOX_RECORD> records = OrvelleGetRecordedMessageBoxes();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].strCaption, u"Orvelle Host");
    EXPECT_EQ(records[0].strText, u"Cannot open\r\nC:\\events.csv");
    EXPECT_EQ(records[1].strCaption, u"Error");
}

TEST_F(WinMessageBoxTest, APresenterGivesTheAnswerAndTheBoxIsStillRecorded)
{
    EXPECT_EQ(OrvelleSetMessageBoxPresenter(AnswerNo), nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxW(nullptr, u"Delete?", u"Events", MB_YESNO), IDNO);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    std::vector<ORVELLE_MESSAGE_BOX_RECORD> records = OrvelleGetRecordedMessageBoxes();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].nResult, IDNO);
    EXPECT_EQ(OrvelleSetMessageBoxPresenter(nullptr), &AnswerNo);
}
