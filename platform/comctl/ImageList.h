// Image lists: a row of images of one size, each with its transparency, drawn by index. The images keep 32
// bits with their alpha whatever colour depth is asked for; ILC_MASK makes the background transparent when
// drawn (ILD_TRANSPARENT, or ILD_NORMAL with the background colour CLR_NONE, the default).
#pragma once

#include "platform/gdi/GdiTypes.h"

struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x00000001
#define ILC_COLOR 0x00000000
#define ILC_COLORDDB 0x000000FE
#define ILC_COLOR4 0x00000004
#define ILC_COLOR8 0x00000008
#define ILC_COLOR16 0x00000010
#define ILC_COLOR24 0x00000018
#define ILC_COLOR32 0x00000020

#define ILD_NORMAL 0x00000000
#define ILD_TRANSPARENT 0x00000001
#define ILD_BLEND25 0x00000002
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x00000004
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_MASK 0x00000010
#define ILD_IMAGE 0x00000020

// cInitial and cGrow only reserve room, as on Windows; the list grows as images are added. nullptr for a size
// below 1.
ORVELLE_EXPORT HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
ORVELLE_EXPORT BOOL ImageList_Destroy(HIMAGELIST himl);
ORVELLE_EXPORT int ImageList_GetImageCount(HIMAGELIST himl);
ORVELLE_EXPORT BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// Replaces image i, or with i = -1 appends; the icon is scaled to the list's size. Returns the image's index,
// -1 on failure. The icon stays the caller's.
ORVELLE_EXPORT int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
// A bitmap as wide as one or more images: each image's part of it is added; where hbmMask (black: opaque,
// white: transparent) is given, it sets the transparency. Returns the index of the first image added, -1 on
// failure.
ORVELLE_EXPORT int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
// i = -1 removes every image.
ORVELLE_EXPORT BOOL ImageList_Remove(HIMAGELIST himl, int i);
ORVELLE_EXPORT COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
ORVELLE_EXPORT COLORREF ImageList_GetBkColor(HIMAGELIST himl);
// ILD_SELECTED (ILD_BLEND50) blends the image half with the highlight colour, ILD_FOCUS (ILD_BLEND25) a quarter.
ORVELLE_EXPORT BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
// A new icon of image i (the caller destroys it), nullptr for a bad index.
ORVELLE_EXPORT HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags);
