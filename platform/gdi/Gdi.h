// GDI: bitmaps, device contexts, pens, brushes, fonts, palettes, regions, drawing and text, with the Windows
// rules for who owns what.
//
// Every device of this layer is a 32-bit true-colour device: bitmaps hold 32-bit pixels (0x00RRGGBB, blue in
// the lowest byte in memory, rows top-down), as a 32-bit device bitmap does on Windows; palette colours draw
// as their RGB values. Coordinates are pixels (the MM_TEXT mapping), moved by the window and viewport
// origins.
//
// Objects follow Windows' ownership rules: SelectObject returns the object it replaces; an object deleted
// while it is selected into a device context (or kept by SaveDC) stays usable there and goes when it is
// deselected; stock objects and system colour brushes are never deleted (DeleteObject succeeds and does
// nothing).
//
// Drawing to bitmaps needs no windowing: a process that never starts the window layer can create a memory
// device context, select a bitmap, draw text and read the pixels back with GetBitmapBits. Fonts need Qt's
// application object; when none exists on first use of a font, GDI creates an offscreen QGuiApplication
// itself (on the calling thread, which should be the main thread) and keeps it for the life of the process. A
// program that shows windows starts the window layer before its first use of a font.
//
// GDI objects belong to the user-interface thread.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinError.h"

// Bitmaps.

// A bitmap from a bitmap resource (a DIB of 24 or 32 bits per pixel, without compression), converted to
// 32-bit pixels. The caller owns it and deletes it with DeleteObject. nullptr: ERROR_RESOURCE_* (no such
// bitmap) or ERROR_INVALID_DATA (a DIB this layer does not read).
ORVELLE_EXPORT HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
// Only 32 bits per pixel and one plane; lpBits (may be nullptr: all black) holds the rows top-down.
ORVELLE_EXPORT HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                                    const void* lpBits);
// A black bitmap of the device's format, which here is always 32 bits per pixel (on Windows a memory device
// context without a bitmap of its own would give a monochrome one).
ORVELLE_EXPORT HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
// The pixels of a bitmap as its rows top-down, 4 bytes a pixel (0x00RRGGBB); returns the bytes copied.
ORVELLE_EXPORT LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);
ORVELLE_EXPORT LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);

// Objects.

ORVELLE_EXPORT HGDIOBJ GetStockObject(int i);
// The previous object of that kind; for a region, the kind of the new clip region. nullptr (HGDI_ERROR for a
// region) when the DC or the object is not valid or a bitmap is selected elsewhere already.
ORVELLE_EXPORT HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
ORVELLE_EXPORT HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
ORVELLE_EXPORT BOOL DeleteObject(HGDIOBJ ho);
// LOGPEN, LOGBRUSH, LOGFONTW, BITMAP, or for a palette the WORD count of its entries. Without a buffer, the
// size needed.
ORVELLE_EXPORT int GetObjectW(HGDIOBJ h, int c, LPVOID pv);
ORVELLE_EXPORT DWORD GetObjectType(HGDIOBJ h);

ORVELLE_EXPORT HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
ORVELLE_EXPORT HPEN CreatePenIndirect(const LOGPEN* plpen);
ORVELLE_EXPORT HBRUSH CreateSolidBrush(COLORREF color);
ORVELLE_EXPORT HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush);
ORVELLE_EXPORT HFONT CreateFontIndirectW(const LOGFONTW* lplf);
ORVELLE_EXPORT HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                 DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                 DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality,
                                 DWORD iPitchAndFamily, LPCWSTR pszFaceName);
ORVELLE_EXPORT COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
ORVELLE_EXPORT COLORREF SetDCPenColor(HDC hdc, COLORREF color);

// Palettes. On a true-colour device realising maps nothing: RealizePalette returns 0, and palette-relative
// colours draw as their RGB values.
ORVELLE_EXPORT HPALETTE CreatePalette(const LOGPALETTE* plpal);
ORVELLE_EXPORT HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);
ORVELLE_EXPORT UINT RealizePalette(HDC hdc);
ORVELLE_EXPORT UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries);
ORVELLE_EXPORT UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color);

// Regions (device coordinates).
ORVELLE_EXPORT HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
ORVELLE_EXPORT HRGN CreateRectRgnIndirect(const RECT* lprect);
ORVELLE_EXPORT BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);
ORVELLE_EXPORT int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
ORVELLE_EXPORT int OffsetRgn(HRGN hrgn, int x, int y);
ORVELLE_EXPORT int GetRgnBox(HRGN hrgn, LPRECT lprc);
ORVELLE_EXPORT BOOL PtInRegion(HRGN hrgn, int x, int y);
ORVELLE_EXPORT BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
ORVELLE_EXPORT BOOL FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr);

// Device contexts.

// A memory device context with a 1x1 bitmap selected; hdc is ignored (every device is the screen's kind).
ORVELLE_EXPORT HDC CreateCompatibleDC(HDC hdc);
ORVELLE_EXPORT BOOL DeleteDC(HDC hdc);
// LOGPIXELSX/LOGPIXELSY: the screen's logical DPI (96 without a screen); HORZRES/VERTRES: the screen's size
// in pixels; a 32-bit device without RC_PALETTE.
ORVELLE_EXPORT int GetDeviceCaps(HDC hdc, int index);
// Saves the selected objects, colours, modes, origins, clip region and current position; returns the new
// depth (0 on failure).
ORVELLE_EXPORT int SaveDC(HDC hdc);
// nSavedDC > 0: back to that level; < 0: that many levels back.
ORVELLE_EXPORT BOOL RestoreDC(HDC hdc, int nSavedDC);

// Clipping: the result is the kind of the new clip region (NULLREGION, SIMPLEREGION, COMPLEXREGION; ERROR).
// SelectClipRgn takes device coordinates and copies the region (nullptr: no clip region); the others take
// logical coordinates.
ORVELLE_EXPORT int SelectClipRgn(HDC hdc, HRGN hrgn);
ORVELLE_EXPORT int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
ORVELLE_EXPORT int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
// The smallest rectangle around what can be drawn, in logical coordinates.
ORVELLE_EXPORT int GetClipBox(HDC hdc, LPRECT lprect);
// 1: the DC has a clip region, copied into hrgn; 0: none.
ORVELLE_EXPORT int GetClipRgn(HDC hdc, HRGN hrgn);

ORVELLE_EXPORT BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
ORVELLE_EXPORT BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint);
ORVELLE_EXPORT BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
ORVELLE_EXPORT BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt);
ORVELLE_EXPORT BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint);
ORVELLE_EXPORT BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c);
ORVELLE_EXPORT BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c);

// Colours, modes and alignment; each returns the previous value (CLR_INVALID or 0 on failure).
ORVELLE_EXPORT COLORREF SetTextColor(HDC hdc, COLORREF color);
ORVELLE_EXPORT COLORREF GetTextColor(HDC hdc);
ORVELLE_EXPORT COLORREF SetBkColor(HDC hdc, COLORREF color);
ORVELLE_EXPORT COLORREF GetBkColor(HDC hdc);
ORVELLE_EXPORT int SetBkMode(HDC hdc, int mode);
ORVELLE_EXPORT int GetBkMode(HDC hdc);
ORVELLE_EXPORT int SetROP2(HDC hdc, int rop2);
ORVELLE_EXPORT int GetROP2(HDC hdc);
ORVELLE_EXPORT UINT SetTextAlign(HDC hdc, UINT align);
ORVELLE_EXPORT UINT GetTextAlign(HDC hdc);

// Drawing. Pens of width 1 and fills are pixel-exact, without antialiasing, and the right and bottom edges of
// a rectangle and the end point of a line are excluded, as on Windows.

// R2_COPYPEN, R2_XORPEN, R2_NOT, R2_BLACK, R2_WHITE, R2_NOP and R2_NOTXORPEN are drawn; the other modes copy.
ORVELLE_EXPORT BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt);
ORVELLE_EXPORT BOOL LineTo(HDC hdc, int x, int y);
ORVELLE_EXPORT BOOL GetCurrentPositionEx(HDC hdc, LPPOINT lppt);
ORVELLE_EXPORT BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
// The pen draws inside [left, right) x [top, bottom); the brush fills within it. With the null pen the fill
// covers [left, right - 1) x [top, bottom - 1), as on Windows.
ORVELLE_EXPORT BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
ORVELLE_EXPORT BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
ORVELLE_EXPORT BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
ORVELLE_EXPORT COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// CLR_INVALID outside the bitmap or the clip region.
ORVELLE_EXPORT COLORREF GetPixel(HDC hdc, int x, int y);
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS.
ORVELLE_EXPORT BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY and the operations of PatBlt. The source is a memory DC's
// bitmap or a painter DC on an image.
ORVELLE_EXPORT BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);

// Text, in the selected font with the text colour; in OPAQUE mode the text's cell is filled with the
// background colour first.
ORVELLE_EXPORT BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
// ETO_OPAQUE fills lprect with the background colour, ETO_CLIPPED clips to it; lpDx (may be nullptr) gives
// the advance of every character.
ORVELLE_EXPORT BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString,
                                UINT c, const int* lpDx);
ORVELLE_EXPORT BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);
// The metrics of the selected font, computed from its tables as Windows defines them: tmAscent and tmDescent
// are usWinAscent and usWinDescent scaled and rounded, tmInternalLeading the cell height less the em height,
// tmExternalLeading the hhea line gap beyond the cell, tmAveCharWidth xAvgCharWidth scaled.
ORVELLE_EXPORT BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm);
// The average width of the letters "A".."Z" "a".."z" in the selected font (their width together, divided by
// 26, plus one, halved), as dialog base units take it; lptm (may be nullptr) gets the font's metrics and
// height (may be nullptr) its height. 0 for a handle that is not a device context. The letters are measured
// once per font.
ORVELLE_EXPORT LONG GdiGetCharDimensions(HDC hdc, LPTEXTMETRICW lptm, LONG* height);
// The face name of the selected font, with its terminator; returns the characters copied including the
// terminator (without a buffer, the length needed).
ORVELLE_EXPORT int GetTextFaceW(HDC hdc, int c, LPWSTR lpName);

// Our own: how many GDI objects the program created exist now (stock objects and system colour brushes not
// counted), so that tests can check that nothing leaks.
ORVELLE_EXPORT size_t OrvelleGetLiveGdiObjectCount();

// Kernel's rounding multiply-divide, used for font and DPI arithmetic: nNumber * nNumerator / nDenominator
// rounded half away from zero; -1 when nDenominator is 0.
ORVELLE_EXPORT int MulDiv(int nNumber, int nNumerator, int nDenominator);
