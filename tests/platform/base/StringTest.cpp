#include "TestSupport.h"

#include <climits>
#include <string>

TEST(BaseString, ConstructionAndConversion)
{
    EXPECT_TRUE(CString(static_cast<LPCWSTR>(nullptr)).IsEmpty());
    EXPECT_EQ(CString(u"abc", 2), CString(u"ab"));
    EXPECT_EQ(CString(u"a\0b", 3).GetLength(), 3);
    EXPECT_TRUE(CString(u"abc", -1).IsEmpty());
    EXPECT_TRUE(CString(nullptr, 5).IsEmpty());
    EXPECT_EQ(CString(u'x', 3), CString(u"xxx"));
    EXPECT_TRUE(CString(u'x', 0).IsEmpty());
    EXPECT_EQ(CString(std::u16string_view(u"view")), CString(u"view"));
    CString empty;
    EXPECT_EQ(empty.GetString()[0], 0);
    EXPECT_EQ(CString::FromUtf8("h\xC3\xA9llo \xF0\x9F\x98\x80").GetLength(), 8);
    EXPECT_EQ(CString::FromUtf8("h\xC3\xA9llo \xF0\x9F\x98\x80").ToUtf8(), "h\xC3\xA9llo \xF0\x9F\x98\x80");
    EXPECT_EQ(CString::FromUtf8("\xFF"), CString(u"\uFFFD"));
    EXPECT_EQ(CString(std::u16string(1, u'\xDC00')).ToUtf8(), "\xEF\xBF\xBD");
}

TEST(BaseString, ElementAccess)
{
    CString s(u"abc");
    EXPECT_EQ(s.GetAt(0), u'a');
    EXPECT_EQ(s[2], u'c');
    EXPECT_EQ(s.GetAt(3), 0); // the terminator, as in the framework
    EXPECT_EQ(Throws<CInvalidArgException>([&] { s.GetAt(4); }), true);
    EXPECT_EQ(Throws<CInvalidArgException>([&] { s.GetAt(-1); }), true);
    EXPECT_EQ(Throws<CInvalidArgException>([&] { s.SetAt(3, u'x'); }), true);
    s.SetAt(1, u'X');
    EXPECT_EQ(s, CString(u"aXc"));
}

TEST(BaseString, ComparisonAndOperators)
{
    CString a(u"abc"), b(u"abd");
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_GT(b.Compare(a), 0);
    EXPECT_EQ(a.Compare(u"abc"), 0);
    EXPECT_LT(CString(u"ab").Compare(u"abc"), 0);
    EXPECT_GT(a.Compare(static_cast<LPCWSTR>(nullptr)), 0);
    EXPECT_TRUE(a == u"abc");
    EXPECT_TRUE(u"abc" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b && b > a && a <= u"abc" && u"abd" >= a);
    EXPECT_TRUE(CString() == static_cast<LPCWSTR>(nullptr));

    EXPECT_EQ(a + b, CString(u"abcabd"));
    EXPECT_EQ(a + u"!", CString(u"abc!"));
    EXPECT_EQ(u"<" + a, CString(u"<abc"));
    EXPECT_EQ(a + u'.', CString(u"abc."));
    EXPECT_EQ(u'.' + a, CString(u".abc"));
    CString s;
    for (int i = 0; i < 100000; ++i)
        s += u'x';
    s += s;
    s += u"yz";
    EXPECT_EQ(s.GetLength(), 200002);
}

TEST(BaseString, CompareNoCase)
{
    static const struct
    {
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {
        {u"Hello", u"hELLO", 0},
        {u"abc", u"ABD", -1},
        {u"ABD", u"abc", 1},
        {u"", u"", 0},
        {u"a", u"", 1},
        {u"\u00C9t\u00E9", u"\u00E9T\u00C9", 0},
        {u"\u00FF", u"\u0178", 0},
        {u"\u0104", u"\u0105", 0},
        {u"\u0391\u03A9", u"\u03B1\u03C9", 0},
        {u"\u03A3", u"\u03C2", 0},
        {u"\u0416", u"\u0436", 0},
        {u"\u0401", u"\u0451", 0},
        {u"\u1E9E", u"\u00DF", 0},
        {u"\uFF21", u"\uFF41", 0},
        {u"[", u"a", -1},
        {u"\u00DF", u"ss", 1}, // no one-unit counterpart: compared as it is
    };
    for (const auto& c : cases)
    {
        int n = CString(c.a).CompareNoCase(c.b);
        EXPECT_EQ((n > 0) - (n < 0), c.expected) << CString(c.a).ToUtf8() << " vs " << CString(c.b).ToUtf8();
    }
}

TEST(BaseString, MakeLowerAndUpper)
{
    static const struct
    {
        const char16_t* text;
        const char16_t* lower;
        const char16_t* upper;
    } cases[] = {
        {u"Hello World 123", u"hello world 123", u"HELLO WORLD 123"},
        {u"\u00C0\u00DE\u00D7\u00F7", u"\u00E0\u00FE\u00D7\u00F7", u"\u00C0\u00DE\u00D7\u00F7"},
        {u"\u00FF\u00DF\u00B5", u"\u00FF\u00DF\u00B5", u"\u0178\u00DF\u039C"},
        {u"\u0141\u0142\u017D", u"\u0142\u0142\u017E", u"\u0141\u0141\u017D"},
        {u"\u0130\u0131", u"i\u0131", u"\u0130I"},
        {u"\u0386\u03A3\u03C2", u"\u03AC\u03C3\u03C2", u"\u0386\u03A3\u03A3"},
        {u"\u041F\u0440\u0438\u0432\u0435\u0442", u"\u043F\u0440\u0438\u0432\u0435\u0442",
         u"\u041F\u0420\u0418\u0412\u0415\u0422"},
        {u"\u1EA0\u1EA1", u"\u1EA1\u1EA1", u"\u1EA0\u1EA0"},
        {u"\u4E2D\u6587", u"\u4E2D\u6587", u"\u4E2D\u6587"},
    };
    for (const auto& c : cases)
    {
        CString lower(c.text), upper(c.text);
        lower.MakeLower();
        upper.MakeUpper();
        EXPECT_EQ(lower, CString(c.lower)) << CString(c.text).ToUtf8();
        EXPECT_EQ(upper, CString(c.upper)) << CString(c.text).ToUtf8();
    }
}

TEST(BaseString, Find)
{
    static const struct
    {
        const char16_t* text;
        const char16_t* sub; // null: find the character ch
        WCHAR ch;
        int nStart;
        int expected;
    } cases[] = {
        {u"abcabc", nullptr, u'b', 0, 1}, {u"abcabc", nullptr, u'b', 2, 4}, {u"abcabc", nullptr, u'z', 0, -1},
        {u"abc", nullptr, u'a', 3, -1},   {u"abc", nullptr, u'a', -1, -1},  {u"", nullptr, u'a', 0, -1},
        {u"abcabc", u"ca", 0, 0, 2},      {u"abcabc", u"bc", 0, 2, 4},      {u"abcabc", u"bc", 0, 5, -1},
        {u"abc", u"", 0, 1, 1},           {u"abc", u"", 0, 3, 3},           {u"abc", u"", 0, 4, -1},
        {u"abc", u"abcd", 0, 0, -1},      {u"abc", u"a", 0, -5, -1},
    };
    for (const auto& c : cases)
    {
        CString s(c.text);
        int n = c.sub ? s.Find(c.sub, c.nStart) : s.Find(c.ch, c.nStart);
        EXPECT_EQ(n, c.expected) << s.ToUtf8() << " find "
                                 << (c.sub ? CString(c.sub) : CString(c.ch)).ToUtf8() << " from " << c.nStart;
    }
    EXPECT_EQ(CString(u"a/b/c").ReverseFind(u'/'), 3);
    EXPECT_EQ(CString(u"abc").ReverseFind(u'/'), -1);
    EXPECT_EQ(CString(u"a,b;c").FindOneOf(u";,"), 1);
    EXPECT_EQ(CString(u"abc").FindOneOf(u""), -1);
    EXPECT_EQ(CString(u"abc").FindOneOf(u"xyz"), -1);
}

TEST(BaseString, MidLeftRightClamp)
{
    static const struct
    {
        const char* call;
        int nFirst, nCount; // nCount INT_MIN: Mid(nFirst) only
        const char16_t* mid;
    } mids[] = {
        {"Mid(1,2)", 1, 2, u"bc"},
        {"Mid(0,0)", 0, 0, u""},
        {"Mid(-3,2)", -3, 2, u"ab"},
        {"Mid(2,99)", 2, 99, u"cde"},
        {"Mid(5,1)", 5, 1, u""},
        {"Mid(9,1)", 9, 1, u""},
        {"Mid(1,-1)", 1, -1, u""},
        {"Mid(2)", 2, INT_MIN, u"cde"},
        {"Mid(-1)", -1, INT_MIN, u"abcde"},
        {"Mid(7)", 7, INT_MIN, u""},
        {"Mid(1,INT_MAX)", 1, INT_MAX, u"bcde"},
    };
    CString s(u"abcde");
    for (const auto& c : mids)
        EXPECT_EQ(c.nCount == INT_MIN ? s.Mid(c.nFirst) : s.Mid(c.nFirst, c.nCount), CString(c.mid))
            << c.call;

    static const struct
    {
        int n;
        const char16_t* left;
        const char16_t* right;
    } sides[] = {
        {0, u"", u""}, {2, u"ab", u"de"}, {5, u"abcde", u"abcde"}, {9, u"abcde", u"abcde"}, {-1, u"", u""}};
    for (const auto& c : sides)
    {
        EXPECT_EQ(s.Left(c.n), CString(c.left)) << "Left(" << c.n << ")";
        EXPECT_EQ(s.Right(c.n), CString(c.right)) << "Right(" << c.n << ")";
    }
}

TEST(BaseString, ReplaceRemoveInsertDelete)
{
    static const struct
    {
        const char16_t* text;
        const char16_t* from;
        const char16_t* to;
        int nCount;
        const char16_t* result;
    } cases[] = {
        {u"a|b|c", u"|", u"\r\n", 2, u"a\r\nb\r\nc"}, {u"aaaa", u"aa", u"b", 2, u"bb"},
        {u"aaa", u"aa", u"aaa", 1, u"aaaa"},          {u"abc", u"", u"x", 0, u"abc"},
        {u"abc", nullptr, u"x", 0, u"abc"},           {u"abc", u"b", nullptr, 1, u"ac"},
        {u"abc", u"abcd", u"x", 0, u"abc"},           {u"$ID$-$ID$", u"$ID$", u"cal1", 2, u"cal1-cal1"},
    };
    for (const auto& c : cases)
    {
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.nCount) << CString(c.text).ToUtf8();
        EXPECT_EQ(s, CString(c.result)) << CString(c.text).ToUtf8();
    }
    CString self(u"abab");
    EXPECT_EQ(self.Replace(self.GetString(), u"x"), 1); // the pattern is the string itself
    EXPECT_EQ(self, CString(u"x"));
    CString selfNew(u"a-b");
    EXPECT_EQ(selfNew.Replace(u"-", selfNew.GetString()), 1); // the replacement is the string itself
    EXPECT_EQ(selfNew, CString(u"aa-bb"));

    CString s(u"a.b.c");
    EXPECT_EQ(s.Replace(u'.', u'/'), 2);
    EXPECT_EQ(s, CString(u"a/b/c"));
    EXPECT_EQ(s.Remove(u'/'), 2);
    EXPECT_EQ(s, CString(u"abc"));
    EXPECT_EQ(s.Insert(1, u"XY"), 5);
    EXPECT_EQ(s.Insert(-4, u'<'), 6);
    EXPECT_EQ(s.Insert(99, u'>'), 7);
    EXPECT_EQ(s, CString(u"<aXYbc>"));
    EXPECT_EQ(s.Delete(1, 3), 4);
    EXPECT_EQ(s, CString(u"<bc>"));
    EXPECT_EQ(s.Delete(3, 99), 3);
    EXPECT_EQ(s.Delete(9), 3);
    EXPECT_EQ(s.Delete(-2, 1), 2);
    EXPECT_EQ(s.Delete(0, -1), 2);
    EXPECT_EQ(s, CString(u"bc"));
}

TEST(BaseString, Trim)
{
    static const struct
    {
        const char* call;
        const char16_t* text;
        int nWhich;              // 0 Trim, 1 TrimLeft, 2 TrimRight
        const char16_t* targets; // null: white space
        const char16_t* result;
    } cases[] = {
        {"Trim()", u" \t\r\n x y \v\f", 0, nullptr, u"x y"},
        {"TrimLeft()", u"  x  ", 1, nullptr, u"x  "},
        {"TrimRight()", u"  x  ", 2, nullptr, u"  x"},
        {"Trim() of blanks", u" \u00A0\u3000 ", 0, nullptr, u""},
        {"Trim() keeps inner", u"\u2003a\u2003b\u2003", 0, nullptr, u"a\u2003b"},
        {"Trim() of empty", u"", 0, nullptr, u""},
        {"Trim(set)", u"--==x=-", 0, u"-=", u"x"},
        {"TrimLeft(set)", u"0012300", 1, u"0", u"12300"},
        {"TrimRight(set)", u"0012300", 2, u"0", u"00123"},
        {"Trim(empty set)", u" x ", 0, u"", u" x "},
    };
    for (const auto& c : cases)
    {
        CString s(c.text);
        if (c.nWhich == 0)
            c.targets ? s.Trim(c.targets) : s.Trim();
        else if (c.nWhich == 1)
            c.targets ? s.TrimLeft(c.targets) : s.TrimLeft();
        else
            c.targets ? s.TrimRight(c.targets) : s.TrimRight();
        EXPECT_EQ(s, CString(c.result)) << c.call << " on " << CString(c.text).ToUtf8();
    }
    CString s(u"xxaxx");
    EXPECT_EQ(s.Trim(u'x'), CString(u"a"));
    CString t(u"..a.");
    t.TrimLeft(u'.').TrimRight(u'.');
    EXPECT_EQ(t, CString(u"a"));
}

TEST(BaseString, Tokenize)
{
    static const struct
    {
        const char16_t* text;
        const char16_t* delims;
        const char16_t* tokens; // joined with '/'
    } cases[] = {
        {u"a,b,,c", u",", u"a/b/c"}, {u",,a,", u",", u"a"},       {u"", u",", u""},
        {u",,,", u",", u""},         {u"a b;c", u" ;", u"a/b/c"}, {u"abc", u"", u"abc"},
    };
    for (const auto& c : cases)
    {
        CString s(c.text), joined;
        int nPos = 0;
        int nGuard = 0;
        CString tok = s.Tokenize(c.delims, nPos);
        while (nPos != -1 && ++nGuard < 100)
        {
            if (!joined.IsEmpty())
                joined += u'/';
            joined += tok;
            tok = s.Tokenize(c.delims, nPos);
        }
        EXPECT_EQ(joined, CString(c.tokens)) << CString(c.text).ToUtf8();
    }
    int nNegative = -3;
    EXPECT_TRUE(CString(u"a").Tokenize(u",", nNegative).IsEmpty());
    EXPECT_EQ(nNegative, -1);
}

TEST(BaseString, BufferAccess)
{
    CString s(u"abc");
    LPWSTR p = s.GetBuffer(10);
    p[3] = u'd';
    p[4] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(s, CString(u"abcd"));

    p = s.GetBuffer(2); // never shorter than the text
    EXPECT_EQ(p[3], u'd');
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, CString(u"ab"));
    s.ReleaseBuffer(50); // more than the buffer: cut to it
    EXPECT_EQ(s.GetLength(), 2);

    p = s.GetBufferSetLength(3);
    p[2] = u'z';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, CString(u"abz"));
    s.Preallocate(1000);
    s.Truncate(1);
    EXPECT_EQ(s, CString(u"a"));
    s.FreeExtra();
    EXPECT_EQ(s, CString(u"a"));
    EXPECT_EQ(CString(u"abc").SpanIncluding(u"ab"), CString(u"ab"));
    EXPECT_EQ(CString(u"abc").SpanExcluding(u"c"), CString(u"ab"));
    EXPECT_EQ(CString(u"abc").MakeReverse(), CString(u"cba"));
}

TEST(BaseString, ExtractSubString)
{
    static const struct
    {
        const char16_t* text;
        int nIndex;
        WCHAR chSep;
        BOOL bFound;
        const char16_t* field;
    } cases[] = {
        {u"Party|2024-05-01||x", 0, u'|', TRUE, u"Party"},
        {u"Party|2024-05-01||x", 1, u'|', TRUE, u"2024-05-01"},
        {u"Party|2024-05-01||x", 2, u'|', TRUE, u""},
        {u"Party|2024-05-01||x", 3, u'|', TRUE, u"x"},
        {u"Party|2024-05-01||x", 4, u'|', FALSE, u""},
        {u"a|", 1, u'|', TRUE, u""},
        {u"", 0, u'|', TRUE, u""},
        {u"", 1, u'|', FALSE, u""},
        {u"line1\nline2", 1, u'\n', TRUE, u"line2"},
        {u"abc", -1, u'|', FALSE, u""},
        {u"a|b", 1, 0, FALSE, u""},
    };
    for (const auto& c : cases)
    {
        CString field(u"stale");
        BOOL bFound = AfxExtractSubString(field, c.text, c.nIndex, c.chSep);
        EXPECT_EQ(bFound, c.bFound) << CString(c.text).ToUtf8() << " field " << c.nIndex;
        EXPECT_EQ(field, CString(c.field)) << CString(c.text).ToUtf8() << " field " << c.nIndex;
    }
    CString field(u"stale");
    EXPECT_FALSE(AfxExtractSubString(field, nullptr, 0));
    EXPECT_TRUE(field.IsEmpty());
}

TEST(BaseString, LoadStringUsesTheRegisteredLoader)
{
    CString s(u"x");
    EXPECT_FALSE(s.LoadString(7));
    EXPECT_TRUE(s.IsEmpty());
    AfxSetStringLoader(
        [](UINT nID, CString& r) -> BOOL
        {
            if (nID != 7)
                return FALSE;
            r = u"seven";
            return TRUE;
        });
    EXPECT_TRUE(s.LoadString(7));
    EXPECT_EQ(s, CString(u"seven"));
    EXPECT_FALSE(s.LoadString(8));
    EXPECT_TRUE(s.IsEmpty());
    AfxSetStringLoader(nullptr);
}
