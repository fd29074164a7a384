// A device context on a whole window, its frame included (GetWindowDC, ReleaseDC when destroyed).
#pragma once

#include "platform/afx/DC.h"

class CWnd;

class ORVELLE_EXPORT CWindowDC : public CDC
{
public:
    // Throws CResourceException when there is no device context to have.
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
