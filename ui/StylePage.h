// The property sheet's second page: the calendar's font family and sizes, the header's and the days' font
// styles, eleven colours (colour buttons with a palette), border width and radius, two paddings, and the
// month-change animation. Its members have the names and types of the settings they edit; the sheet copies
// them in and, after OK, out again. A page the user never opens is never created, and its members come back
// as they went in.
//
// The font family and the three font sizes change only when the user picks an entry: a stored family that
// is not installed, or a size the boxes do not offer, stays as it is. The numbers are whole numbers as
// typed (the arrows stop at their ranges, typing does not); other text is refused when the page is left.
#pragma once

#include "controls/ColorPicker.h"
#include "controls/FontComboBox.h"
#include "platform/win/AfxWin.h"

class CStylePage : public CPropertyPage
{
    DECLARE_DYNCREATE(CStylePage)

public:
    CStylePage();
    ~CStylePage() override;

    CString m_strFontFamily;
    int m_nFontSize;
    int m_nHeaderFontSize;
    int m_nHeaderFontStyle;
    int m_nDayFontSize;
    int m_nDayFontStyle;
    COLORREF m_crBackground;
    COLORREF m_crBorder;
    int m_nBorderWidth;
    int m_nBorderRadius;
    int m_nPadding;
    COLORREF m_crHeaderBackground;
    COLORREF m_crHeaderText;
    COLORREF m_crDayNames;
    int m_nHeaderPadding;
    COLORREF m_crHoverBackground;
    COLORREF m_crBlankDays;
    COLORREF m_crLine;
    COLORREF m_crEventText;
    COLORREF m_crText;
    COLORREF m_crToday;
    int m_nAnimation;
    int m_nAnimationDuration;
    int m_nEasing;

    CColorPicker m_btnBackground;
    CColorPicker m_btnBorder;
    CColorPicker m_btnHeaderBackground;
    CColorPicker m_btnHeaderText;
    CColorPicker m_btnDayNames;
    CColorPicker m_btnHoverBackground;
    CColorPicker m_btnBlankDays;
    CColorPicker m_btnLine;
    CColorPicker m_btnEventText;
    CColorPicker m_btnText;
    CColorPicker m_btnToday;
    CSpinButtonCtrl m_spinBorderWidth;
    CSpinButtonCtrl m_spinBorderRadius;
    CSpinButtonCtrl m_spinPadding;
    CSpinButtonCtrl m_spinHeaderPadding;
    CSpinButtonCtrl m_spinAnimationDuration;
    CComboBox m_cbFontSize;
    CComboBox m_cbHeaderFontSize;
    CComboBox m_cbDayFontSize;
    CFontComboBox m_cbFontFamily;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg void OnSelchangeFontFamily();
    afx_msg void OnSelchangeFontSize();
    afx_msg void OnSelchangeHeaderFontSize();
    afx_msg void OnSelchangeDayFontSize();

    DECLARE_MESSAGE_MAP()

private:
    // The selected entry of the box read as a whole number into nSize; nothing without a selection.
    static void TakeFontSize(CComboBox& box, int& nSize);
};
