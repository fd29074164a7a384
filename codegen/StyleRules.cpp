// The calendar's style rules: every selector scoped to the object's element through $ID$, overriding
// the plug-in's stylesheet for this one calendar.
#include "codegen/Escaping.h"
#include "codegen/Format.h"
#include "codegen/TextSink.h"
#include "core/QuorvaneExtension.h"

#include <iterator>

namespace
{

const int kAnimationNone = 0;
const int kAnimationFade = 1;
const int kAnimationSlide = 2;

std::u16string_view EasingText(int nEasing)
{
    if (nEasing < 0 || nEasing >= static_cast<int>(std::size(s_easingCurves)))
        return {};
    return s_easingCurves[nEasing];
}

std::u16string_view FontWeight(int nStyle)
{
    return nStyle >= 2 ? u"bold" : u"normal";
}

std::u16string_view FontSlant(int nStyle)
{
    return nStyle == 1 || nStyle == 3 ? u"italic" : u"normal";
}

// The class the plug-in moves its month table through, with the two animation lines that give it its
// movement. The prefixes differ in their blanks from class to class.
struct ANIMATED_CLASS
{
    const char16_t* pszSelector;
    const char16_t* pszPrefixed;
    const char16_t* pszPlain;
};

const ANIMATED_CLASS kFadeClasses[] = {
    {u"#$ID$ .slide-in-left\r\n", u"   -webkit-animation: fade-in ", u"   animation:fade-in "},
    {u"#$ID$ .slide-in-right\r\n", u"   -webkit-animation: fade-in ", u"   animation:fade-in "},
    {u"#$ID$ .slide-out-left\r\n", u"   -webkit-animation: fade-out ", u"   animation: fade-out "},
    {u"#$ID$ .slide-out-right\r\n", u"   -webkit-animation:fade-out ", u"   animation: fade-out "},
};

const ANIMATED_CLASS kSlideClasses[] = {
    {u"#$ID$ .slide-in-left\r\n", u"   -webkit-animation: slide-in-left ", u"   animation: slide-in-left "},
    {u"#$ID$ .slide-in-right\r\n", u"   -webkit-animation: slide-in-right ",
     u"   animation: slide-in-right "},
    {u"#$ID$ .slide-out-left\r\n", u"   -webkit-animation: slide-out-left ",
     u"   animation: slide-out-left "},
    {u"#$ID$ .slide-out-right\r\n", u"   -webkit-animation: slide-out-right ",
     u"   animation: slide-out-right "},
};

// The keyframes of the fade: the last block has no blank before two of its line ends, unlike the others.
const char16_t kFadeKeyframes[] = u"@-webkit-keyframes fade-in\r\n"
                                   u"{ \r\n"
                                   u"   0% { opacity:0 } \r\n"
                                   u"   100% { opacity:1 } \r\n"
                                   u"}\r\n"
                                   u"@keyframes fade-in\r\n"
                                   u"{ \r\n"
                                   u"   0% { opacity:0 } \r\n"
                                   u"   100% { opacity:1 } \r\n"
                                   u"}\r\n"
                                   u"@-webkit-keyframes fade-out\r\n"
                                   u"{ \r\n"
                                   u"   0% { opacity:1 } \r\n"
                                   u"   100% { opacity:0 } \r\n"
                                   u"}\r\n"
                                   u"@keyframes fade-out\r\n"
                                   u"{\r\n"
                                   u"   0% { opacity:1 } \r\n"
                                   u"   100% { opacity:0 }\r\n"
                                   u"}\r\n";

const char16_t kNoAnimation[] = u"#$ID$ .slide-in-left{-webkit-animation:none; animation:none;}\r\n"
                                 u"#$ID$ .slide-in-right{-webkit-animation:none; animation:none;}\r\n"
                                 u"#$ID$ .slide-out-left{-webkit-animation:none; animation:none;}\r\n"
                                 u"#$ID$ .slide-out-right{-webkit-animation:none; animation:none;}\r\n";

const char16_t kButtonShadow[] =
    u"   box-shadow: 0 3px 6px rgba(0,0,0,.08),0 7px 14px rgba(50,50,93,.1);\r\n";

// Writes the rules of one object. Each Rule... call opens a rule with its selector line, each
// declaration line ends with CR LF, and End closes the rule.
class CStyleWriter
{
public:
    CStyleWriter(const CQuorvaneExtension& calendar, CTextSink& out) : m_calendar(calendar), m_out(out) {}

    void WriteAll()
    {
        const CQuorvaneExtension& c = m_calendar;
        Rule(u"#$ID$\r\n");
        Line(u"   border: ", c.m_nBorderWidth, u"px solid ");
        Color(c.m_crBorder);
        End(u";\r\n");
        Line(u"   border-radius: ", c.m_nBorderRadius, u"px;\r\n");
        ColorLine(u"   color: ", c.m_crText);
        m_out.Append(u"   font-family: '");
        AppendCssString(m_out, c.m_strFontFamily.GetView());
        m_out.Append(u"';\r\n");
        PixelsLine(u"   font-size: ", c.m_nFontSize);
        if (c.m_nBorderRadius != 0)
            m_out.Append(u"   overflow: hidden;\r\n");
        m_out.Append(u"   vertical-align: top;\r\n"
                     u"   width: 100%;\r\n");
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar\r\n");
        ColorLine(u"   background: ", c.m_crBackground);
        Line(u"   padding: ", c.m_nPadding, u"px;\r\n");
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar .orvelle-calendar-header\r\n");
        ColorLine(u"   background: ", c.m_crHeaderBackground);
        Line(u"   border-radius: ", c.m_nBorderRadius, u"px;\r\n");
        PixelsLine(u"   font-size: ", c.m_nHeaderFontSize);
        Line(u"   padding: ", c.m_nHeaderPadding, u"px;\r\n");
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar .orvelle-calendar-header .orvelle-calendar-month-year\r\n");
        ColorLine(u"   color: ", c.m_crHeaderText);
        PixelsLine(u"   font-size: ", c.m_nHeaderFontSize);
        FontStyleLines(c.m_nHeaderFontStyle);
        m_out.Append(u"   min-width: auto;\r\n");
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar table.calendar th\r\n");
        ColorLine(u"   color: ", c.m_crDayNames);
        PixelsLine(u"   font-size: ", c.m_nFontSize);
        m_out.Append(u"   text-transform: none;\r\n");
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar table.calendar th::before, "
             u"#$ID$ .orvelle-calendar table.calendar tr:not(:last-child) td::before\r\n");
        ColorLine(u"   background-color: ", c.m_crLine);
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar table.calendar td .day-number\r\n");
        ColorLine(u"   color: ", c.m_crText);
        PixelsLine(u"   font-size: ", c.m_nDayFontSize);
        FontStyleLines(c.m_nDayFontStyle);
        m_out.Append(u"   overflow: visible;\r\n");
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar table.calendar td .today .day-number\r\n");
        ColorLine(u"   color: ", c.m_crToday);
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar table.calendar td.next-month .day-number, "
             u"#$ID$ .orvelle-calendar table.calendar td.prev-month .day-number\r\n");
        ColorLine(u"   color: ", c.m_crBlankDays);
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar table.calendar td:hover\r\n");
        m_out.Append(u"   background: ");
        AppendColorRgba(m_out, c.m_crHoverBackground, kHoverOpacity);
        End(u";\r\n");
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar .orvelle-calendar-header button.next, "
             u"#$ID$ .orvelle-calendar .orvelle-calendar-header button.prev\r\n");
        ColorLine(u"   background: ", c.m_crBackground);
        ColorLine(u"   color: ", c.m_crHeaderText);
        m_out.Append(u"   font-size: 0.5em;\r\n");
        PixelsLine(u"   height: ", c.m_nHeaderFontSize);
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar .orvelle-calendar-header button.next:hover, "
             u"#$ID$ .orvelle-calendar .orvelle-calendar-header button.prev:hover\r\n");
        m_out.Append(kButtonShadow);
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar .orvelle-calendar-header button.next:focus, "
             u"#$ID$ .orvelle-calendar .orvelle-calendar-header button.prev:focus\r\n");
        m_out.Append(kButtonShadow);
        EndRule();

        Rule(u"#$ID$ .orvelle-calendar .badge\r\n");
        m_out.Append(u"   padding: .35em .65em;\r\n"
                     u"   font-size: .75em;\r\n"
                     u"   font-weight: 700;\r\n"
                     u"   line-height: 1;\r\n"
                     u"   text-align: center;\r\n"
                     u"   white-space: nowrap;\r\n"
                     u"   vertical-align: baseline;\r\n"
                     u"   border-radius: .25rem;\r\n");
        ColorLine(u"   color: ", c.m_crEventText);
        EndRule();

        AnimationRules();

        Rule(u"#$ID$ .has-link\r\n");
        m_out.Append(u"   cursor: pointer;\r\n");
        EndRule();
    }

private:
    void Rule(std::u16string_view selector)
    {
        m_out.Append(selector);
        m_out.Append(u"{\r\n");
    }
    void EndRule() { m_out.Append(u"}\r\n"); }
    void End(std::u16string_view tail) { m_out.Append(tail); }
    void Color(COLORREF cr) { AppendColorHex(m_out, cr); }

    void Line(std::u16string_view prefix, int nValue, std::u16string_view suffix)
    {
        m_out.Append(prefix);
        m_out.AppendInt(nValue);
        m_out.Append(suffix);
    }
    void ColorLine(std::u16string_view prefix, COLORREF cr)
    {
        m_out.Append(prefix);
        AppendColorHex(m_out, cr);
        m_out.Append(u";\r\n");
    }
    void PixelsLine(std::u16string_view prefix, int nPoints)
    {
        m_out.Append(prefix);
        m_out.Append(PointsToPixelsText(nPoints));
        m_out.Append(u"px;\r\n");
    }
    void FontStyleLines(int nStyle)
    {
        m_out.Append(u"   font-weight: ");
        m_out.Append(FontWeight(nStyle));
        m_out.Append(u";\r\n   font-style: ");
        m_out.Append(FontSlant(nStyle));
        m_out.Append(u";\r\n");
    }

    void AnimatedClasses(const ANIMATED_CLASS (&classes)[4])
    {
        const std::u16string_view easing = EasingText(m_calendar.m_nEasing);
        for (const ANIMATED_CLASS& animated : classes)
        {
            Rule(animated.pszSelector);
            for (const char16_t* pszPrefix : {animated.pszPrefixed, animated.pszPlain})
            {
                Line(pszPrefix, m_calendar.m_nAnimationDuration, u"ms ");
                m_out.Append(easing);
                m_out.Append(u" both;\r\n");
            }
            EndRule();
        }
    }

    void AnimationRules()
    {
        switch (m_calendar.m_nAnimation)
        {
            case kAnimationNone: m_out.Append(kNoAnimation); break;
            case kAnimationFade:
                AnimatedClasses(kFadeClasses);
                m_out.Append(kFadeKeyframes);
                break;
            // The keyframes of the slide come with the plug-in's own stylesheet.
            case kAnimationSlide: AnimatedClasses(kSlideClasses); break;
            default: break;
        }
    }

    const CQuorvaneExtension& m_calendar;
    CTextSink& m_out;
};

} // namespace

CString CQuorvaneExtension::GetEasing() const
{
    return CString(EasingText(m_nEasing));
}

CString CQuorvaneExtension::GetCSS()
{
    CTextSink out(4096);
    CStyleWriter(*this, out).WriteAll();
    return out.Detach();
}
