// Properties on a calendar with 10,000 inline events, as a user runs it: from the call until the sheet's
// General page is shown and painted, then OK, which rebuilds the 10,000 records from the list; against a
// QTreeWidget filled with the same rows and seven columns, shown and painted, and its rows read back and
// joined the same way, in the same run. Target: within 2x. Qt sizes a column to the widest of at most 1,000
// rows by default, the list view (as on Windows) to the widest of all of them; the same Qt tree sized on
// every row is shown beside it.
#include "bench/BenchTiming.h"

#include "core/QuorvaneExtension.h"
#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"
#include "platform/win/AfxWin.h"

#include <QApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTreeWidget>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kEvents = 10000;
constexpr int kRuns = 5;

CString Record(int n)
{
    CString str;
    str.Format(
        u"Event %d|2024-%02d-%02d|10:00|2024-%02d-%02d|11:30|#3788d8|https://example.com/events/%d.html", n,
        n % 12 + 1, n % 28 + 1, n % 12 + 1, n % 28 + 1, n);
    return str;
}

// The sheet's steps: the page painted, then OK as a click.
void PaintThenOk(HWND hSheet, void*)
{
    OrvelleTestProcessEvents();
    OrvelleTestClickCenter(::GetDlgItem(hSheet, IDOK));
}
} // namespace

int main()
{
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        std::fprintf(stderr, "dialog-properties: the window layer does not start\n");
        return 1;
    }
    CWinApp app(u"bench-properties");
    CWnd host;
    host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 900, 700, nullptr, nullptr);

    CStringArray arrEvents;
    for (int n = 0; n < kEvents; ++n)
        arrEvents.Add(Record(n));

    bool bKept = true;
    CQuorvaneExtension calendar;
    const double dSheet = bench::Best(
        kRuns, [&] { calendar.m_arrEvents.Copy(arrEvents); },
        [&]
        {
            OrvelleTestWhenModal(PaintThenOk, nullptr);
            calendar.Properties(host.m_hWnd);
        });
    bKept = calendar.m_arrEvents.GetSize() == kEvents &&
            calendar.m_arrEvents[kEvents - 1] == arrEvents[kEvents - 1];

    // The same rows in Qt's widget, and read back as the records.
    std::vector<QStringList> rows;
    for (int n = 0; n < kEvents; ++n)
        rows.push_back(QString::fromUtf16(arrEvents[n].GetString()).split(u'|'));
    QStringList records;
    // nPrecision: how many rows Qt measures to size a column (its default 1000, or -1 for all of them, as
    // the list view sizes its columns).
    auto FillQt = [&](int nPrecision)
    {
        QTreeWidget tree;
        tree.resize(620, 200);
        tree.setRootIsDecorated(false);
        tree.header()->setResizeContentsPrecision(nPrecision);
        tree.setHeaderLabels({"Name", "Date", "Start Time", "End Date", "End Time", "Color", "URL"});
        QList<QTreeWidgetItem*> items;
        items.reserve(kEvents);
        for (const QStringList& row : rows)
            items.append(new QTreeWidgetItem(row));
        tree.addTopLevelItems(items);
        for (int c = 0; c < 7; ++c)
            tree.resizeColumnToContents(c);
        tree.show();
        QApplication::processEvents();
        records.clear();
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* pItem = tree.topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells.append(pItem->text(c));
            records.append(cells.join(u'|'));
        }
    };
    const double dQt = bench::Best(kRuns, [&] { FillQt(1000); });
    const double dQtAllRows = bench::Best(kRuns, [&] { FillQt(-1); });

    std::printf(
        "Properties with %d inline events: the General page shown and painted, then OK (best of %d)\n",
        kEvents, kRuns);
    std::printf("  Properties: sheet, page, list, OK            %8.2f ms  (%s)\n", dSheet * 1e3,
                bKept ? "records rebuilt" : "RECORDS NOT REBUILT");
    std::printf("  QTreeWidget: fill, size, show, read back     %8.2f ms  (%lld rows)\n", dQt * 1e3,
                static_cast<long long>(records.size()));
    std::printf("  ratio                                        %8.2f  (target: within 2)\n", dSheet / dQt);
    std::printf("  QTreeWidget, columns sized on every row      %8.2f ms  (ratio %.2f)\n", dQtAllRows * 1e3,
                dSheet / dQtAllRows);
    host.DestroyWindow();
    OrvelleShutdownWindowing();
    return 0;
}
