// Commands that read and change a calendar: get, set, edit, events, fragments.
#include "host/AtomicFile.h"
#include "host/HostError.h"
#include "host/HostPaths.h"
#include "host/HostText.h"
#include "host/cli/CommandLine.h"
#include "host/cli/HostWindow.h"
#include "host/module/CalendarObject.h"
#include "host/project/EventRecords.h"
#include "host/project/SettingsBlock.h"
#include "host/project/SiteStructureText.h"
#include "host/publish/Publisher.h"
#include "platform/user/Windowing.h"

#include <filesystem>
#include <iostream>

namespace
{
bool IsShownSetting(const SSettingItem& item)
{
    return item.kind != ESettingKind::Version && item.kind != ESettingKind::EventList &&
           item.kind != ESettingKind::BreakpointMap;
}

// One calendar of a project, opened for a command: args.positional[nAt] on is what follows the calendar.
struct SOpenCalendar
{
    CProject project;
    int nCalendar = 0;
    std::size_t nAt = 1;
    CSettingsBlock settings;
};

SOpenCalendar OpenCalendar(const SCommandArgs& args)
{
    SOpenCalendar open;
    open.project = LoadProject(args.positional[0]);
    open.nCalendar = ResolveCalendar(open.project, args, open.nAt);
    open.settings = CSettingsBlock::Decode(open.project.m_calendars[open.nCalendar].strBlock);
    return open;
}

// Checks the changed settings with the module, puts what the module stores into the project and saves it.
void Commit(CCommandContext& ctx, SOpenCalendar& open, const std::string& strProjectPath)
{
    SProjectCalendar& cal = open.project.m_calendars[open.nCalendar];
    cal.strBlock = CCalendarObject::Validate(ctx.Module(), cal, open.settings.Encode());
    SaveProject(open.project, strProjectPath);
}

int RunGet(CCommandContext& ctx, const SCommandArgs& args)
{
    SOpenCalendar open = OpenCalendar(args);
    const CProject& project = open.project;
    const CSettingsBlock& settings = open.settings;
    const std::size_t nAt = open.nAt;
    int nBreakpoint = project.GetDefaultBreakpoint().nIndex;
    if (args.Has("breakpoint"))
        nBreakpoint = ParseBreakpointOption(project, args.Get("breakpoint"));
    bool bSecrets = args.Has("show-secrets");
    auto print = [&](const SSettingItem& item)
    {
        std::string strValue = item.nNumber == CSettingsBlock::itemFontSize
                                   ? std::to_string(nBreakpoint == project.GetDefaultBreakpoint().nIndex
                                                        ? settings.GetInt(item.nNumber)
                                                        : settings.GetFontSizeAt(nBreakpoint))
                                   : settings.GetText(item, bSecrets);
        ctx.m_out << item.pszName << "=" << strValue << "\n";
    };
    if (nAt >= args.positional.size())
    {
        for (const SSettingItem& item : CSettingsBlock::GetItems())
            if (IsShownSetting(item))
                print(item);
        return 0;
    }
    for (std::size_t i = nAt; i < args.positional.size(); ++i)
    {
        const SSettingItem* pItem = CSettingsBlock::FindItem(args.positional[i]);
        if (pItem == nullptr)
            throw CHostError("unknown setting \"" + args.positional[i] +
                             "\"; `orvelle-host get PROJECT CALENDAR` lists them");
        if (pItem->kind == ESettingKind::EventList)
            throw CHostError(
                "m_arrEvents is the event list; show it with `orvelle-host events PROJECT CALENDAR list`");
        if (!IsShownSetting(*pItem))
            throw CHostError(std::string(pItem->pszName) +
                             " is not shown by name; see `orvelle-host get --help`");
    }
    for (std::size_t i = nAt; i < args.positional.size(); ++i)
        print(*CSettingsBlock::FindItem(args.positional[i]));
    return 0;
}

int RunSet(CCommandContext& ctx, const SCommandArgs& args)
{
    SOpenCalendar open = OpenCalendar(args);
    const CProject& project = open.project;
    CSettingsBlock& settings = open.settings;
    const std::size_t nAt = open.nAt;
    const int nDefault = project.GetDefaultBreakpoint().nIndex;
    int nBreakpoint =
        args.Has("breakpoint") ? ParseBreakpointOption(project, args.Get("breakpoint")) : nDefault;
    if (nAt >= args.positional.size() && !args.Has("password-stdin"))
        throw CHostError("set: name at least one SETTING=VALUE");
    for (std::size_t i = nAt; i < args.positional.size(); ++i)
    {
        const std::string& strArg = args.positional[i];
        std::size_t nEq = strArg.find('=');
        if (nEq == std::string::npos)
            throw CHostError("set: \"" + strArg + "\" is not SETTING=VALUE");
        std::string strName = strArg.substr(0, nEq);
        std::string strValue = strArg.substr(nEq + 1);
        if (nBreakpoint != nDefault)
        {
            if (strName != "m_nFontSize")
                throw CHostError("set --breakpoint: only m_nFontSize is kept per breakpoint, not " + strName);
            settings.SetBreakpointFontSize(nBreakpoint, CSettingsBlock::ParseFontSize(strValue));
            continue;
        }
        if (strName == "m_strMySqlPassword")
            ctx.m_err
                << "orvelle-host: warning: a password on the command line can be seen by other users and "
                   "stays in the shell's history; use --password-stdin\n";
        settings.SetFromText(strName, strValue);
    }
    if (args.Has("password-stdin"))
    {
        std::string strPassword;
        std::getline(std::cin, strPassword);
        if (!strPassword.empty() && strPassword.back() == '\r')
            strPassword.pop_back();
        settings.SetFromText("m_strMySqlPassword", strPassword);
    }
    // The default breakpoint follows the calendar's own font size, as the property sheet records it.
    if (nBreakpoint == nDefault)
        settings.SyncDefaultBreakpoint(nDefault);
    Commit(ctx, open, args.positional[0]);
    return 0;
}

int RunEdit(CCommandContext& ctx, const SCommandArgs& args)
{
    const std::string& strPath = args.positional[0];
    CProject project = LoadProject(strPath);
    std::size_t nAt = 1;
    const int nCalendar = ResolveCalendar(project, args, nAt);
    if (nAt < args.positional.size())
        throw CHostError("edit: the project has no calendar \"" + args.positional[nAt] + "\"");
    const int nDefault = project.GetDefaultBreakpoint().nIndex;
    const int nBreakpoint =
        args.Has("breakpoint") ? ParseBreakpointOption(project, args.Get("breakpoint")) : nDefault;
    // Everything that could stop the save is found out before the user starts working in the sheet.
    try
    {
        CAtomicFile::CheckWritable(strPath);
    }
    catch (const CHostError& e)
    {
        throw CHostError(std::string("edit: ") + e.what() + "; the property sheet was not opened");
    }
    const CExtensionModule& module = ctx.Module();
    SProjectCalendar& cal = project.m_calendars[nCalendar];
    CCalendarObject object(module, cal, CCalendarObject::LoadableBlock(cal, nDefault));
    // The pages the Event dialog offers as links, named as publishing will write them.
    CPublisher publisher(module, project, ProjectFolderOf(strPath));
    object->SetSiteStructure(
        CString::FromUtf8(BuildSiteStructureText(project, cal.nPage, publisher.PublishedFileNames())));
    const std::string strBefore = object.Store();

    if (!AfxInitWindowing(0) || !OrvelleHasDisplay())
        throw CHostError("edit needs a display: run it in a desktop session, or under xvfb-run");
    {
        CHostWindow window;
        window.Open(std::filesystem::path(strPath).filename().string());
        object.ShowProperties(window.GetSafeHwnd(), nBreakpoint, nDefault);
    }

    const std::string strAfter = object.Store();
    if (strAfter == strBefore)
    {
        ctx.m_out << "No change: " << strPath << " was left as it was.\n";
        return 0;
    }
    cal.strBlock = CCalendarObject::Validate(module, cal, strAfter);
    SaveProject(project, strPath);
    ctx.m_out << "Saved " << cal.strHtmlId << " in " << strPath << ".\n";
    return 0;
}

int RunEvents(CCommandContext& ctx, const SCommandArgs& args)
{
    SOpenCalendar open = OpenCalendar(args);
    CSettingsBlock& settings = open.settings;
    const std::size_t nAt = open.nAt;
    const std::vector<std::string>& pos = args.positional;
    std::string strAction = nAt < pos.size() ? pos[nAt] : "list";
    std::size_t nRest = pos.size() - std::min(pos.size(), nAt + 1);
    auto usage = []
    {
        return CHostError(
            "usage: orvelle-host events PROJECT [CALENDAR] list|add RECORD|remove INDEX|clear|import FILE");
    };
    if (strAction == "list" && nRest == 0)
    {
        for (INT_PTR i = 0; i < settings.m_arrEvents.GetSize(); ++i)
            ctx.m_out << (i + 1) << "\t" << settings.m_arrEvents[i].ToUtf8() << "\n";
        return 0;
    }
    if (strAction == "add" && nRest == 1)
    {
        CString strRecord = CheckedText(pos[nAt + 1], "events add");
        std::string strError = CheckEventRecord(strRecord);
        if (!strError.empty())
            throw CHostError("events add: " + strError);
        settings.m_arrEvents.Add(strRecord);
    }
    else if (strAction == "remove" && nRest == 1)
    {
        int nIndex = 0;
        if (!ParseWholeNumber(pos[nAt + 1], 1, settings.m_arrEvents.GetSize(), nIndex))
            throw CHostError("events remove: \"" + pos[nAt + 1] + "\" is not an event number from 1 to " +
                             std::to_string(settings.m_arrEvents.GetSize()) + " (see `events list`)");
        settings.m_arrEvents.RemoveAt(nIndex - 1);
    }
    else if (strAction == "clear" && nRest == 0)
    {
        settings.m_arrEvents.RemoveAll();
    }
    else if (strAction == "import" && nRest == 1)
    {
        WCHAR chSeparator = CsvSeparatorOf(settings.GetString(CSettingsBlock::itemSeparator));
        std::vector<CString> records = ReadEventFile(pos[nAt + 1], chSeparator);
        for (const CString& strRecord : records)
            settings.m_arrEvents.Add(strRecord);
        ctx.m_out << "Imported " << records.size() << " events from " << pos[nAt + 1]
                  << " (fields separated by \"" << CString(&chSeparator, 1).ToUtf8() << "\").\n";
    }
    else
    {
        throw usage();
    }
    Commit(ctx, open, pos[0]);
    return 0;
}

int RunFragments(CCommandContext& ctx, const SCommandArgs& args)
{
    SOpenCalendar open = OpenCalendar(args);
    const CProject& project = open.project;
    const std::size_t nAt = open.nAt;
    std::string strPart = nAt < args.positional.size() ? args.positional[nAt] : "";
    if (nAt + 1 < args.positional.size() || !(strPart.empty() || strPart == "head" || strPart == "html" ||
                                              strPart == "css" || strPart == "script"))
        throw CHostError("fragments: the part is head, html, css or script, not \"" + strPart + "\"");
    const SProjectCalendar& cal = project.m_calendars[open.nCalendar];
    const int nDefault = project.GetDefaultBreakpoint().nIndex;
    int nBreakpoint =
        args.Has("breakpoint") ? ParseBreakpointOption(project, args.Get("breakpoint")) : nDefault;

    // Prepared exactly as publishing prepares it, so that what is printed is what a page gets.
    CPublisher publisher(ctx.Module(), project, ProjectFolderOf(args.positional[0]));
    CCalendarObject object = publisher.OpenCalendar(
        cal, CString::FromUtf8(BuildSiteStructureText(project, cal.nPage, publisher.PublishedFileNames())),
        nBreakpoint);

    auto write = [&](const char* pszName, const CString& strFragment)
    {
        if (strPart.empty())
            ctx.m_out << "==> " << pszName << " <==\n";
        ctx.m_out << strFragment.ToUtf8();
        if (strPart.empty())
            ctx.m_out << "\n";
    };
    if (strPart.empty() || strPart == "head")
        write("head", object->GetHeaderHtml());
    if (strPart.empty() || strPart == "html")
        write("html", object->GetHtml(u""));
    if (strPart.empty() || strPart == "css")
        write("css", object->GetCSS());
    if (strPart.empty() || strPart == "script")
        write("script", object->GetDocumentReadyScript());
    return 0;
}

const char s_getHelp[] =
    "Prints SETTING=VALUE lines, one per setting, named as the calendar's members: numbers in decimal\n"
    "(choices as their index), colours as #RRGGBB (red first), texts as stored. Without SETTING names,\n"
    "every setting. The password m_strMySqlPassword shows as ******** unless --show-secrets is given.\n"
    "--breakpoint N shows m_nFontSize as it is at that breakpoint. The event list is shown by `events`.\n";

const char s_setHelp[] =
    "Each SETTING=VALUE is checked; on any error nothing is saved. The settings are then loaded into a\n"
    "calendar object of the module, and what it stores is saved. Accepted values:\n"
    "  m_nDataSource        0 csv-local, 1 csv-online, 2 mysql, 3 access, 4 json, 5 none (the inline "
    "events)\n"
    "  m_nFontSize, m_nHeaderFontSize, m_nDayFontSize\n"
    "                       points: 6 to 16, 18, 20, 22, 24, 26, 28, 32, 36, 40 to 160 in steps of 8\n"
    "  m_nHeaderFontStyle, m_nDayFontStyle\n"
    "                       0 normal, 1 italic, 2 bold, 3 bold-italic\n"
    "  m_nWeekStart         0 sunday, 1 monday\n"
    "  m_nDisplayMode       0 false, 1 true (full width)\n"
    "  m_nAnimation         0 none, 1 fade, 2 slide\n"
    "  m_nEasing            0 linear, 1 ease, 2 ease-in, 3 ease-out, 4 ease-in-out, 5-14 cubic-bezier-1 to "
    "-10\n"
    "  m_nBorderWidth, m_nBorderRadius 0 to 99; m_nPadding, m_nHeaderPadding 0 to 100 (pixels)\n"
    "  m_nAnimationDuration 0 to 32000 (milliseconds)\n"
    "  m_cr...              a colour #RRGGBB, red first, or one of the colour picker's 140 names in any\n"
    "                       letter case, blanks optional (\"Dark Orange\", darkorange); get shows #RRGGBB\n"
    "  m_strSeparator       empty (meaning \",\") or one character\n"
    "  m_strMonthNames      empty (the calendar's own names) or 12 names separated by commas\n"
    "  m_strDayNames        empty or 7 names separated by commas, Sunday first\n"
    "  other m_str...       any text without control characters\n"
    "m_nID (the identity), the reserved items and the version cannot be set.\n"
    "--breakpoint N sets m_nFontSize for breakpoint N only (see `breakpoints`); without it, m_nFontSize is\n"
    "the default breakpoint's size. --password-stdin reads m_strMySqlPassword from the first line of\n"
    "standard input, which keeps it out of the process list and the shell's history.\n";

const char s_editHelp[] =
    "Opens the calendar's property sheet (its General and Style pages) in a window of its own. OK saves\n"
    "the project when the settings changed, with the font size at the breakpoint edited (--breakpoint N;\n"
    "the default breakpoint without it); Cancel, or OK without a change, leaves the file as it was.\n"
    "One line says which happened. The sheet needs a display: a desktop session, or a virtual one under\n"
    "xvfb-run (`xvfb-run orvelle-host edit site.orvelle`). A project that cannot be saved where it is (the\n"
    "file or its folder cannot be written) is refused before the sheet opens. Help on the sheet opens the\n"
    "manual OrvelleCalendar.pdf, which lies beside the module.\n";

const char s_eventsHelp[] =
    "The inline events (data source 5) as records of up to seven fields separated by \"|\":\n"
    "  name|date|start time|end date|end time|colour|link, for example\n"
    "  \"Team meeting|2024-05-12|10:30|2024-05-12|12:00|#3788D8|./minutes.html\"\n"
    "The date is YYYY-MM-DD, times HH:MM or HH:MM:SS, the colour #RRGGBB; empty fields may be left out at\n"
    "the end. A field cannot hold \"|\".\n"
    "  list            prints the events, numbered from 1\n"
    "  add RECORD      appends one event\n"
    "  remove INDEX    removes the event with that number\n"
    "  clear           removes every event\n"
    "  import FILE     appends the events of a CSV file: one event per line, fields in the record's order\n"
    "                  separated by the calendar's m_strSeparator (its first character, \",\" when empty);\n"
    "                  empty lines are skipped and there is no header line. The file is UTF-16LE when it\n"
    "                  begins with FF FE, UTF-8 when it is valid UTF-8, else Windows-1252; 8-bit text ends\n"
    "                  at its first zero byte. A bad line stops the import with its number, and nothing\n"
    "                  is added.\n";
} // namespace

std::vector<SCommand> SettingsCommands()
{
    return {
        {"get",
         "PROJECT [CALENDAR] [SETTING...] [--breakpoint N] [--show-secrets]",
         "Show a calendar's settings.",
         s_getHelp,
         {{"breakpoint", true}, {"show-secrets", false}},
         1,
         -1,
         RunGet},
        {"set",
         "PROJECT [CALENDAR] SETTING=VALUE... [--breakpoint N] [--password-stdin]",
         "Change a calendar's settings.",
         s_setHelp,
         {{"breakpoint", true}, {"password-stdin", false}},
         1,
         -1,
         RunSet},
        {"edit",
         "PROJECT [CALENDAR] [--breakpoint N]",
         "Edit a calendar in its property sheet, in a window.",
         s_editHelp,
         {{"breakpoint", true}},
         1,
         2,
         RunEdit},
        {"events",
         "PROJECT [CALENDAR] list|add RECORD|remove INDEX|clear|import FILE",
         "Show or change a calendar's inline events.",
         s_eventsHelp,
         {},
         1,
         4,
         RunEvents},
        {"fragments",
         "PROJECT [CALENDAR] [head|html|css|script] [--breakpoint N]",
         "Print what the calendar contributes to its page, exactly as the module returns it.",
         "The fragments in UTF-8 with their line ends, and $ID$ not replaced. Without a part, all four, "
         "each\n"
         "after a line \"==> PART <==\". --breakpoint N gives the style rules of that breakpoint.\n",
         {{"breakpoint", true}},
         1,
         3,
         RunFragments},
    };
}
