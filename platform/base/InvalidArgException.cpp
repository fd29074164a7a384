/*
 * Supplies the exception's fixed message and throws it as a heap object, by pointer.
 */
#include "platform/base/InvalidArgException.h"

#include "platform/base/String.h"

CInvalidArgException::CInvalidArgException() = default;

CString CInvalidArgException::GetErrorText() const
{
    return CString(u"An invalid argument was encountered.");
}

void AfxThrowInvalidArgException()
{
    throw new CInvalidArgException();
}
