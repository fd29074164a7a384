// Commands that shape the project: new, page, calendar, list, breakpoints, publish-table.
#include "host/HostError.h"
#include "host/HostPaths.h"
#include "host/HostText.h"
#include "host/cli/CommandLine.h"
#include "host/module/CalendarObject.h"
#include "host/project/SettingsBlock.h"

namespace
{
// Parses "LEFT,TOP,RIGHT,BOTTOM".
void ParseRect(const std::string& strText, std::int32_t rc[4])
{
    std::size_t nStart = 0;
    for (int i = 0; i < 4; ++i)
    {
        std::size_t nComma = strText.find(',', nStart);
        if ((i < 3) != (nComma != std::string::npos) ||
            !ParseWholeNumber(
                strText.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart),
                -1000000, 1000000, rc[i]))
            throw CHostError("--rect: \"" + strText + "\" is not LEFT,TOP,RIGHT,BOTTOM in whole pixels");
        nStart = nComma + 1;
    }
    if (rc[2] <= rc[0] || rc[3] <= rc[1])
        throw CHostError("--rect: \"" + strText +
                         "\" has no area (RIGHT must exceed LEFT, BOTTOM exceed TOP)");
}

int AddCalendarTo(CCommandContext& ctx, CProject& project, int nPage, const SCommandArgs& args)
{
    SProjectCalendar probe;
    probe.nID = project.NewCalendarID();
    probe.strHtmlId = args.Get("id");
    // The default identifier steps aside for one a user gave another calendar.
    for (int n = 1;
         probe.strHtmlId.empty() || (!args.Has("id") && project.FindCalendar(probe.strHtmlId) >= 0); ++n)
        probe.strHtmlId =
            "calendar" + std::to_string(probe.nID) + (n == 1 ? std::string() : "-" + std::to_string(n));
    if (args.Has("rect"))
        ParseRect(args.Get("rect"), probe.rc);
    // Refused before the module is asked for the new block.
    project.CheckNewHtmlId(probe.strHtmlId);
    std::string strBlock =
        CCalendarObject::NewBlock(ctx.Module(), probe, project.GetDefaultBreakpoint().nIndex);
    int nCalendar = project.AddCalendar(nPage, strBlock, probe.strHtmlId);
    std::copy(std::begin(probe.rc), std::end(probe.rc), project.m_calendars[nCalendar].rc);
    return nCalendar;
}

int RunNew(CCommandContext& ctx, const SCommandArgs& args)
{
    const std::string& strPath = args.positional[0];
    if (FileExists(strPath) && !args.Has("force"))
        throw CHostError("the project " + strPath + " exists already; use --force to replace it");
    if (FolderExists(strPath))
        throw CHostError(strPath + " is a folder; name the project file, such as " +
                         JoinPath(strPath, "site.orvelle"));
    CProject project;
    int nPage = project.AddPage("index", std::string(), "index.html");
    int nCalendar = AddCalendarTo(ctx, project, nPage, args);
    SaveProject(project, strPath);
    ctx.m_out << "Created " << strPath << " with the page index (index.html) and the calendar "
              << project.m_calendars[nCalendar].strHtmlId << ".\n";
    return 0;
}

int RunPageAdd(CCommandContext& ctx, const SCommandArgs& args)
{
    CProject project = LoadProject(args.positional[0]);
    int nPage = project.AddPage(args.positional[1], args.Get("folder"), args.Get("file"));
    SaveProject(project, args.positional[0]);
    ctx.m_out << project.GetPagePath(nPage) << "\n";
    return 0;
}

int RunPageRemove(CCommandContext&, const SCommandArgs& args)
{
    CProject project = LoadProject(args.positional[0]);
    int nPage = project.FindPage(args.positional[1]);
    if (nPage < 0)
        throw CHostError("the project has no page named \"" + args.positional[1] + "\"");
    project.RemovePage(nPage);
    SaveProject(project, args.positional[0]);
    return 0;
}

int RunCalendarAdd(CCommandContext& ctx, const SCommandArgs& args)
{
    CProject project = LoadProject(args.positional[0]);
    int nPage = project.FindPage(args.positional[1]);
    if (nPage < 0)
        throw CHostError("the project has no page named \"" + args.positional[1] +
                         "\"; add it with `orvelle-host page add`");
    int nCalendar = AddCalendarTo(ctx, project, nPage, args);
    SaveProject(project, args.positional[0]);
    ctx.m_out << project.m_calendars[nCalendar].strHtmlId << "\n";
    return 0;
}

int RunCalendarRemove(CCommandContext&, const SCommandArgs& args)
{
    CProject project = LoadProject(args.positional[0]);
    int nCalendar = project.FindCalendar(args.positional[1]);
    if (nCalendar < 0)
        throw CHostError("the project has no calendar \"" + args.positional[1] + "\"");
    project.m_calendars.erase(project.m_calendars.begin() + nCalendar);
    SaveProject(project, args.positional[0]);
    return 0;
}

int RunList(CCommandContext& ctx, const SCommandArgs& args)
{
    CProject project = LoadProject(args.positional[0]);
    std::ostream& out = ctx.m_out;
    out << "Pages:\n";
    for (std::size_t i = 0; i < project.m_pages.size(); ++i)
        out << "  " << project.m_pages[i].strName << "\t" << project.GetPagePath(static_cast<int>(i)) << "\n";
    for (const std::string& strFolder : project.m_arrFolders)
    {
        bool bEmpty = true;
        for (const SProjectPage& page : project.m_pages)
            bEmpty = bEmpty && (page.nFolder < 0 || project.m_arrFolders[page.nFolder] != strFolder);
        if (bEmpty)
            out << "  (folder " << strFolder << "/ has no pages)\n";
    }
    out << "Calendars:\n";
    if (project.m_calendars.empty())
        out << "  (none)\n";
    for (const SProjectCalendar& cal : project.m_calendars)
    {
        CSettingsBlock settings = CSettingsBlock::Decode(cal.strBlock);
        out << "  " << cal.strHtmlId << "\ton " << project.m_pages[cal.nPage].strName << ", identity "
            << cal.nID << ", rectangle " << cal.rc[0] << "," << cal.rc[1] << "," << cal.rc[2] << ","
            << cal.rc[3] << ", " << settings.m_arrEvents.GetSize() << " inline events, data source "
            << settings.GetInt(CSettingsBlock::itemDataSource) << "\n";
    }
    out << "Breakpoints:\n";
    for (const SBreakpoint& bp : project.m_breakpoints)
        out << "  " << bp.nIndex << "\t"
            << (bp.nMaxWidth == 0 ? std::string("default")
                                  : "max-width " + std::to_string(bp.nMaxWidth) + "px")
            << "\n";
    out << "Publish table:\n";
    if (project.m_arrPublishTable.empty())
        out << "  (empty: every file beside its page)\n";
    for (const std::string& strEntry : project.m_arrPublishTable)
        out << "  " << strEntry << "\n";
    return 0;
}

int RunBreakpoints(CCommandContext& ctx, const SCommandArgs& args)
{
    CProject project = LoadProject(args.positional[0]);
    std::string strAction = args.positional.size() > 1 ? args.positional[1] : "list";
    if (strAction == "list" && args.positional.size() <= 2)
    {
        for (const SBreakpoint& bp : project.m_breakpoints)
            ctx.m_out << bp.nIndex << "\t"
                      << (bp.nMaxWidth == 0 ? std::string("default") : std::to_string(bp.nMaxWidth)) << "\n";
        return 0;
    }
    int nIndex = 0, nWidth = 0;
    if (strAction == "set" && args.positional.size() == 4)
    {
        if (!ParseWholeNumber(args.positional[2], 0, SBreakpoint::kMaxIndex, nIndex))
            throw CHostError("breakpoints set: \"" + args.positional[2] + "\" is not a breakpoint index " +
                             SBreakpoint::IndexRange());
        if (!ParseWholeNumber(args.positional[3], SBreakpoint::kMinWidth, SBreakpoint::kMaxWidth, nWidth))
            throw CHostError("breakpoints set: \"" + args.positional[3] + "\" is not a width " +
                             SBreakpoint::WidthRange());
        project.SetBreakpoint(nIndex, nWidth);
    }
    else if (strAction == "remove" && args.positional.size() == 3)
    {
        if (!ParseWholeNumber(args.positional[2], 0, SBreakpoint::kMaxIndex, nIndex) ||
            !project.RemoveBreakpoint(nIndex))
            throw CHostError("breakpoints remove: the project has no breakpoint \"" + args.positional[2] +
                             "\"");
    }
    else
    {
        throw CHostError(
            "usage: orvelle-host breakpoints PROJECT [list | set INDEX MAXWIDTH | remove INDEX]");
    }
    SaveProject(project, args.positional[0]);
    return 0;
}

int RunPublishTable(CCommandContext& ctx, const SCommandArgs& args)
{
    CProject project = LoadProject(args.positional[0]);
    std::string strAction = args.positional.size() > 1 ? args.positional[1] : "list";
    if (strAction == "list" && args.positional.size() <= 2)
    {
        for (const std::string& strEntry : project.m_arrPublishTable)
            ctx.m_out << strEntry << "\n";
        return 0;
    }
    if (strAction == "set" && args.positional.size() == 4)
        project.SetPublishEntry(args.positional[2], args.positional[3]);
    else if (strAction == "remove" && args.positional.size() == 3)
    {
        if (!project.RemovePublishEntry(args.positional[2]))
            throw CHostError("publish-table remove: the table has no entry for \"" + args.positional[2] +
                             "\"");
    }
    else
        throw CHostError(
            "usage: orvelle-host publish-table PROJECT [list | set EXTENSION FOLDER | remove EXTENSION]");
    SaveProject(project, args.positional[0]);
    return 0;
}
} // namespace

std::vector<SCommand> ProjectCommands()
{
    return {
        {"new",
         "PROJECT [--id HTMLID] [--rect L,T,R,B] [--force]",
         "Create a project file with the home page index and one calendar with the default settings.",
         "The calendar's HTML identifier is calendar1 unless --id names another; --rect sets its rectangle "
         "on\n"
         "the page (default 0,0,600,480). An existing project is kept unless --force is given.\n",
         {{"id", true}, {"rect", true}, {"force", false}},
         1,
         1,
         RunNew},
        {"page add",
         "PROJECT NAME [--folder FOLDER] [--file FILE.html]",
         "Add a page to the site.",
         "NAME is the page's name in the site structure (unique, ignoring case). The page lies in FOLDER\n"
         "(\"events\" or \"events/2024\", created when missing) or at the site's top. Its file name is made "
         "from\n"
         "the name (\"About us\" gives about-us.html) unless --file gives one ending with .html or .php.\n"
         "Prints the page's path.\n",
         {{"folder", true}, {"file", true}},
         2,
         2,
         RunPageAdd},
        {"page remove",
         "PROJECT NAME",
         "Remove a page and the calendars on it.",
         "",
         {},
         2,
         2,
         RunPageRemove},
        {"calendar add",
         "PROJECT PAGE [--id HTMLID] [--rect L,T,R,B]",
         "Add a calendar with the default settings to a page; prints its HTML identifier.",
         "The identifier is calendar<N> (N the calendar's identity) unless --id gives one: a letter, then\n"
         "letters, digits, \"-\" and \"_\". --rect sets the rectangle (default 0,0,600,480); a calendar that "
         "is\n"
         "not full width (m_nDisplayMode=0) is as wide as its rectangle on the page.\n",
         {{"id", true}, {"rect", true}},
         2,
         2,
         RunCalendarAdd},
        {"calendar remove", "PROJECT CALENDAR", "Remove a calendar.", "", {}, 2, 2, RunCalendarRemove},
        {"list",
         "PROJECT",
         "Show the project's pages, calendars, breakpoints and publish table.",
         "",
         {},
         1,
         1,
         RunList},
        {"breakpoints",
         "PROJECT [list | set INDEX MAXWIDTH | remove INDEX]",
         "Show or change the responsive breakpoints.",
         "Breakpoint 0 is the default and has no width limit. Every other breakpoint applies up to its\n"
         "maximum width in CSS pixels (a new project has 1 up to 768 and 2 up to 480); a calendar's font "
         "size\n"
         "for it is set with `set PROJECT CALENDAR --breakpoint INDEX m_nFontSize=SIZE`.\n",
         {},
         1,
         4,
         RunBreakpoints},
        {"publish-table",
         "PROJECT [list | set EXTENSION FOLDER | remove EXTENSION]",
         "Show or change the sub-folders that published files go to, by file type.",
         "An entry such as `set PROJECT css styles` puts the stylesheets into styles/ beside each page and\n"
         "`set PROJECT js scripts` the scripts (jQuery included) into scripts/. The table is handed to "
         "every\n"
         "calendar before generation; an empty table puts every file beside its page.\n",
         {},
         1,
         4,
         RunPublishTable},
    };
}
