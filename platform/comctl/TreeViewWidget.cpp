// The tree view's Qt side: a model over the control's items, a delegate that paints an item's image and label,
// the lines and buttons of Windows' tree views, and the widget that frames the view.
#include "platform/comctl/TreeViewQt.h"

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

#include <algorithm>
#include <vector>

namespace orvelle::comctl
{
namespace
{
QString ToQString(const std::u16string& str)
{
    return QString::fromUtf16(str.data(), static_cast<qsizetype>(str.size()));
}

constexpr int kLabelPadding = 2; // on each side of a label's text

QColor TextColor(const CTreeView& tree)
{
    return ColorOf(tree.m_crText == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : tree.m_crText);
}

QColor BackColor(const CTreeView& tree)
{
    return ColorOf(tree.m_crBk == CLR_NONE ? GetSysColor(COLOR_WINDOW) : tree.m_crBk);
}

// Windows' dotted lines: every other pixel.
void DottedHorizontal(QPainter& painter, int x1, int x2, int y)
{
    for (int x = x1 + ((x1 + y) & 1); x <= x2; x += 2)
    {
        painter.drawPoint(x, y);
    }
}

void DottedVertical(QPainter& painter, int x, int y1, int y2)
{
    for (int y = y1 + ((x + y1) & 1); y <= y2; y += 2)
    {
        painter.drawPoint(x, y);
    }
}

// The view of the items: no focus or input of its own; the lines and buttons drawn as Windows draws them.
class CTreeItemsView : public QTreeView
{
public:
    CTreeItemsView(std::shared_ptr<CTreeView> pTree, QWidget* pParent) : QTreeView(pParent), m_pTree(std::move(pTree))
    {
        setFocusPolicy(Qt::NoFocus);
        setHeaderHidden(true);
        setUniformRowHeights(true);
        setItemsExpandable(false);
        setExpandsOnDoubleClick(false);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFrameShape(QFrame::NoFrame);
        setAnimated(false);
        setMouseTracking(false);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        header()->setStretchLastSection(false);
        header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }

protected:
    void drawBranches(QPainter* pPainter, const QRect& rect, const QModelIndex& index) const override
    {
        const CTreeView& tree = *m_pTree;
        const CTreeItem* pItem = CTreeViewModel::ItemOf(index);
        if (!pItem)
        {
            return;
        }
        const DWORD dwStyle = tree.Style();
        const int nIndent = indentation();
        const bool bAtRoot = (dwStyle & TVS_LINESATROOT) != 0;
        pPainter->save();
        pPainter->fillRect(rect, BackColor(tree));
        pPainter->setPen(ColorOf(GetSysColor(COLOR_GRAYTEXT)));
        // Level by level from the item out: the item's own joint, then a line down for each ancestor that has
        // siblings below.
        int nRight = rect.right() + 1;
        const int yMiddle = rect.top() + rect.height() / 2;
        int nLevel = 0;
        for (const CTreeItem* p = pItem; p && p->hItem != TVI_ROOT; p = p->pParent, ++nLevel)
        {
            const bool bTop = p->pParent->hItem == TVI_ROOT;
            if (bTop && !bAtRoot)
            {
                break;
            }
            const int nLeft = nRight - nIndent;
            const int xMiddle = nLeft + nIndent / 2;
            const bool bHasNext = static_cast<size_t>(p->nRow) + 1 < p->pParent->children.size();
            if (dwStyle & TVS_HASLINES)
            {
                if (nLevel == 0)
                {
                    const bool bHasPrevious = p->nRow > 0 || !bTop;
                    DottedVertical(*pPainter, xMiddle, bHasPrevious ? rect.top() : yMiddle,
                                   bHasNext ? rect.bottom() : yMiddle);
                    DottedHorizontal(*pPainter, xMiddle, nRight - 1, yMiddle);
                }
                else if (bHasNext)
                {
                    DottedVertical(*pPainter, xMiddle, rect.top(), rect.bottom());
                }
            }
            if (nLevel == 0 && (dwStyle & TVS_HASBUTTONS) && p->HasChildren())
            {
                // The box with a minus when open and a plus when closed.
                const QRect box(xMiddle - 4, yMiddle - 4, 8, 8);
                pPainter->fillRect(box.adjusted(0, 0, 1, 1), BackColor(tree));
                pPainter->setPen(ColorOf(GetSysColor(COLOR_BTNSHADOW)));
                pPainter->drawRect(box);
                pPainter->setPen(TextColor(tree));
                pPainter->drawLine(xMiddle - 2, yMiddle, xMiddle + 2, yMiddle);
                if (!(p->state & TVIS_EXPANDED))
                {
                    pPainter->drawLine(xMiddle, yMiddle - 2, xMiddle, yMiddle + 2);
                }
                pPainter->setPen(ColorOf(GetSysColor(COLOR_GRAYTEXT)));
            }
            nRight = nLeft;
        }
        pPainter->restore();
    }

private:
    std::shared_ptr<CTreeView> m_pTree;
};
} // namespace

QModelIndex CTreeViewModel::index(int nRow, int nColumn, const QModelIndex& parent) const
{
    const CTreeItem* pParent = parent.isValid() ? ItemOf(parent) : &m_pTree->m_root;
    if (!pParent || nColumn != 0 || nRow < 0 || nRow >= static_cast<int>(pParent->children.size()))
    {
        return {};
    }
    return createIndex(nRow, 0, pParent->children[static_cast<size_t>(nRow)]);
}

QModelIndex CTreeViewModel::parent(const QModelIndex& index) const
{
    const CTreeItem* pItem = ItemOf(index);
    if (!pItem || !pItem->pParent || pItem->pParent == &m_pTree->m_root)
    {
        return {};
    }
    return createIndex(pItem->pParent->nRow, 0, pItem->pParent);
}

int CTreeViewModel::rowCount(const QModelIndex& parent) const
{
    const CTreeItem* pParent = parent.isValid() ? ItemOf(parent) : &m_pTree->m_root;
    return pParent ? static_cast<int>(pParent->children.size()) : 0;
}

int CTreeViewModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool CTreeViewModel::hasChildren(const QModelIndex& parent) const
{
    const CTreeItem* pParent = parent.isValid() ? ItemOf(parent) : &m_pTree->m_root;
    return pParent && !pParent->children.empty();
}

QVariant CTreeViewModel::data(const QModelIndex& index, int nRole) const
{
    const CTreeItem* pItem = ItemOf(index);
    if (!pItem || nRole != Qt::DisplayRole)
    {
        return {};
    }
    return ToQString(pItem->strText);
}

QModelIndex CTreeViewModel::IndexOf(const CTreeItem* pItem) const
{
    if (!pItem || pItem == &m_pTree->m_root)
    {
        return {};
    }
    return createIndex(pItem->nRow, 0, const_cast<CTreeItem*>(pItem));
}

CTreeItem* CTreeViewModel::ItemOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<CTreeItem*>(index.internalPointer()) : nullptr;
}

void CTreeViewModel::ItemChanged(const CTreeItem* pItem)
{
    if (m_nResetting)
    {
        return;
    }
    const QModelIndex index = IndexOf(pItem);
    if (index.isValid())
    {
        dataChanged(index, index);
    }
}

QSize CTreeViewDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const CTreeItem* pItem = CTreeViewModel::ItemOf(index);
    const int cx = pItem && m_pTree->m_pWidget ? m_pTree->m_pWidget->LabelWidth(pItem) : 0;
    return QSize(cx + ImageListSize(m_pTree->m_himlNormal).width() + 2, m_pTree->ItemHeight());
}

void CTreeViewDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CTreeView& tree = *m_pTree;
    const CTreeItem* pItem = CTreeViewModel::ItemOf(index);
    if (!pItem)
    {
        return;
    }
    const QRect cell = option.rect;
    pPainter->save();
    pPainter->fillRect(cell, BackColor(tree));
    const bool bFocus = tree.HasFocus();
    const bool bSelected = (pItem->state & TVIS_SELECTED) != 0;
    const bool bDrop = (pItem->state & TVIS_DROPHILITED) != 0;
    int x = cell.left();
    const QSize image = ImageListSize(tree.m_himlNormal);
    if (!image.isEmpty())
    {
        const int nImage = bSelected ? pItem->iSelectedImage : pItem->iImage;
        DrawImageListImage(*pPainter, tree.m_himlNormal, nImage,
                           QPoint(x, cell.top() + (cell.height() - image.height()) / 2), ILD_TRANSPARENT);
        x += image.width() + 1;
    }
    const QFont font = orvelle::gdi::FontOfHandle(tree.m_hFont);
    pPainter->setFont(font);
    const QFontMetrics fm(font);
    const QString strText = ToQString(pItem->strText);
    const QRect label(x, cell.top(), fm.horizontalAdvance(strText) + 2 * kLabelPadding, cell.height());
    QColor text = TextColor(tree);
    const bool bShowSelection = bDrop || (bSelected && (bFocus || (tree.Style() & TVS_SHOWSELALWAYS)));
    if (bShowSelection)
    {
        const bool bActive = bFocus || bDrop;
        pPainter->fillRect(label, ColorOf(GetSysColor(bActive ? COLOR_HIGHLIGHT : COLOR_BTNFACE)));
        text = ColorOf(GetSysColor(bActive ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
    pPainter->setPen(text);
    pPainter->drawText(label.adjusted(kLabelPadding, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       strText);
    if (bSelected && bFocus)
    {
        QPen pen(ColorOf(GetSysColor(COLOR_HIGHLIGHTTEXT)));
        pen.setStyle(Qt::DotLine);
        pPainter->setPen(pen);
        pPainter->drawRect(label.adjusted(0, 0, -1, -1));
    }
    pPainter->restore();
}

CTreeViewWidget::CTreeViewWidget(std::shared_ptr<CTreeView> pTree, QWidget* pParent)
    : QWidget(pParent), m_pTree(std::move(pTree))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_pTree->m_pWidget = this;
    m_pView = new CTreeItemsView(m_pTree, this);
    m_pModel = new CTreeViewModel(m_pTree);
    m_pModel->setParent(this);
    m_pView->setModel(m_pModel);
    m_pView->setItemDelegate(new CTreeViewDelegate(m_pTree, m_pView));
}

void CTreeViewWidget::ApplyStyle()
{
    const DWORD dwStyle = m_pTree->Style();
    m_pView->setRootIsDecorated((dwStyle & TVS_LINESATROOT) != 0);
    m_pView->setIndentation(m_pTree->m_nIndent);
    QPalette palette = m_pView->palette();
    palette.setColor(QPalette::Base, BackColor(*m_pTree));
    m_pView->setPalette(palette);
    m_pView->viewport()->update();
    update();
}

void CTreeViewWidget::ApplyFont()
{
    m_labelMetrics = {};
    m_pView->setFont(orvelle::gdi::FontOfHandle(m_pTree->m_hFont));
    m_pView->doItemsLayout();
}

void CTreeViewWidget::ApplyAllExpanded()
{
    std::vector<const CTreeItem*> work(m_pTree->m_root.children.begin(), m_pTree->m_root.children.end());
    while (!work.empty())
    {
        const CTreeItem* pItem = work.back();
        work.pop_back();
        if (pItem->state & TVIS_EXPANDED)
        {
            ApplyExpanded(pItem);
        }
        work.insert(work.end(), pItem->children.begin(), pItem->children.end());
    }
}

void CTreeViewWidget::ApplyExpanded(const CTreeItem* pItem)
{
    if (m_pModel->IsResetting())
    {
        return;
    }
    const QModelIndex index = m_pModel->IndexOf(pItem);
    if (index.isValid())
    {
        m_pView->setExpanded(index, (pItem->state & TVIS_EXPANDED) != 0);
    }
}

QRect CTreeViewWidget::RowsRect() const
{
    return m_pView->viewport()->geometry();
}

QPoint CTreeViewWidget::ClientToViewport(POINT pt) const
{
    return QPoint(pt.x, pt.y) - m_pView->viewport()->geometry().topLeft();
}

int CTreeViewWidget::LabelWidth(const CTreeItem* pItem) const
{
    if (!m_labelMetrics.metrics || m_labelMetrics.hFont != m_pTree->m_hFont)
    {
        m_labelMetrics.hFont = m_pTree->m_hFont;
        m_labelMetrics.metrics.emplace(orvelle::gdi::FontOfHandle(m_pTree->m_hFont));
    }
    return m_labelMetrics.metrics->horizontalAdvance(ToQString(pItem->strText)) + 2 * kLabelPadding;
}

QRect CTreeViewWidget::LabelRect(const CTreeItem* pItem, bool bWithImage) const
{
    const QRect cell = m_pView->visualRect(m_pModel->IndexOf(pItem));
    if (!cell.isValid())
    {
        return {};
    }
    const QSize image = ImageListSize(m_pTree->m_himlNormal);
    const int cxImage = image.isEmpty() ? 0 : image.width() + 1;
    const int nLeft = bWithImage ? cell.left() : cell.left() + cxImage;
    const int nWidth = LabelWidth(pItem) + (bWithImage ? cxImage : 0);
    return QRect(nLeft, cell.top(), nWidth, cell.height());
}

QRect CTreeViewWidget::ButtonRect(const CTreeItem* pItem) const
{
    const QRect cell = m_pView->visualRect(m_pModel->IndexOf(pItem));
    if (!cell.isValid() || !pItem->HasChildren() || !(m_pTree->Style() & TVS_HASBUTTONS))
    {
        return {};
    }
    const int nIndent = m_pView->indentation();
    const int xMiddle = cell.left() - nIndent + nIndent / 2;
    const int yMiddle = cell.top() + cell.height() / 2;
    // A little larger than the box, as the place a click counts.
    return QRect(xMiddle - nIndent / 2, yMiddle - cell.height() / 2, nIndent, cell.height());
}

void CTreeViewWidget::paintEvent(QPaintEvent*)
{
    auto pRecord = orvelle::user::FindWindowRecord(m_pTree->m_hWnd);
    if (!pRecord || !pRecord->IsAlive())
    {
        return;
    }
    QPainter painter(this);
    orvelle::user::PaintWindowFrame(painter, this, *pRecord);
}

void CTreeViewWidget::resizeEvent(QResizeEvent*)
{
    auto pRecord = orvelle::user::FindWindowRecord(m_pTree->m_hWnd);
    const QPoint offset = pRecord ? pRecord->ClientOffset() : QPoint();
    const RECT client = pRecord ? pRecord->ClientRect() : RECT{0, 0, width(), height()};
    m_pView->setGeometry(QRect(offset, QSize(client.right, client.bottom)));
}
} // namespace orvelle::comctl
