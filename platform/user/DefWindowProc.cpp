#include "platform/gdi/Painting.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/win/WinError.h"

#include <algorithm>
#include <cstring>

namespace orvelle::user
{
namespace
{
// The value DefWindowProc gives WM_NOTIFYFORMAT for a window that speaks UTF-16.
constexpr LRESULT kNotifyFormatUnicode = 2;

LRESULT CopyText(const std::u16string& strText, WPARAM wParam, LPARAM lParam)
{
    auto* pBuffer = reinterpret_cast<LPWSTR>(lParam);
    if (!pBuffer || wParam == 0)
    {
        return 0;
    }
    size_t nCount = std::min(strText.size(), static_cast<size_t>(wParam) - 1);
    std::memcpy(pBuffer, strText.data(), nCount * sizeof(WCHAR));
    pBuffer[nCount] = 0;
    return static_cast<LRESULT>(nCount);
}

void SetText(CWindowRecord& record, LPCWSTR lpszText)
{
    // A dialog template's ordinal text (0xFFFF and a resource number) is no text.
    if (!lpszText || lpszText[0] == 0xFFFF)
    {
        record.m_strText.clear();
    }
    else
    {
        record.m_strText = lpszText;
    }
    ApplyWindowTitle(record);
    if (record.m_pWidget)
    {
        record.m_pWidget->update();
    }
}

void CalcClientRect(CWindowRecord& record, RECT& rect)
{
    if (record.m_dwStyle & WS_MINIMIZE)
    {
        rect.right = rect.left;
        rect.bottom = rect.top;
        return;
    }
    RECT insets = NonClientInsets(record.m_dwStyle, record.m_dwExStyle, true);
    rect.left += insets.left;
    rect.top += insets.top;
    rect.right = std::max(rect.left, rect.right - insets.right);
    rect.bottom = std::max(rect.top, rect.bottom - insets.bottom);
}

LRESULT HitTest(CWindowRecord& record, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT rcWindow;
    GetWindowRect(record.m_hWnd, &rcWindow);
    if (pt.x < rcWindow.left || pt.x >= rcWindow.right || pt.y < rcWindow.top || pt.y >= rcWindow.bottom)
    {
        return HTNOWHERE;
    }
    POINT origin = ClientOriginOnScreen(record);
    RECT client = record.ClientRect();
    POINT local{pt.x - origin.x, pt.y - origin.y};
    if (local.x >= client.left && local.x < client.right && local.y >= client.top && local.y < client.bottom)
    {
        return HTCLIENT;
    }
    if ((record.m_dwStyle & WS_CAPTION) == WS_CAPTION && local.y < 0 && local.x >= 0 &&
        local.x < client.right)
    {
        return HTCAPTION;
    }
    if (record.m_dwStyle & WS_THICKFRAME)
    {
        bool bLeft = local.x < 0;
        bool bRight = local.x >= client.right;
        bool bTop = pt.y < rcWindow.top + GetSystemMetrics(SM_CYFRAME);
        bool bBottom = local.y >= client.bottom;
        if (bTop)
        {
            return bLeft ? HTTOPLEFT : bRight ? HTTOPRIGHT : HTTOP;
        }
        if (bBottom)
        {
            return bLeft ? HTBOTTOMLEFT : bRight ? HTBOTTOMRIGHT : HTBOTTOM;
        }
        return bLeft ? HTLEFT : HTRIGHT;
    }
    return HTBORDER;
}

LRESULT ControlColor(UINT nMsg, WPARAM wParam)
{
    auto hDC = reinterpret_cast<HDC>(wParam);
    int nBackground = (nMsg == WM_CTLCOLOREDIT || nMsg == WM_CTLCOLORLISTBOX) ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(hDC, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hDC, GetSysColor(nBackground));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(nBackground));
}

void SetRedraw(const WindowPtr& pRecord, bool bRedraw)
{
    CWindowRecord& record = *pRecord;
    if (bRedraw)
    {
        if (!record.m_bRedraw)
        {
            record.m_bRedraw = true;
            if (record.m_bWasVisibleBeforeRedrawOff)
            {
                record.m_dwStyle |= WS_VISIBLE;
            }
            if (record.m_pWidget)
            {
                record.m_pWidget->setUpdatesEnabled(true);
            }
        }
        return;
    }
    if (record.m_bRedraw)
    {
        // Windows takes WS_VISIBLE away without hiding the window, and brings it back with WM_SETREDRAW TRUE.
        record.m_bWasVisibleBeforeRedrawOff = (record.m_dwStyle & WS_VISIBLE) != 0;
        if (record.m_bWasVisibleBeforeRedrawOff)
        {
            ValidateRect(record.m_hWnd, nullptr);
        }
        record.m_dwStyle &= ~WS_VISIBLE;
        record.m_bRedraw = false;
        if (record.m_pWidget)
        {
            record.m_pWidget->setUpdatesEnabled(false);
        }
    }
}
} // namespace
} // namespace orvelle::user

using namespace orvelle::user;

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return 0;
    }
    CWindowRecord& record = *pRecord;
    switch (Msg)
    {
        case WM_NCCREATE:
        {
            auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
            if (pCreate && pCreate->lpszName && !IS_INTRESOURCE(pCreate->lpszName))
            {
                SetText(record, pCreate->lpszName);
            }
            return TRUE;
        }
        case WM_NCCALCSIZE:
            if (lParam)
            {
                RECT* pRect = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                     : reinterpret_cast<RECT*>(lParam);
                CalcClientRect(record, *pRect);
            }
            return 0;
        case WM_NCHITTEST: return HitTest(record, lParam);
        case WM_NCACTIVATE: return TRUE;
        case WM_GETTEXT: return CopyText(record.m_strText, wParam, lParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(record.m_strText.size());
        case WM_SETTEXT: SetText(record, reinterpret_cast<LPCWSTR>(lParam)); return TRUE;
        case WM_WINDOWPOSCHANGING:
        {
            auto* pPos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (pPos && !(pPos->flags & SWP_NOSIZE) &&
                ((record.m_dwStyle & WS_THICKFRAME) || !(record.m_dwStyle & (WS_POPUP | WS_CHILD))))
            {
                MINMAXINFO info = QueryMinMaxInfo(pRecord);
                pPos->cx = std::min<int>(pPos->cx, info.ptMaxTrackSize.x);
                pPos->cy = std::min<int>(pPos->cy, info.ptMaxTrackSize.y);
                if (!(record.m_dwStyle & WS_MINIMIZE))
                {
                    pPos->cx = std::max<int>(pPos->cx, info.ptMinTrackSize.x);
                    pPos->cy = std::max<int>(pPos->cy, info.ptMinTrackSize.y);
                }
            }
            return 0;
        }
        case WM_WINDOWPOSCHANGED:
        {
            auto* pPos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!pPos)
            {
                return 0;
            }
            if (!(pPos->flags & kSwpNoClientMove))
            {
                SendTo(pRecord, WM_MOVE, 0, MAKELPARAM(record.m_rcClient.left, record.m_rcClient.top));
            }
            if (!(pPos->flags & kSwpNoClientSize) || (pPos->flags & kSwpStateChanged))
            {
                if (record.m_dwStyle & WS_MINIMIZE)
                {
                    SendTo(pRecord, WM_SIZE, SIZE_MINIMIZED, 0);
                }
                else
                {
                    RECT client = record.ClientRect();
                    WPARAM wType = (record.m_dwStyle & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
                    SendTo(pRecord, WM_SIZE, wType, MAKELPARAM(client.right, client.bottom));
                }
            }
            return 0;
        }
        case WM_CLOSE: DestroyWindow(hWnd); return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0)
            {
                case SC_CLOSE: return SendTo(pRecord, WM_CLOSE, 0, 0);
                case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); return 0;
                case SC_MAXIMIZE: ShowWindow(hWnd, SW_MAXIMIZE); return 0;
                case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); return 0;
                default: return 0;
            }
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN))
            {
                if (WindowPtr pRoot = FindWindowRecord(GetAncestor(hWnd, GA_ROOT)))
                {
                    SendTo(pRoot, WM_SYSCOMMAND, SC_CLOSE, 0);
                }
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hWnd))
            {
                SetFocus(hWnd);
            }
            return 0;
        case WM_MOUSEACTIVATE:
            if (record.IsChild() && record.m_pParent)
            {
                if (LRESULT nResult = SendTo(FindWindowRecord(record.m_pParent->m_hWnd), Msg, wParam, lParam))
                {
                    return nResult;
                }
            }
            return LOWORD(lParam) == HTCAPTION ? MA_NOACTIVATE : MA_ACTIVATE;
        case WM_SETCURSOR:
            if (record.IsChild() && record.m_pParent &&
                SendTo(FindWindowRecord(record.m_pParent->m_hWnd), Msg, wParam, lParam))
            {
                return TRUE;
            }
            if (LOWORD(lParam) == HTCLIENT && record.m_pClass->m_hCursor)
            {
                SetCursor(record.m_pClass->m_hCursor);
                return TRUE;
            }
            return FALSE;
        case WM_CANCELMODE:
            if (GetCapture() == hWnd)
            {
                ReleaseCapture();
            }
            return 0;
        case WM_SETREDRAW: SetRedraw(pRecord, wParam != 0); return 0;
        case WM_PAINT:
        {
            PAINTSTRUCT ps;
            if (BeginPaint(hWnd, &ps))
            {
                EndPaint(hWnd, &ps);
            }
            return 0;
        }
        case WM_ERASEBKGND:
        {
            HBRUSH hBrush = record.m_pClass->m_hbrBackground;
            if (!hBrush || !wParam)
            {
                return 0;
            }
            RECT client = record.ClientRect();
            FillRect(reinterpret_cast<HDC>(wParam), &client, hBrush);
            return 1;
        }
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: return ControlColor(Msg, wParam);
        case WM_RBUTTONUP:
        {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hWnd, &pt);
            SendTo(pRecord, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(pt.x, pt.y));
            return 0;
        }
        case WM_CONTEXTMENU:
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL:
        case WM_HELP:
            if (record.IsChild() && record.m_pParent)
            {
                return SendTo(FindWindowRecord(record.m_pParent->m_hWnd), Msg, wParam, lParam);
            }
            return 0;
        case WM_NOTIFYFORMAT: return kNotifyFormatUnicode;
        case WM_QUERYOPEN:
        case WM_QUERYENDSESSION: return TRUE;
        default: return 0;
    }
}
