// The list view control ("SysListView32"): the window procedure and the Windows rules for its columns, items,
// states and notifications. What it shows is drawn by CListViewWidget (ListViewWidget.cpp).
#include "platform/comctl/ListViewQt.h"

#include "platform/comctl/CommonControlsQt.h"
#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/VirtualKeys.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace orvelle::comctl
{
namespace
{
class CListViewState : public orvelle::user::CControlState
{
public:
    std::shared_ptr<CListView> m_pList;
};

const std::u16string kNoText;

QString ToQString(const std::u16string& str)
{
    return QString::fromUtf16(str.data(), static_cast<qsizetype>(str.size()));
}

int WidthOf(const QFontMetrics& fm, const std::u16string& str)
{
    return str.empty() ? 0 : fm.horizontalAdvance(ToQString(str));
}
} // namespace

std::shared_ptr<CListView> ListViewOf(HWND hWnd)
{
    auto* pState = orvelle::user::ControlState<CListViewState>(hWnd);
    return pState ? pState->m_pList : nullptr;
}

DWORD CListView::Style() const
{
    return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE));
}

bool CListView::HasFocus() const
{
    return GetFocus() == m_hWnd;
}

const std::u16string& CListView::TextOf(const CListItem& item, int nSubItem) const
{
    return nSubItem >= 0 && nSubItem < static_cast<int>(item.texts.size()) ? item.texts[static_cast<size_t>(nSubItem)]
                                                                           : kNoText;
}

int CListView::IndexOf(std::uint64_t nId, int nHint) const
{
    // Where the item was before the parent was told of a change is where it nearly always still is.
    if (nHint >= 0 && nHint < static_cast<int>(m_items.size()) &&
        m_items[static_cast<size_t>(nHint)].nId == nId)
    {
        return nHint;
    }
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i].nId == nId)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int CListView::FocusedIndex() const
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i].state & LVIS_FOCUSED)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CListView::Refresh()
{
    if (m_pWidget && m_bRedraw)
    {
        m_pWidget->View()->viewport()->update();
    }
}

LRESULT CListView::NotifyItem(UINT nCode, int nIndex, UINT nNew, UINT nOld, UINT nChanged, LPARAM lParam, POINT pt)
{
    NMLISTVIEW nm{};
    nm.iItem = nIndex;
    nm.uNewState = nNew;
    nm.uOldState = nOld;
    nm.uChanged = nChanged;
    nm.ptAction = pt;
    nm.lParam = lParam;
    return SendNotify(m_hWnd, nm.hdr, nCode);
}

LRESULT CListView::NotifyActivate(UINT nCode, POINT pt, int nItem, int nSubItem)
{
    NMITEMACTIVATE nm{};
    nm.iItem = nItem;
    nm.iSubItem = nSubItem;
    nm.ptAction = pt;
    nm.uKeyFlags = KeyFlags();
    if (nItem >= 0 && nItem < static_cast<int>(m_items.size()))
    {
        nm.lParam = m_items[static_cast<size_t>(nItem)].lParam;
        nm.uNewState = m_items[static_cast<size_t>(nItem)].state;
        nm.uOldState = nm.uNewState;
    }
    return SendNotify(m_hWnd, nm.hdr, nCode);
}

bool CListView::ChangeState(std::uint64_t nId, UINT nState, UINT nMask)
{
    int nIndex = IndexOf(nId);
    if (nIndex < 0)
    {
        return false;
    }
    const UINT nOld = m_items[static_cast<size_t>(nIndex)].state;
    const UINT nNew = (nOld & ~nMask) | (nState & nMask);
    if (nNew == nOld)
    {
        return true;
    }
    const LPARAM lParam = m_items[static_cast<size_t>(nIndex)].lParam;
    if (NotifyItem(LVN_ITEMCHANGING, nIndex, nNew, nOld, LVIF_STATE, lParam) || !m_bAlive)
    {
        return false;
    }
    if ((nNew & ~nOld) & LVIS_FOCUSED)
    {
        const int nFocused = FocusedIndex();
        if (nFocused >= 0 && m_items[static_cast<size_t>(nFocused)].nId != nId)
        {
            ChangeState(m_items[static_cast<size_t>(nFocused)].nId, 0, LVIS_FOCUSED);
            if (!m_bAlive)
            {
                return false;
            }
        }
    }
    if (((nNew & ~nOld) & LVIS_SELECTED) && (Style() & LVS_SINGLESEL))
    {
        if (!DeselectAllBut(nId))
        {
            return false;
        }
    }
    nIndex = IndexOf(nId);
    if (nIndex < 0)
    {
        return false;
    }
    CListItem& item = m_items[static_cast<size_t>(nIndex)];
    // What the other changes left of the old state, with this change on top.
    const UINT nOldNow = item.state;
    item.state = (nOldNow & ~nMask) | (nState & nMask);
    if (m_pWidget)
    {
        m_pWidget->Model()->RowChanged(nIndex);
    }
    NotifyItem(LVN_ITEMCHANGED, nIndex, item.state, nOldNow, LVIF_STATE, item.lParam);
    return m_bAlive;
}

bool CListView::DeselectAllBut(std::uint64_t nKeepId)
{
    std::vector<std::uint64_t> selected;
    for (const CListItem& item : m_items)
    {
        if ((item.state & LVIS_SELECTED) && item.nId != nKeepId)
        {
            selected.push_back(item.nId);
        }
    }
    for (std::uint64_t nId : selected)
    {
        ChangeState(nId, 0, LVIS_SELECTED);
        if (!m_bAlive)
        {
            return false;
        }
    }
    return true;
}

void CListView::SelectOnly(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_items.size()))
    {
        DeselectAllBut(0);
        return;
    }
    const std::uint64_t nId = m_items[static_cast<size_t>(nIndex)].nId;
    if (!DeselectAllBut(nId))
    {
        return;
    }
    if (ChangeState(nId, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED))
    {
        m_nSelectionMark = IndexOf(nId);
        EnsureVisible(m_nSelectionMark);
    }
}

LRESULT CListView::OnCreate()
{
    m_crBk = GetSysColor(COLOR_WINDOW);
    m_crText = GetSysColor(COLOR_WINDOWTEXT);
    m_crTextBk = m_crBk;
    m_hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    ++m_nTextsVersion;
    if (m_pWidget)
    {
        m_pWidget->ApplyStyle();
        m_pWidget->ApplyFont();
    }
    return TRUE;
}

void CListView::OnDestroy()
{
    DeleteAllItems();
}

LRESULT CListView::InsertColumn(int nIndex, const LVCOLUMNW* pColumn)
{
    if (!pColumn || nIndex < 0)
    {
        return -1;
    }
    nIndex = std::min(nIndex, static_cast<int>(m_columns.size()));
    CListColumn column;
    column.cx = (pColumn->mask & LVCF_WIDTH) ? std::max(pColumn->cx, 0) : 10;
    if (pColumn->mask & LVCF_TEXT)
    {
        column.strText = comctl::TextOf(pColumn->pszText);
    }
    if (pColumn->mask & LVCF_FMT)
    {
        column.fmt = pColumn->fmt & LVCFMT_JUSTIFYMASK;
    }
    column.iSubItem = (pColumn->mask & LVCF_SUBITEM) ? pColumn->iSubItem : nIndex;
    if (pColumn->mask & LVCF_IMAGE)
    {
        column.iImage = pColumn->iImage;
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->BeginInsertColumns(nIndex);
    }
    m_columns.insert(m_columns.begin() + nIndex, column);
    ++m_nTextsVersion;
    // The sub-items of the columns that moved right move with them.
    if (nIndex > 0)
    {
        for (CListItem& item : m_items)
        {
            if (static_cast<int>(item.texts.size()) > nIndex)
            {
                item.texts.insert(item.texts.begin() + nIndex, std::u16string());
            }
        }
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->EndInsertColumns();
        for (size_t i = 0; i < m_columns.size(); ++i)
        {
            m_pWidget->ApplyColumnWidth(static_cast<int>(i));
        }
    }
    return nIndex;
}

LRESULT CListView::DeleteColumn(int nIndex)
{
    // Windows keeps the first column: it holds the items' own texts.
    if (nIndex <= 0 || nIndex >= static_cast<int>(m_columns.size()))
    {
        return FALSE;
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->BeginRemoveColumns(nIndex);
    }
    m_columns.erase(m_columns.begin() + nIndex);
    ++m_nTextsVersion;
    for (CListItem& item : m_items)
    {
        if (static_cast<int>(item.texts.size()) > nIndex)
        {
            item.texts.erase(item.texts.begin() + nIndex);
        }
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->EndRemoveColumns();
    }
    return TRUE;
}

LRESULT CListView::SetColumn(int nIndex, const LVCOLUMNW* pColumn)
{
    if (!pColumn || nIndex < 0 || nIndex >= static_cast<int>(m_columns.size()))
    {
        return FALSE;
    }
    CListColumn& column = m_columns[static_cast<size_t>(nIndex)];
    if (pColumn->mask & LVCF_TEXT)
    {
        column.strText = comctl::TextOf(pColumn->pszText);
    }
    if (pColumn->mask & LVCF_FMT)
    {
        column.fmt = pColumn->fmt & LVCFMT_JUSTIFYMASK;
    }
    if (pColumn->mask & LVCF_SUBITEM)
    {
        column.iSubItem = pColumn->iSubItem;
    }
    if (pColumn->mask & LVCF_IMAGE)
    {
        column.iImage = pColumn->iImage;
    }
    if (pColumn->mask & LVCF_WIDTH)
    {
        column.cx = std::max(pColumn->cx, 0);
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->HeaderChanged(nIndex);
        m_pWidget->ApplyColumnWidth(nIndex);
    }
    return TRUE;
}

LRESULT CListView::GetColumn(int nIndex, LVCOLUMNW* pColumn) const
{
    if (!pColumn || nIndex < 0 || nIndex >= static_cast<int>(m_columns.size()))
    {
        return FALSE;
    }
    const CListColumn& column = m_columns[static_cast<size_t>(nIndex)];
    if (pColumn->mask & LVCF_FMT)
    {
        pColumn->fmt = column.fmt;
    }
    if (pColumn->mask & LVCF_WIDTH)
    {
        pColumn->cx = column.cx;
    }
    if (pColumn->mask & LVCF_TEXT)
    {
        CopyText(column.strText, pColumn->pszText, pColumn->cchTextMax);
    }
    if (pColumn->mask & LVCF_SUBITEM)
    {
        pColumn->iSubItem = column.iSubItem;
    }
    if (pColumn->mask & LVCF_IMAGE)
    {
        pColumn->iImage = column.iImage;
    }
    if (pColumn->mask & LVCF_ORDER)
    {
        pColumn->iOrder = nIndex;
    }
    return TRUE;
}

// The width that fits a column's texts: its widest cell (or, with bHeader, also its header) and the
// insets Windows gives texts; the items' images in the first column.
int CListView::WidestText(const QFontMetrics& fm, int nColumn) const
{
    // Each text measured once: shaping costs far more than looking a text up, and columns of dates, times
    // or colours repeat their texts from row to row.
    std::unordered_set<std::u16string_view> measured;
    int nWidest = 0;
    for (const CListItem& item : m_items)
    {
        const std::u16string& strText = TextOf(item, nColumn);
        if (measured.insert(strText).second)
        {
            nWidest = std::max(nWidest, WidthOf(fm, strText));
        }
    }
    return nWidest;
}

int CListView::FitWidth(int nColumn, bool bHeader) const
{
    const QFontMetrics fm(orvelle::gdi::FontOfHandle(m_hFont));
    if (m_widest.nColumn != nColumn || m_widest.nVersion != m_nTextsVersion)
    {
        m_widest = {nColumn, m_nTextsVersion, WidestText(fm, nColumn)};
    }
    int cx = m_widest.cx + 2 * kLabelInset;
    if (nColumn == 0 && m_himlSmall)
    {
        int cxImage = 0, cyImage = 0;
        ImageList_GetIconSize(m_himlSmall, &cxImage, &cyImage);
        cx += cxImage + kItemPadding;
    }
    if (bHeader)
    {
        cx = std::max(cx, WidthOf(fm, m_columns[static_cast<size_t>(nColumn)].strText) + 2 * kHeaderInset);
    }
    return cx;
}

LRESULT CListView::SetColumnWidth(int nIndex, int cx)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_columns.size()) || (cx < 0 && cx != LVSCW_AUTOSIZE &&
                                                                       cx != LVSCW_AUTOSIZE_USEHEADER))
    {
        return FALSE;
    }
    if (cx == LVSCW_AUTOSIZE)
    {
        cx = FitWidth(nIndex, false);
    }
    else if (cx == LVSCW_AUTOSIZE_USEHEADER)
    {
        cx = FitWidth(nIndex, true);
        if (nIndex == static_cast<int>(m_columns.size()) - 1 && m_pWidget)
        {
            // The last column takes the rest of the client area (never less than its header needs).
            int nLeft = 0;
            for (int i = 0; i < nIndex; ++i)
            {
                nLeft += m_columns[static_cast<size_t>(i)].cx;
            }
            const QFontMetrics fm(orvelle::gdi::FontOfHandle(m_hFont));
            const int cxHeader = WidthOf(fm, m_columns[static_cast<size_t>(nIndex)].strText) + 2 * kHeaderInset;
            cx = std::max(m_pWidget->RowsRect().width() - nLeft, cxHeader);
        }
    }
    m_columns[static_cast<size_t>(nIndex)].cx = cx;
    if (m_pWidget)
    {
        m_pWidget->ApplyColumnWidth(nIndex);
    }
    return TRUE;
}

LRESULT CListView::InsertItem(const LVITEMW* pItem)
{
    if (!pItem || pItem->iItem < 0 || pItem->iSubItem != 0)
    {
        return -1;
    }
    const int nIndex = std::min(pItem->iItem, static_cast<int>(m_items.size()));
    CListItem item;
    item.nId = m_nNextId++;
    item.texts.resize(1);
    if (pItem->mask & LVIF_TEXT)
    {
        item.texts[0] = comctl::TextOf(pItem->pszText);
    }
    if (pItem->mask & LVIF_PARAM)
    {
        item.lParam = pItem->lParam;
    }
    if (pItem->mask & LVIF_IMAGE)
    {
        item.iImage = pItem->iImage;
    }
    if (pItem->mask & LVIF_INDENT)
    {
        item.iIndent = pItem->iIndent;
    }
    // An insert takes the whole state; the focus and the selection come as changes, with their notifications.
    const UINT nState = (pItem->mask & LVIF_STATE) ? pItem->state : 0;
    item.state = nState & ~(LVIS_FOCUSED | LVIS_SELECTED);
    const std::uint64_t nId = item.nId;
    if (m_pWidget)
    {
        m_pWidget->Model()->BeginInsertRows(nIndex, nIndex);
    }
    m_items.insert(m_items.begin() + nIndex, std::move(item));
    ++m_nTextsVersion;
    if (m_nSelectionMark >= nIndex)
    {
        ++m_nSelectionMark;
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->EndInsertRows();
    }
    if (nState & (LVIS_FOCUSED | LVIS_SELECTED))
    {
        ChangeState(nId, nState, LVIS_FOCUSED | LVIS_SELECTED);
        if (!m_bAlive)
        {
            return -1;
        }
    }
    const int nNow = IndexOf(nId, nIndex);
    if (nNow < 0)
    {
        return -1;
    }
    NotifyItem(LVN_INSERTITEM, nNow, 0, 0, 0, m_items[static_cast<size_t>(nNow)].lParam);
    return nNow;
}

LRESULT CListView::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_items.size()))
    {
        return FALSE;
    }
    const std::uint64_t nId = m_items[static_cast<size_t>(nIndex)].nId;
    // The focus leaves the item before the parent hears of it, and goes to the item that takes its place.
    const bool bFocused = (m_items[static_cast<size_t>(nIndex)].state & LVIS_FOCUSED) != 0;
    m_items[static_cast<size_t>(nIndex)].state &= ~LVIS_FOCUSED;
    // Deleted again while the parent hears of it: it goes now, and is told once.
    const bool bAgain = m_items[static_cast<size_t>(nIndex)].bDeleting;
    m_items[static_cast<size_t>(nIndex)].bDeleting = true;
    if (!bAgain)
    {
        NotifyItem(LVN_DELETEITEM, nIndex, 0, 0, 0, m_items[static_cast<size_t>(nIndex)].lParam);
    }
    if (!m_bAlive)
    {
        return TRUE;
    }
    nIndex = IndexOf(nId, nIndex);
    if (nIndex < 0)
    {
        // The parent deleted it while it was told.
        return TRUE;
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->BeginRemoveRows(nIndex, nIndex);
    }
    m_items.erase(m_items.begin() + nIndex);
    ++m_nTextsVersion;
    if (m_nSelectionMark == nIndex)
    {
        m_nSelectionMark = -1;
    }
    else if (m_nSelectionMark > nIndex)
    {
        --m_nSelectionMark;
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->EndRemoveRows();
    }
    if (bFocused && !m_items.empty() && FocusedIndex() < 0)
    {
        const size_t nNext = std::min(static_cast<size_t>(nIndex), m_items.size() - 1);
        m_items[nNext].state |= LVIS_FOCUSED;
        if (m_pWidget)
        {
            m_pWidget->Model()->RowChanged(static_cast<int>(nNext));
        }
    }
    return TRUE;
}

LRESULT CListView::DeleteAllItems()
{
    // A parent that answers LVN_DELETEALLITEMS with TRUE wants no LVN_DELETEITEM for each item.
    const bool bEach = !NotifyItem(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0);
    if (!m_bAlive)
    {
        return TRUE;
    }
    if (bEach)
    {
        std::vector<std::pair<int, LPARAM>> items;
        for (size_t i = 0; i < m_items.size(); ++i)
        {
            items.emplace_back(static_cast<int>(i), m_items[i].lParam);
        }
        for (const auto& [nIndex, lParam] : items)
        {
            NotifyItem(LVN_DELETEITEM, nIndex, 0, 0, 0, lParam);
            if (!m_bAlive)
            {
                return TRUE;
            }
        }
    }
    if (m_pWidget)
    {
        m_pWidget->Model()->BeginReset();
    }
    m_items.clear();
    ++m_nTextsVersion;
    m_nSelectionMark = -1;
    if (m_pWidget)
    {
        m_pWidget->Model()->EndReset();
    }
    return TRUE;
}

LRESULT CListView::SetItem(const LVITEMW* pItem)
{
    if (!pItem || pItem->iItem < 0 || pItem->iItem >= static_cast<int>(m_items.size()) || pItem->iSubItem < 0)
    {
        return FALSE;
    }
    if (pItem->iSubItem > 0)
    {
        // A sub-item has a text and nothing else.
        if (!(pItem->mask & LVIF_TEXT) || (pItem->mask & (LVIF_PARAM | LVIF_STATE)) ||
            pItem->iSubItem >= std::max<int>(1, static_cast<int>(m_columns.size())))
        {
            return FALSE;
        }
        CListItem& item = m_items[static_cast<size_t>(pItem->iItem)];
        if (static_cast<int>(item.texts.size()) <= pItem->iSubItem)
        {
            item.texts.resize(static_cast<size_t>(pItem->iSubItem) + 1);
        }
        item.texts[static_cast<size_t>(pItem->iSubItem)] = comctl::TextOf(pItem->pszText);
        ++m_nTextsVersion;
        if (m_pWidget)
        {
            m_pWidget->Model()->RowChanged(pItem->iItem);
        }
        return TRUE;
    }
    const std::uint64_t nId = m_items[static_cast<size_t>(pItem->iItem)].nId;
    {
        CListItem& item = m_items[static_cast<size_t>(pItem->iItem)];
        UINT nChanged = 0;
        const std::u16string strText = comctl::TextOf(pItem->pszText);
        // A text callback is never the same text again, as on Windows.
        if ((pItem->mask & LVIF_TEXT) && (strText != item.texts[0] || pItem->pszText == LPSTR_TEXTCALLBACKW))
        {
            nChanged |= LVIF_TEXT;
        }
        if ((pItem->mask & LVIF_PARAM) && pItem->lParam != item.lParam)
        {
            nChanged |= LVIF_PARAM;
        }
        if ((pItem->mask & LVIF_IMAGE) && pItem->iImage != item.iImage)
        {
            nChanged |= LVIF_IMAGE;
        }
        if ((pItem->mask & LVIF_INDENT) && pItem->iIndent != item.iIndent)
        {
            nChanged |= LVIF_INDENT;
        }
        if (nChanged)
        {
            if (NotifyItem(LVN_ITEMCHANGING, pItem->iItem, 0, 0, nChanged, item.lParam) || !m_bAlive)
            {
                return FALSE;
            }
            const int nIndex = IndexOf(nId, pItem->iItem);
            if (nIndex < 0)
            {
                return FALSE;
            }
            CListItem& now = m_items[static_cast<size_t>(nIndex)];
            if (nChanged & LVIF_TEXT)
            {
                now.texts[0] = strText;
                ++m_nTextsVersion;
            }
            if (nChanged & LVIF_PARAM)
            {
                now.lParam = pItem->lParam;
            }
            if (nChanged & LVIF_IMAGE)
            {
                now.iImage = pItem->iImage;
            }
            if (nChanged & LVIF_INDENT)
            {
                now.iIndent = pItem->iIndent;
            }
            if (m_pWidget)
            {
                m_pWidget->Model()->RowChanged(nIndex);
            }
            NotifyItem(LVN_ITEMCHANGED, nIndex, 0, 0, nChanged, now.lParam);
            if (!m_bAlive)
            {
                return FALSE;
            }
        }
    }
    if (pItem->mask & LVIF_STATE)
    {
        if (!ChangeState(nId, pItem->state, pItem->stateMask))
        {
            return IndexOf(nId) >= 0;
        }
    }
    return TRUE;
}

LRESULT CListView::GetItem(LVITEMW* pItem) const
{
    if (!pItem || pItem->iItem < 0 || pItem->iItem >= static_cast<int>(m_items.size()) || pItem->iSubItem < 0)
    {
        return FALSE;
    }
    const CListItem& item = m_items[static_cast<size_t>(pItem->iItem)];
    if (pItem->mask & LVIF_TEXT)
    {
        CopyText(TextOf(item, pItem->iSubItem), pItem->pszText, pItem->cchTextMax);
    }
    if (pItem->mask & LVIF_PARAM)
    {
        pItem->lParam = item.lParam;
    }
    if (pItem->mask & LVIF_STATE)
    {
        // Sub-items have no state of their own.
        pItem->state = pItem->iSubItem == 0 ? (item.state & pItem->stateMask) : 0;
    }
    if (pItem->mask & LVIF_IMAGE)
    {
        pItem->iImage = pItem->iSubItem == 0 ? item.iImage : 0;
    }
    if (pItem->mask & LVIF_INDENT)
    {
        pItem->iIndent = pItem->iSubItem == 0 ? item.iIndent : 0;
    }
    return TRUE;
}

LRESULT CListView::SetItemText(int nIndex, const LVITEMW* pItem)
{
    if (!pItem)
    {
        return FALSE;
    }
    LVITEMW item = *pItem;
    item.iItem = nIndex;
    item.mask = LVIF_TEXT;
    return SetItem(&item);
}

LRESULT CListView::GetItemText(int nIndex, LVITEMW* pItem) const
{
    if (!pItem || nIndex < 0 || nIndex >= static_cast<int>(m_items.size()) || pItem->iSubItem < 0)
    {
        return 0;
    }
    return CopyText(TextOf(m_items[static_cast<size_t>(nIndex)], pItem->iSubItem), pItem->pszText,
                    pItem->cchTextMax);
}

LRESULT CListView::SetItemState(int nIndex, const LVITEMW* pItem)
{
    if (!pItem || nIndex < -1 || nIndex >= static_cast<int>(m_items.size()))
    {
        return FALSE;
    }
    if (nIndex >= 0)
    {
        ChangeState(m_items[static_cast<size_t>(nIndex)].nId, pItem->state, pItem->stateMask);
        return TRUE;
    }
    // Every item: one item alone can have the focus, and a single selection list selects no more than one.
    if ((pItem->stateMask & pItem->state & LVIS_FOCUSED) ||
        ((pItem->stateMask & pItem->state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL)))
    {
        return FALSE;
    }
    std::vector<std::uint64_t> ids;
    for (const CListItem& item : m_items)
    {
        ids.push_back(item.nId);
    }
    for (std::uint64_t nId : ids)
    {
        ChangeState(nId, pItem->state, pItem->stateMask);
        if (!m_bAlive)
        {
            break;
        }
    }
    return TRUE;
}

LRESULT CListView::GetNextItem(int nStart, UINT nFlags) const
{
    const UINT nStates = nFlags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    const int nCount = static_cast<int>(m_items.size());
    auto matches = [&](int i) { return (m_items[static_cast<size_t>(i)].state & nStates) == nStates; };
    if (nFlags & LVNI_ABOVE)
    {
        for (int i = std::min(nStart, nCount) - 1; i >= 0; --i)
        {
            if (matches(i))
            {
                return i;
            }
        }
        return -1;
    }
    if (nFlags & (LVNI_TOLEFT | LVNI_TORIGHT))
    {
        return -1;
    }
    for (int i = std::max(nStart + 1, 0); i < nCount; ++i)
    {
        if (matches(i))
        {
            return i;
        }
    }
    return -1;
}

LRESULT CListView::GetItemRect(int nIndex, RECT* pRect) const
{
    if (!pRect || nIndex < 0 || nIndex >= static_cast<int>(m_items.size()) || !m_pWidget)
    {
        return FALSE;
    }
    QTreeView* pView = m_pWidget->View();
    const QRect rows = m_pWidget->RowsRect();
    const int nTop = rows.top() + (nIndex - pView->verticalScrollBar()->value()) * m_pWidget->RowHeight();
    const int nLeft = rows.left() - pView->horizontalScrollBar()->value();
    int nTotal = 0;
    for (const CListColumn& column : m_columns)
    {
        nTotal += column.cx;
    }
    const int cxFirst = m_columns.empty() ? 0 : m_columns[0].cx;
    int cxImage = 0, cyImage = 0;
    if (m_himlSmall)
    {
        ImageList_GetIconSize(m_himlSmall, &cxImage, &cyImage);
    }
    const int nIndent = m_items[static_cast<size_t>(nIndex)].iIndent * cxImage;
    RECT rect{nLeft, nTop, nLeft + nTotal, nTop + m_pWidget->RowHeight()};
    switch (pRect->left)
    {
        case LVIR_BOUNDS: break;
        case LVIR_ICON:
            rect.left = nLeft + kItemPadding + nIndent;
            rect.right = rect.left + cxImage;
            break;
        case LVIR_LABEL:
            rect.left = nLeft + kItemPadding + nIndent + cxImage;
            rect.right = std::max(rect.left, nLeft + cxFirst);
            break;
        case LVIR_SELECTBOUNDS:
            rect.left = nLeft + kItemPadding + nIndent;
            rect.right = (m_dwExStyle & LVS_EX_FULLROWSELECT) ? nLeft + nTotal : std::max(rect.left, nLeft + cxFirst);
            break;
        default: return FALSE;
    }
    *pRect = rect;
    return TRUE;
}

LRESULT CListView::HitTest(LVHITTESTINFO* pInfo, bool bSubItem) const
{
    if (!pInfo)
    {
        return -1;
    }
    pInfo->iItem = -1;
    pInfo->flags = 0;
    if (bSubItem)
    {
        pInfo->iSubItem = -1;
    }
    RECT client{};
    GetClientRect(m_hWnd, &client);
    const POINT pt = pInfo->pt;
    if (pt.x < 0)
    {
        pInfo->flags |= LVHT_TOLEFT;
    }
    else if (pt.x >= client.right)
    {
        pInfo->flags |= LVHT_TORIGHT;
    }
    if (pt.y < 0)
    {
        pInfo->flags |= LVHT_ABOVE;
    }
    else if (pt.y >= client.bottom)
    {
        pInfo->flags |= LVHT_BELOW;
    }
    if (pInfo->flags || !m_pWidget)
    {
        if (!pInfo->flags)
        {
            pInfo->flags = LVHT_NOWHERE;
        }
        return -1;
    }
    QTreeView* pView = m_pWidget->View();
    const QPoint ptView = m_pWidget->ClientToViewport(pt);
    const int nColumn = pView->header()->logicalIndexAt(ptView.x());
    const QModelIndex index = m_pWidget->RowsRect().contains(QPoint(pt.x, pt.y)) ? pView->indexAt(ptView)
                                                                                  : QModelIndex();
    if (!index.isValid())
    {
        pInfo->flags = LVHT_NOWHERE;
        return -1;
    }
    if (bSubItem)
    {
        pInfo->iSubItem = nColumn;
    }
    RECT label{LVIR_LABEL, 0, 0, 0};
    GetItemRect(index.row(), &label);
    RECT icon{LVIR_ICON, 0, 0, 0};
    GetItemRect(index.row(), &icon);
    if (pt.x >= icon.left && pt.x < icon.right)
    {
        pInfo->flags = LVHT_ONITEMICON;
    }
    else if (nColumn == 0 || (bSubItem && nColumn > 0))
    {
        pInfo->flags = LVHT_ONITEMLABEL;
    }
    else if ((m_dwExStyle & LVS_EX_FULLROWSELECT) && nColumn > 0)
    {
        pInfo->flags = LVHT_ONITEM;
    }
    else
    {
        pInfo->flags = LVHT_NOWHERE;
        return -1;
    }
    pInfo->iItem = index.row();
    return index.row();
}

LRESULT CListView::EnsureVisible(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_items.size()))
    {
        return FALSE;
    }
    if (m_pWidget)
    {
        m_pWidget->View()->scrollTo(m_pWidget->Model()->index(nIndex, 0), QAbstractItemView::EnsureVisible);
    }
    return TRUE;
}

LRESULT CListView::SetExtendedStyle(DWORD dwMask, DWORD dwStyle)
{
    const DWORD dwOld = m_dwExStyle;
    m_dwExStyle = dwMask ? ((m_dwExStyle & ~dwMask) | (dwStyle & dwMask)) : dwStyle;
    if (m_pWidget)
    {
        m_pWidget->ApplyStyle();
    }
    Refresh();
    return dwOld;
}

LRESULT CListView::SetImageList(int nKind, HIMAGELIST himl)
{
    HIMAGELIST* pSlot = nKind == 0 ? &m_himlNormal : nKind == 1 ? &m_himlSmall : nKind == 2 ? &m_himlState : nullptr;
    if (!pSlot)
    {
        return 0;
    }
    HIMAGELIST himlOld = *pSlot;
    *pSlot = himl;
    if (m_pWidget)
    {
        m_pWidget->ApplyFont();
    }
    Refresh();
    return reinterpret_cast<LRESULT>(himlOld);
}

LRESULT CListView::OnSetFont(HFONT hFont, BOOL bRedraw)
{
    m_hFont = hFont ? hFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    ++m_nTextsVersion;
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

LRESULT CListView::OnSetRedraw(BOOL bRedraw)
{
    // The list view keeps its window visible and only stops drawing, as Windows' does.
    m_bRedraw = bRedraw != FALSE;
    if (m_pWidget)
    {
        m_pWidget->View()->setUpdatesEnabled(m_bRedraw);
        if (m_bRedraw)
        {
            m_pWidget->View()->viewport()->update();
        }
    }
    return 0;
}

LRESULT CListView::OnFocus(bool bGot)
{
    Refresh();
    SendSimpleNotify(m_hWnd, bGot ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

bool CListView::OnRows(POINT pt) const
{
    return m_pWidget && m_pWidget->RowsRect().contains(QPoint(pt.x, pt.y));
}

LRESULT CListView::OnButtonDown(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!OnRows(pt) && !m_bButtonDown)
    {
        // The header and the scroll bars are Qt's.
        return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
    }
    if (!HasFocus())
    {
        SetFocus(m_hWnd);
        if (!m_bAlive)
        {
            return 0;
        }
    }
    LVHITTESTINFO hit{};
    hit.pt = pt;
    const int nItem = static_cast<int>(HitTest(&hit, false));
    const bool bMulti = !(Style() & LVS_SINGLESEL);
    if (nItem >= 0 && bMulti && (wParam & MK_CONTROL))
    {
        const std::uint64_t nId = m_items[static_cast<size_t>(nItem)].nId;
        const UINT nSelected = (m_items[static_cast<size_t>(nItem)].state & LVIS_SELECTED) ^ LVIS_SELECTED;
        ChangeState(nId, nSelected | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_nSelectionMark = IndexOf(nId);
    }
    else if (nItem >= 0 && bMulti && (wParam & MK_SHIFT) && m_nSelectionMark >= 0)
    {
        const int nFrom = std::min(m_nSelectionMark, nItem);
        const int nTo = std::max(m_nSelectionMark, nItem);
        std::vector<std::pair<std::uint64_t, bool>> changes;
        for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
        {
            changes.emplace_back(m_items[static_cast<size_t>(i)].nId, i >= nFrom && i <= nTo);
        }
        for (const auto& [nId, bSelect] : changes)
        {
            if (!m_bAlive)
            {
                return 0;
            }
            ChangeState(nId, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
        if (m_bAlive && nItem < static_cast<int>(m_items.size()))
        {
            ChangeState(m_items[static_cast<size_t>(nItem)].nId, LVIS_FOCUSED, LVIS_FOCUSED);
        }
    }
    else if (nItem >= 0)
    {
        SelectOnly(nItem);
    }
    else
    {
        // A click beside the items clears the selection and keeps the focus where it was.
        DeselectAllBut(0);
    }
    if (!m_bAlive)
    {
        return 0;
    }
    if (nMsg == WM_LBUTTONDBLCLK)
    {
        m_bButtonDown = false;
        LVHITTESTINFO sub{};
        sub.pt = pt;
        const int nActivated = static_cast<int>(HitTest(&sub, true));
        NotifyActivate(NM_DBLCLK, pt, nActivated, nActivated >= 0 ? sub.iSubItem : 0);
        if (m_bAlive && nActivated >= 0)
        {
            NotifyActivate(LVN_ITEMACTIVATE, pt, nActivated, sub.iSubItem);
        }
        return 0;
    }
    if (nMsg == WM_LBUTTONDOWN)
    {
        m_bButtonDown = true;
        SetCapture(m_hWnd);
    }
    else if (nMsg == WM_RBUTTONDOWN)
    {
        LVHITTESTINFO sub{};
        sub.pt = pt;
        const int nClicked = static_cast<int>(HitTest(&sub, true));
        NotifyActivate(NM_RCLICK, pt, nClicked, nClicked >= 0 ? sub.iSubItem : 0);
    }
    return 0;
}

LRESULT CListView::OnButtonUp(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bButtonDown)
    {
        return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
    }
    m_bButtonDown = false;
    if (GetCapture() == m_hWnd)
    {
        ReleaseCapture();
    }
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    LVHITTESTINFO sub{};
    sub.pt = pt;
    const int nItem = static_cast<int>(HitTest(&sub, true));
    NotifyActivate(NM_CLICK, pt, nItem, nItem >= 0 ? sub.iSubItem : 0);
    return 0;
}

LRESULT CListView::OnKeyDown(WPARAM wParam, LPARAM lParam)
{
    NMLVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(wParam);
    nm.flags = static_cast<UINT>(HIWORD(lParam));
    SendNotify(m_hWnd, nm.hdr, LVN_KEYDOWN);
    if (!m_bAlive || m_items.empty())
    {
        return 0;
    }
    const int nCount = static_cast<int>(m_items.size());
    const int nFocused = FocusedIndex();
    const int nPage = m_pWidget ? std::max(1, m_pWidget->RowsRect().height() / std::max(1, m_pWidget->RowHeight()) - 1)
                                : 1;
    int nNew = -1;
    switch (wParam)
    {
        case VK_UP: nNew = nFocused < 0 ? 0 : std::max(nFocused - 1, 0); break;
        case VK_DOWN: nNew = nFocused < 0 ? 0 : std::min(nFocused + 1, nCount - 1); break;
        case VK_HOME: nNew = 0; break;
        case VK_END: nNew = nCount - 1; break;
        case VK_PRIOR: nNew = std::max((nFocused < 0 ? 0 : nFocused) - nPage, 0); break;
        case VK_NEXT: nNew = std::min((nFocused < 0 ? 0 : nFocused) + nPage, nCount - 1); break;
        case VK_SPACE: nNew = nFocused < 0 ? 0 : nFocused; break;
        case VK_RETURN:
            SendSimpleNotify(m_hWnd, NM_RETURN);
            if (m_bAlive && nFocused >= 0)
            {
                NotifyActivate(LVN_ITEMACTIVATE, POINT{}, nFocused, 0);
            }
            return 0;
        default: return 0;
    }
    if (GetKeyState(VK_CONTROL) < 0 && !(Style() & LVS_SINGLESEL) && wParam != VK_SPACE)
    {
        // Ctrl moves the focus alone.
        ChangeState(m_items[static_cast<size_t>(nNew)].nId, LVIS_FOCUSED, LVIS_FOCUSED);
        EnsureVisible(nNew);
        return 0;
    }
    SelectOnly(nNew);
    return 0;
}

LRESULT CListView::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_CREATE: OnCreate(); return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
        case WM_DESTROY: OnDestroy(); return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
        case LVM_INSERTCOLUMNW: return InsertColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMNW*>(lParam));
        case LVM_DELETECOLUMN: return DeleteColumn(static_cast<int>(wParam));
        case LVM_SETCOLUMNW: return SetColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMNW*>(lParam));
        case LVM_GETCOLUMNW: return GetColumn(static_cast<int>(wParam), reinterpret_cast<LVCOLUMNW*>(lParam));
        case LVM_SETCOLUMNWIDTH:
            return SetColumnWidth(static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)));
        case LVM_GETCOLUMNWIDTH:
            return wParam < m_columns.size() ? m_columns[wParam].cx : 0;
        case LVM_INSERTITEMW: return InsertItem(reinterpret_cast<LVITEMW*>(lParam));
        case LVM_DELETEITEM: return DeleteItem(static_cast<int>(wParam));
        case LVM_DELETEALLITEMS: return DeleteAllItems();
        case LVM_SETITEMW: return SetItem(reinterpret_cast<LVITEMW*>(lParam));
        case LVM_GETITEMW: return GetItem(reinterpret_cast<LVITEMW*>(lParam));
        case LVM_SETITEMTEXTW: return SetItemText(static_cast<int>(wParam), reinterpret_cast<LVITEMW*>(lParam));
        case LVM_GETITEMTEXTW: return GetItemText(static_cast<int>(wParam), reinterpret_cast<LVITEMW*>(lParam));
        case LVM_GETITEMCOUNT: return static_cast<LRESULT>(m_items.size());
        case LVM_SETITEMCOUNT: m_items.reserve(wParam); return TRUE;
        case LVM_SETITEMSTATE: return SetItemState(static_cast<int>(wParam), reinterpret_cast<LVITEMW*>(lParam));
        case LVM_GETITEMSTATE:
            return wParam < m_items.size() ? (m_items[wParam].state & static_cast<UINT>(lParam)) : 0;
        case LVM_GETNEXTITEM: return GetNextItem(static_cast<int>(wParam), static_cast<UINT>(LOWORD(lParam)));
        case LVM_GETSELECTEDCOUNT:
            return std::count_if(m_items.begin(), m_items.end(),
                                 [](const CListItem& item) { return (item.state & LVIS_SELECTED) != 0; });
        case LVM_GETSELECTIONMARK: return m_nSelectionMark;
        case LVM_SETSELECTIONMARK:
        {
            const int nOld = m_nSelectionMark;
            m_nSelectionMark = static_cast<int>(lParam);
            return nOld;
        }
        case LVM_ENSUREVISIBLE: return EnsureVisible(static_cast<int>(wParam));
        case LVM_GETITEMRECT: return GetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT*>(lParam));
        case LVM_HITTEST: return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), false);
        case LVM_SUBITEMHITTEST: return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam), true);
        case LVM_GETTOPINDEX: return m_pWidget ? m_pWidget->View()->verticalScrollBar()->value() : 0;
        case LVM_GETCOUNTPERPAGE:
            return m_pWidget ? m_pWidget->RowsRect().height() / std::max(1, m_pWidget->RowHeight()) : 0;
        case LVM_SETEXTENDEDLISTVIEWSTYLE: return SetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
        case LVM_GETEXTENDEDLISTVIEWSTYLE: return m_dwExStyle;
        case LVM_SETIMAGELIST: return SetImageList(static_cast<int>(wParam), reinterpret_cast<HIMAGELIST>(lParam));
        case LVM_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(wParam == 0 ? m_himlNormal : wParam == 1 ? m_himlSmall
                                                                      : wParam == 2 ? m_himlState : nullptr);
        case LVM_SETBKCOLOR: m_crBk = static_cast<COLORREF>(lParam); Refresh(); return TRUE;
        case LVM_GETBKCOLOR: return m_crBk;
        case LVM_SETTEXTCOLOR: m_crText = static_cast<COLORREF>(lParam); Refresh(); return TRUE;
        case LVM_GETTEXTCOLOR: return m_crText;
        case LVM_SETTEXTBKCOLOR: m_crTextBk = static_cast<COLORREF>(lParam); Refresh(); return TRUE;
        case LVM_GETTEXTBKCOLOR: return m_crTextBk;
        case LVM_GETHEADER: return 0;
        case LVM_REDRAWITEMS:
        case LVM_UPDATE: Refresh(); return TRUE;
        case LVM_SCROLL:
            if (m_pWidget)
            {
                QScrollBar* pH = m_pWidget->View()->horizontalScrollBar();
                QScrollBar* pV = m_pWidget->View()->verticalScrollBar();
                pH->setValue(pH->value() + static_cast<int>(wParam));
                pV->setValue(pV->value() + static_cast<int>(lParam) / std::max(1, m_pWidget->RowHeight()));
            }
            return TRUE;
        case WM_SETFONT: return OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam));
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_hFont);
        case WM_SETREDRAW: return OnSetRedraw(static_cast<BOOL>(wParam));
        case WM_STYLECHANGED:
            if (m_pWidget)
            {
                m_pWidget->ApplyStyle();
            }
            return 0;
        case WM_SETFOCUS: return OnFocus(true);
        case WM_KILLFOCUS: return OnFocus(false);
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN: return OnButtonDown(nMsg, wParam, lParam);
        case WM_LBUTTONUP: return OnButtonUp(nMsg, wParam, lParam);
        case WM_CAPTURECHANGED: m_bButtonDown = false; return 0;
        case WM_KEYDOWN: return OnKeyDown(wParam, lParam);
        case WM_CHAR:
        case WM_KEYUP: return 0;
        default: return orvelle::user::DefControlProc(m_hWnd, nMsg, wParam, lParam);
    }
}

namespace
{
LRESULT CALLBACK ListViewWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCREATE)
    {
        auto* pWidget = dynamic_cast<CListViewWidget*>(orvelle::user::WidgetOf(hWnd));
        auto pState = std::make_unique<CListViewState>();
        pState->m_pList = std::make_shared<CListView>(hWnd);
        if (pWidget)
        {
            pState->m_pList = pWidget->List();
            pState->m_pList->m_hWnd = hWnd;
        }
        orvelle::user::SetControlState(hWnd, std::move(pState));
        return DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    std::shared_ptr<CListView> pList = ListViewOf(hWnd);
    if (!pList)
    {
        return orvelle::user::DefControlProc(hWnd, nMsg, wParam, lParam);
    }
    if (nMsg == WM_NCDESTROY)
    {
        pList->m_bAlive = false;
        return orvelle::user::DefControlProc(hWnd, nMsg, wParam, lParam);
    }
    return pList->OnMessage(nMsg, wParam, lParam);
}

QWidget* CreateListViewWidget(orvelle::user::CWindowRecord& record, QWidget* pParent)
{
    return new CListViewWidget(std::make_shared<CListView>(record.m_hWnd), pParent);
}

const orvelle::user::CBuiltinClassRegistration s_listViewClass({WC_LISTVIEWW, CS_DBLCLKS | CS_GLOBALCLASS,
                                                                ListViewWndProc, 0, IDC_ARROW, nullptr,
                                                                CreateListViewWidget});
} // namespace
} // namespace orvelle::comctl
