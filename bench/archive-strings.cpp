// Storing and loading 100,000 event strings through CArchive and CMemFile, against copying the same
// bytes with memcpy in the same run; and the heap that loading needs beyond the loaded strings.
#include "bench/BenchSupport.h"

#include "platform/base/Afx.h"

#include <cstdio>
#include <cstring>
#include <vector>

using bench::Best;
using bench::Seconds;

int main()
{
    const int nEvents = 100000;
    CStringArray arrEvents;
    arrEvents.SetSize(nEvents);
    for (int i = 0; i < nEvents; ++i)
        arrEvents[i].Format(
            u"Event %d|2024-05-%02d|10:00|2024-05-%02d|12:00|#FF%04X|https://example.com/events/%d", i,
            i % 28 + 1, i % 28 + 1, i % 0x10000, i);

    auto store = [&](CMemFile& file)
    {
        CArchive ar(&file, CArchive::store);
        ar << 100 << CString(u"settings");
        arrEvents.Serialize(ar);
        ar.Close();
    };
    CMemFile first;
    store(first);
    std::vector<BYTE> block = first.DetachBytes();
    const std::size_t nBytes = block.size();

    std::vector<BYTE> copy(nBytes);
    std::memset(copy.data(), 1, nBytes);
    const int nRuns = 7;
    double dCopy = Best(nRuns,
                        [&]
                        {
                            std::memcpy(copy.data(), block.data(), nBytes);
                            bench::KeepMemory(copy.data());
                        });
    double dStore = Best(nRuns,
                         [&]
                         {
                             CMemFile file;
                             store(file);
                             std::free(file.Detach());
                         });

    // Each run loads into a new array; the previous run's array is freed before the clock starts, so
    // loading reuses the heap as a long-running host does (the memcpy target is warm as well).
    std::size_t nPeakAbove = 0;
    std::size_t nLoaded = 0;
    double dLoad = 1e9;
    for (int i = 0; i < nRuns; ++i)
    {
        CStringArray arrLoaded;
        auto t0 = std::chrono::steady_clock::now();
        std::size_t nBefore = bench::g_nInUse;
        bench::ResetPeak();
        {
            CMemFile file;
            file.AttachReadOnly(block.data(), block.size());
            CArchive ar(&file, CArchive::load);
            int nVersion;
            CString strName;
            ar >> nVersion >> strName;
            arrLoaded.Serialize(ar);
            ar.Close();
        }
        dLoad = std::min(dLoad, Seconds(t0));
        nLoaded = bench::g_nInUse - nBefore; // what the loaded strings and their array hold
        nPeakAbove = bench::g_nPeak - nBefore - nLoaded;
        if (arrLoaded.GetSize() != nEvents || arrLoaded[nEvents - 1] != arrEvents[nEvents - 1])
            std::abort();
    }

    auto mbps = [&](double d) { return nBytes / d / 1e6; };
    std::printf("block: %d event strings, %zu bytes\n", nEvents, nBytes);
    std::printf("memcpy: %8.3f ms  %8.0f MB/s\n", dCopy * 1e3, mbps(dCopy));
    std::printf("store:  %8.3f ms  %8.0f MB/s  ratio to memcpy %.2f (target under 5)\n", dStore * 1e3,
                mbps(dStore), dStore / dCopy);
    std::printf("load:   %8.3f ms  %8.0f MB/s  ratio to memcpy %.2f (target under 10)\n", dLoad * 1e3,
                mbps(dLoad), dLoad / dCopy);
    std::printf("load heap: loaded strings %zu bytes; peak above them %zu bytes = %.3f of the block (target "
                "under 2)\n",
                nLoaded, nPeakAbove, static_cast<double>(nPeakAbove) / nBytes);
    return 0;
}
