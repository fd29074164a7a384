#include "codegen/TextSink.h"

#include <utility>

CTextSink::CTextSink(std::size_t nReserve) : m_pNext(m_block)
{
    m_text.reserve(nReserve);
}

void CTextSink::Flush()
{
    m_text.append(m_block, static_cast<std::size_t>(m_pNext - m_block));
    m_pNext = m_block;
}

void CTextSink::AppendLong(std::u16string_view text)
{
    Flush();
    if (text.size() < kBlockLength)
    {
        std::memcpy(m_pNext, text.data(), text.size() * sizeof(WCHAR));
        m_pNext += text.size();
    }
    else
    {
        m_text.append(text);
    }
}

void CTextSink::AppendInt(int n)
{
    // Digits are produced backwards into a buffer wide enough for INT_MIN; the magnitude is taken as
    // unsigned so that INT_MIN does not overflow.
    WCHAR buffer[12];
    WCHAR* pEnd = buffer + sizeof(buffer) / sizeof(buffer[0]);
    WCHAR* p = pEnd;
    unsigned int nValue = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
    do
    {
        *--p = static_cast<WCHAR>(u'0' + nValue % 10);
        nValue /= 10;
    } while (nValue != 0);
    if (n < 0)
        *--p = u'-';
    Append(std::u16string_view(p, static_cast<std::size_t>(pEnd - p)));
}

CString CTextSink::Detach()
{
    Flush();
    CString strText(std::move(m_text));
    m_text.clear();
    return strText;
}
