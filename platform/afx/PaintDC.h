// The device context of a window while it paints: BeginPaint when made, EndPaint when destroyed.
#pragma once

#include "platform/afx/DC.h"
#include "platform/user/Paint.h"

class CWnd;

class ORVELLE_EXPORT CPaintDC : public CDC
{
public:
    // Throws CResourceException when the window cannot paint (it is not a window).
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};
