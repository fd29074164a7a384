// The colour picker's named colours against the CSS keyword values as Qt knows them (its SVG colour names
// are the CSS named colours): every value by its name, the two that differ on purpose, no value twice, and
// the palette's order.
#include "core/QuorvaneNamedColors.h"

#include <QColor>
#include <QString>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
std::string Ascii(LPCWSTR psz)
{
    std::string str;
    for (; *psz != 0; ++psz)
        str += static_cast<char>(*psz);
    return str;
}

// The CSS keyword of a display name: without blanks, in lower case.
std::string Keyword(LPCWSTR pszName)
{
    std::string str;
    for (char c : Ascii(pszName))
        if (c != ' ')
            str += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return str;
}

COLORREF CssValue(const std::string& strKeyword, bool& bKnown)
{
    const QColor color = QColor::fromString(QString::fromLatin1(strKeyword.c_str()));
    bKnown = color.isValid();
    return RGB(color.red(), color.green(), color.blue());
}
} // namespace

TEST(CoreNamedColors, EveryValueIsTheCssKeywordOfItsNameButFuchsiaAndAqua)
{
    int nExceptions = 0;
    for (const SNamedColor& row : s_namedColors)
    {
        const std::string strKeyword = Keyword(row.pszName);
        bool bKnown = false;
        const COLORREF crCss = CssValue(strKeyword, bKnown);
        ASSERT_TRUE(bKnown) << Ascii(row.pszName) << " is no CSS colour keyword";
        EXPECT_EQ(row.crColor >> 24, 0u) << Ascii(row.pszName);
        if (strKeyword == "fuchsia" || strKeyword == "aqua")
        {
            // One step off the keyword's value, which belongs to Magenta and Cyan.
            EXPECT_EQ(row.crColor, strKeyword == "fuchsia" ? RGB(0xFE, 0x00, 0xFE) : RGB(0x00, 0xFE, 0xFE));
            EXPECT_EQ(crCss, strKeyword == "fuchsia" ? RGB(0xFF, 0x00, 0xFF) : RGB(0x00, 0xFF, 0xFF));
            ++nExceptions;
            continue;
        }
        EXPECT_EQ(row.crColor, crCss) << Ascii(row.pszName) << " (" << strKeyword << ")";
    }
    EXPECT_EQ(nExceptions, 2);
}

TEST(CoreNamedColors, NoValueOrNameStandsTwice)
{
    std::set<COLORREF> values;
    std::set<std::string> keywords;
    for (const SNamedColor& row : s_namedColors)
    {
        EXPECT_TRUE(values.insert(row.crColor).second) << Ascii(row.pszName);
        EXPECT_TRUE(keywords.insert(Keyword(row.pszName)).second) << Ascii(row.pszName);
    }
}

// The palette lays the table out row by row: its first row, and the last cell, which the keyboard reaches
// with Up from the More Colors button.
TEST(CoreNamedColors, TheTableIsInThePalettesOrder)
{
    static const char* const kFirstRow[kNamedColorColumns] = {
        "Black",      "Midnight Blue", "Indigo",     "Purple",           "Maroon",
        "Brown",      "Rosy Brown",    "Dark Khaki", "Sea Green",        "Dark Green",
        "Slate Gray", "Dark Cyan",     "Deep Pink",  "Medium Violet Red"};
    for (int i = 0; i < kNamedColorColumns; ++i)
        EXPECT_EQ(Ascii(s_namedColors[i].pszName), kFirstRow[i]) << "cell " << i;
    EXPECT_EQ(s_namedColors[0].crColor, RGB(0, 0, 0));
    EXPECT_EQ(Ascii(s_namedColors[kNamedColorCount - 1].pszName), "Sea Shell");
}
