#include "platform/user/Paint.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/user/Message.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/user/WindowManagerQt.h"
#include "platform/user/WindowWidgetQt.h"
#include "platform/win/WinError.h"

#include <cstring>
#include <map>

namespace orvelle::user
{
namespace
{
// A device context this file opened, until EndPaint or ReleaseDC closes it.
struct DcSession
{
    HWND hWnd = nullptr;
    QPointer<CWindowWidget> pWidget;  // the picture's widget, whose painter the device context shares
    std::unique_ptr<QImage> pScratch; // what a device context draws on when there is no picture
};

std::map<HDC, DcSession>& Sessions()
{
    static std::map<HDC, DcSession>* s_pSessions = new std::map<HDC, DcSession>;
    return *s_pSessions;
}

QRegion ClientRegion(const CWindowRecord& record)
{
    RECT client = record.ClientRect();
    return QRegion(0, 0, client.right, client.bottom);
}

QRegion RegionOf(const CWindowRecord& record, const RECT* lpRect)
{
    if (!lpRect)
    {
        return ClientRegion(record);
    }
    return QRegion(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top) &
           ClientRegion(record);
}

// A device context on the window's picture (or, for a window drawn by Qt, on a picture nobody sees).
HDC OpenWindowDC(CWindowRecord& record, const QRegion* pClip)
{
    DcSession session;
    session.hWnd = record.m_hWnd;
    HDC hDC = nullptr;
    if (CWindowWidget* pWidget = WindowWidgetOf(record))
    {
        QPainter* pPainter = pWidget->AcquirePainter();
        pPainter->save();
        if (pClip)
        {
            pPainter->setClipRegion(*pClip);
        }
        else
        {
            pPainter->setClipping(false);
        }
        hDC = orvelle::gdi::OpenPainterDC(pPainter, &pWidget->Picture(), record.m_hWnd);
        if (!hDC)
        {
            pPainter->restore();
            pWidget->ReleasePainter();
            return nullptr;
        }
        session.pWidget = pWidget;
    }
    else
    {
        RECT client = record.ClientRect();
        session.pScratch = std::make_unique<QImage>(std::max<int>(client.right, 1),
                                                    std::max<int>(client.bottom, 1), QImage::Format_RGB32);
        session.pScratch->fill(Qt::white);
        session.pScratch->setDotsPerMeterX(ScreenDotsPerMeter());
        session.pScratch->setDotsPerMeterY(ScreenDotsPerMeter());
        hDC = orvelle::gdi::OpenPainterDC(nullptr, session.pScratch.get(), record.m_hWnd);
        if (!hDC)
        {
            return nullptr;
        }
    }
    Sessions()[hDC] = std::move(session);
    return hDC;
}

// Closes a device context of this file; returns the window it was on, or nullptr for a foreign handle.
bool CloseWindowDC(HDC hDC, HWND* phWnd)
{
    auto it = Sessions().find(hDC);
    if (it == Sessions().end())
    {
        return false;
    }
    DcSession session = std::move(it->second);
    Sessions().erase(it);
    orvelle::gdi::ClosePainterDC(hDC);
    if (session.pWidget)
    {
        if (QPainter* pPainter = session.pWidget->ActivePainter())
        {
            pPainter->restore();
        }
        session.pWidget->ReleasePainter();
    }
    if (phWnd)
    {
        *phWnd = session.hWnd;
    }
    return true;
}

void ShowPicture(CWindowRecord& record, const QRect& rect)
{
    CWindowWidget* pWidget = WindowWidgetOf(record);
    if (pWidget && !pWidget->InPaintEvent())
    {
        pWidget->update(rect.isNull() ? pWidget->rect() : rect.translated(record.ClientOffset()));
    }
}

void ValidateWindow(CWindowRecord& record, const QRegion& region, bool bChildren)
{
    record.m_rgnUpdate -= region;
    if (record.m_rgnUpdate.isEmpty())
    {
        record.m_bEraseNeeded = false;
    }
    if (!bChildren)
    {
        return;
    }
    for (CWindowRecord* pChild : record.m_children)
    {
        QRegion childRegion = region.translated(-pChild->m_rcClient.left, -pChild->m_rcClient.top);
        ValidateWindow(*pChild, childRegion, true);
    }
}

void EraseNow(const WindowPtr& pRecord)
{
    if (!pRecord->m_bEraseNeeded)
    {
        return;
    }
    pRecord->m_bEraseNeeded = false;
    if (HDC hDC = GetDC(pRecord->m_hWnd))
    {
        SendTo(pRecord, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
        ReleaseDC(pRecord->m_hWnd, hDC);
    }
}

void PaintTree(const WindowPtr& pRecord, bool bChildren, bool bEraseOnly)
{
    if (bEraseOnly)
    {
        EraseNow(pRecord);
    }
    else
    {
        PaintNow(pRecord);
    }
    if (!bChildren || !pRecord->IsAlive())
    {
        return;
    }
    for (CWindowRecord* pChild : std::vector<CWindowRecord*>(pRecord->m_children))
    {
        if (WindowPtr pChildRecord = FindWindowRecord(pChild->m_hWnd))
        {
            PaintTree(pChildRecord, true, bEraseOnly);
        }
    }
}

bool IncludesChildren(const CWindowRecord& record, UINT flags)
{
    if (flags & RDW_ALLCHILDREN)
    {
        return true;
    }
    return !(flags & RDW_NOCHILDREN) && !(record.m_dwStyle & WS_CLIPCHILDREN);
}
} // namespace

void InvalidateWindow(CWindowRecord& record, const QRegion& region, bool bErase, bool bChildren)
{
    if (!record.IsAlive() || !IsVisibleOnScreen(record))
    {
        return;
    }
    QRegion client = ClientRegion(record);
    QRegion invalid = region.isEmpty() ? client : region & client;
    if (!invalid.isEmpty())
    {
        record.m_rgnUpdate |= invalid;
        record.m_bEraseNeeded = record.m_bEraseNeeded || bErase;
        if (record.m_pWidget)
        {
            record.m_pWidget->update(invalid.translated(record.ClientOffset()));
        }
    }
    if (!bChildren)
    {
        return;
    }
    for (CWindowRecord* pChild : record.m_children)
    {
        QRegion childArea(pChild->m_rcWindow.left, pChild->m_rcWindow.top,
                          pChild->m_rcWindow.right - pChild->m_rcWindow.left,
                          pChild->m_rcWindow.bottom - pChild->m_rcWindow.top);
        QRegion overlap = invalid & childArea;
        if (!overlap.isEmpty())
        {
            InvalidateWindow(*pChild, overlap.translated(-pChild->m_rcClient.left, -pChild->m_rcClient.top),
                             bErase, true);
        }
    }
}

void OnClientSizeChanged(CWindowRecord& record, QSize oldSize)
{
    RECT client = record.ClientRect();
    QSize newSize(client.right, client.bottom);
    if (CWindowWidget* pWidget = WindowWidgetOf(record))
    {
        pWidget->ResizePicture(newSize);
    }
    UINT nClassStyle = record.m_pClass->m_nStyle;
    bool bAll = oldSize.isEmpty() || ((nClassStyle & CS_HREDRAW) && oldSize.width() != newSize.width()) ||
                ((nClassStyle & CS_VREDRAW) && oldSize.height() != newSize.height());
    QRegion invalid =
        bAll ? ClientRegion(record) : ClientRegion(record) - QRegion(0, 0, oldSize.width(), oldSize.height());
    if (!invalid.isEmpty())
    {
        InvalidateWindow(record, invalid, true, false);
    }
}

void PaintNow(const WindowPtr& pRecord)
{
    CWindowRecord& record = *pRecord;
    if (record.m_rgnUpdate.isEmpty() || !IsVisibleOnScreen(record) || !record.m_bRedraw || record.m_bPainting)
    {
        return;
    }
    if (WindowWidgetOf(record))
    {
        SendTo(pRecord, WM_PAINT, 0, 0);
        return;
    }
    // The built-in controls draw themselves; their paint event still sees what was invalid (an owner-drawn
    // button asks its parent to draw it again then).
    if (record.m_pWidget)
    {
        record.m_pWidget->repaint();
    }
    record.m_rgnUpdate = QRegion();
    record.m_bEraseNeeded = false;
}
} // namespace orvelle::user

using namespace orvelle::user;

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord || !lpPaint)
    {
        return nullptr;
    }
    CWindowRecord& record = *pRecord;
    std::memset(lpPaint, 0, sizeof(*lpPaint));
    QRegion region = record.m_rgnUpdate & ClientRegion(record);
    HDC hDC = OpenWindowDC(record, &region);
    if (!hDC)
    {
        return nullptr;
    }
    record.m_rgnUpdate = QRegion();
    record.m_bPainting = true;
    QRect bounds = region.boundingRect();
    lpPaint->hdc = hDC;
    lpPaint->rcPaint = {bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                        bounds.top() + bounds.height()};
    if (record.m_bEraseNeeded)
    {
        record.m_bEraseNeeded = false;
        lpPaint->fErase = !SendTo(pRecord, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    }
    return hDC;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint)
    {
        return FALSE;
    }
    HWND hDcWindow = nullptr;
    bool bClosed = CloseWindowDC(lpPaint->hdc, &hDcWindow);
    WindowPtr pRecord = FindWindowRecord(hWnd);
    if (pRecord)
    {
        pRecord->m_bPainting = false;
        const RECT& rc = lpPaint->rcPaint;
        ShowPicture(*pRecord, QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
    }
    return bClosed && hDcWindow == hWnd;
}

HDC GetDC(HWND hWnd)
{
    if (!hWnd)
    {
        // Measuring text needs fonts, not windows: GDI's own application object will do.
        orvelle::gdi::EnsureGuiApplication();
        static QImage* s_pScreen = nullptr;
        if (!s_pScreen)
        {
            s_pScreen = new QImage(1, 1, QImage::Format_RGB32);
            s_pScreen->setDotsPerMeterX(ScreenDotsPerMeter());
            s_pScreen->setDotsPerMeterY(ScreenDotsPerMeter());
        }
        HDC hDC = orvelle::gdi::OpenPainterDC(nullptr, s_pScreen, nullptr);
        if (hDC)
        {
            Sessions()[hDC] = DcSession{};
        }
        return hDC;
    }
    WindowPtr pRecord = CheckWindow(hWnd);
    return pRecord ? OpenWindowDC(*pRecord, nullptr) : nullptr;
}

HDC GetWindowDC(HWND hWnd)
{
    return GetDC(hWnd);
}

int ReleaseDC(HWND hWnd, HDC hDC)
{
    HWND hDcWindow = nullptr;
    if (!CloseWindowDC(hDC, &hDcWindow))
    {
        return 0;
    }
    if (WindowPtr pRecord = FindWindowRecord(hDcWindow))
    {
        ShowPicture(*pRecord, QRect());
    }
    return hWnd == hDcWindow ? 1 : 0;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    if (!hWnd)
    {
        for (CWindowRecord* pTop : std::vector<CWindowRecord*>(TopLevelWindows()))
        {
            InvalidateWindow(*pTop, QRegion(), bErase, true);
        }
        return TRUE;
    }
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    QRegion region = RegionOf(*pRecord, lpRect);
    if (region.isEmpty())
    {
        return TRUE;
    }
    InvalidateWindow(*pRecord, region, bErase, !(pRecord->m_dwStyle & WS_CLIPCHILDREN));
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    ValidateWindow(*pRecord, RegionOf(*pRecord, lpRect), !(pRecord->m_dwStyle & WS_CLIPCHILDREN));
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    QRect bounds = pRecord->m_rgnUpdate.boundingRect();
    if (lpRect)
    {
        *lpRect = pRecord->m_rgnUpdate.isEmpty()
                      ? RECT{0, 0, 0, 0}
                      : RECT{bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                             bounds.top() + bounds.height()};
    }
    if (bErase && !pRecord->m_rgnUpdate.isEmpty())
    {
        EraseNow(pRecord);
    }
    return !pRecord->m_rgnUpdate.isEmpty();
}

BOOL UpdateWindow(HWND hWnd)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    PaintTree(pRecord, true, false);
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    if (hrgnUpdate)
    {
        RECT box;
        if (GetRgnBox(hrgnUpdate, &box) == 0)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return RedrawWindow(hWnd, &box, nullptr, flags);
    }
    if (!hWnd)
    {
        for (CWindowRecord* pTop : std::vector<CWindowRecord*>(TopLevelWindows()))
        {
            RedrawWindow(pTop->m_hWnd, nullptr, nullptr, flags | RDW_ALLCHILDREN);
        }
        return TRUE;
    }
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return FALSE;
    }
    CWindowRecord& record = *pRecord;
    bool bChildren = IncludesChildren(record, flags);
    QRegion region = RegionOf(record, lprcUpdate);
    if (flags & RDW_INVALIDATE)
    {
        InvalidateWindow(record, region, (flags & RDW_ERASE) != 0, bChildren);
    }
    else if (flags & RDW_VALIDATE)
    {
        ValidateWindow(record, region, bChildren);
    }
    if (flags & RDW_NOERASE)
    {
        record.m_bEraseNeeded = false;
    }
    if ((flags & RDW_FRAME) && record.m_pWidget)
    {
        record.m_pWidget->update();
    }
    if (flags & RDW_UPDATENOW)
    {
        PaintTree(pRecord, bChildren, false);
    }
    else if (flags & RDW_ERASENOW)
    {
        PaintTree(pRecord, bChildren, true);
    }
    return TRUE;
}
