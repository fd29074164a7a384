// Fonts and text, with Liberation Sans (fonts-liberation) as the named font. Glyph shapes are Qt's; the tests
// check metrics, positions and colours, and compare pictures drawn two ways.
#include "platform/gdi/DeviceContextQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Painting.h"
#include "tests/support/PixelCanvas.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const COLORREF kBack = RGB(0xFF, 0xFF, 0xFF);
const COLORREF kText = RGB(0x38, 0x38, 0x5C);

LOGFONTW LogFont(LONG nHeight, const char16_t* pszFace, LONG nWeight = FW_NORMAL, BYTE nPitchAndFamily = 0)
{
    LOGFONTW lf{};
    lf.lfHeight = nHeight;
    lf.lfWeight = nWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = nPitchAndFamily;
    std::char_traits<char16_t>::copy(lf.lfFaceName, pszFace, std::char_traits<char16_t>::length(pszFace));
    return lf;
}

// A font selected into a canvas for the life of the object.
class CSelectedFont
{
public:
    CSelectedFont(HDC hDC, const LOGFONTW& lf) : m_hDC(hDC), m_hFont(CreateFontIndirectW(&lf))
    {
        m_hOld = SelectObject(hDC, m_hFont);
    }
    ~CSelectedFont()
    {
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hFont);
    }
    HFONT Font() const { return m_hFont; }

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

TEXTMETRICW Metrics(HDC hDC)
{
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextMetricsW(hDC, &tm));
    return tm;
}

SIZE Extent(HDC hDC, const std::u16string& str)
{
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(hDC, str.data(), static_cast<int>(str.size()), &size));
    return size;
}

std::u16string Face(HDC hDC)
{
    WCHAR szFace[LF_FACESIZE] = {};
    GetTextFaceW(hDC, LF_FACESIZE, szFace);
    return szFace;
}

void Prepare(HDC hDC, int nBkMode = TRANSPARENT)
{
    SetTextColor(hDC, kText);
    SetBkMode(hDC, nBkMode);
}
} // namespace

TEST(GdiText, HeightsAndMetricsFollowWindowsRulesForTheFontsTables)
{
    // Liberation Sans: 2048 units to the em, usWinAscent 1854, usWinDescent 434, hhea line gap 67,
    // xAvgCharWidth 1208, advanceWidthMax 2240. Ascent and descent are scaled and rounded each on its own.
    static const struct
    {
        LONG lfHeight;
        LONG tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading, tmAveCharWidth,
            tmMaxCharWidth;
    } kCases[] = {
        {-11, 12, 10, 2, 1, 0, 6, 12}, // the em is 11 pixels
        {-16, 17, 14, 3, 1, 1, 9, 18}, {-32, 36, 29, 7, 4, 1, 19, 35},
        {16, 16, 13, 3, 2, 0, 8, 16}, // the cell (ascent plus descent) is 16 pixels: an em of 14
        {1, 2, 2, 0, 0, 0, 1, 2},     // never below two pixels
    };
    CPixelCanvas canvas(4, 4);
    for (const auto& c : kCases)
    {
        CSelectedFont font(canvas.DC(), LogFont(c.lfHeight, u"Liberation Sans"));
        const TEXTMETRICW tm = Metrics(canvas.DC());
        EXPECT_EQ(tm.tmHeight, c.tmHeight) << c.lfHeight;
        EXPECT_EQ(tm.tmAscent, c.tmAscent) << c.lfHeight;
        EXPECT_EQ(tm.tmDescent, c.tmDescent) << c.lfHeight;
        EXPECT_EQ(tm.tmInternalLeading, c.tmInternalLeading) << c.lfHeight;
        EXPECT_EQ(tm.tmExternalLeading, c.tmExternalLeading) << c.lfHeight;
        EXPECT_EQ(tm.tmAveCharWidth, c.tmAveCharWidth) << c.lfHeight;
        EXPECT_EQ(tm.tmMaxCharWidth, c.tmMaxCharWidth) << c.lfHeight;
        EXPECT_EQ(tm.tmWeight, FW_NORMAL) << c.lfHeight;
        // Proportional (the bit's name says the opposite), an outline TrueType font, sans serif.
        EXPECT_EQ(tm.tmPitchAndFamily, TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS)
            << c.lfHeight;
        EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET) << c.lfHeight;
        EXPECT_EQ(tm.tmDigitizedAspectY, 96) << c.lfHeight;
        EXPECT_EQ(Extent(canvas.DC(), u"Orvelle").cy, c.tmHeight) << c.lfHeight;
    }
    CSelectedFont bold(canvas.DC(), LogFont(-11, u"Liberation Sans", FW_BOLD));
    EXPECT_EQ(Metrics(canvas.DC()).tmWeight, FW_BOLD);
    CSelectedFont mono(canvas.DC(), LogFont(-11, u"Courier New"));
    EXPECT_EQ(Metrics(canvas.DC()).tmPitchAndFamily & (TMPF_FIXED_PITCH | 0xF0), FF_MODERN);
}

TEST(GdiText, WindowsFacesMapToInstalledFamiliesOfLikeMetrics)
{
    static const struct
    {
        const char16_t* pszFace;
        BYTE nPitchAndFamily;
        const char16_t* pszTextFace; // what GetTextFaceW answers
        const char* pszFamily;       // what Qt draws with
    } kCases[] = {
        {u"MS Shell Dlg", 0, u"MS Shell Dlg", "Liberation Sans"},
        {u"MS Sans Serif", 0, u"MS Sans Serif", "Liberation Sans"},
        {u"Microsoft Sans Serif", 0, u"Microsoft Sans Serif", "Liberation Sans"},
        {u"Tahoma", 0, u"Tahoma", "Liberation Sans"},
        {u"segoe ui", 0, u"segoe ui", "Liberation Sans"},
        {u"Arial", 0, u"Arial", "Liberation Sans"},
        {u"Times New Roman", 0, u"Times New Roman", "Liberation Serif"},
        {u"Courier New", 0, u"Courier New", "Liberation Mono"},
        {u"DejaVu Sans", 0, u"DejaVu Sans", "DejaVu Sans"},
        {u"No Such Face", FF_SWISS, u"Liberation Sans", "Liberation Sans"},
        {u"No Such Face", FF_ROMAN, u"Liberation Serif", "Liberation Serif"},
        {u"No Such Face", FIXED_PITCH, u"Liberation Mono", "Liberation Mono"},
        {u"", 0, u"Liberation Sans", "Liberation Sans"},
    };
    CPixelCanvas canvas(4, 4);
    CSelectedFont reference(canvas.DC(), LogFont(-11, u"Liberation Sans"));
    const TEXTMETRICW tmReference = Metrics(canvas.DC());
    for (const auto& c : kCases)
    {
        const std::string strName(c.pszFamily);
        CSelectedFont font(canvas.DC(), LogFont(-11, c.pszFace, FW_NORMAL, c.nPitchAndFamily));
        EXPECT_EQ(Face(canvas.DC()), c.pszTextFace) << strName;
        EXPECT_EQ(QFontInfo(orvelle::gdi::FontOfHandle(font.Font())).family().toStdString(), c.pszFamily)
            << strName;
        if (strName == "Liberation Sans")
        {
            EXPECT_EQ(Metrics(canvas.DC()).tmHeight, tmReference.tmHeight) << strName;
            EXPECT_EQ(Extent(canvas.DC(), u"Orvelle-Calendar").cx,
                      Extent(canvas.DC(), u"Orvelle-Calendar").cx);
        }
    }
    // GetTextFaceW counts the terminator, and cuts a face that does not fit.
    CSelectedFont shell(canvas.DC(), LogFont(-11, u"MS Shell Dlg"));
    EXPECT_EQ(GetTextFaceW(canvas.DC(), 0, nullptr), 13);
    WCHAR szShort[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(GetTextFaceW(canvas.DC(), 4, szShort), 4);
    EXPECT_EQ(std::u16string(szShort), u"MS ");
}

TEST(GdiText, TheStockGuiFontIsEightPointShellDlg)
{
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Shell Dlg");
    CPixelCanvas canvas(4, 4);
    // A device context starts with the bold system font.
    EXPECT_EQ(Metrics(canvas.DC()).tmWeight, FW_BOLD);
    EXPECT_EQ(Metrics(canvas.DC()).tmHeight, 16);
    SelectObject(canvas.DC(), GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(Metrics(canvas.DC()).tmHeight, 12);
    EXPECT_EQ(Face(canvas.DC()), u"MS Shell Dlg");
}

TEST(GdiText, TextOutDrawsInTheTextColourInsideItsCell)
{
    for (int nMode : {TRANSPARENT, OPAQUE})
    {
        CPixelCanvas canvas(80, 24);
        CSelectedFont font(canvas.DC(), LogFont(-11, u"Liberation Sans"));
        Prepare(canvas.DC(), nMode);
        const COLORREF kBk = RGB(0xEE, 0xDD, 0xCC);
        SetBkColor(canvas.DC(), kBk);
        EXPECT_TRUE(TextOutW(canvas.DC(), 5, 4, u"Orvelle", 7));
        const SIZE size = Extent(canvas.DC(), u"Orvelle");
        const RECT ink = canvas.InkBounds(kBack);
        EXPECT_GE(ink.left, 5) << nMode;
        EXPECT_GE(ink.top, 4) << nMode;
        EXPECT_LE(ink.right, 5 + size.cx) << nMode;
        EXPECT_LE(ink.bottom, 4 + size.cy) << nMode;
        EXPECT_GT(canvas.Count(kText), 0) << nMode;
        if (nMode == OPAQUE)
        {
            // The whole cell is painted: with the background or with glyphs over it.
            EXPECT_EQ(ink.left, 5);
            EXPECT_EQ(ink.top, 4);
            EXPECT_EQ(ink.right, 5 + size.cx);
            EXPECT_EQ(ink.bottom, 4 + size.cy);
            EXPECT_GT(canvas.Count(kBk), 0);
        }
        else
        {
            EXPECT_EQ(canvas.Count(kBk), 0);
        }
    }
}

// The text functions shape a text once for its width and its glyphs; what they draw and measure must stay
// what Qt's own drawText and font metrics give, for every kind of text and font.
TEST(GdiText, TextOutDrawsAndAdvancesAsQtDrawsAndMeasures)
{
    static const struct
    {
        const char* pszName;
        const char16_t* pszText;
        LONG nHeight;
        LONG nWeight;
        bool bUnderline;
    } kCases[] = {
        {"plain", u"Orvelle-Calendar 2024: fine (ffi)", -13, FW_NORMAL, false},
        {"accents", u"Caf\u00e9 \u00c5ngstr\u00f6m \u0153uvre \u20ac12", -13, FW_NORMAL, false},
        {"Greek and Cyrillic", u"\u03b1\u03b2\u03b3 \u0434\u0430\u0442\u0430", -13, FW_BOLD, false},
        {"a fallback font", u"Tag \u65e5\u672c\u8a9e \u2603", -13, FW_NORMAL, false},
        {"right to left first", u"\u05e9\u05dc\u05d5\u05dd 12 ab", -13, FW_NORMAL, false},
        {"right to left after a space", u" \u0645\u0631\u062d\u0628\u0627 x", -13, FW_NORMAL, false},
        {"a tab", u"a\tb", -13, FW_NORMAL, false},
        {"a soft hyphen at the end", u"ab\u00ad", -13, FW_NORMAL, false},
        {"trailing spaces", u"Label  ", -13, FW_NORMAL, false},
        {"underlined", u"Underlined text", -13, FW_NORMAL, true},
        {"underlined with a fallback font", u"ab \u2603 cd", -11, FW_BOLD, true},
        {"the dialog face drawn condensed", u"MySQL username: Background - hover", -11, FW_NORMAL, false},
    };
    for (const auto& c : kCases)
    {
        LOGFONTW lf = LogFont(c.nHeight, u"MS Shell Dlg", c.nWeight);
        lf.lfUnderline = c.bUnderline;
        const HFONT hFont = CreateFontIndirectW(&lf);
        const QString text = QString::fromUtf16(c.pszText);
        const int nLength = static_cast<int>(text.size());

        QImage actual(220, 30, QImage::Format_ARGB32_Premultiplied);
        actual.fill(Qt::white);
        QPoint ptAdvanced;
        {
            QPainter painter(&actual);
            HDC hDC = orvelle::gdi::OpenPainterDC(&painter, &actual, nullptr);
            HGDIOBJ hOld = SelectObject(hDC, hFont);
            Prepare(hDC);
            SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_UPDATECP);
            MoveToEx(hDC, 4, 6, nullptr);
            EXPECT_TRUE(TextOutW(hDC, 0, 0, c.pszText, nLength)) << c.pszName;
            POINT pt{};
            GetCurrentPositionEx(hDC, &pt);
            ptAdvanced = QPoint(pt.x, pt.y);
            SelectObject(hDC, hOld);
            orvelle::gdi::ClosePainterDC(hDC);
        }

        const QFont font = orvelle::gdi::FontOfHandle(hFont);
        TEXTMETRICW tm{};
        {
            CPixelCanvas canvas(4, 4);
            HGDIOBJ hOld = SelectObject(canvas.DC(), hFont);
            tm = Metrics(canvas.DC());
            SelectObject(canvas.DC(), hOld);
        }
        QImage expected(actual.size(), actual.format());
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(QColor(GetRValue(kText), GetGValue(kText), GetBValue(kText)));
            painter.drawText(QPoint(4, 6 + tm.tmAscent), text);
        }
        EXPECT_TRUE(actual == expected) << c.pszName;
        EXPECT_EQ(ptAdvanced, QPoint(4 + QFontMetrics(font).horizontalAdvance(text), 6)) << c.pszName;
        DeleteObject(hFont);
    }
}

// The Windows dialog faces are drawn narrower than their stand-in (itself Arial's twin) where that keeps
// the 52-letter average, and so the dialog base units, of the stand-in: at 11, 16 and 21 pixels (8 points
// at 96, 144 and 192 DPI), not at 13 (120 DPI), where nothing narrower keeps it. What measures the text
// measures what is drawn: the ink ends within the extent's last pixels, and no letter is wider than
// tmMaxCharWidth.
TEST(GdiText, TheDialogFacesAreDrawnCondensedAsFarAsTheirBaseUnitsAllow)
{
    static const struct
    {
        LONG nHeight;
        bool bCondensed;
    } kCases[] = {{-11, true}, {-13, false}, {-16, true}, {-21, true}};
    const std::u16string strLabel = u"MySQL username:";
    for (const auto& c : kCases)
    {
        for (const char16_t* pszFace :
             {u"MS Shell Dlg", u"MS Shell Dlg 2", u"MS Sans Serif", u"Microsoft Sans Serif"})
        {
            const std::string strName =
                std::to_string(c.nHeight) + " " + QString::fromUtf16(pszFace).toStdString();
            CPixelCanvas canvas(200, 30);
            TEXTMETRICW tmArial{};
            SIZE arial{};
            LONG nArialAverage = 0;
            {
                CSelectedFont font(canvas.DC(), LogFont(c.nHeight, u"Arial"));
                tmArial = Metrics(canvas.DC());
                arial = Extent(canvas.DC(), strLabel);
                nArialAverage = GdiGetCharDimensions(canvas.DC(), nullptr, nullptr);
            }
            CSelectedFont font(canvas.DC(), LogFont(c.nHeight, pszFace));
            const TEXTMETRICW tm = Metrics(canvas.DC());
            const SIZE size = Extent(canvas.DC(), strLabel);
            EXPECT_EQ(GdiGetCharDimensions(canvas.DC(), nullptr, nullptr), nArialAverage) << strName;
            EXPECT_EQ(tm.tmHeight, tmArial.tmHeight) << strName;
            if (c.bCondensed)
            {
                EXPECT_LT(size.cx, arial.cx) << strName;
                EXPECT_LT(size.cx * 100, arial.cx * 96) << strName << ": " << size.cx << " of " << arial.cx;
            }
            else
            {
                EXPECT_EQ(size.cx, arial.cx) << strName;
            }
            EXPECT_LE(tm.tmAveCharWidth, tmArial.tmAveCharWidth) << strName;
            if (c.bCondensed)
            {
                EXPECT_LT(tm.tmMaxCharWidth, tmArial.tmMaxCharWidth) << strName;
            }
            else
            {
                EXPECT_EQ(tm.tmMaxCharWidth, tmArial.tmMaxCharWidth) << strName;
            }
            for (const char16_t* pszWide : {u"W", u"M", u"m", u"@", u"%", u"\u2014"})
            {
                EXPECT_LE(Extent(canvas.DC(), pszWide).cx, tm.tmMaxCharWidth) << strName;
            }
            RECT rect{0, 0, 1000, 0};
            EXPECT_EQ(DrawTextW(canvas.DC(), strLabel.c_str(), -1, &rect, DT_CALCRECT | DT_SINGLELINE),
                      tm.tmHeight)
                << strName;
            EXPECT_EQ(rect.right, size.cx) << strName;

            Prepare(canvas.DC());
            EXPECT_TRUE(TextOutW(canvas.DC(), 0, 0, strLabel.c_str(), static_cast<int>(strLabel.size())));
            const RECT ink = canvas.InkBounds(kBack);
            EXPECT_LE(ink.right, size.cx) << strName;
            EXPECT_GE(ink.right, size.cx - 2) << strName;
        }
    }
}

// Dialog base units average the 52 letters; the width is kept with the font it was measured in.
TEST(GdiText, CharDimensionsAverageTheLettersOfTheSelectedFont)
{
    const std::u16string strLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    CPixelCanvas canvas(4, 4);
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        for (LONG nHeight : {-11, -13, -20})
        {
            CSelectedFont font(canvas.DC(), LogFont(nHeight, u"MS Shell Dlg"));
            const SIZE size = Extent(canvas.DC(), strLetters);
            TEXTMETRICW tm{};
            LONG nCellHeight = 0;
            EXPECT_EQ(GdiGetCharDimensions(canvas.DC(), &tm, &nCellHeight), (size.cx / 26 + 1) / 2)
                << nHeight;
            EXPECT_EQ(tm.tmHeight, Metrics(canvas.DC()).tmHeight) << nHeight;
            EXPECT_EQ(nCellHeight, tm.tmHeight) << nHeight;
        }
    }
    EXPECT_EQ(GdiGetCharDimensions(nullptr, nullptr, nullptr), 0);
}

TEST(GdiText, TextAlignmentMovesTheReferencePoint)
{
    CPixelCanvas expected(80, 30);
    CPixelCanvas actual(80, 30);
    CSelectedFont font1(expected.DC(), LogFont(-16, u"Liberation Sans"));
    CSelectedFont font2(actual.DC(), LogFont(-16, u"Liberation Sans"));
    Prepare(expected.DC());
    Prepare(actual.DC());
    const TEXTMETRICW tm = Metrics(expected.DC());
    const SIZE size = Extent(expected.DC(), u"Align");
    TextOutW(expected.DC(), 60 - size.cx, 20 - tm.tmAscent, u"Align", 5);
    SetTextAlign(actual.DC(), TA_RIGHT | TA_BASELINE);
    TextOutW(actual.DC(), 60, 20, u"Align", 5);
    EXPECT_EQ(expected.Pixels(), actual.Pixels());

    // TA_UPDATECP draws at the current position and moves it past the text.
    SetTextAlign(actual.DC(), TA_UPDATECP);
    MoveToEx(actual.DC(), 3, 2, nullptr);
    TextOutW(actual.DC(), 50, 50, u"Align", 5);
    POINT pt{};
    GetCurrentPositionEx(actual.DC(), &pt);
    EXPECT_EQ(pt.x, 3 + size.cx);
    EXPECT_EQ(pt.y, 2);
}

TEST(GdiText, DrawTextPlacesALineAsTextOutWouldAtTheAlignedPosition)
{
    static const struct
    {
        const char* pszName;
        UINT nFormat;
        int nX; // -1: centred, -2: right
        int nY; // -1: centred, -2: bottom, else the top
    } kCases[] = {
        {"left, top", DT_LEFT | DT_TOP | DT_SINGLELINE, 0, 0},
        {"centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE, -1, -1},
        {"right, bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, -2, -2},
        {"centred on several lines' terms", DT_CENTER | DT_VCENTER, -1, 0}, // DT_VCENTER needs DT_SINGLELINE
    };
    const RECT rc{3, 2, 93, 32};
    for (const auto& c : kCases)
    {
        CPixelCanvas expected(100, 36);
        CPixelCanvas actual(100, 36);
        CSelectedFont font1(expected.DC(), LogFont(-11, u"Liberation Sans"));
        CSelectedFont font2(actual.DC(), LogFont(-11, u"Liberation Sans"));
        Prepare(expected.DC());
        Prepare(actual.DC());
        const SIZE size = Extent(expected.DC(), u"Orvelle-Calendar");
        const int nX = c.nX == -1   ? rc.left + (rc.right - rc.left - size.cx) / 2
                       : c.nX == -2 ? rc.right - size.cx
                                    : rc.left;
        const int nY = c.nY == -1   ? rc.top + (rc.bottom - rc.top - size.cy) / 2
                       : c.nY == -2 ? rc.bottom - size.cy
                                    : rc.top;
        TextOutW(expected.DC(), nX, nY, u"Orvelle-Calendar", 16);
        RECT rcDraw = rc;
        const int nHeight = DrawTextW(actual.DC(), u"Orvelle-Calendar", -1, &rcDraw, c.nFormat);
        EXPECT_EQ(actual.Pixels(), expected.Pixels()) << c.pszName << "\n" << actual.Picture();
        // The height of the text; with vertical placement, the offset from the top to the text's bottom.
        const bool bPlaced = (c.nFormat & DT_SINGLELINE) && (c.nFormat & (DT_VCENTER | DT_BOTTOM));
        EXPECT_EQ(nHeight, bPlaced ? nY + size.cy - rc.top : size.cy) << c.pszName;
    }
}

TEST(GdiText, AnEllipsisEndsALineThatDoesNotFitWhichStaysOneLine)
{
    CPixelCanvas expected(60, 40);
    CPixelCanvas actual(60, 40);
    CSelectedFont font1(expected.DC(), LogFont(-11, u"Liberation Sans"));
    CSelectedFont font2(actual.DC(), LogFont(-11, u"Liberation Sans"));
    Prepare(expected.DC());
    Prepare(actual.DC());
    const std::u16string strText = u"Orvelle-Calendar";
    RECT rc{2, 2, 42, 38};
    // The longest start of the text that fits with "..." after it.
    std::u16string strShown;
    for (size_t n = strText.size(); n > 0; --n)
    {
        strShown = strText.substr(0, n) + u"...";
        if (Extent(expected.DC(), strShown).cx <= rc.right - rc.left)
        {
            break;
        }
    }
    ASSERT_LT(strShown.size(), strText.size());
    const SIZE size = Extent(expected.DC(), strShown);
    TextOutW(expected.DC(), rc.left + (rc.right - rc.left - size.cx) / 2,
             rc.top + (rc.bottom - rc.top - size.cy) / 2, strShown.data(), static_cast<int>(strShown.size()));
    DrawTextW(actual.DC(), strText.data(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(actual.Pixels(), expected.Pixels()) << actual.Picture();
    const RECT ink = actual.InkBounds(kBack);
    EXPECT_LE(ink.bottom - ink.top, size.cy);
    EXPECT_GE(ink.left, rc.left);
    EXPECT_LE(ink.right, rc.right);

    // Too narrow even for the dots: no more than the rectangle shows.
    CPixelCanvas tiny(20, 20);
    CSelectedFont font3(tiny.DC(), LogFont(-11, u"Liberation Sans"));
    Prepare(tiny.DC());
    RECT rcTiny{5, 0, 8, 20};
    DrawTextW(tiny.DC(), strText.data(), -1, &rcTiny, DT_SINGLELINE | DT_END_ELLIPSIS);
    const RECT tinyInk = tiny.InkBounds(kBack);
    EXPECT_TRUE(tinyInk.right == 0 || (tinyInk.left >= 5 && tinyInk.right <= 8));
}

TEST(GdiText, MnemonicPrefixesUnderlineTheirLetterUnlessHiddenOrTurnedOff)
{
    auto draw = [](const std::u16string& str, UINT nFormat)
    {
        auto pCanvas = std::make_unique<CPixelCanvas>(60, 20);
        const LOGFONTW lf = LogFont(-16, u"Liberation Sans");
        HFONT hFont = CreateFontIndirectW(&lf);
        HGDIOBJ hOld = SelectObject(pCanvas->DC(), hFont);
        Prepare(pCanvas->DC());
        RECT rc{0, 0, 60, 20};
        DrawTextW(pCanvas->DC(), str.data(), -1, &rc, DT_SINGLELINE | nFormat);
        SelectObject(pCanvas->DC(), hOld);
        DeleteObject(hFont);
        return pCanvas;
    };
    const auto plain = draw(u"File", DT_NOPREFIX);
    const auto underlined = draw(u"&File", 0);
    EXPECT_EQ(draw(u"&File", DT_HIDEPREFIX)->Pixels(), plain->Pixels());
    EXPECT_EQ(draw(u"F&&ile", 0)->Pixels(), draw(u"F&ile", DT_NOPREFIX)->Pixels());

    // Only pixels below the baseline under the F change, and some do.
    CPixelCanvas measure(4, 4);
    CSelectedFont font(measure.DC(), LogFont(-16, u"Liberation Sans"));
    const int nBaseline = Metrics(measure.DC()).tmAscent;
    const int nF = Extent(measure.DC(), u"F").cx;
    const std::vector<DWORD> a = plain->Pixels();
    const std::vector<DWORD> b = underlined->Pixels();
    int nChanged = 0;
    for (int y = 0; y < 20; ++y)
    {
        for (int x = 0; x < 60; ++x)
        {
            if (a[static_cast<size_t>(y * 60 + x)] != b[static_cast<size_t>(y * 60 + x)])
            {
                ++nChanged;
                EXPECT_GE(y, nBaseline) << x << "," << y;
                EXPECT_LT(x, nF) << x << "," << y;
            }
        }
    }
    EXPECT_GT(nChanged, 0);
}

TEST(GdiText, CalcRectMeasuresWithoutDrawing)
{
    CPixelCanvas canvas(40, 40);
    CSelectedFont font(canvas.DC(), LogFont(-11, u"Liberation Sans"));
    Prepare(canvas.DC());
    const int nLine = Metrics(canvas.DC()).tmHeight;
    const SIZE one = Extent(canvas.DC(), u"line1");
    const SIZE both = Extent(canvas.DC(), u"line1 line2");
    static const struct
    {
        const char* pszName;
        const char16_t* pszText;
        int cch;
        UINT nFormat;
        RECT in;
        int nWidth; // of the result; -1: unchanged
        int nHeight;
        int nReturn;
    } kCases[] = {
        {"one line",
         u"line1 line2",
         -1,
         DT_SINGLELINE,
         {5, 5, 6, 6},
         static_cast<int>(both.cx),
         nLine,
         nLine},
        {"broken at the space",
         u"line1 line2",
         -1,
         DT_WORDBREAK,
         {5, 5, 6, 6},
         static_cast<int>(one.cx),
         2 * nLine,
         2 * nLine},
        {"wide enough for both words",
         u"line1 line2",
         -1,
         DT_WORDBREAK,
         {0, 0, 200, 1},
         static_cast<int>(both.cx),
         nLine,
         nLine},
        {"line breaks",
         u"line1\r\nline1\nline1",
         -1,
         0,
         {0, 0, 1, 1},
         static_cast<int>(one.cx),
         3 * nLine,
         3 * nLine},
        {"empty, several lines", u"", -1, 0, {10, 10, 100, 100}, 0, 0, nLine},
        {"empty, one line", u"", -1, DT_SINGLELINE, {10, 10, 100, 100}, 0, nLine, nLine},
        {"no characters", u"line1", 0, 0, {10, 10, 100, 100}, -1, -1, nLine},
    };
    for (const auto& c : kCases)
    {
        RECT rc = c.in;
        EXPECT_EQ(DrawTextW(canvas.DC(), c.pszText, c.cch, &rc, DT_CALCRECT | c.nFormat), c.nReturn)
            << c.pszName;
        EXPECT_EQ(rc.left, c.in.left) << c.pszName;
        EXPECT_EQ(rc.top, c.in.top) << c.pszName;
        EXPECT_EQ(rc.right - rc.left, c.nWidth < 0 ? c.in.right - c.in.left : c.nWidth) << c.pszName;
        EXPECT_EQ(rc.bottom - rc.top, c.nHeight < 0 ? c.in.bottom - c.in.top : c.nHeight) << c.pszName;
    }
    EXPECT_EQ(canvas.Count(kBack), 40 * 40);
    // Placed vertically, the answer is the offset from the top to the text's bottom, and 1 when that is 0.
    static const struct
    {
        UINT nFormat;
        RECT in;
        int nReturn;
    } kPlaced[] = {
        {DT_BOTTOM, {0, 0, 0, 0}, 1},
        {DT_BOTTOM, {0, 100, 0, 100}, 1},
        {DT_VCENTER, {0, 0, 0, 40}, (40 - nLine) / 2 + nLine},
        {DT_BOTTOM, {0, 0, 0, 40}, 40},
    };
    for (const auto& c : kPlaced)
    {
        RECT rc = c.in;
        EXPECT_EQ(DrawTextW(canvas.DC(), u"line1", -1, &rc, DT_CALCRECT | DT_SINGLELINE | c.nFormat),
                  c.nReturn)
            << c.nFormat << " " << c.in.bottom;
    }
    RECT rc{0, 0, 10, 10};
    EXPECT_EQ(DrawTextW(canvas.DC(), nullptr, 5, &rc, 0), 0);
    EXPECT_EQ(DrawTextW(nullptr, u"x", 1, &rc, 0), 0);
}

// Clipped even where the text's advance fits and a glyph reaches past it: the arm of the condensed dialog
// face's "r", an italic "f".
TEST(GdiText, TextIsClippedToItsRectangleUnlessToldOtherwise)
{
    static const struct
    {
        const char* pszName;
        const char16_t* pszFace;
        BYTE bItalic;
        const char16_t* pszText;
        bool bFitted; // the rectangle as wide as the text, else 20 pixels
    } kCases[] = {
        {"longer than the rectangle", u"Liberation Sans", 0, u"Orvelle-Calendar", false},
        {"a condensed r at the end", u"MS Shell Dlg", 0, u"Orvelle-Calendar", true},
        {"italic", u"Liberation Sans", 1, u"Leaf", true},
    };
    for (const auto& c : kCases)
    {
        for (bool bNoClip : {false, true})
        {
            CPixelCanvas canvas(120, 20);
            LOGFONTW lf = LogFont(-11, c.pszFace);
            lf.lfItalic = c.bItalic;
            CSelectedFont font(canvas.DC(), lf);
            Prepare(canvas.DC());
            RECT rc{10, 2, 30, 18};
            if (c.bFitted)
            {
                rc.right = rc.left + Extent(canvas.DC(), c.pszText).cx;
            }
            DrawTextW(canvas.DC(), c.pszText, -1, &rc, DT_SINGLELINE | (bNoClip ? DT_NOCLIP : 0));
            const RECT ink = canvas.InkBounds(kBack);
            if (bNoClip)
            {
                EXPECT_GT(ink.right, rc.right) << c.pszName;
            }
            else
            {
                EXPECT_GE(ink.left, rc.left) << c.pszName;
                EXPECT_LE(ink.right, rc.right) << c.pszName;
            }
        }
    }
}

TEST(GdiText, ExtTextOutFillsAndClipsToItsRectangle)
{
    CPixelCanvas canvas(60, 20);
    CSelectedFont font(canvas.DC(), LogFont(-16, u"Liberation Sans"));
    Prepare(canvas.DC());
    const COLORREF kBk = RGB(0x10, 0x80, 0x10);
    SetBkColor(canvas.DC(), kBk);
    RECT rc{4, 3, 20, 15};
    EXPECT_TRUE(ExtTextOutW(canvas.DC(), 4, 0, ETO_OPAQUE | ETO_CLIPPED, &rc, u"WWWWWW", 6, nullptr));
    const RECT ink = canvas.InkBounds(kBack);
    EXPECT_EQ(ink.left, 4);
    EXPECT_EQ(ink.top, 3);
    EXPECT_EQ(ink.right, 20);
    EXPECT_EQ(ink.bottom, 15);
    EXPECT_GT(canvas.Count(kText), 0);
    // No text: the fill alone, as the framework's solid rectangles use it.
    canvas.Fill(kBack);
    EXPECT_TRUE(ExtTextOutW(canvas.DC(), 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr));
    EXPECT_EQ(canvas.Count(kBk), 16 * 12);
}

TEST(GdiText, HandlesOfQtFontsAreSharedAndNeverDeleted)
{
    {
        // Fonts of Qt need the application object, which the first font of GDI makes.
        CPixelCanvas canvas(2, 2);
        Metrics(canvas.DC());
    }
    QFont qfont(QStringLiteral("Liberation Sans"));
    qfont.setPixelSize(13);
    HFONT hFont = orvelle::gdi::HandleOfFont(qfont);
    EXPECT_EQ(orvelle::gdi::HandleOfFont(qfont), hFont);
    EXPECT_TRUE(DeleteObject(hFont));
    EXPECT_EQ(GetObjectType(hFont), static_cast<DWORD>(OBJ_FONT));
    EXPECT_EQ(orvelle::gdi::FontOfHandle(hFont), qfont);
    LOGFONTW lf{};
    GetObjectW(hFont, sizeof(lf), &lf);
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Liberation Sans");
    CPixelCanvas canvas(2, 2);
    SelectObject(canvas.DC(), hFont);
    EXPECT_EQ(Metrics(canvas.DC()).tmAscent, 12); // 1854 * 13 / 2048 = 11.77
}

TEST(GdiText, BitmapsNeedNoApplicationAndFontsStartAnOffscreenOne)
{
    if (!QCoreApplication::instance())
    {
        // Filling and reading pixels starts nothing.
        CPixelCanvas canvas(3, 3, RGB(1, 2, 3));
        RECT rc{0, 0, 2, 2};
        FillRect(canvas.DC(), &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
        EXPECT_EQ(canvas.At(2, 2), RGB(1, 2, 3));
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
    }
    CPixelCanvas canvas(30, 20);
    Prepare(canvas.DC());
    TextOutW(canvas.DC(), 0, 0, u"x", 1);
    ASSERT_NE(qGuiApp, nullptr);
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}
