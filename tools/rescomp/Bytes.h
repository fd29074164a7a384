// A little-endian byte buffer for the binary forms the compiler writes.
#pragma once

#include <vector>

namespace rescomp
{
class CBytes
{
public:
    void Byte(unsigned value) { m_bytes.push_back(static_cast<unsigned char>(value)); }
    void Word(unsigned value)
    {
        Byte(value & 0xFF);
        Byte((value >> 8) & 0xFF);
    }
    void Dword(unsigned value)
    {
        Word(value & 0xFFFF);
        Word((value >> 16) & 0xFFFF);
    }
    void PatchWord(size_t nOffset, unsigned value)
    {
        m_bytes[nOffset] = static_cast<unsigned char>(value & 0xFF);
        m_bytes[nOffset + 1] = static_cast<unsigned char>((value >> 8) & 0xFF);
    }
    void Append(const std::vector<unsigned char>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    // Zero bytes up to the next multiple of four.
    void Align4()
    {
        while (m_bytes.size() % 4 != 0)
        {
            Byte(0);
        }
    }
    size_t Size() const { return m_bytes.size(); }
    std::vector<unsigned char> Take() { return std::move(m_bytes); }

private:
    std::vector<unsigned char> m_bytes;
};
} // namespace rescomp
