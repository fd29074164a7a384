#include "host/publish/DesignView.h"

#include "host/HostError.h"
#include "platform/win/Windows.h"

#include <string>

namespace
{
// Owns a memory device context with a bitmap selected, and gives the bitmap back at the end.
class CBitmapCanvas
{
public:
    CBitmapCanvas(int nWidth, int nHeight)
        : m_hBitmap(CreateBitmap(nWidth, nHeight, 1, 32, nullptr)), m_hDC(CreateCompatibleDC(nullptr))
    {
        if (m_hBitmap == nullptr || m_hDC == nullptr)
        {
            Release();
            throw CHostError("cannot make a picture of " + std::to_string(nWidth) + " x " +
                             std::to_string(nHeight) + " pixels");
        }
        m_hOld = SelectObject(m_hDC, m_hBitmap);
    }
    ~CBitmapCanvas() { Release(); }
    CBitmapCanvas(const CBitmapCanvas&) = delete;
    CBitmapCanvas& operator=(const CBitmapCanvas&) = delete;

    HDC DC() const { return m_hDC; }
    // The bitmap, deselected; the canvas no longer owns it.
    HBITMAP Detach()
    {
        SelectObject(m_hDC, m_hOld);
        m_hOld = nullptr;
        HBITMAP hBitmap = m_hBitmap;
        m_hBitmap = nullptr;
        return hBitmap;
    }

private:
    void Release()
    {
        if (m_hDC != nullptr)
        {
            if (m_hOld != nullptr)
                SelectObject(m_hDC, m_hOld);
            DeleteDC(m_hDC);
            m_hDC = nullptr;
        }
        if (m_hBitmap != nullptr)
        {
            DeleteObject(m_hBitmap);
            m_hBitmap = nullptr;
        }
    }

    HBITMAP m_hBitmap;
    HDC m_hDC;
    HGDIOBJ m_hOld = nullptr;
};

void PaintGrid(HDC hDC, int nWidth, int nHeight)
{
    RECT rcPage = {0, 0, nWidth, nHeight};
    HBRUSH hPage = CreateSolidBrush(kDesignPageColour);
    FillRect(hDC, &rcPage, hPage);
    DeleteObject(hPage);
    for (int y = 0; y < nHeight; y += kDesignGridStep)
        for (int x = 0; x < nWidth; x += kDesignGridStep)
            SetPixel(hDC, x, y, kDesignGridColour);
}
} // namespace

HBITMAP PaintDesignView(const CCalendarObject& calendar, int nWidth, int nHeight)
{
    CBitmapCanvas canvas(nWidth, nHeight);
    PaintGrid(canvas.DC(), nWidth, nHeight);
    // The object restores what the placeholder says it restores; the rest of the context (its background
    // colour among them) is the host's, so it is kept around the call.
    const int nSaved = SaveDC(canvas.DC());
    const RECT rcObject = {0, 0, nWidth, nHeight};
    calendar->Draw(canvas.DC(), &rcObject);
    RestoreDC(canvas.DC(), nSaved);
    return canvas.Detach();
}
