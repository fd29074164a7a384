// The framework's base of the common dialogs: a dialog without a template of its own, whose DoModal runs the
// system's dialog owned as a dialog box would be (PreModal).
#pragma once

#include "platform/afx/Dialog.h"
#include "platform/comdlg/CommDlg.h"

class ORVELLE_EXPORT CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)

public:
    explicit CCommonDialog(CWnd* pParentWnd);
};
