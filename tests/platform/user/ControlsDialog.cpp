#include "tests/platform/user/ControlsDialog.h"

#include "tests/platform/user/UserTestIds.h"

#include "platform/user/TestDriver.h"

namespace
{
// The owner-drawn button draws a colour swatch, as a colour picker does.
void DrawSwatch(const DRAWITEMSTRUCT& dis)
{
    RECT rect = dis.rcItem;
    FillRect(dis.hDC, &rect, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dis.hDC, &rect, GetSysColorBrush(COLOR_BTNSHADOW));
    InflateRect(&rect, -3, -3);
    HBRUSH hSwatch = CreateSolidBrush((dis.itemState & ODS_DISABLED) ? GetSysColor(COLOR_BTNFACE) : RGB(0x37, 0x88, 0xD8));
    FillRect(dis.hDC, &rect, hSwatch);
    DeleteObject(hSwatch);
    if (dis.itemState & ODS_FOCUS)
    {
        InflateRect(&rect, -1, -1);
        DrawFocusRect(dis.hDC, &rect);
    }
}

// The size grip stays in the bottom right corner.
void PlaceGrip(HWND hDlg)
{
    HWND hGrip = GetDlgItem(hDlg, IDC_C_GRIP);
    RECT client;
    GetClientRect(hDlg, &client);
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    SetWindowPos(hGrip, nullptr, client.right - cx, client.bottom - cy, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK ControlsDialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
        case WM_INITDIALOG:
            OrvelleExecuteDialogInit(hDlg, GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_CONTROLS));
            SetDlgItemTextW(hDlg, IDC_C_NAME, u"Ada Lovelace");
            SetDlgItemTextW(hDlg, IDC_C_PASSWORD, u"secret");
            SetDlgItemTextW(hDlg, IDC_C_COUNT, u"42");
            SendDlgItemMessageW(hDlg, IDC_C_DATE, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(u"YYYY-MM-DD"));
            SetDlgItemTextW(hDlg, IDC_C_READONLY, u"Fixed text");
            CheckDlgButton(hDlg, IDC_C_BOLD, BST_CHECKED);
            CheckRadioButton(hDlg, IDC_C_LEFT, IDC_C_RIGHT, IDC_C_LEFT);
            SendDlgItemMessageW(hDlg, IDC_C_SIMPLE, CB_SETCURSEL, 1, 0);
            SetDlgItemTextW(hDlg, IDC_C_TARGET, u"_blank");
            SendDlgItemMessageW(hDlg, IDC_C_SIZE, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"10"));
            SendDlgItemMessageW(hDlg, IDC_C_EVENTS, LB_SETCURSEL, 1, 0);
            PlaceGrip(hDlg);
            return TRUE;
        case WM_SIZE: PlaceGrip(hDlg); return TRUE;
        case WM_DRAWITEM:
            if (const auto* pDis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam); pDis && pDis->CtlID == IDC_C_COLOR)
            {
                DrawSwatch(*pDis);
                return TRUE;
            }
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            {
                EndDialog(hDlg, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}
} // namespace

HWND OpenControlsDialog(HWND hOwner)
{
    HWND hDlg = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_CONTROLS), hOwner,
                                   ControlsDialogProc, 0);
    if (hDlg)
    {
        ShowWindow(hDlg, SW_SHOW);
    }
    return hDlg;
}

INT_PTR RunControlsDialog(void (*pfnSteps)(HWND hDlg, void* pContext), void* pContext)
{
    struct Run
    {
        void (*pfnSteps)(HWND, void*);
        void* pContext;
    } run{pfnSteps, pContext};
    OrvelleTestWhenModal(
        [](HWND hDlg, void* pRun) {
            auto* p = static_cast<Run*>(pRun);
            p->pfnSteps(hDlg, p->pContext);
            if (IsWindow(hDlg) && IsWindowVisible(hDlg))
            {
                EndDialog(hDlg, -2);
            }
        },
        &run);
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, ControlsDialogProc, 0);
}
