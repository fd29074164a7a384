// The colour picker's palette: a borderless window of its own class, opened by a picker below itself (above
// it near the bottom of the screen), with the 140 named colours in 14 columns and a "More Colors..." button
// under them that opens the system colour dialog. It holds the mouse capture while it is open, names the
// colour under the pointer in a tooltip, previews each item that becomes hot, and ends with acceptance (a
// click inside, Enter, Space) or cancellation (a click outside, Escape, the application losing activation),
// telling its picker with CPM_ACCEPT or CPM_CANCEL. Then it destroys its window and deletes itself.
//
// Items: a cell number 0..139, kCustomItem for the More Colors button, kNoItem for none.
#pragma once

#include "platform/win/AfxWin.h"

class CColorPicker;

class CColorPopup : public CWnd
{
public:
    static constexpr int kNoItem = -1;
    static constexpr int kCustomItem = -2;

    // Builds the palette at ptScreen (its top-left corner, screen coordinates) and shows it. Only the
    // picker makes palettes; a palette whose window could not be made has no window and belongs to the
    // caller, which deletes it.
    CColorPopup(CPoint ptScreen, COLORREF crInitial, CColorPicker* pPicker, LPCTSTR pszCustomText);
    ~CColorPopup() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    int m_nColors;
    int m_nColumns;
    int m_nRows;
    int m_nCellSize;
    int m_nMargin;
    int m_nHot;
    int m_nChosen;
    COLORREF m_crInitial;
    COLORREF m_crNew;
    CString m_strCustomText;
    CRect m_rcCustom;
    CRect m_rcWindow;
    CFont m_font;
    CPalette m_palette;
    CToolTipCtrl m_tooltip;
    CColorPicker* m_pPicker;
    BOOL m_bInColorDialog;

protected:
    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    DECLARE_MESSAGE_MAP()

private:
    void BuildPalette();
    void Layout();
    void CreateToolTips();
    void FindChosenItem();

    BOOL IsCell(int nRow, int nColumn) const;
    CRect CellRect(int nCell) const;
    // The item an arrow key reaches from the hot item.
    int ItemAfterKey(UINT nChar) const;
    void ChangeHotItem(int nItem);
    void EndPalette(BOOL bAccept);

    void DrawItem(CDC* pDC, int nItem);
    void DrawCell(CDC* pDC, int nCell);
    void DrawCustomButton(CDC* pDC);
    BOOL IsHighlighted(int nItem) const { return nItem == m_nHot || nItem == m_nChosen; }

    // Set once the palette is fully built: from then on it deletes itself after its window's last message.
    BOOL m_bDeleteWithWindow;
};
