#include "host/ByteReader.h"

#include "platform/base/Exception.h"
#include "platform/base/TextConversion.h"

#include <cstring>

std::string TakeFrameworkErrorText(CException* pException)
{
    if (pException == nullptr)
        return "unknown error";
    std::string strText = pException->GetErrorText().ToUtf8();
    pException->Delete();
    return strText.empty() ? "unknown error" : strText;
}

void CByteReader::Need(std::size_t nBytes, const char* pszWhat, std::size_t nSize) const
{
    if (GetRemaining() < nBytes)
    {
        std::string strWhat = pszWhat;
        if (nSize != 0)
            strWhat += " (" + std::to_string(nSize) + " bytes)";
        Fail(strWhat + ", but the file ends " +
             (AtEnd() ? std::string("here") : "after " + std::to_string(GetRemaining()) + " more bytes"));
    }
}

std::uint8_t CByteReader::ReadByte(const char* pszWhat)
{
    Need(1, pszWhat, 1);
    return static_cast<std::uint8_t>(m_bytes[m_nPos++]);
}

std::uint16_t CByteReader::ReadWord(const char* pszWhat)
{
    return static_cast<std::uint16_t>(ReadLittleEndian(2, pszWhat));
}

std::uint64_t CByteReader::ReadLittleEndian(std::size_t nBytes, const char* pszWhat)
{
    Need(nBytes, pszWhat, nBytes);
    std::uint64_t n = 0;
    for (std::size_t i = nBytes; i-- > 0;)
        n = (n << 8) | static_cast<std::uint8_t>(m_bytes[m_nPos + i]);
    m_nPos += nBytes;
    return n;
}

std::uint32_t CByteReader::ReadDword(const char* pszWhat)
{
    return static_cast<std::uint32_t>(ReadLittleEndian(4, pszWhat));
}

std::int32_t CByteReader::ReadInt(const char* pszWhat)
{
    return static_cast<std::int32_t>(ReadDword(pszWhat));
}

std::uint64_t CByteReader::ReadQword(const char* pszWhat)
{
    return ReadLittleEndian(8, pszWhat);
}

std::string_view CByteReader::ReadBytes(std::size_t nCount, const char* pszWhat)
{
    Need(nCount, pszWhat, nCount);
    std::string_view bytes = m_bytes.substr(m_nPos, nCount);
    m_nPos += nCount;
    return bytes;
}

CString CByteReader::ReadArchiveString(const char* pszWhat)
{
    std::uint64_t nStart = GetOffset();
    std::string strWhat = pszWhat;
    bool bUnicode = false;
    std::uint32_t nLength = ReadByte((strWhat + ": its length").c_str());
    if (nLength == 0xFF)
    {
        nLength = ReadWord((strWhat + ": its length").c_str());
        if (nLength == 0xFFFE)
        {
            // The Unicode mark; the real length follows in the same three forms.
            bUnicode = true;
            nLength = ReadByte((strWhat + ": its length after the Unicode mark").c_str());
            if (nLength == 0xFF)
            {
                nLength = ReadWord((strWhat + ": its 16-bit length").c_str());
                if (nLength == 0xFFFF)
                    nLength = ReadDword((strWhat + ": its 32-bit length").c_str());
            }
        }
        else if (nLength == 0xFFFF)
        {
            nLength = ReadDword((strWhat + ": its 32-bit length").c_str());
        }
    }
    if (nLength > 0x7FFFFFFFu / 2)
        FailAt(nStart, strWhat + " with a length a string can have, not " + std::to_string(nLength));
    std::size_t nBytes = bUnicode ? std::size_t(nLength) * 2 : nLength;
    std::string_view raw = ReadBytes(nBytes, (strWhat + ": its characters").c_str());
    if (bUnicode)
        return CString(Utf16LeBytesToUtf16(raw));
    return CString(Windows1252ToUtf16(raw));
}

std::uint32_t CByteReader::ReadArchiveCount(const char* pszWhat)
{
    std::uint32_t nCount = ReadWord(pszWhat);
    if (nCount == 0xFFFF)
        nCount = ReadDword((std::string(pszWhat) + " (32-bit form)").c_str());
    return nCount;
}

std::string CByteReader::ReadText(const char* pszWhat)
{
    std::string strWhat = pszWhat;
    std::uint32_t nLength = ReadDword((strWhat + ": its byte length").c_str());
    std::uint64_t nStart = GetOffset();
    std::string_view text = ReadBytes(nLength, (strWhat + ": its text").c_str());
    if (!IsValidUtf8(text))
        FailAt(nStart, strWhat + " as UTF-8 text");
    return std::string(text);
}
