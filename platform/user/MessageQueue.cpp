#include "platform/user/Input.h"
#include "platform/user/KeyMappingQt.h"
#include "platform/user/Message.h"
#include "platform/user/ModalLoop.h"
#include "platform/user/Window.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/win/WinError.h"
#include "platform/win/WinText.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace orvelle::user
{
namespace
{
// The Qt event an input message came from, kept until the message has been dispatched so that a
// control's own widget can get it back.
struct InputOrigin
{
    QPointer<QObject> pReceiver;
    std::unique_ptr<QEvent> pEvent;
    std::u16string strText;
};

struct QueuedMessage
{
    MSG msg;
    std::shared_ptr<InputOrigin> pOrigin;
};

struct Timer
{
    HWND hWnd;
    UINT_PTR nId;
    TIMERPROC pfnProc;
    int nQtTimer;
    bool bDue;
};

constexpr QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x4F52);

std::mutex s_mutex; // the posted queue is shared with other threads; everything else is the GUI thread's
std::deque<QueuedMessage> s_posted;
std::deque<QueuedMessage> s_input;
std::vector<Timer> s_timers;
UINT_PTR s_nNextThreadTimer = 0x7FF0;
bool s_bQuit = false;
int s_nQuitCode = 0;
std::atomic<bool> s_bWakePending{false};
int s_nWaiting = 0;   // loops of ours waiting in Qt's event processing
int s_nCallDepth = 0; // window procedures running
bool s_bInCrossThreadSend = false;
bool s_bReplaying = false;
ORVELLE_PRETRANSLATE_HOOK s_pfnPreTranslate = nullptr;

// The message last taken from the queue, with its origin; and the input messages being dispatched now.
QueuedMessage s_lastRetrieved{};
std::vector<std::shared_ptr<QueuedMessage>> s_dispatching;

BYTE s_keyState[256] = {};

class CQueueDispatcher : public QObject
{
public:
    bool event(QEvent* pEvent) override;

protected:
    void timerEvent(QTimerEvent* pEvent) override;
};

CQueueDispatcher* s_pDispatcher = nullptr;

// The queue's object in Qt's event loop, made on the windows' thread; bStartWindowing starts the windowing
// for it (a wait for messages or a timer needs Qt's loop), otherwise it needs an application object already.
CQueueDispatcher* Dispatcher(bool bStartWindowing)
{
    if (!s_pDispatcher && IsGuiThread() &&
        (bStartWindowing ? EnsureApplication() != nullptr
                         : qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr))
    {
        s_pDispatcher = new CQueueDispatcher;
    }
    return s_pDispatcher;
}

bool SameMessage(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

DWORD NowMilliseconds()
{
    return static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch());
}

POINT CursorPoint()
{
    POINT pt{0, 0};
    GetCursorPos(&pt);
    return pt;
}

// hWnd nullptr: everything; (HWND)-1: only thread messages; a window: it and its children.
bool MatchesFilter(const MSG& msg, HWND hWnd, UINT nMin, UINT nMax)
{
    if (msg.message == WM_QUIT)
    {
        return true;
    }
    if (hWnd == reinterpret_cast<HWND>(-1))
    {
        if (msg.hwnd)
        {
            return false;
        }
    }
    else if (hWnd && msg.hwnd != hWnd && !IsChild(hWnd, msg.hwnd))
    {
        return false;
    }
    if (nMin == 0 && nMax == 0)
    {
        return true;
    }
    return msg.message >= nMin && msg.message <= nMax;
}

void UpdateKeyState(const MSG& msg, const InputOrigin* pOrigin)
{
    auto setDown = [](UINT nKey, bool bDown)
    {
        if (bDown && !(s_keyState[nKey] & 0x80))
        {
            s_keyState[nKey] ^= 0x01;
        }
        s_keyState[nKey] = static_cast<BYTE>((s_keyState[nKey] & 0x01) | (bDown ? 0x80 : 0));
    };
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.message != WM_MOUSEWHEEL &&
        msg.message != WM_MOUSEHWHEEL)
    {
        setDown(VK_LBUTTON, msg.wParam & MK_LBUTTON);
        setDown(VK_RBUTTON, msg.wParam & MK_RBUTTON);
        setDown(VK_MBUTTON, msg.wParam & MK_MBUTTON);
        setDown(VK_SHIFT, msg.wParam & MK_SHIFT);
        setDown(VK_CONTROL, msg.wParam & MK_CONTROL);
    }
    if (pOrigin && pOrigin->pEvent)
    {
        if (auto* pInput = dynamic_cast<QInputEvent*>(pOrigin->pEvent.get()))
        {
            Qt::KeyboardModifiers modifiers = pInput->modifiers();
            setDown(VK_SHIFT, modifiers & Qt::ShiftModifier);
            setDown(VK_CONTROL, modifiers & Qt::ControlModifier);
            setDown(VK_MENU, modifiers & Qt::AltModifier);
        }
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_KEYUP ||
        msg.message == WM_SYSKEYUP)
    {
        bool bDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        UINT nKey = static_cast<UINT>(msg.wParam) & 0xFF;
        setDown(nKey, bDown);
        if (nKey == VK_SHIFT || nKey == VK_CONTROL || nKey == VK_MENU)
        {
            // The event's modifiers describe the state before a modifier key's own press or release.
            setDown(nKey, bDown);
        }
    }
}

// Takes (or with bRemove false, looks at) the next message: posted ones, then input, then WM_QUIT, then due
// timers.
bool TakeMessage(MSG& out, HWND hWnd, UINT nMin, UINT nMax, bool bRemove, bool bAllowQuit)
{
    auto takeFrom = [&](std::deque<QueuedMessage>& queue, bool bLock) -> bool
    {
        std::unique_lock<std::mutex> lock(s_mutex, std::defer_lock);
        if (bLock)
        {
            lock.lock();
        }
        for (auto it = queue.begin(); it != queue.end(); ++it)
        {
            if (MatchesFilter(it->msg, hWnd, nMin, nMax))
            {
                out = it->msg;
                if (bRemove)
                {
                    s_lastRetrieved = std::move(*it);
                    queue.erase(it);
                }
                return true;
            }
        }
        return false;
    };
    if (takeFrom(s_posted, true))
    {
        return true;
    }
    if (takeFrom(s_input, false))
    {
        if (bRemove)
        {
            UpdateKeyState(out, s_lastRetrieved.pOrigin.get());
        }
        return true;
    }
    if (bAllowQuit && s_bQuit)
    {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s_nQuitCode), 0, NowMilliseconds(), CursorPoint()};
        if (bRemove)
        {
            s_bQuit = false;
            s_lastRetrieved = {out, nullptr};
        }
        return true;
    }
    for (Timer& timer : s_timers)
    {
        MSG msg{timer.hWnd,        WM_TIMER,     timer.nId, reinterpret_cast<LPARAM>(timer.pfnProc),
                NowMilliseconds(), CursorPoint()};
        if (timer.bDue && MatchesFilter(msg, hWnd, nMin, nMax))
        {
            out = msg;
            if (bRemove)
            {
                timer.bDue = false;
                s_lastRetrieved = {out, nullptr};
            }
            return true;
        }
    }
    return false;
}

void ProcessQtEvents(QEventLoop::ProcessEventsFlags flags)
{
    if (!QCoreApplication::instance())
    {
        return;
    }
    ++s_nWaiting;
    QCoreApplication::processEvents(flags);
    --s_nWaiting;
}

bool DispatchOneQueued()
{
    MSG msg;
    if (!TakeMessage(msg, nullptr, 0, 0, true, false))
    {
        return false;
    }
    RouteMessage(msg, ModalDialogForRouting());
    return true;
}

bool CQueueDispatcher::event(QEvent* pEvent)
{
    if (pEvent->type() != kWakeEvent)
    {
        return QObject::event(pEvent);
    }
    s_bWakePending = false;
    // A loop of ours that waits takes the messages itself; otherwise Qt's loop runs and dispatches them.
    if (s_nWaiting == 0)
    {
        while (DispatchOneQueued())
        {
        }
        DeleteBuriedWidgets();
    }
    return true;
}

void CQueueDispatcher::timerEvent(QTimerEvent* pEvent)
{
    for (Timer& timer : s_timers)
    {
        if (timer.nQtTimer == pEvent->timerId())
        {
            timer.bDue = true;
            WakeQueue();
            return;
        }
    }
}

void Enqueue(std::deque<QueuedMessage>& queue, QueuedMessage message, bool bLock)
{
    {
        std::unique_lock<std::mutex> lock(s_mutex, std::defer_lock);
        if (bLock)
        {
            lock.lock();
        }
        queue.push_back(std::move(message));
    }
    WakeQueue();
}

LRESULT CallProcedure(WNDPROC pfnProc, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (!pfnProc)
    {
        return 0;
    }
    CCallOut callOut;
    return pfnProc(hWnd, nMsg, wParam, lParam);
}

std::unique_ptr<QEvent> EventFromMessage(CWindowRecord& record, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    Qt::KeyboardModifiers modifiers;
    if (nMsg >= WM_MOUSEFIRST && nMsg <= WM_MOUSELAST)
    {
        if (wParam & MK_SHIFT)
        {
            modifiers |= Qt::ShiftModifier;
        }
        if (wParam & MK_CONTROL)
        {
            modifiers |= Qt::ControlModifier;
        }
        Qt::MouseButtons buttons;
        if (wParam & MK_LBUTTON)
        {
            buttons |= Qt::LeftButton;
        }
        if (wParam & MK_RBUTTON)
        {
            buttons |= Qt::RightButton;
        }
        if (wParam & MK_MBUTTON)
        {
            buttons |= Qt::MiddleButton;
        }
        QPointF local = QPointF(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) + record.ClientOffset();
        QPointF global = record.m_pWidget ? QPointF(record.m_pWidget->mapToGlobal(local.toPoint())) : local;
        QEvent::Type type = QEvent::MouseMove;
        Qt::MouseButton button = Qt::NoButton;
        switch (nMsg)
        {
            case WM_LBUTTONDOWN:
                type = QEvent::MouseButtonPress;
                button = Qt::LeftButton;
                break;
            case WM_LBUTTONUP:
                type = QEvent::MouseButtonRelease;
                button = Qt::LeftButton;
                break;
            case WM_LBUTTONDBLCLK:
                type = QEvent::MouseButtonDblClick;
                button = Qt::LeftButton;
                break;
            case WM_RBUTTONDOWN:
                type = QEvent::MouseButtonPress;
                button = Qt::RightButton;
                break;
            case WM_RBUTTONUP:
                type = QEvent::MouseButtonRelease;
                button = Qt::RightButton;
                break;
            case WM_RBUTTONDBLCLK:
                type = QEvent::MouseButtonDblClick;
                button = Qt::RightButton;
                break;
            case WM_MBUTTONDOWN:
                type = QEvent::MouseButtonPress;
                button = Qt::MiddleButton;
                break;
            case WM_MBUTTONUP:
                type = QEvent::MouseButtonRelease;
                button = Qt::MiddleButton;
                break;
            case WM_MBUTTONDBLCLK:
                type = QEvent::MouseButtonDblClick;
                button = Qt::MiddleButton;
                break;
            case WM_MOUSEMOVE: break;
            default: return nullptr;
        }
        return std::make_unique<QMouseEvent>(type, local, global, button, buttons, modifiers);
    }
    if (nMsg == WM_KEYDOWN || nMsg == WM_KEYUP || nMsg == WM_SYSKEYDOWN || nMsg == WM_SYSKEYUP)
    {
        bool bDown = nMsg == WM_KEYDOWN || nMsg == WM_SYSKEYDOWN;
        if (GetKeyState(VK_SHIFT) < 0)
        {
            modifiers |= Qt::ShiftModifier;
        }
        if (GetKeyState(VK_CONTROL) < 0)
        {
            modifiers |= Qt::ControlModifier;
        }
        if (GetKeyState(VK_MENU) < 0)
        {
            modifiers |= Qt::AltModifier;
        }
        return std::make_unique<QKeyEvent>(bDown ? QEvent::KeyPress : QEvent::KeyRelease,
                                           QtKeyOfVirtualKey(static_cast<UINT>(wParam)), modifiers);
    }
    if (nMsg == WM_CHAR || nMsg == WM_SYSCHAR)
    {
        auto ch = static_cast<char16_t>(wParam);
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                           QString(QChar(ch)));
    }
    return nullptr;
}
} // namespace

CCallOut::CCallOut() : m_nSavedWaiting(s_nWaiting)
{
    // A window procedure that runs a loop of its own is the innermost loop now, even if an outer one waits.
    s_nWaiting = 0;
    ++s_nCallDepth;
}

CCallOut::~CCallOut()
{
    --s_nCallDepth;
    s_nWaiting = m_nSavedWaiting;
}

int CallDepth()
{
    return s_nCallDepth;
}

void StartQueue()
{
    Dispatcher(false);
}

LRESULT SendTo(const WindowPtr& pRecord, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (!pRecord || !pRecord->IsAlive())
    {
        return 0;
    }
    return CallProcedure(pRecord->m_pfnWndProc, pRecord->m_hWnd, nMsg, wParam, lParam);
}

void WakeQueue()
{
    if (!QCoreApplication::instance() || !s_pDispatcher)
    {
        return;
    }
    if (!s_bWakePending.exchange(true))
    {
        QCoreApplication::postEvent(s_pDispatcher, new QEvent(kWakeEvent));
    }
}

void ForgetWindowMessages(HWND hWnd)
{
    {
        std::lock_guard lock(s_mutex);
        s_posted.erase(std::remove_if(s_posted.begin(), s_posted.end(),
                                      [&](const QueuedMessage& m) { return m.msg.hwnd == hWnd; }),
                       s_posted.end());
    }
    s_input.erase(std::remove_if(s_input.begin(), s_input.end(),
                                 [&](const QueuedMessage& m) { return m.msg.hwnd == hWnd; }),
                  s_input.end());
    for (auto it = s_timers.begin(); it != s_timers.end();)
    {
        if (it->hWnd == hWnd)
        {
            if (s_pDispatcher)
            {
                s_pDispatcher->killTimer(it->nQtTimer);
            }
            it = s_timers.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void QueueInput(const MSG& msg, QObject* pReceiver, const QEvent* pEvent, const std::u16string& strText)
{
    auto pOrigin = std::make_shared<InputOrigin>();
    pOrigin->pReceiver = pReceiver;
    pOrigin->pEvent.reset(pEvent ? pEvent->clone() : nullptr);
    pOrigin->strText = strText;
    Enqueue(s_input, {msg, pOrigin}, false);
}

bool IsReplayingInput()
{
    return s_bReplaying;
}

bool ForwardInputToWidget(CWindowRecord& record, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    QWidget* pWidget = record.m_pWidget;
    if (!pWidget)
    {
        return false;
    }
    std::unique_ptr<QEvent> pEvent;
    QObject* pTarget = pWidget;
    const QueuedMessage* pCurrent = s_dispatching.empty() ? nullptr : s_dispatching.back().get();
    bool bFromQt = pCurrent && pCurrent->msg.hwnd == record.m_hWnd && pCurrent->msg.message == nMsg &&
                   pCurrent->pOrigin && pCurrent->pOrigin->pEvent;
    if (bFromQt)
    {
        QEvent* pOriginal = pCurrent->pOrigin->pEvent.get();
        if (auto* pKey = dynamic_cast<QKeyEvent*>(pOriginal))
        {
            if (nMsg == WM_CHAR || nMsg == WM_SYSCHAR)
            {
                auto ch = static_cast<char16_t>(wParam);
                if (ch < 0x20 || ch == 0x7F)
                {
                    return true;
                }
                pEvent =
                    std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_unknown,
                                                pKey->modifiers() & ~Qt::ControlModifier, QString(QChar(ch)));
            }
            else
            {
                pEvent = std::make_unique<QKeyEvent>(pKey->type(), pKey->key(), pKey->modifiers(),
                                                     pKey->nativeScanCode(), pKey->nativeVirtualKey(),
                                                     pKey->nativeModifiers(), QString(), pKey->isAutoRepeat(),
                                                     pKey->count());
            }
            if (QWidget* pFocus = pWidget->focusProxy() ? pWidget->focusProxy() : nullptr)
            {
                pTarget = pFocus;
            }
        }
        else
        {
            pEvent.reset(pOriginal->clone());
            if (pCurrent->pOrigin->pReceiver)
            {
                pTarget = pCurrent->pOrigin->pReceiver;
            }
        }
    }
    else
    {
        if ((nMsg == WM_CHAR || nMsg == WM_SYSCHAR) && (wParam < 0x20 || wParam == 0x7F))
        {
            return true;
        }
        pEvent = EventFromMessage(record, nMsg, wParam, lParam);
    }
    if (!pEvent)
    {
        return false;
    }
    bool bWasReplaying = s_bReplaying;
    s_bReplaying = true;
    QCoreApplication::sendEvent(pTarget, pEvent.get());
    s_bReplaying = bWasReplaying;
    return true;
}

void ProcessPendingMessages()
{
    if (!EnsureApplication())
    {
        return;
    }
    DeleteBuriedWidgets();
    for (int nRound = 0; nRound < 100; ++nRound)
    {
        // Our own processEvents may not dispatch (a wait of ours), so the queue is emptied here as well.
        int nSavedWaiting = s_nWaiting;
        s_nWaiting = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        s_nWaiting = nSavedWaiting;
        bool bAny = false;
        while (DispatchOneQueued())
        {
            bAny = true;
        }
        if (!bAny && !s_bWakePending)
        {
            break;
        }
    }
    DeleteBuriedWidgets();
}

void RouteMessage(MSG& msg, HWND hDialog)
{
    if (s_pfnPreTranslate && s_pfnPreTranslate(&msg))
    {
        return;
    }
    if (hDialog && IsDialogMessageW(hDialog, &msg))
    {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}
} // namespace orvelle::user

using namespace orvelle::user;

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsGuiThread() && s_pDispatcher)
    {
        LRESULT nResult = 0;
        QMetaObject::invokeMethod(
            s_pDispatcher,
            [&]
            {
                s_bInCrossThreadSend = true;
                nResult = SendMessageW(hWnd, Msg, wParam, lParam);
                s_bInCrossThreadSend = false;
            },
            Qt::BlockingQueuedConnection);
        return nResult;
    }
    if (hWnd == HWND_BROADCAST)
    {
        std::vector<HWND> handles;
        for (CWindowRecord* pTop : TopLevelWindows())
        {
            handles.push_back(pTop->m_hWnd);
        }
        for (HWND hTop : handles)
        {
            SendTo(FindWindowRecord(hTop), Msg, wParam, lParam);
        }
        return 1;
    }
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return 0;
    }
    return SendTo(pRecord, Msg, wParam, lParam);
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND hItem = GetDlgItem(hDlg, nIDDlgItem);
    return hItem ? SendMessageW(hItem, Msg, wParam, lParam) : 0;
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST)
    {
        std::vector<HWND> handles;
        for (CWindowRecord* pTop : TopLevelWindows())
        {
            handles.push_back(pTop->m_hWnd);
        }
        for (HWND hTop : handles)
        {
            PostMessageW(hTop, Msg, wParam, lParam);
        }
        return TRUE;
    }
    if (hWnd && !CheckWindow(hWnd))
    {
        return FALSE;
    }
    Dispatcher(false);
    Enqueue(s_posted, {MSG{hWnd, Msg, wParam, lParam, NowMilliseconds(), CursorPoint()}, nullptr}, true);
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    s_bQuit = true;
    s_nQuitCode = nExitCode;
    Dispatcher(false);
    WakeQueue();
}

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !CheckWindow(hWnd))
    {
        return -1;
    }
    if (!Dispatcher(true))
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return -1;
    }
    DeleteBuriedWidgets();
    for (;;)
    {
        if (TakeMessage(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true, true))
        {
            return lpMsg->message != WM_QUIT;
        }
        ProcessQtEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (hWnd && hWnd != reinterpret_cast<HWND>(-1) && !CheckWindow(hWnd))
    {
        return FALSE;
    }
    DeleteBuriedWidgets();
    if (Dispatcher(false))
    {
        ProcessQtEvents(QEventLoop::AllEvents);
    }
    return TakeMessage(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0, true);
}

BOOL WaitMessage()
{
    MSG msg;
    if (!Dispatcher(true))
    {
        return FALSE;
    }
    if (!TakeMessage(msg, nullptr, 0, 0, false, true))
    {
        ProcessQtEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    return TRUE;
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg)
    {
        return FALSE;
    }
    UINT nMsg = lpMsg->message;
    if (nMsg == WM_KEYUP || nMsg == WM_SYSKEYUP)
    {
        return TRUE;
    }
    if (nMsg != WM_KEYDOWN && nMsg != WM_SYSKEYDOWN)
    {
        return FALSE;
    }
    std::u16string strText;
    std::shared_ptr<InputOrigin> pOrigin;
    if (SameMessage(*lpMsg, s_lastRetrieved.msg) && s_lastRetrieved.pOrigin)
    {
        pOrigin = s_lastRetrieved.pOrigin;
        strText = pOrigin->strText;
    }
    else
    {
        QString text = TextOfVirtualKey(static_cast<UINT>(lpMsg->wParam), GetKeyState(VK_SHIFT) < 0,
                                        GetKeyState(VK_CONTROL) < 0);
        strText.assign(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    }
    UINT nCharMsg = nMsg == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    for (char16_t ch : strText)
    {
        Enqueue(s_posted, {MSG{lpMsg->hwnd, nCharMsg, ch, lpMsg->lParam, lpMsg->time, lpMsg->pt}, pOrigin},
                true);
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* lpMsg)
{
    if (!lpMsg)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if ((lpMsg->message == WM_TIMER) && lpMsg->lParam)
    {
        // Only a procedure that SetTimer was given is called: the message's lParam is not trusted.
        auto it = std::find_if(s_timers.begin(), s_timers.end(),
                               [&](const Timer& timer)
                               {
                                   return timer.hWnd == lpMsg->hwnd && timer.nId == lpMsg->wParam &&
                                          reinterpret_cast<LPARAM>(timer.pfnProc) == lpMsg->lParam;
                               });
        if (it == s_timers.end())
        {
            return 0;
        }
        TIMERPROC pfnProc = it->pfnProc;
        CCallOut callOut;
        pfnProc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, NowMilliseconds());
        return 0;
    }
    if (!lpMsg->hwnd)
    {
        return 0;
    }
    WindowPtr pRecord = CheckWindow(lpMsg->hwnd);
    if (!pRecord)
    {
        return 0;
    }
    bool bTracked = SameMessage(*lpMsg, s_lastRetrieved.msg) && s_lastRetrieved.pOrigin;
    if (bTracked)
    {
        s_dispatching.push_back(std::make_shared<QueuedMessage>(s_lastRetrieved));
    }
    LRESULT nResult = SendTo(pRecord, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    if (bTracked)
    {
        s_dispatching.pop_back();
    }
    return nResult;
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return CallProcedure(lpPrevWndFunc, hWnd, Msg, wParam, lParam);
}

LONG GetMessageTime()
{
    return static_cast<LONG>(s_lastRetrieved.msg.time);
}

DWORD GetMessagePos()
{
    return static_cast<DWORD>(
        MAKELONG(static_cast<WORD>(s_lastRetrieved.msg.pt.x), static_cast<WORD>(s_lastRetrieved.msg.pt.y)));
}

BOOL InSendMessage()
{
    return s_bInCrossThreadSend;
}

UINT RegisterWindowMessageW(LPCWSTR lpString)
{
    static std::map<std::u16string, UINT>* s_pMessages = new std::map<std::u16string, UINT>;
    if (!lpString || !*lpString)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string strKey = orvelle::win::FoldedCopy(lpString);
    auto it = s_pMessages->find(strKey);
    if (it != s_pMessages->end())
    {
        return it->second;
    }
    UINT nMessage = 0xC000 + static_cast<UINT>(s_pMessages->size());
    (*s_pMessages)[strKey] = nMessage;
    return nMessage;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd && !CheckWindow(hWnd))
    {
        return 0;
    }
    CQueueDispatcher* pDispatcher = Dispatcher(true);
    if (!pDispatcher)
    {
        SetLastError(ERROR_NO_TIMER_RESOURCES);
        return 0;
    }
    uElapse = std::clamp<UINT>(uElapse, 10, 0x7FFFFFFF);
    auto it = s_timers.end();
    if (hWnd || nIDEvent)
    {
        it = std::find_if(s_timers.begin(), s_timers.end(),
                          [&](const Timer& timer) { return timer.hWnd == hWnd && timer.nId == nIDEvent; });
    }
    if (it != s_timers.end())
    {
        pDispatcher->killTimer(it->nQtTimer);
        it->nQtTimer = pDispatcher->startTimer(static_cast<int>(uElapse), Qt::PreciseTimer);
        it->pfnProc = lpTimerFunc;
        it->bDue = false;
        return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
    }
    if (!hWnd)
    {
        nIDEvent = ++s_nNextThreadTimer;
    }
    int nQtTimer = pDispatcher->startTimer(static_cast<int>(uElapse), Qt::PreciseTimer);
    if (nQtTimer == 0)
    {
        SetLastError(ERROR_NO_TIMER_RESOURCES);
        return 0;
    }
    s_timers.push_back({hWnd, nIDEvent, lpTimerFunc, nQtTimer, false});
    return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    auto it = std::find_if(s_timers.begin(), s_timers.end(),
                           [&](const Timer& timer) { return timer.hWnd == hWnd && timer.nId == uIDEvent; });
    if (it == s_timers.end())
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (s_pDispatcher)
    {
        s_pDispatcher->killTimer(it->nQtTimer);
    }
    s_timers.erase(it);
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return QGuiApplication::instance()
               ? static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval())
               : 500;
}

SHORT GetKeyState(int nVirtKey)
{
    BYTE nState = s_keyState[nVirtKey & 0xFF];
    return static_cast<SHORT>(((nState & 0x80) ? 0xFF80 : 0) | (nState & 0x01));
}

SHORT GetAsyncKeyState(int vKey)
{
    bool bDown;
    switch (vKey)
    {
        case VK_SHIFT: bDown = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; break;
        case VK_CONTROL: bDown = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; break;
        case VK_MENU: bDown = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier; break;
        case VK_LBUTTON: bDown = QGuiApplication::mouseButtons() & Qt::LeftButton; break;
        case VK_RBUTTON: bDown = QGuiApplication::mouseButtons() & Qt::RightButton; break;
        case VK_MBUTTON: bDown = QGuiApplication::mouseButtons() & Qt::MiddleButton; break;
        default: bDown = (s_keyState[vKey & 0xFF] & 0x80) != 0; break;
    }
    return static_cast<SHORT>(bDown ? 0x8000 : 0);
}

ORVELLE_PRETRANSLATE_HOOK OrvelleSetPreTranslateHook(ORVELLE_PRETRANSLATE_HOOK pfnHook)
{
    ORVELLE_PRETRANSLATE_HOOK pfnPrevious = s_pfnPreTranslate;
    s_pfnPreTranslate = pfnHook;
    return pfnPrevious;
}

void OrvelleRouteMessage(MSG* pMsg, HWND hDialog)
{
    if (pMsg)
    {
        RouteMessage(*pMsg, hDialog);
    }
}

int OrvelleRunMessageLoop()
{
    MSG msg;
    BOOL bResult;
    while ((bResult = GetMessageW(&msg, nullptr, 0, 0)) != 0)
    {
        if (bResult == -1)
        {
            return -1;
        }
        RouteMessage(msg, nullptr);
    }
    return static_cast<int>(msg.wParam);
}
