// Windows-shaped handles, geometry and colour values, with their Windows sizes.
#pragma once

#include "platform/base/Types.h"

typedef DWORD COLORREF;

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINT
{
    LONG x;
    LONG y;
};

struct SIZE
{
    LONG cx;
    LONG cy;
};

// Opaque handles: each is a distinct pointer type, as with STRICT on Windows.
#define ORVELLE_DECLARE_HANDLE(name)                                                                         \
    struct name##__                                                                                          \
    {                                                                                                        \
        int unused;                                                                                          \
    };                                                                                                       \
    typedef struct name##__* name
ORVELLE_DECLARE_HANDLE(HINSTANCE);
ORVELLE_DECLARE_HANDLE(HWND);
ORVELLE_DECLARE_HANDLE(HDC);
ORVELLE_DECLARE_HANDLE(HBITMAP);
ORVELLE_DECLARE_HANDLE(HFONT);
ORVELLE_DECLARE_HANDLE(HBRUSH);
ORVELLE_DECLARE_HANDLE(HPEN);
ORVELLE_DECLARE_HANDLE(HICON);
ORVELLE_DECLARE_HANDLE(HRSRC);
typedef HINSTANCE HMODULE;
typedef void* HGDIOBJ;
typedef void* HGLOBAL;

static_assert(sizeof(RECT) == 16 && sizeof(COLORREF) == 4, "Windows sizes");
