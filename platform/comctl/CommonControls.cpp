#include "platform/comctl/CommonControlsQt.h"

#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/VirtualKeys.h"

#include <algorithm>

namespace orvelle::comctl
{
LRESULT SendNotify(HWND hWndControl, NMHDR& header, UINT nCode)
{
    header.hwndFrom = hWndControl;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hWndControl));
    header.code = nCode;
    HWND hParent = GetParent(hWndControl);
    if (!hParent)
    {
        return 0;
    }
    return SendMessageW(hParent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT SendSimpleNotify(HWND hWndControl, UINT nCode)
{
    NMHDR header{};
    return SendNotify(hWndControl, header, nCode);
}

int CopyText(const std::u16string& strText, LPWSTR pszBuffer, int cchMax)
{
    if (!pszBuffer || cchMax <= 0)
    {
        return 0;
    }
    const int nCopy = std::min(static_cast<int>(strText.size()), cchMax - 1);
    std::copy_n(strText.data(), nCopy, pszBuffer);
    pszBuffer[nCopy] = 0;
    return nCopy;
}

std::u16string TextOf(LPCWSTR pszText)
{
    if (!pszText || pszText == LPSTR_TEXTCALLBACKW)
    {
        return {};
    }
    return std::u16string(pszText);
}

QColor ColorOf(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

UINT KeyFlags()
{
    UINT nFlags = 0;
    if (GetKeyState(VK_MENU) < 0)
    {
        nFlags |= LVKF_ALT;
    }
    if (GetKeyState(VK_CONTROL) < 0)
    {
        nFlags |= LVKF_CONTROL;
    }
    if (GetKeyState(VK_SHIFT) < 0)
    {
        nFlags |= LVKF_SHIFT;
    }
    return nFlags;
}
} // namespace orvelle::comctl

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce)
{
    return picce && picce->dwSize == sizeof(INITCOMMONCONTROLSEX);
}

void InitCommonControls()
{
}
