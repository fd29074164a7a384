// The up-down control ("msctls_updown32"): one window procedure over a plain widget that draws the two arrows
// with the running style. The procedure does everything itself from the mouse and keyboard messages, as
// Windows' control does; the buddy's Up and Down keys come through a subclass of the buddy.
#include "platform/comctl/CommCtrl.h"
#include "platform/user/User.h"

#include "platform/gdi/SystemMetrics.h"
#include "platform/user/ControlSupportQt.h"
#include "platform/user/WindowClassQt.h"
#include "platform/win/WinText.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvelle::comctl
{
namespace
{
using orvelle::user::CControlState;
using orvelle::user::ControlState;
using orvelle::user::CWindowRecord;
using orvelle::win::EqualNoCase;

constexpr int kDefaultWidth = 16;
// Aligned to an edit, the control overlaps the edit's border and draws it on its own side.
constexpr int kBuddyBorder = 2;
constexpr UINT kInitialDelay = 500;
constexpr UINT kRepeatDelay = 50;
// An arrow key shows its arrow pressed for this long.
constexpr UINT kAutoPressDelay = 250;
constexpr UINT_PTR kTimerRepeat = 1;
constexpr UINT_PTR kTimerAutoPress = 2;
constexpr UINT_PTR kBuddySubclassId = 1;
constexpr WCHAR kThousandsSeparator = u',';

// Messages of a list box buddy.
constexpr UINT kLbSetCurSel = 0x0186;
constexpr UINT kLbGetCaretIndex = 0x019F;
constexpr LRESULT kLbErr = -1;

constexpr UINT kFlagIncrement = 0x01;
constexpr UINT kFlagDecrement = 0x02;
constexpr UINT kFlagMouseIn = 0x04;
constexpr UINT kFlagPressed = 0x08;
constexpr UINT kFlagArrows = kFlagIncrement | kFlagDecrement;

enum class BuddyKind
{
    Other,
    Edit,
    ListBox,
};

class CUpDownState : public CControlState
{
public:
    HWND m_hSelf = nullptr;
    HWND m_hNotify = nullptr;
    DWORD m_dwStyle = 0;
    // UDS_SETBUDDYINT counts as the control was created; changing the style later does not change it.
    bool m_bBuddyInt = false;
    std::vector<UDACCEL> m_accels{{0, 1}, {2, 5}, {5, 20}};
    int m_nBase = 10;
    int m_nPos = 0;
    int m_nMin = 100;
    int m_nMax = 0;
    HWND m_hBuddy = nullptr;
    BuddyKind m_buddyKind = BuddyKind::Other;
    UINT m_nFlags = 0;
    bool m_bRepeating = false;
    std::chrono::steady_clock::time_point m_pressed;
    BOOL m_bUnicodeFormat = TRUE;
};

CUpDownState* State(HWND hWnd)
{
    return ControlState<CUpDownState>(hWnd);
}

void Redraw(const CUpDownState& state)
{
    if (QWidget* pWidget = orvelle::user::WidgetOf(state.m_hSelf))
    {
        pWidget->update();
    }
}

bool InRange(const CUpDownState& state, long long nValue)
{
    return state.m_nMax > state.m_nMin ? state.m_nMin <= nValue && nValue <= state.m_nMax
                                       : state.m_nMax <= nValue && nValue <= state.m_nMin;
}

// A value outside the range, moved to the end it lies beyond.
int Clamped(const CUpDownState& state, long long nValue)
{
    if (InRange(state, nValue))
    {
        return static_cast<int>(nValue);
    }
    const int nLow = std::min(state.m_nMin, state.m_nMax);
    const int nHigh = std::max(state.m_nMin, state.m_nMax);
    return nValue < nLow ? nLow : nHigh;
}

// Moves the position by nDelta: stopping at the range's ends, or going round them with UDS_WRAP. Returns
// whether the position changed.
bool OffsetPosition(CUpDownState& state, int nDelta)
{
    long long nTarget = static_cast<long long>(state.m_nPos) + nDelta;
    if (!InRange(state, nTarget))
    {
        if (state.m_dwStyle & UDS_WRAP)
        {
            const long long nLow = std::min(state.m_nMin, state.m_nMax);
            const long long nSpan = static_cast<long long>(std::max(state.m_nMin, state.m_nMax)) - nLow + 1;
            nTarget = nLow + ((nTarget - nLow) % nSpan + nSpan) % nSpan;
        }
        else
        {
            nTarget = Clamped(state, nTarget);
        }
    }
    bool bChanged = nTarget != state.m_nPos;
    state.m_nPos = static_cast<int>(nTarget);
    return bChanged;
}

bool HasBuddyBorder(const CUpDownState& state)
{
    return (state.m_dwStyle & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) && state.m_buddyKind == BuddyKind::Edit;
}

// The rectangle of the increment arrow (up or right), the decrement arrow (down or left), or with both flags
// the two together, in client coordinates.
RECT ArrowRect(const CUpDownState& state, UINT nArrow)
{
    RECT rect{};
    GetClientRect(state.m_hSelf, &rect);
    if (HasBuddyBorder(state))
    {
        if (state.m_dwStyle & UDS_ALIGNLEFT)
        {
            rect.left += kBuddyBorder;
        }
        else
        {
            rect.right -= kBuddyBorder;
        }
        rect.top += kBuddyBorder;
        rect.bottom -= kBuddyBorder;
    }
    if (state.m_dwStyle & UDS_HORZ)
    {
        const int nMiddle = rect.left + (rect.right - rect.left + 1) / 2;
        if (nArrow == kFlagIncrement)
        {
            rect.left = nMiddle;
        }
        else if (nArrow == kFlagDecrement)
        {
            rect.right = nMiddle;
        }
    }
    else
    {
        const int nMiddle = rect.top + (rect.bottom - rect.top + 1) / 2;
        if (nArrow == kFlagIncrement)
        {
            rect.bottom = nMiddle;
        }
        else if (nArrow == kFlagDecrement)
        {
            rect.top = nMiddle;
        }
    }
    return rect;
}

UINT ArrowAt(const CUpDownState& state, POINT pt)
{
    for (UINT nArrow : {kFlagIncrement, kFlagDecrement})
    {
        RECT rect = ArrowRect(state, nArrow);
        if (pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom)
        {
            return nArrow;
        }
    }
    return 0;
}

bool IsEnabled(const CUpDownState& state)
{
    return IsWindowEnabled(state.m_hSelf) && (!state.m_hBuddy || IsWindowEnabled(state.m_hBuddy));
}

std::u16string WindowText(HWND hWnd)
{
    std::u16string strText(static_cast<size_t>(std::max(GetWindowTextLengthW(hWnd), 0)) + 1, u'\0');
    strText.resize(static_cast<size_t>(
        std::max(GetWindowTextW(hWnd, strText.data(), static_cast<int>(strText.size())), 0)));
    return strText;
}

// A whole number in the base, as the buddy's text holds it: blanks before it, a sign, "0x" in base 16. An
// empty text is 0; a number beyond 32 bits is none.
bool ParseNumber(const std::u16string& strText, int nBase, long long& nValue)
{
    size_t i = 0;
    while (i < strText.size() && (strText[i] == u' ' || strText[i] == u'\t'))
    {
        ++i;
    }
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == u'+' || strText[i] == u'-'))
    {
        bNegative = strText[i] == u'-';
        ++i;
    }
    if (nBase == 16 && i + 1 < strText.size() && strText[i] == u'0' &&
        (strText[i + 1] == u'x' || strText[i + 1] == u'X'))
    {
        i += 2;
    }
    nValue = 0;
    for (; i < strText.size(); ++i)
    {
        const WCHAR ch = strText[i];
        int nDigit = ch >= u'0' && ch <= u'9'   ? ch - u'0'
                     : ch >= u'a' && ch <= u'z' ? ch - u'a' + 10
                     : ch >= u'A' && ch <= u'Z' ? ch - u'A' + 10
                                                : 99;
        if (nDigit >= nBase)
        {
            return false;
        }
        nValue = nValue * nBase + nDigit;
        if (nValue > 0xFFFFFFFFLL)
        {
            return false;
        }
    }
    if (nBase == 16 && !bNegative)
    {
        // Eight hexadecimal digits are the 32 bits of the number, as the control writes negative numbers.
        nValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(nValue));
    }
    if (bNegative)
    {
        nValue = -nValue;
    }
    return nValue >= INT32_MIN && nValue <= INT32_MAX;
}

std::u16string FormatNumber(const CUpDownState& state, int nValue)
{
    std::u16string strText;
    if (state.m_nBase == 16)
    {
        static const char16_t kDigits[] = u"0123456789ABCDEF";
        auto nBits = static_cast<std::uint32_t>(nValue);
        do
        {
            strText.insert(strText.begin(), kDigits[nBits & 0xF]);
            nBits >>= 4;
        } while (nBits);
        while (strText.size() < 4)
        {
            strText.insert(strText.begin(), u'0');
        }
        return u"0x" + strText;
    }
    long long nAbs = nValue < 0 ? -static_cast<long long>(nValue) : nValue;
    int nDigits = 0;
    do
    {
        if (nDigits > 0 && nDigits % 3 == 0 && !(state.m_dwStyle & UDS_NOTHOUSANDS))
        {
            strText.insert(strText.begin(), kThousandsSeparator);
        }
        strText.insert(strText.begin(), static_cast<char16_t>(u'0' + nAbs % 10));
        nAbs /= 10;
        ++nDigits;
    } while (nAbs);
    if (nValue < 0)
    {
        strText.insert(strText.begin(), u'-');
    }
    return strText;
}

// The position from the buddy, when the buddy shows it: false (and the position kept) when its text is not a
// number in the range.
bool ReadBuddy(CUpDownState& state)
{
    if (!state.m_bBuddyInt || !IsWindow(state.m_hBuddy))
    {
        return false;
    }
    long long nValue = 0;
    if (state.m_buddyKind == BuddyKind::ListBox)
    {
        nValue = SendMessageW(state.m_hBuddy, kLbGetCaretIndex, 0, 0);
        if (nValue < 0)
        {
            return false;
        }
    }
    else
    {
        std::u16string strText = WindowText(state.m_hBuddy);
        std::erase(strText, kThousandsSeparator);
        if (!ParseNumber(strText, state.m_nBase, nValue) || !InRange(state, nValue))
        {
            return false;
        }
    }
    state.m_nPos = static_cast<int>(nValue);
    return true;
}

// The buddy shows the position; a text that already says it is left alone.
void WriteBuddy(const CUpDownState& state)
{
    if (!state.m_bBuddyInt || !IsWindow(state.m_hBuddy))
    {
        return;
    }
    if (state.m_buddyKind == BuddyKind::ListBox)
    {
        SendMessageW(state.m_hBuddy, kLbSetCurSel, static_cast<WPARAM>(state.m_nPos), 0);
        return;
    }
    std::u16string strText = FormatNumber(state, state.m_nPos);
    if (!EqualNoCase(WindowText(state.m_hBuddy), strText))
    {
        SetWindowTextW(state.m_hBuddy, strText.c_str());
    }
}

int GetPosition(CUpDownState& state, BOOL* pbError)
{
    bool bRead = ReadBuddy(state);
    int nPos = state.m_nPos;
    if (!InRange(state, nPos))
    {
        nPos = Clamped(state, nPos);
        bRead = false;
    }
    if (pbError)
    {
        *pbError = bRead ? FALSE : TRUE;
    }
    return nPos;
}

// Returns the position before, as it stood within the range.
int SetPosition(CUpDownState& state, int nPos)
{
    int nOld = Clamped(state, state.m_nPos);
    state.m_nPos = Clamped(state, nPos);
    WriteBuddy(state);
    return nOld;
}

// An accelerator's step as a number the arithmetic of a step cannot overflow.
int Increment(const UDACCEL& accel)
{
    return static_cast<int>(std::min<UINT>(accel.nInc, UD_MAXVAL * 2 + 1));
}

// The step of the first press: the first accelerator's.
int FirstStep(const CUpDownState& state)
{
    return state.m_accels.empty() ? 1 : Increment(state.m_accels.front());
}

// The step while an arrow is held: the last accelerator whose time has come.
int StepSize(const CUpDownState& state)
{
    if (state.m_accels.empty())
    {
        return 1;
    }
    auto nHeld =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - state.m_pressed)
            .count();
    int nStep = Increment(state.m_accels.front());
    for (const UDACCEL& accel : state.m_accels)
    {
        if (static_cast<long long>(accel.nSec) <= nHeld)
        {
            nStep = Increment(accel);
        }
    }
    return nStep;
}

// One step: the parent may change or refuse it (UDN_DELTAPOS); it hears the position either way.
void Step(HWND hWnd, int nDelta, UINT nArrow)
{
    CUpDownState* pState = State(hWnd);
    if (!pState)
    {
        return;
    }
    nDelta *= (nArrow & kFlagIncrement ? 1 : -1) * (pState->m_nMax < pState->m_nMin ? -1 : 1);
    if ((nArrow & kFlagArrows) == kFlagArrows)
    {
        nDelta = 0;
    }
    NMUPDOWN notify{};
    notify.hdr.hwndFrom = hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(hWnd, GWLP_ID));
    notify.hdr.code = UDN_DELTAPOS;
    notify.iPos = pState->m_nPos;
    notify.iDelta = nDelta;
    HWND hNotify = pState->m_hNotify;
    LRESULT nRefused = SendMessageW(hNotify, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
    if (!IsWindow(hWnd))
    {
        return;
    }
    if (!nRefused && OffsetPosition(*pState, notify.iDelta))
    {
        WriteBuddy(*pState);
        // The buddy's change notification may have destroyed the control.
        pState = State(hWnd);
        if (!pState)
        {
            return;
        }
    }
    SendMessageW(hNotify, (pState->m_dwStyle & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(SB_THUMBPOSITION, pState->m_nPos), reinterpret_cast<LPARAM>(hWnd));
}

// Ends a press: timers, capture and the pressed look.
bool CancelPress(HWND hWnd)
{
    CUpDownState* pState = State(hWnd);
    if (!pState || !(pState->m_nFlags & kFlagPressed))
    {
        return false;
    }
    KillTimer(hWnd, kTimerRepeat);
    KillTimer(hWnd, kTimerAutoPress);
    pState->m_nFlags &= ~kFlagPressed;
    pState->m_bRepeating = false;
    Redraw(*pState);
    if (GetCapture() == hWnd)
    {
        ReleaseCapture();
    }
    return true;
}

LRESULT CALLBACK BuddySubclassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR dwRef);

HWND SetBuddy(HWND hWnd, HWND hBuddy)
{
    CUpDownState* pState = State(hWnd);
    if (!pState)
    {
        return nullptr;
    }
    HWND hOld = pState->m_hBuddy;
    if (hOld)
    {
        RemoveWindowSubclass(hOld, BuddySubclassProc, kBuddySubclassId);
    }
    if (!IsWindow(hBuddy))
    {
        hBuddy = nullptr;
    }
    pState->m_hBuddy = hBuddy;
    pState->m_buddyKind = BuddyKind::Other;
    if (!hBuddy)
    {
        if (!(pState->m_dwStyle & UDS_HORZ))
        {
            RECT rect{};
            GetWindowRect(hWnd, &rect);
            MapWindowPoints(nullptr, GetParent(hWnd), reinterpret_cast<POINT*>(&rect), 2);
            SetWindowPos(hWnd, nullptr, rect.left, rect.top, kDefaultWidth, rect.bottom - rect.top,
                         SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOZORDER);
        }
        return hOld;
    }
    WCHAR szClass[40] = {};
    if (GetClassNameW(hBuddy, szClass, 40) > 0)
    {
        if (EqualNoCase(szClass, u"Edit"))
        {
            pState->m_buddyKind = BuddyKind::Edit;
        }
        else if (EqualNoCase(szClass, u"ListBox"))
        {
            pState->m_buddyKind = BuddyKind::ListBox;
        }
    }
    if (pState->m_dwStyle & UDS_ARROWKEYS)
    {
        SetWindowSubclass(hBuddy, BuddySubclassProc, kBuddySubclassId, reinterpret_cast<DWORD_PTR>(hWnd));
    }
    if (!(pState->m_dwStyle & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)))
    {
        return hOld;
    }
    RECT rcBuddy{};
    GetWindowRect(hBuddy, &rcBuddy);
    MapWindowPoints(nullptr, GetParent(hBuddy), reinterpret_cast<POINT*>(&rcBuddy), 2);
    int x;
    if (pState->m_dwStyle & UDS_ALIGNLEFT)
    {
        x = rcBuddy.left;
        rcBuddy.left += kDefaultWidth;
    }
    else
    {
        rcBuddy.right -= kDefaultWidth;
        x = rcBuddy.right;
    }
    SetWindowPos(hBuddy, nullptr, rcBuddy.left, rcBuddy.top, rcBuddy.right - rcBuddy.left,
                 rcBuddy.bottom - rcBuddy.top, SWP_NOACTIVATE | SWP_NOZORDER);
    pState = State(hWnd);
    if (!pState)
    {
        return hOld;
    }
    int nWidth = kDefaultWidth;
    if (HasBuddyBorder(*pState))
    {
        if (pState->m_dwStyle & UDS_ALIGNLEFT)
        {
            nWidth += kBuddyBorder;
        }
        else
        {
            x -= kBuddyBorder;
        }
    }
    SetWindowPos(hWnd, nullptr, x, rcBuddy.top, nWidth, rcBuddy.bottom - rcBuddy.top,
                 SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOZORDER);
    return hOld;
}

LRESULT OnKeyDown(HWND hWnd, WPARAM nKey)
{
    CUpDownState* pState = State(hWnd);
    UINT nArrow = nKey == VK_UP ? kFlagIncrement : nKey == VK_DOWN ? kFlagDecrement : 0;
    if (!pState || !nArrow)
    {
        return 1;
    }
    ReadBuddy(*pState);
    pState->m_nFlags = (pState->m_nFlags & ~kFlagArrows) | kFlagPressed | nArrow;
    pState->m_pressed = std::chrono::steady_clock::now();
    Redraw(*pState);
    SetTimer(hWnd, kTimerAutoPress, kAutoPressDelay, nullptr);
    Step(hWnd, FirstStep(*pState), nArrow);
    return 0;
}

// The control itself has the keyboard.
LRESULT OnOwnKeyDown(HWND hWnd, WPARAM nKey)
{
    CUpDownState* pState = State(hWnd);
    return pState && (pState->m_dwStyle & UDS_ARROWKEYS) && IsEnabled(*pState) ? OnKeyDown(hWnd, nKey) : 0;
}

LRESULT OnMouseWheel(HWND hWnd, WPARAM wParam)
{
    CUpDownState* pState = State(hWnd);
    int nNotches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    if (!pState || (wParam & (MK_SHIFT | MK_CONTROL)))
    {
        return 0;
    }
    if (nNotches != 0)
    {
        ReadBuddy(*pState);
        Step(hWnd, std::abs(nNotches), nNotches > 0 ? kFlagIncrement : kFlagDecrement);
    }
    return 1;
}

LRESULT CALLBACK BuddySubclassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR dwRef)
{
    auto hUpDown = reinterpret_cast<HWND>(dwRef);
    switch (nMsg)
    {
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN)
            {
                return OnKeyDown(hUpDown, wParam);
            }
            break;
        case WM_MOUSEWHEEL: OnMouseWheel(hUpDown, wParam); break;
        default: break;
    }
    return DefSubclassProc(hWnd, nMsg, wParam, lParam);
}

LRESULT OnNcCreate(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    auto pState = std::make_unique<CUpDownState>();
    pState->m_hSelf = hWnd;
    orvelle::user::SetControlState(hWnd, std::move(pState));
    return DefWindowProcW(hWnd, WM_NCCREATE, wParam, lParam);
}

LRESULT OnCreate(HWND hWnd, LPARAM lParam)
{
    CUpDownState* pState = State(hWnd);
    const auto* pCreate = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (!pState || !pCreate)
    {
        return -1;
    }
    pState->m_hNotify = pCreate->hwndParent;
    pState->m_dwStyle = static_cast<DWORD>(pCreate->style);
    pState->m_bBuddyInt = (pState->m_dwStyle & UDS_SETBUDDYINT) != 0;
    SetWindowLongW(hWnd, GWL_STYLE, static_cast<LONG>(pState->m_dwStyle & ~WS_BORDER));
    if (!(pState->m_dwStyle & UDS_HORZ))
    {
        SetWindowPos(hWnd, nullptr, 0, 0, kDefaultWidth, pCreate->cy,
                     SWP_NOOWNERZORDER | SWP_NOZORDER | SWP_NOMOVE);
    }
    if (pState->m_hNotify)
    {
        SendMessageW(pState->m_hNotify, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(hWnd), NF_QUERY);
    }
    if (pState->m_dwStyle & UDS_AUTOBUDDY)
    {
        SetBuddy(hWnd, GetWindow(hWnd, GW_HWNDPREV));
    }
    return 0;
}

LRESULT OnDestroy(HWND hWnd)
{
    if (CUpDownState* pState = State(hWnd))
    {
        CancelPress(hWnd);
        if (pState->m_hBuddy)
        {
            RemoveWindowSubclass(pState->m_hBuddy, BuddySubclassProc, kBuddySubclassId);
            pState->m_hBuddy = nullptr;
        }
    }
    return 0;
}

LRESULT OnEnable(HWND hWnd, WPARAM wParam)
{
    if (CUpDownState* pState = State(hWnd))
    {
        if (!wParam)
        {
            CancelPress(hWnd);
        }
        Redraw(*pState);
    }
    return 0;
}

LRESULT OnStyleChanged(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CUpDownState* pState = State(hWnd);
    if (pState && wParam == static_cast<WPARAM>(GWL_STYLE) && lParam)
    {
        pState->m_dwStyle = reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew;
        Redraw(*pState);
    }
    return 0;
}

LRESULT OnTimer(HWND hWnd, WPARAM nTimer)
{
    CUpDownState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    if (nTimer == kTimerAutoPress)
    {
        KillTimer(hWnd, kTimerAutoPress);
        pState->m_nFlags &= ~(kFlagPressed | kFlagArrows);
        Redraw(*pState);
    }
    else if (nTimer == kTimerRepeat)
    {
        if (!pState->m_bRepeating)
        {
            pState->m_bRepeating = true;
            SetTimer(hWnd, kTimerRepeat, kRepeatDelay, nullptr);
        }
        if ((pState->m_nFlags & kFlagMouseIn) && (pState->m_nFlags & kFlagPressed))
        {
            Step(hWnd, StepSize(*pState), pState->m_nFlags & kFlagArrows);
        }
    }
    return 0;
}

LRESULT OnLButtonDown(HWND hWnd, LPARAM lParam)
{
    CUpDownState* pState = State(hWnd);
    if (!pState || !IsEnabled(*pState))
    {
        return 0;
    }
    if (pState->m_buddyKind == BuddyKind::Edit)
    {
        SetFocus(pState->m_hBuddy);
    }
    UINT nArrow = ArrowAt(*pState, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    pState->m_nFlags &= ~(kFlagMouseIn | kFlagArrows);
    if (!nArrow)
    {
        return 0;
    }
    pState->m_nFlags |= kFlagMouseIn | nArrow | kFlagPressed;
    pState->m_pressed = std::chrono::steady_clock::now();
    pState->m_bRepeating = false;
    ReadBuddy(*pState);
    Redraw(*pState);
    Step(hWnd, FirstStep(*pState), nArrow);
    if (IsWindow(hWnd))
    {
        SetCapture(hWnd);
        SetTimer(hWnd, kTimerRepeat, kInitialDelay, nullptr);
    }
    return 0;
}

LRESULT OnMouseMove(HWND hWnd, LPARAM lParam)
{
    CUpDownState* pState = State(hWnd);
    if (!pState || !IsEnabled(*pState))
    {
        return 0;
    }
    UINT nBefore = pState->m_nFlags;
    UINT nArrow = ArrowAt(*pState, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    pState->m_nFlags &= ~(kFlagMouseIn | kFlagArrows);
    if (nArrow)
    {
        pState->m_nFlags |= kFlagMouseIn | nArrow;
    }
    if (pState->m_nFlags != nBefore)
    {
        Redraw(*pState);
    }
    return 0;
}

LRESULT OnLButtonUp(HWND hWnd)
{
    CUpDownState* pState = State(hWnd);
    if (!pState || GetCapture() != hWnd)
    {
        return 0;
    }
    if ((pState->m_nFlags & kFlagMouseIn) && (pState->m_nFlags & kFlagArrows))
    {
        SendMessageW(pState->m_hNotify, (pState->m_dwStyle & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(SB_ENDSCROLL, pState->m_nPos), reinterpret_cast<LPARAM>(hWnd));
        if (IsWindow(hWnd) && pState->m_buddyKind == BuddyKind::Edit)
        {
            SendMessageW(pState->m_hBuddy, EM_SETSEL, 0, MAKELPARAM(0, -1));
        }
    }
    CancelPress(hWnd);
    return 0;
}

// Another window took the mouse: the press ends without SB_ENDSCROLL.
LRESULT OnCaptureChanged(HWND hWnd, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(lParam) != hWnd)
    {
        CancelPress(hWnd);
    }
    return 0;
}

LRESULT OnUnicodeFormat(HWND hWnd, UINT nMsg, WPARAM wParam)
{
    CUpDownState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    BOOL bOld = pState->m_bUnicodeFormat;
    if (nMsg == UDM_SETUNICODEFORMAT)
    {
        pState->m_bUnicodeFormat = wParam ? TRUE : FALSE;
    }
    return bOld;
}

LRESULT OnSetAccel(HWND hWnd, WPARAM nCount, LPARAM lParam)
{
    CUpDownState* pState = State(hWnd);
    if (!pState || (nCount && !lParam))
    {
        return FALSE;
    }
    const auto* pAccels = reinterpret_cast<const UDACCEL*>(lParam);
    pState->m_accels.assign(pAccels, pAccels + nCount);
    return TRUE;
}

LRESULT OnGetAccel(HWND hWnd, WPARAM nCount, LPARAM lParam)
{
    CUpDownState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    if (!nCount || !lParam)
    {
        return static_cast<LRESULT>(pState->m_accels.size());
    }
    size_t nCopied = std::min<size_t>(nCount, pState->m_accels.size());
    std::copy_n(pState->m_accels.begin(), nCopied, reinterpret_cast<UDACCEL*>(lParam));
    return static_cast<LRESULT>(nCopied);
}

LRESULT OnSetBase(HWND hWnd, WPARAM nBase)
{
    CUpDownState* pState = State(hWnd);
    if (!pState || (nBase != 10 && nBase != 16))
    {
        return 0;
    }
    int nOld = pState->m_nBase;
    pState->m_nBase = static_cast<int>(nBase);
    if (nOld != pState->m_nBase)
    {
        WriteBuddy(*pState);
    }
    return nOld;
}

LRESULT OnSetRange(HWND hWnd, int nMax, int nMin)
{
    if (CUpDownState* pState = State(hWnd))
    {
        pState->m_nMax = nMax;
        pState->m_nMin = nMin;
    }
    return 0;
}

LRESULT OnGetRange(HWND hWnd)
{
    CUpDownState* pState = State(hWnd);
    return pState ? MAKELONG(pState->m_nMax, pState->m_nMin) : 0;
}

LRESULT OnGetRange32(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (CUpDownState* pState = State(hWnd))
    {
        if (wParam)
        {
            *reinterpret_cast<int*>(wParam) = pState->m_nMin;
        }
        if (lParam)
        {
            *reinterpret_cast<int*>(lParam) = pState->m_nMax;
        }
    }
    return 0;
}

LRESULT OnGetPos(HWND hWnd)
{
    CUpDownState* pState = State(hWnd);
    if (!pState)
    {
        return 0;
    }
    BOOL bError = FALSE;
    int nPos = GetPosition(*pState, &bError);
    return MAKELONG(nPos, bError);
}

LRESULT OnGetPos32(HWND hWnd, LPARAM lParam)
{
    CUpDownState* pState = State(hWnd);
    return pState ? GetPosition(*pState, reinterpret_cast<BOOL*>(lParam)) : 0;
}

LRESULT OnSetPos(HWND hWnd, int nPos)
{
    CUpDownState* pState = State(hWnd);
    return pState ? SetPosition(*pState, nPos) : 0;
}

LRESULT OnGetBuddy(HWND hWnd)
{
    CUpDownState* pState = State(hWnd);
    return pState ? reinterpret_cast<LRESULT>(pState->m_hBuddy) : 0;
}

LRESULT CALLBACK UpDownWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_NCCREATE: return OnNcCreate(hWnd, wParam, lParam);
        case WM_CREATE: return OnCreate(hWnd, lParam);
        case WM_DESTROY: return OnDestroy(hWnd);
        case WM_ENABLE: return OnEnable(hWnd, wParam);
        case WM_STYLECHANGED: return OnStyleChanged(hWnd, wParam, lParam);
        case WM_TIMER: return OnTimer(hWnd, wParam);
        case WM_CANCELMODE: return CancelPress(hWnd) ? TRUE : FALSE;
        case WM_CAPTURECHANGED: return OnCaptureChanged(hWnd, lParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: return OnLButtonDown(hWnd, lParam);
        case WM_MOUSEMOVE: return OnMouseMove(hWnd, lParam);
        case WM_LBUTTONUP: return OnLButtonUp(hWnd);
        case WM_MOUSEWHEEL: return OnMouseWheel(hWnd, wParam);
        case WM_KEYDOWN: return OnOwnKeyDown(hWnd, wParam);
        case WM_ERASEBKGND: return 1;
        case UDM_GETACCEL: return OnGetAccel(hWnd, wParam, lParam);
        case UDM_SETACCEL: return OnSetAccel(hWnd, wParam, lParam);
        case UDM_GETBASE: return State(hWnd) ? State(hWnd)->m_nBase : 0;
        case UDM_SETBASE: return OnSetBase(hWnd, wParam);
        case UDM_GETBUDDY: return OnGetBuddy(hWnd);
        case UDM_SETBUDDY: return reinterpret_cast<LRESULT>(SetBuddy(hWnd, reinterpret_cast<HWND>(wParam)));
        case UDM_GETPOS: return OnGetPos(hWnd);
        case UDM_SETPOS: return OnSetPos(hWnd, static_cast<SHORT>(LOWORD(lParam)));
        case UDM_GETPOS32: return OnGetPos32(hWnd, lParam);
        case UDM_SETPOS32: return OnSetPos(hWnd, static_cast<int>(lParam));
        case UDM_GETRANGE: return OnGetRange(hWnd);
        case UDM_SETRANGE:
            return OnSetRange(hWnd, static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
        case UDM_GETRANGE32: return OnGetRange32(hWnd, wParam, lParam);
        case UDM_SETRANGE32: return OnSetRange(hWnd, static_cast<int>(lParam), static_cast<int>(wParam));
        case UDM_GETUNICODEFORMAT:
        case UDM_SETUNICODEFORMAT: return OnUnicodeFormat(hWnd, nMsg, wParam);
        default: return orvelle::user::DefControlProc(hWnd, nMsg, wParam, lParam);
    }
}

// Draws the arrows with the running style's button panels and spin-box arrows.
class CUpDownWidget : public QWidget
{
public:
    explicit CUpDownWidget(QWidget* pParent) : QWidget(pParent)
    {
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override;

    void leaveEvent(QEvent* pEvent) override
    {
        CWindowRecord* pRecord = orvelle::user::WindowBoundTo(this);
        CUpDownState* pState = pRecord ? State(pRecord->m_hWnd) : nullptr;
        if (pState && !(pState->m_nFlags & kFlagPressed) && (pState->m_nFlags & kFlagMouseIn))
        {
            pState->m_nFlags &= ~(kFlagMouseIn | kFlagArrows);
            update();
        }
        QWidget::leaveEvent(pEvent);
    }

private:
    void PaintArrow(QPainter& painter, const CUpDownState& state, UINT nArrow, bool bEnabled);
};

QRect ToQRect(const RECT& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

QColor SysColor(int nIndex)
{
    DWORD cr = GetSysColor(nIndex);
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

void CUpDownWidget::PaintArrow(QPainter& painter, const CUpDownState& state, UINT nArrow, bool bEnabled)
{
    const bool bPressed = (state.m_nFlags & kFlagPressed) && (state.m_nFlags & nArrow);
    const bool bHot =
        (state.m_dwStyle & UDS_HOTTRACK) && (state.m_nFlags & kFlagMouseIn) && (state.m_nFlags & nArrow);
    QStyleOption option;
    option.initFrom(this);
    option.rect = ToQRect(ArrowRect(state, nArrow));
    option.state = QStyle::State_None;
    if (bEnabled)
    {
        option.state |= QStyle::State_Enabled;
    }
    option.state |= bPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    if (bHot)
    {
        option.state |= QStyle::State_MouseOver;
    }
    option.palette.setCurrentColorGroup(bEnabled ? QPalette::Active : QPalette::Disabled);
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    QStyleOption arrow = option;
    arrow.rect = option.rect.adjusted(2, 2, -2, -2);
    if (bPressed)
    {
        arrow.rect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                             style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    QStyle::PrimitiveElement element;
    if (state.m_dwStyle & UDS_HORZ)
    {
        element = nArrow == kFlagIncrement ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowLeft;
    }
    else
    {
        element = nArrow == kFlagIncrement ? QStyle::PE_IndicatorSpinUp : QStyle::PE_IndicatorSpinDown;
    }
    style()->drawPrimitive(element, &arrow, &painter, this);
}

void CUpDownWidget::paintEvent(QPaintEvent*)
{
    CWindowRecord* pRecord = orvelle::user::WindowBoundTo(this);
    CUpDownState* pState = pRecord && pRecord->IsAlive() ? State(pRecord->m_hWnd) : nullptr;
    if (!pState)
    {
        return;
    }
    QPainter painter(this);
    painter.translate(pRecord->ClientOffset());
    RECT client = pRecord->ClientRect();
    painter.fillRect(ToQRect(client), SysColor(COLOR_BTNFACE));
    const bool bEnabled = IsEnabled(*pState);
    if (HasBuddyBorder(*pState))
    {
        // The buddy's frame goes on round the control, which then looks part of the edit.
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = ToQRect(client);
        if (pState->m_dwStyle & UDS_ALIGNLEFT)
        {
            frame.rect.setRight(frame.rect.right() + kBuddyBorder * 4);
        }
        else
        {
            frame.rect.setLeft(frame.rect.left() - kBuddyBorder * 4);
        }
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        frame.state |= QStyle::State_Sunken;
        if (!bEnabled)
        {
            frame.state &= ~QStyle::State_Enabled;
        }
        painter.save();
        painter.setClipRect(ToQRect(client));
        painter.fillRect(ToQRect(client), SysColor(COLOR_WINDOW));
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
        painter.restore();
    }
    PaintArrow(painter, *pState, kFlagIncrement, bEnabled);
    PaintArrow(painter, *pState, kFlagDecrement, bEnabled);
}

QWidget* CreateUpDownWidget(CWindowRecord&, QWidget* pParent)
{
    return new CUpDownWidget(pParent);
}

const orvelle::user::CBuiltinClassRegistration
    s_upDownClass({UPDOWN_CLASSW, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW, UpDownWndProc, 0, IDC_ARROW,
                   reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), CreateUpDownWidget});
} // namespace
} // namespace orvelle::comctl

HWND CreateUpDownControl(DWORD dwStyle, int x, int y, int cx, int cy, HWND hParent, int nID, HINSTANCE hInst,
                         HWND hBuddy, int nUpper, int nLower, int nPos)
{
    HWND hWnd = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, dwStyle, x, y, cx, cy, hParent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)), hInst, nullptr);
    if (hWnd)
    {
        SendMessageW(hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hBuddy), 0);
        SendMessageW(hWnd, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower));
        SendMessageW(hWnd, UDM_SETPOS, 0, MAKELPARAM(nPos, 0));
    }
    return hWnd;
}
