// The common controls: what every control shares (the common notification codes; the WM_NOTIFY header is the window core's),
// and the list view, tree view, image lists, up-down, tooltip and the subclass helper. Windows' numbers and
// layouts throughout.
#pragma once

#include "platform/user/UserTypes.h"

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

// WM_NOTIFYFORMAT: the query a control sends its parent, and the parent's answers.
#define NFR_ANSI 1
#define NFR_UNICODE 2
#define NF_QUERY 3
#define NF_REQUERY 4

// The common controls' own messages start here.
#define CCM_FIRST 0x2000
#define CCM_SETUNICODEFORMAT (CCM_FIRST + 5)
#define CCM_GETUNICODEFORMAT (CCM_FIRST + 6)

#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L

#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_STANDARD_CLASSES 0x00004000

struct INITCOMMONCONTROLSEX
{
    DWORD dwSize;
    DWORD dwICC;
};
typedef INITCOMMONCONTROLSEX* LPINITCOMMONCONTROLSEX;

// The classes are there from the start; these only report success, as on Windows once the library is loaded.
ORVELLE_EXPORT BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
ORVELLE_EXPORT void InitCommonControls();

#include "platform/comctl/ImageList.h"
#include "platform/comctl/ListViewDefs.h"
#include "platform/comctl/TreeViewDefs.h"
#include "platform/comctl/CommCtrlSubclass.h"
#include "platform/comctl/CommCtrlToolTip.h"
#include "platform/comctl/CommCtrlUpDown.h"
