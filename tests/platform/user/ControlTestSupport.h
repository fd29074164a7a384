// Shared by the tests of the standard controls: a visible, active parent window whose messages are logged,
// controls created on it with names in the log, the controls' own messages logged through a subclass, and the
// notifications a parent received.
#pragma once

#include "tests/platform/user/UserTestSupport.h"

#include "platform/user/ControlTesting.h"

#include <string>
#include <vector>

// Subclasses the control so that the messages it gets are logged too (before its procedure runs).
void LogControlMessages(HWND hWnd);

// The entry of a table for a notification the parent receives.
ExpectedMessage Notification(const char* pszParent, int nId, WORD nCode);

// The notification codes the logged WM_COMMAND messages carried from hControl, in order.
std::vector<WORD> NotificationsFrom(HWND hControl);

// A control's text.
std::u16string TextOf(HWND hWnd);

// What assistive technology reads for a window, through the layer's test hook.
struct AccessibleInfo
{
    std::string strRole;
    std::u16string strName;
    std::u16string strValue;
    std::u16string strLabel;
    bool bChecked = false;
    bool bFocused = false;
};
AccessibleInfo AccessibleOf(HWND hWnd);

class CControlTest : public CUserTest
{
protected:
    void SetUp() override;
    // A child control of the parent, visible, named in the log.
    HWND Control(const char* pszName, LPCWSTR lpszClass, LPCWSTR lpszText, DWORD dwStyle, int x, int y, int cx,
                 int cy, int nId, DWORD dwExStyle = 0);
    // Pending events and paints are done; the log starts empty.
    void Settle();

    HWND m_hParent = nullptr;
};
