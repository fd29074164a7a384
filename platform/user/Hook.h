// Hooks: the computer-based-training hook (WH_CBT) for the creation and destruction of windows, which a
// framework uses to attach its own object to a window before the window's first message.
#pragma once

#include "platform/user/UserTypes.h"

ORVELLE_DECLARE_HANDLE(HHOOK);
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

#define WH_CBT 5
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4

// HCBT_CREATEWND's lParam; wParam is the new window, which has its handle and no message yet.
struct CBT_CREATEWNDW
{
    CREATESTRUCTW* lpcs;
    HWND hwndInsertAfter;
};

// Only WH_CBT, for the calling thread (dwThreadId 0 or the thread's own): HCBT_CREATEWND before the window's
// first message (a non-zero result fails the creation without WM_DESTROY), HCBT_DESTROYWND before anything of
// DestroyWindow (a non-zero result keeps the window). The newest hook runs first and passes on with
// CallNextHookEx. Other kinds: nullptr and ERROR_INVALID_PARAMETER.
ORVELLE_EXPORT HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId);
ORVELLE_EXPORT BOOL UnhookWindowsHookEx(HHOOK hhk);
ORVELLE_EXPORT LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);
