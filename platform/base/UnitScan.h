// Finding delimiters in UTF-16 text, eight code units at a step where the processor has SSE2: the one way
// the hot loops of the program look for a few characters among many (the site structure's angle brackets,
// the separators of event fields, the characters an escaper must change). A plain loop does the rest of
// the text, and all of it elsewhere.
#pragma once

#include "platform/base/Types.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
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

// The first unit in [p, pEnd) below chFirst or above chLast, or equal to one of the units given, or pEnd:
// the end of a run of units that all lie in a range and are none of a few. The units before it are copied
// to pOut, which has room for pEnd - p units (what lies beyond the run there may be overwritten), so that
// a writer that takes such runs as they are scans and copies them in one pass.
template <class... Units>
const WCHAR* CopyUntilOutside(const WCHAR* p, const WCHAR* pEnd, WCHAR* pOut, WCHAR chFirst, WCHAR chLast,
                              Units... units)
{
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(static_cast<short>(chFirst));
    const __m128i last = _mm_set1_epi16(static_cast<short>(chLast));
    const __m128i wanted[] = {_mm_setzero_si128(), _mm_set1_epi16(static_cast<short>(units))...};
    for (; pEnd - p >= 8; p += 8, pOut += 8)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut), block);
        // Unsigned saturating differences are 0 exactly inside the range.
        const __m128i distance = _mm_or_si128(_mm_subs_epu16(first, block), _mm_subs_epu16(block, last));
        __m128i hits = _mm_xor_si128(_mm_cmpeq_epi16(distance, _mm_setzero_si128()), _mm_set1_epi16(-1));
        for (std::size_t i = 1; i <= sizeof...(Units); ++i)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, wanted[i]));
        // Two mask bits per unit.
        if (const unsigned nMask = static_cast<unsigned>(_mm_movemask_epi8(hits)); nMask != 0)
            return p + std::countr_zero(nMask) / 2;
    }
#endif
    for (; p < pEnd; ++p, ++pOut)
    {
        if (*p < chFirst || *p > chLast || ((*p == static_cast<WCHAR>(units)) || ...))
            return p;
        *pOut = *p;
    }
    return pEnd;
}

// Calls field(pBegin, pEnd) for each piece of [p, pEnd) between units equal to chSeparator, in order (an
// empty text is one empty piece), until it returns false. The separators of 64 units at a time are found
// as the bits of one mask, so that short fields cost no search each.
template <class Field> void ForEachField(const WCHAR* p, const WCHAR* pEnd, WCHAR chSeparator, Field field)
{
    const WCHAR* pField = p;
    while (p < pEnd)
    {
        const std::size_t nUnits = std::min<std::size_t>(static_cast<std::size_t>(pEnd - p), 64);
        std::uint64_t nMask = 0;
        std::size_t i = 0;
#if defined(__SSE2__)
        const __m128i separator = _mm_set1_epi16(static_cast<short>(chSeparator));
        for (; i + 16 <= nUnits; i += 16)
        {
            const __m128i low =
                _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), separator);
            const __m128i high =
                _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 8)), separator);
            // One mask bit per unit.
            nMask |= static_cast<std::uint64_t>(
                         static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high))))
                     << i;
        }
#endif
        for (; i < nUnits; ++i)
            nMask |= static_cast<std::uint64_t>(p[i] == chSeparator) << i;
        for (; nMask != 0; nMask &= nMask - 1)
        {
            const WCHAR* pSeparator = p + std::countr_zero(nMask);
            if (!field(pField, pSeparator))
                return;
            pField = pSeparator + 1;
        }
        p += nUnits;
    }
    field(pField, pEnd);
}
