// Pictures of the standard controls' dialog, as a user sees it: `screens-platform-controls OUT` writes
// OUT/test-dialog.png and, with its sorted drop-down list open, OUT/test-dialog-dropdown.png.
#include "tests/platform/user/ControlsDialog.h"
#include "tests/platform/user/UserTestIds.h"

#include "platform/user/TestDriver.h"
#include "tests/support/WindowImage.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::u16string PathIn(const char* pszFolder, const char* pszName)
{
    QString path = QString::fromLocal8Bit(pszFolder) + QLatin1Char('/') + QLatin1String(pszName);
    return std::u16string(reinterpret_cast<const char16_t*>(path.utf16()), static_cast<size_t>(path.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: screens-platform-controls OUT\n");
        return 2;
    }
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        return 1;
    }
    HWND hDlg = OpenControlsDialog(nullptr);
    if (!hDlg)
    {
        std::fprintf(stderr, "screens-platform-controls: the dialog's template does not load\n");
        return 1;
    }
    SetFocus(GetDlgItem(hDlg, IDC_C_NAME));
    OrvelleTestProcessEvents();
    if (!OrvelleTestGrabWindow(hDlg, PathIn(argv[1], "test-dialog.png").c_str()))
    {
        return 1;
    }

    // The drop-down list opens in a window of its own; the picture puts it over the dialog where it shows.
    HWND hSize = GetDlgItem(hDlg, IDC_C_SIZE);
    SetFocus(hSize);
    SendMessageW(hSize, CB_SHOWDROPDOWN, TRUE, 0);
    OrvelleTestProcessEvents();
    QImage dialog = GrabWindowImage(hDlg);
    QWidget* pPopup = QApplication::activePopupWidget();
    if (dialog.isNull() || !pPopup)
    {
        std::fprintf(stderr, "screens-platform-controls: the drop-down list did not open\n");
        return 1;
    }
    POINT origin{0, 0};
    ClientToScreen(hDlg, &origin);
    QPoint at = pPopup->mapToGlobal(QPoint(0, 0)) - QPoint(origin.x, origin.y);
    QImage list = pPopup->grab().toImage();
    QImage both(std::max(dialog.width(), at.x() + list.width()),
                std::max(dialog.height(), at.y() + list.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, dialog);
        painter.drawImage(at, list);
    }
    QString path = QString::fromUtf16(PathIn(argv[1], "test-dialog-dropdown.png").c_str());
    if (!both.save(path, "PNG"))
    {
        return 1;
    }
    SendMessageW(hSize, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(hDlg);
    OrvelleShutdownWindowing();
    return 0;
}
