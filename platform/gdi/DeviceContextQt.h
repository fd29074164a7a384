// Device contexts over QPainter, for the layer's own code only (the module and the host never include a
// header with Qt in it). A device context draws either through a painter that someone else owns (a widget's
// paint event, an owner-drawn control, a window's backing image) or through a painter of its own on the
// bitmap selected into it.
#pragma once

#include "platform/win/GdiObjectTable.h"
#include "platform/win/WinTypes.h"

#include <QPainter>
#include <QRegion>
#include <QTransform>

class QPaintDevice;

namespace orvelle::gdi
{
// A device context (OBJ_DC) that draws through pPainter, which is active on pDevice. GDI's device
// coordinates are the painter's coordinates as they stand now, and what the painter clips to now stays the
// outer limit (as the update region of a paint does on Windows). Until ClosePainterDC the painter belongs to
// the device context; ClosePainterDC gives it back with the state it had. With pPainter null the device
// context begins a painter of its own on pDevice and ends it when closed. hWnd is what WindowFromDC answers.
// nullptr: no device.
HDC OpenPainterDC(QPainter* pPainter, QPaintDevice* pDevice, HWND hWnd);
// Ends a device context of OpenPainterDC; objects selected into it stay alive, as after ReleaseDC.
void ClosePainterDC(HDC hDC);

// The GDI state of a device context that SaveDC keeps and RestoreDC brings back.
struct DcState
{
    COLORREF crText = 0x000000;
    COLORREF crBk = 0xFFFFFF;
    int nBkMode = 2; // OPAQUE
    POINT ptViewportOrg{0, 0};
    bool bHasClip = false;
    QRegion clip; // device coordinates
};

class DeviceContext : public orvelle::win::CGdiObject
{
public:
    // A device context on pDevice, drawing through pPainter (begun on pDevice) or, when it is null, through a
    // painter of its own.
    DeviceContext(DWORD dwKind, QPainter* pPainter, QPaintDevice* pDevice, HWND hWnd);
    ~DeviceContext() override;
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    DcState& State() { return m_state; }
    HWND Window() const { return m_hWnd; }
    QPaintDevice* Device() const { return m_pDevice; }

    // The painter, with the clip and the origin of the GDI state applied; nullptr when there is nothing to
    // draw on or everything is clipped away.
    QPainter* Painter();
    // To call after the clip or the origin of the state changed.
    void StateChanged() { m_bPainterStale = true; }

private:
    DcState m_state;
    QPaintDevice* m_pDevice;
    QPainter m_ownPainter;
    QPainter* m_pPainter;
    bool m_bBorrowed;
    HWND m_hWnd;
    QTransform m_baseTransform;
    bool m_bHasSystemClip = false;
    QRegion m_systemClip; // what the painter clipped to when it was handed over, in device coordinates
    bool m_bPainterStale = true;
    bool m_bNothingToPaint = false;
};

DeviceContext* GetDeviceContext(HDC hDC);
} // namespace orvelle::gdi
