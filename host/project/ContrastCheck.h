// The contrast of a calendar's text against what it stands on, as WCAG 2.1 measures it for level AA
// (success criterion 1.4.3): the relative luminance of each colour by the sRGB formula, the ratio
// (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker, and at least 4.5:1 for normal text or 3:1 for
// large text (18 points, or 14 points bold; a CSS pixel is 3/4 point).
//
// The pairs are those the published page paints: the calendar's style rules colour and size the text
// (font sizes through the same pixel table, FontSizePixels), and the plug-in's stylesheet gives the rest
// (the day names' weight 600, the badges' and buttons' bold, the badge colour of events without one).
// Only m_nFontSize differs from breakpoint to breakpoint, so each breakpoint is measured with its own.
#pragma once

#include "host/project/Project.h"
#include "host/project/SettingsBlock.h"

#include <cstdint>
#include <string>
#include <vector>

// A colour with channels from 0 to 255; composed colours need not be whole numbers until drawn.
struct SRgb
{
    double r = 0, g = 0, b = 0;
};

SRgb RgbOf(std::uint32_t crColour); // red in the low byte
double RelativeLuminance(const SRgb& colour);
double ContrastRatio(const SRgb& a, const SRgb& b);
// The colour `over` drawn at opacity dAlpha (0 to 1) on `under`, each channel rounded to a whole number
// as the browser draws it.
SRgb Composite(const SRgb& over, double dAlpha, const SRgb& under);
// The ratio with two decimals, the rest cut off rather than rounded, so that a ratio below its threshold
// never reads as reaching it (4.499 is "4.49"): "2.03".
std::string RatioText(double dRatio);

struct STextSize
{
    double dPixels = 0;
    bool bBold = false; // weight 700 or more
};
bool IsLargeText(const STextSize& size);
double RequiredRatio(const STextSize& size); // 4.5 or 3

// One piece of text on one background, as the page paints it.
struct SContrastPair
{
    std::string strElement;    // "neighbouring months' day numbers"
    std::string strText;       // the text's colour as the settings name it: "m_crBlankDays #B5B5BD"
    std::string strBackground; // what it stands on: "m_crBackground #FFFFFF"
    SRgb text;
    SRgb background;
    STextSize size;
    double dRatio = 0;

    bool IsBelowAA() const { return dRatio < RequiredRatio(size); }
    // "neighbouring months' day numbers: m_crBlankDays #B5B5BD on m_crBackground #FFFFFF, 2.03:1, needs 3:1
    // (large text, 24 px bold)"
    std::string Describe() const;
};

// The badge colour the plug-in's stylesheet gives an event without a colour of its own.
inline constexpr std::uint32_t kDefaultBadgeColour = 0xD88837; // #3788D8

// Every text and background pair of a calendar with these settings, m_nFontSize being nFontSize (points).
// The inline events' colours give pairs of their own; for the other data sources, whose events come with
// the page, the badges are measured on the default badge colour. nUncheckedEvents counts the inline events
// whose colour is neither empty nor #RRGGBB, which are left out.
std::vector<SContrastPair> CalendarContrastPairs(const CSettingsBlock& settings, int nFontSize,
                                                 int* pnUncheckedEvents = nullptr);

// The pairs of one calendar below AA, breakpoint by breakpoint; breakpoints with the same pairs share a
// group, in the project's order of breakpoints (the default one first).
struct SContrastGroup
{
    std::vector<SBreakpoint> breakpoints;
    std::vector<SContrastPair> below;
};

struct SCalendarContrast
{
    std::vector<SContrastGroup> groups;
    int nUncheckedEvents = 0;

    // How many different pairs are below AA at any breakpoint.
    int CountBelowAA() const;
};

SCalendarContrast CheckCalendarContrast(const CProject& project, const SProjectCalendar& calendar);
