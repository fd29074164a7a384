// What the common dialogs share: running a dialog that Qt builds as a modal window of the layer, the
// windows of its controls (with the messages programs and tests send them), and the extended error. Internal
// to the common dialogs.
#pragma once

#include "platform/comdlg/CommDlg.h"
#include "platform/user/ModalLoop.h"
#include "platform/win/MessageBox.h"

#include <QCloseEvent>
#include <QDialog>

#include <vector>

#ifndef CB_GETCOUNT
#define CB_ERR (-1)
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#endif
#ifndef BM_CLICK
#define BM_CLICK 0x00F5
#endif

namespace orvelle::comdlg
{
void SetExtendedError(DWORD dwError);

// A Qt dialog whose ending is the modal loop's: accepting or rejecting it (OK, Cancel, Escape, the close box)
// ends the loop with IDOK or IDCANCEL, and the layer hides it.
template <class Base> class CModalDialog : public Base
{
public:
    HWND m_hWnd = nullptr;

    void done(int nResult) override
    {
        if (m_hWnd)
        {
            OrvelleEndModalLoop(m_hWnd, nResult == QDialog::Accepted ? IDOK : IDCANCEL);
        }
    }

protected:
    void closeEvent(QCloseEvent* pEvent) override
    {
        pEvent->ignore();
        done(QDialog::Rejected);
    }
};

// The class of a control's window: "Edit" answers WM_GETTEXT, WM_GETTEXTLENGTH and WM_SETTEXT from its
// line edit (a QLineEdit, or the one inside a spin box); "ComboBox" CB_GETCOUNT, CB_GETCURSEL, CB_GETLBTEXT
// and CB_GETLBTEXTLEN from a QComboBox; "Button" BM_CLICK; "Static" is a label.
enum class ControlKind
{
    Edit,
    ComboBox,
    Button,
    Static,
    Other,
};

struct DialogControl
{
    QWidget* pWidget;
    ControlKind kind;
    int nId;
};

// Runs the dialog modally in hOwner's top-level window (disabled meanwhile) as a window of the class
// lpszClass, whose procedure finds the dialog with WidgetOf; sets pDialog's m_hWnd before it shows. The
// controls become its child windows. Returns IDOK, IDCANCEL, or -1 (the window could not be made, or the
// loop ended without an answer, as when the owner was destroyed). The dialog object belongs to its window
// from then on: the caller reads it (through a QPointer, since the window may have gone) and then destroys
// the window with DestroyWindow, which deletes the dialog in time. pFocus has the keyboard when the dialog
// first shows; later activations give it back to the control that had it.
INT_PTR RunAdoptedDialog(QDialog* pDialog, HWND* phWnd, LPCWSTR lpszClass, HWND hOwner,
                         const std::vector<DialogControl>& controls, QWidget* pFocus);

template <class Base>
INT_PTR RunModalDialog(CModalDialog<Base>* pDialog, LPCWSTR lpszClass, HWND hOwner,
                       const std::vector<DialogControl>& controls, QWidget* pFocus)
{
    return RunAdoptedDialog(pDialog, &pDialog->m_hWnd, lpszClass, hOwner, controls, pFocus);
}

// The dialog's window procedure for what every common dialog does: WM_ACTIVATE (the keyboard goes back to
// the control that had it), WM_COMMAND IDOK and IDCANCEL (as a button click), WM_CLOSE; everything else to
// DefWindowProcW.
LRESULT CommonDialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Copies a text as CDM_GETSPEC and the like answer: the size needed with the terminator, nothing copied when
// the buffer is smaller.
LRESULT CopyAnswer(const QString& strText, WPARAM nSize, LPARAM lParam);
} // namespace orvelle::comdlg
