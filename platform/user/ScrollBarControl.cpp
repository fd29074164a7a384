// The "ScrollBar" control over a QScrollBar, and the size box over a widget that draws the style's size grip.
// Qt would move the scroll bar itself; here every action becomes the WM_HSCROLL or WM_VSCROLL Windows sends,
// and the bar goes back to the position the parent set (the thumb follows the mouse while it is dragged).
#include "platform/user/ScrollBarControl.h"

#include "platform/gdi/SystemMetrics.h"
#include "platform/user/ControlKitQt.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/win/WinError.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSizeGrip>

#include <algorithm>
#include <map>

namespace orvelle::user
{
namespace
{
struct ScrollValues
{
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

class CScrollBarState : public CControlState
{
public:
    ScrollValues m_values;
    bool m_bScrolling = false; // an action since the button or key went down: SB_ENDSCROLL follows
    bool m_bReleased = false;  // the thumb was let go and SB_THUMBPOSITION told
    int m_nSyncing = 0;
    // A size box being dragged: where the pointer and the window started (screen coordinates).
    bool m_bSizing = false;
    POINT m_ptStart{};
    RECT m_rcStart{};
};

CScrollBarState* StateOf(HWND hWnd)
{
    return ControlState<CScrollBarState>(hWnd);
}

DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE));
}

bool IsSizeBox(DWORD dwStyle)
{
    return (dwStyle & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}

// Windows' checks: the page no larger than the range, the position within what the page leaves.
void Normalise(ScrollValues& values)
{
    if (values.nMax < values.nMin)
    {
        values.nMax = values.nMin;
    }
    auto nRange = static_cast<UINT>(values.nMax - values.nMin + 1);
    values.nPage = std::min(values.nPage, nRange);
    int nTop = values.nMax - std::max(static_cast<int>(values.nPage) - 1, 0);
    values.nPos = std::clamp(values.nPos, values.nMin, std::max(values.nMin, nTop));
}

void ApplyInfo(ScrollValues& values, const SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE)
    {
        values.nMin = info.nMin;
        values.nMax = info.nMax;
    }
    if (info.fMask & SIF_PAGE)
    {
        values.nPage = info.nPage;
    }
    if (info.fMask & SIF_POS)
    {
        values.nPos = info.nPos;
    }
    Normalise(values);
}

void FillInfo(const ScrollValues& values, SCROLLINFO& info)
{
    if (info.fMask & SIF_RANGE)
    {
        info.nMin = values.nMin;
        info.nMax = values.nMax;
    }
    if (info.fMask & SIF_PAGE)
    {
        info.nPage = values.nPage;
    }
    if (info.fMask & SIF_POS)
    {
        info.nPos = values.nPos;
    }
    if (info.fMask & SIF_TRACKPOS)
    {
        info.nTrackPos = values.nTrackPos;
    }
}

// The values of windows' own scroll bars (SB_HORZ, SB_VERT).
std::map<std::pair<HWND, int>, ScrollValues>& WindowBars()
{
    static std::map<std::pair<HWND, int>, ScrollValues> s_bars;
    return s_bars;
}

QScrollBar* BarOf(HWND hWnd)
{
    return dynamic_cast<QScrollBar*>(WidgetOf(hWnd));
}

// The widget shows the values: Qt's maximum is the highest top of the page.
void Show(HWND hWnd)
{
    CScrollBarState* pState = StateOf(hWnd);
    QScrollBar* pBar = BarOf(hWnd);
    if (!pState || !pBar)
    {
        return;
    }
    const ScrollValues& values = pState->m_values;
    ++pState->m_nSyncing;
    int nTop = values.nPage ? std::max(values.nMin, values.nMax - static_cast<int>(values.nPage) + 1) : values.nMax;
    pBar->setRange(values.nMin, nTop);
    pBar->setPageStep(static_cast<int>(values.nPage));
    if (!pBar->isSliderDown())
    {
        pBar->setValue(values.nPos);
        pBar->setSliderPosition(values.nPos);
    }
    --pState->m_nSyncing;
}

UINT CodeOf(int nAction, bool bDown)
{
    switch (nAction)
    {
        case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
        case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
        case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
        case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
        case QAbstractSlider::SliderToMinimum: return SB_TOP;
        case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
        case QAbstractSlider::SliderMove: return bDown ? SB_THUMBTRACK : SB_THUMBPOSITION;
        default: return SB_ENDSCROLL;
    }
}

void SendScroll(HWND hWnd, UINT nCode, int nPos)
{
    HWND hParent = GetParent(hWnd);
    if (!hParent)
    {
        return;
    }
    UINT nMsg = (StyleOf(hWnd) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(hParent, nMsg, MAKEWPARAM(nCode, static_cast<WORD>(nPos)), reinterpret_cast<LPARAM>(hWnd));
}

// What the user does to the bar becomes the parent's message; the bar then shows the parent's position again.
void OnAction(HWND hWnd, int nAction)
{
    CScrollBarState* pState = StateOf(hWnd);
    QScrollBar* pBar = BarOf(hWnd);
    if (!pState || !pBar || pState->m_nSyncing)
    {
        return;
    }
    bool bDown = pBar->isSliderDown();
    if (nAction == QAbstractSlider::SliderMove && !bDown && pState->m_bReleased)
    {
        // The thumb's release, told already: the bar goes back to the parent's position.
        pState->m_bReleased = false;
        pBar->setSliderPosition(pState->m_values.nPos);
        return;
    }
    UINT nCode = CodeOf(nAction, bDown);
    int nPos = 0;
    if (nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION)
    {
        nPos = pBar->sliderPosition();
        pState->m_values.nTrackPos = nPos;
    }
    pState->m_bScrolling = true;
    SendScroll(hWnd, nCode, nPos);
    pState = StateOf(hWnd);
    if (pState && (pBar = BarOf(hWnd)) != nullptr && nCode != SB_THUMBTRACK)
    {
        pBar->setSliderPosition(pState->m_values.nPos);
    }
}

// The thumb is dragged: SB_THUMBTRACK as it moves, SB_THUMBPOSITION where it is let go.
void OnThumb(HWND hWnd, UINT nCode, int nPos)
{
    CScrollBarState* pState = StateOf(hWnd);
    if (!pState || pState->m_nSyncing)
    {
        return;
    }
    pState->m_values.nTrackPos = nPos;
    pState->m_bScrolling = true;
    pState->m_bReleased = nCode == SB_THUMBPOSITION;
    SendScroll(hWnd, nCode, nPos);
    if (nCode == SB_THUMBPOSITION && (pState = StateOf(hWnd)) != nullptr)
    {
        if (QScrollBar* pBar = BarOf(hWnd))
        {
            pBar->setSliderPosition(pState->m_values.nPos);
        }
    }
}

void EndScroll(HWND hWnd)
{
    CScrollBarState* pState = StateOf(hWnd);
    if (pState && pState->m_bScrolling)
    {
        pState->m_bScrolling = false;
        SendScroll(hWnd, SB_ENDSCROLL, 0);
        if ((pState = StateOf(hWnd)))
        {
            Show(hWnd);
        }
    }
}

// A size box or a scroll bar of the default width goes where its alignment style puts it.
void Place(HWND hWnd, const CREATESTRUCTW& cs)
{
    DWORD dwStyle = static_cast<DWORD>(cs.style);
    int cxBox = GetSystemMetrics(SM_CXVSCROLL);
    int cyBox = GetSystemMetrics(SM_CYHSCROLL);
    int x = cs.x;
    int y = cs.y;
    int cx = cs.cx;
    int cy = cs.cy;
    if (IsSizeBox(dwStyle))
    {
        if (dwStyle & SBS_SIZEBOXBOTTOMRIGHTALIGN)
        {
            x = cs.x + cs.cx - cxBox;
            y = cs.y + cs.cy - cyBox;
            cx = cxBox;
            cy = cyBox;
        }
        else if (dwStyle & SBS_SIZEBOXTOPLEFTALIGN)
        {
            cx = cxBox;
            cy = cyBox;
        }
    }
    else if (dwStyle & SBS_VERT)
    {
        if (dwStyle & SBS_RIGHTALIGN)
        {
            x = cs.x + cs.cx - cxBox;
            cx = cxBox;
        }
        else if (dwStyle & SBS_LEFTALIGN)
        {
            cx = cxBox;
        }
    }
    else if (dwStyle & SBS_BOTTOMALIGN)
    {
        y = cs.y + cs.cy - cyBox;
        cy = cyBox;
    }
    else if (dwStyle & SBS_TOPALIGN)
    {
        cy = cyBox;
    }
    if (x != cs.x || y != cs.y || cx != cs.cx || cy != cs.cy)
    {
        MoveWindow(hWnd, x, y, cx, cy, FALSE);
    }
}

// ---- The size box ----

class CSizeBoxWidget : public QWidget
{
public:
    explicit CSizeBoxWidget(QWidget* pParent) : QWidget(pParent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        CWindowRecord* pRecord = WindowBoundTo(this);
        if (!pRecord || !pRecord->IsAlive())
        {
            return;
        }
        HWND hWnd = pRecord->m_hWnd;
        ValidateControl(hWnd);
        QPainter painter(this);
        COLORREF crFace = GetSysColor(COLOR_3DFACE);
        painter.fillRect(rect(), QColor(GetRValue(crFace), GetGValue(crFace), GetBValue(crFace)));
        if (pRecord->m_dwStyle & SBS_SIZEGRIP)
        {
            QStyleOptionSizeGrip option;
            option.initFrom(this);
            option.corner = Qt::BottomRightCorner;
            style()->drawControl(QStyle::CE_SizeGrip, &option, &painter, this);
        }
    }
};

LRESULT OnSizeBoxDown(HWND hWnd)
{
    CScrollBarState* pState = StateOf(hWnd);
    HWND hTop = GetAncestor(hWnd, GA_ROOT);
    if (!pState || !hTop || hTop == hWnd)
    {
        return 0;
    }
    GetCursorPos(&pState->m_ptStart);
    GetWindowRect(hTop, &pState->m_rcStart);
    pState->m_bSizing = true;
    SetCapture(hWnd);
    SendMessageW(hTop, WM_ENTERSIZEMOVE, 0, 0);
    return 0;
}

LRESULT OnSizeBoxMove(HWND hWnd)
{
    CScrollBarState* pState = StateOf(hWnd);
    HWND hTop = GetAncestor(hWnd, GA_ROOT);
    if (!pState || !pState->m_bSizing || !hTop)
    {
        return 0;
    }
    POINT pt;
    GetCursorPos(&pt);
    RECT rect = pState->m_rcStart;
    rect.right += pt.x - pState->m_ptStart.x;
    rect.bottom += pt.y - pState->m_ptStart.y;
    // The window may correct the rectangle; its minimum and maximum sizes apply as the window moves.
    SendMessageW(hTop, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&rect));
    if (IsWindow(hTop))
    {
        SetWindowPos(hTop, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

LRESULT OnSizeBoxUp(HWND hWnd)
{
    CScrollBarState* pState = StateOf(hWnd);
    if (pState && pState->m_bSizing)
    {
        OnSizeBoxMove(hWnd);
        if ((pState = StateOf(hWnd)) && pState->m_bSizing)
        {
            pState->m_bSizing = false;
            ReleaseCapture();
            if (HWND hTop = GetAncestor(hWnd, GA_ROOT))
            {
                SendMessageW(hTop, WM_EXITSIZEMOVE, 0, 0);
            }
        }
    }
    return 0;
}

LRESULT OnCaptureChanged(HWND hWnd)
{
    CScrollBarState* pState = StateOf(hWnd);
    if (pState && pState->m_bSizing)
    {
        pState->m_bSizing = false;
        if (HWND hTop = GetAncestor(hWnd, GA_ROOT))
        {
            SendMessageW(hTop, WM_EXITSIZEMOVE, 0, 0);
        }
    }
    return 0;
}

// ---- The messages ----

LRESULT OnNcCreate(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    SetControlState(hWnd, std::make_unique<CScrollBarState>());
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

LRESULT OnCreate(HWND hWnd, LPARAM lParam)
{
    if (const auto* pCreate = reinterpret_cast<const CREATESTRUCTW*>(lParam))
    {
        Place(hWnd, *pCreate);
    }
    Show(hWnd);
    return 0;
}

LRESULT OnSetScrollInfo(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CScrollBarState* pState = StateOf(hWnd);
    const auto* pInfo = reinterpret_cast<const SCROLLINFO*>(lParam);
    if (!pState || !pInfo)
    {
        return 0;
    }
    ApplyInfo(pState->m_values, *pInfo);
    Show(hWnd);
    if (wParam)
    {
        if (QWidget* pWidget = WidgetOf(hWnd))
        {
            pWidget->update();
        }
    }
    return pState->m_values.nPos;
}

LRESULT OnGetScrollInfo(HWND hWnd, LPARAM lParam)
{
    CScrollBarState* pState = StateOf(hWnd);
    auto* pInfo = reinterpret_cast<SCROLLINFO*>(lParam);
    if (!pState || !pInfo)
    {
        return FALSE;
    }
    FillInfo(pState->m_values, *pInfo);
    return TRUE;
}

LRESULT OnSetPos(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CScrollBarState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    int nOld = pState->m_values.nPos;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
    OnSetScrollInfo(hWnd, lParam, reinterpret_cast<LPARAM>(&info));
    return nOld;
}

LRESULT OnSetRange(HWND hWnd, WPARAM wParam, LPARAM lParam, bool bRedraw)
{
    CScrollBarState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    int nOld = pState->m_values.nPos;
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
    OnSetScrollInfo(hWnd, bRedraw, reinterpret_cast<LPARAM>(&info));
    return nOld;
}

LRESULT OnGetRange(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CScrollBarState* pState = StateOf(hWnd);
    if (pState && wParam)
    {
        *reinterpret_cast<int*>(wParam) = pState->m_values.nMin;
    }
    if (pState && lParam)
    {
        *reinterpret_cast<int*>(lParam) = pState->m_values.nMax;
    }
    return 0;
}

LRESULT OnButtonDown(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (IsSizeBox(StyleOf(hWnd)))
    {
        return OnSizeBoxDown(hWnd);
    }
    if ((StyleOf(hWnd) & WS_TABSTOP) && GetFocus() != hWnd)
    {
        SetFocus(hWnd);
    }
    return IsWindow(hWnd) ? DefControlProc(hWnd, nMsg, wParam, lParam) : 0;
}

LRESULT OnButtonUp(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (IsSizeBox(StyleOf(hWnd)))
    {
        return OnSizeBoxUp(hWnd);
    }
    LRESULT nResult = DefControlProc(hWnd, nMsg, wParam, lParam);
    EndScroll(hWnd);
    return nResult;
}

LRESULT OnSetCursor(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (IsSizeBox(StyleOf(hWnd)) && LOWORD(lParam) == HTCLIENT)
    {
        SetCursor(LoadCursorW(nullptr, IDC_SIZENWSE));
        return TRUE;
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK ScrollBarWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    bool bSizeBox = IsSizeBox(StyleOf(hWnd));
    switch (nMsg)
    {
        case WM_NCCREATE: return OnNcCreate(hWnd, nMsg, wParam, lParam);
        case WM_CREATE: return OnCreate(hWnd, lParam);
        case WM_GETDLGCODE: return bSizeBox ? 0 : DLGC_WANTARROWS;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return OnButtonDown(hWnd, nMsg, wParam, lParam);
        case WM_LBUTTONUP: return OnButtonUp(hWnd, nMsg, wParam, lParam);
        case WM_MOUSEMOVE: return bSizeBox ? OnSizeBoxMove(hWnd) : DefControlProc(hWnd, nMsg, wParam, lParam);
        case WM_CAPTURECHANGED: return OnCaptureChanged(hWnd);
        case WM_SETCURSOR: return OnSetCursor(hWnd, nMsg, wParam, lParam);
        case WM_KEYUP:
        {
            LRESULT nResult = bSizeBox ? 0 : DefControlProc(hWnd, nMsg, wParam, lParam);
            EndScroll(hWnd);
            return nResult;
        }
        case WM_PAINT: return PaintControlNow(hWnd);
        case WM_ERASEBKGND: return 1;
        case SBM_SETSCROLLINFO: return OnSetScrollInfo(hWnd, wParam, lParam);
        case SBM_GETSCROLLINFO: return OnGetScrollInfo(hWnd, lParam);
        case SBM_SETPOS: return OnSetPos(hWnd, wParam, lParam);
        case SBM_GETPOS: return StateOf(hWnd) ? StateOf(hWnd)->m_values.nPos : 0;
        case SBM_SETRANGE: return OnSetRange(hWnd, wParam, lParam, false);
        case SBM_SETRANGEREDRAW: return OnSetRange(hWnd, wParam, lParam, true);
        case SBM_GETRANGE: return OnGetRange(hWnd, wParam, lParam);
        case SBM_ENABLE_ARROWS:
            if (QWidget* pWidget = WidgetOf(hWnd))
            {
                pWidget->setEnabled(wParam != ESB_DISABLE_BOTH && !(StyleOf(hWnd) & WS_DISABLED));
            }
            return TRUE;
        default: return DefControlProc(hWnd, nMsg, wParam, lParam);
    }
}

QWidget* CreateScrollBarWidget(CWindowRecord& record, QWidget* pParent)
{
    QWidget* pWidget;
    if (IsSizeBox(record.m_dwStyle))
    {
        pWidget = new CSizeBoxWidget(pParent);
    }
    else
    {
        auto* pBar = new QScrollBar((record.m_dwStyle & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, pParent);
        // The value moves when the parent says so; while the thumb is dragged only the thumb moves.
        pBar->setTracking(false);
        pBar->setSingleStep(1);
        HWND hWnd = record.m_hWnd;
        QObject::connect(pBar, &QAbstractSlider::actionTriggered, pBar, [hWnd](int nAction) { OnAction(hWnd, nAction); });
        QObject::connect(pBar, &QAbstractSlider::sliderMoved, pBar,
                         [hWnd](int nPos) { OnThumb(hWnd, SB_THUMBTRACK, nPos); });
        QObject::connect(pBar, &QAbstractSlider::sliderReleased, pBar,
                         [hWnd, pBar] { OnThumb(hWnd, SB_THUMBPOSITION, pBar->sliderPosition()); });
        pWidget = pBar;
    }
    PrepareControlWidget(pWidget, record);
    return pWidget;
}

const CBuiltinClassRegistration s_scrollBarClass({u"ScrollBar", CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW,
                                                  ScrollBarWndProc, static_cast<int>(sizeof(void*)), IDC_ARROW,
                                                  nullptr, CreateScrollBarWidget});

// A window's own bar, or nullptr (with the error set) for a window that is gone or a bar it has not.
ScrollValues* WindowBar(HWND hWnd, int nBar)
{
    if (!IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (nBar != SB_HORZ && nBar != SB_VERT)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Windows' own scroll bars start with the range 0 to 100.
    auto [it, bNew] = WindowBars().try_emplace({hWnd, nBar});
    if (bNew)
    {
        it->second.nMax = 100;
    }
    return &it->second;
}
} // namespace
} // namespace orvelle::user

using namespace orvelle::user;

int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw)
{
    if (!lpsi)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (nBar == SB_CTL)
    {
        return static_cast<int>(SendMessageW(hWnd, SBM_SETSCROLLINFO, bRedraw, reinterpret_cast<LPARAM>(lpsi)));
    }
    ScrollValues* pValues = WindowBar(hWnd, nBar);
    if (!pValues)
    {
        return 0;
    }
    ApplyInfo(*pValues, *lpsi);
    return pValues->nPos;
}

BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi)
{
    if (!lpsi)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (nBar == SB_CTL)
    {
        return static_cast<BOOL>(SendMessageW(hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
    }
    ScrollValues* pValues = WindowBar(hWnd, nBar);
    if (!pValues)
    {
        return FALSE;
    }
    FillInfo(*pValues, *lpsi);
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hWnd, nBar, &info))
    {
        return 0;
    }
    int nOld = info.nPos;
    info.nPos = nPos;
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return nOld;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hWnd, nBar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    if (nBar != SB_CTL && !WindowBar(hWnd, nBar))
    {
        return FALSE;
    }
    if (nBar == SB_CTL && !IsWindow(hWnd))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!lpMinPos || !lpMaxPos || !GetScrollInfo(hWnd, nBar, &info))
    {
        return FALSE;
    }
    *lpMinPos = info.nMin;
    *lpMaxPos = info.nMax;
    return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows)
{
    if (wSBflags == SB_CTL)
    {
        return static_cast<BOOL>(SendMessageW(hWnd, SBM_ENABLE_ARROWS, wArrows, 0));
    }
    return WindowBar(hWnd, static_cast<int>(wSBflags == SB_BOTH ? SB_HORZ : wSBflags)) != nullptr;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    if (wBar == SB_CTL)
    {
        return ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE), TRUE;
    }
    return WindowBar(hWnd, wBar == SB_BOTH ? SB_HORZ : wBar) != nullptr;
}
