// The entries of the framework's message maps (see CmdTarget.h), with the handler signature each one takes:
//
//   ON_WM_CREATE()          int OnCreate(LPCREATESTRUCT)          ON_WM_PAINT()         void OnPaint()
//   ON_WM_ERASEBKGND()      BOOL OnEraseBkgnd(CDC*)               ON_WM_SIZE()          void OnSize(UINT,
//   int, int) ON_WM_MOUSEMOVE() and the button messages: void OnMouseMove(UINT nFlags, CPoint point)
//   ON_WM_KEYDOWN(), ON_WM_CHAR() and the like: void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
//   ON_WM_CTLCOLOR()        HBRUSH OnCtlColor(CDC*, CWnd*, UINT nCtlColor)
//   ON_MESSAGE(msg, f)      LRESULT f(WPARAM, LPARAM)             ON_COMMAND(id, f)     void f()
//   ON_NOTIFY(code, id, f)  void f(NMHDR*, LRESULT*)              ON_NOTIFY_EX(code, id, f) BOOL f(UINT,
//   NMHDR*, LRESULT*) ON_CONTROL_REFLECT(code, f) void f() ON_CONTROL_REFLECT_EX(code, f) BOOL f()
//   ON_NOTIFY_REFLECT(code, f)  void f(NMHDR*, LRESULT*)          ON_NOTIFY_REFLECT_EX(code, f) BOOL
//   f(NMHDR*, LRESULT*) ON_WM_CTLCOLOR_REFLECT() HBRUSH CtlColor(CDC*, UINT nCtlColor) (a null brush lets the
//   parent answer)
//
// An _EX handler returns TRUE when it took the message; FALSE lets it go on (a reflected notification then
// reaches the parent's map too). Each macro binds the handler through a pointer to member of exactly that
// type, so a handler of another signature does not compile.
#pragma once

#include "platform/afx/CmdTarget.h"
#include "platform/afx/DC.h"
#include "platform/afx/Wnd.h"
#include "platform/user/ButtonControl.h"
#include "platform/user/ComboBoxControl.h"
#include "platform/user/EditControl.h"
#include "platform/user/ListBoxControl.h"
#include "platform/user/StaticControl.h"
#include "platform/user/UserMessages.h"

// A message map entry turns one message into one typed member call. An ON_ macro fills in the
// message number, code, ID range and a small lambda; when the entry is used, the lambda casts the
// target to ThisClass and hands it with an AFX_MSGCALL to a dispatcher template. The dispatcher
// unpacks wParam, lParam or the extra data into the handler's arguments and calls it. Two answers
// travel back separately: the dispatcher's BOOL says whether the message was taken, and the value
// for the sender goes into lResult, or through pResult for notifications.
class CScrollBar;

namespace orvelle::afx::msg
{
// The attached CScrollBar of a scroll message's control, or nullptr.
ORVELLE_EXPORT CScrollBar* ScrollBarOf(LPARAM lParam);

// WPARAM is unsigned and LPARAM signed, so these are two distinct overloads and the field passed
// in picks the right one. Passing a plain int or a literal would be ambiguous.
inline CWnd* Wnd(WPARAM wParam)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
}
inline CWnd* Wnd(LPARAM lParam)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
}
// Only a WPARAM form is needed, because the messages handled here that bring a device context
// carry it in wParam.
inline CDC* DC(WPARAM wParam)
{
    return CDC::FromHandle(reinterpret_cast<HDC>(wParam));
}

// One dispatcher per handler signature.
template <class T> BOOL v_v(T* p, void (T::*pfn)(), AFX_MSGCALL&)
{
    (p->*pfn)();
    // TRUE means taken, whatever the handler did. lResult is left as the caller set it, since a
    // void handler has no answer to give.
    return TRUE;
}
// The handler's BOOL is the answer to the sender, not a statement about handling: a handler that
// returns FALSE still takes the message, with lResult 0.
template <class T> BOOL b_v(T* p, BOOL (T::*pfn)(), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)();
    return TRUE;
}
// Takes the same pointer type as b_v but reads the BOOL the other way: it becomes the dispatcher's
// own return value, so FALSE lets the message go on, and lResult stays untouched. The dispatcher
// named in the macro is the only thing that tells the two apart.
template <class T> BOOL Ex_v(T* p, BOOL (T::*pfn)(), AFX_MSGCALL&)
{
    return (p->*pfn)();
}
template <class T> BOOL l_v(T* p, LRESULT (T::*pfn)(), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)();
    return TRUE;
}
// The UINT is widened without a sign, so a flag in the top bit does not turn lResult negative
// where LRESULT has 64 bits.
template <class T> BOOL u_v(T* p, UINT (T::*pfn)(), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)();
    return TRUE;
}
// Passes both parameters on unchanged, so the handler has to do any unpacking or pointer casts
// itself.
template <class T> BOOL l_wl(T* p, LRESULT (T::*pfn)(WPARAM, LPARAM), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)(c.wParam, c.lParam);
    return TRUE;
}
// The int goes back as the result of WM_CREATE: 0 lets the creation continue, -1 makes it fail and
// the window is destroyed.
template <class T> BOOL Create(T* p, int (T::*pfn)(LPCREATESTRUCT), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)(reinterpret_cast<LPCREATESTRUCT>(c.lParam));
    return TRUE;
}
// Here the sense is the reverse of Create: FALSE stops the window's creation, TRUE lets it go on.
template <class T> BOOL NcCreate(T* p, BOOL (T::*pfn)(LPCREATESTRUCT), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)(reinterpret_cast<LPCREATESTRUCT>(c.lParam));
    return TRUE;
}
// A nonzero lResult tells the sender that the background is erased; with 0 it stays marked for
// erasing, and the next BeginPaint reports that in fErase.
template <class T> BOOL EraseBkgnd(T* p, BOOL (T::*pfn)(CDC*), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)(DC(c.wParam));
    return TRUE;
}
// Width and height are taken as unsigned words, since a client area has no negative size: 0x9C40
// arrives as 40000, where a cast through short would give -25536.
template <class T> BOOL Size(T* p, void (T::*pfn)(UINT, int, int), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
    return TRUE;
}
// Unlike Size, positions need their sign. A window left of the primary monitor can send the word
// 0xFFF6, which the cast through short turns into -10 and not 65526.
template <class T> BOOL Move(T* p, void (T::*pfn)(int, int), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<short>(LOWORD(c.lParam)), static_cast<short>(HIWORD(c.lParam)));
    return TRUE;
}
// TStruct is deduced from the handler type given in the macro, so one template serves several
// structures. The handler gets the sender's own structure, not a copy: what it writes there is its
// answer, and the pointer must not be kept after the call.
template <class T, class TStruct> BOOL Pointer(T* p, void (T::*pfn)(TStruct*), AFX_MSGCALL& c)
{
    (p->*pfn)(reinterpret_cast<TStruct*>(c.lParam));
    return TRUE;
}
template <class T> BOOL Bool(T* p, void (T::*pfn)(BOOL), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<BOOL>(c.wParam));
    return TRUE;
}
// The second argument is the reason for the change; it is 0 when the message comes from a call of
// ShowWindow.
template <class T> BOOL ShowWindow(T* p, void (T::*pfn)(BOOL, UINT), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
    return TRUE;
}
// The flags are the MK_ bits for the buttons and for Shift and Ctrl. The point is in client
// coordinates for the messages bound to this dispatcher.
template <class T> BOOL Mouse(T* p, void (T::*pfn)(UINT, CPoint), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<UINT>(c.wParam), CPoint(c.lParam));
    return TRUE;
}
// wParam holds two values: the low word has the key flags, the high word the signed distance.
// 0xFF88 becomes -120, one notch towards the user; without the cast through short it would read as
// 65416. The point is in screen coordinates, unlike that of the other mouse messages.
template <class T> BOOL MouseWheel(T* p, BOOL (T::*pfn)(UINT, short, CPoint), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)), CPoint(c.lParam));
    return TRUE;
}
// lParam carries the hit-test code in its low word and the mouse message that caused the call in
// its high word. A TRUE answer ends the processing of the cursor; FALSE lets it continue.
template <class T> BOOL SetCursor(T* p, BOOL (T::*pfn)(CWnd*, UINT, UINT), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)(Wnd(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
    return TRUE;
}
// Unpacks like SetCursor, but the answer is one of the MA_ codes, which decide both whether the
// window is activated and whether the click is thrown away.
template <class T> BOOL MouseActivate(T* p, int (T::*pfn)(CWnd*, UINT, UINT), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)(Wnd(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
    return TRUE;
}
// The point is in screen coordinates. The answer is an HT code kept as a signed LRESULT, because
// some codes are negative, such as HTTRANSPARENT (-1).
template <class T> BOOL NcHitTest(T* p, LRESULT (T::*pfn)(CPoint), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)(CPoint(c.lParam));
    return TRUE;
}
// For messages that name the other window in lParam. WndFromW has the same handler type, so
// choosing the wrong one of the two would compile and pass a wrong window.
template <class T> BOOL WndFromL(T* p, void (T::*pfn)(CWnd*), AFX_MSGCALL& c)
{
    (p->*pfn)(Wnd(c.lParam));
    return TRUE;
}
template <class T> BOOL WndFromW(T* p, void (T::*pfn)(CWnd*), AFX_MSGCALL& c)
{
    (p->*pfn)(Wnd(c.wParam));
    return TRUE;
}
// Splits lParam into the repeat count (low word) and the flags (high word: scan code, extended
// key, previous state). For example 0x001E0001 gives nRepCnt 1 and nFlags 0x1E. The flags are thus
// already shifted down by 16 bits.
template <class T> BOOL Key(T* p, void (T::*pfn)(UINT, UINT, UINT), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
    return TRUE;
}
// The low word of wParam is the WA_ state and the high word tells whether the window is minimized.
// Comparing with 0 makes the last argument a clean 0 or 1, as the word only promises to be
// nonzero.
template <class T> BOOL Activate(T* p, void (T::*pfn)(UINT, CWnd*, BOOL), AFX_MSGCALL& c)
{
    (p->*pfn)(LOWORD(c.wParam), Wnd(c.lParam), HIWORD(c.wParam) != 0);
    return TRUE;
}
template <class T> BOOL ActivateApp(T* p, void (T::*pfn)(BOOL, DWORD), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<BOOL>(c.wParam), static_cast<DWORD>(c.lParam));
    return TRUE;
}
// The ID keeps its full pointer width, so an ID made from an address survives in a 64-bit build.
template <class T> BOOL Timer(T* p, void (T::*pfn)(UINT_PTR), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<UINT_PTR>(c.wParam));
    return TRUE;
}
// The command is passed on with its low four bits, which the system uses for itself. A handler has
// to mask them, as in (nID & 0xFFF0) == SC_CLOSE, before it compares.
template <class T> BOOL SysCommand(T* p, void (T::*pfn)(UINT, LPARAM), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<UINT>(c.wParam), c.lParam);
    return TRUE;
}
// The point is in screen coordinates. When the menu was asked for from the keyboard, lParam is -1
// and no real mouse position, so the handler has to choose a place itself.
template <class T> BOOL ContextMenu(T* p, void (T::*pfn)(CWnd*, CPoint), AFX_MSGCALL& c)
{
    (p->*pfn)(Wnd(c.wParam), CPoint(c.lParam));
    return TRUE;
}
// wParam goes through whole: its low word is the event and, for the creation and destruction of a
// child, its high word is the child's ID. The handler has to split it.
template <class T> BOOL ParentNotify(T* p, void (T::*pfn)(UINT, LPARAM), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<UINT>(c.wParam), c.lParam);
    return TRUE;
}
// wParam and lParam are used up by the device context and the control, so the kind of control
// comes from the separate field nCtlType. A null brush still counts as an answer here, unlike in
// CtlColorReflect.
template <class T> BOOL CtlColor(T* p, HBRUSH (T::*pfn)(CDC*, CWnd*, UINT), AFX_MSGCALL& c)
{
    c.lResult = reinterpret_cast<LRESULT>((p->*pfn)(DC(c.wParam), Wnd(c.lParam), c.nCtlType));
    return TRUE;
}
template <class T> BOOL CtlColorReflect(T* p, HBRUSH (T::*pfn)(CDC*, UINT), AFX_MSGCALL& c)
{
    HBRUSH hBrush = (p->*pfn)(DC(c.wParam), c.nCtlType);
    c.lResult = reinterpret_cast<LRESULT>(hBrush);
    // lResult is written in both cases, but only a real brush takes the message. With a null brush
    // the result is FALSE and the parent gets its turn.
    return hBrush != nullptr;
}
// For the owner-draw messages sent to the parent: wParam is the control's ID, 0 for a menu.
// Results such as a measured height go back inside the structure, so lResult is not set.
template <class T, class TStruct> BOOL Item(T* p, void (T::*pfn)(int, TStruct*), AFX_MSGCALL& c)
{
    (p->*pfn)(static_cast<int>(c.wParam), reinterpret_cast<TStruct*>(c.lParam));
    return TRUE;
}
// The order of the two items (-1, 0 or 1) has to reach the sender through lResult, which is why
// this does not share the void template Item.
template <class T> BOOL CompareItem(T* p, int (T::*pfn)(int, LPCOMPAREITEMSTRUCT), AFX_MSGCALL& c)
{
    c.lResult = (p->*pfn)(static_cast<int>(c.wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(c.lParam));
    return TRUE;
}
// The reflected form of Item leaves out the ID in wParam, because the handler belongs to the
// control that the message is about.
template <class T, class TStruct> BOOL ItemReflect(T* p, void (T::*pfn)(TStruct*), AFX_MSGCALL& c)
{
    (p->*pfn)(reinterpret_cast<TStruct*>(c.lParam));
    return TRUE;
}
// The position word is signed before it is widened, so -5 arrives as 0xFFFFFFFB and a cast to int
// gives -5 again. It has only 16 bits and means something only for the thumb codes; a larger range
// needs the scroll info. The third argument is nullptr when the window's own scroll bar sent the
// message.
template <class T> BOOL Scroll(T* p, void (T::*pfn)(UINT, UINT, CScrollBar*), AFX_MSGCALL& c)
{
    (p->*pfn)(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)), ScrollBarOf(c.lParam));
    return TRUE;
}
// Same unpacking as Scroll without the control argument, since the scroll bar itself is the
// target.
template <class T> BOOL ScrollReflect(T* p, void (T::*pfn)(UINT, UINT), AFX_MSGCALL& c)
{
    (p->*pfn)(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)));
    return TRUE;
}

// Commands and notifications.
template <class T> BOOL Range(T* p, void (T::*pfn)(UINT), AFX_MSGCALL& c)
{
    (p->*pfn)(c.nID);
    return TRUE;
}
template <class T> BOOL RangeEx(T* p, BOOL (T::*pfn)(UINT), AFX_MSGCALL& c)
{
    return (p->*pfn)(c.nID);
}
// pExtra has to point to an AFX_NOTIFY; the static_cast does not check it. The handler answers
// through pResult, and this function leaves lResult alone.
template <class T> BOOL Notify(T* p, void (T::*pfn)(NMHDR*, LRESULT*), AFX_MSGCALL& c)
{
    auto* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);
    (p->*pfn)(pNotify->pNMHDR, pNotify->pResult);
    return TRUE;
}
// Besides the verdict in its return value, the handler also gets the ID, so one function can serve
// several entries and tell the controls apart.
template <class T> BOOL NotifyEx(T* p, BOOL (T::*pfn)(UINT, NMHDR*, LRESULT*), AFX_MSGCALL& c)
{
    auto* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);
    return (p->*pfn)(c.nID, pNotify->pNMHDR, pNotify->pResult);
}
// The ID passed is that of the call, not the first of the range, so the handler knows which
// control sent the notification.
template <class T> BOOL NotifyRange(T* p, void (T::*pfn)(UINT, NMHDR*, LRESULT*), AFX_MSGCALL& c)
{
    auto* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);
    (p->*pfn)(c.nID, pNotify->pNMHDR, pNotify->pResult);
    return TRUE;
}
// Differs from NotifyEx only in leaving out the ID, which a control does not need for its own
// notification. FALSE lets the parent's map see it.
template <class T> BOOL NotifyReflectEx(T* p, BOOL (T::*pfn)(NMHDR*, LRESULT*), AFX_MSGCALL& c)
{
    auto* pNotify = static_cast<AFX_NOTIFY*>(c.pExtra);
    return (p->*pfn)(pNotify->pNMHDR, pNotify->pResult);
}
} // namespace orvelle::afx::msg

// One entry: the message, code and IDs, and a dispatcher that calls the handler through a pointer to member
// of exactly the type given.
#define ORVELLE_MSG_ENTRY(nMsg, nCode, nID, nLastID, pnRegistered, memberFxn, dispatcher, ...)               \
    {static_cast<UINT>(nMsg),                                                                                \
     static_cast<UINT>(nCode),                                                                               \
     static_cast<UINT>(nID),                                                                                 \
     static_cast<UINT>(nLastID),                                                                             \
     pnRegistered,                                                                                           \
     [](CCmdTarget* pTarget, AFX_MSGCALL& call) -> BOOL                                                      \
     {                                                                                                       \
         return ::orvelle::afx::msg::dispatcher(static_cast<ThisClass*>(pTarget),                            \
                                                static_cast<__VA_ARGS__>(memberFxn), call);                  \
     }},
// Entry for a plain window message: code and IDs are 0 as there is nothing more to match. The
// handler's name is fixed by each macro below, and ThisClass must be defined where the map is
// written. The expansion ends with a comma, so entries follow one another without separators. The
// cast to the given type also accepts a handler inherited from a base class and picks the right
// one of several overloads.
#define ORVELLE_ON_WM(nMsg, memberFxn, dispatcher, ...)                                                      \
    ORVELLE_MSG_ENTRY(nMsg, 0, 0, 0, nullptr, &ThisClass::memberFxn, dispatcher, __VA_ARGS__)

// Window messages.
#define ON_WM_CREATE() ORVELLE_ON_WM(WM_CREATE, OnCreate, Create, int (ThisClass::*)(LPCREATESTRUCT))
#define ON_WM_NCCREATE() ORVELLE_ON_WM(WM_NCCREATE, OnNcCreate, NcCreate, BOOL (ThisClass::*)(LPCREATESTRUCT))
// Sent while the child windows still exist, so this is the place to read from them or save their
// state.
#define ON_WM_DESTROY() ORVELLE_ON_WM(WM_DESTROY, OnDestroy, v_v, void (ThisClass::*)())
// The last message a window receives; the children are already gone by now.
#define ON_WM_NCDESTROY() ORVELLE_ON_WM(WM_NCDESTROY, OnNcDestroy, v_v, void (ThisClass::*)())
// Taking the message replaces the default handling, which destroys the window. A handler that
// wants the window closed has to see to that itself.
#define ON_WM_CLOSE() ORVELLE_ON_WM(WM_CLOSE, OnClose, v_v, void (ThisClass::*)())
// The handler has to validate the update region, as BeginPaint does; otherwise the system keeps
// sending WM_PAINT.
#define ON_WM_PAINT() ORVELLE_ON_WM(WM_PAINT, OnPaint, v_v, void (ThisClass::*)())
#define ON_WM_ERASEBKGND() ORVELLE_ON_WM(WM_ERASEBKGND, OnEraseBkgnd, EraseBkgnd, BOOL (ThisClass::*)(CDC*))
#define ON_WM_SIZE() ORVELLE_ON_WM(WM_SIZE, OnSize, Size, void (ThisClass::*)(UINT, int, int))
#define ON_WM_MOVE() ORVELLE_ON_WM(WM_MOVE, OnMove, Move, void (ThisClass::*)(int, int))
// The structure arrives filled with defaults and the handler changes the limits in place. It can
// come before WM_CREATE, so the handler must not rely on what OnCreate sets up.
#define ON_WM_GETMINMAXINFO()                                                                                \
    ORVELLE_ON_WM(WM_GETMINMAXINFO, OnGetMinMaxInfo, Pointer, void (ThisClass::*)(MINMAXINFO*))
// Comes before the change is carried out, so edits to the WINDOWPOS take effect.
#define ON_WM_WINDOWPOSCHANGING()                                                                            \
    ORVELLE_ON_WM(WM_WINDOWPOSCHANGING, OnWindowPosChanging, Pointer, void (ThisClass::*)(WINDOWPOS*))
// Comes after the change. If the handler does not pass the message on to the default handling,
// WM_SIZE and WM_MOVE are not sent.
#define ON_WM_WINDOWPOSCHANGED()                                                                             \
    ORVELLE_ON_WM(WM_WINDOWPOSCHANGED, OnWindowPosChanged, Pointer, void (ThisClass::*)(WINDOWPOS*))
#define ON_WM_SHOWWINDOW()                                                                                   \
    ORVELLE_ON_WM(WM_SHOWWINDOW, OnShowWindow, ShowWindow, void (ThisClass::*)(BOOL, UINT))
#define ON_WM_ENABLE() ORVELLE_ON_WM(WM_ENABLE, OnEnable, Bool, void (ThisClass::*)(BOOL))
#define ON_WM_MOUSEMOVE() ORVELLE_ON_WM(WM_MOUSEMOVE, OnMouseMove, Mouse, void (ThisClass::*)(UINT, CPoint))
#define ON_WM_LBUTTONDOWN()                                                                                  \
    ORVELLE_ON_WM(WM_LBUTTONDOWN, OnLButtonDown, Mouse, void (ThisClass::*)(UINT, CPoint))
#define ON_WM_LBUTTONUP() ORVELLE_ON_WM(WM_LBUTTONUP, OnLButtonUp, Mouse, void (ThisClass::*)(UINT, CPoint))
// Arrives in place of the second WM_LBUTTONDOWN, and only for a window class with the style
// CS_DBLCLKS.
#define ON_WM_LBUTTONDBLCLK()                                                                                \
    ORVELLE_ON_WM(WM_LBUTTONDBLCLK, OnLButtonDblClk, Mouse, void (ThisClass::*)(UINT, CPoint))
#define ON_WM_RBUTTONDOWN()                                                                                  \
    ORVELLE_ON_WM(WM_RBUTTONDOWN, OnRButtonDown, Mouse, void (ThisClass::*)(UINT, CPoint))
#define ON_WM_RBUTTONUP() ORVELLE_ON_WM(WM_RBUTTONUP, OnRButtonUp, Mouse, void (ThisClass::*)(UINT, CPoint))
#define ON_WM_MBUTTONDOWN()                                                                                  \
    ORVELLE_ON_WM(WM_MBUTTONDOWN, OnMButtonDown, Mouse, void (ThisClass::*)(UINT, CPoint))
#define ON_WM_MBUTTONUP() ORVELLE_ON_WM(WM_MBUTTONUP, OnMButtonUp, Mouse, void (ThisClass::*)(UINT, CPoint))
#define ON_WM_MOUSEWHEEL()                                                                                   \
    ORVELLE_ON_WM(WM_MOUSEWHEEL, OnMouseWheel, MouseWheel, BOOL (ThisClass::*)(UINT, short, CPoint))
#define ON_WM_SETCURSOR()                                                                                    \
    ORVELLE_ON_WM(WM_SETCURSOR, OnSetCursor, SetCursor, BOOL (ThisClass::*)(CWnd*, UINT, UINT))
#define ON_WM_MOUSEACTIVATE()                                                                                \
    ORVELLE_ON_WM(WM_MOUSEACTIVATE, OnMouseActivate, MouseActivate, int (ThisClass::*)(CWnd*, UINT, UINT))
#define ON_WM_NCHITTEST() ORVELLE_ON_WM(WM_NCHITTEST, OnNcHitTest, NcHitTest, LRESULT (ThisClass::*)(CPoint))
// The window passed is the one that gains the capture, found in lParam.
#define ON_WM_CAPTURECHANGED()                                                                               \
    ORVELLE_ON_WM(WM_CAPTURECHANGED, OnCaptureChanged, WndFromL, void (ThisClass::*)(CWnd*))
#define ON_WM_CANCELMODE() ORVELLE_ON_WM(WM_CANCELMODE, OnCancelMode, v_v, void (ThisClass::*)())
// nChar is a virtual-key code here; in ON_WM_CHAR it is the translated character.
#define ON_WM_KEYDOWN() ORVELLE_ON_WM(WM_KEYDOWN, OnKeyDown, Key, void (ThisClass::*)(UINT, UINT, UINT))
#define ON_WM_KEYUP() ORVELLE_ON_WM(WM_KEYUP, OnKeyUp, Key, void (ThisClass::*)(UINT, UINT, UINT))
#define ON_WM_CHAR() ORVELLE_ON_WM(WM_CHAR, OnChar, Key, void (ThisClass::*)(UINT, UINT, UINT))
#define ON_WM_SYSKEYDOWN()                                                                                   \
    ORVELLE_ON_WM(WM_SYSKEYDOWN, OnSysKeyDown, Key, void (ThisClass::*)(UINT, UINT, UINT))
#define ON_WM_SYSCHAR() ORVELLE_ON_WM(WM_SYSCHAR, OnSysChar, Key, void (ThisClass::*)(UINT, UINT, UINT))
// The answer is a set of DLGC_ flags that tells the dialog which keys the control wants for
// itself.
#define ON_WM_GETDLGCODE() ORVELLE_ON_WM(WM_GETDLGCODE, OnGetDlgCode, u_v, UINT (ThisClass::*)())
// The window passed is the one that loses the focus; for ON_WM_KILLFOCUS it is the one that
// receives it.
#define ON_WM_SETFOCUS() ORVELLE_ON_WM(WM_SETFOCUS, OnSetFocus, WndFromW, void (ThisClass::*)(CWnd*))
#define ON_WM_KILLFOCUS() ORVELLE_ON_WM(WM_KILLFOCUS, OnKillFocus, WndFromW, void (ThisClass::*)(CWnd*))
#define ON_WM_ACTIVATE()                                                                                     \
    ORVELLE_ON_WM(WM_ACTIVATE, OnActivate, Activate, void (ThisClass::*)(UINT, CWnd*, BOOL))
#define ON_WM_ACTIVATEAPP()                                                                                  \
    ORVELLE_ON_WM(WM_ACTIVATEAPP, OnActivateApp, ActivateApp, void (ThisClass::*)(BOOL, DWORD))
#define ON_WM_QUERYNEWPALETTE()                                                                              \
    ORVELLE_ON_WM(WM_QUERYNEWPALETTE, OnQueryNewPalette, b_v, BOOL (ThisClass::*)())
// The window passed is the one that changed the palette. A handler has to compare it with its own
// window before realizing its palette, or the two messages would go on in a loop.
#define ON_WM_PALETTECHANGED()                                                                               \
    ORVELLE_ON_WM(WM_PALETTECHANGED, OnPaletteChanged, WndFromW, void (ThisClass::*)(CWnd*))
#define ON_WM_SYSCOLORCHANGE() ORVELLE_ON_WM(WM_SYSCOLORCHANGE, OnSysColorChange, v_v, void (ThisClass::*)())
#define ON_WM_THEMECHANGED() ORVELLE_ON_WM(WM_THEMECHANGED, OnThemeChanged, l_v, LRESULT (ThisClass::*)())
#define ON_WM_TIMER() ORVELLE_ON_WM(WM_TIMER, OnTimer, Timer, void (ThisClass::*)(UINT_PTR))
#define ON_WM_SYSCOMMAND()                                                                                   \
    ORVELLE_ON_WM(WM_SYSCOMMAND, OnSysCommand, SysCommand, void (ThisClass::*)(UINT, LPARAM))
#define ON_WM_CONTEXTMENU()                                                                                  \
    ORVELLE_ON_WM(WM_CONTEXTMENU, OnContextMenu, ContextMenu, void (ThisClass::*)(CWnd*, CPoint))
#define ON_WM_PARENTNOTIFY()                                                                                 \
    ORVELLE_ON_WM(WM_PARENTNOTIFY, OnParentNotify, ParentNotify, void (ThisClass::*)(UINT, LPARAM))
// WM_CTLCOLOR is one entry for all kinds of control; the handler tells them apart by nCtlColor.
#define ON_WM_CTLCOLOR()                                                                                     \
    ORVELLE_ON_WM(WM_CTLCOLOR, OnCtlColor, CtlColor, HBRUSH (ThisClass::*)(CDC*, CWnd*, UINT))
#define ON_WM_DRAWITEM()                                                                                     \
    ORVELLE_ON_WM(WM_DRAWITEM, OnDrawItem, Item, void (ThisClass::*)(int, LPDRAWITEMSTRUCT))
#define ON_WM_MEASUREITEM()                                                                                  \
    ORVELLE_ON_WM(WM_MEASUREITEM, OnMeasureItem, Item, void (ThisClass::*)(int, LPMEASUREITEMSTRUCT))
#define ON_WM_COMPAREITEM()                                                                                  \
    ORVELLE_ON_WM(WM_COMPAREITEM, OnCompareItem, CompareItem, int (ThisClass::*)(int, LPCOMPAREITEMSTRUCT))
#define ON_WM_DELETEITEM()                                                                                   \
    ORVELLE_ON_WM(WM_DELETEITEM, OnDeleteItem, Item, void (ThisClass::*)(int, LPDELETEITEMSTRUCT))
#define ON_WM_HSCROLL()                                                                                      \
    ORVELLE_ON_WM(WM_HSCROLL, OnHScroll, Scroll, void (ThisClass::*)(UINT, UINT, CScrollBar*))
#define ON_WM_VSCROLL()                                                                                      \
    ORVELLE_ON_WM(WM_VSCROLL, OnVScroll, Scroll, void (ThisClass::*)(UINT, UINT, CScrollBar*))

// Any message, and messages numbered by RegisterWindowMessageW (the variable holds the number).
#define ON_MESSAGE(message, memberFxn)                                                                       \
    ORVELLE_MSG_ENTRY(message, 0, 0, 0, nullptr, &ThisClass::memberFxn, l_wl,                                \
                      LRESULT (ThisClass::*)(WPARAM, LPARAM))
// The number is known only at run time, so the entry stores the variable's address and 0xC000, the
// start of the range for registered messages, as its message. Pass the variable itself, not its
// value, and one that lives as long as the map.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                   \
    ORVELLE_MSG_ENTRY(0xC000, 0, 0, 0, &nMessageVariable, &ThisClass::memberFxn, l_wl,                       \
                      LRESULT (ThisClass::*)(WPARAM, LPARAM))

// Commands and control notifications (WM_COMMAND), by control ID.
#define ON_COMMAND(id, memberFxn)                                                                            \
    ORVELLE_MSG_ENTRY(WM_COMMAND, CN_COMMAND, static_cast<WORD>(id), static_cast<WORD>(id), nullptr,         \
                      &ThisClass::memberFxn, v_v, void (ThisClass::*)())
// Both ends belong to the range, just as a single ID is stored as a range with equal ends. With
// 100 and 103 the handler serves four commands and receives the actual ID.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    ORVELLE_MSG_ENTRY(WM_COMMAND, CN_COMMAND, static_cast<WORD>(id), static_cast<WORD>(idLast), nullptr,     \
                      &ThisClass::memberFxn, Range, void (ThisClass::*)(UINT))
// The casts to WORD cut code and ID to the 16 bits that WM_COMMAND carries: an ID of -1 is stored
// as 65535.
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                               \
    ORVELLE_MSG_ENTRY(WM_COMMAND, static_cast<WORD>(wNotifyCode), static_cast<WORD>(id),                     \
                      static_cast<WORD>(id), nullptr, &ThisClass::memberFxn, v_v, void (ThisClass::*)())
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                                 \
    ORVELLE_MSG_ENTRY(WM_COMMAND, static_cast<WORD>(wNotifyCode), static_cast<WORD>(id),                     \
                      static_cast<WORD>(idLast), nullptr, &ThisClass::memberFxn, Range,                      \
                      void (ThisClass::*)(UINT))
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// A button sends this, like its focus notifications, only with the style BS_NOTIFY.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// Comes before the changed text is drawn, while EN_CHANGE comes after it.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// At this moment the edit field of the combo box may still show the old text, so read the new
// choice from the list's selection.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
// Tells that the user accepted a choice; CBN_SELENDCANCEL tells that it is to be ignored.
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// A list box sends this only with the style LBS_NOTIFY.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
// A static control reports clicks only with the style SS_NOTIFY.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// Notifications (WM_NOTIFY), by code and control ID.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                                \
    ORVELLE_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(wNotifyCode), static_cast<WORD>(id),                      \
                      static_cast<WORD>(id), nullptr, &ThisClass::memberFxn, Notify,                         \
                      void (ThisClass::*)(NMHDR*, LRESULT*))
// Notification codes are often negative numbers held as unsigned: NM_CLICK is 0xFFFFFFFE and is
// stored as 0xFFFE by the cast to WORD, as in the other WM_NOTIFY entries.
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                             \
    ORVELLE_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(wNotifyCode), static_cast<WORD>(id),                      \
                      static_cast<WORD>(id), nullptr, &ThisClass::memberFxn, NotifyEx,                       \
                      BOOL (ThisClass::*)(UINT, NMHDR*, LRESULT*))
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                  \
    ORVELLE_MSG_ENTRY(WM_NOTIFY, static_cast<WORD>(wNotifyCode), static_cast<WORD>(id),                      \
                      static_cast<WORD>(idLast), nullptr, &ThisClass::memberFxn, NotifyRange,                \
                      void (ThisClass::*)(UINT, NMHDR*, LRESULT*))

// A control's own notifications, back from its parent (handled here first; see OnChildNotify).
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                           \
    ORVELLE_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(wNotifyCode), 0, 0, nullptr,           \
                      &ThisClass::memberFxn, v_v, void(ThisClass::*)())
// The added WM_REFLECT_BASE keeps a control's own notifications apart from those its children
// send, so one map can hold both. The IDs are 0 because a control needs no ID for itself.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                                        \
    ORVELLE_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, static_cast<WORD>(wNotifyCode), 0, 0, nullptr,           \
                      &ThisClass::memberFxn, Ex_v, BOOL(ThisClass::*)())
// Takes the notification for good, so the parent's map does not see it. Use the _EX form when the
// parent should have a say.
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                            \
    ORVELLE_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(wNotifyCode), 0, 0, nullptr,            \
                      &ThisClass::memberFxn, Notify, void(ThisClass::*)(NMHDR*, LRESULT*))
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                         \
    ORVELLE_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, static_cast<WORD>(wNotifyCode), 0, 0, nullptr,            \
                      &ThisClass::memberFxn, NotifyReflectEx, BOOL(ThisClass::*)(NMHDR*, LRESULT*))
// The reflected handlers have fixed names without "On", here CtlColor, so a class can have this
// one beside OnCtlColor for its children.
#define ON_WM_CTLCOLOR_REFLECT()                                                                             \
    ORVELLE_MSG_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, nullptr, &ThisClass::CtlColor,                 \
                      CtlColorReflect, HBRUSH(ThisClass::*)(CDC*, UINT))
// The call goes through a pointer to member, so if DrawItem is virtual, the override of the most
// derived class runs.
#define ON_WM_DRAWITEM_REFLECT()                                                                             \
    ORVELLE_MSG_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, nullptr, &ThisClass::DrawItem, ItemReflect,    \
                      void(ThisClass::*)(LPDRAWITEMSTRUCT))
// The handler writes the size into the structure it is given; its return type leaves no other way
// to answer.
#define ON_WM_MEASUREITEM_REFLECT()                                                                          \
    ORVELLE_MSG_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, nullptr, &ThisClass::MeasureItem,           \
                      ItemReflect, void(ThisClass::*)(LPMEASUREITEMSTRUCT))
#define ON_WM_HSCROLL_REFLECT()                                                                              \
    ORVELLE_MSG_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, nullptr, &ThisClass::HScroll, ScrollReflect,    \
                      void(ThisClass::*)(UINT, UINT))
// As for HScroll, the handler gets the scroll code and the position but no scroll bar pointer, so
// its signature differs from that of OnVScroll.
#define ON_WM_VSCROLL_REFLECT()                                                                              \
    ORVELLE_MSG_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, nullptr, &ThisClass::VScroll, ScrollReflect,    \
                      void(ThisClass::*)(UINT, UINT))
