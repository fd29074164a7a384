// The window manager's drawing helpers: brush fills and frames, the focus rectangle, three-dimensional
// edges and the classic frame controls, all drawn pixel by pixel in the system colours.
#include "platform/gdi/Painting.h"

#include "platform/gdi/DrawingQt.h"
#include "platform/gdi/SystemMetrics.h"

#include <vector>

using namespace orvelle::gdi;

namespace
{
QColor SysColor(DeviceContext& dc, int nIndex)
{
    return dc.Color(GetSysColor(nIndex));
}

void Fill(QPainter& painter, int left, int top, int right, int bottom, const QColor& color)
{
    FillLogicalRect(painter, left, top, right, bottom, color);
}

// One line of an edge along the inside of rc: the top-left colour on the top row and the left column, short
// of the corners the bottom-right colour owns, and that colour on the full bottom row and right column.
void EdgeLine(QPainter& painter, const RECT& rc, UINT nSides, const QColor& topLeft,
              const QColor& bottomRight)
{
    const int nRight = (nSides & BF_RIGHT) ? rc.right - 1 : rc.right;
    const int nBottom = (nSides & BF_BOTTOM) ? rc.bottom - 1 : rc.bottom;
    if (nSides & BF_TOP)
    {
        Fill(painter, rc.left, rc.top, nRight, rc.top + 1, topLeft);
    }
    if (nSides & BF_LEFT)
    {
        Fill(painter, rc.left, rc.top, rc.left + 1, nBottom, topLeft);
    }
    if (nSides & BF_BOTTOM)
    {
        Fill(painter, rc.left, rc.bottom - 1, rc.right, rc.bottom, bottomRight);
    }
    if (nSides & BF_RIGHT)
    {
        Fill(painter, rc.right - 1, rc.top, rc.right, rc.bottom, bottomRight);
    }
}

void Shrink(RECT& rc, UINT nSides)
{
    rc.left += (nSides & BF_LEFT) ? 1 : 0;
    rc.top += (nSides & BF_TOP) ? 1 : 0;
    rc.right -= (nSides & BF_RIGHT) ? 1 : 0;
    rc.bottom -= (nSides & BF_BOTTOM) ? 1 : 0;
}

void DrawEdgeOn(DeviceContext& dc, QPainter* pPainter, RECT& rc, UINT nEdge, UINT nFlags)
{
    const UINT nSides = nFlags & BF_RECT;
    int nOuterTL = -1;
    int nOuterBR = -1;
    int nInnerTL = -1;
    int nInnerBR = -1;
    if (nEdge & BDR_RAISEDOUTER)
    {
        nOuterTL = COLOR_3DLIGHT;
        nOuterBR = COLOR_3DDKSHADOW;
    }
    else if (nEdge & BDR_SUNKENOUTER)
    {
        nOuterTL = COLOR_BTNSHADOW;
        nOuterBR = COLOR_BTNHIGHLIGHT;
    }
    if (nEdge & BDR_RAISEDINNER)
    {
        nInnerTL = COLOR_BTNHIGHLIGHT;
        nInnerBR = COLOR_BTNSHADOW;
    }
    else if (nEdge & BDR_SUNKENINNER)
    {
        nInnerTL = COLOR_3DDKSHADOW;
        nInnerBR = COLOR_3DLIGHT;
    }
    int nMiddle = COLOR_BTNFACE;
    if (nFlags & BF_MONO)
    {
        nOuterTL = nOuterBR = nOuterTL >= 0 ? COLOR_WINDOWFRAME : -1;
        nInnerTL = nInnerBR = nInnerTL >= 0 ? COLOR_WINDOW : -1;
        nMiddle = COLOR_WINDOW;
    }
    else if (nFlags & BF_FLAT)
    {
        nOuterTL = nOuterBR = nOuterTL >= 0 ? COLOR_BTNSHADOW : -1;
        nInnerTL = nInnerBR = nInnerTL >= 0 ? COLOR_BTNFACE : -1;
        nMiddle = COLOR_WINDOW;
    }
    for (const auto& [nTL, nBR] : {std::pair{nOuterTL, nOuterBR}, std::pair{nInnerTL, nInnerBR}})
    {
        if (nTL < 0)
        {
            continue;
        }
        if (pPainter)
        {
            EdgeLine(*pPainter, rc, nSides, SysColor(dc, nTL), SysColor(dc, nBR));
        }
        Shrink(rc, nSides);
    }
    if (pPainter && (nFlags & BF_MIDDLE))
    {
        Fill(*pPainter, rc.left, rc.top, rc.right, rc.bottom, SysColor(dc, nMiddle));
    }
}

// A solid triangle pointing in a direction, centred in rc and moved by offset.
void DrawArrow(QPainter& painter, const RECT& rc, UINT nKind, QPoint offset, const QColor& color)
{
    const int nWidth = rc.right - rc.left;
    const int nHeight = rc.bottom - rc.top;
    const int nRows = std::max(1, (std::min(nWidth, nHeight) - 4) / 3);
    const bool bVertical = nKind == DFCS_SCROLLUP || nKind == DFCS_SCROLLDOWN || nKind == DFCS_SCROLLCOMBOBOX;
    // The row that is widest, and the centre of the rows across.
    const int nCentreAcross = bVertical ? rc.left + (nWidth - 1) / 2 : rc.top + (nHeight - 1) / 2;
    const int nStart = bVertical ? rc.top + (nHeight - nRows) / 2 : rc.left + (nWidth - nRows) / 2;
    // Down and right arrows start wide; up and left ones start at the point.
    const bool bWideFirst =
        nKind == DFCS_SCROLLDOWN || nKind == DFCS_SCROLLCOMBOBOX || nKind == DFCS_SCROLLRIGHT;
    for (int i = 0; i < nRows; ++i)
    {
        const int nHalf = bWideFirst ? nRows - 1 - i : i;
        const QRect line = bVertical ? QRect(nCentreAcross - nHalf, nStart + i, 2 * nHalf + 1, 1)
                                     : QRect(nStart + i, nCentreAcross - nHalf, 1, 2 * nHalf + 1);
        painter.fillRect(line.translated(offset), color);
    }
}

void DrawSizeGrip(DeviceContext& dc, QPainter& painter, const RECT& rc)
{
    // Diagonal lines from the bottom-right corner: one light, two dark, one gap, repeated.
    const int nSize = std::min(rc.right - rc.left, rc.bottom - rc.top);
    const QColor highlight = SysColor(dc, COLOR_BTNHIGHLIGHT);
    const QColor shadow = SysColor(dc, COLOR_BTNSHADOW);
    for (int d = 1; d < nSize; ++d)
    {
        const int nPhase = (nSize - 1 - d) % 4;
        if (nPhase == 3)
        {
            continue;
        }
        const QColor& color = nPhase == 0 ? highlight : shadow;
        for (int k = 0; k <= d; ++k)
        {
            painter.fillRect(QRect(rc.right - 1 - k, rc.bottom - 1 - (d - k), 1, 1), color);
        }
    }
}

BOOL DrawScrollControl(DeviceContext& dc, QPainter* pPainter, RECT& rc, UINT nState)
{
    const UINT nKind = nState & 0xFF;
    if (nKind == 0x08 /* DFCS_SCROLLSIZEGRIP */)
    {
        if (pPainter)
        {
            if (!(nState & DFCS_TRANSPARENT))
            {
                Fill(*pPainter, rc.left, rc.top, rc.right, rc.bottom, SysColor(dc, COLOR_BTNFACE));
            }
            DrawSizeGrip(dc, *pPainter, rc);
        }
        return TRUE;
    }
    if (nKind > DFCS_SCROLLRIGHT && nKind != DFCS_SCROLLCOMBOBOX)
    {
        return FALSE;
    }
    RECT face = rc;
    const bool bPushed = (nState & DFCS_PUSHED) != 0;
    UINT nFlags = BF_RECT | BF_MIDDLE;
    if (bPushed || (nState & DFCS_FLAT))
    {
        nFlags |= BF_FLAT;
    }
    if (nState & DFCS_MONO)
    {
        nFlags |= BF_MONO;
    }
    DrawEdgeOn(dc, pPainter, face, EDGE_RAISED, nFlags);
    if ((nFlags & (BF_FLAT | BF_MONO)) && pPainter)
    {
        // The face of a flat button stays the button colour.
        Fill(*pPainter, face.left, face.top, face.right, face.bottom, SysColor(dc, COLOR_BTNFACE));
    }
    if (pPainter)
    {
        const QPoint offset = bPushed ? QPoint(1, 1) : QPoint(0, 0);
        if (nState & DFCS_INACTIVE)
        {
            DrawArrow(*pPainter, rc, nKind, offset + QPoint(1, 1), SysColor(dc, COLOR_BTNHIGHLIGHT));
            DrawArrow(*pPainter, rc, nKind, offset, SysColor(dc, COLOR_GRAYTEXT));
        }
        else
        {
            DrawArrow(*pPainter, rc, nKind, offset, SysColor(dc, COLOR_BTNTEXT));
        }
    }
    if (nState & DFCS_ADJUSTRECT)
    {
        rc = face;
    }
    return TRUE;
}

// The classic check mark and radio button, as pixel maps.
const char* const kCheckMark[7] = {
    "......X", ".....XX", "X...XXX", "XX.XXX.", "XXXXX..", ".XXX...", "..X....",
};
// o: outer ring, i: inner ring, w: inside, d: the dot of a selected button (inside too).
const char* const kRadio[12] = {
    "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwwwddwwwio", "oiwwddddwwio",
    "oiwwddddwwio", "oiwwwddwwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
};

void DrawCheckBox(DeviceContext& dc, QPainter& painter, const RECT& rc, UINT nState)
{
    const int nSize = 13;
    RECT box{rc.left, rc.top + (rc.bottom - rc.top - nSize) / 2, 0, 0};
    box.right = box.left + nSize;
    box.bottom = box.top + nSize;
    UINT nFlags = BF_RECT;
    nFlags |= (nState & DFCS_FLAT) ? BF_FLAT : 0;
    nFlags |= (nState & DFCS_MONO) ? BF_MONO : 0;
    DrawEdgeOn(dc, &painter, box, EDGE_SUNKEN, nFlags);
    const bool bGrey = (nState & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    Fill(painter, box.left, box.top, box.right, box.bottom,
         SysColor(dc, bGrey ? COLOR_BTNFACE : COLOR_WINDOW));
    if (nState & DFCS_CHECKED)
    {
        const bool bDim = (nState & DFCS_INACTIVE) || (nState & 0xFF) == DFCS_BUTTON3STATE;
        const QColor mark = SysColor(dc, bDim ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
        for (int y = 0; y < 7; ++y)
        {
            for (int x = 0; x < 7; ++x)
            {
                if (kCheckMark[y][x] == 'X')
                {
                    painter.fillRect(QRect(box.left + 1 + x, box.top + 1 + y, 1, 1), mark);
                }
            }
        }
    }
}

void DrawRadio(DeviceContext& dc, QPainter& painter, const RECT& rc, UINT nState)
{
    const int nSize = 12;
    const int nLeft = rc.left;
    const int nTop = rc.top + (rc.bottom - rc.top - nSize) / 2;
    const bool bGrey = (nState & (DFCS_PUSHED | DFCS_INACTIVE)) != 0;
    for (int y = 0; y < nSize; ++y)
    {
        for (int x = 0; x < nSize; ++x)
        {
            // Above the diagonal from the bottom-left to the top-right corner is the lit side.
            const bool bTopLeft = x + y < nSize - 1;
            int nColor = -1;
            switch (kRadio[y][x])
            {
                case 'o': nColor = bTopLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT; break;
                case 'i': nColor = bTopLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT; break;
                case 'w': nColor = bGrey ? COLOR_BTNFACE : COLOR_WINDOW; break;
                case 'd':
                    if (nState & DFCS_CHECKED)
                    {
                        nColor = (nState & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT;
                    }
                    else
                    {
                        nColor = bGrey ? COLOR_BTNFACE : COLOR_WINDOW;
                    }
                    break;
                default: break;
            }
            if (nColor >= 0)
            {
                painter.fillRect(QRect(nLeft + x, nTop + y, 1, 1), SysColor(dc, nColor));
            }
        }
    }
}

BOOL DrawButtonControl(DeviceContext& dc, QPainter* pPainter, RECT& rc, UINT nState)
{
    const UINT nKind = nState & 0xFF;
    if (nKind == DFCS_BUTTONPUSH)
    {
        UINT nFlags = BF_RECT | BF_MIDDLE;
        nFlags |= (nState & DFCS_FLAT) ? BF_FLAT : 0;
        nFlags |= (nState & DFCS_MONO) ? BF_MONO : 0;
        RECT face = rc;
        DrawEdgeOn(dc, pPainter, face, (nState & (DFCS_PUSHED | DFCS_CHECKED)) ? EDGE_SUNKEN : EDGE_RAISED,
                   nFlags);
        if (nState & DFCS_ADJUSTRECT)
        {
            rc = face;
        }
        return TRUE;
    }
    if (!pPainter)
    {
        return nKind == DFCS_BUTTONCHECK || nKind == DFCS_BUTTON3STATE || nKind == DFCS_BUTTONRADIO;
    }
    switch (nKind)
    {
        case DFCS_BUTTONCHECK:
        case DFCS_BUTTON3STATE: DrawCheckBox(dc, *pPainter, rc, nState); return TRUE;
        case DFCS_BUTTONRADIO: DrawRadio(dc, *pPainter, rc, nState); return TRUE;
        default: return FALSE;
    }
}
} // namespace

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* pDc = CheckedDeviceContext(hDC);
    if (!pDc || !lprc)
    {
        return FALSE;
    }
    const std::optional<QColor> color = BrushColor(*pDc, hbr);
    if (!color)
    {
        return reinterpret_cast<UINT_PTR>(hbr) != 0 && GetBrushObject(hbr) ? TRUE : FALSE;
    }
    if (QPainter* pPainter = pDc->Painter())
    {
        pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        Fill(*pPainter, lprc->left, lprc->top, lprc->right, lprc->bottom, *color);
    }
    return TRUE;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    DeviceContext* pDc = CheckedDeviceContext(hDC);
    if (!pDc || !lprc)
    {
        return FALSE;
    }
    const std::optional<QColor> color = BrushColor(*pDc, hbr);
    QPainter* pPainter = pDc->Painter();
    const RECT& rc = *lprc;
    if (!color || !pPainter || rc.right <= rc.left || rc.bottom <= rc.top)
    {
        return color.has_value();
    }
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Fill(*pPainter, rc.left, rc.top, rc.right, rc.top + 1, *color);
    Fill(*pPainter, rc.left, rc.bottom - 1, rc.right, rc.bottom, *color);
    Fill(*pPainter, rc.left, rc.top + 1, rc.left + 1, rc.bottom - 1, *color);
    Fill(*pPainter, rc.right - 1, rc.top + 1, rc.right, rc.bottom - 1, *color);
    return TRUE;
}

BOOL InvertRect(HDC hDC, const RECT* lprc)
{
    DeviceContext* pDc = CheckedDeviceContext(hDC);
    if (!pDc || !lprc)
    {
        return FALSE;
    }
    if (QPainter* pPainter = pDc->Painter())
    {
        pPainter->setCompositionMode(QPainter::RasterOp_NotDestination);
        Fill(*pPainter, lprc->left, lprc->top, lprc->right, lprc->bottom, Qt::black);
        pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    DeviceContext* pDc = CheckedDeviceContext(hDC);
    if (!pDc || !lprc)
    {
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    const RECT& rc = *lprc;
    if (!pPainter || rc.right <= rc.left || rc.bottom <= rc.top)
    {
        return TRUE;
    }
    // Every pixel of the frame once, so that drawing it again restores what was there; the checkerboard is
    // aligned to device coordinates, as a pattern brush is.
    const QPoint offset = pDc->LogicalOffset();
    std::vector<QPoint> pixels;
    auto add = [&](int x, int y)
    {
        if ((x + offset.x() + y + offset.y()) % 2 == 0)
        {
            pixels.emplace_back(x, y);
        }
    };
    for (int x = rc.left; x < rc.right; ++x)
    {
        add(x, rc.top);
        if (rc.bottom - 1 > rc.top)
        {
            add(x, rc.bottom - 1);
        }
    }
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y)
    {
        add(rc.left, y);
        if (rc.right - 1 > rc.left)
        {
            add(rc.right - 1, y);
        }
    }
    pPainter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    pPainter->setPen(QPen(QColor(255, 255, 255), 0));
    pPainter->drawPoints(pixels.data(), static_cast<int>(pixels.size()));
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !qrc || (grfFlags & 0x0010 /* BF_DIAGONAL */))
    {
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    if (pPainter)
    {
        pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    RECT rc = *qrc;
    DrawEdgeOn(*pDc, pPainter, rc, edge, grfFlags);
    if (grfFlags & BF_ADJUST)
    {
        *qrc = rc;
    }
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !lprc)
    {
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    if (pPainter)
    {
        pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    switch (uType)
    {
        case DFC_SCROLL: return DrawScrollControl(*pDc, pPainter, *lprc, uState);
        case DFC_BUTTON: return DrawButtonControl(*pDc, pPainter, *lprc, uState);
        default: return FALSE;
    }
}
