// The text of a file, told from its bytes alone, as the system's text files come: UTF-16LE after the mark
// FF FE; otherwise 8-bit text that ends at its first zero byte, after the mark EF BB BF when it has one,
// read as UTF-8 when it is well-formed UTF-8 and in the ANSI code page, Windows-1252, when it is not. No
// mark is kept as text. An odd last byte of UTF-16 is no character and is dropped; the UTF-16 units are taken
// as they are, so a zero unit or a stray surrogate stays. Every file decodes: there is no error.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <string>
#include <string_view>

enum class TextFileEncoding
{
    utf16Le,
    eightBit, // UTF-8 when the whole body is well-formed UTF-8, else Windows-1252
};

// Where a file's text lies among its bytes (the marks and what follows a zero byte of 8-bit text left
// out) and how it is encoded. For UTF-16LE nBytes is even.
struct TextFileBody
{
    TextFileEncoding encoding;
    const BYTE* pBytes;
    std::size_t nBytes;
};
TextFileBody FindTextFileBody(const BYTE* pBytes, std::size_t nBytes);

// The whole text of a file's bytes. Readers that take the text a line at a time use FindTextFileBody and
// the conversions of TextConversion.h in the same way.
std::u16string DecodeTextFile(std::string_view bytes);
