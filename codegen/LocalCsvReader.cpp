// The local CSV file: one event per non-empty line of a text file in one of the system's text encodings.
#include "codegen/LocalEventReaders.h"
#include "codegen/ReaderMessages.h"

#include "platform/base/Crt.h"
#include "platform/base/File.h"
#include "platform/base/FileException.h"
#include "platform/base/TextConversion.h"
#include "platform/base/TextFileDecoding.h"

#include <algorithm>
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

struct CFileBytes
{
    std::unique_ptr<BYTE[]> pData;
    std::size_t nSize = 0;
};

// The whole file in one go. The length is only a first guess: a file that another program is writing may
// grow or shrink while it is read, and what was read is what counts.
CFileBytes ReadWholeFile(CFile& file)
{
    std::size_t nCapacity = static_cast<std::size_t>(file.GetLength()) + 1; // + 1 to see growth at once
    CFileBytes bytes;
    bytes.pData.reset(new BYTE[nCapacity]);
    for (;;)
    {
        if (bytes.nSize == nCapacity)
        {
            std::size_t nNewCapacity = nCapacity * 2;
            std::unique_ptr<BYTE[]> pBigger(new BYTE[nNewCapacity]);
            std::memcpy(pBigger.get(), bytes.pData.get(), bytes.nSize);
            bytes.pData = std::move(pBigger);
            nCapacity = nNewCapacity;
        }
        UINT nChunk = static_cast<UINT>(std::min<std::size_t>(nCapacity - bytes.nSize, 1u << 30));
        UINT nRead = file.Read(bytes.pData.get() + bytes.nSize, nChunk);
        if (nRead == 0)
            break;
        bytes.nSize += nRead;
    }
    return bytes;
}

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

    // Takes the line of nUnits in the scratch buffer.
    void Add(std::size_t nUnits, bool bHasCr)
    {
        const WCHAR* pBegin = m_scratch.data();
        const WCHAR* pEnd = pBegin + nUnits;
        // CR is white space too, so trimming first and removing the inner CRs after gives the same text.
        while (pBegin < pEnd && IsSpace(*pBegin))
            ++pBegin;
        while (pEnd > pBegin && IsSpace(pEnd[-1]))
            --pEnd;
        if (pBegin == pEnd)
            return;
        if (m_nCount == m_nRoom)
            Grow(m_nRoom * 2);
        CString& strLine = m_pNext[m_nCount];
        strLine = CString(pBegin, static_cast<int>(pEnd - pBegin));
        if (bHasCr)
            strLine.Remove(u'\r');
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

// Calls take(pLine, nBytes) for each line of 8-bit text that holds more than ASCII blanks, without them;
// stops, returning false, when take does.
template <class Take> bool ForEachLine(const BYTE* p, std::size_t n, Take take)
{
    const BYTE* pEnd = p + n;
    while (p < pEnd)
    {
        const BYTE* pLf = static_cast<const BYTE*>(std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p)));
        const BYTE* pLineEnd = pLf ? pLf : pEnd;
        const BYTE* pBegin = p;
        p = pLf ? pLf + 1 : pEnd;
        TrimAsciiBlanks(pBegin, pLineEnd);
        if (pBegin != pLineEnd && !take(pBegin, static_cast<std::size_t>(pLineEnd - pBegin)))
            return false;
    }
    return true;
}

// 8-bit text as UTF-8; false (with what was collected) at the first byte that is not well-formed UTF-8.
// bInnerCr tells whether a CR may stand elsewhere than right before a line break, where trimming takes it.
bool CollectUtf8Lines(const BYTE* p, std::size_t n, bool bInnerCr, CLineCollector& lines)
{
    return ForEachLine(p, n,
                       [&](const BYTE* pLine, std::size_t nBytes)
                       {
                           std::ptrdiff_t nUnits = Utf8ToUtf16Strict(pLine, nBytes, lines.Scratch(nBytes));
                           if (nUnits < 0)
                               return false;
                           lines.Add(static_cast<std::size_t>(nUnits),
                                     bInnerCr && std::memchr(pLine, '\r', nBytes) != nullptr);
                           return true;
                       });
}

// 8-bit text in the ANSI code page, Windows-1252.
void CollectWindows1252Lines(const BYTE* p, std::size_t n, bool bInnerCr, CLineCollector& lines)
{
    ForEachLine(p, n,
                [&](const BYTE* pLine, std::size_t nBytes)
                {
                    Windows1252ToUtf16(pLine, nBytes, lines.Scratch(nBytes));
                    lines.Add(nBytes, bInnerCr && std::memchr(pLine, '\r', nBytes) != nullptr);
                    return true;
                });
}

// UTF-16 little-endian text of nUnits code units (two bytes each), as the units are: a stray surrogate stays.
void CollectUtf16LeLines(const BYTE* p, std::size_t nUnits, CLineCollector& lines)
{
    std::size_t i = 0;
    while (i < nUnits)
    {
        std::size_t nStart = i;
        bool bHasCr = false;
        while (i < nUnits)
        {
            WCHAR ch = static_cast<WCHAR>(p[2 * i] | (p[2 * i + 1] << 8));
            if (ch == u'\n')
                break;
            bHasCr = bHasCr || ch == u'\r';
            ++i;
        }
        std::size_t nLength = i - nStart;
        Utf16LeBytesToUtf16(p + 2 * nStart, nLength, lines.Scratch(nLength));
        lines.Add(nLength, bHasCr);
        ++i; // past the LF
    }
}

// The line breaks of 8-bit text, and whether a CR stands anywhere but right before one.
struct CLineBreaks
{
    std::size_t nLf = 0;
    bool bInnerCr = false;
};

#if defined(__SSE2__)
// The sum of the sixteen byte counters.
std::size_t SumCounters(__m128i counters)
{
    __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
    return static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
}
#endif

// Its own SSE2 pass, not the shared FindFirstOf: one pass for all three counts is 7 ms faster on 80 MB.
CLineBreaks ScanLineBreaks(const BYTE* p, std::size_t n)
{
    CLineBreaks breaks;
    std::size_t nCr = 0, nCrLf = 0, i = 0;
#if defined(__SSE2__)
    // Sixteen byte-wide counters per kind, added to the totals before they can overflow.
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    while (i + 17 <= n)
    {
        __m128i lfs = _mm_setzero_si128(), crs = _mm_setzero_si128(), crlfs = _mm_setzero_si128();
        for (int nRound = 0; nRound < 255 && i + 17 <= n; ++nRound, i += 16)
        {
            __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            __m128i isCr = _mm_cmpeq_epi8(here, cr);
            lfs = _mm_sub_epi8(lfs, _mm_cmpeq_epi8(here, lf));
            crs = _mm_sub_epi8(crs, isCr);
            crlfs = _mm_sub_epi8(crlfs, _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lf)));
        }
        breaks.nLf += SumCounters(lfs);
        nCr += SumCounters(crs);
        nCrLf += SumCounters(crlfs);
    }
#endif
    for (; i < n; ++i)
    {
        breaks.nLf += p[i] == '\n';
        nCr += p[i] == '\r';
        nCrLf += p[i] == '\r' && i + 1 < n && p[i + 1] == '\n';
    }
    breaks.bInnerCr = nCr != nCrLf;
    return breaks;
}

// The file's text, in the encoding its bytes tell, split into its lines.
void CollectFileLines(const BYTE* p, std::size_t n, CStringArray& arrLines)
{
    const TextFileBody body = FindTextFileBody(p, n);
    if (body.encoding == TextFileEncoding::utf16Le)
    {
        const std::size_t nUnits = body.nBytes / 2;
        std::size_t nLf = 0;
        for (std::size_t i = 0; i < nUnits; ++i)
            nLf += body.pBytes[2 * i] == '\n' && body.pBytes[2 * i + 1] == 0;
        CLineCollector lines(arrLines, ExpectedLines(nLf, n));
        CollectUtf16LeLines(body.pBytes, nUnits, lines);
        return;
    }
    CLineBreaks breaks = ScanLineBreaks(body.pBytes, body.nBytes);
    CLineCollector lines(arrLines, ExpectedLines(breaks.nLf, body.nBytes));
    if (CollectUtf8Lines(body.pBytes, body.nBytes, breaks.bInnerCr, lines))
        return;
    lines.Restart();
    CollectWindows1252Lines(body.pBytes, body.nBytes, breaks.bInnerCr, lines);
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
        CFileBytes bytes;
        {
            CFile file;
            CFileException error;
            if (!file.Open(pszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
            {
                ShowReaderError(CsvReadFailure(pszPath, FileErrorReason(error)));
                return FALSE;
            }
            bytes = ReadWholeFile(file);
            file.Close();
        }
        CollectFileLines(bytes.pData.get(), bytes.nSize, arrEvents);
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
