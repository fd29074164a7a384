#include "platform/afx/Edit.h"

#include "platform/afx/ControlCodes.h"
#include "platform/user/Message.h"

using namespace orvelle::afx;

IMPLEMENT_DYNAMIC(CEdit, CWnd)

CEdit::CEdit() = default;

CEdit::~CEdit() = default;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(u"EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

DWORD CEdit::GetSel() const
{
    return static_cast<DWORD>(::SendMessageW(m_hWnd, kEmGetSel, 0, 0));
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    DWORD dwStart = 0;
    DWORD dwEnd = 0;
    ::SendMessageW(m_hWnd, kEmGetSel, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    nStartChar = static_cast<int>(dwStart);
    nEndChar = static_cast<int>(dwEnd);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    ::SendMessageW(m_hWnd, kEmSetSel, static_cast<WPARAM>(nStartChar), nEndChar);
    if (!bNoScroll)
    {
        ::SendMessageW(m_hWnd, kEmScrollCaret, 0, 0);
    }
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo)
{
    ::SendMessageW(m_hWnd, kEmReplaceSel, static_cast<WPARAM>(bCanUndo),
                   reinterpret_cast<LPARAM>(lpszNewText));
}

void CEdit::LimitText(int nChars)
{
    ::SendMessageW(m_hWnd, kEmLimitText, static_cast<WPARAM>(nChars), 0);
}

void CEdit::SetLimitText(UINT nMax)
{
    ::SendMessageW(m_hWnd, kEmLimitText, nMax, 0);
}

UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(::SendMessageW(m_hWnd, kEmGetLimitText, 0, 0));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly)
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, kEmSetReadOnly, static_cast<WPARAM>(bReadOnly), 0));
}

TCHAR CEdit::GetPasswordChar() const
{
    return static_cast<TCHAR>(::SendMessageW(m_hWnd, kEmGetPasswordChar, 0, 0));
}

void CEdit::SetPasswordChar(TCHAR ch)
{
    ::SendMessageW(m_hWnd, kEmSetPasswordChar, ch, 0);
}

BOOL CEdit::SetCueBanner(LPCWSTR lpszText, BOOL fDrawIfFocused)
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, kEmSetCueBanner, static_cast<WPARAM>(fDrawIfFocused),
                                            reinterpret_cast<LPARAM>(lpszText)));
}

BOOL CEdit::GetCueBanner(LPWSTR lpszText, int cchText) const
{
    return static_cast<BOOL>(
        ::SendMessageW(m_hWnd, kEmGetCueBanner, reinterpret_cast<WPARAM>(lpszText), cchText));
}

BOOL CEdit::GetModify() const
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, kEmGetModify, 0, 0));
}

void CEdit::SetModify(BOOL bModified)
{
    ::SendMessageW(m_hWnd, kEmSetModify, static_cast<WPARAM>(bModified), 0);
}

int CEdit::GetLineCount() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, kEmGetLineCount, 0, 0));
}

void CEdit::GetRect(LPRECT lpRect) const
{
    ::SendMessageW(m_hWnd, kEmGetRect, 0, reinterpret_cast<LPARAM>(lpRect));
}

BOOL CEdit::CanUndo() const
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, kEmCanUndo, 0, 0));
}

BOOL CEdit::Undo()
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, kEmUndo, 0, 0));
}

void CEdit::EmptyUndoBuffer()
{
    ::SendMessageW(m_hWnd, kEmEmptyUndoBuffer, 0, 0);
}

void CEdit::Clear()
{
    ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
}

void CEdit::Copy()
{
    ::SendMessageW(m_hWnd, WM_COPY, 0, 0);
}

void CEdit::Cut()
{
    ::SendMessageW(m_hWnd, WM_CUT, 0, 0);
}

void CEdit::Paste()
{
    ::SendMessageW(m_hWnd, WM_PASTE, 0, 0);
}
