#include "host/project/ContrastCheck.h"

#include "core/QuorvaneExtensionSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace
{
const double kNormalTextRatio = 4.5;
const double kLargeTextRatio = 3.0;
const double kLargeTextPoints = 18;
const double kLargeBoldTextPoints = 14;
const double kPointsPerPixel = 0.75;

// Sizes the stylesheets give relative to the calendar's own: the badges are .75em of the day's text, the
// month buttons 0.5em of the header's.
const double kBadgeScale = 0.75;
const double kButtonScale = 0.5;

double Linear(double dChannel)
{
    const double c = dChannel / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The pixel count the style rules write for a font size, as a number ("9.3" is 9.3).
double PixelsOf(int nPoints)
{
    const std::u16string_view text = FontSizePixels(nPoints);
    std::string strAscii(text.begin(), text.end());
    double dPixels = 0;
    std::from_chars(strAscii.data(), strAscii.data() + strAscii.size(), dPixels);
    return dPixels;
}

// Two decimals with a point whatever the locale: "9.75".
std::string FixedText(double d)
{
    char sz[32];
    const std::to_chars_result result = std::to_chars(sz, sz + sizeof sz, d, std::chars_format::fixed, 2);
    return std::string(sz, result.ptr);
}

// Up to two decimals, without trailing zeros: "24", "9.75", "13.5".
std::string NumberText(double d)
{
    std::string str = FixedText(d);
    while (str.back() == '0')
        str.pop_back();
    if (str.back() == '.')
        str.pop_back();
    return str;
}

// The opacity the style rules write for the hover background: kHoverOpacity / 255 with two decimals.
double HoverAlpha()
{
    return std::round(kHoverOpacity * 100.0 / 255) / 100;
}

std::string HexOf(const SRgb& colour)
{
    return ColourToHexText(static_cast<std::uint32_t>(colour.r) | static_cast<std::uint32_t>(colour.g) << 8 |
                           static_cast<std::uint32_t>(colour.b) << 16);
}

std::string Counted(int n, const char* pszOne, const char* pszMany)
{
    return std::to_string(n) + " " + (n == 1 ? pszOne : pszMany);
}

// A colour setting as the list names it: "m_crBackground #FFFFFF".
struct SNamedColour
{
    std::string strName;
    SRgb colour;
};

// The inline events by the colour their badges and day numbers get, in the order the colours first come.
struct SEventColour
{
    std::uint32_t crColour = 0;
    int nBadges = 0;  // events whose badge has this colour, their own or the default one
    int nNumbers = 0; // events that give their day number this colour: those that name it
};

std::vector<SEventColour> InlineEventColours(const CSettingsBlock& settings, int& nUnchecked)
{
    std::vector<SEventColour> colours;
    auto entry = [&](std::uint32_t crColour) -> SEventColour&
    {
        for (SEventColour& c : colours)
            if (c.crColour == crColour)
                return c;
        colours.push_back({crColour, 0, 0});
        return colours.back();
    };
    for (const CString& strRecord : settings.m_arrEvents)
    {
        CString strColour;
        AfxExtractSubString(strColour, strRecord, 5, u'|');
        std::uint32_t crColour = 0;
        if (strColour.IsEmpty())
        {
            ++entry(kDefaultBadgeColour).nBadges;
        }
        else if (ParseHexColour(strColour.ToUtf8(), crColour))
        {
            SEventColour& c = entry(crColour);
            ++c.nBadges;
            ++c.nNumbers;
        }
        else
        {
            ++nUnchecked;
        }
    }
    return colours;
}

class CPairList
{
public:
    void Add(const std::string& strElement, const SNamedColour& text, const SNamedColour& background,
             const STextSize& size)
    {
        SContrastPair pair;
        pair.strElement = strElement;
        pair.strText = text.strName;
        pair.strBackground = background.strName;
        pair.text = text.colour;
        pair.background = background.colour;
        pair.size = size;
        pair.dRatio = ContrastRatio(text.colour, background.colour);
        m_pairs.push_back(std::move(pair));
    }
    std::vector<SContrastPair> Take() { return std::move(m_pairs); }

private:
    std::vector<SContrastPair> m_pairs;
};

std::string BreakpointsKey(const std::vector<SContrastPair>& pairs)
{
    std::string str;
    for (const SContrastPair& pair : pairs)
        str += pair.Describe() + "\n";
    return str;
}
} // namespace

SRgb RgbOf(std::uint32_t crColour)
{
    return {static_cast<double>(crColour & 0xFF), static_cast<double>((crColour >> 8) & 0xFF),
            static_cast<double>((crColour >> 16) & 0xFF)};
}

double RelativeLuminance(const SRgb& colour)
{
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(const SRgb& a, const SRgb& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

SRgb Composite(const SRgb& over, double dAlpha, const SRgb& under)
{
    auto mix = [dAlpha](double o, double u) { return std::floor(o * dAlpha + u * (1 - dAlpha) + 0.5); };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

std::string RatioText(double dRatio)
{
    return FixedText(std::floor(dRatio * 100) / 100);
}

bool IsLargeText(const STextSize& size)
{
    const double dPoints = size.dPixels * kPointsPerPixel;
    return dPoints >= kLargeTextPoints || (size.bBold && dPoints >= kLargeBoldTextPoints);
}

double RequiredRatio(const STextSize& size)
{
    return IsLargeText(size) ? kLargeTextRatio : kNormalTextRatio;
}

std::string SContrastPair::Describe() const
{
    std::string strSize = NumberText(size.dPixels) + " px" + (size.bBold ? " bold" : "");
    return strElement + ": " + strText + " on " + strBackground + ", " + RatioText(dRatio) + ":1, needs " +
           NumberText(RequiredRatio(size)) + ":1 (" + (IsLargeText(size) ? "large text, " : "") + strSize +
           ")";
}

std::vector<SContrastPair> CalendarContrastPairs(const CSettingsBlock& settings, int nFontSize,
                                                 int* pnUncheckedEvents)
{
    auto setting = [&](const char* pszName)
    {
        const SSettingItem& item = *CSettingsBlock::FindItem(pszName);
        return SNamedColour{std::string(pszName) + " " + settings.GetText(item),
                            RgbOf(static_cast<std::uint32_t>(settings.GetInt(item.nNumber)))};
    };
    auto style = [&](const char* pszName)
    { return settings.GetInt(CSettingsBlock::FindItem(pszName)->nNumber); };
    auto bold = [](int nStyle) { return nStyle >= 2; }; // the style rules' font weight "bold"

    const SNamedColour background = setting("m_crBackground");
    const SNamedColour hoverColour = setting("m_crHoverBackground");
    const double dHoverAlpha = HoverAlpha();
    const SRgb hovered = Composite(hoverColour.colour, dHoverAlpha, background.colour);
    const SNamedColour hover{hoverColour.strName + " at " + NumberText(dHoverAlpha * 100) + "% over " +
                                 background.strName + " (" + HexOf(hovered) + ")",
                             hovered};
    const SNamedColour headerText = setting("m_crHeaderText");

    const double dHeaderPixels = PixelsOf(style("m_nHeaderFontSize"));
    const STextSize header{dHeaderPixels, bold(style("m_nHeaderFontStyle"))};
    const STextSize buttons{dHeaderPixels * kButtonScale, true};
    const STextSize dayNames{PixelsOf(nFontSize), false}; // weight 600 in the stylesheet
    const STextSize days{PixelsOf(style("m_nDayFontSize")), bold(style("m_nDayFontStyle"))};
    const STextSize badges{PixelsOf(nFontSize) * kBadgeScale, true};

    int nUnchecked = 0;
    std::vector<SEventColour> eventColours;
    // Any source but the five others writes the inline list, as the module's script does.
    const int nSource = settings.GetInt(CSettingsBlock::itemDataSource);
    if (nSource < SOURCE_LOCAL_CSV || nSource >= SOURCE_INLINE)
        eventColours = InlineEventColours(settings, nUnchecked);
    else
        eventColours.push_back({kDefaultBadgeColour, 0, 0});
    if (pnUncheckedEvents != nullptr)
        *pnUncheckedEvents = nUnchecked;

    CPairList pairs;
    pairs.Add("the month and year", headerText, setting("m_crHeaderBackground"), header);
    pairs.Add("the month buttons", headerText, background, buttons);
    pairs.Add("day names", setting("m_crDayNames"), background, dayNames);
    for (const SNamedColour* pSurface : {&background, &hover})
    {
        const std::string strWhere = pSurface == &hover ? " under the pointer" : "";
        pairs.Add("day numbers" + strWhere, setting("m_crText"), *pSurface, days);
        pairs.Add("today's day number" + strWhere, setting("m_crToday"), *pSurface, days);
        pairs.Add("neighbouring months' day numbers" + strWhere, setting("m_crBlankDays"), *pSurface, days);
        for (const SEventColour& c : eventColours)
            if (c.nNumbers > 0)
                pairs.Add("day numbers of days with events" + strWhere,
                          {"the colour " + ColourToHexText(c.crColour) + " of " +
                               Counted(c.nNumbers, "inline event", "inline events"),
                           RgbOf(c.crColour)},
                          *pSurface, days);
    }
    const SNamedColour eventText = setting("m_crEventText");
    for (const SEventColour& c : eventColours)
    {
        const std::string strColour = ColourToHexText(c.crColour);
        const std::string strBadge = c.nBadges > 0 ? "the badge colour " + strColour + " of " +
                                                         Counted(c.nBadges, "inline event", "inline events")
                                                   : "the default badge colour " + strColour;
        pairs.Add("event badges", eventText, {strBadge, RgbOf(c.crColour)}, badges);
    }
    return pairs.Take();
}

int SCalendarContrast::CountBelowAA() const
{
    std::set<std::string> distinct;
    for (const SContrastGroup& group : groups)
        for (const SContrastPair& pair : group.below)
            distinct.insert(pair.Describe());
    return static_cast<int>(distinct.size());
}

SCalendarContrast CheckCalendarContrast(const CProject& project, const SProjectCalendar& calendar)
{
    const CSettingsBlock settings = CSettingsBlock::Decode(calendar.strBlock);
    const int nDefault = project.GetDefaultBreakpoint().nIndex;
    SCalendarContrast result;
    std::map<std::string, std::size_t> groupOf;
    for (const SBreakpoint& bp : project.m_breakpoints)
    {
        const int nFontSize = bp.nIndex == nDefault ? settings.GetInt(CSettingsBlock::itemFontSize)
                                                    : settings.GetFontSizeAt(bp.nIndex);
        std::vector<SContrastPair> below;
        for (SContrastPair& pair : CalendarContrastPairs(settings, nFontSize, &result.nUncheckedEvents))
            if (pair.IsBelowAA())
                below.push_back(std::move(pair));
        const std::string strKey = BreakpointsKey(below);
        auto it = groupOf.find(strKey);
        if (it == groupOf.end())
        {
            groupOf.emplace(strKey, result.groups.size());
            result.groups.push_back({{bp}, std::move(below)});
        }
        else
        {
            result.groups[it->second].breakpoints.push_back(bp);
        }
    }
    return result;
}
