// Thrown when Windows cannot make a resource the framework asked for, such as a pen or a brush in a
// constructor that creates it.
#pragma once

#include "platform/base/Exception.h"

class CResourceException : public CException
{
public:
    CResourceException();
    CString GetErrorText() const override;
};

[[noreturn]] void AfxThrowResourceException();
