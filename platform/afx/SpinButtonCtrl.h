// The framework's up-down control ("msctls_updown32", platform/comctl/CommCtrlUpDown.h).
#pragma once

#include "platform/afx/Wnd.h"
#include "platform/comctl/CommCtrl.h"

class ORVELLE_EXPORT CSpinButtonCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSpinButtonCtrl)

public:
    CSpinButtonCtrl();
    ~CSpinButtonCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL SetAccel(int nAccel, UDACCEL* pAccel);
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
    // 10 or 16; returns the base before, 0 for another base.
    int SetBase(int nBase);
    UINT GetBase() const;
    // Returns the buddy before (a temporary object when no object is attached to it).
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    // Returns the position before.
    int SetPos(int nPos);
    // The position in the low word; the high word is nonzero when it could not be read from the buddy.
    int GetPos() const;
    int SetPos32(int nPos);
    int GetPos32(BOOL* lpbError = nullptr) const;
    // The range of 16-bit positions, the maximum in the low word of GetRange.
    void SetRange(short nLower, short nUpper);
    DWORD GetRange() const;
    void GetRange(int& nLower, int& nUpper) const;
    void SetRange32(int nLower, int nUpper);
    void GetRange32(int& nLower, int& nUpper) const;
};
