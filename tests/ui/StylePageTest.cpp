// The Style page in the real sheet: the whole-number boxes and their refusal of other text (on a change of
// tab and on OK), the arrows' ranges, the font family and size boxes, which change their settings only when
// the user picks, and the indexes of the style, animation and easing boxes.
#include "ui/StylePage.h"
#include "core/QuorvaneExtensionSettings.h"
#include "core/QuorvaneNamedColors.h"
#include "tests/ui/UiTestSupport.h"

namespace
{
class UiStylePage : public CUiTest
{
};

// Looks the control up among the window objects already attached to handles, so the result is the
// page's own picker or null, never a temporary wrapper. The cast is unchecked: nID must name one
// of the colour buttons.
CColorPicker* Picker(HWND hSheet, int nID)
{
    return static_cast<CColorPicker*>(CWnd::FromHandlePermanent(Control(hSheet, nID)));
}

// The refusal of the framework's integer exchange: its message box answered, and where the user is then.
void ExpectRefused(HWND hSheet, int nField, const char* pszWhen)
{
    const std::vector<std::string> boxes = TakeMessageBoxes();
    // Stops before boxes[0] is read from an empty list. A fatal assertion returns only from this
    // helper, so the calling test carries on with its next step.
    ASSERT_EQ(boxes.size(), 1u) << pszWhen;
    EXPECT_EQ(boxes[0], "Please enter an integer.") << pszWhen;
    EXPECT_TRUE(::IsWindowVisible(hSheet)) << pszWhen << ": the sheet stays";
    // Tabs count from 0, so index 1 is the same page that ClickTab(hSheet, 1) opened.
    EXPECT_EQ(::SendMessageW(reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0)),
                             TCM_GETCURSEL, 0, 0),
              1)
        << pszWhen << ": on the Style page";
    EXPECT_EQ(::GetFocus(), Control(hSheet, nField)) << pszWhen << ": the focus back in the edit";
}

// Has to be called before the click that raises the box: a message box runs its own modal loop,
// and the code that raised it does not go on until the box is closed.
void AnswerMessageBox()
{
    WhenModal([](HWND hBox) { ClickWindow(::GetDlgItem(hBox, IDOK)); });
}
} // namespace

// One sheet goes through three attempts: a refused change of tab, a refused OK, and an OK that
// closes it. The settings are read only after RunSheet returns, so they show what the last attempt
// stored.
TEST_F(UiStylePage, TextThatIsNoWholeNumberIsRefusedOnLeavingAndOnOk)
{
    CQuorvaneExtension calendar;
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 ClickTab(hSheet, 1);
                 EXPECT_EQ(TextOf(Control(hSheet, IDC_RADIUS)), "0");
                 EXPECT_EQ(TextOf(Control(hSheet, IDC_DURATION)), "300");
                 // The text begins with digits, so a reader that stopped at the first other
                 // character would take it as 12; the whole text has to be a number.
                 TypeInto(Control(hSheet, IDC_RADIUS), u"12px");
                 AnswerMessageBox();
                 ClickTab(hSheet, 0);
                 ExpectRefused(hSheet, IDC_RADIUS, "another tab");

                 // The radius is made valid first, so that the next refusal can come only from the
                 // emptied duration. An empty box is refused too, not read as 0.
                 TypeInto(Control(hSheet, IDC_RADIUS), u"150");
                 TypeInto(Control(hSheet, IDC_DURATION), u"");
                 AnswerMessageBox();
                 Click(hSheet, IDOK);
                 ExpectRefused(hSheet, IDC_DURATION, "OK");

                 // Blanks around the number and a minus sign are accepted. No answer to a message
                 // box is prepared here, since this OK has to go through.
                 TypeInto(Control(hSheet, IDC_DURATION), u" 450 ");
                 TypeInto(Control(hSheet, IDC_PADDING), u"-3");
                 Click(hSheet, IDOK);
             });
    EXPECT_EQ(calendar.m_nBorderRadius, 150) << "typed beyond the arrows' range and taken";
    EXPECT_EQ(calendar.m_nAnimationDuration, 450);
    EXPECT_EQ(calendar.m_nPadding, -3);
}

// Each colour button shows its own setting when the page opens and gives back the colour picked in its
// palette; a button wired to a neighbour's setting shows in both directions.
TEST_F(UiStylePage, EachColourButtonExchangesItsOwnSetting)
{
    // The pointer to member lets a row name its setting apart from any object; calendar.*pSetting
    // then reads or writes it.
    struct Case
    {
        int nID;
        COLORREF CQuorvaneExtension::*pSetting;
        const char* pszName;
    };
    // A row's position gives its two colours: row 0 starts as RGB(0x10, 0x20, 0x30) and picks cell
    // 20, row 10 starts as RGB(0x1A, 0x2A, 0x3A) and picks cell 30.
    const Case kCases[] = {
        {IDC_BACKGROUND, &CQuorvaneExtension::m_crBackground, "Background"},
        {IDC_BORDER_COLOR, &CQuorvaneExtension::m_crBorder, "Border color"},
        {IDC_HEADER_BACKGROUND, &CQuorvaneExtension::m_crHeaderBackground, "header Background"},
        {IDC_HEADER_TEXT, &CQuorvaneExtension::m_crHeaderText, "header Text"},
        {IDC_DAY_NAMES_COLOR, &CQuorvaneExtension::m_crDayNames, "Days"},
        {IDC_HOVER_BACKGROUND, &CQuorvaneExtension::m_crHoverBackground, "Background - hover"},
        {IDC_BLANK_DAYS, &CQuorvaneExtension::m_crBlankDays, "Prev/next"},
        {IDC_LINE, &CQuorvaneExtension::m_crLine, "Line"},
        {IDC_EVENT_TEXT, &CQuorvaneExtension::m_crEventText, "Event text"},
        {IDC_TEXT_COLOR, &CQuorvaneExtension::m_crText, "day Text"},
        {IDC_TODAY, &CQuorvaneExtension::m_crToday, "Today"},
    };
    // Eleven different colours before, eleven different named colours after.
    const int kFirstCell = 20;
    auto Stored = [](int i) { return RGB(0x10 + i, 0x20 + i, 0x30 + i); };
    // Relies on a palette cell and its entry in s_namedColors having the same index, as PickColor
    // is given that same number below.
    auto Picked = [&](int i) { return s_namedColors[kFirstCell + i].crColor; };
    CQuorvaneExtension calendar;
    for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i)
    {
        calendar.*kCases[i].pSetting = Stored(i);
        // Compares each picked colour with those before it. If two were equal, two buttons with
        // their settings swapped could still pass.
        for (int j = 0; j < i; ++j)
            ASSERT_NE(Picked(i), Picked(j)) << "cells " << kFirstCell + i << " and " << kFirstCell + j;
    }
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 ClickTab(hSheet, 1);
                 // All buttons are read before any is changed, so a pick that spilled over to a
                 // neighbour cannot disturb these checks.
                 for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i)
                 {
                     CColorPicker* pPicker = Picker(hSheet, kCases[i].nID);
                     ASSERT_NE(pPicker, nullptr) << kCases[i].pszName;
                     EXPECT_EQ(pPicker->GetColor(), Stored(i)) << kCases[i].pszName;
                 }
                 // The button has to show the new colour at once; whether it reached the right
                 // setting is checked after OK.
                 for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i)
                 {
                     PickColor(Control(hSheet, kCases[i].nID), kFirstCell + i);
                     EXPECT_EQ(Picker(hSheet, kCases[i].nID)->GetColor(), Picked(i)) << kCases[i].pszName;
                 }
                 Click(hSheet, IDOK);
             });
    for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i)
        EXPECT_EQ(calendar.*kCases[i].pSetting, Picked(i)) << kCases[i].pszName;
}

// The arrows (and the arrow keys in the edit) count within the range of their setting and write plain
// whole numbers.
TEST_F(UiStylePage, TheArrowsStopAtTheirRanges)
{
    struct Case
    {
        int nEdit;
        int nSpin;
        int CQuorvaneExtension::*pSetting;
        int nStart;
        UINT nKey;
        int nPresses;
        const char* pszShown;
    };
    // Each row presses the key at least once more than the steps left to the end of the range. The
    // border width goes from 98 to 99 and stays there for two more presses; the header padding
    // starts at its end, 100, and must not move.
    const Case kCases[] = {
        {IDC_BORDER_WIDTH, IDC_BORDER_WIDTH_SPIN, &CQuorvaneExtension::m_nBorderWidth, 98, VK_UP, 3, "99"},
        {IDC_RADIUS, IDC_RADIUS_SPIN, &CQuorvaneExtension::m_nBorderRadius, 1, VK_DOWN, 3, "0"},
        {IDC_PADDING, IDC_PADDING_SPIN, &CQuorvaneExtension::m_nPadding, 99, VK_UP, 2, "100"},
        {IDC_HEADER_PADDING, IDC_HEADER_PADDING_SPIN, &CQuorvaneExtension::m_nHeaderPadding, 100, VK_UP, 1,
         "100"},
        {IDC_DURATION, IDC_DURATION_SPIN, &CQuorvaneExtension::m_nAnimationDuration, 31999, VK_UP, 2,
         "32000"},
    };
    CQuorvaneExtension calendar;
    // Set before the sheet opens, so that the edits start from these values.
    for (const Case& test : kCases)
        calendar.*test.pSetting = test.nStart;
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 ClickTab(hSheet, 1);
                 for (const Case& test : kCases)
                 {
                     HWND hSpin = Control(hSheet, test.nSpin);
                     // An arrow control changes the text of its buddy, so each has to be tied to
                     // the edit of its own row.
                     EXPECT_EQ(reinterpret_cast<HWND>(::SendMessageW(hSpin, UDM_GETBUDDY, 0, 0)),
                               Control(hSheet, test.nEdit));
                     // The click puts the keyboard focus in the edit, where the key presses then
                     // go; if it fails, the keys are not sent at all.
                     ASSERT_TRUE(OrvelleTestClickCenter(Control(hSheet, test.nEdit)));
                     for (int i = 0; i < test.nPresses; ++i)
                         OrvelleTestKey(test.nKey);
                     // Compared as text, so "32,000" with a thousands separator would fail
                     // although its value is right.
                     EXPECT_EQ(TextOf(Control(hSheet, test.nEdit)), test.pszShown) << test.nEdit;
                 }
                 Click(hSheet, IDOK);
             });
    // The text expected in the box is turned back into a number, so the stored value must agree
    // with what was shown.
    for (const Case& test : kCases)
        EXPECT_EQ(calendar.*test.pSetting, std::stoi(test.pszShown)) << test.nEdit;
}

// A stored family selects the first installed family that begins with it, and else one that begins with
// Arial; the setting changes only when the user picks an entry, the empty one included. A size the boxes do
// not offer shows no selection and stays.
TEST_F(UiStylePage, FontFamilyAndSizesChangeOnlyWhenTheUserPicks)
{
    struct Case
    {
        const char* pszName;
        const char16_t* pszStored;
        const char* pszShown; // nullptr: whatever begins with Arial, or nothing
    };
    const Case kCases[] = {
        {"an installed family", u"Liberation Serif", "Liberation Serif"},
        {"the beginning of a family's name, in another case", u"liberation", "Liberation Mono"},
        {"a family that is not installed", u"No Such Family", nullptr},
    };
    // Each case opens a fresh sheet and presses OK without picking anything. "liberation"
    // therefore has to come back as it was stored, although the box showed Liberation Mono.
    for (const Case& test : kCases)
    {
        CQuorvaneExtension calendar;
        calendar.m_strFontFamily = test.pszStored;
        calendar.m_nFontSize = 17;
        RunSheet(
            calendar,
            [&](HWND hSheet)
            {
                ClickTab(hSheet, 1);
                HWND hFamily = Control(hSheet, IDC_FONT_FAMILY);
                // CB_GETCURSEL gives CB_ERR, which is negative, when nothing is selected, so
                // nSelected is checked before it is used as an index.
                const int nSelected = static_cast<int>(::SendMessageW(hFamily, CB_GETCURSEL, 0, 0));
                const std::vector<std::string> families = Entries(hFamily);
                ASSERT_FALSE(families.empty());
                EXPECT_EQ(families[0], "") << "the template's empty entry sorts first";
                EXPECT_EQ(::SendMessageW(hFamily, CB_GETITEMHEIGHT, 0, 0), CFontComboBox::ItemHeightAt(96))
                    << "the entries are drawn by the box, each in its typeface";
                if (test.pszShown)
                {
                    ASSERT_GE(nSelected, 0) << test.pszName;
                    EXPECT_EQ(families[nSelected], test.pszShown) << test.pszName;
                }
                else if (nSelected >= 0)
                {
                    // rfind with position 0 can match only at the start: it gives 0 for a name
                    // such as "Arial Black" and npos for one that has Arial further on.
                    EXPECT_EQ(families[nSelected].rfind("Arial", 0), 0u) << test.pszName;
                }
                EXPECT_EQ(::SendMessageW(Control(hSheet, IDC_FONT_SIZE), CB_GETCURSEL, 0, 0), CB_ERR)
                    << "17 is not offered";
                EXPECT_EQ(Entries(Control(hSheet, IDC_DAY_FONT_SIZE))[18], "36");
                // The header size keeps its default, which the box does offer, so here a selection
                // is expected, unlike for the 17 above.
                const int nHeader = static_cast<int>(
                    ::SendMessageW(Control(hSheet, IDC_HEADER_FONT_SIZE), CB_GETCURSEL, 0, 0));
                EXPECT_EQ(Entries(Control(hSheet, IDC_HEADER_FONT_SIZE))[nHeader], "20");
                Click(hSheet, IDOK);
            });
        EXPECT_EQ(calendar.m_strFontFamily, CString(test.pszStored)) << test.pszName;
        EXPECT_EQ(calendar.m_nFontSize, 17) << test.pszName;
    }

    // The other half: entries are picked, and the settings must follow. The size boxes store the
    // size itself and not the index, so entry 0 gives 6 and entry 2 gives 8.
    CQuorvaneExtension calendar;
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 ClickTab(hSheet, 1);
                 ChooseEntry(Control(hSheet, IDC_FONT_FAMILY), 0);
                 ChooseEntry(Control(hSheet, IDC_HEADER_FONT_SIZE), 0);
                 ChooseEntry(Control(hSheet, IDC_DAY_FONT_SIZE), 2);
                 Click(hSheet, IDOK);
             });
    EXPECT_EQ(U8(calendar.m_strFontFamily), "") << "the empty entry";
    EXPECT_EQ(calendar.m_nHeaderFontSize, 6);
    EXPECT_EQ(calendar.m_nDayFontSize, 8);
}

// These settings hold the position of the entry, so the order of the entries is part of what is
// stored, and the lists are compared in order.
TEST_F(UiStylePage, TheStyleAnimationAndEasingBoxesAreIndexes)
{
    CQuorvaneExtension calendar;
    calendar.m_nHeaderFontStyle = 3;
    // Starts away from the entry picked below, so that the 2 found after OK can only come from the
    // pick.
    calendar.m_nEasing = 14;
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 ClickTab(hSheet, 1);
                 EXPECT_EQ(Entries(Control(hSheet, IDC_HEADER_FONT_STYLE)),
                           (std::vector<std::string>{"normal", "italic", "bold", "bold italic"}));
                 EXPECT_EQ(::SendMessageW(Control(hSheet, IDC_HEADER_FONT_STYLE), CB_GETCURSEL, 0, 0), 3);
                 EXPECT_EQ(Entries(Control(hSheet, IDC_ANIMATION)),
                           (std::vector<std::string>{"none", "fade", "slide"}));
                 const std::vector<std::string> easings = Entries(Control(hSheet, IDC_EASING));
                 // The loop below indexes s_easingNames by the box's count, so unequal lengths
                 // must end the check here.
                 ASSERT_EQ(easings.size(), std::size(s_easingNames));
                 for (std::size_t i = 0; i < easings.size(); ++i)
                     EXPECT_EQ(easings[i], s_easingNames[i]);
                 ChooseEntry(Control(hSheet, IDC_DAY_FONT_STYLE), 1);
                 ChooseEntry(Control(hSheet, IDC_ANIMATION), 1);
                 ChooseEntry(Control(hSheet, IDC_EASING), 2);
                 Click(hSheet, IDOK);
             });
    // Not picked in the sheet, so OK has to give back the 3 it was opened with.
    EXPECT_EQ(calendar.m_nHeaderFontStyle, 3);
    EXPECT_EQ(calendar.m_nDayFontStyle, 1);
    EXPECT_EQ(calendar.m_nAnimation, 1);
    EXPECT_EQ(calendar.m_nEasing, 2);
}
