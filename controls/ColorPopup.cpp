/*
 * Draws a grid of named colours with a button below it and turns mouse and keyboard input into one
 * hot item. The constructor does the whole set-up in order: metrics and font, window, layout,
 * tooltips, the item to mark as chosen, mouse capture. Mouse moves and arrow keys meet in
 * ChangeHotItem, which redraws two items and sends the picker a preview. Clicks, keys and loss of
 * activation meet in EndPalette, which sends the result and destroys the window. Painting and hit
 * testing both rest on the cell size, margin and column count, so these must be set before either
 * runs.
 */
#include "controls/ColorPopup.h"

#include "controls/ColorPicker.h"
#include "core/QuorvaneNamedColors.h"

#include <algorithm>
#include <vector>

namespace
{
// The highlight of a hot or chosen item: a light amber fill in an orange frame.
const COLORREF kHighlightFill = RGB(0xFC, 0xF1, 0xC2);
const COLORREF kHighlightFrame = RGB(0xF2, 0x95, 0x36);
// The palette's class styles: it saves what it covers, shares one device context, and repaints whole.
const UINT kClassStyles = CS_SAVEBITS | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW;
// The size the window is made with before the layout gives it its own.
const int kInitialSize = 100;
// A cell at 96 dots per inch.
const int kCellSizeAt96Dpi = 18;
} // namespace

BEGIN_MESSAGE_MAP(CColorPopup, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_KILLFOCUS()
ON_WM_ACTIVATEAPP()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

CColorPopup::CColorPopup(CPoint ptScreen, COLORREF crInitial, CColorPicker* pPicker, LPCTSTR pszCustomText)
    : m_nColors(kNamedColorCount), m_nColumns(kNamedColorColumns), m_nRows(0), m_nCellSize(0), m_nMargin(0),
      m_nHot(kNoItem), m_nChosen(kNoItem), m_crInitial(crInitial), m_crNew(crInitial),
      m_strCustomText(pszCustomText), m_pPicker(pPicker), m_bInColorDialog(FALSE), m_bDeleteWithWindow(FALSE)
{
    {
        CClientDC dcScreen(nullptr);
        const int cxEdge = GetSystemMetrics(SM_CXEDGE);
        // 18 pixels at 96 dots per inch, 27 at 144. The lower bound keeps the swatch visible:
        // DrawCell takes cxEdge + 1 off each side, which leaves at least 5 pixels of the cell.
        m_nCellSize = std::max(dcScreen.GetDeviceCaps(LOGPIXELSX) * kCellSizeAt96Dpi / 96, 2 * cxEdge + 7);
        m_nMargin = cxEdge;
    }

    NONCLIENTMETRICS metrics{};
    // The older form of the structure, which every version of the system answers.
    metrics.cbSize = 500;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0))
    {
        m_font.CreateFontIndirect(&metrics.lfMessageFont);
    }
    BuildPalette();

    LPCTSTR pszClass = AfxRegisterWndClass(kClassStyles, nullptr, GetSysColorBrush(COLOR_WINDOW), nullptr);
    // The picker's window becomes the owner of the popup. On failure the constructor just returns,
    // with m_bDeleteWithWindow still FALSE, so PostNcDestroy cannot delete an object that is still
    // being constructed.
    if (!CreateEx(0, pszClass, u"", WS_POPUP | WS_VISIBLE, ptScreen.x, ptScreen.y, kInitialSize, kInitialSize,
                  pPicker->GetSafeHwnd(), nullptr, nullptr))
    {
        return;
    }
    // Layout needs the window and the font. The tooltips need the cell geometry and take their
    // rectangles once, so a later change of layout would have to rebuild them.
    Layout();
    CreateToolTips();
    FindChosenItem();
    SetCapture();
    m_bDeleteWithWindow = m_hWnd != nullptr;
}

CColorPopup::~CColorPopup() = default;

// The last call the window makes on this object. The object must have been made with new, because
// it frees itself here; nobody may keep using a pointer to it after the window is gone.
void CColorPopup::PostNcDestroy()
{
    if (m_bDeleteWithWindow)
    {
        delete this;
    }
}

void CColorPopup::BuildPalette()
{
    // LOGPALETTE already contains one entry, so only the count less one is added to its size.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + (kNamedColorCount - 1) * sizeof(PALETTEENTRY));
    auto* pLogPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    pLogPalette->palVersion = 0x300;
    pLogPalette->palNumEntries = static_cast<WORD>(kNamedColorCount);
    for (int i = 0; i < kNamedColorCount; ++i)
    {
        const COLORREF cr = s_namedColors[i].crColor;
        pLogPalette->palPalEntry[i] = {GetRValue(cr), GetGValue(cr), GetBValue(cr), 0};
    }
    m_palette.CreatePalette(pLogPalette);
}

// Places the grid at the top and the button under it, then moves the window to its final size and
// position. The window is as wide as the wider of grid and caption. With 140 colours, a margin of
// 2 and cells of 18, the grid part is 14 * 18 + 4 = 256 wide and 10 * 18 + 4 = 184 high.
void CColorPopup::Layout()
{
    const int m = m_nMargin;
    CSize sizeText;
    {
        CClientDC dc(this);
        CFont* pOldFont = dc.SelectObject(&m_font);
        sizeText = dc.GetTextExtent(m_strCustomText);
        // m_font has no handle when the system's message font could not be read. Selecting it then
        // returns null and the device context keeps its own font, so there is nothing to put back.
        if (pOldFont)
        {
            dc.SelectObject(pOldFont);
        }
    }
    const int nCaptionWidth = sizeText.cx + 2 * m;
    const int nCaptionHeight = sizeText.cy + 4 * m + 2;

    m_nColumns = kNamedColorColumns;
    // Rounded up, so that a last row that is only partly filled still gets its height.
    m_nRows = (m_nColors + m_nColumns - 1) / m_nColumns;

    GetWindowRect(&m_rcWindow);
    m_rcWindow.right = m_rcWindow.left + m_nColumns * m_nCellSize + 2 * m;
    m_rcWindow.bottom = m_rcWindow.top + m_nRows * m_nCellSize + 2 * m;
    if (nCaptionWidth > m_rcWindow.Width())
    {
        m_rcWindow.right = m_rcWindow.left + nCaptionWidth;
    }

    const int nWidth = m_rcWindow.Width();
    const int nHeight = m_rcWindow.Height();
    // The button starts where the grid part ends, so nHeight must be taken before the window grows
    // by the button's height. The growth of 3 * m leaves 2 * m free below the button.
    m_rcCustom.SetRect(m, nHeight, nWidth - m, nHeight + m + nCaptionHeight);
    m_rcWindow.bottom += 3 * m + nCaptionHeight;

    // Fitted to the screen: back from its right edge, never past its left one, and above the picker when it
    // would reach below the screen.
    const int cxScreen = GetSystemMetrics(SM_CXSCREEN);
    const int cyScreen = GetSystemMetrics(SM_CYSCREEN);
    if (m_rcWindow.right > cxScreen)
    {
        m_rcWindow.OffsetRect(cxScreen - m_rcWindow.right, 0);
    }
    // Tested after the right edge, so the left edge wins when the window is wider than the screen.
    if (m_rcWindow.left < 0)
    {
        m_rcWindow.OffsetRect(-m_rcWindow.left, 0);
    }
    if (m_rcWindow.bottom > cyScreen)
    {
        CRect rcPicker;
        m_pPicker->GetWindowRect(&rcPicker);
        // The window's top lies at the picker's bottom edge, so going up by both heights puts its
        // bottom at the picker's top. With the top at 1000 and heights of 215 and 23, it moves to
        // 762 and ends at 977, which is 1000 - 23.
        m_rcWindow.OffsetRect(0, -(m_rcWindow.Height() + rcPicker.Height()));
    }
    MoveWindow(&m_rcWindow, TRUE);
}

void CColorPopup::CreateToolTips()
{
    // Without the tooltip window the palette still works; PreTranslateMessage tests the handle
    // before relaying to it.
    if (!m_tooltip.Create(this))
    {
        return;
    }
    for (int nCell = 0; nCell < m_nColors; ++nCell)
    {
        const CRect rcCell = CellRect(nCell);
        m_tooltip.AddTool(this, s_namedColors[nCell].pszName, &rcCell, 1);
    }
}

void CColorPopup::FindChosenItem()
{
    // A colour that is not in the table marks the button instead of a cell. If several names share
    // the colour, the first one is marked.
    m_nChosen = kCustomItem;
    for (int nCell = 0; nCell < m_nColors; ++nCell)
    {
        if (s_namedColors[nCell].crColor == m_crInitial)
        {
            m_nChosen = nCell;
            break;
        }
    }
}

// The last condition rejects the empty places of a last row that is not full; row and column alone
// would accept them.
BOOL CColorPopup::IsCell(int nRow, int nColumn) const
{
    return nRow >= 0 && nRow < m_nRows && nColumn >= 0 && nColumn < m_nColumns &&
           nRow * m_nColumns + nColumn < m_nColors;
}

// Client coordinates, filled row by row. With 14 columns, a margin of 2 and cells of 18, cell 15
// is row 1, column 1 and starts at (20, 20).
CRect CColorPopup::CellRect(int nCell) const
{
    const int nLeft = m_nMargin + (nCell % m_nColumns) * m_nCellSize;
    const int nTop = m_nMargin + (nCell / m_nColumns) * m_nCellSize;
    return CRect(nLeft, nTop, nLeft + m_nCellSize, nTop + m_nCellSize);
}

BOOL CColorPopup::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.GetSafeHwnd())
    {
        m_tooltip.RelayEvent(pMsg);
    }
    CWnd* pCapture = GetCapture();
    // The capture is what brings a click outside the window to OnLButtonUp, so it is taken back
    // when another window of this thread holds it. When no window holds it, it stays released.
    if (pCapture && pCapture->GetSafeHwnd() != m_hWnd)
    {
        SetCapture();
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CColorPopup::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);

    // Composed off screen and put on the window in one copy, so that it never shows half drawn.
    CDC dcMemory;
    CBitmap bitmap;
    if (!dcMemory.CreateCompatibleDC(&dc) ||
        !bitmap.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height()))
    {
        return;
    }
    CBitmap* pOldBitmap = dcMemory.SelectObject(&bitmap);
    dcMemory.FillSolidRect(&rcClient, GetSysColor(COLOR_WINDOW));
    for (int nCell = 0; nCell < m_nColors; ++nCell)
    {
        DrawCell(&dcMemory, nCell);
    }
    DrawCustomButton(&dcMemory);
    const COLORREF crShadow = GetSysColor(COLOR_BTNSHADOW);
    dcMemory.Draw3dRect(&rcClient, crShadow, crShadow);
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcMemory, 0, 0, SRCCOPY);
    // The bitmap is destroyed before dcMemory, being declared after it, and must not be selected
    // in a device context at that time.
    dcMemory.SelectObject(pOldBitmap);
}

void CColorPopup::DrawItem(CDC* pDC, int nItem)
{
    if (nItem == kCustomItem)
    {
        DrawCustomButton(pDC);
    }
    else if (nItem >= 0 && nItem < m_nColors)
    {
        DrawCell(pDC, nItem);
    }
}

// Paints the whole cell, background included, so it can also wipe an old highlight when
// ChangeHotItem draws a single item straight on the window.
void CColorPopup::DrawCell(CDC* pDC, int nCell)
{
    CPalette* pOldPalette = nullptr;
    if (pDC->GetDeviceCaps(RASTERCAPS) & RC_PALETTE)
    {
        pOldPalette = pDC->SelectPalette(&m_palette, FALSE);
        pDC->RealizePalette();
    }

    const CRect rcCell = CellRect(nCell);
    if (IsHighlighted(nCell))
    {
        pDC->FillSolidRect(&rcCell, kHighlightFill);
        pDC->Draw3dRect(&rcCell, kHighlightFrame, kHighlightFrame);
    }
    else
    {
        pDC->FillSolidRect(&rcCell, GetSysColor(COLOR_WINDOW));
    }

    CRect rcSwatch = rcCell;
    rcSwatch.DeflateRect(m_nMargin + 1, m_nMargin + 1);
    const COLORREF cr = s_namedColors[nCell].crColor;
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CBrush brush(PALETTERGB(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->Rectangle(&rcSwatch);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);

    if (pOldPalette)
    {
        pDC->SelectPalette(pOldPalette, FALSE);
    }
}

void CColorPopup::DrawCustomButton(CDC* pDC)
{
    const int m = m_nMargin;
    CRect rcFill = m_rcCustom;
    // The top 2 * m of the rectangle belong to the separator, a dark line with a light one under
    // it, and stay outside the highlight.
    rcFill.top += 2 * m;
    pDC->FillSolidRect(&rcFill, GetSysColor(COLOR_WINDOW));

    const int nLineLeft = m_rcCustom.left + 2 * m;
    const int nLineWidth = m_rcCustom.Width() - 4 * m;
    pDC->FillSolidRect(nLineLeft, m_rcCustom.top, nLineWidth, 1, GetSysColor(COLOR_BTNSHADOW));
    pDC->FillSolidRect(nLineLeft, m_rcCustom.top + 1, nLineWidth, 1, GetSysColor(COLOR_BTNHIGHLIGHT));

    rcFill.DeflateRect(1, 1);
    const BOOL bHighlighted = IsHighlighted(kCustomItem);
    if (bHighlighted)
    {
        pDC->FillSolidRect(&rcFill, kHighlightFill);
        pDC->Draw3dRect(&rcFill, kHighlightFrame, kHighlightFrame);
    }
    else
    {
        pDC->FillSolidRect(&rcFill, GetSysColor(COLOR_WINDOW));
    }

    // The window's text colour on the window's colour; on the light highlight the default black, which
    // stays readable whatever colours the desktop uses.
    const COLORREF crOldText = pDC->SetTextColor(bHighlighted ? RGB(0, 0, 0) : GetSysColor(COLOR_WINDOWTEXT));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(&m_font);
    pDC->DrawText(m_strCustomText, &rcFill, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (pOldFont)
    {
        pDC->SelectObject(pOldFont);
    }
    pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOldText);
}

// Moves the highlight without repainting the window, then previews the new item. Callers may pass
// a cell or the button.
void CColorPopup::ChangeHotItem(int nItem)
{
    CClientDC dc(this);
    if (m_nHot != kNoItem)
    {
        const int nOld = m_nHot;
        // Cleared before drawing, since IsHighlighted reads m_nHot; otherwise the old item would
        // be drawn highlighted again. If it is also the chosen item it keeps its highlight.
        m_nHot = kNoItem;
        DrawItem(&dc, nOld);
    }
    m_nHot = nItem;
    DrawItem(&dc, nItem);

    if (nItem == kCustomItem)
    {
        // The button stands for no colour of its own until the dialog answers, so the preview goes
        // back to the initial colour. m_crNew can stay as it is, because EndPalette sets it on
        // every way out from this item.
        m_pPicker->SendMessage(CPM_PREVIEW, m_crInitial, 0);
    }
    else if (nItem >= 0)
    {
        m_crNew = s_namedColors[nItem].crColor;
        m_pPicker->SendMessage(CPM_PREVIEW, m_crNew, 0);
    }
}

void CColorPopup::OnMouseMove(UINT nFlags, CPoint point)
{
    point.x -= m_nMargin;
    point.y -= m_nMargin;
    int nItem = kNoItem;
    if (m_rcCustom.PtInRect(point))
    {
        nItem = kCustomItem;
    }
    else
    {
        const int nRow = point.y / m_nCellSize;
        const int nColumn = point.x / m_nCellSize;
        // Away from the cells the last hot item stays hot, so a click on the window's border
        // accepts that item.
        if (!IsCell(nRow, nColumn))
        {
            CWnd::OnMouseMove(nFlags, point);
            return;
        }
        // With a margin of 2 and cells of 18, the client point (47, 25) becomes (45, 23), which is
        // column 2, row 1 and so item 16.
        nItem = nRow * m_nColumns + nColumn;
    }
    if (nItem != m_nHot)
    {
        ChangeHotItem(nItem);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CColorPopup::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    ClientToScreen(&point);
    // m_rcWindow is in screen coordinates, hence the conversion. EndPalette can delete this
    // object, so the base class is called before it and nothing follows it.
    EndPalette(m_rcWindow.PtInRect(point));
}

// Treats the button as a stop between the last cell and the first. Right from cell 13 goes to 14
// and Left from 14 to 13; Down from the last row, Right from cell 139, and Up or Left from cell 0
// reach the button.
int CColorPopup::ItemAfterKey(UINT nChar) const
{
    const int nLast = m_nColors - 1;
    if (m_nHot == kCustomItem)
    {
        return (nChar == VK_DOWN || nChar == VK_RIGHT) ? 0 : nLast;
    }
    // With nothing hot, row and column are -1. Each of the arrows then gives a position that
    // IsCell rejects, so the first key press selects the button.
    const int r = m_nHot >= 0 ? m_nHot / m_nColumns : -1;
    const int c = m_nHot >= 0 ? m_nHot % m_nColumns : -1;
    int nRow = -1;
    int nColumn = -1;
    switch (nChar)
    {
        case VK_DOWN:
            nRow = r + 1;
            nColumn = c;
            break;
        case VK_UP:
            if (r > 0)
            {
                nRow = r - 1;
                nColumn = c;
            }
            break;
        case VK_RIGHT:
            if (c < m_nColumns - 1)
            {
                nRow = r;
                nColumn = c + 1;
            }
            else
            {
                nRow = r + 1;
                nColumn = 0;
            }
            break;
        case VK_LEFT:
            if (c > 0)
            {
                nRow = r;
                nColumn = c - 1;
            }
            else if (r > 0)
            {
                nRow = r - 1;
                nColumn = m_nColumns - 1;
            }
            break;
    }
    return IsCell(nRow, nColumn) ? nRow * m_nColumns + nColumn : kCustomItem;
}

void CColorPopup::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (nChar)
    {
        case VK_DOWN:
        case VK_UP:
        case VK_RIGHT:
        case VK_LEFT: ChangeHotItem(ItemAfterKey(nChar)); return;
        case VK_RETURN:
        case VK_SPACE: EndPalette(TRUE); return;
        case VK_ESCAPE:
            m_crNew = m_crInitial;
            EndPalette(FALSE);
            return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CColorPopup::EndPalette(BOOL bAccept)
{
    // While the colour dialog is open its answer ends the palette; an ending that arrives meanwhile (the
    // application losing activation) would give the parent a second one.
    if (m_bInColorDialog)
    {
        return;
    }
    // Released before the dialog opens, so that the dialog gets the mouse input.
    ReleaseCapture();
    if (bAccept && m_nHot == kCustomItem)
    {
        m_bInColorDialog = TRUE;
        CColorDialog dialog(m_crInitial, CC_FULLOPEN | CC_ANYCOLOR, this);
        if (dialog.DoModal() == IDOK)
        {
            m_crNew = dialog.GetColor();
        }
        else
        {
            bAccept = FALSE;
        }
        m_bInColorDialog = FALSE;
    }
    if (!bAccept)
    {
        m_crNew = m_crInitial;
    }
    // Sent while the palette and its window still exist; the picker has handled the message when
    // the call returns.
    m_pPicker->SendMessage(bAccept ? CPM_ACCEPT : CPM_CANCEL, m_crNew, 0);
    // PostNcDestroy deletes the object during this call, so no member may be touched after it,
    // here or in the callers.
    DestroyWindow();
}

void CColorPopup::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    ReleaseCapture();
}

void CColorPopup::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    CWnd::OnActivateApp(bActive, dwThreadID);
    if (!bActive)
    {
        EndPalette(FALSE);
    }
}

BOOL CColorPopup::OnQueryNewPalette()
{
    Invalidate();
    return CWnd::OnQueryNewPalette();
}

void CColorPopup::OnPaletteChanged(CWnd* pFocusWnd)
{
    CWnd::OnPaletteChanged(pFocusWnd);
    // A change this window caused itself is not answered with a repaint, which could realize the
    // palette again and bring the same message back.
    if (pFocusWnd->GetSafeHwnd() != m_hWnd)
    {
        Invalidate();
    }
}
