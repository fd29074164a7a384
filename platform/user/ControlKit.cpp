#include "platform/user/ControlKitQt.h"

#include "platform/user/EditControl.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/DrawingQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Message.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace orvelle::user
{
namespace
{
const char kPasswordProperty[] = "orvellePasswordCharacter";

QColor ColorOf(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

// The running style, with the two Windows habits the controls need from it.
class CControlStyle : public QProxyStyle
{
public:
    explicit CControlStyle(QStyle* pBase) : QProxyStyle(pBase) {}

    int styleHint(StyleHint hint, const QStyleOption* pOption, const QWidget* pWidget,
                  QStyleHintReturn* pReturn) const override
    {
        switch (hint)
        {
            // The list drops below the box instead of opening over it.
            case SH_ComboBox_Popup: return 0;
            // A chosen item does not flash before its list closes: the list closes at once, as on Windows.
            case SH_Menu_FlashTriggeredItem: return 0;
            case SH_LineEdit_PasswordCharacter:
                if (pWidget)
                {
                    QVariant value = pWidget->property(kPasswordProperty);
                    if (value.isValid())
                    {
                        return value.toInt();
                    }
                }
                break;
            default: break;
        }
        return QProxyStyle::styleHint(hint, pOption, pWidget, pReturn);
    }
};
} // namespace

ControlColors AskControlColors(HWND hWnd, UINT nMsg, HDC hDC)
{
    ControlColors colors;
    HWND hParent = GetParent(hWnd);
    HWND hAsk = hParent ? hParent : hWnd;
    auto wDC = reinterpret_cast<WPARAM>(hDC);
    auto lControl = reinterpret_cast<LPARAM>(hWnd);
    colors.hBrush = reinterpret_cast<HBRUSH>(SendMessageW(hAsk, nMsg, wDC, lControl));
    if (!colors.hBrush && IsWindow(hAsk))
    {
        colors.hBrush = reinterpret_cast<HBRUSH>(DefWindowProcW(hAsk, nMsg, wDC, lControl));
    }
    if (orvelle::gdi::DeviceContext* pDC = orvelle::gdi::GetDeviceContext(hDC))
    {
        colors.brush = orvelle::gdi::BrushColor(*pDC, colors.hBrush);
    }
    colors.text = ColorOf(GetTextColor(hDC));
    colors.textBackground = ColorOf(GetBkColor(hDC));
    colors.bTransparent = GetBkMode(hDC) == TRANSPARENT;
    return colors;
}

ControlColors AskControlColors(HWND hWnd, UINT nMsg)
{
    HDC hDC = CreateCompatibleDC(nullptr);
    ControlColors colors = AskControlColors(hWnd, nMsg, hDC);
    DeleteDC(hDC);
    return colors;
}

void ApplyControlColors(QWidget* pWidget, const ControlColors& colors, QPalette::ColorRole background,
                        QPalette::ColorRole text)
{
    if (!pWidget)
    {
        return;
    }
    QPalette palette = pWidget->palette();
    bool bChanged = false;
    auto put = [&](QPalette::ColorRole role, const QColor& color)
    {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        {
            if (palette.color(group, role) != color)
            {
                palette.setColor(group, role, color);
                bChanged = true;
            }
        }
    };
    if (colors.brush)
    {
        put(background, *colors.brush);
    }
    put(text, colors.text);
    if (bChanged)
    {
        pWidget->setPalette(palette);
    }
}

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString ToQString(LPCWSTR lpszText)
{
    if (!lpszText || IS_INTRESOURCE(lpszText) || lpszText[0] == 0xFFFF)
    {
        return QString();
    }
    return QString::fromUtf16(lpszText);
}

std::u16string ToU16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

QString FirstLine(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n'))
        {
            return text.left(i);
        }
    }
    return text;
}

LRESULT CopyTextTo(const QString& text, LPWSTR pBuffer, size_t nSize)
{
    if (!pBuffer || nSize == 0)
    {
        return 0;
    }
    size_t nCount = std::min(static_cast<size_t>(text.size()), nSize - 1);
    std::memcpy(pBuffer, text.utf16(), nCount * sizeof(WCHAR));
    pBuffer[nCount] = 0;
    return static_cast<LRESULT>(nCount);
}

LRESULT SetControlFont(HWND hWnd, HFONT& hStored, WPARAM wParam, LPARAM lParam)
{
    hStored = reinterpret_cast<HFONT>(wParam);
    if (QWidget* pWidget = WidgetOf(hWnd))
    {
        pWidget->setFont(hStored ? orvelle::gdi::FontOfHandle(hStored) : QApplication::font());
        if (LOWORD(lParam))
        {
            pWidget->update();
        }
    }
    return 0;
}

int LineEditRoom(QLineEdit* pEdit)
{
    QStyleOptionFrame option;
    option.initFrom(pEdit);
    option.rect = pEdit->rect();
    option.lineWidth =
        pEdit->hasFrame() ? pEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, pEdit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect contents = pEdit->style()->subElementRect(QStyle::SE_LineEditContents, &option, pEdit);
    contents = contents.marginsRemoved(pEdit->textMargins());
    // QLineEdit keeps two pixels free on either side, and one for the caret.
    return contents.width() - 2 * 2 - 1;
}

bool FitsLineEdit(QLineEdit* pEdit, const QString& text)
{
    QString shown = text;
    if (pEdit->echoMode() == QLineEdit::Password)
    {
        QChar chMask(pEdit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, pEdit));
        shown = QString(text.size(), chMask);
    }
    return pEdit->fontMetrics().horizontalAdvance(shown) <= LineEditRoom(pEdit);
}

QStyle* ControlStyle()
{
    static QPointer<QStyle> s_pStyle;
    if (!s_pStyle && qApp)
    {
        QStyle* pBase = QStyleFactory::create(QApplication::style()->name());
        s_pStyle = new CControlStyle(pBase);
        s_pStyle->setParent(qApp);
    }
    return s_pStyle;
}

void SetPasswordCharacter(QWidget* pWidget, char16_t chPassword)
{
    if (pWidget)
    {
        pWidget->setProperty(kPasswordProperty, static_cast<int>(chPassword));
        // A line edit reads the character from its style when the style changes.
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(pWidget, &styleChange);
        pWidget->update();
    }
}

void PrepareControlWidget(QWidget* pWidget, const CWindowRecord& record)
{
    pWidget->setFocusPolicy(Qt::NoFocus);
    pWidget->setEnabled(!(record.m_dwStyle & WS_DISABLED));
    if (QStyle* pStyle = ControlStyle())
    {
        pWidget->setStyle(pStyle);
    }
}

void ValidateControl(HWND hWnd)
{
    if (WindowPtr pRecord = FindWindowRecord(hWnd))
    {
        pRecord->m_rgnUpdate = QRegion();
        pRecord->m_bEraseNeeded = false;
    }
}

LRESULT PaintControlNow(HWND hWnd)
{
    if (QWidget* pWidget = WidgetOf(hWnd); pWidget && pWidget->isVisible())
    {
        pWidget->repaint();
    }
    ValidateControl(hWnd);
    return 0;
}

LRESULT SendDrawItem(HWND hControl, UINT nCtlType, UINT nItemId, UINT nAction, UINT nState, HDC hDC,
                     const RECT& rcItem, ULONG_PTR nItemData)
{
    HWND hParent = GetParent(hControl);
    if (!hParent)
    {
        return 0;
    }
    DRAWITEMSTRUCT dis{
        nCtlType, static_cast<UINT>(GetDlgCtrlID(hControl)), nItemId, nAction, nState, hControl, hDC, rcItem,
        nItemData};
    return SendMessageW(hParent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

UINT KeyboardCueState(HWND hWnd)
{
    auto nHidden = static_cast<UINT>(SendMessageW(hWnd, WM_QUERYUISTATE, 0, 0));
    UINT nState = 0;
    if (nHidden & UISF_HIDEACCEL)
    {
        nState |= ODS_NOACCEL;
    }
    if (nHidden & UISF_HIDEFOCUS)
    {
        nState |= ODS_NOFOCUSRECT;
    }
    return nState;
}
} // namespace orvelle::user

using namespace orvelle::user;

BOOL MessageBeep(UINT)
{
    if (qApp)
    {
        QApplication::beep();
    }
    return TRUE;
}
