// The framework's tab control class, over the "SysTabControl32" window (see platform/comctl/TabControl.h).
#pragma once

#include "platform/afx/Wnd.h"
#include "platform/comctl/TabControl.h"

class ORVELLE_EXPORT CTabCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTabCtrl)

public:
    CTabCtrl();
    ~CTabCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetItemCount() const;
    // -1 when no tab is chosen.
    int GetCurSel() const;
    // The tab chosen before, or -1 for an index out of range; the parent hears nothing of it.
    int SetCurSel(int nItem);
    BOOL GetItem(int nItem, TCITEMW* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEMW* pTabCtrlItem);
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    // The new tab's index, or -1.
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    // bLarger FALSE: the display area of a window rectangle; TRUE: the window rectangle for a display area.
    void AdjustRect(BOOL bLarger, LPRECT lpRect);
    int HitTest(TCHITTESTINFO* pHitTestInfo) const;
};
