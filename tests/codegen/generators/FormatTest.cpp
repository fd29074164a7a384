// The shared formatting helpers and the escaping functions of each output context.
#include "codegen/Format.h"
#include "GeneratorTestSupport.h"
#include "codegen/Escaping.h"

#include <climits>

namespace
{

TEST(GenFormat, IntToStrIsPlainDecimal)
{
    static const struct
    {
        int n;
        const char16_t* pszExpected;
    } cases[] = {{0, u"0"}, {300, u"300"}, {-1, u"-1"}, {INT_MAX, u"2147483647"}, {INT_MIN, u"-2147483648"}};
    for (const auto& c : cases)
        EXPECT_EQ(IntToStr(c.n), CString(c.pszExpected)) << c.n;
}

TEST(GenFormat, PointsToPixelsBounds)
{
    static const struct
    {
        int nPoints;
        const char16_t* pszExpected;
    } cases[] = {
        {INT_MIN, u"8"}, {-3, u"8"},    {0, u"8"},     {6, u"8"},    {7, u"9.3"},      {8, u"11"},
        {10, u"13"},     {16, u"21"},   {17, u"24"},   {18, u"24"},  {33, u"48"},      {41, u"64"},
        {152, u"203"},   {153, u"213"}, {160, u"213"}, {161, u"12"}, {INT_MAX, u"12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PointsToPixels(c.nPoints), CString(c.pszExpected)) << c.nPoints << " points";
}

TEST(GenFormat, ColorToHexPutsRedFirst)
{
    static const struct
    {
        COLORREF cr;
        const char16_t* pszExpected;
    } cases[] = {
        {1, u"#010000"},
        {0, u"#000000"},
        {RGB(0x12, 0xAB, 0xEF), u"#12ABEF"},
        {16771297, u"#E1E8FF"},
        {0xFFFFFF, u"#FFFFFF"},
        // The high byte is not part of a colour.
        {0x01FFFFFF, u"#FFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToHex(c.cr), CString(c.pszExpected)) << c.cr;
}

TEST(GenFormat, ColorToRgbaRoundsOpacityAsPrintfDoes)
{
    EXPECT_EQ(ColorToRgba(16771297, 128), CString(u"rgba(225,232,255,0.50)"));
    for (int nOpacity = -300; nOpacity <= 300; ++nOpacity)
    {
        CString strExpected;
        strExpected.Format(u"rgba(1,2,3,%0.2f)", nOpacity / 255.0);
        EXPECT_EQ(ColorToRgba(RGB(1, 2, 3), nOpacity), strExpected) << "opacity " << nOpacity;
    }
}

TEST(GenFormat, GetRecordFieldSplitsAtEverySeparator)
{
    static const struct
    {
        const char* pszName;
        const char16_t* pszText;
        int nIndex;
        WCHAR chSeparator;
        const char16_t* pszExpected;
    } cases[] = {
        {"first field", u"Party|2024-05-20", 0, u'|', u"Party"},
        {"last field", u"Party|2024-05-20", 1, u'|', u"2024-05-20"},
        {"missing field", u"Party|2024-05-20", 2, u'|', u""},
        {"missing link", u"Party|2024-05-20", 6, u'|', u""},
        {"empty between two", u"a||c", 1, u'|', u""},
        {"after two separators", u"a||c", 2, u'|', u"c"},
        {"trailing empty", u"a|", 1, u'|', u""},
        {"negative index", u"a|b", -1, u'|', u""},
        {"empty text", u"", 0, u'|', u""},
        {"blanks kept", u" a ; b ", 1, u';', u" b "},
        {"quotes do not protect", u"\"x;y\";z", 1, u';', u"y\""},
        {"beyond the seventh", u"0|1|2|3|4|5|6|7|8", 8, u'|', u"8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetRecordField(CString(c.pszText), c.nIndex, c.chSeparator), CString(c.pszExpected))
            << c.pszName;
}

TEST(GenFormat, EachContextEscapesItsOwnCharacters)
{
    typedef void (*APPEND_ESCAPED)(CTextSink&, std::u16string_view);
    static const struct
    {
        const char* pszName;
        APPEND_ESCAPED pfnAppend;
        const char16_t* pszValue;
        const char16_t* pszExpected;
    } cases[] = {
        {"js plain", AppendJsString, u"Meeting #3788d8 &gt; \"x\" $y`", u"Meeting #3788d8 &gt; \"x\" $y`"},
        {"js quote and backslash", AppendJsString, u"O'Hara\\", u"O\\'Hara\\\\"},
        {"js line ends", AppendJsString, u"a\r\nb\u2028c\u2029d", u"a\\r\\nb\\u2028c\\u2029d"},
        {"js script end", AppendJsString, u"</script><?php", u"\\x3C/script>\\x3C?php"},
        {"js controls", AppendJsString, u"\t\x01\x1F", u"\t\\x01\\x1F"},
        {"js non-ASCII", AppendJsString, u"Zoë 😀", u"Zoë 😀"},
        {"php single plain", AppendPhpSingleQuoted, u"https://example.org/a.csv?x=1&y=\"$z\"",
         u"https://example.org/a.csv?x=1&y=\"$z\""},
        {"php single", AppendPhpSingleQuoted, u"it's C:\\dir\\", u"it\\'s C:\\\\dir\\\\"},
        {"php double plain", AppendPhpDoubleQuoted, u"year = 2024 AND name <> 'x'",
         u"year = 2024 AND name <> 'x'"},
        {"php double", AppendPhpDoubleQuoted, u"a\"b$c{$d}\\n", u"a\\\"b\\$c{\\$d}\\\\n"},
        {"css plain", AppendCssString, u"Segoe UI \"Light\"", u"Segoe UI \"Light\""},
        {"css quote and backslash", AppendCssString, u"O'Font\\", u"O\\'Font\\\\"},
        {"css style end and line end", AppendCssString, u"</style>\n", u"\\3C /style>\\0A "},
        {"sql plain", AppendSqlIdentifier, u"events 2024", u"events 2024"},
        {"sql backquote", AppendSqlIdentifier, u"ev`ents``", u"ev``ents````"},
    };
    for (const auto& c : cases)
    {
        CTextSink out;
        c.pfnAppend(out, c.pszValue);
        EXPECT_EQ(out.Detach(), CString(c.pszExpected)) << c.pszName;
    }
}

} // namespace
