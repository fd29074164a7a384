// Message boxes for real: a QMessageBox with the Windows button sets, run modally over its owner the way a
// dialog box is, with a window of the layer (so that GetActiveWindow, the test driver and nested modal loops
// see it like any other modal window).
#include "platform/user/ControlSupportQt.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/ModalLoop.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/user/Windowing.h"
#include "platform/win/MessageBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <vector>

namespace orvelle::user
{
namespace
{
struct ButtonSpec
{
    int nId;
    const char16_t* pszText;
};

std::vector<ButtonSpec> ButtonsOf(UINT uType)
{
    switch (uType & MB_TYPEMASK)
    {
        case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
        case MB_ABORTRETRYIGNORE: return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
        case MB_YESNOCANCEL: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
        case MB_YESNO: return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
        case MB_RETRYCANCEL: return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
        default: return {{IDOK, u"OK"}};
    }
}

// Escape (and the close box) answers Cancel where there is a Cancel button, OK where OK is the only one, and
// nothing otherwise.
int EscapeAnswer(const std::vector<ButtonSpec>& buttons)
{
    for (const ButtonSpec& button : buttons)
    {
        if (button.nId == IDCANCEL)
        {
            return IDCANCEL;
        }
    }
    return buttons.size() == 1 && buttons[0].nId == IDOK ? IDOK : 0;
}

QMessageBox::Icon IconOf(UINT uType)
{
    switch (uType & MB_ICONMASK)
    {
        case MB_ICONHAND: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONEXCLAMATION: return QMessageBox::Warning;
        case MB_ICONASTERISK: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

QString ToQString(LPCWSTR psz)
{
    return psz ? QString::fromUtf16(psz) : QString();
}

class CMessageBoxDialog : public QMessageBox
{
public:
    HWND m_hWnd = nullptr;
    int m_nEscape = 0;
    std::vector<std::pair<QPushButton*, int>> m_buttons;
    HWND m_hDefault = nullptr;

    int IdOf(QAbstractButton* pButton) const
    {
        for (const auto& [pPush, nId] : m_buttons)
        {
            if (pPush == pButton)
            {
                return nId;
            }
        }
        return 0;
    }

    // The modal loop ends the box, not Qt's dialog machinery (which would hide it behind the layer's back).
    void done(int) override {}

protected:
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        if (pEvent->key() == Qt::Key_Escape)
        {
            if (m_nEscape)
            {
                OrvelleEndModalLoop(m_hWnd, m_nEscape);
            }
            return;
        }
        // As in a dialog, a button's underlined letter pressed alone presses it.
        QString text = pEvent->text().toUpper();
        if (text.size() == 1 && text[0].isLetter() && !(pEvent->modifiers() & Qt::ControlModifier))
        {
            for (const auto& [pPush, nId] : m_buttons)
            {
                qsizetype nAmp = pPush->text().indexOf(QLatin1Char('&'));
                if (nAmp >= 0 && nAmp + 1 < pPush->text().size() &&
                    pPush->text()[nAmp + 1].toUpper() == text[0])
                {
                    OrvelleEndModalLoop(m_hWnd, nId);
                    return;
                }
            }
        }
        QMessageBox::keyPressEvent(pEvent);
    }

    void closeEvent(QCloseEvent* pEvent) override
    {
        pEvent->ignore();
        if (m_nEscape)
        {
            OrvelleEndModalLoop(m_hWnd, m_nEscape);
        }
    }
};

LRESULT CALLBACK MessageBoxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pBox = dynamic_cast<CMessageBoxDialog*>(WidgetOf(hWnd));
    switch (nMsg)
    {
        case WM_ACTIVATE:
            // The default button has the focus, as in Windows' message box.
            if (LOWORD(wParam) != WA_INACTIVE && pBox && pBox->m_hDefault)
            {
                SetFocus(pBox->m_hDefault);
                return 0;
            }
            break;
        case WM_CLOSE:
            if (pBox && pBox->m_nEscape)
            {
                OrvelleEndModalLoop(hWnd, pBox->m_nEscape);
            }
            return 0;
        case WM_COMMAND:
            if (pBox && HIWORD(wParam) == 0)
            {
                for (const auto& button : pBox->m_buttons)
                {
                    if (button.second == LOWORD(wParam))
                    {
                        OrvelleEndModalLoop(hWnd, button.second);
                    }
                }
            }
            return 0;
        default: break;
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

const CBuiltinClassRegistration s_messageBoxClass({u"OrvelleMessageBox", 0, MessageBoxWndProc, 0, IDC_ARROW,
                                                   nullptr, nullptr});
const CBuiltinClassRegistration s_messageBoxButtonClass({u"OrvelleMessageBoxButton", 0, DefWindowProcW, 0,
                                                         IDC_ARROW, nullptr, nullptr});

void Centre(QWidget* pBox, HWND hOwner)
{
    pBox->adjustSize();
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
    QRect geometry(QPoint(), pBox->size());
    geometry.moveCenter(area.center());
    pBox->setGeometry(geometry);
}

int PresentMessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    if (!IsGuiThread())
    {
        // The box belongs to the windows' thread; the caller waits for the answer as on Windows.
        int nResult = 0;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] { nResult = PresentMessageBox(hWnd, lpText, lpCaption, uType); },
            Qt::BlockingQueuedConnection);
        return nResult;
    }
    if (!OrvelleHasDisplay())
    {
        OrvelleWriteMessageBoxLine(lpText, lpCaption, uType);
    }
    HWND hOwner = hWnd && IsWindow(hWnd) ? GetAncestor(hWnd, GA_ROOT) : nullptr;
    std::vector<ButtonSpec> specs = ButtonsOf(uType);
    auto* pBox = new CMessageBoxDialog;
    pBox->m_nEscape = EscapeAnswer(specs);
    pBox->setWindowTitle(ToQString(lpCaption));
    pBox->setText(ToQString(lpText));
    pBox->setTextFormat(Qt::PlainText);
    pBox->setIcon(IconOf(uType));
    for (const ButtonSpec& spec : specs)
    {
        pBox->m_buttons.emplace_back(pBox->addButton(ToQString(spec.pszText), QMessageBox::ActionRole),
                                     spec.nId);
    }
    size_t nDefault = static_cast<size_t>((uType & MB_DEFMASK) >> 8);
    if (nDefault >= specs.size())
    {
        nDefault = 0;
    }
    pBox->setDefaultButton(pBox->m_buttons[nDefault].first);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (pBox->m_nEscape)
    {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (uType & (MB_SYSTEMMODAL | MB_TOPMOST))
    {
        flags |= Qt::WindowStaysOnTopHint;
    }
    pBox->setWindowFlags(flags);
    // The layer makes it modal the Windows way (its owner disabled); Qt's modality would block windows that
    // Windows leaves alone.
    pBox->setWindowModality(Qt::NonModal);
    Centre(pBox, hOwner);

    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | (pBox->m_nEscape ? WS_SYSMENU : 0);
    DWORD dwExStyle = WS_EX_DLGMODALFRAME | ((uType & (MB_SYSTEMMODAL | MB_TOPMOST)) ? WS_EX_TOPMOST : 0);
    HWND hBox = AdoptWidget(pBox, u"OrvelleMessageBox", hOwner, dwStyle, dwExStyle, 0);
    if (!hBox)
    {
        delete pBox;
        return 0;
    }
    pBox->m_hWnd = hBox;
    // The caption is the box's window text as well, as GetWindowTextW reads it on Windows.
    SetWindowTextW(hBox, lpCaption ? lpCaption : u"");
    for (const auto& [pButton, nId] : pBox->m_buttons)
    {
        HWND hButton = AdoptWidget(pButton, u"OrvelleMessageBoxButton", hBox,
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, nId);
        if (pButton == pBox->m_buttons[nDefault].first)
        {
            pBox->m_hDefault = hButton;
        }
    }
    QObject::connect(pBox, &QMessageBox::buttonClicked, pBox,
                     [pBox](QAbstractButton* pButton)
                     {
                         if (int nId = pBox->IdOf(pButton))
                         {
                             OrvelleEndModalLoop(pBox->m_hWnd, nId);
                         }
                     });

    // Task-modal boxes without an owner keep the user out of every window of the program.
    std::vector<HWND> disabled;
    if (hOwner)
    {
        if (IsWindowEnabled(hOwner))
        {
            disabled.push_back(hOwner);
            EnableWindow(hOwner, FALSE);
        }
    }
    else if (uType & MB_TASKMODAL)
    {
        for (HWND hTop = GetTopWindow(nullptr); hTop; hTop = GetWindow(hTop, GW_HWNDNEXT))
        {
            if (hTop != hBox && IsWindowEnabled(hTop) && IsWindowVisible(hTop))
            {
                disabled.push_back(hTop);
            }
        }
        for (HWND hTop : disabled)
        {
            EnableWindow(hTop, FALSE);
        }
    }
    ShowWindow(hBox, SW_SHOWNORMAL);
    INT_PTR nResult = OrvelleRunModalLoop(hBox, 0);
    bool bOwnerWasEnabled = hOwner && !disabled.empty();
    OrvelleEndModalWindow(hBox, bOwnerWasEnabled);
    if (!hOwner)
    {
        for (HWND hTop : disabled)
        {
            EnableWindow(hTop, TRUE);
        }
    }
    DestroyWindow(hBox);
    return nResult > 0 ? static_cast<int>(nResult) : 0;
}

HWND ActiveOwner()
{
    return GetActiveWindow();
}
} // namespace

void StartMessageBoxes()
{
    OrvelleSetMessageBoxPresenter(PresentMessageBox);
    OrvelleSetAfxMessageBoxOwner(ActiveOwner);
}
} // namespace orvelle::user
