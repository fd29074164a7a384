#include "platform/user/ControlSupportQt.h"
#include "platform/user/Hook.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowWidgetQt.h"
#include "platform/win/WinError.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace orvelle::user
{
namespace
{
// The desktop is a window of its own class, with no widget of ours.
const CBuiltinClassRegistration s_desktopClass({u"#32769", 0, DefWindowProcW, 0, IDC_ARROW, nullptr,
                                                nullptr});

int s_nCascade = 0;

RECT ScreenArea()
{
    if (QGuiApplication::primaryScreen())
    {
        QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return {area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    }
    return {0, 0, 1024, 768};
}

// Where an overlapped window goes when its creator leaves the choice to the system.
void DefaultPlacement(CREATESTRUCTW& cs, bool bOverlapped)
{
    if (!bOverlapped)
    {
        if (cs.x == CW_USEDEFAULT)
        {
            cs.x = cs.y = 0;
        }
        if (cs.cx == CW_USEDEFAULT)
        {
            cs.cx = cs.cy = 0;
        }
        return;
    }
    RECT area = ScreenArea();
    if (cs.x == CW_USEDEFAULT)
    {
        int nStep = 26 * (s_nCascade++ % 8);
        cs.x = area.left + nStep;
        cs.y = area.top + nStep;
    }
    if (cs.cx == CW_USEDEFAULT)
    {
        cs.cx = (area.right - area.left) * 3 / 4;
        cs.cy = (area.bottom - area.top) * 3 / 4;
    }
}

// The end of a window: WM_NCDESTROY to its children and then to it, each one unlinked and its handle
// refused from then on.
void FinalDestroy(const WindowPtr& pRecord)
{
    for (CWindowRecord* pChild : std::vector<CWindowRecord*>(pRecord->m_children))
    {
        if (WindowPtr pChildRecord = FindWindowRecord(pChild->m_hWnd))
        {
            FinalDestroy(pChildRecord);
        }
    }
    if (!pRecord->IsAlive())
    {
        return;
    }
    if (pRecord->m_hWnd == GetCapture())
    {
        ReleaseCapture();
    }
    UnlinkWindow(*pRecord);
    for (CWindowRecord* pTop : TopLevelWindows())
    {
        if (pTop->m_pOwner == pRecord.get())
        {
            pTop->m_pOwner = nullptr;
        }
    }
    SendTo(pRecord, WM_NCDESTROY, 0, 0);
    pRecord->m_phase = WindowPhase::Gone;
    ForgetWindowState(*pRecord);
    ForgetWindowMessages(pRecord->m_hWnd);
    RemoveWindowRecord(pRecord->m_hWnd);
    pRecord->m_pClass->m_nWindows--;
    BuryWidget(pRecord->m_pWidget);
    pRecord->m_pWidget = nullptr;
    pRecord->m_pControlState.reset();
    pRecord->m_pParent = nullptr;
}

// WM_DESTROY to the window, then to its children; the active window hands the activation on first.
void SendDestroyMessages(const WindowPtr& pRecord)
{
    if (pRecord->m_hWnd == GetActiveWindow())
    {
        ActivateOtherWindow(*pRecord);
    }
    pRecord->m_phase = WindowPhase::Destroying;
    SendTo(pRecord, WM_DESTROY, 0, 0);
    if (!pRecord->IsAlive())
    {
        return;
    }
    for (CWindowRecord* pChild : std::vector<CWindowRecord*>(pRecord->m_children))
    {
        WindowPtr pChildRecord = FindWindowRecord(pChild->m_hWnd);
        if (pChildRecord && pChildRecord->m_phase != WindowPhase::Destroying)
        {
            SendDestroyMessages(pChildRecord);
        }
    }
}

WindowPtr NewRecord(const ClassPtr& pClass, DWORD dwStyle, DWORD dwExStyle, HINSTANCE hInstance)
{
    auto pRecord = std::make_shared<CWindowRecord>();
    pRecord->m_pClass = pClass;
    pRecord->m_dwStyle = dwStyle;
    pRecord->m_dwExStyle = dwExStyle;
    pRecord->m_hInstance = hInstance;
    pRecord->m_pfnWndProc = pClass->m_pfnWndProc;
    pRecord->m_extraBytes.assign(static_cast<size_t>(pClass->m_cbWndExtra), 0);
    AddWindowRecord(pRecord);
    pClass->m_nWindows++;
    return pRecord;
}

// Windows fixes some styles at creation: top-level windows always clip their siblings, overlapped ones
// always have a caption, and the window edge follows the frame styles.
void NormaliseStyles(DWORD& dwStyle, DWORD& dwExStyle)
{
    if (!(dwStyle & WS_CHILD))
    {
        dwStyle |= WS_CLIPSIBLINGS;
        if (!(dwStyle & WS_POPUP))
        {
            dwStyle |= WS_CAPTION;
        }
    }
    if ((dwExStyle & WS_EX_DLGMODALFRAME) ||
        (!(dwExStyle & WS_EX_STATICEDGE) && (dwStyle & (WS_DLGFRAME | WS_THICKFRAME))))
    {
        dwExStyle |= WS_EX_WINDOWEDGE;
    }
    else
    {
        dwExStyle &= ~WS_EX_WINDOWEDGE;
    }
}
} // namespace

CWindowRecord& DesktopRecord()
{
    static WindowPtr s_pDesktop;
    // The application whose screens the desktop's rectangle follows. The rectangle is read again when they
    // change, not at every call: every window that is created asks for the desktop.
    static QPointer<QGuiApplication> s_pWatched;
    static bool s_bStale = true;
    if (!s_pDesktop)
    {
        ClassPtr pClass = FindWindowClass(u"#32769", nullptr);
        s_pDesktop = NewRecord(pClass, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, nullptr);
        s_pDesktop->m_phase = WindowPhase::Alive;
    }
    auto* pApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (pApp != s_pWatched)
    {
        s_pWatched = pApp;
        s_bStale = true;
        if (pApp)
        {
            auto watch = [](QScreen* pScreen)
            { QObject::connect(pScreen, &QScreen::virtualGeometryChanged, [] { s_bStale = true; }); };
            for (QScreen* pScreen : QGuiApplication::screens())
            {
                watch(pScreen);
            }
            QObject::connect(pApp, &QGuiApplication::screenAdded, watch);
            QObject::connect(pApp, &QGuiApplication::screenRemoved, [] { s_bStale = true; });
            QObject::connect(pApp, &QGuiApplication::primaryScreenChanged, [] { s_bStale = true; });
        }
    }
    if (s_bStale || !pApp)
    {
        s_bStale = false;
        RECT area{0, 0, 1024, 768};
        if (QGuiApplication::primaryScreen())
        {
            QRect rect = QGuiApplication::primaryScreen()->virtualGeometry();
            area = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
        }
        s_pDesktop->m_rcWindow = s_pDesktop->m_rcClient = area;
    }
    return *s_pDesktop;
}

void LinkWindow(CWindowRecord& record, HWND hInsertAfter)
{
    std::vector<CWindowRecord*>& siblings = SiblingsOf(record);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &record), siblings.end());
    auto it = siblings.begin();
    if (hInsertAfter == HWND_BOTTOM)
    {
        it = siblings.end();
    }
    else if (hInsertAfter != HWND_TOP && hInsertAfter != HWND_TOPMOST && hInsertAfter != HWND_NOTOPMOST)
    {
        auto after = std::find_if(siblings.begin(), siblings.end(),
                                  [&](CWindowRecord* p) { return p->m_hWnd == hInsertAfter; });
        it = after == siblings.end() ? siblings.begin() : after + 1;
    }
    it = siblings.insert(it, &record);
    // Qt stacks siblings bottom up: the window goes just under the one before it in our list.
    if (record.m_pWidget && record.IsChild())
    {
        if (it == siblings.begin())
        {
            record.m_pWidget->raise();
        }
        else if ((*(it - 1))->m_pWidget)
        {
            record.m_pWidget->stackUnder((*(it - 1))->m_pWidget);
        }
    }
}

void UnlinkWindow(CWindowRecord& record)
{
    std::vector<CWindowRecord*>& siblings = SiblingsOf(record);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &record), siblings.end());
}

void SendParentNotify(CWindowRecord& child, UINT nEvent)
{
    if ((child.m_dwStyle & (WS_CHILD | WS_POPUP)) != WS_CHILD || (child.m_dwExStyle & WS_EX_NOPARENTNOTIFY) ||
        !child.m_pParent)
    {
        return;
    }
    if (WindowPtr pParent = FindWindowRecord(child.m_pParent->m_hWnd))
    {
        SendTo(pParent, WM_PARENTNOTIFY, MAKEWPARAM(nEvent, child.m_nId),
               reinterpret_cast<LPARAM>(child.m_hWnd));
    }
}

QWidget* WidgetOf(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    return pRecord ? pRecord->m_pWidget.data() : nullptr;
}

void SetControlState(HWND hWnd, std::unique_ptr<CControlState> pState)
{
    if (WindowPtr pRecord = FindWindowRecord(hWnd))
    {
        pRecord->m_pControlState = std::move(pState);
    }
}

HWND AdoptWidget(QWidget* pWidget, LPCWSTR lpszClass, HWND hWndParent, DWORD dwStyle, DWORD dwExStyle,
                 int nId)
{
    ClassPtr pClass = FindWindowClass(lpszClass, nullptr);
    WindowPtr pParent = hWndParent ? FindWindowRecord(hWndParent) : nullptr;
    if (!pClass || !pWidget || ((dwStyle & WS_CHILD) && !pParent))
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    WindowPtr pRecord = NewRecord(pClass, dwStyle & ~WS_VISIBLE, dwExStyle, nullptr);
    pRecord->m_nId = nId;
    if (dwStyle & WS_CHILD)
    {
        pRecord->m_pParent = pParent.get();
    }
    else if (pParent)
    {
        pRecord->m_pOwner = pParent.get();
        while (pRecord->m_pOwner->m_pParent)
        {
            pRecord->m_pOwner = pRecord->m_pOwner->m_pParent;
        }
    }
    BindWidget(*pRecord, pWidget);
    MarkNativeInput(pWidget);
    if (pRecord->HasDesktopFrame())
    {
        // The frame is Windows' own; FollowAdoptedWidget keeps it around the widget's geometry.
        RECT insets = NonClientInsets(pRecord->m_dwStyle, pRecord->m_dwExStyle, false);
        pRecord->m_rcClient = {0, 0, 0, 0};
        pRecord->m_rcWindow = {-insets.left, -insets.top, insets.right, insets.bottom};
    }
    FollowAdoptedWidget(*pRecord);
    LinkWindow(*pRecord, pRecord->IsChild() ? HWND_BOTTOM : HWND_TOP);
    if (pRecord->IsTopLevel())
    {
        pWidget->setAttribute(Qt::WA_ShowWithoutActivating);
        ApplyWindowFlags(*pRecord);
    }
    pRecord->m_phase = WindowPhase::Alive;
    if (dwStyle & WS_VISIBLE)
    {
        pRecord->m_dwStyle |= WS_VISIBLE;
    }
    return pRecord->m_hWnd;
}
} // namespace orvelle::user

using namespace orvelle::user;

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                     LPVOID lpParam)
{
    if (!EnsureApplication())
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    ClassPtr pClass = FindWindowClass(lpClassName, hInstance);
    if (!pClass)
    {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    WindowPtr pParent;
    if (hWndParent == HWND_MESSAGE)
    {
        hWndParent = nullptr;
    }
    if (hWndParent)
    {
        pParent = CheckWindow(hWndParent);
        if (!pParent)
        {
            return nullptr;
        }
        if (pParent.get() == &DesktopRecord())
        {
            pParent.reset();
        }
    }
    if ((dwStyle & WS_CHILD) && !pParent)
    {
        SetLastError(hWndParent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    bool bChild = (dwStyle & WS_CHILD) != 0;
    bool bOverlapped = !(dwStyle & (WS_CHILD | WS_POPUP));
    CREATESTRUCTW cs{
        lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
        lpWindowName, lpClassName, dwExStyle};
    DefaultPlacement(cs, bOverlapped);

    DWORD dwInitialStyle = dwStyle;
    NormaliseStyles(dwStyle, dwExStyle);
    WindowPtr pRecord =
        NewRecord(pClass, dwStyle & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE), dwExStyle, hInstance);
    HWND hWnd = pRecord->m_hWnd;
    pRecord->m_nId = reinterpret_cast<LONG_PTR>(hMenu);
    pRecord->m_bNeedSize = bOverlapped;
    if (bChild)
    {
        pRecord->m_pParent = pParent.get();
    }
    else if (pParent)
    {
        CWindowRecord* pOwner = pParent.get();
        while (pOwner->m_pParent)
        {
            pOwner = pOwner->m_pParent;
        }
        pRecord->m_pOwner = pOwner;
    }

    QWidget* pParentWidget = bChild ? pParent->m_pWidget.data() : nullptr;
    QWidget* pWidget = pClass->m_pfnFactory ? pClass->m_pfnFactory(*pRecord, pParentWidget)
                                            : CreateWindowWidget(*pRecord, pParentWidget);
    BindWidget(*pRecord, pWidget);
    pWidget->hide();
    if (!bChild)
    {
        pWidget->setAttribute(Qt::WA_ShowWithoutActivating);
        ApplyWindowFlags(*pRecord);
    }

    auto fail = [&](bool bSendNcDestroy) -> HWND
    {
        if (FindWindowRecord(hWnd))
        {
            if (bSendNcDestroy)
            {
                UnlinkWindow(*pRecord);
                SendTo(pRecord, WM_NCDESTROY, 0, 0);
            }
            if (FindWindowRecord(hWnd))
            {
                UnlinkWindow(*pRecord);
                pRecord->m_phase = WindowPhase::Gone;
                ForgetWindowState(*pRecord);
                ForgetWindowMessages(hWnd);
                RemoveWindowRecord(hWnd);
                pRecord->m_pClass->m_nWindows--;
                BuryWidget(pRecord->m_pWidget);
                pRecord->m_pControlState.reset();
            }
        }
        return nullptr;
    };

    CBT_CREATEWNDW cbt{&cs, bChild ? HWND_BOTTOM : HWND_TOP};
    if (CallCbtHooks(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hWnd), reinterpret_cast<LPARAM>(&cbt)))
    {
        return fail(false);
    }
    if (!FindWindowRecord(hWnd))
    {
        return nullptr;
    }
    if ((dwStyle & WS_THICKFRAME) || bOverlapped)
    {
        MINMAXINFO info = QueryMinMaxInfo(pRecord);
        if (!FindWindowRecord(hWnd))
        {
            return nullptr;
        }
        cs.cx = std::clamp<int>(cs.cx, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x),
                                info.ptMaxTrackSize.x);
        cs.cy = std::clamp<int>(cs.cy, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y),
                                info.ptMaxTrackSize.y);
    }
    cs.cx = std::max(cs.cx, 0);
    cs.cy = std::max(cs.cy, 0);
    pRecord->m_rcWindow = {cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    pRecord->m_rcClient = pRecord->m_rcWindow;

    if (!SendTo(pRecord, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)))
    {
        return fail(true);
    }
    if (!FindWindowRecord(hWnd))
    {
        return nullptr;
    }
    LinkWindow(*pRecord, bChild ? HWND_BOTTOM : HWND_TOP);

    RECT rcClient = pRecord->m_rcWindow;
    SendTo(pRecord, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rcClient));
    if (!FindWindowRecord(hWnd))
    {
        return nullptr;
    }
    pRecord->m_rcClient = rcClient;
    ApplyWidgetGeometry(*pRecord);
    OnClientSizeChanged(*pRecord, QSize(0, 0));

    if (SendTo(pRecord, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)
    {
        DestroyWindow(hWnd);
        return nullptr;
    }
    if (!FindWindowRecord(hWnd) || pRecord->m_phase != WindowPhase::Creating)
    {
        return nullptr;
    }
    if (!pRecord->m_bNeedSize)
    {
        RECT client = pRecord->ClientRect();
        SendTo(pRecord, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        SendTo(pRecord, WM_MOVE, 0, MAKELPARAM(pRecord->m_rcClient.left, pRecord->m_rcClient.top));
        if (!FindWindowRecord(hWnd))
        {
            return nullptr;
        }
    }
    if (dwInitialStyle & (WS_MINIMIZE | WS_MAXIMIZE))
    {
        RECT rcNew;
        UINT uFlags = MinMaximize(pRecord, (dwInitialStyle & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE, rcNew);
        uFlags |= SWP_FRAMECHANGED;
        if (!(dwInitialStyle & WS_VISIBLE) || bChild)
        {
            uFlags |= SWP_NOACTIVATE;
        }
        SetWindowPosOf(pRecord, nullptr, rcNew.left, rcNew.top, rcNew.right - rcNew.left,
                       rcNew.bottom - rcNew.top, uFlags);
        if (!FindWindowRecord(hWnd))
        {
            return nullptr;
        }
    }
    SendParentNotify(*pRecord, WM_CREATE);
    if (!FindWindowRecord(hWnd))
    {
        return nullptr;
    }
    pRecord->m_phase = WindowPhase::Alive;
    if (dwInitialStyle & WS_VISIBLE)
    {
        ShowWindowOf(pRecord, SW_SHOW);
    }
    return FindWindowRecord(hWnd) ? hWnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    if (pRecord.get() == &DesktopRecord())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A window already on its way out (DestroyWindow called again from its WM_DESTROY) is left to finish.
    if (pRecord->m_phase == WindowPhase::Destroying)
    {
        return TRUE;
    }
    if (CallCbtHooks(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0) || !pRecord->IsAlive())
    {
        return pRecord->IsAlive() ? FALSE : TRUE;
    }
    pRecord->m_phase = WindowPhase::Destroying;
    bool bChild = pRecord->IsChild();
    if (bChild)
    {
        SendParentNotify(*pRecord, WM_DESTROY);
        if (!pRecord->IsAlive())
        {
            return TRUE;
        }
    }
    if (pRecord->m_dwStyle & WS_VISIBLE)
    {
        // Only child windows get WM_SHOWWINDOW on their way out.
        if (bChild)
        {
            ShowWindowOf(pRecord, SW_HIDE);
        }
        else
        {
            SetWindowPosOf(pRecord, nullptr, 0, 0, 0, 0,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
        }
        if (!pRecord->IsAlive())
        {
            return TRUE;
        }
    }
    if (!bChild)
    {
        for (;;)
        {
            auto it =
                std::find_if(TopLevelWindows().begin(), TopLevelWindows().end(),
                             [&](CWindowRecord* p) {
                                 return p->m_pOwner == pRecord.get() && p->m_phase != WindowPhase::Destroying;
                             });
            if (it == TopLevelWindows().end())
            {
                break;
            }
            DestroyWindow((*it)->m_hWnd);
        }
    }
    if (!pRecord->IsAlive())
    {
        return TRUE;
    }
    SendDestroyMessages(pRecord);
    if (!pRecord->IsAlive())
    {
        return TRUE;
    }
    FinalDestroy(pRecord);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    return FindWindowRecord(hWnd) != nullptr;
}

BOOL IsWindowUnicode(HWND hWnd)
{
    return IsWindow(hWnd);
}
