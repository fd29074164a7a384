#include "platform/afx/ToolTipCtrl.h"

#include "platform/user/Message.h"
#include "platform/user/Window.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl() = default;

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle)
{
    return CWnd::CreateEx(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr,
                          nullptr);
}

void CToolTipCtrl::FillInToolInfo(TTTOOLINFOW& info, CWnd* pWnd, UINT_PTR nIDTool) const
{
    info = TTTOOLINFOW{};
    info.cbSize = sizeof(info);
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (nIDTool == 0)
    {
        info.hwnd = ::GetParent(hWnd);
        info.uFlags = TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(hWnd);
    }
    else
    {
        info.hwnd = hWnd;
        info.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (!pWnd || !lpszText)
    {
        return FALSE;
    }
    TTTOOLINFOW info;
    FillInToolInfo(info, pWnd, nIDTool);
    if (lpRectTool)
    {
        info.rect = *lpRectTool;
    }
    info.lpszText = const_cast<LPWSTR>(lpszText);
    return static_cast<BOOL>(::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    CString strText;
    if (!strText.LoadString(nIDText))
    {
        return FALSE;
    }
    return AddTool(pWnd, strText.GetString(), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOW info;
    FillInToolInfo(info, pWnd, nIDTool);
    ::SendMessageW(m_hWnd, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    TTTOOLINFOW info;
    FillInToolInfo(info, pWnd, nIDTool);
    info.lpszText = const_cast<LPWSTR>(lpszText);
    ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool)
{
    CString strText;
    if (strText.LoadString(nIDText))
    {
        UpdateTipText(strText.GetString(), pWnd, nIDTool);
    }
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect)
{
    TTTOOLINFOW info;
    FillInToolInfo(info, pWnd, nIDTool);
    if (lpRect)
    {
        info.rect = *lpRect;
    }
    ::SendMessageW(m_hWnd, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    TTTOOLINFOW info;
    FillInToolInfo(info, pWnd, nIDTool);
    WCHAR szText[INFOTIPSIZE] = {};
    info.lpszText = szText;
    ::SendMessageW(m_hWnd, TTM_GETTEXTW, INFOTIPSIZE, reinterpret_cast<LPARAM>(&info));
    str = szText;
}

int CToolTipCtrl::GetToolCount() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETTOOLCOUNT, 0, 0));
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg)
{
    ::SendMessageW(m_hWnd, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg));
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    ::SendMessageW(m_hWnd, TTM_ACTIVATE, static_cast<WPARAM>(bActivate), 0);
}

void CToolTipCtrl::Pop()
{
    ::SendMessageW(m_hWnd, TTM_POP, 0, 0);
}

void CToolTipCtrl::SetDelayTime(UINT nDelay)
{
    ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(nDelay, 0));
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const
{
    return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0));
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
    return static_cast<int>(::SendMessageW(m_hWnd, TTM_SETMAXTIPWIDTH, 0, iWidth));
}

int CToolTipCtrl::GetMaxTipWidth() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0));
}

void CToolTipCtrl::SetTipBkColor(COLORREF clr)
{
    ::SendMessageW(m_hWnd, TTM_SETTIPBKCOLOR, clr, 0);
}

void CToolTipCtrl::SetTipTextColor(COLORREF clr)
{
    ::SendMessageW(m_hWnd, TTM_SETTIPTEXTCOLOR, clr, 0);
}
