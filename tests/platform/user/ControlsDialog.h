// The dialog of every standard control (controls.dlg.txt), filled as a dialog of the module would fill it, for
// the controls' tests and their picture.
#pragma once

#include "platform/win/Windows.h"

// Creates it modeless, filled (the template's lists, texts, a cue banner, checks), visible; nullptr when the
// template does not load.
HWND OpenControlsDialog(HWND hOwner);

// Runs it as a dialog box and, once it waits for input, the steps; it ends with -2 after them unless they
// ended it. Returns what DialogBoxParamW returned.
INT_PTR RunControlsDialog(void (*pfnSteps)(HWND hDlg, void* pContext), void* pContext);
