#include "platform/base/MemoryException.h"

#include "platform/base/String.h"

CMemoryException::CMemoryException() = default;

CString CMemoryException::GetErrorText() const
{
    return CString(u"Out of memory.");
}

void AfxThrowMemoryException()
{
    throw new CMemoryException();
}
