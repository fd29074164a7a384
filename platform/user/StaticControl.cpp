// The "Static" control, the worked example of a built-in control: one window procedure over a QLabel that
// paints itself through a device context, as Windows' static control does.
#include "platform/user/StaticControl.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/user/ControlSupportQt.h"
#include "platform/user/Message.h"
#include "platform/user/Paint.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace orvelle::user
{
namespace
{
class CStaticState : public CControlState
{
public:
    HFONT m_hFont = nullptr;
};

// A QLabel, so that assistive technology reads the text and names the control the label is for; it draws
// itself as Windows does, and leaves its mnemonic to the dialog manager.
class CStaticLabel : public QLabel
{
public:
    explicit CStaticLabel(QWidget* pParent) : QLabel(pParent)
    {
        setTextFormat(Qt::PlainText);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
    }

protected:
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Shortcut)
        {
            return true;
        }
        return QLabel::event(pEvent);
    }

    void paintEvent(QPaintEvent*) override;
    // A static control gets the focus only when a dialog gives it (one without controls that take it); its
    // text is never selectable, so QLabel's text editor for selections is not made then.
    void focusInEvent(QFocusEvent* pEvent) override { QFrame::focusInEvent(pEvent); }
    void focusOutEvent(QFocusEvent* pEvent) override { QFrame::focusOutEvent(pEvent); }
};

UINT TextFormat(DWORD dwStyle)
{
    UINT nFormat;
    switch (dwStyle & SS_TYPEMASK)
    {
        case SS_CENTER: nFormat = DT_CENTER | DT_EXPANDTABS | DT_WORDBREAK; break;
        case SS_RIGHT: nFormat = DT_RIGHT | DT_EXPANDTABS | DT_WORDBREAK; break;
        case SS_SIMPLE: nFormat = DT_LEFT | DT_SINGLELINE; break;
        case SS_LEFTNOWORDWRAP: nFormat = DT_LEFT | DT_EXPANDTABS; break;
        default: nFormat = DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK; break;
    }
    if (dwStyle & SS_NOPREFIX)
    {
        nFormat |= DT_NOPREFIX;
    }
    if ((dwStyle & SS_TYPEMASK) != SS_SIMPLE)
    {
        if (dwStyle & SS_CENTERIMAGE)
        {
            nFormat |= DT_SINGLELINE | DT_VCENTER;
        }
        if (dwStyle & SS_EDITCONTROL)
        {
            nFormat |= DT_EDITCONTROL;
        }
        switch (dwStyle & SS_ELLIPSISMASK)
        {
            case SS_ENDELLIPSIS: nFormat |= DT_SINGLELINE | DT_END_ELLIPSIS; break;
            case SS_PATHELLIPSIS: nFormat |= DT_SINGLELINE | DT_PATH_ELLIPSIS; break;
            case SS_WORDELLIPSIS: nFormat |= DT_SINGLELINE | DT_WORD_ELLIPSIS; break;
            default: break;
        }
    }
    return nFormat;
}

// The parent chooses the colours with WM_CTLCOLORSTATIC; a parent that answers nothing gets the default.
HBRUSH ControlBrush(HWND hWnd, HDC hDC)
{
    HWND hParent = GetParent(hWnd);
    HWND hAsk = hParent ? hParent : hWnd;
    auto hBrush = reinterpret_cast<HBRUSH>(
        SendMessageW(hAsk, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hWnd)));
    if (!hBrush)
    {
        hBrush = reinterpret_cast<HBRUSH>(DefWindowProcW(
            hAsk, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hWnd)));
    }
    return hBrush;
}

void PaintText(CWindowRecord& record, HDC hDC, RECT rect)
{
    HWND hWnd = record.m_hWnd;
    HBRUSH hBrush = ControlBrush(hWnd, hDC);
    if (!FindWindowRecord(hWnd))
    {
        return;
    }
    auto* pState = ControlState<CStaticState>(hWnd);
    HGDIOBJ hOldFont = pState && pState->m_hFont ? SelectObject(hDC, pState->m_hFont) : nullptr;
    if ((record.m_dwStyle & SS_TYPEMASK) != SS_SIMPLE)
    {
        FillRect(hDC, &rect, hBrush);
        if (record.m_dwStyle & WS_DISABLED)
        {
            SetTextColor(hDC, GetSysColor(COLOR_GRAYTEXT));
        }
    }
    DrawTextW(hDC, record.m_strText.c_str(), -1, &rect, TextFormat(record.m_dwStyle));
    if (hOldFont)
    {
        SelectObject(hDC, hOldFont);
    }
}

void CStaticLabel::paintEvent(QPaintEvent*)
{
    CWindowRecord* pRecord = WindowBoundTo(this);
    if (!pRecord || !pRecord->IsAlive())
    {
        return;
    }
    WindowPtr pKeep = FindWindowRecord(pRecord->m_hWnd);
    QPainter painter(this);
    HDC hDC = orvelle::gdi::OpenPainterDC(&painter, this, pRecord->m_hWnd);
    if (!hDC)
    {
        return;
    }
    RECT rect = pRecord->ClientRect();
    DWORD dwStyle = pRecord->m_dwStyle;
    switch (dwStyle & SS_TYPEMASK)
    {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP: PaintText(*pRecord, hDC, rect); break;
        case SS_BLACKRECT: FillRect(hDC, &rect, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
        case SS_GRAYRECT: FillRect(hDC, &rect, GetSysColorBrush(COLOR_3DSHADOW)); break;
        case SS_WHITERECT: FillRect(hDC, &rect, GetSysColorBrush(COLOR_3DHIGHLIGHT)); break;
        case SS_BLACKFRAME: FrameRect(hDC, &rect, GetSysColorBrush(COLOR_3DDKSHADOW)); break;
        case SS_GRAYFRAME: FrameRect(hDC, &rect, GetSysColorBrush(COLOR_3DSHADOW)); break;
        case SS_WHITEFRAME: FrameRect(hDC, &rect, GetSysColorBrush(COLOR_3DHIGHLIGHT)); break;
        case SS_ETCHEDHORZ: DrawEdge(hDC, &rect, EDGE_ETCHED, BF_TOP); break;
        case SS_ETCHEDVERT: DrawEdge(hDC, &rect, EDGE_ETCHED, BF_LEFT); break;
        case SS_ETCHEDFRAME: DrawEdge(hDC, &rect, EDGE_ETCHED, BF_RECT); break;
        default: break;
    }
    if ((dwStyle & SS_SUNKEN) && pKeep->IsAlive())
    {
        DrawEdge(hDC, &rect, BDR_SUNKENOUTER, BF_RECT);
    }
    orvelle::gdi::ClosePainterDC(hDC);
}

void UpdateLabel(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    if (auto* pLabel = pRecord ? qobject_cast<QLabel*>(pRecord->m_pWidget.data()) : nullptr)
    {
        pLabel->setText(
            QString::fromUtf16(pRecord->m_strText.data(), static_cast<qsizetype>(pRecord->m_strText.size())));
        pLabel->update();
    }
}

bool Notifies(HWND hWnd)
{
    return (GetWindowLongPtrW(hWnd, GWL_STYLE) & SS_NOTIFY) != 0;
}

LRESULT OnCreate(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    SetControlState(hWnd, std::make_unique<CStaticState>());
    LRESULT nResult = DefWindowProcW(hWnd, nMsg, wParam, lParam);
    UpdateLabel(hWnd);
    return nResult;
}

LRESULT OnSetText(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT nResult = DefWindowProcW(hWnd, WM_SETTEXT, wParam, lParam);
    UpdateLabel(hWnd);
    return nResult;
}

LRESULT OnSetFont(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    if (auto* pState = ControlState<CStaticState>(hWnd))
    {
        pState->m_hFont = reinterpret_cast<HFONT>(wParam);
    }
    if (LOWORD(lParam))
    {
        InvalidateRect(hWnd, nullptr, TRUE);
    }
    return 0;
}

LRESULT OnGetFont(HWND hWnd)
{
    auto* pState = ControlState<CStaticState>(hWnd);
    return pState ? reinterpret_cast<LRESULT>(pState->m_hFont) : 0;
}

LRESULT OnEnable(HWND hWnd, WPARAM wParam)
{
    InvalidateRect(hWnd, nullptr, TRUE);
    if (Notifies(hWnd))
    {
        NotifyParent(hWnd, wParam ? STN_ENABLE : STN_DISABLE);
    }
    return 0;
}

LRESULT OnClick(HWND hWnd, WORD nCode)
{
    if (Notifies(hWnd))
    {
        NotifyParent(hWnd, nCode);
    }
    return 0;
}

LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_NCCREATE: return OnCreate(hWnd, nMsg, wParam, lParam);
        case WM_SETTEXT: return OnSetText(hWnd, wParam, lParam);
        case WM_SETFONT: return OnSetFont(hWnd, wParam, lParam);
        case WM_GETFONT: return OnGetFont(hWnd);
        case WM_ENABLE: return OnEnable(hWnd, wParam);
        // Without SS_NOTIFY the pointer goes through to the window underneath.
        case WM_NCHITTEST: return Notifies(hWnd) ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN: return OnClick(hWnd, STN_CLICKED);
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDBLCLK: return OnClick(hWnd, STN_DBLCLK);
        case WM_GETDLGCODE: return DLGC_STATIC;
        case WM_ERASEBKGND: return 1;
        case STM_GETICON:
        case STM_GETIMAGE:
        case STM_SETICON:
        case STM_SETIMAGE: return 0;
        default: return DefControlProc(hWnd, nMsg, wParam, lParam);
    }
}

QWidget* CreateStaticWidget(CWindowRecord&, QWidget* pParent)
{
    return new CStaticLabel(pParent);
}

const CBuiltinClassRegistration s_staticClass({u"Static", CS_DBLCLKS | CS_PARENTDC, StaticWndProc, 0,
                                               IDC_ARROW, nullptr, CreateStaticWidget});
} // namespace
} // namespace orvelle::user
