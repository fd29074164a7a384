// Messages: sending (synchronous, through the window's procedure chain), posting (through the thread's
// queue, which Qt's event loop drains), the message loop's functions, timers, and the default procedure.
//
// GetMessageW and PeekMessageW hand out, in this order: posted messages, input (mouse and keyboard, as the
// user gave it to the windows), WM_QUIT once PostQuitMessage was called and the queue is empty, and WM_TIMER
// for the timers that are due. When no loop of ours is waiting, Qt's event loop dispatches the queue itself,
// so posted messages and timers also arrive while Qt runs a loop of its own.
#pragma once

#include "platform/user/UserMessages.h"
#include "platform/user/UserTypes.h"

// The window procedure chain, synchronously. A message sent from another thread runs on the thread of the
// windows and the caller waits for it.
ORVELLE_EXPORT LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
ORVELLE_EXPORT LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
// hWnd nullptr posts a message to the thread (GetMessageW hands it out with a null hwnd). Any thread.
ORVELLE_EXPORT BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
ORVELLE_EXPORT void PostQuitMessage(int nExitCode);
// FALSE for WM_QUIT, -1 for an invalid window filter, otherwise TRUE. hWnd and the range filter as on
// Windows (0, 0: everything).
ORVELLE_EXPORT BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
ORVELLE_EXPORT BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                                 UINT wRemoveMsg);
ORVELLE_EXPORT BOOL WaitMessage();
// WM_KEYDOWN becomes WM_CHAR (WM_SYSKEYDOWN WM_SYSCHAR) with the characters the key typed, posted.
ORVELLE_EXPORT BOOL TranslateMessage(const MSG* lpMsg);
// Calls the window procedure, or the TIMERPROC of a WM_TIMER that names one.
ORVELLE_EXPORT LRESULT DispatchMessageW(const MSG* lpMsg);
ORVELLE_EXPORT LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                                       LPARAM lParam);
ORVELLE_EXPORT LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The dialog manager's keyboard handling of a message meant for hDlg or one of its controls (Tab, the arrow
// keys, Enter, Escape, mnemonics); TRUE when it took the message.
ORVELLE_EXPORT BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg);

// The time and the cursor position (screen, x in the low word) of the message last retrieved.
ORVELLE_EXPORT LONG GetMessageTime();
ORVELLE_EXPORT DWORD GetMessagePos();
// TRUE while a window procedure runs for a message sent from another thread.
ORVELLE_EXPORT BOOL InSendMessage();
// Message numbers from 0xC000 up, the same number for the same name (ignoring case).
ORVELLE_EXPORT UINT RegisterWindowMessageW(LPCWSTR lpString);

// Timers fire as WM_TIMER through the queue, at most one pending per timer. With hWnd nullptr the ID is
// chosen (nIDEvent is ignored) and lpTimerFunc gets the calls. An existing timer of the same window and ID is
// reset. uElapse below 10 ms counts as 10 ms.
ORVELLE_EXPORT UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
ORVELLE_EXPORT BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// System-wide values that windows ask for.
ORVELLE_EXPORT UINT GetDoubleClickTime();
