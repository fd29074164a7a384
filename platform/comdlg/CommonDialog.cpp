// Running a dialog that Qt builds as a modal window of the layer, in the manner of a dialog box: its owner is
// disabled, the modal loop runs until the dialog is accepted or rejected, then the owner is enabled and
// activated again and the window destroyed. Its controls are child windows with the Windows control IDs.
#include "platform/comdlg/CommonDialogQt.h"

#include "platform/user/ControlSupportQt.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>

#include <map>

#include <string>

namespace orvelle::comdlg
{
namespace
{
thread_local DWORD t_dwExtendedError = 0;

// The control of each running dialog that gets the keyboard when the dialog is activated.
std::map<HWND, QPointer<QWidget>>& FocusControls()
{
    static auto* s_pControls = new std::map<HWND, QPointer<QWidget>>;
    return *s_pControls;
}

QLineEdit* LineEditOf(QWidget* pWidget)
{
    if (auto* pEdit = qobject_cast<QLineEdit*>(pWidget))
    {
        return pEdit;
    }
    return pWidget ? pWidget->findChild<QLineEdit*>() : nullptr;
}

LRESULT CopyText(const QString& strText, WPARAM nSize, LPARAM lParam)
{
    auto* pBuffer = reinterpret_cast<LPWSTR>(lParam);
    if (!pBuffer || nSize == 0)
    {
        return 0;
    }
    const size_t nCopied = std::min(static_cast<size_t>(strText.size()), static_cast<size_t>(nSize) - 1);
    std::char_traits<char16_t>::copy(pBuffer, reinterpret_cast<const char16_t*>(strText.utf16()), nCopied);
    pBuffer[nCopied] = 0;
    return static_cast<LRESULT>(nCopied);
}

LRESULT CALLBACK EditProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    QLineEdit* pEdit = LineEditOf(user::WidgetOf(hWnd));
    if (pEdit)
    {
        switch (nMsg)
        {
            case WM_GETTEXT: return CopyText(pEdit->text(), wParam, lParam);
            case WM_GETTEXTLENGTH: return pEdit->text().size();
            case WM_SETTEXT:
                pEdit->setText(lParam ? QString::fromUtf16(reinterpret_cast<LPCWSTR>(lParam)) : QString());
                return TRUE;
            default: break;
        }
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK ComboBoxProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pCombo = qobject_cast<QComboBox*>(user::WidgetOf(hWnd));
    if (pCombo)
    {
        const int nItem = static_cast<int>(wParam);
        switch (nMsg)
        {
            case CB_GETCOUNT: return pCombo->count();
            case CB_GETCURSEL: return pCombo->currentIndex();
            case CB_GETLBTEXTLEN:
                return nItem >= 0 && nItem < pCombo->count() ? pCombo->itemText(nItem).size() : CB_ERR;
            case CB_GETLBTEXT:
            {
                if (nItem < 0 || nItem >= pCombo->count() || !lParam)
                {
                    return CB_ERR;
                }
                const QString strText = pCombo->itemText(nItem);
                return CopyText(strText, static_cast<WPARAM>(strText.size()) + 1, lParam);
            }
            default: break;
        }
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == BM_CLICK)
    {
        if (auto* pButton = qobject_cast<QAbstractButton*>(user::WidgetOf(hWnd)))
        {
            pButton->click();
        }
        return 0;
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

const user::CBuiltinClassRegistration s_editClass({u"OrvelleCommonDialogEdit", 0, EditProc, 0, IDC_IBEAM,
                                                   nullptr, nullptr});
const user::CBuiltinClassRegistration s_comboClass({u"OrvelleCommonDialogComboBox", 0, ComboBoxProc, 0,
                                                    IDC_ARROW, nullptr, nullptr});
const user::CBuiltinClassRegistration s_buttonClass({u"OrvelleCommonDialogButton", 0, ButtonProc, 0,
                                                     IDC_ARROW, nullptr, nullptr});
const user::CBuiltinClassRegistration s_staticClass({u"OrvelleCommonDialogStatic", 0, DefWindowProcW, 0,
                                                     IDC_ARROW, nullptr, nullptr});

LPCWSTR ClassOf(ControlKind kind)
{
    switch (kind)
    {
        case ControlKind::Edit: return u"OrvelleCommonDialogEdit";
        case ControlKind::ComboBox: return u"OrvelleCommonDialogComboBox";
        case ControlKind::Button: return u"OrvelleCommonDialogButton";
        default: return u"OrvelleCommonDialogStatic";
    }
}

// The rectangles of the controls' windows follow their widgets, which the dialog's layouts place (the layer
// follows the geometry of top-level windows only). A control may sit inside a part of the dialog that is no
// window of its own (a button box), so its rectangle is mapped to the dialog's client area.
class CControlPlaces : public QObject
{
public:
    CControlPlaces(QWidget* pDialog, std::vector<QPointer<QWidget>> controls)
        : QObject(pDialog), m_pDialog(pDialog), m_controls(std::move(controls))
    {
        for (const QPointer<QWidget>& pControl : m_controls)
        {
            for (QWidget* p = pControl; p && p != pDialog; p = p->parentWidget())
            {
                p->installEventFilter(this);
            }
        }
        Update();
    }

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Move || pEvent->type() == QEvent::Resize ||
            pEvent->type() == QEvent::Show)
        {
            Update();
        }
        return QObject::eventFilter(pObject, pEvent);
    }

private:
    void Update()
    {
        for (const QPointer<QWidget>& pControl : m_controls)
        {
            user::CWindowRecord* pRecord = pControl ? user::WindowBoundTo(pControl) : nullptr;
            if (pRecord && pRecord->IsAlive())
            {
                const QPoint topLeft = pControl->mapTo(m_pDialog, QPoint(0, 0));
                const RECT rect{topLeft.x(), topLeft.y(), topLeft.x() + pControl->width(),
                                topLeft.y() + pControl->height()};
                pRecord->m_rcWindow = pRecord->m_rcClient = rect;
            }
        }
    }

    QWidget* m_pDialog;
    std::vector<QPointer<QWidget>> m_controls;
};

// Over the owner, or in the middle of the screen.
void Centre(QWidget* pDialog, HWND hOwner)
{
    QRect area;
    RECT rcOwner;
    if (hOwner && GetWindowRect(hOwner, &rcOwner))
    {
        area = QRect(rcOwner.left, rcOwner.top, rcOwner.right - rcOwner.left, rcOwner.bottom - rcOwner.top);
    }
    else if (QGuiApplication::primaryScreen())
    {
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }
    QRect geometry(QPoint(), pDialog->size());
    geometry.moveCenter(area.center());
    if (QGuiApplication::primaryScreen())
    {
        // Keep the title bar on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        geometry.moveTop(std::max(geometry.top(), screen.top()));
        geometry.moveLeft(std::max(geometry.left(), screen.left()));
    }
    pDialog->setGeometry(geometry);
}
} // namespace

void SetExtendedError(DWORD dwError)
{
    t_dwExtendedError = dwError;
}

LRESULT CopyAnswer(const QString& strText, WPARAM nSize, LPARAM lParam)
{
    const LRESULT nNeeded = strText.size() + 1;
    if (lParam && static_cast<LRESULT>(nSize) >= nNeeded)
    {
        CopyText(strText, nSize, lParam);
    }
    return nNeeded;
}

LRESULT CommonDialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pDialog = qobject_cast<QDialog*>(user::WidgetOf(hWnd));
    switch (nMsg)
    {
        case WM_ACTIVATE:
            if (pDialog && LOWORD(wParam) == WA_INACTIVE)
            {
                QWidget* pFocus = QApplication::focusWidget();
                if (pFocus && pFocus != pDialog && pDialog->isAncestorOf(pFocus))
                {
                    FocusControls()[hWnd] = pFocus;
                }
            }
            else if (pDialog)
            {
                auto it = FocusControls().find(hWnd);
                if (it != FocusControls().end() && it->second)
                {
                    // The layer's focus goes to the window of the control (or of the part it is in), Qt's to
                    // the control itself.
                    QWidget* pFocus = it->second;
                    for (QWidget* p = pFocus; p && p != pDialog; p = p->parentWidget())
                    {
                        if (const user::CWindowRecord* pRecord = user::WindowBoundTo(p))
                        {
                            SetFocus(pRecord->m_hWnd);
                            break;
                        }
                    }
                    pFocus->setFocus(Qt::ActiveWindowFocusReason);
                    return 0;
                }
            }
            break;
        case WM_DESTROY: FocusControls().erase(hWnd); break;
        case WM_COMMAND:
            if (pDialog && LOWORD(wParam) == IDOK)
            {
                pDialog->accept();
                return 0;
            }
            if (pDialog && LOWORD(wParam) == IDCANCEL)
            {
                pDialog->reject();
                return 0;
            }
            break;
        case WM_CLOSE:
            if (pDialog)
            {
                pDialog->reject();
            }
            return 0;
        default: break;
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

INT_PTR RunAdoptedDialog(QDialog* pDialog, HWND* phWnd, LPCWSTR lpszClass, HWND hOwner,
                         const std::vector<DialogControl>& controls, QWidget* pFocus)
{
    HWND hTop = hOwner && IsWindow(hOwner) ? GetAncestor(hOwner, GA_ROOT) : nullptr;
    pDialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Laid out now, so that the controls' windows get the places they will have.
    pDialog->ensurePolished();
    if (pDialog->layout())
    {
        pDialog->layout()->activate();
    }
    pDialog->adjustSize();
    if (pDialog->layout())
    {
        pDialog->layout()->activate();
    }
    Centre(pDialog, hTop);
    const HWND hDialog =
        user::AdoptWidget(pDialog, lpszClass, hTop, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS,
                          WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, 0);
    if (!hDialog)
    {
        delete pDialog;
        return -1;
    }
    *phWnd = hDialog;
    const std::u16string strTitle = pDialog->windowTitle().toStdU16String();
    SetWindowTextW(hDialog, strTitle.c_str());
    std::vector<QPointer<QWidget>> adopted;
    for (const DialogControl& control : controls)
    {
        if (control.pWidget &&
            user::AdoptWidget(control.pWidget, ClassOf(control.kind), hDialog,
                              WS_CHILD | WS_VISIBLE | (control.kind == ControlKind::Static ? 0 : WS_TABSTOP),
                              0, control.nId))
        {
            adopted.emplace_back(control.pWidget);
        }
    }
    new CControlPlaces(pDialog, std::move(adopted));
    FocusControls()[hDialog] = pFocus;
    const bool bDisabledOwner = hTop && IsWindowEnabled(hTop);
    if (bDisabledOwner)
    {
        EnableWindow(hTop, FALSE);
    }
    ShowWindow(hDialog, SW_SHOWNORMAL);
    const INT_PTR nResult = OrvelleRunModalLoop(hDialog, 0);
    OrvelleEndModalWindow(hDialog, bDisabledOwner);
    return nResult;
}
} // namespace orvelle::comdlg

using namespace orvelle::comdlg;

DWORD CommDlgExtendedError()
{
    return t_dwExtendedError;
}
