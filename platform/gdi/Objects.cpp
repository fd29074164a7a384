// GDI objects: pens, brushes, palettes and regions; selecting, describing and deleting any object.
#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SystemMetrics.h"

#include <cstring>
#include <limits>

using namespace orvelle::gdi;

namespace orvelle::gdi
{
PenObject* GetPenObject(HGDIOBJ h)
{
    return GdiObjectTable::Instance().GetAs<PenObject>(h, OBJ_PEN);
}

BrushObject* GetBrushObject(HGDIOBJ h)
{
    return GdiObjectTable::Instance().GetAs<BrushObject>(h, OBJ_BRUSH);
}

FontObject* GetFontObject(HGDIOBJ h)
{
    return GdiObjectTable::Instance().GetAs<FontObject>(h, OBJ_FONT);
}

PaletteObject* GetPaletteObject(HGDIOBJ h)
{
    return GdiObjectTable::Instance().GetAs<PaletteObject>(h, OBJ_PAL);
}

RegionObject* GetRegionObject(HGDIOBJ h)
{
    return GdiObjectTable::Instance().GetAs<RegionObject>(h, OBJ_REGION);
}
} // namespace orvelle::gdi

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

template <class T> int CopyOut(const T& value, int c, LPVOID pv)
{
    if (!pv)
    {
        return sizeof(T);
    }
    // Windows copies as much as the buffer holds.
    const int nBytes = std::min(c, static_cast<int>(sizeof(T)));
    if (nBytes <= 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(pv, &value, static_cast<size_t>(nBytes));
    return nBytes;
}

QRect RectOf(int x1, int y1, int x2, int y2)
{
    // Regions normalize their corners.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
}
} // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    DeviceContext* pDc = GetDeviceContext(hdc);
    GdiObject* pObject = Table().Get(h);
    if (!pDc || !pObject)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    switch (pObject->Kind())
    {
        case OBJ_PEN:
        case OBJ_BRUSH:
        case OBJ_FONT: return pDc->Select(h, pObject->Kind());
        case OBJ_BITMAP: return pDc->SelectBitmap(h);
        case OBJ_REGION:
        {
            const int nKind = SelectClipRgn(hdc, static_cast<HRGN>(h));
            return nKind == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(nKind));
        }
        default:
            // Palettes go through SelectPalette.
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* pDc = GetDeviceContext(hdc);
    if (!pDc)
    {
        return nullptr;
    }
    switch (type)
    {
        case OBJ_PEN: return pDc->State().hPen;
        case OBJ_BRUSH: return pDc->State().hBrush;
        case OBJ_FONT: return pDc->State().hFont;
        case OBJ_PAL: return pDc->State().hPalette;
        case OBJ_BITMAP: return pDc->State().hBitmap;
        default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ ho)
{
    GdiObject* pObject = Table().Get(ho);
    if (!pObject)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (pObject->Kind() == OBJ_MEMDC || pObject->Kind() == OBJ_DC)
    {
        return DeleteDC(static_cast<HDC>(ho));
    }
    // Deleting a stock object, or one in use (which goes when it is deselected), succeeds as on Windows.
    return Table().Delete(ho) == GdiObjectTable::DeleteResult::NotFound ? FALSE : TRUE;
}

int GetObjectW(HGDIOBJ h, int c, LPVOID pv)
{
    GdiObject* pObject = Table().Get(h);
    if (!pObject || c < 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (pObject->Kind())
    {
        case OBJ_BITMAP:
        {
            auto* pBitmap = static_cast<BitmapObject*>(pObject);
            BITMAP bm{};
            bm.bmWidth = pBitmap->m_nWidth;
            bm.bmHeight = pBitmap->m_nHeight;
            bm.bmWidthBytes = pBitmap->m_nWidth * 4;
            bm.bmPlanes = 1;
            bm.bmBitsPixel = 32;
            if (pv && c < static_cast<int>(sizeof(BITMAP)))
            {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
            return CopyOut(bm, c, pv);
        }
        case OBJ_PEN:
        {
            const auto* pPen = static_cast<PenObject*>(pObject);
            return CopyOut(pPen->m_pen, c, pv);
        }
        case OBJ_BRUSH:
        {
            const auto* pBrush = static_cast<BrushObject*>(pObject);
            LOGBRUSH brush = pBrush->m_brush;
            if (pBrush->m_nSysColor >= 0)
            {
                brush.lbColor = GetSysColor(pBrush->m_nSysColor);
            }
            return CopyOut(brush, c, pv);
        }
        case OBJ_FONT: return CopyOut(static_cast<FontObject*>(pObject)->m_lf, c, pv);
        case OBJ_PAL:
        {
            const WORD nEntries = static_cast<WORD>(static_cast<PaletteObject*>(pObject)->m_entries.size());
            return CopyOut(nEntries, c, pv);
        }
        default: SetLastError(ERROR_INVALID_HANDLE); return 0;
    }
}

DWORD GetObjectType(HGDIOBJ h)
{
    GdiObject* pObject = Table().Get(h);
    if (!pObject)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return pObject->Kind();
}

size_t OrvelleGetLiveGdiObjectCount()
{
    return Table().LiveCount();
}

HPEN CreatePenIndirect(const LOGPEN* plpen)
{
    if (!plpen)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGPEN pen = *plpen;
    const UINT nStyle = pen.lopnStyle & PS_STYLE_MASK;
    if (nStyle > PS_INSIDEFRAME)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    pen.lopnStyle = nStyle;
    pen.lopnWidth.x = std::max<LONG>(0, pen.lopnWidth.x);
    pen.lopnWidth.y = 0;
    // Windows draws styled lines wider than one pixel as solid ones.
    if (pen.lopnWidth.x > 1 && nStyle >= PS_DASH && nStyle <= PS_DASHDOTDOT)
    {
        pen.lopnStyle = PS_SOLID;
    }
    return static_cast<HPEN>(Table().Add(std::make_unique<PenObject>(pen)));
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    const LOGPEN pen{static_cast<UINT>(iStyle), {cWidth, 0}, color};
    return CreatePenIndirect(&pen);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    if (!plbrush || (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL))
    {
        // Hatched and pattern brushes are not drawn by this layer.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBRUSH>(Table().Add(std::make_unique<BrushObject>(*plbrush)));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    const LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}

COLORREF SetDCBrushColor(HDC hdc, COLORREF color)
{
    DeviceContext* pDc = GetDeviceContext(hdc);
    if (!pDc)
    {
        return CLR_INVALID;
    }
    return std::exchange(pDc->MutableState().crDcBrush, color);
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color)
{
    DeviceContext* pDc = GetDeviceContext(hdc);
    if (!pDc)
    {
        return CLR_INVALID;
    }
    return std::exchange(pDc->MutableState().crDcPen, color);
}

HPALETTE CreatePalette(const LOGPALETTE* plpal)
{
    if (!plpal || plpal->palVersion != 0x300 || plpal->palNumEntries == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<PALETTEENTRY> entries(plpal->palPalEntry, plpal->palPalEntry + plpal->palNumEntries);
    return static_cast<HPALETTE>(Table().Add(std::make_unique<PaletteObject>(std::move(entries))));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL)
{
    DeviceContext* pDc = GetDeviceContext(hdc);
    if (!pDc || !GetPaletteObject(hPal))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPALETTE>(pDc->Select(hPal, OBJ_PAL));
}

UINT RealizePalette(HDC hdc)
{
    if (!GetDeviceContext(hdc))
    {
        return GDI_ERROR;
    }
    // A true-colour device has no system palette to map entries into.
    return 0;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, LPPALETTEENTRY pPalEntries)
{
    const PaletteObject* pPalette = GetPaletteObject(hpal);
    if (!pPalette)
    {
        return 0;
    }
    const UINT nSize = static_cast<UINT>(pPalette->m_entries.size());
    if (!pPalEntries)
    {
        return nSize;
    }
    if (iStart >= nSize)
    {
        return 0;
    }
    const UINT nCopied = std::min(cEntries, nSize - iStart);
    std::memcpy(pPalEntries, pPalette->m_entries.data() + iStart, nCopied * sizeof(PALETTEENTRY));
    return nCopied;
}

UINT GetNearestPaletteIndex(HPALETTE h, COLORREF color)
{
    const PaletteObject* pPalette = GetPaletteObject(h);
    if (!pPalette)
    {
        return CLR_INVALID;
    }
    UINT nBest = 0;
    int nBestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < pPalette->m_entries.size(); ++i)
    {
        const PALETTEENTRY& e = pPalette->m_entries[i];
        const int dr = e.peRed - GetRValue(color);
        const int dg = e.peGreen - GetGValue(color);
        const int db = e.peBlue - GetBValue(color);
        const int nDistance = dr * dr + dg * dg + db * db;
        if (nDistance < nBestDistance)
        {
            nBestDistance = nDistance;
            nBest = static_cast<UINT>(i);
        }
    }
    return nBest;
}

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return static_cast<HRGN>(Table().Add(std::make_unique<RegionObject>(QRegion(RectOf(x1, y1, x2, y2)))));
}

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    if (!lprect)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    RegionObject* pRegion = GetRegionObject(hrgn);
    if (!pRegion)
    {
        return FALSE;
    }
    pRegion->m_region = QRegion(RectOf(left, top, right, bottom));
    return TRUE;
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    RegionObject* pDst = GetRegionObject(hrgnDst);
    const RegionObject* pSrc1 = GetRegionObject(hrgnSrc1);
    const RegionObject* pSrc2 = iMode == RGN_COPY ? pSrc1 : GetRegionObject(hrgnSrc2);
    if (!pDst || !pSrc1 || !pSrc2)
    {
        return ERROR;
    }
    QRegion result;
    switch (iMode)
    {
        case RGN_AND: result = pSrc1->m_region.intersected(pSrc2->m_region); break;
        case RGN_OR: result = pSrc1->m_region.united(pSrc2->m_region); break;
        case RGN_XOR: result = pSrc1->m_region.xored(pSrc2->m_region); break;
        case RGN_DIFF: result = pSrc1->m_region.subtracted(pSrc2->m_region); break;
        case RGN_COPY: result = pSrc1->m_region; break;
        default: return ERROR;
    }
    pDst->m_region = result;
    return RegionKind(result);
}

int OffsetRgn(HRGN hrgn, int x, int y)
{
    RegionObject* pRegion = GetRegionObject(hrgn);
    if (!pRegion)
    {
        return ERROR;
    }
    pRegion->m_region.translate(x, y);
    return RegionKind(pRegion->m_region);
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    const RegionObject* pRegion = GetRegionObject(hrgn);
    if (!pRegion || !lprc)
    {
        return ERROR;
    }
    const QRect box = pRegion->m_region.boundingRect();
    *lprc = pRegion->m_region.isEmpty() ? RECT{0, 0, 0, 0}
                                        : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionKind(pRegion->m_region);
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    const RegionObject* pRegion = GetRegionObject(hrgn);
    return pRegion && pRegion->m_region.contains(QPoint(x, y));
}

BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    const RegionObject* p1 = GetRegionObject(hrgn1);
    const RegionObject* p2 = GetRegionObject(hrgn2);
    if (!p1 || !p2)
    {
        return ERROR;
    }
    return p1->m_region == p2->m_region;
}
