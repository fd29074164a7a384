#include "platform/user/DialogUnits.h"

#include "platform/gdi/Gdi.h"

namespace orvelle::user
{
void DialogUnitsToPixels(const DialogBaseUnits& units, RECT& rect)
{
    rect.left = MulDiv(rect.left, units.cx, 4);
    rect.right = MulDiv(rect.right, units.cx, 4);
    rect.top = MulDiv(rect.top, units.cy, 8);
    rect.bottom = MulDiv(rect.bottom, units.cy, 8);
}
} // namespace orvelle::user

LONG GetDialogBaseUnits()
{
    const orvelle::user::DialogBaseUnits units =
        orvelle::user::SystemBaseUnits(orvelle::user::DialogScreenDpi());
    return static_cast<LONG>((static_cast<DWORD>(units.cy & 0xFFFF) << 16) |
                             static_cast<DWORD>(units.cx & 0xFFFF));
}
