// The host's own top-level window while a calendar is edited: titled after the project, it is the parent of
// the module's property sheet and the application's main window (AfxGetMainWnd) for as long as it is open.
#pragma once

#include "platform/afx/Wnd.h"

#include <string>

class CHostWindow : public CWnd
{
public:
    CHostWindow() = default;
    // Closes the window and gives up the place of the main window.
    ~CHostWindow() override;

    // Creates and shows the window "Orvelle-Calendar host — <strProjectName>"; throws CHostError when the
    // window layer cannot make it.
    void Open(const std::string& strProjectName);
};
