// A small bitmap selected into a memory device context, for drawing tests that check every pixel inside and
// outside the region they expect, and compare pictures exactly.
#pragma once

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

class CPixelCanvas
{
public:
    CPixelCanvas(int nWidth, int nHeight, COLORREF crBackground = RGB(255, 255, 255))
        : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        m_hDC = CreateCompatibleDC(nullptr);
        m_hBitmap = CreateBitmap(nWidth, nHeight, 1, 32, nullptr);
        m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
        Fill(crBackground);
    }
    ~CPixelCanvas()
    {
        SelectObject(m_hDC, m_hOldBitmap);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDC);
    }
    CPixelCanvas(const CPixelCanvas&) = delete;
    CPixelCanvas& operator=(const CPixelCanvas&) = delete;

    HDC DC() const { return m_hDC; }
    HBITMAP Bitmap() const { return m_hBitmap; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    void Fill(COLORREF cr)
    {
        std::vector<DWORD> pixels(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight),
                                  ToPixel(cr));
        SetBitmapBits(m_hBitmap, static_cast<DWORD>(pixels.size() * 4), pixels.data());
    }

    // The pixels as GetBitmapBits gives them: 0x00RRGGBB, rows top-down.
    std::vector<DWORD> Pixels() const
    {
        std::vector<DWORD> pixels(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight));
        GetBitmapBits(m_hBitmap, static_cast<LONG>(pixels.size() * 4), pixels.data());
        return pixels;
    }

    // The pixel as a colour value (red in the low byte).
    COLORREF At(int x, int y) const
    {
        const DWORD dw =
            Pixels()[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)];
        return RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF);
    }

    static DWORD ToPixel(COLORREF cr) { return (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr); }

    // Every pixel against what expected(x, y) says; reports the first few that differ, with the case's name.
    ::testing::AssertionResult Matches(const std::function<COLORREF(int, int)>& expected) const
    {
        const std::vector<DWORD> pixels = Pixels();
        std::ostringstream out;
        int nWrong = 0;
        for (int y = 0; y < m_nHeight; ++y)
        {
            for (int x = 0; x < m_nWidth; ++x)
            {
                const DWORD dwGot =
                    pixels[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)];
                const DWORD dwWant = ToPixel(expected(x, y));
                if (dwGot != dwWant && ++nWrong <= 8)
                {
                    out << " (" << x << "," << y << ")=" << std::hex << dwGot << " want " << dwWant
                        << std::dec;
                }
            }
        }
        if (nWrong == 0)
        {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << nWrong << " pixels differ:" << out.str() << "\n" << Picture();
    }

    // The bounding box [left, top, right, bottom) of the pixels that are not crBackground; empty if none.
    RECT InkBounds(COLORREF crBackground) const
    {
        const std::vector<DWORD> pixels = Pixels();
        RECT rc{m_nWidth, m_nHeight, 0, 0};
        for (int y = 0; y < m_nHeight; ++y)
        {
            for (int x = 0; x < m_nWidth; ++x)
            {
                if (pixels[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)] !=
                    ToPixel(crBackground))
                {
                    rc.left = std::min<LONG>(rc.left, x);
                    rc.top = std::min<LONG>(rc.top, y);
                    rc.right = std::max<LONG>(rc.right, x + 1);
                    rc.bottom = std::max<LONG>(rc.bottom, y + 1);
                }
            }
        }
        return rc.right == 0 ? RECT{0, 0, 0, 0} : rc;
    }

    // How many pixels have exactly that colour.
    int Count(COLORREF cr) const
    {
        int n = 0;
        for (DWORD dw : Pixels())
        {
            n += dw == ToPixel(cr) ? 1 : 0;
        }
        return n;
    }

    // A picture of small canvases for failure messages: one character per distinct colour.
    std::string Picture() const
    {
        if (m_nWidth > 64 || m_nHeight > 32)
        {
            return std::string();
        }
        const std::vector<DWORD> pixels = Pixels();
        std::vector<DWORD> colours;
        std::ostringstream out;
        for (int y = 0; y < m_nHeight; ++y)
        {
            for (int x = 0; x < m_nWidth; ++x)
            {
                const DWORD dw =
                    pixels[static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x)];
                size_t i = 0;
                while (i < colours.size() && colours[i] != dw)
                {
                    ++i;
                }
                if (i == colours.size())
                {
                    colours.push_back(dw);
                }
                out << static_cast<char>(i < 26 ? 'a' + i : '#');
            }
            out << '\n';
        }
        for (size_t i = 0; i < colours.size() && i < 26; ++i)
        {
            out << static_cast<char>('a' + i) << "=" << std::hex << colours[i] << std::dec << " ";
        }
        return out.str();
    }

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
};
