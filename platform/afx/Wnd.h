// The framework's window: one HWND and the C++ object that handles its messages through its message map.
//
// An object is attached to its window permanently (Attach, SubclassWindow, SubclassDlgItem, or Create and
// CreateEx, which subclass the window before its first message) and handles the messages through
// AfxWndProc: WindowProc, OnWndMsg and the map, with DefWindowProc for the rest (the window's previous
// procedure). FromHandle wraps a window nobody attached in a temporary CWnd, which lives until the message
// loop next takes a message after the handler that asked for it has returned (or DeleteTempMap), and never
// destroys its window.
//
// Control notifications (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM,
// WM_CTLCOLOR*, WM_HSCROLL, WM_VSCROLL) are offered to the control's own object first, as
// WM_REFLECT_BASE + the message (OnChildNotify), and reach the parent's map only when the control did not
// take them. While UpdateData runs, the window's control notifications are ignored.
//
// Keyboard and mouse messages that a message loop takes from the queue go to PreTranslateMessage first: of
// the object of the window they are for, then of each of its parents up to its top-level window.
#pragma once

#include "platform/afx/CmdTarget.h"
#include "platform/afx/Point.h"
#include "platform/afx/Rect.h"
#include "platform/base/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/UserMessages.h"
#include "platform/user/UserStyles.h"
#include "platform/user/UserTypes.h"

// Marks a message handler; handlers are ordinary member functions.
#define afx_msg

class CDC;
class CFont;
class CRgn;
class CScrollBar;
class CDataExchange;
struct CCreateContext;

struct NMHDR;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;
struct COMPAREITEMSTRUCT;
struct DELETEITEMSTRUCT;
typedef DRAWITEMSTRUCT* LPDRAWITEMSTRUCT;
typedef MEASUREITEMSTRUCT* LPMEASUREITEMSTRUCT;
typedef COMPAREITEMSTRUCT* LPCOMPAREITEMSTRUCT;
typedef DELETEITEMSTRUCT* LPDELETEITEMSTRUCT;

// WM_CTLCOLOR*: the kind of control asking (nCtlColor of OnCtlColor).
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

class ORVELLE_EXPORT CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)

public:
    CWnd();
    // An object attached to a window destroys it.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;

    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }
    BOOL operator==(const CWnd& wnd) const { return wnd.m_hWnd == m_hWnd; }
    BOOL operator!=(const CWnd& wnd) const { return wnd.m_hWnd != m_hWnd; }

    // The positions SetWindowPos takes for pWndInsertAfter.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // The attached object of a window, or a temporary CWnd for it; nullptr for a handle that is not a window.
    static CWnd* FromHandle(HWND hWnd);
    // The attached object only, or nullptr.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Drops every temporary wrapper (windows, device contexts, GDI objects) now.
    static void DeleteTempMap();

    // FALSE when the handle is null or not a window, when this object has a window already, or when another
    // object is attached to that window.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Attaches the object and routes the window's messages through its map, the window's own procedure
    // handling what the map leaves (DefWindowProc). PreSubclassWindow runs between the two.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window its procedure from before SubclassWindow back and detaches the object.
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    // lpszClassName nullptr: the framework's own window class. The object handles every message of the
    // new window, from the first one on. On failure FALSE; PostNcDestroy has run (through WM_NCDESTROY, or
    // directly when no window was made).
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    // 'this' may be deleted when it returns (an object that deletes itself in PostNcDestroy).
    virtual BOOL DestroyWindow();

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE when the map handled the message (*pResult is its result).
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window's previous procedure (the class's own, for a subclassed control), or DefWindowProcW.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // DefWindowProc for the message being handled.
    LRESULT Default();
    // The message being handled (the innermost one), with the position and time of the last one queued.
    static const MSG* GetCurrentMessage();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // PreTranslateMessage of the objects from pMsg->hwnd up its parents, stopping after hWndStop (or after
    // the top-level window); TRUE as soon as one took the message.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    // Offers a keyboard or mouse message to the dialog manager for this window.
    BOOL PreTranslateInput(LPMSG lpMsg);
    // A control's own part of a notification it sent its parent; TRUE when the control took it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Offers the message being handled to the attached object of hWndChild (OnChildNotify).
    static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
    virtual WNDPROC* GetSuperWndProcAddr();
    // Runs when the window is attached, before its messages go through the map; a control class adjusts
    // its window here (styles, size).
    virtual void PreSubclassWindow();
    // May change the creation's parameters; FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    // Data exchange between the window's controls and the object's members (DoDataExchange): FALSE when a
    // field was refused (the user has been told and the focus is in that field).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);
    // Adds the initial list entries of the dialog template lpszResourceName to the window's combo and list
    // boxes; FALSE when they are damaged.
    BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);

    // The window's data and tree.
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // TRUE when the style changed; nFlags other than 0 go to SetWindowPos (SWP_FRAMECHANGED and the like).
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    static BOOL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    static BOOL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    // The child with the ID at any depth (only attached objects with bOnlyPerm), or nullptr.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    // The parent of a child window, the owner of a top-level one.
    CWnd* GetOwner() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    // The top-level window this window is in, following owners up to the first unowned one.
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    BOOL IsChild(const CWnd* pWnd) const;
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    BOOL IsWindow() const;
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;

    // Text.
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    // Rectangles and coordinates.
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    BOOL ShowWindow(int nCmdShow);
    void BringWindowToTop();
    // Centres the window over its owner (a child over its parent), or pAlternateOwner, or the screen's work
    // area when there is none, kept inside the work area.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    static CWnd* WindowFromPoint(POINT point);
    CWnd* ChildWindowFromPoint(POINT point) const;

    // Painting.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL bRedraw = TRUE);
    // Temporary wrappers of the window's device contexts.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);

    // Focus, activation and capture.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* GetForegroundWindow();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Messages and timers.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;

protected:
    // For wndTop and its kind.
    explicit CWnd(HWND hWnd);

    // Runs after the window's last message (WM_NCDESTROY), once the object is detached; an object that
    // lives on the heap may delete itself here.
    virtual void PostNcDestroy();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    // The default handlers: each does the window's default processing, apart from those that offer a
    // control's notification to the control first (OnDrawItem, OnMeasureItem, OnCompareItem, OnDeleteItem,
    // OnCtlColor, OnHScroll, OnVScroll) and OnNcDestroy, which detaches the object and calls PostNcDestroy.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnCancelMode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    afx_msg void OnSysColorChange();
    afx_msg LRESULT OnThemeChanged();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDeleteItemStruct);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

public:
    // The procedure the window had before the framework subclassed it.
    WNDPROC m_pfnSuper;
};

// The window procedure of every window an object is attached to.
ORVELLE_EXPORT LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Calls pWnd's WindowProc for the message, as the message being handled; an exception a handler lets out is
// reported (a CUserException silently) and the message answered with 0 (-1 for WM_CREATE).
ORVELLE_EXPORT LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// A window class of the framework with these class styles, cursor, background and icon, registered in the
// module of AfxGetInstanceHandle() when it is first asked for; its name stays valid until the process ends.
ORVELLE_EXPORT LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                           HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
// The window the next CreateWindowExW of this thread attaches to pWnd (before its first message), or
// nullptr to stop waiting; AfxUnhookWindowCreate returns TRUE when a window was attached.
ORVELLE_EXPORT void AfxHookWindowCreate(CWnd* pWnd);
ORVELLE_EXPORT BOOL AfxUnhookWindowCreate();
// The framework's start of the windows, which the program's start-up calls before it shows a window (the
// flags are OrvelleInitWindowing's); the framework routes every window's messages from then on. FALSE when
// the windows cannot start.
ORVELLE_EXPORT BOOL AfxInitWindowing(DWORD dwFlags = 0);
// The application's main window (CWinApp::m_pMainWnd), or nullptr.
ORVELLE_EXPORT CWnd* AfxGetMainWnd();
