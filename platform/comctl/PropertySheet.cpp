// The property sheet: a dialog of the layer built from a template of its own (the buttons and a tab
// control), its pages created as child dialogs when first shown, the notifications in the Windows order, and
// the modal run in the owner's window.
#include "platform/comctl/PropSheet.h"
#include "platform/comctl/PropertySheetPage.h"
#include "platform/comctl/TabControl.h"

#include "platform/user/ButtonControl.h"
#include "platform/user/DialogStateQt.h"
#include "platform/user/DialogTemplateWriter.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/ModalLoop.h"
#include "platform/user/Window.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Resource.h"
#include "platform/win/WinError.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvelle::comctl
{
namespace
{
using orvelle::user::DialogItemTemplate;
using orvelle::user::DialogTemplate;

// Windows fails a sheet of more than 99 pages.
const UINT kMaxPages = 99;
const WORD kButtonAtom = 0x80;

// The sheet's layout in its dialog units: margins, the buttons' size and the gap between them.
const int kMarginDu = 4;
const int kButtonWidthDu = 50;
const int kButtonHeightDu = 14;
const int kGapDu = 4;

struct SheetPage
{
    HPROPSHEETPAGE hPage = nullptr;
    HWND hWnd = nullptr;
    PageTemplate tmpl;
    bool bChanged = false;
};

struct SheetState
{
    PROPSHEETHEADERW header{};
    HWND hSheet = nullptr;
    HWND hTab = nullptr;
    std::vector<SheetPage> pages;
    int nCurrent = -1;
    SIZE pageSize{};
    RECT rcDisplay{}; // where the pages stand, in the sheet's client coordinates
    bool bModeless = false;
    bool bOwnedByWindow = false; // a modeless sheet's state dies with its window
    bool bHelpShown = false;
    bool bApplied = false;
    bool bEnded = false;
    bool bNoPage = false;        // no page could be shown when the sheet started
    bool bOwnerDisabled = false; // a modal sheet's owner, disabled while it runs
    INT_PTR nResult = 0;
    INT_PTR nRestart = 0; // ID_PSRESTARTWINDOWS, ID_PSREBOOTSYSTEM
};

std::map<HWND, SheetState*>& Sheets()
{
    static auto* s_pSheets = new std::map<HWND, SheetState*>;
    return *s_pSheets;
}

SheetState* SheetOf(HWND hSheet)
{
    auto it = Sheets().find(hSheet);
    return it == Sheets().end() ? nullptr : it->second;
}

bool IsCreated(const SheetState& state, int nIndex)
{
    return nIndex >= 0 && nIndex < static_cast<int>(state.pages.size()) &&
           state.pages[static_cast<size_t>(nIndex)].hWnd &&
           IsWindow(state.pages[static_cast<size_t>(nIndex)].hWnd);
}

// The notification to a page whose window exists; its answer, 0 for a page without a window.
LRESULT NotifyPage(SheetState& state, int nIndex, UINT nCode, LPARAM lParam)
{
    if (!IsCreated(state, nIndex))
    {
        return 0;
    }
    PSHNOTIFY notify{{state.hSheet, 0, nCode}, lParam};
    return SendMessageW(state.pages[static_cast<size_t>(nIndex)].hWnd, WM_NOTIFY, 0,
                        reinterpret_cast<LPARAM>(&notify));
}

int IndexOfWindow(const SheetState& state, HWND hPage)
{
    for (size_t i = 0; i < state.pages.size(); ++i)
    {
        if (hPage && state.pages[i].hWnd == hPage)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int IndexOfHandle(const SheetState& state, HPROPSHEETPAGE hPage)
{
    for (size_t i = 0; i < state.pages.size(); ++i)
    {
        if (hPage && state.pages[i].hPage == hPage)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- The sheet's template and layout ----

DialogItemTemplate Button(const char16_t* pszText, DWORD dwId, DWORD dwStyle, short x)
{
    DialogItemTemplate item;
    item.dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle;
    item.x = x;
    item.y = 122;
    item.cx = kButtonWidthDu;
    item.cy = kButtonHeightDu;
    item.dwId = dwId;
    item.windowClass.bOrdinal = true;
    item.windowClass.wOrdinal = kButtonAtom;
    item.text.strName = pszText;
    return item;
}

std::u16string CaptionOf(LPCWSTR pszCaption, DWORD dwFlags)
{
    std::u16string strCaption = pszCaption && !IS_INTRESOURCE(pszCaption) ? pszCaption : u"";
    return (dwFlags & PSH_PROPTITLE) ? strCaption + u" Properties" : strCaption;
}

// The sheet's frame: OK, Cancel, Apply and Help, then the tab control, in the sheet's font.
std::vector<BYTE> SheetTemplate(const PROPSHEETHEADERW& header)
{
    DialogTemplate dialog;
    dialog.dwStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                     DS_3DLOOK | DS_CONTEXTHELP;
    if (header.dwFlags & PSH_NOCONTEXTHELP)
    {
        dialog.dwStyle &= ~DS_CONTEXTHELP;
    }
    // A modeless sheet shows once it has its first page; a modal one when its loop starts.
    if (header.dwFlags & PSH_MODELESS)
    {
        dialog.dwStyle |= WS_VISIBLE;
    }
    dialog.cx = 220;
    dialog.cy = 140;
    dialog.strTitle = CaptionOf(header.pszCaption, header.dwFlags);
    dialog.bHasFont = true;
    dialog.wPointSize = 8;
    dialog.bExtended = true;
    dialog.bCharSet = DEFAULT_CHARSET;
    dialog.strFace = u"MS Shell Dlg";
    dialog.items.push_back(Button(u"OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, 4));
    dialog.items.push_back(Button(u"Cancel", IDCANCEL, BS_PUSHBUTTON, 58));
    dialog.items.push_back(Button(u"&Apply", ORVELLE_IDC_APPLY_BUTTON, BS_PUSHBUTTON | WS_DISABLED, 112));
    dialog.items.push_back(Button(u"Help", IDHELP, BS_PUSHBUTTON | WS_GROUP, 166));
    DialogItemTemplate tab;
    tab.dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | WS_CLIPSIBLINGS;
    tab.x = 4;
    tab.y = 4;
    tab.cx = 212;
    tab.cy = 114;
    tab.dwId = ORVELLE_IDC_TABCONTROL;
    tab.windowClass.strName = WC_TABCONTROLW;
    dialog.items.push_back(tab);
    return orvelle::user::WriteDialogTemplate(dialog);
}

RECT DialogUnits(HWND hSheet, int x, int y, int cx, int cy)
{
    RECT rect{x, y, x + cx, y + cy};
    MapDialogRect(hSheet, &rect);
    return rect;
}

// The Windows layout: the tab control at the top left around the largest page, the buttons under it at the
// right in the order OK, Cancel, Apply, Help (those shown), the sheet just large enough for both.
void LayOut(SheetState& state)
{
    HWND hSheet = state.hSheet;
    const RECT margin = DialogUnits(hSheet, kMarginDu, kMarginDu, 0, 0);
    const RECT button = DialogUnits(hSheet, 0, 0, kButtonWidthDu, kButtonHeightDu);
    const RECT gap = DialogUnits(hSheet, kGapDu, kGapDu, 0, 0);
    const int cxButton = button.right - button.left;
    const int cyButton = button.bottom - button.top;
    std::vector<HWND> buttons;
    for (int nId : {IDOK, IDCANCEL, ORVELLE_IDC_APPLY_BUTTON, IDHELP})
    {
        HWND hButton = GetDlgItem(hSheet, nId);
        if (hButton && (GetWindowLongW(hButton, GWL_STYLE) & WS_VISIBLE))
        {
            buttons.push_back(hButton);
        }
    }
    const int nButtons = static_cast<int>(buttons.size());
    const int cxRow = nButtons * cxButton + std::max(0, nButtons - 1) * gap.left;

    RECT tab{0, 0, state.pageSize.cx, state.pageSize.cy};
    SendMessageW(state.hTab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&tab));
    int cxTab = std::max(static_cast<int>(tab.right - tab.left), cxRow);
    const int cyTab = tab.bottom - tab.top;
    SetWindowPos(state.hTab, nullptr, margin.left, margin.top, cxTab, cyTab, SWP_NOZORDER | SWP_NOACTIVATE);
    state.rcDisplay = {margin.left, margin.top, margin.left + cxTab, margin.top + cyTab};
    SendMessageW(state.hTab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&state.rcDisplay));

    const int yButtons = margin.top + cyTab + gap.top;
    int xRight = margin.left + cxTab;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    {
        SetWindowPos(*it, nullptr, xRight - cxButton, yButtons, cxButton, cyButton,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        xRight -= cxButton + gap.left;
    }

    RECT client{0, 0, margin.left + cxTab + margin.left, yButtons + cyButton + margin.top};
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongW(hSheet, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(hSheet, GWL_EXSTYLE)));
    SetWindowPos(hSheet, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (const SheetPage& page : state.pages)
    {
        if (page.hWnd)
        {
            SetWindowPos(page.hWnd, nullptr, state.rcDisplay.left, state.rcDisplay.top,
                         state.rcDisplay.right - state.rcDisplay.left,
                         state.rcDisplay.bottom - state.rcDisplay.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void InsertTab(SheetState& state, int nIndex)
{
    std::u16string strTitle = state.pages[static_cast<size_t>(nIndex)].tmpl.strTitle;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = strTitle.data();
    SendMessageW(state.hTab, TCM_INSERTITEMW, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&item));
}

// A page the sheet takes over: its template read, its size counted towards the largest.
void AdoptPage(SheetState& state, int nIndex, HPROPSHEETPAGE hPage)
{
    hPage->m_bInSheet = true;
    SheetPage page;
    page.hPage = hPage;
    page.tmpl = ReadPageTemplate(hPage->Desc());
    state.pageSize.cx = std::max(state.pageSize.cx, page.tmpl.size.cx);
    state.pageSize.cy = std::max(state.pageSize.cy, page.tmpl.size.cy);
    state.pages.insert(state.pages.begin() + nIndex, page);
    if (state.nCurrent >= nIndex)
    {
        ++state.nCurrent;
    }
    if (state.hTab)
    {
        InsertTab(state, nIndex);
    }
}

// ---- Buttons ----

// A button that goes disabled while it has the focus hands the focus on first, so that the keyboard still
// reaches the sheet.
void EnableButton(SheetState& state, HWND hButton, bool bEnable)
{
    if (!bEnable && hButton == GetFocus())
    {
        SendMessageW(state.hSheet, WM_NEXTDLGCTL, 0, FALSE);
    }
    EnableWindow(hButton, bEnable);
}

void UpdateHelpButton(SheetState& state)
{
    HWND hHelp = GetDlgItem(state.hSheet, IDHELP);
    if (!hHelp)
    {
        return;
    }
    const bool bPageHelp =
        state.nCurrent >= 0 &&
        (state.pages[static_cast<size_t>(state.nCurrent)].hPage->Desc().dwFlags & PSP_HASHELP);
    EnableButton(state, hHelp, bPageHelp);
}

void UpdateApplyButton(SheetState& state)
{
    const bool bChanged = std::any_of(state.pages.begin(), state.pages.end(),
                                      [](const SheetPage& page) { return page.bChanged; });
    if (HWND hApply = GetDlgItem(state.hSheet, ORVELLE_IDC_APPLY_BUTTON))
    {
        EnableButton(state, hApply, bChanged);
    }
}

// ---- Pages ----

// The window of a page, made on first use. FALSE when it cannot be made.
bool CreatePageWindow(SheetState& state, HPROPSHEETPAGE hPage)
{
    HWND hSheet = state.hSheet;
    int nIndex = IndexOfHandle(state, hPage);
    if (nIndex < 0)
    {
        return false;
    }
    if (state.pages[static_cast<size_t>(nIndex)].hWnd)
    {
        return true;
    }
    // The template is known good before the page's callback hears of the creation, so that a window follows
    // every PSPCB_CREATE that was answered yes.
    if (!state.pages[static_cast<size_t>(nIndex)].tmpl.bFound)
    {
        return false;
    }
    PROPSHEETPAGEW& desc = hPage->Desc();
    if ((desc.dwFlags & PSP_USECALLBACK) && desc.pfnCallback &&
        !desc.pfnCallback(nullptr, PSPCB_CREATE, &desc))
    {
        return false;
    }
    const std::vector<BYTE> bytes = ChildTemplateOf(state.pages[static_cast<size_t>(nIndex)].tmpl.dialog);
    HWND hWnd = CreateDialogIndirectParamW(desc.hInstance, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                           hSheet, desc.pfnDlgProc, reinterpret_cast<LPARAM>(&desc));
    if (!hWnd)
    {
        return false;
    }
    // The page may have left the sheet meanwhile (PSM_REMOVEPAGE from its WM_INITDIALOG).
    nIndex = SheetOf(hSheet) == &state ? IndexOfHandle(state, hPage) : -1;
    if (nIndex < 0)
    {
        DestroyWindow(hWnd);
        return false;
    }
    state.pages[static_cast<size_t>(nIndex)].hWnd = hWnd;
    // Above the tab control, whose frame it stands in.
    SetWindowPos(hWnd, HWND_TOP, state.rcDisplay.left, state.rcDisplay.top,
                 state.rcDisplay.right - state.rcDisplay.left, state.rcDisplay.bottom - state.rcDisplay.top,
                 SWP_NOACTIVATE);
    return true;
}

void RemovePageAt(SheetState& state, int nIndex)
{
    SheetPage page = state.pages[static_cast<size_t>(nIndex)];
    state.pages.erase(state.pages.begin() + nIndex);
    SendMessageW(state.hTab, TCM_DELETEITEM, static_cast<WPARAM>(nIndex), 0);
    if (state.nCurrent == nIndex)
    {
        state.nCurrent = -1;
    }
    else if (state.nCurrent > nIndex)
    {
        --state.nCurrent;
    }
    if (state.nCurrent >= 0)
    {
        SendMessageW(state.hTab, TCM_SETCURSEL, static_cast<WPARAM>(state.nCurrent), 0);
    }
    if (page.hWnd && IsWindow(page.hWnd))
    {
        DestroyWindow(page.hWnd);
    }
    FreePage(page.hPage);
}

// The focus goes into a page as the dialog manager would put it there: its first tab stop, else the tab
// control.
void FocusIntoPage(SheetState& state, HWND hPage)
{
    HWND hFirst = GetNextDlgTabItem(hPage, nullptr, FALSE);
    SendMessageW(state.hSheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFirst ? hFirst : state.hTab), TRUE);
}

// Shows page nIndex (creating it on first use) after PSN_KILLACTIVE to the current page when bAskCurrent.
// A page that cannot be created leaves the sheet and the current page stays (or, without one, the next
// page is tried). FALSE when the current page refused or no page could be shown.
bool ShowPage(SheetState& state, int nIndex, bool bAskCurrent)
{
    HWND hSheet = state.hSheet;
    if (nIndex < 0 || nIndex >= static_cast<int>(state.pages.size()))
    {
        return false;
    }
    if (nIndex == state.nCurrent)
    {
        return true;
    }
    if (bAskCurrent && state.nCurrent >= 0 && NotifyPage(state, state.nCurrent, PSN_KILLACTIVE, 0))
    {
        return false;
    }
    if (SheetOf(hSheet) != &state || nIndex >= static_cast<int>(state.pages.size()))
    {
        return false;
    }
    HPROPSHEETPAGE hTarget = state.pages[static_cast<size_t>(nIndex)].hPage;
    while (!CreatePageWindow(state, hTarget))
    {
        if (SheetOf(hSheet) != &state)
        {
            return false;
        }
        const int nFailed = IndexOfHandle(state, hTarget);
        if (nFailed >= 0)
        {
            nIndex = nFailed;
            RemovePageAt(state, nFailed);
        }
        if (state.nCurrent >= 0)
        {
            NotifyPage(state, state.nCurrent, PSN_SETACTIVE, 0);
            return true;
        }
        if (state.pages.empty())
        {
            return false;
        }
        nIndex = std::min(nIndex, static_cast<int>(state.pages.size()) - 1);
        hTarget = state.pages[static_cast<size_t>(nIndex)].hPage;
    }
    NotifyPage(state, IndexOfHandle(state, hTarget), PSN_SETACTIVE, 0);
    nIndex = SheetOf(hSheet) == &state ? IndexOfHandle(state, hTarget) : -1;
    if (!IsCreated(state, nIndex))
    {
        return false;
    }
    const int nOld = state.nCurrent;
    HWND hOld = IsCreated(state, nOld) ? state.pages[static_cast<size_t>(nOld)].hWnd : nullptr;
    HWND hNew = state.pages[static_cast<size_t>(nIndex)].hWnd;
    state.nCurrent = nIndex;
    SendMessageW(state.hTab, TCM_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    ShowWindow(hNew, SW_SHOW);
    if (hOld)
    {
        // The focus leaves the page that goes for the tab control, where the user changed pages.
        if (IsChild(hOld, GetFocus()))
        {
            SendMessageW(hSheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(state.hTab), TRUE);
        }
        ShowWindow(hOld, SW_HIDE);
    }
    UpdateHelpButton(state);
    return true;
}

// ---- What the buttons do ----

void EndSheet(SheetState& state, INT_PTR nResult)
{
    state.bEnded = true;
    state.nResult = nResult;
    if (!state.bModeless)
    {
        EndDialog(state.hSheet, nResult);
    }
}

// PSN_KILLACTIVE to the current page, then PSN_APPLY to every created page.
bool ApplyPages(SheetState& state, bool bOk)
{
    HWND hSheet = state.hSheet;
    if (state.nCurrent >= 0 && NotifyPage(state, state.nCurrent, PSN_KILLACTIVE, 0))
    {
        return false;
    }
    for (int i = 0; i < static_cast<int>(state.pages.size()); ++i)
    {
        const LRESULT nAnswer = NotifyPage(state, i, PSN_APPLY, bOk ? TRUE : FALSE);
        if (SheetOf(hSheet) != &state)
        {
            return false;
        }
        if (nAnswer == PSNRET_INVALID)
        {
            ShowPage(state, i, false);
            return false;
        }
        if (nAnswer == PSNRET_INVALID_NOCHANGEPAGE)
        {
            return false;
        }
    }
    state.bApplied = true;
    for (SheetPage& page : state.pages)
    {
        page.bChanged = false;
    }
    UpdateApplyButton(state);
    if (!bOk && state.nCurrent >= 0)
    {
        NotifyPage(state, state.nCurrent, PSN_SETACTIVE, 0);
    }
    return true;
}

INT_PTR AppliedResult(const SheetState& state)
{
    return state.bApplied ? (state.nRestart ? state.nRestart : 1) : 0;
}

void PressOk(SheetState& state)
{
    if (!state.bEnded && ApplyPages(state, true) && SheetOf(state.hSheet) == &state)
    {
        EndSheet(state, AppliedResult(state));
    }
}

void PressCancel(SheetState& state, bool bCloseBox)
{
    HWND hSheet = state.hSheet;
    if (state.bEnded)
    {
        return;
    }
    if (state.nCurrent >= 0 && NotifyPage(state, state.nCurrent, PSN_QUERYCANCEL, 0))
    {
        return;
    }
    for (int i = 0; i < static_cast<int>(state.pages.size()) && SheetOf(hSheet) == &state; ++i)
    {
        NotifyPage(state, i, PSN_RESET, bCloseBox ? TRUE : FALSE);
    }
    if (SheetOf(hSheet) == &state)
    {
        EndSheet(state, AppliedResult(state));
    }
}

void PressApply(SheetState& state)
{
    if (!state.bEnded)
    {
        ApplyPages(state, false);
    }
}

void PressHelp(SheetState& state)
{
    if (state.nCurrent >= 0)
    {
        NotifyPage(state, state.nCurrent, PSN_HELP, 0);
    }
}

// A page change the user asked for (Ctrl+Tab and the like): by nStep pages, wrapping around.
void StepPage(SheetState& state, int nStep)
{
    const int nCount = static_cast<int>(state.pages.size());
    if (nCount == 0)
    {
        return;
    }
    const int nFrom = std::max(state.nCurrent, 0);
    ShowPage(state, ((nFrom + nStep) % nCount + nCount) % nCount, true);
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp, before the dialog manager sees them.
BOOL SheetKeys(HWND hSheet, const MSG* pMsg)
{
    SheetState* pState = SheetOf(hSheet);
    if (!pState || pMsg->message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0)
    {
        return FALSE;
    }
    if (SendMessageW(pMsg->hwnd, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg)) &
        DLGC_WANTMESSAGE)
    {
        return FALSE;
    }
    int nStep = 0;
    switch (pMsg->wParam)
    {
        case VK_TAB: nStep = GetKeyState(VK_SHIFT) < 0 ? -1 : 1; break;
        case VK_NEXT: nStep = 1; break;
        case VK_PRIOR: nStep = -1; break;
        default: return FALSE;
    }
    StepPage(*pState, nStep);
    return TRUE;
}

// ---- Messages to the sheet ----

LRESULT OnSetCurSel(SheetState& state, WPARAM wParam, LPARAM lParam)
{
    const int nIndex =
        lParam ? IndexOfHandle(state, reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam);
    if (nIndex < 0 || nIndex >= static_cast<int>(state.pages.size()))
    {
        return FALSE;
    }
    return ShowPage(state, nIndex, true);
}

LRESULT OnRemovePage(SheetState& state, WPARAM wParam, LPARAM lParam)
{
    HWND hSheet = state.hSheet;
    const int nIndex =
        lParam ? IndexOfHandle(state, reinterpret_cast<HPROPSHEETPAGE>(lParam)) : static_cast<int>(wParam);
    if (nIndex < 0 || nIndex >= static_cast<int>(state.pages.size()))
    {
        return FALSE;
    }
    HPROPSHEETPAGE hGoing = state.pages[static_cast<size_t>(nIndex)].hPage;
    if (nIndex == state.nCurrent)
    {
        // Another page takes its place first, without asking the page that goes.
        const int nNext = nIndex + 1 < static_cast<int>(state.pages.size()) ? nIndex + 1 : nIndex - 1;
        if (nNext >= 0)
        {
            ShowPage(state, nNext, false);
        }
        if (SheetOf(hSheet) != &state)
        {
            return TRUE;
        }
    }
    const int nNow = IndexOfHandle(state, hGoing);
    if (nNow >= 0)
    {
        RemovePageAt(state, nNow);
    }
    if (state.nCurrent < 0 && !state.pages.empty())
    {
        ShowPage(state, std::min(nIndex, static_cast<int>(state.pages.size()) - 1), false);
    }
    if (SheetOf(hSheet) == &state)
    {
        UpdateHelpButton(state);
        UpdateApplyButton(state);
    }
    return TRUE;
}

bool CanTakeOver(const SheetState& state, HPROPSHEETPAGE hPage)
{
    return IsPageHandle(hPage) && !hPage->m_bInSheet && state.pages.size() < kMaxPages;
}

LRESULT OnAddPage(SheetState& state, LPARAM lParam)
{
    auto hPage = reinterpret_cast<HPROPSHEETPAGE>(lParam);
    if (!CanTakeOver(state, hPage))
    {
        return FALSE;
    }
    AdoptPage(state, static_cast<int>(state.pages.size()), hPage);
    return TRUE;
}

// wParam: the page to insert after, or an index to insert at.
LRESULT OnInsertPage(SheetState& state, WPARAM wParam, LPARAM lParam)
{
    auto hPage = reinterpret_cast<HPROPSHEETPAGE>(lParam);
    if (!CanTakeOver(state, hPage))
    {
        return FALSE;
    }
    int nIndex = -1;
    if (IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(wParam)))
    {
        nIndex = std::min(static_cast<int>(wParam), static_cast<int>(state.pages.size()));
    }
    else
    {
        const int nAfter = IndexOfHandle(state, reinterpret_cast<HPROPSHEETPAGE>(wParam));
        nIndex = nAfter < 0 ? -1 : nAfter + 1;
    }
    if (nIndex < 0)
    {
        return FALSE;
    }
    AdoptPage(state, nIndex, hPage);
    return TRUE;
}

LRESULT OnChanged(SheetState& state, WPARAM wParam, bool bChanged)
{
    const int nIndex = IndexOfWindow(state, reinterpret_cast<HWND>(wParam));
    if (nIndex >= 0)
    {
        state.pages[static_cast<size_t>(nIndex)].bChanged = bChanged;
        UpdateApplyButton(state);
    }
    return 0;
}

LRESULT OnCancelToClose(SheetState& state)
{
    SetDlgItemTextW(state.hSheet, IDOK, u"Close");
    EnableButton(state, GetDlgItem(state.hSheet, IDCANCEL), false);
    return 0;
}

LRESULT OnQuerySiblings(SheetState& state, WPARAM wParam, LPARAM lParam)
{
    for (size_t i = 0; i < state.pages.size(); ++i)
    {
        if (IsCreated(state, static_cast<int>(i)))
        {
            if (LRESULT nAnswer = SendMessageW(state.pages[i].hWnd, PSM_QUERYSIBLINGS, wParam, lParam))
            {
                return nAnswer;
            }
        }
    }
    return 0;
}

LRESULT OnPressButton(SheetState& state, WPARAM wParam)
{
    int nId = 0;
    switch (wParam)
    {
        case PSBTN_OK: nId = IDOK; break;
        case PSBTN_CANCEL: nId = IDCANCEL; break;
        case PSBTN_APPLYNOW: nId = ORVELLE_IDC_APPLY_BUTTON; break;
        case PSBTN_HELP: nId = IDHELP; break;
        default: return FALSE;
    }
    HWND hButton = GetDlgItem(state.hSheet, nId);
    if (!hButton || !IsWindowEnabled(hButton))
    {
        return FALSE;
    }
    SendMessageW(state.hSheet, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
    return TRUE;
}

LRESULT OnSetTitle(SheetState& state, WPARAM wParam, LPARAM lParam)
{
    const std::u16string strCaption =
        CaptionOf(reinterpret_cast<LPCWSTR>(lParam), static_cast<DWORD>(wParam));
    SetWindowTextW(state.hSheet, strCaption.c_str());
    return 0;
}

LRESULT OnIndexToWindow(SheetState& state, WPARAM wParam)
{
    const int nIndex = static_cast<int>(wParam);
    return IsCreated(state, nIndex) ? reinterpret_cast<LRESULT>(state.pages[static_cast<size_t>(nIndex)].hWnd)
                                    : 0;
}

LRESULT OnIndexToPage(SheetState& state, WPARAM wParam)
{
    const int nIndex = static_cast<int>(wParam);
    return nIndex >= 0 && nIndex < static_cast<int>(state.pages.size())
               ? reinterpret_cast<LRESULT>(state.pages[static_cast<size_t>(nIndex)].hPage)
               : 0;
}

LRESULT OnCurrentPageWindow(SheetState& state)
{
    return !state.bEnded && IsCreated(state, state.nCurrent)
               ? reinterpret_cast<LRESULT>(state.pages[static_cast<size_t>(state.nCurrent)].hWnd)
               : 0;
}

// The PSM_ messages: true (with the answer in nResult) when it is one.
bool HandleSheetMessage(SheetState& state, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& nResult)
{
    switch (nMsg)
    {
        case PSM_SETCURSEL: nResult = OnSetCurSel(state, wParam, lParam); return true;
        case PSM_REMOVEPAGE: nResult = OnRemovePage(state, wParam, lParam); return true;
        case PSM_ADDPAGE: nResult = OnAddPage(state, lParam); return true;
        case PSM_INSERTPAGE: nResult = OnInsertPage(state, wParam, lParam); return true;
        case PSM_CHANGED: nResult = OnChanged(state, wParam, true); return true;
        case PSM_UNCHANGED: nResult = OnChanged(state, wParam, false); return true;
        case PSM_RESTARTWINDOWS:
            state.nRestart |= ID_PSRESTARTWINDOWS;
            nResult = 0;
            return true;
        case PSM_REBOOTSYSTEM:
            state.nRestart |= ID_PSREBOOTSYSTEM;
            nResult = 0;
            return true;
        case PSM_CANCELTOCLOSE: nResult = OnCancelToClose(state); return true;
        case PSM_QUERYSIBLINGS: nResult = OnQuerySiblings(state, wParam, lParam); return true;
        case PSM_APPLY: nResult = state.bEnded ? FALSE : ApplyPages(state, false); return true;
        case PSM_PRESSBUTTON: nResult = OnPressButton(state, wParam); return true;
        case PSM_GETTABCONTROL: nResult = reinterpret_cast<LRESULT>(state.hTab); return true;
        case PSM_ISDIALOGMESSAGE:
            nResult = IsDialogMessageW(state.hSheet, reinterpret_cast<LPMSG>(lParam));
            return true;
        case PSM_GETCURRENTPAGEHWND: nResult = OnCurrentPageWindow(state); return true;
        case PSM_SETTITLEW: nResult = OnSetTitle(state, wParam, lParam); return true;
        case PSM_HWNDTOINDEX: nResult = IndexOfWindow(state, reinterpret_cast<HWND>(wParam)); return true;
        case PSM_INDEXTOHWND: nResult = OnIndexToWindow(state, wParam); return true;
        case PSM_PAGETOINDEX:
            nResult = IndexOfHandle(state, reinterpret_cast<HPROPSHEETPAGE>(lParam));
            return true;
        case PSM_INDEXTOPAGE: nResult = OnIndexToPage(state, wParam); return true;
        case PSM_GETRESULT: nResult = state.bEnded ? state.nResult : -1; return true;
        default: return false;
    }
}

int StartPageOf(const SheetState& state)
{
    const PROPSHEETHEADERW& header = state.header;
    if ((header.dwFlags & PSH_USEPSTARTPAGE) && header.pStartPage && !IS_INTRESOURCE(header.pStartPage))
    {
        for (size_t i = 0; i < state.pages.size(); ++i)
        {
            if (state.pages[i].tmpl.strTitle == header.pStartPage)
            {
                return static_cast<int>(i);
            }
        }
        return 0;
    }
    return header.nStartPage < state.pages.size() ? static_cast<int>(header.nStartPage) : 0;
}

// Shows the first page with the focus in it. False when no page could be shown.
bool ShowStartPage(SheetState& state)
{
    HWND hSheet = state.hSheet;
    if (!ShowPage(state, StartPageOf(state), false) || SheetOf(hSheet) != &state)
    {
        return false;
    }
    HWND hPage = state.pages[static_cast<size_t>(state.nCurrent)].hWnd;
    if (!IsChild(hPage, GetFocus()))
    {
        FocusIntoPage(state, hPage);
    }
    return true;
}

void OnInitSheet(HWND hSheet, SheetState& state)
{
    state.hSheet = hSheet;
    state.hTab = GetDlgItem(hSheet, ORVELLE_IDC_TABCONTROL);
    Sheets()[hSheet] = &state;
    if (orvelle::user::CDialogState* pDialog = orvelle::user::DialogStateOf(hSheet))
    {
        pDialog->m_pfnOwnKeys = SheetKeys;
    }
    for (int i = 0; i < static_cast<int>(state.pages.size()); ++i)
    {
        InsertTab(state, i);
    }
    // Help shows with PSH_HASHELP, or when one of the first pages has help of its own.
    state.bHelpShown =
        (state.header.dwFlags & PSH_HASHELP) ||
        std::any_of(state.pages.begin(), state.pages.end(),
                    [](const SheetPage& page) { return (page.hPage->Desc().dwFlags & PSP_HASHELP) != 0; });
    if (!state.bHelpShown)
    {
        ShowWindow(GetDlgItem(hSheet, IDHELP), SW_HIDE);
    }
    if (state.header.dwFlags & PSH_NOAPPLYNOW)
    {
        ShowWindow(GetDlgItem(hSheet, ORVELLE_IDC_APPLY_BUTTON), SW_HIDE);
    }
    UpdateHelpButton(state);
    LayOut(state);
    if (orvelle::user::CDialogState* pDialog = orvelle::user::DialogStateOf(hSheet);
        pDialog && !state.bModeless)
    {
        // EndDialog ends a modal sheet's loop and gives the owner back, as for a dialog box.
        pDialog->m_bModal = true;
        pDialog->m_bOwnerDisabled = state.bOwnerDisabled;
    }
    // The sheet's own callback, then its first page, as Windows does in the sheet's WM_INITDIALOG.
    if ((state.header.dwFlags & PSH_USECALLBACK) && state.header.pfnCallback)
    {
        state.header.pfnCallback(hSheet, PSCB_INITIALIZED, 0);
    }
    if (SheetOf(hSheet) == &state && !state.bEnded && !ShowStartPage(state))
    {
        state.bNoPage = SheetOf(hSheet) == &state;
    }
}

void OnDestroySheet(HWND hSheet)
{
    SheetState* pState = SheetOf(hSheet);
    if (!pState)
    {
        return;
    }
    Sheets().erase(hSheet);
    for (SheetPage& page : pState->pages)
    {
        FreePage(page.hPage);
    }
    pState->pages.clear();
    if (pState->bOwnedByWindow)
    {
        delete pState;
    }
}

INT_PTR CALLBACK SheetDlgProc(HWND hSheet, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_INITDIALOG)
    {
        OnInitSheet(hSheet, *reinterpret_cast<SheetState*>(lParam));
        return FALSE;
    }
    SheetState* pState = SheetOf(hSheet);
    if (!pState)
    {
        return FALSE;
    }
    LRESULT nResult = 0;
    switch (nMsg)
    {
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED)
            {
                return FALSE;
            }
            switch (LOWORD(wParam))
            {
                case IDOK: PressOk(*pState); return TRUE;
                case IDCANCEL: PressCancel(*pState, false); return TRUE;
                case IDHELP: PressHelp(*pState); return TRUE;
                case ORVELLE_IDC_APPLY_BUTTON: PressApply(*pState); return TRUE;
                default: return FALSE;
            }
        case WM_NOTIFY:
        {
            auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
            if (!pHeader || pHeader->hwndFrom != pState->hTab)
            {
                return FALSE;
            }
            if (pHeader->code == TCN_SELCHANGING)
            {
                // Leaving the page by its tab: the page may refuse.
                const bool bRefused =
                    pState->nCurrent >= 0 && NotifyPage(*pState, pState->nCurrent, PSN_KILLACTIVE, 0) != 0;
                SetWindowLongPtrW(hSheet, DWLP_MSGRESULT, bRefused ? TRUE : FALSE);
                return TRUE;
            }
            if (pHeader->code == TCN_SELCHANGE)
            {
                const int nChosen = static_cast<int>(SendMessageW(pState->hTab, TCM_GETCURSEL, 0, 0));
                if (!ShowPage(*pState, nChosen, false) && SheetOf(hSheet) == pState && pState->nCurrent >= 0)
                {
                    SendMessageW(pState->hTab, TCM_SETCURSEL, static_cast<WPARAM>(pState->nCurrent), 0);
                }
                return TRUE;
            }
            return FALSE;
        }
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) != SC_CLOSE)
            {
                return FALSE;
            }
            PressCancel(*pState, true);
            return TRUE;
        case WM_CLOSE: PressCancel(*pState, true); return TRUE;
        case WM_NCDESTROY: OnDestroySheet(hSheet); return FALSE;
        default:
            if (!HandleSheetMessage(*pState, nMsg, wParam, lParam, nResult))
            {
                return FALSE;
            }
            SetWindowLongPtrW(hSheet, DWLP_MSGRESULT, nResult);
            return TRUE;
    }
}

// The pages of the header, as handles the sheet takes over; false (and none taken) when one is not a page.
bool CollectPages(const PROPSHEETHEADERW& header, std::vector<HPROPSHEETPAGE>& out)
{
    if (header.nPages == 0)
    {
        return true;
    }
    if (header.nPages > kMaxPages || !header.phpage)
    {
        return false;
    }
    if (header.dwFlags & PSH_PROPSHEETPAGE)
    {
        // The descriptions follow each other, each as long as its own dwSize.
        const BYTE* pNext = reinterpret_cast<const BYTE*>(header.ppsp);
        for (UINT i = 0; i < header.nPages; ++i)
        {
            auto* pDesc = reinterpret_cast<LPCPROPSHEETPAGEW>(pNext);
            HPROPSHEETPAGE hPage = CreatePropertySheetPageW(pDesc);
            if (!hPage)
            {
                for (HPROPSHEETPAGE hMade : out)
                {
                    FreePage(hMade);
                }
                out.clear();
                return false;
            }
            out.push_back(hPage);
            pNext += pDesc->dwSize;
        }
        return true;
    }
    for (UINT i = 0; i < header.nPages; ++i)
    {
        HPROPSHEETPAGE hPage = header.phpage[i];
        if (!IsPageHandle(hPage) || hPage->m_bInSheet ||
            std::find(out.begin(), out.end(), hPage) != out.end())
        {
            out.clear();
            return false;
        }
        out.push_back(hPage);
    }
    return true;
}

// The modal run, once the sheet exists: its loop until OK or Cancel (none when no page could be shown), the
// owner enabled again and the sheet destroyed.
INT_PTR RunModal(SheetState& state, HWND hSheet, HWND hOwner)
{
    INT_PTR nResult = 0;
    orvelle::user::CDialogState* pDialog = orvelle::user::DialogStateOf(hSheet);
    if (pDialog && pDialog->m_bEnded)
    {
        nResult = pDialog->m_nResult;
    }
    else if (SheetOf(hSheet) == &state && !state.bNoPage)
    {
        nResult = OrvelleRunModalLoop(hSheet, ORVELLE_MLF_DIALOG | ORVELLE_MLF_SHOWWINDOW);
        if ((pDialog = orvelle::user::DialogStateOf(hSheet)) != nullptr && pDialog->m_bEnded)
        {
            nResult = pDialog->m_nResult;
        }
    }
    if ((pDialog = orvelle::user::DialogStateOf(hSheet)) != nullptr && !pDialog->m_bEnded)
    {
        OrvelleEndModalWindow(hSheet, state.bOwnerDisabled);
    }
    if (state.bOwnerDisabled && IsWindow(hOwner))
    {
        EnableWindow(hOwner, TRUE);
    }
    if (IsWindow(hSheet))
    {
        DestroyWindow(hSheet);
    }
    return nResult;
}
} // namespace
} // namespace orvelle::comctl

using namespace orvelle::comctl;

INT_PTR PropertySheetW(LPCPROPSHEETHEADERW lppsph)
{
    if (!lppsph || lppsph->dwSize < PROPSHEETHEADERW_V1_SIZE)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto pState = std::make_unique<SheetState>();
    std::memcpy(&pState->header, lppsph, std::min<size_t>(lppsph->dwSize, sizeof(PROPSHEETHEADERW)));
    pState->header.dwSize = sizeof(PROPSHEETHEADERW);
    const PROPSHEETHEADERW& header = pState->header;
    pState->bModeless = (header.dwFlags & PSH_MODELESS) != 0;
    HWND hParent = header.hwndParent == GetDesktopWindow() ? nullptr : header.hwndParent;
    if (hParent && !IsWindow(hParent))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    std::vector<HPROPSHEETPAGE> pages;
    if (!CollectPages(header, pages))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    for (HPROPSHEETPAGE hPage : pages)
    {
        AdoptPage(*pState, static_cast<int>(pState->pages.size()), hPage);
    }
    std::vector<BYTE> sheetTemplate = SheetTemplate(header);
    if ((header.dwFlags & PSH_USECALLBACK) && header.pfnCallback)
    {
        header.pfnCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(sheetTemplate.data()));
    }
    // A modal sheet is owned by the parent's top-level window, as a dialog box is, and that window is
    // disabled before the sheet starts.
    HWND hOwner = hParent && !pState->bModeless ? GetAncestor(hParent, GA_ROOT) : hParent;
    if (!pState->bModeless && hOwner && IsWindowEnabled(hOwner))
    {
        EnableWindow(hOwner, FALSE);
        pState->bOwnerDisabled = true;
    }
    SheetState* pRaw = pState.get();
    HWND hSheet =
        CreateDialogIndirectParamW(header.hInstance, reinterpret_cast<LPCDLGTEMPLATEW>(sheetTemplate.data()),
                                   hOwner, SheetDlgProc, reinterpret_cast<LPARAM>(pRaw));
    if (!hSheet)
    {
        for (SheetPage& page : pRaw->pages)
        {
            FreePage(page.hPage);
        }
        if (pRaw->bOwnerDisabled && IsWindow(hOwner))
        {
            EnableWindow(hOwner, TRUE);
        }
        return -1;
    }
    if (!pState->bModeless)
    {
        return RunModal(*pRaw, hSheet, hOwner);
    }
    pState.release()->bOwnedByWindow = true;
    return reinterpret_cast<INT_PTR>(hSheet);
}
