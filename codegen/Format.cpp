#include "codegen/Format.h"

#include "core/QuorvaneExtensionSettings.h"

#include <iterator>

namespace
{

// The pixel counts of s_fontSizes, in its order: the sizes at 4/3 pixel per point, rounded, except 7 points.
const char16_t* const s_fontSizePixels[] = {
    u"8",   u"9.3", u"11",  u"12",  u"13",  u"15",  u"16",  u"17",  u"19",  u"20",  u"21",  u"24",
    u"27",  u"29",  u"32",  u"35",  u"37",  u"43",  u"48",  u"53",  u"64",  u"75",  u"85",  u"96",
    u"107", u"117", u"128", u"139", u"149", u"160", u"171", u"181", u"192", u"203", u"213",
};
static_assert(std::size(s_fontSizePixels) == std::size(s_fontSizes), "a pixel count for every offered size");

void AppendHexByte(CTextSink& out, unsigned int nByte)
{
    static const char16_t kDigits[] = u"0123456789ABCDEF";
    out.Append(static_cast<WCHAR>(kDigits[(nByte >> 4) & 0xF]));
    out.Append(static_cast<WCHAR>(kDigits[nByte & 0xF]));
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
    // Each offered size is the upper bound of the sizes that get its pixel count.
    for (std::size_t i = 0; i < std::size(s_fontSizes); ++i)
    {
        if (nPoints <= s_fontSizes[i])
            return s_fontSizePixels[i];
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
