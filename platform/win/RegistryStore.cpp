#include "platform/win/RegistryStore.h"

#include "platform/base/AtomicFileWrite.h"
#include "platform/base/TextConversion.h"
#include "platform/win/Registry.h"
#include "platform/win/WinText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle::win
{
namespace
{
const char kHeader[] = "; The registry of one user for programs on the Orvelle platform layer.\n"
                       "; Written by the platform layer; a file it cannot read is left alone and reported.\n";

void Report(const std::string& strText)
{
    std::fprintf(stderr, "orvelle: %s\n", strText.c_str());
}

std::string Hex2(unsigned value)
{
    char buffer[3];
    std::snprintf(buffer, sizeof(buffer), "%02x", value & 0xFF);
    return buffer;
}

std::string Quote(std::u16string_view text)
{
    std::string out = "\"";
    std::u16string run;
    auto flush = [&]
    {
        out += Utf16ToUtf8(run);
        run.clear();
    };
    for (size_t i = 0; i < text.size(); ++i)
    {
        char16_t ch = text[i];
        bool bPair = ch >= 0xD800 && ch < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                     text[i + 1] < 0xE000;
        if (bPair)
        {
            run += ch;
            run += text[++i];
            continue;
        }
        const char* pszEscape = ch == u'\\'   ? "\\\\"
                                : ch == u'"'  ? "\\\""
                                : ch == u'\n' ? "\\n"
                                : ch == u'\r' ? "\\r"
                                : ch == u'\t' ? "\\t"
                                              : nullptr;
        if (pszEscape)
        {
            flush();
            out += pszEscape;
        }
        else if (ch < 0x20 || ch == 0x7F || (ch >= 0xD800 && ch < 0xE000))
        {
            flush();
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\u%04x", static_cast<unsigned>(ch));
            out += buffer;
        }
        else
        {
            run += ch;
        }
    }
    flush();
    return out + "\"";
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Reads a quoted text at line[pos]; pos ends after the closing quote.
bool Unquote(const std::string& line, size_t& pos, std::u16string& text, std::string& strError)
{
    if (pos >= line.size() || line[pos] != '"')
    {
        strError = "a quoted text was expected";
        return false;
    }
    ++pos;
    std::string run;
    text.clear();
    while (pos < line.size() && line[pos] != '"')
    {
        char ch = line[pos++];
        if (ch != '\\')
        {
            run += ch;
            continue;
        }
        if (pos >= line.size())
        {
            break;
        }
        char esc = line[pos++];
        char16_t unit = 0;
        switch (esc)
        {
            case '\\': unit = u'\\'; break;
            case '"': unit = u'"'; break;
            case 'n': unit = u'\n'; break;
            case 'r': unit = u'\r'; break;
            case 't': unit = u'\t'; break;
            case 'u':
            {
                int value = 0;
                for (int k = 0; k < 4; ++k)
                {
                    int digit = pos < line.size() ? HexDigit(line[pos++]) : -1;
                    if (digit < 0)
                    {
                        strError = "a \\u escape needs four hexadecimal digits";
                        return false;
                    }
                    value = value * 16 + digit;
                }
                unit = static_cast<char16_t>(value);
                break;
            }
            default: strError = std::string("unknown escape \\") + esc; return false;
        }
        text += Utf8ToUtf16(run);
        run.clear();
        text += unit;
    }
    if (pos >= line.size())
    {
        strError = "a quoted text is not closed";
        return false;
    }
    ++pos;
    text += Utf8ToUtf16(run);
    return true;
}

bool IsTextData(const std::vector<BYTE>& data)
{
    if (data.size() < 2 || data.size() % 2 != 0 || data[data.size() - 1] != 0 || data[data.size() - 2] != 0)
    {
        return false;
    }
    for (size_t i = 0; i + 2 < data.size(); i += 2)
    {
        if (data[i] == 0 && data[i + 1] == 0)
        {
            return false;
        }
    }
    return true;
}

std::string FormatData(DWORD dwType, const std::vector<BYTE>& data)
{
    if (dwType == REG_SZ && IsTextData(data))
    {
        std::u16string text(data.size() / 2 - 1, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
        {
            text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
        }
        return "sz:" + Quote(text);
    }
    if (dwType == REG_DWORD && data.size() == 4)
    {
        DWORD value = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
        char buffer[16];
        std::snprintf(buffer, sizeof(buffer), "dword:%08x", static_cast<unsigned>(value));
        return buffer;
    }
    std::string out = "hex(" + std::to_string(dwType) + "):";
    for (size_t i = 0; i < data.size(); ++i)
    {
        out += (i ? "," : "") + Hex2(data[i]);
    }
    return out;
}

bool ParseData(const std::string& line, size_t pos, DWORD& dwType, std::vector<BYTE>& data,
               std::string& strError)
{
    data.clear();
    if (line.compare(pos, 3, "sz:") == 0)
    {
        pos += 3;
        std::u16string text;
        if (!Unquote(line, pos, text, strError))
        {
            return false;
        }
        dwType = REG_SZ;
        for (char16_t ch : text)
        {
            data.push_back(static_cast<BYTE>(ch & 0xFF));
            data.push_back(static_cast<BYTE>(ch >> 8));
        }
        data.push_back(0);
        data.push_back(0);
    }
    else if (line.compare(pos, 6, "dword:") == 0)
    {
        pos += 6;
        DWORD value = 0;
        size_t nDigits = 0;
        for (; pos < line.size() && HexDigit(line[pos]) >= 0 && nDigits < 8; ++pos, ++nDigits)
        {
            value = value * 16 + static_cast<DWORD>(HexDigit(line[pos]));
        }
        if (nDigits == 0)
        {
            strError = "a dword value needs hexadecimal digits";
            return false;
        }
        dwType = REG_DWORD;
        data = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                static_cast<BYTE>(value >> 24)};
    }
    else if (line.compare(pos, 4, "hex(") == 0)
    {
        pos += 4;
        unsigned long long nType = 0;
        size_t nStart = pos;
        for (; pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && nType <= 0xFFFFFFFFull; ++pos)
        {
            nType = nType * 10 + static_cast<unsigned>(line[pos] - '0');
        }
        if (pos == nStart || nType > 0xFFFFFFFFull || line.compare(pos, 2, "):") != 0)
        {
            strError = "a hex value needs its type, as in hex(3):";
            return false;
        }
        pos += 2;
        dwType = static_cast<DWORD>(nType);
        while (pos < line.size())
        {
            int high = HexDigit(line[pos]);
            int low = pos + 1 < line.size() ? HexDigit(line[pos + 1]) : -1;
            if (high < 0 || low < 0)
            {
                strError = "bytes are written as two hexadecimal digits each, separated by commas";
                return false;
            }
            data.push_back(static_cast<BYTE>(high * 16 + low));
            pos += 2;
            if (pos < line.size() && line[pos] == ',' && pos + 1 < line.size())
            {
                ++pos;
            }
            else if (pos < line.size())
            {
                strError = "bytes are written as two hexadecimal digits each, separated by commas";
                return false;
            }
        }
    }
    else
    {
        strError = "the value's type is not sz:, dword: or hex(N):";
        return false;
    }
    if (pos < line.size())
    {
        strError = "unexpected text after the value";
        return false;
    }
    return true;
}

std::string HomeFolder()
{
    const char* pszHome = std::getenv("HOME");
    if (pszHome && *pszHome)
    {
        return pszHome;
    }
    struct passwd* pEntry = getpwuid(getuid());
    return pEntry && pEntry->pw_dir ? pEntry->pw_dir : "/";
}

// Creates each missing folder of the path, the new ones readable only by the user.
bool MakeFolders(const std::string& strFolder)
{
    for (size_t i = 1; i <= strFolder.size(); ++i)
    {
        if (i == strFolder.size() || strFolder[i] == '/')
        {
            std::string strPart = strFolder.substr(0, i);
            if (mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
            {
                return false;
            }
        }
    }
    return true;
}

std::string FolderOf(const std::string& strPath)
{
    size_t slash = strPath.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : strPath.substr(0, slash);
}

class CLockFile
{
public:
    explicit CLockFile(const std::string& strPath)
        : m_fd(open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0 && flock(m_fd, LOCK_EX) != 0)
        {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~CLockFile()
    {
        if (m_fd >= 0)
        {
            close(m_fd); // releases the lock
        }
    }
    bool IsLocked() const { return m_fd >= 0; }

private:
    int m_fd;
};
} // namespace

CRegistryStore& CRegistryStore::Instance()
{
    static auto* s_pStore = new CRegistryStore;
    return *s_pStore;
}

bool CRegistryStore::NormalizeKeyPath(std::u16string_view text, std::u16string& strPath)
{
    strPath.clear();
    size_t nPart = 0;
    for (char16_t ch : text)
    {
        if (ch < 0x20 || ch == 0x7F)
        {
            return false;
        }
        if (ch == u'\\')
        {
            nPart = 0;
            continue;
        }
        if (nPart == 0 && !strPath.empty())
        {
            strPath += u'\\';
        }
        strPath += ch;
        // A key name holds at most 255 characters.
        if (++nPart > 255)
        {
            return false;
        }
    }
    return true;
}

std::string CRegistryStore::StorePath()
{
    // A relative $XDG_CONFIG_HOME is not valid and is ignored, as the base-directory rules say.
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    std::string strConfig = pszConfig && pszConfig[0] == '/' ? pszConfig : HomeFolder() + "/.config";
    return strConfig + "/orvelle/registry.ini";
}

CRegistryStore::FileState CRegistryStore::StatFile(const std::string& strPath)
{
    FileState state;
    state.strPath = strPath;
    struct stat st
    {
    };
    if (stat(strPath.c_str(), &st) != 0)
    {
        state.bExists = errno != ENOENT;
        return state;
    }
    state.bExists = true;
    state.nDevice = st.st_dev;
    state.nInode = st.st_ino;
    state.nSize = static_cast<unsigned long long>(st.st_size);
    state.nModified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return state;
}

LONG CRegistryStore::Refresh()
{
    FileState state = StatFile(StorePath());
    if (m_bLoaded && state == m_state)
    {
        return m_nLoadError;
    }
    return Load(state);
}

LONG CRegistryStore::Load(const FileState& state)
{
    m_bLoaded = true;
    m_state = state;
    m_keys.clear();
    m_nLoadError = ERROR_SUCCESS;
    if (!state.bExists)
    {
        return m_nLoadError;
    }
    std::string strText;
    FILE* pFile = std::fopen(state.strPath.c_str(), "rb");
    bool bRead = pFile != nullptr;
    int nError = errno;
    if (pFile)
    {
        char buffer[8192];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
        {
            strText.append(buffer, n);
        }
        bRead = !std::ferror(pFile);
        nError = errno;
        std::fclose(pFile);
    }
    if (!bRead)
    {
        Report("cannot read the registry store " + state.strPath + ": " + std::strerror(nError) +
               "; settings are not read or saved until it can be read");
        m_nLoadError = ERROR_CANTREAD;
        return m_nLoadError;
    }
    std::string strError;
    if (!Parse(strText, m_keys, strError))
    {
        Report("the registry store " + state.strPath + " is damaged (" + strError +
               "); it is left as it is, and settings are not read or saved until it is mended or removed");
        m_keys.clear();
        m_nLoadError = ERROR_BADDB;
    }
    return m_nLoadError;
}

bool CRegistryStore::Parse(const std::string& strText, KeyMap& keys, std::string& strError)
{
    Key* pKey = nullptr;
    size_t nLine = 0;
    size_t pos = 0;
    while (pos < strText.size())
    {
        size_t end = strText.find('\n', pos);
        std::string line = strText.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? strText.size() : end + 1;
        ++nLine;
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (line.empty() || line[0] == ';' || line[0] == '#')
        {
            continue;
        }
        std::string strWhat;
        if (line[0] == '[')
        {
            std::u16string strPath;
            if (line.size() < 3 || line.back() != ']' ||
                !NormalizeKeyPath(Utf8ToUtf16(line.substr(1, line.size() - 2)), strPath) || strPath.empty())
            {
                strWhat = "a key is written as [name]";
            }
            else
            {
                Key& key = keys[FoldedCopy(strPath)];
                if (key.strPath.empty())
                {
                    key.strPath = strPath;
                }
                pKey = &key;
                continue;
            }
        }
        else if (!pKey)
        {
            strWhat = "a value comes before any key";
        }
        else
        {
            Value value;
            size_t at = 0;
            bool bName = line[0] == '@' ? (at = 1, true) : Unquote(line, at, value.strName, strWhat);
            if (bName && (at >= line.size() || line[at] != '='))
            {
                strWhat = "a value is written as \"name\"=type:data";
                bName = false;
            }
            if (bName && ParseData(line, at + 1, value.dwType, value.data, strWhat))
            {
                std::erase_if(pKey->values,
                              [&](const Value& v) { return EqualNoCase(v.strName, value.strName); });
                pKey->values.push_back(std::move(value));
                continue;
            }
        }
        strError = "line " + std::to_string(nLine) + ": " + strWhat;
        return false;
    }
    return true;
}

std::string CRegistryStore::Format(const KeyMap& keys)
{
    std::string out = kHeader;
    for (const auto& [folded, key] : keys)
    {
        out += "\n[" + Utf16ToUtf8(key.strPath) + "]\n";
        for (const Value& value : key.values)
        {
            out += (value.strName.empty() ? std::string("@") : Quote(value.strName)) + "=" +
                   FormatData(value.dwType, value.data) + "\n";
        }
    }
    return out;
}

LONG CRegistryStore::Write(const std::string& strPath, const KeyMap& keys)
{
    const SAtomicWriteResult result = AfxWriteFileAtomically(strPath, Format(keys), 0600, false);
    if (!result.Succeeded())
    {
        Report("cannot save the registry store " + strPath + ": " + std::strerror(result.nErrno) +
               "; the change is not saved");
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

template <typename F> LONG CRegistryStore::Change(F change)
{
    const std::string strPath = StorePath();
    if (!MakeFolders(FolderOf(strPath)))
    {
        Report("cannot create the folder of the registry store " + strPath + ": " + std::strerror(errno));
        return ERROR_CANTWRITE;
    }
    CLockFile lock(strPath + ".lock");
    if (!lock.IsLocked())
    {
        Report("cannot lock the registry store " + strPath + ".lock: " + std::strerror(errno));
        return ERROR_CANTWRITE;
    }
    LONG nResult = Refresh();
    if (nResult != ERROR_SUCCESS)
    {
        return nResult;
    }
    KeyMap keys = m_keys;
    bool bChanged = false;
    nResult = change(keys, bChanged);
    if (nResult != ERROR_SUCCESS || !bChanged)
    {
        return nResult;
    }
    nResult = Write(strPath, keys);
    if (nResult == ERROR_SUCCESS)
    {
        m_keys = std::move(keys);
        m_state = StatFile(strPath);
    }
    return nResult;
}

LONG CRegistryStore::OpenKey(const std::u16string& strPath)
{
    std::lock_guard lock(m_mutex);
    LONG nResult = Refresh();
    if (nResult != ERROR_SUCCESS)
    {
        return nResult;
    }
    return strPath.empty() || m_keys.count(FoldedCopy(strPath)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG CRegistryStore::CreateKey(const std::u16string& strPath, bool& bCreated)
{
    std::lock_guard lock(m_mutex);
    bCreated = false;
    return Change(
        [&](KeyMap& keys, bool& bChanged)
        {
            // Every key on the way is a key of its own, as in the registry.
            for (size_t i = 0; i <= strPath.size(); ++i)
            {
                if (i == strPath.size() || strPath[i] == u'\\')
                {
                    std::u16string strPart = strPath.substr(0, i);
                    if (strPart.empty())
                    {
                        continue;
                    }
                    Key& key = keys[FoldedCopy(strPart)];
                    if (key.strPath.empty())
                    {
                        key.strPath = strPart;
                        bChanged = true;
                        bCreated = i == strPath.size();
                    }
                }
            }
            return ERROR_SUCCESS;
        });
}

LONG CRegistryStore::DeleteKey(const std::u16string& strPath)
{
    std::lock_guard lock(m_mutex);
    return Change(
        [&](KeyMap& keys, bool& bChanged) -> LONG
        {
            std::u16string strFolded = FoldedCopy(strPath);
            auto it = keys.find(strFolded);
            if (it == keys.end())
            {
                return ERROR_FILE_NOT_FOUND;
            }
            const std::u16string strChildPrefix = strFolded + u'\\';
            auto child = keys.lower_bound(strChildPrefix);
            if (child != keys.end() && child->first.compare(0, strChildPrefix.size(), strChildPrefix) == 0)
            {
                return ERROR_ACCESS_DENIED;
            }
            keys.erase(it);
            bChanged = true;
            return ERROR_SUCCESS;
        });
}

LONG CRegistryStore::QueryValue(const std::u16string& strKey, const std::u16string& strName, DWORD& dwType,
                                std::vector<BYTE>& data)
{
    std::lock_guard lock(m_mutex);
    LONG nResult = Refresh();
    if (nResult != ERROR_SUCCESS)
    {
        return nResult;
    }
    auto it = m_keys.find(FoldedCopy(strKey));
    if (it == m_keys.end())
    {
        return strKey.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
    }
    for (const Value& value : it->second.values)
    {
        if (EqualNoCase(value.strName, strName))
        {
            dwType = value.dwType;
            data = value.data;
            return ERROR_SUCCESS;
        }
    }
    return ERROR_FILE_NOT_FOUND;
}

LONG CRegistryStore::SetValue(const std::u16string& strKey, const std::u16string& strName, DWORD dwType,
                              const std::vector<BYTE>& data)
{
    std::lock_guard lock(m_mutex);
    return Change(
        [&](KeyMap& keys, bool& bChanged) -> LONG
        {
            auto it = keys.find(FoldedCopy(strKey));
            if (it == keys.end())
            {
                // The root itself holds no values here.
                return strKey.empty() ? ERROR_ACCESS_DENIED : ERROR_KEY_DELETED;
            }
            for (Value& value : it->second.values)
            {
                if (EqualNoCase(value.strName, strName))
                {
                    bChanged = value.dwType != dwType || value.data != data;
                    value.dwType = dwType;
                    value.data = data;
                    return ERROR_SUCCESS;
                }
            }
            it->second.values.push_back({strName, dwType, data});
            bChanged = true;
            return ERROR_SUCCESS;
        });
}

LONG CRegistryStore::DeleteValue(const std::u16string& strKey, const std::u16string& strName)
{
    std::lock_guard lock(m_mutex);
    return Change(
        [&](KeyMap& keys, bool& bChanged) -> LONG
        {
            auto it = keys.find(FoldedCopy(strKey));
            if (it == keys.end())
            {
                return strKey.empty() ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
            }
            size_t nErased = std::erase_if(it->second.values,
                                           [&](const Value& v) { return EqualNoCase(v.strName, strName); });
            bChanged = nErased > 0;
            return nErased ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        });
}
} // namespace orvelle::win
