// Serves a published folder with PHP's built-in web server on 127.0.0.1, so that pages whose calendars read
// their events online run their PHP code. The server runs in a session and process group of its own
// (setsid), with PHP_CLI_SERVER_WORKERS=4; Ctrl-C, SIGTERM or SIGHUP stop the whole group.
#pragma once

#include <ostream>
#include <string>

class CPreviewServer
{
public:
    // A free port on 127.0.0.1 chosen by the system.
    static int FindFreePort();

    // Blocks until a stop signal arrives (returns 0) or the server ends by itself (throws CHostError). The
    // address is printed once the server answers.
    static int Serve(const std::string& strFolder, int nPort, const std::string& strStartPath,
                     std::ostream& out);
};
