#include "tools/rescomp/IconGroup.h"

#include "tools/rescomp/Bytes.h"
#include "tools/rescomp/Manifest.h"

#include <cstring>
#include <set>
#include <sstream>
#include <stdexcept>

namespace rescomp
{
namespace
{
unsigned BigEndian(const unsigned char* p)
{
    return (static_cast<unsigned>(p[0]) << 24) | (static_cast<unsigned>(p[1]) << 16) |
           (static_cast<unsigned>(p[2]) << 8) | static_cast<unsigned>(p[3]);
}

struct PngSize
{
    unsigned nWidth;
    unsigned nHeight;
    unsigned nBits;
};

// The size and the bits a pixel, from the PNG file's IHDR chunk.
PngSize ReadPngHeader(const std::string& strData, const std::string& strWhere)
{
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* p = reinterpret_cast<const unsigned char*>(strData.data());
    if (strData.size() < 33 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0)
    {
        throw std::runtime_error(strWhere + ": not a PNG file");
    }
    const unsigned nWidth = BigEndian(p + 16);
    const unsigned nHeight = BigEndian(p + 20);
    const unsigned nDepth = p[24];
    const unsigned nColorType = p[25];
    if (nWidth == 0 || nHeight == 0 || nWidth > 256 || nHeight > 256)
    {
        throw std::runtime_error(strWhere + ": an icon image is 1 to 256 pixels on each side");
    }
    unsigned nChannels = 1;
    switch (nColorType)
    {
        case 0: nChannels = 1; break;
        case 2: nChannels = 3; break;
        case 3: nChannels = 1; break;
        case 4: nChannels = 2; break;
        case 6: nChannels = 4; break;
        default: throw std::runtime_error(strWhere + ": the PNG colour type is unknown");
    }
    return {nWidth, nHeight, nChannels == 2 ? 32 : nChannels * nDepth};
}

std::string FolderOf(const std::string& strPath)
{
    const size_t nSlash = strPath.rfind('/');
    return nSlash == std::string::npos ? "." : strPath.substr(0, nSlash == 0 ? 1 : nSlash);
}
} // namespace

CompiledIconGroup CompileIconGroup(const std::string& strText, const std::string& strSource, int& nNextImageId)
{
    CompiledIconGroup result;
    struct Image
    {
        PngSize size;
        size_t nBytes;
        int nId;
    };
    std::vector<Image> images;
    std::set<std::pair<unsigned, unsigned>> sizes;
    std::istringstream lines(strText);
    std::string line;
    int nLine = 0;
    while (std::getline(lines, line))
    {
        ++nLine;
        const std::string strWhere = strSource + ":" + std::to_string(nLine);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        {
            line.pop_back();
        }
        const size_t nStart = line.find_first_not_of(" \t");
        if (nStart == std::string::npos || line[nStart] == '#')
        {
            continue;
        }
        const std::string strFile = line.substr(nStart);
        const std::string strPath = strFile[0] == '/' ? strFile : FolderOf(strSource) + "/" + strFile;
        std::string strData;
        try
        {
            strData = ReadFile(strPath);
        }
        catch (const std::exception& e)
        {
            throw std::runtime_error(strWhere + ": " + e.what());
        }
        const PngSize size = ReadPngHeader(strData, strWhere + ": " + strFile);
        if (!sizes.insert({size.nWidth, size.nHeight}).second)
        {
            throw std::runtime_error(strWhere + ": the group has an image of " + std::to_string(size.nWidth) + "x" +
                                     std::to_string(size.nHeight) + " already");
        }
        if (nNextImageId > 65535)
        {
            throw std::runtime_error(strWhere + ": the module has too many icon images");
        }
        images.push_back({size, strData.size(), nNextImageId});
        result.images.emplace_back(nNextImageId++, std::vector<unsigned char>(strData.begin(), strData.end()));
        result.sources.push_back(strPath);
    }
    if (images.empty())
    {
        throw std::runtime_error(strSource + ": an icon group lists at least one PNG file");
    }
    CBytes group;
    group.Word(0);
    group.Word(1); // icons
    group.Word(static_cast<unsigned>(images.size()));
    for (const Image& image : images)
    {
        group.Byte(image.size.nWidth == 256 ? 0 : image.size.nWidth);
        group.Byte(image.size.nHeight == 256 ? 0 : image.size.nHeight);
        group.Byte(0); // colour count
        group.Byte(0);
        group.Word(1); // planes
        group.Word(image.size.nBits);
        group.Dword(static_cast<unsigned>(image.nBytes));
        group.Word(static_cast<unsigned>(image.nId));
    }
    result.group = group.Take();
    return result;
}
} // namespace rescomp
