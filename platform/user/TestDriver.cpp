#include "platform/user/TestDriver.h"

#include "platform/user/Input.h"
#include "platform/user/KeyMappingQt.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowManagerQt.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWindow>
#include <QtGui/qtguiglobal.h>

#include <deque>
#include <utility>

// Qt's entry points for input as the window system gives it (the ones its own test library uses).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace orvelle::user
{
namespace
{
Qt::MouseButtons s_buttons;
int s_nTimestamp = 1000;
std::deque<std::pair<ORVELLE_TEST_MODAL_STEPS, void*>> s_modalSteps;

// Far enough apart that Qt never takes two separate clicks for a double click.
void SeparateClicks()
{
    s_nTimestamp += 10 * static_cast<int>(GetDoubleClickTime()) + 1000;
}

Qt::MouseButton QtButton(UINT nButton)
{
    switch (nButton)
    {
        case VK_RBUTTON: return Qt::RightButton;
        case VK_MBUTTON: return Qt::MiddleButton;
        default: return Qt::LeftButton;
    }
}

Qt::KeyboardModifiers QtModifiers(UINT fModifiers)
{
    Qt::KeyboardModifiers modifiers;
    if (fModifiers & ORVELLE_TEST_SHIFT)
    {
        modifiers |= Qt::ShiftModifier;
    }
    if (fModifiers & ORVELLE_TEST_CONTROL)
    {
        modifiers |= Qt::ControlModifier;
    }
    if (fModifiers & ORVELLE_TEST_ALT)
    {
        modifiers |= Qt::AltModifier;
    }
    return modifiers;
}

QWindow* QtWindowOf(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    if (!pRecord || !pRecord->m_pWidget || !IsWindowVisible(hWnd))
    {
        return nullptr;
    }
    QWidget* pTop = pRecord->m_pWidget->window();
    pTop->winId();
    return pTop->windowHandle();
}

bool SendMouse(HWND hWnd, int x, int y, Qt::MouseButton button, QEvent::Type type, UINT fModifiers)
{
    QWindow* pWindow = QtWindowOf(hWnd);
    if (!pWindow)
    {
        return false;
    }
    POINT pt{x, y};
    ClientToScreen(hWnd, &pt);
    QPointF global(pt.x, pt.y);
    QPointF local = pWindow->mapFromGlobal(global.toPoint());
    if (type == QEvent::MouseButtonPress)
    {
        s_buttons |= button;
    }
    else if (type == QEvent::MouseButtonRelease)
    {
        s_buttons &= ~button;
    }
    s_nTimestamp += 20;
    qt_handleMouseEvent(pWindow, local, global, s_buttons, type == QEvent::MouseMove ? Qt::NoButton : button,
                        type, QtModifiers(fModifiers), s_nTimestamp);
    ProcessPendingMessages();
    return true;
}

QWindow* KeyboardWindow()
{
    if (QWindow* pWindow = QGuiApplication::focusWindow())
    {
        return pWindow;
    }
    return GetActiveWindow() ? QtWindowOf(GetActiveWindow()) : nullptr;
}

// The keyboard window given, or (when a key destroyed it) the one that has the keyboard now.
void SendKey(QPointer<QWindow>& pWindow, QEvent::Type type, int nKey, Qt::KeyboardModifiers modifiers,
             const QString& text)
{
    if (!pWindow)
    {
        pWindow = KeyboardWindow();
    }
    if (!pWindow)
    {
        return;
    }
    qt_handleKeyEvent(pWindow, type, nKey, modifiers, text, false, 1);
    ProcessPendingMessages();
}

// The modifier keys go down one after the other before the key, and come up in the reverse order after it.
struct ModifierKey
{
    UINT fFlag;
    int nKey;
    Qt::KeyboardModifier modifier;
};
const ModifierKey kModifierKeys[] = {
    {ORVELLE_TEST_SHIFT, Qt::Key_Shift, Qt::ShiftModifier},
    {ORVELLE_TEST_CONTROL, Qt::Key_Control, Qt::ControlModifier},
    {ORVELLE_TEST_ALT, Qt::Key_Alt, Qt::AltModifier},
};

bool PressModifiers(QPointer<QWindow>& pWindow, UINT fModifiers)
{
    Qt::KeyboardModifiers held;
    for (const ModifierKey& key : kModifierKeys)
    {
        if (fModifiers & key.fFlag)
        {
            held |= key.modifier;
            SendKey(pWindow, QEvent::KeyPress, key.nKey, held, QString());
        }
    }
    return true;
}

void ReleaseModifiers(QPointer<QWindow>& pWindow, UINT fModifiers)
{
    Qt::KeyboardModifiers held = QtModifiers(fModifiers);
    for (auto it = std::rbegin(kModifierKeys); it != std::rend(kModifierKeys); ++it)
    {
        if (fModifiers & it->fFlag)
        {
            SendKey(pWindow, QEvent::KeyRelease, it->nKey, held, QString());
            held &= ~it->modifier;
        }
    }
}

bool KeyAction(UINT nVirtKey, UINT fModifiers, bool bPress, bool bRelease)
{
    if (!EnsureApplication())
    {
        return false;
    }
    ProcessPendingMessages();
    QPointer<QWindow> pWindow = KeyboardWindow();
    if (!pWindow)
    {
        return false;
    }
    int nKey = QtKeyOfVirtualKey(nVirtKey);
    Qt::KeyboardModifiers modifiers = QtModifiers(fModifiers);
    if (nVirtKey >= VK_NUMPAD0 && nVirtKey <= VK_DIVIDE)
    {
        modifiers |= Qt::KeypadModifier;
    }
    QString text =
        TextOfVirtualKey(nVirtKey, fModifiers & ORVELLE_TEST_SHIFT, fModifiers & ORVELLE_TEST_CONTROL);
    if (bPress)
    {
        PressModifiers(pWindow, fModifiers);
        SendKey(pWindow, QEvent::KeyPress, nKey, modifiers, text);
    }
    if (bRelease)
    {
        if (QWindow* pNow = KeyboardWindow())
        {
            pWindow = pNow;
        }
        SendKey(pWindow, QEvent::KeyRelease, nKey, modifiers, text);
        ReleaseModifiers(pWindow, fModifiers);
    }
    return true;
}

bool Grab(HWND hWnd, QImage& image)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    if (!pRecord || !pRecord->m_pWidget)
    {
        return false;
    }
    ProcessPendingMessages();
    image = pRecord->m_pWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return !image.isNull();
}
} // namespace

void RunModalTestSteps(HWND hWndModal)
{
    if (s_modalSteps.empty())
    {
        return;
    }
    auto [pfnSteps, pContext] = s_modalSteps.front();
    s_modalSteps.pop_front();
    ProcessPendingMessages();
    pfnSteps(hWndModal, pContext);
}
} // namespace orvelle::user

using namespace orvelle::user;

BOOL OrvelleTestMouseButton(HWND hWnd, int x, int y, UINT nButton, BOOL bDown, UINT fModifiers)
{
    return SendMouse(hWnd, x, y, QtButton(nButton),
                     bDown ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, fModifiers);
}

BOOL OrvelleTestClick(HWND hWnd, int x, int y, UINT nButton, UINT fModifiers)
{
    SeparateClicks();
    if (!OrvelleTestMouseButton(hWnd, x, y, nButton, TRUE, fModifiers))
    {
        return FALSE;
    }
    // The press may have destroyed or hidden the window; the release then goes where Qt sends it.
    if (!OrvelleTestMouseButton(hWnd, x, y, nButton, FALSE, fModifiers) && QtButton(nButton) & s_buttons)
    {
        s_buttons &= ~QtButton(nButton);
    }
    SeparateClicks();
    return TRUE;
}

BOOL OrvelleTestDoubleClick(HWND hWnd, int x, int y, UINT nButton, UINT fModifiers)
{
    SeparateClicks();
    for (int i = 0; i < 2; ++i)
    {
        if (!OrvelleTestMouseButton(hWnd, x, y, nButton, TRUE, fModifiers) ||
            !OrvelleTestMouseButton(hWnd, x, y, nButton, FALSE, fModifiers))
        {
            s_buttons = Qt::NoButton;
            return FALSE;
        }
    }
    SeparateClicks();
    return TRUE;
}

BOOL OrvelleTestClickCenter(HWND hWnd, UINT nButton, UINT fModifiers)
{
    RECT client;
    if (!GetClientRect(hWnd, &client))
    {
        return FALSE;
    }
    return OrvelleTestClick(hWnd, client.right / 2, client.bottom / 2, nButton, fModifiers);
}

BOOL OrvelleTestMouseMove(HWND hWnd, int x, int y)
{
    return SendMouse(hWnd, x, y, Qt::NoButton, QEvent::MouseMove, 0);
}

BOOL OrvelleTestKey(UINT nVirtKey, UINT fModifiers)
{
    return KeyAction(nVirtKey, fModifiers, true, true);
}

BOOL OrvelleTestKeyDown(UINT nVirtKey, UINT fModifiers)
{
    return KeyAction(nVirtKey, fModifiers, true, false);
}

BOOL OrvelleTestKeyUp(UINT nVirtKey, UINT fModifiers)
{
    return KeyAction(nVirtKey, fModifiers, false, true);
}

BOOL OrvelleTestType(LPCWSTR lpszText)
{
    if (!lpszText || !EnsureApplication())
    {
        return FALSE;
    }
    for (const WCHAR* p = lpszText; *p; ++p)
    {
        UINT nVirtKey;
        bool bShift;
        if (VirtualKeyOfCharacter(*p, nVirtKey, bShift))
        {
            if (!OrvelleTestKey(nVirtKey, bShift ? ORVELLE_TEST_SHIFT : 0))
            {
                return FALSE;
            }
            continue;
        }
        // A character without a key of the layout arrives as text alone.
        QPointer<QWindow> pWindow = KeyboardWindow();
        if (!pWindow)
        {
            return FALSE;
        }
        QString text(QChar(static_cast<char16_t>(*p)));
        SendKey(pWindow, QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        SendKey(pWindow, QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    }
    return TRUE;
}

BOOL OrvelleTestDesktopCommand(HWND hWnd, UINT nCommand)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    if (!pRecord || !pRecord->m_pWidget || !pRecord->IsTopLevel())
    {
        return FALSE;
    }
    pRecord->m_pWidget->winId();
    QWindow* pWindow = pRecord->m_pWidget->windowHandle();
    switch (nCommand & 0xFFF0)
    {
        case SC_MAXIMIZE: pWindow->showMaximized(); break;
        case SC_MINIMIZE: pWindow->showMinimized(); break;
        case SC_RESTORE: pWindow->showNormal(); break;
        case SC_CLOSE: pWindow->close(); break;
        default: return FALSE;
    }
    ProcessPendingMessages();
    return TRUE;
}

BOOL OrvelleTestDesktopPlace(HWND hWnd, const RECT* lprcWindow)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    if (!pRecord || !pRecord->m_pWidget || !pRecord->IsTopLevel() || !lprcWindow)
    {
        return FALSE;
    }
    // The desktop places what it shows: the client area inside its own frame, or the whole window.
    RECT rect = *lprcWindow;
    if (pRecord->HasDesktopFrame())
    {
        rect.left += pRecord->m_rcClient.left - pRecord->m_rcWindow.left;
        rect.top += pRecord->m_rcClient.top - pRecord->m_rcWindow.top;
        rect.right -= pRecord->m_rcWindow.right - pRecord->m_rcClient.right;
        rect.bottom -= pRecord->m_rcWindow.bottom - pRecord->m_rcClient.bottom;
    }
    pRecord->m_pWidget->winId();
    pRecord->m_pWidget->windowHandle()->setGeometry(
        QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
    ProcessPendingMessages();
    return TRUE;
}

BOOL OrvelleTestDesktopActivateOtherProgram()
{
    // Stands for the other program's window: a window of Qt's own, which is none of ours, so that its
    // activation is the process losing its own.
    static QPointer<QWindow> s_pOtherProgram;
    if (!s_pOtherProgram)
    {
        s_pOtherProgram = new QWindow;
        static_cast<QObject*>(s_pOtherProgram.data())->setParent(qGuiApp);
        s_pOtherProgram->setFlags(Qt::Window | Qt::FramelessWindowHint);
        s_pOtherProgram->setGeometry(0, 0, 1, 1);
    }
    s_pOtherProgram->show();
    s_pOtherProgram->requestActivate();
    ProcessPendingMessages();
    s_pOtherProgram->hide();
    ProcessPendingMessages();
    return GetActiveWindow() == nullptr;
}

BOOL OrvelleTestDesktopActivate(HWND hWnd)
{
    QWindow* pWindow = QtWindowOf(hWnd);
    if (!pWindow)
    {
        return FALSE;
    }
    pWindow->requestActivate();
    ProcessPendingMessages();
    return GetActiveWindow() == GetAncestor(hWnd, GA_ROOT);
}

void OrvelleTestProcessEvents()
{
    ProcessPendingMessages();
}

void OrvelleTestWhenModal(ORVELLE_TEST_MODAL_STEPS pfnSteps, void* pContext)
{
    if (pfnSteps)
    {
        s_modalSteps.emplace_back(pfnSteps, pContext);
    }
}

size_t OrvelleTestPendingModalSteps()
{
    return s_modalSteps.size();
}

BOOL OrvelleTestGrabWindow(HWND hWnd, LPCWSTR lpszPngFile)
{
    QImage image;
    if (!lpszPngFile || !Grab(hWnd, image))
    {
        return FALSE;
    }
    return image.save(QString::fromUtf16(lpszPngFile), "PNG");
}

BOOL OrvelleTestGrabWindowPixels(HWND hWnd, std::vector<DWORD>& pixels, SIZE& size)
{
    QImage image;
    if (!Grab(hWnd, image))
    {
        return FALSE;
    }
    size = {image.width(), image.height()};
    pixels.resize(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* pRow = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
        {
            pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width()) + static_cast<size_t>(x)] =
                pRow[x] & 0x00FFFFFF;
        }
    }
    return TRUE;
}
