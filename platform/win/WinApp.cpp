#include "platform/win/WinApp.h"

#include "platform/win/Module.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{
std::atomic<CWinApp*> s_pApp{nullptr};
const ORVELLE_APP_MESSAGE_LOOP* s_pLoop = nullptr;

LPWSTR DuplicateText(LPCWSTR psz)
{
    std::u16string_view text(psz ? psz : u"");
    auto* pCopy = static_cast<LPWSTR>(std::malloc((text.size() + 1) * sizeof(WCHAR)));
    if (pCopy)
    {
        std::memcpy(pCopy, text.data(), text.size() * sizeof(WCHAR));
        pCopy[text.size()] = 0;
    }
    return pCopy;
}

void ReplaceText(LPCWSTR& pszMember, LPCWSTR pszValue)
{
    LPWSTR pszCopy = DuplicateText(pszValue);
    std::free(const_cast<LPWSTR>(pszMember));
    pszMember = pszCopy;
}

// The program's file name without folder and extension.
CString ProgramName()
{
    WCHAR szPath[4096];
    DWORD nLength = GetModuleFileNameW(nullptr, szPath, 4096);
    std::u16string_view path(szPath, nLength);
    size_t slash = path.find_last_of(u"/\\");
    std::u16string_view name = slash == path.npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind(u'.');
    return CString(dot == name.npos || dot == 0 ? name : name.substr(0, dot));
}

// A key below HKEY_CURRENT_USER, created when missing, or nullptr.
HKEY CreateUserKey(const CString& strPath)
{
    HKEY hKey = nullptr;
    return RegCreateKeyExW(HKEY_CURRENT_USER, strPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &hKey, nullptr) == ERROR_SUCCESS
               ? hKey
               : nullptr;
}

LONG CloseAfter(HKEY hKey, LONG nResult)
{
    if (hKey)
    {
        RegCloseKey(hKey);
    }
    return nResult;
}
} // namespace

CWinApp::CWinApp(LPCWSTR lpszAppName)
    : m_pszAppName(nullptr), m_pszRegistryKey(nullptr), m_pszProfileName(nullptr),
      m_hInstance(GetModuleHandleW(nullptr))
{
    CString strName = lpszAppName && *lpszAppName ? CString(lpszAppName) : ProgramName();
    ReplaceText(m_pszAppName, strName);
    ReplaceText(m_pszProfileName, strName);
    CWinApp* pExpected = nullptr;
    s_pApp.compare_exchange_strong(pExpected, this);
}

CWinApp::~CWinApp()
{
    CWinApp* pExpected = this;
    s_pApp.compare_exchange_strong(pExpected, nullptr);
    std::free(const_cast<LPWSTR>(m_pszAppName));
    std::free(const_cast<LPWSTR>(m_pszRegistryKey));
    std::free(const_cast<LPWSTR>(m_pszProfileName));
}

int CWinApp::Run()
{
    return s_pLoop ? s_pLoop->pfnRun(this) : ExitInstance();
}

BOOL CWinApp::PumpMessage()
{
    return s_pLoop ? s_pLoop->pfnPumpMessage(this) : FALSE;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return s_pLoop ? s_pLoop->pfnOnIdle(this, lCount) : FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    return s_pLoop ? s_pLoop->pfnPreTranslateMessage(this, pMsg) : FALSE;
}

void OrvelleSetAppMessageLoop(const ORVELLE_APP_MESSAGE_LOOP* pLoop)
{
    s_pLoop = pLoop;
}

void CWinApp::SetRegistryKey(LPCWSTR lpszRegistryKey)
{
    ReplaceText(m_pszRegistryKey, lpszRegistryKey);
    ReplaceText(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetProfileName(LPCWSTR lpszProfileName)
{
    ReplaceText(m_pszProfileName, lpszProfileName);
}

CString CWinApp::AppKeyPath() const
{
    CString strPath(u"Software\\");
    if (m_pszRegistryKey && *m_pszRegistryKey)
    {
        strPath += m_pszRegistryKey;
        strPath += u'\\';
    }
    strPath += m_pszProfileName;
    return strPath;
}

CString CWinApp::SectionKeyPath(LPCWSTR lpszSection) const
{
    return AppKeyPath() + u'\\' + lpszSection;
}

HKEY CWinApp::GetAppRegistryKey()
{
    return CreateUserKey(AppKeyPath());
}

HKEY CWinApp::GetSectionKey(LPCWSTR lpszSection)
{
    return CreateUserKey(SectionKeyPath(lpszSection));
}

CString CWinApp::GetProfileStringW(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszDefault)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKeyPath(lpszSection), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    {
        return CString(lpszDefault);
    }
    DWORD dwType = REG_NONE;
    DWORD cbData = 0;
    LONG nResult = RegQueryValueExW(hKey, lpszEntry, nullptr, &dwType, nullptr, &cbData);
    if (nResult != ERROR_SUCCESS || (dwType != REG_SZ && dwType != REG_EXPAND_SZ))
    {
        RegCloseKey(hKey);
        return CString(lpszDefault);
    }
    std::u16string strValue((cbData + 1) / 2, u'\0');
    nResult = RegQueryValueExW(hKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(strValue.data()),
                               &cbData);
    RegCloseKey(hKey);
    if (nResult != ERROR_SUCCESS)
    {
        return CString(lpszDefault);
    }
    // The stored text ends at its first zero, as a text read from the registry does.
    return CString(strValue.c_str());
}

UINT CWinApp::GetProfileIntW(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nDefault)
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKeyPath(lpszSection), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
    {
        return static_cast<UINT>(nDefault);
    }
    DWORD dwType = REG_NONE;
    DWORD dwValue = 0;
    DWORD cbData = sizeof(dwValue);
    LONG nResult =
        RegQueryValueExW(hKey, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &cbData);
    RegCloseKey(hKey);
    return nResult == ERROR_SUCCESS && dwType == REG_DWORD && cbData == sizeof(dwValue)
               ? dwValue
               : static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileStringW(LPCWSTR lpszSection, LPCWSTR lpszEntry, LPCWSTR lpszValue)
{
    if (!lpszEntry)
    {
        HKEY hAppKey = GetAppRegistryKey();
        if (!hAppKey)
        {
            return FALSE;
        }
        LONG nResult = RegDeleteKeyW(hAppKey, lpszSection);
        return CloseAfter(hAppKey, nResult) == ERROR_SUCCESS || nResult == ERROR_FILE_NOT_FOUND;
    }
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
    {
        return FALSE;
    }
    LONG nResult;
    if (!lpszValue)
    {
        nResult = RegDeleteValueW(hKey, lpszEntry);
    }
    else
    {
        size_t nLength = std::u16string_view(lpszValue).size();
        nResult = RegSetValueExW(hKey, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                 static_cast<DWORD>((nLength + 1) * sizeof(WCHAR)));
    }
    return CloseAfter(hKey, nResult) == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileIntW(LPCWSTR lpszSection, LPCWSTR lpszEntry, int nValue)
{
    HKEY hKey = GetSectionKey(lpszSection);
    if (!hKey)
    {
        return FALSE;
    }
    DWORD dwValue = static_cast<DWORD>(nValue);
    LONG nResult = RegSetValueExW(hKey, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                                  sizeof(dwValue));
    return CloseAfter(hKey, nResult) == ERROR_SUCCESS;
}

CWinApp* AfxGetApp()
{
    return s_pApp.load();
}

LPCWSTR AfxGetAppName()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->m_pszAppName)
    {
        return pApp->m_pszAppName;
    }
    static const CString* s_pProgramName = new CString(ProgramName());
    return *s_pProgramName;
}
