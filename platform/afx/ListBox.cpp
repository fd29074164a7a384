#include "platform/afx/ListBox.h"

#include "platform/user/Message.h"
#include "platform/user/User.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace
{
int Int(LRESULT lResult)
{
    return static_cast<int>(lResult);
}
} // namespace

CListBox::CListBox() = default;

CListBox::~CListBox() = default;

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const
{
    return Int(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0));
}

int CListBox::GetCurSel() const
{
    return Int(::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0));
}

int CListBox::SetCurSel(int nSelect)
{
    return Int(::SendMessageW(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

int CListBox::GetSel(int nIndex) const
{
    return Int(::SendMessageW(m_hWnd, LB_GETSEL, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    return Int(::SendMessageW(m_hWnd, LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex));
}

int CListBox::GetSelCount() const
{
    return Int(::SendMessageW(m_hWnd, LB_GETSELCOUNT, 0, 0));
}

int CListBox::GetTopIndex() const
{
    return Int(::SendMessageW(m_hWnd, LB_GETTOPINDEX, 0, 0));
}

int CListBox::SetTopIndex(int nIndex)
{
    return Int(::SendMessageW(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::GetCaretIndex() const
{
    return Int(::SendMessageW(m_hWnd, LB_GETCARETINDEX, 0, 0));
}

int CListBox::SetCaretIndex(int nIndex, BOOL bScroll)
{
    return Int(::SendMessageW(m_hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), MAKELONG(bScroll, 0)));
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    return static_cast<DWORD_PTR>(::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return Int(
        ::SendMessageW(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

void* CListBox::GetItemDataPtr(int nIndex) const
{
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CListBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const
{
    return Int(::SendMessageW(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nIndex),
                              reinterpret_cast<LPARAM>(lpRect)));
}

int CListBox::GetItemHeight(int nIndex) const
{
    return Int(::SendMessageW(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return Int(
        ::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), MAKELONG(cyItemHeight, 0)));
}

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const
{
    return Int(::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                              reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    const int nLength = GetTextLen(nIndex);
    if (nLength <= 0)
    {
        rString.Empty();
        return;
    }
    const int nCopied = GetText(nIndex, rString.GetBufferSetLength(nLength));
    rString.ReleaseBuffer(nCopied < 0 ? 0 : nCopied);
}

int CListBox::GetTextLen(int nIndex) const
{
    return Int(::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
}

int CListBox::AddString(LPCTSTR lpszItem)
{
    return Int(::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
}

int CListBox::DeleteString(UINT nIndex)
{
    return Int(::SendMessageW(m_hWnd, LB_DELETESTRING, nIndex, 0));
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    return Int(::SendMessageW(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nIndex),
                              reinterpret_cast<LPARAM>(lpszItem)));
}

void CListBox::ResetContent()
{
    ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0);
}

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    return Int(::SendMessageW(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter),
                              reinterpret_cast<LPARAM>(lpszItem)));
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return Int(::SendMessageW(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart),
                              reinterpret_cast<LPARAM>(lpszFind)));
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    return Int(::SendMessageW(m_hWnd, LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter),
                              reinterpret_cast<LPARAM>(lpszItem)));
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CListBox::CompareItem(LPCOMPAREITEMSTRUCT)
{
    return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = TRUE;
    switch (message)
    {
        case WM_DRAWITEM: DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break;
        case WM_MEASUREITEM: MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break;
        case WM_COMPAREITEM: lResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)); break;
        case WM_DELETEITEM: DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); break;
        default: return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult)
    {
        *pResult = lResult;
    }
    return TRUE;
}
