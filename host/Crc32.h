// CRC-32 as zlib and PNG compute it (polynomial 0xEDB88320, initial and final value all ones), so that
// the project file's checksum can be checked with any common tool.
#pragma once

#include <cstdint>
#include <string_view>

std::uint32_t ComputeCrc32(std::string_view bytes, std::uint32_t nCrc = 0);
