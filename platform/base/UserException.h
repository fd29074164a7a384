// Thrown to stop an operation the user was already told about (a data exchange refusing a field): whoever
// catches it shows nothing more.
#pragma once

#include "platform/base/Exception.h"

class CUserException : public CException
{
public:
    CUserException();
};

[[noreturn]] void AfxThrowUserException();
