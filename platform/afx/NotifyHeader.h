// What every WM_NOTIFY carries in its lParam, for the framework's notification routing; the common controls
// declare the same structure under the same guard.
#pragma once

#include "platform/user/UserTypes.h"

#ifndef ORVELLE_NMHDR_DEFINED
#define ORVELLE_NMHDR_DEFINED
struct NMHDR
{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;
#endif
