// Bitmaps: from resources, created blank or from pixels, and their pixels read and written.
#include "platform/gdi/Gdi.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/win/Resource.h"

#include <algorithm>
#include <cstring>
#include <new>

using orvelle::gdi::BitmapObject;
using orvelle::gdi::GdiObjectTable;

namespace
{
// Larger bitmaps are refused rather than risking an allocation of many gigabytes from a bad size.
const LONG kMaxSide = 32768;
const size_t kMaxPixels = size_t(1) << 28;
// Pixels are kept with an opaque high byte, as Qt's RGB32 format needs; it reads back as 0.
const DWORD kOpaque = 0xFF000000u;

void CopyIn(DWORD* pDst, const void* pSrc, size_t nBytes)
{
    std::memcpy(pDst, pSrc, nBytes);
    for (size_t i = 0; i < nBytes / sizeof(DWORD); ++i)
    {
        pDst[i] |= kOpaque;
    }
    if (nBytes % sizeof(DWORD) != 0)
    {
        pDst[nBytes / sizeof(DWORD)] |= kOpaque;
    }
}

std::unique_ptr<BitmapObject> NewBitmap(LONG nWidth, LONG nHeight)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSide || nHeight > kMaxSide ||
        static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) > kMaxPixels)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try
    {
        return std::make_unique<BitmapObject>(nWidth, nHeight);
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HBITMAP AddBitmap(std::unique_ptr<BitmapObject> pBitmap)
{
    return static_cast<HBITMAP>(GdiObjectTable::Instance().Add(std::move(pBitmap)));
}

// A DIB as a bitmap resource stores it: the header, then the rows (bottom-up unless the height is negative),
// each padded to 32 bits.
std::unique_ptr<BitmapObject> BitmapFromDib(const BYTE* pData, DWORD cbData)
{
    BITMAPINFOHEADER header{};
    if (cbData < sizeof(header))
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::memcpy(&header, pData, sizeof(header));
    const bool bBottomUp = header.biHeight > 0;
    const int64_t nRows = bBottomUp ? int64_t(header.biHeight) : -int64_t(header.biHeight);
    if (header.biSize < sizeof(header) || header.biSize > cbData || header.biPlanes != 1 ||
        header.biCompression != BI_RGB || (header.biBitCount != 24 && header.biBitCount != 32) ||
        header.biWidth <= 0 || header.biWidth > kMaxSide || nRows <= 0 || nRows > kMaxSide)
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    const LONG nHeight = static_cast<LONG>(nRows);
    const size_t nBytesPerPixel = header.biBitCount / 8;
    const size_t nStride = (static_cast<size_t>(header.biWidth) * nBytesPerPixel + 3) & ~size_t(3);
    const size_t nOffset = header.biSize + header.biClrUsed * sizeof(RGBQUAD);
    if (header.biClrUsed > 256 || nOffset > cbData ||
        nStride * static_cast<size_t>(nHeight) > cbData - nOffset)
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto pBitmap = NewBitmap(header.biWidth, nHeight);
    if (!pBitmap)
    {
        return nullptr;
    }
    for (LONG y = 0; y < nHeight; ++y)
    {
        const BYTE* pRow = pData + nOffset + nStride * static_cast<size_t>(bBottomUp ? nHeight - 1 - y : y);
        DWORD* pOut = &pBitmap->m_pixels[static_cast<size_t>(y) * static_cast<size_t>(header.biWidth)];
        for (LONG x = 0; x < header.biWidth; ++x)
        {
            const BYTE* p = pRow + static_cast<size_t>(x) * nBytesPerPixel;
            pOut[x] = kOpaque | static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
                      (static_cast<DWORD>(p[2]) << 16);
        }
    }
    return pBitmap;
}
} // namespace

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName)
{
    if (!hInstance)
    {
        // The system's own bitmaps (OBM_*) are not provided.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HRSRC hResource = FindResourceW(hInstance, lpBitmapName, RT_BITMAP);
    if (!hResource)
    {
        return nullptr;
    }
    const auto* pData = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, hResource)));
    auto pBitmap = BitmapFromDib(pData, SizeofResource(hInstance, hResource));
    return pBitmap ? AddBitmap(std::move(pBitmap)) : nullptr;
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    if (nPlanes != 1 || nBitCount != 32)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto pBitmap = NewBitmap(nWidth, nHeight);
    if (!pBitmap)
    {
        return nullptr;
    }
    if (lpBits)
    {
        CopyIn(pBitmap->m_pixels.data(), lpBits, pBitmap->m_pixels.size() * sizeof(DWORD));
    }
    return AddBitmap(std::move(pBitmap));
}

HBITMAP CreateCompatibleBitmap(HDC, int cx, int cy)
{
    auto pBitmap = NewBitmap(cx, cy);
    return pBitmap ? AddBitmap(std::move(pBitmap)) : nullptr;
}

LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits)
{
    BitmapObject* pBitmap = orvelle::gdi::GetBitmapObject(hbit);
    if (!pBitmap || cb < 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t nBytes = pBitmap->m_pixels.size() * sizeof(DWORD);
    if (!lpvBits)
    {
        return static_cast<LONG>(nBytes);
    }
    nBytes = std::min(nBytes, static_cast<size_t>(cb));
    auto* pOut = static_cast<BYTE*>(lpvBits);
    for (size_t i = 0; i < nBytes; i += sizeof(DWORD))
    {
        const DWORD dwPixel = pBitmap->m_pixels[i / sizeof(DWORD)] & ~kOpaque;
        std::memcpy(pOut + i, &dwPixel, std::min(sizeof(DWORD), nBytes - i));
    }
    return static_cast<LONG>(nBytes);
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits)
{
    BitmapObject* pBitmap = orvelle::gdi::GetBitmapObject(hbm);
    if (!pBitmap || !pvBits)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t nBytes = std::min(pBitmap->m_pixels.size() * sizeof(DWORD), static_cast<size_t>(cb));
    CopyIn(pBitmap->m_pixels.data(), pvBits, nBytes);
    return static_cast<LONG>(nBytes);
}
