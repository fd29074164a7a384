// ReadLocalCsvFile on a generated UTF-8 file of 1,000,000 event lines (with CR LF ends, a few blank
// lines and letters beyond ASCII), against reading the same file's bytes into memory in the same run;
// and the reader's peak heap (what it allocates beyond what it had, its result included) against the size
// of the UTF-16 text it produces.
#include "bench/BenchSupport.h"

#include "codegen/LocalEventReaders.h"
#include "platform/base/File.h"

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
std::string WriteEventFile(const std::string& strPath, int nLines)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(nLines) * 80);
    char szLine[160];
    for (int i = 0; i < nLines; ++i)
    {
        // One line in 50 names its event with letters beyond ASCII, one in 1,000 is blank.
        const char* pszName = i % 50 == 0 ? "Réunion d’été" : "Team meeting";
        std::snprintf(szLine, sizeof(szLine),
                      "%s %d;2024-%02d-%02d;10:30;;12:00;#%06X;https://example.com/e/%d\r\n", pszName, i,
                      i % 12 + 1, i % 28 + 1, (i * 2654435761u) & 0xFFFFFF, i);
        text += szLine;
        if (i % 1000 == 999)
            text += "  \r\n";
    }
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (pFile == nullptr || std::fwrite(text.data(), 1, text.size(), pFile) != text.size() ||
        std::fclose(pFile) != 0)
    {
        std::perror(strPath.c_str());
        std::exit(1);
    }
    return text;
}
} // namespace

int main()
{
    const int nLines = 1000000;
    const int nRuns = 5;
    char szFolder[] = "/tmp/orvelle-bench-csv-XXXXXX";
    if (mkdtemp(szFolder) == nullptr)
    {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string strPath = std::string(szFolder) + "/events.csv";
    const std::size_t nBytes = WriteEventFile(strPath, nLines).size();
    const CString strFile = CString::FromUtf8(strPath);

    // Once as the program starts, memory coming fresh from the system for every run (a first generation
    // in a new host), and once with the heap kept warm, freed memory reused (a host that has run a while).
    // Each time the baseline reads the file's bytes into a new buffer through the same file class, from
    // the page cache.
    // With the warm heap a third figure is the floor that any reader returning this list has: the list's
    // 1,000,000 strings built from text already decoded, with no file and no decoding.
    struct CRun
    {
        double dRead, dReader, dList;
        std::size_t nPeakAbove;
    } runs[2];
    std::unique_ptr<CStringArray> pEvents;
    for (int nHeap = 0; nHeap < 2; ++nHeap)
    {
        if (nHeap == 1)
        {
            mallopt(M_TRIM_THRESHOLD, 1 << 30);
            mallopt(M_MMAP_THRESHOLD, 1 << 30);
        }
        CRun& run = runs[nHeap];
        run.dRead = bench::Best(nRuns,
                                [&]
                                {
                                    CFile file(strFile, CFile::modeRead);
                                    std::unique_ptr<BYTE[]> pBytes(new BYTE[nBytes + 1]);
                                    UINT nRead = file.Read(pBytes.get(), static_cast<UINT>(nBytes + 1));
                                    bench::KeepMemory(pBytes.get());
                                    if (nRead != nBytes)
                                        std::exit(1);
                                });
        run.dReader = bench::Best(
            nRuns, [&] { pEvents.reset(); },
            [&]
            {
                std::size_t nBefore = bench::g_nInUse;
                bench::ResetPeak();
                pEvents = std::make_unique<CStringArray>();
                if (!ReadLocalCsvFile(strFile, *pEvents))
                    std::exit(1);
                run.nPeakAbove = bench::g_nPeak - nBefore;
            });
        run.dList = 0;
        if (nHeap == 0)
            continue;
        const CStringArray decoded(*pEvents);
        run.dList = bench::Best(
            nRuns, [&] { pEvents.reset(); },
            [&]
            {
                pEvents = std::make_unique<CStringArray>();
                pEvents->SetSize(decoded.GetSize());
                for (INT_PTR i = 0; i < decoded.GetSize(); ++i)
                    (*pEvents)[i] = CString(decoded[i].GetString(), decoded[i].GetLength());
            });
    }

    std::size_t nUnits = 0;
    for (const CString& strEvent : *pEvents)
        nUnits += static_cast<std::size_t>(strEvent.GetLength());
    const double dTextBytes = static_cast<double>(nUnits) * sizeof(WCHAR);

    std::printf("local CSV reader: %d lines, %.1f MB of UTF-8, %lld events\n", nLines, nBytes / 1e6,
                static_cast<long long>(pEvents->GetSize()));
    static const char* const kHeaps[] = {"fresh memory", "warm heap"};
    for (int nHeap = 0; nHeap < 2; ++nHeap)
    {
        const CRun& run = runs[nHeap];
        std::printf("  %s:\n", kHeaps[nHeap]);
        std::printf("    read the bytes      %8.2f ms\n", run.dRead * 1e3);
        std::printf(
            "    ReadLocalCsvFile    %8.2f ms   %.2f M lines/s   %.2fx the read (target: within 4x)\n",
            run.dReader * 1e3, nLines / run.dReader / 1e6, run.dReader / run.dRead);
        if (run.dList > 0)
            std::printf("    the list alone      %8.2f ms   %.2fx the read\n", run.dList * 1e3,
                        run.dList / run.dRead);
        std::printf(
            "    peak heap           %8.1f MB   %.2fx the %.1f MB of UTF-16 text (target: under 3x)\n",
            run.nPeakAbove / 1e6, run.nPeakAbove / dTextBytes, dTextBytes / 1e6);
    }

    std::remove(strPath.c_str());
    rmdir(szFolder);
    return 0;
}
