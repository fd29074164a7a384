// What a built-in control's window procedure uses to drive its Qt widget. Internal to the window layer.
//
// The shape of a control (see StaticControl.cpp, the worked example):
//   - its class registration (WindowClassQt.h) names its window procedure and its widget factory;
//   - the procedure is one switch, one line per message calling a helper, everything else to
//     DefControlProc; per-window data lives in an object derived from CControlState, set in WM_NCCREATE
//     (SetControlState) and found with ControlState<T>(hWnd); it dies with the window record;
//   - the widget paints itself in its paintEvent, asking the parent for colours with the WM_CTLCOLOR*
//     message as Windows does; it finds its window with WindowOfWidget(this);
//   - a user's action on the widget (a Qt signal) becomes the notification Windows would send, with
//     NotifyParent; a change made by a message (CB_SETCURSEL and the like) sends nothing unless Windows does;
//   - mouse and keyboard input reaches the procedure as messages (WM_LBUTTONDOWN, WM_KEYDOWN, WM_CHAR, ...)
//     through the message queue, so that subclassing, PreTranslateMessage and the dialog manager see it;
//     when such a message arrives at DefControlProc, the widget gets the Qt event back and reacts as Qt
//     widgets do. WM_KEYDOWN gives back the key without its text and WM_CHAR the text (so that a subclass
//     that swallows WM_CHAR keeps characters out, as on Windows); control characters come only through
//     WM_KEYDOWN. Parts of a control that Qt must drive itself (a drop-down list) are marked with
//     MarkNativeInput.
#pragma once

#include "platform/user/WindowManagerQt.h"

#include <memory>

namespace orvelle::user
{
// The widget of a window, or nullptr (no such window).
QWidget* WidgetOf(HWND hWnd);

// The control's own data; nullptr before it was set or when it is of another type.
template <class T> T* ControlState(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    return pRecord ? dynamic_cast<T*>(pRecord->m_pControlState.get()) : nullptr;
}
void SetControlState(HWND hWnd, std::unique_ptr<CControlState> pState);

// The default procedure of the built-in controls: mouse and keyboard messages go back to the widget as the
// Qt events they came from (WM_SYSKEYDOWN, WM_SYSKEYUP and WM_SYSCHAR also to DefWindowProcW, for Alt+F4
// and the like); everything else to DefWindowProcW.
LRESULT DefControlProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Assistive technology names hControl after the text of the label hLabel (a "Static" window), as Windows
// names a control after the static text before it in the tab order.
void SetLabelFor(HWND hLabel, HWND hControl);

// WM_COMMAND to the control's parent: the control's ID and nCode in wParam, the control in lParam.
LRESULT NotifyParent(HWND hWndControl, WORD nCode);

// Gives a widget that Qt built (a message box, a common dialog and its buttons) a window of the layer
// without the creation messages: a record of the named built-in class, with the widget's geometry, linked
// as a child of hWndParent (WS_CHILD in dwStyle) or owned by it. Its input stays Qt's own.
HWND AdoptWidget(QWidget* pWidget, LPCWSTR lpszClass, HWND hWndParent, DWORD dwStyle, DWORD dwExStyle,
                 int nId);
} // namespace orvelle::user
