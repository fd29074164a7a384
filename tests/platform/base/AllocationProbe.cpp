#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> g_nLargest{0};

void* Allocate(std::size_t n)
{
    std::size_t nSeen = g_nLargest.load(std::memory_order_relaxed);
    while (n > nSeen && !g_nLargest.compare_exchange_weak(nSeen, n, std::memory_order_relaxed))
    {
    }
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void ResetLargestAllocation()
{
    g_nLargest = 0;
}

std::size_t LargestAllocation()
{
    return g_nLargest;
}

void* operator new(std::size_t n)
{
    return Allocate(n);
}

void* operator new[](std::size_t n)
{
    return Allocate(n);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
