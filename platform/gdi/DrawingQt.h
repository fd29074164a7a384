// What the drawing functions share: colours of pens and brushes as a device context draws them, raster
// operations as Qt composition modes, and pixel-exact fills and lines. Internal.
#pragma once

#include "platform/gdi/DeviceContextQt.h"

#include <optional>

namespace orvelle::gdi
{
// How a pen or brush mixes with what is there (ROP2): the composition mode, and the colour that replaces the
// pen's for R2_BLACK and R2_WHITE. Empty for R2_NOP.
struct Mix
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    std::optional<QColor> replacement;
};
std::optional<Mix> MixOf(int nRop2);

// The colour a brush fills with on this device context; empty for a null brush. hBrush may be a system
// colour index plus one, as FillRect accepts.
std::optional<QColor> BrushColor(DeviceContext& dc, HBRUSH hBrush);
std::optional<QColor> PenColor(DeviceContext& dc, const PenObject& pen);

// Fills [left, right) x [top, bottom) in logical coordinates (an empty or inverted rectangle fills nothing).
void FillLogicalRect(QPainter& painter, int left, int top, int right, int bottom, const QColor& color);
// Draws a pen of width 0 or 1 from one point to the next, the end point excluded, with its dash pattern going
// on from dc.m_nPenPhase; wider pens go through Qt.
void DrawPenLine(DeviceContext& dc, QPainter& painter, const PenObject& pen, const QColor& color, QPoint from,
                 QPoint to);
} // namespace orvelle::gdi
