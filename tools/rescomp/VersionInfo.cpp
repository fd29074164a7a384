#include "tools/rescomp/VersionInfo.h"

#include "platform/base/TextConversion.h"
#include "tools/rescomp/Bytes.h"

#include <map>
#include <sstream>
#include <stdexcept>

namespace rescomp
{
namespace
{
// One node of the layout: key, value (bytes, or text whose length counts in characters) and children.
struct Node
{
    std::u16string strKey;
    bool bText = false;
    std::vector<unsigned char> value;
    unsigned nValueLength = 0;
    std::vector<Node> children;
};

void Write(const Node& node, CBytes& out)
{
    out.Align4();
    const size_t nStart = out.Size();
    out.Word(0); // wLength, patched below
    out.Word(node.nValueLength);
    out.Word(node.bText ? 1 : 0);
    for (char16_t ch : node.strKey)
    {
        out.Word(ch);
    }
    out.Word(0);
    out.Align4();
    out.Append(node.value);
    for (const Node& child : node.children)
    {
        Write(child, out);
    }
    const size_t nLength = out.Size() - nStart;
    if (nLength > 0xFFFF)
    {
        throw std::runtime_error("the version resource is larger than 64 KiB");
    }
    out.PatchWord(nStart, static_cast<unsigned>(nLength));
}

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::u16string Wide(const std::string& text, const std::string& strWhere)
{
    if (!IsValidUtf8(text))
    {
        throw std::runtime_error(strWhere + ": the text is not valid UTF-8");
    }
    return Utf8ToUtf16(text);
}

unsigned long ParseNumber(const std::string& text, unsigned long nMax, const std::string& strWhere)
{
    size_t nUsed = 0;
    unsigned long nValue = 0;
    try
    {
        nValue = std::stoul(text, &nUsed, 0);
    }
    catch (const std::exception&)
    {
        nUsed = 0;
    }
    if (text.empty() || nUsed != text.size() || text[0] == '-' || nValue > nMax)
    {
        throw std::runtime_error(strWhere + ": \"" + text + "\" is not a number from 0 to " +
                                 std::to_string(nMax));
    }
    return nValue;
}

// "1.2.3.4" as the two double words of VS_FIXEDFILEINFO.
void ParseVersion(const std::string& text, unsigned& nHigh, unsigned& nLow, const std::string& strWhere)
{
    unsigned long parts[4];
    std::istringstream in(text);
    std::string strPart;
    int n = 0;
    while (std::getline(in, strPart, '.'))
    {
        if (n == 4)
        {
            n = 5;
            break;
        }
        parts[n++] = ParseNumber(strPart, 0xFFFF, strWhere);
    }
    if (n != 4)
    {
        throw std::runtime_error(strWhere + ": a version is four numbers separated by dots, as 1.0.0.0");
    }
    nHigh = static_cast<unsigned>((parts[0] << 16) | parts[1]);
    nLow = static_cast<unsigned>((parts[2] << 16) | parts[3]);
}
} // namespace

std::vector<unsigned char> CompileVersionInfo(const std::string& strText, const std::string& strSource)
{
    std::map<std::string, unsigned> fixed = {
        {"FileFlagsMask", 0x3F}, {"FileFlags", 0}, {"FileOS", 0x40004}, {"FileType", 2}, {"FileSubtype", 0}};
    unsigned nFileMS = 0, nFileLS = 0, nProductMS = 0, nProductLS = 0;
    bool bFileVersion = false, bProductVersion = false;
    std::vector<std::pair<std::string, std::vector<std::pair<std::u16string, std::u16string>>>> tables;
    std::string strSection;
    std::istringstream lines(strText);
    std::string line;
    int nLine = 0;
    while (std::getline(lines, line))
    {
        ++nLine;
        const std::string strWhere = strSource + ":" + std::to_string(nLine);
        line = Trim(line);
        if (line.empty() || line[0] == '#')
        {
            continue;
        }
        if (line[0] == '[')
        {
            if (line.back() != ']')
            {
                throw std::runtime_error(strWhere + ": a section is written [fixed] or [strings 040904b0]");
            }
            strSection = Trim(line.substr(1, line.size() - 2));
            if (strSection.rfind("strings ", 0) == 0)
            {
                std::string strId = Trim(strSection.substr(8));
                if (strId.size() != 8 ||
                    strId.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                {
                    throw std::runtime_error(strWhere +
                                             ": a string table is named by eight hexadecimal digits");
                }
                tables.push_back({strId, {}});
            }
            else if (strSection != "fixed")
            {
                throw std::runtime_error(strWhere + ": unknown section [" + strSection + "]");
            }
            continue;
        }
        size_t equals = line.find('=');
        if (equals == std::string::npos || strSection.empty())
        {
            throw std::runtime_error(strWhere + ": expected NAME = VALUE inside a section");
        }
        std::string strName = Trim(line.substr(0, equals));
        std::string strValue = Trim(line.substr(equals + 1));
        if (strSection != "fixed")
        {
            tables.back().second.push_back({Wide(strName, strWhere), Wide(strValue, strWhere)});
        }
        else if (strName == "FileVersion")
        {
            ParseVersion(strValue, nFileMS, nFileLS, strWhere);
            bFileVersion = true;
        }
        else if (strName == "ProductVersion")
        {
            ParseVersion(strValue, nProductMS, nProductLS, strWhere);
            bProductVersion = true;
        }
        else if (fixed.count(strName))
        {
            fixed[strName] = static_cast<unsigned>(ParseNumber(strValue, 0xFFFFFFFFul, strWhere));
        }
        else
        {
            throw std::runtime_error(strWhere + ": unknown field " + strName + " in [fixed]");
        }
    }
    if (!bFileVersion || !bProductVersion)
    {
        throw std::runtime_error(strSource + ": [fixed] needs FileVersion and ProductVersion");
    }

    CBytes info;
    for (unsigned value :
         {0xFEEF04BDu, 0x00010000u, nFileMS, nFileLS, nProductMS, nProductLS, fixed["FileFlagsMask"],
          fixed["FileFlags"], fixed["FileOS"], fixed["FileType"], fixed["FileSubtype"], 0u, 0u})
    {
        info.Dword(value);
    }
    Node root{u"VS_VERSION_INFO", false, info.Take(), 52, {}};

    Node stringFileInfo{u"StringFileInfo", true, {}, 0, {}};
    CBytes translations;
    for (const auto& [strId, strings] : tables)
    {
        Node table{Utf8ToUtf16(strId), true, {}, 0, {}};
        for (const auto& [strName, strValue] : strings)
        {
            CBytes value;
            for (char16_t ch : strValue)
            {
                value.Word(ch);
            }
            value.Word(0);
            table.children.push_back(
                {strName, true, value.Take(), static_cast<unsigned>(strValue.size() + 1), {}});
        }
        stringFileInfo.children.push_back(std::move(table));
        unsigned long nId = std::stoul(strId, nullptr, 16);
        translations.Word(static_cast<unsigned>(nId >> 16));
        translations.Word(static_cast<unsigned>(nId & 0xFFFF));
    }
    if (!tables.empty())
    {
        root.children.push_back(std::move(stringFileInfo));
        std::vector<unsigned char> translationBytes = translations.Take();
        Node var{u"Translation", false, translationBytes, static_cast<unsigned>(translationBytes.size()), {}};
        root.children.push_back({u"VarFileInfo", true, {}, 0, {std::move(var)}});
    }
    CBytes out;
    Write(root, out);
    return out.Take();
}
} // namespace rescomp
