#include "platform/win/Gdi.h"

#include "platform/win/GdiObjectTable.h"
#include "platform/win/Resource.h"

#include <algorithm>
#include <cstring>
#include <new>

using orvelle::win::CGdiBitmap;
using orvelle::win::CGdiObjectTable;

namespace
{
// Larger bitmaps are refused rather than risking an allocation of many gigabytes from a bad size.
const LONG kMaxSide = 32768;
const size_t kMaxPixels = size_t(1) << 28;

std::unique_ptr<CGdiBitmap> NewBitmap(LONG nWidth, LONG nHeight)
{
    if (nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSide || nHeight > kMaxSide ||
        static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight) > kMaxPixels)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try
    {
        return std::make_unique<CGdiBitmap>(nWidth, nHeight);
    }
    catch (const std::bad_alloc&)
    {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

HBITMAP AddBitmap(std::unique_ptr<CGdiBitmap> pBitmap)
{
    return static_cast<HBITMAP>(CGdiObjectTable::Instance().Add(std::move(pBitmap)));
}

// A DIB as a bitmap resource stores it: the header, then the rows (bottom-up unless the height is negative),
// each padded to 32 bits.
std::unique_ptr<CGdiBitmap> BitmapFromDib(const BYTE* pData, DWORD cbData)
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
            pOut[x] =
                static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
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
        std::memcpy(pBitmap->m_pixels.data(), lpBits, pBitmap->m_pixels.size() * sizeof(DWORD));
    }
    return AddBitmap(std::move(pBitmap));
}

int GetObjectW(HGDIOBJ h, int c, LPVOID pv)
{
    CGdiBitmap* pBitmap = orvelle::win::GetBitmapObject(static_cast<HBITMAP>(h));
    if (!pBitmap)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!pv)
    {
        return sizeof(BITMAP);
    }
    if (c < static_cast<int>(sizeof(BITMAP)))
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = pBitmap->m_nWidth;
    bm.bmHeight = pBitmap->m_nHeight;
    bm.bmWidthBytes = pBitmap->m_nWidth * 4;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 32;
    bm.bmBits = nullptr;
    std::memcpy(pv, &bm, sizeof(bm));
    return sizeof(BITMAP);
}

DWORD GetObjectType(HGDIOBJ h)
{
    orvelle::win::CGdiObject* pObject = CGdiObjectTable::Instance().Get(h);
    if (!pObject)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return pObject->Kind();
}

LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits)
{
    CGdiBitmap* pBitmap = orvelle::win::GetBitmapObject(hbit);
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
    std::memcpy(lpvBits, pBitmap->m_pixels.data(), nBytes);
    return static_cast<LONG>(nBytes);
}

LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits)
{
    CGdiBitmap* pBitmap = orvelle::win::GetBitmapObject(hbm);
    if (!pBitmap || !pvBits)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t nBytes = std::min(pBitmap->m_pixels.size() * sizeof(DWORD), static_cast<size_t>(cb));
    std::memcpy(pBitmap->m_pixels.data(), pvBits, nBytes);
    return static_cast<LONG>(nBytes);
}

BOOL DeleteObject(HGDIOBJ ho)
{
    if (!CGdiObjectTable::Instance().Delete(ho))
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

size_t OrvelleGetLiveGdiObjectCount()
{
    return CGdiObjectTable::Instance().LiveCount();
}
