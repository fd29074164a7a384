// Reads any bytes as a project file. Reading either gives a whole project or a format error naming an
// offset inside the bytes (never past their end); a project that was read writes back bytes that read to
// the same project. (The event-file decoder has its own target, the CSV reader's.)
#include "host/HostError.h"
#include "host/project/ProjectFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace
{
[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "fuzz-project-file: %s\n", pszWhat);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pData), nSize);

    CProject project;
    try
    {
        project = CProjectFile::Parse(bytes);
    }
    catch (const CFormatError& e)
    {
        if (e.m_nOffset > nSize)
            Fail("a format error names an offset past the end of the file");
        if (e.m_strExpected.empty())
            Fail("a format error does not say what was expected");
        return 0;
    }

    const std::string strWritten = CProjectFile::Serialize(project);
    CProject reread;
    try
    {
        reread = CProjectFile::Parse(strWritten);
    }
    catch (const CFormatError&)
    {
        Fail("a project that was read writes bytes that do not read back");
    }
    if (CProjectFile::Serialize(reread) != strWritten)
        Fail("a project written and read again writes different bytes");
    return 0;
}
