// Pictures of the up-down and tooltip controls and of the drop-down arrow, themed and classic:
//
//     screens-platform-updown OUTPUT_FOLDER
//
// writes test-updown-tooltip.png (up-downs beside their buddies, one at the end of its range, one held down,
// and a tooltip shown over a buddy), dropdown-arrow-themed.png (the visual-styles library's drop-down button)
// and dropdown-arrow-classic.png (the classic scroll-down frame control), each arrow in its normal, hot,
// pressed and disabled state, at the colour picker's size and larger.
#include "platform/comctl/CommCtrl.h"
#include "platform/user/TestDriver.h"
#include "platform/uxtheme/UxTheme.h"
#include "platform/win/Windows.h"
#include "tests/support/WindowImage.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{
const WCHAR kPictureClass[] = u"OrvelleScreensUpDown";
HWND s_hTip = nullptr;
HWND s_hWindow = nullptr;

LRESULT CALLBACK PictureWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // A buddy drawn by the "Static" class stands in for an edit: it takes the window colour.
    if (nMsg == WM_CTLCOLORSTATIC && GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) >= 200)
    {
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

BOOL RelayToTip(MSG* pMsg)
{
    if (s_hTip && (pMsg->hwnd == s_hWindow || IsChild(s_hWindow, pMsg->hwnd)))
    {
        SendMessageW(s_hTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    }
    return FALSE;
}

void RunUntil(bool (*pfnDone)(), int nTimeoutMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
    while (!pfnDone() && std::chrono::steady_clock::now() < deadline)
    {
        OrvelleTestProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    OrvelleTestProcessEvents();
}

bool Save(const QImage& image, const std::string& strFolder, const char* pszName)
{
    std::string strPath = strFolder + "/" + pszName;
    if (image.isNull() || !image.save(QString::fromStdString(strPath), "PNG"))
    {
        std::fprintf(stderr, "screens-platform-updown: cannot write %s\n", strPath.c_str());
        return false;
    }
    return true;
}

// A buddy: the edit control when the platform has one, else a sunken static text in the window colour.
HWND MakeBuddy(HWND hParent, int nId, int x, int y)
{
    HWND hBuddy =
        CreateWindowExW(WS_EX_CLIENTEDGE, u"Edit", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, x, y, 72, 22,
                        hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
    if (!hBuddy)
    {
        hBuddy = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_CENTERIMAGE, x, y,
                                 72, 22, hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr,
                                 nullptr);
    }
    return hBuddy;
}

HWND MakeRow(HWND hParent, int nRow, LPCWSTR lpszLabel, int nMax, int nPos)
{
    const int y = 12 + nRow * 32;
    CreateWindowExW(0, u"Static", lpszLabel, WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, 12, y, 110, 22, hParent,
                    nullptr, nullptr, nullptr);
    HWND hBuddy = MakeBuddy(hParent, 200 + nRow, 128, y);
    HWND hUpDown = CreateWindowExW(
        0, UPDOWN_CLASSW, nullptr,
        WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_NOTHOUSANDS |
            UDS_ARROWKEYS,
        0, 0, 0, 0, hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(300 + nRow)), nullptr, nullptr);
    SendMessageW(hUpDown, UDM_SETRANGE32, 0, nMax);
    SendMessageW(hUpDown, UDM_SETPOS32, 0, nPos);
    (void)hBuddy;
    return hUpDown;
}

bool UpDownAndToolTip(const std::string& strFolder)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = PictureWindowProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kPictureClass;
    RegisterClassExW(&wc);
    s_hWindow = CreateWindowExW(0, kPictureClass, u"", WS_POPUP | WS_VISIBLE | WS_BORDER, 60, 40, 260, 120,
                                nullptr, nullptr, nullptr, nullptr);
    MakeRow(s_hWindow, 0, u"Border width:", 99, 2);
    HWND hHeld = MakeRow(s_hWindow, 1, u"Duration:", 32000, 400);
    MakeRow(s_hWindow, 2, u"Padding (at 100):", 100, 100);

    s_hTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, s_hWindow, nullptr, nullptr, nullptr);
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND;
    info.hwnd = s_hWindow;
    info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(s_hWindow, 202));
    info.lpszText = const_cast<LPWSTR>(u"Space inside the border, in pixels");
    SendMessageW(s_hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(s_hTip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(10, 0));
    OrvelleSetPreTranslateHook(RelayToTip);
    OrvelleTestProcessEvents();

    // The duration's down arrow held down; then, released, the pointer rests on the last buddy for its tip.
    // (A held button keeps the pointer to itself, so the two are pictures of moments one after the other.)
    RECT rcHeld{};
    GetClientRect(hHeld, &rcHeld);
    OrvelleTestMouseButton(hHeld, rcHeld.right / 2, rcHeld.bottom * 3 / 4, VK_LBUTTON, TRUE);
    QImage window = GrabWindowImage(s_hWindow);
    OrvelleTestMouseButton(hHeld, rcHeld.right / 2, rcHeld.bottom * 3 / 4, VK_LBUTTON, FALSE);
    OrvelleTestMouseMove(s_hWindow, 150, 84);
    RunUntil([] { return IsWindowVisible(s_hTip) != FALSE; }, 3000);
    QImage tip = IsWindowVisible(s_hTip) ? GrabWindowImage(s_hTip) : QImage();
    RECT rcWindow{};
    RECT rcTip{};
    GetWindowRect(s_hWindow, &rcWindow);
    GetWindowRect(s_hTip, &rcTip);
    if (tip.isNull())
    {
        std::fprintf(stderr, "screens-platform-updown: the tooltip did not appear\n");
        return false;
    }
    // The tip is a window of its own: it goes onto the picture where it stands, on a desktop-coloured margin.
    const int nMargin = 8;
    QRect rcAll = QRect(rcWindow.left, rcWindow.top, window.width(), window.height())
                      .united(QRect(rcTip.left, rcTip.top, tip.width(), tip.height()))
                      .adjusted(-nMargin, -nMargin, nMargin, nMargin);
    QImage picture(rcAll.size(), QImage::Format_RGB32);
    picture.fill(QColor(0x3A, 0x6E, 0xA5));
    QPainter painter(&picture);
    painter.drawImage(rcWindow.left - rcAll.left(), rcWindow.top - rcAll.top(), window);
    painter.drawImage(rcTip.left - rcAll.left(), rcTip.top - rcAll.top(), tip);
    painter.end();
    DestroyWindow(s_hWindow);
    return Save(picture, strFolder, "test-updown-tooltip.png");
}

// Four arrows in a row, at two sizes, each drawn by pfnDraw into a 32-bit bitmap on the button face colour.
template <class Draw> QImage ArrowRows(Draw draw)
{
    const int kSmall = 16;
    const int kLarge = 40;
    const int kGap = 8;
    const int nWidth = kGap + 4 * (kLarge + kGap);
    const int nHeight = kGap + kSmall + kGap + kLarge + kGap;
    HDC hDC = CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = CreateBitmap(nWidth, nHeight, 1, 32, nullptr);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    RECT rcAll{0, 0, nWidth, nHeight};
    FillRect(hDC, &rcAll, GetSysColorBrush(COLOR_BTNFACE));
    for (int nState = 0; nState < 4; ++nState)
    {
        const int x = kGap + nState * (kLarge + kGap);
        RECT rcSmall{x, kGap, x + kSmall, kGap + kSmall};
        RECT rcLarge{x, 2 * kGap + kSmall, x + kLarge, 2 * kGap + kSmall + kLarge};
        draw(hDC, rcSmall, nState);
        draw(hDC, rcLarge, nState);
    }
    std::vector<DWORD> pixels(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
    GetBitmapBits(hBitmap, static_cast<LONG>(pixels.size() * 4), pixels.data());
    SelectObject(hDC, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hDC);
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    for (int y = 0; y < nHeight; ++y)
    {
        auto* pRow = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < nWidth; ++x)
        {
            pRow[x] = 0xFF000000u |
                      pixels[static_cast<size_t>(y) * static_cast<size_t>(nWidth) + static_cast<size_t>(x)];
        }
    }
    // Three times larger, pixel for pixel, so that the shapes can be seen.
    return image.scaled(image.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool DropDownArrows(const std::string& strFolder)
{
    bool bOk = true;
    HMODULE hTheme = LoadLibraryW(u"UxTheme.dll");
    auto pfnOpen =
        hTheme ? reinterpret_cast<PFN_OpenThemeData>(GetProcAddress(hTheme, "OpenThemeData")) : nullptr;
    auto pfnDraw =
        hTheme ? reinterpret_cast<PFN_DrawThemeBackground>(GetProcAddress(hTheme, "DrawThemeBackground"))
               : nullptr;
    auto pfnClose =
        hTheme ? reinterpret_cast<PFN_CloseThemeData>(GetProcAddress(hTheme, "CloseThemeData")) : nullptr;
    HTHEME hComboBox = pfnOpen ? pfnOpen(nullptr, u"COMBOBOX") : nullptr;
    if (hComboBox && pfnDraw)
    {
        static const int kStates[] = {CBXS_NORMAL, CBXS_HOT, CBXS_PRESSED, CBXS_DISABLED};
        bOk &= Save(ArrowRows([&](HDC hDC, RECT rect, int nState)
                              { pfnDraw(hComboBox, hDC, CP_DROPDOWNBUTTON, kStates[nState], &rect, &rect); }),
                    strFolder, "dropdown-arrow-themed.png");
        pfnClose(hComboBox);
    }
    else
    {
        std::fprintf(stderr,
                     "screens-platform-updown: the visual-styles library is not there or not themed\n");
        bOk = false;
    }
    if (hTheme)
    {
        FreeLibrary(hTheme);
    }
    static const UINT kClassic[] = {0, DFCS_HOT, DFCS_PUSHED, DFCS_INACTIVE};
    bOk &= Save(ArrowRows([&](HDC hDC, RECT rect, int nState)
                          { DrawFrameControl(hDC, &rect, DFC_SCROLL, DFCS_SCROLLDOWN | kClassic[nState]); }),
                strFolder, "dropdown-arrow-classic.png");
    return bOk;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: screens-platform-updown OUTPUT_FOLDER\n");
        return 2;
    }
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        return 1;
    }
    const std::string strFolder = argv[1];
    bool bOk = UpDownAndToolTip(strFolder);
    bOk &= DropDownArrows(strFolder);
    OrvelleShutdownWindowing();
    return bOk ? 0 : 1;
}
