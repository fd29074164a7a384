#include "platform/afx/ScrollBar.h"

#include "platform/afx/ControlCodes.h"
#include "platform/afx/MessageMap.h"
#include "platform/user/Message.h"

using namespace orvelle::afx;

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar::CScrollBar() = default;

CScrollBar::~CScrollBar() = default;

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"SCROLLBAR", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, kSbmGetPos, 0, 0));
}

int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw)
{
    return static_cast<int>(::SendMessageW(m_hWnd, kSbmSetPos, static_cast<WPARAM>(nPos), bRedraw));
}

void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const
{
    ::SendMessageW(m_hWnd, kSbmGetRange, reinterpret_cast<WPARAM>(lpMinPos),
                   reinterpret_cast<LPARAM>(lpMaxPos));
}

void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SendMessageW(m_hWnd, bRedraw ? kSbmSetRangeRedraw : kSbmSetRange, static_cast<WPARAM>(nMinPos),
                   nMaxPos);
}

BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags)
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, kSbmEnableArrows, nArrowFlags, 0));
}

CScrollBar* orvelle::afx::msg::ScrollBarOf(LPARAM lParam)
{
    return DYNAMIC_DOWNCAST(CScrollBar, CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
}
