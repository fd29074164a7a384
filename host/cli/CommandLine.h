// The command line of orvelle-host: global options, the commands with their options and help texts, and the
// context the commands share (the module, loaded on first use; the output streams).
#pragma once

#include "host/module/ExtensionModule.h"
#include "host/project/Project.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The arguments of one command: positional ones in order, options by name (without the dashes).
struct SCommandArgs
{
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;

    bool Has(const std::string& strName) const { return options.count(strName) != 0; }
    std::string Get(const std::string& strName, const std::string& strDefault = std::string()) const
    {
        auto it = options.find(strName);
        return it == options.end() ? strDefault : it->second;
    }
};

class CCommandContext
{
public:
    CCommandContext(std::ostream& out, std::ostream& err) : m_out(out), m_err(err) {}

    // Loads the module on first use, from --module or the default place.
    const CExtensionModule& Module();

    std::ostream& m_out;
    std::ostream& m_err;
    std::string m_strModulePath;
    bool m_bProgress = false; // standard error is a terminal
    int m_nErrorExit = 1;     // the exit code of an error, once the command is known: its nErrorExit

private:
    CExtensionModule m_module;
};

typedef int (*PFN_COMMAND)(CCommandContext& ctx, const SCommandArgs& args);

struct SCommandOption
{
    const char* pszName;
    bool bTakesValue;
};

struct SCommand
{
    const char* pszName;  // "page add"
    const char* pszUsage; // the arguments after the name
    const char* pszSummary;
    const char* pszHelp;
    std::vector<SCommandOption> options;
    int nMinArgs;
    int nMaxArgs; // -1: any number
    PFN_COMMAND pfnRun;
    // The exit code when the command fails with an error, for a command whose findings exit with 1.
    int nErrorExit = 1;
};

// Runs one command line; returns the exit code. Errors go to err as "orvelle-host: ...".
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Shared by the commands.
CProject LoadProject(const std::string& strPath);
void SaveProject(const CProject& project, const std::string& strPath);
// The folder of the project file, absolute.
std::string ProjectFolderOf(const std::string& strProjectPath);
// Picks the calendar: args.positional[nAt] when it names one (it is then consumed: nAt moves on), else the
// project's only calendar. Throws CHostError when neither applies.
int ResolveCalendar(const CProject& project, const SCommandArgs& args, std::size_t& nAt);
// Parses a breakpoint option value and checks that the project has it.
int ParseBreakpointOption(const CProject& project, const std::string& strValue);

// The command tables of each group of commands.
std::vector<SCommand> ProjectCommands();
std::vector<SCommand> SettingsCommands();
std::vector<SCommand> PublishCommands();
