// CTextSink: the one place generated text is written to. Every generator appends its literal pieces and
// inserted values here in output order, into a buffer reserved up front, and takes the finished text
// once at the end, so building a fragment costs one pass and no intermediate strings.
#pragma once

#include "platform/base/String.h"

#include <cstddef>
#include <string>
#include <string_view>

class CTextSink
{
public:
    explicit CTextSink(std::size_t nReserve = 0);
    CTextSink(const CTextSink&) = delete;
    CTextSink& operator=(const CTextSink&) = delete;

    void Reserve(std::size_t nLength) { m_text.reserve(nLength); }
    std::size_t GetLength() const noexcept { return m_text.size(); }

    void Append(std::u16string_view text) { m_text.append(text); }
    void Append(WCHAR ch) { m_text.push_back(ch); }
    // Decimal, with a leading minus sign when negative ("%d").
    void AppendInt(int n);

    // The text written so far; the sink is empty afterwards.
    CString Detach();

private:
    std::u16string m_text;
};
