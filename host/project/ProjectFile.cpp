#include "host/project/ProjectFile.h"

#include "host/AtomicFile.h"
#include "host/ByteReader.h"
#include "host/Crc32.h"
#include "host/HostError.h"
#include "host/HostPaths.h"
#include "host/HostText.h"
#include "host/project/SettingsBlock.h"

#include <cerrno>
#include <cstring>
#include <set>

namespace
{
const char s_magic[8] = {'O', 'R', 'V', 'P', 'R', 'O', 'J', '\x1A'};

class CByteWriter
{
public:
    void Dword(std::uint32_t n)
    {
        for (int i = 0; i < 4; ++i)
            m_str += static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    void Int(std::int32_t n) { Dword(static_cast<std::uint32_t>(n)); }
    void Bytes(std::string_view bytes) { m_str.append(bytes); }
    void Text(std::string_view text)
    {
        Dword(static_cast<std::uint32_t>(text.size()));
        Bytes(text);
    }
    void Tag(const char* pszTag) { m_str.append(pszTag, 4); }

    std::string m_str;
};

void ExpectTag(CByteReader& reader, const char* pszTag)
{
    std::uint64_t nOffset = reader.GetOffset();
    std::string strWhat = std::string("the section tag \"") + pszTag + "\"";
    std::string_view tag = reader.ReadBytes(4, strWhat.c_str());
    if (tag != std::string_view(pszTag, 4))
        reader.FailAt(nOffset, strWhat);
}

// A count of items that take at least nMinBytes each must fit in what is left.
std::uint32_t ReadCount(CByteReader& reader, const char* pszWhat, std::size_t nMinBytes)
{
    std::uint64_t nOffset = reader.GetOffset();
    std::uint32_t nCount = reader.ReadDword(pszWhat);
    if (std::uint64_t(nCount) * nMinBytes > reader.GetRemaining())
        reader.FailAt(nOffset, std::string(pszWhat) + " that the rest of the file can hold, not " +
                                   std::to_string(nCount));
    return nCount;
}

void Check(CByteReader& reader, std::uint64_t nOffset, const std::string& strError)
{
    if (!strError.empty())
        reader.FailAt(nOffset, "a valid value, but " + strError);
}

// The sections in the order of the file, each written by one function and read back by its pair.

void WriteHeader(CByteWriter& w)
{
    w.Bytes(std::string_view(s_magic, sizeof s_magic));
    w.Dword(CProjectFile::kFormatVersion);
}

void ReadHeader(CByteReader& r)
{
    std::string_view magic = r.ReadBytes(sizeof s_magic, "the project file's signature \"ORVPROJ\" and 1A");
    if (magic != std::string_view(s_magic, sizeof s_magic))
        r.FailAt(0, "the project file's signature \"ORVPROJ\" and 1A (this is not an orvelle-host project)");
    std::uint64_t nOffset = r.GetOffset();
    std::uint32_t nVersion = r.ReadDword("the format version");
    if (nVersion != CProjectFile::kFormatVersion)
        r.FailAt(nOffset, "format version " + std::to_string(CProjectFile::kFormatVersion) + ", not " +
                              std::to_string(nVersion) + " (written by another version of orvelle-host?)");
}

// Every section but the header holds a count and then that many items, each written by write(item).
template <class T, class FWrite> void WriteItems(CByteWriter& w, const std::vector<T>& items, FWrite write)
{
    w.Dword(static_cast<std::uint32_t>(items.size()));
    for (const T& item : items)
        write(item);
}

// Two sections are a list of texts: the tag, the count, the texts.
void WriteTextSection(CByteWriter& w, const char* pszTag, const std::vector<std::string>& arrTexts)
{
    w.Tag(pszTag);
    WriteItems(w, arrTexts, [&](const std::string& strText) { w.Text(strText); });
}

// Hands each text with its offset to take(text, offset), which checks it (failing the reader where it
// breaks a rule) and keeps it.
template <class FTake>
void ReadTextSection(CByteReader& r, const char* pszTag, const char* pszCount, const char* pszText,
                     FTake take)
{
    ExpectTag(r, pszTag);
    std::uint32_t nTexts = ReadCount(r, pszCount, 4);
    for (std::uint32_t i = 0; i < nTexts; ++i)
    {
        std::uint64_t nOffset = r.GetOffset();
        take(r.ReadText(pszText), nOffset);
    }
}

void WriteFolders(CByteWriter& w, const CProject& project)
{
    WriteTextSection(w, "FLDR", project.m_arrFolders);
}

void ReadFolders(CByteReader& r, CProject& project)
{
    ReadTextSection(
        r, "FLDR", "the folder count", "a folder path",
        [&](const std::string& strFolder, std::uint64_t nOffset)
        {
            Check(r, nOffset, CProject::CheckFolderPath(strFolder));
            if (project.FindFolder(strFolder) >= 0)
                r.FailAt(nOffset, "a folder path not listed before, not \"" + strFolder + "\" again");
            std::size_t nSlash = strFolder.rfind('/');
            if (nSlash != std::string::npos && project.FindFolder(strFolder.substr(0, nSlash)) < 0)
                r.FailAt(nOffset,
                         "a folder whose parent folder is listed before it, not \"" + strFolder + "\"");
            project.m_arrFolders.push_back(strFolder);
        });
}

void WritePages(CByteWriter& w, const CProject& project)
{
    w.Tag("PAGE");
    WriteItems(w, project.m_pages,
               [&](const SProjectPage& page)
               {
                   w.Text(page.strName);
                   w.Text(page.strFileName);
                   w.Int(page.nFolder);
               });
}

void ReadPages(CByteReader& r, CProject& project)
{
    ExpectTag(r, "PAGE");
    const int nFolders = static_cast<int>(project.m_arrFolders.size());
    std::uint32_t nPages = ReadCount(r, "the page count", 12);
    std::set<std::string> pageFiles;
    for (std::uint32_t i = 0; i < nPages; ++i)
    {
        SProjectPage page;
        std::uint64_t nOffset = r.GetOffset();
        page.strName = r.ReadText("a page name");
        Check(r, nOffset, CProject::CheckPageName(page.strName));
        if (project.FindPage(page.strName) >= 0)
            r.FailAt(nOffset, "a page name not used before, not \"" + page.strName + "\" again");
        nOffset = r.GetOffset();
        page.strFileName = r.ReadText("a page's file name");
        Check(r, nOffset, CProject::CheckFileName(page.strFileName));
        nOffset = r.GetOffset();
        page.nFolder = r.ReadInt("the page's folder index");
        if (page.nFolder < -1 || page.nFolder >= nFolders)
            r.FailAt(nOffset, "a folder index from -1 to " + std::to_string(nFolders - 1) + ", not " +
                                  std::to_string(page.nFolder));
        project.m_pages.push_back(page);
        std::string strPath = AsciiLower(project.GetPagePath(static_cast<int>(i)));
        if (!pageFiles.insert(strPath).second || project.FindFolder(strPath) >= 0)
            r.FailAt(nOffset, "a page whose file is not taken, not a second \"" + strPath + "\"");
    }
}

void WriteCalendars(CByteWriter& w, const CProject& project)
{
    w.Tag("CALS");
    w.Int(project.m_nNextID);
    WriteItems(w, project.m_calendars,
               [&](const SProjectCalendar& cal)
               {
                   w.Int(cal.nPage);
                   w.Int(cal.nID);
                   w.Text(cal.strHtmlId);
                   for (std::int32_t n : cal.rc)
                       w.Int(n);
                   w.Dword(static_cast<std::uint32_t>(cal.strBlock.size()));
                   w.Bytes(cal.strBlock);
               });
}

void ReadCalendars(CByteReader& r, CProject& project)
{
    ExpectTag(r, "CALS");
    const int nPages = static_cast<int>(project.m_pages.size());
    std::uint64_t nOffset = r.GetOffset();
    project.m_nNextID = r.ReadInt("the next calendar identity");
    if (project.m_nNextID < 1)
        r.FailAt(nOffset, "a next calendar identity of at least 1, not " + std::to_string(project.m_nNextID));
    std::uint32_t nCalendars = ReadCount(r, "the calendar count", 32);
    for (std::uint32_t i = 0; i < nCalendars; ++i)
    {
        SProjectCalendar cal;
        nOffset = r.GetOffset();
        cal.nPage = r.ReadInt("the calendar's page index");
        if (cal.nPage < 0 || cal.nPage >= nPages)
            r.FailAt(nOffset, "a page index from 0 to " + std::to_string(nPages - 1) + ", not " +
                                  std::to_string(cal.nPage));
        nOffset = r.GetOffset();
        cal.nID = r.ReadInt("the calendar's identity");
        if (cal.nID < 1 || cal.nID >= project.m_nNextID)
            r.FailAt(nOffset, "a calendar identity from 1 to " + std::to_string(project.m_nNextID - 1) +
                                  ", not " + std::to_string(cal.nID));
        for (const SProjectCalendar& other : project.m_calendars)
            if (other.nID == cal.nID)
                r.FailAt(nOffset,
                         "a calendar identity not used before, not " + std::to_string(cal.nID) + " again");
        nOffset = r.GetOffset();
        cal.strHtmlId = r.ReadText("the calendar's HTML identifier");
        Check(r, nOffset, CProject::CheckHtmlId(cal.strHtmlId));
        if (project.FindCalendar(cal.strHtmlId) >= 0)
            r.FailAt(nOffset, "an HTML identifier not used before, not \"" + cal.strHtmlId + "\" again");
        for (std::int32_t& n : cal.rc)
            n = r.ReadInt("the calendar's rectangle");
        std::uint32_t nLength = r.ReadDword("the length of the calendar's settings block");
        std::uint64_t nBlock = r.GetOffset();
        cal.strBlock = std::string(r.ReadBytes(nLength, "the calendar's settings block"));
        CSettingsBlock::Decode(cal.strBlock, nBlock);
        project.m_calendars.push_back(cal);
    }
}

void WritePublishTable(CByteWriter& w, const CProject& project)
{
    WriteTextSection(w, "PUBL", project.m_arrPublishTable);
}

void ReadPublishTable(CByteReader& r, CProject& project)
{
    ReadTextSection(r, "PUBL", "the publish table's entry count", "a publish table entry",
                    [&](const std::string& strEntry, std::uint64_t nOffset)
                    {
                        Check(r, nOffset, CProject::CheckPublishEntry(strEntry));
                        project.m_arrPublishTable.push_back(strEntry);
                    });
}

void WriteBreakpoints(CByteWriter& w, const CProject& project)
{
    w.Tag("BRKP");
    WriteItems(w, project.m_breakpoints,
               [&](const SBreakpoint& bp)
               {
                   w.Int(bp.nIndex);
                   w.Int(bp.nMaxWidth);
               });
}

void ReadBreakpoints(CByteReader& r, CProject& project)
{
    ExpectTag(r, "BRKP");
    std::uint64_t nOffset = r.GetOffset();
    std::uint32_t nBreakpoints = ReadCount(r, "the breakpoint count", 8);
    if (nBreakpoints == 0)
        r.FailAt(nOffset, "at least the default breakpoint");
    project.m_breakpoints.clear();
    for (std::uint32_t i = 0; i < nBreakpoints; ++i)
    {
        SBreakpoint bp;
        nOffset = r.GetOffset();
        bp.nIndex = r.ReadInt("a breakpoint index");
        if (!SBreakpoint::IsIndex(bp.nIndex) || project.FindBreakpoint(bp.nIndex) != nullptr)
            r.FailAt(nOffset, "a breakpoint index " + SBreakpoint::IndexRange() + " not used before, not " +
                                  std::to_string(bp.nIndex));
        nOffset = r.GetOffset();
        bp.nMaxWidth = r.ReadInt("the breakpoint's maximum width");
        if (i == 0 && bp.nMaxWidth != 0)
            r.FailAt(nOffset,
                     "the maximum width 0 of the default breakpoint, not " + std::to_string(bp.nMaxWidth));
        if (i > 0 && !SBreakpoint::IsWidth(bp.nMaxWidth))
            r.FailAt(nOffset, "a maximum width " + SBreakpoint::WidthRange() + ", not " +
                                  std::to_string(bp.nMaxWidth));
        project.m_breakpoints.push_back(bp);
    }
}

// The end tag and the checksum of every byte before it; nothing may follow.
void WriteEnd(CByteWriter& w)
{
    w.Tag("END.");
    w.Dword(ComputeCrc32(w.m_str));
}

void ReadEnd(CByteReader& r, std::string_view bytes)
{
    ExpectTag(r, "END.");
    std::uint32_t nComputed = ComputeCrc32(bytes.substr(0, static_cast<std::size_t>(r.GetOffset())));
    std::uint64_t nOffset = r.GetOffset();
    std::uint32_t nStored = r.ReadDword("the checksum");
    if (nStored != nComputed)
    {
        char sz[64];
        std::snprintf(sz, sizeof sz, "the checksum %08X of the bytes before it, not %08X", nComputed,
                      nStored);
        r.FailAt(nOffset, std::string(sz) + " (the file is damaged)");
    }
    if (!r.AtEnd())
        r.Fail("the end of the file after the checksum, but " + std::to_string(r.GetRemaining()) +
               " more bytes follow");
}
} // namespace

std::string CProjectFile::Serialize(const CProject& project)
{
    CByteWriter w;
    WriteHeader(w);
    WriteFolders(w, project);
    WritePages(w, project);
    WriteCalendars(w, project);
    WritePublishTable(w, project);
    WriteBreakpoints(w, project);
    WriteEnd(w);
    return w.m_str;
}

CProject CProjectFile::Parse(std::string_view bytes)
{
    CByteReader r(bytes);
    CProject project;
    ReadHeader(r);
    ReadFolders(r, project);
    ReadPages(r, project);
    ReadCalendars(r, project);
    ReadPublishTable(r, project);
    ReadBreakpoints(r, project);
    ReadEnd(r, bytes);
    return project;
}

CProject CProjectFile::Load(const std::string& strPath)
{
    std::string bytes = ReadWholeFile(strPath, "the project");
    try
    {
        return Parse(bytes);
    }
    catch (const CFormatError& e)
    {
        // The checksum tells a damaged file from one written by something that does not follow the format.
        std::string strDamage;
        if (bytes.size() >= 8 && bytes.compare(0, sizeof s_magic, s_magic, sizeof s_magic) == 0)
        {
            CByteReader tail(std::string_view(bytes).substr(bytes.size() - 4));
            if (tail.ReadDword("the checksum") !=
                ComputeCrc32(std::string_view(bytes).substr(0, bytes.size() - 4)))
                strDamage = " (the checksum does not match either: the file is damaged or cut short)";
        }
        throw CHostError(strPath + ": " + e.what() + strDamage + "; the project was not loaded");
    }
}

void CProjectFile::Save(const CProject& project, const std::string& strPath)
{
    CAtomicFile::Write(strPath, Serialize(project));
}
