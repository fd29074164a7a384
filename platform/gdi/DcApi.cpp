// Device contexts: creating and deleting them, their capabilities, saved states, clipping, origins, colours
// and modes.
#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/FontsQt.h"
#include "platform/gdi/Gdi.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

using namespace orvelle::gdi;

namespace
{
GdiObjectTable& Table()
{
    return GdiObjectTable::Instance();
}

int RegionKind(const QRegion& region)
{
    if (region.isEmpty())
    {
        return NULLREGION;
    }
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A rectangle in logical coordinates as device pixels [left, right) x [top, bottom).
QRect DeviceRect(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    const QPoint offset = dc.LogicalOffset();
    if (right < left)
    {
        std::swap(left, right);
    }
    if (bottom < top)
    {
        std::swap(top, bottom);
    }
    return QRect(left + offset.x(), top + offset.y(), right - left, bottom - top);
}

// The clip region as it stands, or the whole device when there is none.
QRegion CurrentClip(const DeviceContext& dc)
{
    return dc.State().bHasClip ? dc.State().clip : QRegion(dc.DeviceBounds());
}

QSize ScreenSize()
{
    if (qGuiApp && QGuiApplication::primaryScreen())
    {
        return QGuiApplication::primaryScreen()->size();
    }
    return QSize(1024, 768);
}
} // namespace

HDC CreateCompatibleDC(HDC)
{
    auto pDc = std::make_unique<DeviceContext>();
    DeviceContext* pRaw = pDc.get();
    HDC hDC = static_cast<HDC>(Table().Add(std::move(pDc)));
    pRaw->SetHandle(hDC);
    return hDC;
}

BOOL DeleteDC(HDC hdc)
{
    if (!CheckedDeviceContext(hdc))
    {
        return FALSE;
    }
    Table().Delete(hdc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    if (!CheckedDeviceContext(hdc))
    {
        return 0;
    }
    const QSize screen = ScreenSize();
    switch (index)
    {
        case DRIVERVERSION: return 0x4000;
        case TECHNOLOGY: return DT_RASDISPLAY;
        case HORZRES:
        case DESKTOPHORZRES: return screen.width();
        case VERTRES:
        case DESKTOPVERTRES: return screen.height();
        // Millimetres at the logical DPI, as Windows reports them.
        case HORZSIZE: return static_cast<int>(std::lround(screen.width() * 25.4 / ScreenLogicalDpiX()));
        case VERTSIZE: return static_cast<int>(std::lround(screen.height() * 25.4 / ScreenLogicalDpi()));
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case NUMBRUSHES:
        case NUMPENS:
        case NUMCOLORS: return -1;
        case NUMFONTS: return 0;
        case SIZEPALETTE:
        case NUMRESERVED: return 0;
        case COLORRES: return 24;
        case ASPECTX:
        case ASPECTY: return 36;
        case ASPECTXY: return 51;
        case LOGPIXELSX: return ScreenLogicalDpiX();
        case LOGPIXELSY: return ScreenLogicalDpi();
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
                   RC_STRETCHBLT | RC_FLOODFILL | RC_STRETCHDIB;
        case VREFRESH: return 60;
        default: return 0;
    }
}

int SaveDC(HDC hdc)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc ? pDc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int nSavedDC)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc && pDc->Restore(nSavedDC);
}

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return ERROR;
    }
    if (!hrgn)
    {
        pDc->SetClip(false, QRegion());
        return SIMPLEREGION;
    }
    const RegionObject* pRegion = GetRegionObject(hrgn);
    if (!pRegion)
    {
        return ERROR;
    }
    pDc->SetClip(true, pRegion->m_region);
    return RegionKind(pDc->VisibleRegion());
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return ERROR;
    }
    pDc->SetClip(true, CurrentClip(*pDc).intersected(DeviceRect(*pDc, left, top, right, bottom)));
    return RegionKind(pDc->VisibleRegion());
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return ERROR;
    }
    pDc->SetClip(true, CurrentClip(*pDc).subtracted(DeviceRect(*pDc, left, top, right, bottom)));
    return RegionKind(pDc->VisibleRegion());
}

int GetClipBox(HDC hdc, LPRECT lprect)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !lprect)
    {
        return ERROR;
    }
    const QRegion visible = pDc->VisibleRegion();
    if (visible.isEmpty())
    {
        *lprect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const QRect box = visible.boundingRect().translated(-pDc->LogicalOffset());
    *lprect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionKind(visible);
}

int GetClipRgn(HDC hdc, HRGN hrgn)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    RegionObject* pRegion = GetRegionObject(hrgn);
    if (!pDc || !pRegion)
    {
        return -1;
    }
    if (!pDc->State().bHasClip)
    {
        return 0;
    }
    pRegion->m_region = pDc->State().clip;
    return 1;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return FALSE;
    }
    if (lppt)
    {
        *lppt = pDc->State().ptViewportOrg;
    }
    pDc->SetOrigins(POINT{x, y}, pDc->State().ptWindowOrg);
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppoint)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !lppoint)
    {
        return FALSE;
    }
    *lppoint = pDc->State().ptViewportOrg;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return FALSE;
    }
    const POINT old = pDc->State().ptViewportOrg;
    if (lppt)
    {
        *lppt = old;
    }
    pDc->SetOrigins(POINT{old.x + x, old.y + y}, pDc->State().ptWindowOrg);
    return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return FALSE;
    }
    if (lppt)
    {
        *lppt = pDc->State().ptWindowOrg;
    }
    pDc->SetOrigins(pDc->State().ptViewportOrg, POINT{x, y});
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT lppoint)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !lppoint)
    {
        return FALSE;
    }
    *lppoint = pDc->State().ptWindowOrg;
    return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT lppt, int c)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || (!lppt && c > 0))
    {
        return FALSE;
    }
    const QPoint offset = pDc->LogicalOffset();
    for (int i = 0; i < c; ++i)
    {
        lppt[i].x += offset.x();
        lppt[i].y += offset.y();
    }
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT lppt, int c)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || (!lppt && c > 0))
    {
        return FALSE;
    }
    const QPoint offset = pDc->LogicalOffset();
    for (int i = 0; i < c; ++i)
    {
        lppt[i].x -= offset.x();
        lppt[i].y -= offset.y();
    }
    return TRUE;
}

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc ? std::exchange(pDc->MutableState().crText, color) : CLR_INVALID;
}

COLORREF GetTextColor(HDC hdc)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc ? pDc->State().crText : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc ? std::exchange(pDc->MutableState().crBk, color) : CLR_INVALID;
}

COLORREF GetBkColor(HDC hdc)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc ? pDc->State().crBk : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || (mode != TRANSPARENT && mode != OPAQUE))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return std::exchange(pDc->MutableState().nBkMode, mode);
}

int GetBkMode(HDC hdc)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc ? pDc->State().nBkMode : 0;
}

int SetROP2(HDC hdc, int rop2)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || rop2 < R2_BLACK || rop2 > R2_WHITE)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return std::exchange(pDc->MutableState().nRop2, rop2);
}

int GetROP2(HDC hdc)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc ? pDc->State().nRop2 : 0;
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc ? std::exchange(pDc->MutableState().nTextAlign, align) : GDI_ERROR;
}

UINT GetTextAlign(HDC hdc)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    return pDc ? pDc->State().nTextAlign : GDI_ERROR;
}

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
    {
        return -1;
    }
    const long long nProduct = static_cast<long long>(nNumber) * nNumerator;
    // Rounded half away from zero.
    long long nResult = nProduct / nDenominator;
    const long long nRemainder = nProduct % nDenominator;
    if (2 * std::llabs(nRemainder) >= std::llabs(static_cast<long long>(nDenominator)))
    {
        nResult += ((nProduct < 0) != (nDenominator < 0)) ? -1 : 1;
    }
    if (nResult > INT32_MAX || nResult < INT32_MIN)
    {
        return -1;
    }
    return static_cast<int>(nResult);
}
