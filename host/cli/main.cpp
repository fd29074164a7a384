// orvelle-host: the command line of the page designer's stand-in.
#include "host/cli/CommandLine.h"
#include "host/cli/HostApp.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A file size limit should fail the write that meets it, which the host reports, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    CHostApp app;
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, std::cout, std::cerr);
}
