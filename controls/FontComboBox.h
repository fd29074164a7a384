// A combo box listing the installed font families: the TrueType faces the font list reports on the control's
// device context, without symbol fonts and vertical-writing ("@") faces, each name once in the list's own
// (sorted) order with a copy of its reported LOGFONTW as item data. The list is filled when the control is
// attached to its window and the copies are freed when the window is destroyed; an entry the dialog's
// template put in the list before has no copy.
//
// A window made with CBS_OWNERDRAWFIXED | CBS_HASSTRINGS shows each name in its own typeface at 9 points; a
// plain one draws the names in the dialog's font. The owner-draw styles only take effect when the window is
// created, so it is the dialog template that chooses.
#pragma once

#include "platform/win/AfxWin.h"

class CFontComboBox : public CComboBox
{
public:
    CFontComboBox();
    ~CFontComboBox() override;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // The item height of the owner-drawn list: 14 pixels at 96 DPI, in proportion at others.
    static int ItemHeightAt(int nDpi);

protected:
    void PreSubclassWindow() override;
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void FillFontList();
    BOOL IsOwnerDrawn() const;
    int ScreenDpi();
    static int CALLBACK AddFont(const LOGFONTW* lpLogFont, const TEXTMETRICW* lpTextMetric, DWORD dwFontType,
                                LPARAM lParam);
};
