// A window's pixels, as the test driver grabs them, in an opaque QImage: for the programs that write the
// pictures of `./run screens`.
#pragma once

#include "platform/user/TestDriver.h"

#include <QImage>

#include <cstddef>
#include <vector>

// The null image when the window cannot be grabbed.
inline QImage GrabWindowImage(HWND hWnd)
{
    std::vector<DWORD> pixels;
    SIZE size{};
    if (!OrvelleTestGrabWindowPixels(hWnd, pixels, size))
    {
        return {};
    }
    QImage image(static_cast<int>(size.cx), static_cast<int>(size.cy), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
    {
        auto* pRow = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
        {
            pRow[x] = 0xFF000000u |
                      pixels[static_cast<size_t>(y) * static_cast<size_t>(size.cx) + static_cast<size_t>(x)];
        }
    }
    return image;
}
