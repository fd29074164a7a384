// What the common controls share: their notifications to the parent, texts copied into callers' buffers, and
// the control's font and colours. Internal to the window layer.
#pragma once

#include "platform/comctl/CommCtrl.h"

#include <QColor>
#include <QFont>

#include <string>

namespace orvelle::comctl
{
// WM_NOTIFY to the control's parent (nothing when it has none): the header's hwndFrom, idFrom and code are
// filled in. Returns what the parent answered.
LRESULT SendNotify(HWND hWndControl, NMHDR& header, UINT nCode);
// A bare NMHDR notification.
LRESULT SendSimpleNotify(HWND hWndControl, UINT nCode);
// Copies a text into a caller's buffer of cchMax characters (cut, always terminated); returns the characters
// copied, without the terminator.
int CopyText(const std::u16string& strText, LPWSTR pszBuffer, int cchMax);
// A caller's text, or empty for nullptr and LPSTR_TEXTCALLBACKW.
std::u16string TextOf(LPCWSTR pszText);
QColor ColorOf(COLORREF cr);
// The modifier keys now held, as the LVKF_ flags.
UINT KeyFlags();
} // namespace orvelle::comctl
