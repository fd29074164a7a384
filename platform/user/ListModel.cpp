#include "platform/user/ListModelQt.h"

#include "platform/base/Crt.h"
#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/FontsQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Message.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"

#include <QApplication>
#include <QCollator>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace orvelle::user
{
namespace
{
// The user's locale; a process without one (the C or POSIX locale) sorts as English does, since Windows always
// has a linguistic locale for its users.
QLocale CollationLocale()
{
    QLocale locale = QLocale::system();
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

QCollator& Collator()
{
    static QCollator* s_pCollator = [] {
        auto* pCollator = new QCollator(CollationLocale());
        pCollator->setCaseSensitivity(Qt::CaseInsensitive);
        pCollator->setNumericMode(false);
        pCollator->setIgnorePunctuation(false);
        return pCollator;
    }();
    return *s_pCollator;
}

bool IsWordSortMark(QChar ch)
{
    return ch == u'-' || ch == u'\'';
}

QString WithoutWordSortMarks(const QString& text)
{
    QString stripped = text;
    stripped.removeIf(IsWordSortMark);
    return stripped;
}

bool HasWordSortMarks(const QString& text)
{
    return std::any_of(text.begin(), text.end(), IsWordSortMark);
}

// Equal ignoring case, over the first nCount characters of both (nCount < 0: all of them, same length).
bool EqualFolded(const QString& a, const QString& b, qsizetype nCount)
{
    if (nCount < 0)
    {
        if (a.size() != b.size())
        {
            return false;
        }
        nCount = a.size();
    }
    else if (a.size() < nCount || b.size() < nCount)
    {
        return false;
    }
    for (qsizetype i = 0; i < nCount; ++i)
    {
        if (AfxCharFold(a.at(i).unicode()) != AfxCharFold(b.at(i).unicode()))
        {
            return false;
        }
    }
    return true;
}
} // namespace

// Texts equal but for hyphens and apostrophes: the one without them first, as Windows' word sort weighs them
// last.
int CompareListText(const QString& a, const QString& b)
{
    int nResult = Collator().compare(WithoutWordSortMarks(a), WithoutWordSortMarks(b));
    if (nResult != 0)
    {
        return nResult;
    }
    bool bMarksA = HasWordSortMarks(a);
    bool bMarksB = HasWordSortMarks(b);
    if (bMarksA != bMarksB)
    {
        return bMarksA ? 1 : -1;
    }
    return bMarksA ? Collator().compare(a, b) : 0;
}

CListSortKey::CListSortKey(const QString& text) : m_primary(Collator().sortKey(WithoutWordSortMarks(text)))
{
    if (HasWordSortMarks(text))
    {
        m_full = Collator().sortKey(text);
    }
}

int CListSortKey::Compare(const CListSortKey& other) const
{
    int nResult = m_primary.compare(other.m_primary);
    if (nResult != 0 || (!m_full && !other.m_full))
    {
        return nResult;
    }
    if (m_full.has_value() != other.m_full.has_value())
    {
        return m_full ? 1 : -1;
    }
    return m_full->compare(*other.m_full);
}

CListModel::CListModel(HWND hOwner, UINT nCtlType, bool bSorted, bool bHasStrings, bool bOwnerDrawn, bool bVariable,
                       QObject* pParent)
    : QAbstractListModel(pParent), m_hOwner(hOwner), m_nCtlType(nCtlType), m_bSorted(bSorted),
      m_bHasStrings(bHasStrings || !bOwnerDrawn), m_bOwnerDrawn(bOwnerDrawn), m_bVariable(bVariable && bOwnerDrawn)
{
}

CListModel::~CListModel()
{
    for (ListItem* pItem : m_items)
    {
        delete pItem;
    }
}

int CListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant CListModel::data(const QModelIndex& index, int nRole) const
{
    if (!IsValid(index.row()))
    {
        return QVariant();
    }
    switch (nRole)
    {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::AccessibleTextRole: return m_bHasStrings ? At(index.row()).strText : QString();
        default: return QVariant();
    }
}

Qt::ItemFlags CListModel::flags(const QModelIndex& index) const
{
    return IsValid(index.row()) ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren)
                                : Qt::NoItemFlags;
}

ListItem CListModel::MakeItem(LPARAM lParam) const
{
    ListItem item;
    if (m_bHasStrings)
    {
        item.strText = ToQString(reinterpret_cast<LPCWSTR>(lParam));
        if (m_bSorted)
        {
            item.key.emplace(item.strText);
        }
    }
    else
    {
        item.nData = static_cast<ULONG_PTR>(lParam);
    }
    item.nHeight = m_nFixedHeight;
    return item;
}

// The first position whose item does not sort before the new one: a new item goes before those it equals.
int CListModel::SortedPosition(const ListItem& item) const
{
    if (m_bHasStrings)
    {
        auto it = std::lower_bound(m_items.begin(), m_items.end(), item, [](const ListItem* pExisting, const ListItem& added) {
            return pExisting->key->Compare(*added.key) < 0;
        });
        return static_cast<int>(it - m_items.begin());
    }
    // Without strings the parent compares, through WM_COMPAREITEM.
    HWND hParent = GetParent(m_hOwner);
    int nLow = 0;
    int nHigh = Count();
    while (nLow < nHigh)
    {
        int nMiddle = (nLow + nHigh) / 2;
        COMPAREITEMSTRUCT cis{m_nCtlType, static_cast<UINT>(GetDlgCtrlID(m_hOwner)), m_hOwner,
                              static_cast<UINT>(nMiddle),  At(nMiddle).nData, static_cast<UINT>(-1),
                              item.nData,                0x0400};
        LRESULT nOrder = hParent ? SendMessageW(hParent, WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis)) : 0;
        if (static_cast<int>(nOrder) < 0)
        {
            nLow = nMiddle + 1;
        }
        else
        {
            nHigh = nMiddle;
        }
    }
    return nLow;
}

int CListModel::Add(LPARAM lParam)
{
    ListItem item = MakeItem(lParam);
    int nIndex = m_bSorted ? SortedPosition(item) : Count();
    beginInsertRows(QModelIndex(), nIndex, nIndex);
    m_items.insert(m_items.begin() + nIndex, new ListItem(std::move(item)));
    endInsertRows();
    Measure(nIndex);
    return nIndex;
}

int CListModel::Insert(int nIndex, LPARAM lParam)
{
    if (nIndex == -1)
    {
        nIndex = Count();
    }
    if (nIndex < 0 || nIndex > Count())
    {
        return -1;
    }
    beginInsertRows(QModelIndex(), nIndex, nIndex);
    m_items.insert(m_items.begin() + nIndex, new ListItem(MakeItem(lParam)));
    endInsertRows();
    Measure(nIndex);
    return nIndex;
}

void CListModel::SendDeleteItem(int nIndex)
{
    const ListItem& item = At(nIndex);
    HWND hParent = GetParent(m_hOwner);
    if (!hParent || (item.nData == 0 && !m_bOwnerDrawn))
    {
        return;
    }
    DELETEITEMSTRUCT dis{m_nCtlType, static_cast<UINT>(GetDlgCtrlID(m_hOwner)), static_cast<UINT>(nIndex), m_hOwner,
                         item.nData};
    SendMessageW(hParent, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

int CListModel::Delete(int nIndex)
{
    if (!IsValid(nIndex))
    {
        return -1;
    }
    SendDeleteItem(nIndex);
    if (!IsValid(nIndex))
    {
        return -1;
    }
    beginRemoveRows(QModelIndex(), nIndex, nIndex);
    delete m_items[static_cast<size_t>(nIndex)];
    m_items.erase(m_items.begin() + nIndex);
    endRemoveRows();
    return Count();
}

void CListModel::Reset()
{
    for (int i = 0; i < Count(); ++i)
    {
        SendDeleteItem(i);
    }
    beginResetModel();
    for (ListItem* pItem : m_items)
    {
        delete pItem;
    }
    m_items.clear();
    endResetModel();
}

int CListModel::Find(int nStart, LPARAM lParam, bool bExact) const
{
    int nCount = Count();
    if (nCount == 0)
    {
        return -1;
    }
    if (nStart < -1 || nStart >= nCount)
    {
        nStart = -1;
    }
    QString strWanted = m_bHasStrings ? ToQString(reinterpret_cast<LPCWSTR>(lParam)) : QString();
    for (int n = 0; n < nCount; ++n)
    {
        int i = (nStart + 1 + n) % nCount;
        const ListItem& item = At(i);
        bool bMatch = m_bHasStrings ? EqualFolded(item.strText, strWanted, bExact ? -1 : strWanted.size())
                                    : item.nData == static_cast<ULONG_PTR>(lParam);
        if (bMatch)
        {
            return i;
        }
    }
    return -1;
}

LRESULT CListModel::CopyText(int nIndex, LPWSTR pBuffer) const
{
    if (!IsValid(nIndex) || !pBuffer)
    {
        return -1;
    }
    if (!m_bHasStrings)
    {
        std::memcpy(pBuffer, &At(nIndex).nData, sizeof(ULONG_PTR));
        return sizeof(ULONG_PTR);
    }
    const QString& text = At(nIndex).strText;
    return CopyTextTo(text, pBuffer, static_cast<size_t>(text.size()) + 1);
}

LRESULT CListModel::TextLength(int nIndex) const
{
    if (!IsValid(nIndex))
    {
        return -1;
    }
    return m_bHasStrings ? static_cast<LRESULT>(At(nIndex).strText.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
}

bool CListModel::SetItemData(int nIndex, ULONG_PTR nData)
{
    if (!IsValid(nIndex))
    {
        return false;
    }
    m_items[static_cast<size_t>(nIndex)]->nData = nData;
    QModelIndex changed = index(nIndex);
    emit dataChanged(changed, changed);
    return true;
}

int CListModel::ItemHeight(int nIndex) const
{
    if (m_bVariable && IsValid(nIndex))
    {
        return At(nIndex).nHeight;
    }
    return m_nFixedHeight;
}

void CListModel::SetItemHeight(int nIndex, int nHeight)
{
    if (m_bVariable && IsValid(nIndex))
    {
        m_items[static_cast<size_t>(nIndex)]->nHeight = nHeight;
        QModelIndex changed = index(nIndex);
        emit dataChanged(changed, changed, {Qt::SizeHintRole});
        return;
    }
    SetFixedHeight(nHeight);
}

void CListModel::SetFixedHeight(int nHeight)
{
    if (nHeight == m_nFixedHeight)
    {
        return;
    }
    m_nFixedHeight = nHeight;
    emit layoutChanged();
}

void CListModel::MeasureFixed()
{
    HWND hParent = GetParent(m_hOwner);
    if (!m_bOwnerDrawn || m_bVariable || !hParent)
    {
        return;
    }
    MEASUREITEMSTRUCT mis{m_nCtlType, static_cast<UINT>(GetDlgCtrlID(m_hOwner)), 0, 0,
                          static_cast<UINT>(m_nFixedHeight), 0};
    SendMessageW(hParent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (mis.itemHeight > 0)
    {
        SetFixedHeight(static_cast<int>(mis.itemHeight));
    }
}

// An item of a list of variable height asks for its height as it comes.
void CListModel::Measure(int nIndex)
{
    HWND hParent = GetParent(m_hOwner);
    if (!m_bVariable || !hParent || !IsValid(nIndex))
    {
        return;
    }
    MEASUREITEMSTRUCT mis{m_nCtlType, static_cast<UINT>(GetDlgCtrlID(m_hOwner)), static_cast<UINT>(nIndex), 0,
                          static_cast<UINT>(m_nFixedHeight), At(nIndex).nData};
    SendMessageW(hParent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    if (IsValid(nIndex))
    {
        m_items[static_cast<size_t>(nIndex)]->nHeight = static_cast<int>(std::max(1u, mis.itemHeight));
    }
}

CListDelegate::CListDelegate(CListModel* pModel, HWND hOwner, UINT nCtlType, QObject* pParent)
    : QStyledItemDelegate(pParent), m_pModel(pModel), m_hOwner(hOwner), m_nCtlType(nCtlType)
{
}

void CListDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!m_pModel->IsOwnerDrawn())
    {
        QStyledItemDelegate::paint(pPainter, option, index);
        return;
    }
    int nRow = index.row();
    if (!m_pModel->IsValid(nRow))
    {
        return;
    }
    HDC hDC = orvelle::gdi::OpenPainterDC(pPainter, nullptr, m_hOwner);
    if (!hDC)
    {
        return;
    }
    UINT nState = 0;
    if (option.state & QStyle::State_Selected)
    {
        nState |= ODS_SELECTED;
    }
    if (option.state & QStyle::State_HasFocus)
    {
        nState |= ODS_FOCUS;
    }
    if (!(option.state & QStyle::State_Enabled))
    {
        nState |= ODS_DISABLED;
    }
    RECT rcItem{option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
    SendDrawItem(m_hOwner, m_nCtlType, static_cast<UINT>(nRow), ODA_DRAWENTIRE, nState, hDC, rcItem,
                 m_pModel->At(nRow).nData);
    orvelle::gdi::ClosePainterDC(hDC);
}

QSize CListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_pModel->ItemHeight(index.row()));
    return size;
}

int FontHeightOf(HFONT hFont)
{
    if (!hFont)
    {
        return orvelle::gdi::RealizeQFont(QApplication::font())->tm.tmHeight;
    }
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, hFont);
    TEXTMETRICW tm{};
    GetTextMetricsW(hDC, &tm);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    return tm.tmHeight;
}
} // namespace orvelle::user
