// A device context on a window's client area outside painting (GetDC, ReleaseDC when destroyed); with no
// window, on the screen.
#pragma once

#include "platform/afx/DC.h"

class CWnd;

class ORVELLE_EXPORT CClientDC : public CDC
{
public:
    // Throws CResourceException when there is no device context to have.
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};
