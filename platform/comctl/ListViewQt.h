// The list view's insides: the control (its columns, items, states and the Windows rules for them) and the
// Qt widget that shows it (a QTreeView over a model of the control's items, drawing rows as Windows does).
// Internal to the window layer.
#pragma once

#include "platform/comctl/ListViewDefs.h"
#include "platform/user/ControlSupportQt.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvelle::comctl
{
class CListViewWidget;

struct CListColumn
{
    std::u16string strText;
    int cx = 0;
    int fmt = LVCFMT_LEFT;
    int iSubItem = 0;
    int iImage = 0;
};

struct CListItem
{
    std::uint64_t nId = 0; // stays with the item while others come and go
    std::vector<std::u16string> texts; // [0] the item's own text, then the sub-items by column
    UINT state = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iIndent = 0;
    bool bDeleting = false; // LVN_DELETEITEM is being sent for it
};

// Margins Windows adds to texts: a label's text is inset by kLabelInset at each side (so a column that fits a
// text is the text and twice the inset), the item's first column begins kItemPadding in, and the header's
// texts have kHeaderInset at each side.
constexpr int kLabelInset = 6;
constexpr int kItemPadding = 2;
constexpr int kHeaderInset = 6;

class CListView
{
public:
    explicit CListView(HWND hWnd) : m_hWnd(hWnd) {}

    LRESULT OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);

    // What the widget draws from.
    HWND m_hWnd;
    bool m_bAlive = true;
    DWORD m_dwExStyle = 0;
    std::vector<CListColumn> m_columns;
    std::vector<CListItem> m_items;
    HFONT m_hFont = nullptr;
    HIMAGELIST m_himlNormal = nullptr;
    HIMAGELIST m_himlSmall = nullptr;
    HIMAGELIST m_himlState = nullptr;
    COLORREF m_crBk;
    COLORREF m_crText;
    COLORREF m_crTextBk;
    QPointer<CListViewWidget> m_pWidget;

    DWORD Style() const;
    bool HasFocus() const;
    const std::u16string& TextOf(const CListItem& item, int nSubItem) const;

private:
    LRESULT OnCreate();
    void OnDestroy();
    LRESULT InsertColumn(int nIndex, const LVCOLUMNW* pColumn);
    LRESULT DeleteColumn(int nIndex);
    LRESULT SetColumn(int nIndex, const LVCOLUMNW* pColumn);
    LRESULT GetColumn(int nIndex, LVCOLUMNW* pColumn) const;
    LRESULT SetColumnWidth(int nIndex, int cx);
    int FitWidth(int nColumn, bool bHeader) const;
    // The width of the widest item text of the column.
    int WidestText(const QFontMetrics& fm, int nColumn) const;
    LRESULT InsertItem(const LVITEMW* pItem);
    LRESULT DeleteItem(int nIndex);
    LRESULT DeleteAllItems();
    LRESULT SetItem(const LVITEMW* pItem);
    LRESULT GetItem(LVITEMW* pItem) const;
    LRESULT SetItemText(int nIndex, const LVITEMW* pItem);
    LRESULT GetItemText(int nIndex, LVITEMW* pItem) const;
    LRESULT SetItemState(int nIndex, const LVITEMW* pItem);
    LRESULT GetNextItem(int nStart, UINT nFlags) const;
    LRESULT GetItemRect(int nIndex, RECT* pRect) const;
    LRESULT HitTest(LVHITTESTINFO* pInfo, bool bSubItem) const;
    LRESULT EnsureVisible(int nIndex);
    LRESULT SetExtendedStyle(DWORD dwMask, DWORD dwStyle);
    LRESULT SetImageList(int nKind, HIMAGELIST himl);
    LRESULT OnSetFont(HFONT hFont, BOOL bRedraw);
    LRESULT OnSetRedraw(BOOL bRedraw);
    LRESULT OnFocus(bool bGot);
    LRESULT OnButtonDown(UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonUp(UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);

    // Changes one item's state as Windows does, with LVN_ITEMCHANGING (a nonzero answer refuses) and
    // LVN_ITEMCHANGED; taking the focus takes it from the item that had it, and a selection in a single
    // selection list clears the others. false when refused or when the item or the control went meanwhile.
    bool ChangeState(std::uint64_t nId, UINT nState, UINT nMask);
    // Deselects every item but nKeepId.
    bool DeselectAllBut(std::uint64_t nKeepId);
    // Selects and focuses one item, deselecting the others (a click or an arrow key).
    void SelectOnly(int nIndex);
    // The index of the item with this id, -1 when it is gone; nHint is where it is looked for first.
    int IndexOf(std::uint64_t nId, int nHint = -1) const;
    int FocusedIndex() const;
    LRESULT NotifyItem(UINT nCode, int nIndex, UINT nNew, UINT nOld, UINT nChanged, LPARAM lParam, POINT pt = {});
    LRESULT NotifyActivate(UINT nCode, POINT pt, int nItem, int nSubItem);
    // The point is on the rows (not the header or a scroll bar).
    bool OnRows(POINT pt) const;
    void Refresh();

    std::uint64_t m_nNextId = 1;
    int m_nSelectionMark = -1;
    // Changes with every change to the items' texts or the font, so that the widest text of a column, once
    // measured, serves the next auto-size of that column (the usual pair: to fit the texts, then the texts
    // and the header) only while nothing changed.
    std::uint64_t m_nTextsVersion = 0;
    struct CWidestText
    {
        int nColumn = -1;
        std::uint64_t nVersion = 0;
        int cx = 0;
    };
    mutable CWidestText m_widest;
    bool m_bRedraw = true;
    bool m_bButtonDown = false;
};

std::shared_ptr<CListView> ListViewOf(HWND hWnd);

class CListViewModel : public QAbstractTableModel
{
public:
    explicit CListViewModel(std::shared_ptr<CListView> pList) : m_pList(std::move(pList)) {}

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

    void BeginInsertRows(int nFirst, int nLast) { beginInsertRows({}, nFirst, nLast); }
    void EndInsertRows() { endInsertRows(); }
    void BeginRemoveRows(int nFirst, int nLast) { beginRemoveRows({}, nFirst, nLast); }
    void EndRemoveRows() { endRemoveRows(); }
    void BeginInsertColumns(int nFirst) { beginInsertColumns({}, nFirst, nFirst); }
    void EndInsertColumns() { endInsertColumns(); }
    void BeginRemoveColumns(int nFirst) { beginRemoveColumns({}, nFirst, nFirst); }
    void EndRemoveColumns() { endRemoveColumns(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void RowChanged(int nRow);
    void HeaderChanged(int nColumn) { headerDataChanged(Qt::Horizontal, nColumn, nColumn); }

private:
    std::shared_ptr<CListView> m_pList;
};

// Paints a row's cells as Windows does: the selection (the first column's label, or the whole row with
// LVS_EX_FULLROWSELECT) in the highlight colours while the control has the focus and in the face colour when
// it has not (with LVS_SHOWSELALWAYS), texts inset and cut with an ellipsis, grid lines and the focus rectangle.
class CListViewDelegate : public QStyledItemDelegate
{
public:
    CListViewDelegate(std::shared_ptr<CListView> pList, QObject* pParent)
        : QStyledItemDelegate(pParent), m_pList(std::move(pList))
    {
    }
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::shared_ptr<CListView> m_pList;
};

// The widget of a list view window: it covers the window rectangle, draws the frame of the window's styles and
// holds the view in the client area. The view takes no input of its own: clicks and keys on the rows reach the
// window procedure as messages and change the control, which the view then shows; the header and the scroll
// bars get theirs back from the default procedure.
class CListViewWidget : public QWidget
{
public:
    CListViewWidget(std::shared_ptr<CListView> pList, QWidget* pParent);

    std::shared_ptr<CListView> List() const { return m_pList; }
    QTreeView* View() const { return m_pView; }
    CListViewModel* Model() const { return m_pModel; }
    // The control's styles, font and column widths as the view shows them.
    void ApplyStyle();
    void ApplyFont();
    void ApplyColumnWidth(int nColumn);
    int RowHeight() const { return m_nRowHeight; }
    // Where the rows are, in the client coordinates of the window.
    QRect RowsRect() const;
    QPoint ClientToViewport(POINT pt) const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    std::shared_ptr<CListView> m_pList;
    QTreeView* m_pView;
    CListViewModel* m_pModel;
    int m_nRowHeight = 17;
};
} // namespace orvelle::comctl
