#include "TestSupport.h"

#include "platform/base/UnitScan.h"

#include <algorithm>
#include <string>
#include <vector>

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

// Runs of units in a range but for a few, ended at each kind of unit that ends them (below, above, one of
// those listed) and at every place around the eight-unit steps; what stands before the end is copied,
// and nothing is read or written past the text's end or the room given.
TEST(BaseUnitScan, CopiesARunUpToItsFirstUnitOutside)
{
    const WCHAR kEnders[] = {u'\x1F', u'\x80', u'\x2028', u'<', u'\''};
    for (std::size_t nLength = 0; nLength <= 40; ++nLength)
    {
        for (std::size_t nHit = 0; nHit <= nLength; ++nHit)
        {
            for (WCHAR chEnder : kEnders)
            {
                std::u16string text(nLength, u'a');
                for (std::size_t i = 0; i < nLength; ++i)
                    text[i] = static_cast<WCHAR>(u' ' + (i * 7) % 0x5F); // printable ASCII
                for (WCHAR& ch : text)
                    if (ch == u'<' || ch == u'\'')
                        ch = u'z';
                if (nHit < nLength)
                    text[nHit] = chEnder;
                // Past the end: a unit that ends the run, which a step reading beyond the end would find.
                text += u'<';
                std::u16string out(nLength + 8, u'#');
                const WCHAR* pText = text.data();
                const WCHAR* pStop =
                    CopyUntilOutside(pText, pText + nLength, out.data(), u'\x20', u'\x7F', u'<', u'\'');
                ASSERT_EQ(pStop - pText, static_cast<std::ptrdiff_t>(nHit))
                    << "length " << nLength << ", hit " << nHit << ", unit " << int(chEnder);
                EXPECT_EQ(out.substr(0, nHit), text.substr(0, nHit))
                    << "length " << nLength << ", hit " << nHit;
                EXPECT_EQ(out.substr(nLength), std::u16string(8, u'#'))
                    << "wrote past the room, length " << nLength;
            }
        }
    }
}

// The pieces between separators, for texts of every length around the 16- and 64-unit steps with the
// separators in every place: the same pieces as a plain split, and the callback can stop the split.
TEST(BaseUnitScan, SplitsIntoFieldsAtEverySeparator)
{
    auto plainSplit = [](const std::u16string& text)
    {
        std::vector<std::u16string> pieces(1);
        for (WCHAR ch : text)
        {
            if (ch == u'|')
                pieces.emplace_back();
            else
                pieces.back() += ch;
        }
        return pieces;
    };
    for (std::size_t nLength = 0; nLength <= 140; ++nLength)
    {
        for (std::size_t nStep : {1, 2, 5, 17, 64, 200})
        {
            // Other units share a byte with "|" (0x7C); a separator past the end must not be found.
            std::u16string text(nLength, u'\x7C00');
            for (std::size_t i = nStep - 1; i < nLength; i += nStep)
                text[i] = u'|';
            text += u'|';
            const WCHAR* pText = text.data();
            std::vector<std::u16string> pieces;
            ForEachField(pText, pText + nLength, u'|',
                         [&](const WCHAR* pBegin, const WCHAR* pEnd)
                         {
                             pieces.emplace_back(pBegin, pEnd);
                             return true;
                         });
            const std::vector<std::u16string> expected = plainSplit(text.substr(0, nLength));
            ASSERT_EQ(pieces, expected) << "length " << nLength << ", a separator every " << nStep;

            std::size_t nTaken = 0;
            ForEachField(pText, pText + nLength, u'|',
                         [&](const WCHAR*, const WCHAR*) { return ++nTaken < 3; });
            EXPECT_EQ(nTaken, std::min<std::size_t>(3, expected.size())) << "length " << nLength;
        }
    }
}
