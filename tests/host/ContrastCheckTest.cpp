// The contrast of a calendar's colours: the WCAG 2.1 ratio of known pairs, what counts as large text, the
// hover background drawn over the calendar's, and the pairs a calendar's settings give at each breakpoint.
#include "HostFixtures.h"

#include "host/project/ContrastCheck.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace
{
SRgb Hex(std::uint32_t nRgb) // 0xRRGGBB, as written
{
    return {static_cast<double>(nRgb >> 16), static_cast<double>((nRgb >> 8) & 0xFF),
            static_cast<double>(nRgb & 0xFF)};
}

std::vector<std::string> BelowAA(const std::vector<SContrastPair>& pairs)
{
    std::vector<std::string> lines;
    for (const SContrastPair& pair : pairs)
        if (pair.IsBelowAA())
            lines.push_back(pair.Describe());
    return lines;
}

// The default colours but the two that fail, so that a case shows only what it adds.
CSettingsBlock ReadableSettings()
{
    CSettingsBlock settings = MakeDefaultSettings();
    settings.SetFromText("m_crBlankDays", "#767676");
    settings.SetFromText("m_crEventText", "#000000");
    return settings;
}
} // namespace

TEST(HostContrast, RatiosOfKnownPairs)
{
    static const struct
    {
        const char* pszName;
        std::uint32_t nText, nBackground;
        double dRatio; // to three decimals
        const char* pszShown;
    } cases[] = {
        {"black on white", 0x000000, 0xFFFFFF, 21.0, "21.00"},
        {"white on black, the same", 0xFFFFFF, 0x000000, 21.0, "21.00"},
        {"white on white", 0xFFFFFF, 0xFFFFFF, 1.0, "1.00"},
        {"#777 on white, cut and not rounded", 0x777777, 0xFFFFFF, 4.478, "4.47"},
        {"#767676 on white, the darkest grey that passes", 0x767676, 0xFFFFFF, 4.542, "4.54"},
        {"the default blank days", 0xB5B5BD, 0xFFFFFF, 2.037, "2.03"},
        {"white on the sample events' colour", 0xFFFFFF, 0x3788D8, 3.700, "3.69"},
        {"the default today", 0x4C6FFF, 0xFFFFFF, 4.179, "4.17"},
        {"a channel on the linear part of the curve", 0x0A0A0A, 0x000000, 1.061, "1.06"},
    };
    for (const auto& c : cases)
    {
        const double dRatio = ContrastRatio(Hex(c.nText), Hex(c.nBackground));
        EXPECT_NEAR(dRatio, c.dRatio, 0.0005) << c.pszName;
        EXPECT_EQ(RatioText(dRatio), c.pszShown) << c.pszName;
    }
}

TEST(HostContrast, LargeTextIsEighteenPointsOrFourteenBold)
{
    static const struct
    {
        double dPixels;
        bool bBold;
        bool bLarge;
    } cases[] = {
        {24, false, true}, {23, false, false},  {27, false, true},    {19, true, true},
        {18, true, false}, {18.67, true, true}, {18.66, true, false}, {9.75, true, false},
    };
    for (const auto& c : cases)
    {
        const STextSize size{c.dPixels, c.bBold};
        EXPECT_EQ(IsLargeText(size), c.bLarge) << c.dPixels << " px" << (c.bBold ? " bold" : "");
        EXPECT_EQ(RequiredRatio(size), c.bLarge ? 3.0 : 4.5)
            << c.dPixels << " px" << (c.bBold ? " bold" : "");
    }
}

TEST(HostContrast, TheHoverColourIsDrawnOverTheBackground)
{
    const SRgb hovered = Composite(Hex(0xE1E8FF), 0.5, Hex(0xFFFFFF));
    EXPECT_EQ(std::vector<double>({hovered.r, hovered.g, hovered.b}), std::vector<double>({240, 244, 255}))
        << "243.5 is drawn as 244";
    const SRgb grey = Composite(Hex(0x000000), 0.5, Hex(0xFFFFFF));
    EXPECT_EQ(grey.r, 128);
}

// The font size of the breakpoint changes the day names and the badges; breakpoints with the same findings
// share a group.
TEST(HostContrast, EachBreakpointIsMeasuredWithItsFontSize)
{
    CProject project;
    CSettingsBlock settings = MakeDefaultSettings();
    settings.SetBreakpointFontSize(2, 24); // 32 px, badges 24 px bold: large text
    project.AddPage("index", "", "");
    project.AddCalendar(0, settings.Encode());
    const SCalendarContrast contrast = CheckCalendarContrast(project, project.m_calendars[0]);
    ASSERT_EQ(contrast.groups.size(), 2u);
    EXPECT_EQ(contrast.groups[0].breakpoints.size(), 2u);
    EXPECT_EQ(contrast.groups[1].breakpoints.size(), 1u);
    EXPECT_EQ(contrast.groups[1].breakpoints[0].nIndex, 2);
    const std::string strBlank = "neighbouring months' day numbers: m_crBlankDays #B5B5BD on m_crBackground "
                                 "#FFFFFF, 2.03:1, needs 3:1 "
                                 "(large text, 24 px bold)";
    const std::string strBlankHovered =
        "neighbouring months' day numbers under the pointer: m_crBlankDays #B5B5BD on m_crHoverBackground "
        "#E1E8FF at 50% over m_crBackground #FFFFFF (#F0F4FF), 1.85:1, needs 3:1 (large text, 24 px bold)";
    EXPECT_EQ(
        BelowAA(contrast.groups[0].below),
        std::vector<std::string>({strBlank, strBlankHovered,
                                  "event badges: m_crEventText #FFFFFF on the badge colour #3788D8 of 10 "
                                  "inline events, 3.69:1, needs 4.5:1 (9.75 px bold)"}));
    EXPECT_EQ(BelowAA(contrast.groups[1].below), std::vector<std::string>({strBlank, strBlankHovered}));
    EXPECT_EQ(contrast.CountBelowAA(), 3);
}

TEST(HostContrast, InlineEventsBringTheirColoursOtherSourcesTheDefaultOne)
{
    CSettingsBlock settings = ReadableSettings();
    EXPECT_EQ(BelowAA(CalendarContrastPairs(settings, 10)), std::vector<std::string>());
    settings.m_arrEvents.RemoveAll();
    settings.m_arrEvents.Add(u"Fair|2024-06-01||||#ffff00");
    settings.m_arrEvents.Add(u"Talk|2024-06-02");
    settings.m_arrEvents.Add(u"Odd|2024-06-03||||red");
    int nUnchecked = 0;
    const std::vector<SContrastPair> pairs = CalendarContrastPairs(settings, 10, &nUnchecked);
    EXPECT_EQ(nUnchecked, 1);
    EXPECT_EQ(
        BelowAA(pairs),
        std::vector<std::string>(
            {"day numbers of days with events: the colour #FFFF00 of 1 inline event on m_crBackground "
             "#FFFFFF, 1.07:1, needs 3:1 (large text, 24 px bold)",
             "day numbers of days with events under the pointer: the colour #FFFF00 of 1 inline event on "
             "m_crHoverBackground #E1E8FF at 50% over m_crBackground #FFFFFF (#F0F4FF), 1.02:1, needs 3:1 "
             "(large text, 24 px bold)"}));
    std::vector<std::string> badges;
    for (const SContrastPair& pair : pairs)
        if (pair.strElement == "event badges")
            badges.push_back(pair.strBackground);
    EXPECT_EQ(badges, std::vector<std::string>({"the badge colour #FFFF00 of 1 inline event",
                                                "the badge colour #3788D8 of 1 inline event"}));

    settings.SetFromText("m_nDataSource", "csv-online");
    badges.clear();
    for (const SContrastPair& pair : CalendarContrastPairs(settings, 10, &nUnchecked))
    {
        EXPECT_NE(pair.strElement, "day numbers of days with events");
        if (pair.strElement == "event badges")
            badges.push_back(pair.strBackground);
    }
    EXPECT_EQ(badges, std::vector<std::string>({"the default badge colour #3788D8"}));
    EXPECT_EQ(nUnchecked, 0);
}

// The header's and the days' own sizes and styles: bold makes 19 px large, normal weight does not.
TEST(HostContrast, TheHeaderAndTheDaysUseTheirOwnSizesAndStyles)
{
    CSettingsBlock settings = ReadableSettings();
    settings.SetFromText("m_crHeaderText", "#8A8A8A"); // 3.45:1 on white
    settings.SetFromText("m_nHeaderFontSize", "14");   // 19 px
    settings.SetFromText("m_nHeaderFontStyle", "bold");
    EXPECT_EQ(
        BelowAA(CalendarContrastPairs(settings, 10)),
        std::vector<std::string>({"the month buttons: m_crHeaderText #8A8A8A on m_crBackground #FFFFFF, "
                                  "3.45:1, needs 4.5:1 (9.5 px bold)"}));
    settings.SetFromText("m_nHeaderFontStyle", "italic");
    EXPECT_EQ(BelowAA(CalendarContrastPairs(settings, 10)).size(), 2u);
    EXPECT_EQ(
        BelowAA(CalendarContrastPairs(settings, 10))[0],
        "the month and year: m_crHeaderText #8A8A8A on m_crHeaderBackground #FFFFFF, 3.45:1, needs 4.5:1 "
        "(19 px)");
}
