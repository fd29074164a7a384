// The project file: the format is described in docs/project-format.md. Writing is atomic (CAtomicFile);
// reading checks every value where it stands and then the checksum, and reports the first fault as
// "FILE: byte N: expected ...". A project that fails to load is never half-loaded: the caller gets either
// the whole project or the error.
#pragma once

#include "host/project/Project.h"

#include <string>
#include <string_view>

class CProjectFile
{
public:
    static constexpr std::uint32_t kFormatVersion = 1;

    static std::string Serialize(const CProject& project);
    // Throws CFormatError (offsets from the start of the bytes).
    static CProject Parse(std::string_view bytes);

    // Throws CHostError: the message names the file; for damage also the byte offset and what was expected.
    static CProject Load(const std::string& strPath);
    static void Save(const CProject& project, const std::string& strPath);
};
