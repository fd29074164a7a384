// Properties as a whole: the sheet's buttons, its copy of every setting into the two pages and, only after
// OK, back again with the current breakpoint's font size recorded. Every setting starts with a value of its
// own, so that a setting copied into or out of a neighbour's member shows; the object is compared as a whole
// (its stored block, its breakpoint and what it does not store).
#include "core/QuorvaneNamedColors.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/ui/UiTestSupport.h"

namespace
{
class UiPropertySheet : public CUiTest
{
};

void Distinct(int& nValue, int nNumber, ESettingRule rule, int nMax)
{
    switch (rule)
    {
        case ESettingRule::Choice: nValue = nNumber % (nMax + 1); break;
        case ESettingRule::FontSize: nValue = s_fontSizes[nNumber % std::size(s_fontSizes)]; break;
        default: nValue = nNumber; break;
    }
}

void Distinct(COLORREF& crValue, int nNumber, ESettingRule, int)
{
    crValue = RGB(nNumber, 0x80, 0xFF - nNumber);
}

void Distinct(CString& strValue, int nNumber, ESettingRule, int)
{
    strValue.Format(u"text %d", nNumber);
}

void Distinct(CStringArray& arrEvents, int, ESettingRule, int)
{
    arrEvents.RemoveAll();
    arrEvents.Add(u"First|2024-05-01|09:00|2024-05-02|10:00|#112233|https://example.org/");
    arrEvents.Add(u"Second|2024-05-03||||#445566|./about.html");
}

void Distinct(CMapStringToString& mapBreakpoints, int, ESettingRule, int)
{
    mapBreakpoints.RemoveAll();
    mapBreakpoints.SetAt(u"0", u"14");
}

// Every setting a value of its own, and breakpoint 2 current, for which nothing is stored yet.
void GiveEverySettingItsOwnValue(CQuorvaneExtension& calendar)
{
#define DISTINCT_VERSION(nNumber, name)
#define DISTINCT_ITEM(nNumber, member, kind, rule, nMin, nMax, choices)                                      \
    Distinct(calendar.member, nNumber, ESettingRule::rule, nMax);
    QUORVANE_SETTINGS_ITEMS(DISTINCT_VERSION, DISTINCT_ITEM)
#undef DISTINCT_VERSION
#undef DISTINCT_ITEM
    calendar.LoadBreakpointData(2, 0);
}

const int kBreakpoint = 2;

// The two objects alike in every stored item (each difference named by its setting) and in what they do
// not store.
void ExpectSameObject(CQuorvaneExtension& actual, CQuorvaneExtension& expected, const char* pszWhen)
{
    const std::vector<SBlockItem> actualItems = DecodeBlock(StoreBlock(actual));
    const std::vector<SBlockItem> expectedItems = DecodeBlock(StoreBlock(expected));
    ASSERT_EQ(actualItems.size(), expectedItems.size()) << pszWhen;
    for (std::size_t i = 0; i < actualItems.size(); ++i)
    {
        const SBlockItem& a = actualItems[i];
        const SBlockItem& e = expectedItems[i];
        EXPECT_TRUE(a.nValue == e.nValue && a.strValue == e.strValue && a.list == e.list &&
                    a.pairs == e.pairs)
            << pszWhen << ": " << s_settingItems[i].pszName << " differs";
    }
    EXPECT_TRUE(SObjectState(actual) == SObjectState(expected)) << pszWhen;
}

int CurrentTab(HWND hSheet)
{
    HWND hTab = reinterpret_cast<HWND>(::SendMessageW(hSheet, PSM_GETTABCONTROL, 0, 0));
    return static_cast<int>(::SendMessageW(hTab, TCM_GETCURSEL, 0, 0));
}
} // namespace

// OK without a change gives back every setting as it was, whether or not the Style page was ever opened,
// and records the font size for the current breakpoint. The sheet has no Apply button, and Help on both
// pages.
TEST_F(UiPropertySheet, OkWithoutChangeKeepsEverySettingAndRecordsTheBreakpoint)
{
    const struct
    {
        const char* pszName;
        bool bOpenStyle;
    } kCases[] = {{"the Style page never opened", false}, {"both pages looked at", true}};
    for (const auto& test : kCases)
    {
        CQuorvaneExtension calendar;
        GiveEverySettingItsOwnValue(calendar);
        CQuorvaneExtension expected;
        GiveEverySettingItsOwnValue(expected);
        expected.m_mapBreakpointData.SetAt(BreakpointKey(kBreakpoint), BreakpointValue(expected.m_nFontSize));

        RunSheet(calendar,
                 [&](HWND hSheet)
                 {
                     EXPECT_EQ(TextOf(hSheet), "Orvelle-Calendar");
                     EXPECT_EQ(::GetParent(hSheet) ? ::GetParent(hSheet) : ::GetWindow(hSheet, GW_OWNER),
                               m_pHost->m_hWnd);
                     EXPECT_EQ(CurrentTab(hSheet), 0) << "General first";
                     HWND hApply = ::GetDlgItem(hSheet, ORVELLE_IDC_APPLY_BUTTON);
                     EXPECT_TRUE(hApply == nullptr || !::IsWindowVisible(hApply)) << "no Apply button";
                     EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hSheet, IDHELP)) &&
                                 ::IsWindowEnabled(::GetDlgItem(hSheet, IDHELP)))
                         << "Help on the General page";
                     if (test.bOpenStyle)
                     {
                         ClickTab(hSheet, 1);
                         EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hSheet, IDHELP)))
                             << "Help on the Style page";
                         ClickTab(hSheet, 0);
                     }
                     Click(hSheet, IDOK);
                 });
        ExpectSameObject(calendar, expected, test.pszName);
        CString strStored;
        EXPECT_TRUE(calendar.m_mapBreakpointData.Lookup(BreakpointKey(kBreakpoint), strStored))
            << test.pszName;
        EXPECT_EQ(BreakpointFontSize(strStored), calendar.m_nFontSize) << test.pszName;
    }
}

// OK takes what the user changed on both pages, and the breakpoint records the new font size; nothing else
// moves.
TEST_F(UiPropertySheet, OkTakesTheValuesOfBothPages)
{
    CQuorvaneExtension calendar;
    GiveEverySettingItsOwnValue(calendar);
    RunSheet(calendar,
             [&](HWND hSheet)
             {
                 ChooseEntry(Control(hSheet, IDC_DATA_SOURCE), SOURCE_INLINE);
                 TypeInto(Control(hSheet, IDC_NEXT_ICON), u"Later");
                 ChooseEntry(Control(hSheet, IDC_WEEK_START), 0);
                 ClickRow(Control(hSheet, IDC_EVENTS), 1);
                 Click(hSheet, IDC_DELETE_EVENT);

                 ClickTab(hSheet, 1);
                 TypeInto(Control(hSheet, IDC_RADIUS), u"7");
                 PickColor(Control(hSheet, IDC_TODAY), 9);
                 ChooseEntry(Control(hSheet, IDC_FONT_SIZE), 0);
                 ChooseEntry(Control(hSheet, IDC_HEADER_FONT_STYLE), 0);
                 Click(hSheet, IDOK);
             });

    CQuorvaneExtension expected;
    GiveEverySettingItsOwnValue(expected);
    expected.m_nDataSource = SOURCE_INLINE;
    expected.m_strNextIcon = u"Later";
    expected.m_nWeekStart = 0;
    expected.m_arrEvents.RemoveAt(1);
    expected.m_nBorderRadius = 7;
    expected.m_crToday = s_namedColors[9].crColor;
    expected.m_nFontSize = 6;
    expected.m_nHeaderFontStyle = 0;
    expected.m_mapBreakpointData.SetAt(BreakpointKey(kBreakpoint), BreakpointValue(6));
    ExpectSameObject(calendar, expected, "after OK");
}

// However the sheet is left without OK, every setting stays as it was, the events and the breakpoints
// included, after changes on both pages and an event added.
TEST_F(UiPropertySheet, LeavingWithoutOkChangesNothing)
{
    const struct
    {
        const char* pszName;
        void (*pfnLeave)(HWND hSheet);
    } kCases[] = {
        {"Cancel", [](HWND hSheet) { Click(hSheet, IDCANCEL); }},
        {"Escape", [](HWND) { OrvelleTestKey(VK_ESCAPE); }},
        {"the close box", [](HWND hSheet) { OrvelleTestDesktopCommand(hSheet, SC_CLOSE); }},
    };
    for (const auto& test : kCases)
    {
        CQuorvaneExtension calendar;
        GiveEverySettingItsOwnValue(calendar);
        CQuorvaneExtension before;
        GiveEverySettingItsOwnValue(before);
        RunSheet(calendar,
                 [&](HWND hSheet)
                 {
                     ChooseEntry(Control(hSheet, IDC_DATA_SOURCE), SOURCE_INLINE);
                     TypeInto(Control(hSheet, IDC_MONTH_NAMES), u"changed");
                     WhenModal(
                         [](HWND hDialog)
                         {
                             TypeInto(::GetDlgItem(hDialog, IDC_EVENT_NAME), u"Added");
                             ClickWindow(::GetDlgItem(hDialog, IDOK));
                         });
                     Click(hSheet, IDC_ADD_EVENT);
                     EXPECT_EQ(Rows(Control(hSheet, IDC_EVENTS)).size(), 3u);

                     ClickTab(hSheet, 1);
                     PickColor(Control(hSheet, IDC_BACKGROUND), 3);
                     TypeInto(Control(hSheet, IDC_PADDING), u"55");
                     ChooseEntry(Control(hSheet, IDC_DAY_FONT_SIZE), 1);
                     ClickTab(hSheet, 0);
                     EXPECT_EQ(CurrentTab(hSheet), 0) << "the Style page was left, its values taken";
                     ClickWindow(Control(hSheet, IDC_MONTH_NAMES));
                     test.pfnLeave(hSheet);
                 });
        ExpectSameObject(calendar, before, test.pszName);
        CString strStored;
        EXPECT_FALSE(calendar.m_mapBreakpointData.Lookup(BreakpointKey(kBreakpoint), strStored))
            << test.pszName << ": no font size recorded";
    }
}
