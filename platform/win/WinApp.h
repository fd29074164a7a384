// The application object: its name, the registry key and profile name under which it and its modules keep
// per-user settings, and the profile functions over the registry (the key
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>). The host creates one; modules reach it
// through AfxGetApp().
#pragma once

#include "platform/base/String.h"
#include "platform/win/Registry.h"
#include "platform/win/WinTypes.h"

class CWnd;
struct MSG;

class ORVELLE_EXPORT CWinApp
{
public:
    // Without a name the application is named after the program's file, without folder and extension.
    explicit CWinApp(LPCWSTR lpszAppName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    // The message loop of the application, from the window layer (see OrvelleSetAppMessageLoop): Run
    // pumps messages until WM_QUIT and returns ExitInstance(), calling OnIdle while the queue is empty;
    // OnIdle drops the framework's temporary wrappers; PreTranslateMessage, which every loop of the layer
    // calls first for every message it takes, offers the message to the window objects from its window up
    // to the top-level window. Without the window layer Run returns ExitInstance() at once.
    virtual int Run();
    // FALSE when WM_QUIT arrived.
    virtual BOOL PumpMessage();
    // TRUE when it wants to be called again before the next message.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // The application's main window, or nullptr; AfxGetMainWnd() gives it.
    CWnd* m_pMainWnd = nullptr;

    // The object owns these texts (allocated with malloc, as with the framework).
    LPCWSTR m_pszAppName;
    LPCWSTR m_pszRegistryKey; // nullptr until SetRegistryKey
    LPCWSTR m_pszProfileName; // the application's name unless SetProfileName chose another
    HINSTANCE m_hInstance;

    // Settings go to HKEY_CURRENT_USER\Software\<key>\<profile name>; the profile name becomes the
    // application's name. Without a registry key they go to HKEY_CURRENT_USER\Software\<profile name> (there
    // is no INI profile).
    void SetRegistryKey(LPCWSTR lpszRegistryKey);
    void SetProfileName(LPCWSTR lpszProfileName);

    // Reading never creates keys. GetProfileString gives the default for a missing value or one that is not
    // text; GetProfileInt for one that is not a REG_DWORD.
    CString GetProfileStringW(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault = nullptr);
    UINT GetProfileIntW(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault);
    // lpszEntry nullptr deletes the whole section; lpszValue nullptr deletes the entry.
    BOOL WriteProfileStringW(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue);
    BOOL WriteProfileIntW(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue);

    // The names Windows code writes without the W.
    CString GetProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault = nullptr)
    {
        return GetProfileStringW(lpszSection, lpszEntry, lpszDefault);
    }
    UINT GetProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault)
    {
        return GetProfileIntW(lpszSection, lpszEntry, nDefault);
    }
    BOOL WriteProfileString(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue)
    {
        return WriteProfileStringW(lpszSection, lpszEntry, lpszValue);
    }
    BOOL WriteProfileInt(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue)
    {
        return WriteProfileIntW(lpszSection, lpszEntry, nValue);
    }

    // The application's key (created when missing), or nullptr; the caller closes it.
    HKEY GetAppRegistryKey();
    // A section's key below it (created when missing), or nullptr; the caller closes it.
    HKEY GetSectionKey(LPCWSTR lpszSection);

private:
    CString AppKeyPath() const;
    CString SectionKeyPath(LPCWSTR lpszSection) const;
};

// The window layer's part of CWinApp: each function does what the member of the same name does for pApp.
struct ORVELLE_APP_MESSAGE_LOOP
{
    int (*pfnRun)(CWinApp* pApp);
    BOOL (*pfnPumpMessage)(CWinApp* pApp);
    BOOL (*pfnOnIdle)(CWinApp* pApp, LONG lCount);
    BOOL (*pfnPreTranslateMessage)(CWinApp* pApp, MSG* pMsg);
};
ORVELLE_EXPORT void OrvelleSetAppMessageLoop(const ORVELLE_APP_MESSAGE_LOOP* pLoop);

// The one application object of the process, or nullptr.
ORVELLE_EXPORT CWinApp* AfxGetApp();
// Its name; without an application object, the program's file name.
ORVELLE_EXPORT LPCWSTR AfxGetAppName();
