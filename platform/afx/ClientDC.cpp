#include "platform/afx/ClientDC.h"

#include "platform/afx/ResourceException.h"
#include "platform/afx/Wnd.h"
#include "platform/user/Paint.h"

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr)
{
    if (!Attach(::GetDC(m_hWnd)))
    {
        AfxThrowResourceException();
    }
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
