// The list view's Qt side: a model over the control's items, a delegate that paints rows as Windows does, and
// the widget that frames the view.
#include "platform/comctl/ListViewQt.h"

#include "platform/comctl/CommonControlsQt.h"
#include "platform/comctl/IconQt.h"
#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/Window.h"
#include "platform/user/WindowWidgetQt.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace orvelle::comctl
{
namespace
{
QString ToQString(const std::u16string& str)
{
    return QString::fromUtf16(str.data(), static_cast<qsizetype>(str.size()));
}

// The view of the rows: it never takes the focus or input of its own (the window procedure has them), and
// leaves the painting of cells to the delegate.
class CListTreeView : public QTreeView
{
public:
    explicit CListTreeView(QWidget* pParent) : QTreeView(pParent)
    {
        setFocusPolicy(Qt::NoFocus);
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setUniformRowHeights(true);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        setAllColumnsShowFocus(true);
        setIndentation(0);
        setMouseTracking(false);
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
        header()->setMinimumSectionSize(0);
        header()->setSectionResizeMode(QHeaderView::Interactive);
        header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header()->setFocusPolicy(Qt::NoFocus);
    }
};
} // namespace

int CListViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_pList->m_items.size());
}

int CListViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(m_pList->m_columns.size()));
}

QVariant CListViewModel::data(const QModelIndex& index, int nRole) const
{
    if (nRole != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(m_pList->m_items.size()))
    {
        return {};
    }
    return ToQString(m_pList->TextOf(m_pList->m_items[static_cast<size_t>(index.row())], index.column()));
}

QVariant CListViewModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    if (orientation != Qt::Horizontal || nSection < 0 || nSection >= static_cast<int>(m_pList->m_columns.size()))
    {
        return {};
    }
    const CListColumn& column = m_pList->m_columns[static_cast<size_t>(nSection)];
    switch (nRole)
    {
        case Qt::DisplayRole: return ToQString(column.strText);
        case Qt::TextAlignmentRole:
        {
            const int nAlign = column.fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                               : column.fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
            return QVariant::fromValue(Qt::Alignment(nAlign | Qt::AlignVCenter));
        }
        default: return {};
    }
}

void CListViewModel::RowChanged(int nRow)
{
    const int nLast = std::max(0, columnCount({}) - 1);
    dataChanged(index(nRow, 0), index(nRow, nLast));
}

QSize CListViewDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int nColumn = index.column();
    const int cx = nColumn < static_cast<int>(m_pList->m_columns.size())
                       ? m_pList->m_columns[static_cast<size_t>(nColumn)].cx
                       : 0;
    return QSize(cx, m_pList->m_pWidget ? m_pList->m_pWidget->RowHeight() : 17);
}

void CListViewDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CListView& list = *m_pList;
    if (index.row() >= static_cast<int>(list.m_items.size()))
    {
        return;
    }
    const CListItem& item = list.m_items[static_cast<size_t>(index.row())];
    const int nColumn = index.column();
    const DWORD dwStyle = list.Style();
    const bool bFocus = list.HasFocus();
    const bool bFullRow = (list.m_dwExStyle & LVS_EX_FULLROWSELECT) != 0;
    const bool bShowSelection = (item.state & LVIS_SELECTED) && (bFocus || (dwStyle & LVS_SHOWSELALWAYS));
    QRect cell = option.rect;
    pPainter->save();
    pPainter->setFont(orvelle::gdi::FontOfHandle(list.m_hFont));
    pPainter->fillRect(cell, ColorOf(list.m_crBk));
    // The first column begins with the padding and the item's image; its label is what shows the selection.
    QRect label = cell;
    if (nColumn == 0)
    {
        label.setLeft(cell.left() + kItemPadding);
        const QSize image = ImageListSize(list.m_himlSmall);
        if (!image.isEmpty())
        {
            const int y = cell.top() + (cell.height() - image.height()) / 2;
            DrawImageListImage(*pPainter, list.m_himlSmall, item.iImage, QPoint(label.left(), y),
                               bShowSelection && bFocus ? ILD_SELECTED : ILD_NORMAL);
            label.setLeft(label.left() + image.width());
        }
    }
    const bool bHighlight = bShowSelection && (nColumn == 0 || bFullRow);
    QColor text = ColorOf(list.m_crText);
    if (bHighlight)
    {
        pPainter->fillRect(label, ColorOf(GetSysColor(bFocus ? COLOR_HIGHLIGHT : COLOR_BTNFACE)));
        text = ColorOf(GetSysColor(bFocus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
    const std::u16string& str = list.TextOf(item, nColumn);
    if (!str.empty() && cell.width() > 0)
    {
        const int nInset = nColumn == 0 ? kLabelInset - kItemPadding : kLabelInset;
        QRect textRect = label.adjusted(nInset, 0, -kLabelInset, 0);
        int nAlign = Qt::AlignLeft;
        if (nColumn > 0 && nColumn < static_cast<int>(list.m_columns.size()))
        {
            const int fmt = list.m_columns[static_cast<size_t>(nColumn)].fmt;
            nAlign = fmt == LVCFMT_RIGHT ? Qt::AlignRight : fmt == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
        }
        const QFontMetrics fm(pPainter->font());
        pPainter->setPen(text);
        pPainter->drawText(textRect, nAlign | Qt::AlignVCenter | Qt::TextSingleLine,
                           fm.elidedText(ToQString(str), Qt::ElideRight, std::max(0, textRect.width())));
    }
    if (list.m_dwExStyle & LVS_EX_GRIDLINES)
    {
        pPainter->setPen(ColorOf(GetSysColor(COLOR_BTNFACE)));
        pPainter->drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
        pPainter->drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
    }
    if ((item.state & LVIS_FOCUSED) && bFocus && (nColumn == 0 || bFullRow))
    {
        // The dotted focus rectangle: around the label, or along the whole row in pieces, one per cell.
        QPen pen(ColorOf(bHighlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT)));
        pen.setStyle(Qt::DotLine);
        pPainter->setPen(pen);
        const QRect focus = label.adjusted(0, 0, -1, -1);
        const int nLast = std::max(0, static_cast<int>(list.m_columns.size()) - 1);
        pPainter->drawLine(focus.topLeft(), focus.topRight());
        pPainter->drawLine(focus.bottomLeft(), focus.bottomRight());
        if (nColumn == 0)
        {
            pPainter->drawLine(focus.topLeft(), focus.bottomLeft());
        }
        if (!bFullRow || nColumn == nLast)
        {
            pPainter->drawLine(focus.topRight(), focus.bottomRight());
        }
    }
    pPainter->restore();
}

CListViewWidget::CListViewWidget(std::shared_ptr<CListView> pList, QWidget* pParent)
    : QWidget(pParent), m_pList(std::move(pList))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_pList->m_pWidget = this;
    m_pView = new CListTreeView(this);
    m_pModel = new CListViewModel(m_pList);
    m_pModel->setParent(this);
    m_pView->setModel(m_pModel);
    m_pView->setItemDelegate(new CListViewDelegate(m_pList, m_pView));
    m_pView->setFocusProxy(nullptr);
    std::weak_ptr<CListView> pWeak = m_pList;
    // A column the user drags to a new width keeps it; a click on a header that may be clicked is
    // LVN_COLUMNCLICK.
    connect(m_pView->header(), &QHeaderView::sectionResized, this, [pWeak](int nSection, int, int nNew) {
        auto pList = pWeak.lock();
        if (pList && nSection >= 0 && nSection < static_cast<int>(pList->m_columns.size()) &&
            !pList->m_pWidget->View()->header()->isSectionHidden(nSection))
        {
            pList->m_columns[static_cast<size_t>(nSection)].cx = nNew;
        }
    });
    connect(m_pView->header(), &QHeaderView::sectionClicked, this, [pWeak](int nSection) {
        auto pList = pWeak.lock();
        if (pList && pList->m_bAlive && !(pList->Style() & LVS_NOSORTHEADER))
        {
            NMLISTVIEW nm{};
            nm.iItem = -1;
            nm.iSubItem = nSection;
            SendNotify(pList->m_hWnd, nm.hdr, LVN_COLUMNCLICK);
        }
    });
}

void CListViewWidget::ApplyStyle()
{
    const DWORD dwStyle = m_pList->Style();
    m_pView->setHeaderHidden((dwStyle & LVS_NOCOLUMNHEADER) != 0);
    m_pView->header()->setSectionsClickable(!(dwStyle & LVS_NOSORTHEADER));
    QPalette palette = m_pView->palette();
    palette.setColor(QPalette::Base, ColorOf(m_pList->m_crBk));
    m_pView->setPalette(palette);
    m_pView->viewport()->update();
    update();
}

void CListViewWidget::ApplyFont()
{
    const QFont font = orvelle::gdi::FontOfHandle(m_pList->m_hFont);
    m_pView->setFont(font);
    m_pView->header()->setFont(font);
    // A row is the font's height (or the small images', when taller) with a little room, as Windows' rows.
    TEXTMETRICW tm{};
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, m_pList->m_hFont);
    GetTextMetricsW(hDC, &tm);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    const QSize image = ImageListSize(m_pList->m_himlSmall);
    m_nRowHeight = std::max<int>(tm.tmHeight + 4, image.height() + 1);
    m_pView->header()->setMinimumHeight(tm.tmHeight + 7);
    m_pView->doItemsLayout();
}

void CListViewWidget::ApplyColumnWidth(int nColumn)
{
    if (nColumn < 0 || nColumn >= static_cast<int>(m_pList->m_columns.size()))
    {
        return;
    }
    const int cx = m_pList->m_columns[static_cast<size_t>(nColumn)].cx;
    QHeaderView* pHeader = m_pView->header();
    // A column of width 0 is hidden and keeps its texts.
    pHeader->setSectionHidden(nColumn, cx == 0);
    if (cx > 0)
    {
        pHeader->resizeSection(nColumn, cx);
    }
}

QRect CListViewWidget::RowsRect() const
{
    return m_pView->viewport()->geometry();
}

QPoint CListViewWidget::ClientToViewport(POINT pt) const
{
    return QPoint(pt.x, pt.y) - m_pView->viewport()->geometry().topLeft();
}

void CListViewWidget::paintEvent(QPaintEvent*)
{
    auto pRecord = orvelle::user::FindWindowRecord(m_pList->m_hWnd);
    if (!pRecord || !pRecord->IsAlive())
    {
        return;
    }
    QPainter painter(this);
    orvelle::user::PaintWindowFrame(painter, this, *pRecord);
}

void CListViewWidget::resizeEvent(QResizeEvent*)
{
    auto pRecord = orvelle::user::FindWindowRecord(m_pList->m_hWnd);
    const QPoint offset = pRecord ? pRecord->ClientOffset() : QPoint();
    const RECT client = pRecord ? pRecord->ClientRect() : RECT{0, 0, width(), height()};
    m_pView->setGeometry(QRect(offset, QSize(client.right, client.bottom)));
}
} // namespace orvelle::comctl
