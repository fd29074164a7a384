// Writes any bytes to a file, reads it with ReadLocalCsvFile into a list that already holds one text, and
// compares the result with the plain reading: the whole text as the file decoder gives it (which the
// host's import reads too), split into event lines.
#include "codegen/LocalEventReaders.h"
#include "platform/base/TextFileDecoding.h"
#include "tests/support/TextFileCases.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace
{
[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "fuzz-csv-reader: %s\n", pszWhat);
    std::abort();
}

const std::string& FilePath()
{
    static const std::string s_strPath = []
    {
        char szFolder[] = "/tmp/orvelle-fuzz-csv-XXXXXX";
        if (mkdtemp(szFolder) == nullptr)
            Fail("no temporary folder");
        return std::string(szFolder) + "/events.csv";
    }();
    return s_strPath;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    std::FILE* pFile = std::fopen(FilePath().c_str(), "wb");
    if (pFile == nullptr || std::fwrite(pData, 1, nSize, pFile) != nSize || std::fclose(pFile) != 0)
        Fail("cannot write the input file");
    CStringArray arrEvents;
    arrEvents.Add(u"kept");
    if (!ReadLocalCsvFile(CString::FromUtf8(FilePath()), arrEvents))
        Fail("ReadLocalCsvFile returned FALSE on a readable file");
    std::vector<CString> expected =
        EventLinesOf(DecodeTextFile(std::string_view(reinterpret_cast<const char*>(pData), nSize)));
    if (arrEvents.GetSize() != static_cast<INT_PTR>(expected.size()) + 1 || arrEvents[0] != u"kept")
        Fail("the number of events differs from the reference, or the text already held was lost");
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        if (arrEvents[static_cast<INT_PTR>(i) + 1] != expected[i])
            Fail("an event differs from the reference");
    }
    return 0;
}
