// The tab control over a QTabBar that shows the tabs, in a widget that draws the frame of the display area
// under them. The user's clicks and keys reach the window procedure as messages and are answered here (the
// bar never changes its tab by itself), so that the parent is asked with TCN_SELCHANGING before the change.
#include "platform/comctl/TabControl.h"

#include "platform/user/ControlKitQt.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

#include <vector>

namespace orvelle::comctl
{
namespace
{
using namespace orvelle::user;

// Where the first tab starts, and how far the display area lies inside the frame, as on Windows.
const int kTabIndent = 2;
const int kDisplayInset = 4;

#pragma pack(push, 1)
// Packed to one byte, so that flags follows the two-byte key code without padding. The parent
// reads the structure through the WM_NOTIFY pointer and must see the same layout.
struct NMTCKEYDOWN
{
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
#pragma pack(pop)

// What the control knows apart from its widget. m_nSelected decides which tab is chosen and
// ShowSelection carries it over to the bar; -1 means none.
class CTabState : public CControlState
{
public:
    HFONT m_hFont = nullptr;
    int m_nSelected = -1;
    // One value for each tab of the bar, at the same index. Inserting or deleting a tab must
    // change both, or OnGetItem would return another tab's value.
    std::vector<LPARAM> m_params;
};

class CTabWidget : public QWidget
{
public:
    explicit CTabWidget(QWidget* pParent) : QWidget(pParent), m_pBar(new QTabBar(this))
    {
        // The bar draws no base line of its own because paintEvent draws the whole frame,
        // including the edge under the tabs.
        m_pBar->setDrawBase(false);
        m_pBar->setExpanding(false);
        m_pBar->setElideMode(Qt::ElideNone);
        m_pBar->setFocusPolicy(Qt::NoFocus);
        m_pBar->setMouseTracking(true);
        setFocusProxy(m_pBar);
        setMouseTracking(true);
        setAutoFillBackground(true);
    }

    QTabBar* Bar() const { return m_pBar; }

    // An empty bar has no tab to measure, so the height is then estimated from the font and the
    // style's tab padding.
    int BarHeight() const
    {
        if (m_pBar->count() > 0)
        {
            return m_pBar->sizeHint().height();
        }
        return fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this);
    }

    // The frame's rectangle: under the tabs, which overlap its top edge.
    QRect PaneRect() const
    {
        // With a bar 24 pixels high and an overlap of 2, the frame starts at 22 and the tabs cover
        // its top edge. Both limits at 0 keep a very small control from getting a negative
        // rectangle.
        const int nTop =
            std::max(0, BarHeight() - style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this));
        return QRect(0, nTop, width(), std::max(0, height() - nTop));
    }

    // Must run after each change that can alter the size of the tabs (text, font, count), since
    // the frame's position follows from the bar's height. In a width of 300 the bar takes 296,
    // starting at 2.
    void LayOut()
    {
        m_pBar->setGeometry(kTabIndent, 0, std::max(0, width() - 2 * kTabIndent), BarHeight());
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { LayOut(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        option.rect = PaneRect();
        option.shape = QTabBar::RoundedNorth;
        option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        option.tabBarSize = m_pBar->sizeHint();
        option.tabBarRect = m_pBar->geometry();
        if (m_pBar->currentIndex() >= 0)
        {
            // tabRect counts from the bar's corner, while the frame is drawn in the widget's
            // coordinates.
            option.selectedTabRect = m_pBar->tabRect(m_pBar->currentIndex()).translated(m_pBar->pos());
        }
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
    }

private:
    QTabBar* m_pBar;
};

CTabState* StateOf(HWND hWnd)
{
    return ControlState<CTabState>(hWnd);
}

// Null when the window has no widget or one of another type, which is why the handlers test the
// result.
CTabWidget* WidgetOfTab(HWND hWnd)
{
    return dynamic_cast<CTabWidget*>(WidgetOf(hWnd));
}

// The bar holds the number of tabs. Without a widget it is 0, so index checks against it refuse
// every index.
int Count(HWND hWnd)
{
    CTabWidget* pWidget = WidgetOfTab(hWnd);
    return pWidget ? pWidget->Bar()->count() : 0;
}

// Sends synchronously, so the header can live on the stack. The parent may do anything meanwhile,
// even destroy this window; a caller that goes on afterwards has to check again.
LRESULT Notify(HWND hWnd, UINT nCode)
{
    NMHDR header{hWnd, static_cast<UINT_PTR>(GetDlgCtrlID(hWnd)), nCode};
    return SendMessageW(GetParent(hWnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void ShowSelection(HWND hWnd)
{
    CTabWidget* pWidget = WidgetOfTab(hWnd);
    CTabState* pState = StateOf(hWnd);
    if (!pWidget || !pState)
    {
        return;
    }
    // Keeps the bar from emitting currentChanged for a change that comes from the control's own
    // state.
    QSignalBlocker blocker(pWidget->Bar());
    if (pState->m_nSelected >= 0)
    {
        pWidget->Bar()->setCurrentIndex(pState->m_nSelected);
    }
    // Needed without a selection too, as a tab may just have been added or removed.
    pWidget->LayOut();
}

// The user chose tab nIndex: the parent may refuse, and hears of the change.
void ChooseByUser(HWND hWnd, int nIndex)
{
    CTabState* pState = StateOf(hWnd);
    // Choosing the tab that is already chosen sends no notification. Out-of-range indexes end here
    // too, so callers may pass the result of a failed hit test or a step past either end.
    if (!pState || nIndex < 0 || nIndex >= Count(hWnd) || nIndex == pState->m_nSelected)
    {
        return;
    }
    // Any nonzero answer refuses the change and leaves the selection as it was.
    if (Notify(hWnd, TCN_SELCHANGING) != 0 || !IsWindow(hWnd))
    {
        return;
    }
    // While being asked, the parent may have deleted tabs or the state may be gone, so both are
    // looked up anew instead of relying on the earlier check.
    if ((pState = StateOf(hWnd)) == nullptr || nIndex >= Count(hWnd))
    {
        return;
    }
    // Stored and shown before TCN_SELCHANGE, so a parent that answers it with TCM_GETCURSEL gets
    // the new tab.
    pState->m_nSelected = nIndex;
    ShowSelection(hWnd);
    Notify(hWnd, TCN_SELCHANGE);
}

// Takes a point in the control's client area and moves it into the bar's coordinates: with the bar
// at 2, x = 10 becomes 8. Gives -1 where there is no tab.
int HitTest(HWND hWnd, POINT pt)
{
    CTabWidget* pWidget = WidgetOfTab(hWnd);
    return pWidget ? pWidget->Bar()->tabAt(QPoint(pt.x, pt.y) - pWidget->Bar()->pos()) : -1;
}

LRESULT OnNcCreate(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Created with the window's first messages, so that later handlers find it; a message arriving
    // earlier gets null from StateOf and is answered with a default.
    SetControlState(hWnd, std::make_unique<CTabState>());
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

LRESULT OnButtonDown(HWND hWnd, LPARAM lParam)
{
    if (GetWindowLongW(hWnd, GWL_STYLE) & TCS_FOCUSONBUTTONDOWN)
    {
        SetFocus(hWnd);
    }
    ChooseByUser(hWnd, HitTest(hWnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
    return 0;
}

// The parent hears of each key first, and its answer is not used. Only then do the arrows, Home
// and End move the selection, through the same path as a click.
LRESULT OnKeyDown(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    NMTCKEYDOWN key{{hWnd, static_cast<UINT_PTR>(GetDlgCtrlID(hWnd)), TCN_KEYDOWN},
                    static_cast<WORD>(wParam),
                    static_cast<UINT>(lParam)};
    SendMessageW(GetParent(hWnd), WM_NOTIFY, key.hdr.idFrom, reinterpret_cast<LPARAM>(&key));
    CTabState* pState = IsWindow(hWnd) ? StateOf(hWnd) : nullptr;
    if (!pState)
    {
        return 0;
    }
    // Counted after the notification, during which the parent may have changed the tabs. With no
    // tabs this is -1, which ChooseByUser refuses.
    const int nLast = Count(hWnd) - 1;
    switch (wParam)
    {
        case VK_LEFT:
        // There is no wrapping: from tab 0 this asks for -1 and nothing happens. With none chosen,
        // the right arrow goes from -1 to tab 0.
        case VK_UP: ChooseByUser(hWnd, pState->m_nSelected - 1); break;
        case VK_RIGHT:
        case VK_DOWN: ChooseByUser(hWnd, pState->m_nSelected + 1); break;
        case VK_HOME: ChooseByUser(hWnd, 0); break;
        case VK_END: ChooseByUser(hWnd, nLast); break;
        default: break;
    }
    return 0;
}

LRESULT OnInsertItem(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    auto* pItem = reinterpret_cast<const TCITEMW*>(lParam);
    CTabWidget* pWidget = WidgetOfTab(hWnd);
    CTabState* pState = StateOf(hWnd);
    if (!pItem || !pWidget || !pState || static_cast<int>(wParam) < 0)
    {
        return -1;
    }
    // An index past the end appends: 5 with two tabs becomes 2, and that real position is
    // returned.
    const int nIndex = std::min(static_cast<int>(wParam), Count(hWnd));
    {
        // QTabBar makes its first tab current by itself and would emit a signal for it.
        QSignalBlocker blocker(pWidget->Bar());
        pWidget->Bar()->insertTab(nIndex, (pItem->mask & TCIF_TEXT) ? ToQString(pItem->pszText) : QString());
    }
    pState->m_params.insert(pState->m_params.begin() + nIndex,
                            (pItem->mask & TCIF_PARAM) ? pItem->lParam : 0);
    // The first tab is the chosen one; a tab inserted before the chosen one moves it along.
    if (pState->m_nSelected < 0)
    {
        pState->m_nSelected = 0;
    }
    else if (nIndex <= pState->m_nSelected)
    {
        // With tab 1 chosen, inserting at 1 pushes that tab to 2, and the selection follows it
        // there. The parent gets no notification, since the chosen tab is the same.
        ++pState->m_nSelected;
    }
    ShowSelection(hWnd);
    return nIndex;
}

LRESULT OnDeleteItem(HWND hWnd, WPARAM wParam)
{
    CTabWidget* pWidget = WidgetOfTab(hWnd);
    CTabState* pState = StateOf(hWnd);
    const int nIndex = static_cast<int>(wParam);
    if (!pWidget || !pState || nIndex < 0 || nIndex >= Count(hWnd))
    {
        return FALSE;
    }
    {
        QSignalBlocker blocker(pWidget->Bar());
        pWidget->Bar()->removeTab(nIndex);
    }
    pState->m_params.erase(pState->m_params.begin() + nIndex);
    // Deleting the chosen tab leaves none chosen, as on Windows.
    if (nIndex == pState->m_nSelected)
    {
        pState->m_nSelected = -1;
    }
    else if (nIndex < pState->m_nSelected)
    {
        // With tab 3 chosen, deleting tab 1 leaves the same tab chosen at index 2.
        --pState->m_nSelected;
    }
    ShowSelection(hWnd);
    return TRUE;
}

LRESULT OnDeleteAll(HWND hWnd)
{
    // Deleting one by one keeps the values and the selection in step. Of three tabs with the last
    // chosen, the selection goes 2, 1, 0 and then -1.
    while (Count(hWnd) > 0)
    {
        OnDeleteItem(hWnd, 0);
    }
    return TRUE;
}

// The program's own way to change tabs: unlike ChooseByUser it neither asks nor tells the parent.
// Returns the former index, or -1 when none was chosen or the index is out of range; in the latter
// case the selection stays.
LRESULT OnSetCurSel(HWND hWnd, WPARAM wParam)
{
    CTabState* pState = StateOf(hWnd);
    const int nIndex = static_cast<int>(wParam);
    if (!pState || nIndex < 0 || nIndex >= Count(hWnd))
    {
        return -1;
    }
    const int nPrevious = pState->m_nSelected;
    pState->m_nSelected = nIndex;
    ShowSelection(hWnd);
    return nPrevious;
}

LRESULT OnGetItemRect(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CTabWidget* pWidget = WidgetOfTab(hWnd);
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    const int nIndex = static_cast<int>(wParam);
    if (!pWidget || !pRect || nIndex < 0 || nIndex >= Count(hWnd))
    {
        return FALSE;
    }
    // QRect's right and bottom are the last pixels inside, while a RECT ends one past them. A
    // first tab 50 wide in a bar at 2 runs from 2 to 51 in Qt and becomes 2 to 52.
    const QRect rect = pWidget->Bar()->tabRect(nIndex).translated(pWidget->Bar()->pos());
    *pRect = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    return TRUE;
}

LRESULT OnHitTest(HWND hWnd, LPARAM lParam)
{
    auto* pInfo = reinterpret_cast<TCHITTESTINFO*>(lParam);
    if (!pInfo)
    {
        return -1;
    }
    const int nIndex = HitTest(hWnd, pInfo->pt);
    // The whole tab counts as label; icons are not told apart.
    pInfo->flags = nIndex >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
    return nIndex;
}

LRESULT OnAdjustRect(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CTabWidget* pWidget = WidgetOfTab(hWnd);
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    if (!pWidget || !pRect)
    {
        return 0;
    }
    // Depends on the present tabs and font through BarHeight, so a rectangle worked out earlier is
    // stale once these change.
    const int nTop = pWidget->PaneRect().top() + kDisplayInset;
    // Nonzero turns a display area into the control's rectangle, zero the reverse. With the frame
    // at 22, nTop is 26: a control of (0, 0, 200, 100) has the display area (4, 26, 196, 96), and
    // the other branch leads back to the first.
    if (wParam)
    {
        *pRect = {pRect->left - kDisplayInset, pRect->top - nTop, pRect->right + kDisplayInset,
                  pRect->bottom + kDisplayInset};
    }
    else
    {
        *pRect = {pRect->left + kDisplayInset, pRect->top + nTop, pRect->right - kDisplayInset,
                  pRect->bottom - kDisplayInset};
    }
    return 0;
}

LRESULT OnGetItem(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CTabWidget* pWidget = WidgetOfTab(hWnd);
    CTabState* pState = StateOf(hWnd);
    auto* pItem = reinterpret_cast<TCITEMW*>(lParam);
    const int nIndex = static_cast<int>(wParam);
    if (!pWidget || !pState || !pItem || nIndex < 0 || nIndex >= Count(hWnd))
    {
        return FALSE;
    }
    if ((pItem->mask & TCIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0)
    {
        CopyTextTo(pWidget->Bar()->tabText(nIndex), pItem->pszText, static_cast<size_t>(pItem->cchTextMax));
    }
    if (pItem->mask & TCIF_PARAM)
    {
        pItem->lParam = pState->m_params[static_cast<size_t>(nIndex)];
    }
    // Item states and images are not stored, so a query gets fixed answers: no state bits, and -1
    // for no image.
    if (pItem->mask & TCIF_STATE)
    {
        pItem->dwState = 0;
    }
    if (pItem->mask & TCIF_IMAGE)
    {
        pItem->iImage = -1;
    }
    return TRUE;
}

// Changes only what the mask names. New text can change the tabs' size, hence the layout; a new
// value shows nowhere and needs none.
LRESULT OnSetItem(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CTabWidget* pWidget = WidgetOfTab(hWnd);
    CTabState* pState = StateOf(hWnd);
    auto* pItem = reinterpret_cast<const TCITEMW*>(lParam);
    const int nIndex = static_cast<int>(wParam);
    if (!pWidget || !pState || !pItem || nIndex < 0 || nIndex >= Count(hWnd))
    {
        return FALSE;
    }
    if (pItem->mask & TCIF_TEXT)
    {
        pWidget->Bar()->setTabText(nIndex, ToQString(pItem->pszText));
        pWidget->LayOut();
    }
    if (pItem->mask & TCIF_PARAM)
    {
        pState->m_params[static_cast<size_t>(nIndex)] = pItem->lParam;
    }
    return TRUE;
}

LRESULT OnSetFont(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CTabState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    SetControlFont(hWnd, pState->m_hFont, wParam, lParam);
    // The new font can change the height of the bar and with it the top of the frame.
    if (CTabWidget* pWidget = WidgetOfTab(hWnd))
    {
        pWidget->LayOut();
    }
    return 0;
}

LRESULT OnGetFont(HWND hWnd)
{
    CTabState* pState = StateOf(hWnd);
    return pState ? reinterpret_cast<LRESULT>(pState->m_hFont) : 0;
}

LRESULT OnGetCurSel(HWND hWnd)
{
    CTabState* pState = StateOf(hWnd);
    return pState ? pState->m_nSelected : -1;
}

LRESULT CALLBACK TabWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_NCCREATE: return OnNcCreate(hWnd, nMsg, wParam, lParam);
        case WM_SETFONT: return OnSetFont(hWnd, wParam, lParam);
        case WM_GETFONT: return OnGetFont(hWnd);
        // Inside a dialog the arrow keys would otherwise move between controls and never reach
        // OnKeyDown.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_LBUTTONDOWN:
        // Under CS_DBLCLKS a quick second press arrives as a double click in place of a button
        // press, so it has to choose a tab as well.
        case WM_LBUTTONDBLCLK: return OnButtonDown(hWnd, lParam);
        case WM_KEYDOWN: return OnKeyDown(hWnd, wParam, lParam);
        case WM_ENABLE: InvalidateRect(hWnd, nullptr, TRUE); return 0;
        case WM_PAINT: return PaintControlNow(hWnd);
        // Reports the background as done; the widget fills its own when it paints.
        case WM_ERASEBKGND: return 1;
        case TCM_GETITEMCOUNT: return Count(hWnd);
        case TCM_INSERTITEMW: return OnInsertItem(hWnd, wParam, lParam);
        case TCM_DELETEITEM: return OnDeleteItem(hWnd, wParam);
        case TCM_DELETEALLITEMS: return OnDeleteAll(hWnd);
        case TCM_GETCURSEL:
        case TCM_GETCURFOCUS: return OnGetCurSel(hWnd);
        case TCM_SETCURSEL: return OnSetCurSel(hWnd, wParam);
        // Takes the user's path, with both notifications and the parent's right to refuse, whereas
        // TCM_SETCURSEL changes the tab silently.
        case TCM_SETCURFOCUS: ChooseByUser(hWnd, static_cast<int>(wParam)); return 0;
        case TCM_GETITEMRECT: return OnGetItemRect(hWnd, wParam, lParam);
        case TCM_HITTEST: return OnHitTest(hWnd, lParam);
        case TCM_ADJUSTRECT: return OnAdjustRect(hWnd, wParam, lParam);
        case TCM_GETITEMW: return OnGetItem(hWnd, wParam, lParam);
        case TCM_SETITEMW: return OnSetItem(hWnd, wParam, lParam);
        // QTabBar lays its tabs out in a single row, so the count is 1 as soon as there is a tab.
        case TCM_GETROWCOUNT: return Count(hWnd) > 0 ? 1 : 0;
        default: return DefControlProc(hWnd, nMsg, wParam, lParam);
    }
}

QWidget* CreateTabWidget(CWindowRecord& record, QWidget* pParent)
{
    auto* pWidget = new CTabWidget(pParent);
    PrepareControlWidget(pWidget, record);
    // The bar is a widget of its own lying over the top of the control, so it is prepared with the
    // same window record as its parent.
    PrepareControlWidget(pWidget->Bar(), record);
    return pWidget;
}

// Constructing this object hands over the class description: TabWndProc answers the messages and
// CreateTabWidget makes the widget for each window.
const CBuiltinClassRegistration s_tabClass({WC_TABCONTROLW, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, TabWndProc,
                                            0, IDC_ARROW, nullptr, CreateTabWidget});
} // namespace
} // namespace orvelle::comctl
