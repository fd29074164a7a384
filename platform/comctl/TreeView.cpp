// The tree view control ("SysTreeView32"): the window procedure and the Windows rules for its items, the caret
// and the expansion. What it shows is drawn by CTreeViewWidget (TreeViewWidget.cpp).
#include "platform/comctl/TreeViewQt.h"

#include "platform/comctl/CommonControlsQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"

#include <QScrollBar>

#include <algorithm>

namespace orvelle::comctl
{
namespace
{
// Binds a tree to its window and runs it: CreateTreeViewWidget makes the CTreeView, WM_NCCREATE
// stores it in this state, and later messages go through TreeViewWndProc to OnMessage, which picks
// the method. Items are owned by m_items under their handles and linked below m_root by parent,
// children and row number; the widget's model is told of each change to those links. Notifications
// run the parent's code in the middle of a method, and that code may delete items or destroy the
// window. This is why m_bAlive is checked and handles are looked up again after them.
class CTreeViewState : public orvelle::user::CControlState
{
public:
    std::shared_ptr<CTreeView> m_pTree;
};

// Item handles are numbers handed out once in the whole process, so that a handle of another tree or of a
// deleted item finds nothing.
ULONG_PTR NextHandle()
{
    // The first handle given out is 0x40000004 and each later one is 4 higher, so null is not
    // among them. The counter has no lock, which means that trees have to insert their items from
    // one thread.
    static ULONG_PTR s_nNext = 0x40000000;
    s_nNext += 4;
    return s_nNext;
}

// These constants name a place and not an item. InsertItem uses the test so that it looks up
// hInsertAfter only when it can be a real handle.
bool IsSpecial(HTREEITEM hItem)
{
    return hItem == TVI_ROOT || hItem == TVI_FIRST || hItem == TVI_LAST || hItem == TVI_SORT;
}
} // namespace

std::shared_ptr<CTreeView> TreeViewOf(HWND hWnd)
{
    // The shared pointer is returned by value, so a caller that holds it keeps the tree object
    // alive even if the window and its state go away meanwhile.
    auto* pState = orvelle::user::ControlState<CTreeViewState>(hWnd);
    return pState ? pState->m_pTree : nullptr;
}

CTreeView::CTreeView(HWND hWnd) : m_hWnd(hWnd)
{
    // The root is a member and not an entry of m_items: Find(TVI_ROOT) gives null, TVM_GETCOUNT
    // leaves it out, and walks up the parents stop at &m_root. Its handle and expanded bit are set
    // so that it reads like an open item.
    m_root.hItem = TVI_ROOT;
    m_root.state = TVIS_EXPANDED;
}

DWORD CTreeView::Style() const
{
    // Read from the window at each call and not cached, so a style changed by SetWindowLongPtrW
    // takes effect at the next use.
    return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}

bool CTreeView::HasFocus() const
{
    return GetFocus() == m_hWnd;
}

// Null, the TVI_ constants and handles of deleted items all give nullptr. The returned pointer is
// good only until the item leaves m_items, so code that sends a notification has to keep the
// handle and call this again afterwards.
CTreeItem* CTreeView::Find(HTREEITEM hItem) const
{
    auto it = m_items.find(reinterpret_cast<ULONG_PTR>(hItem));
    return it == m_items.end() ? nullptr : it->second.get();
}

int CTreeView::ItemHeight() const
{
    // A height set by TVM_SETITEMHEIGHT wins over the one computed from the font and the images; 0
    // means that none is set.
    if (m_nItemHeight > 0)
    {
        return m_nItemHeight;
    }
    int cxImage = 0, cyImage = 0;
    if (m_himlNormal)
    {
        ImageList_GetIconSize(m_himlNormal, &cxImage, &cyImage);
    }
    const bool bNonEven = (Style() & TVS_NONEVENHEIGHT) != 0;
    // The measured height is reused as long as font, image height and the even/odd style are the
    // same. A change of TVS_NONEVENHEIGHT therefore needs no reset of its own, because it no
    // longer matches the cached flag.
    if (m_heightCache.hFont == m_hFont && m_heightCache.cyImage == cyImage && m_heightCache.bNonEven == bNonEven)
    {
        return m_heightCache.nHeight;
    }
    TEXTMETRICW tm{};
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, m_hFont);
    GetTextMetricsW(hDC, &tm);
    // The old font goes back into the DC before the DC is deleted, so that m_hFont is not left
    // selected in it.
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    // A row is the font height plus 3, or the image height if that is larger, rounded down to an
    // even number unless TVS_NONEVENHEIGHT is set. With tmHeight 16 and images of 16 this gives
    // 19, then 18.
    int nHeight = std::max<int>(tm.tmHeight + 3, cyImage);
    if ((nHeight & 1) && !bNonEven)
    {
        --nHeight;
    }
    // Rounding down may have gone below the image height, so it is applied once more as the lower
    // limit. Images 21 high with a small font give 21, then 20, and end as 21.
    m_heightCache = {m_hFont, cyImage, bNonEven, std::max(nHeight, cyImage)};
    return m_heightCache.nHeight;
}

void CTreeView::Refresh()
{
    // Nothing is asked for while WM_SETREDRAW has drawing turned off.
    if (m_pWidget && m_bRedraw)
    {
        m_pWidget->View()->viewport()->update();
    }
}

void CTreeView::FillNotifyItem(TVITEMW& out, const CTreeItem* pItem) const
{
    // The struct is cleared even without an item, so "no item" reaches the parent as a null hItem
    // with an empty mask. SetCaret relies on this when there is no old or no new selection.
    out = TVITEMW{};
    if (!pItem)
    {
        return;
    }
    // The text is not part of the mask, so a parent that needs it has to ask for it with
    // TVM_GETITEMW.
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    out.hItem = pItem->hItem;
    out.state = pItem->state;
    out.stateMask = 0xFFFF;
    out.lParam = pItem->lParam;
    out.iImage = pItem->iImage;
    out.iSelectedImage = pItem->iSelectedImage;
}

LRESULT CTreeView::OnCreate()
{
    // The font has to be set before ApplyFont below, as ItemHeight measures with m_hFont.
    m_hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (m_pWidget)
    {
        m_pWidget->ApplyStyle();
        m_pWidget->ApplyFont();
    }
    return 0;
}

// Builds the item, works out its position among the siblings, then links it between BeginInsert
// and EndInsert of the model. It returns the new handle, or null when there is no struct or the
// parent handle is unknown; a null parent means the root.
HTREEITEM CTreeView::InsertItem(const TVINSERTSTRUCTW* pInsert)
{
    if (!pInsert)
    {
        return nullptr;
    }
    CTreeItem* pParent = (!pInsert->hParent || pInsert->hParent == TVI_ROOT) ? &m_root : Find(pInsert->hParent);
    if (!pParent)
    {
        return nullptr;
    }
    auto pItem = std::make_unique<CTreeItem>();
    pItem->hItem = reinterpret_cast<HTREEITEM>(NextHandle());
    pItem->pParent = pParent;
    const TVITEMW& in = pInsert->item;
    if (in.mask & TVIF_TEXT)
    {
        pItem->strText = comctl::TextOf(in.pszText);
    }
    if (in.mask & TVIF_PARAM)
    {
        pItem->lParam = in.lParam;
    }
    if (in.mask & TVIF_IMAGE)
    {
        pItem->iImage = in.iImage;
    }
    if (in.mask & TVIF_SELECTEDIMAGE)
    {
        pItem->iSelectedImage = in.iSelectedImage;
    }
    if (in.mask & TVIF_STATE)
    {
        // The selection and the expansion are the control's to give.
        pItem->state = in.state & in.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED | TVIS_EXPANDEDONCE);
    }
    if (in.mask & TVIF_CHILDREN)
    {
        pItem->cChildren = in.cChildren;
        // Remembers that the caller stated the child count itself. GetItem then reports that value
        // in place of one derived from the actual children, so an item can claim children before
        // they are inserted.
        pItem->bChildrenSet = true;
    }
    // Where among its siblings: first, last, sorted by text, or after a given sibling (at the end when that is
    // not one of them).
    std::vector<CTreeItem*>& siblings = pParent->children;
    // The end is the default, which also covers TVI_LAST, TVI_ROOT and a sibling handle that is
    // not found under this parent.
    size_t nPos = siblings.size();
    if (pInsert->hInsertAfter == TVI_FIRST)
    {
        nPos = 0;
    }
    else if (pInsert->hInsertAfter == TVI_SORT)
    {
        nPos = 0;
        const QString strNew = QString::fromUtf16(pItem->strText.data(), static_cast<qsizetype>(pItem->strText.size()));
        // Skips siblings that sort before the new text or equal it without regard to case, so
        // equal texts keep their order of insertion. Adding "mango" to "Apple", "Mango", "Pear"
        // stops at position 2. The search stops at the first larger text, so it gives a sorted
        // list only if the siblings are already sorted.
        while (nPos < siblings.size() &&
               QString::compare(QString::fromUtf16(siblings[nPos]->strText.data(),
                                                   static_cast<qsizetype>(siblings[nPos]->strText.size())),
                                strNew, Qt::CaseInsensitive) <= 0)
        {
            ++nPos;
        }
    }
    else if (!IsSpecial(pInsert->hInsertAfter))
    {
        CTreeItem* pAfter = Find(pInsert->hInsertAfter);
        if (pAfter && pAfter->pParent == pParent)
        {
            nPos = static_cast<size_t>(pAfter->nRow) + 1;
        }
    }
    CTreeItem* pRaw = pItem.get();
    const HTREEITEM hItem = pItem->hItem;
    // The map takes ownership here; pRaw stays valid because the item itself does not move, only
    // the unique_ptr to it.
    m_items.emplace(reinterpret_cast<ULONG_PTR>(hItem), std::move(pItem));
    if (m_pWidget)
    {
        // The model hears of the row before the vector changes and again after the row numbers are
        // right, since views may ask for rows as soon as EndInsert runs.
        m_pWidget->Model()->BeginInsert(pParent, static_cast<int>(nPos));
    }
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(nPos), pRaw);
    // The new item and those behind it get their rows again. nRow must equal the index in the
    // parent's children, because sibling lookups and removal use it as that index.
    for (size_t i = nPos; i < siblings.size(); ++i)
    {
        siblings[i]->nRow = static_cast<int>(i);
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->EndInsert();
        // The parent has just got its first child, so it is announced as changed and its expansion
        // is applied to the view again, now that there is a row to show.
        if (siblings.size() == 1 && pParent != &m_root)
        {
            m_pWidget->Model()->ItemChanged(pParent);
            m_pWidget->ApplyExpanded(pParent);
        }
    }
    return hItem;
}

void CTreeView::DeleteSubtree(CTreeItem* pItem)
{
    // Children go first, then the item, each told to the parent while it still exists.
    while (!pItem->children.empty())
    {
        // The handle is noted before the call, since the child is normally freed by it and could
        // not be asked afterwards.
        const HTREEITEM hChild = pItem->children.back()->hItem;
        DeleteSubtree(pItem->children.back());
        // A child that is still there means the deletion was cut short, and going on would pick
        // the same child again and again.
        if (!m_bAlive || Find(hChild))
        {
            return;
        }
    }
    const HTREEITEM hItem = pItem->hItem;
    // Deleted again while the parent hears of it: it goes now, and is told once.
    if (!pItem->bDeleting)
    {
        // Set before the notification goes out. If the parent answers TVN_DELETEITEMW by deleting
        // the same item, the inner call skips this block and removes it; the outer call then finds
        // nothing and returns.
        pItem->bDeleting = true;
        NMTREEVIEWW nm{};
        // For a deletion only the handle and lParam are filled in, which is what the parent needs
        // to free data it attached to the item.
        nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        nm.itemOld.hItem = hItem;
        nm.itemOld.lParam = pItem->lParam;
        SendNotify(m_hWnd, nm.hdr, TVN_DELETEITEMW);
        pItem = Find(hItem);
    }
    if (!m_bAlive || !pItem)
    {
        return;
    }
    CTreeItem* pParent = pItem->pParent;
    // Parent and row are read only after the notification, because the parent's code may have
    // inserted or removed siblings and so moved this row.
    const int nRow = pItem->nRow;
    if (m_pWidget)
    {
        m_pWidget->Model()->BeginRemove(pParent, nRow);
    }
    pParent->children.erase(pParent->children.begin() + nRow);
    for (size_t i = static_cast<size_t>(nRow); i < pParent->children.size(); ++i)
    {
        pParent->children[i]->nRow = static_cast<int>(i);
    }
    // The caret, the drop highlight and the pressed item are dropped before the item is freed
    // below, so that none of them still refers to it.
    if (m_pCaret == pItem)
    {
        m_pCaret = nullptr;
    }
    if (m_pDropHilite == pItem)
    {
        m_pDropHilite = nullptr;
    }
    if (reinterpret_cast<ULONG_PTR>(m_hClickItem) == reinterpret_cast<ULONG_PTR>(hItem))
    {
        m_hClickItem = nullptr;
    }
    // This frees the item, so pItem must not be used from here on; pParent and nRow were copied
    // before.
    m_items.erase(reinterpret_cast<ULONG_PTR>(hItem));
    if (m_pWidget)
    {
        m_pWidget->Model()->EndRemove();
        if (pParent != &m_root)
        {
            m_pWidget->Model()->ItemChanged(pParent);
        }
    }
}

// Null or TVI_ROOT empties the whole tree and returns TRUE even if it was empty. For a single item
// the successor of the caret is chosen first, while the siblings are still linked, and selected
// after the deletion.
LRESULT CTreeView::DeleteItem(HTREEITEM hItem)
{
    if (!hItem || hItem == TVI_ROOT)
    {
        // Held as a QPointer because the parent's code, run by the delete notifications, may
        // destroy the widget; EndReset is then skipped.
        const QPointer<CTreeViewWidget> pWidget = m_pWidget;
        if (pWidget)
        {
            pWidget->Model()->BeginReset();
        }
        while (!m_root.children.empty() && m_bAlive)
        {
            const HTREEITEM hLast = m_root.children.back()->hItem;
            DeleteSubtree(m_root.children.back());
            // The last item is still there after its deletion was tried, so the loop ends here and
            // does not try the same one forever.
            if (Find(hLast))
            {
                break;
            }
        }
        if (pWidget)
        {
            pWidget->Model()->EndReset();
            pWidget->ApplyAllExpanded();
        }
        return TRUE;
    }
    CTreeItem* pItem = Find(hItem);
    if (!pItem)
    {
        return FALSE;
    }
    // The caret leaves a deleted item for the one that takes its place: the next sibling, else the previous
    // one, else the parent.
    CTreeItem* pNewCaret = nullptr;
    // Walks up from the caret, so this also applies when the caret lies somewhere below the
    // deleted item. With siblings A, B, C, deleting B chooses C, deleting C chooses B, and
    // deleting an only child chooses its parent. If the caret is elsewhere, nothing is chosen.
    for (CTreeItem* p = m_pCaret; p; p = p->pParent)
    {
        if (p == pItem)
        {
            CTreeItem* pParent = pItem->pParent;
            const size_t nRow = static_cast<size_t>(pItem->nRow);
            pNewCaret = nRow + 1 < pParent->children.size() ? pParent->children[nRow + 1]
                        : nRow > 0                          ? pParent->children[nRow - 1]
                        : pParent != &m_root                ? pParent
                                                            : nullptr;
            break;
        }
    }
    const HTREEITEM hNewCaret = pNewCaret ? pNewCaret->hItem : nullptr;
    const bool bCaretGoes = pNewCaret || (m_pCaret && pItem == m_pCaret);
    DeleteSubtree(pItem);
    // DeleteSubtree has cleared m_pCaret if the caret was in the deleted part. If the parent
    // selected another item during the notifications, m_pCaret is set and that choice stands.
    if (m_bAlive && bCaretGoes && !m_pCaret)
    {
        if (CTreeItem* pCaret = Find(hNewCaret))
        {
            SetCaret(pCaret, TVC_UNKNOWN);
        }
    }
    return TRUE;
}

bool CTreeView::SendExpandNotify(UINT nCode, CTreeItem* pItem, UINT nAction)
{
    NMTREEVIEWW nm{};
    nm.action = nAction;
    FillNotifyItem(nm.itemNew, pItem);
    // A nonzero answer matters only for TVN_ITEMEXPANDINGW, where the callers take it as a
    // refusal; for TVN_ITEMEXPANDEDW they ignore it.
    return SendNotify(m_hWnd, nm.hdr, nCode) != 0;
}

// Sets the bit and updates the view without any expansion notification; Expand and UserExpand send
// those around it. On a collapse it can still send the selection notifications through SetCaret.
void CTreeView::SetExpanded(CTreeItem* pItem, bool bExpanded)
{
    pItem->state = bExpanded ? (pItem->state | TVIS_EXPANDED) : (pItem->state & ~TVIS_EXPANDED);
    if (m_pWidget)
    {
        m_pWidget->ApplyExpanded(pItem);
        m_pWidget->Model()->ItemChanged(pItem);
    }
    if (!bExpanded && m_pCaret)
    {
        // A caret inside a collapsed item moves to it.
        for (CTreeItem* p = m_pCaret->pParent; p && p != &m_root; p = p->pParent)
        {
            if (p == pItem)
            {
                SetCaret(pItem, TVC_UNKNOWN);
                break;
            }
        }
    }
}

// Serves TVM_EXPAND and ExpandAncestors. Unlike UserExpand it collapses without expansion
// notifications and reports an expansion only while TVIS_EXPANDEDONCE is not set. Expanding an
// item that is already open succeeds without doing anything.
LRESULT CTreeView::Expand(UINT nCode, HTREEITEM hItem)
{
    CTreeItem* pItem = Find(hItem);
    if (!pItem)
    {
        return FALSE;
    }
    // The mask drops modifier flags such as TVE_COLLAPSERESET, which is tested separately in nCode
    // below.
    UINT nAction = nCode & TVE_ACTIONMASK;
    const bool bExpanded = (pItem->state & TVIS_EXPANDED) != 0;
    if (nAction == TVE_TOGGLE)
    {
        nAction = bExpanded ? TVE_COLLAPSE : TVE_EXPAND;
    }
    if (nAction == TVE_COLLAPSE)
    {
        if (!bExpanded)
        {
            return FALSE;
        }
        SetExpanded(pItem, false);
        if (nCode & TVE_COLLAPSERESET)
        {
            pItem->state &= ~TVIS_EXPANDEDONCE;
            while (m_bAlive && Find(hItem) && !pItem->children.empty())
            {
                DeleteSubtree(pItem->children.back());
            }
        }
        return TRUE;
    }
    // HasChildren is asked before the notification, so an item has to count as having children
    // already for its parent to get the chance to insert them in TVN_ITEMEXPANDINGW.
    if (nAction != TVE_EXPAND || !pItem->HasChildren())
    {
        return FALSE;
    }
    if (bExpanded)
    {
        return TRUE;
    }
    // TVM_EXPAND tells the parent only of an item's first expansion.
    const bool bFirst = !(pItem->state & TVIS_EXPANDEDONCE);
    if (bFirst)
    {
        // The parent may refuse, destroy the window or delete the item. The last test also renews
        // pItem for the code below.
        if (SendExpandNotify(TVN_ITEMEXPANDINGW, pItem, TVE_EXPAND) || !m_bAlive || !(pItem = Find(hItem)))
        {
            return FALSE;
        }
    }
    SetExpanded(pItem, true);
    if (bFirst)
    {
        SendExpandNotify(TVN_ITEMEXPANDEDW, pItem, TVE_EXPAND);
        if (m_bAlive && (pItem = Find(hItem)))
        {
            // Set only after TVN_ITEMEXPANDEDW, so the item does not yet carry the bit while the
            // parent handles either notification of its first expansion.
            pItem->state |= TVIS_EXPANDEDONCE;
        }
    }
    return TRUE;
}

// Expansion by mouse or keyboard. Both notifications go out each time, for opening and for
// closing, and not only the first time as in Expand.
void CTreeView::UserExpand(CTreeItem* pItem, UINT nAction)
{
    const HTREEITEM hItem = pItem->hItem;
    const bool bExpanded = (pItem->state & TVIS_EXPANDED) != 0;
    if (nAction == TVE_TOGGLE)
    {
        nAction = bExpanded ? TVE_COLLAPSE : TVE_EXPAND;
    }
    if (nAction == TVE_EXPAND && !pItem->HasChildren())
    {
        return;
    }
    if (SendExpandNotify(TVN_ITEMEXPANDINGW, pItem, nAction) || !m_bAlive || !(pItem = Find(hItem)))
    {
        return;
    }
    // Tested after the notification, so it also catches an item that the parent has collapsed
    // itself while handling TVN_ITEMEXPANDINGW.
    if (nAction == TVE_COLLAPSE && !(pItem->state & TVIS_EXPANDED))
    {
        return;
    }
    SetExpanded(pItem, nAction == TVE_EXPAND);
    // Collapsing can move the caret and so run the parent's code, hence another lookup before the
    // second notification.
    if (!m_bAlive || !(pItem = Find(hItem)))
    {
        return;
    }
    SendExpandNotify(TVN_ITEMEXPANDEDW, pItem, nAction);
    if (m_bAlive && (pItem = Find(hItem)))
    {
        pItem->state |= TVIS_EXPANDEDONCE;
    }
}

bool CTreeView::ExpandAncestors(CTreeItem* pItem)
{
    // Handles are collected and not pointers, because each expansion below can notify the parent,
    // which may delete some of the ancestors.
    std::vector<HTREEITEM> ancestors;
    for (CTreeItem* p = pItem->pParent; p && p != &m_root; p = p->pParent)
    {
        ancestors.push_back(p->hItem);
    }
    // Goes from the outermost ancestor inwards, so an item is opened only after those above it.
    // The result says only that the window still exists; an ancestor may have stayed closed
    // because the parent refused.
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && m_bAlive; ++it)
    {
        CTreeItem* p = Find(*it);
        if (p && !(p->state & TVIS_EXPANDED))
        {
            Expand(TVE_EXPAND, *it);
        }
    }
    return m_bAlive;
}

// Moves the selection, or clears it for a null item. The order is TVN_SELCHANGINGW, which may
// refuse, then opening the ancestors, then moving the state bit and m_pCaret, then
// TVN_SELCHANGEDW. It returns false if the change was refused, the new item vanished or the window
// was destroyed.
bool CTreeView::SetCaret(CTreeItem* pItem, UINT nAction)
{
    // Selecting the current item again sends nothing, so the parent sees only real changes.
    if (pItem == m_pCaret)
    {
        return true;
    }
    const HTREEITEM hNew = pItem ? pItem->hItem : nullptr;
    const HTREEITEM hOld = m_pCaret ? m_pCaret->hItem : nullptr;
    NMTREEVIEWW nm{};
    nm.action = nAction;
    FillNotifyItem(nm.itemOld, m_pCaret);
    FillNotifyItem(nm.itemNew, pItem);
    if (SendNotify(m_hWnd, nm.hdr, TVN_SELCHANGINGW) || !m_bAlive)
    {
        return false;
    }
    pItem = Find(hNew);
    if (hNew && !pItem)
    {
        return false;
    }
    if (pItem && !ExpandAncestors(pItem))
    {
        return false;
    }
    // Opening the ancestors may have notified the parent too, so the item is looked up a second
    // time.
    pItem = Find(hNew);
    if (hNew && !pItem)
    {
        return false;
    }
    CTreeItem* pOld = Find(hOld);
    if (pOld)
    {
        pOld->state &= ~TVIS_SELECTED;
    }
    m_pCaret = pItem;
    if (pItem)
    {
        pItem->state |= TVIS_SELECTED;
        if (m_pWidget)
        {
            m_pWidget->View()->scrollTo(m_pWidget->Model()->IndexOf(pItem));
        }
    }
    if (m_pWidget)
    {
        if (pOld)
        {
            m_pWidget->Model()->ItemChanged(pOld);
        }
        if (pItem)
        {
            m_pWidget->Model()->ItemChanged(pItem);
        }
    }
    nm = NMTREEVIEWW{};
    nm.action = nAction;
    FillNotifyItem(nm.itemOld, pOld);
    // The old item was deleted during the change. Its data is gone, so the parent is told only the
    // handle it had.
    if (!pOld && hOld)
    {
        nm.itemOld.mask = TVIF_HANDLE;
        nm.itemOld.hItem = hOld;
    }
    FillNotifyItem(nm.itemNew, pItem);
    SendNotify(m_hWnd, nm.hdr, TVN_SELCHANGEDW);
    return m_bAlive;
}

// TVGN_CARET returns TRUE even if the parent refused the change; only an unknown handle or code
// gives FALSE. A null handle clears the selection or the drop highlight.
LRESULT CTreeView::SelectItem(UINT nCode, HTREEITEM hItem)
{
    CTreeItem* pItem = hItem ? Find(hItem) : nullptr;
    if (hItem && !pItem)
    {
        return FALSE;
    }
    // Only the low byte holds the TVGN_ code; flags above it are ignored.
    switch (nCode & 0xFF)
    {
        case TVGN_CARET: SetCaret(pItem, TVC_UNKNOWN); return TRUE;
        case TVGN_DROPHILITE:
            if (m_pDropHilite)
            {
                // At most one item carries the highlight, so the bit leaves the previous one
                // before the new one gets it.
                m_pDropHilite->state &= ~TVIS_DROPHILITED;
            }
            m_pDropHilite = pItem;
            if (pItem)
            {
                pItem->state |= TVIS_DROPHILITED;
            }
            Refresh();
            return TRUE;
        case TVGN_FIRSTVISIBLE:
            if (pItem && ExpandAncestors(pItem) && m_pWidget && (pItem = Find(hItem)))
            {
                m_pWidget->View()->scrollTo(m_pWidget->Model()->IndexOf(pItem), QAbstractItemView::PositionAtTop);
            }
            return TRUE;
        default: return FALSE;
    }
}

// "Visible" here means that every ancestor is expanded, not that the row is scrolled into view.
// The item's own expansion does not matter.
bool CTreeView::IsVisible(const CTreeItem* pItem) const
{
    for (const CTreeItem* p = pItem->pParent; p && p != &m_root; p = p->pParent)
    {
        if (!(p->state & TVIS_EXPANDED))
        {
            return false;
        }
    }
    return true;
}

// The order is that of the rows on screen: first child if open, else next sibling, else the next
// sibling of the nearest ancestor that has one. With A open and holding A1 and A2, followed by B,
// the steps are A, A1, A2, B, null.
CTreeItem* CTreeView::NextVisible(CTreeItem* pItem) const
{
    if ((pItem->state & TVIS_EXPANDED) && !pItem->children.empty())
    {
        return pItem->children.front();
    }
    // The loop ends at the root, which has no parent and no siblings to look at.
    for (CTreeItem* p = pItem; p && p != &m_root; p = p->pParent)
    {
        if (static_cast<size_t>(p->nRow) + 1 < p->pParent->children.size())
        {
            return p->pParent->children[static_cast<size_t>(p->nRow) + 1];
        }
    }
    return nullptr;
}

// The reverse of NextVisible: a first child goes to its parent, any other item to the last open
// descendant of the sibling before it. With A open and holding A1 and A2, the item before B is A2.
CTreeItem* CTreeView::PreviousVisible(CTreeItem* pItem) const
{
    if (pItem->nRow == 0)
    {
        return pItem->pParent == &m_root ? nullptr : pItem->pParent;
    }
    CTreeItem* p = pItem->pParent->children[static_cast<size_t>(pItem->nRow) - 1];
    while ((p->state & TVIS_EXPANDED) && !p->children.empty())
    {
        p = p->children.back();
    }
    return p;
}

// Follows the last child downwards as long as items are open. The result is the last row of the
// expanded tree, even when it is scrolled out of the window.
CTreeItem* CTreeView::LastVisible() const
{
    if (m_root.children.empty())
    {
        return nullptr;
    }
    CTreeItem* p = m_root.children.back();
    while ((p->state & TVIS_EXPANDED) && !p->children.empty())
    {
        p = p->children.back();
    }
    return p;
}

LRESULT CTreeView::GetNextItem(UINT nCode, HTREEITEM hItem) const
{
    auto handle = [](const CTreeItem* p) { return reinterpret_cast<LRESULT>(p ? p->hItem : nullptr); };
    // An unknown handle leaves pItem null, and the codes that need a starting item then answer
    // null.
    CTreeItem* pItem = (hItem && hItem != TVI_ROOT) ? Find(hItem) : nullptr;
    switch (nCode)
    {
        case TVGN_ROOT: return handle(m_root.children.empty() ? nullptr : m_root.children.front());
        case TVGN_CARET: return handle(m_pCaret);
        case TVGN_DROPHILITE: return handle(m_pDropHilite);
        case TVGN_CHILD:
            if (!hItem || hItem == TVI_ROOT)
            {
                return handle(m_root.children.empty() ? nullptr : m_root.children.front());
            }
            return handle(pItem && !pItem->children.empty() ? pItem->children.front() : nullptr);
        case TVGN_NEXT:
            return handle(pItem && static_cast<size_t>(pItem->nRow) + 1 < pItem->pParent->children.size()
                              ? pItem->pParent->children[static_cast<size_t>(pItem->nRow) + 1]
                              : nullptr);
        case TVGN_PREVIOUS:
            return handle(pItem && pItem->nRow > 0 ? pItem->pParent->children[static_cast<size_t>(pItem->nRow) - 1]
                                                   : nullptr);
        case TVGN_PARENT: return handle(pItem && pItem->pParent != &m_root ? pItem->pParent : nullptr);
        case TVGN_FIRSTVISIBLE:
        {
            // Without a widget there is no scroll position, so the first root item stands in for
            // the top row.
            if (!m_pWidget)
            {
                return handle(m_root.children.empty() ? nullptr : m_root.children.front());
            }
            // The topmost row on screen is the one under a point just inside the corner of the
            // viewport.
            return handle(CTreeViewModel::ItemOf(m_pWidget->View()->indexAt(QPoint(1, 1))));
        }
        case TVGN_NEXTVISIBLE: return handle(pItem && IsVisible(pItem) ? NextVisible(pItem) : nullptr);
        // An item inside a closed branch has no row, so it has no visible neighbours either.
        case TVGN_PREVIOUSVISIBLE: return handle(pItem && IsVisible(pItem) ? PreviousVisible(pItem) : nullptr);
        case TVGN_LASTVISIBLE: return handle(LastVisible());
        default: return 0;
    }
}

// Opens the closed ancestors first, as a row has to exist before the view can scroll to it. The
// item is then looked up again, since opening may have run the parent's code.
LRESULT CTreeView::EnsureVisible(HTREEITEM hItem)
{
    CTreeItem* pItem = Find(hItem);
    if (!pItem || !ExpandAncestors(pItem) || !(pItem = Find(hItem)))
    {
        return FALSE;
    }
    if (m_pWidget)
    {
        m_pWidget->View()->scrollTo(m_pWidget->Model()->IndexOf(pItem));
    }
    return TRUE;
}

// Fills the fields named in the mask. Only members that TVITEMW has as well are read or written,
// so a caller may pass the shorter struct.
LRESULT CTreeView::GetItem(TVITEMEXW* pItem) const
{
    const CTreeItem* p = pItem ? Find(pItem->hItem) : nullptr;
    if (!p)
    {
        return FALSE;
    }
    if (pItem->mask & TVIF_TEXT)
    {
        CopyText(p->strText, pItem->pszText, pItem->cchTextMax);
    }
    if (pItem->mask & TVIF_PARAM)
    {
        pItem->lParam = p->lParam;
    }
    // The state comes whether asked for or not, as on Windows; TVIF_STATE limits it to the state mask.
    pItem->state = (pItem->mask & TVIF_STATE) && pItem->stateMask ? (p->state & pItem->stateMask) : p->state;
    if (pItem->mask & TVIF_IMAGE)
    {
        pItem->iImage = p->iImage;
    }
    if (pItem->mask & TVIF_SELECTEDIMAGE)
    {
        pItem->iSelectedImage = p->iSelectedImage;
    }
    if (pItem->mask & TVIF_CHILDREN)
    {
        // A count given by the caller through TVIF_CHILDREN is returned as it was set; otherwise
        // the answer is 1 or 0, depending on whether children exist, and not their number.
        pItem->cChildren = p->bChildrenSet ? p->cChildren : (p->children.empty() ? 0 : 1);
    }
    return TRUE;
}

// Changes only the fields named in the mask and sends the parent no notification of its own, not
// even when the state bits change.
LRESULT CTreeView::SetItem(const TVITEMEXW* pItem)
{
    CTreeItem* p = pItem ? Find(pItem->hItem) : nullptr;
    if (!p)
    {
        return FALSE;
    }
    if (pItem->mask & TVIF_TEXT)
    {
        p->strText = comctl::TextOf(pItem->pszText);
    }
    if (pItem->mask & TVIF_PARAM)
    {
        p->lParam = pItem->lParam;
    }
    if (pItem->mask & TVIF_IMAGE)
    {
        p->iImage = pItem->iImage;
    }
    if (pItem->mask & TVIF_SELECTEDIMAGE)
    {
        p->iSelectedImage = pItem->iSelectedImage;
    }
    if (pItem->mask & TVIF_CHILDREN)
    {
        p->cChildren = pItem->cChildren;
        p->bChildrenSet = true;
    }
    if (pItem->mask & TVIF_STATE)
    {
        const UINT nMask = pItem->stateMask;
        const bool bWasExpanded = (p->state & TVIS_EXPANDED) != 0;
        // Bits outside the mask are kept. With state 0x30, mask 0x10 and a new value of 0 the
        // result is 0x20.
        p->state = (p->state & ~nMask) | (pItem->state & nMask);
        // The view keeps its own expansion, so it is told only when the bit has really changed.
        if (m_pWidget && bWasExpanded != ((p->state & TVIS_EXPANDED) != 0))
        {
            m_pWidget->ApplyExpanded(p);
        }
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->ItemChanged(p);
    }
    return TRUE;
}

LRESULT CTreeView::GetItemRect(BOOL bTextOnly, RECT* pRect) const
{
    if (!pRect)
    {
        return FALSE;
    }
    // As TVM_GETITEMRECT defines it, the caller puts the item handle at the start of the RECT that
    // receives the answer. It has to be read before the rectangle is written.
    const CTreeItem* pItem = Find(*reinterpret_cast<HTREEITEM*>(pRect));
    if (!pItem || !IsVisible(pItem) || !m_pWidget)
    {
        return FALSE;
    }
    const QRect row = m_pWidget->View()->visualRect(m_pWidget->Model()->IndexOf(pItem));
    if (!row.isValid())
    {
        return FALSE;
    }
    // The view works in viewport coordinates, the caller expects client coordinates; the corner of
    // the rows area is the offset between them. The right and bottom edges are then taken from
    // width and height, because QRect::right() is one less than a RECT's right: left 10 and width
    // 50 give 59 there, but 60 here.
    const QPoint origin = m_pWidget->RowsRect().topLeft();
    QRect rect = bTextOnly ? m_pWidget->LabelRect(pItem, false) : QRect(0, row.top(), m_pWidget->RowsRect().width(),
                                                                        row.height());
    rect.translate(origin);
    *pRect = RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
    return TRUE;
}

// Points outside the client area get direction flags and no item. Inside, the row is found first
// and then the part of the row, tested from right to left.
LRESULT CTreeView::HitTest(TVHITTESTINFO* pInfo) const
{
    if (!pInfo)
    {
        return 0;
    }
    pInfo->hItem = nullptr;
    pInfo->flags = 0;
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const POINT pt = pInfo->pt;
    // Horizontal and vertical flags combine: (-5, -5) gives TVHT_TOLEFT together with TVHT_ABOVE.
    // The right and bottom edges already count as outside.
    if (pt.x < 0)
    {
        pInfo->flags |= TVHT_TOLEFT;
    }
    else if (pt.x >= client.right)
    {
        pInfo->flags |= TVHT_TORIGHT;
    }
    if (pt.y < 0)
    {
        pInfo->flags |= TVHT_ABOVE;
    }
    else if (pt.y >= client.bottom)
    {
        pInfo->flags |= TVHT_BELOW;
    }
    if (pInfo->flags || !m_pWidget)
    {
        return 0;
    }
    const QPoint ptView = m_pWidget->ClientToViewport(pt);
    // Only the height of the point picks the row; x is fixed at 1, so a point beside the label
    // still finds its item.
    CTreeItem* pItem = CTreeViewModel::ItemOf(m_pWidget->View()->indexAt(QPoint(1, ptView.y())));
    if (!pItem)
    {
        pInfo->flags = TVHT_NOWHERE;
        return 0;
    }
    pInfo->hItem = pItem->hItem;
    const QRect label = m_pWidget->LabelRect(pItem, false);
    const QRect withImage = m_pWidget->LabelRect(pItem, true);
    // QRect::right() is the last pixel inside, so the space to the right of the label starts one
    // further on.
    if (ptView.x() >= label.right() + 1)
    {
        pInfo->flags = TVHT_ONITEMRIGHT;
    }
    else if (ptView.x() >= label.left())
    {
        pInfo->flags = TVHT_ONITEMLABEL;
    }
    else if (ptView.x() >= withImage.left())
    {
        pInfo->flags = TVHT_ONITEMICON;
    }
    else if (m_pWidget->ButtonRect(pItem).contains(ptView))
    {
        pInfo->flags = TVHT_ONITEMBUTTON;
    }
    else
    {
        pInfo->flags = TVHT_ONITEMINDENT;
    }
    return reinterpret_cast<LRESULT>(pItem->hItem);
}

LRESULT CTreeView::SetImageList(WPARAM nKind, HIMAGELIST himl)
{
    // Kinds other than the normal and the state list have no slot and give 0.
    HIMAGELIST* pSlot = nKind == TVSIL_NORMAL ? &m_himlNormal : nKind == TVSIL_STATE ? &m_himlState : nullptr;
    if (!pSlot)
    {
        return 0;
    }
    // The previous list goes back to the caller and is not destroyed here.
    HIMAGELIST himlOld = *pSlot;
    *pSlot = himl;
    m_heightCache = {};
    if (m_pWidget)
    {
        m_pWidget->ApplyFont();
    }
    return reinterpret_cast<LRESULT>(himlOld);
}

LRESULT CTreeView::OnSetFont(HFONT hFont, BOOL bRedraw)
{
    // A null font means the default GUI font, so m_hFont is always something that can be measured
    // after this call.
    m_hFont = hFont ? hFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Comparing handles is not enough for the cache: GDI can give a new font the handle value of a
    // deleted one.
    m_heightCache = {};
    if (m_pWidget)
    {
        m_pWidget->ApplyFont();
    }
    if (bRedraw)
    {
        Refresh();
    }
    return 0;
}

// Without a widget there are no rows, so each press then goes to the default procedure.
bool CTreeView::OnRows(POINT pt) const
{
    return m_pWidget && m_pWidget->RowsRect().contains(QPoint(pt.x, pt.y));
}

LRESULT CTreeView::OnButtonDown(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!OnRows(pt))
    {
        return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
    }
    if (!HasFocus())
    {
        // Taking the focus sends messages and a notification, and the code they run can destroy
        // the window.
        SetFocus(m_hWnd);
        if (!m_bAlive)
        {
            return 0;
        }
    }
    TVHITTESTINFO hit{};
    hit.pt = pt;
    HitTest(&hit);
    // The hit test is made after the focus change, so it sees the tree as the parent may have left
    // it.
    CTreeItem* pItem = Find(hit.hItem);
    if (nMsg == WM_RBUTTONDOWN)
    {
        // The parent can answer NM_RCLICK with nonzero to suppress the context menu. The right
        // button does not move the selection.
        if (!SendSimpleNotify(m_hWnd, NM_RCLICK) && m_bAlive)
        {
            POINT ptScreen = pt;
            ClientToScreen(m_hWnd, &ptScreen);
            SendMessageW(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(ptScreen.x, ptScreen.y));
        }
        return 0;
    }
    if (pItem && (hit.flags & TVHT_ONITEMBUTTON))
    {
        UserExpand(pItem, TVE_TOGGLE);
        // The button acts on the press. The release still sends NM_CLICK, but with no click item
        // it leaves the selection alone.
        m_bButtonDown = nMsg == WM_LBUTTONDOWN;
        m_hClickItem = nullptr;
        return 0;
    }
    if (nMsg == WM_LBUTTONDBLCLK)
    {
        // The release after a double click then finds no press and sends no second NM_CLICK.
        m_bButtonDown = false;
        // A double click on an item with children also opens or closes it, unless the parent says it has
        // handled the double click.
        if (!SendSimpleNotify(m_hWnd, NM_DBLCLK) && m_bAlive && (pItem = Find(hit.hItem)) &&
            (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) && pItem->HasChildren())
        {
            UserExpand(pItem, TVE_TOGGLE);
        }
        return 0;
    }
    // The press only remembers the item; the selection moves on release in OnButtonUp. The capture
    // brings that release here even when the mouse has left the window.
    m_bButtonDown = true;
    m_hClickItem = pItem && (hit.flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON | TVHT_ONITEMRIGHT |
                                          TVHT_ONITEMINDENT))
                       ? pItem->hItem
                       : nullptr;
    SetCapture(m_hWnd);
    return 0;
}

LRESULT CTreeView::OnButtonUp(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // No press is open, for instance after a double click or once the capture was lost.
    if (!m_bButtonDown)
    {
        return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
    }
    m_bButtonDown = false;
    // The press is taken out of the members before ReleaseCapture and NM_CLICK, both of which can
    // lead to further messages to this window.
    const HTREEITEM hClicked = m_hClickItem;
    m_hClickItem = nullptr;
    if (GetCapture() == m_hWnd)
    {
        ReleaseCapture();
    }
    // NM_CLICK comes before the selection moves, as on Windows; a nonzero answer keeps it where it is.
    if (SendSimpleNotify(m_hWnd, NM_CLICK) || !m_bAlive)
    {
        return 0;
    }
    // The parent may have deleted the item while handling NM_CLICK; the lookup then gives null and
    // the selection stays.
    if (CTreeItem* pItem = Find(hClicked))
    {
        SetCaret(pItem, TVC_BYMOUSE);
    }
    return 0;
}

LRESULT CTreeView::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    NMTVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(wParam);
    nm.flags = static_cast<UINT>(HIWORD(lParam));
    // The answer to TVN_KEYDOWN is not used, so the key is handled below in any case.
    SendNotify(m_hWnd, nm.hdr, TVN_KEYDOWN);
    if (!m_bAlive)
    {
        return 0;
    }
    // Read after the notification, because the parent may have changed the selection in it.
    CTreeItem* pCaret = m_pCaret;
    CTreeItem* pNew = nullptr;
    // A page is one row less than fits, so that one row stays in sight, and at least 1. With 200
    // pixels and rows of 16 that is 12 - 1 = 11.
    const int nPage = m_pWidget ? std::max(1, m_pWidget->RowsRect().height() / std::max(1, ItemHeight()) - 1) : 1;
    switch (wParam)
    {
        case VK_RETURN: SendSimpleNotify(m_hWnd, NM_RETURN); return 0;
        case VK_UP: pNew = pCaret ? PreviousVisible(pCaret) : nullptr; break;
        case VK_DOWN:
            pNew = pCaret ? NextVisible(pCaret) : (m_root.children.empty() ? nullptr : m_root.children.front());
            break;
        case VK_HOME: pNew = m_root.children.empty() ? nullptr : m_root.children.front(); break;
        case VK_END: pNew = LastVisible(); break;
        case VK_PRIOR:
        case VK_NEXT:
            pNew = pCaret;
            // Near either end the steps run out early, and the caret goes as far as there are
            // rows.
            for (int i = 0; pNew && i < nPage; ++i)
            {
                CTreeItem* pStep = wParam == VK_PRIOR ? PreviousVisible(pNew) : NextVisible(pNew);
                if (!pStep)
                {
                    break;
                }
                pNew = pStep;
            }
            break;
        case VK_ADD:
            if (pCaret)
            {
                UserExpand(pCaret, TVE_EXPAND);
            }
            return 0;
        case VK_SUBTRACT:
            if (pCaret)
            {
                UserExpand(pCaret, TVE_COLLAPSE);
            }
            return 0;
        case VK_LEFT:
            // Left closes an open item first; on a closed one or one without children it goes on
            // to the parent, as Backspace does.
            if (pCaret && (pCaret->state & TVIS_EXPANDED) && pCaret->HasChildren())
            {
                UserExpand(pCaret, TVE_COLLAPSE);
                return 0;
            }
            [[fallthrough]];
        case VK_BACK: pNew = pCaret && pCaret->pParent != &m_root ? pCaret->pParent : nullptr; break;
        case VK_RIGHT:
            if (pCaret && pCaret->HasChildren())
            {
                if (!(pCaret->state & TVIS_EXPANDED))
                {
                    UserExpand(pCaret, TVE_EXPAND);
                    return 0;
                }
                // The item may only claim children through cChildren, in which case there is none
                // to go to.
                pNew = pCaret->children.empty() ? nullptr : pCaret->children.front();
            }
            break;
        default: return 0;
    }
    if (pNew && pNew != pCaret)
    {
        SetCaret(pNew, TVC_BYKEYBOARD);
    }
    return 0;
}

LRESULT CTreeView::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_CREATE: OnCreate(); return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
        // The items are deleted while the window still exists, so that the parent gets
        // TVN_DELETEITEMW for each and can free what it attached to them.
        case WM_DESTROY: DeleteItem(TVI_ROOT); return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
        case TVM_INSERTITEMW:
            return reinterpret_cast<LRESULT>(InsertItem(reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)));
        case TVM_DELETEITEM: return DeleteItem(reinterpret_cast<HTREEITEM>(lParam));
        case TVM_EXPAND: return Expand(static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
        case TVM_SELECTITEM: return SelectItem(static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
        case TVM_GETNEXTITEM: return GetNextItem(static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
        case TVM_ENSUREVISIBLE: return EnsureVisible(reinterpret_cast<HTREEITEM>(lParam));
        case TVM_GETITEMW: return GetItem(reinterpret_cast<TVITEMEXW*>(lParam));
        case TVM_SETITEMW: return SetItem(reinterpret_cast<const TVITEMEXW*>(lParam));
        case TVM_GETITEMSTATE:
        {
            const CTreeItem* pItem = Find(reinterpret_cast<HTREEITEM>(wParam));
            return pItem ? (pItem->state & static_cast<UINT>(lParam)) : 0;
        }
        case TVM_GETCOUNT: return static_cast<LRESULT>(m_items.size());
        case TVM_SETIMAGELIST: return SetImageList(wParam, reinterpret_cast<HIMAGELIST>(lParam));
        case TVM_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(wParam == TVSIL_NORMAL ? m_himlNormal
                                             : wParam == TVSIL_STATE ? m_himlState
                                                                     : nullptr);
        case TVM_GETITEMRECT: return GetItemRect(static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
        case TVM_HITTEST: return HitTest(reinterpret_cast<TVHITTESTINFO*>(lParam));
        case TVM_GETINDENT: return m_nIndent;
        case TVM_SETINDENT:
            // Narrower indents are raised to 5.
            m_nIndent = std::max(static_cast<int>(wParam), 5);
            if (m_pWidget)
            {
                m_pWidget->ApplyStyle();
            }
            return 0;
        case TVM_GETITEMHEIGHT: return ItemHeight();
        case TVM_SETITEMHEIGHT:
        {
            // The old height is taken before the change because the message has to return it.
            const int nOld = ItemHeight();
            // Read as a signed 16-bit number so that -1 arrives as negative and brings back the
            // computed height. Without TVS_NONEVENHEIGHT, 21 becomes 20.
            int nHeight = static_cast<int>(static_cast<short>(LOWORD(wParam)));
            if (nHeight > 0 && (nHeight & 1) && !(Style() & TVS_NONEVENHEIGHT))
            {
                --nHeight;
            }
            m_nItemHeight = nHeight > 0 ? nHeight : 0;
            if (m_pWidget)
            {
                m_pWidget->ApplyFont();
            }
            return nOld;
        }
        case TVM_GETVISIBLECOUNT:
            // Counts only rows that fit completely: 200 pixels with rows of 18 give 11.
            return m_pWidget ? m_pWidget->RowsRect().height() / std::max(1, ItemHeight()) : 0;
        case TVM_SETBKCOLOR:
        {
            const COLORREF crOld = m_crBk;
            m_crBk = static_cast<COLORREF>(lParam);
            Refresh();
            return static_cast<LRESULT>(crOld);
        }
        case TVM_GETBKCOLOR: return static_cast<LRESULT>(m_crBk);
        case TVM_SETTEXTCOLOR:
        {
            const COLORREF crOld = m_crText;
            m_crText = static_cast<COLORREF>(lParam);
            Refresh();
            return static_cast<LRESULT>(crOld);
        }
        case TVM_GETTEXTCOLOR: return static_cast<LRESULT>(m_crText);
        case TVM_GETEDITCONTROL: return 0;
        case WM_SETFONT: return OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam));
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_hFont);
        case WM_SETREDRAW:
            m_bRedraw = wParam != FALSE;
            if (m_pWidget)
            {
                // Qt repaints by itself when updates are enabled again, so changes made in the
                // meantime show up without a call to Refresh.
                m_pWidget->View()->setUpdatesEnabled(m_bRedraw);
            }
            return 0;
        case WM_STYLECHANGED:
            if (m_pWidget)
            {
                m_pWidget->ApplyStyle();
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Refresh();
            SendSimpleNotify(m_hWnd, nMsg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
            return 0;
        // Asks the dialog to leave arrow keys and characters to the tree, as it would otherwise
        // use the arrows to move between controls.
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        // Reports the background as erased, so that no default erasing happens; the widget does
        // the painting.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: return OnButtonDown(nMsg, wParam, lParam);
        case WM_LBUTTONUP: return OnButtonUp(nMsg, wParam, lParam);
        // Losing the capture ends the press, so a later release does not count as a click.
        case WM_CAPTURECHANGED: m_bButtonDown = false; return 0;
        case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
        case WM_CHAR:
        case WM_KEYUP: return 0;
        default: return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
    }
}

namespace
{
LRESULT CALLBACK TreeViewWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE comes before the messages that need the tree, so the state is attached here. The
    // tree is shared with the widget if there is one; otherwise it is made here and works without
    // a view.
    if (nMsg == WM_NCCREATE)
    {
        auto* pWidget = dynamic_cast<CTreeViewWidget*>(orvelle::user::WidgetOf(hWnd));
        auto pState = std::make_unique<CTreeViewState>();
        pState->m_pTree = pWidget ? pWidget->Tree() : std::make_shared<CTreeView>(hWnd);
        pState->m_pTree->m_hWnd = hWnd;
        orvelle::user::SetControlState(hWnd, std::move(pState));
        return DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    // This local shared pointer keeps the tree alive until the message is done. Methods can
    // therefore still read m_bAlive after a notification that destroyed the window.
    std::shared_ptr<CTreeView> pTree = TreeViewOf(hWnd);
    if (!pTree)
    {
        return orvelle::user::DefControlProc(hWnd, nMsg, wParam, lParam);
    }
    if (nMsg == WM_NCDESTROY)
    {
        // Tells methods that are still running further up the call stack that the window is gone,
        // so they return without touching it.
        pTree->m_bAlive = false;
        return orvelle::user::DefControlProc(hWnd, nMsg, wParam, lParam);
    }
    return pTree->OnMessage(nMsg, wParam, lParam);
}

QWidget* CreateTreeViewWidget(orvelle::user::CWindowRecord& record, QWidget* pParent)
{
    // The tree is made together with the widget, before WM_NCCREATE, and is fetched from it there,
    // so both sides work on the same object.
    return new CTreeViewWidget(std::make_shared<CTreeView>(record.m_hWnd), pParent);
}

// The class is registered while static objects are constructed. CS_DBLCLKS is needed for
// WM_LBUTTONDBLCLK to arrive; without it a double click would be two plain presses.
const orvelle::user::CBuiltinClassRegistration s_treeViewClass({WC_TREEVIEWW, CS_DBLCLKS | CS_GLOBALCLASS,
                                                                TreeViewWndProc, 0, IDC_ARROW, nullptr,
                                                                CreateTreeViewWidget});
} // namespace
} // namespace orvelle::comctl
