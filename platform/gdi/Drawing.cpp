// Lines, shapes, pixels and blits, drawn pixel-exact as Windows draws them.
#include "platform/gdi/DrawingQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SystemMetrics.h"

#include <QPolygon>

#include <cstdlib>
#include <vector>

using namespace orvelle::gdi;

namespace orvelle::gdi
{
std::optional<Mix> MixOf(int nRop2)
{
    using CM = QPainter::CompositionMode;
    switch (nRop2)
    {
        case R2_BLACK: return Mix{CM::CompositionMode_SourceOver, QColor(0, 0, 0)};
        case R2_WHITE: return Mix{CM::CompositionMode_SourceOver, QColor(255, 255, 255)};
        case R2_NOP: return std::nullopt;
        case R2_NOT: return Mix{CM::RasterOp_NotDestination, {}};
        case R2_XORPEN: return Mix{CM::RasterOp_SourceXorDestination, {}};
        case R2_NOTXORPEN: return Mix{CM::RasterOp_NotSourceXorDestination, {}};
        case R2_MERGEPEN: return Mix{CM::RasterOp_SourceOrDestination, {}};
        case R2_MASKPEN: return Mix{CM::RasterOp_SourceAndDestination, {}};
        case R2_NOTCOPYPEN: return Mix{CM::RasterOp_NotSource, {}};
        case R2_NOTMERGEPEN: return Mix{CM::RasterOp_NotSourceAndNotDestination, {}};
        case R2_NOTMASKPEN: return Mix{CM::RasterOp_NotSourceOrNotDestination, {}};
        case R2_MASKNOTPEN: return Mix{CM::RasterOp_NotSourceAndDestination, {}};
        case R2_MASKPENNOT: return Mix{CM::RasterOp_SourceAndNotDestination, {}};
        case R2_MERGENOTPEN: return Mix{CM::RasterOp_NotSourceOrDestination, {}};
        case R2_MERGEPENNOT: return Mix{CM::RasterOp_SourceOrNotDestination, {}};
        default: return Mix{CM::CompositionMode_SourceOver, {}};
    }
}

std::optional<QColor> BrushColor(DeviceContext& dc, HBRUSH hBrush)
{
    const auto nValue = reinterpret_cast<UINT_PTR>(hBrush);
    if (nValue >= 1 && nValue <= COLOR_MENUBAR + 1)
    {
        return dc.Color(GetSysColor(static_cast<int>(nValue - 1)));
    }
    const BrushObject* pBrush = GetBrushObject(hBrush);
    if (!pBrush || pBrush->m_brush.lbStyle == BS_NULL)
    {
        return std::nullopt;
    }
    if (pBrush->m_nSysColor >= 0)
    {
        return dc.Color(GetSysColor(pBrush->m_nSysColor));
    }
    return dc.Color(pBrush->m_bDcBrush ? dc.State().crDcBrush : pBrush->m_brush.lbColor);
}

std::optional<QColor> PenColor(DeviceContext& dc, const PenObject& pen)
{
    if (pen.m_pen.lopnStyle == PS_NULL)
    {
        return std::nullopt;
    }
    return dc.Color(pen.m_bDcPen ? dc.State().crDcPen : pen.m_pen.lopnColor);
}

void FillLogicalRect(QPainter& painter, int left, int top, int right, int bottom, const QColor& color)
{
    if (right > left && bottom > top)
    {
        painter.fillRect(QRect(left, top, right - left, bottom - top), color);
    }
}

namespace
{
// The dash patterns of cosmetic pens, in pixels on and off.
const std::vector<int>* DashPattern(UINT nStyle)
{
    static const std::vector<int> kDash = {18, 6};
    static const std::vector<int> kDot = {3, 3};
    static const std::vector<int> kDashDot = {9, 6, 3, 6};
    static const std::vector<int> kDashDotDot = {9, 3, 3, 3, 3, 3};
    switch (nStyle)
    {
        case PS_DASH: return &kDash;
        case PS_DOT: return &kDot;
        case PS_DASHDOT: return &kDashDot;
        case PS_DASHDOTDOT: return &kDashDotDot;
        default: return nullptr;
    }
}

bool PatternIsOn(const std::vector<int>& pattern, int nPhase)
{
    int nPeriod = 0;
    for (int n : pattern)
    {
        nPeriod += n;
    }
    int nAt = nPhase % nPeriod;
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        if (nAt < pattern[i])
        {
            return i % 2 == 0;
        }
        nAt -= pattern[i];
    }
    return false;
}

// The pixels of a line from one point towards the other, the end point excluded (Bresenham).
void LinePixels(QPoint from, QPoint to, std::vector<QPoint>& pixels)
{
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    int nError = dx + dy;
    while (x != to.x() || y != to.y())
    {
        pixels.emplace_back(x, y);
        const int e2 = 2 * nError;
        if (e2 >= dy)
        {
            nError += dy;
            x += sx;
        }
        if (e2 <= dx)
        {
            nError += dx;
            y += sy;
        }
    }
}

void DrawPixels(QPainter& painter, const std::vector<QPoint>& pixels, const QColor& color)
{
    if (pixels.empty())
    {
        return;
    }
    painter.setPen(QPen(color, 0));
    painter.drawPoints(pixels.data(), static_cast<int>(pixels.size()));
}
} // namespace

void DrawPenLine(DeviceContext& dc, QPainter& painter, const PenObject& pen, const QColor& color, QPoint from,
                 QPoint to)
{
    if (from == to)
    {
        return;
    }
    if (pen.m_pen.lopnWidth.x > 1)
    {
        painter.setPen(QPen(color, pen.m_pen.lopnWidth.x, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(from, to);
        return;
    }
    const std::vector<int>* pPattern = DashPattern(pen.m_pen.lopnStyle);
    if (!pPattern && (from.x() == to.x() || from.y() == to.y()))
    {
        // The common case, a solid horizontal or vertical line, as one fill.
        if (from.x() == to.x())
        {
            const int nTop = from.y() < to.y() ? from.y() : to.y() + 1;
            painter.fillRect(QRect(from.x(), nTop, 1, std::abs(to.y() - from.y())), color);
        }
        else
        {
            const int nLeft = from.x() < to.x() ? from.x() : to.x() + 1;
            painter.fillRect(QRect(nLeft, from.y(), std::abs(to.x() - from.x()), 1), color);
        }
        return;
    }
    std::vector<QPoint> pixels;
    LinePixels(from, to, pixels);
    if (!pPattern)
    {
        DrawPixels(painter, pixels, color);
        return;
    }
    std::vector<QPoint> on;
    std::vector<QPoint> off;
    for (const QPoint& pixel : pixels)
    {
        (PatternIsOn(*pPattern, dc.m_nPenPhase++) ? on : off).push_back(pixel);
    }
    DrawPixels(painter, on, color);
    if (dc.State().nBkMode == OPAQUE)
    {
        DrawPixels(painter, off, dc.Color(dc.State().crBk));
    }
}
} // namespace orvelle::gdi

namespace
{
// The pen as it draws on this device context with its mix, applied to the painter; empty when it draws
// nothing.
std::optional<QColor> PreparePen(DeviceContext& dc, QPainter& painter)
{
    const PenObject* pPen = dc.Pen();
    const std::optional<Mix> mix = MixOf(dc.State().nRop2);
    if (!pPen || !mix)
    {
        return std::nullopt;
    }
    std::optional<QColor> color = PenColor(dc, *pPen);
    if (!color)
    {
        return std::nullopt;
    }
    painter.setCompositionMode(mix->mode);
    return mix->replacement ? mix->replacement : color;
}

std::optional<QColor> PrepareBrush(DeviceContext& dc, QPainter& painter)
{
    const std::optional<Mix> mix = MixOf(dc.State().nRop2);
    std::optional<QColor> color = BrushColor(dc, static_cast<HBRUSH>(dc.State().hBrush));
    if (!mix || !color)
    {
        return std::nullopt;
    }
    painter.setCompositionMode(mix->mode);
    return mix->replacement ? mix->replacement : color;
}

void Normalize(int& left, int& top, int& right, int& bottom)
{
    if (right < left)
    {
        std::swap(left, right);
    }
    if (bottom < top)
    {
        std::swap(top, bottom);
    }
}

// A raster operation of BitBlt and PatBlt as Qt composes it; the pattern operations fill with the brush.
struct BlitOp
{
    enum Kind
    {
        Source,
        Pattern,
        Fill,
        Destination,
    } kind;
    QPainter::CompositionMode mode;
    QColor fill;
};

std::optional<BlitOp> BlitOpOf(DWORD rop)
{
    using CM = QPainter::CompositionMode;
    switch (rop)
    {
        case SRCCOPY: return BlitOp{BlitOp::Source, CM::CompositionMode_Source, {}};
        case SRCPAINT: return BlitOp{BlitOp::Source, CM::RasterOp_SourceOrDestination, {}};
        case SRCAND: return BlitOp{BlitOp::Source, CM::RasterOp_SourceAndDestination, {}};
        case SRCINVERT: return BlitOp{BlitOp::Source, CM::RasterOp_SourceXorDestination, {}};
        case SRCERASE: return BlitOp{BlitOp::Source, CM::RasterOp_SourceAndNotDestination, {}};
        case NOTSRCCOPY: return BlitOp{BlitOp::Source, CM::RasterOp_NotSource, {}};
        case NOTSRCERASE: return BlitOp{BlitOp::Source, CM::RasterOp_NotSourceAndNotDestination, {}};
        case MERGEPAINT: return BlitOp{BlitOp::Source, CM::RasterOp_NotSourceOrDestination, {}};
        case PATCOPY: return BlitOp{BlitOp::Pattern, CM::CompositionMode_SourceOver, {}};
        case PATINVERT: return BlitOp{BlitOp::Pattern, CM::RasterOp_SourceXorDestination, {}};
        case DSTINVERT: return BlitOp{BlitOp::Destination, CM::RasterOp_NotDestination, QColor(0, 0, 0)};
        case BLACKNESS: return BlitOp{BlitOp::Fill, CM::CompositionMode_SourceOver, QColor(0, 0, 0)};
        case WHITENESS: return BlitOp{BlitOp::Fill, CM::CompositionMode_SourceOver, QColor(255, 255, 255)};
        default: return std::nullopt;
    }
}

// The operations that need no source.
bool FillBlit(DeviceContext& dc, QPainter& painter, const BlitOp& op, const QRect& rect)
{
    QColor color = op.fill;
    if (op.kind == BlitOp::Pattern)
    {
        const std::optional<QColor> brush = BrushColor(dc, static_cast<HBRUSH>(dc.State().hBrush));
        if (!brush)
        {
            return TRUE; // the null brush paints nothing
        }
        color = *brush;
    }
    painter.setCompositionMode(op.mode);
    painter.fillRect(rect, color);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    return true;
}
} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return FALSE;
    }
    if (lppt)
    {
        *lppt = pDc->State().ptCurrent;
    }
    pDc->MutableState().ptCurrent = POINT{x, y};
    pDc->m_nPenPhase = 0;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !lppt)
    {
        return FALSE;
    }
    *lppt = pDc->State().ptCurrent;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return FALSE;
    }
    const POINT from = pDc->State().ptCurrent;
    pDc->MutableState().ptCurrent = POINT{x, y};
    QPainter* pPainter = pDc->Painter();
    if (!pPainter)
    {
        return TRUE;
    }
    if (std::optional<QColor> color = PreparePen(*pDc, *pPainter))
    {
        DrawPenLine(*pDc, *pPainter, *pDc->Pen(), *color, QPoint(from.x, from.y), QPoint(x, y));
    }
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !apt || cpt < 2)
    {
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    if (!pPainter)
    {
        return TRUE;
    }
    if (std::optional<QColor> color = PreparePen(*pDc, *pPainter))
    {
        pDc->m_nPenPhase = 0;
        for (int i = 1; i < cpt; ++i)
        {
            DrawPenLine(*pDc, *pPainter, *pDc->Pen(), *color, QPoint(apt[i - 1].x, apt[i - 1].y),
                        QPoint(apt[i].x, apt[i].y));
        }
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    if (!pPainter)
    {
        return TRUE;
    }
    Normalize(left, top, right, bottom);
    const PenObject* pPen = pDc->Pen();
    const bool bNullPen = !pPen || pPen->m_pen.lopnStyle == PS_NULL;
    if (std::optional<QColor> fill = PrepareBrush(*pDc, *pPainter))
    {
        // With a pen the fill stays inside the outline; without one it covers one pixel less to the right
        // and at the bottom, as on Windows.
        if (bNullPen)
        {
            FillLogicalRect(*pPainter, left, top, right - 1, bottom - 1, *fill);
        }
        else
        {
            FillLogicalRect(*pPainter, left + 1, top + 1, right - 1, bottom - 1, *fill);
        }
    }
    if (!bNullPen && right > left && bottom > top)
    {
        if (std::optional<QColor> color = PreparePen(*pDc, *pPainter))
        {
            if (pPen->m_pen.lopnWidth.x > 1)
            {
                const int nWidth = pPen->m_pen.lopnWidth.x;
                pPainter->setPen(QPen(*color, nWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                pPainter->setBrush(Qt::NoBrush);
                const int nInset = pPen->m_pen.lopnStyle == PS_INSIDEFRAME ? nWidth / 2 : 0;
                pPainter->drawRect(QRect(QPoint(left + nInset, top + nInset),
                                         QPoint(right - 1 - nInset, bottom - 1 - nInset)));
            }
            else
            {
                // The outline as one closed path, so a dotted pen's pattern runs round it.
                const QPoint corners[] = {
                    {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
                pDc->m_nPenPhase = 0;
                if (right - left == 1 || bottom - top == 1)
                {
                    FillLogicalRect(*pPainter, left, top, right, bottom, *color);
                }
                else
                {
                    for (int i = 1; i < 5; ++i)
                    {
                        DrawPenLine(*pDc, *pPainter, *pPen, *color, corners[i - 1], corners[i]);
                    }
                }
            }
        }
    }
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    if (!pPainter)
    {
        return TRUE;
    }
    Normalize(left, top, right, bottom);
    if (right - left < 2 || bottom - top < 2)
    {
        return TRUE;
    }
    const QRect bounds(QPoint(left, top), QPoint(right - 2, bottom - 2));
    if (std::optional<QColor> fill = PrepareBrush(*pDc, *pPainter))
    {
        pPainter->setPen(Qt::NoPen);
        pPainter->setBrush(*fill);
        pPainter->drawEllipse(bounds.adjusted(0, 0, 1, 1));
    }
    if (std::optional<QColor> color = PreparePen(*pDc, *pPainter))
    {
        pPainter->setPen(QPen(*color, std::max<LONG>(0, pDc->Pen()->m_pen.lopnWidth.x)));
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawEllipse(bounds);
    }
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !apt || cpt < 2)
    {
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    if (!pPainter)
    {
        return TRUE;
    }
    QPolygon polygon;
    for (int i = 0; i < cpt; ++i)
    {
        polygon << QPoint(apt[i].x, apt[i].y);
    }
    if (std::optional<QColor> fill = PrepareBrush(*pDc, *pPainter))
    {
        pPainter->setPen(Qt::NoPen);
        pPainter->setBrush(*fill);
        pPainter->drawPolygon(polygon);
    }
    if (std::optional<QColor> color = PreparePen(*pDc, *pPainter))
    {
        pDc->m_nPenPhase = 0;
        for (int i = 0; i < cpt; ++i)
        {
            DrawPenLine(*pDc, *pPainter, *pDc->Pen(), *color, polygon[i], polygon[(i + 1) % cpt]);
        }
    }
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return CLR_INVALID;
    }
    QPainter* pPainter = pDc->Painter();
    if (!pPainter || !pDc->VisibleRegion().contains(QPoint(x, y) + pDc->LogicalOffset()))
    {
        return CLR_INVALID;
    }
    const QColor drawn = pDc->Color(color);
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->fillRect(QRect(x, y, 1, 1), drawn);
    return RGB(drawn.red(), drawn.green(), drawn.blue());
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return CLR_INVALID;
    }
    QImage* pImage = pDc->Image();
    if (!pImage || !pDc->VisibleRegion().contains(QPoint(x, y) + pDc->LogicalOffset()))
    {
        return CLR_INVALID;
    }
    const QPoint pixel = pDc->LogicalToPixels().map(QPoint(x, y));
    if (!pImage->rect().contains(pixel))
    {
        return CLR_INVALID;
    }
    const QRgb rgb = pImage->pixel(pixel);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    const std::optional<BlitOp> op = BlitOpOf(rop);
    if (!pDc || !op || op->kind == BlitOp::Source)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    if (!pPainter)
    {
        return TRUE;
    }
    return FillBlit(*pDc, *pPainter, *op,
                    QRect(QPoint(x, y), QPoint(x + w, y + h)).normalized().adjusted(0, 0, -1, -1));
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    const std::optional<BlitOp> op = BlitOpOf(rop);
    if (!pDc || !op)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    const QRect target(x, y, cx, cy);
    if (op->kind != BlitOp::Source)
    {
        return !pPainter || cx <= 0 || cy <= 0 || FillBlit(*pDc, *pPainter, *op, target);
    }
    DeviceContext* pSrc = GetDeviceContext(hdcSrc);
    QImage* pSource = pSrc ? pSrc->Image() : nullptr;
    if (!pSource)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!pPainter || cx <= 0 || cy <= 0)
    {
        return TRUE;
    }
    const QRect source = pSrc->LogicalToPixels().mapRect(QRect(x1, y1, cx, cy));
    pPainter->setCompositionMode(op->mode);
    if (pSource == pDc->Image())
    {
        // From a device context onto itself: the source is read before any of it is overwritten.
        pPainter->drawImage(target, pSource->copy(source));
    }
    else
    {
        pPainter->drawImage(target, *pSource, source);
    }
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    const RegionObject* pRegion = GetRegionObject(hrgn);
    if (!pDc || !pRegion)
    {
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    const std::optional<QColor> color = BrushColor(*pDc, hbr);
    if (pPainter && color)
    {
        pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (const QRect& rect : pRegion->m_region)
        {
            pPainter->fillRect(rect, *color);
        }
    }
    return TRUE;
}
