#include "site/ResizableDialog.h"

#include "site/Resource.h"

namespace
{
const CResizableDialog::ANCHOR_ENTRY s_noAnchors[] = {{-1, 0}};

// WS_CHILD, WS_VISIBLE, WS_CLIPSIBLINGS, SBS_SIZEBOX, SBS_SIZEGRIP and SBS_SIZEBOXBOTTOMRIGHTALIGN.
constexpr DWORD kGripStyle =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SBS_SIZEBOX | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN;
static_assert(kGripStyle == 0x5400001C, "the size grip's styles");
constexpr int kAllAnchors = ANCHOR_RIGHT | ANCHOR_BOTTOM | ANCHOR_MOVE_X | ANCHOR_MOVE_Y | ANCHOR_REPAINT;
} // namespace

BEGIN_MESSAGE_MAP(CResizableDialog, CDialog)
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

CResizableDialog::CResizableDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_sizeInitial(0, 0), m_sizeMinTrack(-1, -1), m_bGrip(FALSE)
{
}

CResizableDialog::~CResizableDialog() = default;

const CResizableDialog::ANCHOR_ENTRY* CResizableDialog::GetAnchorTable() const
{
    return s_noAnchors;
}

CRect CResizableDialog::ControlRect(CWnd* pControl) const
{
    CRect rect;
    pControl->GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

void CResizableDialog::SetupResizing(BOOL bGrip, BOOL bMinSize, DWORD dwStyles)
{
    if ((GetStyle() & dwStyles) != dwStyles)
    {
        ModifyStyle(0, dwStyles, SWP_FRAMECHANGED);
    }

    m_anchors.clear();
    CRect rcClient;
    GetClientRect(&rcClient);
    m_sizeInitial = CSize(rcClient.Width(), rcClient.Height());
    m_bGrip = FALSE;
    m_sizeMinTrack = CSize(-1, -1);

    if (bGrip && !GetDlgItem(IDC_SIZE_GRIP))
    {
        // Given the whole client area, the size box takes its own size in the bottom right corner.
        m_wndGrip.Create(u"SCROLLBAR", u"", kGripStyle, rcClient, this, IDC_SIZE_GRIP);
        if (m_wndGrip.GetSafeHwnd())
        {
            m_bGrip = TRUE;
            m_anchors.push_back(
                {IDC_SIZE_GRIP, ANCHOR_MOVE_X | ANCHOR_MOVE_Y | ANCHOR_REPAINT, ControlRect(&m_wndGrip)});
        }
    }

    if (bMinSize)
    {
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        m_sizeMinTrack = CSize(rcWindow.Width(), rcWindow.Height());
    }

    for (const ANCHOR_ENTRY* pEntry = GetAnchorTable(); pEntry && !(pEntry->nID == -1 && pEntry->nFlags == 0);
         ++pEntry)
    {
        if (CWnd* pControl = GetDlgItem(pEntry->nID))
        {
            m_anchors.push_back({pEntry->nID, pEntry->nFlags, ControlRect(pControl)});
        }
    }
}

void CResizableDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A maximised window has no corner to drag.
    if (m_bGrip && m_wndGrip.GetSafeHwnd())
    {
        if (nType == SIZE_MAXIMIZED)
        {
            m_wndGrip.ShowWindow(SW_HIDE);
        }
        else if (nType == SIZE_RESTORED)
        {
            m_wndGrip.ShowWindow(SW_SHOW);
        }
    }
    if (nType == SIZE_MINIMIZED)
    {
        return;
    }
    ArrangeControls(cx, cy);
}

void CResizableDialog::ArrangeControls(int cx, int cy)
{
    const int dx = cx - m_sizeInitial.cx;
    const int dy = cy - m_sizeInitial.cy;
    for (const ANCHOR_RECORD& record : m_anchors)
    {
        CWnd* pControl = GetDlgItem(record.nID);
        if (!pControl)
        {
            continue;
        }
        CRect rect = ControlRect(pControl);
        if (record.nFlags & (ANCHOR_RIGHT | ANCHOR_MOVE_X))
        {
            rect.right = record.rect.right + dx;
            if (record.nFlags & ANCHOR_MOVE_X)
            {
                rect.left = record.rect.left + dx;
            }
        }
        if (record.nFlags & (ANCHOR_BOTTOM | ANCHOR_MOVE_Y))
        {
            rect.bottom = record.rect.bottom + dy;
            if (record.nFlags & ANCHOR_MOVE_Y)
            {
                rect.top = record.rect.top + dy;
            }
        }
        if (record.nFlags & ANCHOR_REPAINT)
        {
            pControl->Invalidate();
        }
        if (record.nFlags & kAllAnchors)
        {
            pControl->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CResizableDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    if (m_sizeMinTrack.cx != -1 && m_sizeMinTrack.cy != -1)
    {
        lpMMI->ptMinTrackSize.x = m_sizeMinTrack.cx;
        lpMMI->ptMinTrackSize.y = m_sizeMinTrack.cy;
    }
    CDialog::OnGetMinMaxInfo(lpMMI);
}
