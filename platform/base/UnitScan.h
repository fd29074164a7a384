// Finding delimiters in UTF-16 text, eight code units at a step where the processor has SSE2: the one way
// the hot loops of the program look for a few characters among many (the site structure's angle brackets,
// the separators of event fields). A plain loop does the rest of the text, and all of it elsewhere.
#pragma once

#include "platform/base/Types.h"

#include <bit>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first unit in [p, pEnd) that equals one of the units given, or pEnd.
template <class... Units> const WCHAR* FindFirstOf(const WCHAR* p, const WCHAR* pEnd, Units... units)
{
    static_assert(sizeof...(Units) > 0, "at least one unit to look for");
#if defined(__SSE2__)
    const __m128i wanted[] = {_mm_set1_epi16(static_cast<short>(units))...};
    for (; pEnd - p >= 8; p += 8)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i hits = _mm_cmpeq_epi16(block, wanted[0]);
        for (std::size_t i = 1; i < sizeof...(Units); ++i)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, wanted[i]));
        // Two mask bits per unit.
        if (const unsigned nMask = static_cast<unsigned>(_mm_movemask_epi8(hits)); nMask != 0)
            return p + std::countr_zero(nMask) / 2;
    }
#endif
    for (; p < pEnd; ++p)
    {
        if (((*p == static_cast<WCHAR>(units)) || ...))
            return p;
    }
    return pEnd;
}
