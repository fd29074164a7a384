// CRegistryKey over the registry of the test's own $XDG_CONFIG_HOME: one key held at a time, texts read into
// a buffer of a given size or whatever their length, texts written with their terminating zero.
#include "controls/RegistryKey.h"
#include "tests/support/ModuleWindowTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using ControlsRegistryKey = CModuleWindowTest;

// Goes past CRegistryKey to store the type and bytes exactly as given, for values such as a text
// without its terminating zero. A failed ASSERT returns from this helper only; the calling test
// goes on with the failure recorded.
void SetRaw(HKEY hKey, const char16_t* pszName, DWORD dwType, const std::vector<BYTE>& data)
{
    ASSERT_EQ(RegSetValueExW(hKey, pszName, 0, dwType, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
}

// Low byte first, as the registry holds UTF-16: u"xyz" without the zero becomes 78 00 79 00 7A 00,
// six bytes.
std::vector<BYTE> Utf16(const std::u16string& str, bool bZero)
{
    std::vector<BYTE> data;
    for (char16_t ch : str)
    {
        data.push_back(static_cast<BYTE>(ch & 0xFF));
        data.push_back(static_cast<BYTE>(ch >> 8));
    }
    if (bZero)
    {
        data.push_back(0);
        data.push_back(0);
    }
    return data;
}

TEST_F(ControlsRegistryKey, ReadsTextsIntoABufferOrWhateverTheirLength)
{
    CRegistryKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, u"Software\\Orvelle\\Test"), ERROR_SUCCESS);
    ASSERT_TRUE(key.IsOpen());
    EXPECT_EQ(key.SetValue(u"Text", u"abc"), ERROR_SUCCESS);
    DWORD dwType = 0;
    DWORD cbData = 0;
    // Without a data buffer the query reports just the type and the size in bytes.
    EXPECT_EQ(RegQueryValueExW(key.m_hKey, u"Text", nullptr, &dwType, nullptr, &cbData), ERROR_SUCCESS);
    EXPECT_EQ(dwType, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(cbData, 8u) << "2 x (3 characters + 1)";
    // Three characters are stored, yet the cases below want room for four: the reader has to add
    // the missing zero itself.
    SetRaw(key.m_hKey, u"NoZero", REG_SZ, Utf16(u"xyz", false));
    SetRaw(key.m_hKey, u"Number", REG_DWORD, {1, 0, 0, 0});

    // The buffer read, then the read of any length.
    static const struct
    {
        const char16_t* pszName;
        // Room in characters, the terminating zero included, so "abc" fits into 4 and not into 3.
        DWORD nChars;
        LONG nResult;
        const char16_t* pszText;
        // The CString read has no size to run out of, so a text too long for the buffer still
        // succeeds here, while a wrong type or a missing value fails in both reads.
        LONG nFullResult;
        const char16_t* pszFullText;
    } kCases[] = {
        {u"Text", 4, ERROR_SUCCESS, u"abc", ERROR_SUCCESS, u"abc"},
        {u"Text", 3, ERROR_MORE_DATA, u"", ERROR_SUCCESS, u"abc"},
        {u"NoZero", 4, ERROR_SUCCESS, u"xyz", ERROR_SUCCESS, u"xyz"},
        {u"NoZero", 3, ERROR_MORE_DATA, u"", ERROR_SUCCESS, u"xyz"},
        {u"Number", 10, ERROR_INVALID_DATA, u"", ERROR_INVALID_DATA, u""},
        {u"Missing", 10, ERROR_FILE_NOT_FOUND, u"", ERROR_FILE_NOT_FOUND, u""},
    };
    for (const auto& c : kCases)
    {
        const std::string strCase = CString(c.pszName).ToUtf8() + " in " + std::to_string(c.nChars);
        WCHAR szBuffer[16];
        // Filled with a character that no case expects, so an empty result shows that the failed
        // read put a zero at the front itself.
        std::fill(std::begin(szBuffer), std::end(szBuffer), u'?');
        EXPECT_EQ(key.QueryValue(c.pszName, szBuffer, c.nChars), c.nResult) << strCase;
        EXPECT_EQ(std::u16string(szBuffer), std::u16string(c.pszText)) << strCase;
        // Starts with a text for the same reason: a failed read has to empty it rather than leave
        // the old value.
        CString strValue(u"old");
        EXPECT_EQ(key.QueryValue(c.pszName, strValue), c.nFullResult) << strCase;
        EXPECT_EQ(strValue, CString(c.pszFullText)) << strCase;
    }
    // Far beyond the 16 characters of the buffer above, to show that the CString read takes its
    // size from the value.
    const CString strLong(u'z', 5000);
    EXPECT_EQ(key.SetValue(u"Long", strLong), ERROR_SUCCESS);
    CString strValue;
    EXPECT_EQ(key.QueryValue(u"Long", strValue), ERROR_SUCCESS);
    EXPECT_EQ(strValue, strLong);

    // Opening another key closes the one held; a failed open holds none.
    EXPECT_EQ(key.Open(HKEY_CURRENT_USER, u"Software\\Orvelle"), ERROR_SUCCESS);
    // The text was written under Software\Orvelle\Test, so its absence shows that the parent is
    // the key now held.
    EXPECT_EQ(key.QueryValue(u"Text", strValue), ERROR_FILE_NOT_FOUND);
    // The key held so far has to be let go even though this open fails; otherwise the write below
    // would land in Software\Orvelle.
    EXPECT_NE(key.Open(HKEY_CURRENT_USER, u"Software\\Nowhere"), ERROR_SUCCESS);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_NE(key.SetValue(u"Text", u"lost"), ERROR_SUCCESS) << "no key, no write";
    // No key is held at this point, which Close has to bear.
    key.Close();
}
} // namespace
