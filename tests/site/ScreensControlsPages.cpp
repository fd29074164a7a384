// Pictures of the font-name box, the URL box and the Select Page dialog as a user sees them:
// `screens-controls-pages OUT` writes into OUT
//   font-combo-open.png              the font family box of the Style page with its list open
//   font-combo-owner-drawn-open.png  the same box made owner-drawn: each name in its own typeface
//   url-combo-open.png               the URL box with its list of earlier addresses open
//   select-page.png                  the Select Page dialog at its opening size, a page selected
//   select-page-enlarged.png         the same dialog dragged larger by its size grip
// The history and the remembered folder go to a registry of the program's own, in a temporary folder.
#include "site/Resource.h"
#include "site/SelectPageDialog.h"
#include "tests/controls/FontHistoryDialogs.h"
#include "tests/support/TestFiles.h"

#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"
#include "tests/support/ModuleWindows.h"
#include "tests/support/WindowImage.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const char16_t kSite[] =
    u"<site name=\"Demo\">"
    u"<page name=\"Home\" url=\"./index.html\"/>"
    u"<folder name=\"Events\">"
    u"<page name=\"Calendar\" url=\"./events/calendar.html\"/>"
    u"<page name=\"June\" url=\"./events/june.html\"/>"
    u"<page name=\"July\" url=\"./events/july.html\"/>"
    u"<folder name=\"Archive\"><page name=\"2023\" url=\"./events/archive/2023.html\"/></folder>"
    u"</folder>"
    u"<folder name=\"Club\">"
    u"<page name=\"Members\" url=\"./club/members.html\"/>"
    u"<page name=\"Contact\" url=\"./club/contact.html\"/>"
    u"</folder>"
    u"<page name=\"About\" url=\"./about.html\"/>"
    u"</site>";

QString PathIn(const char* pszFolder, const char* pszName)
{
    return QString::fromLocal8Bit(pszFolder) + QLatin1Char('/') + QLatin1String(pszName);
}

bool Save(HWND hWnd, const char* pszFolder, const char* pszName)
{
    const QImage image = GrabWindowImage(hWnd);
    if (image.isNull() || !image.save(PathIn(pszFolder, pszName), "PNG"))
    {
        std::fprintf(stderr, "screens-controls-pages: %s could not be written\n", pszName);
        return false;
    }
    return true;
}

// The dialog with a combo box's list open: the list is a window of its own, put over the dialog where it
// shows.
bool SaveDropped(HWND hDlg, HWND hCombo, const char* pszFolder, const char* pszName)
{
    SetFocus(hCombo);
    SendMessageW(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
    OrvelleTestProcessEvents();
    const QImage dialog = GrabWindowImage(hDlg);
    QWidget* pPopup = QApplication::activePopupWidget();
    if (dialog.isNull() || !pPopup)
    {
        std::fprintf(stderr, "screens-controls-pages: the list of %s did not open\n", pszName);
        return false;
    }
    POINT origin{0, 0};
    ClientToScreen(hDlg, &origin);
    const QPoint at = pPopup->mapToGlobal(QPoint(0, 0)) - QPoint(origin.x, origin.y);
    const QImage list = pPopup->grab().toImage();
    QImage both(std::max(dialog.width(), at.x() + list.width()),
                std::max(dialog.height(), at.y() + list.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    {
        QPainter painter(&both);
        painter.drawImage(0, 0, dialog);
        painter.drawImage(at, list);
    }
    SendMessageW(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
    OrvelleTestProcessEvents();
    if (!both.save(PathIn(pszFolder, pszName), "PNG"))
    {
        std::fprintf(stderr, "screens-controls-pages: %s could not be written\n", pszName);
        return false;
    }
    return true;
}

bool FontPicture(UINT nTemplate, const char* pszFolder, const char* pszName)
{
    CFontFamilyDialog dialog(nTemplate);
    if (!dialog.Create(nTemplate))
    {
        std::fprintf(stderr, "screens-controls-pages: the font dialog does not open\n");
        return false;
    }
    dialog.CenterWindow();
    dialog.ShowWindow(SW_SHOW);
    dialog.m_cbFontFamily.SelectString(-1, u"Liberation Sans");
    const bool bSaved = SaveDropped(dialog.m_hWnd, dialog.m_cbFontFamily.m_hWnd, pszFolder, pszName);
    dialog.DestroyWindow();
    return bSaved;
}

bool UrlPicture(const char* pszFolder)
{
    static const char16_t* const kHistory[] = {
        u"https://www.example.org/events/summer-fair|", u"https://tickets.example.com/concert?id=2024|",
        u"https://www.example.org/club/meeting.html|",  u"https://maps.example.net/townhall|",
        u"https://www.example.org/calendar.ics|",
    };
    HKEY hKey = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Orvelle\\orvelle-host\\URL_History", 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hKey, nullptr) != ERROR_SUCCESS)
    {
        std::fprintf(stderr, "screens-controls-pages: the history cannot be stored\n");
        return false;
    }
    for (size_t i = 0; i < std::size(kHistory); ++i)
    {
        const CString strName =
            CString(u"URL_History") + CString(std::u16string(1, static_cast<char16_t>(u'0' + i)));
        const CString strValue(kHistory[i]);
        RegSetValueExW(hKey, strName, 0, REG_SZ, reinterpret_cast<const BYTE*>(strValue.GetString()),
                       static_cast<DWORD>((strValue.GetLength() + 1) * 2));
    }
    RegCloseKey(hKey);

    CUrlDialog dialog;
    dialog.m_strLink = u"https://www.example.org/club/meeting.html";
    if (!dialog.Create(IDD_TEST_URL))
    {
        std::fprintf(stderr, "screens-controls-pages: the URL dialog does not open\n");
        return false;
    }
    dialog.CenterWindow();
    dialog.ShowWindow(SW_SHOW);
    const bool bSaved = SaveDropped(dialog.m_hWnd, dialog.m_cbUrl.m_hWnd, pszFolder, "url-combo-open.png");
    dialog.DestroyWindow();
    return bSaved;
}

bool SelectPagePictures(const char* pszFolder)
{
    CSiteStructure site;
    site.Parse(kSite);
    CSelectPageDialog dialog;
    dialog.m_pSiteStructure = &site;
    dialog.m_strPreselect = u"June";
    if (!dialog.Create(IDD_SELECT_PAGE))
    {
        std::fprintf(stderr, "screens-controls-pages: the Select Page dialog does not open\n");
        return false;
    }
    dialog.CenterWindow();
    dialog.ShowWindow(SW_SHOW);
    dialog.m_tree.SetFocus();
    OrvelleTestProcessEvents();
    if (!Save(dialog.m_hWnd, pszFolder, "select-page.png"))
    {
        return false;
    }
    // Dragged by its grip, 220 wider and 140 taller.
    HWND hGrip = dialog.GetDlgItem(IDC_SIZE_GRIP)->m_hWnd;
    CRect rcGrip;
    ::GetWindowRect(hGrip, &rcGrip);
    dialog.ScreenToClient(&rcGrip);
    const CPoint at = rcGrip.CenterPoint();
    OrvelleTestMouseButton(hGrip, rcGrip.Width() / 2, rcGrip.Height() / 2, VK_LBUTTON, TRUE);
    OrvelleTestMouseMove(dialog.m_hWnd, at.x + 220, at.y + 140);
    OrvelleTestMouseButton(dialog.m_hWnd, at.x + 220, at.y + 140, VK_LBUTTON, FALSE);
    // With every folder open, so the larger tree has more to show.
    for (HTREEITEM hItem = dialog.m_tree.GetChildItem(dialog.m_tree.GetRootItem()); hItem;
         hItem = dialog.m_tree.GetNextSiblingItem(hItem))
    {
        dialog.m_tree.Expand(hItem, TVE_EXPAND);
        for (HTREEITEM hChild = dialog.m_tree.GetChildItem(hItem); hChild;
             hChild = dialog.m_tree.GetNextSiblingItem(hChild))
        {
            dialog.m_tree.Expand(hChild, TVE_EXPAND);
        }
    }
    OrvelleTestProcessEvents();
    const bool bSaved = Save(dialog.m_hWnd, pszFolder, "select-page-enlarged.png");
    dialog.DestroyWindow();
    return bSaved;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: screens-controls-pages OUT\n");
        return 2;
    }
    // The pictures' history and remembered folder are the program's own, never the user's.
    CTempFolder config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    TestHostApp();
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        return 1;
    }
    bool bAll = FontPicture(IDD_TEST_FONT_FAMILY, argv[1], "font-combo-open.png");
    bAll = FontPicture(IDD_TEST_FONT_FAMILY_DRAWN, argv[1], "font-combo-owner-drawn-open.png") && bAll;
    bAll = UrlPicture(argv[1]) && bAll;
    bAll = SelectPagePictures(argv[1]) && bAll;
    OrvelleShutdownWindowing();
    return bAll ? 0 : 1;
}
