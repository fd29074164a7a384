// What the two local readers share: how they tell the user that a source could not be read.
#pragma once

#include "platform/base/String.h"
#include "platform/win/MessageBox.h"

inline void ShowReaderError(const CString& strText)
{
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
}

// The path or name between double quotes, as the messages name it.
inline CString Quoted(LPCWSTR psz)
{
    return u'"' + CString(psz) + u'"';
}
