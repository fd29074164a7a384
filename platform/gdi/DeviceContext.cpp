#include "platform/gdi/DeviceContextQt.h"

#include "platform/win/WinError.h"

#include <QPaintDevice>

namespace orvelle::gdi
{
DeviceContext::DeviceContext(DWORD dwKind, QPainter* pPainter, QPaintDevice* pDevice, HWND hWnd)
    : orvelle::win::CGdiObject(dwKind), m_pDevice(pDevice), m_pPainter(pPainter), m_bBorrowed(pPainter != nullptr),
      m_hWnd(hWnd)
{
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
        if (m_pDevice)
        {
            m_ownPainter.begin(m_pDevice);
        }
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
        m_pPainter->translate(m_state.ptViewportOrg.x, m_state.ptViewportOrg.y);
        m_pPainter->setRenderHint(QPainter::Antialiasing, false);
        m_bNothingToPaint = bClip && clip.isEmpty();
    }
    return m_bNothingToPaint ? nullptr : m_pPainter;
}

DeviceContext* GetDeviceContext(HDC hDC)
{
    auto* pObject = orvelle::win::CGdiObjectTable::Instance().Get(hDC);
    if (!pObject || (pObject->Kind() != OBJ_DC && pObject->Kind() != OBJ_MEMDC))
    {
        return nullptr;
    }
    return static_cast<DeviceContext*>(pObject);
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
    auto pDc = std::make_unique<DeviceContext>(OBJ_DC, pPainter, pDevice, hWnd);
    return static_cast<HDC>(orvelle::win::CGdiObjectTable::Instance().Add(std::move(pDc)));
}

void ClosePainterDC(HDC hDC)
{
    if (GetDeviceContext(hDC))
    {
        orvelle::win::CGdiObjectTable::Instance().Delete(hDC);
    }
}
} // namespace orvelle::gdi
