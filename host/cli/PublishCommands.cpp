// Commands that generate, and what a page will look like: publish, preview, check, draw, info.
#include "host/HostError.h"
#include "host/HostPaths.h"
#include "host/HostText.h"
#include "host/cli/CommandLine.h"
#include "host/module/CalendarObject.h"
#include "host/project/ContrastCheck.h"
#include "host/publish/DesignView.h"
#include "host/publish/PngWriter.h"
#include "host/publish/PreviewServer.h"
#include "host/publish/Publisher.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Version.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <vector>

namespace
{
std::string CountedPairs(int n)
{
    return std::to_string(n) + (n == 1 ? " colour pair" : " colour pairs");
}

// One line per calendar whose colours are hard to read, pointing to `check`.
void WarnOfLowContrast(CCommandContext& ctx, const CProject& project, const std::string& strProjectPath)
{
    for (const SProjectCalendar& cal : project.m_calendars)
    {
        const int nBelow = CheckCalendarContrast(project, cal).CountBelowAA();
        if (nBelow > 0)
            ctx.m_err << "orvelle-host: warning: " << CountedPairs(nBelow) << " of " << cal.strHtmlId
                      << (nBelow == 1 ? " is" : " are")
                      << " below WCAG 2.1 AA contrast; see orvelle-host check " << strProjectPath << "\n";
    }
}

// Publishes with a progress line on a terminal, and tells the warnings.
SPublishResult PublishProject(CCommandContext& ctx, const CProject& project,
                              const std::string& strProjectPath, const std::string& strOut,
                              std::function<void()> pfnCheckStop = nullptr)
{
    CPublisher publisher(ctx.Module(), project, ProjectFolderOf(strProjectPath));
    publisher.m_pfnCheckStop = std::move(pfnCheckStop);
    if (ctx.m_bProgress)
        publisher.m_pfnProgress = [&ctx](int nPage, int nPages, const std::string& strPath) {
            ctx.m_err << "\r\033[Kpublishing page " << nPage << " of " << nPages << ": " << strPath
                      << std::flush;
        };
    auto endProgress = [&ctx]
    {
        if (ctx.m_bProgress)
            ctx.m_err << "\r\033[K" << std::flush;
    };
    SPublishResult result;
    try
    {
        result = publisher.Publish(strOut);
    }
    catch (...)
    {
        endProgress();
        throw;
    }
    endProgress();
    for (const std::string& strWarning : result.arrWarnings)
        ctx.m_err << "orvelle-host: warning: " << strWarning << "\n";
    WarnOfLowContrast(ctx, project, strProjectPath);
    return result;
}

int RunPublish(CCommandContext& ctx, const SCommandArgs& args)
{
    if (!args.Has("out"))
        throw CHostError("publish: name the output folder with --out DIR");
    CProject project = LoadProject(args.positional[0]);
    SPublishResult result = PublishProject(ctx, project, args.positional[0], args.Get("out"));
    std::string strOut = MakeAbsolutePath(args.Get("out"));
    ctx.m_out << "Published " << result.nPages << (result.nPages == 1 ? " page" : " pages") << " with "
              << result.nCalendars << (result.nCalendars == 1 ? " calendar" : " calendars") << " into "
              << strOut << ":\n";
    for (const std::string& strPage : result.arrPages)
        ctx.m_out << "  " << JoinPath(strOut, strPage) << "\n";
    return 0;
}

// "breakpoint 0 (default)", "breakpoints 0 (default), 1 (max-width 768px) and 2 (max-width 480px)".
std::string BreakpointsText(const std::vector<SBreakpoint>& breakpoints)
{
    std::string str = breakpoints.size() == 1 ? "breakpoint " : "breakpoints ";
    for (std::size_t i = 0; i < breakpoints.size(); ++i)
    {
        const SBreakpoint& bp = breakpoints[i];
        if (i > 0)
            str += i + 1 == breakpoints.size() ? " and " : ", ";
        str += std::to_string(bp.nIndex) + (bp.nMaxWidth == 0
                                                ? std::string(" (default)")
                                                : " (max-width " + std::to_string(bp.nMaxWidth) + "px)");
    }
    return str;
}

int RunCheck(CCommandContext& ctx, const SCommandArgs& args)
{
    const CProject project = LoadProject(args.positional[0]);
    std::vector<const SProjectCalendar*> calendars;
    if (args.positional.size() > 1)
    {
        const int nCalendar = project.FindCalendar(args.positional[1]);
        if (nCalendar < 0)
            throw CHostError("check: the project has no calendar \"" + args.positional[1] + "\"");
        calendars.push_back(&project.m_calendars[nCalendar]);
    }
    else
    {
        for (const SProjectCalendar& cal : project.m_calendars)
            calendars.push_back(&cal);
    }
    std::ostream& out = ctx.m_out;
    int nBelow = 0, nCalendarsBelow = 0;
    for (const SProjectCalendar* pCal : calendars)
    {
        const SCalendarContrast contrast = CheckCalendarContrast(project, *pCal);
        for (const SContrastGroup& group : contrast.groups)
        {
            out << pCal->strHtmlId << " on " << project.m_pages[pCal->nPage].strName << ", "
                << BreakpointsText(group.breakpoints) << ":"
                << (group.below.empty() ? " every pair meets WCAG 2.1 AA\n" : "\n");
            for (const SContrastPair& pair : group.below)
                out << "  " << pair.Describe() << "\n";
        }
        if (contrast.nUncheckedEvents > 0)
            out << "  " << contrast.nUncheckedEvents
                << (contrast.nUncheckedEvents == 1 ? " inline event has a colour"
                                                   : " inline events have colours")
                << " other than #RRGGBB, not checked\n";
        const int nCalendarBelow = contrast.CountBelowAA();
        nBelow += nCalendarBelow;
        nCalendarsBelow += nCalendarBelow > 0;
    }
    const std::size_t nCalendars = calendars.size();
    const std::string strCalendars =
        std::to_string(nCalendars) + (nCalendars == 1 ? " calendar" : " calendars");
    if (nBelow == 0)
        out << "Every colour pair of the " << strCalendars << " meets WCAG 2.1 AA contrast.\n";
    else
        out << CountedPairs(nBelow) << " below WCAG 2.1 AA contrast in " << nCalendarsBelow << " of "
            << strCalendars << ".\n";
    return nBelow == 0 ? 0 : 1;
}

const char s_checkHelp[] =
    "Lists, calendar by calendar, the text and background colours of the published page whose contrast is\n"
    "below WCAG 2.1 AA: 4.5:1 for normal text, 3:1 for large text (18 points, or 14 points bold, with\n"
    "1 pixel = 3/4 point). Sizes are those the page gives: the font-size settings in pixels as the style\n"
    "rules write them, m_nFontSize as each breakpoint has it; breakpoints with the same findings share a\n"
    "heading. Each line names the part of the calendar, the setting and colour of the text and of what it\n"
    "stands on, the ratio (two decimals, cut, not rounded), what it needs and the text's size. Measured:\n"
    "the month and year, the month buttons, the day names, the day numbers (the calendar's text, today,\n"
    "the neighbouring months' days and the days with events, in their events' colours), the same under\n"
    "the pointer (m_crHoverBackground at half opacity over m_crBackground), and the event badges'\n"
    "m_crEventText on each colour of the inline events (on the default badge colour #3788D8 for events\n"
    "without one, and for every other data source, whose events come with the page).\n"
    "With CALENDAR, that calendar only.\n"
    "Exit status: 0 when every pair meets AA, 1 when some pair is below it, 2 when the check could not\n"
    "run (a message on standard error). `publish` warns with one line per calendar below AA.\n";

volatile std::sig_atomic_t s_nStopSignal = 0;

void NoteStopSignal(int nSignal)
{
    s_nStopSignal = nSignal;
}

// While the preview publishes, a stop signal ends the publishing (and the temporary folder is removed)
// instead of the program; the server then waits for the signals itself.
class CStopSignals
{
public:
    CStopSignals()
    {
        struct sigaction action
        {
        };
        action.sa_handler = NoteStopSignal;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < 3; ++i)
            sigaction(s_signals[i], &action, &m_old[i]);
    }
    ~CStopSignals()
    {
        for (int i = 0; i < 3; ++i)
            sigaction(s_signals[i], &m_old[i], nullptr);
    }
    static void Check()
    {
        if (s_nStopSignal != 0)
            throw CHostError("the preview was stopped before the server started");
    }

private:
    static constexpr int s_signals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_old[3];
};

int RunPreview(CCommandContext& ctx, const SCommandArgs& args)
{
    s_nStopSignal = 0;
    CStopSignals stopSignals;
    CProject project = LoadProject(args.positional[0]);
    int nPort = 0;
    if (args.Has("port"))
    {
        if (!ParseWholeNumber(args.Get("port"), 1, 65535, nPort))
            throw CHostError("--port: \"" + args.Get("port") + "\" is not a port number from 1 to 65535");
    }
    else
    {
        nPort = CPreviewServer::FindFreePort();
    }
    std::string strTemplate = (std::filesystem::temp_directory_path() / "orvelle-preview-XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr)
        throw CHostError("cannot create a temporary folder for the preview: " +
                         std::string(std::strerror(errno)));
    struct SRemove
    {
        std::string strPath;
        ~SRemove()
        {
            std::error_code ec;
            std::filesystem::remove_all(strPath, ec);
        }
    } remove{strTemplate};
    SPublishResult result =
        PublishProject(ctx, project, args.positional[0], strTemplate, CStopSignals::Check);
    CStopSignals::Check();
    std::string strStart = result.arrPages.empty() ? std::string() : result.arrPages.front();
    return CPreviewServer::Serve(strTemplate, nPort, strStart, ctx.m_out);
}

// "WxH", each a whole number from 1 to kMaxPictureSide.
void ParsePictureSize(const std::string& strSize, int& nWidth, int& nHeight)
{
    constexpr int kMaxPictureSide = 16384;
    const std::size_t nX = strSize.find('x');
    if (nX == std::string::npos || !ParseWholeNumber(strSize.substr(0, nX), 1, kMaxPictureSide, nWidth) ||
        !ParseWholeNumber(strSize.substr(nX + 1), 1, kMaxPictureSide, nHeight))
        throw CHostError("--size: \"" + strSize + "\" is not WIDTHxHEIGHT with both from 1 to " +
                         std::to_string(kMaxPictureSide) + " pixels");
}

int RunDraw(CCommandContext& ctx, const SCommandArgs& args)
{
    if (!args.Has("out"))
        throw CHostError("draw: name the picture file with --out FILE.png");
    CProject project = LoadProject(args.positional[0]);
    std::size_t nAt = 1;
    const int nCalendar = ResolveCalendar(project, args, nAt);
    const SProjectCalendar& calendar = project.m_calendars[nCalendar];
    int nWidth = calendar.rc[2] - calendar.rc[0];
    int nHeight = calendar.rc[3] - calendar.rc[1];
    if (args.Has("size"))
        ParsePictureSize(args.Get("size"), nWidth, nHeight);
    else if (nWidth < 1 || nHeight < 1)
        throw CHostError("draw: the calendar's rectangle is empty; give the picture's size with --size WxH");
    CCalendarObject object(ctx.Module(), calendar, calendar.strBlock);
    HBITMAP hBitmap = PaintDesignView(object, nWidth, nHeight);
    try
    {
        WriteBitmapPng(hBitmap, args.Get("out"), "design view");
    }
    catch (...)
    {
        DeleteObject(hBitmap);
        throw;
    }
    DeleteObject(hBitmap);
    ctx.m_out << "Drew " << calendar.strHtmlId << " at " << nWidth << " x " << nHeight << " pixels into "
              << args.Get("out") << "\n";
    return 0;
}

std::string VersionText(const std::vector<BYTE>& block, const char16_t* pszKey)
{
    LPVOID p = nullptr;
    UINT nLength = 0;
    if (!VerQueryValueW(block.data(), pszKey, &p, &nLength) || p == nullptr)
        return "(none)";
    return CString(static_cast<LPCWSTR>(p)).ToUtf8();
}

int RunInfo(CCommandContext& ctx, const SCommandArgs& args)
{
    const CExtensionModule& module = ctx.Module();
    std::ostream& out = ctx.m_out;
    out << "Module: " << module.GetPath() << "\n"
        << "Toolbar text: " << module.GetToolbarText() << "\n"
        << "Description: " << module.GetDescription() << "\n"
        << "Interface version: " << kQuorvaneInterfaceVersion << "\n";
    CString strPath = CString::FromUtf8(module.GetPath());
    DWORD dwHandle = 0;
    DWORD dwSize = GetFileVersionInfoSizeW(strPath, &dwHandle);
    std::vector<BYTE> block(dwSize);
    if (dwSize != 0 && GetFileVersionInfoW(strPath, 0, dwSize, block.data()))
    {
        VS_FIXEDFILEINFO* pInfo = nullptr;
        UINT nLength = 0;
        if (VerQueryValueW(block.data(), u"\\", reinterpret_cast<LPVOID*>(&pInfo), &nLength) &&
            pInfo != nullptr)
            out << "File version: " << HIWORD(pInfo->dwFileVersionMS) << "." << LOWORD(pInfo->dwFileVersionMS)
                << "." << HIWORD(pInfo->dwFileVersionLS) << "." << LOWORD(pInfo->dwFileVersionLS) << "\n"
                << "Product version: " << HIWORD(pInfo->dwProductVersionMS) << "."
                << LOWORD(pInfo->dwProductVersionMS) << "." << HIWORD(pInfo->dwProductVersionLS) << "."
                << LOWORD(pInfo->dwProductVersionLS) << "\n";
        out << "Product name: " << VersionText(block, u"\\StringFileInfo\\040904b0\\ProductName") << "\n"
            << "File description: " << VersionText(block, u"\\StringFileInfo\\040904b0\\FileDescription")
            << "\n"
            << "Internal name: " << VersionText(block, u"\\StringFileInfo\\040904b0\\InternalName") << "\n";
    }
    else
    {
        out << "File version: (the module carries no version information)\n";
    }
    if (args.Has("bitmap"))
    {
        HBITMAP hBitmap = module.GetToolbarBitmap();
        try
        {
            WriteBitmapPng(hBitmap, args.Get("bitmap"), "toolbar bitmap");
        }
        catch (...)
        {
            if (hBitmap != nullptr)
                DeleteObject(hBitmap);
            throw;
        }
        DeleteObject(hBitmap);
        out << "Toolbar bitmap: written to " << args.Get("bitmap") << "\n";
    }
    return 0;
}
} // namespace

std::vector<SCommand> PublishCommands()
{
    return {
        {"publish",
         "PROJECT --out DIR",
         "Generate every page of the project into a folder.",
         "Each page is written as PAGE.html, or as PAGE.php when a calendar on it reads its events online\n"
         "(PHP code then runs on the web server). Beside each page: jquery-1.12.4.min.js, the calendar's\n"
         "script and stylesheet, and the local CSV file of a calendar that reads one (publish-table can "
         "move\n"
         "them into sub-folders). Existing files of the same names are replaced; nothing else is removed.\n"
         "Progress is shown when standard error is a terminal.\n",
         {{"out", true}},
         1,
         1,
         RunPublish},
        {"preview",
         "PROJECT [--port N]",
         "Publish into a temporary folder and serve it on 127.0.0.1.",
         "The pages are served by PHP's built-in server (php -S), so pages with online event sources run as\n"
         "they would on a web server. The port is a free one unless --port names it. Ctrl-C stops the "
         "server\n"
         "and removes the temporary folder.\n",
         {{"port", true}},
         1,
         1,
         RunPreview},
        {"check",
         "PROJECT [CALENDAR]",
         "List the calendars' colour pairs whose contrast is below WCAG 2.1 AA.",
         s_checkHelp,
         {},
         1,
         2,
         RunCheck,
         2},
        {"draw",
         "PROJECT [CALENDAR] [--size WxH] --out FILE.png",
         "Paint a calendar's design-view placeholder into a PNG picture.",
         "The picture shows the host's design view: a white page with a grey dot every 8 pixels, over which\n"
         "the module paints the calendar's placeholder (a frame in its border colour and its name in its\n"
         "text colour) into the whole picture. The size is the calendar's rectangle unless --size gives\n"
         "one. No display is needed.\n",
         {{"size", true}, {"out", true}},
         1,
         2,
         RunDraw},
        {"info",
         "[--bitmap FILE.png]",
         "Show the module's toolbar text, description and version.",
         "--bitmap writes the module's toolbar bitmap as a PNG file.\n",
         {{"bitmap", true}},
         0,
         0,
         RunInfo},
    };
}
