#include "platform/gdi/StockObjects.h"

#include "platform/gdi/FontsQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjectsQt.h"
#include "platform/gdi/SystemMetrics.h"

#include <array>
#include <cstring>

namespace orvelle::gdi
{
namespace
{
const int kStockCount = DC_PEN + 1;
const int kSysColorCount = COLOR_MENUBAR + 1;

LOGFONTW MakeLogFont(LONG nHeight, LONG nWeight, BYTE nCharSet, BYTE nPitchAndFamily, const char16_t* pszFace)
{
    LOGFONTW lf{};
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfCharSet = nCharSet;
    lf.lfPitchAndFamily = nPitchAndFamily;
    std::char_traits<char16_t>::copy(lf.lfFaceName, pszFace, std::char_traits<char16_t>::length(pszFace));
    return lf;
}

HGDIOBJ AddStock(std::unique_ptr<GdiObject> pObject)
{
    return GdiObjectTable::Instance().AddStock(std::move(pObject));
}

HGDIOBJ StockBrush(UINT nStyle, COLORREF cr)
{
    return AddStock(std::make_unique<BrushObject>(LOGBRUSH{nStyle, cr, 0}));
}

HGDIOBJ StockPen(UINT nStyle, COLORREF cr)
{
    return AddStock(std::make_unique<PenObject>(LOGPEN{nStyle, {0, 0}, cr}));
}

HGDIOBJ StockFont(const LOGFONTW& lf)
{
    return AddStock(std::make_unique<FontObject>(lf));
}

// The twenty static colours of the system palette.
std::vector<PALETTEENTRY> DefaultPaletteEntries()
{
    static const DWORD kColours[20] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080,
                                       0xC0C0C0, 0xC0DCC0, 0xA6CAF0, 0xFFFBF0, 0xA0A0A4, 0x808080, 0xFF0000,
                                       0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::vector<PALETTEENTRY> entries;
    for (DWORD rgb : kColours)
    {
        entries.push_back(PALETTEENTRY{BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb), 0});
    }
    return entries;
}

struct StockSet
{
    std::array<HGDIOBJ, kStockCount> objects{};
    std::array<HGDIOBJ, kSysColorCount> sysColorBrushes{};
    HGDIOBJ hDefaultBitmap = nullptr;

    StockSet()
    {
        objects[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
        objects[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
        objects[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
        objects[NULL_BRUSH] = StockBrush(BS_NULL, 0);
        objects[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
        objects[NULL_PEN] = StockPen(PS_NULL, 0);
        objects[OEM_FIXED_FONT] =
            StockFont(MakeLogFont(12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, u"Terminal"));
        objects[ANSI_FIXED_FONT] =
            StockFont(MakeLogFont(12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, u"Courier"));
        objects[ANSI_VAR_FONT] =
            StockFont(MakeLogFont(12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"MS Sans Serif"));
        objects[SYSTEM_FONT] =
            StockFont(MakeLogFont(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"System"));
        objects[DEVICE_DEFAULT_FONT] =
            StockFont(MakeLogFont(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"System"));
        objects[DEFAULT_PALETTE] = AddStock(std::make_unique<PaletteObject>(DefaultPaletteEntries()));
        objects[SYSTEM_FIXED_FONT] =
            StockFont(MakeLogFont(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, u"Fixedsys"));
        objects[DEFAULT_GUI_FONT] = StockFont(DefaultGuiLogFont());
        auto pDcBrush = std::make_unique<BrushObject>(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0});
        pDcBrush->m_bDcBrush = true;
        objects[DC_BRUSH] = AddStock(std::move(pDcBrush));
        auto pDcPen = std::make_unique<PenObject>(LOGPEN{PS_SOLID, {0, 0}, 0});
        pDcPen->m_bDcPen = true;
        objects[DC_PEN] = AddStock(std::move(pDcPen));

        for (int i = 0; i < kSysColorCount; ++i)
        {
            if (i == 25)
            {
                continue; // no colour has this number
            }
            auto pBrush = std::make_unique<BrushObject>(LOGBRUSH{BS_SOLID, 0, 0});
            pBrush->m_nSysColor = i;
            sysColorBrushes[static_cast<size_t>(i)] = AddStock(std::move(pBrush));
        }
        hDefaultBitmap = AddStock(std::make_unique<BitmapObject>(1, 1));
    }
};

StockSet& Stock()
{
    static auto* s_pStock = new StockSet;
    return *s_pStock;
}
} // namespace

HGDIOBJ StockObject(int nIndex)
{
    if (nIndex < 0 || nIndex >= kStockCount)
    {
        return nullptr;
    }
    return Stock().objects[static_cast<size_t>(nIndex)];
}

HGDIOBJ DefaultBitmap()
{
    return Stock().hDefaultBitmap;
}

HBRUSH SystemColorBrush(int nIndex)
{
    if (nIndex < 0 || nIndex >= kSysColorCount)
    {
        return nullptr;
    }
    return static_cast<HBRUSH>(Stock().sysColorBrushes[static_cast<size_t>(nIndex)]);
}

LOGFONTW DefaultGuiLogFont()
{
    // 8 points.
    return MakeLogFont(-MulDiv(8, ScreenLogicalDpi(), 72), FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS,
                       u"MS Shell Dlg");
}
} // namespace orvelle::gdi

HGDIOBJ GetStockObject(int i)
{
    return orvelle::gdi::StockObject(i);
}

HBRUSH GetSysColorBrush(int nIndex)
{
    return orvelle::gdi::SystemColorBrush(nIndex);
}
