// The window core's functions that its parts share: the window tree, positions and showing, activation and
// focus, the message queue, painting and the application object. Internal to the window layer; the
// controls, the dialog manager and the framework classes use these and the seams in ControlSupportQt.h.
#pragma once

#include "platform/user/WindowRecordQt.h"

#include <QApplication>

class QEvent;
class QObject;

namespace orvelle::user
{
// The application object, started on demand (as OrvelleInitWindowing(0) would). nullptr when Qt cannot
// start; the reason went to standard error.
QApplication* EnsureApplication();
bool IsGuiThread();

// ---- Sending ----
// Calls the window's procedure now, with the call bookkeeping of SendMessageW (no handle check).
LRESULT SendTo(const WindowPtr& pRecord, UINT nMsg, WPARAM wParam, LPARAM lParam);
// WM_PARENTNOTIFY for a child's creation or destruction, when the child wants it.
void SendParentNotify(CWindowRecord& child, UINT nEvent);

// The WH_CBT hooks with one notification; their result (non-zero: refused).
LRESULT CallCbtHooks(int nCode, WPARAM wParam, LPARAM lParam);

// ---- The tree ----
// Puts a window into its sibling list (hInsertAfter as SetWindowPos takes it) or takes it out.
void LinkWindow(CWindowRecord& record, HWND hInsertAfter);
void UnlinkWindow(CWindowRecord& record);
// The desktop window's record (created on first use).
CWindowRecord& DesktopRecord();
// Whether the window and its ancestors are WS_VISIBLE.
bool IsVisibleOnScreen(const CWindowRecord& record);

// ---- Positions and showing ----
// The flags Windows adds to WINDOWPOS.flags without naming them in its headers.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;
constexpr UINT kSwpStateChanged = 0x8000;
// The client area's top-left corner in screen coordinates.
POINT ClientOriginOnScreen(const CWindowRecord& record);
// The non-client frame around the client area for these styles: how far the client rectangle lies inside
// the window rectangle on each side.
RECT NonClientInsets(DWORD dwStyle, DWORD dwExStyle, bool bScrollBars);
// SetWindowPos without the handle check; the messages in the Windows order.
// bFromDesktop: the widget is already where the desktop put it; only the record and the messages follow.
BOOL SetWindowPosOf(const WindowPtr& pRecord, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags,
                    bool bFromDesktop = false);
BOOL ShowWindowOf(const WindowPtr& pRecord, int nCmdShow);
// Minimises, maximises or restores the window's state (styles and the remembered normal place) and gives the
// rectangle it takes and the SetWindowPos flags of the change; the caller moves it there.
UINT MinMaximize(const WindowPtr& pRecord, int nCmd, RECT& rcNew);
// The widget takes the record's geometry, flags and visibility.
void ApplyWidgetGeometry(CWindowRecord& record);
void ApplyWindowFlags(CWindowRecord& record);
void ApplyWidgetVisibility(CWindowRecord& record);
void ApplyWindowTitle(CWindowRecord& record);
// True while the layer itself changes a widget (its geometry, visibility, focus), so that the events Qt
// sends about it are not taken for the user's doing.
bool IsApplyingToQt();
class CApplyingToQt
{
public:
    CApplyingToQt();
    ~CApplyingToQt();
    CApplyingToQt(const CApplyingToQt&) = delete;
    CApplyingToQt& operator=(const CApplyingToQt&) = delete;
};
// WM_GETMINMAXINFO with the defaults filled in; the top-level widget's minimum size follows it.
MINMAXINFO QueryMinMaxInfo(const WindowPtr& pRecord);
// The desktop (the user, the window manager) moved, sized, maximised or minimised a window: the record
// follows with the messages Windows sends for it.
void OnDesktopGeometryChanged(const WindowPtr& pRecord);
void OnDesktopStateChanged(const WindowPtr& pRecord);
// A widget that Qt lays out itself (an adopted one) moved or changed size: the record follows, without
// messages.
void FollowAdoptedWidget(CWindowRecord& record);

// ---- Activation, focus, capture ----
// SetActiveWindow's work: deactivation, WM_ACTIVATEAPP when the application's activation changes,
// activation, and the focus moved into the window when bFocus.
bool ActivateWindow(CWindowRecord* pRecord, bool bMouse, bool bFocus);
// The window going away or being hidden was the active one: activate its owner or another window.
void ActivateOtherWindow(CWindowRecord& record);
// The focus leaves a window that is being hidden or destroyed (to its parent, as Windows moves it).
void MoveFocusOutOf(CWindowRecord& record);
// Forget a destroyed window as the focus, active or capture window.
void ForgetWindowState(CWindowRecord& record);
// Qt reports that the desktop activated another window, or the application lost activation.
void OnQtActivationChanged(QWidget* pActiveWindow);
// Qt moved its keyboard focus (a click into a control that takes the focus itself).
void OnQtFocusChanged(QWidget* pNow);
// The window that has the capture, or nullptr.
CWindowRecord* CaptureWindow();
// Where the pointer was at the last mouse event on our windows, and over which window.
void NoteMousePosition(const QPoint& ptGlobal, HWND hWndUnder);

// ---- The queue ----
// Makes the queue's part in Qt's event loop (at the start of the windowing, on its thread).
void StartQueue();
// Removes a destroyed window's posted messages, input and timers.
void ForgetWindowMessages(HWND hWnd);
// A Qt input event for a window: the message goes into the input queue, with the event kept so that the
// control's own widget can get it back when the message reaches the control's default handling.
void QueueInput(const MSG& msg, QObject* pReceiver, const QEvent* pEvent, const std::u16string& strText);
// Gives the widget the Qt input event behind the input message now dispatched to it; with no such event
// (the message was sent by code) a Qt event made from the message. Returns whether an event was given.
bool ForwardInputToWidget(CWindowRecord& record, UINT nMsg, WPARAM wParam, LPARAM lParam);
// True while ForwardInputToWidget gives an event back, so the input bridge lets it pass.
bool IsReplayingInput();
// Wakes the loop waiting for messages, or (when none of ours waits) lets Qt's loop dispatch the queue.
void WakeQueue();
// One pass of the queue and Qt's events without waiting: what the test driver and idle code use.
void ProcessPendingMessages();
// Routes one message as every loop of the layer does (the pre-translate hook, the dialog manager,
// translation and dispatch).
void RouteMessage(MSG& msg, HWND hDialog);

// ---- Painting ----
// Adds to the update region (client coordinates; an empty region: the whole client area) and asks Qt for a
// repaint; the children too when bChildren.
void InvalidateWindow(CWindowRecord& record, const QRegion& region, bool bErase, bool bChildren);
// The client area's size changed: the picture of a registered window follows, and the newly shown part (or
// all of it, with CS_HREDRAW or CS_VREDRAW) becomes invalid.
void OnClientSizeChanged(CWindowRecord& record, QSize oldSize);
// Sends WM_PAINT now when the window has an update region (UpdateWindow without the handle check).
void PaintNow(const WindowPtr& pRecord);

// ---- Modal loops and the test driver ----
// Runs the test steps registered for the next modal window (OrvelleTestWhenModal), if any.
void RunModalTestSteps(HWND hWndModal);
// The dialog whose keys the innermost modal loop gives to the dialog manager (ORVELLE_MLF_DIALOG), or
// nullptr: messages that Qt's loop or the test driver dispatch meanwhile are routed as that loop would.
HWND ModalDialogForRouting();

// ---- The input bridge ----
// Starts turning Qt's input events on our windows' widgets into window messages.
void InstallInputBridge(QApplication* pApp);
} // namespace orvelle::user
