// Qt's keys and Windows' virtual keys, both ways, for a US keyboard layout. Internal to the window layer.
#pragma once

#include "platform/base/Types.h"

#include <QString>
#include <Qt>

namespace orvelle::user
{
// The virtual key of a Qt key event; VK_PACKET for a character without a key of its own, 0 for nothing.
UINT VirtualKeyOfQtKey(int nQtKey, Qt::KeyboardModifiers modifiers, const QString& strText);
// The Qt key for a virtual key (Qt::Key_unknown when there is none).
int QtKeyOfVirtualKey(UINT nVirtKey);
// The text a key types with these modifiers (empty for keys that type nothing).
QString TextOfVirtualKey(UINT nVirtKey, bool bShift, bool bControl);
// The virtual key and shift state that type an ASCII character; false for other characters.
bool VirtualKeyOfCharacter(char16_t ch, UINT& nVirtKey, bool& bShift);
// A key message's lParam: repeat count 1, the scan code, the extended-key and Alt bits, the previous state
// and the transition bit.
LPARAM KeyMessageLParam(UINT nVirtKey, bool bAltDown, bool bWasDown, bool bUp);
} // namespace orvelle::user
