// Writes a bitmap of the platform layer (32-bit pixels 0x00RRGGBB, rows top-down) as an 8-bit RGB PNG file.
#pragma once

#include "platform/win/WinTypes.h"

#include <string>

// Throws CHostError naming the file and strWhat, what the bitmap holds ("toolbar bitmap").
void WriteBitmapPng(HBITMAP hBitmap, const std::string& strPath, const std::string& strWhat);
