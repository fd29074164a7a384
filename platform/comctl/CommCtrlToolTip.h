// The tooltip control ("tooltips_class32"): a small top-level popup, owned by the window given at its
// creation, that shows a tool's text when the pointer rests on the tool.
//
// A tool is a rectangle of a window (hwnd + uId, with rect in hwnd's client coordinates) or a whole window
// (TTF_IDISHWND: uId is that window). Tools are found by hwnd + uId; TTM_ADDTOOLW does not look for an
// existing tool, so several rectangle tools may share one ID, and then messages that name a tool by its ID
// (TTM_DELTOOLW, TTM_UPDATETIPTEXTW, TTM_NEWTOOLRECTW, ...) reach the first of them, while the pointer finds
// each by its own rectangle. The control learns where the pointer is from the mouse messages it is given:
// TTM_RELAYEVENT with the MSG (a framework's PreTranslateMessage does this), or by subclassing the tool's
// window (TTF_SUBCLASS).
//
// The tip appears after the initial delay (TTDT_INITIAL) when the pointer rests in a tool, 20 pixels below
// the pointer (under the tool with TTF_CENTERTIP), and disappears when the pointer leaves the tool, a mouse
// button is pressed, the auto-pop delay (TTDT_AUTOPOP) ends or TTM_POP comes; moving to another tool shows
// that one after the reshow delay (TTDT_RESHOW). Without TTS_ALWAYSTIP a tip shows only for tools in the
// active window. The defaults follow the double-click time: initial = it, reshow = a fifth of it, auto-pop =
// ten times it. Before showing and after hiding, the tool's window gets WM_NOTIFY with TTN_SHOW and TTN_POP;
// a tool whose text is LPSTR_TEXTCALLBACKW asks it with TTN_GETDISPINFOW each time the tip is shown.
//
// The tip is drawn in the system's tooltip colours (COLOR_INFOBK, COLOR_INFOTEXT) in the status font of the
// non-client metrics, one line unless TTM_SETMAXTIPWIDTH gave a width to wrap at. Only the wide (W) messages
// are understood.
#pragma once

#include "platform/comctl/CommCtrl.h"
#include "platform/user/UserMessages.h"
#include "platform/user/UserTypes.h"

#define TOOLTIPS_CLASSW u"tooltips_class32"
#define TOOLTIPS_CLASS TOOLTIPS_CLASSW

#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTS_NOANIMATE 0x10
#define TTS_NOFADE 0x20
#define TTS_BALLOON 0x40
#define TTS_CLOSE 0x80

#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_RTLREADING 0x0004
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTF_TRANSPARENT 0x0100
#define TTF_PARSELINKS 0x1000
#define TTF_DI_SETITEM 0x8000

#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3

#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_WINDOWFROMPOINT (WM_USER + 16)
#define TTM_TRACKACTIVATE (WM_USER + 17)
#define TTM_TRACKPOSITION (WM_USER + 18)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_GETTIPBKCOLOR (WM_USER + 22)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23)
#define TTM_SETMAXTIPWIDTH (WM_USER + 24)
#define TTM_GETMAXTIPWIDTH (WM_USER + 25)
#define TTM_SETMARGIN (WM_USER + 26)
#define TTM_GETMARGIN (WM_USER + 27)
#define TTM_POP (WM_USER + 28)
#define TTM_UPDATE (WM_USER + 29)
#define TTM_ADDTOOLW (WM_USER + 50)
#define TTM_DELTOOLW (WM_USER + 51)
#define TTM_NEWTOOLRECTW (WM_USER + 52)
#define TTM_GETTOOLINFOW (WM_USER + 53)
#define TTM_SETTOOLINFOW (WM_USER + 54)
#define TTM_HITTESTW (WM_USER + 55)
#define TTM_GETTEXTW (WM_USER + 56)
#define TTM_UPDATETIPTEXTW (WM_USER + 57)
#define TTM_ENUMTOOLSW (WM_USER + 58)
#define TTM_GETCURRENTTOOLW (WM_USER + 59)
#define TTM_ADDTOOL TTM_ADDTOOLW
#define TTM_DELTOOL TTM_DELTOOLW
#define TTM_NEWTOOLRECT TTM_NEWTOOLRECTW
#define TTM_GETTOOLINFO TTM_GETTOOLINFOW
#define TTM_SETTOOLINFO TTM_SETTOOLINFOW
#define TTM_HITTEST TTM_HITTESTW
#define TTM_GETTEXT TTM_GETTEXTW
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTW
#define TTM_ENUMTOOLS TTM_ENUMTOOLSW
#define TTM_GETCURRENTTOOL TTM_GETCURRENTTOOLW

#define TTN_FIRST (0U - 520)
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define TTN_GETDISPINFOW (TTN_FIRST - 10)
#define TTN_NEEDTEXTW TTN_GETDISPINFOW
#define TTN_GETDISPINFO TTN_GETDISPINFOW
#define TTN_NEEDTEXT TTN_NEEDTEXTW

// A tool's text that its window gives each time (TTN_GETDISPINFOW).
#define LPSTR_TEXTCALLBACKW (reinterpret_cast<LPWSTR>(static_cast<LONG_PTR>(-1)))
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW

// The longest text a tip shows.
#define INFOTIPSIZE 1024

struct TTTOOLINFOW
{
    UINT cbSize;
    UINT uFlags;
    HWND hwnd;
    UINT_PTR uId;
    RECT rect;
    HINSTANCE hinst;
    LPWSTR lpszText;
    LPARAM lParam;
    void* lpReserved;
};
typedef TTTOOLINFOW* LPTTTOOLINFOW;
typedef TTTOOLINFOW TOOLINFOW;
typedef TTTOOLINFOW TOOLINFO;
typedef TTTOOLINFOW* LPTOOLINFOW;
typedef TTTOOLINFOW* LPTOOLINFO;
// The sizes of the three versions of the structure that callers put in cbSize.
#define TTTOOLINFOW_V1_SIZE offsetof(TTTOOLINFOW, lParam)
#define TTTOOLINFOW_V2_SIZE offsetof(TTTOOLINFOW, lpReserved)
#define TTTOOLINFOW_V3_SIZE sizeof(TTTOOLINFOW)

struct TTHITTESTINFOW
{
    HWND hwnd;
    POINT pt;
    TTTOOLINFOW ti;
};
typedef TTHITTESTINFOW* LPTTHITTESTINFOW;

// TTN_GETDISPINFOW: the window puts the text into szText, or points lpszText at its own text.
struct NMTTDISPINFOW
{
    NMHDR hdr;
    LPWSTR lpszText;
    WCHAR szText[80];
    HINSTANCE hinst;
    UINT uFlags;
    LPARAM lParam;
};
typedef NMTTDISPINFOW* LPNMTTDISPINFOW;
typedef NMTTDISPINFOW NMTTDISPINFO;
typedef NMTTDISPINFOW TOOLTIPTEXTW;

static_assert(sizeof(TTTOOLINFOW) == 72 && TTTOOLINFOW_V1_SIZE == 56 && TTTOOLINFOW_V2_SIZE == 64,
              "Windows layout");
