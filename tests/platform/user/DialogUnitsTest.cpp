#include "platform/user/DialogUnits.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <vector>

using orvelle::user::BaseUnitsOfFont;
using orvelle::user::DialogBaseUnits;
using orvelle::user::DialogFont;
using orvelle::user::DialogUnitsToPixels;

// The expected units were measured once from Liberation Sans (the metric twin of Arial: Arial's advance
// widths, ascent and descent): at 11 pixels (8 points at 96 DPI) the 52 letters are 334 pixels wide, so
// (334 / 26 + 1) / 2 = 6, and the height is 10 + 2 = 12. The dialog faces are drawn condensed (309 pixels
// there) only as far as they keep those units. Points become pixels as a LOGFONT's height does:
// MulDiv(8, 120, 72) = 13 pixels, MulDiv(8, 192, 72) = 21.
TEST(UserDialogUnits, BaseUnitsFollowTheFontAndTheDpi)
{
    static const struct
    {
        int nPoints;
        int nWeight;
        int nDpi;
        DialogBaseUnits expected;
    } kCases[] = {
        {8, 400, 96, {6, 12}}, {8, 400, 120, {8, 15}}, {8, 400, 144, {9, 17}}, {8, 400, 192, {12, 23}},
        {8, 0, 96, {6, 12}},   {8, 700, 96, {7, 12}},  {12, 400, 96, {9, 17}}, {12, 700, 144, {15, 27}},
    };
    for (const auto& c : kCases)
    {
        DialogBaseUnits units;
        ASSERT_TRUE(BaseUnitsOfFont({u"MS Shell Dlg", c.nPoints, c.nWeight}, c.nDpi, units));
        EXPECT_EQ(units, c.expected) << c.nPoints << " points, weight " << c.nWeight << " at " << c.nDpi
                                     << " DPI: " << units.cx << " by " << units.cy;
    }
    DialogBaseUnits units;
    EXPECT_FALSE(BaseUnitsOfFont({u"MS Shell Dlg", 0, 400}, 96, units)) << "no size";
    EXPECT_FALSE(BaseUnitsOfFont(static_cast<HFONT>(GetStockObject(WHITE_BRUSH)), units)) << "not a font";
}

TEST(UserDialogUnits, TheWindowsDialogFacesMeasureAsLiberationSans)
{
    for (int nDpi : {96, 144})
    {
        DialogBaseUnits liberation;
        ASSERT_TRUE(BaseUnitsOfFont({u"Liberation Sans", 8, 400}, nDpi, liberation));
        for (const char16_t* pszFace :
             {u"MS Shell Dlg", u"MS Shell Dlg 2", u"ms sans serif", u"Microsoft Sans Serif", u"Tahoma"})
        {
            DialogBaseUnits units;
            ASSERT_TRUE(BaseUnitsOfFont({pszFace, 8, 400}, nDpi, units));
            EXPECT_EQ(units, liberation) << nDpi << " DPI";
        }
    }
}

TEST(UserDialogUnits, TheDialogFontIsTheTemplatesAtTheDpi)
{
    HFONT hFont = orvelle::user::CreateDialogFont({u"MS Sans Serif", 8, 700, true}, 120);
    ASSERT_NE(hFont, nullptr);
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(hFont, sizeof(lf), &lf), static_cast<int>(sizeof(lf)));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"MS Sans Serif");
    DeleteObject(hFont);
}

// The tree of the page picker (7, 8, 285 by 221 dialog units in an 8-point "MS Shell Dlg" dialog) lands on
// these pixels; MulDiv rounds halves away from zero, as the last case shows.
TEST(UserDialogUnits, AControlAtKnownDialogUnitsLandsOnTheFontsPixels)
{
    static const struct
    {
        int nDpi;
        RECT units;
        RECT expected;
    } kCases[] = {
        {96, {7, 8, 292, 229}, {11, 12, 438, 344}},
        {144, {7, 8, 292, 229}, {16, 17, 657, 487}},
        {96, {-3, -1, 0, 1}, {-5, -2, 0, 2}},
    };
    for (const auto& c : kCases)
    {
        DialogBaseUnits units;
        ASSERT_TRUE(BaseUnitsOfFont({u"MS Shell Dlg", 8, 400}, c.nDpi, units));
        RECT rect = c.units;
        DialogUnitsToPixels(units, rect);
        EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
                  (std::vector<LONG>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.nDpi << " DPI";
    }
}

// The offscreen screen has 96 DPI; the system font (bold, a cell 16 pixels high) measures 9 by 16.
TEST(UserDialogUnits, GetDialogBaseUnitsMeasuresTheSystemFont)
{
    EXPECT_EQ(orvelle::user::DialogScreenDpi(), 96);
    EXPECT_EQ(GetDialogBaseUnits(), (16 << 16) | 9);
}
