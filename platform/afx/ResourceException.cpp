#include "platform/afx/ResourceException.h"

#include "platform/base/String.h"

CResourceException::CResourceException() = default;

CString CResourceException::GetErrorText() const
{
    return CString(u"A required resource was unavailable.");
}

void AfxThrowResourceException()
{
    throw new CResourceException();
}
