#include "host/cli/HostWindow.h"

#include "host/HostError.h"
#include "platform/win/WinApp.h"

CHostWindow::~CHostWindow()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this)
        pApp->m_pMainWnd = nullptr;
    if (m_hWnd != nullptr)
        DestroyWindow();
}

void CHostWindow::Open(const std::string& strProjectName)
{
    const CString strTitle = CString::FromUtf8("Orvelle-Calendar host \u2014 " + strProjectName);
    // Small: it only carries the sheet, which the window layer places over it.
    if (!CreateEx(0, nullptr, strTitle, WS_OVERLAPPEDWINDOW, 80, 80, 420, 160, nullptr, nullptr))
        throw CHostError("the host's window could not be created");
    if (CWinApp* pApp = AfxGetApp())
        pApp->m_pMainWnd = this;
    ShowWindow(SW_SHOW);
    UpdateWindow();
}
