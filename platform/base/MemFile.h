// CMemFile: a file in memory with the CFile interface. It either owns a buffer that grows as it is
// written, or works on a caller's buffer: attached with nGrowBytes 0, the buffer's bytes are the file
// (for reading, or overwriting in place) and writing past its end throws CMemoryException.
// The owned buffer grows geometrically (at least by half its size), so writing n bytes costs O(n).
#pragma once

#include "platform/base/File.h"

#include <vector>

class CMemFile : public CFile
{
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // Works on a caller's buffer: with nGrowBytes 0 its nBufferSize bytes are the file, otherwise the file
    // starts empty and may outgrow the buffer (which is then replaced by one of its own).
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Reads a caller's bytes, which are never written: Write and SetLength throw accessDenied.
    void AttachReadOnly(const void* lpBuffer, std::size_t nBufferSize);
    // Gives up the buffer and empties the file. The caller frees a buffer the file allocated with free();
    // an attached buffer is the caller's anyway. GetLength() before Detach tells how many bytes are valid.
    BYTE* Detach();
    // The file's bytes, leaving the file empty; nothing to free.
    std::vector<BYTE> DetachBytes();
    // The current bytes, valid until the next write.
    const BYTE* GetData() const noexcept { return m_lpBuffer; }

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override;
    void Close() override;
    void Abort() override;
    CString GetFilePath() const override;
    CString GetFileName() const override;
    CString GetFileTitle() const override;

private:
    void GrowFile(std::size_t nNewLen);
    void FreeBuffer() noexcept;

    UINT m_nGrowBytes;
    std::size_t m_nPosition = 0;
    std::size_t m_nFileSize = 0;
    std::size_t m_nBufferSize = 0;
    BYTE* m_lpBuffer = nullptr;
    bool m_bAutoDelete = true; // the buffer is ours to free
    bool m_bReadOnly = false;
};
