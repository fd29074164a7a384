// Icon groups from PNG pictures: a list of PNG files, one a line, each an image of the icon at its own size.
//
//     # the web site icon
//     site-16.png
//     site-24.png
//     site-32.png
//
// Each picture becomes an RT_ICON resource holding the PNG file as it is (a PNG-compressed icon image, as
// Windows reads them since Vista), and the group an RT_GROUP_ICON directory: GRPICONDIR and one
// GRPICONDIRENTRY per image (width and height, 0 standing for 256; colour count 0; planes 1; the bits a pixel
// of the PNG; the image's size in bytes and the RT_ICON ID).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rescomp
{
struct CompiledIconGroup
{
    std::vector<unsigned char> group;
    std::vector<std::pair<int, std::vector<unsigned char>>> images; // RT_ICON ID and bytes
    std::vector<std::string> sources; // the PNG files read
};

// Gives the images the IDs from nNextImageId on, which it advances. Throws std::runtime_error
// ("source:line: ...") for a missing or malformed PNG file, an empty list or two images of one size.
CompiledIconGroup CompileIconGroup(const std::string& strText, const std::string& strSource, int& nNextImageId);
} // namespace rescomp
