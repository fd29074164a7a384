// The GDI objects other than bitmaps and device contexts, as the table keeps them. Internal to the layer.
#pragma once

#include "platform/gdi/GdiObjectTable.h"

#include <QFont>
#include <QRegion>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace orvelle::gdi
{
class PenObject : public GdiObject
{
public:
    explicit PenObject(const LOGPEN& pen) : GdiObject(OBJ_PEN), m_pen(pen) {}
    LOGPEN m_pen;
    bool m_bDcPen = false; // DC_PEN: the colour is the device context's
};

class BrushObject : public GdiObject
{
public:
    explicit BrushObject(const LOGBRUSH& brush) : GdiObject(OBJ_BRUSH), m_brush(brush) {}
    LOGBRUSH m_brush;
    int m_nSysColor = -1;    // a system colour brush follows that colour as it is now
    bool m_bDcBrush = false; // DC_BRUSH: the colour is the device context's
};

class PaletteObject : public GdiObject
{
public:
    explicit PaletteObject(std::vector<PALETTEENTRY> entries)
        : GdiObject(OBJ_PAL), m_entries(std::move(entries))
    {
    }
    std::vector<PALETTEENTRY> m_entries;
};

class RegionObject : public GdiObject
{
public:
    explicit RegionObject(QRegion region) : GdiObject(OBJ_REGION), m_region(std::move(region)) {}
    QRegion m_region;
};

// A logical font made real: the installed family, the size Qt draws it at and the Windows metrics computed
// from the font's own tables.
struct RealizedFont
{
    QFont font;
    TEXTMETRICW tm{};
    std::u16string strFace; // what GetTextFaceW answers
    // The width of the 52 letters that dialog base units average, measured at its first use (every dialog of
    // the font asks for it); -1 before.
    mutable std::atomic<int> nLettersAdvance{-1};
};

class FontObject : public GdiObject
{
public:
    explicit FontObject(const LOGFONTW& lf) : GdiObject(OBJ_FONT), m_lf(lf) {}
    LOGFONTW m_lf;
    // Made on first use for text, at the DPI of that moment.
    std::shared_ptr<const RealizedFont> m_pRealized;
};

PenObject* GetPenObject(HGDIOBJ h);
BrushObject* GetBrushObject(HGDIOBJ h);
FontObject* GetFontObject(HGDIOBJ h);
PaletteObject* GetPaletteObject(HGDIOBJ h);
RegionObject* GetRegionObject(HGDIOBJ h);
} // namespace orvelle::gdi
