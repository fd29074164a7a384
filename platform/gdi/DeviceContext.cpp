#include "platform/gdi/DeviceContextQt.h"

#include "platform/gdi/FontsQt.h"
#include "platform/gdi/StockObjects.h"
#include "platform/win/WinError.h"

#include <QPaintDevice>

namespace orvelle::gdi
{
namespace
{
GdiObjectTable& Table()
{
    return GdiObjectTable::Instance();
}

void SelectDefaults(DcState& state)
{
    state.hPen = StockObject(BLACK_PEN);
    state.hBrush = StockObject(WHITE_BRUSH);
    state.hFont = StockObject(SYSTEM_FONT);
    state.hPalette = StockObject(DEFAULT_PALETTE);
}
} // namespace

DeviceContext::DeviceContext() : GdiObject(OBJ_MEMDC), m_pPainter(&m_ownPainter)
{
    SelectDefaults(m_state);
    AddUses(m_state);
    AttachBitmap(DefaultBitmap());
    m_state.hBitmap = DefaultBitmap();
    Table().AddUse(m_state.hBitmap);
}

DeviceContext::DeviceContext(QPainter* pPainter, QPaintDevice* pDevice, HWND hWnd)
    : GdiObject(OBJ_DC), m_pDevice(pDevice), m_pPainter(pPainter), m_bBorrowed(pPainter != nullptr),
      m_hWnd(hWnd)
{
    SelectDefaults(m_state);
    AddUses(m_state);
    if (m_bBorrowed)
    {
        m_baseTransform = m_pPainter->transform();
        if (m_pPainter->hasClipping())
        {
            m_bHasSystemClip = true;
            m_systemClip = m_pPainter->clipRegion();
        }
        m_pPainter->save();
    }
    else
    {
        m_pPainter = &m_ownPainter;
        m_ownPainter.begin(m_pDevice);
    }
}

DeviceContext::~DeviceContext()
{
    if (m_bBorrowed)
    {
        m_pPainter->restore();
    }
    else if (m_ownPainter.isActive())
    {
        m_ownPainter.end();
    }
    if (auto* pBitmap = GetBitmapObject(static_cast<HBITMAP>(m_state.hBitmap));
        pBitmap && pBitmap->m_hSelectedInto == m_hSelf)
    {
        pBitmap->m_hSelectedInto = nullptr;
    }
    for (const DcState& state : m_saved)
    {
        ReleaseState(state);
    }
    ReleaseState(m_state);
}

void DeviceContext::AddUses(const DcState& state)
{
    for (HGDIOBJ h : {state.hPen, state.hBrush, state.hFont, state.hPalette, state.hBitmap})
    {
        if (h)
        {
            Table().AddUse(h);
        }
    }
}

void DeviceContext::ReleaseState(const DcState& state)
{
    for (HGDIOBJ h : {state.hPen, state.hBrush, state.hFont, state.hPalette, state.hBitmap})
    {
        if (h)
        {
            Table().ReleaseUse(h);
        }
    }
}

void DeviceContext::SetOrigins(POINT ptViewportOrg, POINT ptWindowOrg)
{
    m_state.ptViewportOrg = ptViewportOrg;
    m_state.ptWindowOrg = ptWindowOrg;
    m_bPainterStale = true;
}

void DeviceContext::SetClip(bool bHasClip, QRegion clip)
{
    m_state.bHasClip = bHasClip;
    m_state.clip = bHasClip ? std::move(clip) : QRegion();
    m_bPainterStale = true;
}

void DeviceContext::SelectInto(HGDIOBJ DcState::*pMember, HGDIOBJ h)
{
    HGDIOBJ hOld = m_state.*pMember;
    if (hOld == h)
    {
        return;
    }
    Table().AddUse(h);
    m_state.*pMember = h;
    Table().ReleaseUse(hOld);
}

HGDIOBJ DeviceContext::Select(HGDIOBJ h, DWORD dwKind)
{
    if (!Table().Get(h, dwKind))
    {
        return nullptr;
    }
    HGDIOBJ DcState::*pMember = nullptr;
    switch (dwKind)
    {
        case OBJ_PEN: pMember = &DcState::hPen; break;
        case OBJ_BRUSH: pMember = &DcState::hBrush; break;
        case OBJ_FONT: pMember = &DcState::hFont; break;
        case OBJ_PAL: pMember = &DcState::hPalette; break;
        default: return nullptr;
    }
    HGDIOBJ hOld = m_state.*pMember;
    SelectInto(pMember, h);
    return hOld;
}

void DeviceContext::AttachBitmap(HGDIOBJ hBitmap)
{
    if (m_ownPainter.isActive())
    {
        m_ownPainter.end();
    }
    BitmapObject* pBitmap = GetBitmapObject(static_cast<HBITMAP>(hBitmap));
    m_bitmapImage = QImage(reinterpret_cast<uchar*>(pBitmap->m_pixels.data()), pBitmap->m_nWidth,
                           pBitmap->m_nHeight, pBitmap->m_nWidth * 4, QImage::Format_RGB32);
    m_pDevice = &m_bitmapImage;
    m_ownPainter.begin(&m_bitmapImage);
    m_bPainterStale = true;
}

HGDIOBJ DeviceContext::SelectBitmap(HGDIOBJ h)
{
    BitmapObject* pBitmap = GetBitmapObject(static_cast<HBITMAP>(h));
    if (!IsMemory() || !pBitmap)
    {
        return nullptr;
    }
    HGDIOBJ hOld = m_state.hBitmap;
    if (h == hOld)
    {
        return hOld;
    }
    if (!pBitmap->IsStock())
    {
        if (pBitmap->m_hSelectedInto && pBitmap->m_hSelectedInto != m_hSelf)
        {
            return nullptr;
        }
        pBitmap->m_hSelectedInto = m_hSelf;
    }
    if (auto* pOld = GetBitmapObject(static_cast<HBITMAP>(hOld)); pOld && pOld->m_hSelectedInto == m_hSelf)
    {
        pOld->m_hSelectedInto = nullptr;
    }
    AttachBitmap(h);
    SelectInto(&DcState::hBitmap, h);
    return hOld;
}

int DeviceContext::Save()
{
    m_saved.push_back(m_state);
    AddUses(m_state);
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int nSavedDC)
{
    const int nDepth = static_cast<int>(m_saved.size());
    const int nTarget = nSavedDC > 0 ? nSavedDC : nDepth + nSavedDC + 1;
    if (nSavedDC == 0 || nTarget < 1 || nTarget > nDepth)
    {
        return false;
    }
    while (static_cast<int>(m_saved.size()) > nTarget)
    {
        ReleaseState(m_saved.back());
        m_saved.pop_back();
    }
    DcState restored = std::move(m_saved.back());
    m_saved.pop_back();

    // The bitmap comes back unless another device context has taken it meanwhile.
    if (restored.hBitmap != m_state.hBitmap)
    {
        BitmapObject* pRestored = GetBitmapObject(static_cast<HBITMAP>(restored.hBitmap));
        if (pRestored && (pRestored->IsStock() || !pRestored->m_hSelectedInto))
        {
            if (auto* pCurrent = GetBitmapObject(static_cast<HBITMAP>(m_state.hBitmap));
                pCurrent && pCurrent->m_hSelectedInto == m_hSelf)
            {
                pCurrent->m_hSelectedInto = nullptr;
            }
            if (!pRestored->IsStock())
            {
                pRestored->m_hSelectedInto = m_hSelf;
            }
            AttachBitmap(restored.hBitmap);
        }
        else
        {
            Table().AddUse(m_state.hBitmap);
            Table().ReleaseUse(restored.hBitmap);
            restored.hBitmap = m_state.hBitmap;
        }
    }
    ReleaseState(m_state);
    m_state = std::move(restored);
    m_bPainterStale = true;
    return true;
}

QPainter* DeviceContext::Painter()
{
    if (!m_pPainter->isActive())
    {
        return nullptr;
    }
    if (m_bPainterStale)
    {
        m_bPainterStale = false;
        QRegion clip;
        bool bClip = false;
        if (m_bHasSystemClip)
        {
            clip = m_systemClip;
            bClip = true;
        }
        if (m_state.bHasClip)
        {
            clip = bClip ? clip.intersected(m_state.clip) : m_state.clip;
            bClip = true;
        }
        m_pPainter->setTransform(m_baseTransform);
        if (bClip)
        {
            m_pPainter->setClipRegion(clip);
        }
        else
        {
            m_pPainter->setClipping(false);
        }
        m_pPainter->translate(LogicalOffset());
        m_pPainter->setRenderHint(QPainter::Antialiasing, false);
        m_bNothingToPaint = bClip && clip.isEmpty();
    }
    return m_bNothingToPaint ? nullptr : m_pPainter;
}

QImage* DeviceContext::Image()
{
    if (m_pDevice && m_pDevice->devType() == QInternal::Image)
    {
        return static_cast<QImage*>(m_pDevice);
    }
    return nullptr;
}

QTransform DeviceContext::LogicalToPixels()
{
    QTransform transform =
        QTransform::fromTranslate(LogicalOffset().x(), LogicalOffset().y()) * m_baseTransform;
    if (QImage* pImage = Image())
    {
        transform *= QTransform::fromScale(pImage->devicePixelRatio(), pImage->devicePixelRatio());
    }
    return transform;
}

QRect DeviceContext::DeviceBounds() const
{
    if (!m_pDevice)
    {
        return QRect();
    }
    QSize size(m_pDevice->width(), m_pDevice->height());
    if (m_pDevice->devType() == QInternal::Image)
    {
        size = static_cast<QImage*>(m_pDevice)->deviceIndependentSize().toSize();
    }
    return m_baseTransform.inverted().mapRect(QRect(QPoint(0, 0), size));
}

QRegion DeviceContext::VisibleRegion() const
{
    QRegion region(DeviceBounds());
    if (m_bHasSystemClip)
    {
        region &= m_systemClip;
    }
    if (m_state.bHasClip)
    {
        region &= m_state.clip;
    }
    return region;
}

QColor DeviceContext::Color(COLORREF cr) const
{
    if ((cr >> 24) == 0x01)
    {
        // An index into the selected palette; past its end, the first entry, as Windows does.
        const auto* pPalette = GetPaletteObject(m_state.hPalette);
        if (pPalette && !pPalette->m_entries.empty())
        {
            const size_t nIndex = cr & 0xFFFF;
            const PALETTEENTRY& entry = pPalette->m_entries[nIndex < pPalette->m_entries.size() ? nIndex : 0];
            return QColor(entry.peRed, entry.peGreen, entry.peBlue);
        }
    }
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

PenObject* DeviceContext::Pen() const
{
    return GetPenObject(m_state.hPen);
}

BrushObject* DeviceContext::Brush() const
{
    return GetBrushObject(m_state.hBrush);
}

const RealizedFont& DeviceContext::Font()
{
    FontObject* pFont = GetFontObject(m_state.hFont);
    if (!pFont)
    {
        pFont = GetFontObject(StockObject(SYSTEM_FONT));
    }
    if (!pFont->m_pRealized)
    {
        pFont->m_pRealized = RealizeFont(pFont->m_lf);
    }
    return *pFont->m_pRealized;
}

int DeviceContext::LogPixelsY() const
{
    return ScreenLogicalDpi();
}

DeviceContext* GetDeviceContext(HDC hDC)
{
    GdiObject* pObject = Table().Get(hDC);
    if (!pObject || (pObject->Kind() != OBJ_DC && pObject->Kind() != OBJ_MEMDC))
    {
        return nullptr;
    }
    return static_cast<DeviceContext*>(pObject);
}

DeviceContext* CheckedDeviceContext(HDC hDC)
{
    DeviceContext* pDc = GetDeviceContext(hDC);
    if (!pDc)
    {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return pDc;
}

HDC OpenPainterDC(QPainter* pPainter, QPaintDevice* pDevice, HWND hWnd)
{
    if (!pDevice && pPainter)
    {
        pDevice = pPainter->device();
    }
    if (!pDevice || (pPainter && !pPainter->isActive()))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto pDc = std::make_unique<DeviceContext>(pPainter, pDevice, hWnd);
    DeviceContext* pRaw = pDc.get();
    HDC hDC = static_cast<HDC>(Table().Add(std::move(pDc)));
    pRaw->SetHandle(hDC);
    return hDC;
}

void ClosePainterDC(HDC hDC)
{
    DeviceContext* pDc = GetDeviceContext(hDC);
    if (pDc && !pDc->IsMemory())
    {
        Table().Delete(hDC);
    }
}

HWND WindowOfDC(HDC hDC)
{
    DeviceContext* pDc = GetDeviceContext(hDC);
    return pDc ? pDc->Window() : nullptr;
}
} // namespace orvelle::gdi
