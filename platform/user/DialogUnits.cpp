#include "platform/user/DialogUnits.h"

#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace orvelle::user
{
int DialogScreenDpi()
{
    HDC hdc = CreateCompatibleDC(nullptr);
    const int nDpi = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    DeleteDC(hdc);
    return nDpi > 0 ? nDpi : 96;
}

HFONT CreateDialogFont(const DialogFont& font, int nDpi)
{
    if (font.nPointSize <= 0 || nDpi <= 0)
    {
        return nullptr;
    }
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(font.nPointSize, nDpi, 72);
    lf.lfWeight = font.nWeight;
    lf.lfItalic = font.bItalic ? 1 : 0;
    lf.lfCharSet = font.nCharSet;
    const size_t nLength = std::min(font.strFace.size(), static_cast<size_t>(LF_FACESIZE - 1));
    std::copy_n(font.strFace.begin(), nLength, lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

bool BaseUnitsOfFont(HFONT hFont, DialogBaseUnits& out)
{
    if (GetObjectType(hFont) != OBJ_FONT)
    {
        return false;
    }
    HDC hdc = CreateCompatibleDC(nullptr);
    if (!hdc)
    {
        return false;
    }
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    TEXTMETRICW tm{};
    const bool bMeasured = hOld != nullptr;
    const LONG nAverage = bMeasured ? GdiGetCharDimensions(hdc, &tm, nullptr) : 0;
    if (hOld)
    {
        SelectObject(hdc, hOld);
    }
    DeleteDC(hdc);
    if (!bMeasured)
    {
        return false;
    }
    out = {static_cast<int>(nAverage), tm.tmHeight};
    return true;
}

bool BaseUnitsOfFont(const DialogFont& font, int nDpi, DialogBaseUnits& out)
{
    HFONT hFont = CreateDialogFont(font, nDpi);
    if (!hFont)
    {
        return false;
    }
    const bool bMeasured = BaseUnitsOfFont(hFont, out);
    DeleteObject(hFont);
    return bMeasured;
}

DialogBaseUnits SystemBaseUnits()
{
    DialogBaseUnits units{8, 16}; // what the system font measures on Windows at 96 DPI, should GDI fail
    BaseUnitsOfFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), units);
    return units;
}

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
    const orvelle::user::DialogBaseUnits units = orvelle::user::SystemBaseUnits();
    return static_cast<LONG>((static_cast<DWORD>(units.cy & 0xFFFF) << 16) |
                             static_cast<DWORD>(units.cx & 0xFFFF));
}
