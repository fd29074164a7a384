#include "platform/base/UserException.h"

CUserException::CUserException() = default;

void AfxThrowUserException()
{
    throw new CUserException();
}
