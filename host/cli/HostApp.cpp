#include "host/cli/HostApp.h"

CHostApp::CHostApp() : CWinApp(u"orvelle-host")
{
    SetRegistryKey(u"Orvelle");
    SetProfileName(u"orvelle-host");
}
