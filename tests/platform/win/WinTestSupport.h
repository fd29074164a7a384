// Shared by the tests of platform/win: a temporary folder, UTF-8 and UTF-16 text, whole files.
#pragma once

#include "platform/base/TextConversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class CTempFolder
{
public:
    CTempFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "orvelle-win-XXXXXX").string();
        m_path = mkdtemp(strTemplate.data()) ? strTemplate : std::string();
    }
    ~CTempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    std::string Path(const std::string& strName = "") const
    {
        return strName.empty() ? m_path : m_path + "/" + strName;
    }

private:
    std::string m_path;
};

inline std::u16string W(const std::string& text)
{
    return Utf8ToUtf16(text);
}

inline std::string U8(std::u16string_view text)
{
    return Utf16ToUtf8(text);
}

inline std::string ReadWholeFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

inline void WriteWholeFile(const std::string& strPath, const std::string& strText)
{
    std::ofstream file(strPath, std::ios::binary | std::ios::trunc);
    file << strText;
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
