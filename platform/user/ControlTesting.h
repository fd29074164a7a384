// For tests of the controls: what assistive technology reads for a window (its widget's accessible role,
// name, value and state), without Qt at the interface.
#pragma once

#include "platform/user/UserTypes.h"

struct ORVELLE_ACCESSIBLE_INFO
{
    char szRole[32];    // the accessibility role's name: "PushButton", "CheckBox", "EditableText", ...
    WCHAR szName[256];  // the accessible name (a control is named after the label that names it)
    WCHAR szValue[256]; // the accessible value (an edit's text, a combo box's choice)
    WCHAR szLabel[256]; // the name of the label that labels it (the "labelled by" relation)
    BOOL bChecked;
    BOOL bFocused;
};

// FALSE when the window has no widget or the widget no accessible interface.
ORVELLE_EXPORT BOOL OrvelleTestGetAccessibleInfo(HWND hWnd, ORVELLE_ACCESSIBLE_INFO* pInfo);

// Names hControl after the label hLabel for assistive technology, as the dialog manager does for the
// controls of a template.
ORVELLE_EXPORT void OrvelleTestSetLabelFor(HWND hLabel, HWND hControl);
