#include "platform/base/Archive.h"

#include "platform/base/ArchiveException.h"
#include "platform/base/InvalidArgException.h"
#include "platform/base/MemoryException.h"
#include "platform/base/TextConversion.h"

#include <algorithm>
#include <climits>

namespace
{
const int kMinBufSize = 128;
// Without a known stream length, long strings are read in pieces of this many units, so that a huge
// announced length costs no more memory than the stream really delivers.
const std::size_t kPieceUnits = std::size_t(1) << 20;
const LONGLONG kRemainingUnknown = -1;
const LONGLONG kRemainingUnknowable = -2;

void SwapUnits(char16_t* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        p[i] = static_cast<char16_t>((p[i] >> 8) | (p[i] << 8));
}
} // namespace

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize)
    : m_pFile(pFile), m_bLoading((nMode & load) != 0), m_bNoFlushOnDelete((nMode & bNoFlushOnDelete) != 0)
{
    if (pFile == nullptr)
        AfxThrowInvalidArgException();
    std::size_t nSize = static_cast<std::size_t>(std::max(nBufSize, kMinBufSize));
    m_pBufStart = new BYTE[nSize];
    m_pBufEnd = m_pBufStart + nSize;
    m_pCur = m_pBufStart;
    m_pMax = m_bLoading ? m_pBufStart : m_pBufEnd;
}

CArchive::~CArchive()
{
    if (m_pFile != nullptr && !m_bNoFlushOnDelete)
    {
        try
        {
            Close();
        }
        catch (CException* e)
        {
            e->Delete(); // a destructor cannot report; Close() is the place to see errors
        }
        catch (...)
        {
        }
    }
    delete[] m_pBufStart;
}

void CArchive::ThrowReadOnly() const
{
    AfxThrowArchiveException(CArchiveException::readOnly, m_pFile ? m_pFile->GetFilePath() : CString());
}

void CArchive::ThrowWriteOnly() const
{
    AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile ? m_pFile->GetFilePath() : CString());
}

void CArchive::ThrowEndOfFile() const
{
    AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile ? m_pFile->GetFilePath() : CString());
}

std::size_t CArchive::ReadFromFile(BYTE* p, std::size_t nBytes)
{
    if (m_pFile == nullptr)
        ThrowEndOfFile();
    std::size_t nDone = 0;
    while (nDone < nBytes)
    {
        UINT nAsk = static_cast<UINT>(std::min<std::size_t>(nBytes - nDone, 0x40000000u));
        UINT nGot = m_pFile->Read(p + nDone, nAsk);
        nDone += nGot;
        if (nGot < nAsk)
            break;
    }
    if (m_nFileRemaining >= 0)
        m_nFileRemaining = std::max<LONGLONG>(m_nFileRemaining - static_cast<LONGLONG>(nDone), 0);
    return nDone;
}

void CArchive::FillBuffer(std::size_t nBytes)
{
    std::size_t nUnread = static_cast<std::size_t>(m_pMax - m_pCur);
    if (nUnread > 0 && m_pCur != m_pBufStart)
        std::memmove(m_pBufStart, m_pCur, nUnread);
    m_pCur = m_pBufStart;
    m_pMax = m_pBufStart + nUnread;
    m_pMax += ReadFromFile(m_pMax, static_cast<std::size_t>(m_pBufEnd - m_pMax));
    if (static_cast<std::size_t>(m_pMax - m_pCur) < nBytes)
        ThrowEndOfFile();
}

void CArchive::MakeRoom()
{
    if (m_pCur != m_pBufStart)
    {
        m_pFile->Write(m_pBufStart, static_cast<UINT>(m_pCur - m_pBufStart));
        m_pCur = m_pBufStart;
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!m_bLoading)
        ThrowWriteOnly();
    BYTE* p = static_cast<BYTE*>(lpBuf);
    std::size_t nDone = std::min<std::size_t>(nMax, static_cast<std::size_t>(m_pMax - m_pCur));
    std::memcpy(p, m_pCur, nDone);
    m_pCur += nDone;
    std::size_t nLeft = nMax - nDone;
    if (nLeft == 0)
        return nMax;
    if (nLeft >= static_cast<std::size_t>(m_pBufEnd - m_pBufStart))
    {
        // Large blocks go straight from the file to the caller.
        nDone += ReadFromFile(p + nDone, nLeft);
    }
    else
    {
        m_pCur = m_pMax = m_pBufStart;
        m_pMax += ReadFromFile(m_pBufStart, static_cast<std::size_t>(m_pBufEnd - m_pBufStart));
        std::size_t n = std::min(nLeft, static_cast<std::size_t>(m_pMax - m_pCur));
        std::memcpy(p + nDone, m_pCur, n);
        m_pCur += n;
        nDone += n;
    }
    return static_cast<UINT>(nDone);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (m_bLoading)
        ThrowReadOnly();
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    std::size_t nRoom = static_cast<std::size_t>(m_pBufEnd - m_pCur);
    if (nMax <= nRoom)
    {
        std::memcpy(m_pCur, p, nMax);
        m_pCur += nMax;
        return;
    }
    // Top the buffer up first, so the file receives whole blocks.
    std::memcpy(m_pCur, p, nRoom);
    m_pCur = m_pBufEnd;
    p += nRoom;
    std::size_t nLeft = nMax - nRoom;
    MakeRoom();
    if (nLeft >= static_cast<std::size_t>(m_pBufEnd - m_pBufStart))
    {
        m_pFile->Write(p, static_cast<UINT>(nLeft));
    }
    else
    {
        std::memcpy(m_pCur, p, nLeft);
        m_pCur += nLeft;
    }
}

void CArchive::Flush()
{
    if (m_pFile == nullptr)
        return;
    if (m_bLoading)
    {
        // Give back what was read ahead, so the file stands where the archive's reading stopped.
        LONGLONG nUnread = m_pMax - m_pCur;
        m_pCur = m_pMax = m_pBufStart;
        if (nUnread > 0 && m_nFileRemaining != kRemainingUnknowable)
            m_pFile->Seek(-nUnread, CFile::current);
        if (m_nFileRemaining != kRemainingUnknowable)
            m_nFileRemaining = kRemainingUnknown;
    }
    else
    {
        MakeRoom();
    }
}

void CArchive::Close()
{
    if (m_pFile == nullptr)
        return;
    try
    {
        Flush();
    }
    catch (...)
    {
        // Detach anyway: flushing again from the destructor would write the same bytes twice.
        Abort();
        throw;
    }
    m_pFile = nullptr;
}

void CArchive::Abort() noexcept
{
    m_pFile = nullptr;
    m_pCur = m_pBufStart;
    m_pMax = m_bLoading ? m_pBufStart : m_pBufEnd;
}

void CArchive::CheckAvailable(ULONGLONG nBytes)
{
    ULONGLONG nBuffered = static_cast<ULONGLONG>(m_pMax - m_pCur);
    if (!m_bLoading || nBytes <= nBuffered)
        return;
    if (m_nFileRemaining == kRemainingUnknown && m_pFile != nullptr)
    {
        try
        {
            ULONGLONG nLength = m_pFile->GetLength();
            ULONGLONG nPosition = m_pFile->GetPosition();
            m_nFileRemaining = nLength > nPosition ? static_cast<LONGLONG>(nLength - nPosition) : 0;
        }
        catch (CException* e)
        {
            e->Delete(); // a pipe or the like: its length cannot be known
            m_nFileRemaining = kRemainingUnknowable;
        }
    }
    if (m_nFileRemaining >= 0 && nBytes > nBuffered + static_cast<ULONGLONG>(m_nFileRemaining))
        ThrowEndOfFile();
}

DWORD CArchive::ReadCount()
{
    WORD wCount;
    *this >> wCount;
    if (wCount != 0xFFFF)
        return wCount;
    DWORD dwCount;
    *this >> dwCount;
    return dwCount;
}

void CArchive::WriteCount(DWORD dwCount)
{
    if (dwCount < 0xFFFF)
    {
        *this << static_cast<WORD>(dwCount);
    }
    else
    {
        *this << static_cast<WORD>(0xFFFF);
        *this << dwCount;
    }
}

void CArchive::WriteStringLength(std::size_t nLength)
{
    // The longest header is 10 bytes: FF FEFF, FF, FFFF, 32-bit length.
    if (static_cast<std::size_t>(m_pBufEnd - m_pCur) < 10)
        MakeRoom();
    BYTE* p = m_pCur;
    *p++ = 0xFF;
    *p++ = 0xFE;
    *p++ = 0xFF;
    if (nLength < 0xFF)
    {
        *p++ = static_cast<BYTE>(nLength);
    }
    else if (nLength < 0xFFFE)
    {
        *p++ = 0xFF;
        StoreLittleEndian(p, static_cast<WORD>(nLength));
        p += 2;
    }
    else
    {
        *p++ = 0xFF;
        *p++ = 0xFF;
        *p++ = 0xFF;
        StoreLittleEndian(p, static_cast<DWORD>(nLength));
        p += 4;
    }
    m_pCur = p;
}

CArchive& CArchive::operator<<(const CString& str)
{
    if (m_bLoading)
        ThrowReadOnly();
    const std::u16string& s = str.m_str;
    WriteStringLength(s.size());
    if constexpr (std::endian::native == std::endian::little)
    {
        Write(s.data(), static_cast<UINT>(s.size() * 2));
    }
    else
    {
        char16_t piece[256];
        for (std::size_t i = 0; i < s.size(); i += 256)
        {
            std::size_t n = std::min<std::size_t>(256, s.size() - i);
            std::memcpy(piece, s.data() + i, n * 2);
            SwapUnits(piece, n);
            Write(piece, static_cast<UINT>(n * 2));
        }
    }
    return *this;
}

CArchive& CArchive::operator<<(LPCWSTR psz)
{
    return *this << CString(psz);
}

DWORD CArchive::ReadStringLength(bool& bUnicode)
{
    bUnicode = false;
    BYTE bLength;
    *this >> bLength;
    if (bLength < 0xFF)
        return bLength;
    WORD wLength;
    *this >> wLength;
    if (wLength == 0xFFFE)
    {
        bUnicode = true;
        *this >> bLength;
        if (bLength < 0xFF)
            return bLength;
        *this >> wLength;
    }
    if (wLength < 0xFFFF)
        return wLength;
    DWORD dwLength;
    *this >> dwLength;
    return dwLength;
}

void CArchive::ReadChars(CString& str, DWORD nLength, bool bUnicode)
{
    std::size_t nUnitBytes = bUnicode ? 2 : 1;
    CheckAvailable(static_cast<ULONGLONG>(nLength) * nUnitBytes);
    CString::CheckLength(nLength);
    bool bKnown = m_nFileRemaining != kRemainingUnknowable;
    std::u16string text;
    std::size_t nDone = 0;
    while (nDone < nLength)
    {
        std::size_t nPiece = bKnown ? nLength - nDone : std::min<std::size_t>(nLength - nDone, kPieceUnits);
        text.resize(nDone + nPiece);
        if (bUnicode)
        {
            BYTE* pDest = reinterpret_cast<BYTE*>(text.data() + nDone);
            std::size_t nBytes = nPiece * 2;
            if (Read(pDest, static_cast<UINT>(nBytes)) != nBytes)
                ThrowEndOfFile();
            if constexpr (std::endian::native != std::endian::little)
                SwapUnits(text.data() + nDone, nPiece);
        }
        else
        {
            // Byte strings convert straight from the buffer, piece by piece.
            for (std::size_t nConverted = 0; nConverted < nPiece;)
            {
                if (m_pCur == m_pMax)
                    FillBuffer(1);
                std::size_t n = std::min(nPiece - nConverted, static_cast<std::size_t>(m_pMax - m_pCur));
                Windows1252ToUtf16(m_pCur, n, text.data() + nDone + nConverted);
                m_pCur += n;
                nConverted += n;
            }
        }
        nDone += nPiece;
    }
    str.m_str = std::move(text);
}

CArchive& CArchive::operator>>(CString& str)
{
    if (!m_bLoading)
        ThrowWriteOnly();
    bool bUnicode;
    DWORD nLength = ReadStringLength(bUnicode);
    ReadChars(str, nLength, bUnicode);
    return *this;
}
