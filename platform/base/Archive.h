// CArchive: buffered storing and loading of values in the framework's binary encodings, all
// little-endian:
//   - numbers: their bytes (int, LONG, UINT, DWORD and BOOL 4 bytes, WORD 2, BYTE 1, LONGLONG 8,
//     float 4, double 8). bool is refused at compile time: the framework has no one encoding for it.
//     Note that long is 8 bytes on this platform; LONG is 4.
//   - strings: the Unicode mark FF FE FF, then the length in UTF-16 units (one byte below 255; else FF
//     and 16 bits below 65534; else FF FFFF and 32 bits), then the units as UTF-16LE. A string read
//     without the mark is a byte string: the same three length forms count bytes, converted from
//     Windows-1252. After the mark, a 16-bit length of FFFE is taken as 65534 units. No string can need
//     more than the 32-bit form, since a CString's length is an int.
//   - counts (ReadCount/WriteCount): 16 bits below 65535, else FFFF and 32 bits.
// Loading an item past the end of the stream throws CArchiveException::endOfFile; so does a length or
// count that announces more than the rest of the stream holds, before anything that large is allocated.
// Writing into a loading archive throws readOnly, reading from a storing one writeOnly.
//
// The archive reads and writes its file in blocks of nBufSize bytes, never per item. Close() (or Flush())
// writes what is buffered and reports errors; the destructor flushes too but cannot report.
#pragma once

#include "platform/base/File.h"
#include "platform/base/String.h"

#include <bit>
#include <cstring>
#include <type_traits>

template <class T>
concept ArchiveNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, wchar_t>;

class CArchive
{
public:
    enum Mode : UINT
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();

    BOOL IsLoading() const noexcept { return m_bLoading; }
    BOOL IsStoring() const noexcept { return !m_bLoading; }
    BOOL IsBufferEmpty() const noexcept { return m_pCur == m_pMax; }
    CFile* GetFile() const noexcept { return m_pFile; }

    // Raw bytes. Read returns fewer than nMax only at the end of the stream.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Storing: writes the buffered bytes to the file. Loading: moves the file back to just after the
    // last byte consumed, so the file's position is the archive's.
    void Flush();
    // Flushes and detaches from the file (which stays open).
    void Close();
    // Detaches from the file without writing what is buffered; never throws.
    void Abort() noexcept;

    DWORD ReadCount();
    void WriteCount(DWORD dwCount);
    // Throws the end-of-file CArchiveException when the stream holds fewer than nBytes more bytes.
    // A file whose length cannot be known (a pipe) passes every check.
    void CheckAvailable(ULONGLONG nBytes);

    template <ArchiveNumber T> CArchive& operator<<(T value)
    {
        if (m_bLoading)
            ThrowReadOnly();
        if (static_cast<std::size_t>(m_pMax - m_pCur) < sizeof(T))
            MakeRoom();
        StoreLittleEndian(m_pCur, value);
        m_pCur += sizeof(T);
        return *this;
    }
    template <ArchiveNumber T> CArchive& operator>>(T& value)
    {
        if (!m_bLoading)
            ThrowWriteOnly();
        if (static_cast<std::size_t>(m_pMax - m_pCur) < sizeof(T))
            FillBuffer(sizeof(T));
        value = LoadLittleEndian<T>(m_pCur);
        m_pCur += sizeof(T);
        return *this;
    }
    CArchive& operator<<(bool) = delete;
    CArchive& operator>>(bool&) = delete;

    CArchive& operator<<(const CString& str);
    CArchive& operator<<(LPCWSTR psz);
    CArchive& operator>>(CString& str);

private:
    template <class T> static void StoreLittleEndian(BYTE* p, T value) noexcept
    {
        if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1)
        {
            std::memcpy(p, &value, sizeof(T));
        }
        else
        {
            BYTE bytes[sizeof(T)];
            std::memcpy(bytes, &value, sizeof(T));
            for (std::size_t i = 0; i < sizeof(T); ++i)
                p[i] = bytes[sizeof(T) - 1 - i];
        }
    }
    template <class T> static T LoadLittleEndian(const BYTE* p) noexcept
    {
        T value;
        if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1)
        {
            std::memcpy(&value, p, sizeof(T));
        }
        else
        {
            BYTE bytes[sizeof(T)];
            for (std::size_t i = 0; i < sizeof(T); ++i)
                bytes[i] = p[sizeof(T) - 1 - i];
            std::memcpy(&value, bytes, sizeof(T));
        }
        return value;
    }

    [[noreturn]] void ThrowReadOnly() const;
    [[noreturn]] void ThrowWriteOnly() const;
    [[noreturn]] void ThrowEndOfFile() const;
    // Storing: writes the buffer out so that at least 16 bytes are free.
    void MakeRoom();
    // Loading: keeps the unread bytes and reads more, so that at least nBytes are buffered; else throws.
    void FillBuffer(std::size_t nBytes);
    std::size_t ReadFromFile(BYTE* p, std::size_t nBytes);
    DWORD ReadStringLength(bool& bUnicode);
    void WriteStringLength(std::size_t nLength);
    void ReadChars(CString& str, DWORD nLength, bool bUnicode);

    CFile* m_pFile;
    bool m_bLoading;
    bool m_bNoFlushOnDelete;
    // Bytes of the file not yet read into the buffer, or -1 until known, or -2 when it cannot be known.
    LONGLONG m_nFileRemaining = -1;
    BYTE* m_pBufStart;
    BYTE* m_pBufEnd; // end of the allocated buffer
    BYTE* m_pCur;    // next byte to read or write
    BYTE* m_pMax;    // loading: end of the valid bytes; storing: m_pBufEnd
};
