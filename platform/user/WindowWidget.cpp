#include "platform/user/WindowWidgetQt.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/Message.h"
#include "platform/user/Rect.h"
#include "platform/user/WindowManagerQt.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>

#include <cmath>

namespace orvelle::user
{
namespace
{
qreal ScreenPixelRatio(const QWidget* pWidget)
{
    if (pWidget && pWidget->screen())
    {
        return pWidget->screen()->devicePixelRatio();
    }
    return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
}
} // namespace

int ScreenDotsPerMeter()
{
    qreal dpi =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96.0;
    return static_cast<int>(std::lround(dpi / 0.0254));
}

CWindowWidget::CWindowWidget(HWND hWnd, QWidget* pParent) : QWidget(pParent), m_hWnd(hWnd)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    // The window takes the keyboard focus when its procedure asks (SetFocus), never by itself.
    setFocusPolicy(Qt::NoFocus);
}

CWindowWidget::~CWindowWidget() = default;

void CWindowWidget::ResizePicture(QSize clientSize)
{
    qreal ratio = ScreenPixelRatio(this);
    QSize pixels(static_cast<int>(std::ceil(clientSize.width() * ratio)),
                 static_cast<int>(std::ceil(clientSize.height() * ratio)));
    if (m_picture.size() == pixels && !m_picture.isNull())
    {
        return;
    }
    QImage picture(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(QColor(255, 255, 255));
    picture.setDevicePixelRatio(ratio);
    picture.setDotsPerMeterX(ScreenDotsPerMeter());
    picture.setDotsPerMeterY(ScreenDotsPerMeter());
    if (!m_picture.isNull() && !m_pPainter)
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, m_picture);
    }
    if (!m_pPainter)
    {
        m_picture = picture;
    }
}

QPainter* CWindowWidget::AcquirePainter()
{
    if (!m_pPainter)
    {
        m_pPainter = std::make_unique<QPainter>(&m_picture);
    }
    ++m_nPainterUsers;
    return m_pPainter.get();
}

void CWindowWidget::ReleasePainter()
{
    if (m_nPainterUsers > 0 && --m_nPainterUsers == 0)
    {
        m_pPainter.reset();
    }
}

void CWindowWidget::paintEvent(QPaintEvent* pEvent)
{
    WindowPtr pRecord = FindWindowRecord(m_hWnd);
    if (pRecord && pRecord->IsAlive() && pRecord->m_pWidget == this && !pRecord->m_rgnUpdate.isEmpty() &&
        !pRecord->m_bPainting && pRecord->m_bRedraw)
    {
        m_bInPaintEvent = true;
        SendTo(pRecord, WM_PAINT, 0, 0);
        m_bInPaintEvent = false;
    }
    QPainter painter(this);
    painter.setClipRegion(pEvent->region());
    QPoint offset = pRecord ? pRecord->ClientOffset() : QPoint();
    painter.drawImage(offset, m_picture);
    if (pRecord && pRecord->IsAlive() && pRecord->m_pWidget == this)
    {
        PaintNonClient(painter, *pRecord);
    }
}

// The frame the styles give a window without the desktop's frame: dialog and sizing frames, a border, a
// caption for captioned child windows, and the client and static edges.
void CWindowWidget::PaintNonClient(QPainter& painter, CWindowRecord& record)
{
    RECT client = record.ClientRect();
    bool bNoFrame = record.ClientOffset() == QPoint() &&
                    client.right == record.m_rcWindow.right - record.m_rcWindow.left &&
                    client.bottom == record.m_rcWindow.bottom - record.m_rcWindow.top;
    if (record.HasDesktopFrame() || bNoFrame)
    {
        return;
    }
    HDC hDC = orvelle::gdi::OpenPainterDC(&painter, this, m_hWnd);
    if (!hDC)
    {
        return;
    }
    DWORD dwStyle = record.m_dwStyle;
    DWORD dwExStyle = record.m_dwExStyle;
    RECT rect{0, 0, record.m_rcWindow.right - record.m_rcWindow.left,
              record.m_rcWindow.bottom - record.m_rcWindow.top};
    if ((dwExStyle & WS_EX_DLGMODALFRAME) || (dwStyle & (WS_DLGFRAME | WS_THICKFRAME)))
    {
        DrawEdge(hDC, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
        if (dwStyle & WS_THICKFRAME)
        {
            int nExtra = GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
            for (int i = 0; i < nExtra; ++i)
            {
                FrameRect(hDC, &rect, GetSysColorBrush(COLOR_ACTIVEBORDER));
                InflateRect(&rect, -1, -1);
            }
        }
        if (dwStyle & WS_BORDER)
        {
            FrameRect(hDC, &rect, GetSysColorBrush(COLOR_3DFACE));
            InflateRect(&rect, -1, -1);
        }
    }
    else if (dwStyle & WS_BORDER)
    {
        FrameRect(hDC, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&rect, -1, -1);
    }
    if ((dwStyle & WS_CAPTION) == WS_CAPTION)
    {
        RECT caption = rect;
        caption.bottom =
            caption.top + GetSystemMetrics((dwExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
        FillRect(hDC, &caption, GetSysColorBrush(COLOR_ACTIVECAPTION));
        SetTextColor(hDC, GetSysColor(COLOR_CAPTIONTEXT));
        SetBkMode(hDC, TRANSPARENT);
        RECT text = caption;
        text.left += 4;
        DrawTextW(hDC, record.m_strText.c_str(), -1, &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        rect.top = caption.bottom;
    }
    if (dwExStyle & WS_EX_CLIENTEDGE)
    {
        DrawEdge(hDC, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    else if (dwExStyle & WS_EX_STATICEDGE)
    {
        DrawEdge(hDC, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    orvelle::gdi::ClosePainterDC(hDC);
}

QWidget* CreateWindowWidget(CWindowRecord& record, QWidget* pParent)
{
    return new CWindowWidget(record.m_hWnd, pParent);
}

CWindowWidget* WindowWidgetOf(const CWindowRecord& record)
{
    return dynamic_cast<CWindowWidget*>(record.m_pWidget.data());
}
} // namespace orvelle::user
