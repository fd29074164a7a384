// The items of list boxes and of combo boxes' lists: a Qt item model that the widgets show, with the Windows
// rules for adding (sorted or not), finding (a prefix or the whole text, ignoring case, from the item after a
// start with wrap-around) and owner drawing (WM_COMPAREITEM, WM_MEASUREITEM, WM_DRAWITEM, WM_DELETEITEM).
// Internal to the window layer.
#pragma once

#include "platform/user/ControlKitQt.h"

#include <QAbstractListModel>
#include <QCollatorSortKey>
#include <QStyledItemDelegate>

#include <memory>
#include <optional>
#include <vector>

namespace orvelle::user
{
// The order of sorted lists (LBS_SORT, CBS_SORT with strings), as lstrcmpiW orders them: the user's locale's
// collation (Unicode collation through ICU, in the locale of LC_COLLATE/LANG; English for the C locale) at the
// strength that ignores case but not accents, with hyphens and apostrophes counting only when the texts are
// equal without them, and then after the text without them (Windows' word sort). Negative, zero or positive
// as strcmp.
int CompareListText(const QString& a, const QString& b);

// The same order through sort keys, made once per item, so that a sorted insert compares bytes only.
class CListSortKey
{
public:
    explicit CListSortKey(const QString& text);
    int Compare(const CListSortKey& other) const;

private:
    QCollatorSortKey m_primary;               // without hyphens and apostrophes
    std::optional<QCollatorSortKey> m_full;   // only when the text has any
};

struct ListItem
{
    QString strText;
    ULONG_PTR nData = 0;
    int nHeight = 0; // owner-drawn lists of variable height
    std::optional<CListSortKey> key;
};

class CListModel : public QAbstractListModel
{
public:
    // hOwner: the list box or combo box the items belong to; nCtlType ODT_LISTBOX or ODT_COMBOBOX.
    CListModel(HWND hOwner, UINT nCtlType, bool bSorted, bool bHasStrings, bool bOwnerDrawn, bool bVariable,
               QObject* pParent);
    ~CListModel() override;
    CListModel(const CListModel&) = delete;
    CListModel& operator=(const CListModel&) = delete;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool IsValid(int nIndex) const { return nIndex >= 0 && nIndex < Count(); }
    const ListItem& At(int nIndex) const { return *m_items[static_cast<size_t>(nIndex)]; }
    bool HasStrings() const { return m_bHasStrings; }
    bool IsOwnerDrawn() const { return m_bOwnerDrawn; }
    bool IsVariable() const { return m_bVariable; }

    // LB_ADDSTRING, CB_ADDSTRING: at the sorted place in a sorted list, at the end otherwise. lParam is the
    // text, or the item's data in an owner-drawn list without strings. Returns the index.
    int Add(LPARAM lParam);
    // LB_INSERTSTRING, CB_INSERTSTRING: at nIndex (-1: at the end), never sorted. -1 for a bad index.
    int Insert(int nIndex, LPARAM lParam);
    // Sends WM_DELETEITEM for an item with data, as Windows does. Returns the items left, or -1.
    int Delete(int nIndex);
    void Reset();
    // LB_FINDSTRING (bExact false) and LB_FINDSTRINGEXACT: from the item after nStart to the end, then from
    // the first; nStart -1 (or out of range): from the first. Lists without strings compare the item data.
    int Find(int nStart, LPARAM lParam, bool bExact) const;
    // The item's text as LB_GETTEXT and CB_GETLBTEXT give it; a list without strings gives its data.
    LRESULT CopyText(int nIndex, LPWSTR pBuffer) const;
    LRESULT TextLength(int nIndex) const;
    bool SetItemData(int nIndex, ULONG_PTR nData);

    // Item heights: the fixed height, or an item's own in a list of variable height.
    int ItemHeight(int nIndex) const;
    void SetItemHeight(int nIndex, int nHeight);
    int FixedHeight() const { return m_nFixedHeight; }
    void SetFixedHeight(int nHeight);
    // Asks the parent for the fixed height of an owner-drawn list (WM_MEASUREITEM for item 0).
    void MeasureFixed();

private:
    ListItem MakeItem(LPARAM lParam) const;
    int SortedPosition(const ListItem& item) const;
    void Measure(int nIndex);
    void SendDeleteItem(int nIndex);

    HWND m_hOwner;
    UINT m_nCtlType;
    bool m_bSorted;
    bool m_bHasStrings;
    bool m_bOwnerDrawn;
    bool m_bVariable;
    int m_nFixedHeight = 16;
    // Owned; plain pointers so that an insert moves them as bytes (a list of 10,000 sorted names moves a lot).
    std::vector<ListItem*> m_items;
};

// Draws the items: as text with the running style, or by WM_DRAWITEM to the owner's parent for owner-drawn
// lists; item heights from the model.
class CListDelegate : public QStyledItemDelegate
{
public:
    CListDelegate(CListModel* pModel, HWND hOwner, UINT nCtlType, QObject* pParent);
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CListModel* m_pModel;
    HWND m_hOwner;
    UINT m_nCtlType;
};

// The tmHeight of a control's font (the application's font when it has none).
int FontHeightOf(HFONT hFont);
} // namespace orvelle::user
