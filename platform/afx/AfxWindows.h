// The framework's window classes, message maps, dialogs, data exchange and control classes, for code that
// would find them in <afxwin.h>.
#pragma once

#include "platform/afx/Button.h"
#include "platform/afx/ClientDC.h"
#include "platform/afx/CmdTarget.h"
#include "platform/afx/ComboBox.h"
#include "platform/afx/DataExchange.h"
#include "platform/afx/Dialog.h"
#include "platform/afx/Edit.h"
#include "platform/afx/ListBox.h"
#include "platform/afx/MessageMap.h"
#include "platform/user/UserTypes.h"
#include "platform/afx/PaintDC.h"
#include "platform/afx/PropertyPage.h"
#include "platform/afx/PropertySheet.h"
#include "platform/afx/ScrollBar.h"
#include "platform/afx/Static.h"
#include "platform/afx/TabCtrl.h"
#include "platform/afx/WindowDC.h"
#include "platform/afx/Wnd.h"
#include "platform/user/OwnerDraw.h"
