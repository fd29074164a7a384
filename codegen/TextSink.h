// CTextSink: the one place generated text is written to. Every generator appends its literal pieces and
// inserted values here in output order and takes the finished text once at the end, so building a
// fragment costs one pass and no intermediate strings.
//
// Pieces are gathered in a small buffer inside the sink and moved into the reserved text a block at a
// time: most pieces are a few characters long, and copying them inline is far cheaper than one string
// append (a library call) per piece.
#pragma once

#include "platform/base/String.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class CTextSink
{
public:
    explicit CTextSink(std::size_t nReserve = 0);
    CTextSink(const CTextSink&) = delete;
    CTextSink& operator=(const CTextSink&) = delete;

    // Room for nLength characters in all, so that the text is not moved while it grows.
    void Reserve(std::size_t nLength) { m_text.reserve(nLength); }
    std::size_t GetLength() const noexcept
    {
        return m_text.size() + static_cast<std::size_t>(m_pNext - m_block);
    }

    void Append(std::u16string_view text)
    {
        if (text.size() <= static_cast<std::size_t>(m_block + kBlockLength - m_pNext))
        {
            if (!text.empty())
                std::memcpy(m_pNext, text.data(), text.size() * sizeof(WCHAR));
            m_pNext += text.size();
        }
        else
        {
            AppendLong(text);
        }
    }
    // A literal: its length is known when the program is compiled.
    template <std::size_t N> void Append(const char16_t (&text)[N])
    {
        Append(std::u16string_view(text, N - 1));
    }
    void Append(WCHAR ch)
    {
        if (m_pNext == m_block + kBlockLength)
            Flush();
        *m_pNext++ = ch;
    }
    // Decimal, with a leading minus sign when negative ("%d").
    void AppendInt(int n);

    // For writers that produce characters one by one: room for nLength characters (at most
    // kMaxDirectLength), written through the pointer returned; EndDirect takes the end of what was
    // written.
    static const std::size_t kMaxDirectLength = 1024;
    WCHAR* BeginDirect(std::size_t nLength)
    {
        if (nLength > static_cast<std::size_t>(m_block + kBlockLength - m_pNext))
            Flush();
        return m_pNext;
    }
    void EndDirect(WCHAR* pEnd) { m_pNext = pEnd; }

    // The text written so far; the sink is empty afterwards.
    CString Detach();

private:
    static const std::size_t kBlockLength = 2048;

    void Flush();
    void AppendLong(std::u16string_view text);

    std::u16string m_text;
    WCHAR m_block[kBlockLength];
    WCHAR* m_pNext;
};
