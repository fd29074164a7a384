// The colour button of the dialogs: a push button showing a colour swatch and a drop-down arrow. A click
// opens the palette (CColorPopup) below it; the colour chosen there becomes the button's colour. Dialogs
// attach a picker to a button of their template (DDX_Control) and exchange its colour with a colour variable
// through DDX_PickerColor.
//
// The messages between the palette, the picker and the picker's parent, all sent (never posted). From the
// palette to the picker the wParam is the colour and the lParam 0; from the picker to its parent the wParam
// is the colour and the lParam the picker's control ID.
//   CPM_PREVIEW   an item of the palette became hot; wParam the colour it stands for (forwarded)
//   CPM_DROPDOWN  to the parent only: the palette opened; wParam the picker's colour
//   CPM_CLOSEUP   to the parent only: the palette ended, just before CPM_ACCEPT or CPM_CANCEL
//   CPM_ACCEPT    the choice was accepted; wParam the colour chosen (forwarded)
//   CPM_CANCEL    the choice was cancelled; wParam the colour the palette opened with (forwarded)
#pragma once

#include "controls/ThemeHelper.h"
#include "platform/win/AfxWin.h"

#define CPM_PREVIEW (WM_USER + 1001)
#define CPM_DROPDOWN (WM_USER + 1002)
#define CPM_CLOSEUP (WM_USER + 1003)
#define CPM_ACCEPT (WM_USER + 1004)
#define CPM_CANCEL (WM_USER + 1005)

class CColorPicker : public CButton
{
    DECLARE_DYNCREATE(CColorPicker)

public:
    CColorPicker();
    ~CColorPicker() override;

    COLORREF GetColor() const { return m_crColor; }
    // Stores the colour and, when the button has its window, repaints it at once.
    void SetColor(COLORREF crColor);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    COLORREF m_crColor;
    BOOL m_bDropped;
    // The arrow box, client coordinates.
    CRect m_rcArrow;
    // The caption of the palette's button that opens the system colour dialog.
    CString m_strCustomText;
    CThemeHelper m_theme;

protected:
    void PreSubclassWindow() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnClicked();
    afx_msg LRESULT OnPreviewColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnAcceptColor(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCancelColor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The button's height from the arrow box, its width at least two arrow boxes, the arrow box at the right.
    void ApplySizingRule();
    // The palette ended: idle again, the colour taken, and the parent told CPM_CLOSEUP then nMessage.
    void EndDropDown(UINT nMessage, COLORREF crColor);
    void NotifyParent(UINT nMessage, COLORREF crColor);
};

// Saving: the picker's colour into crColor; loading: crColor into the picker. The control nIDC must have been
// attached to a CColorPicker by an earlier DDX_Control of the same exchange.
void DDX_PickerColor(CDataExchange* pDX, int nIDC, COLORREF& crColor);
