// The Select Page dialog opened on a site of 10,000 pages in 1,000 folders with the last page preselected:
// created from its template, the tree filled from the site structure (the text parsed once beforehand), the
// last page found and selected, the window shown and painted; against a QTreeWidget filled with the same
// items and icons, its last item selected and scrolled to, shown and painted, in the same run. Target:
// within 2x.
#include "bench/BenchTiming.h"

#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"
#include "site/Resource.h"
#include "site/SelectPageDialog.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kFolders = 1000;
constexpr int kPagesPerFolder = 10;
constexpr int kRuns = 5;

std::u16string U16(const std::string& str)
{
    return std::u16string(str.begin(), str.end());
}

std::u16string SiteText()
{
    std::string strText = "<site name=\"Bench\">";
    for (int f = 0; f < kFolders; ++f)
    {
        strText += "<folder name=\"Folder " + std::to_string(f) + "\">";
        for (int p = 0; p < kPagesPerFolder; ++p)
        {
            const std::string strPage = std::to_string(f * kPagesPerFolder + p);
            strText += "<page name=\"Page " + strPage + "\" url=\"./f" + std::to_string(f) + "/p" + strPage +
                       ".html\"/>";
        }
        strText += "</folder>";
    }
    return U16(strText + "</site>");
}

QIcon Icon(QColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}
} // namespace

int main()
{
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        std::fprintf(stderr, "dialog-select-page: the window layer does not start\n");
        return 1;
    }
    CWinApp app(u"bench-select-page");
    CSiteStructure site;
    site.Parse(SiteText().c_str());
    const std::u16string strLast = U16("Page " + std::to_string(kFolders * kPagesPerFolder - 1));

    UINT nItems = 0;
    bool bSelected = false;
    const double dDialog = bench::Best(kRuns,
                                       [&]
                                       {
                                           CSelectPageDialog dialog;
                                           dialog.m_pSiteStructure = &site;
                                           dialog.m_strPreselect = strLast.c_str();
                                           if (!dialog.Create(IDD_SELECT_PAGE))
                                           {
                                               return;
                                           }
                                           dialog.ShowWindow(SW_SHOW);
                                           OrvelleTestProcessEvents();
                                           nItems = dialog.m_tree.GetCount();
                                           bSelected =
                                               dialog.m_tree.GetItemText(dialog.m_tree.GetSelectedItem()) ==
                                               CString(strLast.c_str());
                                           dialog.DestroyWindow();
                                       });

    // The same tree in Qt's widget: the same texts, three icons, the last page selected and shown.
    const QIcon site16 = Icon(Qt::blue), page16 = Icon(Qt::white), folder16 = Icon(Qt::yellow);
    int nQtItems = 0;
    const double dQt = bench::Best(
        kRuns,
        [&]
        {
            QTreeWidget tree;
            tree.resize(450, 330);
            tree.setHeaderHidden(true);
            auto* pRoot = new QTreeWidgetItem(&tree, QStringList(QStringLiteral("Web Site")));
            pRoot->setIcon(0, site16);
            QTreeWidgetItem* pLast = nullptr;
            nQtItems = 1;
            for (int f = 0; f < kFolders; ++f)
            {
                auto* pFolder = new QTreeWidgetItem(pRoot, QStringList(QStringLiteral("Folder %1").arg(f)));
                pFolder->setIcon(0, folder16);
                for (int p = 0; p < kPagesPerFolder; ++p)
                {
                    pLast = new QTreeWidgetItem(
                        pFolder, QStringList(QStringLiteral("Page %1").arg(f * kPagesPerFolder + p)));
                    pLast->setIcon(0, page16);
                    pLast->setData(0, Qt::UserRole, QVariant::fromValue<quintptr>(p));
                }
                nQtItems += 1 + kPagesPerFolder;
            }
            pRoot->setExpanded(true);
            tree.setCurrentItem(pLast);
            tree.scrollToItem(pLast);
            tree.show();
            QApplication::processEvents();
        });

    std::printf("Select Page dialog, %d folders of %d pages, the last page preselected (best of %d)\n",
                kFolders, kPagesPerFolder, kRuns);
    std::printf("  CSelectPageDialog: create, fill, select, show   %8.2f ms  (%u items, %s)\n", dDialog * 1e3,
                nItems, bSelected ? "last page selected" : "LAST PAGE NOT SELECTED");
    std::printf("  QTreeWidget: fill, select, show                 %8.2f ms  (%d items)\n", dQt * 1e3,
                nQtItems);
    std::printf("  ratio                                           %8.2f  (target: within 2)\n",
                dDialog / dQt);
    OrvelleShutdownWindowing();
    return 0;
}
