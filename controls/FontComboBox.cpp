/*
 * Fills a combo box with font names and draws each name in its own typeface. Attaching the control
 * runs PreSubclassWindow, which enumerates the fonts through AddFont and then corrects the item
 * heights. Each entry added there owns a heap copy of its LOGFONTW through its item data; DrawItem
 * builds a temporary font from that copy, and OnDestroy frees the copies.
 */
#include "controls/FontComboBox.h"

namespace
{
// The owner-drawn items at 96 DPI, and the size each name is shown at (tenths of a point).
constexpr int kItemHeight = 14;
constexpr int kItemPointSize = 90;
} // namespace

BEGIN_MESSAGE_MAP(CFontComboBox, CComboBox)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CFontComboBox::CFontComboBox() = default;

CFontComboBox::~CFontComboBox() = default;

int CFontComboBox::ItemHeightAt(int nDpi)
{
    // MulDiv rounds to the nearest pixel: 144 DPI gives 21, and 120 DPI gives 18 for the exact
    // 17.5.
    return ::MulDiv(kItemHeight, nDpi, 96);
}

void CFontComboBox::PreSubclassWindow()
{
    FillFontList();
    // The window measured its items while it was created, before this object could answer.
    if (IsOwnerDrawn())
    {
        const int nHeight = ItemHeightAt(ScreenDpi());
        // Index -1 is the selection field, which has its own height; index 0 sets the height of
        // all list items of a fixed-height box.
        SetItemHeight(-1, static_cast<UINT>(nHeight));
        SetItemHeight(0, static_cast<UINT>(nHeight));
    }
    CComboBox::PreSubclassWindow();
}

void CFontComboBox::FillFontList()
{
    CDC* pDC = GetDC();
    if (!pDC)
    {
        return;
    }
    ::EnumFontsW(pDC->GetSafeHdc(), nullptr, &CFontComboBox::AddFont, reinterpret_cast<LPARAM>(this));
    ReleaseDC(pDC);
}

int CALLBACK CFontComboBox::AddFont(const LOGFONTW* lpLogFont, const TEXTMETRICW*, DWORD dwFontType,
                                    LPARAM lParam)
{
    // TrueType alone: raster fonts and TrueType device fonts carry other bits.
    if (dwFontType != TRUETYPE_FONTTYPE || lpLogFont->lfCharSet == SYMBOL_CHARSET ||
        lpLogFont->lfFaceName[0] == u'@')
    {
        // A nonzero result keeps the enumeration going; 0 would end it at the first font left out.
        return 1;
    }
    auto* pThis = reinterpret_cast<CFontComboBox*>(lParam);
    const int nIndex = pThis->AddString(lpLogFont->lfFaceName);
    if (nIndex >= 0)
    {
        auto* pCopy = new LOGFONTW(*lpLogFont);
        // The list owns the copy only once it is stored. If storing fails, nothing else would free
        // it.
        if (pThis->SetItemDataPtr(nIndex, pCopy) == CB_ERR)
        {
            delete pCopy;
        }
    }
    return 1;
}

void CFontComboBox::OnDestroy()
{
    // Runs before the base class, while the list still holds its entries. Entries without a copy
    // hold null, which delete accepts.
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        delete static_cast<LOGFONTW*>(GetItemDataPtr(i));
        SetItemDataPtr(i, nullptr);
    }
    CComboBox::OnDestroy();
}

BOOL CFontComboBox::IsOwnerDrawn() const
{
    // Both styles are required: without CBS_HASSTRINGS an owner-drawn list keeps no text for
    // GetLBText to return.
    return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)) == (CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
}

int CFontComboBox::ScreenDpi()
{
    CDC* pDC = GetDC();
    const int nDpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
    if (pDC)
    {
        ReleaseDC(pDC);
    }
    return nDpi;
}

void CFontComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(ItemHeightAt(ScreenDpi()));
}

void CFontComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rcItem(lpDrawItemStruct->rcItem);
    pDC->SetBkMode(TRANSPARENT);
    if (lpDrawItemStruct->itemState & ODS_SELECTED)
    {
        pDC->FillSolidRect(&rcItem, ::GetSysColor(COLOR_HIGHLIGHT));
        pDC->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    else
    {
        pDC->FillSolidRect(&rcItem, ::GetSysColor(COLOR_WINDOW));
        pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    }
    // The box asks for an item of -1 when there is no entry to draw, so no text or item data may
    // be read.
    if (lpDrawItemStruct->itemID == static_cast<UINT>(-1))
    {
        pDC->DrawFocusRect(&rcItem);
        return;
    }
    CString strName;
    GetLBText(static_cast<int>(lpDrawItemStruct->itemID), strName);
    CRect rcText(rcItem);
    rcText.left += 2;
    const auto* pStored = reinterpret_cast<const LOGFONTW*>(lpDrawItemStruct->itemData);
    if (!pStored)
    {
        // An entry of the template's (the empty one): the control's own font.
        pDC->DrawText(strName, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        return;
    }
    // A copy, so the stored description stays as the font list reported it.
    LOGFONTW lf = *pStored;
    // CreatePointFontIndirect reads this height as tenths of a point and converts it for the
    // device: 90 is 9 points, or 12 pixels at 96 DPI.
    lf.lfHeight = kItemPointSize;
    // Zero lets the font keep its natural proportions at the new height.
    lf.lfWidth = 0;
    CFont font;
    if (!font.CreatePointFontIndirect(&lf, pDC))
    {
        pDC->DrawText(strName, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        return;
    }
    CFont* pOldFont = pDC->SelectObject(&font);
    pDC->DrawText(strName, &rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // Deselected before font goes out of scope and deletes its handle.
    pDC->SelectObject(pOldFont);
}
