// Fonts: creating logical fonts, mapping Windows face names to installed families, and realizing a logical
// font as a Qt font with the text metrics Windows would give it.
#include "platform/gdi/FontsQt.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/StockObjects.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace orvelle::gdi
{
namespace
{
// The families that stand in for the Windows ones, first choice first: Liberation's are metric twins of
// Arial, Times New Roman and Courier New; DejaVu's are there when Liberation is not.
const char* const kSansFamilies[] = {"Liberation Sans", "DejaVu Sans"};
const char* const kSerifFamilies[] = {"Liberation Serif", "DejaVu Serif"};
const char* const kMonoFamilies[] = {"Liberation Mono", "DejaVu Sans Mono"};

enum class Kind
{
    None,
    Sans,
    DialogSans, // the sans stand-in, drawn condensed (see CondensedStretch)
    Serif,
    Mono,
    SansNarrow,
};

// Windows faces (lower case) and the kind of family that stands in for them.
const std::pair<const char*, Kind> kSubstitutes[] = {
    {"ms shell dlg", Kind::DialogSans},
    {"ms shell dlg 2", Kind::DialogSans},
    {"ms sans serif", Kind::DialogSans},
    {"microsoft sans serif", Kind::DialogSans},
    {"tahoma", Kind::Sans},
    {"segoe ui", Kind::Sans},
    {"arial", Kind::Sans},
    {"helvetica", Kind::Sans},
    {"system", Kind::Sans},
    {"arial narrow", Kind::SansNarrow},
    {"times new roman", Kind::Serif},
    {"times", Kind::Serif},
    {"ms serif", Kind::Serif},
    {"courier new", Kind::Mono},
    {"courier", Kind::Mono},
    {"fixedsys", Kind::Mono},
    {"terminal", Kind::Mono},
    {"lucida console", Kind::Mono},
};

QString FirstInstalled(Kind kind)
{
    if (kind == Kind::SansNarrow && QFontDatabase::hasFamily(QStringLiteral("Liberation Sans Narrow")))
    {
        return QStringLiteral("Liberation Sans Narrow");
    }
    const char* const* pBegin = kSansFamilies;
    size_t nCount = std::size(kSansFamilies);
    if (kind == Kind::Serif)
    {
        pBegin = kSerifFamilies;
        nCount = std::size(kSerifFamilies);
    }
    else if (kind == Kind::Mono)
    {
        pBegin = kMonoFamilies;
        nCount = std::size(kMonoFamilies);
    }
    for (size_t i = 0; i < nCount; ++i)
    {
        if (QFontDatabase::hasFamily(QString::fromLatin1(pBegin[i])))
        {
            return QString::fromLatin1(pBegin[i]);
        }
    }
    return QString::fromLatin1(pBegin[0]);
}

struct FamilyChoice
{
    QString strFamily;      // what Qt is asked for
    std::u16string strFace; // what GetTextFaceW answers
    bool bCondensed = false;
};

std::u16string FaceOf(const LOGFONTW& lf)
{
    size_t nLength = 0;
    while (nLength < LF_FACESIZE && lf.lfFaceName[nLength] != 0)
    {
        ++nLength;
    }
    return std::u16string(lf.lfFaceName, nLength);
}

// A face Windows has is replaced by its stand-in and keeps its own name; an installed family is used as it
// is; any other face gets the stand-in of its pitch and family, and that stand-in's name (as Windows answers
// with the font it chose).
FamilyChoice ChooseFamily(const std::u16string& strFace, BYTE nPitchAndFamily)
{
    const QString strQtFace = QString::fromUtf16(strFace.data(), static_cast<qsizetype>(strFace.size()));
    const std::string strLower = strQtFace.toLower().toStdString();
    for (const auto& [pszFace, kind] : kSubstitutes)
    {
        if (strLower == pszFace)
        {
            return {FirstInstalled(kind), strFace, kind == Kind::DialogSans};
        }
    }
    if (!strFace.empty() && QFontDatabase::hasFamily(strQtFace))
    {
        return {strQtFace, strFace};
    }
    Kind kind = Kind::Sans;
    if ((nPitchAndFamily & 0x03) == FIXED_PITCH || (nPitchAndFamily & 0xF0) == FF_MODERN)
    {
        kind = Kind::Mono;
    }
    else if ((nPitchAndFamily & 0xF0) == FF_ROMAN)
    {
        kind = Kind::Serif;
    }
    const QString strFamily = FirstInstalled(kind);
    return {strFamily, strFamily.toStdU16String()};
}

// What Windows reads from a TrueType font's OS/2, hhea and post tables, in font units.
struct FaceMetrics
{
    int nUnitsPerEm = 2048;
    int nAscent = 0;  // usWinAscent
    int nDescent = 0; // usWinDescent
    int nHheaAscender = 0;
    int nHheaDescender = 0;
    int nHheaLineGap = 0;
    int nAvgCharWidth = 0;
    int nMaxAdvance = 0;
    int nWeightClass = FW_NORMAL;
    BYTE nPanoseFamily = 0;
    BYTE nPanoseSerif = 0;
    BYTE nPanoseProportion = 0;
    bool bFixedPitch = false;
    bool bTrueType = false;
    int nFirstChar = 0x20;
    int nLastChar = 0xFFFC;
    // What the font list reports besides the metrics.
    FaceSignature signature;
};

int BigEndian16(const QByteArray& table, int nOffset, bool bSigned)
{
    if (table.size() < nOffset + 2)
    {
        return 0;
    }
    const int nValue = (static_cast<uint8_t>(table[nOffset]) << 8) | static_cast<uint8_t>(table[nOffset + 1]);
    return bSigned ? static_cast<int16_t>(nValue) : nValue;
}

DWORD BigEndian32(const QByteArray& table, int nOffset)
{
    return (static_cast<DWORD>(BigEndian16(table, nOffset, false)) << 16) |
           static_cast<DWORD>(BigEndian16(table, nOffset + 2, false));
}

// A subtable for platform 3 (Windows), encoding 0: the font maps its glyphs as symbols, not as Unicode text.
bool HasSymbolCmap(const QByteArray& cmap)
{
    const int nTables = BigEndian16(cmap, 2, false);
    for (int i = 0; i < nTables; ++i)
    {
        if (BigEndian16(cmap, 4 + 8 * i, false) == 3 && BigEndian16(cmap, 6 + 8 * i, false) == 0)
        {
            return true;
        }
    }
    return false;
}

FaceMetrics ReadFaceMetrics(const QFont& font)
{
    FaceMetrics metrics;
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    const QByteArray hhea = raw.isValid() ? raw.fontTable("hhea") : QByteArray();
    if (os2.size() >= 78 && hhea.size() >= 12 && raw.unitsPerEm() > 0)
    {
        metrics.bTrueType = true;
        metrics.nUnitsPerEm = static_cast<int>(raw.unitsPerEm());
        metrics.nAvgCharWidth = BigEndian16(os2, 2, true);
        metrics.nWeightClass = BigEndian16(os2, 4, false);
        metrics.nPanoseFamily = static_cast<BYTE>(os2[32]);
        metrics.nPanoseSerif = static_cast<BYTE>(os2[33]);
        metrics.nPanoseProportion = static_cast<BYTE>(os2[35]);
        metrics.nFirstChar = BigEndian16(os2, 64, false);
        metrics.nLastChar = BigEndian16(os2, 66, false);
        metrics.nAscent = BigEndian16(os2, 74, false);
        metrics.nDescent = BigEndian16(os2, 76, false);
        metrics.nHheaAscender = BigEndian16(hhea, 4, true);
        metrics.nHheaDescender = BigEndian16(hhea, 6, true);
        metrics.nHheaLineGap = BigEndian16(hhea, 8, true);
        metrics.nMaxAdvance = BigEndian16(hhea, 10, false);
        if (metrics.nAscent + metrics.nDescent == 0)
        {
            // Without Windows' values, the typographic ones.
            metrics.nAscent = BigEndian16(os2, 68, true);
            metrics.nDescent = -BigEndian16(os2, 70, true);
        }
        for (int i = 0; i < 4; ++i)
        {
            metrics.signature.dwUnicodeRanges[i] = BigEndian32(os2, 42 + 4 * i);
        }
        if (BigEndian16(os2, 0, false) >= 1 && os2.size() >= 86)
        {
            metrics.signature.bHasCodePages = true;
            metrics.signature.dwCodePages[0] = BigEndian32(os2, 78);
            metrics.signature.dwCodePages[1] = BigEndian32(os2, 82);
        }
        metrics.signature.bSymbolCmap = HasSymbolCmap(raw.fontTable("cmap"));
        metrics.signature.bPostScriptOutlines =
            !raw.fontTable("CFF ").isEmpty() || !raw.fontTable("CFF2").isEmpty();
        const QByteArray post = raw.fontTable("post");
        metrics.bFixedPitch = post.size() >= 16 && (post[12] || post[13] || post[14] || post[15]);
        if (metrics.nPanoseProportion == 9)
        {
            metrics.bFixedPitch = true;
        }
    }
    if (metrics.nAscent + metrics.nDescent <= 0)
    {
        // A font without those tables: its metrics as Qt reads them at the size of its em square.
        QFont big(font);
        big.setPixelSize(metrics.nUnitsPerEm);
        const QFontMetricsF fm(big);
        metrics.nAscent = static_cast<int>(std::lround(fm.ascent()));
        metrics.nDescent = static_cast<int>(std::lround(fm.descent()));
        metrics.nHheaAscender = metrics.nAscent;
        metrics.nHheaDescender = -metrics.nDescent;
        metrics.nHheaLineGap = static_cast<int>(std::lround(fm.leading()));
        metrics.nAvgCharWidth = static_cast<int>(std::lround(fm.averageCharWidth()));
        metrics.nMaxAdvance = static_cast<int>(std::lround(fm.maxWidth()));
        metrics.bFixedPitch = QFontInfo(big).fixedPitch();
    }
    metrics.signature.bSfnt = metrics.bTrueType;
    if (metrics.nAvgCharWidth <= 0)
    {
        QFont big(font);
        big.setPixelSize(metrics.nUnitsPerEm);
        metrics.nAvgCharWidth =
            static_cast<int>(std::lround(QFontMetricsF(big).horizontalAdvance(QLatin1Char('x'))));
    }
    metrics.signature.nUnitsPerEm = metrics.nUnitsPerEm;
    metrics.signature.nCellHeight = metrics.nAscent + metrics.nDescent;
    metrics.signature.nAvgCharWidth = metrics.nAvgCharWidth;
    return metrics;
}

std::mutex s_cacheMutex;

const FaceMetrics& FaceMetricsOf(const QFont& font)
{
    static auto* s_pCache = new std::map<QString, FaceMetrics>;
    const QString strKey = font.family() + QLatin1Char('|') + QString::number(font.weight()) +
                           QLatin1Char('|') + QString::number(font.italic() ? 1 : 0) + QLatin1Char('|') +
                           QString::number(font.stretch());
    std::lock_guard lock(s_cacheMutex);
    auto it = s_pCache->find(strKey);
    if (it == s_pCache->end())
    {
        it = s_pCache->emplace(strKey, ReadFaceMetrics(font)).first;
    }
    return it->second;
}

int RoundHalfUp(double dValue)
{
    return static_cast<int>(std::floor(dValue + 0.5));
}

BYTE FamilyBits(const FaceMetrics& metrics)
{
    // Windows' reading of the PANOSE classification.
    switch (metrics.nPanoseFamily)
    {
        case 3: return FF_SCRIPT;
        case 4: return FF_DECORATIVE;
        default: break;
    }
    if (metrics.bFixedPitch)
    {
        return FF_MODERN;
    }
    switch (metrics.nPanoseSerif)
    {
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10: return FF_ROMAN;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15: return FF_SWISS;
        default: return FF_DONTCARE;
    }
}

// The TEXTMETRICW of a face at a scale (pixels per font unit), with em pixels its em height in pixels;
// widths are also multiplied by the width factor of a font drawn condensed.
TEXTMETRICW TextMetricsOf(const FaceMetrics& face, double dScale, int nEmPixels, const LOGFONTW& lf,
                          double dWidthFactor = 1.0)
{
    TEXTMETRICW tm{};
    tm.tmAscent = RoundHalfUp(face.nAscent * dScale);
    tm.tmDescent = RoundHalfUp(face.nDescent * dScale);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max(0, tm.tmHeight - nEmPixels);
    // The line gap beyond what usWinAscent and usWinDescent already cover, as the OpenType specification
    // defines Windows' external leading.
    const int nExternal =
        face.nHheaLineGap - ((face.nAscent + face.nDescent) - (face.nHheaAscender - face.nHheaDescender));
    tm.tmExternalLeading = std::max(0, RoundHalfUp(nExternal * dScale));
    tm.tmAveCharWidth =
        lf.lfWidth > 0 ? lf.lfWidth : std::max(1, RoundHalfUp(face.nAvgCharWidth * dScale * dWidthFactor));
    tm.tmMaxCharWidth = std::max(1, RoundHalfUp(face.nMaxAdvance * dScale * dWidthFactor));
    tm.tmWeight = face.nWeightClass;
    if (lf.lfWeight >= FW_SEMIBOLD && face.nWeightClass < FW_SEMIBOLD)
    {
        tm.tmWeight = FW_BOLD; // drawn emboldened
    }
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = ScreenLogicalDpiX();
    tm.tmDigitizedAspectY = ScreenLogicalDpi();
    const int nFirst = face.nFirstChar;
    const int nBreak = nFirst <= 1 ? nFirst + 2 : (nFirst > 0xFF ? 0x20 : nFirst);
    tm.tmFirstChar = static_cast<WCHAR>(nFirst);
    tm.tmLastChar = static_cast<WCHAR>(face.nLastChar);
    tm.tmBreakChar = static_cast<WCHAR>(nBreak);
    tm.tmDefaultChar = static_cast<WCHAR>(nBreak - 1);
    tm.tmItalic = lf.lfItalic ? 0xFF : 0;
    tm.tmUnderlined = lf.lfUnderline ? 0xFF : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
    tm.tmPitchAndFamily =
        static_cast<BYTE>((face.bFixedPitch ? 0 : TMPF_FIXED_PITCH) |
                          (face.bTrueType ? TMPF_VECTOR | TMPF_TRUETYPE : 0) | FamilyBits(face));
    tm.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    return tm;
}

// The lower-case letters of the Windows dialog faces are 10 to 15% narrower than those of their stand-in,
// so that labels sized for them would wrap. Their stand-in is drawn condensed: as narrow as this stretch,
// but never so narrow that the average of the 52 letters, and with it every dialog's base units and size,
// is less than the stand-in's own. Hinting rounds the condensed width to whole pixels per em, so the
// narrowest stretch that keeps the average is measured for each size; at some sizes none does.
constexpr int kDialogFaceStretch = 88;

struct Condensed
{
    int nStretch = QFont::Unstretched;
    double dWidthFactor = 1.0; // the condensed letters' width over the natural one
};

Condensed CondensedStretch(const QFont& natural)
{
    static auto* s_pCache = new std::map<QString, Condensed>;
    static std::mutex s_mutex;
    const QString strKey = natural.key();
    {
        std::lock_guard lock(s_mutex);
        auto it = s_pCache->find(strKey);
        if (it != s_pCache->end())
        {
            return it->second;
        }
    }
    Condensed condensed;
    const int nNatural = LettersAdvance(natural);
    const int nAverage = AverageOfLetters(nNatural);
    for (int nStretch = kDialogFaceStretch; nStretch < QFont::Unstretched && nNatural > 0; ++nStretch)
    {
        QFont font(natural);
        font.setStretch(nStretch);
        const int nAdvance = LettersAdvance(font);
        if (AverageOfLetters(nAdvance) == nAverage)
        {
            // At some sizes nothing narrower keeps the average: the font stays as it is.
            if (nAdvance < nNatural)
            {
                condensed = {nStretch, static_cast<double>(nAdvance) / nNatural};
            }
            break;
        }
    }
    std::lock_guard lock(s_mutex);
    s_pCache->emplace(strKey, condensed);
    return condensed;
}

QFont BaseFont(const QString& strFamily, const LOGFONTW& lf)
{
    QFont font(strFamily);
    font.setWeight(
        static_cast<QFont::Weight>(lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(lf.lfWeight, 1000)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // GDI's text output does not kern, and it hints with the font's own instructions in both directions,
    // so that stems sit on whole pixels.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
    {
        font.setStyleStrategy(QFont::NoAntialias);
    }
    return font;
}

std::shared_ptr<const RealizedFont> Realize(const LOGFONTW& lf)
{
    EnsureGuiApplication();
    const FamilyChoice choice = ChooseFamily(FaceOf(lf), lf.lfPitchAndFamily);
    auto pRealized = std::make_shared<RealizedFont>();
    pRealized->font = BaseFont(choice.strFamily, lf);
    pRealized->strFace = choice.strFace;
    const FaceMetrics& face = FaceMetricsOf(pRealized->font);

    // lfHeight < 0 is the em height, > 0 the cell height (ascent plus descent); 0 is the default size.
    LONG nHeight = lf.lfHeight == 0 ? -18 : lf.lfHeight;
    if (std::abs(nHeight) < 2)
    {
        nHeight = nHeight < 0 ? -2 : 2;
    }
    double dScale = 0;
    int nEmPixels = 0;
    if (nHeight < 0)
    {
        nEmPixels = -nHeight;
        dScale = static_cast<double>(nEmPixels) / face.nUnitsPerEm;
    }
    else
    {
        dScale = static_cast<double>(nHeight) / (face.nAscent + face.nDescent);
        nEmPixels = std::max(1, RoundHalfUp(face.nUnitsPerEm * dScale));
    }
    pRealized->font.setPixelSize(nEmPixels);
    double dWidthFactor = 1.0;
    if (lf.lfWidth > 0)
    {
        const double dNatural = face.nAvgCharWidth * dScale;
        if (dNatural > 0)
        {
            pRealized->font.setStretch(std::clamp(RoundHalfUp(100.0 * lf.lfWidth / dNatural), 1, 4000));
        }
    }
    else if (choice.bCondensed)
    {
        const Condensed condensed = CondensedStretch(pRealized->font);
        if (condensed.nStretch != QFont::Unstretched)
        {
            pRealized->font.setStretch(condensed.nStretch);
            dWidthFactor = condensed.dWidthFactor;
        }
    }
    pRealized->tm = TextMetricsOf(face, dScale, nEmPixels, lf, dWidthFactor);
    return pRealized;
}
} // namespace

int LettersAdvance(const QFont& font)
{
    static const QString s_strLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return QFontMetrics(font).horizontalAdvance(s_strLetters);
}

int AverageOfLetters(int nLettersAdvance)
{
    return (nLettersAdvance / 26 + 1) / 2;
}

std::shared_ptr<const RealizedFont> RealizeFont(const LOGFONTW& lf)
{
    // The same logical font is realized once: the placeholder creates a copy of the GUI font at every paint.
    static auto* s_pCache = new std::unordered_map<std::string, std::shared_ptr<const RealizedFont>>;
    static std::mutex s_mutex;
    std::string strKey(reinterpret_cast<const char*>(&lf), sizeof(lf));
    strKey += std::to_string(ScreenLogicalDpi());
    {
        std::lock_guard lock(s_mutex);
        auto it = s_pCache->find(strKey);
        if (it != s_pCache->end())
        {
            return it->second;
        }
    }
    auto pRealized = Realize(lf);
    std::lock_guard lock(s_mutex);
    if (s_pCache->size() > 512)
    {
        s_pCache->clear();
    }
    s_pCache->emplace(std::move(strKey), pRealized);
    return pRealized;
}

LOGFONTW LogFontOfQFont(const QFont& font)
{
    LOGFONTW lf{};
    if (font.pixelSize() > 0)
    {
        lf.lfHeight = -font.pixelSize();
    }
    else
    {
        lf.lfHeight = -RoundHalfUp(font.pointSizeF() * ScreenLogicalDpi() / 72.0);
    }
    lf.lfWeight = font.weight();
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = (font.styleStrategy() & QFont::NoAntialias) ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
    // The family Qt actually found, not an alias such as "Sans Serif".
    const std::u16string strFamily = QFontInfo(font).family().toStdU16String();
    const size_t nLength = std::min<size_t>(strFamily.size(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, strFamily.data(), nLength * sizeof(WCHAR));
    return lf;
}

std::shared_ptr<const RealizedFont> RealizeQFont(const QFont& font)
{
    EnsureGuiApplication();
    auto pRealized = std::make_shared<RealizedFont>();
    pRealized->font = font;
    const LOGFONTW lf = LogFontOfQFont(font);
    pRealized->font.setPixelSize(-lf.lfHeight);
    pRealized->strFace = font.family().toStdU16String();
    const FaceMetrics& face = FaceMetricsOf(pRealized->font);
    // A font drawn condensed or expanded (such as a realized font's own) has widths to match.
    double dWidthFactor = 1.0;
    if (font.stretch() != QFont::AnyStretch && font.stretch() != QFont::Unstretched)
    {
        QFont natural(pRealized->font);
        natural.setStretch(QFont::Unstretched);
        const int nNatural = LettersAdvance(natural);
        if (nNatural > 0)
        {
            dWidthFactor = static_cast<double>(LettersAdvance(pRealized->font)) / nNatural;
        }
    }
    pRealized->tm = TextMetricsOf(face, static_cast<double>(-lf.lfHeight) / face.nUnitsPerEm, -lf.lfHeight,
                                  lf, dWidthFactor);
    return pRealized;
}

FaceSignature FaceSignatureOf(const QFont& font)
{
    EnsureGuiApplication();
    return FaceMetricsOf(font).signature;
}

int ScreenLogicalDpi()
{
    if (qGuiApp && QGuiApplication::primaryScreen())
    {
        return RoundHalfUp(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    }
    return 96;
}

int ScreenLogicalDpiX()
{
    if (qGuiApp && QGuiApplication::primaryScreen())
    {
        return RoundHalfUp(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    }
    return 96;
}

QFont FontOfHandle(HFONT hFont)
{
    FontObject* pFont = GetFontObject(hFont);
    if (!pFont)
    {
        EnsureGuiApplication();
        return QGuiApplication::font();
    }
    if (!pFont->m_pRealized)
    {
        pFont->m_pRealized = RealizeFont(pFont->m_lf);
    }
    return pFont->m_pRealized->font;
}

HFONT HandleOfFont(const QFont& font)
{
    static auto* s_pHandles = new std::unordered_map<std::string, HFONT>;
    static std::mutex s_mutex;
    const std::string strKey = font.key().toStdString();
    std::lock_guard lock(s_mutex);
    auto it = s_pHandles->find(strKey);
    if (it != s_pHandles->end())
    {
        return it->second;
    }
    auto pObject = std::make_unique<FontObject>(LogFontOfQFont(font));
    pObject->m_pRealized = RealizeQFont(font);
    HFONT hFont = static_cast<HFONT>(GdiObjectTable::Instance().AddStock(std::move(pObject)));
    s_pHandles->emplace(strKey, hFont);
    return hFont;
}
} // namespace orvelle::gdi

using namespace orvelle::gdi;

HFONT CreateFontIndirectW(const LOGFONTW* lplf)
{
    if (!lplf)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LOGFONTW lf = *lplf;
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(GdiObjectTable::Instance().Add(std::make_unique<FontObject>(lf)));
}

HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision,
                  DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName)
{
    LOGFONTW lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = static_cast<BYTE>(bItalic);
    lf.lfUnderline = static_cast<BYTE>(bUnderline);
    lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut);
    lf.lfCharSet = static_cast<BYTE>(iCharSet);
    lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
    lf.lfQuality = static_cast<BYTE>(iQuality);
    lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
    if (pszFaceName)
    {
        for (size_t i = 0; i < LF_FACESIZE - 1 && pszFaceName[i]; ++i)
        {
            lf.lfFaceName[i] = pszFaceName[i];
        }
    }
    return CreateFontIndirectW(&lf);
}
