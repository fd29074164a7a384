// Shared pieces of the host's tests: a settings block with the calendar's defaults (as the module's
// constructor sets them, dated August 2023), a small project, and a temporary folder.
#pragma once

#include "host/Project.h"
#include "host/SettingsBlock.h"

#include <string>

CSettingsBlock MakeDefaultSettings();
// Two folders, four pages, two calendars, a publish table and the three breakpoints.
CProject MakeSampleProject();

class CTempFolder
{
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::string Path(const std::string& strName = std::string()) const;

private:
    std::string m_strPath;
};

std::string ReadFileBytes(const std::string& strPath);
void WriteFileBytes(const std::string& strPath, const std::string& bytes);
