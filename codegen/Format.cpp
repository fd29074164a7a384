#include "codegen/Format.h"

#include "core/QuorvaneExtensionSettings.h"

namespace
{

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
    return FontSizePixels(nPoints);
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
