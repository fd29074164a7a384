#include "TestSupport.h"

#include <string>

TEST(BaseTextConversion, Utf8ToUtf16)
{
    static const struct
    {
        const char* name;
        std::string utf8;
        std::u16string utf16;
        bool bValid;
    } cases[] = {
        {"ascii", "abc", u"abc", true},
        {"empty", "", u"", true},
        {"two bytes", "\xC3\xA9", u"\u00E9", true},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC", true},
        {"four bytes", "\xF0\x9F\x98\x80", u"\U0001F600", true},
        {"largest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
        {"BOM kept as data", "\xEF\xBB\xBFx", u"\uFEFFx", true},
        {"zero byte kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
        {"stray continuation", "a\x80z", u"a\uFFFDz", false},
        {"lone lead at end", "a\xC3", u"a\uFFFD", false},
        {"truncated three-byte", "\xE2\x82z", u"\uFFFDz", false},
        {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD", false},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
        {"F5 and FF", "\xF5\xFF", u"\uFFFD\uFFFD", false},
        {"Windows-1252 text", "caf\xE9", u"caf\uFFFD", false},
        {"long ASCII run, then two bytes", "abcdefghijklmnopqrstuvwxyz\xC3\xA9", u"abcdefghijklmnopqrstuvwxyz\u00E9",
         true},
        {"long ASCII run, then a stray byte", "abcdefghijklmnopqrstuvwxyz\x80", u"abcdefghijklmnopqrstuvwxyz\uFFFD",
         false},
    };
    for (const auto& c : cases)
    {
        EXPECT_TRUE(Utf8ToUtf16(c.utf8) == c.utf16) << c.name;
        EXPECT_EQ(IsValidUtf8(c.utf8), c.bValid) << c.name;
        std::u16string strict(c.utf8.size(), u'\0');
        std::ptrdiff_t nUnits =
            Utf8ToUtf16Strict(reinterpret_cast<const BYTE*>(c.utf8.data()), c.utf8.size(), strict.data());
        if (c.bValid)
        {
            EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.name << " back";
            ASSERT_GE(nUnits, 0) << c.name << " strict";
            strict.resize(static_cast<std::size_t>(nUnits));
            EXPECT_TRUE(strict == c.utf16) << c.name << " strict";
        }
        else
        {
            EXPECT_EQ(nUnits, -1) << c.name << " strict";
        }
    }
}

TEST(BaseTextConversion, Utf16ToUtf8Surrogates)
{
    static const struct
    {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"lone high", std::u16string(1, u'\xD83D') + u"x", "\xEF\xBF\xBDx"},
        {"lone low", std::u16string(1, u'\xDE00'), "\xEF\xBF\xBD"},
        {"reversed pair", std::u16string(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high at end", u"a" + std::u16string(1, u'\xD800'), "a\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.name;
}

TEST(BaseTextConversion, Windows1252)
{
    static const struct
    {
        BYTE b;
        char16_t ch;
    } cases[] = {
        {0x41, u'A'},      {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8A, u'\u0160'}, {0x8D, u'\u008D'},
        {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x93, u'\u201C'}, {0x9D, u'\u009D'}, {0x9F, u'\u0178'},
        {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'}, {0x00, u'\0'},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Windows1252ToUtf16(std::string(1, static_cast<char>(c.b))), std::u16string(1, c.ch))
            << "byte " << int(c.b);
        EXPECT_EQ(Utf16ToWindows1252(std::u16string(1, c.ch)), std::string(1, static_cast<char>(c.b)))
            << "back to byte " << int(c.b);
    }
    // Every byte converts, one unit each, and back.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    std::u16string wide = Windows1252ToUtf16(all);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(Utf16ToWindows1252(wide), all);

    EXPECT_EQ(Utf16ToWindows1252(u"\u0100\u4E2D\U0001F600!"), "?"
                                                              "?"
                                                              "?"
                                                              "!");
}

TEST(BaseTextConversion, Utf16LeBytes)
{
    EXPECT_TRUE(Utf16LeBytesToUtf16(std::string("\xFF\xFE"
                                                "a\0\xAC\x20",
                                                6)) == u"\uFEFFa\u20AC");
    EXPECT_TRUE(Utf16LeBytesToUtf16(std::string("a\0b", 3)) == u"a\uFFFD");
    EXPECT_TRUE(Utf16LeBytesToUtf16("").empty());
}
