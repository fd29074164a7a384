// Reads little-endian values from bytes in memory, keeping the offset of every value, so that a damaged file
// is reported at the byte where it stops making sense. Two families of values: the framework archive's
// encodings (numbers, strings with their three length forms, counts), which the settings block uses, and the
// project file's own (UTF-8 text with a 32-bit byte length). Every read past the end, or of a value that
// breaks its encoding, throws CFormatError.
#pragma once

#include "host/HostError.h"
#include "platform/base/String.h"

#include <cstdint>
#include <string>
#include <string_view>

class CByteReader
{
public:
    // nBase is the offset of the first byte within the file, for messages.
    CByteReader(std::string_view bytes, std::uint64_t nBase = 0) : m_bytes(bytes), m_nBase(nBase) {}

    std::uint64_t GetOffset() const noexcept { return m_nBase + m_nPos; }
    std::size_t GetRemaining() const noexcept { return m_bytes.size() - m_nPos; }
    bool AtEnd() const noexcept { return m_nPos == m_bytes.size(); }

    // pszWhat names the value in messages ("the page count"), pszPart the part of it being read ("its
    // length"); the message is made only when the read fails.
    std::uint8_t ReadByte(const char* pszWhat, const char* pszPart = nullptr);
    std::uint16_t ReadWord(const char* pszWhat, const char* pszPart = nullptr);
    std::uint32_t ReadDword(const char* pszWhat, const char* pszPart = nullptr);
    std::int32_t ReadInt(const char* pszWhat, const char* pszPart = nullptr);
    std::string_view ReadBytes(std::size_t nCount, const char* pszWhat, const char* pszPart = nullptr);

    // The archive encodings.
    CString ReadArchiveString(const char* pszWhat);
    std::uint32_t ReadArchiveCount(const char* pszWhat);

    // The project file's text: a 32-bit byte length, then that many bytes of valid UTF-8.
    std::string ReadText(const char* pszWhat);

    [[noreturn]] void Fail(const std::string& strExpected) const
    {
        throw CFormatError(GetOffset(), strExpected);
    }
    [[noreturn]] void FailAt(std::uint64_t nOffset, const std::string& strExpected) const
    {
        throw CFormatError(nOffset, strExpected);
    }

private:
    void Need(std::size_t nBytes, const char* pszWhat, const char* pszPart) const;
    std::uint64_t ReadLittleEndian(std::size_t nBytes, const char* pszWhat, const char* pszPart);

    std::string_view m_bytes;
    std::uint64_t m_nBase;
    std::size_t m_nPos = 0;
};
