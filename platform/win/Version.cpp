#include "platform/win/Version.h"

#include "platform/base/TextConversion.h"
#include "platform/win/WinText.h"

#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor()
    {
        if (m_fd >= 0)
        {
            close(m_fd);
        }
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

bool ReadAt(int fd, off_t offset, void* pBuffer, size_t nBytes)
{
    auto* p = static_cast<char*>(pBuffer);
    while (nBytes > 0)
    {
        ssize_t n = pread(fd, p, nBytes, offset);
        if (n <= 0)
        {
            return false;
        }
        p += n;
        offset += n;
        nBytes -= static_cast<size_t>(n);
    }
    return true;
}

// The version block of a module file, read from its section; false with the last error set.
bool ReadVersionBlock(LPCWSTR pszFile, std::vector<BYTE>& block)
{
    if (!pszFile || !*pszFile)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::string strPath = Utf16ToUtf8(pszFile);
    CFileDescriptor file(open(strPath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st
    {
    };
    if (file.Get() < 0 || fstat(file.Get(), &st) != 0)
    {
        OrvelleSetLastErrorFromErrno(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode))
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    const auto nFileSize = static_cast<uint64_t>(st.st_size);
    Elf64_Ehdr header{};
    if (!ReadAt(file.Get(), 0, &header, sizeof(header)) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shnum == 0 || header.e_shstrndx >= header.e_shnum || header.e_shoff > nFileSize ||
        header.e_shnum * sizeof(Elf64_Shdr) > nFileSize - header.e_shoff)
    {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    if (!ReadAt(file.Get(), static_cast<off_t>(header.e_shoff), sections.data(),
                sections.size() * sizeof(Elf64_Shdr)) ||
        names.sh_offset > nFileSize || names.sh_size > nFileSize - names.sh_offset ||
        names.sh_size > (1u << 24))
    {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    std::vector<char> nameTable(names.sh_size + 1, '\0');
    if (!ReadAt(file.Get(), static_cast<off_t>(names.sh_offset), nameTable.data(), names.sh_size))
    {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    for (const Elf64_Shdr& section : sections)
    {
        if (section.sh_name >= names.sh_size ||
            std::strcmp(&nameTable[section.sh_name], ORVELLE_VERSION_SECTION) != 0)
        {
            continue;
        }
        // The first block of the section is the module's (a block is at most 64 KiB: its length is a WORD).
        WORD wLength = 0;
        if (section.sh_type == SHT_NOBITS || section.sh_offset > nFileSize || section.sh_size < 6 ||
            section.sh_size > nFileSize - section.sh_offset ||
            !ReadAt(file.Get(), static_cast<off_t>(section.sh_offset), &wLength, sizeof(wLength)) ||
            wLength < 6 || wLength > section.sh_size)
        {
            SetLastError(ERROR_BAD_FORMAT);
            return false;
        }
        block.resize(wLength);
        if (!ReadAt(file.Get(), static_cast<off_t>(section.sh_offset), block.data(), wLength))
        {
            SetLastError(ERROR_BAD_FORMAT);
            return false;
        }
        return true;
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return false;
}

// One node of the block: length, value length, type, key, then the value and the children, each on a 32-bit
// boundary counted from the start of the block.
struct Node
{
    size_t nStart;
    size_t nEnd;
    WORD wValueLength;
    WORD wType;
    std::u16string_view key;
    size_t nValue;
    size_t nChildren;
};

WORD ReadWord(const BYTE* pBlock, size_t offset)
{
    return static_cast<WORD>(pBlock[offset] | (pBlock[offset + 1] << 8));
}

size_t Align4(size_t offset)
{
    return (offset + 3) & ~size_t(3);
}

bool ParseNode(const BYTE* pBlock, size_t nStart, size_t nLimit, Node& node)
{
    if (nStart + 6 > nLimit)
    {
        return false;
    }
    WORD wLength = ReadWord(pBlock, nStart);
    if (wLength < 6 || nStart + wLength > nLimit)
    {
        return false;
    }
    node.nStart = nStart;
    node.nEnd = nStart + wLength;
    node.wValueLength = ReadWord(pBlock, nStart + 2);
    node.wType = ReadWord(pBlock, nStart + 4);
    size_t nKey = nStart + 6;
    size_t nKeyEnd = nKey;
    while (nKeyEnd + 1 < node.nEnd && ReadWord(pBlock, nKeyEnd) != 0)
    {
        nKeyEnd += 2;
    }
    if (nKeyEnd + 1 >= node.nEnd)
    {
        return false;
    }
    node.key = std::u16string_view(reinterpret_cast<const char16_t*>(pBlock + nKey), (nKeyEnd - nKey) / 2);
    node.nValue = Align4(nKeyEnd + 2);
    size_t nValueBytes = node.wType == 1 ? size_t(node.wValueLength) * 2 : node.wValueLength;
    if (node.nValue + nValueBytes > node.nEnd)
    {
        return false;
    }
    node.nChildren = Align4(node.nValue + nValueBytes);
    return true;
}
} // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle)
{
    if (lpdwHandle)
    {
        *lpdwHandle = 0;
    }
    std::vector<BYTE> block;
    if (!ReadVersionBlock(lptstrFilename, block))
    {
        return 0;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData)
{
    std::vector<BYTE> block;
    if (!lpData)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!ReadVersionBlock(lptstrFilename, block))
    {
        return FALSE;
    }
    if (dwLen < block.size())
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(lpData, block.data(), block.size());
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen)
{
    if (!pBlock || !lpSubBlock || !lplpBuffer || !puLen)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* pBytes = static_cast<const BYTE*>(pBlock);
    Node node{};
    if (!ParseNode(pBytes, 0, ReadWord(pBytes, 0), node))
    {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    std::u16string_view path(lpSubBlock);
    size_t nPos = 0;
    while (nPos < path.size())
    {
        size_t nNext = path.find(u'\\', nPos);
        std::u16string_view part =
            path.substr(nPos, nNext == std::u16string_view::npos ? path.npos : nNext - nPos);
        nPos = nNext == std::u16string_view::npos ? path.size() : nNext + 1;
        if (part.empty())
        {
            continue;
        }
        bool bFound = false;
        for (size_t nChild = node.nChildren; nChild < node.nEnd && !bFound;)
        {
            Node child{};
            if (!ParseNode(pBytes, nChild, node.nEnd, child))
            {
                break;
            }
            if (orvelle::win::EqualNoCase(child.key, part))
            {
                node = child;
                bFound = true;
            }
            nChild = Align4(child.nEnd);
        }
        if (!bFound)
        {
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return FALSE;
        }
    }
    *lplpBuffer = const_cast<BYTE*>(pBytes + node.nValue);
    *puLen = node.wValueLength;
    return TRUE;
}
