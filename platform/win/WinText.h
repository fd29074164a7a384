// Small text helpers of this folder over the base layer's conversions: paths, the registry store, standard
// error, and names compared ignoring case (resource names, registry keys, version keys).
#pragma once

#include "platform/base/TextConversion.h"
#include "platform/base/Types.h"

#include <string>
#include <string_view>

namespace orvelle::win
{
inline std::string ToUtf8(std::u16string_view text)
{
    return Utf16ToUtf8(text);
}
// A null pointer converts as an empty text.
std::string ToUtf8(LPCWSTR psz);
inline std::u16string ToUtf16(std::string_view text)
{
    return Utf8ToUtf16(text);
}
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
// The text in the form that EqualNoCase compares, for use as a key.
std::u16string FoldedCopy(std::u16string_view text);
} // namespace orvelle::win
