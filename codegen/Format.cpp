#include "codegen/Format.h"

namespace
{

struct POINTS_TO_PIXELS
{
    int nMaxPoints;
    const char16_t* pszPixels;
};

// The point sizes the Style page offers at 4/3 pixel per point, rounded, except 7 points.
const POINTS_TO_PIXELS s_fontSizes[] = {
    {6, u"8"},     {7, u"9.3"},   {8, u"11"},    {9, u"12"},    {10, u"13"},   {11, u"15"},   {12, u"16"},
    {13, u"17"},   {14, u"19"},   {15, u"20"},   {16, u"21"},   {18, u"24"},   {20, u"27"},   {22, u"29"},
    {24, u"32"},   {26, u"35"},   {28, u"37"},   {32, u"43"},   {36, u"48"},   {40, u"53"},   {48, u"64"},
    {56, u"75"},   {64, u"85"},   {72, u"96"},   {80, u"107"},  {88, u"117"},  {96, u"128"},  {104, u"139"},
    {112, u"149"}, {120, u"160"}, {128, u"171"}, {136, u"181"}, {144, u"192"}, {152, u"203"}, {160, u"213"},
};

void AppendHexByte(CTextSink& out, unsigned int nByte)
{
    static const char16_t s_digits[] = u"0123456789ABCDEF";
    out.Append(static_cast<WCHAR>(s_digits[(nByte >> 4) & 0xF]));
    out.Append(static_cast<WCHAR>(s_digits[nByte & 0xF]));
}

} // namespace

CString IntToStr(int n)
{
    CTextSink out(12);
    out.AppendInt(n);
    return out.Detach();
}

std::u16string_view PointsToPixelsText(int nPoints)
{
    for (const POINTS_TO_PIXELS& size : s_fontSizes)
    {
        if (nPoints <= size.nMaxPoints)
            return size.pszPixels;
    }
    return u"12";
}

CString PointsToPixels(int nPoints)
{
    return CString(PointsToPixelsText(nPoints));
}

void AppendColorHex(CTextSink& out, COLORREF cr)
{
    out.Append(u'#');
    AppendHexByte(out, GetRValue(cr));
    AppendHexByte(out, GetGValue(cr));
    AppendHexByte(out, GetBValue(cr));
}

CString ColorToHex(COLORREF cr)
{
    CTextSink out(7);
    AppendColorHex(out, cr);
    return out.Detach();
}

void AppendColorRgba(CTextSink& out, COLORREF cr, int nOpacity)
{
    out.Append(u"rgba(");
    out.AppendInt(GetRValue(cr));
    out.Append(u',');
    out.AppendInt(GetGValue(cr));
    out.Append(u',');
    out.AppendInt(GetBValue(cr));
    out.Append(u',');
    // nOpacity / 255 in hundredths, rounded. n * 100 / 255 never lies exactly halfway between two
    // hundredths, so rounding half up here gives what "%0.2f" gives, sign included.
    const long long nMagnitude = nOpacity < 0 ? -static_cast<long long>(nOpacity) : nOpacity;
    const long long nHundredths = (nMagnitude * 200 + 255) / 510;
    if (nOpacity < 0)
        out.Append(u'-');
    out.AppendInt(static_cast<int>(nHundredths / 100));
    out.Append(u'.');
    out.Append(static_cast<WCHAR>(u'0' + nHundredths % 100 / 10));
    out.Append(static_cast<WCHAR>(u'0' + nHundredths % 10));
    out.Append(u')');
}

CString ColorToRgba(COLORREF cr, int nOpacity)
{
    CTextSink out(32);
    AppendColorRgba(out, cr, nOpacity);
    return out.Detach();
}

std::u16string_view RecordField(std::u16string_view text, int nIndex, WCHAR chSeparator)
{
    if (nIndex < 0)
        return {};
    std::size_t nStart = 0;
    for (int i = 0; i < nIndex; ++i)
    {
        const std::size_t nSeparator = text.find(chSeparator, nStart);
        if (nSeparator == std::u16string_view::npos)
            return {};
        nStart = nSeparator + 1;
    }
    const std::size_t nEnd = text.find(chSeparator, nStart);
    return text.substr(nStart, nEnd == std::u16string_view::npos ? std::u16string_view::npos : nEnd - nStart);
}

CString GetRecordField(const CString& strText, int nIndex, WCHAR chSeparator)
{
    return CString(RecordField(strText.GetView(), nIndex, chSeparator));
}
