// The font-name combo box filled from the installed fonts: the window created and attached (which lists the
// TrueType faces of the font list into the sorted list, each with its description), then destroyed (which
// frees them); against Qt in the same run: QFontDatabase::families() alone (a list Qt keeps), a QComboBox
// created, filled with the families chosen the same way (scalable, not symbol, no "@") in the list's order
// and destroyed (the same work done with Qt directly; target: within 2x), and Qt's own QFontComboBox.
// Also what drawing an owner-drawn item costs (each name in its own typeface at 9 points, a font made per
// item as the list draws it), against drawing the name in the dialog's font.
#include "bench/BenchTiming.h"

#include "controls/FontComboBox.h"
#include "platform/user/Windowing.h"

#include <QCollator>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLocale>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
constexpr int kRuns = 7;
constexpr int kDrawnItems = 30;

LRESULT CALLBACK ParentProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}

HWND MakeCombo(HWND hParent, DWORD dwExtra)
{
    return CreateWindowExW(0, u"ComboBox", u"",
                           WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | dwExtra, 10, 10,
                           200, 200, hParent, reinterpret_cast<HMENU>(5043), nullptr, nullptr);
}

// The families as the box would list them, straight from Qt's database, into the combo box.
int QtChosenAndSorted(const QCollator& collator, QComboBox* pCombo)
{
    QStringList kept;
    for (const QString& strFamily : QFontDatabase::families())
    {
        if (strFamily.startsWith(QLatin1Char('@')) || QFontDatabase::isPrivateFamily(strFamily))
        {
            continue;
        }
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(strFamily);
        if (systems.size() == 1 && systems.front() == QFontDatabase::Symbol)
        {
            continue;
        }
        if (!QFontDatabase::isSmoothlyScalable(strFamily))
        {
            continue;
        }
        kept.append(strFamily);
    }
    std::sort(kept.begin(), kept.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    pCombo->addItems(kept);
    return pCombo->count();
}

// Draws items 1 to n of the list into a bitmap of one item, each as the owner-drawn list draws it.
void DrawItems(CFontComboBox& combo, CDC& dc, int nItems, bool bOwnFace)
{
    CFont* pDialogFont = combo.GetFont();
    for (int i = 1; i <= nItems && i < combo.GetCount(); ++i)
    {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = combo.m_hWnd;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = {0, 0, 200, CFontComboBox::ItemHeightAt(96)};
        if (bOwnFace)
        {
            dis.itemData = combo.GetItemData(i);
            combo.DrawItem(&dis);
        }
        else
        {
            // The same item in the dialog's font: the background, and the name.
            CString strName;
            combo.GetLBText(i, strName);
            CRect rect(dis.rcItem);
            dc.FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
            CFont* pOld = pDialogFont ? dc.SelectObject(pDialogFont) : nullptr;
            dc.DrawText(strName, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
            if (pOld)
            {
                dc.SelectObject(pOld);
            }
        }
    }
}
} // namespace

int main()
{
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        std::fprintf(stderr, "combo-font-name: the window layer does not start\n");
        return 1;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = u"OrvelleBenchFontParent";
    RegisterClassExW(&wc);
    HWND hParent = CreateWindowExW(0, u"OrvelleBenchFontParent", u"", WS_POPUP, 0, 0, 300, 300, nullptr,
                                   nullptr, nullptr, nullptr);

    // The first fill of a process reads every face once; later ones find the font list known.
    int nListed = 0;
    auto fill = [&]
    {
        CFontComboBox combo;
        combo.SubclassWindow(MakeCombo(hParent, 0));
        nListed = combo.GetCount();
        combo.DestroyWindow();
    };
    const double dFirstFill = bench::Best(1, fill);
    const double dFill = bench::Best(kRuns, fill);
    // The parts: the window alone, and the filling alone (attaching to a window made beforehand).
    const double dWindow = bench::Best(kRuns, [&] { DestroyWindow(MakeCombo(hParent, 0)); });
    HWND hCombo = nullptr;
    CFontComboBox* pCombo = nullptr;
    const double dAttach = bench::Best(
        kRuns,
        [&]
        {
            if (pCombo)
            {
                pCombo->DestroyWindow();
                delete pCombo;
            }
            pCombo = new CFontComboBox;
            hCombo = MakeCombo(hParent, 0);
        },
        [&] { pCombo->SubclassWindow(hCombo); });
    pCombo->DestroyWindow();
    delete pCombo;

    int nFamilies = 0;
    const double dFamilies =
        bench::Best(kRuns, [&] { nFamilies = static_cast<int>(QFontDatabase::families().size()); });
    QCollator collator(QLocale::system().language() == QLocale::C ? QLocale(QLocale::English)
                                                                  : QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QWidget host;
    int nQtKept = 0;
    const double dQtChosen = bench::Best(kRuns,
                                         [&]
                                         {
                                             QComboBox combo(&host);
                                             nQtKept = QtChosenAndSorted(collator, &combo);
                                         });
    QComboBox* pQtCombo = nullptr;
    const double dQtFillOnly = bench::Best(
        kRuns,
        [&]
        {
            delete pQtCombo;
            pQtCombo = new QComboBox(&host);
        },
        [&] { QtChosenAndSorted(collator, pQtCombo); });
    delete pQtCombo;
    const double dQtFontBox = bench::Best(kRuns, [&] { delete new QFontComboBox(&host); });

    // Owner drawing: the first items of the list drawn into an item-sized bitmap.
    CFontComboBox drawn;
    drawn.SubclassWindow(MakeCombo(hParent, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(200, 20, 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    const int nDrawn = std::min(kDrawnItems, drawn.GetCount() - 1);
    const double dFirstOwn = bench::Best(1, [&] { DrawItems(drawn, dc, nDrawn, true); });
    const double dOwn = bench::Best(kRuns, [&] { DrawItems(drawn, dc, nDrawn, true); });
    const double dPlain = bench::Best(kRuns, [&] { DrawItems(drawn, dc, nDrawn, false); });
    dc.SelectObject(pOld);
    drawn.DestroyWindow();
    DestroyWindow(hParent);

    std::printf(
        "font-name combo box: %d families listed; Qt's database %d families, %d kept the same way (best of "
        "%d)\n",
        nListed, nFamilies, nQtKept, kRuns);
    std::printf("  window made, filled and destroyed, first in the process  %8.1f us\n", dFirstFill * 1e6);
    std::printf("  window made, filled and destroyed                        %8.1f us\n", dFill * 1e6);
    std::printf("    of which the window made and destroyed                 %8.1f us\n", dWindow * 1e6);
    std::printf("    of which the filling                                   %8.1f us\n", dAttach * 1e6);
    std::printf(
        "  QFontDatabase::families()                                %8.1f us   ratio %7.2f (filling)\n",
        dFamilies * 1e6, dAttach / dFamilies);
    std::printf("  QComboBox made, filled the same way and destroyed        %8.1f us   ratio %7.2f "
                "(target: within 2)\n",
                dQtChosen * 1e6, dFill / dQtChosen);
    std::printf(
        "    of which the filling                                   %8.1f us   ratio %7.2f (filling)\n",
        dQtFillOnly * 1e6, dAttach / dQtFillOnly);
    std::printf("  QFontComboBox made and destroyed                         %8.1f us   ratio %7.2f\n",
                dQtFontBox * 1e6, dFill / dQtFontBox);
    std::printf("owner drawing, %d visible items\n", nDrawn);
    std::printf("  in its own typeface, first time       %8.1f us per item\n", dFirstOwn / nDrawn * 1e6);
    std::printf("  in its own typeface                   %8.1f us per item\n", dOwn / nDrawn * 1e6);
    std::printf("  in the dialog's font                  %8.1f us per item   ratio %6.2f\n",
                dPlain / nDrawn * 1e6, dOwn / dPlain);
    OrvelleShutdownWindowing();
    return 0;
}
