#include "platform/gdi/SystemMetrics.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/win/WinError.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace orvelle::user
{
namespace
{
constexpr int kIconicPosition = -32000;

int s_nApplyingToQt = 0;

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

RECT ToRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect AvailableArea(const CWindowRecord& record)
{
    QScreen* pScreen = nullptr;
    if (record.m_pWidget)
    {
        pScreen = record.m_pWidget->screen();
    }
    if (!pScreen)
    {
        pScreen = QGuiApplication::primaryScreen();
    }
    return pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// How much the desktop's frame adds around the client area of a top-level window, as Qt knows it once the
// window is shown (nothing off screen).
QMargins DesktopFrameMargins(const CWindowRecord& record)
{
    QWidget* pWidget = record.m_pWidget;
    if (!record.HasDesktopFrame() || !pWidget || !pWidget->isVisible())
    {
        return {};
    }
    QRect frame = pWidget->frameGeometry();
    QRect client = pWidget->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

CWindowRecord* RootOf(CWindowRecord* pRecord)
{
    while (pRecord && pRecord->m_pParent)
    {
        pRecord = pRecord->m_pParent;
    }
    return pRecord;
}

void ApplySizeConstraints(CWindowRecord& record)
{
    QWidget* pWidget = record.m_pWidget;
    if (!pWidget || !record.IsTopLevel())
    {
        return;
    }
    QRect geometry = record.WidgetGeometry();
    if (!(record.m_dwStyle & WS_THICKFRAME))
    {
        pWidget->setFixedSize(geometry.size());
        return;
    }
    QSize extra = QSize(Width(record.m_rcWindow), Height(record.m_rcWindow)) - geometry.size();
    QSize minimum = QSize(record.m_ptMinTrack.x, record.m_ptMinTrack.y) - extra;
    pWidget->setMinimumSize(minimum.expandedTo(QSize(0, 0)));
    pWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The deepest visible window under a screen point inside pRecord (which contains it).
CWindowRecord* DeepestAt(CWindowRecord* pRecord, POINT pt)
{
    POINT origin = ClientOriginOnScreen(*pRecord);
    POINT local{pt.x - origin.x, pt.y - origin.y};
    for (CWindowRecord* pChild : pRecord->m_children)
    {
        const RECT& rc = pChild->m_rcWindow;
        if ((pChild->m_dwStyle & WS_VISIBLE) && local.x >= rc.left && local.x < rc.right &&
            local.y >= rc.top && local.y < rc.bottom)
        {
            if (pChild->m_dwStyle & WS_DISABLED)
            {
                return pRecord;
            }
            return DeepestAt(pChild, pt);
        }
    }
    return pRecord;
}

BOOL SetWindowPosImpl(const WindowPtr& pRecord, HWND hWndInsertAfter, int x, int y, int cx, int cy,
                      UINT uFlags, bool bFromDesktop)
{
    CWindowRecord& record = *pRecord;
    HWND hWnd = record.m_hWnd;
    if (&record == &DesktopRecord())
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    bool bChild = record.IsChild();
    if (record.m_dwStyle & WS_VISIBLE)
    {
        uFlags &= ~SWP_SHOWWINDOW;
    }
    else
    {
        uFlags &= ~SWP_HIDEWINDOW;
        if (!(uFlags & SWP_SHOWWINDOW))
        {
            uFlags |= SWP_NOREDRAW;
        }
    }
    cx = std::max(cx, 0);
    cy = std::max(cy, 0);
    RECT rcOldWindow = record.m_rcWindow;
    RECT rcOldClient = record.m_rcClient;
    if (Width(rcOldWindow) == cx && Height(rcOldWindow) == cy)
    {
        uFlags |= SWP_NOSIZE;
    }
    if (rcOldWindow.left == x && rcOldWindow.top == y)
    {
        uFlags |= SWP_NOMOVE;
    }
    if (bChild && (hWndInsertAfter == HWND_TOPMOST || hWndInsertAfter == HWND_NOTOPMOST))
    {
        hWndInsertAfter = HWND_TOP;
    }
    if (hWndInsertAfter == hWnd)
    {
        uFlags |= SWP_NOZORDER;
    }

    WINDOWPOS pos{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags};
    if (!(uFlags & SWP_NOSENDCHANGING))
    {
        SendTo(pRecord, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!pRecord->IsAlive())
        {
            return FALSE;
        }
    }
    uFlags = pos.flags;
    RECT rcNewWindow = rcOldWindow;
    if (!(uFlags & SWP_NOMOVE))
    {
        rcNewWindow = {pos.x, pos.y, pos.x + Width(rcOldWindow), pos.y + Height(rcOldWindow)};
    }
    if (!(uFlags & SWP_NOSIZE))
    {
        rcNewWindow.right = rcNewWindow.left + std::max(pos.cx, 0);
        rcNewWindow.bottom = rcNewWindow.top + std::max(pos.cy, 0);
    }
    RECT rcNewClient;
    if (!(uFlags & SWP_NOSIZE) || (uFlags & SWP_FRAMECHANGED))
    {
        NCCALCSIZE_PARAMS params{{rcNewWindow, rcOldWindow, rcOldClient}, &pos};
        SendTo(pRecord, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if (!pRecord->IsAlive())
        {
            return FALSE;
        }
        rcNewClient = params.rgrc[0];
    }
    else
    {
        int dx = rcNewWindow.left - rcOldWindow.left;
        int dy = rcNewWindow.top - rcOldWindow.top;
        rcNewClient = {rcOldClient.left + dx, rcOldClient.top + dy, rcOldClient.right + dx,
                       rcOldClient.bottom + dy};
    }
    if (Width(rcNewClient) == Width(rcOldClient) && Height(rcNewClient) == Height(rcOldClient))
    {
        uFlags |= kSwpNoClientSize;
    }
    if (rcNewClient.left == rcOldClient.left && rcNewClient.top == rcOldClient.top)
    {
        uFlags |= kSwpNoClientMove;
    }

    record.m_rcWindow = rcNewWindow;
    record.m_rcClient = rcNewClient;
    if (!(uFlags & SWP_NOZORDER))
    {
        LinkWindow(record, pos.hwndInsertAfter);
        if (record.IsTopLevel() && record.m_pWidget && record.m_pWidget->isVisible() &&
            pos.hwndInsertAfter == HWND_TOP)
        {
            CApplyingToQt applying;
            record.m_pWidget->raise();
        }
    }
    bool bVisibilityChanged = (uFlags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0;
    if (uFlags & SWP_SHOWWINDOW)
    {
        record.m_dwStyle |= WS_VISIBLE;
    }
    if (uFlags & SWP_HIDEWINDOW)
    {
        record.m_dwStyle &= ~WS_VISIBLE;
    }
    if ((uFlags & SWP_FRAMECHANGED) && record.IsTopLevel())
    {
        ApplyWindowFlags(record);
    }
    if (!bFromDesktop || !(uFlags & kSwpNoClientMove) || !(uFlags & kSwpNoClientSize))
    {
        if (!bFromDesktop)
        {
            ApplyWidgetGeometry(record);
        }
        for (CWindowRecord* pChild : record.m_children)
        {
            ApplyWidgetGeometry(*pChild);
        }
    }
    if (bVisibilityChanged || (uFlags & kSwpStateChanged))
    {
        ApplyWidgetVisibility(record);
    }
    if (!(uFlags & kSwpNoClientSize))
    {
        OnClientSizeChanged(record, QSize(Width(rcOldClient), Height(rcOldClient)));
    }
    if (uFlags & SWP_SHOWWINDOW)
    {
        InvalidateWindow(record, QRegion(), true, true);
    }

    // Windows activates a top-level window that it shows or moves to the top before WM_WINDOWPOSCHANGED.
    if (!(uFlags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)))
    {
        if (bChild)
        {
            SendTo(pRecord, WM_CHILDACTIVATE, 0, 0);
        }
        else
        {
            SetForegroundWindow(hWnd);
        }
        if (!pRecord->IsAlive())
        {
            return TRUE;
        }
    }
    pos.x = rcNewWindow.left;
    pos.y = rcNewWindow.top;
    pos.cx = Width(rcNewWindow);
    pos.cy = Height(rcNewWindow);
    pos.flags = uFlags;
    SendTo(pRecord, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (pRecord->IsAlive() && (uFlags & SWP_HIDEWINDOW))
    {
        // A hidden window hands on the activation (unless told not to) and a hidden child the focus.
        if (!(uFlags & SWP_NOACTIVATE) && GetActiveWindow() == hWnd)
        {
            ActivateOtherWindow(record);
        }
        if (bChild && (GetFocus() == hWnd || IsChild(hWnd, GetFocus())))
        {
            MoveFocusOutOf(record);
        }
    }
    return TRUE;
}
} // namespace

CApplyingToQt::CApplyingToQt()
{
    ++s_nApplyingToQt;
}

CApplyingToQt::~CApplyingToQt()
{
    --s_nApplyingToQt;
}

bool IsApplyingToQt()
{
    return s_nApplyingToQt > 0;
}

RECT NonClientInsets(DWORD dwStyle, DWORD dwExStyle, bool bScrollBars)
{
    int nAdjust = 0;
    if ((dwExStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
    {
        nAdjust = GetSystemMetrics(SM_CXBORDER);
    }
    else if ((dwExStyle & WS_EX_DLGMODALFRAME) || (dwStyle & (WS_THICKFRAME | WS_DLGFRAME)))
    {
        nAdjust = GetSystemMetrics(SM_CXDLGFRAME) - GetSystemMetrics(SM_CXBORDER);
    }
    if (dwStyle & WS_THICKFRAME)
    {
        nAdjust += GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
    }
    if ((dwStyle & (WS_BORDER | WS_DLGFRAME)) || (dwExStyle & WS_EX_DLGMODALFRAME))
    {
        nAdjust += GetSystemMetrics(SM_CXBORDER);
    }
    RECT insets{nAdjust, nAdjust, nAdjust, nAdjust};
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
    {
        insets.top += (dwExStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION)
                                                     : GetSystemMetrics(SM_CYCAPTION);
    }
    if (dwExStyle & WS_EX_CLIENTEDGE)
    {
        insets.left += GetSystemMetrics(SM_CXEDGE);
        insets.top += GetSystemMetrics(SM_CXEDGE);
        insets.right += GetSystemMetrics(SM_CXEDGE);
        insets.bottom += GetSystemMetrics(SM_CXEDGE);
    }
    if (bScrollBars)
    {
        if (dwStyle & WS_VSCROLL)
        {
            ((dwExStyle & WS_EX_LEFTSCROLLBAR) ? insets.left : insets.right) +=
                GetSystemMetrics(SM_CXVSCROLL);
        }
        if (dwStyle & WS_HSCROLL)
        {
            insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
        }
    }
    return insets;
}

POINT ClientOriginOnScreen(const CWindowRecord& record)
{
    POINT origin{record.m_rcClient.left, record.m_rcClient.top};
    if (record.m_pParent)
    {
        POINT parent = ClientOriginOnScreen(*record.m_pParent);
        origin.x += parent.x;
        origin.y += parent.y;
    }
    return origin;
}

bool IsVisibleOnScreen(const CWindowRecord& record)
{
    for (const CWindowRecord* p = &record; p; p = p->m_pParent)
    {
        if (!(p->m_dwStyle & WS_VISIBLE))
        {
            return false;
        }
    }
    return true;
}

BOOL SetWindowPosOf(const WindowPtr& pRecord, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags,
                    bool bFromDesktop)
{
    return SetWindowPosImpl(pRecord, hWndInsertAfter, x, y, cx, cy, uFlags, bFromDesktop);
}

MINMAXINFO QueryMinMaxInfo(const WindowPtr& pRecord)
{
    CWindowRecord& record = *pRecord;
    RECT insets = NonClientInsets(record.m_dwStyle, record.m_dwExStyle, false);
    QRect area;
    if (record.m_pParent)
    {
        area = QRect(0, 0, Width(record.m_pParent->m_rcClient), Height(record.m_pParent->m_rcClient));
    }
    else
    {
        area = AvailableArea(record).marginsRemoved(DesktopFrameMargins(record));
    }
    MINMAXINFO info{};
    info.ptMaxSize = {area.width() + insets.left + insets.right, area.height() + insets.top + insets.bottom};
    info.ptMaxPosition = {area.left() - insets.left, area.top() - insets.top};
    if (record.IsTopLevel())
    {
        info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    }
    info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendTo(pRecord, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    info.ptMaxTrackSize.x = std::max(info.ptMaxTrackSize.x, info.ptMinTrackSize.x);
    info.ptMaxTrackSize.y = std::max(info.ptMaxTrackSize.y, info.ptMinTrackSize.y);
    record.m_ptMinTrack = info.ptMinTrackSize;
    if (record.m_phase != WindowPhase::Creating)
    {
        CApplyingToQt applying;
        ApplySizeConstraints(record);
    }
    return info;
}

UINT MinMaximize(const WindowPtr& pRecord, int nCmd, RECT& rcNew)
{
    CWindowRecord& record = *pRecord;
    rcNew = record.m_rcWindow;
    bool bMinimized = (record.m_dwStyle & WS_MINIMIZE) != 0;
    bool bMaximized = (record.m_dwStyle & WS_MAXIMIZE) != 0;
    if (!bMinimized && !bMaximized)
    {
        record.m_rcNormal = record.m_rcWindow;
        record.m_bHasNormal = true;
    }
    switch (nCmd)
    {
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            if (bMinimized)
            {
                return SWP_NOSIZE | SWP_NOMOVE;
            }
            record.m_bRestoreToMaximized = bMaximized;
            record.m_dwStyle = (record.m_dwStyle | WS_MINIMIZE) & ~WS_MAXIMIZE;
            rcNew = {kIconicPosition, kIconicPosition, kIconicPosition + GetSystemMetrics(SM_CXMINIMIZED),
                     kIconicPosition + GetSystemMetrics(SM_CYMINIMIZED)};
            return SWP_NOCOPYBITS | kSwpStateChanged;
        case SW_MAXIMIZE:
        {
            if (bMaximized && !bMinimized)
            {
                return SWP_NOSIZE | SWP_NOMOVE;
            }
            MINMAXINFO info = QueryMinMaxInfo(pRecord);
            record.m_dwStyle = (record.m_dwStyle | WS_MAXIMIZE) & ~WS_MINIMIZE;
            rcNew = {info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxPosition.x + info.ptMaxSize.x,
                     info.ptMaxPosition.y + info.ptMaxSize.y};
            return kSwpStateChanged;
        }
        default:
            if (bMinimized)
            {
                record.m_dwStyle &= ~WS_MINIMIZE;
                if (record.m_bRestoreToMaximized)
                {
                    MINMAXINFO info = QueryMinMaxInfo(pRecord);
                    record.m_dwStyle |= WS_MAXIMIZE;
                    rcNew = {info.ptMaxPosition.x, info.ptMaxPosition.y,
                             info.ptMaxPosition.x + info.ptMaxSize.x,
                             info.ptMaxPosition.y + info.ptMaxSize.y};
                    return kSwpStateChanged;
                }
            }
            else if (bMaximized)
            {
                record.m_dwStyle &= ~WS_MAXIMIZE;
            }
            else
            {
                return 0;
            }
            rcNew = record.m_bHasNormal ? record.m_rcNormal : record.m_rcWindow;
            return kSwpStateChanged;
    }
}

BOOL ShowWindowOf(const WindowPtr& pRecord, int nCmdShow)
{
    CWindowRecord& record = *pRecord;
    HWND hWnd = record.m_hWnd;
    bool bChild = record.IsChild();
    bool bWasVisible = (record.m_dwStyle & WS_VISIBLE) != 0;
    bool bShow = nCmdShow != SW_HIDE;
    UINT uFlags = 0;
    RECT rcNew = record.m_rcWindow;
    switch (nCmdShow)
    {
        case SW_HIDE:
            if (!bWasVisible)
            {
                return FALSE;
            }
            uFlags |= SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (bChild)
            {
                uFlags |= SWP_NOACTIVATE | SWP_NOZORDER;
            }
            break;
        case SW_SHOWMINNOACTIVE:
        case SW_MINIMIZE:
        case SW_FORCEMINIMIZE: uFlags |= SWP_NOACTIVATE | SWP_NOZORDER; [[fallthrough]];
        case SW_SHOWMINIMIZED:
            uFlags |= SWP_SHOWWINDOW | SWP_FRAMECHANGED;
            uFlags |= MinMaximize(pRecord, nCmdShow, rcNew);
            if ((record.m_dwStyle & WS_MINIMIZE) && bWasVisible && (uFlags & SWP_NOSIZE))
            {
                return bWasVisible;
            }
            break;
        case SW_SHOWMAXIMIZED:
            if (!bWasVisible)
            {
                uFlags |= SWP_SHOWWINDOW;
            }
            uFlags |= SWP_FRAMECHANGED;
            uFlags |= MinMaximize(pRecord, SW_MAXIMIZE, rcNew);
            if (bWasVisible && (uFlags & SWP_NOSIZE))
            {
                return bWasVisible;
            }
            break;
        case SW_SHOWNA:
            uFlags |= SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (bChild)
            {
                uFlags |= SWP_NOZORDER;
            }
            break;
        case SW_SHOW:
            if (bWasVisible)
            {
                return TRUE;
            }
            uFlags |= SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
            if (bChild)
            {
                uFlags |= SWP_NOACTIVATE | SWP_NOZORDER;
            }
            break;
        case SW_SHOWNOACTIVATE: uFlags |= SWP_NOACTIVATE | SWP_NOZORDER; [[fallthrough]];
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
        default:
            if (!bWasVisible)
            {
                uFlags |= SWP_SHOWWINDOW;
            }
            if (record.m_dwStyle & (WS_MINIMIZE | WS_MAXIMIZE))
            {
                uFlags |= SWP_FRAMECHANGED;
                uFlags |= MinMaximize(pRecord, SW_RESTORE, rcNew);
            }
            else
            {
                if (bWasVisible)
                {
                    return TRUE;
                }
                uFlags |= SWP_NOSIZE | SWP_NOMOVE;
            }
            if (bChild)
            {
                uFlags |= SWP_NOACTIVATE | SWP_NOZORDER;
            }
            break;
    }
    bool bMinimizing = (uFlags & kSwpStateChanged) && (record.m_dwStyle & WS_MINIMIZE);
    if (bMinimizing && GetFocus() && RootOf(FindWindowRecord(GetFocus()).get()) == RootOf(&record))
    {
        // A window going down to its icon gives up the keyboard first.
        SetFocus(nullptr);
    }
    if (bShow != bWasVisible || nCmdShow == SW_SHOWNA)
    {
        SendTo(pRecord, WM_SHOWWINDOW, bShow, 0);
        if (!pRecord->IsAlive())
        {
            return bWasVisible;
        }
    }
    if (bChild && !IsVisibleOnScreen(*record.m_pParent) && !(uFlags & kSwpStateChanged))
    {
        // Under a hidden parent only the style changes.
        if (bShow)
        {
            record.m_dwStyle |= WS_VISIBLE;
        }
        else
        {
            record.m_dwStyle &= ~WS_VISIBLE;
        }
        ApplyWidgetVisibility(record);
    }
    else
    {
        SetWindowPosImpl(pRecord, HWND_TOP, rcNew.left, rcNew.top, Width(rcNew), Height(rcNew), uFlags,
                         false);
    }
    if (!pRecord->IsAlive())
    {
        return bWasVisible;
    }
    if (nCmdShow == SW_HIDE)
    {
        if (hWnd == GetActiveWindow())
        {
            ActivateOtherWindow(record);
        }
        if (GetFocus() == hWnd || IsChild(hWnd, GetFocus()))
        {
            MoveFocusOutOf(record);
        }
        return bWasVisible;
    }
    if (bMinimizing && record.IsTopLevel() && hWnd == GetActiveWindow())
    {
        ActivateOtherWindow(record);
    }
    if (record.m_bNeedSize)
    {
        record.m_bNeedSize = false;
        WPARAM wType = (record.m_dwStyle & WS_MAXIMIZE)   ? SIZE_MAXIMIZED
                       : (record.m_dwStyle & WS_MINIMIZE) ? SIZE_MINIMIZED
                                                          : SIZE_RESTORED;
        RECT client = record.ClientRect();
        SendTo(pRecord, WM_SIZE, wType, MAKELPARAM(client.right, client.bottom));
        if (pRecord->IsAlive())
        {
            SendTo(pRecord, WM_MOVE, 0, MAKELPARAM(record.m_rcClient.left, record.m_rcClient.top));
        }
    }
    return bWasVisible;
}

void ApplyWidgetGeometry(CWindowRecord& record)
{
    QWidget* pWidget = record.m_pWidget;
    if (!pWidget || (record.m_dwStyle & WS_MINIMIZE))
    {
        return;
    }
    QRect geometry = record.WidgetGeometry();
    CApplyingToQt applying;
    if (record.IsTopLevel())
    {
        if (pWidget->geometry() != geometry)
        {
            record.m_pendingQtGeometry.push_back(geometry);
            if (record.m_pendingQtGeometry.size() > 8)
            {
                record.m_pendingQtGeometry.erase(record.m_pendingQtGeometry.begin());
            }
        }
        // Qt keeps the size limits: they must allow the new size before it is set.
        pWidget->setMinimumSize(0, 0);
        pWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        pWidget->setGeometry(geometry);
        ApplySizeConstraints(record);
    }
    else if (pWidget->geometry() != geometry)
    {
        pWidget->setGeometry(geometry);
    }
}

void ApplyWindowFlags(CWindowRecord& record)
{
    QWidget* pWidget = record.m_pWidget;
    if (!pWidget || !record.IsTopLevel())
    {
        return;
    }
    DWORD dwStyle = record.m_dwStyle;
    DWORD dwExStyle = record.m_dwExStyle;
    Qt::WindowFlags flags;
    if (record.HasDesktopFrame())
    {
        if (dwExStyle & WS_EX_TOOLWINDOW)
        {
            flags = Qt::Tool;
        }
        else
        {
            flags = (record.m_pOwner || (dwExStyle & WS_EX_DLGMODALFRAME)) ? Qt::Dialog : Qt::Window;
        }
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (dwStyle & WS_SYSMENU)
        {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (dwStyle & WS_MINIMIZEBOX)
            {
                flags |= Qt::WindowMinimizeButtonHint;
            }
            if (dwStyle & WS_MAXIMIZEBOX)
            {
                flags |= Qt::WindowMaximizeButtonHint;
            }
            if (dwExStyle & WS_EX_CONTEXTHELP)
            {
                flags |= Qt::WindowContextHelpButtonHint;
            }
        }
    }
    else
    {
        // A popup without a caption: no frame, and (owned) kept above its owner like a tool window, without
        // Qt's popup behaviour (which would take the keyboard and close on any click outside).
        flags = ((record.m_pOwner || (dwExStyle & WS_EX_TOOLWINDOW)) ? Qt::Tool : Qt::Window) |
                Qt::FramelessWindowHint;
        // A built-in class may want a kind of its own (a tooltip: never activated); see WindowClassQt.h.
        QVariant kind = pWidget->property(kWindowTypeProperty);
        if (kind.isValid())
        {
            flags = static_cast<Qt::WindowType>(kind.toInt()) | Qt::FramelessWindowHint;
        }
    }
    if (dwExStyle & WS_EX_TOPMOST)
    {
        flags |= Qt::WindowStaysOnTopHint;
    }
    if (dwExStyle & WS_EX_NOACTIVATE)
    {
        flags |= Qt::WindowDoesNotAcceptFocus;
    }
    CApplyingToQt applying;
    if (pWidget->windowFlags() != flags && !IsNativeInput(pWidget))
    {
        bool bVisible = pWidget->isVisible();
        pWidget->setWindowFlags(flags);
        if (bVisible)
        {
            pWidget->show();
        }
    }
    pWidget->winId();
    CWindowRecord* pOwner = record.m_pOwner;
    if (pOwner && pOwner->m_pWidget && pWidget->windowHandle())
    {
        pOwner->m_pWidget->winId();
        pWidget->windowHandle()->setTransientParent(pOwner->m_pWidget->windowHandle());
    }
    else if (pWidget->windowHandle())
    {
        pWidget->windowHandle()->setTransientParent(nullptr);
    }
}

void ApplyWidgetVisibility(CWindowRecord& record)
{
    QWidget* pWidget = record.m_pWidget;
    if (!pWidget || !record.m_bRedraw)
    {
        return;
    }
    bool bShow = (record.m_dwStyle & WS_VISIBLE) != 0;
    CApplyingToQt applying;
    if (record.IsTopLevel())
    {
        Qt::WindowStates state = Qt::WindowNoState;
        if (record.m_dwStyle & WS_MINIMIZE)
        {
            state = Qt::WindowMinimized;
        }
        else if (record.m_dwStyle & WS_MAXIMIZE)
        {
            state = Qt::WindowMaximized;
        }
        if (!bShow)
        {
            pWidget->hide();
            return;
        }
        if (pWidget->windowState() != state)
        {
            pWidget->setWindowState(state);
        }
        if (!pWidget->isVisible())
        {
            pWidget->show();
        }
    }
    else
    {
        pWidget->setVisible(bShow);
    }
}

void OnDesktopGeometryChanged(const WindowPtr& pRecord)
{
    CWindowRecord& record = *pRecord;
    QWidget* pWidget = record.m_pWidget;
    if (!pWidget || !record.IsTopLevel() || !record.IsAlive() || IsApplyingToQt())
    {
        return;
    }
    // The desktop may report a maximised window's new size before its new state: the state goes first, so
    // that the window remembers where it was.
    OnDesktopStateChanged(pRecord);
    if (!record.IsAlive() || (record.m_dwStyle & WS_MINIMIZE))
    {
        return;
    }
    QRect geometry = pWidget->geometry();
    auto pending = std::find(record.m_pendingQtGeometry.begin(), record.m_pendingQtGeometry.end(), geometry);
    if (pending != record.m_pendingQtGeometry.end())
    {
        record.m_pendingQtGeometry.erase(record.m_pendingQtGeometry.begin(), pending + 1);
        return;
    }
    if (geometry == record.WidgetGeometry())
    {
        return;
    }
    RECT rcWindow;
    if (record.HasDesktopFrame())
    {
        RECT rcClient = ToRect(geometry);
        rcWindow = {rcClient.left - (record.m_rcClient.left - record.m_rcWindow.left),
                    rcClient.top - (record.m_rcClient.top - record.m_rcWindow.top),
                    rcClient.right + (record.m_rcWindow.right - record.m_rcClient.right),
                    rcClient.bottom + (record.m_rcWindow.bottom - record.m_rcClient.bottom)};
    }
    else
    {
        rcWindow = ToRect(geometry);
    }
    SetWindowPosImpl(pRecord, nullptr, rcWindow.left, rcWindow.top, Width(rcWindow), Height(rcWindow),
                     SWP_NOZORDER | SWP_NOACTIVATE, true);
    // A handler that refused the size (WM_WINDOWPOSCHANGING, WM_GETMINMAXINFO) has the last word.
    if (record.IsAlive() && record.WidgetGeometry() != geometry)
    {
        ApplyWidgetGeometry(record);
    }
}

void FollowAdoptedWidget(CWindowRecord& record)
{
    QWidget* pWidget = record.m_pWidget;
    if (!pWidget)
    {
        return;
    }
    RECT rect = ToRect(pWidget->geometry());
    if (record.HasDesktopFrame())
    {
        RECT insets{record.m_rcClient.left - record.m_rcWindow.left,
                    record.m_rcClient.top - record.m_rcWindow.top,
                    record.m_rcWindow.right - record.m_rcClient.right,
                    record.m_rcWindow.bottom - record.m_rcClient.bottom};
        record.m_rcClient = rect;
        record.m_rcWindow = {rect.left - insets.left, rect.top - insets.top, rect.right + insets.right,
                             rect.bottom + insets.bottom};
        return;
    }
    if (record.m_pParent && record.m_pParent->m_pWidget)
    {
        // Qt may have put the widget into widgets of its own inside the parent window's widget.
        QPoint origin =
            pWidget->mapTo(record.m_pParent->m_pWidget, QPoint(0, 0)) - record.m_pParent->ClientOffset();
        rect = {origin.x(), origin.y(), origin.x() + pWidget->width(), origin.y() + pWidget->height()};
    }
    record.m_rcWindow = record.m_rcClient = rect;
}

void OnDesktopStateChanged(const WindowPtr& pRecord)
{
    CWindowRecord& record = *pRecord;
    QWidget* pWidget = record.m_pWidget;
    if (!pWidget || !record.IsTopLevel() || !record.IsAlive() || IsApplyingToQt())
    {
        return;
    }
    // The window's state as the desktop has it now; the widget hears of it later.
    Qt::WindowStates state =
        pWidget->windowHandle() ? pWidget->windowHandle()->windowStates() : pWidget->windowState();
    bool bQtMinimized = state & Qt::WindowMinimized;
    bool bQtMaximized = state & Qt::WindowMaximized;
    bool bMinimized = record.m_dwStyle & WS_MINIMIZE;
    bool bMaximized = record.m_dwStyle & WS_MAXIMIZE;
    if (bQtMinimized == bMinimized && (bQtMinimized || bQtMaximized == bMaximized))
    {
        return;
    }
    int nCmd = bQtMinimized ? SW_MINIMIZE : bQtMaximized ? SW_MAXIMIZE : SW_RESTORE;
    RECT rcNew;
    UINT uFlags = MinMaximize(pRecord, nCmd, rcNew) | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPosImpl(pRecord, nullptr, rcNew.left, rcNew.top, Width(rcNew), Height(rcNew), uFlags, true);
    if (record.IsAlive() && !bQtMinimized && !bQtMaximized)
    {
        ApplyWidgetGeometry(record);
    }
}
} // namespace orvelle::user

using namespace orvelle::user;

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord || !lpRect)
    {
        return FALSE;
    }
    *lpRect = pRecord->ClientRect();
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord || !lpRect)
    {
        return FALSE;
    }
    *lpRect = pRecord->m_rcWindow;
    if (pRecord->m_pParent)
    {
        POINT origin = ClientOriginOnScreen(*pRecord->m_pParent);
        *lpRect = {lpRect->left + origin.x, lpRect->top + origin.y, lpRect->right + origin.x,
                   lpRect->bottom + origin.y};
    }
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord || !lpPoint)
    {
        return FALSE;
    }
    POINT origin = ClientOriginOnScreen(*pRecord);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, POINT* lpPoint)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord || !lpPoint)
    {
        return FALSE;
    }
    POINT origin = ClientOriginOnScreen(*pRecord);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, POINT* lpPoints, UINT cPoints)
{
    POINT from{0, 0};
    POINT to{0, 0};
    if (hWndFrom)
    {
        WindowPtr pFrom = CheckWindow(hWndFrom);
        if (!pFrom)
        {
            return 0;
        }
        from = ClientOriginOnScreen(*pFrom);
    }
    if (hWndTo)
    {
        WindowPtr pTo = CheckWindow(hWndTo);
        if (!pTo)
        {
            return 0;
        }
        to = ClientOriginOnScreen(*pTo);
    }
    int dx = from.x - to.x;
    int dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i)
    {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT Point)
{
    for (CWindowRecord* pTop : TopLevelWindows())
    {
        const RECT& rc = pTop->m_rcWindow;
        if ((pTop->m_dwStyle & WS_VISIBLE) && !(pTop->m_dwStyle & WS_MINIMIZE) && Point.x >= rc.left &&
            Point.x < rc.right && Point.y >= rc.top && Point.y < rc.bottom)
        {
            CWindowRecord* pHit = DeepestAt(pTop, Point);
            // Windows that call themselves transparent to the pointer (static text) let their parent have it.
            while (pHit->m_pParent)
            {
                WindowPtr pHitRecord = FindWindowRecord(pHit->m_hWnd);
                if (SendTo(pHitRecord, WM_NCHITTEST, 0, MAKELPARAM(Point.x, Point.y)) != HTTRANSPARENT)
                {
                    break;
                }
                pHit = pHit->m_pParent;
            }
            return pHit->m_hWnd;
        }
    }
    return nullptr;
}

HWND ChildWindowFromPointEx(HWND hWndParent, POINT pt, UINT flags)
{
    WindowPtr pParent = CheckWindow(hWndParent);
    if (!pParent)
    {
        return nullptr;
    }
    RECT client = pParent->ClientRect();
    if (pt.x < client.left || pt.x >= client.right || pt.y < client.top || pt.y >= client.bottom)
    {
        return nullptr;
    }
    for (CWindowRecord* pChild : pParent->m_children)
    {
        if (((flags & CWP_SKIPINVISIBLE) && !(pChild->m_dwStyle & WS_VISIBLE)) ||
            ((flags & CWP_SKIPDISABLED) && (pChild->m_dwStyle & WS_DISABLED)) ||
            ((flags & CWP_SKIPTRANSPARENT) && (pChild->m_dwExStyle & WS_EX_TRANSPARENT)))
        {
            continue;
        }
        const RECT& rc = pChild->m_rcWindow;
        if (pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom)
        {
            return pChild->m_hWnd;
        }
    }
    return hWndParent;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point)
{
    return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle)
{
    if (!lpRect)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT insets = NonClientInsets(dwStyle, dwExStyle, false);
    lpRect->left -= insets.left;
    lpRect->top -= insets.top;
    lpRect->right += insets.right;
    lpRect->bottom += insets.bottom;
    if (bMenu && !(dwStyle & WS_CHILD))
    {
        lpRect->top -= GetSystemMetrics(SM_CYMENU);
    }
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu)
{
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    return SetWindowPosOf(pRecord, hWndInsertAfter, X, Y, cx, cy, uFlags);
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hWnd)
{
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    return ShowWindowOf(pRecord, nCmdShow);
}

BOOL IsWindowVisible(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    return pRecord && IsVisibleOnScreen(*pRecord);
}

BOOL IsIconic(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    return pRecord && (pRecord->m_dwStyle & WS_MINIMIZE) != 0;
}

BOOL IsZoomed(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    return pRecord && (pRecord->m_dwStyle & WS_MAXIMIZE) != 0;
}
