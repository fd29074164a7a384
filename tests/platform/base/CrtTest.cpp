#include "TestSupport.h"

#include <cerrno>
#include <climits>

TEST(BaseCrt, Wtoi)
{
    static const struct
    {
        const char16_t* text;
        int expected;
    } cases[] = {
        {u"12", 12},
        {u"12|9", 12},
        {u"  \t\n-34x", -34},
        {u"+7", 7},
        {u"", 0},
        {u"abc", 0},
        {u"-", 0},
        {u"- 5", 0},
        {u"0012", 12},
        {u"\u00A012", 0}, // only the C blanks are skipped
        {u"2147483647", INT_MAX},
        {u"2147483648", INT_MAX},
        {u"-2147483648", INT_MIN},
        {u"-2147483649", INT_MIN},
        {u"99999999999999999999999", INT_MAX},
        {u"\uFF11", 0}, // a full-width digit is no digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(_wtoi(c.text), c.expected) << CString(c.text).ToUtf8();
    EXPECT_EQ(_wtoi(nullptr), 0);
    EXPECT_EQ(_wtol(u"-12"), -12);
    EXPECT_EQ(_wtoi64(u"9223372036854775807"), LLONG_MAX);
    EXPECT_EQ(_wtoi64(u"-9223372036854775809"), LLONG_MIN);
}

TEST(BaseCrt, Wsplitpath)
{
    static const struct
    {
        const char16_t* path;
        const char16_t* dir;
        const char16_t* fname;
        const char16_t* ext;
    } cases[] = {
        {u"/srv/site/events.csv", u"/srv/site/", u"events", u".csv"},
        {u"C:\\Data\\events.csv", u"C:\\Data\\", u"events", u".csv"},
        {u"mixed\\a/b.c\\name.tar.gz", u"mixed\\a/b.c\\", u"name.tar", u".gz"},
        {u"noext", u"", u"noext", u""},
        {u"dir.d/noext", u"dir.d/", u"noext", u""},
        {u".hidden", u"", u"", u".hidden"},
        {u"/trailing/", u"/trailing/", u"", u""},
        {u"", u"", u"", u""},
        {u"name.", u"", u"name", u"."},
    };
    for (const auto& c : cases)
    {
        WCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _wsplitpath(c.path, drive, dir, fname, ext);
        std::string name = CString(c.path).ToUtf8();
        EXPECT_EQ(CString(drive), CString()) << name;
        EXPECT_EQ(CString(dir), CString(c.dir)) << name;
        EXPECT_EQ(CString(fname), CString(c.fname)) << name;
        EXPECT_EQ(CString(ext), CString(c.ext)) << name;
    }
    WCHAR fname[_MAX_FNAME];
    _wsplitpath(u"/a/b.txt", nullptr, nullptr, fname, nullptr);
    EXPECT_EQ(CString(fname), CString(u"b"));

    // A part longer than its buffer: cut by _wsplitpath, refused by _wsplitpath_s.
    CString strLong(u'x', 400);
    strLong += u".txt";
    WCHAR dir[_MAX_DIR], ext[_MAX_EXT];
    _wsplitpath(strLong, nullptr, dir, fname, ext);
    EXPECT_EQ(wcslen(fname), static_cast<std::size_t>(_MAX_FNAME - 1));
    EXPECT_EQ(CString(ext), CString(u".txt"));
    WCHAR small[4];
    EXPECT_EQ(_wsplitpath_s(u"/a/long.txt", nullptr, 0, nullptr, 0, small, 4, nullptr, 0), ERANGE);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(_wsplitpath_s(u"/a/abc.txt", nullptr, 0, nullptr, 0, small, 4, nullptr, 0), 0);
    EXPECT_EQ(CString(small), CString(u"abc"));
}

TEST(BaseCrt, WideStringHelpers)
{
    EXPECT_EQ(wcslen(u"abc"), 3u);
    EXPECT_EQ(wcslen(static_cast<LPCWSTR>(nullptr)), 0u);
    EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
    EXPECT_EQ(wcscmp(u"abc", u"abc"), 0);
    EXPECT_EQ(wcsncmp(u"abcx", u"abcy", 3), 0);
    EXPECT_EQ(_wcsicmp(u"\u00C4BC", u"\u00E4bc"), 0);
    EXPECT_GT(_wcsicmp(u"abd", u"ABC"), 0);
    EXPECT_EQ(_wcsnicmp(u"HELLOx", u"helloy", 5), 0);
    LPCWSTR psz = u"a|b|c";
    EXPECT_EQ(wcschr(psz, u'|'), psz + 1);
    EXPECT_EQ(wcsrchr(psz, u'|'), psz + 3);
    EXPECT_EQ(wcschr(psz, u'z'), nullptr);
    EXPECT_EQ(wcsstr(psz, u"b|"), psz + 2);
    EXPECT_EQ(wcsstr(psz, u"x"), nullptr);

    WCHAR buf[4];
    EXPECT_EQ(wcscpy_s(buf, 4, u"abc"), 0);
    EXPECT_EQ(CString(buf), CString(u"abc"));
    EXPECT_EQ(wcscpy_s(buf, 4, u"abcd"), ERANGE);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(wcsncpy_s(buf, 4, u"abcdef", 2), 0);
    EXPECT_EQ(wcscat_s(buf, 4, u"c"), 0);
    EXPECT_EQ(CString(buf), CString(u"abc"));
    EXPECT_EQ(wcscat_s(buf, 4, u"d"), ERANGE);
}
