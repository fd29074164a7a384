#include "platform/base/NotSupportedException.h"

#include "platform/base/String.h"

CNotSupportedException::CNotSupportedException() = default;

CString CNotSupportedException::GetErrorText() const
{
    return CString(u"An unsupported operation was attempted.");
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException();
}
