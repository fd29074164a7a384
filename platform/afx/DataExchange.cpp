#include "platform/afx/DataExchange.h"

#include "platform/base/NotSupportedException.h"
#include "platform/base/UserException.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/User.h"
#include "platform/user/Window.h"
#include "platform/win/MessageBox.h"

#include <limits>
#include <optional>
#include <string>

namespace
{
const WCHAR kParseInt[] = u"Please enter an integer.";
const WCHAR kParseUInt[] = u"Please enter a positive integer.";

bool IsBlank(WCHAR ch)
{
    return ch == u' ' || ch == u'\t';
}

CString TextOf(HWND hWnd)
{
    CString str;
    const int nLength = ::GetWindowTextLengthW(hWnd);
    if (nLength > 0)
    {
        ::GetWindowTextW(hWnd, str.GetBufferSetLength(nLength), nLength + 1);
        str.ReleaseBuffer();
    }
    return str;
}

// A whole number between nMin and nMax, with blanks around it; a sign only when bSigned. As the framework
// reads it, a zero must be written with a 0 first ("-0" is refused). A number outside the range is refused
// too, where the framework would have kept the nearest value it could hold.
std::optional<long long> ParseWhole(const CString& strText, bool bSigned, long long nMin, long long nMax)
{
    std::u16string_view text = strText.GetView();
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
    {
        ++i;
    }
    const WCHAR chFirst = i < text.size() ? text[i] : 0;
    bool bNegative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
    {
        if (text[i] == u'-' && !bSigned)
        {
            return std::nullopt;
        }
        bNegative = text[i] == u'-';
        ++i;
    }
    const size_t nDigitsStart = i;
    unsigned long long nValue = 0;
    bool bTooLarge = false;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
    {
        if (nValue > (std::numeric_limits<unsigned long long>::max() - 9) / 10)
        {
            bTooLarge = true;
        }
        else
        {
            nValue = nValue * 10 + static_cast<unsigned>(text[i] - u'0');
        }
        ++i;
    }
    if (i == nDigitsStart || (nValue == 0 && chFirst != u'0'))
    {
        return std::nullopt;
    }
    while (i < text.size() && IsBlank(text[i]))
    {
        ++i;
    }
    if (i != text.size() || bTooLarge || nValue > static_cast<unsigned long long>(nMax) + (bNegative ? 1 : 0))
    {
        return std::nullopt;
    }
    const long long nSigned =
        bNegative ? -static_cast<long long>(nValue - 1) - 1 : static_cast<long long>(nValue);
    if (nSigned < nMin || nSigned > nMax)
    {
        return std::nullopt;
    }
    return nSigned;
}

template <class T> void ExchangeWhole(CDataExchange* pDX, int nIDC, T& value, LPCWSTR lpszPrompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        std::optional<long long> nValue =
            ParseWhole(TextOf(hWndCtrl), std::numeric_limits<T>::is_signed, std::numeric_limits<T>::min(),
                       static_cast<long long>(std::numeric_limits<T>::max()));
        if (!nValue)
        {
            AfxMessageBox(lpszPrompt, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        value = static_cast<T>(*nValue);
    }
    else
    {
        CString str;
        if constexpr (std::numeric_limits<T>::is_signed)
        {
            str.Format(u"%lld", static_cast<long long>(value));
        }
        else
        {
            str.Format(u"%llu", static_cast<unsigned long long>(value));
        }
        AfxSetWindowText(hWndCtrl, str);
    }
}
} // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr),
      m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!hWndCtrl)
    {
        AfxThrowNotSupportedException();
    }
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl))
    {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
        {
            ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

void AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew)
{
    const CString strNew(lpszNew);
    if (TextOf(hWndCtrl) != strNew)
    {
        ::SetWindowTextW(hWndCtrl, strNew);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = TextOf(hWndCtrl);
    }
    else
    {
        AfxSetWindowText(hWndCtrl, value);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeWhole(pDX, nIDC, value, kParseInt);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeWhole(pDX, nIDC, value, kParseUInt);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeWhole(pDX, nIDC, value, kParseInt);
}

void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value)
{
    ExchangeWhole(pDX, nIDC, value, kParseUInt);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = static_cast<int>(::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0));
    }
    else
    {
        if (value < 0 || value > 2)
        {
            value = 0;
        }
        ::SendMessageW(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = -1;
    }
    int nButton = 0;
    do
    {
        if (::SendMessageW(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        {
            if (pDX->m_bSaveAndValidate)
            {
                if (value == -1 && ::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0) != 0)
                {
                    value = nButton;
                }
            }
            else
            {
                ::SendMessageW(hWndCtrl, BM_SETCHECK, nButton == value, 0);
            }
            ++nButton;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl && !(::GetWindowLongPtrW(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        index = static_cast<int>(::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0));
    }
    else
    {
        ::SendMessageW(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = TextOf(hWndCtrl);
    }
    else if (::SendMessageW(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR)
    {
        // A drop-down list has no text of its own and ignores this.
        AfxSetWindowText(hWndCtrl, value);
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = TextOf(hWndCtrl);
        return;
    }
    const LRESULT nIndex = ::SendMessageW(hWndCtrl, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(value.GetString()));
    if (nIndex < 0)
    {
        AfxSetWindowText(hWndCtrl, value);
    }
    else
    {
        ::SendMessageW(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        index = static_cast<int>(::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0));
    }
    else
    {
        ::SendMessageW(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate)
    {
        ::SendMessageW(hWndCtrl, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(value.GetString()));
        return;
    }
    value.Empty();
    const LRESULT nIndex = ::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0);
    if (nIndex < 0)
    {
        return;
    }
    const LRESULT nLength = ::SendMessageW(hWndCtrl, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0);
    if (nLength > 0)
    {
        ::SendMessageW(hWndCtrl, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                       reinterpret_cast<LPARAM>(value.GetBufferSetLength(static_cast<int>(nLength))));
        value.ReleaseBuffer();
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
    {
        return;
    }
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
    {
        AfxThrowNotSupportedException();
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    {
        CString strPrompt;
        strPrompt.Format(u"Please enter an integer between %d and %d.", minVal, maxVal);
        AfxMessageBox(strPrompt, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    {
        CString strPrompt;
        strPrompt.Format(u"Please enter an integer between %u and %u.", minVal, maxVal);
        AfxMessageBox(strPrompt, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars)
    {
        CString strPrompt;
        strPrompt.Format(u"Please enter no more than %d characters.", nChars);
        AfxMessageBox(strPrompt, MB_ICONEXCLAMATION);
        pDX->Fail();
    }
    else if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl && pDX->m_bEditLastControl)
    {
        ::SendMessageW(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}
