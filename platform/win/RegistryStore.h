// The per-user registry file behind the Reg* functions. Internal to the platform layer.
//
// Format (UTF-8 text, one item a line; lines starting with ";" or "#" and empty lines are ignored):
//
//     [Software\Orvelle\OrvelleHost\Settings]       a key, below HKEY_CURRENT_USER, "\" between its parts
//     "LastExpanded"=sz:"Folder \"one\"\\two"        REG_SZ: the text without its terminating zero
//     "Count"=dword:0000002a                         REG_DWORD, hexadecimal
//     @=sz:"default"                                 the key's default value (empty name)
//     "Blob"=hex(3):00,ff,10                         any other type, or data that the forms above cannot hold
//
// Names and texts are quoted with the escapes \\, \", \n, \r, \t and \uXXXX (one UTF-16 unit). The file is
// replaced atomically on every change (a temporary file in the same folder, flushed to disk, then renamed),
// under a lock file so that two programs do not lose each other's changes. A file that cannot be read as
// above is reported once on standard error and left untouched: until it is mended or removed, every call
// answers ERROR_BADDB.
#pragma once

#include "platform/win/WinTypes.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace orvelle::win
{
class CRegistryStore
{
public:
    static CRegistryStore& Instance();

    // The file for the current environment ($XDG_CONFIG_HOME, else $HOME/.config).
    static std::string StorePath();
    // Parts joined by one "\", empty parts dropped; false for control characters or a part over 255
    // characters.
    static bool NormalizeKeyPath(std::u16string_view text, std::u16string& strPath);

    LONG OpenKey(const std::u16string& strPath);
    LONG CreateKey(const std::u16string& strPath, bool& bCreated);
    LONG DeleteKey(const std::u16string& strPath);
    LONG QueryValue(const std::u16string& strKey, const std::u16string& strName, DWORD& dwType,
                    std::vector<BYTE>& data);
    LONG SetValue(const std::u16string& strKey, const std::u16string& strName, DWORD dwType,
                  const std::vector<BYTE>& data);
    LONG DeleteValue(const std::u16string& strKey, const std::u16string& strName);

private:
    struct Value
    {
        std::u16string strName;
        DWORD dwType;
        std::vector<BYTE> data;
    };
    struct Key
    {
        std::u16string strPath; // as first written
        std::vector<Value> values;
    };
    typedef std::map<std::u16string, Key> KeyMap; // by the path folded to upper case

    struct FileState
    {
        std::string strPath;
        bool bExists = false;
        unsigned long long nDevice = 0, nInode = 0, nSize = 0;
        long long nModified = 0;
        bool operator==(const FileState&) const = default;
    };

    // Brings m_keys up to date with the file; ERROR_SUCCESS or ERROR_BADDB / ERROR_CANTREAD.
    LONG Refresh();
    LONG Load(const FileState& state);
    // Applies a change under the lock file to the latest contents and writes the result.
    template <typename F> LONG Change(F change);
    LONG Write(const std::string& strPath, const KeyMap& keys);

    static FileState StatFile(const std::string& strPath);
    static bool Parse(const std::string& strText, KeyMap& keys, std::string& strError);
    static std::string Format(const KeyMap& keys);

    std::mutex m_mutex;
    KeyMap m_keys;
    FileState m_state;
    bool m_bLoaded = false;
    LONG m_nLoadError = 0;
};
} // namespace orvelle::win
