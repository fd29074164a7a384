// CWnd: the handle map, attaching and subclassing, creation, and the window procedure of the framework.
#include "platform/afx/Wnd.h"

#include "platform/afx/WndState.h"
#include "platform/base/UserException.h"
#include "platform/user/Hook.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/ModalLoop.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "platform/user/Windowing.h"
#include "platform/win/ExtensionModule.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinApp.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace orvelle::afx
{
CWndThreadState& WndState()
{
    thread_local CWndThreadState s_state;
    return s_state;
}

CHandleMap<CWnd>& WndMap()
{
    thread_local CHandleMap<CWnd> s_map([](CWnd& wnd) { wnd.m_hWnd = nullptr; });
    return s_map;
}

int MessageDepth()
{
    return WndState().nDepth;
}
} // namespace orvelle::afx

using orvelle::afx::WndMap;
using orvelle::afx::WndState;

namespace
{
ORVELLE_PRETRANSLATE_HOOK s_pfnPreviousPreTranslate = nullptr;
HHOOK s_hCreateHook = nullptr;

// Every message a loop of the layer takes goes through here before it is dispatched. The temporary
// wrappers that handlers deeper than this loop asked for are no longer in use.
BOOL PreTranslateHook(MSG* pMsg)
{
    orvelle::afx::DeleteTemporaryWrappers(orvelle::afx::MessageDepth());
    if (s_pfnPreviousPreTranslate && s_pfnPreviousPreTranslate(pMsg))
    {
        return TRUE;
    }
    if (CWinApp* pApp = AfxGetApp())
    {
        return pApp->PreTranslateMessage(pMsg);
    }
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

// The window that CreateEx (or a dialog's creation) is making gets its object before its first message.
LRESULT CALLBACK CreateHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    orvelle::afx::CWndThreadState& state = WndState();
    CWnd* pWnd = state.pWndInit;
    if (nCode == HCBT_CREATEWND && pWnd)
    {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        state.pWndInit = nullptr;
        if (pWnd->Attach(hWnd))
        {
            pWnd->PreSubclassWindow();
            auto pfnOld = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
            if (pfnOld != &AfxWndProc)
            {
                *pWnd->GetSuperWndProcAddr() = pfnOld;
            }
        }
    }
    return CallNextHookEx(s_hCreateHook, nCode, wParam, lParam);
}

int AppRun(CWinApp* pApp)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;)
    {
        MSG msg;
        while (bIdle && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            if (!pApp->OnIdle(lIdleCount++))
            {
                bIdle = FALSE;
            }
        }
        do
        {
            if (!pApp->PumpMessage())
            {
                return pApp->ExitInstance();
            }
            bIdle = TRUE;
            lIdleCount = 0;
        } while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL AppPumpMessage(CWinApp*)
{
    MSG msg;
    const BOOL bResult = GetMessageW(&msg, nullptr, 0, 0);
    if (bResult == 0 || bResult == -1)
    {
        return FALSE;
    }
    // The pre-translate hook (PreTranslateHook) sees the message first.
    OrvelleRouteMessage(&msg, nullptr);
    return TRUE;
}

BOOL AppOnIdle(CWinApp*, LONG)
{
    // Outside every handler nothing holds a temporary wrapper any more.
    const int nDepth = orvelle::afx::MessageDepth();
    orvelle::afx::DeleteTemporaryWrappers(nDepth == 0 ? -1 : nDepth);
    return FALSE;
}

BOOL AppPreTranslateMessage(CWinApp*, MSG* pMsg)
{
    return CWnd::WalkPreTranslateTree(nullptr, pMsg);
}

const ORVELLE_APP_MESSAGE_LOOP s_appLoop = {AppRun, AppPumpMessage, AppOnIdle, AppPreTranslateMessage};

[[maybe_unused]] const bool s_bAppLoopInstalled = []
{
    OrvelleSetAppMessageLoop(&s_appLoop);
    return true;
}();

// The framework's routing goes into the window layer's loops and creation once the framework has a window
// to look after; a process that never makes one keeps the layer as it is.
void EnsureHooks()
{
    static bool s_bInstalled = false;
    if (!s_bInstalled)
    {
        s_bInstalled = true;
        s_pfnPreviousPreTranslate = OrvelleSetPreTranslateHook(PreTranslateHook);
        s_hCreateHook = SetWindowsHookExW(WH_CBT, CreateHook, nullptr, 0);
    }
}

bool IsPositionMarker(const CWnd* pWnd)
{
    return pWnd == &CWnd::wndTop || pWnd == &CWnd::wndBottom || pWnd == &CWnd::wndTopMost ||
           pWnd == &CWnd::wndNoTopMost;
}

LRESULT ReportHandlerException(CException* e, HWND hWnd, UINT nMsg)
{
    if (!dynamic_cast<CUserException*>(e))
    {
        CString strText = e->GetErrorText();
        AfxMessageBox(strText.IsEmpty() ? u"An unsupported operation was attempted." : strText.GetString(),
                      MB_ICONEXCLAMATION);
    }
    e->Delete();
    if (nMsg == WM_PAINT)
    {
        // The window would otherwise ask to be painted again at once.
        ValidateRect(hWnd, nullptr);
    }
    return nMsg == WM_CREATE ? -1 : 0;
}
} // namespace

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr) {}

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(nullptr) {}

CWnd::~CWnd()
{
    if (m_hWnd && !IsPositionMarker(this) && FromHandlePermanent(m_hWnd) == this)
    {
        DestroyWindow();
    }
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd || !::IsWindow(hWnd))
    {
        return nullptr;
    }
    EnsureHooks();
    return WndMap().FromHandle(hWnd,
                               [hWnd]
                               {
                                   auto pWnd = std::make_unique<CWnd>();
                                   pWnd->m_hWnd = hWnd;
                                   return pWnd;
                               });
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    return hWnd ? WndMap().LookupPermanent(hWnd) : nullptr;
}

void CWnd::DeleteTempMap()
{
    orvelle::afx::DeleteTemporaryWrappers(-1);
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd || !::IsWindow(hWndNew) || WndMap().LookupPermanent(hWndNew))
    {
        return FALSE;
    }
    EnsureHooks();
    m_hWnd = hWndNew;
    WndMap().SetPermanent(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd)
    {
        WndMap().RemovePermanent(hWnd, this);
    }
    m_hWnd = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
    {
        return FALSE;
    }
    PreSubclassWindow();
    auto pfnOld = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (!pfnOld)
    {
        Detach();
        return FALSE;
    }
    if (pfnOld != &AfxWndProc)
    {
        m_pfnSuper = pfnOld;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return hWndControl ? SubclassWindow(hWndControl) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!::IsWindow(m_hWnd))
    {
        return nullptr;
    }
    SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(m_pfnSuper ? m_pfnSuper : &DefWindowProcW));
    m_pfnSuper = nullptr;
    return Detach();
}

void CWnd::PreSubclassWindow() {}

WNDPROC* CWnd::GetSuperWndProcAddr()
{
    return &m_pfnSuper;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
    {
        cs.lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW));
    }
    return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    if (m_hWnd)
    {
        return FALSE;
    }
    CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(),     nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
                    x,       static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd =
        ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                          cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A creation that failed before there was a window never reached WM_NCDESTROY.
    if (!AfxUnhookWindowCreate())
    {
        PostNcDestroy();
    }
    return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
    {
        return FALSE;
    }
    HWND hWnd = m_hWnd;
    const bool bPermanent = FromHandlePermanent(hWnd) == this;
    const BOOL bResult = ::DestroyWindow(hWnd);
    // A permanent object was detached at WM_NCDESTROY and may be gone now; a wrapper that was not attached
    // lets go of the handle itself.
    if (!bPermanent)
    {
        m_hWnd = nullptr;
    }
    return bResult;
}

void CWnd::PostNcDestroy() {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
    {
        lResult = DefWindowProc(message, wParam, lParam);
    }
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
    {
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& msg = WndState().msgCur;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    MSG& msg = WndState().msgCur;
    const DWORD dwPos = GetMessagePos();
    msg.pt = {static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos))};
    msg.time = static_cast<DWORD>(GetMessageTime());
    return &msg;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    if (!pMsg || !pMsg->hwnd)
    {
        return FALSE;
    }
    HWND hWndTop = ::GetAncestor(pMsg->hwnd, GA_ROOT);
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd))
    {
        if (CWnd* pWnd = FromHandlePermanent(hWnd))
        {
            if (pWnd->PreTranslateMessage(pMsg))
            {
                return TRUE;
            }
        }
        // The handler may have destroyed the window; its ancestors stay where they were.
        if (hWnd == hWndStop || hWnd == hWndTop || !::IsWindow(hWnd))
        {
            break;
        }
    }
    return FALSE;
}

BOOL CWnd::PreTranslateInput(LPMSG lpMsg)
{
    if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
        (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
    {
        return FALSE;
    }
    return ::IsDialogMessageW(m_hWnd, lpMsg);
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
    {
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    orvelle::afx::CWndThreadState& state = WndState();
    const MSG saved = state.msgCur;
    state.msgCur.hwnd = hWnd;
    state.msgCur.message = nMsg;
    state.msgCur.wParam = wParam;
    state.msgCur.lParam = lParam;
    ++state.nDepth;
    LRESULT lResult = 0;
    // Nothing a handler throws may pass into the window layer, which called us from Qt's event handling.
    try
    {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    }
    catch (CException* e)
    {
        lResult = ReportHandlerException(e, hWnd, nMsg);
    }
    catch (...)
    {
        CException unknown(FALSE);
        lResult = ReportHandlerException(&unknown, hWnd, nMsg);
    }
    --state.nDepth;
    state.msgCur = saved;
    return lResult;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    HINSTANCE hInstance = AfxGetInstanceHandle();
    char szName[160];
    std::snprintf(szName, sizeof(szName), "Afx:%p:%x:%p:%p:%p", static_cast<void*>(hInstance), nClassStyle,
                  static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    // The names are kept for the life of the process: callers hold on to the pointer.
    static std::set<std::u16string>* s_pNames = new std::set<std::u16string>;
    const std::u16string& strName =
        *s_pNames->insert(std::u16string(szName, szName + std::strlen(szName))).first;
    WNDCLASSW wc{};
    if (!GetClassInfoW(hInstance, strName.c_str(), &wc))
    {
        wc = {nClassStyle, &DefWindowProcW, 0, 0, hInstance, hIcon, hCursor, hbrBackground,
              nullptr,     strName.c_str()};
        if (!RegisterClassW(&wc))
        {
            return nullptr;
        }
    }
    return strName.c_str();
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    EnsureHooks();
    WndState().pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    orvelle::afx::CWndThreadState& state = WndState();
    if (state.pWndInit)
    {
        state.pWndInit = nullptr;
        return FALSE;
    }
    return TRUE;
}

BOOL AfxInitWindowing(DWORD dwFlags)
{
    EnsureHooks();
    return OrvelleInitWindowing(dwFlags);
}

CWnd* AfxGetMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}
