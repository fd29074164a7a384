#include "TestSupport.h"

#include <climits>
#include <cmath>
#include <functional>

namespace
{
CString F(std::function<void(CString&)> f)
{
    CString s;
    f(s);
    return s;
}
} // namespace

TEST(BaseFormat, Conversions)
{
    const CString strName(u"Cal");
    static int nDummy = 0;
    const struct
    {
        const char* name;
        CString result;
        const char16_t* expected;
    } cases[] = {
        {"%d", F([](CString& s) { s.Format(u"%d", 42); }), u"42"},
        {"%d negative", F([](CString& s) { s.Format(u"%d", -7); }), u"-7"},
        {"%d INT_MIN", F([](CString& s) { s.Format(u"%d", INT_MIN); }), u"-2147483648"},
        {"%i", F([](CString& s) { s.Format(u"%i", 5); }), u"5"},
        {"%u of -1", F([](CString& s) { s.Format(u"%u", -1); }), u"4294967295"},
        {"%ld of LONG", F([](CString& s) { s.Format(u"%ld", static_cast<LONG>(-5)); }), u"-5"},
        {"%lld", F([](CString& s) { s.Format(u"%lld", -5000000000LL); }), u"-5000000000"},
        {"%I64u", F([](CString& s) { s.Format(u"%I64u", 18446744073709551615ULL); }),
         u"18446744073709551615"},
        {"%hd truncates", F([](CString& s) { s.Format(u"%hd", 65535); }), u"-1"},
        {"%x", F([](CString& s) { s.Format(u"%x", 255); }), u"ff"},
        {"%X", F([](CString& s) { s.Format(u"%X", 0xABCDEF); }), u"ABCDEF"},
        {"%#x", F([](CString& s) { s.Format(u"%#x", 255); }), u"0xff"},
        {"%o", F([](CString& s) { s.Format(u"%o", 8); }), u"10"},
        {"%02d", F([](CString& s) { s.Format(u"%02d", 5); }), u"05"},
        {"%02d wide value", F([](CString& s) { s.Format(u"%02d", 123); }), u"123"},
        {"%d-%02d", F([](CString& s) { s.Format(u"%d-%02d", 2024, 5); }), u"2024-05"},
        {"#%02X%02X%02X", F([](CString& s) { s.Format(u"#%02X%02X%02X", 255, 8, 0); }), u"#FF0800"},
        {"%5d", F([](CString& s) { s.Format(u"%5d", 42); }), u"   42"},
        {"%-5d|", F([](CString& s) { s.Format(u"%-5d|", 42); }), u"42   |"},
        {"%+d", F([](CString& s) { s.Format(u"%+d", 42); }), u"+42"},
        {"% d", F([](CString& s) { s.Format(u"% d", 42); }), u" 42"},
        {"%05d negative", F([](CString& s) { s.Format(u"%05d", -42); }), u"-0042"},
        {"%.3d", F([](CString& s) { s.Format(u"%.3d", 7); }), u"007"},
        {"%.0d of 0", F([](CString& s) { s.Format(u"%.0d", 0); }), u""},
        {"%*d", F([](CString& s) { s.Format(u"%*d", 4, 7); }), u"   7"},
        {"%c", F([](CString& s) { s.Format(u"%c", u'\u20AC'); }), u"\u20AC"},
        {"%c of int", F([](CString& s) { s.Format(u"%c", 65); }), u"A"},
        {"%s LPCWSTR", F([](CString& s) { s.Format(u"[%s]", u"text"); }), u"[text]"},
        {"%s CString", F([&](CString& s) { s.Format(u"%s-%s", strName, strName); }), u"Cal-Cal"},
        {"%s null", F([](CString& s) { s.Format(u"%s", static_cast<LPCWSTR>(nullptr)); }), u"(null)"},
        {"%10s", F([](CString& s) { s.Format(u"%5s|", u"ab"); }), u"   ab|"},
        {"%-5s", F([](CString& s) { s.Format(u"%-5s|", u"ab"); }), u"ab   |"},
        {"%.2s", F([](CString& s) { s.Format(u"%.2s", u"abcdef"); }), u"ab"},
        {"%S narrow", F([](CString& s) { s.Format(u"%S", "caf\xC3\xA9"); }), u"caf\u00E9"},
        {"%hs narrow", F([](CString& s) { s.Format(u"%hs", "x"); }), u"x"},
        {"%f", F([](CString& s) { s.Format(u"%f", 1.5); }), u"1.500000"},
        {"%0.2f", F([](CString& s) { s.Format(u"rgba(%d,%d,%d,%0.2f)", 1, 2, 3, 128 / 255.0); }),
         u"rgba(1,2,3,0.50)"},
        {"%0.2f of 1", F([](CString& s) { s.Format(u"%0.2f", 255 / 255.0); }), u"1.00"},
        {"%0.2f of 0", F([](CString& s) { s.Format(u"%0.2f", 0.0); }), u"0.00"},
        {"%5.1f", F([](CString& s) { s.Format(u"%5.1f", 3.14159); }), u"  3.1"},
        {"%08.3f negative", F([](CString& s) { s.Format(u"%08.3f", -3.14159); }), u"-003.142"},
        {"%.0f rounds", F([](CString& s) { s.Format(u"%.0f", 2.5); }), u"2"},
        {"%f of int", F([](CString& s) { s.Format(u"%.1f", 3); }), u"3.0"},
        {"%e", F([](CString& s) { s.Format(u"%e", 12345.678); }), u"1.234568e+04"},
        {"%E", F([](CString& s) { s.Format(u"%.2E", 0.000123); }), u"1.23E-04"},
        {"%g", F([](CString& s) { s.Format(u"%g", 0.0001); }), u"0.0001"},
        {"%g large", F([](CString& s) { s.Format(u"%g", 1e20); }), u"1e+20"},
        {"%f infinity", F([](CString& s) { s.Format(u"%05f", HUGE_VAL); }), u"  inf"},
        {"%F nan", F([](CString& s) { s.Format(u"%F", std::nan("")); }), u"NAN"},
        {"%p", F([](CString& s) { s.Format(u"%p", reinterpret_cast<void*>(0x1234)); }), u"0000000000001234"},
        {"%%", F([](CString& s) { s.Format(u"100%%"); }), u"100%"},
        {"%n takes its argument", F([&](CString& s) { s.Format(u"a%nb%d", &nDummy, 5); }), u"ab5"},
        {"AppendFormat",
         F(
             [](CString& s)
             {
                 s = u"x=";
                 s.AppendFormat(u"%d", 3);
             }),
         u"x=3"},
        {"Format into an argument",
         F(
             [](CString& s)
             {
                 s = u"ab";
                 s.Format(u"%s%s", s, s);
             }),
         u"abab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, CString(c.expected)) << c.name;
}

// Faults in a format are copied as written and never misread an argument.
TEST(BaseFormat, FaultsAreCopiedAsWritten)
{
    const struct
    {
        const char* name;
        CString result;
        const char16_t* expected;
    } cases[] = {
        {"unknown conversion", F([](CString& s) { s.Format(u"a%qb%d", 1); }), u"a%qb1"},
        {"unknown conversion with flags", F([](CString& s) { s.Format(u"%-05kx"); }), u"%-05kx"},
        {"missing argument", F([](CString& s) { s.Format(u"%d and %s", 1); }), u"1 and %s"},
        {"no arguments at all", F([](CString& s) { s.Format(u"%d%%"); }), u"%d%"},
        {"lone % at the end", F([](CString& s) { s.Format(u"50%"); }), u"50%"},
        {"unfinished directive", F([](CString& s) { s.Format(u"x%05.", 3); }), u"x%05."},
        {"number for %s", F([](CString& s) { s.Format(u"%s|%d", 42, 7); }), u"%s|7"},
        {"string for %d", F([](CString& s) { s.Format(u"%d|%s", u"x", u"y"); }), u"%d|y"},
        {"string for %f", F([](CString& s) { s.Format(u"%f", u"x"); }), u"%f"},
        {"string for %c", F([](CString& s) { s.Format(u"%c", u"x"); }), u"%c"},
        {"string for the width", F([](CString& s) { s.Format(u"%*d", u"x", 5); }), u"%*d"},
        {"huge width", F([](CString& s) { s.Format(u"%999999999d", 5); }), u"%999999999d"},
        {"huge precision", F([](CString& s) { s.Format(u"%.999999999f", 1.0); }), u"%.999999999f"},
        {"extra arguments ignored", F([](CString& s) { s.Format(u"%d", 1, 2, 3); }), u"1"},
        {"null format",
         F(
             [](CString& s)
             {
                 s = u"old";
                 s.Format(nullptr, 1);
             }),
         u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, CString(c.expected)) << c.name;
}
