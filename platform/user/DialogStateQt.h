// What the dialog manager keeps for each dialog, beside the window bytes that Windows defines for the
// dialog class (DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER). Internal to the window layer.
#pragma once

#include "platform/user/ControlSupportQt.h"
#include "platform/user/DialogUnits.h"

namespace orvelle::user
{
class CDialogState : public CControlState
{
public:
    ~CDialogState() override;

    HFONT m_hFont = nullptr; // the template's font, sent with WM_SETFONT
    bool m_bOwnFont = false; // created for this dialog: deleted with it
    DialogBaseUnits m_units;
    // The default push button's ID (DM_SETDEFID); IDOK until one is set, as on Windows.
    UINT m_nDefId = 1;
    HWND m_hSavedFocus = nullptr; // the control that had the focus when the dialog was deactivated
    bool m_bEnded = false;        // EndDialog was called
    INT_PTR m_nResult = 0;
    bool m_bModal = false;
    bool m_bOwnerDisabled = false; // the modal loop disabled the owner and enables it again at the end
    // Keys a dialog takes itself before the dialog manager sees them (the property sheet's Ctrl+Tab), so that
    // every loop routing the dialog's messages gives them to it; TRUE when it took the message.
    BOOL (*m_pfnOwnKeys)(HWND hDlg, const MSG* pMsg) = nullptr;
};

// The dialog's state; with bCreate, made for a window of another class whose procedure calls DefDlgProcW.
// nullptr for a handle that is not a window.
CDialogState* DialogStateOf(HWND hDlg, bool bCreate = false);

// Moves the focus within a dialog as the dialog manager does: a push button taking the focus shows as the
// default button (BS_DEFPUSHBUTTON) and the one that showed as default loses it; when the focus leaves the
// push buttons the dialog's default button (DM_GETDEFID) takes the look back. An edit control's text is
// selected.
void SetDialogFocus(HWND hDlg, HWND hControl);

// The control's WM_GETDLGCODE answer (0 for no window).
UINT DialogCodeOf(HWND hWnd, const MSG* pMsg = nullptr);
} // namespace orvelle::user
