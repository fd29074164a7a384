// Storing and loading the settings block of a calendar with 100,000 inline events through the object's
// Serialize, against copying the same number of bytes with memcpy in the same run; and the heap that
// loading needs at its peak beyond what the loaded settings hold afterwards.
#include "bench/BenchSupport.h"

#include "core/QuorvaneExtension.h"

#include "platform/base/MemFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

int main()
{
    const int nEvents = 100000;
    const int nRuns = 7;
    auto pSource = std::make_unique<CQuorvaneExtension>();
    pSource->m_arrEvents.RemoveAll();
    pSource->m_arrEvents.SetSize(nEvents);
    for (int i = 0; i < nEvents; ++i)
    {
        pSource->m_arrEvents[i].Format(u"Event %d|2024-05-%02d|10:00|2024-05-%02d|12:00|#%06X|https://example.com/e/%d", i,
                                       i % 28 + 1, i % 28 + 1, (i * 2654435761u) & 0xFFFFFF, i);
    }
    auto store = [&](CMemFile& file)
    {
        CArchive ar(&file, CArchive::store);
        pSource->Serialize(ar);
        ar.Close();
    };
    CMemFile first;
    store(first);
    const std::vector<BYTE> block = first.DetachBytes();
    const std::size_t nBytes = block.size();

    std::vector<BYTE> copy(nBytes, 1);
    double dCopy = bench::Best(nRuns,
                               [&]
                               {
                                   std::memcpy(copy.data(), block.data(), nBytes);
                                   bench::KeepMemory(copy.data());
                               });
    double dStore = bench::Best(nRuns,
                                [&]
                                {
                                    CMemFile file;
                                    store(file);
                                    bench::KeepMemory(file.GetData());
                                });

    // Each run loads into a fresh object built before the clock starts; the previous run's object is
    // freed first, so loading reuses the heap as a long-running host does.
    std::unique_ptr<CQuorvaneExtension> pLoaded;
    std::size_t nHeld = 0;
    std::size_t nPeakAbove = 0;
    double dLoad = 1e30;
    for (int i = 0; i < nRuns; ++i)
    {
        pLoaded.reset();
        pLoaded = std::make_unique<CQuorvaneExtension>();
        std::size_t nBefore = bench::g_nInUse;
        bench::ResetPeak();
        auto t0 = std::chrono::steady_clock::now();
        {
            CMemFile file;
            file.AttachReadOnly(block.data(), block.size());
            CArchive ar(&file, CArchive::load);
            pLoaded->Serialize(ar);
            ar.Close();
        }
        dLoad = std::min(dLoad, bench::Seconds(t0));
        // What the loaded settings hold beyond the fresh object's own, and the peak above that.
        nHeld = bench::g_nInUse - nBefore;
        nPeakAbove = bench::g_nPeak - nBefore - nHeld;
        if (pLoaded->m_arrEvents.GetSize() != nEvents || pLoaded->m_arrEvents[nEvents - 1] != pSource->m_arrEvents[nEvents - 1])
        {
            std::fprintf(stderr, "bench-settings-block: the loaded events differ\n");
            return 1;
        }
    }

    auto mbps = [&](double d) { return static_cast<double>(nBytes) / d / 1e6; };
    std::printf("settings block: %d events, %zu bytes\n", nEvents, nBytes);
    std::printf("memcpy: %8.3f ms  %8.0f MB/s\n", dCopy * 1e3, mbps(dCopy));
    std::printf("store:  %8.3f ms  %8.0f MB/s  ratio to memcpy %.2f (target under 5)\n", dStore * 1e3, mbps(dStore),
                dStore / dCopy);
    std::printf("load:   %8.3f ms  %8.0f MB/s  ratio to memcpy %.2f (target under 10)\n", dLoad * 1e3, mbps(dLoad),
                dLoad / dCopy);
    std::printf("load heap: the loaded settings hold %zu bytes; the peak above them %zu bytes = %.3f of the block "
                "(target under 2)\n",
                nHeld, nPeakAbove, static_cast<double>(nPeakAbove) / static_cast<double>(nBytes));
    return 0;
}
