// The Windows API of the platform layer, for code that would include <windows.h>.
#pragma once

#include "platform/gdi/FontEnum.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/win/FileSystem.h"
#include "platform/win/LocalTime.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Module.h"
#include "platform/win/Registry.h"
#include "platform/win/Resource.h"
#include "platform/win/Shell.h"
#include "platform/win/Version.h"
#include "platform/win/WinError.h"
#include "platform/win/WinString.h"
#include "platform/win/WinTypes.h"

#include "platform/comdlg/CommDlg.h"
#include "platform/user/User.h"
#include "platform/comctl/CommCtrl.h"
#include "platform/comctl/Icon.h"
#include "platform/comctl/TabControl.h"
