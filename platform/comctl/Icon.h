// Icons: icon groups found among a module's resources (RT_GROUP_ICON naming the images of each size, each
// image an RT_ICON), icons made from bitmaps, and their drawing. An HICON is a checked handle: a destroyed or
// made-up handle is refused, never followed. Icons keep 32 bits a pixel with their alpha.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Resource.h"

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_CREATEDIBSECTION 0x00002000
#define LR_SHARED 0x00008000

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_ERROR MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_WARNING MAKEINTRESOURCEW(32515)
#define IDI_INFORMATION MAKEINTRESOURCEW(32516)
#define IDI_HAND IDI_ERROR
#define IDI_EXCLAMATION IDI_WARNING
#define IDI_ASTERISK IDI_INFORMATION

struct ICONINFO
{
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};
typedef ICONINFO* PICONINFO;

// The layout of an icon group resource (RT_GROUP_ICON): a directory and one entry per image, packed to two
// bytes as in the resource.
#pragma pack(push, 2)
struct GRPICONDIRENTRY
{
    BYTE bWidth; // 0 stands for 256
    BYTE bHeight;
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    WORD nId; // the RT_ICON resource with the image
};
struct GRPICONDIR
{
    WORD idReserved;
    WORD idType; // 1 for icons
    WORD idCount;
    GRPICONDIRENTRY idEntries[1];
};
#pragma pack(pop)

// IMAGE_ICON from an icon group of hInst (nullptr: the program): the image of exactly cx x cy when the group
// has one, else the nearest larger one scaled down, else the largest scaled up. cx or cy 0 takes the system's
// icon size with LR_DEFAULTSIZE, else the chosen image's own size. Images are PNG files, or 32-bit DIBs
// with their mask as in .ico files. LR_SHARED gives the same icon for the same request, never destroyed.
// IMAGE_BITMAP goes to LoadBitmapW. Fails with ERROR_RESOURCE_* (no such group or image) or ERROR_INVALID_DATA.
ORVELLE_EXPORT HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
// An icon group at the system's icon size (SM_CXICON), shared; with hInstance nullptr and an IDI_ name, the
// style's standard icon.
ORVELLE_EXPORT HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
ORVELLE_EXPORT BOOL DestroyIcon(HICON hIcon);
ORVELLE_EXPORT HICON CopyIcon(HICON hIcon);
// From a colour bitmap and a mask (black: opaque, white: transparent); without a colour bitmap the mask is
// used as the picture. The bitmaps stay the caller's.
ORVELLE_EXPORT HICON CreateIconIndirect(PICONINFO piconinfo);
// New bitmaps the caller deletes: the colour picture and the mask (black where the icon is opaque).
ORVELLE_EXPORT BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
// Draws the icon, blended by its alpha, at cx x cy (0: its own size, or with DI_DEFAULTSIZE the system's).
// DI_MASK alone draws the mask, DI_IMAGE alone the picture over an opaque background.
ORVELLE_EXPORT BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth,
                               UINT istepIfAniCur, HBRUSH hbrFlickerFreeDraw, UINT diFlags);
ORVELLE_EXPORT BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);

#define LoadImage LoadImageW
#define LoadIcon LoadIconW
