// Image lists: images of one size kept as 32-bit pictures with alpha, drawn by index.
#include "platform/comctl/ImageList.h"

#include "platform/comctl/CommonControlsQt.h"
#include "platform/comctl/HandleTable.h"
#include "platform/comctl/IconQt.h"
#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/win/WinError.h"

#include <vector>

namespace orvelle::comctl
{
namespace
{
struct CImageListObject
{
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF crBk = CLR_NONE;
    std::vector<QImage> images; // ARGB32, cx x cy
};

CHandleTable<CImageListObject>& Lists()
{
    static auto* s_pLists = new CHandleTable<CImageListObject>(0x38000000);
    return *s_pLists;
}

CImageListObject* FindList(HIMAGELIST himl)
{
    CImageListObject* pList = Lists().Find(himl);
    if (!pList)
    {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return pList;
}

QImage FitToList(const CImageListObject& list, const QImage& image)
{
    QImage fitted = image.convertToFormat(QImage::Format_ARGB32);
    if (fitted.width() != list.cx || fitted.height() != list.cy)
    {
        fitted = fitted.scaled(list.cx, list.cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return fitted;
}

// The image as ILD_BLEND25 and ILD_BLEND50 show it: mixed with the highlight colour where it is not
// transparent.
QImage Blended(const QImage& image, int nPercent)
{
    const COLORREF crHighlight = GetSysColor(COLOR_HIGHLIGHT);
    QImage out = image;
    for (int y = 0; y < out.height(); ++y)
    {
        auto* pRow = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
        {
            const QRgb pixel = pRow[x];
            auto mix = [nPercent](int nFrom, int nTo) { return (nFrom * (100 - nPercent) + nTo * nPercent) / 100; };
            pRow[x] = qRgba(mix(qRed(pixel), GetRValue(crHighlight)), mix(qGreen(pixel), GetGValue(crHighlight)),
                            mix(qBlue(pixel), GetBValue(crHighlight)), qAlpha(pixel));
        }
    }
    return out;
}

void DrawImage(QPainter& painter, const CImageListObject& list, const QImage& image, QPoint pt, UINT fStyle)
{
    const QRect target(pt, QSize(list.cx, list.cy));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const bool bMasked = (list.flags & ILC_MASK) != 0;
    if (!(fStyle & ILD_TRANSPARENT) && list.crBk != CLR_NONE)
    {
        painter.fillRect(target, ColorOf(list.crBk));
    }
    if ((fStyle & (ILD_MASK | ILD_IMAGE)) == ILD_MASK)
    {
        for (int y = 0; y < image.height(); ++y)
        {
            const auto* pRow = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
            {
                painter.fillRect(pt.x() + x, pt.y() + y, 1, 1, qAlpha(pRow[x]) >= 128 ? Qt::black : Qt::white);
            }
        }
    }
    else if (fStyle & ILD_BLEND50)
    {
        painter.drawImage(target, Blended(image, 50));
    }
    else if (fStyle & ILD_BLEND25)
    {
        painter.drawImage(target, Blended(image, 25));
    }
    else if (!bMasked && !(list.flags & ILC_COLOR32))
    {
        // A list without mask or alpha draws its images opaque.
        painter.drawImage(target, image.convertToFormat(QImage::Format_RGB32));
    }
    else
    {
        painter.drawImage(target, image);
    }
    painter.restore();
}
} // namespace

QSize ImageListSize(HIMAGELIST himl)
{
    CImageListObject* pList = Lists().Find(himl);
    return pList ? QSize(pList->cx, pList->cy) : QSize();
}

int ImageListCount(HIMAGELIST himl)
{
    CImageListObject* pList = Lists().Find(himl);
    return pList ? static_cast<int>(pList->images.size()) : 0;
}

bool DrawImageListImage(QPainter& painter, HIMAGELIST himl, int i, QPoint pt, UINT fStyle)
{
    CImageListObject* pList = Lists().Find(himl);
    if (!pList || i < 0 || i >= static_cast<int>(pList->images.size()))
    {
        return false;
    }
    DrawImage(painter, *pList, pList->images[static_cast<size_t>(i)], pt, fStyle);
    return true;
}
} // namespace orvelle::comctl

using namespace orvelle::comctl;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow)
{
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096 || cInitial < 0 || cGrow < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto pList = std::make_unique<CImageListObject>();
    pList->cx = cx;
    pList->cy = cy;
    pList->flags = flags;
    pList->images.reserve(static_cast<size_t>(cInitial));
    return Lists().Add<HIMAGELIST>(std::move(pList));
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    if (!Lists().Remove(himl))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    CImageListObject* pList = FindList(himl);
    return pList ? static_cast<int>(pList->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    CImageListObject* pList = FindList(himl);
    if (!pList || !cx || !cy)
    {
        return FALSE;
    }
    *cx = pList->cx;
    *cy = pList->cy;
    return TRUE;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
{
    CImageListObject* pList = FindList(himl);
    const QImage* pIcon = IconImage(hicon);
    if (!pList || !pIcon || i < -1 || i >= static_cast<int>(pList->images.size()))
    {
        if (pList && !pIcon)
        {
            SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        }
        return -1;
    }
    QImage image = FitToList(*pList, *pIcon);
    if (i == -1)
    {
        pList->images.push_back(std::move(image));
        return static_cast<int>(pList->images.size()) - 1;
    }
    pList->images[static_cast<size_t>(i)] = std::move(image);
    return i;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    using orvelle::gdi::BitmapObject;
    CImageListObject* pList = FindList(himl);
    BitmapObject* pImage = orvelle::gdi::GetBitmapObject(hbmImage);
    BitmapObject* pMask = hbmMask ? orvelle::gdi::GetBitmapObject(hbmMask) : nullptr;
    if (!pList || !pImage || (hbmMask && !pMask) || pImage->m_nWidth < pList->cx)
    {
        return -1;
    }
    const int nFirst = static_cast<int>(pList->images.size());
    const int nImages = pImage->m_nWidth / pList->cx;
    for (int n = 0; n < nImages; ++n)
    {
        QImage image(pList->cx, pList->cy, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < pList->cy && y < pImage->m_nHeight; ++y)
        {
            auto* pOut = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < pList->cx; ++x)
            {
                const int nx = n * pList->cx + x;
                const DWORD dwColor =
                    pImage->m_pixels[static_cast<size_t>(y) * static_cast<size_t>(pImage->m_nWidth) +
                                     static_cast<size_t>(nx)];
                bool bTransparent = false;
                if (pMask && nx < pMask->m_nWidth && y < pMask->m_nHeight)
                {
                    bTransparent = (pMask->m_pixels[static_cast<size_t>(y) * static_cast<size_t>(pMask->m_nWidth) +
                                                    static_cast<size_t>(nx)] & 0xFFFFFFu) != 0;
                }
                pOut[x] = bTransparent ? 0u : (dwColor | 0xFF000000u);
            }
        }
        pList->images.push_back(std::move(image));
    }
    return nFirst;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    CImageListObject* pList = FindList(himl);
    if (!pList || i < -1 || i >= static_cast<int>(pList->images.size()))
    {
        return FALSE;
    }
    if (i == -1)
    {
        pList->images.clear();
    }
    else
    {
        pList->images.erase(pList->images.begin() + i);
    }
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    CImageListObject* pList = FindList(himl);
    if (!pList)
    {
        return CLR_NONE;
    }
    const COLORREF crOld = pList->crBk;
    pList->crBk = clrBk;
    return crOld;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    CImageListObject* pList = FindList(himl);
    return pList ? pList->crBk : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    CImageListObject* pList = FindList(himl);
    orvelle::gdi::DeviceContext* pDc = orvelle::gdi::GetDeviceContext(hdcDst);
    if (!pList || !pDc || i < 0 || i >= static_cast<int>(pList->images.size()))
    {
        return FALSE;
    }
    if (QPainter* pPainter = pDc->Painter())
    {
        DrawImage(*pPainter, *pList, pList->images[static_cast<size_t>(i)], QPoint(x, y), fStyle);
    }
    return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT)
{
    CImageListObject* pList = FindList(himl);
    if (!pList || i < 0 || i >= static_cast<int>(pList->images.size()))
    {
        return nullptr;
    }
    return IconFromImage(pList->images[static_cast<size_t>(i)]);
}
