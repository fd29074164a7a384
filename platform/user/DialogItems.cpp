// The helpers for a dialog's controls by ID, and MapDialogRect.
#include "platform/user/Dialog.h"
#include "platform/user/DialogStateQt.h"

#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/win/WinError.h"

#include <climits>
#include <string>

namespace
{
const UINT kBmGetCheck = 0x00F0;
const UINT kBmSetCheck = 0x00F1;

bool IsBlank(char16_t ch)
{
    return ch == u' ' || ch == u'\t';
}
} // namespace

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax)
{
    HWND hControl = GetDlgItem(hDlg, nIDDlgItem);
    if (!hControl)
    {
        if (lpString && cchMax > 0)
        {
            lpString[0] = 0;
        }
        return 0;
    }
    return static_cast<UINT>(
        SendMessageW(hControl, WM_GETTEXT, static_cast<WPARAM>(cchMax), reinterpret_cast<LPARAM>(lpString)));
}

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString)
{
    HWND hControl = GetDlgItem(hDlg, nIDDlgItem);
    return hControl ? SetWindowTextW(hControl, lpString) : FALSE;
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    if (lpTranslated)
    {
        *lpTranslated = FALSE;
    }
    HWND hControl = GetDlgItem(hDlg, nIDDlgItem);
    if (!hControl)
    {
        return 0;
    }
    const int nLength = GetWindowTextLengthW(hControl);
    std::u16string strText(static_cast<size_t>(std::max(nLength, 0)) + 1, u'\0');
    strText.resize(static_cast<size_t>(std::max(GetWindowTextW(hControl, strText.data(), nLength + 1), 0)));
    size_t i = 0;
    while (i < strText.size() && IsBlank(strText[i]))
    {
        ++i;
    }
    const bool bNegative = bSigned && i < strText.size() && strText[i] == u'-';
    i += bNegative ? 1 : 0;
    const size_t nDigitsStart = i;
    unsigned long long nValue = 0;
    const unsigned long long nLimit = !bSigned ? UINT_MAX : bNegative ? 1ull + INT_MAX : INT_MAX;
    while (i < strText.size() && strText[i] >= u'0' && strText[i] <= u'9')
    {
        nValue = nValue * 10 + static_cast<unsigned>(strText[i] - u'0');
        if (nValue > nLimit)
        {
            return 0;
        }
        ++i;
    }
    const size_t nDigitsEnd = i;
    while (i < strText.size() && IsBlank(strText[i]))
    {
        ++i;
    }
    if (nDigitsEnd == nDigitsStart || i != strText.size())
    {
        return 0;
    }
    if (lpTranslated)
    {
        *lpTranslated = TRUE;
    }
    return bNegative ? static_cast<UINT>(0u - static_cast<unsigned>(nValue)) : static_cast<UINT>(nValue);
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    const std::string strNumber =
        bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(static_cast<unsigned>(uValue));
    const std::u16string strText(strNumber.begin(), strNumber.end());
    return SetDlgItemTextW(hDlg, nIDDlgItem, strText.c_str());
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND hButton = GetDlgItem(hDlg, nIDButton);
    if (!hButton)
    {
        return FALSE;
    }
    SendMessageW(hButton, kBmSetCheck, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    HWND hButton = GetDlgItem(hDlg, nIDButton);
    return hButton ? static_cast<UINT>(SendMessageW(hButton, kBmGetCheck, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    if (!IsWindow(hDlg))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    for (HWND hChild = GetWindow(hDlg, GW_CHILD); hChild; hChild = GetWindow(hChild, GW_HWNDNEXT))
    {
        const int nId = GetDlgCtrlID(hChild);
        if (nId >= nIDFirstButton && nId <= nIDLastButton)
        {
            SendMessageW(hChild, kBmSetCheck, nId == nIDCheckButton ? 1 : 0, 0);
        }
    }
    return TRUE;
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    orvelle::user::CDialogState* pState = orvelle::user::DialogStateOf(hDlg);
    if (!pState || !lpRect)
    {
        SetLastError(pState ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    orvelle::user::DialogUnitsToPixels(pState->m_units, *lpRect);
    return TRUE;
}
