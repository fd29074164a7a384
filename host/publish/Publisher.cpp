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
    CCalendarObject object(m_module, cal, CCalendarObject::LoadableBlock(cal, nDefault));
    // The module reads its data file while generating; a relative name means the project's folder.
    std::string strDataFile = settings.GetString(CSettingsBlock::itemFileName).ToUtf8();
    if (!strDataFile.empty() && strDataFile[0] != '/')
        object->SetAssetFileName(0, CString::FromUtf8(JoinPath(m_strProjectFolder, strDataFile)));
    object->SetSiteStructure(strSite);
    object->SetPublishFolders(m_arrPublishTable);
    object->LoadBreakpointData(nBreakpoint, 0);
    return object;
}

// One Publish call: what it carries from page to page.
struct CPublisher::SRun
{
    std::string strOutFolder;
    std::string strJquery;
    std::vector<std::string> arrFileNames; // every page's published file name
    std::vector<SBreakpoint> others;       // the breakpoints but the default one, widest first
    std::set<std::string> jqueryCopied;    // the folders that have their copy of jQuery
    SPublishResult result;
};

// One page while it is published.
struct CPublisher::SPage
{
    int nPage = 0;
    std::string strFolder;     // below the output folder, "" for the site's top
    std::string strPageFolder; // the absolute folder the page goes to
    std::string strRelative;   // the page's path below the output folder, for messages
    bool bPhp = false;
    CStringArray arrResources; // the files the page's calendars ask the host for
    CStringArray arrFonts;
    SPageContent content;
};

SPublishResult CPublisher::Publish(const std::string& strOutFolder)
{
    SRun run;
    run.strJquery = FindJquery();
    run.strOutFolder = MakeAbsolutePath(strOutFolder);
    MakeFolders(run.strOutFolder);
    run.arrFileNames = PublishedFileNames();
    run.others.assign(m_project.m_breakpoints.begin() + 1, m_project.m_breakpoints.end());
    std::sort(run.others.begin(), run.others.end(),
              [](const SBreakpoint& a, const SBreakpoint& b) { return a.nMaxWidth > b.nMaxWidth; });
    for (std::size_t nPage = 0; nPage < m_project.m_pages.size(); ++nPage)
        PublishPage(run, static_cast<int>(nPage));
    return std::move(run.result);
}

void CPublisher::PublishPage(SRun& run, int nPage)
{
    SPage page;
    page.nPage = nPage;
    page.strFolder = m_project.GetPageFolderPath(nPage);
    page.strPageFolder = JoinPath(run.strOutFolder, page.strFolder);
    page.strRelative = JoinPath(page.strFolder, run.arrFileNames[nPage]);
    page.bPhp = AsciiLower(run.arrFileNames[nPage]).ends_with(".php");
    if (m_pfnProgress)
        m_pfnProgress(nPage + 1, static_cast<int>(m_project.m_pages.size()), page.strRelative);
    MakeFolders(page.strPageFolder);

    page.content.strTitle = m_project.m_pages[nPage].strName;
    for (std::size_t i = 0; i < m_project.m_pages.size(); ++i)
        page.content.nav.push_back({m_project.m_pages[i].strName,
                                    RelativePageLink(m_project, nPage, static_cast<int>(i), run.arrFileNames),
                                    static_cast<int>(i) == nPage});
    const CString strSite = CString::FromUtf8(BuildSiteStructureText(m_project, nPage, run.arrFileNames));

    for (const SProjectCalendar& cal : m_project.m_calendars)
    {
        if (cal.nPage != nPage)
            continue;
        if (m_pfnCheckStop)
            m_pfnCheckStop();
        CCalendarObject object = OpenCalendar(cal, strSite, m_project.GetDefaultBreakpoint().nIndex);
        SCalendarFragments fragments = CollectFragments(run, object, cal, page);
        if (!page.bPhp && CarriesPhp(fragments))
        {
            page.bPhp = true;
            run.result.arrWarnings.push_back("the calendar " + cal.strHtmlId + " on " + page.strRelative +
                                             " carries PHP code, so the page is written as a .php file");
        }
        CopyAssets(object, cal, page);
        page.content.calendars.push_back(std::move(fragments));
        ++run.result.nCalendars;
    }
    CopyRequestedFiles(run, page);
    WritePage(run, page);
}

SCalendarFragments CPublisher::CollectFragments(const SRun& run, CCalendarObject& object,
                                                const SProjectCalendar& cal, SPage& page)
{
    const int nDefault = m_project.GetDefaultBreakpoint().nIndex;
    SCalendarFragments fragments;
    fragments.strHtmlId = cal.strHtmlId;
    fragments.strHead = object->GetHeaderHtml();
    object->IncludeResource(page.arrResources);
    object->IncludeFonts(page.arrFonts);
    fragments.strCss = object->GetCSS();
    fragments.strHtml = object->GetHtml(u"");
    fragments.strScript = object->GetDocumentReadyScript();
    // Each other breakpoint's rules, where they differ from the default ones.
    for (const SBreakpoint& bp : run.others)
    {
        object->LoadBreakpointData(bp.nIndex, 0);
        CString strCss = object->GetCSS();
        object->LoadBreakpointData(nDefault, 0);
        if (strCss != fragments.strCss)
            fragments.breakpointCss.emplace_back(bp.nMaxWidth, strCss);
    }
    fragments.bFullWidth = object->GetDisplayMode() != 0;
    fragments.nWidth = cal.rc[2] - cal.rc[0];
    return fragments;
}

bool CPublisher::CarriesPhp(const SCalendarFragments& fragments)
{
    return CPageWriter::CarriesPhp(fragments.strHead) || CPageWriter::CarriesPhp(fragments.strCss) ||
           CPageWriter::CarriesPhp(fragments.strHtml) || CPageWriter::CarriesPhp(fragments.strScript);
}

void CPublisher::CopyAssets(CCalendarObject& object, const SProjectCalendar& cal, const SPage& page)
{
    // The module takes the folder with its closing "/".
    std::string strAssetFolder = page.strPageFolder + "/";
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
        CopyFileTo(strAsset, JoinPath(page.strPageFolder, strBase));
    }
}

void CPublisher::CopyRequestedFiles(SRun& run, SPage& page)
{
    for (const CString& strResource : page.arrResources)
    {
        std::string strName = strResource.ToUtf8();
        if (strName != kJqueryFile)
            throw CHostError("a calendar on " + page.strRelative + " asks for the file \"" + strName +
                             "\", which this host cannot supply");
        std::string strSub = PublishSubFolder(m_project, "js");
        std::string strTarget = JoinPath(page.strPageFolder, strSub);
        page.content.scripts.push_back(JoinPath(strSub, strName));
        if (run.jqueryCopied.insert(strTarget).second)
        {
            MakeFolders(strTarget);
            CopyFileTo(run.strJquery, JoinPath(strTarget, strName));
        }
    }
}

void CPublisher::WritePage(SRun& run, const SPage& page)
{
    const std::string& strStored = run.arrFileNames[page.nPage];
    std::string strFileName = page.bPhp ? PhpFileName(strStored) : strStored;
    CAtomicFile::Write(JoinPath(page.strPageFolder, strFileName), CPageWriter::Write(page.content));
    run.result.arrPages.push_back(JoinPath(page.strFolder, strFileName));
    ++run.result.nPages;
}
