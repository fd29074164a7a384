// Icons: loading from icon groups, making from bitmaps, drawing, destroying.
#include "platform/comctl/Icon.h"

#include "platform/comctl/HandleTable.h"
#include "platform/comctl/IconQt.h"
#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/win/WinError.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace orvelle::comctl
{
namespace
{
struct CIconObject
{
    QImage image; // ARGB32, not premultiplied
    bool bShared = false;
};

CHandleTable<CIconObject>& Icons()
{
    static auto* s_pIcons = new CHandleTable<CIconObject>(0x30000000);
    return *s_pIcons;
}

// The icons LR_SHARED handed out, by module, name, type and size.
using SharedKey = std::tuple<HINSTANCE, std::u16string, ULONG_PTR, int, int>;
std::map<SharedKey, HICON>& SharedIcons()
{
    static auto* s_pShared = new std::map<SharedKey, HICON>;
    return *s_pShared;
}

const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

DWORD ReadDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

WORD ReadWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// An icon image as .ico files and RT_ICON resources hold it without PNG: a BITMAPINFOHEADER of twice the
// height, the colour rows bottom-up, then the 1-bit mask rows (set: transparent). 24 and 32 bits a pixel.
std::optional<QImage> DecodeDibIcon(const BYTE* pData, size_t cbData)
{
    if (cbData < 40 || ReadDword(pData) < 40)
    {
        return std::nullopt;
    }
    const DWORD cbHeader = ReadDword(pData);
    const int nWidth = static_cast<int>(ReadDword(pData + 4));
    const int nHeight = static_cast<int>(ReadDword(pData + 8)) / 2;
    const int nBits = ReadWord(pData + 14);
    const DWORD dwCompression = ReadDword(pData + 16);
    if (nWidth <= 0 || nHeight <= 0 || nWidth > 1024 || nHeight > 1024 || (nBits != 32 && nBits != 24) ||
        dwCompression != 0)
    {
        return std::nullopt;
    }
    const size_t nColorStride = (static_cast<size_t>(nWidth) * static_cast<size_t>(nBits / 8) + 3) & ~size_t(3);
    const size_t nMaskStride = ((static_cast<size_t>(nWidth) + 31) / 32) * 4;
    const size_t cbColor = nColorStride * static_cast<size_t>(nHeight);
    const size_t cbMask = nMaskStride * static_cast<size_t>(nHeight);
    if (cbHeader + cbColor > cbData)
    {
        return std::nullopt;
    }
    const BYTE* pColor = pData + cbHeader;
    const BYTE* pMask = cbHeader + cbColor + cbMask <= cbData ? pColor + cbColor : nullptr;
    QImage image(nWidth, nHeight, QImage::Format_ARGB32);
    bool bAnyAlpha = false;
    for (int y = 0; y < nHeight; ++y)
    {
        const BYTE* pRow = pColor + nColorStride * static_cast<size_t>(nHeight - 1 - y);
        auto* pOut = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < nWidth; ++x)
        {
            const BYTE* p = pRow + static_cast<size_t>(x) * static_cast<size_t>(nBits / 8);
            const int nAlpha = nBits == 32 ? p[3] : 255;
            bAnyAlpha = bAnyAlpha || (nBits == 32 && nAlpha != 0);
            pOut[x] = qRgba(p[2], p[1], p[0], nAlpha);
        }
    }
    if (!bAnyAlpha)
    {
        // No alpha channel: the mask says what shows.
        for (int y = 0; y < nHeight; ++y)
        {
            const BYTE* pRow = pMask ? pMask + nMaskStride * static_cast<size_t>(nHeight - 1 - y) : nullptr;
            auto* pOut = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < nWidth; ++x)
            {
                const bool bTransparent = pRow && (pRow[x / 8] & (0x80 >> (x % 8)));
                pOut[x] = bTransparent ? 0 : (pOut[x] | 0xFF000000u);
            }
        }
    }
    return image;
}

std::optional<QImage> DecodeIconImage(const BYTE* pData, size_t cbData)
{
    if (cbData >= sizeof(kPngSignature) && std::memcmp(pData, kPngSignature, sizeof(kPngSignature)) == 0)
    {
        QImage image;
        if (!image.loadFromData(pData, static_cast<int>(cbData), "PNG"))
        {
            return std::nullopt;
        }
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    return DecodeDibIcon(pData, cbData);
}

const BYTE* ResourceBytes(HINSTANCE hInst, LPCWSTR lpName, LPCWSTR lpType, DWORD& cbData)
{
    HRSRC hResource = FindResourceW(hInst, lpName, lpType);
    if (!hResource)
    {
        return nullptr;
    }
    cbData = SizeofResource(hInst, hResource);
    return static_cast<const BYTE*>(LockResource(LoadResource(hInst, hResource)));
}

struct GroupEntry
{
    int nWidth;
    int nHeight;
    int nBits;
    WORD nId;
};

// The entry Windows takes for a size: the exact one (the most colours first), else the smallest larger one,
// else the largest.
const GroupEntry* ChooseEntry(const std::vector<GroupEntry>& entries, int cx, int cy)
{
    const GroupEntry* pBest = nullptr;
    for (const GroupEntry& entry : entries)
    {
        if (entry.nWidth == cx && entry.nHeight == cy && (!pBest || entry.nBits > pBest->nBits))
        {
            pBest = &entry;
        }
    }
    if (pBest)
    {
        return pBest;
    }
    for (const GroupEntry& entry : entries)
    {
        if (entry.nWidth >= cx && entry.nHeight >= cy &&
            (!pBest || entry.nWidth * entry.nHeight < pBest->nWidth * pBest->nHeight))
        {
            pBest = &entry;
        }
    }
    if (pBest)
    {
        return pBest;
    }
    for (const GroupEntry& entry : entries)
    {
        if (!pBest || entry.nWidth * entry.nHeight > pBest->nWidth * pBest->nHeight)
        {
            pBest = &entry;
        }
    }
    return pBest;
}

HICON LoadGroupIcon(HINSTANCE hInst, LPCWSTR lpName, int cx, int cy, UINT fuLoad)
{
    DWORD cbGroup = 0;
    const BYTE* pGroup = ResourceBytes(hInst, lpName, RT_GROUP_ICON, cbGroup);
    if (!pGroup)
    {
        return nullptr;
    }
    if (cbGroup < 6 || ReadWord(pGroup + 2) != 1)
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const size_t nCount = ReadWord(pGroup + 4);
    if (nCount == 0 || 6 + nCount * 14 > cbGroup)
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::vector<GroupEntry> entries;
    for (size_t i = 0; i < nCount; ++i)
    {
        const BYTE* p = pGroup + 6 + i * 14;
        entries.push_back({p[0] ? p[0] : 256, p[1] ? p[1] : 256, ReadWord(p + 6), ReadWord(p + 12)});
    }
    if (cx == 0)
    {
        cx = (fuLoad & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : entries.front().nWidth;
    }
    if (cy == 0)
    {
        cy = (fuLoad & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : entries.front().nHeight;
    }
    const GroupEntry* pEntry = ChooseEntry(entries, cx, cy);
    DWORD cbImage = 0;
    const BYTE* pImage = ResourceBytes(hInst, MAKEINTRESOURCEW(pEntry->nId), RT_ICON, cbImage);
    if (!pImage)
    {
        return nullptr;
    }
    std::optional<QImage> image = DecodeIconImage(pImage, cbImage);
    if (!image)
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (image->width() != cx || image->height() != cy)
    {
        *image = image->scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return IconFromImage(*image);
}

std::u16string NameKey(LPCWSTR lpName)
{
    if (IS_INTRESOURCE(lpName))
    {
        return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(lpName)));
    }
    return std::u16string(lpName);
}

// The style's picture for a standard icon, at the system's icon size.
HICON StandardIcon(LPCWSTR lpIconName)
{
    QStyle::StandardPixmap kind;
    switch (reinterpret_cast<ULONG_PTR>(lpIconName))
    {
        case 32513: kind = QStyle::SP_MessageBoxCritical; break;
        case 32514: kind = QStyle::SP_MessageBoxQuestion; break;
        case 32515: kind = QStyle::SP_MessageBoxWarning; break;
        case 32516: kind = QStyle::SP_MessageBoxInformation; break;
        case 32512: kind = QStyle::SP_DesktopIcon; break;
        default: SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND); return nullptr;
    }
    const int nSize = GetSystemMetrics(SM_CXICON);
    QImage image(nSize, nSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (auto* pApp = qobject_cast<QApplication*>(QCoreApplication::instance()))
    {
        image = pApp->style()->standardIcon(kind).pixmap(nSize, nSize).toImage().convertToFormat(
            QImage::Format_ARGB32);
    }
    return IconFromImage(image);
}

QImage OpaqueCopy(const QImage& image)
{
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    return copy;
}

QImage MaskPicture(const QImage& image)
{
    QImage mask(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* pIn = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* pOut = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
        {
            pOut[x] = qAlpha(pIn[x]) >= 128 ? 0xFF000000u : 0xFFFFFFFFu;
        }
    }
    return mask;
}

HBITMAP BitmapOfImage(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<DWORD> bits(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
    {
        std::memcpy(bits.data() + static_cast<size_t>(y) * static_cast<size_t>(rgb.width()), rgb.constScanLine(y),
                    static_cast<size_t>(rgb.width()) * 4);
    }
    for (DWORD& pixel : bits)
    {
        pixel &= 0x00FFFFFFu;
    }
    return CreateBitmap(rgb.width(), rgb.height(), 1, 32, bits.data());
}
} // namespace

const QImage* IconImage(HICON hIcon)
{
    CIconObject* pIcon = Icons().Find(hIcon);
    return pIcon ? &pIcon->image : nullptr;
}

HICON IconFromImage(const QImage& image)
{
    auto pIcon = std::make_unique<CIconObject>();
    pIcon->image = image.convertToFormat(QImage::Format_ARGB32);
    return Icons().Add<HICON>(std::move(pIcon));
}
} // namespace orvelle::comctl

using namespace orvelle::comctl;

HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    if (type == IMAGE_BITMAP)
    {
        return LoadBitmapW(hInst, name);
    }
    if (type != IMAGE_ICON || !name || cx < 0 || cy < 0)
    {
        SetLastError(type == IMAGE_ICON ? ERROR_INVALID_PARAMETER : ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (fuLoad & LR_LOADFROMFILE)
    {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    SharedKey key{hInst, NameKey(name), type, cx, cy};
    if (fuLoad & LR_SHARED)
    {
        auto it = SharedIcons().find(key);
        if (it != SharedIcons().end() && IconImage(it->second))
        {
            return it->second;
        }
    }
    HICON hIcon = LoadGroupIcon(hInst, name, cx, cy, fuLoad);
    if (hIcon && (fuLoad & LR_SHARED))
    {
        Icons().Find(hIcon)->bShared = true;
        SharedIcons()[key] = hIcon;
    }
    return hIcon;
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName)
{
    if (!hInstance && IS_INTRESOURCE(lpIconName))
    {
        SharedKey key{nullptr, NameKey(lpIconName), IMAGE_ICON, 0, 0};
        auto it = SharedIcons().find(key);
        if (it != SharedIcons().end())
        {
            return it->second;
        }
        HICON hIcon = StandardIcon(lpIconName);
        if (hIcon)
        {
            Icons().Find(hIcon)->bShared = true;
            SharedIcons()[key] = hIcon;
        }
        return hIcon;
    }
    return static_cast<HICON>(LoadImageW(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

BOOL DestroyIcon(HICON hIcon)
{
    CIconObject* pIcon = Icons().Find(hIcon);
    if (!pIcon)
    {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if (!pIcon->bShared)
    {
        Icons().Remove(hIcon);
    }
    return TRUE;
}

HICON CopyIcon(HICON hIcon)
{
    const QImage* pImage = IconImage(hIcon);
    if (!pImage)
    {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    return IconFromImage(*pImage);
}

HICON CreateIconIndirect(PICONINFO piconinfo)
{
    using orvelle::gdi::BitmapObject;
    using orvelle::gdi::GetBitmapObject;
    BitmapObject* pMask = piconinfo ? GetBitmapObject(piconinfo->hbmMask) : nullptr;
    BitmapObject* pColor = piconinfo && piconinfo->hbmColor ? GetBitmapObject(piconinfo->hbmColor) : nullptr;
    if (!pMask || (piconinfo->hbmColor && !pColor))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Without a colour bitmap the mask holds both halves: the AND mask on top, the picture below.
    const int nWidth = pColor ? pColor->m_nWidth : pMask->m_nWidth;
    const int nHeight = pColor ? pColor->m_nHeight : pMask->m_nHeight / 2;
    if (nWidth <= 0 || nHeight <= 0 || pMask->m_nWidth < nWidth || pMask->m_nHeight < nHeight)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    QImage image(nWidth, nHeight, QImage::Format_ARGB32);
    for (int y = 0; y < nHeight; ++y)
    {
        auto* pOut = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < nWidth; ++x)
        {
            const DWORD dwMask = pMask->m_pixels[static_cast<size_t>(y) * static_cast<size_t>(pMask->m_nWidth) +
                                                 static_cast<size_t>(x)] & 0xFFFFFFu;
            const DWORD dwColor =
                pColor ? pColor->m_pixels[static_cast<size_t>(y) * static_cast<size_t>(pColor->m_nWidth) +
                                          static_cast<size_t>(x)]
                       : pMask->m_pixels[static_cast<size_t>(y + nHeight) * static_cast<size_t>(pMask->m_nWidth) +
                                         static_cast<size_t>(x)];
            pOut[x] = dwMask == 0 ? (dwColor | 0xFF000000u) : 0u;
        }
    }
    return IconFromImage(image);
}

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    const QImage* pImage = IconImage(hIcon);
    if (!pImage || !piconinfo)
    {
        SetLastError(pImage ? ERROR_INVALID_PARAMETER : ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    piconinfo->fIcon = TRUE;
    piconinfo->xHotspot = static_cast<DWORD>(pImage->width() / 2);
    piconinfo->yHotspot = static_cast<DWORD>(pImage->height() / 2);
    piconinfo->hbmColor = BitmapOfImage(*pImage);
    piconinfo->hbmMask = BitmapOfImage(MaskPicture(*pImage));
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH hbrFlickerFreeDraw,
                UINT diFlags)
{
    const QImage* pImage = IconImage(hIcon);
    orvelle::gdi::DeviceContext* pDc = orvelle::gdi::GetDeviceContext(hdc);
    if (!pImage || !pDc)
    {
        SetLastError(pImage ? ERROR_INVALID_HANDLE : ERROR_INVALID_CURSOR_HANDLE);
        return FALSE;
    }
    if (cxWidth == 0)
    {
        cxWidth = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : pImage->width();
    }
    if (cyWidth == 0)
    {
        cyWidth = (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : pImage->height();
    }
    const QRect target(xLeft, yTop, cxWidth, cyWidth);
    if (hbrFlickerFreeDraw)
    {
        RECT rect{xLeft, yTop, xLeft + cxWidth, yTop + cyWidth};
        FillRect(hdc, &rect, hbrFlickerFreeDraw);
    }
    QPainter* pPainter = pDc->Painter();
    if (!pPainter)
    {
        return TRUE;
    }
    QImage picture;
    switch (diFlags & DI_NORMAL)
    {
        case DI_MASK: picture = MaskPicture(*pImage); break;
        case DI_IMAGE: picture = OpaqueCopy(*pImage); break;
        default: picture = *pImage; break;
    }
    pPainter->save();
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    pPainter->setRenderHint(QPainter::SmoothPixmapTransform, picture.size() != target.size());
    pPainter->drawImage(target, picture);
    pPainter->restore();
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
