// GDI objects. Bitmaps hold 32-bit pixels (0x00RRGGBB, blue in the lowest byte in memory, rows top-down), as
// a 32-bit device bitmap does on Windows. Every object lives in one table with a kind; device contexts, pens,
// brushes and fonts join it later.
#pragma once

#include "platform/win/WinError.h"
#include "platform/win/WinTypes.h"

struct BITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

#pragma pack(push, 2)
struct BITMAPFILEHEADER
{
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: rows stored bottom-up
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

static_assert(sizeof(BITMAPINFOHEADER) == 40 && sizeof(BITMAPFILEHEADER) == 14, "Windows layout");

#define BI_RGB 0L

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// A bitmap from a bitmap resource (a DIB of 24 or 32 bits per pixel, without compression), converted to
// 32-bit pixels. The caller owns it and deletes it with DeleteObject. nullptr: ERROR_RESOURCE_* (no such
// bitmap) or ERROR_INVALID_DATA (a DIB this layer does not read).
ORVELLE_EXPORT HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
// Only 32 bits per pixel and one plane; lpBits (may be nullptr: all black) holds the rows top-down.
ORVELLE_EXPORT HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                                    const void* lpBits);
ORVELLE_EXPORT int GetObjectW(HGDIOBJ h, int c, LPVOID pv);
ORVELLE_EXPORT DWORD GetObjectType(HGDIOBJ h);
// The pixels of a bitmap as its rows top-down, 4 bytes a pixel; returns the bytes copied.
ORVELLE_EXPORT LONG GetBitmapBits(HBITMAP hbit, LONG cb, LPVOID lpvBits);
ORVELLE_EXPORT LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void* pvBits);
ORVELLE_EXPORT BOOL DeleteObject(HGDIOBJ ho);

// How many GDI objects exist now, so that tests can check that nothing leaks.
ORVELLE_EXPORT size_t OrvelleGetLiveGdiObjectCount();
