// The framework's common dialogs, for code that would find them in <afxdlgs.h>.
#pragma once

#include "platform/afx/ColorDialog.h"
#include "platform/afx/CommonDialog.h"
#include "platform/afx/FileDialog.h"
