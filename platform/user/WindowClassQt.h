// Window classes, and the seam through which the built-in controls join them. Internal to the window layer.
//
// A built-in class ("Static", "Button", "Edit", the dialog class, ...) is a window procedure of the layer
// plus a factory for the QWidget that shows its windows. A control's .cpp file registers its class once,
// with a static object:
//
//     LRESULT CALLBACK StaticWndProc(HWND, UINT, WPARAM, LPARAM);
//     QWidget* CreateStaticWidget(CWindowRecord& record, QWidget* pParent);
//     const CBuiltinClassRegistration s_static({u"Static", CS_DBLCLKS | CS_PARENTDC, StaticWndProc, 0,
//                                               IDC_ARROW, nullptr, CreateStaticWidget});
//
// CreateWindowExW calls the factory before WM_NCCREATE, so the window procedure finds the widget through
// WidgetOf(hWnd) from its first message on; the procedure keeps its own per-window data in
// record.m_pControlState (see ControlSupportQt.h). Windows of registered (non-built-in) classes get a
// CWindowWidget (WindowWidgetQt.h), which keeps a picture of the client area and paints through WM_PAINT; a
// built-in class whose own procedure paints that way (the dialog class, which erases its background with
// WM_CTLCOLORDLG) gives CreateWindowWidget as its factory. A class registered without a factory gets a
// CWindowWidget too.
#pragma once

#include "platform/user/WindowRecordQt.h"

#include <memory>
#include <string>
#include <vector>

namespace orvelle::user
{
// Makes the widget of a new window of a built-in class. pParent is the parent window's widget (nullptr for
// a top-level window); the factory gives the widget that parent.
typedef QWidget* (*WIDGET_FACTORY)(CWindowRecord& record, QWidget* pParent);

struct BuiltinClassInfo
{
    LPCWSTR pszName;
    UINT nStyle;
    WNDPROC pfnWndProc;
    int cbWndExtra;
    LPCWSTR pszCursor; // IDC_ARROW and the like, or nullptr
    HBRUSH hbrBackground;
    WIDGET_FACTORY pfnFactory;
};

class CBuiltinClassRegistration
{
public:
    explicit CBuiltinClassRegistration(const BuiltinClassInfo& info);
};

class CWindowClass
{
public:
    std::u16string m_strName;
    ATOM m_atom = 0;
    UINT m_nStyle = 0;
    WNDPROC m_pfnWndProc = nullptr;
    int m_cbClsExtra = 0;
    int m_cbWndExtra = 0;
    HINSTANCE m_hInstance = nullptr;
    HICON m_hIcon = nullptr;
    HICON m_hIconSm = nullptr;
    HCURSOR m_hCursor = nullptr;
    HBRUSH m_hbrBackground = nullptr;
    std::u16string m_strMenuName;
    std::vector<BYTE> m_classBytes;
    WIDGET_FACTORY m_pfnFactory = nullptr; // built-in classes only
    bool m_bBuiltin = false;
    int m_nWindows = 0; // windows of the class that exist now
};

using ClassPtr = std::shared_ptr<CWindowClass>;

// The class a window of this name would be created with: the module's own classes first, then global
// classes, then the built-in ones. lpszName may be an atom (MAKEINTATOM).
ClassPtr FindWindowClass(LPCWSTR lpszName, HINSTANCE hInstance);
} // namespace orvelle::user
