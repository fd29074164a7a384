// Pictures of the colour picker and its palette:
//
//     screens-controls-picker OUTPUT_FOLDER
//
// writes color-picker-themed.png and color-picker-classic.png (a dialog with two pickers at rest, one of
// them pressed with its palette open, and both disabled, from top to bottom; classic with the visual styles
// switched off), color-palette-hot-cell.png (the palette open below its picker, the pointer on a cell, the
// cell's tooltip shown) and color-palette-more-colors.png (the pointer on the More Colors button).
#include "tests/controls/PickerTestDialog.h"
#include "tests/controls/PickerTestSupport.h"

#include "controls/ColorPopup.h"
#include "platform/user/Windowing.h"
#include "tests/support/WindowImage.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
const COLORREF kTomato = RGB(0xFF, 0x63, 0x47);
const COLORREF kMidnightBlue = RGB(0x19, 0x19, 0x70);
// Around windows that stand apart on the picture.
const QColor kDesktop(0x3A, 0x6E, 0xA5);
const int kMargin = 8;

// Windows as they stand on the screen, on the desktop's colour: the client area of each (the dialog's
// frame is the desktop's).
QImage Compose(const std::vector<HWND>& windows)
{
    struct SPiece
    {
        QImage image;
        QPoint at;
    };
    std::vector<SPiece> pieces;
    QRect rcAll;
    for (HWND hWnd : windows)
    {
        POINT pt{0, 0};
        ClientToScreen(hWnd, &pt);
        SPiece piece{GrabWindowImage(hWnd), QPoint(pt.x, pt.y)};
        if (piece.image.isNull())
        {
            continue;
        }
        rcAll = rcAll.united(QRect(piece.at, piece.image.size()));
        pieces.push_back(piece);
    }
    rcAll.adjust(-kMargin, -kMargin, kMargin, kMargin);
    QImage picture(rcAll.size(), QImage::Format_RGB32);
    picture.fill(kDesktop);
    QPainter painter(&picture);
    for (const SPiece& piece : pieces)
    {
        painter.drawImage(piece.at - rcAll.topLeft(), piece.image);
    }
    return picture;
}

// Pictures stacked from top to bottom with a margin between them.
QImage Stack(const std::vector<QImage>& images)
{
    int nWidth = 0;
    int nHeight = kMargin;
    for (const QImage& image : images)
    {
        nWidth = std::max(nWidth, image.width());
        nHeight += image.height() + kMargin;
    }
    QImage picture(nWidth + 2 * kMargin, nHeight, QImage::Format_RGB32);
    picture.fill(kDesktop);
    QPainter painter(&picture);
    int y = kMargin;
    for (const QImage& image : images)
    {
        painter.drawImage(kMargin, y, image);
        y += image.height() + kMargin;
    }
    return picture;
}

bool Save(const QImage& image, const std::string& strFolder, const char* pszName)
{
    const std::string strPath = strFolder + "/" + pszName;
    if (image.isNull() || !image.save(QString::fromStdString(strPath), "PNG"))
    {
        std::fprintf(stderr, "screens-controls-picker: cannot write %s\n", strPath.c_str());
        return false;
    }
    return true;
}

std::unique_ptr<CPickerTestDialog> MakeDialog()
{
    auto pDialog = std::make_unique<CPickerTestDialog>();
    pDialog->m_crEvent = kTomato;
    pDialog->m_crText = kMidnightBlue;
    if (!pDialog->Create(IDD_PICKER_TEST))
    {
        return nullptr;
    }
    pDialog->SetWindowPos(nullptr, 80, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    pDialog->ShowWindow(SW_SHOW);
    pDialog->GotoDlgCtrl(pDialog->GetDlgItem(IDOK));
    OrvelleTestProcessEvents();
    return pDialog;
}

CColorPopup* OpenPalette(CColorPicker& picker)
{
    OrvelleTestClickCenter(picker.GetSafeHwnd());
    return dynamic_cast<CColorPopup*>(CWnd::FromHandlePermanent(GetCapture()));
}

// The pickers at rest, one pressed, both disabled; bThemed chooses the visual styles before the pickers
// bind the library.
bool Pickers(const std::string& strFolder, bool bThemed)
{
    if (bThemed)
    {
        unsetenv("ORVELLE_VISUAL_STYLES");
    }
    else
    {
        setenv("ORVELLE_VISUAL_STYLES", "off", 1);
    }
    std::unique_ptr<CPickerTestDialog> pDialog = MakeDialog();
    if (!pDialog)
    {
        return false;
    }
    std::vector<QImage> images;
    images.push_back(GrabWindowImage(pDialog->GetSafeHwnd()));
    if (!OpenPalette(pDialog->m_btnText))
    {
        std::fprintf(stderr, "screens-controls-picker: the palette did not open\n");
        return false;
    }
    images.push_back(GrabWindowImage(pDialog->GetSafeHwnd()));
    OrvelleTestKey(VK_ESCAPE);
    pDialog->GotoDlgCtrl(pDialog->GetDlgItem(IDOK));
    pDialog->m_btnEvent.EnableWindow(FALSE);
    pDialog->m_btnText.EnableWindow(FALSE);
    OrvelleTestProcessEvents();
    images.push_back(GrabWindowImage(pDialog->GetSafeHwnd()));
    pDialog->DestroyWindow();
    unsetenv("ORVELLE_VISUAL_STYLES");
    return Save(Stack(images), strFolder, bThemed ? "color-picker-themed.png" : "color-picker-classic.png");
}

CPoint CenterOf(const CColorPopup& palette, int nItem)
{
    if (nItem == CColorPopup::kCustomItem)
    {
        return palette.m_rcCustom.CenterPoint();
    }
    const int nCell = palette.m_nCellSize;
    return CPoint(palette.m_nMargin + (nItem % palette.m_nColumns) * nCell + nCell / 2,
                  palette.m_nMargin + (nItem / palette.m_nColumns) * nCell + nCell / 2);
}

bool Palette(const std::string& strFolder)
{
    std::unique_ptr<CPickerTestDialog> pDialog = MakeDialog();
    if (!pDialog)
    {
        return false;
    }
    CColorPopup* pPalette = OpenPalette(pDialog->m_btnText);
    if (!pPalette)
    {
        std::fprintf(stderr, "screens-controls-picker: the palette did not open\n");
        return false;
    }
    const HWND hPalette = pPalette->GetSafeHwnd();
    const HWND hTip = pPalette->m_tooltip.GetSafeHwnd();
    // Tomato, in row 7.
    const int nCell = 6 * 14 + 5;
    const CPoint pt = CenterOf(*pPalette, nCell);
    OrvelleTestMouseMove(hPalette, pt.x - 2, pt.y - 2);
    OrvelleTestMouseMove(hPalette, pt.x, pt.y);
    if (!RunUntil([&] { return IsWindowVisible(hTip) != FALSE; }, 5000))
    {
        std::fprintf(stderr, "screens-controls-picker: the tooltip did not appear\n");
        return false;
    }
    bool bSaved =
        Save(Compose({pDialog->GetSafeHwnd(), hPalette, hTip}), strFolder, "color-palette-hot-cell.png");

    const CPoint ptCustom = CenterOf(*pPalette, CColorPopup::kCustomItem);
    OrvelleTestMouseMove(hPalette, ptCustom.x, ptCustom.y);
    RunUntil([&] { return IsWindowVisible(hTip) == FALSE; }, 2000);
    bSaved = Save(Compose({pDialog->GetSafeHwnd(), hPalette}), strFolder, "color-palette-more-colors.png") &&
             bSaved;
    OrvelleTestKey(VK_ESCAPE);
    pDialog->DestroyWindow();
    return bSaved;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: screens-controls-picker OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string strFolder = argv[1];
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        return 1;
    }
    bool bOk = true;
    {
        CPickerTestApp app;
        bOk = Pickers(strFolder, true) && bOk;
        bOk = Pickers(strFolder, false) && bOk;
        bOk = Palette(strFolder) && bOk;
    }
    OrvelleShutdownWindowing();
    return bOk ? 0 : 1;
}
