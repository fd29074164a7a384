// The "Button" control: one window procedure over a Qt button widget that the procedure drives. The
// procedure keeps the Windows state (check state, pushed, focus) and does what Windows does with the mouse
// and the keyboard; the widget only shows that state with the running style (and tells assistive technology
// about it), so a subclass that swallows a message keeps its effect away, as on Windows.
#include "platform/user/ButtonControl.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Painting.h"
#include "platform/user/ControlKitQt.h"
#include "platform/user/Input.h"
#include "platform/user/Message.h"
#include "platform/user/Paint.h"
#include "platform/user/Rect.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <type_traits>
#include <vector>

namespace orvelle::user
{
namespace
{
class CButtonState : public CControlState
{
public:
    HFONT m_hFont = nullptr;
    UINT m_nState = 0;        // BST_CHECKED or BST_INDETERMINATE, BST_PUSHED, BST_FOCUS
    bool m_bTracking = false; // pressed by the mouse or Space, waiting for the release
    QImage m_picture;         // an owner-drawn button's pixels as its parent drew them
    bool m_bPictureValid = false;
};

UINT TypeOf(DWORD dwStyle)
{
    return dwStyle & BS_TYPEMASK;
}

bool IsPushType(UINT nType)
{
    return nType == BS_PUSHBUTTON || nType == BS_DEFPUSHBUTTON || nType == BS_USERBUTTON ||
           nType == BS_PUSHBOX;
}

bool IsRadioType(UINT nType)
{
    return nType == BS_RADIOBUTTON || nType == BS_AUTORADIOBUTTON;
}

bool IsCheckBoxType(UINT nType)
{
    return nType == BS_CHECKBOX || nType == BS_AUTOCHECKBOX || nType == BS_3STATE || nType == BS_AUTO3STATE;
}

// The highest check state BM_SETCHECK takes (0: the type has none).
UINT MaxCheckOf(UINT nType)
{
    if (nType == BS_3STATE || nType == BS_AUTO3STATE)
    {
        return BST_INDETERMINATE;
    }
    return IsRadioType(nType) || IsCheckBoxType(nType) ? BST_CHECKED : 0;
}

DWORD StyleOf(HWND hWnd)
{
    return static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE));
}

CButtonState* StateOf(HWND hWnd)
{
    return ControlState<CButtonState>(hWnd);
}

void PaintButton(QWidget* pWidget);

// A Qt button that only shows what the window procedure decides: its own mouse and keyboard handling is
// switched off (the procedure has it), and it leaves mnemonics to the dialog manager.
template <class Base> class CButtonWidget : public Base
{
public:
    explicit CButtonWidget(QWidget* pParent) : Base(pParent)
    {
        if constexpr (std::is_base_of_v<QPushButton, Base>)
        {
            this->setAutoDefault(false);
        }
    }

protected:
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Shortcut)
        {
            return true;
        }
        return Base::event(pEvent);
    }
    void mousePressEvent(QMouseEvent* pEvent) override { pEvent->accept(); }
    void mouseReleaseEvent(QMouseEvent* pEvent) override { pEvent->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override { pEvent->accept(); }
    void mouseMoveEvent(QMouseEvent* pEvent) override { pEvent->accept(); }
    void keyPressEvent(QKeyEvent* pEvent) override { pEvent->accept(); }
    void keyReleaseEvent(QKeyEvent* pEvent) override { pEvent->accept(); }
    void paintEvent(QPaintEvent*) override { PaintButton(this); }
};

QString TextOf(const CWindowRecord& record)
{
    return ToQString(record.m_strText);
}

// The widget follows the state, for assistive technology (the painting reads the state itself).
void SyncWidget(HWND hWnd)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    CButtonState* pState = StateOf(hWnd);
    if (!pRecord || !pState || !pRecord->m_pWidget)
    {
        return;
    }
    QWidget* pWidget = pRecord->m_pWidget;
    if (auto* pGroup = qobject_cast<QGroupBox*>(pWidget))
    {
        pGroup->setTitle(TextOf(*pRecord));
        return;
    }
    auto* pButton = qobject_cast<QAbstractButton*>(pWidget);
    if (!pButton)
    {
        return;
    }
    if (pButton->text() != TextOf(*pRecord))
    {
        pButton->setText(TextOf(*pRecord));
    }
    pButton->setDown((pState->m_nState & BST_PUSHED) != 0);
    UINT nCheck = pState->m_nState & (BST_CHECKED | BST_INDETERMINATE);
    // Qt would keep an auto-exclusive button checked and uncheck its neighbours; the procedure decides that.
    bool bExclusive = pButton->autoExclusive();
    pButton->setAutoExclusive(false);
    if (auto* pCheckBox = qobject_cast<QCheckBox*>(pButton))
    {
        pCheckBox->setCheckState(nCheck == BST_INDETERMINATE ? Qt::PartiallyChecked
                                 : nCheck                    ? Qt::Checked
                                                             : Qt::Unchecked);
    }
    else if (pButton->isCheckable())
    {
        pButton->setChecked(nCheck != 0);
    }
    pButton->setAutoExclusive(bExclusive);
    if (auto* pPush = qobject_cast<QPushButton*>(pButton))
    {
        pPush->setDefault(TypeOf(pRecord->m_dwStyle) == BS_DEFPUSHBUTTON);
    }
}

void Invalidate(HWND hWnd)
{
    if (CButtonState* pState = StateOf(hWnd))
    {
        pState->m_bPictureValid = false;
    }
    if (QWidget* pWidget = WidgetOf(hWnd))
    {
        pWidget->update();
    }
}

Qt::Alignment TextAlignment(DWORD dwStyle, Qt::Alignment horizontalDefault)
{
    Qt::Alignment alignment;
    switch (dwStyle & BS_CENTER)
    {
        case BS_LEFT: alignment = Qt::AlignLeft; break;
        case BS_RIGHT: alignment = Qt::AlignRight; break;
        case BS_CENTER: alignment = Qt::AlignHCenter; break;
        default: alignment = horizontalDefault; break;
    }
    switch (dwStyle & BS_VCENTER)
    {
        case BS_TOP: alignment |= Qt::AlignTop; break;
        case BS_BOTTOM: alignment |= Qt::AlignBottom; break;
        default: alignment |= Qt::AlignVCenter; break;
    }
    if (dwStyle & BS_MULTILINE)
    {
        alignment |= Qt::Alignment(Qt::TextWordWrap);
    }
    return alignment;
}

int MnemonicFlag(HWND hWnd, const QStyle* pStyle, const QWidget* pWidget)
{
    if (KeyboardCueState(hWnd) & ODS_NOACCEL)
    {
        return Qt::TextHideMnemonic;
    }
    return pStyle->styleHint(QStyle::SH_UnderlineShortcut, nullptr, pWidget) ? Qt::TextShowMnemonic
                                                                             : Qt::TextHideMnemonic;
}

void InitOption(QStyleOption& option, QWidget* pWidget, const CButtonState& state, HWND hWnd)
{
    option.initFrom(pWidget);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if ((state.m_nState & BST_FOCUS) && !(KeyboardCueState(hWnd) & ODS_NOFOCUSRECT))
    {
        option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    }
}

void PaintPushButton(QPainter& painter, QWidget* pWidget, const CWindowRecord& record,
                     const CButtonState& state, bool bOn)
{
    QStyle* pStyle = pWidget->style();
    QStyleOptionButton option;
    InitOption(option, pWidget, state, record.m_hWnd);
    bool bPushed = (state.m_nState & BST_PUSHED) != 0;
    option.state |= bPushed || bOn ? QStyle::State_Sunken : QStyle::State_Raised;
    if (bOn)
    {
        option.state |= QStyle::State_On;
    }
    if (TypeOf(record.m_dwStyle) == BS_DEFPUSHBUTTON)
    {
        option.features |= QStyleOptionButton::DefaultButton;
    }
    pStyle->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, pWidget);
    QRect contents = pStyle->subElementRect(QStyle::SE_PushButtonContents, &option, pWidget);
    if (bPushed || bOn)
    {
        contents.translate(pStyle->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, pWidget),
                           pStyle->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, pWidget));
    }
    int nFlags = static_cast<int>(TextAlignment(record.m_dwStyle, Qt::AlignHCenter)) |
                 MnemonicFlag(record.m_hWnd, pStyle, pWidget);
    pStyle->drawItemText(&painter, contents, nFlags, option.palette, option.state & QStyle::State_Enabled,
                         TextOf(record), QPalette::ButtonText);
    if (option.state & QStyle::State_HasFocus)
    {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = pStyle->subElementRect(QStyle::SE_PushButtonFocusRect, &option, pWidget);
        pStyle->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, pWidget);
    }
}

void PaintCheckOrRadio(QPainter& painter, QWidget* pWidget, const CWindowRecord& record,
                       const CButtonState& state, const ControlColors& colors)
{
    QStyle* pStyle = pWidget->style();
    QStyleOptionButton option;
    InitOption(option, pWidget, state, record.m_hWnd);
    UINT nCheck = state.m_nState & (BST_CHECKED | BST_INDETERMINATE);
    option.state |= nCheck == BST_INDETERMINATE ? QStyle::State_NoChange
                    : nCheck                    ? QStyle::State_On
                                                : QStyle::State_Off;
    if (state.m_nState & BST_PUSHED)
    {
        option.state |= QStyle::State_Sunken;
    }
    if (record.m_dwStyle & BS_LEFTTEXT)
    {
        option.direction = Qt::RightToLeft;
    }
    option.palette.setColor(QPalette::Active, QPalette::WindowText, colors.text);
    option.palette.setColor(QPalette::Inactive, QPalette::WindowText, colors.text);
    bool bRadio = IsRadioType(TypeOf(record.m_dwStyle));
    option.rect = pWidget->rect();
    QStyleOptionButton indicator = option;
    indicator.rect = pStyle->subElementRect(
        bRadio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, pWidget);
    pStyle->drawPrimitive(bRadio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &indicator,
                          &painter, pWidget);
    QRect contents = pStyle->subElementRect(
        bRadio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, pWidget);
    Qt::Alignment alignment = TextAlignment(record.m_dwStyle, Qt::AlignLeft);
    int nFlags = static_cast<int>(QStyle::visualAlignment(option.direction, alignment)) |
                 MnemonicFlag(record.m_hWnd, pStyle, pWidget);
    QString strText = TextOf(record);
    pStyle->drawItemText(&painter, contents, nFlags, option.palette, option.state & QStyle::State_Enabled,
                         strText, QPalette::WindowText);
    if ((option.state & QStyle::State_HasFocus) && !strText.isEmpty())
    {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect =
            pStyle->itemTextRect(option.fontMetrics, contents, nFlags, true, strText).adjusted(-2, -1, 2, 1);
        focus.rect &= option.rect;
        pStyle->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, pWidget);
    }
}

// The group box frames its controls as Windows draws it: the frame's top edge runs through the middle of the
// caption's line (half the font's height down, less one), the caption stands on it 7 pixels in from the
// edge, and dialog templates place their first row of controls below it accordingly. Only the caption's
// background takes the parent's brush, so that the controls inside (under it in the Z order) show through.
void PaintGroupBox(QPainter& painter, QWidget* pWidget, const CWindowRecord& record,
                   const CButtonState& state, HDC hDC, const ControlColors& colors)
{
    // The style's own group box frame leaves room for a caption above it, which the templates do not.
    QStyle* pStyle = pWidget->style();
    QStyleOption frame;
    InitOption(frame, pWidget, state, record.m_hWnd);
    RECT rcFrame = record.ClientRect();
    rcFrame.top += std::max(0, frame.fontMetrics.height() / 2 - 1);
    DrawEdge(hDC, &rcFrame, EDGE_ETCHED, BF_RECT);

    const QString strText = TextOf(record);
    if (strText.isEmpty())
    {
        return;
    }
    int nFlags = Qt::AlignTop | Qt::TextSingleLine | MnemonicFlag(record.m_hWnd, pStyle, pWidget);
    switch (record.m_dwStyle & BS_CENTER)
    {
        case BS_RIGHT: nFlags |= Qt::AlignRight; break;
        case BS_CENTER: nFlags |= Qt::AlignHCenter; break;
        default: nFlags |= Qt::AlignLeft; break;
    }
    const QRect area = pWidget->rect().adjusted(7, 0, -7, 0);
    const bool bEnabled = (frame.state & QStyle::State_Enabled) != 0;
    const QRect label = pStyle->itemTextRect(frame.fontMetrics, area, nFlags, bEnabled, strText) & area;
    RECT rcLabel{label.left() - 1, label.top(), label.right() + 2, label.bottom() + 2};
    FillRect(hDC, &rcLabel, colors.hBrush);
    QPalette palette = frame.palette;
    if (bEnabled)
    {
        palette.setColor(QPalette::WindowText, colors.text);
    }
    pStyle->drawItemText(&painter, label, nFlags, palette, bEnabled, strText, QPalette::WindowText);
}

UINT OwnerDrawState(HWND hWnd, const CButtonState& state)
{
    UINT nState = KeyboardCueState(hWnd);
    if (state.m_nState & BST_FOCUS)
    {
        nState |= ODS_FOCUS;
    }
    if (state.m_nState & BST_PUSHED)
    {
        nState |= ODS_SELECTED;
    }
    if (!IsWindowEnabled(hWnd))
    {
        nState |= ODS_DISABLED;
    }
    return nState;
}

// The parent draws the button into its picture now, through WM_DRAWITEM on a device context over it; the
// widget shows the picture. Partial drawings (ODA_SELECT, ODA_FOCUS) land on what was drawn before, as on a
// Windows device context.
void DrawOwnerDrawn(HWND hWnd, UINT nAction)
{
    WindowPtr pRecord = FindWindowRecord(hWnd);
    CButtonState* pState = StateOf(hWnd);
    if (!pRecord || !pState || !pRecord->m_pWidget || !pRecord->IsAlive())
    {
        return;
    }
    QWidget* pWidget = pRecord->m_pWidget;
    qreal ratio = pWidget->devicePixelRatioF();
    QSize pixels = (QSizeF(pWidget->size()) * ratio).toSize().expandedTo(QSize(1, 1));
    if (pState->m_picture.size() != pixels)
    {
        pState->m_picture = QImage(pixels, QImage::Format_RGB32);
        pState->m_picture.setDevicePixelRatio(ratio);
        pState->m_picture.fill(QColor(GetRValue(GetSysColor(COLOR_BTNFACE)),
                                      GetGValue(GetSysColor(COLOR_BTNFACE)),
                                      GetBValue(GetSysColor(COLOR_BTNFACE))));
        nAction = ODA_DRAWENTIRE;
    }
    if (!pState->m_bPictureValid)
    {
        nAction = ODA_DRAWENTIRE;
    }
    pState->m_bPictureValid = true;
    QImage picture = pState->m_picture; // the parent may destroy the button while it draws
    {
        QPainter painter(&picture);
        HDC hDC = orvelle::gdi::OpenPainterDC(&painter, &picture, hWnd);
        if (hDC)
        {
            AskControlColors(hWnd, WM_CTLCOLORBTN, hDC);
            HGDIOBJ hOldFont = nullptr;
            if (CButtonState* pNow = StateOf(hWnd); pNow && pNow->m_hFont)
            {
                hOldFont = SelectObject(hDC, pNow->m_hFont);
            }
            if (CButtonState* pNow = StateOf(hWnd))
            {
                SendDrawItem(hWnd, ODT_BUTTON, 0, nAction, OwnerDrawState(hWnd, *pNow), hDC,
                             pRecord->ClientRect(), 0);
            }
            if (hOldFont)
            {
                SelectObject(hDC, hOldFont);
            }
            orvelle::gdi::ClosePainterDC(hDC);
        }
    }
    if (CButtonState* pNow = StateOf(hWnd); pNow && pRecord->IsAlive())
    {
        pNow->m_picture = picture;
        pWidget->update();
    }
}

void PaintButton(QWidget* pWidget)
{
    CWindowRecord* pBound = WindowBoundTo(pWidget);
    if (!pBound || !pBound->IsAlive())
    {
        return;
    }
    WindowPtr pRecord = FindWindowRecord(pBound->m_hWnd);
    HWND hWnd = pRecord->m_hWnd;
    CButtonState* pState = StateOf(hWnd);
    if (!pState)
    {
        return;
    }
    UINT nType = TypeOf(pRecord->m_dwStyle);
    if (nType == BS_OWNERDRAW)
    {
        if (!pRecord->m_rgnUpdate.isEmpty() || !pState->m_bPictureValid ||
            pState->m_picture.size() != (QSizeF(pWidget->size()) * pWidget->devicePixelRatioF()).toSize())
        {
            pState->m_bPictureValid = false;
            ValidateControl(hWnd);
            DrawOwnerDrawn(hWnd, ODA_DRAWENTIRE);
            pState = StateOf(hWnd);
            if (!pState)
            {
                return;
            }
        }
        QPainter painter(pWidget);
        painter.drawImage(0, 0, pState->m_picture);
        return;
    }
    ValidateControl(hWnd);
    QPainter painter(pWidget);
    HDC hDC = orvelle::gdi::OpenPainterDC(&painter, pWidget, hWnd);
    if (!hDC)
    {
        return;
    }
    bool bPushLike = IsPushType(nType) || ((pRecord->m_dwStyle & BS_PUSHLIKE) && MaxCheckOf(nType));
    ControlColors colors = AskControlColors(hWnd, bPushLike ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, hDC);
    pState = StateOf(hWnd);
    if (!pState || !pRecord->IsAlive())
    {
        orvelle::gdi::ClosePainterDC(hDC);
        return;
    }
    RECT rect = pRecord->ClientRect();
    if (nType == BS_GROUPBOX)
    {
        PaintGroupBox(painter, pWidget, *pRecord, *pState, hDC, colors);
        orvelle::gdi::ClosePainterDC(hDC);
        return;
    }
    if (!bPushLike)
    {
        FillRect(hDC, &rect, colors.hBrush);
    }
    orvelle::gdi::ClosePainterDC(hDC);
    if (bPushLike)
    {
        PaintPushButton(painter, pWidget, *pRecord, *pState,
                        !IsPushType(nType) && (pState->m_nState & BST_CHECKED));
    }
    else
    {
        PaintCheckOrRadio(painter, pWidget, *pRecord, *pState, colors);
    }
}

// ---- The window procedure's helpers ----

LRESULT OnNcCreate(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    SetControlState(hWnd, std::make_unique<CButtonState>());
    LRESULT nResult = DefWindowProcW(hWnd, nMsg, wParam, lParam);
    SyncWidget(hWnd);
    return nResult;
}

LRESULT OnSetText(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT nResult = DefWindowProcW(hWnd, WM_SETTEXT, wParam, lParam);
    SyncWidget(hWnd);
    Invalidate(hWnd);
    return nResult;
}

LRESULT OnGetDlgCode(HWND hWnd)
{
    switch (TypeOf(StyleOf(hWnd)))
    {
        case BS_PUSHBUTTON:
        case BS_USERBUTTON:
        case BS_PUSHBOX: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
    }
}

LRESULT OnSetState(HWND hWnd, WPARAM wParam)
{
    CButtonState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    UINT nOld = pState->m_nState;
    if (wParam)
    {
        pState->m_nState |= BST_PUSHED;
    }
    else
    {
        pState->m_nState &= ~BST_PUSHED;
    }
    if (nOld == pState->m_nState)
    {
        return 0;
    }
    SyncWidget(hWnd);
    if (TypeOf(StyleOf(hWnd)) == BS_OWNERDRAW)
    {
        DrawOwnerDrawn(hWnd, ODA_SELECT);
    }
    else if (QWidget* pWidget = WidgetOf(hWnd))
    {
        pWidget->update();
    }
    return 0;
}

LRESULT OnSetCheck(HWND hWnd, WPARAM wParam)
{
    CButtonState* pState = StateOf(hWnd);
    DWORD dwStyle = StyleOf(hWnd);
    UINT nType = TypeOf(dwStyle);
    UINT nMax = MaxCheckOf(nType);
    if (!pState || nMax == 0)
    {
        return 0;
    }
    UINT nCheck = static_cast<UINT>(wParam) & (BST_CHECKED | BST_INDETERMINATE);
    if (nCheck > nMax)
    {
        nCheck = nMax;
    }
    if (IsRadioType(nType))
    {
        // A checked radio button is the one Tab stops at in its group.
        SetWindowLongPtrW(hWnd, GWL_STYLE, nCheck ? (dwStyle | WS_TABSTOP) : (dwStyle & ~WS_TABSTOP));
        pState = StateOf(hWnd);
        if (!pState)
        {
            return 0;
        }
    }
    if ((pState->m_nState & (BST_CHECKED | BST_INDETERMINATE)) != nCheck)
    {
        pState->m_nState = (pState->m_nState & ~(BST_CHECKED | BST_INDETERMINATE)) | nCheck;
        SyncWidget(hWnd);
        Invalidate(hWnd);
    }
    return 0;
}

LRESULT OnGetCheck(HWND hWnd)
{
    CButtonState* pState = StateOf(hWnd);
    return pState ? (pState->m_nState & (BST_CHECKED | BST_INDETERMINATE)) : 0;
}

LRESULT OnSetStyle(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    DWORD dwStyle = StyleOf(hWnd);
    SetWindowLongPtrW(hWnd, GWL_STYLE, (dwStyle & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK));
    SyncWidget(hWnd);
    if (LOWORD(lParam))
    {
        Invalidate(hWnd);
    }
    return 0;
}

// The windows of hWnd's group among its siblings: from the nearest one at or before it with WS_GROUP up to
// the next one with WS_GROUP.
std::vector<HWND> GroupOf(HWND hWnd)
{
    if (!(StyleOf(hWnd) & WS_CHILD))
    {
        return {hWnd};
    }
    HWND hStart = hWnd;
    while (!(StyleOf(hStart) & WS_GROUP))
    {
        HWND hPrevious = GetWindow(hStart, GW_HWNDPREV);
        if (!hPrevious)
        {
            break;
        }
        hStart = hPrevious;
    }
    std::vector<HWND> group{hStart};
    for (HWND hNext = GetWindow(hStart, GW_HWNDNEXT); hNext && !(StyleOf(hNext) & WS_GROUP);
         hNext = GetWindow(hNext, GW_HWNDNEXT))
    {
        group.push_back(hNext);
    }
    return group;
}

// An automatic radio button that was clicked checks itself and unchecks the other radio buttons of its group.
void CheckAutoRadio(HWND hWnd)
{
    std::vector<HWND> group = GroupOf(hWnd);
    SendMessageW(hWnd, WM_GETDLGCODE, 0, 0);
    SendMessageW(hWnd, BM_SETCHECK, BST_CHECKED, 0);
    for (HWND hOther : group)
    {
        if (hOther != hWnd && IsWindow(hOther) &&
            (SendMessageW(hOther, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
        {
            SendMessageW(hOther, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

LRESULT OnButtonDown(HWND hWnd)
{
    SetCapture(hWnd);
    SetFocus(hWnd);
    if (CButtonState* pState = StateOf(hWnd))
    {
        pState->m_bTracking = true;
        SendMessageW(hWnd, BM_SETSTATE, TRUE, 0);
    }
    return 0;
}

LRESULT OnDoubleClick(HWND hWnd)
{
    DWORD dwStyle = StyleOf(hWnd);
    UINT nType = TypeOf(dwStyle);
    if ((dwStyle & BS_NOTIFY) || nType == BS_RADIOBUTTON || nType == BS_USERBUTTON || nType == BS_OWNERDRAW)
    {
        NotifyParent(hWnd, BN_DOUBLECLICKED);
        return 0;
    }
    return OnButtonDown(hWnd);
}

// The mouse button or Space comes up: a click when it comes up inside (always for Space).
LRESULT OnRelease(HWND hWnd, bool bInside)
{
    CButtonState* pState = StateOf(hWnd);
    if (!pState || !pState->m_bTracking)
    {
        return 0;
    }
    pState->m_bTracking = false;
    if (!(pState->m_nState & BST_PUSHED))
    {
        ReleaseCapture();
        return 0;
    }
    UINT nState = pState->m_nState;
    SendMessageW(hWnd, BM_SETSTATE, FALSE, 0);
    if (!bInside || !IsWindow(hWnd))
    {
        ReleaseCapture();
        return 0;
    }
    switch (TypeOf(StyleOf(hWnd)))
    {
        case BS_AUTOCHECKBOX:
            SendMessageW(hWnd, BM_SETCHECK, (nState & BST_CHECKED) ? BST_UNCHECKED : BST_CHECKED, 0);
            break;
        case BS_AUTORADIOBUTTON: CheckAutoRadio(hWnd); break;
        case BS_AUTO3STATE:
        {
            // Unchecked, checked, indeterminate, unchecked again.
            UINT nCheck = nState & (BST_CHECKED | BST_INDETERMINATE);
            SendMessageW(hWnd, BM_SETCHECK, nCheck == BST_INDETERMINATE ? BST_UNCHECKED : nCheck + 1, 0);
            break;
        }
        default: break;
    }
    ReleaseCapture();
    if (IsWindow(hWnd))
    {
        NotifyParent(hWnd, BN_CLICKED);
    }
    return 0;
}

LRESULT OnButtonUp(HWND hWnd, LPARAM lParam)
{
    RECT client;
    GetClientRect(hWnd, &client);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return OnRelease(hWnd, PtInRect(&client, pt));
}

LRESULT OnMouseMove(HWND hWnd, LPARAM lParam)
{
    CButtonState* pState = StateOf(hWnd);
    if (!pState || !pState->m_bTracking || GetCapture() != hWnd)
    {
        return 0;
    }
    RECT client;
    GetClientRect(hWnd, &client);
    bool bInside = PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (bInside != ((pState->m_nState & BST_PUSHED) != 0))
    {
        SendMessageW(hWnd, BM_SETSTATE, bInside, 0);
    }
    return 0;
}

LRESULT OnCaptureChanged(HWND hWnd)
{
    CButtonState* pState = StateOf(hWnd);
    if (pState && pState->m_bTracking)
    {
        pState->m_bTracking = false;
        if (pState->m_nState & BST_PUSHED)
        {
            SendMessageW(hWnd, BM_SETSTATE, FALSE, 0);
        }
    }
    return 0;
}

LRESULT OnKeyDown(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CButtonState* pState = StateOf(hWnd);
    if (wParam == VK_SPACE && pState && !pState->m_bTracking)
    {
        SendMessageW(hWnd, BM_SETSTATE, TRUE, 0);
        if ((pState = StateOf(hWnd)))
        {
            pState->m_bTracking = true;
            SetCapture(hWnd);
        }
        return 0;
    }
    return DefControlProc(hWnd, nMsg, wParam, lParam);
}

LRESULT OnKeyUp(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (wParam == VK_SPACE)
    {
        return OnRelease(hWnd, true);
    }
    return DefControlProc(hWnd, nMsg, wParam, lParam);
}

LRESULT OnSetFocus(HWND hWnd)
{
    CButtonState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    pState->m_nState |= BST_FOCUS;
    DWORD dwStyle = StyleOf(hWnd);
    UINT nType = TypeOf(dwStyle);
    if (nType == BS_OWNERDRAW)
    {
        DrawOwnerDrawn(hWnd, ODA_FOCUS);
    }
    else if (QWidget* pWidget = WidgetOf(hWnd))
    {
        pWidget->update();
    }
    if (dwStyle & BS_NOTIFY)
    {
        NotifyParent(hWnd, BN_SETFOCUS);
    }
    // A radio button reached with the keyboard is chosen, as a click would choose it.
    pState = StateOf(hWnd);
    if (pState && IsRadioType(nType) && GetCapture() != hWnd && !(pState->m_nState & BST_CHECKED))
    {
        NotifyParent(hWnd, BN_CLICKED);
    }
    return 0;
}

LRESULT OnKillFocus(HWND hWnd)
{
    CButtonState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    pState->m_nState &= ~BST_FOCUS;
    if (StyleOf(hWnd) & BS_NOTIFY)
    {
        NotifyParent(hWnd, BN_KILLFOCUS);
    }
    pState = StateOf(hWnd);
    if (pState && pState->m_bTracking && GetCapture() == hWnd)
    {
        ReleaseCapture();
    }
    Invalidate(hWnd);
    return 0;
}

LRESULT OnSetFont(HWND hWnd, WPARAM wParam, LPARAM lParam)
{
    CButtonState* pState = StateOf(hWnd);
    if (!pState)
    {
        return 0;
    }
    SetControlFont(hWnd, pState->m_hFont, wParam, lParam);
    if (LOWORD(lParam))
    {
        Invalidate(hWnd);
    }
    else
    {
        pState->m_bPictureValid = false;
    }
    return 0;
}

LRESULT OnGetFont(HWND hWnd)
{
    CButtonState* pState = StateOf(hWnd);
    return pState ? reinterpret_cast<LRESULT>(pState->m_hFont) : 0;
}

LRESULT CALLBACK ButtonWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_NCCREATE: return OnNcCreate(hWnd, nMsg, wParam, lParam);
        case WM_SETTEXT: return OnSetText(hWnd, wParam, lParam);
        case WM_SETFONT: return OnSetFont(hWnd, wParam, lParam);
        case WM_GETFONT: return OnGetFont(hWnd);
        case WM_GETDLGCODE: return OnGetDlgCode(hWnd);
        case WM_ENABLE: Invalidate(hWnd); return 0;
        case WM_NCHITTEST:
            // A group box lets the pointer through to what lies under it.
            if (TypeOf(StyleOf(hWnd)) == BS_GROUPBOX)
            {
                return HTTRANSPARENT;
            }
            return DefWindowProcW(hWnd, nMsg, wParam, lParam);
        case WM_LBUTTONDOWN: return OnButtonDown(hWnd);
        case WM_LBUTTONDBLCLK: return OnDoubleClick(hWnd);
        case WM_LBUTTONUP: return OnButtonUp(hWnd, lParam);
        case WM_MOUSEMOVE: return OnMouseMove(hWnd, lParam);
        case WM_CAPTURECHANGED: return OnCaptureChanged(hWnd);
        case WM_KEYDOWN: return OnKeyDown(hWnd, nMsg, wParam, lParam);
        case WM_KEYUP: return OnKeyUp(hWnd, nMsg, wParam, lParam);
        case WM_SETFOCUS: return OnSetFocus(hWnd);
        case WM_KILLFOCUS: return OnKillFocus(hWnd);
        case WM_PAINT: return PaintControlNow(hWnd);
        case WM_ERASEBKGND: return 1;
        case BM_GETCHECK: return OnGetCheck(hWnd);
        case BM_SETCHECK: return OnSetCheck(hWnd, wParam);
        case BM_GETSTATE: return StateOf(hWnd) ? StateOf(hWnd)->m_nState : 0;
        case BM_SETSTATE: return OnSetState(hWnd, wParam);
        case BM_SETSTYLE: return OnSetStyle(hWnd, wParam, lParam);
        case BM_CLICK:
            SendMessageW(hWnd, WM_LBUTTONDOWN, 0, 0);
            SendMessageW(hWnd, WM_LBUTTONUP, 0, 0);
            return 0;
        case BM_GETIMAGE:
        case BM_SETIMAGE:
        case BM_SETDONTCLICK: return 0;
        default: return DefControlProc(hWnd, nMsg, wParam, lParam);
    }
}

QWidget* CreateButtonWidget(CWindowRecord& record, QWidget* pParent)
{
    QWidget* pWidget;
    UINT nType = TypeOf(record.m_dwStyle);
    if (IsCheckBoxType(nType))
    {
        auto* pCheckBox = new CButtonWidget<QCheckBox>(pParent);
        pCheckBox->setTristate(MaxCheckOf(nType) == BST_INDETERMINATE);
        pWidget = pCheckBox;
    }
    else if (IsRadioType(nType))
    {
        pWidget = new CButtonWidget<QRadioButton>(pParent);
    }
    else if (nType == BS_GROUPBOX)
    {
        pWidget = new CButtonWidget<QGroupBox>(pParent);
        // Clicks inside the frame reach the controls under it.
        pWidget->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    else
    {
        pWidget = new CButtonWidget<QPushButton>(pParent);
    }
    PrepareControlWidget(pWidget, record);
    return pWidget;
}

const CBuiltinClassRegistration s_buttonClass({u"Button", CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW,
                                               ButtonWndProc, static_cast<int>(sizeof(void*)), IDC_ARROW,
                                               nullptr, CreateButtonWidget});
} // namespace
} // namespace orvelle::user
