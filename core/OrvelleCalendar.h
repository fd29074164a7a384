// The module as a whole: its entry point keeps the extension-module record, and this accessor hands out the
// module's own instance handle, for finding its resources and its file name from inside the module.
#pragma once

#include "platform/win/WinTypes.h"

// The module's instance handle, or null before the module is initialised and after it is terminated.
HINSTANCE GetModuleInstance();
