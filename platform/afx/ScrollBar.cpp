#include "platform/afx/ScrollBar.h"

#include "platform/afx/MessageMap.h"
#include "platform/user/Message.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar::CScrollBar() = default;

CScrollBar::~CScrollBar() = default;

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, SBM_GETPOS, 0, 0));
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    return static_cast<int>(::SendMessageW(m_hWnd, SBM_SETPOS, static_cast<WPARAM>(nPos), bRedraw));
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    ::SendMessageW(m_hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos),
                   reinterpret_cast<LPARAM>(lpMaxPos));
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SendMessageW(m_hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos),
                   nMaxPos);
}

BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags)
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, SBM_ENABLE_ARROWS, nArrowFlags, 0));
}

CScrollBar* orvelle::afx::msg::ScrollBarOf(LPARAM lParam)
{
    return DYNAMIC_DOWNCAST(CScrollBar, CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
}
