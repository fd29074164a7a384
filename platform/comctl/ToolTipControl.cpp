// The tooltip control ("tooltips_class32"): one window procedure over a plain top-level widget that paints
// the tip through a device context. Where the pointer is comes from the mouse messages relayed to it (or seen
// by subclassing the tools' windows); three timers do the rest, as in Windows' control: one waits before
// showing, one ends the tip after a while, one watches for the pointer leaving the tool while the tip is
// shown.
#include "platform/comctl/CommCtrl.h"
#include "platform/user/User.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/ControlSupportQt.h"
#include "platform/user/WindowClassQt.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace orvelle::comctl
{
namespace
{
using orvelle::user::CControlState;
using orvelle::user::ControlState;
using orvelle::user::CWindowRecord;

constexpr UINT_PTR kTimerShow = 1;
constexpr UINT_PTR kTimerPop = 2;
constexpr UINT_PTR kTimerLeave = 3;
// From the window's edge to the text: the frame and the space inside it.
constexpr int kFrame = 1;
constexpr int kTextMargin = 2;
// The tip stands this far below the pointer (the height of the arrow cursor).
constexpr int kBelowPointer = 20;

enum class TextKind
{
    None,
    Own,
    Callback,
    Resource,
};

struct Tool
{
    UINT uFlags = 0;
    HWND hWnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect{};
    HINSTANCE hInstance = nullptr;
    TextKind textKind = TextKind::None;
    std::u16string strText;
    LPARAM lParam = 0;
    // The window subclassed for this tool (TTF_SUBCLASS when it was added).
    HWND hSubclassed = nullptr;
};

class CToolTipState : public CControlState
{
public:
    HWND m_hSelf = nullptr;
    std::vector<Tool> m_tools;
    bool m_bActive = true;
    int m_nTool = -1;    // the tool under the pointer at the last relayed move or check
    int m_nCurrent = -1; // the tool whose tip is shown
    int m_nTrack = -1;   // the tool TTM_TRACKACTIVATE shows
    bool m_bTrackActive = false;
    POINT m_ptTrack{};
    int m_nInitial = 0;
    int m_nReshow = 0;
    int m_nAutoPop = 0;
    int m_nMaxWidth = -1;
    RECT m_rcMargin{};
    bool m_bOwnColours = false;
    COLORREF m_crBack = 0;
    COLORREF m_crText = 0;
    HFONT m_hStatusFont = nullptr; // ours, from the non-client metrics
    HFONT m_hFont = nullptr;       // the one in use (WM_SETFONT may give another)
    std::u16string m_strShown;

    ~CToolTipState() override
    {
        if (m_hStatusFont)
        {
            DeleteObject(m_hStatusFont);
        }
    }
};

CToolTipState* State(HWND hWnd)
{
    return ControlState<CToolTipState>(hWnd);
}

bool IsCallback(LPCWSTR lpszText)
{
    return lpszText == LPSTR_TEXTCALLBACKW;
}

bool Contains(const RECT& rect, POINT pt)
{
    return pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom;
}

// The tool a TTTOOLINFOW names: a rectangle tool by its window and ID first, then a window tool by its ID.
int FindTool(const CToolTipState& state, const TTTOOLINFOW& info)
{
    for (size_t i = 0; i < state.m_tools.size(); ++i)
    {
        const Tool& tool = state.m_tools[i];
        if (!(tool.uFlags & TTF_IDISHWND) && tool.hWnd == info.hwnd && tool.uId == info.uId)
        {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < state.m_tools.size(); ++i)
    {
        const Tool& tool = state.m_tools[i];
        if ((tool.uFlags & TTF_IDISHWND) && tool.uId == info.uId)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The tool at a point of a window's client area: the first rectangle that holds it, else the window itself.
int ToolAt(const CToolTipState& state, HWND hWnd, POINT pt)
{
    for (size_t i = 0; i < state.m_tools.size(); ++i)
    {
        const Tool& tool = state.m_tools[i];
        if (!(tool.uFlags & TTF_IDISHWND) && tool.hWnd == hWnd && Contains(tool.rect, pt))
        {
            return static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < state.m_tools.size(); ++i)
    {
        const Tool& tool = state.m_tools[i];
        if ((tool.uFlags & TTF_IDISHWND) && reinterpret_cast<HWND>(tool.uId) == hWnd)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SetToolText(Tool& tool, LPCWSTR lpszText, HINSTANCE hInstance)
{
    tool.strText.clear();
    if (!lpszText)
    {
        tool.textKind = TextKind::None;
    }
    else if (IsCallback(lpszText))
    {
        tool.textKind = TextKind::Callback;
    }
    else if (IS_INTRESOURCE(lpszText))
    {
        tool.textKind = TextKind::Resource;
        tool.hInstance = hInstance;
        tool.strText.assign(1, static_cast<char16_t>(LOWORD(reinterpret_cast<ULONG_PTR>(lpszText))));
    }
    else
    {
        tool.textKind = TextKind::Own;
        tool.strText = lpszText;
    }
}

// The text the tool shows now: its own, or what its window answers to TTN_GETDISPINFOW.
std::u16string TipText(HWND hWnd, int nTool)
{
    CToolTipState* pState = State(hWnd);
    if (!pState || nTool < 0 || nTool >= static_cast<int>(pState->m_tools.size()))
    {
        return {};
    }
    Tool tool = pState->m_tools[static_cast<size_t>(nTool)];
    std::u16string strText;
    if (tool.textKind == TextKind::Own)
    {
        strText = tool.strText;
    }
    else if (tool.textKind == TextKind::Callback)
    {
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = hWnd;
        info.hdr.idFrom = tool.uId;
        info.hdr.code = TTN_GETDISPINFOW;
        info.lpszText = info.szText;
        info.uFlags = tool.uFlags;
        info.lParam = tool.lParam;
        SendMessageW(tool.hWnd, WM_NOTIFY, tool.uId, reinterpret_cast<LPARAM>(&info));
        if (info.lpszText && !IS_INTRESOURCE(info.lpszText) && !IsCallback(info.lpszText))
        {
            const WCHAR* pszEnd = info.lpszText;
            while (*pszEnd && pszEnd - info.lpszText < INFOTIPSIZE - 1)
            {
                ++pszEnd;
            }
            strText.assign(info.lpszText, static_cast<size_t>(pszEnd - info.lpszText));
            pState = State(hWnd);
            if (pState && (info.uFlags & TTF_DI_SETITEM) && nTool < static_cast<int>(pState->m_tools.size()))
            {
                pState->m_tools[static_cast<size_t>(nTool)].textKind = TextKind::Own;
                pState->m_tools[static_cast<size_t>(nTool)].strText = strText;
            }
        }
    }
    // A text from a string resource would need the module's string table, which the platform does not read:
    // such a tool shows nothing.
    pState = State(hWnd);
    if (pState && !(GetWindowLongW(hWnd, GWL_STYLE) & TTS_NOPREFIX))
    {
        // Without TTS_NOPREFIX a tab ends what the tip shows (the rest is for a menu's accelerator text).
        size_t nTab = strText.find(u'\t');
        if (nTab != std::u16string::npos)
        {
            strText.erase(nTab);
        }
    }
    return strText;
}

UINT TextFormat(const CToolTipState& state)
{
    UINT nFormat = DT_EXTERNALLEADING;
    if (state.m_nMaxWidth >= 0)
    {
        nFormat |= DT_WORDBREAK;
    }
    if (GetWindowLongW(state.m_hSelf, GWL_STYLE) & TTS_NOPREFIX)
    {
        nFormat |= DT_NOPREFIX;
    }
    return nFormat;
}

SIZE TipSize(const CToolTipState& state)
{
    HDC hDC = GetDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, state.m_hFont);
    RECT rect{0, 0, std::max(state.m_nMaxWidth, 0), 0};
    DrawTextW(hDC, state.m_strShown.c_str(), -1, &rect, TextFormat(state) | DT_CALCRECT);
    SelectObject(hDC, hOld);
    ReleaseDC(nullptr, hDC);
    const int nEdge = kFrame + kTextMargin;
    return {rect.right - rect.left + 2 * nEdge + state.m_rcMargin.left + state.m_rcMargin.right,
            rect.bottom - rect.top + 2 * nEdge + state.m_rcMargin.top + state.m_rcMargin.bottom};
}

RECT ToolScreenRect(const Tool& tool)
{
    RECT rect = tool.rect;
    if (tool.uFlags & TTF_IDISHWND)
    {
        GetWindowRect(reinterpret_cast<HWND>(tool.uId), &rect);
    }
    else
    {
        MapWindowPoints(tool.hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    }
    return rect;
}

// Where the tip goes: below the pointer, centred under the tool (TTF_CENTERTIP), or at the tracking point;
// kept on the screen, above the tool when there is no room below.
POINT TipPlace(const CToolTipState& state, const Tool& tool, SIZE size, bool bTrack)
{
    POINT pt{};
    RECT rcTool = ToolScreenRect(tool);
    if (bTrack)
    {
        pt = state.m_ptTrack;
        if (tool.uFlags & TTF_CENTERTIP)
        {
            pt.x -= size.cx / 2;
            pt.y -= size.cy / 2;
        }
        if (!(tool.uFlags & TTF_ABSOLUTE) && pt.x + size.cx > rcTool.left && pt.x < rcTool.right &&
            pt.y + size.cy > rcTool.top && pt.y < rcTool.bottom)
        {
            pt.x = rcTool.right;
        }
    }
    else if (tool.uFlags & TTF_CENTERTIP)
    {
        pt = {(rcTool.left + rcTool.right - size.cx) / 2, rcTool.bottom + 2};
    }
    else
    {
        GetCursorPos(&pt);
        pt.y += kBelowPointer;
    }
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    if (pt.x + size.cx > cxScreen)
    {
        pt.x = cxScreen - size.cx;
    }
    pt.x = std::max<LONG>(pt.x, 0);
    if (pt.y + size.cy > cyScreen)
    {
        pt.y = bTrack ? cyScreen - size.cy : rcTool.top - 2 - size.cy;
    }
    return pt;
}

void Notify(HWND hWnd, const Tool& tool, UINT nCode)
{
    NMHDR header{hWnd, tool.uId, nCode};
    SendMessageW(tool.hWnd, WM_NOTIFY, tool.uId, reinterpret_cast<LPARAM>(&header));
}

void Show(HWND hWnd, int nTool, bool bTrack)
{
    std::u16string strText = TipText(hWnd, nTool);
    CToolTipState* pState = State(hWnd);
    if (!pState || strText.empty() || nTool >= static_cast<int>(pState->m_tools.size()))
    {
        return;
    }
    if (!bTrack)
    {
        pState->m_nCurrent = nTool;
    }
    pState->m_strShown = strText;
    Tool tool = pState->m_tools[static_cast<size_t>(nTool)];
    SIZE size = TipSize(*pState);
    POINT pt = TipPlace(*pState, tool, size, bTrack);
    SetWindowPos(hWnd, nullptr, pt.x, pt.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The tool's window may move the tip itself here.
    Notify(hWnd, tool, TTN_SHOW);
    if (!IsWindow(hWnd))
    {
        return;
    }
    SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    InvalidateRect(hWnd, nullptr, TRUE);
    if (!bTrack)
    {
        pState = State(hWnd);
        SetTimer(hWnd, kTimerPop, static_cast<UINT>(std::max(pState->m_nAutoPop, 0)), nullptr);
        SetTimer(hWnd, kTimerLeave, static_cast<UINT>(std::max(pState->m_nReshow, 0)), nullptr);
    }
}

void Hide(HWND hWnd)
{
    CToolTipState* pState = State(hWnd);
    if (!pState || pState->m_nCurrent < 0)
    {
        return;
    }
    KillTimer(hWnd, kTimerPop);
    Tool tool = pState->m_tools[static_cast<size_t>(pState->m_nCurrent)];
    pState->m_nCurrent = -1;
    Notify(hWnd, tool, TTN_POP);
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | SWP_NOACTIVATE);
}

void HideTrack(HWND hWnd)
{
    CToolTipState* pState = State(hWnd);
    if (!pState || !pState->m_bTrackActive)
    {
        return;
    }
    pState->m_bTrackActive = false;
    if (pState->m_nTrack >= 0)
    {
        Notify(hWnd, pState->m_tools[static_cast<size_t>(pState->m_nTrack)], TTN_POP);
    }
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | SWP_NOACTIVATE);
}

bool IsInActiveWindow(HWND hWnd)
{
    HWND hActive = GetActiveWindow();
    return hActive && (hActive == hWnd || IsChild(hActive, hWnd));
}

// The tool under the pointer now; without TTS_ALWAYSTIP only tools in the active window count for showing.
int ToolUnderPointer(HWND hWnd, bool bForShowing)
{
    CToolTipState* pState = State(hWnd);
    POINT pt{};
    GetCursorPos(&pt);
    auto hUnder =
        reinterpret_cast<HWND>(SendMessageW(hWnd, TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&pt)));
    if (!pState || !hUnder)
    {
        return -1;
    }
    ScreenToClient(hUnder, &pt);
    int nTool = ToolAt(*pState, hUnder, pt);
    if (nTool >= 0 && bForShowing && !(GetWindowLongW(hWnd, GWL_STYLE) & TTS_ALWAYSTIP))
    {
        const Tool& tool = pState->m_tools[static_cast<size_t>(nTool)];
        if (!IsInActiveWindow((tool.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.uId) : tool.hWnd))
        {
            return -1;
        }
    }
    return nTool;
}

LRESULT OnRelayEvent(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
    if (!pState || !pMsg)
    {
        return 0;
    }
    switch (pMsg->message)
    {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: Hide(hWnd); break;
        case WM_MOUSEMOVE:
        {
            const int nOld = pState->m_nTool;
            pState->m_nTool =
                ToolAt(*pState, pMsg->hwnd, {GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)});
            const int nNew = pState->m_nTool;
            if (nNew != nOld)
            {
                if (nOld >= 0)
                {
                    // Out of the tool, or into another: the tip goes, and the other one's comes sooner.
                    Hide(hWnd);
                    KillTimer(hWnd, kTimerLeave);
                }
                pState = State(hWnd);
                if (pState && nNew >= 0 && pState->m_bActive)
                {
                    SetTimer(hWnd, kTimerShow,
                             static_cast<UINT>(nOld >= 0 ? pState->m_nReshow : pState->m_nInitial), nullptr);
                }
                else
                {
                    KillTimer(hWnd, kTimerShow);
                }
            }
            else if (pState->m_nCurrent >= 0)
            {
                SetTimer(hWnd, kTimerPop, static_cast<UINT>(std::max(pState->m_nAutoPop, 0)), nullptr);
            }
            else if (nNew >= 0 && pState->m_bActive)
            {
                // The pointer still moves: the tip waits until it rests.
                SetTimer(hWnd, kTimerShow, static_cast<UINT>(pState->m_nInitial), nullptr);
            }
            break;
        }
        default: break;
    }
    return 0;
}

LRESULT OnTimer(HWND hWnd, WPARAM nTimer)
{
    CToolTipState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    if (nTimer == kTimerShow)
    {
        KillTimer(hWnd, kTimerShow);
        const int nWas = pState->m_nTool;
        const int nNow = ToolUnderPointer(hWnd, true);
        pState->m_nTool = nNow;
        if (nNow >= 0 && nNow == nWas)
        {
            Show(hWnd, nNow, false);
        }
    }
    else if (nTimer == kTimerPop)
    {
        KillTimer(hWnd, kTimerPop);
        Hide(hWnd);
    }
    else if (nTimer == kTimerLeave)
    {
        const int nWas = pState->m_nTool;
        const int nNow = ToolUnderPointer(hWnd, false);
        pState->m_nTool = nNow;
        if (nNow != nWas)
        {
            Hide(hWnd);
            KillTimer(hWnd, kTimerLeave);
            pState = State(hWnd);
            if (pState && nNow >= 0 && pState->m_bActive)
            {
                SetTimer(hWnd, kTimerShow, static_cast<UINT>(pState->m_nReshow), nullptr);
            }
        }
    }
    return 0;
}

// The tool's window, subclassed for TTF_SUBCLASS, gives its mouse messages to the tooltip itself.
LRESULT CALLBACK ToolWindowSubclassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR dwRef)
{
    switch (nMsg)
    {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        {
            DWORD dwPos = GetMessagePos();
            MSG msg{hWnd,
                    nMsg,
                    wParam,
                    lParam,
                    static_cast<DWORD>(GetMessageTime()),
                    {GET_X_LPARAM(dwPos), GET_Y_LPARAM(dwPos)}};
            SendMessageW(reinterpret_cast<HWND>(dwRef), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
            break;
        }
        default: break;
    }
    return DefSubclassProc(hWnd, nMsg, wParam, lParam);
}

// Takes the subclass off a window once no tool of this tooltip needs it.
void ReleaseSubclass(HWND hWnd, const CToolTipState& state, HWND hSubclassed)
{
    if (!hSubclassed)
    {
        return;
    }
    for (const Tool& tool : state.m_tools)
    {
        if (tool.hSubclassed == hSubclassed)
        {
            return;
        }
    }
    RemoveWindowSubclass(hSubclassed, ToolWindowSubclassProc, reinterpret_cast<UINT_PTR>(hWnd));
}

bool SizeAccepted(const TTTOOLINFOW* pInfo)
{
    return pInfo && pInfo->cbSize <= TTTOOLINFOW_V3_SIZE;
}

LRESULT OnAddTool(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    const auto* pInfo = reinterpret_cast<const TTTOOLINFOW*>(lParam);
    if (!pState || !SizeAccepted(pInfo))
    {
        return FALSE;
    }
    Tool tool;
    tool.uFlags = pInfo->uFlags;
    tool.hWnd = pInfo->hwnd;
    tool.uId = pInfo->uId;
    tool.rect = pInfo->rect;
    tool.hInstance = pInfo->hinst;
    if (pInfo->cbSize >= TTTOOLINFOW_V1_SIZE)
    {
        SetToolText(tool, pInfo->lpszText, pInfo->hinst);
    }
    if (pInfo->cbSize >= TTTOOLINFOW_V2_SIZE)
    {
        tool.lParam = pInfo->lParam;
    }
    if (tool.uFlags & TTF_SUBCLASS)
    {
        HWND hTarget = (tool.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.uId) : tool.hWnd;
        if (SetWindowSubclass(hTarget, ToolWindowSubclassProc, reinterpret_cast<UINT_PTR>(hWnd),
                              reinterpret_cast<DWORD_PTR>(hWnd)))
        {
            tool.hSubclassed = hTarget;
        }
    }
    HWND hToolWindow = tool.hWnd;
    pState->m_tools.push_back(std::move(tool));
    if (IsWindow(hToolWindow))
    {
        SendMessageW(hToolWindow, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(hWnd), NF_QUERY);
    }
    return TRUE;
}

// The indexes of the tools after one is taken out.
void Renumber(int& nIndex, int nRemoved)
{
    if (nIndex == nRemoved)
    {
        nIndex = -1;
    }
    else if (nIndex > nRemoved)
    {
        --nIndex;
    }
}

LRESULT OnDelTool(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    const auto* pInfo = reinterpret_cast<const TTTOOLINFOW*>(lParam);
    if (!pState || !pInfo || (pInfo->cbSize > TTTOOLINFOW_V2_SIZE && pInfo->cbSize != TTTOOLINFOW_V3_SIZE))
    {
        return 0;
    }
    int nTool = FindTool(*pState, *pInfo);
    if (nTool < 0)
    {
        return 0;
    }
    if (pState->m_nCurrent == nTool)
    {
        Hide(hWnd);
    }
    if (pState->m_bTrackActive && pState->m_nTrack == nTool)
    {
        HideTrack(hWnd);
    }
    pState = State(hWnd);
    nTool = pState ? FindTool(*pState, *pInfo) : -1;
    if (nTool < 0)
    {
        return 0;
    }
    HWND hSubclassed = pState->m_tools[static_cast<size_t>(nTool)].hSubclassed;
    pState->m_tools.erase(pState->m_tools.begin() + nTool);
    ReleaseSubclass(hWnd, *pState, hSubclassed);
    Renumber(pState->m_nTool, nTool);
    Renumber(pState->m_nCurrent, nTool);
    Renumber(pState->m_nTrack, nTool);
    return 0;
}

void CopyToolInfo(const Tool& tool, TTTOOLINFOW& info, size_t nTextChars)
{
    info.uFlags = tool.uFlags;
    info.hwnd = tool.hWnd;
    info.uId = tool.uId;
    info.rect = tool.rect;
    info.hinst = tool.hInstance;
    if (info.lpszText)
    {
        switch (tool.textKind)
        {
            case TextKind::None: info.lpszText = nullptr; break;
            case TextKind::Callback: info.lpszText = LPSTR_TEXTCALLBACKW; break;
            case TextKind::Resource:
                info.lpszText = MAKEINTRESOURCEW(tool.strText.empty() ? 0 : tool.strText[0]);
                break;
            case TextKind::Own:
            {
                size_t nCopied = std::min(tool.strText.size(), nTextChars - 1);
                std::copy_n(tool.strText.begin(), nCopied, info.lpszText);
                info.lpszText[nCopied] = 0;
                break;
            }
        }
    }
    if (info.cbSize >= TTTOOLINFOW_V2_SIZE)
    {
        info.lParam = tool.lParam;
    }
}

LRESULT OnGetToolInfo(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    auto* pInfo = reinterpret_cast<TTTOOLINFOW*>(lParam);
    if (!pState || !pInfo || pInfo->cbSize < TTTOOLINFOW_V1_SIZE)
    {
        return FALSE;
    }
    int nTool = FindTool(*pState, *pInfo);
    if (nTool < 0)
    {
        return FALSE;
    }
    HWND hAsked = pInfo->hwnd;
    CopyToolInfo(pState->m_tools[static_cast<size_t>(nTool)], *pInfo, INFOTIPSIZE);
    pInfo->hwnd = hAsked;
    return TRUE;
}

LRESULT OnSetToolInfo(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    const auto* pInfo = reinterpret_cast<const TTTOOLINFOW*>(lParam);
    if (!pState || !pInfo || pInfo->cbSize < TTTOOLINFOW_V1_SIZE)
    {
        return 0;
    }
    int nTool = FindTool(*pState, *pInfo);
    if (nTool < 0)
    {
        return 0;
    }
    // As on Windows, a changed TTF_SUBCLASS does not subclass or release the window now.
    Tool& tool = pState->m_tools[static_cast<size_t>(nTool)];
    tool.uFlags = pInfo->uFlags;
    tool.rect = pInfo->rect;
    tool.hInstance = pInfo->hinst;
    SetToolText(tool, pInfo->lpszText, pInfo->hinst);
    if (pInfo->cbSize >= TTTOOLINFOW_V2_SIZE)
    {
        tool.lParam = pInfo->lParam;
    }
    return 0;
}

// A shown tip takes its tool's new text at once, keeping its place.
void RefreshShown(HWND hWnd, int nTool)
{
    CToolTipState* pState = State(hWnd);
    if (!pState || (pState->m_nCurrent != nTool && !(pState->m_bTrackActive && pState->m_nTrack == nTool)))
    {
        return;
    }
    std::u16string strText = TipText(hWnd, nTool);
    pState = State(hWnd);
    if (!pState)
    {
        return;
    }
    if (strText.empty())
    {
        if (pState->m_nCurrent == nTool)
        {
            Hide(hWnd);
        }
        else
        {
            HideTrack(hWnd);
        }
        return;
    }
    pState->m_strShown = strText;
    SIZE size = TipSize(*pState);
    SetWindowPos(hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    InvalidateRect(hWnd, nullptr, TRUE);
}

LRESULT OnUpdateTipText(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    const auto* pInfo = reinterpret_cast<const TTTOOLINFOW*>(lParam);
    if (!pState || !pInfo || pInfo->cbSize < TTTOOLINFOW_V1_SIZE)
    {
        return 0;
    }
    int nTool = FindTool(*pState, *pInfo);
    if (nTool < 0)
    {
        return 0;
    }
    SetToolText(pState->m_tools[static_cast<size_t>(nTool)], pInfo->lpszText, pInfo->hinst);
    RefreshShown(hWnd, nTool);
    return 0;
}

LRESULT OnNewToolRect(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    const auto* pInfo = reinterpret_cast<const TTTOOLINFOW*>(lParam);
    if (!pState || !pInfo || pInfo->cbSize < TTTOOLINFOW_V1_SIZE)
    {
        return 0;
    }
    int nTool = FindTool(*pState, *pInfo);
    if (nTool >= 0)
    {
        pState->m_tools[static_cast<size_t>(nTool)].rect = pInfo->rect;
    }
    return 0;
}

LRESULT OnGetText(HWND hWnd, WPARAM nChars, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    auto* pInfo = reinterpret_cast<TTTOOLINFOW*>(lParam);
    if (!pState || !pInfo || pInfo->cbSize < TTTOOLINFOW_V1_SIZE || !pInfo->lpszText)
    {
        return 0;
    }
    int nTool = FindTool(*pState, *pInfo);
    if (nTool < 0 || pState->m_tools[static_cast<size_t>(nTool)].textKind == TextKind::None)
    {
        return 0;
    }
    std::u16string strText = TipText(hWnd, nTool);
    // The buffer's size in characters, or (the older form, wParam 0) INFOTIPSIZE.
    size_t nLimit = nChars ? nChars : INFOTIPSIZE;
    size_t nCopied = std::min(strText.size(), nLimit - 1);
    std::copy_n(strText.begin(), nCopied, pInfo->lpszText);
    pInfo->lpszText[nCopied] = 0;
    return 0;
}

LRESULT OnEnumTools(HWND hWnd, WPARAM nIndex, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    auto* pInfo = reinterpret_cast<TTTOOLINFOW*>(lParam);
    if (!pState || !pInfo || pInfo->cbSize < TTTOOLINFOW_V1_SIZE || nIndex >= pState->m_tools.size())
    {
        return FALSE;
    }
    CopyToolInfo(pState->m_tools[nIndex], *pInfo, INFOTIPSIZE);
    return TRUE;
}

LRESULT OnGetCurrentTool(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    auto* pInfo = reinterpret_cast<TTTOOLINFOW*>(lParam);
    if (!pState)
    {
        return FALSE;
    }
    if (pInfo)
    {
        if (pInfo->cbSize < TTTOOLINFOW_V1_SIZE)
        {
            return FALSE;
        }
        if (pState->m_nCurrent >= 0)
        {
            CopyToolInfo(pState->m_tools[static_cast<size_t>(pState->m_nCurrent)], *pInfo, INFOTIPSIZE);
        }
    }
    return pState->m_nCurrent >= 0 ? TRUE : FALSE;
}

LRESULT OnHitTest(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    auto* pHit = reinterpret_cast<TTHITTESTINFOW*>(lParam);
    if (!pState || !pHit)
    {
        return FALSE;
    }
    int nTool = ToolAt(*pState, pHit->hwnd, pHit->pt);
    if (nTool < 0)
    {
        return FALSE;
    }
    if (pHit->ti.cbSize >= TTTOOLINFOW_V1_SIZE)
    {
        CopyToolInfo(pState->m_tools[static_cast<size_t>(nTool)], pHit->ti, INFOTIPSIZE);
    }
    return TRUE;
}

LRESULT OnActivate(HWND hWnd, WPARAM bActivate)
{
    if (CToolTipState* pState = State(hWnd))
    {
        pState->m_bActive = bActivate != 0;
        if (!pState->m_bActive)
        {
            KillTimer(hWnd, kTimerShow);
            Hide(hWnd);
        }
    }
    return 0;
}

LRESULT OnSetDelayTime(HWND hWnd, WPARAM nWhich, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    int nTime = static_cast<SHORT>(LOWORD(lParam));
    const int nDoubleClick = static_cast<int>(GetDoubleClickTime());
    switch (nWhich)
    {
        case TTDT_AUTOMATIC:
            nTime = nTime > 0 ? nTime : nDoubleClick;
            pState->m_nInitial = nTime;
            pState->m_nReshow = nTime / 5;
            pState->m_nAutoPop = nTime * 10;
            break;
        case TTDT_RESHOW: pState->m_nReshow = nTime >= 0 ? nTime : nDoubleClick / 5; break;
        case TTDT_AUTOPOP: pState->m_nAutoPop = nTime >= 0 ? nTime : nDoubleClick * 10; break;
        case TTDT_INITIAL: pState->m_nInitial = nTime >= 0 ? nTime : nDoubleClick; break;
        default: break;
    }
    return 0;
}

LRESULT OnGetDelayTime(HWND hWnd, WPARAM nWhich)
{
    CToolTipState* pState = State(hWnd);
    if (!pState)
    {
        return -1;
    }
    switch (nWhich)
    {
        case TTDT_RESHOW: return pState->m_nReshow;
        case TTDT_AUTOPOP: return pState->m_nAutoPop;
        case TTDT_INITIAL:
        case TTDT_AUTOMATIC: return pState->m_nInitial;
        default: return -1;
    }
}

LRESULT OnTrackActivate(HWND hWnd, WPARAM bActivate, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    const auto* pInfo = reinterpret_cast<const TTTOOLINFOW*>(lParam);
    if (!pState)
    {
        return 0;
    }
    if (!bActivate)
    {
        HideTrack(hWnd);
        return 0;
    }
    int nTool = pInfo && pInfo->cbSize >= TTTOOLINFOW_V1_SIZE ? FindTool(*pState, *pInfo) : -1;
    if (nTool < 0)
    {
        return 0;
    }
    pState->m_nTrack = nTool;
    pState->m_bTrackActive = true;
    Show(hWnd, nTool, true);
    return 0;
}

LRESULT OnTrackPosition(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    pState->m_ptTrack = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (pState->m_bTrackActive && pState->m_nTrack >= 0)
    {
        Show(hWnd, pState->m_nTrack, true);
    }
    return 0;
}

LRESULT OnSetMaxTipWidth(HWND hWnd, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    int nOld = pState->m_nMaxWidth;
    pState->m_nMaxWidth = static_cast<int>(lParam);
    return nOld;
}

LRESULT OnMargin(HWND hWnd, UINT nMsg, LPARAM lParam)
{
    CToolTipState* pState = State(hWnd);
    auto* pRect = reinterpret_cast<RECT*>(lParam);
    if (pState && pRect)
    {
        if (nMsg == TTM_SETMARGIN)
        {
            pState->m_rcMargin = *pRect;
        }
        else
        {
            *pRect = pState->m_rcMargin;
        }
    }
    return 0;
}

COLORREF BackColour(const CToolTipState& state)
{
    return state.m_bOwnColours ? state.m_crBack : GetSysColor(COLOR_INFOBK);
}

COLORREF TextColour(const CToolTipState& state)
{
    return state.m_bOwnColours ? state.m_crText : GetSysColor(COLOR_INFOTEXT);
}

LRESULT OnColour(HWND hWnd, UINT nMsg, WPARAM wParam)
{
    CToolTipState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    switch (nMsg)
    {
        case TTM_GETTIPBKCOLOR: return BackColour(*pState);
        case TTM_GETTIPTEXTCOLOR: return TextColour(*pState);
        default: break;
    }
    COLORREF crBack = BackColour(*pState);
    COLORREF crText = TextColour(*pState);
    (nMsg == TTM_SETTIPBKCOLOR ? crBack : crText) = static_cast<COLORREF>(wParam);
    pState->m_bOwnColours = true;
    pState->m_crBack = crBack;
    pState->m_crText = crText;
    InvalidateRect(hWnd, nullptr, TRUE);
    return 0;
}

void LoadSystemSettings(CToolTipState& state)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    HFONT hFont = nullptr;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    {
        hFont = CreateFontIndirectW(&metrics.lfStatusFont);
    }
    bool bOwnFontInUse = state.m_hFont == state.m_hStatusFont;
    if (state.m_hStatusFont)
    {
        DeleteObject(state.m_hStatusFont);
    }
    state.m_hStatusFont = hFont;
    if (bOwnFontInUse)
    {
        state.m_hFont = hFont;
    }
}

LRESULT OnNcCreate(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    auto pState = std::make_unique<CToolTipState>();
    pState->m_hSelf = hWnd;
    const auto nDoubleClick = static_cast<int>(GetDoubleClickTime());
    pState->m_nInitial = nDoubleClick;
    pState->m_nReshow = nDoubleClick / 5;
    pState->m_nAutoPop = nDoubleClick * 10;
    LoadSystemSettings(*pState);
    orvelle::user::SetControlState(hWnd, std::move(pState));
    // A tip is a popup without a caption or border of the desktop's, a tool window that is never activated.
    DWORD dwStyle = static_cast<DWORD>(GetWindowLongW(hWnd, GWL_STYLE));
    DWORD dwWanted =
        (dwStyle & ~(WS_CHILD | WS_MAXIMIZE | WS_BORDER | WS_DLGFRAME)) | WS_POPUP | WS_CLIPSIBLINGS;
    if (dwWanted != dwStyle)
    {
        SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(dwWanted));
    }
    SetWindowLongW(hWnd, GWL_EXSTYLE, GetWindowLongW(hWnd, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    return DefWindowProcW(hWnd, WM_NCCREATE, wParam, lParam);
}

LRESULT OnCreate(HWND hWnd)
{
    // The desktop's frame follows the styles set above.
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return 0;
}

LRESULT OnDestroy(HWND hWnd)
{
    CToolTipState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    KillTimer(hWnd, kTimerShow);
    KillTimer(hWnd, kTimerPop);
    KillTimer(hWnd, kTimerLeave);
    std::vector<HWND> subclassed;
    for (const Tool& tool : pState->m_tools)
    {
        if (tool.hSubclassed)
        {
            subclassed.push_back(tool.hSubclassed);
        }
    }
    pState->m_tools.clear();
    pState->m_nCurrent = pState->m_nTool = pState->m_nTrack = -1;
    for (HWND hSubclassed : subclassed)
    {
        RemoveWindowSubclass(hSubclassed, ToolWindowSubclassProc, reinterpret_cast<UINT_PTR>(hWnd));
    }
    return 0;
}

LRESULT OnSetFont(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (CToolTipState* pState = State(hWnd))
    {
        pState->m_hFont = wParam ? reinterpret_cast<HFONT>(wParam) : pState->m_hStatusFont;
        if (LOWORD(lParam))
        {
            InvalidateRect(hWnd, nullptr, TRUE);
        }
    }
    return 0;
}

LRESULT OnGetFont(HWND hWnd)
{
    CToolTipState* pState = State(hWnd);
    return pState ? reinterpret_cast<LRESULT>(pState->m_hFont) : 0;
}

LRESULT OnSettingChange(HWND hWnd)
{
    if (CToolTipState* pState = State(hWnd))
    {
        LoadSystemSettings(*pState);
        InvalidateRect(hWnd, nullptr, TRUE);
    }
    return 0;
}

// The pointer on the tip itself: it goes, unless the tool lets the pointer through (TTF_TRANSPARENT).
bool CurrentIsTransparent(HWND hWnd)
{
    CToolTipState* pState = State(hWnd);
    return pState && pState->m_nCurrent >= 0 &&
           (pState->m_tools[static_cast<size_t>(pState->m_nCurrent)].uFlags & TTF_TRANSPARENT);
}

LRESULT OnMouseOnTip(HWND hWnd)
{
    if (!CurrentIsTransparent(hWnd))
    {
        Hide(hWnd);
    }
    return 0;
}

LRESULT OnPop(HWND hWnd)
{
    Hide(hWnd);
    return 0;
}

LRESULT OnUpdate(HWND hWnd)
{
    if (CToolTipState* pState = State(hWnd))
    {
        RefreshShown(hWnd, pState->m_nCurrent);
    }
    return 0;
}

LRESULT CALLBACK ToolTipWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_NCCREATE: return OnNcCreate(hWnd, wParam, lParam);
        case WM_CREATE: return OnCreate(hWnd);
        case WM_DESTROY: return OnDestroy(hWnd);
        case WM_TIMER: return OnTimer(hWnd, wParam);
        case WM_SETFONT: return OnSetFont(hWnd, wParam, lParam);
        case WM_GETFONT: return OnGetFont(hWnd);
        case WM_SETTINGCHANGE:
        case WM_SYSCOLORCHANGE: return OnSettingChange(hWnd);
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_NCHITTEST: return CurrentIsTransparent(hWnd) ? HTTRANSPARENT : HTCLIENT;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: return OnMouseOnTip(hWnd);
        case WM_ERASEBKGND: return 1;
        case TTM_ACTIVATE: return OnActivate(hWnd, wParam);
        case TTM_SETDELAYTIME: return OnSetDelayTime(hWnd, wParam, lParam);
        case TTM_GETDELAYTIME: return OnGetDelayTime(hWnd, wParam);
        case TTM_RELAYEVENT: return OnRelayEvent(hWnd, lParam);
        case TTM_GETTOOLCOUNT: return State(hWnd) ? static_cast<LRESULT>(State(hWnd)->m_tools.size()) : 0;
        case TTM_WINDOWFROMPOINT:
            return lParam
                       ? reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<const POINT*>(lParam)))
                       : 0;
        case TTM_TRACKACTIVATE: return OnTrackActivate(hWnd, wParam, lParam);
        case TTM_TRACKPOSITION: return OnTrackPosition(hWnd, lParam);
        case TTM_SETTIPBKCOLOR:
        case TTM_SETTIPTEXTCOLOR:
        case TTM_GETTIPBKCOLOR:
        case TTM_GETTIPTEXTCOLOR: return OnColour(hWnd, nMsg, wParam);
        case TTM_SETMAXTIPWIDTH: return OnSetMaxTipWidth(hWnd, lParam);
        case TTM_GETMAXTIPWIDTH: return State(hWnd) ? State(hWnd)->m_nMaxWidth : -1;
        case TTM_SETMARGIN:
        case TTM_GETMARGIN: return OnMargin(hWnd, nMsg, lParam);
        case TTM_POP: return OnPop(hWnd);
        case TTM_UPDATE: return OnUpdate(hWnd);
        case TTM_ADDTOOLW: return OnAddTool(hWnd, lParam);
        case TTM_DELTOOLW: return OnDelTool(hWnd, lParam);
        case TTM_NEWTOOLRECTW: return OnNewToolRect(hWnd, lParam);
        case TTM_GETTOOLINFOW: return OnGetToolInfo(hWnd, lParam);
        case TTM_SETTOOLINFOW: return OnSetToolInfo(hWnd, lParam);
        case TTM_HITTESTW: return OnHitTest(hWnd, lParam);
        case TTM_GETTEXTW: return OnGetText(hWnd, wParam, lParam);
        case TTM_UPDATETIPTEXTW: return OnUpdateTipText(hWnd, lParam);
        case TTM_ENUMTOOLSW: return OnEnumTools(hWnd, wParam, lParam);
        case TTM_GETCURRENTTOOLW: return OnGetCurrentTool(hWnd, lParam);
        default: return orvelle::user::DefControlProc(hWnd, nMsg, wParam, lParam);
    }
}

// The tip: a frame, the background colour and the text, drawn through a device context.
class CToolTipWidget : public QWidget
{
public:
    CToolTipWidget() : QWidget(nullptr)
    {
        setFocusPolicy(Qt::NoFocus);
        // A Qt tooltip window: the desktop never activates it, wherever it appears.
        setProperty(orvelle::user::kWindowTypeProperty, static_cast<int>(Qt::ToolTip));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        CWindowRecord* pRecord = orvelle::user::WindowBoundTo(this);
        CToolTipState* pState = pRecord && pRecord->IsAlive() ? State(pRecord->m_hWnd) : nullptr;
        if (!pState)
        {
            return;
        }
        QPainter painter(this);
        HDC hDC = orvelle::gdi::OpenPainterDC(&painter, this, pRecord->m_hWnd);
        if (!hDC)
        {
            return;
        }
        SetViewportOrgEx(hDC, pRecord->ClientOffset().x(), pRecord->ClientOffset().y(), nullptr);
        RECT rect = pRecord->ClientRect();
        HBRUSH hBack = CreateSolidBrush(BackColour(*pState));
        FillRect(hDC, &rect, hBack);
        DeleteObject(hBack);
        FrameRect(hDC, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        RECT rcText{rect.left + kFrame + kTextMargin + pState->m_rcMargin.left,
                    rect.top + kFrame + kTextMargin + pState->m_rcMargin.top,
                    rect.right - kFrame - kTextMargin - pState->m_rcMargin.right,
                    rect.bottom - kFrame - kTextMargin - pState->m_rcMargin.bottom};
        SetBkMode(hDC, TRANSPARENT);
        SetTextColor(hDC, TextColour(*pState));
        HGDIOBJ hOld = SelectObject(hDC, pState->m_hFont);
        DrawTextW(hDC, pState->m_strShown.c_str(), -1, &rcText, TextFormat(*pState));
        SelectObject(hDC, hOld);
        orvelle::gdi::ClosePainterDC(hDC);
    }
};

QWidget* CreateToolTipWidget(CWindowRecord&, QWidget*)
{
    return new CToolTipWidget;
}

const orvelle::user::CBuiltinClassRegistration
    s_toolTipClass({TOOLTIPS_CLASSW, CS_GLOBALCLASS | CS_DBLCLKS | CS_SAVEBITS, ToolTipWndProc, 0, IDC_ARROW,
                    nullptr, CreateToolTipWidget});
} // namespace
} // namespace orvelle::comctl
