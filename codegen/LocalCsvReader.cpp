// The local CSV file: one event per non-empty line of a text file in one of the system's text encodings.
#include "codegen/LocalEventReaders.h"
#include "codegen/ReaderMessages.h"

#include "platform/base/Crt.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/TextConversion.h"
#include "platform/base/TextFileDecoding.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
//
// The CSV file's bytes
//

// The file read a piece at a time into one buffer that every piece reuses, so that the file's bytes never
// take memory of their own: a buffer the size of the file, fresh from the system, costs about as much as
// reading the file into it. The reader takes the complete lines of each piece and leaves the unfinished
// last one at the front of the buffer, where the next piece completes it. The file's length plays no part:
// a file that another program is writing may grow or shrink while it is read, and what was read counts.
class CPieceReader
{
public:
    // Large enough that a piece costs few reads and its lines tell how many lines the file has, small
    // enough to stay in the processor's cache while its lines are decoded.
    static const std::size_t kPieceBytes = 256 * 1024;

    explicit CPieceReader(CFile& file)
        : m_file(file), m_nCapacity(kPieceBytes), m_pData(new BYTE[kPieceBytes])
    {
    }

    const BYTE* Data() const { return m_pData.get(); }
    std::size_t Size() const { return m_nSize; }
    // The file has nothing more after the bytes in the buffer.
    bool AtEnd() const { return m_bEnd; }

    // Reads on after the bytes in the buffer until it is full or the file ends.
    void Fill()
    {
        while (!m_bEnd && m_nSize < m_nCapacity)
        {
            const UINT nChunk = static_cast<UINT>(std::min<std::size_t>(m_nCapacity - m_nSize, 1u << 30));
            const UINT nRead = m_file.Read(m_pData.get() + m_nSize, nChunk);
            m_bEnd = nRead == 0;
            m_nSize += nRead;
        }
    }

    // Drops the first nBytes and reads on; a buffer that is full of one unfinished line (nothing to drop)
    // grows first.
    void Next(std::size_t nBytes)
    {
        if (nBytes == 0 && m_nSize == m_nCapacity)
        {
            std::unique_ptr<BYTE[]> pBigger(new BYTE[m_nCapacity * 2]);
            std::memcpy(pBigger.get(), m_pData.get(), m_nSize);
            m_pData = std::move(pBigger);
            m_nCapacity *= 2;
        }
        std::memmove(m_pData.get(), m_pData.get() + nBytes, m_nSize - nBytes);
        m_nSize -= nBytes;
        Fill();
    }

    // Back to the file's start, for a second reading in another encoding.
    void Rewind()
    {
        m_file.SeekToBegin();
        m_nSize = 0;
        m_bEnd = false;
        Fill();
    }

private:
    CFile& m_file;
    std::size_t m_nCapacity;
    std::unique_ptr<BYTE[]> m_pData;
    std::size_t m_nSize = 0;
    bool m_bEnd = false;
};

//
// Lines of text
//

// Puts each non-empty line, every CR removed and white space trimmed, into the list after what it held.
// The list is sized at once for the lines the text is expected to have (growing, rarely, beyond) and cut
// back at the end, so that a large file costs no reallocations of the list; the lines are decoded one by
// one from the caller's bytes, so that the text is never held whole a second time.
class CLineCollector
{
public:
    CLineCollector(CStringArray& arrLines, std::size_t nExpectedLines)
        : m_arrLines(arrLines), m_nFirst(arrLines.GetSize()), m_nCount(0), m_nRoom(0), m_pNext(nullptr)
    {
        Grow(static_cast<INT_PTR>(std::max<std::size_t>(nExpectedLines, 1)));
    }
    CLineCollector(const CLineCollector&) = delete;
    CLineCollector& operator=(const CLineCollector&) = delete;
    // Keeps the lines collected so far, also when a decoder gave up or something threw.
    ~CLineCollector() { m_arrLines.SetSize(m_nFirst + m_nCount); }

    // Room for a line of up to nUnits code units.
    WCHAR* Scratch(std::size_t nUnits)
    {
        if (m_scratch.size() < nUnits)
            m_scratch.resize(std::max(nUnits, m_scratch.size() * 2));
        return m_scratch.data();
    }

    // Takes the line of nUnits in the scratch buffer, without white space at its ends and, when bHasCr
    // says that one may stand there, without any CR inside it. CR is white space too, so trimming first and
    // removing the inner CRs after gives the same text as removing every CR first; the line is then
    // written once, at its length.
    void Add(std::size_t nUnits, bool bHasCr)
    {
        WCHAR* pBegin = m_scratch.data();
        WCHAR* pEnd = pBegin + nUnits;
        while (pBegin < pEnd && IsSpace(*pBegin))
            ++pBegin;
        while (pEnd > pBegin && IsSpace(pEnd[-1]))
            --pEnd;
        if (pBegin == pEnd)
            return;
        if (bHasCr)
            pEnd = std::remove(pBegin, pEnd, u'\r');
        if (m_nCount == m_nRoom)
            Grow(m_nRoom * 2);
        // Written in place: the slot is empty, or holds a line of a reading that was given up.
        CString& strLine = m_pNext[m_nCount];
        strLine.Empty();
        strLine.Append(pBegin, static_cast<int>(pEnd - pBegin));
        ++m_nCount;
    }

    // Forgets the lines collected, for a second reading of the same text.
    void Restart() { m_nCount = 0; }

private:
    // White space as Trim sees it; printable ASCII, nearly every character, is told at once.
    static bool IsSpace(WCHAR ch) { return (ch <= 0x20 || ch >= 0x7F) && AfxIsSpace(ch); }

    void Grow(INT_PTR nRoom)
    {
        m_arrLines.SetSize(m_nFirst + nRoom);
        m_nRoom = nRoom;
        m_pNext = m_arrLines.GetData() + m_nFirst;
    }

    CStringArray& m_arrLines;
    INT_PTR m_nFirst;
    INT_PTR m_nCount;
    INT_PTR m_nRoom;
    CString* m_pNext;
    std::u16string m_scratch;
};

// How many lines to make room for: one per line break and one more, but for a text of mostly empty lines
// no more than its size allows for lines of some length, so that blank lines cost no memory.
std::size_t ExpectedLines(std::size_t nLineBreaks, std::size_t nBytes)
{
    return std::min(nLineBreaks + 1, nBytes / 16 + 16);
}

// The line without the ASCII blanks at its ends, which need no decoding to be seen.
void TrimAsciiBlanks(const BYTE*& pBegin, const BYTE*& pEnd)
{
    auto isBlank = [](BYTE b) { return b == ' ' || (b >= 0x09 && b <= 0x0D); };
    while (pBegin < pEnd && isBlank(*pBegin))
        ++pBegin;
    while (pEnd > pBegin && isBlank(pEnd[-1]))
        --pEnd;
}

// The LF and CR bytes among 64 (or, at the end, fewer) bytes, one mask bit per byte.
struct LINE_BREAK_MASKS
{
    std::uint64_t nLf = 0;
    std::uint64_t nCr = 0;
};

LINE_BREAK_MASKS FindLineBreaks(const BYTE* p, std::size_t n)
{
    LINE_BREAK_MASKS masks;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        masks.nLf |=
            static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf))))
            << i;
        masks.nCr |=
            static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr))))
            << i;
    }
#endif
    for (; i < n; ++i)
    {
        masks.nLf |= static_cast<std::uint64_t>(p[i] == '\n') << i;
        masks.nCr |= static_cast<std::uint64_t>(p[i] == '\r') << i;
    }
    return masks;
}

// The mask bits from nFrom on (none when nFrom is 64).
std::uint64_t BitsFrom(std::size_t nFrom)
{
    return nFrom >= 64 ? 0 : ~std::uint64_t(0) << nFrom;
}

// Calls take(pLine, nBytes, bInnerCr) for each line of 8-bit text that holds more than ASCII blanks, without
// them; stops, returning false, when take does. bInnerCr tells whether a CR stands in the line other than
// right before its LF, where trimming takes it. The line breaks and CRs of 64 bytes at a time are found in
// one pass, as mask bits: most lines are shorter than that.
template <class Take> bool ForEachLine(const BYTE* p, std::size_t n, Take take)
{
    const BYTE* pLine = p;
    bool bCr = false; // a CR in the line before the window
    auto line = [&](const BYTE* pEnd, bool bInnerCr)
    {
        const BYTE* pBegin = pLine;
        TrimAsciiBlanks(pBegin, pEnd);
        return pBegin == pEnd || take(pBegin, static_cast<std::size_t>(pEnd - pBegin), bInnerCr);
    };
    for (std::size_t nBase = 0; nBase < n; nBase += 64)
    {
        const BYTE* pWindow = p + nBase;
        const LINE_BREAK_MASKS masks = FindLineBreaks(pWindow, std::min<std::size_t>(n - nBase, 64));
        for (std::uint64_t nLf = masks.nLf; nLf != 0; nLf &= nLf - 1)
        {
            const std::size_t nAt = static_cast<std::size_t>(std::countr_zero(nLf));
            const std::size_t nStart = pLine > pWindow ? static_cast<std::size_t>(pLine - pWindow) : 0;
            // The line's CRs in this window, but the one right before its LF.
            const std::uint64_t nCr = masks.nCr & BitsFrom(nStart) & ~BitsFrom(nAt == 0 ? 0 : nAt - 1);
            if (!line(pWindow + nAt, bCr || nCr != 0))
                return false;
            pLine = pWindow + nAt + 1;
            bCr = false;
        }
        const std::size_t nStart = pLine > pWindow ? static_cast<std::size_t>(pLine - pWindow) : 0;
        bCr = bCr || (masks.nCr & BitsFrom(nStart)) != 0;
    }
    return pLine >= p + n || line(p + n, bCr);
}

// 8-bit text as UTF-8; false (with what was collected) at the first byte that is not well-formed UTF-8.
bool CollectUtf8Lines(const BYTE* p, std::size_t n, CLineCollector& lines)
{
    return ForEachLine(p, n,
                       [&](const BYTE* pLine, std::size_t nBytes, bool bInnerCr)
                       {
                           std::ptrdiff_t nUnits = Utf8ToUtf16Strict(pLine, nBytes, lines.Scratch(nBytes));
                           if (nUnits < 0)
                               return false;
                           lines.Add(static_cast<std::size_t>(nUnits), bInnerCr);
                           return true;
                       });
}

// 8-bit text in the ANSI code page, Windows-1252.
void CollectWindows1252Lines(const BYTE* p, std::size_t n, CLineCollector& lines)
{
    ForEachLine(p, n,
                [&](const BYTE* pLine, std::size_t nBytes, bool bInnerCr)
                {
                    Windows1252ToUtf16(pLine, nBytes, lines.Scratch(nBytes));
                    lines.Add(nBytes, bInnerCr);
                    return true;
                });
}

// The LF unit of UTF-16LE bytes.
bool IsUtf16Lf(const BYTE* pUnit)
{
    return pUnit[0] == '\n' && pUnit[1] == 0;
}

// UTF-16 little-endian text of nUnits code units (two bytes each), as the units are: a stray surrogate stays.
void CollectUtf16LeLines(const BYTE* p, std::size_t nUnits, CLineCollector& lines)
{
    std::size_t i = 0;
    while (i < nUnits)
    {
        const std::size_t nStart = i;
        bool bHasCr = false;
        for (; i < nUnits && !IsUtf16Lf(p + 2 * i); ++i)
            bHasCr = bHasCr || (p[2 * i] == '\r' && p[2 * i + 1] == 0);
        const std::size_t nLength = i - nStart;
        Utf16LeBytesToUtf16(p + 2 * nStart, nLength, lines.Scratch(nLength));
        lines.Add(nLength, bHasCr);
        ++i; // past the LF
    }
}

// The end of the last complete line among the n bytes (just past its LF, or of its LF unit, at an even
// place, when nUnitBytes is 2), or 0 when there is none.
std::size_t EndOfLastLine(const BYTE* p, std::size_t n, std::size_t nUnitBytes)
{
    for (std::size_t i = n / nUnitBytes; i > 0; --i)
    {
        const std::size_t nAt = (i - 1) * nUnitBytes;
        if (nUnitBytes == 1 ? p[nAt] == '\n' : IsUtf16Lf(p + nAt))
            return nAt + nUnitBytes;
    }
    return 0;
}

enum class EEightBit
{
    utf8,
    windows1252
};

// The 8-bit text after the first nSkip bytes of the file (its mark), up to its first zero byte, piece by
// piece; false (with what was collected) when the text is to be UTF-8 and is not.
bool CollectEightBitLines(CPieceReader& reader, std::size_t nSkip, EEightBit encoding, CLineCollector& lines)
{
    if (nSkip != 0)
        reader.Next(nSkip);
    for (;;)
    {
        const BYTE* p = reader.Data();
        const std::size_t n = reader.Size();
        const BYTE* pZero = static_cast<const BYTE*>(n != 0 ? std::memchr(p, 0, n) : nullptr);
        const bool bLast = reader.AtEnd() || pZero != nullptr;
        const std::size_t nTake = pZero != nullptr ? static_cast<std::size_t>(pZero - p)
                                  : bLast          ? n
                                                   : EndOfLastLine(p, n, 1);
        if (encoding == EEightBit::utf8)
        {
            if (!CollectUtf8Lines(p, nTake, lines))
                return false;
        }
        else
        {
            CollectWindows1252Lines(p, nTake, lines);
        }
        if (bLast)
            return true;
        reader.Next(nTake);
    }
}

// The UTF-16LE text after its mark, piece by piece; an odd last byte is dropped.
void CollectUtf16LeFileLines(CPieceReader& reader, CLineCollector& lines)
{
    reader.Next(2);
    for (;;)
    {
        const std::size_t n = reader.Size();
        const std::size_t nTake = reader.AtEnd() ? n / 2 * 2 : EndOfLastLine(reader.Data(), n, 2);
        CollectUtf16LeLines(reader.Data(), nTake / 2, lines);
        if (reader.AtEnd())
            return;
        reader.Next(nTake);
    }
}

// How many lines a file of nLength bytes is expected to have, from the n bytes of its first piece: as many
// per byte as the piece has, but no more than ExpectedLines allows. A file whose later lines are shorter
// grows the list once or twice.
std::size_t ExpectedFileLines(const BYTE* p, std::size_t n, ULONGLONG nLength, bool bUtf16)
{
    std::size_t nLf = 0;
    if (bUtf16)
    {
        for (std::size_t i = 0; i + 1 < n; i += 2)
            nLf += IsUtf16Lf(p + i);
    }
    else
    {
        for (std::size_t nBase = 0; nBase < n; nBase += 64)
            nLf += static_cast<std::size_t>(
                std::popcount(FindLineBreaks(p + nBase, std::min<std::size_t>(n - nBase, 64)).nLf));
    }
    const std::size_t nBytes = std::max<std::size_t>(n, static_cast<std::size_t>(nLength));
    const double dPerByte = n == 0 ? 0 : static_cast<double>(nLf) / static_cast<double>(n);
    const std::size_t nEstimate = static_cast<std::size_t>(dPerByte * static_cast<double>(nBytes));
    return ExpectedLines(std::max(nEstimate, nLf), nBytes);
}

// The file's text, in the encoding its first bytes tell, split into its lines: UTF-8 when all of the 8-bit
// text is well-formed UTF-8, else read a second time as Windows-1252.
void CollectFileLines(CFile& file, CStringArray& arrLines)
{
    CPieceReader reader(file);
    reader.Fill();
    const TextFileBody body = FindTextFileBody(reader.Data(), reader.Size());
    const bool bUtf16 = body.encoding == TextFileEncoding::utf16Le;
    CLineCollector lines(arrLines, ExpectedFileLines(reader.Data(), reader.Size(), file.GetLength(), bUtf16));
    if (bUtf16)
    {
        CollectUtf16LeFileLines(reader, lines);
        return;
    }
    const std::size_t nMark = static_cast<std::size_t>(body.pBytes - reader.Data());
    if (CollectEightBitLines(reader, nMark, EEightBit::utf8, lines))
        return;
    lines.Restart();
    reader.Rewind();
    CollectEightBitLines(reader, nMark, EEightBit::windows1252, lines);
}

// "The calendar's events could not be read from the CSV file "<path>": <reason>."
CString CsvReadFailure(LPCWSTR pszPath, const CString& strReason)
{
    return u"The calendar's events could not be read from the CSV file " + Quoted(pszPath) + u": " +
           strReason;
}

// The system's reason alone, without the file name that the exception's text begins with.
CString FileErrorReason(const CFileException& error)
{
    CFileException reason(error.m_cause, error.m_lOsError);
    return reason.GetErrorText();
}
} // namespace

BOOL ReadLocalCsvFile(LPCWSTR pszPath, CStringArray& arrEvents)
{
    if (pszPath == nullptr || *pszPath == 0)
    {
        ShowReaderError(u"No CSV file is chosen for the calendar's events.");
        return FALSE;
    }
    try
    {
        CFile file;
        CFileException error;
        if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
        {
            ShowReaderError(CsvReadFailure(pszPath, FileErrorReason(error)));
            return FALSE;
        }
        CollectFileLines(file, arrEvents);
        file.Close();
        return TRUE;
    }
    catch (CFileException* e)
    {
        CString strReason = FileErrorReason(*e);
        e->Delete();
        ShowReaderError(CsvReadFailure(pszPath, strReason));
    }
    catch (CException* e)
    {
        CString strReason = e->GetErrorText();
        e->Delete();
        ShowReaderError(
            CsvReadFailure(pszPath, strReason.IsEmpty() ? CString(u"an unexpected error.") : strReason));
    }
    catch (const std::bad_alloc&)
    {
        ShowReaderError(CsvReadFailure(pszPath, u"the file is too large to read."));
    }
    return FALSE;
}
