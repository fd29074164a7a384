// Thrown for a request the object cannot carry out at all (a data exchange naming a control the dialog does
// not have, a control that is already attached elsewhere).
#pragma once

#include "platform/base/Exception.h"

class CNotSupportedException : public CException
{
public:
    CNotSupportedException();
    CString GetErrorText() const override;
};

[[noreturn]] void AfxThrowNotSupportedException();
