// The "ScrollBar" control and the scroll bar functions, with the Windows values. A scroll bar control tells
// its parent what the user does with WM_HSCROLL or WM_VSCROLL (SB_LINEUP, SB_PAGEDOWN, SB_THUMBTRACK,
// SB_THUMBPOSITION, SB_ENDSCROLL, ...) and moves only when its position is set, as on Windows. With
// SBS_SIZEBOX or SBS_SIZEGRIP it is a size box: SBS_SIZEBOXBOTTOMRIGHTALIGN puts it, one scroll bar wide and
// high (SM_CXVSCROLL by SM_CYHSCROLL), at the bottom right of the rectangle it was created with,
// SBS_SIZEBOXTOPLEFTALIGN at the top left; dragging it sizes its top-level window (WM_ENTERSIZEMOVE,
// WM_SIZING, the sizing with WM_GETMINMAXINFO and WM_SIZE, WM_EXITSIZEMOVE).
#pragma once

#include "platform/user/UserTypes.h"

// Styles
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBS_TOPALIGN 0x0002L
#define SBS_LEFTALIGN 0x0002L
#define SBS_BOTTOMALIGN 0x0004L
#define SBS_RIGHTALIGN 0x0004L
#define SBS_SIZEBOXTOPLEFTALIGN 0x0002L
#define SBS_SIZEBOXBOTTOMRIGHTALIGN 0x0004L
#define SBS_SIZEBOX 0x0008L
#define SBS_SIZEGRIP 0x0010L

// Which scroll bar
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

// WM_HSCROLL and WM_VSCROLL codes (LOWORD of wParam; the position in HIWORD for the thumb codes)
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

// Messages
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

// EnableScrollBar, SBM_ENABLE_ARROWS
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_LTUP 0x0001
#define ESB_DISABLE_RTDN 0x0002
#define ESB_DISABLE_BOTH 0x0003

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

struct SCROLLINFO
{
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
};
typedef SCROLLINFO* LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;
static_assert(sizeof(SCROLLINFO) == 28, "Windows layout");

// The sizing messages a size box sends to the window it sizes.
#ifndef WM_SIZING
#define WM_SIZING 0x0214
#endif
#ifndef WM_EXITSIZEMOVE
#define WM_EXITSIZEMOVE 0x0232
#endif
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8

// nBar SB_CTL: the scroll bar control hWnd (through its SBM_ messages). SB_HORZ and SB_VERT: the values of a
// window's own scroll bars, kept for the window; the layer draws no scroll bars in the non-client area.
// SetScrollInfo returns the new position; the range and page are checked as Windows checks them (the page at
// most the range's size, the position within the range less the page).
ORVELLE_EXPORT int SetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw);
ORVELLE_EXPORT BOOL GetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi);
// The position before; 0 on failure.
ORVELLE_EXPORT int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
ORVELLE_EXPORT int GetScrollPos(HWND hWnd, int nBar);
ORVELLE_EXPORT BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
ORVELLE_EXPORT BOOL GetScrollRange(HWND hWnd, int nBar, int* lpMinPos, int* lpMaxPos);
ORVELLE_EXPORT BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);
ORVELLE_EXPORT BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
