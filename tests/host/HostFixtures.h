// Shared pieces of the host's tests: a settings block with the calendar's defaults (as the module's
// constructor sets them, dated August 2023) and a small project; temporary folders and whole files come
// from tests/support.
#pragma once

#include "host/project/Project.h"
#include "host/project/SettingsBlock.h"
#include "tests/support/TestFiles.h"

#include <string>

CSettingsBlock MakeDefaultSettings();
// Two folders, four pages, two calendars, a publish table and the three breakpoints.
CProject MakeSampleProject();
