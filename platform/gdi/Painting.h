// The window manager's drawing helpers on a device context: rectangles filled and framed with brushes, the
// three-dimensional edges and frame controls of the classic look, the focus rectangle, and formatted text.
#pragma once

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemMetrics.h"

// A brush given as a system colour index plus one stands for that colour's brush, as on Windows.
ORVELLE_EXPORT int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// A frame one pixel wide along the inside of the rectangle.
ORVELLE_EXPORT int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// Inverts every other pixel along the inside of the rectangle (the corner pixel at an even x + y is
// inverted), so a second call with the same rectangle removes it.
ORVELLE_EXPORT BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
ORVELLE_EXPORT BOOL InvertRect(HDC hDC, const RECT* lprc);

#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)

#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

// Each border is one pixel line per side in the system's 3D colours: the top-left colour draws the top row
// and the left column short of the far corners, the bottom-right colour the full bottom row and right column.
// BF_FLAT draws the outer line in COLOR_BTNSHADOW and the inner in COLOR_BTNFACE, BF_MONO both in
// COLOR_WINDOWFRAME; BF_MIDDLE fills the inside with COLOR_BTNFACE (COLOR_WINDOW when flat or mono);
// BF_ADJUST shrinks the rectangle to the inside. BF_DIAGONAL is not drawn (FALSE).
ORVELLE_EXPORT BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);

#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4

#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_TRANSPARENT 0x0800
#define DFCS_HOT 0x1000
#define DFCS_ADJUSTRECT 0x2000
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

// DFC_SCROLL: a raised button face (pushed: a flat COLOR_BTNSHADOW frame, the arrow one pixel down and right)
// with a solid arrow in COLOR_BTNTEXT (inactive: COLOR_GRAYTEXT over a COLOR_BTNHIGHLIGHT shadow).
// DFC_BUTTON: push buttons as raised (pushed: sunken) edges over COLOR_BTNFACE; check boxes and radio buttons
// as the classic 13-pixel box and 12-pixel circle, centred on the left of the rectangle. Other kinds: FALSE.
ORVELLE_EXPORT BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// Formatted text in lprc: alignment, vertical centring and DT_BOTTOM on a single line, word breaks, tabs
// expanded to eight average characters, "&x" underlining x (and "&&" an ampersand) unless DT_NOPREFIX, the
// underline hidden with DT_HIDEPREFIX, "..." at the end of a line that does not fit with DT_END_ELLIPSIS
// (DT_WORD_ELLIPSIS and DT_PATH_ELLIPSIS are drawn as it), clipped to lprc unless DT_NOCLIP. DT_CALCRECT
// draws nothing and sets lprc's right and bottom to the text's extent. cchText -1: up to the terminator.
// Returns the height of the text, or with DT_VCENTER or DT_BOTTOM the offset from lprc->top to its bottom;
// 0 on failure.
ORVELLE_EXPORT int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
