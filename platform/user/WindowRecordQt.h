// The window record behind every HWND, and the table of records. Internal to the window layer.
//
// A record holds what Windows keeps for a window (class, styles, ID, parent, owner, text, rectangles, window
// procedure, user data, extra bytes) and owns the one QWidget that shows it. Rectangles are kept as Windows
// keeps them: both the window and the client rectangle in the parent's client coordinates (screen coordinates
// for a top-level window). The widget follows them:
//   - a child window, or a top-level window without a caption, is a widget covering its window rectangle;
//     its client area starts at ClientOffset() inside the widget (the non-client border is ours to draw);
//   - a top-level window with a caption gets the desktop's frame: its widget covers the client rectangle
//     only, and the window rectangle is the client rectangle grown by the Windows frame sizes.
//
// Records are shared: the table and every call that is running on a window hold a std::shared_ptr, so a
// window destroyed inside one of its own handlers stays readable until that handler returns. A handle stays
// valid from its WM_NCCREATE until its WM_NCDESTROY; after that it is refused (ERROR_INVALID_WINDOW_HANDLE),
// and since handles carry a generation, a handle value is never handed out twice.
#pragma once

#include "platform/user/UserStyles.h"
#include "platform/user/UserTypes.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace orvelle::user
{
class CWindowClass;

// The state a built-in control keeps per window (created in its WM_NCCREATE or WM_CREATE, destroyed with
// the record).
class CControlState
{
public:
    virtual ~CControlState() = default;
};

enum class WindowPhase
{
    Creating,   // between WM_NCCREATE and the end of CreateWindowExW
    Alive,      // created
    Destroying, // DestroyWindow is running: WM_DESTROY sent or about to be
    Gone,       // WM_NCDESTROY sent; the handle is no longer valid
};

class CWindowRecord
{
public:
    HWND m_hWnd = nullptr;
    std::shared_ptr<CWindowClass> m_pClass;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    LONG_PTR m_nId = 0; // GWLP_ID: the control ID of a child, the menu handle of a top-level window
    HINSTANCE m_hInstance = nullptr;
    CWindowRecord* m_pParent = nullptr;     // nullptr: a top-level window (its parent is the desktop)
    CWindowRecord* m_pOwner = nullptr;      // top-level windows only; owned windows die with their owner
    std::vector<CWindowRecord*> m_children; // Z order, topmost first: GW_CHILD is the front
    std::u16string m_strText;
    RECT m_rcWindow{};
    RECT m_rcClient{};
    WNDPROC m_pfnWndProc = nullptr;
    LONG_PTR m_nUserData = 0;
    std::vector<BYTE> m_extraBytes;
    HCURSOR m_hCursor = nullptr; // the cursor last set over this window
    WindowPhase m_phase = WindowPhase::Creating;
    bool m_bNeedSize = false; // overlapped windows get WM_SIZE and WM_MOVE at their first showing
    bool m_bRedraw = true;    // WM_SETREDRAW
    bool m_bWasVisibleBeforeRedrawOff = false;

    // Painting: the part of the client area that needs WM_PAINT, in client coordinates.
    QRegion m_rgnUpdate;
    bool m_bEraseNeeded = false;
    bool m_bPainting = false; // between BeginPaint and EndPaint

    // Minimised and maximised windows remember where they were.
    RECT m_rcNormal{};
    bool m_bHasNormal = false;
    bool m_bRestoreToMaximized = false;
    // The smallest window size, from the last WM_GETMINMAXINFO.
    POINT m_ptMinTrack{};
    // Geometries given to a top-level widget that Qt may still report back; such reports are ours, not the
    // desktop's.
    std::vector<QRect> m_pendingQtGeometry;

    QPointer<QWidget> m_pWidget;
    std::unique_ptr<CControlState> m_pControlState;

    bool IsChild() const { return (m_dwStyle & WS_CHILD) != 0; }
    bool IsTopLevel() const { return !IsChild(); }
    bool IsAlive() const { return m_phase != WindowPhase::Gone; }
    // A top-level window with a caption has the desktop's frame around its widget.
    bool HasDesktopFrame() const { return IsTopLevel() && (m_dwStyle & WS_CAPTION) == WS_CAPTION; }
    // Where the client area starts inside the widget.
    QPoint ClientOffset() const;
    // The client area, at (0, 0).
    RECT ClientRect() const;
    // The widget's geometry in its Qt parent's coordinates (screen coordinates for a top-level window).
    QRect WidgetGeometry() const;
    // This window, its children, their children and so on, parent before child.
    void CollectSubtree(std::vector<CWindowRecord*>& out);
};

using WindowPtr = std::shared_ptr<CWindowRecord>;

// The record of a handle, or nullptr (without touching the last error).
WindowPtr FindWindowRecord(HWND hWnd);
// The record of a handle; a null, stale or foreign handle sets ERROR_INVALID_WINDOW_HANDLE.
WindowPtr CheckWindow(HWND hWnd);
// Enters a new record in the table and gives it its handle.
HWND AddWindowRecord(const WindowPtr& pRecord);
// Takes a record out of the table: its handle is refused from now on.
void RemoveWindowRecord(HWND hWnd);
// Every window now in the table.
std::vector<WindowPtr> AllWindowRecords();

// Top-level windows in Z order, topmost first.
std::vector<CWindowRecord*>& TopLevelWindows();
// The sibling list a window is in: its parent's children, or the top-level list.
std::vector<CWindowRecord*>& SiblingsOf(CWindowRecord& record);

// The window a widget shows, looking up through its parents; nullptr when the widget is not ours or when it
// is marked as taking its input natively (see MarkNativeInput).
CWindowRecord* WindowOfWidget(const QObject* pObject);
// The window whose own widget this is (not looking at parents, native input or not).
CWindowRecord* WindowBoundTo(const QObject* pObject);
// The widget shows this window from now on.
void BindWidget(CWindowRecord& record, QWidget* pWidget);
// Input to this widget and the widgets inside it goes to Qt as it is, without becoming window messages (for
// parts of a control that Qt drives itself, such as a drop-down list, and for dialogs that Qt runs).
void MarkNativeInput(QWidget* pWidget);
// Whether the widget itself was marked so (not looking at its parents).
bool IsNativeInput(const QObject* pObject);

// Calls into window procedures nest; deleting widgets waits until none is running (see Graveyard).
int CallDepth();
// The widget of a destroyed window is hidden at once and deleted later, when a message loop runs outside any
// window procedure (DeleteBuriedWidgets does nothing while one runs), so that a window destroyed inside a
// handler that Qt called (a paint event, a button's signal) never deletes a widget that Qt is still using.
void BuryWidget(QWidget* pWidget);
void DeleteBuriedWidgets();

// Keeps track of calls into window procedures: the nesting depth, and (for the message queue) which
// message loop is the innermost one. Every path from Qt into a window procedure goes through one.
class CCallOut
{
public:
    CCallOut();
    ~CCallOut();
    CCallOut(const CCallOut&) = delete;
    CCallOut& operator=(const CCallOut&) = delete;

private:
    int m_nSavedWaiting;
};
} // namespace orvelle::user
