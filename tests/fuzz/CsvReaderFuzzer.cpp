// Writes any bytes to a file, reads it with ReadLocalCsvFile into a list that already holds one text, and
// compares the result with the events of a plain reference: the encoding chosen from the bytes (UTF-16LE
// after FF FE; otherwise the bytes up to the first zero, the mark EF BB BF dropped, as UTF-8 when they are
// well-formed UTF-8 and as Windows-1252 when not), split at every LF, every CR removed, trimmed, empty
// lines dropped.
#include "codegen/LocalEventReaders.h"
#include "platform/base/TextConversion.h"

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

std::u16string ReferenceText(std::string_view bytes)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return Utf16LeBytesToUtf16(bytes.substr(2, (bytes.size() - 2) / 2 * 2));
    bytes = bytes.substr(0, bytes.find('\0'));
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    return IsValidUtf8(bytes) ? Utf8ToUtf16(bytes) : Windows1252ToUtf16(bytes);
}

std::vector<CString> ReferenceEvents(std::string_view bytes)
{
    std::u16string text = ReferenceText(bytes);
    std::vector<CString> events;
    std::size_t nStart = 0;
    while (nStart <= text.size())
    {
        std::size_t nEnd = text.find(u'\n', nStart);
        if (nEnd == std::u16string::npos)
            nEnd = text.size();
        CString strLine(std::u16string_view(text).substr(nStart, nEnd - nStart));
        strLine.Remove(u'\r');
        strLine.Trim();
        if (!strLine.IsEmpty())
            events.push_back(strLine);
        nStart = nEnd + 1;
    }
    return events;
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
        ReferenceEvents(std::string_view(reinterpret_cast<const char*>(pData), nSize));
    if (arrEvents.GetSize() != static_cast<INT_PTR>(expected.size()) + 1 || arrEvents[0] != u"kept")
        Fail("the number of events differs from the reference, or the text already held was lost");
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        if (arrEvents[static_cast<INT_PTR>(i) + 1] != expected[i])
            Fail("an event differs from the reference");
    }
    return 0;
}
