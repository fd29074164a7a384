// Shared by the benchmark programs that include it (once per program: it replaces operator new): heap
// accounting through operator new, and the timing of BenchTiming.h. The program has one thread.
#pragma once

#include "bench/BenchTiming.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace bench
{
// Bytes in use through operator new, and the peak since the last ResetPeak.
inline std::size_t g_nInUse = 0;
inline std::size_t g_nPeak = 0;

inline void ResetPeak()
{
    g_nPeak = g_nInUse;
}

inline void* Allocate(std::size_t n)
{
    void* p = std::malloc(n + 16);
    if (p == nullptr)
    {
        throw std::bad_alloc();
    }
    *static_cast<std::size_t*>(p) = n;
    g_nInUse += n;
    g_nPeak = std::max(g_nPeak, g_nInUse);
    return static_cast<char*>(p) + 16;
}

inline void Free(void* p) noexcept
{
    if (p == nullptr)
    {
        return;
    }
    char* pBlock = static_cast<char*>(p) - 16;
    g_nInUse -= *reinterpret_cast<std::size_t*>(pBlock);
    std::free(pBlock);
}
} // namespace bench

void* operator new(std::size_t n)
{
    return bench::Allocate(n);
}
void* operator new[](std::size_t n)
{
    return bench::Allocate(n);
}
void operator delete(void* p) noexcept
{
    bench::Free(p);
}
void operator delete[](void* p) noexcept
{
    bench::Free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    bench::Free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    bench::Free(p);
}
