#include "controls/ColorPicker.h"

#include "controls/ColorPopup.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CColorPicker, CButton)

BEGIN_MESSAGE_MAP(CColorPicker, CButton)
ON_WM_CREATE()
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_MESSAGE(CPM_PREVIEW, OnPreviewColor)
ON_MESSAGE(CPM_ACCEPT, OnAcceptColor)
ON_MESSAGE(CPM_CANCEL, OnCancelColor)
END_MESSAGE_MAP()

CColorPicker::CColorPicker()
    : m_crColor(GetSysColor(COLOR_BTNFACE)), m_bDropped(FALSE), m_strCustomText(u"More Colors...")
{
}

CColorPicker::~CColorPicker() = default;

void CColorPicker::SetColor(COLORREF crColor)
{
    m_crColor = crColor;
    if (::IsWindow(m_hWnd))
    {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CColorPicker::PreSubclassWindow()
{
    ModifyStyle(0, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
    ApplySizingRule();
}

int CColorPicker::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CButton::OnCreate(lpCreateStruct) == -1)
    {
        return -1;
    }
    ApplySizingRule();
    return 0;
}

void CColorPicker::ApplySizingRule()
{
    const int cxEdge = GetSystemMetrics(SM_CXEDGE);
    const int cyEdge = GetSystemMetrics(SM_CYEDGE);
    const int nArrow =
        std::max({GetSystemMetrics(SM_CXHTHUMB), 5 * cxEdge, GetSystemMetrics(SM_CYVTHUMB), 5 * cyEdge});

    CRect rcWindow;
    GetWindowRect(&rcWindow);
    if (CWnd* pParent = GetParent())
    {
        pParent->ScreenToClient(&rcWindow);
    }
    const int nWidth = std::max(rcWindow.Width(), 2 * (nArrow + cxEdge));
    MoveWindow(rcWindow.left, rcWindow.top, nWidth, nArrow + 2 * cyEdge, TRUE);

    CRect rcClient;
    GetClientRect(&rcClient);
    m_rcArrow.SetRect(rcClient.Width() - nArrow - cxEdge, cyEdge, rcClient.Width() - cxEdge,
                      rcClient.Height() - cyEdge);
}

void CColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    UINT nState = lpDrawItemStruct->itemState;
    if (m_bDropped)
    {
        nState |= ODS_SELECTED;
    }
    const BOOL bSelected = (nState & ODS_SELECTED) != 0;
    const BOOL bDisabled = (nState & ODS_DISABLED) != 0;
    const CRect rcItem(lpDrawItemStruct->rcItem);

    if (m_theme.IsAppThemed())
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        if (m_theme.OpenThemeData(pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr, u"COMBOBOX"))
        {
            m_theme.DrawThemeBackground(pDC->GetSafeHdc(), CP_DROPDOWNBUTTON,
                                        bSelected ? CBXS_PRESSED : CBXS_NORMAL, &m_rcArrow, &m_rcArrow);
            m_theme.CloseThemeData(TRUE);
        }
    }
    else
    {
        UINT nArrowState = DFCS_SCROLLDOWN;
        if (bSelected)
        {
            nArrowState |= DFCS_PUSHED;
        }
        if (bDisabled)
        {
            nArrowState |= DFCS_INACTIVE;
        }
        CRect rcArrow = m_rcArrow;
        pDC->DrawFrameControl(&rcArrow, DFC_SCROLL, nArrowState);
    }

    const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(&rcItem, crShadow, crShadow);

    CRect rcSwatch = rcItem;
    rcSwatch.DeflateRect(3, 3);
    rcSwatch.right -= m_rcArrow.Width();
    rcSwatch.bottom += 1;
    const COLORREF crSwatch =
        (bDisabled || m_crColor == CLR_DEFAULT) ? GetSysColor(COLOR_BTNFACE) : m_crColor;
    CBrush brush(crSwatch);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CGdiObject* pOldPen = pDC->SelectStockObject(NULL_PEN);
    pDC->Rectangle(&rcSwatch);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);

    if (nState & ODS_FOCUS)
    {
        rcSwatch.DeflateRect(1, 1);
        pDC->DrawFocusRect(&rcSwatch);
    }
}

BOOL CColorPicker::OnClicked()
{
    m_bDropped = TRUE;
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    auto* pPopup = new CColorPopup(CPoint(rcWindow.left, rcWindow.bottom), m_crColor, this, m_strCustomText);
    // A palette that could not be made has not taken itself over and is not deleted with a window.
    const BOOL bShown = pPopup->GetSafeHwnd() != nullptr;
    if (!bShown)
    {
        delete pPopup;
    }
    NotifyParent(CPM_DROPDOWN, m_crColor);
    if (!bShown)
    {
        // Closed as soon as opened, so that the picker is idle again and the parent sees the palette end.
        EndDropDown(CPM_CANCEL, m_crColor);
    }
    return TRUE;
}

LRESULT CColorPicker::OnPreviewColor(WPARAM wParam, LPARAM)
{
    NotifyParent(CPM_PREVIEW, static_cast<COLORREF>(wParam));
    return TRUE;
}

LRESULT CColorPicker::OnAcceptColor(WPARAM wParam, LPARAM)
{
    EndDropDown(CPM_ACCEPT, static_cast<COLORREF>(wParam));
    return TRUE;
}

LRESULT CColorPicker::OnCancelColor(WPARAM wParam, LPARAM)
{
    EndDropDown(CPM_CANCEL, static_cast<COLORREF>(wParam));
    return TRUE;
}

void CColorPicker::EndDropDown(UINT nMessage, COLORREF crColor)
{
    m_bDropped = FALSE;
    SetColor(crColor);
    NotifyParent(CPM_CLOSEUP, crColor);
    NotifyParent(nMessage, crColor);
}

void CColorPicker::NotifyParent(UINT nMessage, COLORREF crColor)
{
    if (CWnd* pParent = GetParent())
    {
        pParent->SendMessage(nMessage, crColor, static_cast<LPARAM>(GetDlgCtrlID()));
    }
}

void DDX_PickerColor(CDataExchange* pDX, int nIDC, COLORREF& crColor)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    auto* pPicker = DYNAMIC_DOWNCAST(CColorPicker, CWnd::FromHandlePermanent(hWndCtrl));
    if (!pPicker)
    {
        // The control was never attached to a picker: a fault of the dialog's code, reported as a missing
        // control is.
        AfxThrowNotSupportedException();
    }
    if (pDX->m_bSaveAndValidate)
    {
        crColor = pPicker->GetColor();
    }
    else
    {
        pPicker->SetColor(crColor);
    }
}
