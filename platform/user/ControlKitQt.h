// What the standard controls ("Button", "Edit", "ListBox", "ComboBox", "ScrollBar") share on top of the seams
// of ControlSupportQt.h: the colours a parent chooses with WM_CTLCOLOR*, texts between UTF-16 and Qt, fonts,
// the style their widgets draw with, and owner drawing. Internal to the window layer.
#pragma once

#include "platform/user/ControlSupportQt.h"
#include "platform/user/OwnerDraw.h"

#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QLineEdit;
class QStyle;

namespace orvelle::user
{
// What a parent chose for painting a control with a WM_CTLCOLOR* message: the brush it returned (or the one
// DefWindowProcW gives, when it returned none), that brush's colour (none for a hollow brush), and the text
// and background colours and background mode it set on the device context.
struct ControlColors
{
    HBRUSH hBrush = nullptr;
    std::optional<QColor> brush;
    QColor text;
    QColor textBackground;
    bool bTransparent = false;
};
// Sends nMsg about hWnd to its parent (to the control itself when it has none) with hDC.
ControlColors AskControlColors(HWND hWnd, UINT nMsg, HDC hDC);
// The same on a memory device context, for widgets that Qt paints: their palette takes the colours.
ControlColors AskControlColors(HWND hWnd, UINT nMsg);
// Puts the colours into the widget's palette (the brush as the background role, the text colour as the text
// role), changing it only when they differ so that no needless repaint follows.
void ApplyControlColors(QWidget* pWidget, const ControlColors& colors, QPalette::ColorRole background,
                        QPalette::ColorRole text);

QString ToQString(std::u16string_view text);
// nullptr (and a dialog template's ordinal 0xFFFF) is an empty text.
QString ToQString(LPCWSTR lpszText);
std::u16string ToU16(const QString& text);
// The text a single-line control takes: up to the first line break.
QString FirstLine(const QString& text);
// A text copied into a caller's buffer of nSize characters as WM_GETTEXT copies: at most nSize - 1 of them
// and the terminator. Returns the number copied.
LRESULT CopyTextTo(const QString& text, LPWSTR pBuffer, size_t nSize);

// The font of WM_SETFONT for the controls: the handle (nullptr, the default, answers WM_GETFONT with nullptr)
// and the widget drawing in it; redraws when lParam asks.
LRESULT SetControlFont(HWND hWnd, HFONT& hStored, WPARAM wParam, LPARAM lParam);

// The width a line edit's text may take without scrolling (for edits without ES_AUTOHSCROLL).
int LineEditRoom(QLineEdit* pEdit);
// Whether the text would fit into that width, as the line edit shows it (masked for a password).
bool FitsLineEdit(QLineEdit* pEdit, const QString& text);

// The style the controls' widgets draw with: the application's style, with drop-down lists that open below
// their box as on Windows and the password character a widget carries (SetPasswordCharacter).
QStyle* ControlStyle();
void SetPasswordCharacter(QWidget* pWidget, char16_t chPassword);

// Readies a new control's widget: it takes the keyboard focus only when its window is given the focus (the
// window procedure does that on a click, in the Windows order of messages), it starts disabled with
// WS_DISABLED, and it draws with ControlStyle().
void PrepareControlWidget(QWidget* pWidget, const CWindowRecord& record);
// A control's paint event has brought it up to date: its update region is empty again.
void ValidateControl(HWND hWnd);
// WM_PAINT to a control: it paints now, as its widget.
LRESULT PaintControlNow(HWND hWnd);

// WM_DRAWITEM from a control to its parent (reflected there to the control by the framework).
LRESULT SendDrawItem(HWND hControl, UINT nCtlType, UINT nItemId, UINT nAction, UINT nState, HDC hDC,
                     const RECT& rcItem, ULONG_PTR nItemData);
// ODS_NOACCEL and ODS_NOFOCUSRECT, as WM_QUERYUISTATE says the window hides them.
UINT KeyboardCueState(HWND hWnd);
} // namespace orvelle::user
