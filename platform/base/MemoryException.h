// Thrown when memory runs out, or when a string would grow past the int lengths the framework uses.
#pragma once

#include "platform/base/Exception.h"

class CMemoryException : public CException
{
public:
    CMemoryException();
    CString GetErrorText() const override;
};

[[noreturn]] void AfxThrowMemoryException();
