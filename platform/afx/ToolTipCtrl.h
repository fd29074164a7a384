// The framework's tooltip control ("tooltips_class32", platform/comctl/CommCtrlToolTip.h). A tool is named by
// its window and an ID: with an ID of 0 the tool is the window itself (TTF_IDISHWND, its parent notified),
// with another ID a rectangle of the window. The owner relays its mouse messages from PreTranslateMessage
// with RelayEvent.
#pragma once

#include "platform/afx/Wnd.h"
#include "platform/comctl/CommCtrl.h"

class ORVELLE_EXPORT CToolTipCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    // A tooltip owned by pParentWnd's window, with the TTS_ styles.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // lpRectTool and nIDTool go together: both given for a rectangle tool, neither for a window tool (which
    // takes no rectangle). The text LPSTR_TEXTCALLBACK asks the window each time (TTN_GETDISPINFO).
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = LPSTR_TEXTCALLBACK, LPCRECT lpRectTool = nullptr,
                 UINT_PTR nIDTool = 0);
    // The text from the string resource nIDText.
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    int GetToolCount() const;

    void RelayEvent(LPMSG lpMsg);
    void Activate(BOOL bActivate);
    void Pop();
    // All three delays from one (TTDT_AUTOMATIC), or one of them.
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int GetDelayTime(DWORD dwDuration) const;
    // Returns the width before; -1: no wrapping.
    int SetMaxTipWidth(int iWidth);
    int GetMaxTipWidth() const;
    void SetTipBkColor(COLORREF clr);
    void SetTipTextColor(COLORREF clr);

private:
    void FillInToolInfo(TTTOOLINFOW& info, CWnd* pWnd, UINT_PTR nIDTool) const;
};
