#include "host/ByteReader.h"

#include "platform/base/TextConversion.h"

#include <cstring>

namespace
{
std::string Describe(const char* pszWhat, const char* pszPart)
{
    return pszPart == nullptr ? std::string(pszWhat) : std::string(pszWhat) + ": " + pszPart;
}
} // namespace

void CByteReader::Need(std::size_t nBytes, const char* pszWhat, const char* pszPart) const
{
    if (GetRemaining() < nBytes)
        Fail(Describe(pszWhat, pszPart) + " (" + std::to_string(nBytes) + " bytes), but the file ends " +
             (AtEnd() ? std::string("here") : "after " + std::to_string(GetRemaining()) + " more bytes"));
}

std::uint64_t CByteReader::ReadLittleEndian(std::size_t nBytes, const char* pszWhat, const char* pszPart)
{
    Need(nBytes, pszWhat, pszPart);
    std::uint64_t n = 0;
    for (std::size_t i = nBytes; i-- > 0;)
        n = (n << 8) | static_cast<std::uint8_t>(m_bytes[m_nPos + i]);
    m_nPos += nBytes;
    return n;
}

std::uint8_t CByteReader::ReadByte(const char* pszWhat, const char* pszPart)
{
    return static_cast<std::uint8_t>(ReadLittleEndian(1, pszWhat, pszPart));
}

std::uint16_t CByteReader::ReadWord(const char* pszWhat, const char* pszPart)
{
    return static_cast<std::uint16_t>(ReadLittleEndian(2, pszWhat, pszPart));
}

std::uint32_t CByteReader::ReadDword(const char* pszWhat, const char* pszPart)
{
    return static_cast<std::uint32_t>(ReadLittleEndian(4, pszWhat, pszPart));
}

std::int32_t CByteReader::ReadInt(const char* pszWhat, const char* pszPart)
{
    return static_cast<std::int32_t>(ReadDword(pszWhat, pszPart));
}

std::string_view CByteReader::ReadBytes(std::size_t nCount, const char* pszWhat, const char* pszPart)
{
    Need(nCount, pszWhat, pszPart);
    std::string_view bytes = m_bytes.substr(m_nPos, nCount);
    m_nPos += nCount;
    return bytes;
}

CString CByteReader::ReadArchiveString(const char* pszWhat)
{
    std::uint64_t nStart = GetOffset();
    bool bUnicode = false;
    std::uint32_t nLength = ReadByte(pszWhat, "its length");
    if (nLength == 0xFF)
    {
        nLength = ReadWord(pszWhat, "its length");
        if (nLength == 0xFFFE)
        {
            // The Unicode mark; the real length follows in the same three forms.
            bUnicode = true;
            nLength = ReadByte(pszWhat, "its length after the Unicode mark");
            if (nLength == 0xFF)
            {
                nLength = ReadWord(pszWhat, "its 16-bit length");
                if (nLength == 0xFFFF)
                    nLength = ReadDword(pszWhat, "its 32-bit length");
            }
        }
        else if (nLength == 0xFFFF)
        {
            nLength = ReadDword(pszWhat, "its 32-bit length");
        }
    }
    if (nLength > 0x7FFFFFFFu / 2)
        FailAt(nStart,
               std::string(pszWhat) + " with a length a string can have, not " + std::to_string(nLength));
    std::size_t nBytes = bUnicode ? std::size_t(nLength) * 2 : nLength;
    std::string_view raw = ReadBytes(nBytes, pszWhat, "its characters");
    if (bUnicode)
        return CString(Utf16LeBytesToUtf16(raw));
    return CString(Windows1252ToUtf16(raw));
}

std::uint32_t CByteReader::ReadArchiveCount(const char* pszWhat)
{
    std::uint32_t nCount = ReadWord(pszWhat);
    if (nCount == 0xFFFF)
        nCount = ReadDword(pszWhat, "its 32-bit form");
    return nCount;
}

std::string CByteReader::ReadText(const char* pszWhat)
{
    std::uint32_t nLength = ReadDword(pszWhat, "its byte length");
    std::uint64_t nStart = GetOffset();
    std::string_view text = ReadBytes(nLength, pszWhat, "its text");
    if (!IsValidUtf8(text))
        FailAt(nStart, std::string(pszWhat) + " as UTF-8 text");
    return std::string(text);
}
