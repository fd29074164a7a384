// The input bridge: Qt's mouse and keyboard events on our windows' widgets become the window messages
// Windows would post, in the input queue (so PreTranslateMessage and the dialog manager see them), and the
// desktop's activation, focus, moves and closes become the messages Windows sends for them.
#include "platform/user/Input.h"
#include "platform/user/KeyMappingQt.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

namespace orvelle::user
{
namespace
{
// Whether Qt's last press already counted as the second press of a double click.
bool s_bDoubleClickPress = false;
// Whether a key went down while Alt was held: releasing Alt then is an ordinary key up, not a system key.
bool s_bAltCombined = false;

CWindowRecord* RootOf(CWindowRecord* pRecord)
{
    while (pRecord->m_pParent)
    {
        pRecord = pRecord->m_pParent;
    }
    return pRecord;
}

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM wParam = 0;
    if (buttons & Qt::LeftButton)
    {
        wParam |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton)
    {
        wParam |= MK_RBUTTON;
    }
    if (buttons & Qt::MiddleButton)
    {
        wParam |= MK_MBUTTON;
    }
    if (modifiers & Qt::ShiftModifier)
    {
        wParam |= MK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier)
    {
        wParam |= MK_CONTROL;
    }
    return wParam;
}

// The client message for a button event: WM_LBUTTONDOWN and its relatives, 0 for buttons Windows lacks.
UINT ButtonMessage(Qt::MouseButton button, int nKind)
{
    UINT nBase;
    switch (button)
    {
        case Qt::LeftButton: nBase = WM_LBUTTONDOWN; break;
        case Qt::RightButton: nBase = WM_RBUTTONDOWN; break;
        case Qt::MiddleButton: nBase = WM_MBUTTONDOWN; break;
        default: return 0;
    }
    return nBase + static_cast<UINT>(nKind); // 0 down, 1 up, 2 double click
}

// A button going down over a child tells its parent, and the parent's parent and so on while they are
// children that want to hear of it.
void NotifyAncestorsOfClick(CWindowRecord& record, UINT nMsg, const QPoint& ptGlobal)
{
    HWND hWnd = record.m_hWnd;
    while (WindowPtr pRecord = FindWindowRecord(hWnd))
    {
        if (!pRecord->IsChild() || (pRecord->m_dwExStyle & WS_EX_NOPARENTNOTIFY) || !pRecord->m_pParent)
        {
            break;
        }
        WindowPtr pParent = FindWindowRecord(pRecord->m_pParent->m_hWnd);
        if (!pParent)
        {
            break;
        }
        POINT origin = ClientOriginOnScreen(*pParent);
        SendTo(pParent, WM_PARENTNOTIFY, MAKEWPARAM(nMsg, 0),
               MAKELPARAM(ptGlobal.x() - origin.x, ptGlobal.y() - origin.y));
        hWnd = pParent->m_hWnd;
    }
}

bool HandleMouse(QObject* pReceiver, CWindowRecord* pRecord, QMouseEvent* pEvent)
{
    CWindowRecord* pTarget = CaptureWindow();
    bool bCaptured = pTarget != nullptr;
    if (!pTarget)
    {
        if (RootOf(pRecord)->m_dwStyle & WS_DISABLED)
        {
            // A disabled top-level window takes no input, its controls neither.
            return true;
        }
        if (!pRecord->m_pWidget->isEnabled() || (pRecord->m_dwStyle & WS_DISABLED))
        {
            // Qt hands the event on to the parent widget, where it finds an enabled window.
            return false;
        }
        pTarget = pRecord;
    }
    QPoint ptGlobal = pEvent->globalPosition().toPoint();
    LPARAM lScreen = MAKELPARAM(ptGlobal.x(), ptGlobal.y());
    LRESULT nHit = HTCLIENT;
    if (!bCaptured)
    {
        nHit = SendTo(FindWindowRecord(pTarget->m_hWnd), WM_NCHITTEST, 0, lScreen);
        while (nHit == HTTRANSPARENT && pTarget->m_pParent)
        {
            pTarget = pTarget->m_pParent;
            nHit = SendTo(FindWindowRecord(pTarget->m_hWnd), WM_NCHITTEST, 0, lScreen);
        }
        if (nHit == HTNOWHERE || nHit == HTTRANSPARENT || nHit == HTERROR)
        {
            // Outside the window while Qt keeps the pointer's button on the widget it went down on.
            nHit = HTCLIENT;
        }
    }
    UINT nMsg = 0;
    switch (pEvent->type())
    {
        case QEvent::MouseMove: nMsg = WM_MOUSEMOVE; break;
        case QEvent::MouseButtonPress:
        {
            bool bSecondPress = pEvent->flags() & Qt::MouseEventCreatedDoubleClick;
            s_bDoubleClickPress = bSecondPress;
            if (bSecondPress && (pTarget->m_pClass->m_nStyle & CS_DBLCLKS))
            {
                return true; // the double click that follows stands for this press
            }
            nMsg = ButtonMessage(pEvent->button(), 0);
            break;
        }
        case QEvent::MouseButtonRelease: nMsg = ButtonMessage(pEvent->button(), 1); break;
        case QEvent::MouseButtonDblClick:
        {
            bool bPressSent = s_bDoubleClickPress;
            s_bDoubleClickPress = false;
            if (pTarget->m_pClass->m_nStyle & CS_DBLCLKS)
            {
                nMsg = ButtonMessage(pEvent->button(), 2);
            }
            else if (bPressSent)
            {
                return true;
            }
            else
            {
                nMsg = ButtonMessage(pEvent->button(), 0);
            }
            break;
        }
        default: return false;
    }
    if (nMsg == 0)
    {
        return true;
    }
    HWND hTarget = pTarget->m_hWnd;
    bool bButtonDown = nMsg != WM_MOUSEMOVE && (nMsg - WM_LBUTTONDOWN) % 3 != 1;
    if (bButtonDown && !bCaptured)
    {
        CWindowRecord* pTop = RootOf(pTarget);
        if (pTop->m_hWnd != GetActiveWindow())
        {
            LRESULT nActivate = SendTo(FindWindowRecord(hTarget), WM_MOUSEACTIVATE,
                                       reinterpret_cast<WPARAM>(pTop->m_hWnd), MAKELPARAM(nHit, nMsg));
            if (nActivate == MA_ACTIVATE || nActivate == MA_ACTIVATEANDEAT)
            {
                if (WindowPtr pTopRecord = FindWindowRecord(pTop->m_hWnd))
                {
                    ActivateWindow(pTopRecord.get(), true, true);
                }
            }
            if (nActivate == MA_ACTIVATEANDEAT || nActivate == MA_NOACTIVATEANDEAT)
            {
                return true;
            }
        }
    }
    WindowPtr pTargetRecord = FindWindowRecord(hTarget);
    if (!pTargetRecord)
    {
        return true;
    }
    if (bButtonDown && nHit == HTCLIENT)
    {
        NotifyAncestorsOfClick(*pTargetRecord, nMsg, ptGlobal);
    }
    if (!bCaptured)
    {
        SendTo(pTargetRecord, WM_SETCURSOR, reinterpret_cast<WPARAM>(hTarget), MAKELPARAM(nHit, nMsg));
    }
    NoteMousePosition(ptGlobal, hTarget);
    MSG msg{hTarget, nMsg, 0, 0, static_cast<DWORD>(pEvent->timestamp()), {ptGlobal.x(), ptGlobal.y()}};
    if (nHit == HTCLIENT)
    {
        POINT origin = ClientOriginOnScreen(*pTargetRecord);
        msg.wParam = MouseKeyFlags(pEvent->buttons(), pEvent->modifiers());
        msg.lParam = MAKELPARAM(ptGlobal.x() - origin.x, ptGlobal.y() - origin.y);
    }
    else
    {
        msg.message = nMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        msg.wParam = static_cast<WPARAM>(nHit);
        msg.lParam = lScreen;
    }
    QueueInput(msg, pReceiver, pEvent, u"");
    return true;
}

bool HandleWheel(QObject* pReceiver, CWindowRecord* pRecord, QWheelEvent* pEvent)
{
    if (RootOf(pRecord)->m_dwStyle & WS_DISABLED)
    {
        return true;
    }
    HWND hTarget = GetFocus() ? GetFocus() : pRecord->m_hWnd;
    QPoint ptGlobal = pEvent->globalPosition().toPoint();
    QPoint delta = pEvent->angleDelta();
    bool bHorizontal = delta.y() == 0 && delta.x() != 0;
    int nDelta = bHorizontal ? delta.x() : delta.y();
    WPARAM wKeys = MouseKeyFlags(pEvent->buttons(), pEvent->modifiers());
    MSG msg{hTarget,
            static_cast<UINT>(bHorizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL),
            MAKEWPARAM(wKeys, static_cast<WORD>(static_cast<short>(nDelta))),
            MAKELPARAM(ptGlobal.x(), ptGlobal.y()),
            static_cast<DWORD>(pEvent->timestamp()),
            {ptGlobal.x(), ptGlobal.y()}};
    QueueInput(msg, pReceiver, pEvent, u"");
    return true;
}

bool HandleKey(QObject* pReceiver, QKeyEvent* pEvent)
{
    bool bPress = pEvent->type() == QEvent::KeyPress;
    UINT nVirtKey = VirtualKeyOfQtKey(pEvent->key(), pEvent->modifiers(), pEvent->text());
    HWND hFocus = GetFocus();
    HWND hTarget = hFocus ? hFocus : GetActiveWindow();
    if (!nVirtKey || !hTarget)
    {
        return true;
    }
    Qt::KeyboardModifiers modifiers = pEvent->modifiers();
    bool bAlt = (modifiers & Qt::AltModifier) || (bPress && nVirtKey == VK_MENU);
    bool bControl = (modifiers & Qt::ControlModifier) != 0;
    // Alt without Ctrl (and F10) makes system keys, as does any key while no window has the focus; Alt
    // released after another key is an ordinary key up.
    bool bSystem = (bAlt && !bControl) || nVirtKey == VK_F10 || !hFocus;
    if (nVirtKey == VK_MENU)
    {
        if (!bPress && s_bAltCombined && hFocus)
        {
            bSystem = false;
        }
        s_bAltCombined = false;
    }
    else if (bPress && bAlt && nVirtKey != VK_SHIFT && nVirtKey != VK_CONTROL)
    {
        s_bAltCombined = true;
    }
    UINT nMsg = bPress ? (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSystem ? WM_SYSKEYUP : WM_KEYUP);
    bool bWasDown = bPress ? pEvent->isAutoRepeat() : true;
    POINT pt{0, 0};
    GetCursorPos(&pt);
    MSG msg{hTarget,
            nMsg,
            nVirtKey,
            KeyMessageLParam(nVirtKey, bAlt && !bControl, bWasDown, !bPress),
            static_cast<DWORD>(pEvent->timestamp()),
            pt};
    std::u16string strText;
    if (bPress)
    {
        QString text = pEvent->text();
        strText.assign(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    }
    QueueInput(msg, pReceiver, pEvent, strText);
    return true;
}

QWidget* WidgetOfWindow(QWindow* pWindow)
{
    if (!pWindow)
    {
        return nullptr;
    }
    for (QWidget* pWidget : QApplication::topLevelWidgets())
    {
        if (pWidget->windowHandle() == pWindow)
        {
            return pWidget;
        }
    }
    return nullptr;
}

class CInputBridge : public QObject
{
public:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (IsReplayingInput() || !pObject->isWidgetType())
        {
            return false;
        }
        switch (pEvent->type())
        {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                if (CWindowRecord* pRecord = WindowOfWidget(pObject))
                {
                    return HandleMouse(pObject, pRecord, static_cast<QMouseEvent*>(pEvent));
                }
                return false;
            case QEvent::Wheel:
                if (CWindowRecord* pRecord = WindowOfWidget(pObject))
                {
                    return HandleWheel(pObject, pRecord, static_cast<QWheelEvent*>(pEvent));
                }
                return false;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return WindowOfWidget(pObject) && HandleKey(pObject, static_cast<QKeyEvent*>(pEvent));
            case QEvent::ShortcutOverride:
                // Windows has no shortcuts of Qt's: every key goes to the window as a message.
                if (WindowOfWidget(pObject))
                {
                    pEvent->accept();
                    return true;
                }
                return false;
            case QEvent::Close: return OnClose(pObject, pEvent);
            case QEvent::Resize:
            case QEvent::Move: OnGeometry(pObject); return false;
            case QEvent::WindowStateChange: OnState(pObject); return false;
            default: return false;
        }
    }

private:
    static CWindowRecord* TopLevelRecord(QObject* pObject)
    {
        CWindowRecord* pRecord = WindowOfWidget(pObject);
        return pRecord && pRecord->m_pWidget == pObject && pRecord->IsTopLevel() ? pRecord : nullptr;
    }

    // The desktop's close box: WM_SYSCOMMAND SC_CLOSE, which DefWindowProcW turns into WM_CLOSE.
    static bool OnClose(QObject* pObject, QEvent* pEvent)
    {
        CWindowRecord* pRecord = TopLevelRecord(pObject);
        if (!pRecord || pRecord->m_phase == WindowPhase::Gone)
        {
            return false;
        }
        pEvent->ignore();
        POINT pt{0, 0};
        GetCursorPos(&pt);
        PostMessageW(pRecord->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(pt.x, pt.y));
        return true;
    }

    static void OnGeometry(QObject* pObject)
    {
        CWindowRecord* pBound = WindowBoundTo(pObject);
        if (pBound && !WindowOfWidget(pObject))
        {
            FollowAdoptedWidget(*pBound);
            return;
        }
        if (CWindowRecord* pRecord = TopLevelRecord(pObject))
        {
            OnDesktopGeometryChanged(FindWindowRecord(pRecord->m_hWnd));
        }
    }

    static void OnState(QObject* pObject)
    {
        if (CWindowRecord* pRecord = TopLevelRecord(pObject))
        {
            OnDesktopStateChanged(FindWindowRecord(pRecord->m_hWnd));
        }
    }
};
} // namespace

void InstallInputBridge(QApplication* pApp)
{
    auto* pBridge = new CInputBridge;
    pBridge->setParent(pApp);
    pApp->installEventFilter(pBridge);
    QObject::connect(pApp, &QApplication::focusChanged, pBridge,
                     [](QWidget*, QWidget* pNow) { OnQtFocusChanged(pNow); });
    QObject::connect(pApp, &QGuiApplication::focusWindowChanged, pBridge,
                     [](QWindow* pWindow) { OnQtActivationChanged(WidgetOfWindow(pWindow)); });
}
} // namespace orvelle::user
