// Publishes a project: for every page, every calendar on it is created and loaded, told the site structure,
// the publish table and the default breakpoint, and asked for its fragments (and for each further breakpoint
// its style rules); the page is written, the module writes its asset files, the host copies jQuery and the
// calendar's own asset (the local CSV file) beside the page.
#pragma once

#include "host/module/CalendarObject.h"
#include "host/module/ExtensionModule.h"
#include "host/project/Project.h"
#include "host/publish/PageWriter.h"
#include "platform/base/StringArray.h"

#include <functional>
#include <string>

struct SPublishResult
{
    int nPages = 0;
    int nCalendars = 0;
    std::vector<std::string> arrPages; // paths below the output folder
    std::vector<std::string> arrWarnings;
};

class CPublisher
{
public:
    // strProjectFolder: relative file names of the calendars' data are taken from here.
    CPublisher(const CExtensionModule& module, const CProject& project, const std::string& strProjectFolder);

    // Called before each page with its number (from 1), the page count and its path.
    std::function<void(int, int, const std::string&)> m_pfnProgress;
    // Called before each calendar; it may throw to stop the publishing.
    std::function<void()> m_pfnCheckStop;

    // Throws CHostError; files written before the failure stay.
    SPublishResult Publish(const std::string& strOutFolder);

    // The published file names of the pages: a page whose calendars read their events online is a .php page.
    std::vector<std::string> PublishedFileNames() const;

    // A calendar made ready to generate, as Publish makes each one: loaded with the default breakpoint's
    // font size recorded, its local data file taken from the project's folder, told the site structure of
    // its page and the publish table, and switched to nBreakpoint.
    CCalendarObject OpenCalendar(const SProjectCalendar& cal, const CString& strSite, int nBreakpoint);

    // The publish table's sub-folder for a file extension (the last matching entry, ignoring case), or "".
    static std::string PublishSubFolder(const CProject& project, const std::string& strExtension);

    // The path of the jQuery file the host supplies; throws CHostError with what to do when it is missing.
    static std::string FindJquery();

    static constexpr const char* kJqueryFile = "jquery-1.12.4.min.js";

private:
    struct SRun;
    struct SPage;

    // The steps of Publish, page by page: the calendars' fragments, their asset files, the files they ask
    // the host for, and the page.
    void PublishPage(SRun& run, int nPage);
    SCalendarFragments CollectFragments(const SRun& run, CCalendarObject& object, const SProjectCalendar& cal,
                                        SPage& page);
    static bool CarriesPhp(const SCalendarFragments& fragments);
    void CopyAssets(CCalendarObject& object, const SProjectCalendar& cal, const SPage& page);
    void CopyRequestedFiles(SRun& run, SPage& page);
    void WritePage(SRun& run, const SPage& page);

    const CExtensionModule& m_module;
    const CProject& m_project;
    std::string m_strProjectFolder;
    CStringArray m_arrPublishTable; // as the calendars are given it
};

// Creates the folder and its parents; throws CHostError.
void MakeFolders(const std::string& strPath);
// Copies a file; throws CHostError naming both files.
void CopyFileTo(const std::string& strFrom, const std::string& strTo);
