// What the framework's window classes keep per thread. Internal to the afx layer.
#pragma once

#include "platform/afx/HandleMap.h"
#include "platform/user/UserTypes.h"

class CWnd;

namespace orvelle::afx
{
struct CWndThreadState
{
    MSG msgCur{};               // the message being handled (the innermost one)
    int nDepth = 0;             // calls of AfxCallWndProc running
    CWnd* pWndInit = nullptr;   // the object the next window created attaches to
    HWND hWndLockout = nullptr; // the window whose UpdateData runs: its control notifications are ignored
};

CWndThreadState& WndState();
CHandleMap<CWnd>& WndMap();
} // namespace orvelle::afx
