// The Windows names a resource script may use without including anything, with their Windows values:
// window and extended window styles, dialog styles, the styles of the standard and common controls, the
// dialog command IDs and IDC_STATIC, and the class names of the common controls (as strings).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rescomp
{
std::optional<int64_t> PredefinedNumber(const std::string& strName);
// WC_LISTVIEW and the like; nullptr when the name is not one.
const char* PredefinedString(const std::string& strName);
} // namespace rescomp
