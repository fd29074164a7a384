#include "platform/user/Input.h"
#include "platform/user/Window.h"
#include "platform/user/WindowClassQt.h"
#include "platform/win/WinError.h"
#include "platform/win/WinText.h"

#include <algorithm>
#include <cstring>

namespace orvelle::user
{
namespace
{
// The atoms Windows gives its own classes.
struct KnownAtom
{
    const char16_t* pszName;
    ATOM atom;
};
const KnownAtom kKnownAtoms[] = {
    {u"Button", 0x0080},    {u"Edit", 0x0081},     {u"Static", 0x0082}, {u"ListBox", 0x0083},
    {u"ScrollBar", 0x0084}, {u"ComboBox", 0x0085}, {u"#32769", 0x8001}, {u"#32770", 0x8002},
};

struct ClassTable
{
    std::vector<BuiltinClassInfo> pending; // registered by the controls' static objects, not yet made
    std::vector<ClassPtr> builtins;
    std::vector<ClassPtr> registered;
    ATOM nNextAtom = 0xC000;
};

ClassTable& Classes()
{
    static ClassTable* s_pTable = new ClassTable;
    return *s_pTable;
}

bool IsAtom(LPCWSTR lpszName)
{
    return (reinterpret_cast<ULONG_PTR>(lpszName) >> 16) == 0;
}

ATOM AtomOf(LPCWSTR lpszName)
{
    return static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(lpszName));
}

bool Matches(const CWindowClass& windowClass, LPCWSTR lpszName)
{
    if (IsAtom(lpszName))
    {
        return windowClass.m_atom == AtomOf(lpszName);
    }
    return orvelle::win::EqualNoCase(windowClass.m_strName, lpszName);
}

// The built-in classes are made on first use, when every control's registration has run.
void MakePendingBuiltins()
{
    ClassTable& table = Classes();
    for (const BuiltinClassInfo& info : table.pending)
    {
        auto pClass = std::make_shared<CWindowClass>();
        pClass->m_strName = info.pszName;
        pClass->m_nStyle = info.nStyle | CS_GLOBALCLASS;
        pClass->m_pfnWndProc = info.pfnWndProc;
        pClass->m_cbWndExtra = info.cbWndExtra;
        pClass->m_hCursor = info.pszCursor ? LoadCursorW(nullptr, info.pszCursor) : nullptr;
        pClass->m_hbrBackground = info.hbrBackground;
        pClass->m_pfnFactory = info.pfnFactory;
        pClass->m_bBuiltin = true;
        for (const KnownAtom& known : kKnownAtoms)
        {
            if (orvelle::win::EqualNoCase(known.pszName, info.pszName))
            {
                pClass->m_atom = known.atom;
            }
        }
        if (pClass->m_atom == 0)
        {
            pClass->m_atom = table.nNextAtom++;
        }
        table.builtins.push_back(pClass);
    }
    table.pending.clear();
}

ClassPtr FindRegistered(LPCWSTR lpszName, HINSTANCE hInstance, bool bLocalOnly)
{
    for (const ClassPtr& pClass : Classes().registered)
    {
        if (!Matches(*pClass, lpszName))
        {
            continue;
        }
        if (pClass->m_hInstance == hInstance)
        {
            return pClass;
        }
    }
    if (bLocalOnly)
    {
        return nullptr;
    }
    for (const ClassPtr& pClass : Classes().registered)
    {
        if ((pClass->m_nStyle & CS_GLOBALCLASS) && Matches(*pClass, lpszName))
        {
            return pClass;
        }
    }
    return nullptr;
}

void FillClassInfo(const CWindowClass& windowClass, WNDCLASSEXW* lpwcx)
{
    lpwcx->style = windowClass.m_nStyle & ~(windowClass.m_bBuiltin ? CS_GLOBALCLASS : 0);
    lpwcx->lpfnWndProc = windowClass.m_pfnWndProc;
    lpwcx->cbClsExtra = windowClass.m_cbClsExtra;
    lpwcx->cbWndExtra = windowClass.m_cbWndExtra;
    lpwcx->hInstance = windowClass.m_hInstance;
    lpwcx->hIcon = windowClass.m_hIcon;
    lpwcx->hCursor = windowClass.m_hCursor;
    lpwcx->hbrBackground = windowClass.m_hbrBackground;
    lpwcx->lpszMenuName = windowClass.m_strMenuName.empty() ? nullptr : windowClass.m_strMenuName.c_str();
    lpwcx->lpszClassName = windowClass.m_strName.c_str();
    lpwcx->hIconSm = windowClass.m_hIconSm;
}
} // namespace

CBuiltinClassRegistration::CBuiltinClassRegistration(const BuiltinClassInfo& info)
{
    Classes().pending.push_back(info);
}

ClassPtr FindWindowClass(LPCWSTR lpszName, HINSTANCE hInstance)
{
    if (!lpszName)
    {
        return nullptr;
    }
    if (ClassPtr pClass = FindRegistered(lpszName, hInstance, false))
    {
        return pClass;
    }
    MakePendingBuiltins();
    for (const ClassPtr& pClass : Classes().builtins)
    {
        if (Matches(*pClass, lpszName))
        {
            return pClass;
        }
    }
    return nullptr;
}
} // namespace orvelle::user

using namespace orvelle::user;

ATOM RegisterClassExW(const WNDCLASSEXW* lpwcx)
{
    if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXW) || !lpwcx->lpszClassName || lpwcx->cbClsExtra < 0 ||
        lpwcx->cbWndExtra < 0 || lpwcx->cbClsExtra > 40000 || lpwcx->cbWndExtra > 40000)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (IS_INTRESOURCE(lpwcx->lpszClassName) || *lpwcx->lpszClassName == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindRegistered(lpwcx->lpszClassName, lpwcx->hInstance, true))
    {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto pClass = std::make_shared<CWindowClass>();
    pClass->m_strName = lpwcx->lpszClassName;
    pClass->m_nStyle = lpwcx->style;
    pClass->m_pfnWndProc = lpwcx->lpfnWndProc;
    pClass->m_cbClsExtra = lpwcx->cbClsExtra;
    pClass->m_cbWndExtra = lpwcx->cbWndExtra;
    pClass->m_hInstance = lpwcx->hInstance;
    pClass->m_hIcon = lpwcx->hIcon;
    pClass->m_hIconSm = lpwcx->hIconSm;
    pClass->m_hCursor = lpwcx->hCursor;
    pClass->m_hbrBackground = lpwcx->hbrBackground;
    if (lpwcx->lpszMenuName && !IS_INTRESOURCE(lpwcx->lpszMenuName))
    {
        pClass->m_strMenuName = lpwcx->lpszMenuName;
    }
    pClass->m_classBytes.assign(static_cast<size_t>(lpwcx->cbClsExtra), 0);
    pClass->m_atom = Classes().nNextAtom++;
    Classes().registered.push_back(pClass);
    return pClass->m_atom;
}

ATOM RegisterClassW(const WNDCLASSW* lpWndClass)
{
    if (!lpWndClass)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXW wcx{sizeof(WNDCLASSEXW),      lpWndClass->style,         lpWndClass->lpfnWndProc,
                    lpWndClass->cbClsExtra,   lpWndClass->cbWndExtra,    lpWndClass->hInstance,
                    lpWndClass->hIcon,        lpWndClass->hCursor,       lpWndClass->hbrBackground,
                    lpWndClass->lpszMenuName, lpWndClass->lpszClassName, nullptr};
    return RegisterClassExW(&wcx);
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance)
{
    std::vector<ClassPtr>& registered = Classes().registered;
    auto it = std::find_if(registered.begin(), registered.end(),
                           [&](const ClassPtr& pClass) {
                               return lpClassName && pClass->m_hInstance == hInstance &&
                                      Matches(*pClass, lpClassName);
                           });
    if (it == registered.end())
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if ((*it)->m_nWindows > 0)
    {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    registered.erase(it);
    return TRUE;
}

BOOL GetClassInfoExW(HINSTANCE hInstance, LPCWSTR lpszClass, WNDCLASSEXW* lpwcx)
{
    ClassPtr pClass = lpwcx ? FindWindowClass(lpszClass, hInstance) : nullptr;
    // A module's own classes only answer for that module; the built-in ones answer for anyone.
    if (!pClass ||
        (!pClass->m_bBuiltin && !(pClass->m_nStyle & CS_GLOBALCLASS) && pClass->m_hInstance != hInstance))
    {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    FillClassInfo(*pClass, lpwcx);
    lpwcx->cbSize = sizeof(WNDCLASSEXW);
    return pClass->m_atom;
}

BOOL GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, WNDCLASSW* lpWndClass)
{
    WNDCLASSEXW wcx{};
    if (!lpWndClass || !GetClassInfoExW(hInstance, lpClassName, &wcx))
    {
        if (!lpWndClass)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    *lpWndClass = {wcx.style, wcx.lpfnWndProc, wcx.cbClsExtra,    wcx.cbWndExtra,   wcx.hInstance,
                   wcx.hIcon, wcx.hCursor,     wcx.hbrBackground, wcx.lpszMenuName, wcx.lpszClassName};
    return TRUE;
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return 0;
    }
    if (!lpClassName || nMaxCount <= 0)
    {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string& strName = pRecord->m_pClass->m_strName;
    size_t nCount = std::min(strName.size(), static_cast<size_t>(nMaxCount - 1));
    std::memcpy(lpClassName, strName.data(), nCount * sizeof(WCHAR));
    lpClassName[nCount] = 0;
    return static_cast<int>(nCount);
}

ULONG_PTR GetClassLongPtrW(HWND hWnd, int nIndex)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return 0;
    }
    const CWindowClass& windowClass = *pRecord->m_pClass;
    if (nIndex >= 0)
    {
        if (static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > windowClass.m_classBytes.size())
        {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        ULONG_PTR nValue;
        std::memcpy(&nValue, windowClass.m_classBytes.data() + nIndex, sizeof(nValue));
        return nValue;
    }
    switch (nIndex)
    {
        case GCLP_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(windowClass.m_hbrBackground);
        case GCLP_HCURSOR: return reinterpret_cast<ULONG_PTR>(windowClass.m_hCursor);
        case GCLP_HICON: return reinterpret_cast<ULONG_PTR>(windowClass.m_hIcon);
        case GCLP_HICONSM: return reinterpret_cast<ULONG_PTR>(windowClass.m_hIconSm);
        case GCLP_HMODULE: return reinterpret_cast<ULONG_PTR>(windowClass.m_hInstance);
        case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(windowClass.m_cbWndExtra);
        case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(windowClass.m_cbClsExtra);
        case GCLP_WNDPROC: return reinterpret_cast<ULONG_PTR>(windowClass.m_pfnWndProc);
        case GCL_STYLE: return windowClass.m_nStyle & ~(windowClass.m_bBuiltin ? CS_GLOBALCLASS : 0);
        case GCW_ATOM: return windowClass.m_atom;
        default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
}

ULONG_PTR SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    WindowPtr pRecord = CheckWindow(hWnd);
    if (!pRecord)
    {
        return 0;
    }
    CWindowClass& windowClass = *pRecord->m_pClass;
    ULONG_PTR nOld = GetClassLongPtrW(hWnd, nIndex);
    if (nIndex >= 0)
    {
        if (static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > windowClass.m_classBytes.size())
        {
            return 0;
        }
        std::memcpy(windowClass.m_classBytes.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
        return nOld;
    }
    switch (nIndex)
    {
        case GCLP_HBRBACKGROUND: windowClass.m_hbrBackground = reinterpret_cast<HBRUSH>(dwNewLong); break;
        case GCLP_HCURSOR: windowClass.m_hCursor = reinterpret_cast<HCURSOR>(dwNewLong); break;
        case GCLP_HICON: windowClass.m_hIcon = reinterpret_cast<HICON>(dwNewLong); break;
        case GCLP_HICONSM: windowClass.m_hIconSm = reinterpret_cast<HICON>(dwNewLong); break;
        case GCLP_WNDPROC: windowClass.m_pfnWndProc = reinterpret_cast<WNDPROC>(dwNewLong); break;
        case GCL_STYLE: windowClass.m_nStyle = static_cast<UINT>(dwNewLong); break;
        default: SetLastError(ERROR_INVALID_INDEX); return 0;
    }
    return nOld;
}
