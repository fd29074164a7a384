// The "ListBox" control: one window procedure over a QListView of the shared list model. The view handles
// the mouse and the keys as for a user; its selection changes become LBN_SELCHANGE unless a message made
// them.
#include "platform/user/ListBoxControl.h"

#include "platform/user/ControlKitQt.h"
#include "platform/user/Input.h"
#include "platform/user/ListModelQt.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>

namespace orvelle::user
{
namespace
{
class CListBoxState : public CControlState
{
public:
    HFONT m_hFont = nullptr;
    CListModel* m_pModel = nullptr; // owned by the widget
    int m_nCurSel = -1;
    int m_nProgrammatic = 0;
};

CListBoxState* StateOf(HWND hWnd)
{
    return ControlState<CListBoxState>(hWnd);
}

DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE));
}

class CListBoxWidget : public QListView
{
public:
    explicit CListBoxWidget(QWidget* pParent) : QListView(pParent) {}

protected:
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Shortcut)
        {
            return true;
        }
        return QListView::event(pEvent);
    }

    void paintEvent(QPaintEvent* pEvent) override
    {
        if (CWindowRecord* pRecord = WindowBoundTo(this); pRecord && pRecord->IsAlive())
        {
            HWND hWnd = pRecord->m_hWnd;
            ValidateControl(hWnd);
            ControlColors colors = AskControlColors(hWnd, WM_CTLCOLORLISTBOX);
            if (!FindWindowRecord(hWnd))
            {
                return;
            }
            ApplyControlColors(this, colors, QPalette::Base, QPalette::Text);
        }
        QListView::paintEvent(pEvent);
    }
};

CListBoxWidget* ViewOf(HWND hWnd)
{
    return dynamic_cast<CListBoxWidget*>(WidgetOf(hWnd));
}

// The view shows the selection the state holds, without a notification.
void ShowSelection(HWND hWnd)
{
    CListBoxState* pState = StateOf(hWnd);
    CListBoxWidget* pView = ViewOf(hWnd);
    if (!pState || !pView)
    {
        return;
    }
    ++pState->m_nProgrammatic;
    QItemSelectionModel* pSelection = pView->selectionModel();
    if (pState->m_pModel->IsValid(pState->m_nCurSel))
    {
        QModelIndex index = pState->m_pModel->index(pState->m_nCurSel);
        pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        pView->scrollTo(index);
    }
    else
    {
        pSelection->clearSelection();
    }
    --pState->m_nProgrammatic;
}

void OnUserSelection(HWND hWnd)
{
    CListBoxState* pState = StateOf(hWnd);
    CListBoxWidget* pView = ViewOf(hWnd);
    if (!pState || !pView || pState->m_nProgrammatic)
    {
        return;
    }
    QModelIndexList selected = pView->selectionModel()->selectedIndexes();
    int nRow = selected.isEmpty() ? -1 : selected.front().row();
    if (nRow == pState->m_nCurSel)
    {
        return;
    }
    pState->m_nCurSel = nRow;
    if (StyleOf(hWnd) & LBS_NOTIFY)
    {
        NotifyParent(hWnd, LBN_SELCHANGE);
    }
}

// After an item came in at nIndex or went away from it, the selection stays on its item.
void ItemInserted(CListBoxState& state, int nIndex)
{
    if (nIndex >= 0 && state.m_nCurSel >= nIndex)
    {
        ++state.m_nCurSel;
    }
}

void ItemDeleted(CListBoxState& state, int nIndex)
{
    if (state.m_nCurSel == nIndex)
    {
        state.m_nCurSel = -1;
    }
    else if (state.m_nCurSel > nIndex)
    {
        --state.m_nCurSel;
    }
}

LRESULT OnNcCreate(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto pState = std::make_unique<CListBoxState>();
    CListBoxWidget* pView = ViewOf(hWnd);
    DWORD dwStyle = StyleOf(hWnd);
    bool bOwnerDrawn = (dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    pState->m_pModel = new CListModel(hWnd, ODT_LISTBOX, (dwStyle & LBS_SORT) != 0, (dwStyle & LBS_HASSTRINGS) != 0,
                                      bOwnerDrawn, (dwStyle & LBS_OWNERDRAWVARIABLE) != 0, pView);
    pState->m_pModel->SetFixedHeight(FontHeightOf(nullptr));
    CListModel* pModel = pState->m_pModel;
    SetControlState(hWnd, std::move(pState));
    if (pView)
    {
        pView->setModel(pModel);
        pView->setItemDelegate(new CListDelegate(pModel, hWnd, ODT_LISTBOX, pView));
        pView->setUniformItemSizes(!pModel->IsVariable());
        QObject::connect(pView->selectionModel(), &QItemSelectionModel::selectionChanged, pView,
                         [hWnd] { OnUserSelection(hWnd); });
        QObject::connect(pView, &QAbstractItemView::doubleClicked, pView, [hWnd] {
            if (StyleOf(hWnd) & LBS_NOTIFY)
            {
                NotifyParent(hWnd, LBN_DBLCLK);
            }
        });
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

LRESULT OnCreate(HWND hWnd)
{
    if (CListBoxState* pState = StateOf(hWnd))
    {
        pState->m_pModel->MeasureFixed();
    }
    return 0;
}

LRESULT OnAdd(HWND hWnd, LPARAM lParam, int nIndex, bool bInsert)
{
    CListBoxState* pState = StateOf(hWnd);
    if (!pState)
    {
        return LB_ERR;
    }
    int nAt = bInsert ? pState->m_pModel->Insert(nIndex, lParam) : pState->m_pModel->Add(lParam);
    if ((pState = StateOf(hWnd)) == nullptr || nAt < 0)
    {
        return LB_ERR;
    }
    ItemInserted(*pState, nAt);
    ShowSelection(hWnd);
    return nAt;
}

LRESULT OnDelete(HWND hWnd, WPARAM wParam)
{
    CListBoxState* pState = StateOf(hWnd);
    int nIndex = static_cast<int>(wParam);
    if (!pState || !pState->m_pModel->IsValid(nIndex))
    {
        return LB_ERR;
    }
    int nLeft = pState->m_pModel->Delete(nIndex);
    if ((pState = StateOf(hWnd)) == nullptr || nLeft < 0)
    {
        return LB_ERR;
    }
    ItemDeleted(*pState, nIndex);
    ShowSelection(hWnd);
    return nLeft;
}

LRESULT OnReset(HWND hWnd)
{
    if (CListBoxState* pState = StateOf(hWnd))
    {
        pState->m_pModel->Reset();
        if ((pState = StateOf(hWnd)))
        {
            pState->m_nCurSel = -1;
        }
    }
    return LB_OKAY;
}

LRESULT OnSetCurSel(HWND hWnd, WPARAM wParam)
{
    CListBoxState* pState = StateOf(hWnd);
    int nIndex = static_cast<int>(wParam);
    if (!pState)
    {
        return LB_ERR;
    }
    if (nIndex == -1)
    {
        pState->m_nCurSel = -1;
        ShowSelection(hWnd);
        return LB_ERR;
    }
    if (!pState->m_pModel->IsValid(nIndex))
    {
        return LB_ERR;
    }
    pState->m_nCurSel = nIndex;
    ShowSelection(hWnd);
    return nIndex;
}

LRESULT OnSelectString(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CListBoxState* pState = StateOf(hWnd);
    int nFound = pState ? pState->m_pModel->Find(static_cast<int>(wParam), lParam, false) : -1;
    if (nFound < 0)
    {
        return LB_ERR;
    }
    return OnSetCurSel(hWnd, static_cast<WPARAM>(nFound));
}

LRESULT OnGetItemRect(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CListBoxState* pState = StateOf(hWnd);
    CListBoxWidget* pView = ViewOf(hWnd);
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    if (!pState || !pView || !pRect || !pState->m_pModel->IsValid(static_cast<int>(wParam)))
    {
        return LB_ERR;
    }
    QRect rect = pView->visualRect(pState->m_pModel->index(static_cast<int>(wParam)));
    rect.translate(pView->viewport()->pos());
    *pRect = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    return 1;
}

LRESULT OnItemFromPoint(HWND hWnd, LPARAM lParam)
{
    CListBoxState* pState = StateOf(hWnd);
    CListBoxWidget* pView = ViewOf(hWnd);
    if (!pState || !pView || pState->m_pModel->Count() == 0)
    {
        return MAKELRESULT(0, 1);
    }
    QPoint pt = QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)) - pView->viewport()->pos();
    QModelIndex index = pView->indexAt(pt);
    if (index.isValid())
    {
        return MAKELRESULT(index.row(), 0);
    }
    return MAKELRESULT(pState->m_pModel->Count() - 1, 1);
}

LRESULT OnSetFont(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CListBoxState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    SetControlFont(hWnd, pState->m_hFont, wParam, lParam);
    if (!pState->m_pModel->IsOwnerDrawn())
    {
        pState->m_pModel->SetFixedHeight(FontHeightOf(pState->m_hFont));
    }
    return 0;
}

LRESULT OnButtonDown(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (GetFocus() != hWnd)
    {
        SetFocus(hWnd);
    }
    return IsWindow(hWnd) ? DefControlProc(hWnd, nMsg, wParam, lParam) : 0;
}

LRESULT CALLBACK ListBoxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CListBoxState* pState = StateOf(hWnd);
    CListModel* pModel = pState ? pState->m_pModel : nullptr;
    switch (nMsg)
    {
        case WM_NCCREATE: return OnNcCreate(hWnd, nMsg, wParam, lParam);
        case WM_CREATE: return OnCreate(hWnd);
        case WM_DESTROY: OnReset(hWnd); return 0;
        case WM_SETFONT: return OnSetFont(hWnd, wParam, lParam);
        case WM_GETFONT: return pState ? reinterpret_cast<LRESULT>(pState->m_hFont) : 0;
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS: NotifyParent(hWnd, LBN_SETFOCUS); return 0;
        case WM_KILLFOCUS: NotifyParent(hWnd, LBN_KILLFOCUS); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return OnButtonDown(hWnd, nMsg, wParam, lParam);
        case WM_PAINT: return PaintControlNow(hWnd);
        case WM_ERASEBKGND: return 1;
        case LB_ADDSTRING: return OnAdd(hWnd, lParam, -1, false);
        case LB_INSERTSTRING: return OnAdd(hWnd, lParam, static_cast<int>(wParam), true);
        case LB_DELETESTRING: return OnDelete(hWnd, wParam);
        case LB_RESETCONTENT: return OnReset(hWnd);
        case LB_GETCOUNT: return pModel ? pModel->Count() : LB_ERR;
        case LB_GETCURSEL: return pState && pState->m_nCurSel >= 0 ? pState->m_nCurSel : LB_ERR;
        case LB_SETCURSEL: return OnSetCurSel(hWnd, wParam);
        case LB_GETSEL:
            if (!pModel || !pModel->IsValid(static_cast<int>(wParam)))
            {
                return LB_ERR;
            }
            return pState->m_nCurSel == static_cast<int>(wParam) ? 1 : 0;
        case LB_GETTEXT: return pModel ? pModel->CopyText(static_cast<int>(wParam), reinterpret_cast<LPWSTR>(lParam)) : LB_ERR;
        case LB_GETTEXTLEN: return pModel ? pModel->TextLength(static_cast<int>(wParam)) : LB_ERR;
        case LB_FINDSTRING: return pModel ? pModel->Find(static_cast<int>(wParam), lParam, false) : LB_ERR;
        case LB_FINDSTRINGEXACT: return pModel ? pModel->Find(static_cast<int>(wParam), lParam, true) : LB_ERR;
        case LB_SELECTSTRING: return OnSelectString(hWnd, wParam, lParam);
        case LB_GETITEMDATA:
            if (!pModel || !pModel->IsValid(static_cast<int>(wParam)))
            {
                return LB_ERR;
            }
            return static_cast<LRESULT>(pModel->At(static_cast<int>(wParam)).nData);
        case LB_SETITEMDATA:
            return pModel && pModel->SetItemData(static_cast<int>(wParam), static_cast<ULONG_PTR>(lParam)) ? LB_OKAY : LB_ERR;
        case LB_GETITEMHEIGHT: return pModel ? pModel->ItemHeight(static_cast<int>(wParam)) : LB_ERR;
        case LB_SETITEMHEIGHT:
            if (!pModel || LOWORD(lParam) > 255)
            {
                return LB_ERR;
            }
            pModel->SetItemHeight(static_cast<int>(wParam), LOWORD(lParam));
            return LB_OKAY;
        case LB_GETTOPINDEX:
            if (CListBoxWidget* pView = ViewOf(hWnd))
            {
                QModelIndex top = pView->indexAt(QPoint(1, 1));
                return top.isValid() ? top.row() : 0;
            }
            return 0;
        case LB_SETTOPINDEX:
            if (CListBoxWidget* pView = ViewOf(hWnd); pView && pModel && pModel->IsValid(static_cast<int>(wParam)))
            {
                pView->scrollTo(pModel->index(static_cast<int>(wParam)), QAbstractItemView::PositionAtTop);
                return LB_OKAY;
            }
            return LB_ERR;
        case LB_GETCARETINDEX:
            if (CListBoxWidget* pView = ViewOf(hWnd))
            {
                return pView->currentIndex().isValid() ? pView->currentIndex().row() : 0;
            }
            return 0;
        case LB_GETITEMRECT: return OnGetItemRect(hWnd, wParam, lParam);
        case LB_ITEMFROMPOINT: return OnItemFromPoint(hWnd, lParam);
        case LB_GETSELCOUNT:
        case LB_GETSELITEMS:
        case LB_SETSEL:
        case LB_SELITEMRANGE:
        case LB_SELITEMRANGEEX: return LB_ERR;
        case LB_INITSTORAGE: return pModel ? pModel->Count() : LB_ERR;
        case LB_SETLOCALE:
        case LB_GETLOCALE: return 0x0400;
        default: return DefControlProc(hWnd, nMsg, wParam, lParam);
    }
}

QWidget* CreateListBoxWidget(CWindowRecord& record, QWidget* pParent)
{
    auto* pView = new CListBoxWidget(pParent);
    PrepareControlWidget(pView, record);
    pView->viewport()->setFocusPolicy(Qt::NoFocus);
    pView->setSelectionMode(QAbstractItemView::SingleSelection);
    pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pView->setTabKeyNavigation(false);
    bool bFramed = (record.m_dwStyle & WS_BORDER) || (record.m_dwExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    pView->setFrameShape(bFramed ? QFrame::StyledPanel : QFrame::NoFrame);
    pView->setVerticalScrollBarPolicy((record.m_dwStyle & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    pView->setHorizontalScrollBarPolicy((record.m_dwStyle & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
    pView->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    return pView;
}

const CBuiltinClassRegistration s_listBoxClass({u"ListBox", CS_DBLCLKS | CS_PARENTDC, ListBoxWndProc,
                                                static_cast<int>(sizeof(void*)), IDC_ARROW, nullptr,
                                                CreateListBoxWidget});
} // namespace
} // namespace orvelle::user
