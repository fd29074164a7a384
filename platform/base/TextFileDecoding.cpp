#include "platform/base/TextFileDecoding.h"

#include "platform/base/TextConversion.h"

#include <cstring>

TextFileBody FindTextFileBody(const BYTE* pBytes, std::size_t nBytes)
{
    if (nBytes >= 2 && pBytes[0] == 0xFF && pBytes[1] == 0xFE)
        return {TextFileEncoding::utf16Le, pBytes + 2, (nBytes - 2) / 2 * 2};
    if (const void* pZero = nBytes != 0 ? std::memchr(pBytes, 0, nBytes) : nullptr)
        nBytes = static_cast<std::size_t>(static_cast<const BYTE*>(pZero) - pBytes);
    if (nBytes >= 3 && pBytes[0] == 0xEF && pBytes[1] == 0xBB && pBytes[2] == 0xBF)
        return {TextFileEncoding::eightBit, pBytes + 3, nBytes - 3};
    return {TextFileEncoding::eightBit, pBytes, nBytes};
}

std::u16string DecodeTextFile(std::string_view bytes)
{
    const TextFileBody body = FindTextFileBody(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    if (body.encoding == TextFileEncoding::utf16Le)
    {
        std::u16string text(body.nBytes / 2, u'\0');
        Utf16LeBytesToUtf16(body.pBytes, text.size(), text.data());
        return text;
    }
    const std::string_view text(reinterpret_cast<const char*>(body.pBytes), body.nBytes);
    return IsValidUtf8(text) ? Utf8ToUtf16(text) : Windows1252ToUtf16(text);
}
