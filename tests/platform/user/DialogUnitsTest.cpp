#include "platform/user/DialogUnits.h"

#include "platform/user/DialogUnitsQt.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>

#include <cstdlib>

using orvelle::user::BaseUnitsOfFont;
using orvelle::user::DialogBaseUnits;
using orvelle::user::DialogFont;
using orvelle::user::DialogUnitsToPixels;

// Without an application there are no fonts: the font measure fails and the system's units are the classic
// ones. (Each test runs in a process of its own under CTest; run together, the fixture below comes later.)
TEST(UserDialogUnitsWithoutFonts, TheClassicValuesStand)
{
    if (QCoreApplication::instance())
    {
        GTEST_SKIP() << "an application already runs in this process";
    }
    DialogBaseUnits units;
    EXPECT_FALSE(BaseUnitsOfFont({u"MS Shell Dlg", 8, 400, false}, 96, units));
    EXPECT_EQ(GetDialogBaseUnits(), (16 << 16) | 8);
    EXPECT_EQ(orvelle::user::SystemBaseUnits(144), (DialogBaseUnits{12, 24}));
    EXPECT_EQ(orvelle::user::DialogScreenDpi(), 96);
}

class UserDialogUnits : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int s_argc = 1;
        static char s_arg0[] = "platform-user-tests";
        static char* s_argv[] = {s_arg0, nullptr};
        s_pApp = new QGuiApplication(s_argc, s_argv);
    }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = nullptr;
    }

    static QGuiApplication* s_pApp;
};

QGuiApplication* UserDialogUnits::s_pApp = nullptr;

TEST_F(UserDialogUnits, TheWindowsDialogFacesAreLiberationSans)
{
    for (const char16_t* pszFace :
         {u"MS Shell Dlg", u"MS Shell Dlg 2", u"ms sans serif", u"Microsoft Sans Serif", u"Tahoma"})
    {
        const QFont font = orvelle::user::DialogQFont({pszFace, 8, 0, false}, 96);
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"))
            << QString::fromUtf16(pszFace).toStdString();
        EXPECT_EQ(font.pixelSize(), 11) << "8 points at 96 DPI";
    }
    EXPECT_EQ(orvelle::user::DialogFontFamily(QStringLiteral("Liberation Serif")),
              QStringLiteral("Liberation Serif"))
        << "other faces are left to the font matcher";
}

// The expected units were measured once from Liberation Sans (the metric twin of Arial, so its advance widths
// and its ascent and descent are Arial's): the 52 letters are 333 pixels wide at 11 pixels (8 points at
// 96 DPI), so (333 / 26 + 1) / 2 = 6, and the height is 10 + 2 = 12. The point size becomes pixels as a
// LOGFONT's height does: MulDiv(8, 120, 72) = 13, MulDiv(8, 192, 72) = 21.
TEST_F(UserDialogUnits, BaseUnitsFollowTheFontAndTheDpi)
{
    static const struct
    {
        const char16_t* pszFace;
        int nPoints;
        int nWeight;
        bool bItalic;
        int nDpi;
        DialogBaseUnits expected;
    } kCases[] = {
        {u"MS Shell Dlg", 8, 400, false, 96, {6, 12}},   {u"MS Shell Dlg", 8, 400, false, 120, {8, 15}},
        {u"MS Shell Dlg", 8, 400, false, 144, {9, 17}},  {u"MS Shell Dlg", 8, 400, false, 192, {12, 23}},
        {u"MS Sans Serif", 8, 0, false, 96, {6, 12}},    {u"MS Sans Serif", 8, 700, false, 96, {7, 12}},
        {u"MS Sans Serif", 12, 400, false, 96, {9, 17}},
    };
    for (const auto& c : kCases)
    {
        DialogBaseUnits units;
        ASSERT_TRUE(BaseUnitsOfFont({c.pszFace, c.nPoints, c.nWeight, c.bItalic}, c.nDpi, units));
        EXPECT_EQ(units, c.expected) << c.nPoints << " points, weight " << c.nWeight << " at " << c.nDpi
                                     << " DPI: " << units.cx << " by " << units.cy;
    }
    DialogBaseUnits units;
    EXPECT_FALSE(BaseUnitsOfFont({u"MS Shell Dlg", 0, 400, false}, 96, units)) << "no size";
}

// The tree of the page picker (7, 8, 285 by 221 dialog units in an 8-point "MS Shell Dlg" dialog) lands on
// these pixels; MulDiv rounds halves away from zero, as the fourth column shows.
TEST_F(UserDialogUnits, AControlAtKnownDialogUnitsLandsOnTheFontsPixels)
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
        ASSERT_TRUE(BaseUnitsOfFont({u"MS Shell Dlg", 8, 400, false}, c.nDpi, units));
        RECT rect = c.units;
        DialogUnitsToPixels(units, rect);
        EXPECT_EQ((std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom}),
                  (std::vector<LONG>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.nDpi << " DPI";
    }
}

// The offscreen screen has 96 DPI; the system font (bold, 10 points: 13 pixels) gives 8 by 15.
TEST_F(UserDialogUnits, GetDialogBaseUnitsMeasuresTheSystemFont)
{
    EXPECT_EQ(orvelle::user::DialogScreenDpi(), 96);
    EXPECT_EQ(GetDialogBaseUnits(), (15 << 16) | 8);
}
