// Dialogs from templates: creating the dialog and its controls, the modal loop of a dialog box, EndDialog,
// and the initial list entries of a dialog's controls.
#include "platform/user/Dialog.h"
#include "platform/user/DialogStateQt.h"
#include "platform/user/DialogTemplate.h"

#include "platform/base/TextConversion.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/ModalLoop.h"
#include "platform/user/Window.h"
#include "platform/win/ExtensionModule.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleRegistry.h"
#include "platform/win/Resource.h"
#include "platform/win/WinError.h"

#include <limits>
#include <string>

namespace orvelle::user
{
namespace
{
const WORD kMessageBoxFontSize = 0x7FFF; // a template font of this size is the message font
const UINT kCbAddString = 0x0143;
const UINT kLbAddString = 0x0180;

struct TemplateBytes
{
    const BYTE* pData = nullptr;
    size_t cbData = 0;
};

// A template handed over as a pointer: bounded by its resource when it is one; otherwise the caller's memory
// is taken at its word, as Windows takes it.
TemplateBytes BytesOfPointer(const void* pTemplate)
{
    const size_t cbKnown = orvelle::win::CModuleRegistry::Instance().BytesFrom(pTemplate);
    return {static_cast<const BYTE*>(pTemplate), cbKnown ? cbKnown : std::numeric_limits<size_t>::max() / 2};
}

// The template's resource: in hInstance, else in the modules of the framework's resource chain.
bool FindTemplate(HINSTANCE hInstance, LPCWSTR lpName, LPCWSTR lpType, TemplateBytes& out, HINSTANCE* phFound)
{
    HRSRC hResource = FindResourceW(hInstance, lpName, lpType);
    HINSTANCE hFound = hInstance;
    if (!hResource)
    {
        const DWORD dwError = GetLastError();
        hFound = AfxFindResourceHandle(lpName, lpType);
        hResource = hFound ? FindResourceW(hFound, lpName, lpType) : nullptr;
        if (!hResource)
        {
            SetLastError(dwError);
            return false;
        }
    }
    out.pData = static_cast<const BYTE*>(LockResource(LoadResource(hFound, hResource)));
    out.cbData = SizeofResource(hFound, hResource);
    if (phFound)
    {
        *phFound = hFound;
    }
    return true;
}

// The template's font, made for the screen, and its base units; the system font's units without one.
void ChooseFont(const DialogTemplate& dialog, CDialogState& state)
{
    state.m_units = SystemBaseUnits();
    if (!dialog.bHasFont)
    {
        return;
    }
    HFONT hFont = nullptr;
    if (dialog.wPointSize == kMessageBoxFontSize)
    {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        {
            hFont = CreateFontIndirectW(&metrics.lfMessageFont);
        }
    }
    else
    {
        hFont = CreateDialogFont({dialog.strFace, dialog.wPointSize, dialog.wWeight, dialog.bItalic != 0,
                                  dialog.bExtended ? dialog.bCharSet : static_cast<BYTE>(DEFAULT_CHARSET)},
                                 DialogScreenDpi());
    }
    DialogBaseUnits units;
    if (hFont && BaseUnitsOfFont(hFont, units))
    {
        state.m_hFont = hFont;
        state.m_bOwnFont = true;
        state.m_units = units;
    }
    else if (hFont)
    {
        DeleteObject(hFont);
    }
}

int ToPixelsX(const CDialogState& state, int n)
{
    return MulDiv(n, state.m_units.cx, 4);
}

int ToPixelsY(const CDialogState& state, int n)
{
    return MulDiv(n, state.m_units.cy, 8);
}

// Where the dialog's window goes: its client area at the template's position in the owner's client area (in
// its parent's for a child dialog, on the screen with DS_ABSALIGN), or centred with DS_CENTER.
RECT PlaceDialog(const DialogTemplate& dialog, const CDialogState& state, DWORD dwStyle, DWORD dwExStyle,
                 HWND hOwner)
{
    RECT rect{0, 0, ToPixelsX(state, dialog.cx), ToPixelsY(state, dialog.cy)};
    AdjustWindowRectEx(&rect, dwStyle, FALSE, dwExStyle);
    const int cx = rect.right - rect.left;
    const int cy = rect.bottom - rect.top;
    POINT pos{rect.left + ToPixelsX(state, dialog.x), rect.top + ToPixelsY(state, dialog.y)};
    if (dwStyle & DS_CENTER)
    {
        RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        RECT area = work;
        if (hOwner && !(dwStyle & WS_CHILD) && IsWindowVisible(hOwner))
        {
            GetWindowRect(hOwner, &area);
        }
        pos = {area.left + (area.right - area.left - cx) / 2, area.top + (area.bottom - area.top - cy) / 2};
        pos.x = std::max(work.left, std::min(pos.x, work.right - cx));
        pos.y = std::max(work.top, std::min(pos.y, work.bottom - cy));
        if (dwStyle & WS_CHILD)
        {
            ScreenToClient(hOwner, &pos);
        }
    }
    else if (hOwner && !(dwStyle & (WS_CHILD | DS_ABSALIGN)))
    {
        ClientToScreen(hOwner, &pos);
    }
    return {pos.x, pos.y, pos.x + cx, pos.y + cy};
}

bool CreateControls(HWND hDlg, HINSTANCE hInstance, const DialogTemplate& dialog, const BYTE* pTemplate,
                    CDialogState& state)
{
    HWND hPreviousLabel = nullptr;
    for (const DialogItemTemplate& item : dialog.items)
    {
        std::u16string strClass = item.windowClass.bOrdinal ? StandardClassName(item.windowClass.wOrdinal)
                                                            : item.windowClass.strName;
        // A text that is a resource ordinal goes to the control as 0xFFFF and the number, as on Windows.
        std::u16string strText = item.text.bOrdinal
                                     ? std::u16string{u'\xFFFF', static_cast<char16_t>(item.text.wOrdinal)}
                                     : item.text.strName;
        void* pCreationData =
            item.nCreationDataOffset ? const_cast<BYTE*>(pTemplate + item.nCreationDataOffset) : nullptr;
        HWND hControl = CreateWindowExW(
            item.dwExStyle | WS_EX_NOPARENTNOTIFY, strClass.c_str(), strText.c_str(), item.dwStyle | WS_CHILD,
            ToPixelsX(state, item.x), ToPixelsY(state, item.y), ToPixelsX(state, item.cx),
            ToPixelsY(state, item.cy), hDlg, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.dwId)),
            hInstance, pCreationData);
        if (!IsWindow(hDlg))
        {
            return false;
        }
        if (!hControl)
        {
            if (dialog.dwStyle & DS_NOFAILCREATE)
            {
                continue;
            }
            return false;
        }
        if (state.m_hFont)
        {
            SendMessageW(hControl, WM_SETFONT, reinterpret_cast<WPARAM>(state.m_hFont), FALSE);
        }
        const UINT nCode = DialogCodeOf(hControl);
        if (nCode & DLGC_DEFPUSHBUTTON)
        {
            state.m_nDefId = item.dwId;
        }
        // A label names the control after it, for assistive technology.
        if (hPreviousLabel && !(nCode & DLGC_STATIC))
        {
            SetLabelFor(hPreviousLabel, hControl);
        }
        hPreviousLabel = (nCode & DLGC_STATIC) && !strText.empty() ? hControl : nullptr;
        if (!IsWindow(hDlg))
        {
            return false;
        }
    }
    return true;
}

HWND CreateFromTemplate(HINSTANCE hInstance, const TemplateBytes& bytes, HWND hOwner, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam, bool bModal)
{
    if (hOwner && !IsWindow(hOwner))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    DialogTemplate dialog;
    if (!ParseDialogTemplate(bytes.pData, bytes.cbData, dialog))
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto pState = std::make_unique<CDialogState>();
    pState->m_bModal = bModal;
    ChooseFont(dialog, *pState);

    DWORD dwStyle = dialog.dwStyle;
    DWORD dwExStyle = dialog.dwExStyle;
    if (dwStyle & DS_MODALFRAME)
    {
        dwExStyle |= WS_EX_DLGMODALFRAME;
    }
    if (dwStyle & DS_CONTROL)
    {
        // A dialog inside another (a property page): no caption, and its controls join the outer tab order.
        dwStyle &= ~(WS_CAPTION | WS_SYSMENU);
        dwExStyle |= WS_EX_CONTROLPARENT;
    }
    const bool bVisible = (dwStyle & WS_VISIBLE) != 0;
    dwStyle &= ~WS_VISIBLE;
    const RECT rect = PlaceDialog(dialog, *pState, dwStyle, dwExStyle, hOwner);
    std::u16string strClass = dialog.windowClass.strName;
    LPCWSTR lpszClass = dialog.windowClass.bOrdinal ? MAKEINTATOM(dialog.windowClass.wOrdinal)
                        : strClass.empty()          ? WC_DIALOG
                                                    : strClass.c_str();
    HWND hDlg = CreateWindowExW(dwExStyle, lpszClass, dialog.strTitle.c_str(), dwStyle, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, hOwner, nullptr, hInstance,
                                reinterpret_cast<LPVOID>(dwInitParam));
    if (!hDlg)
    {
        return nullptr;
    }
    // The state the class procedure may have made already gives way to the one built here.
    WindowPtr pRecord = FindWindowRecord(hDlg);
    CDialogState* pDialog = pState.get();
    pRecord->m_pControlState = std::move(pState);
    SetWindowLongPtrW(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));
    if (pDialog->m_hFont)
    {
        SendMessageW(hDlg, WM_SETFONT, reinterpret_cast<WPARAM>(pDialog->m_hFont), FALSE);
    }
    if (!IsWindow(hDlg) || !CreateControls(hDlg, hInstance, dialog, bytes.pData, *pDialog))
    {
        // Nothing of a dialog that could not be built stays.
        if (IsWindow(hDlg))
        {
            DestroyWindow(hDlg);
        }
        return nullptr;
    }
    HWND hFocus = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    const LRESULT nInitResult =
        SendMessageW(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(hFocus), dwInitParam);
    pDialog = DialogStateOf(hDlg);
    if (!pDialog)
    {
        return nullptr; // the procedure destroyed the dialog
    }
    // TRUE: the focus goes to the first tab stop (or the first control that can have it); an invisible
    // DS_CONTROL dialog leaves the focus where it is.
    if (nInitResult && !((dwStyle & DS_CONTROL) && !bVisible))
    {
        if (!hFocus || !IsWindow(hFocus))
        {
            hFocus = GetNextDlgGroupItem(hDlg, nullptr, FALSE);
        }
        if (hFocus)
        {
            SetDialogFocus(hDlg, hFocus);
        }
    }
    if (bVisible && !bModal && !pDialog->m_bEnded && IsWindow(hDlg))
    {
        ShowWindow(hDlg, SW_SHOWNORMAL);
    }
    return IsWindow(hDlg) ? hDlg : nullptr;
}

INT_PTR RunDialogBox(HINSTANCE hInstance, const TemplateBytes& bytes, HWND hWndParent, DLGPROC lpDialogFunc,
                     LPARAM dwInitParam)
{
    if (hWndParent && !IsWindow(hWndParent))
    {
        // Windows answers 0 here, for compatibility with its older versions.
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A dialog box is owned by its parent's top-level window, which stays disabled while it runs.
    HWND hOwner = hWndParent ? GetAncestor(hWndParent, GA_ROOT) : nullptr;
    HWND hDlg = CreateFromTemplate(hInstance, bytes, hOwner, lpDialogFunc, dwInitParam, true);
    if (!hDlg)
    {
        return -1;
    }
    CDialogState* pState = DialogStateOf(hDlg);
    bool bOwnerDisabled = false;
    if (hOwner && IsWindowEnabled(hOwner) && !pState->m_bEnded)
    {
        EnableWindow(hOwner, FALSE);
        pState->m_bOwnerDisabled = bOwnerDisabled = true;
    }
    INT_PTR nResult = pState->m_bEnded
                          ? pState->m_nResult
                          : OrvelleRunModalLoop(hDlg, ORVELLE_MLF_DIALOG | ORVELLE_MLF_SHOWWINDOW);
    if ((pState = DialogStateOf(hDlg)) != nullptr)
    {
        if (pState->m_bEnded)
        {
            nResult = pState->m_nResult;
        }
        else
        {
            OrvelleEndModalWindow(hDlg, bOwnerDisabled);
        }
    }
    if (bOwnerDisabled && IsWindow(hOwner))
    {
        EnableWindow(hOwner, TRUE);
    }
    if (IsWindow(hDlg))
    {
        DestroyWindow(hDlg);
    }
    return nResult;
}
} // namespace
} // namespace orvelle::user

using namespace orvelle::user;

HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    if (!lpTemplate)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateFromTemplate(hInstance, BytesOfPointer(lpTemplate), hWndParent, lpDialogFunc, dwInitParam,
                              false);
}

HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam)
{
    TemplateBytes bytes;
    HINSTANCE hFound = nullptr;
    if (!FindTemplate(hInstance, lpTemplateName, RT_DIALOG, bytes, &hFound))
    {
        return nullptr;
    }
    return CreateFromTemplate(hInstance ? hInstance : hFound, bytes, hWndParent, lpDialogFunc, dwInitParam,
                              false);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    if (!hDialogTemplate)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return RunDialogBox(hInstance, BytesOfPointer(hDialogTemplate), hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam)
{
    TemplateBytes bytes;
    HINSTANCE hFound = nullptr;
    if (!FindTemplate(hInstance, lpTemplateName, RT_DIALOG, bytes, &hFound))
    {
        return -1;
    }
    return RunDialogBox(hInstance ? hInstance : hFound, bytes, hWndParent, lpDialogFunc, dwInitParam);
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    CDialogState* pState = DialogStateOf(hDlg);
    if (!pState)
    {
        if (!IsWindow(hDlg))
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        }
        return FALSE;
    }
    pState->m_bEnded = true;
    pState->m_nResult = nResult;
    if (pState->m_bModal)
    {
        // The loop ends after the message being handled; the owner comes back at once.
        OrvelleEndModalLoop(hDlg, nResult);
        const bool bEnableOwner = pState->m_bOwnerDisabled;
        pState->m_bOwnerDisabled = false;
        OrvelleEndModalWindow(hDlg, bEnableOwner);
    }
    else if (IsWindowVisible(hDlg))
    {
        ShowWindow(hDlg, SW_HIDE);
    }
    return TRUE;
}

BOOL OrvelleExecuteDialogInit(HWND hDlg, HINSTANCE hInstance, LPCWSTR lpTemplateName)
{
    if (!IsWindow(hDlg))
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    TemplateBytes bytes;
    if (!FindTemplate(hInstance, lpTemplateName, RT_DLGINIT, bytes, nullptr))
    {
        return TRUE; // a dialog without initial entries
    }
    std::vector<DialogInitEntry> entries;
    if (!ParseDialogInit(bytes.pData, bytes.cbData, entries))
    {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    BOOL bAllAdded = TRUE;
    for (const DialogInitEntry& entry : entries)
    {
        const bool bCombo = entry.wMessage == ORVELLE_DLGINIT_CB_ADDSTRING;
        if (!bCombo && entry.wMessage != ORVELLE_DLGINIT_LB_ADDSTRING)
        {
            continue; // records for controls the layer does not have
        }
        const std::u16string strText = Windows1252ToUtf16(std::string_view(
            reinterpret_cast<const char*>(entry.data.data()),
            std::char_traits<char>::length(reinterpret_cast<const char*>(entry.data.data()))));
        const LRESULT nAdded =
            SendDlgItemMessageW(hDlg, entry.wControlId, bCombo ? kCbAddString : kLbAddString, 0,
                                reinterpret_cast<LPARAM>(strText.c_str()));
        // CB_ERR and CB_ERRSPACE (LB_ERR, LB_ERRSPACE): the entry was not added.
        if (nAdded == -1 || nAdded == -2)
        {
            bAllAdded = FALSE;
        }
    }
    return bAllAdded;
}
