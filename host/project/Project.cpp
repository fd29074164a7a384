#include "host/project/Project.h"

#include "host/HostError.h"
#include "host/HostPaths.h"
#include "host/HostText.h"
#include "platform/base/TextConversion.h"

#include <algorithm>

namespace
{
bool IsPlainNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// One folder or file name: the portable characters, not starting with a dot.
std::string CheckPathComponent(const std::string& str, const char* pszWhat)
{
    if (str.empty())
        return std::string(pszWhat) + " is empty";
    if (str.size() > 100)
        return std::string(pszWhat) + " \"" + str + "\" is longer than 100 characters";
    if (str[0] == '.')
        return std::string(pszWhat) + " \"" + str + "\" starts with a dot";
    if (!std::all_of(str.begin(), str.end(), IsPlainNameChar))
        return std::string(pszWhat) + " \"" + str +
               "\" may hold only letters A-Z and a-z, digits, \"-\", \"_\" and \".\"";
    return std::string();
}

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    return AsciiLower(a) == AsciiLower(b);
}
} // namespace

CProject::CProject()
{
    m_breakpoints = {{0, 0}, {1, 768}, {2, 480}};
}

int CProject::FindFolder(const std::string& strPath) const
{
    for (std::size_t i = 0; i < m_arrFolders.size(); ++i)
        if (EqualIgnoringCase(m_arrFolders[i], strPath))
            return static_cast<int>(i);
    return -1;
}

int CProject::FindPage(const std::string& strName) const
{
    std::string strLower = AsciiLower(strName);
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (AsciiLower(m_pages[i].strName) == strLower)
            return static_cast<int>(i);
    return -1;
}

int CProject::FindCalendar(const std::string& strHtmlId) const
{
    for (std::size_t i = 0; i < m_calendars.size(); ++i)
        if (m_calendars[i].strHtmlId == strHtmlId)
            return static_cast<int>(i);
    return -1;
}

std::string CProject::CheckFolderPath(const std::string& strPath)
{
    if (strPath.empty())
        return "the folder path is empty";
    std::size_t nStart = 0;
    while (true)
    {
        std::size_t nSlash = strPath.find('/', nStart);
        std::string strPart =
            strPath.substr(nStart, nSlash == std::string::npos ? std::string::npos : nSlash - nStart);
        std::string strError = CheckPathComponent(strPart, "a folder name");
        if (!strError.empty())
            return strError + " (in the folder path \"" + strPath + "\")";
        if (nSlash == std::string::npos)
            return std::string();
        nStart = nSlash + 1;
    }
}

std::string CProject::CheckPageName(const std::string& strName)
{
    if (strName.empty())
        return "the page name is empty";
    if (strName.size() > 200)
        return "the page name is longer than 200 bytes";
    if (!IsValidUtf8(strName))
        return "the page name is not valid UTF-8 text";
    for (unsigned char c : strName)
    {
        if (c < 0x20 || c == 0x7F)
            return "the page name contains a control character";
        // The site structure text quotes names in double quotes without any escape, and a ">" ends its tag.
        if (c == '"' || c == '<' || c == '>')
            return "the page name \"" + strName + "\" contains " + std::string(1, static_cast<char>(c)) +
                   ", which the site structure text cannot carry";
    }
    return std::string();
}

std::string CProject::CheckFileName(const std::string& strFileName)
{
    std::string strError = CheckPathComponent(strFileName, "the file name");
    if (!strError.empty())
        return strError;
    // CheckPathComponent refused a name that starts with a dot, so the extension is never the whole name.
    std::string strLower = AsciiLower(strFileName);
    if (!strLower.ends_with(".html") && !strLower.ends_with(".php"))
        return "the file name \"" + strFileName + "\" does not end with .html or .php";
    return std::string();
}

std::string CProject::CheckHtmlId(const std::string& strHtmlId)
{
    // Used unquoted in CSS selectors (#id) and in jQuery selectors, so only the plain identifier form.
    bool bGood =
        !strHtmlId.empty() && strHtmlId.size() <= 64 &&
        ((strHtmlId[0] >= 'a' && strHtmlId[0] <= 'z') || (strHtmlId[0] >= 'A' && strHtmlId[0] <= 'Z'));
    for (char c : strHtmlId)
        bGood = bGood && IsPlainNameChar(c) && c != '.';
    if (!bGood)
        return "the HTML identifier \"" + strHtmlId +
               "\" must start with a letter and hold only letters, digits, \"-\" and \"_\" (64 at most)";
    return std::string();
}

std::string CProject::CheckPublishEntry(const std::string& strEntry)
{
    std::size_t nBar = strEntry.find('|');
    std::string strExtension = strEntry.substr(0, nBar);
    if (strExtension.empty() || strExtension.find('.') != std::string::npos ||
        !std::all_of(strExtension.begin(), strExtension.end(), IsPlainNameChar))
        return "the publish entry \"" + strEntry + "\" does not start with a file extension without its dot";
    if (nBar == std::string::npos)
        return std::string();
    std::string strFolder = strEntry.substr(nBar + 1);
    if (strFolder.empty())
        return std::string();
    if (strFolder.find('|') != std::string::npos)
        return "the publish entry \"" + strEntry + "\" has more than one \"|\"";
    return CheckFolderPath(strFolder);
}

std::string CProject::FileNameFromPageName(const std::string& strName)
{
    std::string str;
    for (char c : AsciiLower(strName))
    {
        bool bKeep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (bKeep)
            str += c;
        else if (!str.empty() && str.back() != '-')
            str += '-';
    }
    while (!str.empty() && str.back() == '-')
        str.pop_back();
    if (str.empty())
        str = "page";
    return str;
}

int CProject::AddFolder(const std::string& strPath)
{
    std::string strError = CheckFolderPath(strPath);
    if (!strError.empty())
        throw CHostError(strError);
    std::size_t nSlash = strPath.rfind('/');
    if (nSlash != std::string::npos)
        AddFolder(strPath.substr(0, nSlash));
    int nFolder = FindFolder(strPath);
    if (nFolder >= 0)
        return nFolder;
    m_arrFolders.push_back(strPath);
    return static_cast<int>(m_arrFolders.size()) - 1;
}

int CProject::AddPage(const std::string& strName, const std::string& strFolder,
                      const std::string& strFileName)
{
    std::string strError = CheckPageName(strName);
    if (!strError.empty())
        throw CHostError(strError);
    if (FindPage(strName) >= 0)
        throw CHostError("the project already has a page named \"" + strName +
                         "\" (names compare ignoring case)");
    if (!strFolder.empty())
    {
        strError = CheckFolderPath(strFolder);
        if (!strError.empty())
            throw CHostError(strError);
    }
    int nFolder = strFolder.empty() ? -1 : FindFolder(strFolder);
    auto fileTaken = [&](const std::string& strFile)
    {
        if (!strFolder.empty() && nFolder < 0)
            return false; // a new folder holds nothing yet
        for (const SProjectPage& page : m_pages)
            if (page.nFolder == nFolder && EqualIgnoringCase(page.strFileName, strFile))
                return true;
        // A page may not have the name of a folder beside it either.
        return FindFolder(JoinPath(strFolder, strFile)) >= 0;
    };
    std::string strFile = strFileName;
    if (strFile.empty())
    {
        std::string strBase = FileNameFromPageName(strName);
        strFile = strBase + ".html";
        for (int n = 2; fileTaken(strFile); ++n)
            strFile = strBase + "-" + std::to_string(n) + ".html";
    }
    strError = CheckFileName(strFile);
    if (!strError.empty())
        throw CHostError(strError);
    if (fileTaken(strFile))
        throw CHostError("the folder " +
                         (strFolder.empty() ? std::string("at the site's top") : "\"" + strFolder + "\"") +
                         " already holds a page with the file name \"" + strFile + "\"");
    if (!strFolder.empty())
        nFolder = AddFolder(strFolder);
    m_pages.push_back({strName, strFile, nFolder});
    return static_cast<int>(m_pages.size()) - 1;
}

void CProject::RemovePage(int nPage)
{
    m_calendars.erase(std::remove_if(m_calendars.begin(), m_calendars.end(),
                                     [&](const SProjectCalendar& cal) { return cal.nPage == nPage; }),
                      m_calendars.end());
    for (SProjectCalendar& cal : m_calendars)
        if (cal.nPage > nPage)
            --cal.nPage;
    m_pages.erase(m_pages.begin() + nPage);
}

void CProject::CheckNewHtmlId(const std::string& strHtmlId) const
{
    std::string strError = CheckHtmlId(strHtmlId);
    if (!strError.empty())
        throw CHostError(strError);
    if (FindCalendar(strHtmlId) >= 0)
        throw CHostError("the project already has a calendar with the HTML identifier \"" + strHtmlId + "\"");
}

int CProject::AddCalendar(int nPage, const std::string& strBlock, const std::string& strHtmlId)
{
    SProjectCalendar cal;
    cal.nPage = nPage;
    cal.nID = m_nNextID;
    cal.strHtmlId = strHtmlId.empty() ? "calendar" + std::to_string(m_nNextID) : strHtmlId;
    CheckNewHtmlId(cal.strHtmlId);
    cal.strBlock = strBlock;
    m_calendars.push_back(cal);
    ++m_nNextID;
    return static_cast<int>(m_calendars.size()) - 1;
}

std::string CProject::GetPageFolderPath(int nPage) const
{
    int nFolder = m_pages.at(nPage).nFolder;
    return nFolder < 0 ? std::string() : m_arrFolders.at(nFolder);
}

std::string CProject::GetPagePath(int nPage) const
{
    return JoinPath(GetPageFolderPath(nPage), m_pages.at(nPage).strFileName);
}

void CProject::SetPublishEntry(const std::string& strExtension, const std::string& strFolder)
{
    std::string strEntry = strExtension + "|" + strFolder;
    std::string strError = CheckPublishEntry(strEntry);
    if (!strError.empty())
        throw CHostError(strError);
    for (std::string& str : m_arrPublishTable)
        if (EqualIgnoringCase(str.substr(0, str.find('|')), strExtension))
        {
            str = strEntry;
            return;
        }
    m_arrPublishTable.push_back(strEntry);
}

bool CProject::RemovePublishEntry(const std::string& strExtension)
{
    auto it = std::remove_if(m_arrPublishTable.begin(), m_arrPublishTable.end(),
                             [&](const std::string& str)
                             { return EqualIgnoringCase(str.substr(0, str.find('|')), strExtension); });
    bool bFound = it != m_arrPublishTable.end();
    m_arrPublishTable.erase(it, m_arrPublishTable.end());
    return bFound;
}

const SBreakpoint* CProject::FindBreakpoint(std::int32_t nIndex) const
{
    for (const SBreakpoint& bp : m_breakpoints)
        if (bp.nIndex == nIndex)
            return &bp;
    return nullptr;
}

void CProject::SetBreakpoint(std::int32_t nIndex, std::int32_t nMaxWidth)
{
    if (nIndex == GetDefaultBreakpoint().nIndex)
        throw CHostError("breakpoint " + std::to_string(nIndex) +
                         " is the default breakpoint, which has no maximum width");
    if (!SBreakpoint::IsIndex(nIndex))
        throw CHostError("a breakpoint index is a whole number " + SBreakpoint::IndexRange() + ", not " +
                         std::to_string(nIndex));
    if (!SBreakpoint::IsWidth(nMaxWidth))
        throw CHostError("a breakpoint's maximum width is " + SBreakpoint::WidthRange() + ", not " +
                         std::to_string(nMaxWidth));
    for (SBreakpoint& bp : m_breakpoints)
        if (bp.nIndex == nIndex)
        {
            bp.nMaxWidth = nMaxWidth;
            return;
        }
    m_breakpoints.push_back({nIndex, nMaxWidth});
}

bool CProject::RemoveBreakpoint(std::int32_t nIndex)
{
    if (nIndex == GetDefaultBreakpoint().nIndex)
        throw CHostError("the default breakpoint cannot be removed");
    for (std::size_t i = 1; i < m_breakpoints.size(); ++i)
        if (m_breakpoints[i].nIndex == nIndex)
        {
            m_breakpoints.erase(m_breakpoints.begin() + static_cast<long>(i));
            return true;
        }
    return false;
}
