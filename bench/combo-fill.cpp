// A sorted combo box filled with 10,000 strings through CB_ADDSTRING, against inserting the same strings one
// at a time at their sorted place (a binary search with the same collation, then QComboBox::insertItem) into a
// QComboBox directly, in the same run.
#include "bench/BenchTiming.h"

#include "platform/user/ControlKitQt.h"
#include "platform/user/ListModelQt.h"
#include "platform/win/Windows.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QLocale>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

using bench::Best;

namespace
{
// Names of the kind a font list holds: words of mixed case, some with digits and accented letters.
std::vector<std::u16string> MakeNames(int nCount)
{
    static const char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\u00E9\u00C5\u00F6 0123456789";
    std::mt19937 random(20240521);
    std::uniform_int_distribution<size_t> letter(0, std::size(kLetters) - 2);
    std::uniform_int_distribution<int> length(4, 24);
    std::vector<std::u16string> names;
    for (int i = 0; i < nCount; ++i)
    {
        std::u16string name;
        for (int n = length(random); n > 0; --n)
        {
            name.push_back(kLetters[letter(random)]);
        }
        names.push_back(name);
    }
    return names;
}

LRESULT CALLBACK ParentProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hWnd, nMsg, wParam, lParam);
}
} // namespace

int main()
{
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        std::fprintf(stderr, "combo-fill: the window layer does not start\n");
        return 1;
    }
    const int nCount = 10000;
    const int nRuns = 5;
    std::vector<std::u16string> names = MakeNames(nCount);
    std::vector<QString> qnames;
    for (const std::u16string& name : names)
    {
        qnames.push_back(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())));
    }

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = u"OrvelleBenchParent";
    RegisterClassExW(&wc);
    HWND hParent = CreateWindowExW(0, u"OrvelleBenchParent", u"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                   nullptr, nullptr);
    HWND hCombo = nullptr;
    bool bOrdered = true;
    double dAdd = Best(
        nRuns,
        [&] {
            if (hCombo)
            {
                DestroyWindow(hCombo);
            }
            hCombo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS | WS_VSCROLL,
                                     10, 10, 200, 150, hParent, nullptr, nullptr, nullptr);
        },
        [&] {
            for (const std::u16string& name : names)
            {
                SendMessageW(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            }
        });
    std::vector<WCHAR> szPrevious(64, 0);
    std::vector<WCHAR> szItem(64, 0);
    for (int i = 0; i < nCount; ++i)
    {
        SendMessageW(hCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(szItem.data()));
        if (i > 0 && orvelle::user::CompareListText(QString::fromUtf16(szPrevious.data()), QString::fromUtf16(szItem.data())) > 0)
        {
            bOrdered = false;
        }
        std::swap(szPrevious, szItem);
    }

    // The same strings into a QComboBox, each at the place a binary search with the same collation finds.
    QCollator collator(QLocale::system().language() == QLocale::C ? QLocale(QLocale::English) : QLocale::system());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QWidget host;
    QComboBox* pCombo = nullptr;
    double dDirect = Best(
        nRuns,
        [&] {
            delete pCombo;
            pCombo = new QComboBox(&host);
        },
        [&] {
            for (const QString& name : qnames)
            {
                int nLow = 0;
                int nHigh = pCombo->count();
                while (nLow < nHigh)
                {
                    int nMiddle = (nLow + nHigh) / 2;
                    if (collator.compare(pCombo->itemText(nMiddle), name) < 0)
                    {
                        nLow = nMiddle + 1;
                    }
                    else
                    {
                        nHigh = nMiddle;
                    }
                }
                pCombo->insertItem(nLow, name);
            }
        });

    std::printf("sorted combo box, %d strings (best of %d runs)\n", nCount, nRuns);
    std::printf("  CB_ADDSTRING into a CBS_SORT combo box    %8.2f ms  (%s)\n", dAdd * 1e3,
                bOrdered ? "in order" : "OUT OF ORDER");
    std::printf("  QComboBox, binary search + insertItem      %8.2f ms\n", dDirect * 1e3);
    std::printf("  ratio CB_ADDSTRING / QComboBox             %8.2f  (target: within 2)\n", dAdd / dDirect);
    DestroyWindow(hParent);
    delete pCombo;
    OrvelleShutdownWindowing();
    return bOrdered ? 0 : 1;
}
