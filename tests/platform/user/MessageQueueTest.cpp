// The queue: posted messages and their order, filters, WM_QUIT, other threads, timers, the pre-translate
// hook, and the loops that take messages from it.
#include "tests/platform/user/UserTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
class UserMessageQueue : public CUserTest
{
protected:
    void TearDown() override
    {
        OrvelleSetPreTranslateHook(nullptr);
        CUserTest::TearDown();
    }
};

std::vector<UINT> DrainQueue()
{
    std::vector<UINT> taken;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        taken.push_back(msg.message);
        if (msg.message != WM_QUIT)
        {
            DispatchMessageW(&msg);
        }
    }
    return taken;
}

TEST_F(UserMessageQueue, PostedMessagesComeInOrderThroughTheFiltersAndBeforeWmQuit)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP, 0, 0, 10, 10);
    HWND hOther = CreateTestWindow("other", WS_POPUP, 0, 0, 10, 10);
    PostMessageW(hWnd, WM_USER + 1, 1, 0);
    PostMessageW(hOther, WM_USER + 2, 2, 0);
    PostMessageW(nullptr, WM_USER + 3, 3, 0);
    PostQuitMessage(5);
    PostMessageW(hWnd, WM_USER + 4, 4, 0);

    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
    EXPECT_EQ(msg.hwnd, hOther);
    ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageW(&msg, hOther, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT)) << "WM_QUIT comes through any filter";
    PostQuitMessage(5);

    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 4));
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(0x7777), 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(UserMessageQueue, TheApplicationsLoopDispatchesUntilWmQuitAndADestroyedWindowsMessagesAreDropped)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP, 0, 0, 10, 10);
    HWND hGone = CreateTestWindow("gone", WS_POPUP, 0, 0, 10, 10);
    PostMessageW(hGone, WM_USER + 9, 0, 0);
    DestroyWindow(hGone);
    SetMessageHandler(
        [](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_USER)
            {
                PostQuitMessage(static_cast<int>(wParam));
            }
            return std::nullopt;
        });
    PostMessageW(hWnd, WM_USER + 1, 0, 0);
    PostMessageW(hWnd, WM_USER, 17, 0);
    CMessageLog::Get().Clear();
    EXPECT_EQ(OrvelleRunMessageLoop(), 17);
    static const ExpectedMessage kDispatched[] = {{"w", WM_USER + 1}, {"w", WM_USER}};
    ExpectSequence(kDispatched, "the application's loop");
}

TEST_F(UserMessageQueue, OtherThreadsPostInOrderAndTheirSentMessagesRunOnTheWindowsThread)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP, 0, 0, 10, 10);
    std::thread::id guiThread = std::this_thread::get_id();
    std::thread::id ranOn;
    BOOL bInSend = FALSE;
    SetMessageHandler(
        [&](HWND, UINT nMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_USER + 50)
            {
                ranOn = std::this_thread::get_id();
                bInSend = InSendMessage();
                return static_cast<LRESULT>(wParam * 2);
            }
            return std::nullopt;
        });
    LRESULT nSent = 0;
    std::thread worker(
        [&]
        {
            for (WPARAM i = 0; i < 50; ++i)
            {
                PostMessageW(hWnd, WM_USER + 1, i, 0);
            }
            nSent = SendMessageW(hWnd, WM_USER + 50, 21, 0);
            PostMessageW(nullptr, WM_QUIT, 0, 0);
        });
    std::vector<WPARAM> received;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) && msg.message != WM_QUIT)
    {
        if (msg.message == WM_USER + 1)
        {
            received.push_back(msg.wParam);
        }
        DispatchMessageW(&msg);
    }
    worker.join();
    ASSERT_EQ(received.size(), 50u);
    for (WPARAM i = 0; i < 50; ++i)
    {
        EXPECT_EQ(received[i], i);
    }
    EXPECT_EQ(nSent, 42);
    EXPECT_EQ(ranOn, guiThread);
    EXPECT_TRUE(bInSend);
    EXPECT_FALSE(InSendMessage());
}

std::atomic<int> s_nTimerProcCalls{0};
void CALLBACK CountTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ++s_nTimerProcCalls;
}
void CALLBACK ForgedTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ADD_FAILURE() << "a procedure nobody gave SetTimer was called";
}

TEST_F(UserMessageQueue, TimersArriveThroughTheQueueOnePendingEachUntilKilled)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(hWnd, 7, 20, nullptr), 7u);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.hwnd, hWnd);
    EXPECT_EQ(msg.wParam, 7u);
    DispatchMessageW(&msg);
    ASSERT_FALSE(CMessageLog::Get().Only(WM_TIMER).empty());

    // The thread is busy for several periods: one WM_TIMER waits, not several.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    std::vector<UINT> taken = DrainQueue();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), static_cast<UINT>(WM_TIMER)), 1);

    EXPECT_TRUE(KillTimer(hWnd, 7));
    EXPECT_FALSE(KillTimer(hWnd, 7));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    taken = DrainQueue();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), static_cast<UINT>(WM_TIMER)), 0);

    // A thread timer calls its procedure from DispatchMessageW; a WM_TIMER that names another is ignored.
    s_nTimerProcCalls = 0;
    UINT_PTR nId = SetTimer(nullptr, 0, 15, CountTimer);
    ASSERT_NE(nId, 0u);
    while (s_nTimerProcCalls == 0 && GetMessageW(&msg, nullptr, 0, 0))
    {
        DispatchMessageW(&msg);
    }
    EXPECT_TRUE(KillTimer(nullptr, nId));
    MSG forged{nullptr, WM_TIMER, nId, reinterpret_cast<LPARAM>(ForgedTimer), 0, {0, 0}};
    DispatchMessageW(&forged);
    // A timer of a destroyed window goes with it.
    SetTimer(hWnd, 8, 10, nullptr);
    DestroyWindow(hWnd);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    taken = DrainQueue();
    EXPECT_EQ(std::count(taken.begin(), taken.end(), static_cast<UINT>(WM_TIMER)), 0);
    EXPECT_EQ(SetTimer(hWnd, 9, 10, nullptr), 0u);
}

std::vector<MSG> s_preTranslated;
BOOL CALLBACK SwallowUserNine(MSG* pMsg)
{
    s_preTranslated.push_back(*pMsg);
    return pMsg->message == WM_USER + 9;
}

TEST_F(UserMessageQueue, ThePreTranslateHookSeesPostedAndInputMessagesFirstAndMayKeepThem)
{
    HWND hWnd = CreateTestWindow("w", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    ASSERT_EQ(GetFocus(), hWnd);
    OrvelleTestProcessEvents();
    s_preTranslated.clear();
    EXPECT_EQ(OrvelleSetPreTranslateHook(SwallowUserNine), nullptr);
    CMessageLog::Get().Clear();
    PostMessageW(hWnd, WM_USER + 9, 0, 0);
    PostMessageW(hWnd, WM_USER + 10, 0, 0);
    OrvelleTestProcessEvents();
    static const ExpectedMessage kDispatched[] = {{"w", WM_USER + 10}};
    ExpectSequence(kDispatched, "WM_USER + 9 kept by the hook");

    s_preTranslated.clear();
    EXPECT_TRUE(OrvelleTestKey('Q'));
    std::vector<UINT> seen;
    for (const MSG& msg : s_preTranslated)
    {
        EXPECT_EQ(msg.hwnd, hWnd);
        seen.push_back(msg.message);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(OrvelleSetPreTranslateHook(nullptr), SwallowUserNine);
}

TEST_F(UserMessageQueue, AModalLoopRunsUntilItsEndAndGivesWmQuitBack)
{
    HWND hOwner = CreateTestWindow("owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND hModal = CreateTestWindow("modal", WS_POPUP | WS_CAPTION, 10, 10, 50, 50, hOwner);
    SetMessageHandler(
        [](HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_USER)
            {
                OrvelleEndModalLoop(hWnd, static_cast<INT_PTR>(wParam));
            }
            return std::nullopt;
        });
    // Ended before the queue was ever empty, the window never shows (as a dialog box ended in
    // WM_INITDIALOG).
    PostMessageW(hModal, WM_USER, 32, 0);
    EXPECT_EQ(OrvelleRunModalLoop(hModal, ORVELLE_MLF_SHOWWINDOW), 32);
    EXPECT_FALSE(IsWindowVisible(hModal));
    static bool s_bVisibleInSteps;
    s_bVisibleInSteps = false;
    OrvelleTestWhenModal(
        [](HWND hWnd, void*)
        {
            s_bVisibleInSteps = IsWindowVisible(hWnd) && GetActiveWindow() == hWnd;
            PostMessageW(hWnd, WM_USER, 33, 0);
        },
        nullptr);
    EXPECT_EQ(OrvelleRunModalLoop(hModal, ORVELLE_MLF_SHOWWINDOW), 33);
    EXPECT_TRUE(s_bVisibleInSteps) << "shown and active when the queue was first empty";
    EXPECT_EQ(OrvelleTestPendingModalSteps(), 0u);
    EXPECT_FALSE(OrvelleEndModalLoop(hModal, 1)) << "the loop is over";
    EXPECT_EQ(OrvelleGetModalWindow(), nullptr);

    // WM_QUIT ends the loop with -1 and stays in the queue for the loop outside.
    PostQuitMessage(3);
    EXPECT_EQ(OrvelleRunModalLoop(hModal, 0), -1);
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.wParam, 3u);

    // So does the window's destruction.
    SetMessageHandler(
        [](HWND hWnd, UINT nMsg, WPARAM, LPARAM) -> std::optional<LRESULT>
        {
            if (nMsg == WM_USER + 1)
            {
                DestroyWindow(hWnd);
            }
            return std::nullopt;
        });
    PostMessageW(hModal, WM_USER + 1, 0, 0);
    EXPECT_EQ(OrvelleRunModalLoop(hModal, 0), -1);
    EXPECT_FALSE(IsWindow(hModal));
}
} // namespace
