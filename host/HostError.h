// Errors of the host's own work. They carry one message in UTF-8 for the user; the command line prints it
// after the program's name and exits non-zero. Framework exceptions from the module or the platform layer
// are turned into these where they are caught.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class CHostError : public std::runtime_error
{
public:
    explicit CHostError(const std::string& strMessage) : std::runtime_error(strMessage) {}
};

// A file that does not hold what its format says: where (byte offset from the start of the file) and what
// was expected there.
class CFormatError : public CHostError
{
public:
    CFormatError(std::uint64_t nOffset, const std::string& strExpected)
        : CHostError("byte " + std::to_string(nOffset) + ": expected " + strExpected), m_nOffset(nOffset),
          m_strExpected(strExpected)
    {
    }

    std::uint64_t m_nOffset;
    std::string m_strExpected;
};

// The text of a framework exception, which is then deleted.
std::string TakeFrameworkErrorText(class CException* pException);
