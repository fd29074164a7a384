#include "tests/platform/user/DialogTestSupport.h"

namespace
{
std::map<int, std::string>& ControlNames()
{
    static std::map<int, std::string> s_names;
    return s_names;
}

DialogHandler& Handler()
{
    static DialogHandler s_handler;
    return s_handler;
}

void NameFromCreation(HWND hWnd, LPARAM lParam)
{
    const auto* pCreate = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    const int nId = static_cast<int>(reinterpret_cast<INT_PTR>(pCreate->hMenu));
    auto it = ControlNames().find(nId);
    CMessageLog::Get().Name(hWnd, it != ControlNames().end() ? it->second : "id" + std::to_string(nId));
}

LRESULT CALLBACK DialogClassProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCREATE)
    {
        CMessageLog::Get().Name(hWnd, "dialog");
    }
    CMessageLog::Get().Add(hWnd, nMsg, wParam, lParam);
    return DefDlgProcW(hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK ButtonProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCREATE)
    {
        NameFromCreation(hWnd, lParam);
    }
    CMessageLog::Get().Add(hWnd, nMsg, wParam, lParam);
    const LONG nStyle = GetWindowLongW(hWnd, GWL_STYLE);
    switch (nMsg)
    {
        case WM_GETDLGCODE:
            switch (nStyle & 0x0F)
            {
                case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
                case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
                case BS_GROUPBOX: return DLGC_STATIC;
                case 0x0004:
                case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
                default: return DLGC_BUTTON;
            }
        case BM_SETSTYLE:
            SetWindowLongW(hWnd, GWL_STYLE, (nStyle & ~0x0F) | static_cast<LONG>(wParam & 0x0F));
            return 0;
        case BM_GETCHECK: return GetWindowLongPtrW(hWnd, GWLP_USERDATA);
        case BM_SETCHECK: SetWindowLongPtrW(hWnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam)); return 0;
        case BM_CLICK:
            SendMessageW(GetParent(hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), BN_CLICKED),
                         reinterpret_cast<LPARAM>(hWnd));
            return 0;
        default: return DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
}

LRESULT CALLBACK EditProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCREATE)
    {
        NameFromCreation(hWnd, lParam);
    }
    CMessageLog::Get().Add(hWnd, nMsg, wParam, lParam);
    switch (nMsg)
    {
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case EM_SETSEL: return 0;
        default: return DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
}

void Register(const WCHAR* pszName, WNDPROC pfnProc, int cbWndExtra)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = pfnProc;
    wc.cbWndExtra = cbWndExtra;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = pszName;
    RegisterClassExW(&wc);
}
} // namespace

const WCHAR kTestDialogClass[] = u"OrvelleTestDialog";
const WCHAR kTestButtonClass[] = u"OrvelleTestButton";
const WCHAR kTestEditClass[] = u"OrvelleTestEdit";

void RegisterDialogTestClasses()
{
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        Register(kTestDialogClass, DialogClassProc, DLGWINDOWEXTRA);
        Register(kTestButtonClass, ButtonProc, 0);
        Register(kTestEditClass, EditProc, 0);
        s_bRegistered = true;
    }
}

void NameDialogControls(std::map<int, std::string> names)
{
    ControlNames() = std::move(names);
}

void SetDialogHandler(DialogHandler handler)
{
    Handler() = std::move(handler);
}

INT_PTR CALLBACK TestDialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (Handler())
    {
        DialogHandler handler = Handler();
        if (std::optional<INT_PTR> result = handler(hDlg, nMsg, wParam, lParam))
        {
            return *result;
        }
        return FALSE;
    }
    return nMsg == WM_INITDIALOG;
}

HINSTANCE TestModule()
{
    return GetModuleHandleW(nullptr);
}

INT_PTR RunDialogBox(int nTemplateId, const std::function<void(HWND)>& steps, HWND hOwner, LPARAM dwInitParam)
{
    struct Context
    {
        const std::function<void(HWND)>* pSteps;
    } context{&steps};
    OrvelleTestWhenModal(
        [](HWND hDlg, void* pContext)
        {
            (*static_cast<Context*>(pContext)->pSteps)(hDlg);
            if (IsWindow(hDlg) && IsWindowVisible(hDlg))
            {
                EndDialog(hDlg, -2);
            }
        },
        &context);
    return DialogBoxParamW(TestModule(), MAKEINTRESOURCEW(nTemplateId), hOwner, TestDialogProc, dwInitParam);
}

HWND Control(HWND hDlg, int nId)
{
    return GetDlgItem(hDlg, nId);
}

std::string NameOfFocus()
{
    return CMessageLog::Get().NameOf(GetFocus());
}

void CDialogTest::SetUp()
{
    CUserTest::SetUp();
    RegisterDialogTestClasses();
    NameDialogControls({});
    SetDialogHandler(nullptr);
}

void CDialogTest::TearDown()
{
    SetDialogHandler(nullptr);
    CUserTest::TearDown();
}
