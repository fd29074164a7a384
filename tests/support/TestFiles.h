// Temporary folders and whole files for the C++ tests. Every test folder uses these, so that a program
// may link the support files of several folders (as the generator tests link the ODBC tests' driver
// setup) without two different classes of one name.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class CTempFolder
{
public:
    CTempFolder()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "orvelle-test-XXXXXX").string();
        if (mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder from " + strTemplate + ": " +
                                     std::strerror(errno));
        m_strPath = strTemplate;
    }
    ~CTempFolder()
    {
        // Tests take permissions away to provoke failures; without them back, the tree could not be
        // removed and would stay behind in the temporary folder.
        RestoreOwnerPermissions(m_strPath);
        std::error_code ec;
        std::filesystem::remove_all(m_strPath, ec);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // The folder itself, or the named entry in it.
    std::string Path(const std::string& strName = std::string()) const
    {
        return strName.empty() ? m_strPath : m_strPath + "/" + strName;
    }
    std::filesystem::path operator/(const std::string& strName) const
    {
        return std::filesystem::path(m_strPath) / strName;
    }

private:
    // Symbolic links are not followed: what they point to may lie outside the folder.
    static void RestoreOwnerPermissions(const std::filesystem::path& path)
    {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
        if (ec || std::filesystem::is_symlink(status))
            return;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        if (!std::filesystem::is_directory(status))
            return;
        for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            RestoreOwnerPermissions(it->path());
    }

    std::string m_strPath;
};

// The file's bytes; empty when it cannot be read (tests compare with what they expect, so a missing file
// shows as a difference).
inline std::string ReadWholeFile(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file with the bytes. A failed write throws, since a test that went on would check
// something other than what it set up.
inline void WriteWholeFile(const std::string& strPath, const std::string& bytes)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot open " + strPath + " for writing: " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + strPath);
}
