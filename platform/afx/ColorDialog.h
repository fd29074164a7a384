// The framework's colour dialog over ChooseColorW. The custom colours live in one array of the program
// (GetSavedCustomColors, all white at first), which every colour dialog shows and updates.
#pragma once

#include "platform/afx/CommonDialog.h"

class ORVELLE_EXPORT CColorDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CColorDialog)

public:
    // A colour other than 0 is shown first (CC_RGBINIT); dwFlags are CC_ flags.
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    CHOOSECOLORW m_cc;

    // IDOK with the chosen colour, IDCANCEL otherwise.
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr);
    static COLORREF* GetSavedCustomColors();
};
