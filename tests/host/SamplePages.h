// The pages of the tests' sample site: two at the top, one in a folder and one in its sub-folder.
#pragma once

#include "host/project/Project.h"

inline void AddSamplePages(CProject& project, const char* pszSecondPage = "About us")
{
    project.AddPage("index", "", "index.html");
    project.AddPage(pszSecondPage, "", "");
    project.AddPage("June", "events/2024", "");
    project.AddPage("Fair", "events", "");
}
