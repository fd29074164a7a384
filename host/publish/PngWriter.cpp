#include "host/publish/PngWriter.h"

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "platform/gdi/Gdi.h"

#include <png.h>
#include <vector>

namespace
{
void AppendBytes(png_structp pPng, png_bytep pData, png_size_t nLength)
{
    static_cast<std::string*>(png_get_io_ptr(pPng))->append(reinterpret_cast<const char*>(pData), nLength);
}

void NoFlush(png_structp) {}
} // namespace

void WriteBitmapPng(HBITMAP hBitmap, const std::string& strPath, const std::string& strWhat)
{
    BITMAP bm{};
    if (hBitmap == nullptr || GetObjectW(hBitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        throw CHostError("cannot write " + strPath + ": there is no " + strWhat + " to write");
    const int nWidth = bm.bmWidth, nHeight = bm.bmHeight;
    std::vector<DWORD> pixels(static_cast<std::size_t>(nWidth) * nHeight);
    LONG nBytes = static_cast<LONG>(pixels.size() * sizeof(DWORD));
    if (GetBitmapBits(hBitmap, nBytes, pixels.data()) != nBytes)
        throw CHostError("cannot write " + strPath + ": the pixels of the " + strWhat + " cannot be read");
    std::vector<png_byte> rows(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        rows[3 * i] = static_cast<png_byte>((pixels[i] >> 16) & 0xFF);
        rows[3 * i + 1] = static_cast<png_byte>((pixels[i] >> 8) & 0xFF);
        rows[3 * i + 2] = static_cast<png_byte>(pixels[i] & 0xFF);
    }

    std::string bytes;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
    if (pInfo == nullptr)
    {
        png_destroy_write_struct(&pPng, nullptr);
        throw CHostError("cannot write " + strPath + ": libpng could not start");
    }
    std::vector<png_bytep> rowPointers(static_cast<std::size_t>(nHeight));
    for (int y = 0; y < nHeight; ++y)
        rowPointers[y] = rows.data() + static_cast<std::size_t>(y) * nWidth * 3;
    if (setjmp(png_jmpbuf(pPng)))
    {
        png_destroy_write_struct(&pPng, &pInfo);
        throw CHostError("cannot write " + strPath + ": libpng failed to encode the bitmap");
    }
    png_set_write_fn(pPng, &bytes, AppendBytes, NoFlush);
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(nWidth), static_cast<png_uint_32>(nHeight), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    png_write_image(pPng, rowPointers.data());
    png_write_end(pPng, nullptr);
    png_destroy_write_struct(&pPng, &pInfo);
    CAtomicFile::Write(strPath, bytes);
}
