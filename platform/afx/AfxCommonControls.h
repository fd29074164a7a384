// The framework's common-control classes, for code that would include <afxcmn.h>.
#pragma once

#include "platform/afx/SpinButtonCtrl.h"
#include "platform/afx/ToolTipCtrl.h"
#include "platform/comctl/CommCtrl.h"
