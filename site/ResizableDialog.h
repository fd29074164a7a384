// A dialog the user can resize: a size grip in its bottom right corner, a smallest size (the one it opened
// at), and controls anchored to its edges. A derived dialog names its anchored controls in GetAnchorTable
// and calls SetupResizing from OnInitDialog, once the controls are where the template put them; every
// WM_SIZE after that moves and sizes them by how far the client area has grown since.
#pragma once

#include "platform/win/AfxWin.h"

#include <vector>

// What happens to a control's edges when the client area grows by dx, dy.
#define ANCHOR_RIGHT 0x01   // the right edge moves by dx
#define ANCHOR_BOTTOM 0x02  // the bottom edge moves by dy
#define ANCHOR_MOVE_X 0x04  // both side edges move by dx
#define ANCHOR_MOVE_Y 0x08  // the top and bottom edges move by dy
#define ANCHOR_REPAINT 0x10 // invalidated at every rearrangement

class CResizableDialog : public CDialog
{
public:
    CResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CResizableDialog() override;

    // A control ID and its ANCHOR_ flags; a table ends with {-1, 0}.
    struct ANCHOR_ENTRY
    {
        int nID;
        int nFlags;
    };
    // One anchored control, with its rectangle in client coordinates when resizing was set up.
    struct ANCHOR_RECORD
    {
        int nID;
        int nFlags;
        CRect rect;
    };

    std::vector<ANCHOR_RECORD> m_anchors;
    CSize m_sizeInitial;
    CSize m_sizeMinTrack; // -1, -1: no limit
    BOOL m_bGrip;
    CWnd m_wndGrip;

protected:
    // The dialog's anchored controls; the base has none.
    virtual const ANCHOR_ENTRY* GetAnchorTable() const;
    // Adds the styles the dialog lacks of dwStyles, takes the current client size as the starting point,
    // adds the size grip (bGrip) unless the dialog has one, and with bMinSize makes the current window size
    // the smallest the user can drag it to.
    void SetupResizing(BOOL bGrip, BOOL bMinSize, DWORD dwStyles);
    // Moves and sizes the anchored controls for a client area of cx x cy, then redraws the dialog.
    void ArrangeControls(int cx, int cy);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

    DECLARE_MESSAGE_MAP()

private:
    CRect ControlRect(CWnd* pControl) const;
};
