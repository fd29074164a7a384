// The font list: the installed typefaces as GDI enumerates them, and fonts a program adds from its own files.
//
// The typefaces are the families of the font database (fontconfig underneath). Scalable outline fonts
// (TrueType, and OpenType with TrueType or CFF outlines) report TRUETYPE_FONTTYPE; bitmap fonts (PCF, BDF
// and any other face that only comes in fixed sizes) RASTER_FONTTYPE; other scalable fonts (Type 1) report
// 0 with NTM_TYPE1. There are no device fonts (the devices are the screen and bitmaps), and no vertical
// "@" variants of East Asian faces: the font database has none. A face is a symbol font (SYMBOL_CHARSET)
// when its character map is a Windows symbol map or when it covers the symbol writing system and no other;
// otherwise its character sets are those its OS/2 code page bits declare (ANSI_CHARSET for Western), or,
// for a face without them, those of the scripts it covers.
//
// What is reported for a face is what creating that font would give: the LOGFONTW has lfHeight the cell
// height and lfWidth the average character width of the font at the default size (lfHeight 0), lfWeight
// and lfItalic (255) as the face has them, and the TEXTMETRICW is the one GetTextMetricsW gives for it. The
// callback gets an ENUMLOGFONTEXW and a NEWTEXTMETRICEXW for every font, whichever function enumerates.
#pragma once

#include "platform/gdi/GdiTypes.h"

#define LF_FULLFACESIZE 64

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// ntmFlags.
#define NTM_ITALIC 0x00000001
#define NTM_BOLD 0x00000020
#define NTM_REGULAR 0x00000040
#define NTM_NONNEGATIVE_AC 0x00010000
#define NTM_PS_OPENTYPE 0x00020000
#define NTM_TT_OPENTYPE 0x00040000
#define NTM_MULTIPLEMASTER 0x00080000
#define NTM_TYPE1 0x00100000
#define NTM_DSIG 0x00200000

// The character sets besides ANSI_CHARSET, DEFAULT_CHARSET, SYMBOL_CHARSET and OEM_CHARSET.
#ifndef SHIFTJIS_CHARSET
#define MAC_CHARSET 77
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define HANGEUL_CHARSET 129
#define JOHAB_CHARSET 130
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#endif

// AddFontResourceExW.
#define FR_PRIVATE 0x10
#define FR_NOT_ENUM 0x20

struct ENUMLOGFONTW
{
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
};
typedef ENUMLOGFONTW* LPENUMLOGFONTW;

struct ENUMLOGFONTEXW
{
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
    WCHAR elfScript[LF_FACESIZE];
};
typedef ENUMLOGFONTEXW* LPENUMLOGFONTEXW;

// TEXTMETRICW followed by the TrueType design sizes (font units) and flags.
struct NEWTEXTMETRICW
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
typedef NEWTEXTMETRICW* LPNEWTEXTMETRICW;

// The Unicode ranges (fsUsb) and code pages (fsCsb) of the OS/2 table.
struct FONTSIGNATURE
{
    DWORD fsUsb[4];
    DWORD fsCsb[2];
};

struct NEWTEXTMETRICEXW
{
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
};

static_assert(sizeof(ENUMLOGFONTW) == 284 && sizeof(ENUMLOGFONTEXW) == 348 && sizeof(NEWTEXTMETRICW) == 76 &&
                  sizeof(NEWTEXTMETRICEXW) == 100,
              "Windows layout");

// Nonzero continues the enumeration; 0 stops it, and the enumerating function returns it.
typedef int(CALLBACK* FONTENUMPROCW)(const LOGFONTW* lplf, const TEXTMETRICW* lptm, DWORD dwType,
                                     LPARAM lpData);

// lpLogfont nullptr or empty: one font of every typeface (its regular style, in its first character set);
// otherwise every style of that face (matched ignoring case). Returns the callback's last result, or 1 when
// nothing was reported.
ORVELLE_EXPORT int EnumFontsW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);
ORVELLE_EXPORT int EnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam);
// lfCharSet DEFAULT_CHARSET: every character set of a face, one report each (elfScript names it), otherwise
// only faces with that character set; lfFaceName empty: the regular style of every face, otherwise every
// style of that face. lfPitchAndFamily and dwFlags must be 0.
ORVELLE_EXPORT int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam,
                                       DWORD dwFlags);

// Adds the fonts of a file (any format the font engine reads: TrueType, OpenType, PCF, BDF, Type 1) for this
// process, FR_PRIVATE or not; with FR_NOT_ENUM they can be used but are not enumerated. Returns the number of
// fonts added (0: ERROR_FILE_NOT_FOUND or ERROR_INVALID_DATA). The same file added again counts once more and
// must be removed as often.
ORVELLE_EXPORT int AddFontResourceExW(LPCWSTR name, DWORD fl, void* res);
ORVELLE_EXPORT int AddFontResourceW(LPCWSTR name);
ORVELLE_EXPORT BOOL RemoveFontResourceExW(LPCWSTR name, DWORD fl, void* pdv);
ORVELLE_EXPORT BOOL RemoveFontResourceW(LPCWSTR name);
