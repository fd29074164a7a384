// Timing shared by the benchmark programs: the best of several runs, and keeping the compiler from
// dropping work whose result is not used. It touches nothing else, so a program that measures only
// time includes this alone; BenchSupport.h adds heap accounting to it.
#pragma once

#include <algorithm>
#include <chrono>

namespace bench
{
inline double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The shortest of nRuns runs of f, in seconds; prepare runs before each, outside the clock.
template <class Prepare, class F> double Best(int nRuns, Prepare prepare, F f)
{
    double dBest = 1e30;
    for (int i = 0; i < nRuns; ++i)
    {
        prepare();
        auto t0 = std::chrono::steady_clock::now();
        f();
        dBest = std::min(dBest, Seconds(t0));
    }
    return dBest;
}

template <class F> double Best(int nRuns, F f)
{
    return Best(nRuns, [] {}, f);
}

// Keeps the compiler from dropping work whose result is not used.
inline void KeepMemory(const void* p)
{
    asm volatile("" : : "r"(p) : "memory");
}
} // namespace bench
