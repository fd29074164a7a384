// Windows-shaped handles, geometry and colour values, with their Windows sizes.
#pragma once

#include "platform/base/Types.h"

typedef DWORD COLORREF;

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

// The words and bytes of a value, and values made of them.
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define MAKEWORD(a, b)                                                                                       \
    ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
#define MAKELONG(a, b)                                                                                       \
    ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))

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
ORVELLE_DECLARE_HANDLE(HKEY);
ORVELLE_DECLARE_HANDLE(HMENU);
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;
typedef void* HANDLE;
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef HKEY* PHKEY;
typedef DWORD* LPDWORD;
typedef LONG LSTATUS;
// Windows declares INT_PTR (*)(); a function type without parameters or result is what compilers accept as a
// cast to any other function pointer without a warning, and callers always cast it.
typedef void (*FARPROC)();

// Calling conventions have no meaning on this platform; they are kept so that declarations read as usual.
#define WINAPI
#define CALLBACK
#define APIENTRY

#define MAX_PATH 260

static_assert(sizeof(RECT) == 16 && sizeof(COLORREF) == 4, "Windows sizes");
