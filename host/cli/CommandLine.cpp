#include "host/cli/CommandLine.h"

#include "host/HostError.h"
#include "host/HostPaths.h"
#include "host/HostText.h"
#include "host/project/ProjectFile.h"
#include "host/project/SettingsBlock.h"
#include "platform/base/Exception.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace
{
const char s_program[] = "orvelle-host";

const std::vector<SCommand>& AllCommands()
{
    static const std::vector<SCommand> s_commands = []
    {
        std::vector<SCommand> all;
        for (auto group : {ProjectCommands, SettingsCommands, PublishCommands})
            for (SCommand& cmd : group())
                all.push_back(std::move(cmd));
        return all;
    }();
    return s_commands;
}

void PrintUsage(std::ostream& out)
{
    out << "Usage: " << s_program << " [--module PATH] COMMAND [ARGUMENTS]\n\n"
        << "Keeps web-site projects with event calendars, and generates, publishes and previews their pages\n"
        << "through the calendar module OrvelleCalendar.uqvx.\n\nCommands:\n";
    for (const SCommand& cmd : AllCommands())
    {
        std::string strHead = std::string(cmd.pszName) + " " + cmd.pszUsage;
        out << "  " << strHead << "\n      " << cmd.pszSummary << "\n";
    }
    out << "\nCALENDAR is a calendar's HTML identifier (see `list`); a project with one calendar may leave "
           "it out.\n"
        << "Global options:\n"
        << "  --module PATH   the module to load (default: beside the program, else ../lib/orvelle/)\n"
        << "  --help          this text; `" << s_program << " COMMAND --help` tells about one command\n"
        << "  --version       the program's version\n";
}

void PrintCommandHelp(const SCommand& cmd, std::ostream& out)
{
    out << "Usage: " << s_program << " " << cmd.pszName << " " << cmd.pszUsage << "\n\n"
        << cmd.pszSummary << "\n\n"
        << cmd.pszHelp;
}

// Parses the command's own arguments. "--" ends the options.
SCommandArgs ParseArgs(const SCommand& cmd, const std::vector<std::string>& args, std::size_t nFirst)
{
    SCommandArgs parsed;
    bool bOptions = true;
    for (std::size_t i = nFirst; i < args.size(); ++i)
    {
        const std::string& strArg = args[i];
        if (bOptions && strArg == "--")
        {
            bOptions = false;
            continue;
        }
        if (!bOptions || strArg.size() < 3 || strArg.compare(0, 2, "--") != 0)
        {
            parsed.positional.push_back(strArg);
            continue;
        }
        std::string strName = strArg.substr(2);
        std::string strValue;
        bool bInline = false;
        if (std::size_t nEq = strName.find('='); nEq != std::string::npos)
        {
            strValue = strName.substr(nEq + 1);
            strName = strName.substr(0, nEq);
            bInline = true;
        }
        auto it = std::find_if(cmd.options.begin(), cmd.options.end(),
                               [&](const SCommandOption& opt) { return strName == opt.pszName; });
        if (it == cmd.options.end())
            throw CHostError(std::string(cmd.pszName) + ": unknown option --" + strName + "; see `" +
                             s_program + " " + cmd.pszName + " --help`");
        if (it->bTakesValue && !bInline)
        {
            if (i + 1 >= args.size())
                throw CHostError(std::string(cmd.pszName) + ": the option --" + strName + " needs a value");
            strValue = args[++i];
        }
        else if (!it->bTakesValue && bInline)
        {
            throw CHostError(std::string(cmd.pszName) + ": the option --" + strName + " takes no value");
        }
        parsed.options[strName] = strValue;
    }
    int nCount = static_cast<int>(parsed.positional.size());
    if (nCount < cmd.nMinArgs || (cmd.nMaxArgs >= 0 && nCount > cmd.nMaxArgs))
        throw CHostError(std::string(cmd.pszName) + ": " + (nCount < cmd.nMinArgs ? "too few" : "too many") +
                         " arguments; usage: " + s_program + " " + cmd.pszName + " " + cmd.pszUsage);
    return parsed;
}

// The global options before the command: --module is taken into the context, --help and --version are
// answered at once (their exit code is returned). i moves to the command's first word.
std::optional<int> ReadGlobalOptions(const std::vector<std::string>& args, CCommandContext& ctx,
                                     std::size_t& i)
{
    while (i < args.size() && args[i].compare(0, 2, "--") == 0)
    {
        const std::string& strArg = args[i];
        if (strArg == "--help")
        {
            PrintUsage(ctx.m_out);
            return 0;
        }
        if (strArg == "--version")
        {
            ctx.m_out << s_program << " 1.0.0\n";
            return 0;
        }
        if (strArg == "--module" && i + 1 < args.size())
        {
            ctx.m_strModulePath = args[i + 1];
            i += 2;
        }
        else if (strArg.compare(0, 9, "--module=") == 0)
        {
            ctx.m_strModulePath = strArg.substr(9);
            ++i;
        }
        else
        {
            throw CHostError("unknown option " + strArg + "; see `" + s_program + " --help`");
        }
    }
    return std::nullopt;
}

// The command that args[i] (and args[i + 1], for a command of two words) names, longest match first:
// "page add" before "page". nWords is how many words it took.
const SCommand& FindCommand(const std::vector<std::string>& args, std::size_t i, std::size_t& nWords)
{
    const SCommand* pCommand = nullptr;
    nWords = 0;
    for (const SCommand& cmd : AllCommands())
    {
        std::string strName = cmd.pszName;
        std::size_t nSpace = strName.find(' ');
        if (nSpace == std::string::npos)
        {
            if (args[i] == strName && nWords < 1)
            {
                pCommand = &cmd;
                nWords = 1;
            }
        }
        else if (args[i] == strName.substr(0, nSpace) && i + 1 < args.size() &&
                 args[i + 1] == strName.substr(nSpace + 1))
        {
            pCommand = &cmd;
            nWords = 2;
        }
    }
    if (pCommand != nullptr)
        return *pCommand;
    std::string strKnown;
    for (const SCommand& cmd : AllCommands())
        if (std::string(cmd.pszName).rfind(args[i] + " ", 0) == 0)
            strKnown += (strKnown.empty() ? "" : ", ") + std::string(cmd.pszName);
    if (!strKnown.empty())
        throw CHostError("\"" + args[i] + "\" needs one of: " + strKnown);
    throw CHostError("unknown command \"" + args[i] + "\"; see `" + s_program + " --help`");
}

// Whether --help or -h stands among the command's arguments, before any "--".
bool AsksForHelp(const std::vector<std::string>& args, std::size_t nFirst)
{
    for (std::size_t k = nFirst; k < args.size() && args[k] != "--"; ++k)
        if (args[k] == "--help" || args[k] == "-h")
            return true;
    return false;
}

// The global options, then the command named, its help or the command itself.
int Dispatch(const std::vector<std::string>& args, CCommandContext& ctx)
{
    std::size_t i = 0;
    if (std::optional<int> nExit = ReadGlobalOptions(args, ctx, i))
        return *nExit;
    if (i >= args.size())
    {
        PrintUsage(ctx.m_err);
        return 2;
    }
    std::size_t nWords = 0;
    const SCommand& cmd = FindCommand(args, i, nWords);
    ctx.m_nErrorExit = cmd.nErrorExit;
    if (AsksForHelp(args, i + nWords))
    {
        PrintCommandHelp(cmd, ctx.m_out);
        return 0;
    }
    return cmd.pfnRun(ctx, ParseArgs(cmd, args, i + nWords));
}

// Runs the command line and turns every error into one line "orvelle-host: ..." on err and the exit code of
// errors (1, unless the command has its own).
template <class FRun> int RunReportingErrors(CCommandContext& ctx, FRun run)
{
    std::ostream& out = ctx.m_out;
    std::ostream& err = ctx.m_err;
    try
    {
        return run();
    }
    catch (const CHostError& e)
    {
        out.flush();
        err << s_program << ": " << e.what() << "\n";
    }
    catch (CException* e)
    {
        out.flush();
        err << s_program << ": " << TakeFrameworkErrorText(e) << "\n";
    }
    catch (const std::bad_alloc&)
    {
        err << s_program << ": out of memory\n";
    }
    catch (const std::exception& e)
    {
        out.flush();
        err << s_program << ": " << e.what() << "\n";
    }
    return ctx.m_nErrorExit;
}
} // namespace

const CExtensionModule& CCommandContext::Module()
{
    if (!m_module.IsLoaded())
        m_module.Load(m_strModulePath.empty() ? CExtensionModule::FindDefaultPath() : m_strModulePath);
    return m_module;
}

CProject LoadProject(const std::string& strPath)
{
    return CProjectFile::Load(strPath);
}

void SaveProject(const CProject& project, const std::string& strPath)
{
    CProjectFile::Save(project, strPath);
}

std::string ProjectFolderOf(const std::string& strProjectPath)
{
    return FolderOf(MakeAbsolutePath(strProjectPath));
}

int ResolveCalendar(const CProject& project, const SCommandArgs& args, std::size_t& nAt)
{
    if (nAt < args.positional.size())
    {
        int nCalendar = project.FindCalendar(args.positional[nAt]);
        if (nCalendar >= 0)
        {
            ++nAt;
            return nCalendar;
        }
    }
    if (project.m_calendars.size() == 1)
        return 0;
    if (project.m_calendars.empty())
        throw CHostError(
            "the project has no calendar; add one with `orvelle-host calendar add PROJECT PAGE`");
    std::string strNames;
    for (const SProjectCalendar& cal : project.m_calendars)
        strNames += (strNames.empty() ? "" : ", ") + cal.strHtmlId;
    // A word that is not a setting, an action or a part must have been meant as a calendar.
    static const char* const s_words[] = {"list", "add",  "remove", "clear", "import",
                                          "head", "html", "css",    "script"};
    if (nAt < args.positional.size() && args.positional[nAt].find('=') == std::string::npos &&
        CSettingsBlock::FindItem(args.positional[nAt]) == nullptr &&
        std::find(std::begin(s_words), std::end(s_words), args.positional[nAt]) == std::end(s_words))
        throw CHostError("the project has no calendar \"" + args.positional[nAt] + "\"; its calendars are " +
                         strNames);
    throw CHostError("the project has several calendars (" + strNames + "); name one");
}

int ParseBreakpointOption(const CProject& project, const std::string& strValue)
{
    int nIndex = 0;
    if (!ParseWholeNumber(strValue, INT_MIN, INT_MAX, nIndex))
        throw CHostError("--breakpoint: \"" + strValue + "\" is not a breakpoint index");
    if (project.FindBreakpoint(nIndex) == nullptr)
    {
        std::string strList;
        for (const SBreakpoint& bp : project.m_breakpoints)
            strList += (strList.empty() ? "" : ", ") + std::to_string(bp.nIndex);
        throw CHostError("--breakpoint: the project has no breakpoint " + strValue +
                         "; its breakpoints are " + strList);
    }
    return nIndex;
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    CCommandContext ctx(out, err);
    ctx.m_bProgress = &err == &std::cerr && isatty(STDERR_FILENO);
    return RunReportingErrors(ctx, [&] { return Dispatch(args, ctx); });
}
