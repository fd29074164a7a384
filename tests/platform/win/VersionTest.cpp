#include "platform/win/Version.h"
#include "tests/platform/win/WinTestSupport.h"

#include <vector>

namespace
{
std::vector<BYTE> VersionBlock(const std::string& strPath)
{
    DWORD dwHandle = 1;
    DWORD nSize = GetFileVersionInfoSizeW(W(strPath).c_str(), &dwHandle);
    EXPECT_EQ(dwHandle, 0u);
    std::vector<BYTE> block(nSize);
    if (nSize == 0 || !GetFileVersionInfoW(W(strPath).c_str(), 0, nSize, block.data()))
    {
        block.clear();
    }
    return block;
}
} // namespace

TEST(WinVersion, TheFixedInformationAndTheTextsAreReadFromTheModuleFile)
{
    std::vector<BYTE> block = VersionBlock(ORVELLE_TEST_MODULE);
    ASSERT_FALSE(block.empty());

    LPVOID pValue = nullptr;
    UINT nLength = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\", &pValue, &nLength));
    ASSERT_EQ(nLength, sizeof(VS_FIXEDFILEINFO));
    const auto* pFixed = static_cast<const VS_FIXEDFILEINFO*>(pValue);
    EXPECT_EQ(pFixed->dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
    EXPECT_EQ(pFixed->dwFileVersionMS, 0x00020003u);
    EXPECT_EQ(pFixed->dwFileVersionLS, 0x00040005u);
    EXPECT_EQ(pFixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(pFixed->dwProductVersionLS, 0xFFFF0007u);
    EXPECT_EQ(pFixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    static const struct
    {
        LPCWSTR pszQuery;
        LPCWSTR pszExpected; // nullptr: not there
    } kCases[] = {
        {u"\\StringFileInfo\\040904b0\\InternalName", u"TestModule"},
        {u"\\StringFileInfo\\040904b0\\FileDescription", u"Test module DLL"},
        {u"\\StringFileInfo\\040904b0\\ProductName", u"Grüße aus dem Testmodul"},
        {u"\\stringfileinfo\\040904B0\\internalname", u"TestModule"},
        {u"\\StringFileInfo\\040904b0\\CompanyName", nullptr},
        {u"\\StringFileInfo\\04070000\\InternalName", nullptr},
    };
    for (const auto& c : kCases)
    {
        BOOL bFound = VerQueryValueW(block.data(), c.pszQuery, &pValue, &nLength);
        if (!c.pszExpected)
        {
            EXPECT_FALSE(bFound) << U8(c.pszQuery);
            continue;
        }
        ASSERT_TRUE(bFound) << U8(c.pszQuery);
        // The length counts characters with the terminating zero.
        std::u16string_view expected(c.pszExpected);
        EXPECT_EQ(nLength, expected.size() + 1) << U8(c.pszQuery);
        EXPECT_EQ(std::u16string_view(static_cast<LPCWSTR>(pValue)), expected) << U8(c.pszQuery);
    }

    ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &pValue, &nLength));
    ASSERT_EQ(nLength, 4u);
    EXPECT_EQ(static_cast<const WORD*>(pValue)[0], 0x0409);
    EXPECT_EQ(static_cast<const WORD*>(pValue)[1], 0x04b0);
}

TEST(WinVersion, FilesWithoutVersionInformationAreReported)
{
    CTempFolder folder;
    WriteWholeFile(folder.Path("text.dll"), "not a module");
    const struct
    {
        const char* pszName;
        std::string strPath;
        DWORD dwError;
    } kCases[] = {
        {"missing file", folder.Path("missing.dll"), ERROR_FILE_NOT_FOUND},
        {"not a module", folder.Path("text.dll"), ERROR_BAD_FORMAT},
        {"a folder", folder.Path(), ERROR_ACCESS_DENIED},
        {"module without version resource", ORVELLE_PLATFORM_LIBRARY, ERROR_RESOURCE_TYPE_NOT_FOUND},
    };
    for (const auto& c : kCases)
    {
        DWORD dwHandle = 0;
        EXPECT_EQ(GetFileVersionInfoSizeW(W(c.strPath).c_str(), &dwHandle), 0u) << c.pszName;
        EXPECT_EQ(GetLastError(), c.dwError) << c.pszName;
    }

    // A buffer smaller than the block is refused rather than filled with a block cut short.
    DWORD nSize = GetFileVersionInfoSizeW(W(ORVELLE_TEST_MODULE).c_str(), nullptr);
    std::vector<BYTE> block(nSize);
    EXPECT_FALSE(GetFileVersionInfoW(W(ORVELLE_TEST_MODULE).c_str(), 0, nSize - 1, block.data()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}
