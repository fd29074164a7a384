// Shared by the tests of the up-down, the tooltip and the subclass helper: the message log of platform/user's
// tests, fed by windows of a class that logs only the messages a control's test is about (a notification with
// its code in lParam), and a wait that lets timers run, since these controls act on their own after a delay.
#pragma once

#include "platform/comctl/CommCtrl.h"
#include "platform/win/Windows.h"
#include "tests/platform/user/UserTestSupport.h"

#include <functional>
#include <string>
#include <vector>

// The class of the parents and buddies in these tests: it logs the messages named with LogMessages, and
// records every WM_NOTIFY.
extern const WCHAR kComctlTestClass[];

struct LoggedNotify
{
    HWND hWndTo;
    NMHDR header;
    NMUPDOWN upDown; // UDN_DELTAPOS only
};

// What the test windows log (the default: WM_NOTIFY, WM_VSCROLL, WM_HSCROLL, WM_SETTEXT, WM_KEYDOWN).
void LogMessages(std::vector<UINT> messages);
const std::vector<LoggedNotify>& Notifications();
void ClearNotifications();
// Answers a WM_NOTIFY (with the structure it came with); without one, DefWindowProcW answers.
using NotifyHandler = std::function<LRESULT(HWND hWnd, NMHDR* pHeader)>;
void SetNotifyHandler(NotifyHandler handler);
// Handles any other message of the test windows first (std::nullopt: DefWindowProcW has it).
void SetWindowHandler(MessageHandler handler);

HWND CreateComctlTestWindow(const char* pszName, DWORD dwStyle, int x, int y, int cx, int cy,
                            HWND hParent = nullptr, int nId = 0);
std::u16string TextOf(HWND hWnd);

// Runs the message queue and Qt's events (so timers fire) until bDone says yes or nTimeoutMs have passed;
// returns bDone's last answer.
bool RunUntil(const std::function<bool()>& bDone, int nTimeoutMs);
// Runs them for that long.
void RunFor(int nMs);

class CComctlLogTest : public CUserTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
