// Names compared ignoring case in this folder (resource names, registry keys, version keys), with the
// folding of CString::CompareNoCase. Text conversions are the base layer's (TextConversion.h).
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <string_view>

namespace orvelle::win
{
bool EqualNoCase(std::u16string_view a, std::u16string_view b);
// The text in the form that EqualNoCase compares, for use as a key.
std::u16string FoldedCopy(std::u16string_view text);
} // namespace orvelle::win
