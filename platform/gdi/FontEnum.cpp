// The font list over Qt's font database: typefaces, their styles and character sets, reported with the
// logical font and metrics that creating each font gives (so the numbers come from the one realization
// of fonts), and fonts added from files.
#include "platform/gdi/FontEnum.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/FontsQt.h"
#include "platform/gdi/Gdi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace orvelle::gdi
{
namespace
{
struct FaceStyle
{
    QString strStyle;
    int nWeight = FW_NORMAL;
    bool bItalic = false; // italic or oblique
};

// The OS/2 code page bits GDI reads as character sets, in the order it reports them.
const std::pair<int, BYTE> kCodePageCharsets[] = {
    {0, ANSI_CHARSET},       {1, EASTEUROPE_CHARSET},   {2, RUSSIAN_CHARSET},   {3, GREEK_CHARSET},
    {4, TURKISH_CHARSET},    {5, HEBREW_CHARSET},       {6, ARABIC_CHARSET},    {7, BALTIC_CHARSET},
    {8, VIETNAMESE_CHARSET}, {16, THAI_CHARSET},        {17, SHIFTJIS_CHARSET}, {18, GB2312_CHARSET},
    {19, HANGUL_CHARSET},    {20, CHINESEBIG5_CHARSET}, {21, JOHAB_CHARSET},
};

// For faces without code page bits: the scripts they cover.
const std::pair<QFontDatabase::WritingSystem, BYTE> kWritingSystemCharsets[] = {
    {QFontDatabase::Latin, ANSI_CHARSET},
    {QFontDatabase::Greek, GREEK_CHARSET},
    {QFontDatabase::Cyrillic, RUSSIAN_CHARSET},
    {QFontDatabase::Vietnamese, VIETNAMESE_CHARSET},
    {QFontDatabase::Hebrew, HEBREW_CHARSET},
    {QFontDatabase::Arabic, ARABIC_CHARSET},
    {QFontDatabase::Thai, THAI_CHARSET},
    {QFontDatabase::Japanese, SHIFTJIS_CHARSET},
    {QFontDatabase::SimplifiedChinese, GB2312_CHARSET},
    {QFontDatabase::Korean, HANGUL_CHARSET},
    {QFontDatabase::TraditionalChinese, CHINESEBIG5_CHARSET},
};

const char16_t* ScriptName(BYTE nCharSet)
{
    switch (nCharSet)
    {
        case ANSI_CHARSET: return u"Western";
        case SYMBOL_CHARSET: return u"Symbol";
        case SHIFTJIS_CHARSET: return u"Japanese";
        case HANGUL_CHARSET: return u"Hangul";
        case JOHAB_CHARSET: return u"Hangul(Johab)";
        case GB2312_CHARSET: return u"CHINESE_GB2312";
        case CHINESEBIG5_CHARSET: return u"CHINESE_BIG5";
        case GREEK_CHARSET: return u"Greek";
        case TURKISH_CHARSET: return u"Turkish";
        case VIETNAMESE_CHARSET: return u"Vietnamese";
        case HEBREW_CHARSET: return u"Hebrew";
        case ARABIC_CHARSET: return u"Arabic";
        case BALTIC_CHARSET: return u"Baltic";
        case RUSSIAN_CHARSET: return u"Cyrillic";
        case THAI_CHARSET: return u"Thai";
        case EASTEUROPE_CHARSET: return u"Central European";
        case OEM_CHARSET: return u"OEM/DOS";
        default: return u"";
    }
}

// The files added with AddFontResourceExW, each time it was called, and the families they brought that are
// not to be listed (FR_NOT_ENUM).
struct AddedFont
{
    QString strPath;
    int nId;
    bool bNotEnum;
};

std::vector<AddedFont>& AddedFonts()
{
    static auto* s_pFonts = new std::vector<AddedFont>;
    return *s_pFonts;
}

// Whether a database family is a typeface of its own, by name; emptied when fonts are added or removed.
std::map<QString, bool>& TypefaceCache()
{
    static auto* s_pCache = new std::map<QString, bool>;
    return *s_pCache;
}

// The family name without the foundry the database adds in brackets to tell two families of one name apart.
QString FaceNameOf(const QString& strFamily)
{
    const qsizetype nBracket = strFamily.lastIndexOf(QLatin1String(" ["));
    return nBracket > 0 && strFamily.endsWith(QLatin1Char(']')) ? strFamily.left(nBracket) : strFamily;
}

bool IsHidden(const QString& strFace)
{
    for (const AddedFont& added : AddedFonts())
    {
        if (added.bNotEnum &&
            QFontDatabase::applicationFontFamilies(added.nId).contains(strFace, Qt::CaseInsensitive))
        {
            return true;
        }
    }
    return false;
}

// A family is a typeface when a font asked for by its name is that family: the database also lists generic
// names ("Sans Serif", "Monospace") that stand for another family, which GDI does not know as faces.
bool IsTypeface(const QString& strFamily)
{
    auto& cache = TypefaceCache();
    auto it = cache.find(strFamily);
    if (it == cache.end())
    {
        const QString strFace = FaceNameOf(strFamily);
        const bool bTypeface =
            !QFontDatabase::isPrivateFamily(strFamily) && !IsHidden(strFace) &&
            QFontInfo(QFont(strFamily)).family().compare(strFace, Qt::CaseInsensitive) == 0;
        it = cache.emplace(strFamily, bTypeface).first;
    }
    return it->second;
}

bool IsRegularName(const QString& strStyle)
{
    static const char* const kNames[] = {"Regular", "Book", "Normal", "Roman", "Medium", "Plain"};
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const char* pszName)
                       { return strStyle.compare(QLatin1String(pszName), Qt::CaseInsensitive) == 0; });
}

std::vector<FaceStyle> StylesOf(const QString& strFamily)
{
    std::vector<FaceStyle> styles;
    for (const QString& strStyle : QFontDatabase::styles(strFamily))
    {
        const QFont font = QFontDatabase::font(strFamily, strStyle, 12);
        styles.push_back(
            {strStyle, QFontDatabase::weight(strFamily, strStyle), font.style() != QFont::StyleNormal});
    }
    // Lightest first, upright before italic, the regular name first among equals: Regular, Italic, Bold,
    // Bold Italic.
    std::sort(styles.begin(), styles.end(),
              [](const FaceStyle& a, const FaceStyle& b)
              {
                  if (a.nWeight != b.nWeight)
                  {
                      return a.nWeight < b.nWeight;
                  }
                  if (a.bItalic != b.bItalic)
                  {
                      return b.bItalic;
                  }
                  if (IsRegularName(a.strStyle) != IsRegularName(b.strStyle))
                  {
                      return IsRegularName(a.strStyle);
                  }
                  return a.strStyle < b.strStyle;
              });
    return styles;
}

// The style a face is listed with when one font stands for it: upright and of normal weight as far as it has
// one, and by name among equals (so "Book" before "Condensed").
std::optional<FaceStyle> RegularStyleOf(const QString& strFamily)
{
    std::optional<FaceStyle> best;
    int nBestScore = 0;
    for (const FaceStyle& style : StylesOf(strFamily))
    {
        const int nScore = (style.bItalic ? 10000 : 0) + 2 * std::abs(style.nWeight - FW_NORMAL) +
                           (IsRegularName(style.strStyle) ? 0 : 1);
        if (!best || nScore < nBestScore)
        {
            best = style;
            nBestScore = nScore;
        }
    }
    return best;
}

bool IsRaster(const QString& strFamily, const QString& strStyle)
{
    return !QFontDatabase::isSmoothlyScalable(strFamily, strStyle);
}

QFont ProbeFont(const QString& strFamily, const FaceStyle& style)
{
    QFont font(strFamily);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(style.nWeight, 1, 1000)));
    font.setItalic(style.bItalic);
    return font;
}

// The character sets of a face, in the order they are reported; a symbol font has only SYMBOL_CHARSET.
std::vector<BYTE> CharsetsOf(const QString& strFamily, const FaceSignature& signature)
{
    const QList<QFontDatabase::WritingSystem> writingSystems = QFontDatabase::writingSystems(strFamily);
    if (signature.bSymbolCmap ||
        (writingSystems.size() == 1 && writingSystems.front() == QFontDatabase::Symbol))
    {
        return {SYMBOL_CHARSET};
    }
    std::vector<BYTE> charsets;
    if (signature.bHasCodePages)
    {
        for (const auto& [nBit, nCharSet] : kCodePageCharsets)
        {
            if (signature.dwCodePages[0] & (1u << nBit))
            {
                charsets.push_back(nCharSet);
            }
        }
    }
    if (charsets.empty())
    {
        for (const auto& [writingSystem, nCharSet] : kWritingSystemCharsets)
        {
            if (writingSystems.contains(writingSystem))
            {
                charsets.push_back(nCharSet);
            }
        }
    }
    if (charsets.empty())
    {
        charsets.push_back(ANSI_CHARSET);
    }
    return charsets;
}

void CopyText(WCHAR* pDest, size_t nSize, const QString& strText)
{
    const size_t nLength = std::min<size_t>(static_cast<size_t>(strText.size()), nSize - 1);
    std::memcpy(pDest, strText.utf16(), nLength * sizeof(WCHAR));
    pDest[nLength] = 0;
}

// The pixel height of a bitmap face's first size.
LONG StrikeHeight(const QString& strFamily, const FaceStyle& style)
{
    const QList<int> sizes = QFontDatabase::smoothSizes(strFamily, style.strStyle);
    QFont font = QFontDatabase::font(strFamily, style.strStyle, sizes.isEmpty() ? 12 : sizes.front());
    return std::max(1, QFontInfo(font).pixelSize());
}

struct Report
{
    ENUMLOGFONTEXW elf{};
    NEWTEXTMETRICEXW ntm{};
    DWORD dwType = 0;
};

Report MakeReport(const QString& strFamily, const FaceStyle& style, BYTE nCharSet,
                  const FaceSignature& signature)
{
    const QString strFace = FaceNameOf(strFamily);
    const bool bRaster = IsRaster(strFamily, style.strStyle);
    LOGFONTW lf{};
    // A bitmap face is asked for at the size it has; an outline face at the default size.
    lf.lfHeight = bRaster ? StrikeHeight(strFamily, style) : 0;
    lf.lfWeight = style.nWeight;
    lf.lfItalic = style.bItalic ? 1 : 0;
    lf.lfCharSet = nCharSet;
    CopyText(lf.lfFaceName, LF_FACESIZE, strFace);
    const TEXTMETRICW tm = RealizeFont(lf)->tm;

    Report report;
    LOGFONTW& out = report.elf.elfLogFont;
    out = lf;
    out.lfHeight = tm.tmHeight;
    out.lfWidth = tm.tmAveCharWidth;
    out.lfWeight = tm.tmWeight;
    out.lfItalic = tm.tmItalic;
    out.lfOutPrecision = bRaster ? OUT_STRING_PRECIS : OUT_STROKE_PRECIS;
    out.lfClipPrecision = CLIP_STROKE_PRECIS;
    out.lfQuality = DRAFT_QUALITY;
    // The family bits, and the pitch as a logical font names it (TMPF_FIXED_PITCH set means variable).
    out.lfPitchAndFamily = static_cast<BYTE>((tm.tmPitchAndFamily & 0xF1) + 1);
    const bool bRegularName = IsRegularName(style.strStyle);
    CopyText(report.elf.elfFullName, LF_FULLFACESIZE,
             bRegularName ? strFace : strFace + QLatin1Char(' ') + style.strStyle);
    CopyText(report.elf.elfStyle, LF_FACESIZE, style.strStyle);
    CopyText(report.elf.elfScript, LF_FACESIZE, QString::fromUtf16(ScriptName(nCharSet)));

    NEWTEXTMETRICW& ntm = report.ntm.ntmTm;
    static_assert(offsetof(NEWTEXTMETRICW, ntmFlags) >= sizeof(TEXTMETRICW) - 3, "TEXTMETRICW comes first");
    std::memcpy(&ntm, &tm, offsetof(TEXTMETRICW, tmCharSet) + 1);
    const bool bBold = tm.tmWeight >= FW_SEMIBOLD;
    ntm.ntmFlags =
        (tm.tmItalic ? NTM_ITALIC : 0) | (bBold ? NTM_BOLD : 0) | (!tm.tmItalic && !bBold ? NTM_REGULAR : 0);
    if (signature.bPostScriptOutlines)
    {
        ntm.ntmFlags |= NTM_PS_OPENTYPE;
    }
    else if (!signature.bSfnt && !bRaster)
    {
        ntm.ntmFlags |= NTM_TYPE1;
    }
    if (signature.bSfnt)
    {
        ntm.ntmSizeEM = static_cast<UINT>(signature.nUnitsPerEm);
        ntm.ntmCellHeight = static_cast<UINT>(signature.nCellHeight);
        ntm.ntmAvgWidth = static_cast<UINT>(signature.nAvgCharWidth);
    }
    else
    {
        ntm.ntmSizeEM = static_cast<UINT>(tm.tmHeight - tm.tmInternalLeading);
        ntm.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
        ntm.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
    }
    std::copy(std::begin(signature.dwUnicodeRanges), std::end(signature.dwUnicodeRanges),
              report.ntm.ntmFontSig.fsUsb);
    std::copy(std::begin(signature.dwCodePages), std::end(signature.dwCodePages),
              report.ntm.ntmFontSig.fsCsb);
    report.dwType = bRaster ? RASTER_FONTTYPE : (signature.bSfnt ? TRUETYPE_FONTTYPE : 0);
    return report;
}

struct Request
{
    QString strFace;   // empty: every typeface
    int nCharSet = -1; // -1: the first character set of each face; DEFAULT_CHARSET: all of them
};

// Reports the fonts the request names; the callback's result, 1 when nothing was reported.
int Enumerate(HDC hdc, const Request& request, FONTENUMPROCW lpProc, LPARAM lParam)
{
    if (!GetDeviceContext(hdc) || !lpProc)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    EnsureGuiApplication();
    int nResult = 1;
    std::set<QString> seen; // one report per face, even when two foundries have a family of that name
    for (const QString& strFamily : QFontDatabase::families())
    {
        const QString strFace = FaceNameOf(strFamily);
        if (!request.strFace.isEmpty() && strFace.compare(request.strFace, Qt::CaseInsensitive) != 0)
        {
            continue;
        }
        if (!IsTypeface(strFamily) || !seen.insert(strFace.toCaseFolded()).second)
        {
            continue;
        }
        std::vector<FaceStyle> styles;
        if (request.strFace.isEmpty())
        {
            if (std::optional<FaceStyle> regular = RegularStyleOf(strFamily))
            {
                styles.push_back(*regular);
            }
        }
        else
        {
            styles = StylesOf(strFamily);
        }
        for (const FaceStyle& style : styles)
        {
            const FaceSignature signature = FaceSignatureOf(ProbeFont(strFamily, style));
            std::vector<BYTE> charsets = CharsetsOf(strFamily, signature);
            if (request.nCharSet == -1)
            {
                charsets.resize(1);
            }
            else if (request.nCharSet != DEFAULT_CHARSET)
            {
                if (std::find(charsets.begin(), charsets.end(), request.nCharSet) == charsets.end())
                {
                    continue;
                }
                charsets = {static_cast<BYTE>(request.nCharSet)};
            }
            for (BYTE nCharSet : charsets)
            {
                const Report report = MakeReport(strFamily, style, nCharSet, signature);
                nResult = lpProc(&report.elf.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&report.ntm),
                                 report.dwType, lParam);
                if (nResult == 0)
                {
                    return 0;
                }
            }
        }
    }
    return nResult;
}

QString FaceOfRequest(LPCWSTR lpszFace, size_t nMax)
{
    if (!lpszFace)
    {
        return QString();
    }
    size_t nLength = 0;
    while (nLength < nMax && lpszFace[nLength])
    {
        ++nLength;
    }
    return QString::fromUtf16(lpszFace, static_cast<qsizetype>(nLength));
}

QString PathOf(LPCWSTR name)
{
    return name ? QFileInfo(QString::fromUtf16(name)).absoluteFilePath() : QString();
}
} // namespace
} // namespace orvelle::gdi

using namespace orvelle::gdi;

int EnumFontsW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam)
{
    return Enumerate(hdc, {FaceOfRequest(lpLogfont, static_cast<size_t>(-1)), -1}, lpProc, lParam);
}

int EnumFontFamiliesW(HDC hdc, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam)
{
    return Enumerate(hdc, {FaceOfRequest(lpLogfont, static_cast<size_t>(-1)), -1}, lpProc, lParam);
}

int EnumFontFamiliesExW(HDC hdc, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam, DWORD dwFlags)
{
    if (!lpLogfont || dwFlags != 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Enumerate(hdc, {FaceOfRequest(lpLogfont->lfFaceName, LF_FACESIZE), lpLogfont->lfCharSet}, lpProc,
                     lParam);
}

int AddFontResourceExW(LPCWSTR name, DWORD fl, void* res)
{
    const QString strPath = PathOf(name);
    if (strPath.isEmpty() || res || (fl & ~(FR_PRIVATE | FR_NOT_ENUM)))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!QFileInfo(strPath).isFile())
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    EnsureGuiApplication();
    const int nId = QFontDatabase::addApplicationFont(strPath);
    if (nId < 0)
    {
        SetLastError(ERROR_INVALID_DATA);
        return 0;
    }
    static const bool s_bCleanUpRegistered = []
    {
        // The application object takes the added fonts away when it is destroyed, through Qt's font cache;
        // when that happens at exit, the cache has already gone. Registered after the cache came into being,
        // this runs before it goes.
        std::atexit(
            []
            {
                if (QCoreApplication::instance())
                {
                    QFontDatabase::removeAllApplicationFonts();
                }
            });
        return true;
    }();
    (void)s_bCleanUpRegistered;
    AddedFonts().push_back({strPath, nId, (fl & FR_NOT_ENUM) != 0});
    TypefaceCache().clear();
    return std::max<int>(1, static_cast<int>(QFontDatabase::applicationFontFamilies(nId).size()));
}

int AddFontResourceW(LPCWSTR name)
{
    return AddFontResourceExW(name, 0, nullptr);
}

BOOL RemoveFontResourceExW(LPCWSTR name, DWORD, void*)
{
    const QString strPath = PathOf(name);
    auto& added = AddedFonts();
    for (auto it = added.rbegin(); it != added.rend(); ++it)
    {
        if (it->strPath == strPath)
        {
            QFontDatabase::removeApplicationFont(it->nId);
            added.erase(std::next(it).base());
            TypefaceCache().clear();
            return TRUE;
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}

BOOL RemoveFontResourceW(LPCWSTR name)
{
    return RemoveFontResourceExW(name, 0, nullptr);
}
