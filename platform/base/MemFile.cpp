#include "platform/base/MemFile.h"

#include "platform/base/FileException.h"
#include "platform/base/MemoryException.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    FreeBuffer();
}

void CMemFile::FreeBuffer() noexcept
{
    if (m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    m_bAutoDelete = true;
    m_bReadOnly = false;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    FreeBuffer();
    m_lpBuffer = lpBuffer;
    m_nBufferSize = lpBuffer ? nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_bAutoDelete = false;
}

void CMemFile::AttachReadOnly(const void* lpBuffer, std::size_t nBufferSize)
{
    FreeBuffer();
    m_lpBuffer = static_cast<BYTE*>(const_cast<void*>(lpBuffer)); // never written: m_bReadOnly
    m_nBufferSize = m_nFileSize = lpBuffer ? nBufferSize : 0;
    m_nGrowBytes = 0;
    m_bAutoDelete = false;
    m_bReadOnly = true;
}

BYTE* CMemFile::Detach()
{
    BYTE* p = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_bAutoDelete = true;
    FreeBuffer();
    return p;
}

std::vector<BYTE> CMemFile::DetachBytes()
{
    std::vector<BYTE> bytes(m_lpBuffer, m_lpBuffer + m_nFileSize);
    FreeBuffer();
    return bytes;
}

void CMemFile::GrowFile(std::size_t nNewLen)
{
    if (nNewLen <= m_nBufferSize)
        return;
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException(); // a caller's fixed buffer
    std::size_t nGrow = m_nGrowBytes;
    std::size_t nNewSize = ((nNewLen + nGrow - 1) / nGrow) * nGrow;
    nNewSize = std::max(nNewSize, m_nBufferSize + m_nBufferSize / 2);
    BYTE* p;
    if (m_bAutoDelete)
    {
        p = static_cast<BYTE*>(std::realloc(m_lpBuffer, nNewSize));
        if (p == nullptr)
            AfxThrowMemoryException();
    }
    else
    {
        // Outgrowing a caller's buffer: continue in one of our own and leave the caller's alone.
        p = static_cast<BYTE*>(std::malloc(nNewSize));
        if (p == nullptr)
            AfxThrowMemoryException();
        if (m_nFileSize > 0)
            std::memcpy(p, m_lpBuffer, m_nFileSize);
        m_bAutoDelete = true;
    }
    m_lpBuffer = p;
    m_nBufferSize = nNewSize;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    std::size_t n = std::min<std::size_t>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_bReadOnly)
        AfxThrowFileException(CFileException::accessDenied, EACCES);
    if (nCount == 0)
        return;
    std::size_t nEnd = m_nPosition + nCount;
    GrowFile(nEnd);
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize); // a gap left by Seek
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    m_nFileSize = std::max(m_nFileSize, nEnd);
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG nBase = nFrom == current ? static_cast<LONGLONG>(m_nPosition)
                     : nFrom == end   ? static_cast<LONGLONG>(m_nFileSize)
                                      : 0;
    if ((lOff < 0 && lOff < -nBase) || (lOff > 0 && lOff > LLONG_MAX - nBase))
        AfxThrowFileException(CFileException::badSeek, EINVAL);
    m_nPosition = static_cast<std::size_t>(nBase + lOff);
    return m_nPosition;
}

ULONGLONG CMemFile::GetLength() const
{
    return m_nFileSize;
}

ULONGLONG CMemFile::GetPosition() const
{
    return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    if (m_bReadOnly)
        AfxThrowFileException(CFileException::accessDenied, EACCES);
    std::size_t nNewLen = static_cast<std::size_t>(dwNewLen);
    if (nNewLen > m_nFileSize)
    {
        GrowFile(nNewLen);
        std::memset(m_lpBuffer + m_nFileSize, 0, nNewLen - m_nFileSize);
    }
    m_nFileSize = nNewLen;
    m_nPosition = std::min(m_nPosition, m_nFileSize);
}

void CMemFile::Flush() {}

void CMemFile::Close()
{
    FreeBuffer();
}

void CMemFile::Abort()
{
    FreeBuffer();
}

CString CMemFile::GetFilePath() const
{
    return CString();
}

CString CMemFile::GetFileName() const
{
    return CString();
}

CString CMemFile::GetFileTitle() const
{
    return CString();
}
