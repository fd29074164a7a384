#include "platform/afx/Font.h"

#include "platform/afx/DC.h"

#include <cstdlib>

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    return Attach(::CreateFontIndirectW(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
                                nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT logFont{};
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    for (int i = 0; lpszFaceName && lpszFaceName[i] && i < LF_FACESIZE - 1; ++i)
    {
        logFont.lfFaceName[i] = lpszFaceName[i];
    }
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    // Tenths of a point become a character height in logical units of the device.
    HDC hDC = pDC ? pDC->GetSafeHdc() : nullptr;
    HDC hScreen = hDC ? nullptr : ::CreateCompatibleDC(nullptr);
    HDC hMeasure = hDC ? hDC : hScreen;
    POINT pt{0, ::MulDiv(::GetDeviceCaps(hMeasure, LOGPIXELSY), lpLogFont->lfHeight, 720)};
    POINT ptOrigin{0, 0};
    ::DPtoLP(hMeasure, &pt, 1);
    ::DPtoLP(hMeasure, &ptOrigin, 1);
    if (hScreen)
    {
        ::DeleteDC(hScreen);
    }
    LOGFONT logFont = *lpLogFont;
    logFont.lfHeight = -std::abs(pt.y - ptOrigin.y);
    return CreateFontIndirect(&logFont);
}
