// Rectangles and points, as the Windows user interface computes them. A rectangle includes its left and top
// edges and excludes its right and bottom ones; one whose right is not past its left (or bottom past top) is
// empty.
#pragma once

#include "platform/win/WinTypes.h"

ORVELLE_EXPORT BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
ORVELLE_EXPORT BOOL SetRectEmpty(LPRECT lprc);
ORVELLE_EXPORT BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
ORVELLE_EXPORT BOOL InflateRect(LPRECT lprc, int dx, int dy);
ORVELLE_EXPORT BOOL OffsetRect(LPRECT lprc, int dx, int dy);
// FALSE (and an empty destination) when they do not overlap.
ORVELLE_EXPORT BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
// Empty rectangles do not count; FALSE when both are empty.
ORVELLE_EXPORT BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
ORVELLE_EXPORT BOOL IsRectEmpty(const RECT* lprc);
ORVELLE_EXPORT BOOL PtInRect(const RECT* lprc, POINT pt);
ORVELLE_EXPORT BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
