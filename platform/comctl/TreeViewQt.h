// The tree view's insides: the control (its items, their handles, the selection and the expansion with the
// Windows rules for their notifications) and the Qt widget that shows it (a QTreeView over a model of the
// items, drawing the lines, buttons, images and labels as Windows does). Internal to the window layer.
#pragma once

#include "platform/comctl/TreeViewDefs.h"
#include "platform/user/ControlSupportQt.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvelle::comctl
{
class CTreeViewWidget;

struct CTreeItem
{
    HTREEITEM hItem = nullptr;
    CTreeItem* pParent = nullptr; // the invisible root for the top level
    std::vector<CTreeItem*> children;
    int nRow = 0; // the index among its parent's children
    std::u16string strText;
    UINT state = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    bool bChildrenSet = false; // TVIF_CHILDREN was given: cChildren says whether there are children
    bool bDeleting = false;    // TVN_DELETEITEM is being sent for it
    bool HasChildren() const { return bChildrenSet ? cChildren != 0 : !children.empty(); }
};

class CTreeView
{
public:
    explicit CTreeView(HWND hWnd);

    LRESULT OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd;
    bool m_bAlive = true;
    CTreeItem m_root; // holds the top-level items; never shown
    CTreeItem* m_pCaret = nullptr;
    CTreeItem* m_pDropHilite = nullptr;
    HFONT m_hFont = nullptr;
    HIMAGELIST m_himlNormal = nullptr;
    HIMAGELIST m_himlState = nullptr;
    int m_nIndent = 19;
    int m_nItemHeight = 0; // 0: from the font and the images
    COLORREF m_crBk = CLR_NONE;
    COLORREF m_crText = CLR_NONE;
    QPointer<CTreeViewWidget> m_pWidget;

    DWORD Style() const;
    bool HasFocus() const;
    CTreeItem* Find(HTREEITEM hItem) const;
    int ItemHeight() const;

private:
    // The height ItemHeight worked out last and what it depends on: the views ask for it once a row.
    struct HeightCache
    {
        HFONT hFont = nullptr;
        int cyImage = -1;
        bool bNonEven = false;
        int nHeight = 0;
    };
    mutable HeightCache m_heightCache;

    LRESULT OnCreate();
    HTREEITEM InsertItem(const TVINSERTSTRUCTW* pInsert);
    LRESULT DeleteItem(HTREEITEM hItem);
    void DeleteSubtree(CTreeItem* pItem);
    LRESULT Expand(UINT nCode, HTREEITEM hItem);
    // A user's expand or collapse (a click on a button, a double click, a key): the notifications always go,
    // and a TRUE answer to TVN_ITEMEXPANDING refuses.
    void UserExpand(CTreeItem* pItem, UINT nAction);
    void SetExpanded(CTreeItem* pItem, bool bExpanded);
    bool SendExpandNotify(UINT nCode, CTreeItem* pItem, UINT nAction);
    LRESULT SelectItem(UINT nCode, HTREEITEM hItem);
    // Moves the caret with TVN_SELCHANGING (a nonzero answer refuses) and TVN_SELCHANGED; false when refused.
    bool SetCaret(CTreeItem* pItem, UINT nAction);
    LRESULT GetNextItem(UINT nCode, HTREEITEM hItem) const;
    LRESULT EnsureVisible(HTREEITEM hItem);
    bool ExpandAncestors(CTreeItem* pItem);
    LRESULT GetItem(TVITEMEXW* pItem) const;
    LRESULT SetItem(const TVITEMEXW* pItem);
    LRESULT GetItemRect(BOOL bTextOnly, RECT* pRect) const;
    LRESULT HitTest(TVHITTESTINFO* pInfo) const;
    LRESULT SetImageList(WPARAM nKind, HIMAGELIST himl);
    LRESULT OnSetFont(HFONT hFont, BOOL bRedraw);
    LRESULT OnButtonDown(UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonUp(UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnKeyDown(WPARAM wParam, LPARAM lParam);
    void FillNotifyItem(TVITEMW& out, const CTreeItem* pItem) const;
    bool IsVisible(const CTreeItem* pItem) const;
    // The items as they show, top to bottom (the children of collapsed items left out).
    CTreeItem* NextVisible(CTreeItem* pItem) const;
    CTreeItem* PreviousVisible(CTreeItem* pItem) const;
    CTreeItem* LastVisible() const;
    bool OnRows(POINT pt) const;
    void Refresh();

    std::unordered_map<ULONG_PTR, std::unique_ptr<CTreeItem>> m_items;
    HTREEITEM m_hClickItem = nullptr; // where the left button went down on an item's label or image
    bool m_bButtonDown = false;
    bool m_bRedraw = true;
};

std::shared_ptr<CTreeView> TreeViewOf(HWND hWnd);

class CTreeViewModel : public QAbstractItemModel
{
public:
    explicit CTreeViewModel(std::shared_ptr<CTreeView> pTree) : m_pTree(std::move(pTree)) {}

    QModelIndex index(int nRow, int nColumn, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    bool hasChildren(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;

    QModelIndex IndexOf(const CTreeItem* pItem) const;
    static CTreeItem* ItemOf(const QModelIndex& index);
    void BeginInsert(CTreeItem* pParent, int nRow)
    {
        if (!m_nResetting)
        {
            beginInsertRows(IndexOf(pParent), nRow, nRow);
        }
    }
    void EndInsert()
    {
        if (!m_nResetting)
        {
            endInsertRows();
        }
    }
    void BeginRemove(CTreeItem* pParent, int nRow)
    {
        if (!m_nResetting)
        {
            beginRemoveRows(IndexOf(pParent), nRow, nRow);
        }
    }
    void EndRemove()
    {
        if (!m_nResetting)
        {
            endRemoveRows();
        }
    }
    void ItemChanged(const CTreeItem* pItem);
    // Between BeginReset and EndReset the views hear of no single change (removing every item one by one would
    // have them follow each row); they read the whole tree again at the end.
    void BeginReset()
    {
        if (m_nResetting++ == 0)
        {
            beginResetModel();
        }
    }
    void EndReset()
    {
        if (--m_nResetting == 0)
        {
            endResetModel();
        }
    }
    bool IsResetting() const { return m_nResetting > 0; }

private:
    std::shared_ptr<CTreeView> m_pTree;
    int m_nResetting = 0;
};

class CTreeViewDelegate : public QStyledItemDelegate
{
public:
    CTreeViewDelegate(std::shared_ptr<CTreeView> pTree, QObject* pParent)
        : QStyledItemDelegate(pParent), m_pTree(std::move(pTree))
    {
    }
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::shared_ptr<CTreeView> m_pTree;
};

// The widget of a tree view window, as CListViewWidget is for the list view: it frames the view, and the view
// takes no input of its own.
class CTreeViewWidget : public QWidget
{
public:
    CTreeViewWidget(std::shared_ptr<CTreeView> pTree, QWidget* pParent);

    std::shared_ptr<CTreeView> Tree() const { return m_pTree; }
    QTreeView* View() const { return m_pView; }
    CTreeViewModel* Model() const { return m_pModel; }
    void ApplyStyle();
    void ApplyFont();
    void ApplyExpanded(const CTreeItem* pItem);
    // Every expanded item shown expanded again, after the model was reset.
    void ApplyAllExpanded();
    QRect RowsRect() const;
    QPoint ClientToViewport(POINT pt) const;
    // Where an item's image and label lie, in the view's viewport coordinates (empty when it does not show).
    QRect LabelRect(const CTreeItem* pItem, bool bWithImage) const;
    QRect ButtonRect(const CTreeItem* pItem) const;
    int LabelWidth(const CTreeItem* pItem) const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // The metrics of the font LabelWidth measured with last, kept for the next label of the same font.
    struct LabelMetrics
    {
        HFONT hFont = nullptr;
        std::optional<QFontMetrics> metrics;
    };
    mutable LabelMetrics m_labelMetrics;

    std::shared_ptr<CTreeView> m_pTree;
    QTreeView* m_pView;
    CTreeViewModel* m_pModel;
};
} // namespace orvelle::comctl
