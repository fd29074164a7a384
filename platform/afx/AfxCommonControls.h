// The framework's common-control classes, for code that would include <afxcmn.h>.
#pragma once

#include "platform/afx/ImageList.h"
#include "platform/afx/ListCtrl.h"
#include "platform/afx/SpinButtonCtrl.h"
#include "platform/afx/ToolTipCtrl.h"
#include "platform/afx/TreeCtrl.h"
#include "platform/comctl/CommCtrl.h"
