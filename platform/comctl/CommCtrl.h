// The common controls, for code that would include <commctrl.h>: the notification header every control sends
// with WM_NOTIFY, the notification codes they share, and each control's own header.
#pragma once

#include "platform/user/User.h"

// WM_NOTIFY's lParam starts with this; wParam is the sender's control ID.
struct NMHDR
{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
typedef NMHDR* LPNMHDR;

// WM_NOTIFYFORMAT: the query a control sends its parent, and the parent's answers.
#define NFR_ANSI 1
#define NFR_UNICODE 2
#define NF_QUERY 3
#define NF_REQUERY 4

// The common controls' messages start here.
#define CCM_FIRST 0x2000
#define CCM_SETUNICODEFORMAT (CCM_FIRST + 5)
#define CCM_GETUNICODEFORMAT (CCM_FIRST + 6)

// Notification codes are negative numbers in blocks, one block per control.
#define NM_FIRST (0U - 0U)
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define NM_CUSTOMDRAW (NM_FIRST - 12)
#define NM_HOVER (NM_FIRST - 13)
#define NM_RELEASEDCAPTURE (NM_FIRST - 16)

#include "platform/comctl/CommCtrlSubclass.h"
#include "platform/comctl/CommCtrlToolTip.h"
#include "platform/comctl/CommCtrlUpDown.h"
