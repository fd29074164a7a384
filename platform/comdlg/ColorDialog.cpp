// The colour dialog over Qt's own (non-native) colour dialog: the initial colour, the program's sixteen
// custom colours in and out, and the colour chosen as a COLORREF.
#include "platform/comdlg/CommonDialogQt.h"

#include "platform/user/ControlSupportQt.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace orvelle::comdlg
{
namespace
{
const int kCustomColors = 16;

using CColorDialog = CModalDialog<QColorDialog>;

LRESULT CALLBACK ColorDialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return CommonDialogProc(hWnd, nMsg, wParam, lParam);
}

const user::CBuiltinClassRegistration s_colorDialogClass({u"OrvelleColorDialog", 0, ColorDialogProc, 0,
                                                          IDC_ARROW, nullptr, nullptr});

QColor QColorOf(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

COLORREF ColorRefOf(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

// The fields of the colour, found by their labels, with the IDs of the Windows dialog's fields.
void AddFields(QColorDialog* pDialog, std::vector<DialogControl>& controls)
{
    static const struct
    {
        const char* pszLabel;
        int nId;
    } kFields[] = {
        {"Hu&e:", COLOR_HUE}, {"&Sat:", COLOR_SAT},     {"&Val:", COLOR_LUM},
        {"&Red:", COLOR_RED}, {"&Green:", COLOR_GREEN}, {"Bl&ue:", COLOR_BLUE},
    };
    for (QLabel* pLabel : pDialog->findChildren<QLabel*>())
    {
        for (const auto& field : kFields)
        {
            if (pLabel->text() == QLatin1String(field.pszLabel) && pLabel->buddy())
            {
                controls.push_back({pLabel->buddy(), ControlKind::Edit, field.nId});
            }
        }
    }
}
} // namespace
} // namespace orvelle::comdlg

using namespace orvelle::comdlg;

BOOL ChooseColorW(LPCHOOSECOLORW lpcc)
{
    SetExtendedError(0);
    if (!lpcc)
    {
        SetExtendedError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if (lpcc->lStructSize != sizeof(CHOOSECOLORW))
    {
        SetExtendedError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if ((lpcc->hwndOwner && !IsWindow(lpcc->hwndOwner)) || !orvelle::user::EnsureApplication())
    {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }

    // Qt keeps one set of custom colours for the process; the program's array is the truth each time.
    if (lpcc->lpCustColors)
    {
        for (int i = 0; i < kCustomColors; ++i)
        {
            QColorDialog::setCustomColor(i, QColorOf(lpcc->lpCustColors[i]));
        }
    }
    auto* pDialog = new CColorDialog;
    pDialog->setOption(QColorDialog::DontUseNativeDialog);
    pDialog->setWindowTitle(QStringLiteral("Color"));
    pDialog->setCurrentColor((lpcc->Flags & CC_RGBINIT) ? QColorOf(lpcc->rgbResult) : QColor(Qt::black));

    std::vector<DialogControl> controls;
    AddFields(pDialog, controls);
    QWidget* pFocus = nullptr;
    for (QPushButton* pButton : pDialog->findChildren<QPushButton*>())
    {
        if (pButton->text() == QLatin1String("&Add to Custom Colors"))
        {
            controls.push_back({pButton, ControlKind::Button, COLOR_ADD});
        }
    }
    if (auto* pButtons = pDialog->findChild<QDialogButtonBox*>())
    {
        for (QAbstractButton* pButton : pButtons->buttons())
        {
            const QDialogButtonBox::ButtonRole role = pButtons->buttonRole(pButton);
            if (role == QDialogButtonBox::AcceptRole)
            {
                controls.push_back({pButton, ControlKind::Button, IDOK});
                pFocus = pButton;
            }
            else if (role == QDialogButtonBox::RejectRole)
            {
                controls.push_back({pButton, ControlKind::Button, IDCANCEL});
            }
        }
    }

    QPointer<CColorDialog> pGuard(pDialog);
    const INT_PTR nResult = RunModalDialog(pDialog, u"OrvelleColorDialog", lpcc->hwndOwner, controls, pFocus);
    if (!pGuard)
    {
        return FALSE;
    }
    if (!pDialog->m_hWnd)
    {
        SetExtendedError(CDERR_DIALOGFAILURE);
        return FALSE;
    }
    const QColor chosen = pDialog->currentColor();
    DestroyWindow(pDialog->m_hWnd);
    // The custom colours the user defined stay, whether the dialog ends with OK or not, as on Windows.
    if (lpcc->lpCustColors)
    {
        for (int i = 0; i < kCustomColors; ++i)
        {
            lpcc->lpCustColors[i] = ColorRefOf(QColorDialog::customColor(i));
        }
    }
    if (nResult != IDOK)
    {
        return FALSE;
    }
    lpcc->rgbResult = ColorRefOf(chosen);
    return TRUE;
}
