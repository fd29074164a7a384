// The calendar's settings described once, for the module and for a host: the 48 items of the settings block
// in the order Serialize writes them, each with the member it holds, its encoding in the block, the rule a
// value must keep when a host changes it, its range and the names of its choices; and the constants that go
// with them (the data sources, the offered font sizes, the easing curves, the breakpoint map's keys and
// values). The module's Serialize expands QUORVANE_SETTINGS_ITEMS into its writes and reads; a host reads
// the same rows as the table s_settingItems. A change of a setting's rule is made here and nowhere else.
//
// A host includes this header and the named colours beside it (QuorvaneNamedColors.h) with the interface
// header, and nothing else of the module.
#pragma once

#include "platform/base/Crt.h"
#include "platform/base/String.h"

#include <iterator>
#include <span>
#include <string_view>

// The values of m_nDataSource. The local sources (and the inline list) are read while the page is
// generated; the online ones by the page's PHP on the web server.
enum DATA_SOURCE
{
    SOURCE_LOCAL_CSV = 0,
    SOURCE_ONLINE_CSV = 1,
    SOURCE_MYSQL = 2,
    SOURCE_ACCESS = 3,
    SOURCE_JSON = 4,
    SOURCE_INLINE = 5,
};

// The sources whose events the published page reads on the web server, so that the page needs PHP.
constexpr bool IsOnlineDataSource(int nSource)
{
    return nSource == SOURCE_ONLINE_CSV || nSource == SOURCE_MYSQL || nSource == SOURCE_JSON;
}

// How an item is encoded in the block (the framework archive's encodings).
enum class ESettingKind
{
    Version,      // int, always kSettingsFormatVersion
    Int,          // int
    Colour,       // int: the colour value, red in the low byte
    String,       // string
    EventList,    // string list
    BreakpointMap // string map
};

// What a value must be when a host changes it. Loading takes every value as stored.
enum class ESettingRule
{
    HostManaged, // set by the host itself (the identity)
    Reserved,    // kept as stored, read by nothing
    Choice,      // an index nMin to nMax into the names of choices; the name itself is accepted too
    Range,       // a whole number from nMin to nMax
    FontSize,    // one of s_fontSizes
    Colour,      // #RRGGBB
    Text,        // any text without control characters
    Secret,      // as Text, but shown masked
    Separator,   // empty or one character
    NameList,    // empty, or exactly nMax names separated by commas
    Events,      // the event list, changed event by event
    Breakpoints  // the per-breakpoint values, changed breakpoint by breakpoint
};

struct SSettingItem
{
    int nNumber; // 1 to 48, the item's place in the block
    const char* pszName;
    ESettingKind kind;
    ESettingRule rule;
    int nMin;
    int nMax;
    std::span<const char* const> choices; // Choice: the names, index = value
};

inline constexpr int kSettingsFormatVersion = 100;
inline constexpr int kSettingsItemCount = 48;

// The names a host accepts for the choices besides their index: one word each, in lower case.
inline constexpr const char* s_dataSourceNames[] = {"csv-local", "csv-online", "mysql",
                                                    "access",    "json",       "none"};
inline constexpr const char* s_fontStyleNames[] = {"normal", "italic", "bold", "bold-italic"};
inline constexpr const char* s_weekStartNames[] = {"sunday", "monday"};
inline constexpr const char* s_displayModeNames[] = {"false", "true"};
inline constexpr const char* s_animationNames[] = {"none", "fade", "slide"};
// The easing curves: the Style page's names and what the style rules write for each (GetEasing).
inline constexpr const char* s_easingNames[] = {
    "linear",         "ease",           "ease-in",        "ease-out",       "ease-in-out",
    "cubic-bezier-1", "cubic-bezier-2", "cubic-bezier-3", "cubic-bezier-4", "cubic-bezier-5",
    "cubic-bezier-6", "cubic-bezier-7", "cubic-bezier-8", "cubic-bezier-9", "cubic-bezier-10"};
inline constexpr const char16_t* s_easingCurves[] = {
    u"linear",
    u"ease",
    u"ease-in",
    u"ease-out",
    u"ease-in-out",
    u"cubic-bezier(0.680, -0.550, 0.265, 1.550)",
    u"cubic-bezier(0.3, 1.4, 0.5, 0.9)",
    u"cubic-bezier(0, 0, 0.2, 1)",
    u"cubic-bezier(0.17, 0.67, 0.05, 1.29)",
    u"cubic-bezier(0.2, 1, 0.3, 1)",
    u"cubic-bezier(0.22, 0.61, 0.36, 1)",
    u"cubic-bezier(0.4, 0, 0.2, 1)",
    u"cubic-bezier(0.44, 0.05, 0.55, 0.95)",
    u"cubic-bezier(1, 0.01, 0, 1)",
    u"cubic-bezier(1, 0.68, 0.16, 0.9)",
};
static_assert(std::size(s_easingNames) == std::size(s_easingCurves), "one name for every easing curve");
static_assert(std::size(s_dataSourceNames) == SOURCE_INLINE + 1, "one name for every data source");

// The point sizes the Style page's three font-size boxes offer, in their order.
inline constexpr int s_fontSizes[] = {6,  7,  8,  9,   10,  11,  12,  13,  14,  15,  16, 18,
                                      20, 22, 24, 26,  28,  32,  36,  40,  48,  56,  64, 72,
                                      80, 88, 96, 104, 112, 120, 128, 136, 144, 152, 160};

// The CSS pixel counts the style rules write for s_fontSizes, in its order: the sizes at 4/3 pixel per
// point, rounded, except 7 points.
inline constexpr const char16_t* s_fontSizePixels[] = {
    u"8",   u"9.3", u"11",  u"12",  u"13",  u"15",  u"16",  u"17",  u"19",  u"20",  u"21",  u"24",
    u"27",  u"29",  u"32",  u"35",  u"37",  u"43",  u"48",  u"53",  u"64",  u"75",  u"85",  u"96",
    u"107", u"117", u"128", u"139", u"149", u"160", u"171", u"181", u"192", u"203", u"213",
};
static_assert(std::size(s_fontSizePixels) == std::size(s_fontSizes), "a pixel count for every offered size");

// The pixel count of any font size in points: each offered size is the upper bound of the sizes that get
// its count, and a size above the largest gets "12".
constexpr std::u16string_view FontSizePixels(int nPoints)
{
    for (std::size_t i = 0; i < std::size(s_fontSizes); ++i)
    {
        if (nPoints <= s_fontSizes[i])
            return s_fontSizePixels[i];
    }
    return u"12";
}

// The opacity, out of 255, at which the day under the pointer is drawn in m_crHoverBackground.
inline constexpr int kHoverOpacity = 128;

// The block, one row per item in its order:
//     VERSION(number, name)
//     ITEM(number, member, kind, rule, nMin, nMax, choices)
// kind is an ESettingKind and rule an ESettingRule, without their scope. The ranges are those of the Style
// page's arrows.
#define QUORVANE_SETTINGS_ITEMS(VERSION, ITEM)                                                               \
    VERSION(1, version)                                                                                      \
    ITEM(2, m_nID, Int, HostManaged, 0, 0, {})                                                               \
    ITEM(3, m_nDataSource, Int, Choice, 0, 5, s_dataSourceNames)                                             \
    ITEM(4, m_strFileName, String, Text, 0, 0, {})                                                           \
    ITEM(5, m_strSeparator, String, Separator, 0, 1, {})                                                     \
    ITEM(6, m_strMySqlDatabase, String, Text, 0, 0, {})                                                      \
    ITEM(7, m_strMySqlPassword, String, Secret, 0, 0, {})                                                    \
    ITEM(8, m_strMySqlServer, String, Text, 0, 0, {})                                                        \
    ITEM(9, m_strMySqlTable, String, Text, 0, 0, {})                                                         \
    ITEM(10, m_strMySqlUsername, String, Text, 0, 0, {})                                                     \
    ITEM(11, m_strUrl, String, Text, 0, 0, {})                                                               \
    ITEM(12, m_nFontSize, Int, FontSize, 0, 0, {})                                                           \
    ITEM(13, m_strFontFamily, String, Text, 0, 0, {})                                                        \
    ITEM(14, m_strNextIcon, String, Text, 0, 0, {})                                                          \
    ITEM(15, m_strPrevIcon, String, Text, 0, 0, {})                                                          \
    ITEM(16, m_strMonthNames, String, NameList, 0, 12, {})                                                   \
    ITEM(17, m_strDayNames, String, NameList, 0, 7, {})                                                      \
    ITEM(18, m_crBorder, Colour, Colour, 0, 0, {})                                                           \
    ITEM(19, m_nHeaderFontStyle, Int, Choice, 0, 3, s_fontStyleNames)                                        \
    ITEM(20, m_nHeaderFontSize, Int, FontSize, 0, 0, {})                                                     \
    ITEM(21, m_nDayFontSize, Int, FontSize, 0, 0, {})                                                        \
    ITEM(22, m_nDayFontStyle, Int, Choice, 0, 3, s_fontStyleNames)                                           \
    ITEM(23, m_nReserved2, Int, Reserved, 0, 0, {})                                                          \
    ITEM(24, m_nBorderWidth, Int, Range, 0, 99, {})                                                          \
    ITEM(25, m_nBorderRadius, Int, Range, 0, 99, {})                                                         \
    ITEM(26, m_nReserved1, Int, Reserved, 0, 0, {})                                                          \
    ITEM(27, m_strAccessTable, String, Text, 0, 0, {})                                                       \
    ITEM(28, m_strReserved, String, Reserved, 0, 0, {})                                                      \
    ITEM(29, m_strMySqlFilter, String, Text, 0, 0, {})                                                       \
    ITEM(30, m_nDisplayMode, Int, Choice, 0, 1, s_displayModeNames)                                          \
    ITEM(31, m_nWeekStart, Int, Choice, 0, 1, s_weekStartNames)                                              \
    ITEM(32, m_crBackground, Colour, Colour, 0, 0, {})                                                       \
    ITEM(33, m_crHeaderText, Colour, Colour, 0, 0, {})                                                       \
    ITEM(34, m_crHeaderBackground, Colour, Colour, 0, 0, {})                                                 \
    ITEM(35, m_crDayNames, Colour, Colour, 0, 0, {})                                                         \
    ITEM(36, m_crBlankDays, Colour, Colour, 0, 0, {})                                                        \
    ITEM(37, m_crHoverBackground, Colour, Colour, 0, 0, {})                                                  \
    ITEM(38, m_crLine, Colour, Colour, 0, 0, {})                                                             \
    ITEM(39, m_crEventText, Colour, Colour, 0, 0, {})                                                        \
    ITEM(40, m_crToday, Colour, Colour, 0, 0, {})                                                            \
    ITEM(41, m_crText, Colour, Colour, 0, 0, {})                                                             \
    ITEM(42, m_nPadding, Int, Range, 0, 100, {})                                                             \
    ITEM(43, m_nHeaderPadding, Int, Range, 0, 100, {})                                                       \
    ITEM(44, m_nAnimationDuration, Int, Range, 0, 32000, {})                                                 \
    ITEM(45, m_nAnimation, Int, Choice, 0, 2, s_animationNames)                                              \
    ITEM(46, m_nEasing, Int, Choice, 0, 14, s_easingNames)                                                   \
    ITEM(47, m_arrEvents, EventList, Events, 0, 0, {})                                                       \
    ITEM(48, m_mapBreakpointData, BreakpointMap, Breakpoints, 0, 0, {})

#define QUORVANE_SETTING_VERSION_ROW(nNumber, name)                                                          \
    {nNumber, #name, ESettingKind::Version, ESettingRule::Reserved, 0, 0, {}},
#define QUORVANE_SETTING_ROW(nNumber, member, kind, rule, nMin, nMax, choices)                               \
    {nNumber, #member, ESettingKind::kind, ESettingRule::rule, nMin, nMax, choices},
inline constexpr SSettingItem s_settingItems[] = {
    QUORVANE_SETTINGS_ITEMS(QUORVANE_SETTING_VERSION_ROW, QUORVANE_SETTING_ROW)};
#undef QUORVANE_SETTING_VERSION_ROW
#undef QUORVANE_SETTING_ROW

// The rows are numbered 1 to 48 in order, and each choice's range covers exactly its names.
constexpr bool SettingRowsAgree()
{
    int nExpected = 1;
    for (const SSettingItem& item : s_settingItems)
    {
        if (item.nNumber != nExpected++)
            return false;
        if (item.rule == ESettingRule::Choice &&
            (item.nMin != 0 || static_cast<std::size_t>(item.nMax) + 1 != item.choices.size()))
            return false;
    }
    return nExpected == kSettingsItemCount + 1;
}
static_assert(SettingRowsAgree(), "the settings table is numbered 1 to 48 and its choices match their names");

// The item number of a member name; a name the table does not hold does not compile.
consteval int SettingNumber(std::string_view strName)
{
    for (const SSettingItem& item : s_settingItems)
        if (strName == item.pszName)
            return item.nNumber;
    throw "no setting of that name";
}

// The breakpoint map (item 48): the key is the breakpoint's index in decimal, the value holds the
// breakpoint's values separated by "|", of which the first and only one is m_nFontSize in decimal.
inline CString BreakpointKey(int nBreakpoint)
{
    CString strKey;
    strKey.Format(u"%d", nBreakpoint);
    return strKey;
}

inline CString BreakpointValue(int nFontSize)
{
    CString strValue;
    strValue.Format(u"%d", nFontSize);
    return strValue;
}

// The font size of a stored value: its first field read as _wtoi reads (blanks, a sign, digits; else 0).
inline int BreakpointFontSize(const CString& strValue)
{
    CString strField;
    AfxExtractSubString(strField, strValue, 0, u'|');
    return _wtoi(strField);
}
