#include "tools/rescomp/Manifest.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace rescomp
{
namespace
{
struct StandardType
{
    const char* pszWord;
    int nId;
    bool bSupported;
    Kind kind;
};

const StandardType kStandardTypes[] = {
    {"BITMAP", 2, true, Kind::Bitmap},        {"RCDATA", 10, true, Kind::Data},
    {"VERSIONINFO", 16, true, Kind::Version}, {"DIALOG", 5, true, Kind::Dialog},
    {"ICON", 3, false, Kind::Data},           {"GROUP_ICON", 14, false, Kind::Data},
    {"CURSOR", 1, false, Kind::Data},         {"MENU", 4, false, Kind::Data},
    {"STRINGTABLE", 6, false, Kind::Data},
};

std::string Upper(std::string text)
{
    for (char& ch : text)
    {
        if (ch >= 'a' && ch <= 'z')
        {
            ch = static_cast<char>(ch - 'a' + 'A');
        }
    }
    return text;
}

std::vector<std::string> SplitFields(const std::string& line, const std::string& strWhere)
{
    std::vector<std::string> fields;
    size_t pos = 0;
    while (pos < line.size())
    {
        if (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r')
        {
            ++pos;
            continue;
        }
        if (line[pos] == '#')
        {
            break;
        }
        std::string field;
        if (line[pos] == '"')
        {
            size_t end = line.find('"', pos + 1);
            if (end == std::string::npos)
            {
                throw std::runtime_error(strWhere + ": a quoted field is not closed");
            }
            field = line.substr(pos + 1, end - pos - 1);
            pos = end + 1;
        }
        else
        {
            size_t end = line.find_first_of(" \t\r", pos);
            field = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? line.size() : end;
        }
        fields.push_back(field);
    }
    return fields;
}

int NumericId(const std::string& text)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    {
        return -1;
    }
    return std::stoi(text);
}

std::string FolderOf(const std::string& strPath)
{
    size_t slash = strPath.rfind('/');
    return slash == std::string::npos ? "." : strPath.substr(0, slash == 0 ? 1 : slash);
}
} // namespace

std::string ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    if (!file)
    {
        throw std::runtime_error("cannot open " + strPath + ": " + std::strerror(errno));
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad())
    {
        throw std::runtime_error("cannot read " + strPath + ": " + std::strerror(errno));
    }
    return contents.str();
}

std::vector<Entry> ReadManifest(const std::string& strPath)
{
    std::istringstream lines(ReadFile(strPath));
    const std::string strFolder = FolderOf(strPath);
    std::vector<Entry> entries;
    std::set<std::string> seen;
    std::string line;
    int nLine = 0;
    while (std::getline(lines, line))
    {
        ++nLine;
        const std::string strWhere = strPath + ":" + std::to_string(nLine);
        std::vector<std::string> fields = SplitFields(line, strWhere);
        if (fields.empty())
        {
            continue;
        }
        if (fields.size() != 3)
        {
            throw std::runtime_error(strWhere + ": a resource is written as NAME TYPE SOURCE");
        }
        Entry entry;
        entry.nLine = nLine;
        entry.strName = fields[0];
        entry.nNameId = NumericId(fields[0]);
        entry.strType = fields[1];
        if (entry.nNameId == 0 || entry.nNameId > 65535 || entry.strName.empty())
        {
            throw std::runtime_error(strWhere + ": a numeric name lies between 1 and 65535");
        }
        for (const StandardType& type : kStandardTypes)
        {
            if (Upper(fields[1]) == type.pszWord)
            {
                if (!type.bSupported)
                {
                    throw std::runtime_error(strWhere + ": resources of type " + type.pszWord +
                                             " are not compiled yet");
                }
                entry.nTypeId = type.nId;
                entry.kind = type.kind;
            }
        }
        if (entry.nTypeId < 0 && NumericId(fields[1]) >= 0)
        {
            throw std::runtime_error(strWhere + ": a custom type is a name, not a number");
        }
        entry.strSource = fields[2][0] == '/' ? fields[2] : strFolder + "/" + fields[2];
        std::string strKey =
            (entry.nTypeId >= 0 ? std::to_string(entry.nTypeId) : "#" + Upper(entry.strType)) + "/" +
            (entry.nNameId >= 0 ? std::to_string(entry.nNameId) : "#" + Upper(entry.strName));
        if (!seen.insert(strKey).second)
        {
            throw std::runtime_error(strWhere + ": " + entry.strType + " " + entry.strName +
                                     " is listed twice (names and types match ignoring case)");
        }
        entries.push_back(entry);
    }
    int nVersions = 0;
    for (const Entry& entry : entries)
    {
        if (entry.kind == Kind::Version && ++nVersions > 1)
        {
            throw std::runtime_error(strPath + ":" + std::to_string(entry.nLine) +
                                     ": a module has one VERSIONINFO resource");
        }
    }
    return entries;
}
} // namespace rescomp
