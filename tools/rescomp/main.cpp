// orvelle-rescomp [-I FOLDER]... MANIFEST OUTPUT.cpp [DEPFILE]
// orvelle-rescomp --dump FOLDER [-I FOLDER]... MANIFEST
//
// Compiles the resources a manifest lists (see Manifest.h) into a C++ file that holds their bytes and
// registers them as the module's resource table when the module loads. The depfile names every source and
// every header a dialog script included, so that the build compiles again when one changes. The -I folders
// are where dialog scripts' #include files are looked for after the script's own folder. Nothing is written
// when any resource fails. --dump writes each compiled resource to a file of its own instead.
#include "platform/base/TextConversion.h"
#include "tools/rescomp/Bitmap.h"
#include "tools/rescomp/Dialog.h"
#include "tools/rescomp/IconGroup.h"
#include "tools/rescomp/Manifest.h"
#include "tools/rescomp/VersionInfo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace
{
using rescomp::Entry;
using rescomp::Kind;

const int kDialogInitType = 240; // RT_DLGINIT

std::string WideLiteral(const std::string& strUtf8)
{
    std::string out = "u\"";
    for (char16_t ch : Utf8ToUtf16(strUtf8))
    {
        if (ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\' && ch != '?')
        {
            out += static_cast<char>(ch);
        }
        else
        {
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\u%04x", static_cast<unsigned>(ch));
            out += buffer;
        }
    }
    return out + "\"";
}

std::string Key(int nId, const std::string& strText)
{
    return nId >= 0 ? "{" + std::to_string(nId) + ", nullptr}" : "{0, " + WideLiteral(strText) + "}";
}

void WriteBytes(std::ostream& out, const std::vector<unsigned char>& bytes)
{
    static const char kHex[] = "0123456789abcdef";
    if (bytes.empty())
    {
        out << "0"; // an array cannot be empty; the entry's size says 0
    }
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        out << (i % 24 == 0 ? "\n    " : "") << "0x" << kHex[bytes[i] >> 4] << kHex[bytes[i] & 0xF] << ",";
    }
    out << "\n";
}

// One resource as the table holds it.
struct Compiled
{
    int nTypeId;
    std::string strType;
    int nNameId;
    std::string strName;
    std::string strSource;
    bool bVersion;
    std::vector<unsigned char> bytes;
};

std::vector<Compiled> CompileAll(const std::string& strManifest,
                                 const std::vector<std::string>& includeFolders,
                                 std::vector<std::string>& sources)
{
    std::vector<Compiled> resources;
    int nNextIconImage = 1;
    for (const Entry& entry : rescomp::ReadManifest(strManifest))
    {
        sources.push_back(entry.strSource);
        const std::string strWhere = strManifest + ":" + std::to_string(entry.nLine);
        std::string strData;
        try
        {
            strData = rescomp::ReadFile(entry.strSource);
        }
        catch (const std::exception& e)
        {
            throw std::runtime_error(strWhere + ": resource " + entry.strName + " of type " + entry.strType +
                                     ": " + e.what());
        }
        Compiled resource{entry.nTypeId,
                          entry.strType,
                          entry.nNameId,
                          entry.strName,
                          entry.strSource,
                          entry.kind == Kind::Version,
                          {}};
        switch (entry.kind)
        {
            case Kind::Bitmap: resource.bytes = rescomp::CompileBitmap(strData, entry.strSource); break;
            case Kind::Version: resource.bytes = rescomp::CompileVersionInfo(strData, entry.strSource); break;
            case Kind::Data: resource.bytes.assign(strData.begin(), strData.end()); break;
            case Kind::Icon:
            {
                rescomp::CompiledIconGroup icon = rescomp::CompileIconGroup(strData, entry.strSource, nNextIconImage);
                sources.insert(sources.end(), icon.sources.begin(), icon.sources.end());
                for (auto& [nId, bytes] : icon.images)
                {
                    resources.push_back(Compiled{3, "ICON", nId, std::to_string(nId), entry.strSource, false,
                                                 std::move(bytes)});
                }
                resource.bytes = std::move(icon.group);
                break;
            }
            case Kind::Dialog:
            {
                rescomp::CompiledDialog dialog = rescomp::CompileDialog(
                    strData, entry.strSource, entry.nNameId, entry.strName, includeFolders);
                sources.insert(sources.end(), dialog.includes.begin(), dialog.includes.end());
                resource.bytes = std::move(dialog.dialog);
                if (!dialog.init.empty())
                {
                    resources.push_back(resource);
                    resource.nTypeId = kDialogInitType;
                    resource.strType = "DLGINIT";
                    resource.bytes = std::move(dialog.init);
                }
                break;
            }
        }
        if (resource.bytes.size() > 0xFFFFFFFFull)
        {
            throw std::runtime_error(strWhere + ": the resource is larger than 4 GiB");
        }
        resources.push_back(std::move(resource));
    }
    return resources;
}

std::string Generate(const std::string& strManifest, const std::vector<Compiled>& resources)
{
    std::ostringstream out;
    out << "// Generated by orvelle-rescomp from " << strManifest << "; do not edit.\n"
        << "#include \"platform/win/ResourceTable.h\"\n"
        << "#include \"platform/win/Version.h\"\n\n"
        << "namespace\n{\n";
    for (size_t i = 0; i < resources.size(); ++i)
    {
        const Compiled& resource = resources[i];
        out << "// " << resource.strName << " " << resource.strType << " from " << resource.strSource << "\n";
        // The version block also goes to a section of its own, where it is read from the file on disk.
        out << "alignas(4) "
            << (resource.bVersion ? "__attribute__((section(ORVELLE_VERSION_SECTION), used)) " : "")
            << "const BYTE kResource" << i << "[] = {";
        WriteBytes(out, resource.bytes);
        out << "};\n\n";
    }
    out << "const ORVELLE_RESOURCE_ENTRY kEntries[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i)
    {
        const Compiled& resource = resources[i];
        out << "    {" << Key(resource.nTypeId, resource.strType) << ", "
            << Key(resource.nNameId, resource.strName) << ", kResource" << i << ", " << resource.bytes.size()
            << "},\n";
    }
    if (resources.empty())
    {
        out << "    {{0, nullptr}, {0, nullptr}, nullptr, 0},\n";
    }
    out << "};\n\n"
        << "CResourceTableRegistration s_registration "
           "__attribute__((init_priority(ORVELLE_RESOURCE_INIT_PRIORITY)))("
        << "kEntries, " << resources.size() << ");\n"
        << "} // namespace\n";
    return out.str();
}

// Writes next to the target and renames, so that a failed or interrupted run leaves no half-written file.
void WriteAtomically(const std::string& strPath, const std::string& strText)
{
    const std::string strTemporary = strPath + ".tmp";
    {
        std::ofstream file(strTemporary, std::ios::binary | std::ios::trunc);
        file << strText;
        file.close();
        if (!file)
        {
            std::remove(strTemporary.c_str());
            throw std::runtime_error("cannot write " + strTemporary + ": " + std::strerror(errno));
        }
    }
    if (std::rename(strTemporary.c_str(), strPath.c_str()) != 0)
    {
        std::remove(strTemporary.c_str());
        throw std::runtime_error("cannot write " + strPath + ": " + std::strerror(errno));
    }
}

std::string DepfilePath(const std::string& strPath)
{
    std::string out;
    for (char ch : strPath)
    {
        if (ch == ' ' || ch == '#' || ch == '\\')
        {
            out += '\\';
        }
        out += ch == '$' ? "$$" : std::string(1, ch);
    }
    return out;
}
// The name a dumped resource's file gets: TYPE-NAME, with anything but letters, digits, '.' and '-' as '_'.
std::string DumpName(const Compiled& resource)
{
    std::string strName = (resource.nTypeId >= 0 ? std::to_string(resource.nTypeId) : resource.strType) +
                          "-" + (resource.nNameId >= 0 ? std::to_string(resource.nNameId) : resource.strName);
    for (char& ch : strName)
    {
        const bool bPlain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                            (ch >= '0' && ch <= '9') || ch == '.' || ch == '-';
        ch = bPlain ? ch : '_';
    }
    return strName;
}

const char kUsage[] = "usage: orvelle-rescomp [-I FOLDER]... MANIFEST OUTPUT.cpp [DEPFILE]\n"
                      "       orvelle-rescomp --dump FOLDER [-I FOLDER]... MANIFEST\n";
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> includeFolders;
    std::vector<std::string> args;
    std::string strDumpFolder;
    for (int i = 1; i < argc; ++i)
    {
        const std::string strArg = argv[i];
        if ((strArg == "-I" || strArg == "--dump") && i + 1 < argc)
        {
            (strArg == "-I" ? includeFolders.emplace_back() : strDumpFolder) = argv[++i];
        }
        else if (strArg.rfind("-I", 0) == 0 && strArg.size() > 2)
        {
            includeFolders.push_back(strArg.substr(2));
        }
        else
        {
            args.push_back(strArg);
        }
    }
    const bool bDump = !strDumpFolder.empty();
    if (bDump ? args.size() != 1 : (args.size() != 2 && args.size() != 3))
    {
        std::cerr << kUsage;
        return 2;
    }
    try
    {
        std::vector<std::string> sources;
        std::vector<Compiled> resources = CompileAll(args[0], includeFolders, sources);
        if (bDump)
        {
            // Each resource's bytes as a file of its own, for inspection and as seeds of the fuzz targets.
            for (const Compiled& resource : resources)
            {
                WriteAtomically(strDumpFolder + "/" + DumpName(resource),
                                std::string(resource.bytes.begin(), resource.bytes.end()));
            }
            return 0;
        }
        WriteAtomically(args[1], Generate(args[0], resources));
        if (args.size() == 3)
        {
            std::string strDeps = DepfilePath(args[1]) + ":";
            for (const std::string& strSource : sources)
            {
                strDeps += " \\\n  " + DepfilePath(strSource);
            }
            WriteAtomically(args[2], strDeps + "\n");
        }
    }
    catch (const std::exception& e)
    {
        std::cerr << "orvelle-rescomp: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
