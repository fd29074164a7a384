// Thrown for an index outside an array or string, or a null position handed to a list, where the
// framework's debug build would assert and its release build read out of bounds.
#pragma once

#include "platform/base/Exception.h"

class CInvalidArgException : public CException
{
public:
    CInvalidArgException();
    CString GetErrorText() const override;
};

[[noreturn]] void AfxThrowInvalidArgException();
