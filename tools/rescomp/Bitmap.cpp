#include "tools/rescomp/Bitmap.h"

#include "tools/rescomp/Bytes.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace rescomp
{
namespace
{
int ParseDimension(const std::string& text, const std::string& strWhere)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    {
        throw std::runtime_error(strWhere + ": a size is a whole number of pixels");
    }
    int nValue = std::stoi(text);
    if (nValue < 1 || nValue > 4096)
    {
        throw std::runtime_error(strWhere + ": a side lies between 1 and 4096 pixels");
    }
    return nValue;
}

unsigned ParseColour(const std::string& text, const std::string& strWhere)
{
    std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (digits.size() != 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    {
        throw std::runtime_error(strWhere + ": a colour is written RRGGBB in hexadecimal");
    }
    return static_cast<unsigned>(std::stoul(digits, nullptr, 16));
}
} // namespace

std::vector<unsigned char> CompileBitmap(const std::string& strText, const std::string& strSource)
{
    std::istringstream lines(strText);
    std::string line;
    int nLine = 0;
    int nWidth = 0, nHeight = 0, nBits = 24;
    std::map<char, unsigned> palette;
    std::vector<std::string> rows;
    bool bPixels = false;
    while (std::getline(lines, line))
    {
        ++nLine;
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        const std::string strWhere = strSource + ":" + std::to_string(nLine);
        if (bPixels)
        {
            if (static_cast<int>(rows.size()) == nHeight)
            {
                if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#')
                {
                    continue;
                }
                throw std::runtime_error(strWhere + ": there are more rows than the height of " +
                                         std::to_string(nHeight));
            }
            if (static_cast<int>(line.size()) != nWidth)
            {
                throw std::runtime_error(strWhere + ": a row has " + std::to_string(nWidth) +
                                         " pixels, this one " + std::to_string(line.size()));
            }
            for (char ch : line)
            {
                if (!palette.count(ch))
                {
                    throw std::runtime_error(strWhere + ": the character '" + std::string(1, ch) +
                                             "' has no colour");
                }
            }
            rows.push_back(line);
            continue;
        }
        std::istringstream words(line);
        std::string strWord;
        if (!(words >> strWord) || strWord[0] == '#')
        {
            continue;
        }
        std::vector<std::string> args;
        for (std::string arg; words >> arg;)
        {
            args.push_back(arg);
        }
        if (strWord == "size" && args.size() == 2)
        {
            nWidth = ParseDimension(args[0], strWhere);
            nHeight = ParseDimension(args[1], strWhere);
        }
        else if (strWord == "bits" && args.size() == 1 && (args[0] == "24" || args[0] == "32"))
        {
            nBits = std::stoi(args[0]);
        }
        else if ((strWord == "colour" || strWord == "color") && args.size() == 2 && args[0].size() == 1)
        {
            palette[args[0][0]] = ParseColour(args[1], strWhere);
        }
        else if (strWord == "pixels" && args.empty())
        {
            if (nWidth == 0)
            {
                throw std::runtime_error(strWhere + ": \"size WIDTH HEIGHT\" comes before the pixels");
            }
            bPixels = true;
        }
        else
        {
            throw std::runtime_error(strWhere +
                                     ": expected \"size W H\", \"bits 24|32\", \"colour C RRGGBB\" or "
                                     "\"pixels\"");
        }
    }
    if (!bPixels || static_cast<int>(rows.size()) != nHeight)
    {
        throw std::runtime_error(strSource + ": the picture has " + std::to_string(rows.size()) +
                                 " rows of " + std::to_string(nHeight));
    }
    const size_t nBytesPerPixel = static_cast<size_t>(nBits / 8);
    const size_t nStride = (static_cast<size_t>(nWidth) * nBytesPerPixel + 3) & ~size_t(3);
    CBytes dib;
    dib.Dword(40);                             // biSize
    dib.Dword(static_cast<unsigned>(nWidth));  // biWidth
    dib.Dword(static_cast<unsigned>(nHeight)); // biHeight: positive, rows bottom-up
    dib.Word(1);                               // biPlanes
    dib.Word(static_cast<unsigned>(nBits));    // biBitCount
    dib.Dword(0);                              // biCompression: BI_RGB
    dib.Dword(static_cast<unsigned>(nStride * static_cast<size_t>(nHeight))); // biSizeImage
    dib.Dword(0);                                                             // biXPelsPerMeter
    dib.Dword(0);                                                             // biYPelsPerMeter
    dib.Dword(0);                                                             // biClrUsed
    dib.Dword(0);                                                             // biClrImportant
    for (int y = nHeight - 1; y >= 0; --y)
    {
        size_t nRowStart = dib.Size();
        for (char ch : rows[static_cast<size_t>(y)])
        {
            unsigned colour = palette[ch];
            dib.Byte(colour & 0xFF);         // blue
            dib.Byte((colour >> 8) & 0xFF);  // green
            dib.Byte((colour >> 16) & 0xFF); // red
            if (nBits == 32)
            {
                dib.Byte(0);
            }
        }
        while (dib.Size() - nRowStart < nStride)
        {
            dib.Byte(0);
        }
    }
    return dib.Take();
}
} // namespace rescomp
