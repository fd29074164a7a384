// Modal windows: message boxes for real, driven as a user would, and nested modal loops (a message box over
// a modal window over a modal window) that end in order and leave the right window active.
#include "tests/platform/user/UserTestSupport.h"

#include <string>
#include <thread>
#include <vector>

namespace
{
class UserModal : public CUserTest
{
protected:
    void SetUp() override
    {
        CUserTest::SetUp();
        OrvelleClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        OrvelleClearRecordedMessageBoxes();
        CUserTest::TearDown();
    }
};

struct BoxCase
{
    const char* pszName;
    UINT uType;
    std::vector<UINT> keys; // pressed one after the other (0: a click on the button kClickId)
    int nClickId;
    int nResult;
};

BoxCase s_box;
HWND s_hBox = nullptr;
bool s_bOwnerDisabledMeanwhile = false;
HWND s_hOwner = nullptr;

// The box's window text, as GetWindowTextW read it while the box waited.
std::u16string s_strBoxCaption;

void DriveBox(HWND hBox, void*)
{
    s_hBox = hBox;
    WCHAR szCaption[64] = {};
    GetWindowTextW(hBox, szCaption, 64);
    s_strBoxCaption = szCaption;
    s_bOwnerDisabledMeanwhile = s_hOwner && !IsWindowEnabled(s_hOwner) && GetActiveWindow() == hBox;
    for (UINT nKey : s_box.keys)
    {
        if (nKey == 0)
        {
            EXPECT_TRUE(OrvelleTestClickCenter(GetDlgItem(hBox, s_box.nClickId))) << s_box.pszName;
        }
        else
        {
            EXPECT_TRUE(OrvelleTestKey(nKey)) << s_box.pszName;
        }
    }
}

TEST_F(UserModal, AMessageBoxIsARealModalDialogWithTheWindowsButtons)
{
    static const BoxCase kCases[] = {
        {"OK, Enter", MB_OK, {VK_RETURN}, 0, IDOK},
        {"OK, Escape", MB_OK | MB_ICONINFORMATION, {VK_ESCAPE}, 0, IDOK},
        {"OK Cancel, Escape", MB_OKCANCEL, {VK_ESCAPE}, 0, IDCANCEL},
        {"Yes No, Escape does nothing, then N", MB_YESNO | MB_ICONQUESTION, {VK_ESCAPE, 'N'}, 0, IDNO},
        {"Yes No Cancel, second default", MB_YESNOCANCEL | MB_DEFBUTTON2, {VK_RETURN}, 0, IDNO},
        {"Abort Retry Ignore, I", MB_ABORTRETRYIGNORE | MB_ICONERROR, {'I'}, 0, IDIGNORE},
        {"Retry Cancel, a click on Cancel", MB_RETRYCANCEL, {0}, IDCANCEL, IDCANCEL},
        {"Yes No, Tab to No and Space", MB_YESNO, {VK_TAB, VK_SPACE}, 0, IDNO},
    };
    s_hOwner = CreateTestWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
    for (const BoxCase& c : kCases)
    {
        s_box = c;
        s_hBox = nullptr;
        s_bOwnerDisabledMeanwhile = false;
        OrvelleTestWhenModal(DriveBox, nullptr);
        ::testing::internal::CaptureStderr();
        int nResult = MessageBoxW(s_hOwner, u"Save the changes?", u"Orvelle", c.uType);
        std::string strLine = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(nResult, c.nResult) << c.pszName;
        EXPECT_TRUE(s_bOwnerDisabledMeanwhile) << c.pszName;
        EXPECT_TRUE(IsWindowEnabled(s_hOwner)) << c.pszName;
        EXPECT_EQ(GetActiveWindow(), s_hOwner) << c.pszName;
        EXPECT_FALSE(IsWindow(s_hBox)) << c.pszName;
        EXPECT_EQ(s_strBoxCaption, u"Orvelle") << c.pszName << ": the caption is the box's window text";
        // Off screen the box also says itself on standard error.
        EXPECT_NE(strLine.find("Orvelle ("), std::string::npos) << c.pszName << ": " << strLine;
        EXPECT_NE(strLine.find(": Save the changes?"), std::string::npos) << c.pszName;
    }
    EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);
    std::vector<ORVELLE_MESSAGE_BOX_RECORD> records = OrvelleGetRecordedMessageBoxes();
    ASSERT_EQ(records.size(), std::size(kCases));
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].nResult, kCases[i].nResult) << kCases[i].pszName;
        EXPECT_EQ(records[i].strCaption, u"Orvelle");
        EXPECT_EQ(records[i].nType, kCases[i].uType);
    }
}

TEST_F(UserModal, AfxMessageBoxIsOwnedByTheActiveWindow)
{
    s_hOwner = CreateTestWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
    ASSERT_EQ(GetActiveWindow(), s_hOwner);
    s_box = {"AfxMessageBox", MB_OK, {VK_RETURN}, 0, IDOK};
    s_bOwnerDisabledMeanwhile = false;
    OrvelleTestWhenModal(DriveBox, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(AfxMessageBox(u"Please enter an integer.", MB_ICONEXCLAMATION), IDOK);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s_bOwnerDisabledMeanwhile);
    EXPECT_EQ(GetActiveWindow(), s_hOwner);
}

TEST_F(UserModal, AMessageBoxFromAnotherThreadShowsOnTheWindowsThreadAndAnswersTheCaller)
{
    s_hOwner = nullptr;
    s_box = {"from a worker", MB_OKCANCEL, {VK_ESCAPE}, 0, IDCANCEL};
    OrvelleTestWhenModal(DriveBox, nullptr);
    int nResult = 0;
    ::testing::internal::CaptureStderr();
    std::thread worker([&] {
        nResult = MessageBoxW(nullptr, u"From the worker", u"Worker", MB_OKCANCEL);
        PostMessageW(nullptr, WM_QUIT, 0, 0);
    });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_QUIT)
    {
        DispatchMessageW(&msg);
    }
    worker.join();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);
}

// A modal window of the tests: disables its owner, runs a modal loop with the dialog manager's keys, and
// ends as a dialog box ends. 'B' opens the next one over it, 'M' a message box; Escape ends it.
std::vector<std::string> s_endings;
std::vector<int> s_boxResults;
HWND RunModal(const char* pszName, HWND hOwner, int nLevel);

LRESULT CALLBACK ModalProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CMessageLog::Get().Add(hWnd, nMsg, wParam, lParam);
    auto nLevel = static_cast<int>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (nMsg == WM_KEYDOWN && wParam == 'B')
    {
        RunModal(nLevel == 1 ? "second" : "third", hWnd, nLevel + 1);
        return 0;
    }
    if (nMsg == WM_KEYDOWN && wParam == 'M')
    {
        s_boxResults.push_back(MessageBoxW(hWnd, u"Sure?", u"Question", MB_YESNO | MB_ICONQUESTION));
        return 0;
    }
    if (nMsg == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
    {
        OrvelleEndModalLoop(hWnd, IDCANCEL);
        return 0;
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

HWND RunModal(const char* pszName, HWND hOwner, int nLevel)
{
    HWND hModal =
        CreateWindowExW(WS_EX_DLGMODALFRAME, u"OrvelleModalTest", u"", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        40 * nLevel, 40 * nLevel, 200, 150, hOwner, nullptr, nullptr, nullptr);
    CMessageLog::Get().Name(hModal, pszName);
    SetWindowLongPtrW(hModal, GWLP_USERDATA, nLevel);
    EnableWindow(hOwner, FALSE);
    INT_PTR nResult = OrvelleRunModalLoop(hModal, ORVELLE_MLF_DIALOG | ORVELLE_MLF_SHOWWINDOW);
    OrvelleEndModalWindow(hModal, TRUE);
    s_endings.push_back(std::string(pszName) + " " + std::to_string(nResult));
    DestroyWindow(hModal);
    return hOwner;
}

struct Expectation
{
    HWND hActive;
    bool bOwnerDisabled;
};
std::vector<std::string> s_checks;

void Check(const std::string& strWhere, bool bOk)
{
    if (!bOk)
    {
        s_checks.push_back(strWhere);
    }
}

void InFirst(HWND hFirst, void*)
{
    HWND hMain = GetWindow(hFirst, GW_OWNER);
    Check("first active over a disabled main window", GetActiveWindow() == hFirst && !IsWindowEnabled(hMain));
    OrvelleTestKey('B');
    Check("first active again after the second", GetActiveWindow() == hFirst && IsWindowEnabled(hFirst));
    OrvelleTestKey(VK_ESCAPE);
}

void InSecond(HWND hSecond, void*)
{
    HWND hFirst = GetWindow(hSecond, GW_OWNER);
    Check("second active over a disabled first", GetActiveWindow() == hSecond && !IsWindowEnabled(hFirst));
    OrvelleTestKey('M');
    Check("second active and enabled after the box",
          GetActiveWindow() == hSecond && IsWindowEnabled(hSecond));
    OrvelleTestKey(VK_ESCAPE);
}

void InBox(HWND hBox, void*)
{
    HWND hSecond = GetWindow(hBox, GW_OWNER);
    Check("the box active over a disabled second", GetActiveWindow() == hBox && !IsWindowEnabled(hSecond));
    OrvelleTestKey(VK_RETURN);
}

TEST_F(UserModal, NestedModalLoopsEndInOrderAndLeaveTheRightWindowActive)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ModalProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    wc.lpszClassName = u"OrvelleModalTest";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    s_endings.clear();
    s_boxResults.clear();
    s_checks.clear();
    HWND hMain = CreateTestWindow("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300);
    OrvelleTestWhenModal(InFirst, nullptr);
    OrvelleTestWhenModal(InSecond, nullptr);
    OrvelleTestWhenModal(InBox, nullptr);
    ::testing::internal::CaptureStderr();
    RunModal("first", hMain, 1);
    ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(s_checks.empty()) << ::testing::PrintToString(s_checks);
    EXPECT_EQ(s_endings, (std::vector<std::string>{"second 2", "first 2"}));
    EXPECT_EQ(s_boxResults, (std::vector<int>{IDYES}));
    EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);
    EXPECT_EQ(GetActiveWindow(), hMain);
    EXPECT_EQ(GetFocus(), hMain);
    EXPECT_TRUE(IsWindowEnabled(hMain));
    EXPECT_EQ(OrvelleGetModalWindow(), nullptr);
    // Only the main window is left.
    EXPECT_EQ(GetTopWindow(nullptr), hMain);
    EXPECT_EQ(GetWindow(hMain, GW_HWNDNEXT), nullptr);
    UnregisterClassW(u"OrvelleModalTest", nullptr);
}
// The owner of a modal window is disabled as on Windows: its controls are drawn as before (nothing greys),
// stay enabled themselves, and take no click or wheel until the owner is enabled again.
TEST_F(UserModal, ADisabledOwnerKeepsItsLookAndTakesNoInput)
{
    HWND hOwner = CreateTestWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200);
    HWND hButton = CreateWindowExW(0, u"Button", u"Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 90, 24,
                                   hOwner, reinterpret_cast<HMENU>(101), nullptr, nullptr);
    HWND hEdit = CreateWindowExW(WS_EX_CLIENTEDGE, u"Edit", u"text", WS_CHILD | WS_VISIBLE, 10, 50, 120, 22,
                                 hOwner, reinterpret_cast<HMENU>(102), nullptr, nullptr);
    ASSERT_TRUE(hButton && hEdit);
    OrvelleTestProcessEvents();
    std::vector<DWORD> enabled, disabled;
    SIZE sizeEnabled{}, sizeDisabled{};
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(hOwner, enabled, sizeEnabled));

    EnableWindow(hOwner, FALSE);
    OrvelleTestProcessEvents();
    ASSERT_TRUE(OrvelleTestGrabWindowPixels(hOwner, disabled, sizeDisabled));
    EXPECT_EQ(sizeDisabled.cx, sizeEnabled.cx);
    EXPECT_EQ(sizeDisabled.cy, sizeEnabled.cy);
    EXPECT_TRUE(disabled == enabled) << "the disabled owner is drawn as before";
    EXPECT_FALSE(IsWindowEnabled(hOwner));
    EXPECT_TRUE(IsWindowEnabled(hButton)) << "its controls are not disabled themselves";

    CMessageLog::Get().Clear();
    OrvelleTestClickCenter(hButton);
    OrvelleTestClickCenter(hEdit);
    EXPECT_TRUE(CMessageLog::Get().Only(WM_COMMAND).empty()) << CMessageLog::Get().Describe();
    EXPECT_TRUE(CMessageLog::Get().Only(WM_PARENTNOTIFY).empty()) << CMessageLog::Get().Describe();
    EXPECT_NE(GetFocus(), hEdit);

    EnableWindow(hOwner, TRUE);
    CMessageLog::Get().Clear();
    OrvelleTestClickCenter(hButton);
    const std::vector<LoggedMessage> commands = CMessageLog::Get().Only(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u) << CMessageLog::Get().Describe();
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(101, BN_CLICKED));
}
} // namespace
