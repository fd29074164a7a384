// Device contexts over QPainter, for the layer's own code only (the module and the host never include a
// header with Qt in it). A device context draws either through a painter that someone else owns (a widget's
// paint event, an owner-drawn control, a window's backing image) or through a painter of its own on the
// bitmap selected into it.
#pragma once

#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/GdiObjectsQt.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <vector>

class QFont;
class QGuiApplication;
class QPaintDevice;

namespace orvelle::gdi
{
// A device context (OBJ_DC) that draws through pPainter, which is active on pDevice. GDI's device
// coordinates are the painter's coordinates as they stand now, and what the painter clips to now stays the
// outer limit (as the update region of a paint does on Windows). Until ClosePainterDC the painter belongs to
// the device context; ClosePainterDC gives it back with the state it had. With pPainter null the device
// context begins a painter of its own on pDevice and ends it when closed; pDevice null takes the painter's
// device. hWnd is the window the device context belongs to. nullptr: no device, or a painter not active.
HDC OpenPainterDC(QPainter* pPainter, QPaintDevice* pDevice, HWND hWnd);
// Ends a device context of OpenPainterDC (any other handle is left alone); objects selected into it stay
// alive, as after ReleaseDC.
void ClosePainterDC(HDC hDC);
// The window a device context of OpenPainterDC belongs to; nullptr for a memory device context.
HWND WindowOfDC(HDC hDC);

// The font behind a font handle (stock fonts included), for controls that honour WM_SETFONT; the
// application's font for a handle that is not a font.
QFont FontOfHandle(HFONT hFont);
// A shared handle for a Qt font, for WM_GETFONT: the same font gives the same handle, which DeleteObject
// leaves alone.
HFONT HandleOfFont(const QFont& font);
// The application object, created offscreen for GDI's fonts when there is none yet.
void EnsureGuiApplication();

// The GDI state of a device context that SaveDC keeps and RestoreDC brings back. Every object handle in a
// state holds one use of the object.
struct DcState
{
    HGDIOBJ hPen = nullptr;
    HGDIOBJ hBrush = nullptr;
    HGDIOBJ hFont = nullptr;
    HGDIOBJ hPalette = nullptr;
    HGDIOBJ hBitmap = nullptr; // memory device contexts only
    COLORREF crText = 0x000000;
    COLORREF crBk = 0xFFFFFF;
    COLORREF crDcBrush = 0xFFFFFF;
    COLORREF crDcPen = 0x000000;
    int nBkMode = OPAQUE;
    int nRop2 = R2_COPYPEN;
    UINT nTextAlign = TA_LEFT | TA_TOP;
    POINT ptViewportOrg{0, 0};
    POINT ptWindowOrg{0, 0};
    POINT ptCurrent{0, 0};
    bool bHasClip = false;
    QRegion clip; // device coordinates
};

class DeviceContext : public GdiObject
{
public:
    // A memory device context (OBJ_MEMDC) on the stock 1x1 bitmap.
    DeviceContext();
    // A device context (OBJ_DC) on pDevice, drawing through pPainter (active on pDevice) or, when it is null,
    // through a painter of its own.
    DeviceContext(QPainter* pPainter, QPaintDevice* pDevice, HWND hWnd);
    ~DeviceContext() override;

    // The table's handle, given once the device context is in the table.
    void SetHandle(HDC hDC) { m_hSelf = hDC; }
    HDC Handle() const { return m_hSelf; }
    HWND Window() const { return m_hWnd; }
    bool IsMemory() const { return Kind() == OBJ_MEMDC; }

    const DcState& State() const { return m_state; }
    // For colours and modes; a change of the origins or the clip goes through the calls below.
    DcState& MutableState() { return m_state; }
    void SetOrigins(POINT ptViewportOrg, POINT ptWindowOrg);
    void SetClip(bool bHasClip, QRegion clip);

    // Selects a pen, brush, font or palette; returns the previous one, nullptr when h is not of that kind.
    HGDIOBJ Select(HGDIOBJ h, DWORD dwKind);
    // Selects a bitmap into a memory device context; nullptr when this is no memory device context, h is no
    // bitmap or the bitmap is selected into another device context.
    HGDIOBJ SelectBitmap(HGDIOBJ h);
    int Save();
    bool Restore(int nSavedDC);

    // The painter, with the clip and the origins applied; nullptr when there is nothing to draw on or
    // everything is clipped away.
    QPainter* Painter();
    // The pixels drawn on, for reading them back and for blits from this device context: the selected bitmap
    // of a memory device context, or the image a painter device context draws on; nullptr for other devices.
    QImage* Image();
    // From logical coordinates to the pixels of Image().
    QTransform LogicalToPixels();
    // What can be drawn, in device coordinates: the device's rectangle within the painter's own clip and the
    // clip region.
    QRegion VisibleRegion() const;
    QRect DeviceBounds() const;
    QPoint LogicalOffset() const
    {
        return QPoint(m_state.ptViewportOrg.x - m_state.ptWindowOrg.x,
                      m_state.ptViewportOrg.y - m_state.ptWindowOrg.y);
    }

    // A colour value as this device draws it: palette indexes through the selected palette, palette-relative
    // colours as their RGB value.
    QColor Color(COLORREF cr) const;
    PenObject* Pen() const;
    BrushObject* Brush() const;
    // The selected font, made real on first use.
    const RealizedFont& Font();
    int LogPixelsY() const;

    // Where a pen pattern stands, so that a dotted outline continues from one segment to the next.
    int m_nPenPhase = 0;

private:
    void SelectInto(HGDIOBJ DcState::*pMember, HGDIOBJ h);
    void AttachBitmap(HGDIOBJ hBitmap);
    void ReleaseState(const DcState& state);
    void AddUses(const DcState& state);

    DcState m_state;
    std::vector<DcState> m_saved;
    HDC m_hSelf = nullptr;
    QPaintDevice* m_pDevice = nullptr;
    QImage m_bitmapImage; // the selected bitmap's pixels, for a memory device context
    QPainter m_ownPainter;
    QPainter* m_pPainter;
    bool m_bBorrowed = false;
    HWND m_hWnd = nullptr;
    QTransform m_baseTransform;
    bool m_bHasSystemClip = false;
    QRegion m_systemClip; // what the painter clipped to when it was handed over, in device coordinates
    bool m_bPainterStale = true;
    bool m_bNothingToPaint = false;
};

DeviceContext* GetDeviceContext(HDC hDC);
// The same, for the GDI calls: an unknown handle also sets ERROR_INVALID_HANDLE as the last error.
DeviceContext* CheckedDeviceContext(HDC hDC);
} // namespace orvelle::gdi
