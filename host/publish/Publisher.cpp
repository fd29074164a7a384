#include "host/publish/Publisher.h"

#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "host/HostPaths.h"
#include "host/HostText.h"
#include "host/module/CalendarObject.h"
#include "host/project/SettingsBlock.h"
#include "host/project/SiteStructureText.h"
#include "host/publish/PageWriter.h"
#include "platform/base/Exception.h"
#include "platform/base/StringArray.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace
{
// A page's file name once it is a PHP page: ".html" becomes ".php"; a name ending with .php stays.
std::string PhpFileName(const std::string& strName)
{
    if (AsciiLower(strName).ends_with(".html"))
        return strName.substr(0, strName.size() - 5) + ".php";
    return strName;
}
} // namespace

void MakeFolders(const std::string& strPath)
{
    std::size_t nPos = 0;
    while (nPos != std::string::npos)
    {
        nPos = strPath.find('/', nPos + 1);
        std::string strPart = strPath.substr(0, nPos);
        if (strPart.empty() || FolderExists(strPart))
            continue;
        if (mkdir(strPart.c_str(), 0755) != 0 && errno != EEXIST)
            throw CHostError("cannot create the folder " + strPart + ": " + std::strerror(errno));
    }
}

void CopyFileTo(const std::string& strFrom, const std::string& strTo)
{
    CAtomicFile::Write(strTo, ReadWholeFile(strFrom, "the file"));
}

CPublisher::CPublisher(const CExtensionModule& module, const CProject& project,
                       const std::string& strProjectFolder)
    : m_module(module), m_project(project), m_strProjectFolder(strProjectFolder)
{
    for (const std::string& strEntry : m_project.m_arrPublishTable)
        m_arrPublishTable.Add(CString::FromUtf8(strEntry));
}

std::string CPublisher::PublishSubFolder(const CProject& project, const std::string& strExtension)
{
    std::string strResult;
    for (const std::string& strEntry : project.m_arrPublishTable)
    {
        std::size_t nBar = strEntry.find('|');
        if (AsciiLower(strEntry.substr(0, nBar)) == AsciiLower(strExtension))
            strResult = nBar == std::string::npos ? std::string() : AsciiLower(strEntry.substr(nBar + 1));
    }
    return strResult;
}

std::string CPublisher::FindJquery()
{
    std::string strPath = JoinPath(GetDataFolder(), kJqueryFile);
    if (!FileExists(strPath))
        throw CHostError(std::string("cannot supply ") + kJqueryFile + " to the pages: " + strPath +
                         " is missing. Run `./run setup` and build again (the build copies it from the npm "
                         "package jquery@1.12.4), or point ORVELLE_DATA_DIR at a folder that holds it");
    return strPath;
}

std::vector<std::string> CPublisher::PublishedFileNames() const
{
    std::vector<bool> php(m_project.m_pages.size(), false);
    for (const SProjectCalendar& cal : m_project.m_calendars)
    {
        if (IsOnlineDataSource(CSettingsBlock::Decode(cal.strBlock).GetInt(CSettingsBlock::itemDataSource)))
            php[cal.nPage] = true;
    }
    std::vector<std::string> arrNames;
    for (std::size_t i = 0; i < m_project.m_pages.size(); ++i)
    {
        const std::string& strName = m_project.m_pages[i].strFileName;
        arrNames.push_back(php[i] ? PhpFileName(strName) : strName);
    }
    return arrNames;
}

CCalendarObject CPublisher::OpenCalendar(const SProjectCalendar& cal, const CString& strSite, int nBreakpoint)
{
    const int nDefault = m_project.GetDefaultBreakpoint().nIndex;
    CSettingsBlock settings = CSettingsBlock::Decode(cal.strBlock);
    CCalendarObject object(m_module, cal,
                           settings.SyncDefaultBreakpoint(nDefault) ? settings.Encode() : cal.strBlock);
    // The module reads its data file while generating; a relative name means the project's folder.
    std::string strDataFile = settings.GetString(CSettingsBlock::itemFileName).ToUtf8();
    if (!strDataFile.empty() && strDataFile[0] != '/')
        object->SetAssetFileName(0, CString::FromUtf8(JoinPath(m_strProjectFolder, strDataFile)));
    object->SetSiteStructure(strSite);
    object->SetPublishFolders(m_arrPublishTable);
    object->LoadBreakpointData(nBreakpoint, 0);
    return object;
}

SPublishResult CPublisher::Publish(const std::string& strOutFolderGiven)
{
    SPublishResult result;
    const std::string strJquery = FindJquery();
    const std::string strOutFolder = MakeAbsolutePath(strOutFolderGiven);
    MakeFolders(strOutFolder);
    const std::vector<std::string> arrFileNames = PublishedFileNames();
    const int nDefault = m_project.GetDefaultBreakpoint().nIndex;
    std::vector<SBreakpoint> others(m_project.m_breakpoints.begin() + 1, m_project.m_breakpoints.end());
    std::sort(others.begin(), others.end(),
              [](const SBreakpoint& a, const SBreakpoint& b) { return a.nMaxWidth > b.nMaxWidth; });
    std::set<std::string> jqueryCopied;

    for (std::size_t nPage = 0; nPage < m_project.m_pages.size(); ++nPage)
    {
        const SProjectPage& page = m_project.m_pages[nPage];
        const int nPageIndex = static_cast<int>(nPage);
        std::string strFolder = m_project.GetPageFolderPath(nPageIndex);
        std::string strPageFolder = JoinPath(strOutFolder, strFolder);
        std::string strRelative = JoinPath(strFolder, arrFileNames[nPage]);
        if (m_pfnProgress)
            m_pfnProgress(nPageIndex + 1, static_cast<int>(m_project.m_pages.size()), strRelative);
        MakeFolders(strPageFolder);

        SPageContent content;
        content.strTitle = page.strName;
        for (std::size_t i = 0; i < m_project.m_pages.size(); ++i)
            content.nav.push_back({m_project.m_pages[i].strName,
                                   RelativePageLink(m_project, nPageIndex, static_cast<int>(i), arrFileNames),
                                   i == nPage});
        const CString strSite =
            CString::FromUtf8(BuildSiteStructureText(m_project, nPageIndex, arrFileNames));
        CStringArray arrResources;
        CStringArray arrFonts;
        bool bPhp = AsciiLower(arrFileNames[nPage]).ends_with(".php");

        for (const SProjectCalendar& cal : m_project.m_calendars)
        {
            if (cal.nPage != nPageIndex)
                continue;
            if (m_pfnCheckStop)
                m_pfnCheckStop();
            CCalendarObject object = OpenCalendar(cal, strSite, nDefault);
            SCalendarFragments fragments;
            fragments.strHtmlId = cal.strHtmlId;
            fragments.strHead = object->GetHeaderHtml();
            object->IncludeResource(arrResources);
            object->IncludeFonts(arrFonts);
            fragments.strCss = object->GetCSS();
            fragments.strHtml = object->GetHtml(u"");
            fragments.strScript = object->GetDocumentReadyScript();
            for (const SBreakpoint& bp : others)
            {
                object->LoadBreakpointData(bp.nIndex, 0);
                CString strCss = object->GetCSS();
                object->LoadBreakpointData(nDefault, 0);
                if (strCss != fragments.strCss)
                    fragments.breakpointCss.emplace_back(bp.nMaxWidth, strCss);
            }
            fragments.bFullWidth = object->GetDisplayMode() != 0;
            fragments.nWidth = cal.rc[2] - cal.rc[0];
            if (!bPhp &&
                (CPageWriter::CarriesPhp(fragments.strHead) || CPageWriter::CarriesPhp(fragments.strCss) ||
                 CPageWriter::CarriesPhp(fragments.strHtml) || CPageWriter::CarriesPhp(fragments.strScript)))
            {
                bPhp = true;
                result.arrWarnings.push_back("the calendar " + cal.strHtmlId + " on " + strRelative +
                                             " carries PHP code, so the page is written as a .php file");
            }

            // The module takes the folder with its closing "/".
            std::string strAssetFolder = strPageFolder + "/";
            if (object->CopyFiles(CString::FromUtf8(strAssetFolder), u"") == 0)
                throw CHostError("the calendar " + cal.strHtmlId +
                                 " could not write its script and stylesheet into " + strAssetFolder +
                                 " (is the folder writable?)");
            for (int i = 0; i < object->GetAssetCount(); ++i)
            {
                std::string strAsset = object->GetAssetFileName(i).ToUtf8();
                if (strAsset.empty())
                    throw CHostError("the calendar " + cal.strHtmlId +
                                     " reads its events from a local CSV file, but "
                                     "no file is named (set m_strFileName)");
                std::string strBase = strAsset.substr(strAsset.rfind('/') + 1);
                CopyFileTo(strAsset, JoinPath(strPageFolder, strBase));
            }
            content.calendars.push_back(std::move(fragments));
            ++result.nCalendars;
        }

        for (const CString& strResource : arrResources)
        {
            std::string strName = strResource.ToUtf8();
            if (strName != kJqueryFile)
                throw CHostError("a calendar on " + strRelative + " asks for the file \"" + strName +
                                 "\", which this host cannot supply");
            std::string strSub = PublishSubFolder(m_project, "js");
            std::string strTarget = JoinPath(strPageFolder, strSub);
            content.scripts.push_back(JoinPath(strSub, strName));
            if (jqueryCopied.insert(strTarget).second)
            {
                MakeFolders(strTarget);
                CopyFileTo(strJquery, JoinPath(strTarget, strName));
            }
        }

        std::string strFileName = bPhp ? PhpFileName(arrFileNames[nPage]) : arrFileNames[nPage];
        CAtomicFile::Write(JoinPath(strPageFolder, strFileName), CPageWriter::Write(content));
        result.arrPages.push_back(JoinPath(strFolder, strFileName));
        ++result.nPages;
    }
    return result;
}
