// The dialog manager's view of a dialog's controls, shared by its keyboard handling. Internal to the layer.
#pragma once

#include "platform/user/UserTypes.h"

#include <vector>

namespace orvelle::user
{
// Visible (its own WS_VISIBLE, so that it holds before the dialog is shown) and not disabled.
bool IsUsableControl(HWND hWnd);
// The dialog's controls in order, containers (WS_EX_CONTROLPARENT) replaced by their controls.
std::vector<HWND> DialogControlList(HWND hDlg);
} // namespace orvelle::user
