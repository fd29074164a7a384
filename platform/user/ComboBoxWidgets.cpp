#include "platform/user/ComboBoxWidgetsQt.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/user/Input.h"
#include "platform/user/Window.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>

namespace orvelle::user
{
namespace
{
// An edit or list inside a simple combo box: the parent's colours when it paints.
class CSimpleEdit : public QLineEdit
{
public:
    CSimpleEdit(HWND hWnd, QWidget* pParent) : QLineEdit(pParent), m_hWnd(hWnd)
    {
        setContextMenuPolicy(Qt::NoContextMenu);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    bool event(QEvent* pEvent) override
    {
        return pEvent->type() == QEvent::Shortcut ? true : QLineEdit::event(pEvent);
    }
    void paintEvent(QPaintEvent* pEvent) override
    {
        ControlColors colors = AskControlColors(m_hWnd, isEnabled() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
        if (!IsWindow(m_hWnd))
        {
            return;
        }
        ApplyControlColors(this, colors, QPalette::Base, QPalette::Text);
        QLineEdit::paintEvent(pEvent);
    }

private:
    HWND m_hWnd;
};

class CSimpleList : public QListView
{
public:
    CSimpleList(HWND hWnd, QWidget* pParent) : QListView(pParent), m_hWnd(hWnd) {}

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        ControlColors colors = AskControlColors(m_hWnd, WM_CTLCOLORLISTBOX);
        if (!IsWindow(m_hWnd))
        {
            return;
        }
        ApplyControlColors(this, colors, QPalette::Base, QPalette::Text);
        QListView::paintEvent(pEvent);
    }

private:
    HWND m_hWnd;
};

bool IsNavigationKey(int nKey)
{
    switch (nKey)
    {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: return true;
        default: return false;
    }
}

void PrepareList(QAbstractItemView* pList)
{
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pList->setTabKeyNavigation(false);
    pList->setFocusPolicy(Qt::NoFocus);
    pList->viewport()->setFocusPolicy(Qt::NoFocus);
    pList->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
}
} // namespace

IComboView* ComboViewOf(HWND hWnd)
{
    return dynamic_cast<IComboView*>(WidgetOf(hWnd));
}

CComboWidget::CComboWidget(HWND hWnd, CListModel* pModel, bool bEditable, QWidget* pParent)
    : QComboBox(pParent), m_hWnd(hWnd), m_pModel(pModel)
{
    setEditable(bEditable);
    setModel(pModel);
    setItemDelegate(new CListDelegate(pModel, hWnd, ODT_COMBOBOX, this));
    setCurrentIndex(-1);
    if (QLineEdit* pEdit = lineEdit())
    {
        setInsertPolicy(QComboBox::NoInsert);
        // Windows completes nothing on its own.
        setCompleter(nullptr);
        pEdit->setFocusPolicy(Qt::NoFocus);
        pEdit->setContextMenuPolicy(Qt::NoContextMenu);
        connect(pEdit, &QLineEdit::textChanged, this, [this] { OnComboEdited(m_hWnd); });
    }
    QAbstractItemView* pView = view();
    PrepareList(pView);
    pView->installEventFilter(this);
    pView->viewport()->installEventFilter(this);
    pView->window()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int nIndex) { OnComboChosen(m_hWnd, nIndex, true); });
    connect(pView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (m_bDropped && m_bKeyTracking && index.isValid())
        {
            OnComboTracked(m_hWnd, index.row());
        }
    });
}

void CComboWidget::ShowChoice(int nIndex, bool bText)
{
    if (!bText && currentIndex() == nIndex)
    {
        return;
    }
    QLineEdit* pEdit = lineEdit();
    QString strKept = pEdit ? pEdit->text() : QString();
    int nCursor = pEdit ? pEdit->cursorPosition() : 0;
    int nSelStart = pEdit ? pEdit->selectionStart() : -1;
    int nSelLength = pEdit ? pEdit->selectionLength() : 0;
    setCurrentIndex(nIndex);
    if (pEdit)
    {
        QString strWanted = bText ? (nIndex >= 0 ? itemText(nIndex) : QString()) : strKept;
        if (pEdit->text() != strWanted)
        {
            pEdit->setText(strWanted);
            if (!bText)
            {
                // The user's caret and selection stay where they were.
                if (nSelStart >= 0 && nSelLength > 0)
                {
                    pEdit->setSelection(nSelStart, nSelLength);
                }
                else
                {
                    pEdit->setCursorPosition(nCursor);
                }
            }
        }
    }
    update();
}

void CComboWidget::Drop(bool bDrop)
{
    if (bDrop)
    {
        showPopup();
    }
    else if (m_bDropped)
    {
        hidePopup();
    }
}

void CComboWidget::SetHeights(int nFieldHeight, int nDroppedHeight)
{
    m_nFieldHeight = nFieldHeight;
    m_nDroppedHeight = nDroppedHeight;
}

// CBN_DROPDOWN comes first, so that the parent may still fill the list; the list shows as many items as the
// dropped height has room for.
void CComboWidget::showPopup()
{
    if (m_bDropped || m_bShowing)
    {
        return;
    }
    m_bShowing = true;
    bool bAlive = OnComboDropping(m_hWnd);
    m_bShowing = false;
    if (!bAlive || !IsWindow(m_hWnd))
    {
        return;
    }
    int nItem = std::max(1, m_pModel->FixedHeight());
    int nRoom = m_nDroppedHeight - height() - 2;
    setMaxVisibleItems(std::max(1, nRoom / nItem));
    m_bAccepting = false;
    m_bKeyTracking = false;
    m_bDropped = true;
    QComboBox::showPopup();
    if (!view()->isVisible())
    {
        m_bDropped = false;
    }
}

void CComboWidget::OnHidden()
{
    if (!m_bDropped)
    {
        return;
    }
    m_bDropped = false;
    bool bAccepted = m_bAccepting;
    m_bAccepting = false;
    OnComboClosed(m_hWnd, bAccepted);
}

bool CComboWidget::event(QEvent* pEvent)
{
    return pEvent->type() == QEvent::Shortcut ? true : QComboBox::event(pEvent);
}

// The dropped list is Qt's own: what the user does there is read from its events.
bool CComboWidget::eventFilter(QObject* pObject, QEvent* pEvent)
{
    QAbstractItemView* pView = view();
    auto acceptNow = [this] {
        m_bAccepting = true;
        QTimer::singleShot(0, this, [this] { m_bAccepting = false; });
    };
    if (pObject == pView->viewport())
    {
        if (pEvent->type() == QEvent::MouseButtonRelease)
        {
            auto* pMouse = static_cast<QMouseEvent*>(pEvent);
            if (pMouse->button() == Qt::LeftButton && pView->indexAt(pMouse->position().toPoint()).isValid())
            {
                acceptNow();
            }
        }
        else if (pEvent->type() == QEvent::MouseMove)
        {
            m_bKeyTracking = false;
        }
    }
    else if (pObject == pView && (pEvent->type() == QEvent::ShortcutOverride || pEvent->type() == QEvent::KeyPress))
    {
        // The list takes Enter as the choice while Qt asks whether it is a shortcut.
        int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter || nKey == Qt::Key_Select) &&
            pView->currentIndex().isValid())
        {
            acceptNow();
        }
        else if (pEvent->type() == QEvent::KeyPress && IsNavigationKey(nKey))
        {
            m_bKeyTracking = true;
        }
    }
    if (pObject == pView->window() && pEvent->type() == QEvent::Hide)
    {
        OnHidden();
    }
    return QComboBox::eventFilter(pObject, pEvent);
}

void CComboWidget::paintEvent(QPaintEvent* pEvent)
{
    ValidateControl(m_hWnd);
    ControlColors colors = AskControlColors(m_hWnd, isEnabled() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    if (!IsWindow(m_hWnd))
    {
        return;
    }
    ApplyControlColors(this, colors, QPalette::Base, QPalette::Text);
    if (m_pModel->IsOwnerDrawn() && !isEditable())
    {
        PaintOwnerDrawn();
        return;
    }
    QComboBox::paintEvent(pEvent);
}

// An owner-drawn drop-down list draws its box with the style and asks the parent for the choice's picture.
void CComboWidget::PaintOwnerDrawn()
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    HDC hDC = orvelle::gdi::OpenPainterDC(&painter, this, m_hWnd);
    if (!hDC)
    {
        return;
    }
    int nCurrent = currentIndex();
    UINT nState = ODS_COMBOBOXEDIT;
    if (GetFocus() == m_hWnd && !m_bDropped)
    {
        nState |= ODS_SELECTED | ODS_FOCUS;
    }
    if (!isEnabled())
    {
        nState |= ODS_DISABLED;
    }
    RECT rcItem{field.left(), field.top(), field.right() + 1, field.bottom() + 1};
    ULONG_PTR nData = m_pModel->IsValid(nCurrent) ? m_pModel->At(nCurrent).nData : 0;
    SendDrawItem(m_hWnd, ODT_COMBOBOX, nCurrent >= 0 ? static_cast<UINT>(nCurrent) : static_cast<UINT>(-1),
                 ODA_DRAWENTIRE, nState, hDC, rcItem, nData);
    orvelle::gdi::ClosePainterDC(hDC);
}

CSimpleComboWidget::CSimpleComboWidget(HWND hWnd, CListModel* pModel, QWidget* pParent)
    : QFrame(pParent), m_hWnd(hWnd), m_pModel(pModel), m_pEdit(new CSimpleEdit(hWnd, this)),
      m_pList(new CSimpleList(hWnd, this))
{
    m_pList->setModel(pModel);
    m_pList->setItemDelegate(new CListDelegate(pModel, hWnd, ODT_COMBOBOX, m_pList));
    m_pList->setUniformItemSizes(!pModel->IsVariable());
    PrepareList(m_pList);
    setFocusProxy(m_pEdit);
    connect(m_pEdit, &QLineEdit::textChanged, this, [this] { OnComboEdited(m_hWnd); });
    connect(m_pList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid())
        {
            OnComboChosen(m_hWnd, index.row(), false);
        }
    });
    connect(m_pList, &QAbstractItemView::doubleClicked, this, [this] { OnComboDoubleClicked(m_hWnd); });
}

void CSimpleComboWidget::ShowChoice(int nIndex, bool bText)
{
    QItemSelectionModel* pSelection = m_pList->selectionModel();
    if (m_pModel->IsValid(nIndex))
    {
        QModelIndex index = m_pModel->index(nIndex);
        pSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_pList->scrollTo(index);
    }
    else
    {
        pSelection->clearSelection();
        pSelection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    if (bText)
    {
        QString strText = m_pModel->IsValid(nIndex) ? m_pModel->At(nIndex).strText : QString();
        if (m_pEdit->text() != strText)
        {
            m_pEdit->setText(strText);
        }
    }
}

void CSimpleComboWidget::SetHeights(int nFieldHeight, int)
{
    m_nFieldHeight = nFieldHeight;
    Layout();
}

bool CSimpleComboWidget::event(QEvent* pEvent)
{
    return pEvent->type() == QEvent::Shortcut ? true : QFrame::event(pEvent);
}

void CSimpleComboWidget::resizeEvent(QResizeEvent* pEvent)
{
    QFrame::resizeEvent(pEvent);
    Layout();
}

void CSimpleComboWidget::paintEvent(QPaintEvent* pEvent)
{
    ValidateControl(m_hWnd);
    QFrame::paintEvent(pEvent);
}

// The edit on top, one field high with its frame; the list below it.
void CSimpleComboWidget::Layout()
{
    int nEditHeight = std::min(height(), m_nFieldHeight + 6);
    m_pEdit->setGeometry(0, 0, width(), nEditHeight);
    m_pList->setGeometry(0, nEditHeight, width(), std::max(0, height() - nEditHeight));
}
} // namespace orvelle::user
