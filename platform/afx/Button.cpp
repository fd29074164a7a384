#include "platform/afx/Button.h"

#include "platform/afx/ControlCodes.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"

using namespace orvelle::afx;

IMPLEMENT_DYNAMIC(CButton, CWnd)

namespace
{
const WPARAM kImageBitmap = 0;
}

CButton::CButton() = default;

CButton::~CButton() = default;

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

int CButton::GetCheck() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, kBmGetCheck, 0, 0));
}

void CButton::SetCheck(int nCheck)
{
    ::SendMessageW(m_hWnd, kBmSetCheck, static_cast<WPARAM>(nCheck), 0);
}

UINT CButton::GetState() const
{
    return static_cast<UINT>(::SendMessageW(m_hWnd, kBmGetState, 0, 0));
}

void CButton::SetState(BOOL bHighlight)
{
    ::SendMessageW(m_hWnd, kBmSetState, static_cast<WPARAM>(bHighlight), 0);
}

UINT CButton::GetButtonStyle() const
{
    return static_cast<UINT>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)) & 0xFFFF;
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw)
{
    ::SendMessageW(m_hWnd, kBmSetStyle, nStyle, bRedraw);
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap)
{
    return reinterpret_cast<HBITMAP>(
        ::SendMessageW(m_hWnd, kBmSetImage, kImageBitmap, reinterpret_cast<LPARAM>(hBitmap)));
}

HBITMAP CButton::GetBitmap() const
{
    return reinterpret_cast<HBITMAP>(::SendMessageW(m_hWnd, kBmGetImage, kImageBitmap, 0));
}

void CButton::Click()
{
    ::SendMessageW(m_hWnd, kBmClick, 0, 0);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
    {
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult)
    {
        *pResult = TRUE;
    }
    return TRUE;
}
