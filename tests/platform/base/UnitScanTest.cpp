#include "TestSupport.h"

#include "platform/base/UnitScan.h"

#include <algorithm>
#include <string>

namespace
{
// The plain answer, one unit at a time.
std::ptrdiff_t PlainFind(const std::u16string& text, std::size_t nFrom, std::size_t nEnd, WCHAR a, WCHAR b)
{
    for (std::size_t i = nFrom; i < nEnd; ++i)
    {
        if (text[i] == a || text[i] == b)
            return static_cast<std::ptrdiff_t>(i);
    }
    return static_cast<std::ptrdiff_t>(nEnd);
}
} // namespace

TEST(BaseUnitScan, FindsTheFirstOfTheUnitsWhereverItStands)
{
    // Every length around the eight-unit steps, every place of the unit sought, several starts: a step
    // that skips a hit, reads past the end or reports the wrong lane shows here.
    for (std::size_t nLength = 0; nLength <= 40; ++nLength)
    {
        for (std::size_t nHit = 0; nHit <= nLength; ++nHit)
        {
            // Units that share a byte with "<" and ">" but are other characters; past the end, one other
            // unit and then the units sought, which a step that reads beyond it would find.
            std::u16string text(nLength, u'\x3C3C');
            for (std::size_t i = 0; i < nLength; i += 3)
                text[i] = i % 2 ? u'\x013E' : u'\x3E00';
            if (nHit < nLength)
                text[nHit] = nHit % 2 ? u'<' : u'>';
            text += u'x' + std::u16string(16, u'<');
            const WCHAR* pText = text.data();
            for (std::size_t nFrom = 0; nFrom <= std::min<std::size_t>(nLength, 3); ++nFrom)
            {
                EXPECT_EQ(FindFirstOf(pText + nFrom, pText + nLength, u'<', u'>') - pText,
                          PlainFind(text, nFrom, nLength, u'<', u'>'))
                    << "length " << nLength << ", hit " << nHit << ", from " << nFrom;
                EXPECT_EQ(FindFirstOf(pText + nFrom, pText + nLength, u'<') - pText,
                          PlainFind(text, nFrom, nLength, u'<', u'<'))
                    << "one unit, length " << nLength << ", hit " << nHit << ", from " << nFrom;
            }
        }
    }
}
