#include "host/Crc32.h"

#include <algorithm>
#include <zlib.h>

std::uint32_t ComputeCrc32(std::string_view bytes, std::uint32_t nCrc)
{
    uLong crc = nCrc;
    // zlib takes at most a uInt of bytes per call.
    while (!bytes.empty())
    {
        uInt nChunk = static_cast<uInt>(std::min<std::size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), nChunk);
        bytes.remove_prefix(nChunk);
    }
    return static_cast<std::uint32_t>(crc);
}
