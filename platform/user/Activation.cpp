#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/win/WinError.h"

#include <QApplication>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <deque>

namespace orvelle::user
{
namespace
{
HWND s_hWndActive = nullptr;
HWND s_hWndFocus = nullptr;
HWND s_hWndCapture = nullptr;
// The windows we asked Qt to activate that Qt has not yet reported active, oldest first. While there are
// any, Qt's reports are it catching up with us, not the user's doing.
std::deque<HWND> s_qtActivations;

WindowPtr Alive(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    return pRecord && pRecord->IsAlive() ? pRecord : nullptr;
}

CWindowRecord* RootOf(CWindowRecord* pRecord)
{
    while (pRecord && pRecord->m_pParent)
    {
        pRecord = pRecord->m_pParent;
    }
    return pRecord;
}

bool CanActivate(const CWindowRecord* pRecord)
{
    return pRecord && pRecord->IsAlive() && (pRecord->m_dwStyle & WS_VISIBLE) &&
           !(pRecord->m_dwStyle & WS_DISABLED) && pRecord->IsTopLevel() &&
           !(pRecord->m_dwExStyle & WS_EX_NOACTIVATE) && pRecord->m_phase != WindowPhase::Destroying;
}

void GiveQtFocus(CWindowRecord& record)
{
    if (!record.m_pWidget)
    {
        return;
    }
    CApplyingToQt applying;
    record.m_pWidget->setFocus(Qt::OtherFocusReason);
}

void RequestQtActivation(CWindowRecord& record)
{
    QWidget* pWidget = record.m_pWidget;
    if (!pWidget || !pWidget->isVisible())
    {
        return;
    }
    CApplyingToQt applying;
    pWidget->raise();
    // A window Qt already has active (with nothing of ours on the way) is reported no more.
    if (s_qtActivations.empty() ? pWidget->isActiveWindow() : s_qtActivations.back() == record.m_hWnd)
    {
        return;
    }
    s_qtActivations.push_back(record.m_hWnd);
    if (s_qtActivations.size() > 8)
    {
        s_qtActivations.pop_front();
    }
    pWidget->activateWindow();
}

// The focus changes and the messages go out: WM_KILLFOCUS to the window losing it (which may move the
// focus elsewhere), then WM_SETFOCUS to the new one.
HWND SetFocusWindow(HWND hWnd)
{
    HWND hPrevious = s_hWndFocus;
    if (hPrevious == hWnd)
    {
        return hPrevious;
    }
    s_hWndFocus = hWnd;
    if (WindowPtr pPrevious = Alive(hPrevious))
    {
        SendTo(pPrevious, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
        if (s_hWndFocus != hWnd)
        {
            return hPrevious;
        }
    }
    if (WindowPtr pRecord = Alive(hWnd))
    {
        GiveQtFocus(*pRecord);
        SendTo(pRecord, WM_SETFOCUS, reinterpret_cast<WPARAM>(hPrevious), 0);
    }
    return hPrevious;
}

void SendActivateApp(BOOL bActive)
{
    std::vector<HWND> handles;
    for (CWindowRecord* pTop : TopLevelWindows())
    {
        handles.push_back(pTop->m_hWnd);
    }
    auto nThread = static_cast<LPARAM>(reinterpret_cast<quintptr>(QThread::currentThreadId()) & 0xFFFFFFFF);
    for (HWND hTop : handles)
    {
        SendTo(Alive(hTop), WM_ACTIVATEAPP, static_cast<WPARAM>(bActive), nThread);
    }
}
} // namespace

bool ActivateWindow(CWindowRecord* pRecord, bool bMouse, bool bFocus)
{
    HWND hWnd = pRecord ? pRecord->m_hWnd : nullptr;
    HWND hPrevious = s_hWndActive;
    if (hPrevious == hWnd)
    {
        return true;
    }
    if (WindowPtr pPrevious = Alive(hPrevious))
    {
        SendTo(pPrevious, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hWnd));
        SendTo(pPrevious, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(hPrevious)),
               reinterpret_cast<LPARAM>(hWnd));
    }
    s_hWndActive = Alive(hWnd) ? hWnd : nullptr;
    if ((hPrevious == nullptr) != (s_hWndActive == nullptr))
    {
        SendActivateApp(s_hWndActive != nullptr);
    }
    if (WindowPtr pActive = Alive(s_hWndActive))
    {
        LinkWindow(*pActive, HWND_TOP);
        RequestQtActivation(*pActive);
        SendTo(pActive, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(hPrevious));
        SendTo(pActive, WM_ACTIVATE, MAKEWPARAM(bMouse ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(s_hWndActive)),
               reinterpret_cast<LPARAM>(hPrevious));
    }
    if (bFocus && s_hWndActive == hWnd)
    {
        WindowPtr pFocus = Alive(s_hWndFocus);
        if (!hWnd || !pFocus || RootOf(pFocus.get()) != pRecord)
        {
            SetFocusWindow(hWnd);
        }
    }
    return s_hWndActive == hWnd;
}

void ActivateOtherWindow(CWindowRecord& record)
{
    CWindowRecord* pNext = nullptr;
    if ((record.m_dwStyle & WS_POPUP) && record.m_pOwner && CanActivate(RootOf(record.m_pOwner)))
    {
        pNext = RootOf(record.m_pOwner);
    }
    if (!pNext)
    {
        for (CWindowRecord* pTop : TopLevelWindows())
        {
            if (pTop != &record && CanActivate(pTop))
            {
                pNext = pTop;
                break;
            }
        }
    }
    ActivateWindow(pNext, false, true);
}

void MoveFocusOutOf(CWindowRecord& record)
{
    CWindowRecord* pParent = record.m_pParent;
    SetFocusWindow(pParent ? pParent->m_hWnd : nullptr);
}

void ForgetWindowState(CWindowRecord& record)
{
    HWND hWnd = record.m_hWnd;
    if (s_hWndFocus == hWnd)
    {
        s_hWndFocus = nullptr;
    }
    if (s_hWndActive == hWnd)
    {
        s_hWndActive = nullptr;
    }
    if (s_hWndCapture == hWnd)
    {
        s_hWndCapture = nullptr;
    }
    std::replace(s_qtActivations.begin(), s_qtActivations.end(), hWnd, static_cast<HWND>(nullptr));
}

void OnQtActivationChanged(QWidget* pActiveWindow)
{
    CWindowRecord* pRecord = pActiveWindow ? WindowOfWidget(pActiveWindow) : nullptr;
    if (pActiveWindow && !pRecord)
    {
        // A window of ours whose widget Qt drives itself (a common dialog) is still ours to activate.
        pRecord = WindowBoundTo(pActiveWindow);
    }
    if (pActiveWindow && !pRecord)
    {
        // A window of Qt's own (a control's drop-down list) does not change Windows' activation.
        return;
    }
    HWND hWnd = pRecord ? RootOf(pRecord)->m_hWnd : nullptr;
    if (hWnd && hWnd == s_hWndActive)
    {
        s_qtActivations.clear();
        return;
    }
    if (!s_qtActivations.empty())
    {
        auto it = std::find(s_qtActivations.begin(), s_qtActivations.end(), hWnd);
        if (it != s_qtActivations.end())
        {
            s_qtActivations.erase(s_qtActivations.begin(), it + 1);
        }
        return;
    }
    if (IsApplyingToQt())
    {
        return;
    }
    WindowPtr pTarget = Alive(hWnd);
    ActivateWindow(pTarget && CanActivate(pTarget.get()) ? pTarget.get() : nullptr, false, true);
    // The user's click that activated the window may have put Qt's focus into one of its controls.
    CWindowRecord* pFocus =
        QApplication::focusWidget() ? WindowOfWidget(QApplication::focusWidget()) : nullptr;
    if (pTarget && s_hWndActive == hWnd && pFocus && RootOf(pFocus) == pTarget.get())
    {
        SetFocus(pFocus->m_hWnd);
    }
}

void OnQtFocusChanged(QWidget* pNow)
{
    if (IsApplyingToQt() || !pNow)
    {
        return;
    }
    CWindowRecord* pRecord = WindowOfWidget(pNow);
    if (!pRecord || pRecord->m_hWnd == s_hWndFocus || (pRecord->m_dwStyle & WS_DISABLED))
    {
        return;
    }
    // Within the active window only: Qt moving its focus into another window is (or follows) an activation,
    // which OnQtActivationChanged handles, and may be Qt catching up with an activation long replaced.
    if (RootOf(pRecord)->m_hWnd != s_hWndActive || !s_qtActivations.empty())
    {
        return;
    }
    // The user moved the focus in a way Qt handles itself (a click into a control that takes the focus).
    SetFocus(pRecord->m_hWnd);
}

CWindowRecord* CaptureWindow()
{
    WindowPtr pRecord = Alive(s_hWndCapture);
    return pRecord ? pRecord.get() : nullptr;
}
} // namespace orvelle::user

using namespace orvelle::user;

HWND SetFocus(HWND hWnd)
{
    HWND hPrevious = s_hWndFocus;
    if (!hWnd)
    {
        if (!hPrevious)
        {
            return nullptr;
        }
        return SetFocusWindow(nullptr);
    }
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return nullptr;
    }
    if (hWnd == hPrevious)
    {
        return hPrevious;
    }
    CWindowRecord* pTop = pRecord.get();
    for (;;)
    {
        if (pTop->m_dwStyle & (WS_MINIMIZE | WS_DISABLED))
        {
            return nullptr;
        }
        if (!pTop->IsChild() || !pTop->m_pParent)
        {
            break;
        }
        pTop = pTop->m_pParent;
    }
    if (pTop->m_hWnd != s_hWndActive)
    {
        if (!ActivateWindow(pTop, false, false) || !Alive(hWnd) || pTop->m_hWnd != s_hWndActive)
        {
            return nullptr;
        }
    }
    return SetFocusWindow(hWnd);
}

HWND GetFocus()
{
    return s_hWndFocus;
}

HWND SetActiveWindow(HWND hWnd)
{
    HWND hPrevious = s_hWndActive;
    if (!hWnd)
    {
        ActivateWindow(nullptr, false, true);
        return hPrevious;
    }
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return nullptr;
    }
    if (pRecord->IsChild())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return ActivateWindow(pRecord.get(), false, true) ? hPrevious : nullptr;
}

HWND GetActiveWindow()
{
    return s_hWndActive;
}

BOOL SetForegroundWindow(HWND hWnd)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    CWindowRecord* pRoot = pRecord.get();
    while (pRoot->m_pParent)
    {
        pRoot = pRoot->m_pParent;
    }
    return ActivateWindow(pRoot, false, true);
}

HWND GetForegroundWindow()
{
    return s_hWndActive;
}

HWND SetCapture(HWND hWnd)
{
    HWND hPrevious = s_hWndCapture;
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return nullptr;
    }
    if (hWnd == hPrevious)
    {
        return hPrevious;
    }
    s_hWndCapture = hWnd;
    if (pRecord->m_pWidget && pRecord->m_pWidget->isVisible())
    {
        pRecord->m_pWidget->grabMouse();
    }
    if (WindowPtr pPrevious = Alive(hPrevious))
    {
        SendTo(pPrevious, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    return hPrevious;
}

BOOL ReleaseCapture()
{
    HWND hPrevious = s_hWndCapture;
    if (!hPrevious)
    {
        return TRUE;
    }
    s_hWndCapture = nullptr;
    WindowPtr pPrevious = Alive(hPrevious);
    if (pPrevious && pPrevious->m_pWidget && QWidget::mouseGrabber() == pPrevious->m_pWidget)
    {
        pPrevious->m_pWidget->releaseMouse();
    }
    SendTo(pPrevious, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    return s_hWndCapture;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    CWindowRecord& record = *pRecord;
    BOOL bWasDisabled = (record.m_dwStyle & WS_DISABLED) != 0;
    if (bEnable)
    {
        record.m_dwStyle &= ~WS_DISABLED;
        if (record.m_pWidget && !record.IsTopLevel())
        {
            CApplyingToQt applying;
            record.m_pWidget->setEnabled(true);
        }
        if (bWasDisabled)
        {
            SendTo(pRecord, WM_ENABLE, TRUE, 0);
        }
        return bWasDisabled;
    }
    SendTo(pRecord, WM_CANCELMODE, 0, 0);
    if (!record.IsAlive())
    {
        return bWasDisabled;
    }
    record.m_dwStyle |= WS_DISABLED;
    // A disabled top-level window keeps the look of its controls, as on Windows, where the owner of a modal
    // dialog is disabled without greying anything: the input bridge keeps the user's input out of it.
    // Disabled in Qt, every control in it would be drawn greyed.
    if (record.m_pWidget && !record.IsTopLevel())
    {
        CApplyingToQt applying;
        record.m_pWidget->setEnabled(false);
    }
    if (!bWasDisabled)
    {
        if (hWnd == s_hWndFocus)
        {
            SetFocus(nullptr);
        }
        SendTo(pRecord, WM_ENABLE, FALSE, 0);
    }
    return bWasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    return pRecord && !(pRecord->m_dwStyle & WS_DISABLED);
}
