#include "platform/win/MulDiv.h"

#include <climits>
#include <cstdint>

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    if (nDenominator == 0)
    {
        return -1;
    }
    const int64_t nProduct = static_cast<int64_t>(nNumber) * nNumerator;
    const bool bNegative = (nProduct < 0) != (nDenominator < 0);
    const uint64_t nMagnitude =
        nProduct < 0 ? 0 - static_cast<uint64_t>(nProduct) : static_cast<uint64_t>(nProduct);
    const uint64_t nDivisor = nDenominator < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(nDenominator))
                                               : static_cast<uint64_t>(nDenominator);
    const uint64_t nQuotient = (nMagnitude + nDivisor / 2) / nDivisor;
    if (nQuotient > (bNegative ? static_cast<uint64_t>(INT_MAX) + 1 : static_cast<uint64_t>(INT_MAX)))
    {
        return -1;
    }
    return bNegative ? static_cast<int>(0 - static_cast<int64_t>(nQuotient)) : static_cast<int>(nQuotient);
}
