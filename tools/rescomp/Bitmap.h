// Bitmaps drawn as text, compiled into the device-independent form a bitmap resource holds.
//
//     # comment
//     size 16 16          width and height in pixels
//     bits 24             24 or 32 bits per pixel
//     colour . c0c0c0     one character and the colour it stands for, as RRGGBB
//     colour w ffffff
//     pixels              then one line per row, top row first, one character per pixel
//     ................
//
// The result is a BITMAPINFOHEADER followed by the rows bottom-up, each pixel blue, green, red (and a zero
// byte at 32 bits), each row padded to a multiple of four bytes.
#pragma once

#include <string>
#include <vector>

namespace rescomp
{
// Throws std::runtime_error("source:line: ...") on a malformed picture.
std::vector<unsigned char> CompileBitmap(const std::string& strText, const std::string& strSource);
} // namespace rescomp
