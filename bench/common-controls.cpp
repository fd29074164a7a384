// The list view and the tree view against Qt's QTreeWidget doing the same, in the same run:
//   - a report list of 10,000 rows of seven cells, filled through LVM_INSERTITEMW and LVM_SETITEMTEXTW, then
//     every column sized to its texts (LVSCW_AUTOSIZE), against the same rows in a QTreeWidget and
//     resizeColumnToContents over all of them;
//   - a tree of 1,000 folders of 10 pages, filled through TVM_INSERTITEMW and searched in pre-order for the last
//     page through TVM_GETNEXTITEM and TVM_GETITEMW, against the same in a QTreeWidget (QTreeWidgetItemIterator).
// Target: within 2x of Qt each.
#include "bench/BenchTiming.h"
#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"
#include "platform/win/Windows.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kRows = 10000;
constexpr int kColumns = 7;
constexpr int kFolders = 1000;
constexpr int kPages = 10;

std::u16string Cell(int nRow, int nColumn)
{
    static const char16_t* kStems[] = {u"Event ", u"2024-07-", u"10:", u"2024-08-", u"18:", u"#3788d", u"https://example.org/e"};
    std::string strNumber = std::to_string(nRow * 7 + nColumn * 13);
    return kStems[nColumn] + std::u16string(strNumber.begin(), strNumber.end());
}

QString QCell(int nRow, int nColumn)
{
    const std::u16string str = Cell(nRow, nColumn);
    return QString::fromUtf16(str.data(), static_cast<qsizetype>(str.size()));
}

const WCHAR kClass[] = u"BenchCommonControls";

HWND MakeParent()
{
    return CreateWindowExW(0, kClass, u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                           nullptr);
}

void FillListView(HWND hList)
{
    for (int i = 0; i < kColumns; ++i)
    {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 60;
        column.pszText = const_cast<LPWSTR>(u"Column");
        SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    for (int nRow = 0; nRow < kRows; ++nRow)
    {
        std::u16string str = Cell(nRow, 0);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = nRow;
        item.pszText = str.data();
        SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        for (int nColumn = 1; nColumn < kColumns; ++nColumn)
        {
            str = Cell(nRow, nColumn);
            item.iSubItem = nColumn;
            item.pszText = str.data();
            SendMessageW(hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(nRow), reinterpret_cast<LPARAM>(&item));
        }
    }
    for (int i = 0; i < kColumns; ++i)
    {
        SendMessageW(hList, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(i), MAKELPARAM(LVSCW_AUTOSIZE, 0));
    }
}

void FillQtList(QTreeWidget& widget)
{
    widget.setColumnCount(kColumns);
    widget.setRootIsDecorated(false);
    widget.setUniformRowHeights(true);
    // Every row counts for the column widths, as in the list view.
    widget.header()->setResizeContentsPrecision(-1);
    for (int nRow = 0; nRow < kRows; ++nRow)
    {
        auto* pItem = new QTreeWidgetItem;
        for (int nColumn = 0; nColumn < kColumns; ++nColumn)
        {
            pItem->setText(nColumn, QCell(nRow, nColumn));
        }
        widget.addTopLevelItem(pItem);
    }
    for (int i = 0; i < kColumns; ++i)
    {
        widget.resizeColumnToContents(i);
    }
}

std::u16string PageName(int nFolder, int nPage)
{
    const std::string str = "Page " + std::to_string(nFolder) + "-" + std::to_string(nPage);
    return std::u16string(str.begin(), str.end());
}

HTREEITEM FillAndSearchTreeView(HWND hTree)
{
    for (int nFolder = 0; nFolder < kFolders; ++nFolder)
    {
        const std::string strFolder = "Folder " + std::to_string(nFolder);
        std::u16string str(strFolder.begin(), strFolder.end());
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = str.data();
        insert.item.iImage = insert.item.iSelectedImage = 2;
        auto hFolder =
            reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        for (int nPage = 0; nPage < kPages; ++nPage)
        {
            str = PageName(nFolder, nPage);
            insert.hParent = hFolder;
            insert.item.pszText = str.data();
            insert.item.iImage = insert.item.iSelectedImage = 1;
            SendMessageW(hTree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
        }
    }
    // Pre-order: an item, its children, its next sibling, up to the parent's sibling when a level ends.
    const std::u16string strWanted = PageName(kFolders - 1, kPages - 1);
    WCHAR szText[64];
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.pszText = szText;
    item.cchTextMax = 64;
    auto next = [hTree](UINT nCode, HTREEITEM h) {
        return reinterpret_cast<HTREEITEM>(SendMessageW(hTree, TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(h)));
    };
    for (HTREEITEM hItem = next(TVGN_ROOT, nullptr); hItem;)
    {
        item.hItem = hItem;
        SendMessageW(hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        if (strWanted == szText)
        {
            return hItem;
        }
        HTREEITEM hNext = next(TVGN_CHILD, hItem);
        while (!hNext && hItem)
        {
            hNext = next(TVGN_NEXT, hItem);
            if (!hNext)
            {
                hItem = next(TVGN_PARENT, hItem);
            }
        }
        hItem = hNext;
    }
    return nullptr;
}

QTreeWidgetItem* FillAndSearchQtTree(QTreeWidget& widget)
{
    widget.setColumnCount(1);
    widget.setHeaderHidden(true);
    widget.setUniformRowHeights(true);
    for (int nFolder = 0; nFolder < kFolders; ++nFolder)
    {
        auto* pFolder = new QTreeWidgetItem;
        pFolder->setText(0, QString("Folder %1").arg(nFolder));
        widget.addTopLevelItem(pFolder);
        for (int nPage = 0; nPage < kPages; ++nPage)
        {
            auto* pPage = new QTreeWidgetItem;
            pPage->setText(0, QString("Page %1-%2").arg(nFolder).arg(nPage));
            pFolder->addChild(pPage);
        }
    }
    const QString strWanted = QString("Page %1-%2").arg(kFolders - 1).arg(kPages - 1);
    for (QTreeWidgetItemIterator it(&widget); *it; ++it)
    {
        if ((*it)->text(0) == strWanted)
        {
            return *it;
        }
    }
    return nullptr;
}
} // namespace

int main()
{
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        return 1;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    HWND hParent = MakeParent();
    const int nRuns = 3;

    HWND hList = nullptr;
    const double dList = bench::Best(
        nRuns,
        [&] {
            if (hList)
            {
                DestroyWindow(hList);
            }
            hList = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 620,
                                    460, hParent, nullptr, nullptr, nullptr);
        },
        [&] { FillListView(hList); });
    OrvelleTestProcessEvents();
    std::unique_ptr<QTreeWidget> pQtList;
    const double dQtList = bench::Best(
        nRuns,
        [&] {
            pQtList = std::make_unique<QTreeWidget>();
            pQtList->resize(620, 460);
            pQtList->show();
        },
        [&] { FillQtList(*pQtList); });
    pQtList.reset();

    HWND hTree = nullptr;
    HTREEITEM hFound = nullptr;
    const double dTree = bench::Best(
        nRuns,
        [&] {
            if (hTree)
            {
                DestroyWindow(hTree);
            }
            hTree = CreateWindowExW(WS_EX_CLIENTEDGE, WC_TREEVIEWW, u"",
                                    WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, 0, 0, 620,
                                    460, hParent, nullptr, nullptr, nullptr);
        },
        [&] { hFound = FillAndSearchTreeView(hTree); });
    std::unique_ptr<QTreeWidget> pQtTree;
    QTreeWidgetItem* pFound = nullptr;
    const double dQtTree = bench::Best(
        nRuns,
        [&] {
            pQtTree = std::make_unique<QTreeWidget>();
            pQtTree->resize(620, 460);
            pQtTree->show();
        },
        [&] { pFound = FillAndSearchQtTree(*pQtTree); });
    pQtTree.reset();
    DestroyWindow(hParent);
    if (!hFound || !pFound)
    {
        std::fprintf(stderr, "bench-common-controls: the last page was not found\n");
        return 1;
    }
    std::printf("list view, %d rows x %d cells filled and auto-sized: %.1f ms; QTreeWidget: %.1f ms; ratio %.2f "
                "(target <= 2)\n",
                kRows, kColumns, dList * 1e3, dQtList * 1e3, dList / dQtList);
    std::printf("tree view, %d folders x %d pages filled and searched in pre-order: %.1f ms; QTreeWidget: %.1f ms; "
                "ratio %.2f (target <= 2)\n",
                kFolders, kPages, dTree * 1e3, dQtTree * 1e3, dTree / dQtTree);
    return 0;
}
