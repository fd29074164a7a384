// The framework's module, resource, application and window classes of the platform layer, for code that
// would include <afxwin.h>; with the Windows API and the base classes.
#pragma once

#include "platform/afx/AfxGdi.h"
#include "platform/afx/AfxWindows.h"
#include "platform/base/Afx.h"
#include "platform/win/DllEntryPoint.h"
#include "platform/win/DynLinkLibrary.h"
#include "platform/win/ExtensionModule.h"
#include "platform/win/WinApp.h"
#include "platform/win/Windows.h"
