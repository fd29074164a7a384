// The host's application object: it names the registry key and the profile under which the module keeps its
// per-user state (the URL history, the page picker's last folder), stored below $XDG_CONFIG_HOME.
#pragma once

#include "platform/win/WinApp.h"

class CHostApp : public CWinApp
{
public:
    CHostApp();
};
