// The style rules: the whole text for the default settings, and the settings that change its shape.
#include "GeneratorTestSupport.h"
#include "core/QuorvaneExtension.h"

namespace
{

// The text between the badge rule and the ".has-link" rule, where the animation rules go: in every
// case below, the only part that differs from the default rules.
CString AnimationPart(const CString& strCss)
{
    const CString strBadgeEnd(u"   color: #FFFFFF;\r\n}\r\n");
    const int nStart = strCss.Find(u"#$ID$ .orvelle-calendar .badge");
    const int nBadgeEnd = strCss.Find(strBadgeEnd, nStart);
    const int nLinkRule = strCss.Find(u"#$ID$ .has-link\r\n");
    if (nStart < 0 || nBadgeEnd < 0 || nLinkRule < 0)
        return CString(u"(rules not found)");
    const int nFrom = nBadgeEnd + strBadgeEnd.GetLength();
    return strCss.Mid(nFrom, nLinkRule - nFrom);
}

// The browser tests of the plug-in serve this text as a default calendar's rules, with LF line ends.
TEST(GenStyle, DefaultSettingsGiveTheWholeText)
{
    const CString strRules = BrowserFixture("default-rules.css");
    ASSERT_FALSE(strRules.IsEmpty());
    CQuorvaneExtension calendar;
    EXPECT_EQ(calendar.GetCSS(), strRules);
}

TEST(GenStyle, BorderRadiusClipsTheElement)
{
    CQuorvaneExtension calendar;
    calendar.m_nBorderRadius = 8;
    EXPECT_EQ(calendar.GetCSS(),
              WithChanges(CQuorvaneExtension().GetCSS(),
                          {{u"{\r\n   border: 1px solid #EBEBEB;\r\n   border-radius: 0px;\r\n",
                            u"{\r\n   border: 1px solid #EBEBEB;\r\n   border-radius: 8px;\r\n"},
                           {u"   font-size: 13px;\r\n   vertical-align: top;\r\n",
                            u"   font-size: 13px;\r\n   overflow: hidden;\r\n   vertical-align: top;\r\n"},
                           {u"   background: #FFFFFF;\r\n   border-radius: 0px;\r\n",
                            u"   background: #FFFFFF;\r\n   border-radius: 8px;\r\n"}}));
}

// The header's style and the day numbers' style each change the two lines of their own rule only.
TEST(GenStyle, FontStyleGivesWeightAndSlant)
{
    static const struct
    {
        int nStyle;
        const char16_t* pszWeight;
        const char16_t* pszSlant;
    } cases[] = {
        {0, u"normal", u"normal"}, {1, u"normal", u"italic"}, {2, u"bold", u"normal"},
        {3, u"bold", u"italic"},   {4, u"bold", u"normal"},   {-1, u"normal", u"normal"},
    };
    static const struct
    {
        const char* pszRule;
        int CQuorvaneExtension::*pnStyle;
        const char16_t* pszBefore; // the rule's lines around the two
        const char16_t* pszAfter;
    } kRules[] = {
        {"header", &CQuorvaneExtension::m_nHeaderFontStyle, u"   font-size: 27px;\r\n",
         u"   min-width: auto;\r\n"},
        {"day numbers", &CQuorvaneExtension::m_nDayFontStyle, u"   font-size: 24px;\r\n",
         u"   overflow: visible;\r\n"},
    };
    const CString strDefault = CQuorvaneExtension().GetCSS();
    for (const auto& c : cases)
    {
        const CString strLines =
            CString(u"   font-weight: ") + c.pszWeight + u";\r\n   font-style: " + c.pszSlant + u";\r\n";
        for (const auto& rule : kRules)
        {
            CQuorvaneExtension calendar;
            calendar.*rule.pnStyle = c.nStyle;
            EXPECT_EQ(calendar.GetCSS(),
                      WithChanges(
                          strDefault,
                          {{rule.pszBefore + CString(u"   font-weight: bold;\r\n   font-style: normal;\r\n") +
                                rule.pszAfter,
                            rule.pszBefore + strLines + rule.pszAfter}}))
                << rule.pszRule << ", style " << c.nStyle;
        }
    }
}

TEST(GenStyle, AnimationRules)
{
    static const struct
    {
        const char* pszName;
        int nAnimation;
        int nEasing;
        const char16_t* pszExpected;
    } cases[] = {
        {"none", 0, 0,
         u"#$ID$ .slide-in-left{-webkit-animation:none; animation:none;}\n"
         u"#$ID$ .slide-in-right{-webkit-animation:none; animation:none;}\n"
         u"#$ID$ .slide-out-left{-webkit-animation:none; animation:none;}\n"
         u"#$ID$ .slide-out-right{-webkit-animation:none; animation:none;}\n"},
        {"fade", 1, 3,
         u"#$ID$ .slide-in-left\n{\n   -webkit-animation: fade-in 250ms ease-out both;\n"
         u"   animation:fade-in 250ms ease-out both;\n}\n"
         u"#$ID$ .slide-in-right\n{\n   -webkit-animation: fade-in 250ms ease-out both;\n"
         u"   animation:fade-in 250ms ease-out both;\n}\n"
         u"#$ID$ .slide-out-left\n{\n   -webkit-animation: fade-out 250ms ease-out both;\n"
         u"   animation: fade-out 250ms ease-out both;\n}\n"
         u"#$ID$ .slide-out-right\n{\n   -webkit-animation:fade-out 250ms ease-out both;\n"
         u"   animation: fade-out 250ms ease-out both;\n}\n"
         u"@-webkit-keyframes fade-in\n{ \n   0% { opacity:0 } \n   100% { opacity:1 } \n}\n"
         u"@keyframes fade-in\n{ \n   0% { opacity:0 } \n   100% { opacity:1 } \n}\n"
         u"@-webkit-keyframes fade-out\n{ \n   0% { opacity:1 } \n   100% { opacity:0 } \n}\n"
         u"@keyframes fade-out\n{\n   0% { opacity:1 } \n   100% { opacity:0 }\n}\n"},
        {"slide, easing out of range", 2, 15,
         u"#$ID$ .slide-in-left\n{\n   -webkit-animation: slide-in-left 250ms  both;\n"
         u"   animation: slide-in-left 250ms  both;\n}\n"
         u"#$ID$ .slide-in-right\n{\n   -webkit-animation: slide-in-right 250ms  both;\n"
         u"   animation: slide-in-right 250ms  both;\n}\n"
         u"#$ID$ .slide-out-left\n{\n   -webkit-animation: slide-out-left 250ms  both;\n"
         u"   animation: slide-out-left 250ms  both;\n}\n"
         u"#$ID$ .slide-out-right\n{\n   -webkit-animation: slide-out-right 250ms  both;\n"
         u"   animation: slide-out-right 250ms  both;\n}\n"},
        {"slide, last easing", 2, 14,
         u"#$ID$ .slide-in-left\n{\n   -webkit-animation: slide-in-left 250ms cubic-bezier(1, 0.68, 0.16, "
         u"0.9) both;\n"
         u"   animation: slide-in-left 250ms cubic-bezier(1, 0.68, 0.16, 0.9) both;\n}\n"
         u"#$ID$ .slide-in-right\n{\n   -webkit-animation: slide-in-right 250ms cubic-bezier(1, 0.68, 0.16, "
         u"0.9) both;\n"
         u"   animation: slide-in-right 250ms cubic-bezier(1, 0.68, 0.16, 0.9) both;\n}\n"
         u"#$ID$ .slide-out-left\n{\n   -webkit-animation: slide-out-left 250ms cubic-bezier(1, 0.68, 0.16, "
         u"0.9) both;\n"
         u"   animation: slide-out-left 250ms cubic-bezier(1, 0.68, 0.16, 0.9) both;\n}\n"
         u"#$ID$ .slide-out-right\n{\n   -webkit-animation: slide-out-right 250ms cubic-bezier(1, 0.68, "
         u"0.16, 0.9) both;\n"
         u"   animation: slide-out-right 250ms cubic-bezier(1, 0.68, 0.16, 0.9) both;\n}\n"},
        {"unknown animation", 3, 0, u""},
        {"negative animation", -1, 0, u""},
    };
    const CString strDefault = CQuorvaneExtension().GetCSS();
    const CString strDefaultAnimation = AnimationPart(strDefault);
    ASSERT_FALSE(strDefaultAnimation.IsEmpty());
    for (const auto& c : cases)
    {
        CQuorvaneExtension calendar;
        calendar.m_nAnimation = c.nAnimation;
        calendar.m_nAnimationDuration = 250;
        calendar.m_nEasing = c.nEasing;
        EXPECT_EQ(calendar.GetCSS(), WithChanges(strDefault, {{strDefaultAnimation, Crlf(c.pszExpected)}}))
            << c.pszName;
    }
}

TEST(GenStyle, EasingTable)
{
    static const struct
    {
        int nEasing;
        const char16_t* pszExpected;
    } cases[] = {
        {-1, u""},
        {0, u"linear"},
        {4, u"ease-in-out"},
        {5, u"cubic-bezier(0.680, -0.550, 0.265, 1.550)"},
        {10, u"cubic-bezier(0.22, 0.61, 0.36, 1)"},
        {14, u"cubic-bezier(1, 0.68, 0.16, 0.9)"},
        {15, u""},
    };
    for (const auto& c : cases)
    {
        CQuorvaneExtension calendar;
        calendar.m_nEasing = c.nEasing;
        EXPECT_EQ(calendar.GetEasing(), CString(c.pszExpected)) << c.nEasing;
    }
}

TEST(GenStyle, FontFamilyIsACssString)
{
    CQuorvaneExtension calendar;
    calendar.m_strFontFamily = u"Bob's \\ Font</style>";
    EXPECT_EQ(calendar.GetCSS(), WithChanges(CQuorvaneExtension().GetCSS(),
                                             {{u"   font-family: 'Arial';\r\n",
                                               u"   font-family: 'Bob\\'s \\\\ Font\\3C /style>';\r\n"}}));
}

} // namespace
