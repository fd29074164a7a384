// The generators' speed: the document-ready script of a calendar with 100,000 inline events, and the
// style rules, each against copying the bytes of its own output (a fresh buffer of the same size,
// filled with memcpy) in the same run. Reported: output megabytes per second and the ratio of the
// generator's time to the copy's.
//
// The script is some 30 MB, and what a buffer that size costs depends on where the allocator takes it
// from: a new mapping (each page faulted in on first write, as in the host's one call per page) or
// heap memory freed by the run before. Both cases are measured, each for the generator and the copy
// alike.
#include "bench/BenchTiming.h"

#include "core/QuorvaneExtension.h"

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

const int EVENT_COUNT = 100000;

// The best of several rounds, each running f nCalls times; seconds per call.
template <class F> double BestSecondsPerCall(int nRounds, int nCalls, F f)
{
    return bench::Best(nRounds,
                       [&]
                       {
                           for (int i = 0; i < nCalls; ++i)
                               f();
                       }) /
           nCalls;
}

// Copying the text's bytes into a buffer of their own, as a baseline that pays for its memory too.
double CopySecondsPerCall(const CString& strText, int nRounds, int nCalls)
{
    const std::size_t cb = static_cast<std::size_t>(strText.GetLength()) * sizeof(WCHAR);
    return BestSecondsPerCall(nRounds, nCalls,
                              [&]
                              {
                                  std::unique_ptr<unsigned char[]> copy(new unsigned char[cb]);
                                  std::memcpy(copy.get(), strText.GetString(), cb);
                                  bench::KeepMemory(copy.get());
                              });
}

void Report(const char* pszName, const CString& strOutput, double generate, double copy)
{
    const double megabytes = static_cast<double>(strOutput.GetLength()) * sizeof(WCHAR) / 1e6;
    std::printf(
        "%-36s %9.3f MB out  %10.3f ms  %8.0f MB/s   copy %8.3f ms  %8.0f MB/s   ratio %5.2f (target <= 5)\n",
        pszName, megabytes, generate * 1e3, megabytes / generate, copy * 1e3, megabytes / copy,
        generate / copy);
}

} // namespace

int main()
{
    CQuorvaneExtension calendar;
    calendar.m_arrEvents.RemoveAll();
    for (int i = 0; i < EVENT_COUNT; ++i)
    {
        CString strRecord;
        strRecord.Format(u"Event number %d|2024-%02d-%02d|10:30:00|2024-05-12|12:30:00|#3788d8%s", i,
                         i % 12 + 1, i % 28 + 1,
                         i % 10 == 0 ? u"|https://example.org/events/page.html" : u"");
        calendar.m_arrEvents.Add(strRecord);
    }

    struct MEMORY_CASE
    {
        const char* pszName;
        int nMmapThreshold;
    };
    static const MEMORY_CASE s_cases[] = {
        {"GetDocumentReadyScript, new memory", 1 << 20},
        {"GetDocumentReadyScript, reused memory", 1 << 30},
    };
    for (const MEMORY_CASE& memory : s_cases)
    {
        mallopt(M_MMAP_THRESHOLD, memory.nMmapThreshold);
        mallopt(M_TRIM_THRESHOLD, memory.nMmapThreshold);
        CString strScript = calendar.GetDocumentReadyScript();
        const double script =
            BestSecondsPerCall(11, 1, [&] { strScript = calendar.GetDocumentReadyScript(); });
        Report(memory.pszName, strScript, script, CopySecondsPerCall(strScript, 11, 1));
    }

    CString strCss = calendar.GetCSS();
    const double css = BestSecondsPerCall(7, 20000, [&] { strCss = calendar.GetCSS(); });
    Report("GetCSS", strCss, css, CopySecondsPerCall(strCss, 7, 20000));
    return 0;
}
