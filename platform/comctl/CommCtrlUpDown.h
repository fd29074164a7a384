// The up-down control ("msctls_updown32"): a pair of arrows that step a position within a range, usually
// beside a buddy window (an edit) that shows the position as its text.
//
// Behaviour, as Windows':
//   - the range is UDM_SETRANGE's or UDM_SETRANGE32's; the default is 100 (minimum) to 0 (maximum), and a
//     minimum above the maximum turns the arrows round (the up arrow lowers the number);
//   - the arrows stop at the ends of the range; with UDS_WRAP they go round to the other end;
//   - with UDS_SETBUDDYINT (as the control was created) the buddy's text is the position, in decimal with
//     thousands separators unless UDS_NOTHOUSANDS, or in hexadecimal ("0x000A") after UDM_SETBASE 16; before
//     each step the position is read back from that text, so a number typed into the buddy is where the next
//     step starts from; a text that is not a number in the range is left as it is and the step starts from
//     the last position;
//   - UDS_AUTOBUDDY takes the window before the control in the Z order (the control before it in a dialog
//     template) as the buddy; UDS_ALIGNRIGHT or UDS_ALIGNLEFT narrow the buddy and put the control at its
//     right or left edge; UDS_ARROWKEYS lets the Up and Down keys step the position while the buddy has the
//     keyboard (the buddy is subclassed for it);
//   - each step first sends the parent WM_NOTIFY with UDN_DELTAPOS (an NMUPDOWN: the position before the step
//     and the step; the parent may change the step, and a nonzero answer cancels it), then WM_VSCROLL
//     (WM_HSCROLL with UDS_HORZ) with SB_THUMBPOSITION and the position in the high word of wParam, the
//     control in lParam; releasing the mouse button after a click sends SB_ENDSCROLL the same way;
//   - holding an arrow repeats the step after half a second, every 50 ms, with larger steps as the
//     accelerators say (UDM_SETACCEL; by default 1, then 5 after two seconds and 20 after five).
#pragma once

#include "platform/comctl/CommCtrl.h"
#include "platform/user/UserMessages.h"
#include "platform/user/UserTypes.h"

#define UPDOWN_CLASSW u"msctls_updown32"
#define UPDOWN_CLASS UPDOWN_CLASSW

#define UD_MAXVAL 0x7fff
#define UD_MINVAL (-UD_MAXVAL)

#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDS_HOTTRACK 0x0100

#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETUNICODEFORMAT CCM_SETUNICODEFORMAT
#define UDM_GETUNICODEFORMAT CCM_GETUNICODEFORMAT
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)

#define UDN_FIRST (0U - 721)
#define UDN_DELTAPOS (UDN_FIRST - 1)

// The scroll codes of WM_VSCROLL and WM_HSCROLL that the control sends.
#define SB_THUMBPOSITION 4
#define SB_ENDSCROLL 8

struct UDACCEL
{
    UINT nSec; // seconds the arrow has been held before nInc applies
    UINT nInc;
};
typedef UDACCEL* LPUDACCEL;

struct NMUPDOWN
{
    NMHDR hdr;
    int iPos;
    int iDelta;
};
typedef NMUPDOWN NM_UPDOWN;
typedef NMUPDOWN* LPNMUPDOWN;

// A control with the given styles (WS_CHILD and the UDS_ styles), its buddy, range and position.
ORVELLE_EXPORT HWND CreateUpDownControl(DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent, int nID,
                                        HINSTANCE hInst, HWND hBuddy, int nUpper, int nLower, int nPos);
