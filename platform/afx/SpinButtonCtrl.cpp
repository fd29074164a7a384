#include "platform/afx/SpinButtonCtrl.h"

#include "platform/user/Message.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

CSpinButtonCtrl::CSpinButtonCtrl() = default;

CSpinButtonCtrl::~CSpinButtonCtrl() = default;

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(UPDOWN_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CSpinButtonCtrl::SetAccel(int nAccel, UDACCEL* pAccel)
{
    return static_cast<BOOL>(
        ::SendMessageW(m_hWnd, UDM_SETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
}

UINT CSpinButtonCtrl::GetAccel(int nAccel, UDACCEL* pAccel) const
{
    return static_cast<UINT>(
        ::SendMessageW(m_hWnd, UDM_GETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
}

int CSpinButtonCtrl::SetBase(int nBase)
{
    return static_cast<int>(::SendMessageW(m_hWnd, UDM_SETBASE, static_cast<WPARAM>(nBase), 0));
}

UINT CSpinButtonCtrl::GetBase() const
{
    return static_cast<UINT>(::SendMessageW(m_hWnd, UDM_GETBASE, 0, 0));
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(
        ::SendMessageW(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy->GetSafeHwnd()), 0)));
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0)));
}

int CSpinButtonCtrl::SetPos(int nPos)
{
    return static_cast<int>(
        static_cast<short>(::SendMessageW(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(static_cast<short>(nPos), 0))));
}

int CSpinButtonCtrl::GetPos() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, UDM_GETPOS, 0, 0));
}

int CSpinButtonCtrl::SetPos32(int nPos)
{
    return static_cast<int>(::SendMessageW(m_hWnd, UDM_SETPOS32, 0, nPos));
}

int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const
{
    return static_cast<int>(::SendMessageW(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}

void CSpinButtonCtrl::SetRange(short nLower, short nUpper)
{
    ::SendMessageW(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
}

DWORD CSpinButtonCtrl::GetRange() const
{
    return static_cast<DWORD>(::SendMessageW(m_hWnd, UDM_GETRANGE, 0, 0));
}

void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const
{
    DWORD dwRange = GetRange();
    nLower = static_cast<short>(HIWORD(dwRange));
    nUpper = static_cast<short>(LOWORD(dwRange));
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    ::SendMessageW(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper);
}

void CSpinButtonCtrl::GetRange32(int& nLower, int& nUpper) const
{
    ::SendMessageW(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower),
                   reinterpret_cast<LPARAM>(&nUpper));
}
