#include "tests/core/CoreTestSupport.h"

// A host switching breakpoints while the user edits the font size for one of them: the sheet's OK sets the
// font size and records it for the current breakpoint.
TEST(CoreBreakpoints, EachBreakpointKeepsItsOwnFontSize)
{
    CQuorvaneExtension object;
    static const struct
    {
        const char* pszStep;
        int nLoad;       // breakpoint to load, or INT_MIN
        int nConfirmed;  // font size confirmed on the sheet, or 0
        int nFontSize;   // afterwards
        int nBreakpoint; // afterwards
        const char* pszMap;
    } kSteps[] = {
        {"a new object", INT_MIN, 0, 10, -1, "-1=10;"},
        {"breakpoint 2 has no entry yet", 2, 0, 10, 2, "-1=10;"},
        {"14 points confirmed at breakpoint 2", INT_MIN, 14, 14, 2, "-1=10;2=14;"},
        {"back to the default breakpoint", -1, 0, 10, -1, "-1=10;2=14;"},
        {"breakpoint 2 again", 2, 0, 14, 2, "-1=10;2=14;"},
        {"9 points confirmed at breakpoint 2", INT_MIN, 9, 9, 2, "-1=10;2=9;"},
        {"breakpoint 5 keeps the current size", 5, 0, 9, 5, "-1=10;2=9;"},
    };
    for (const auto& step : kSteps)
    {
        if (step.nLoad != INT_MIN)
        {
            object.LoadBreakpointData(step.nLoad, 12345);
        }
        if (step.nConfirmed != 0)
        {
            object.m_nFontSize = step.nConfirmed;
            object.StoreBreakpointData();
        }
        EXPECT_EQ(object.m_nFontSize, step.nFontSize) << step.pszStep;
        EXPECT_EQ(object.m_nBreakpoint, step.nBreakpoint) << step.pszStep;
        EXPECT_EQ(MapText(object.m_mapBreakpointData), step.pszMap) << step.pszStep;
    }
}

TEST(CoreBreakpoints, TheStoredValueIsReadAsDecimalTextUpToTheFirstBar)
{
    static const struct
    {
        const char* pszName;
        LPCWSTR pszValue;
        int nFontSize;
    } kCases[] = {
        {"one field", u"16", 16},
        {"more fields", u"12|9", 12},
        {"empty", u"", 0},
        {"letters", u"large", 0},
        {"blanks and a sign", u"  \t-7pt", -7},
        {"plus sign", u"+18|x", 18},
        {"digits after letters", u"x12", 0},
        {"beyond int", u"99999999999", 2147483647},
        {"bar first", u"|14", 0},
    };
    for (const auto& c : kCases)
    {
        CQuorvaneExtension object;
        object.m_mapBreakpointData.SetAt(u"1", c.pszValue);
        object.LoadBreakpointData(1, 0);
        EXPECT_EQ(object.m_nFontSize, c.nFontSize) << c.pszName;
    }
}

TEST(CoreBreakpoints, KeysAreComparedExactlyAsDecimalText)
{
    CQuorvaneExtension object;
    object.m_mapBreakpointData.SetAt(u"01", u"20");
    object.m_mapBreakpointData.SetAt(u" 1", u"21");
    object.LoadBreakpointData(1, 0);
    EXPECT_EQ(object.m_nFontSize, 10);
    object.m_mapBreakpointData.SetAt(u"-12", u"22");
    object.LoadBreakpointData(-12, 0);
    EXPECT_EQ(object.m_nFontSize, 22);
}

TEST(CoreBreakpoints, BreakpointRulesAreEmptyAndTheDisplayModeIsTheFullWidthChoice)
{
    CQuorvaneExtension object;
    object.m_mapBreakpointData.SetAt(u"2", u"14");
    EXPECT_TRUE(object.GetBreakPointCSS(0, 0, 2, 0).IsEmpty());
    EXPECT_TRUE(object.GetBreakPointCSS(-1, 5, -1, 7).IsEmpty());
    EXPECT_EQ(object.m_nFontSize, 10) << "asking for the rules loads nothing";
    EXPECT_EQ(object.GetDisplayMode(), 1);
    object.m_nDisplayMode = 0;
    EXPECT_EQ(object.GetDisplayMode(), 0);
}
