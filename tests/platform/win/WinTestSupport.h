// Shared by the tests of platform/win: UTF-8 and UTF-16 text and scoped environment variables, with the
// temporary folders and whole files of tests/support.
#pragma once

#include "platform/base/TextConversion.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::u16string W(const std::string& text)
{
    return Utf8ToUtf16(text);
}

inline std::string U8(std::u16string_view text)
{
    return Utf16ToUtf8(text);
}

// Sets an environment variable for the life of the object, then restores it.
class CScopedEnv
{
public:
    CScopedEnv(const char* pszName, const char* pszValue) : m_strName(pszName)
    {
        const char* pszOld = std::getenv(pszName);
        m_bHadValue = pszOld != nullptr;
        m_strOld = pszOld ? pszOld : "";
        if (pszValue)
            setenv(pszName, pszValue, 1);
        else
            unsetenv(pszName);
    }
    ~CScopedEnv()
    {
        if (m_bHadValue)
            setenv(m_strName.c_str(), m_strOld.c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName;
    std::string m_strOld;
    bool m_bHadValue;
};
