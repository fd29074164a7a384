// The font list: every installed typeface through EnumFontsW (one font per face, with its type, character
// set, logical font and metrics), against the same list straight from Qt's font database in the same run: the
// families with the checks that the kind and the character set need (private, scalable, bitmap-scalable,
// writing systems) and the regular style picked from each family's styles. Target: within 2x.
#include "bench/BenchTiming.h"

#include "platform/win/Windows.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
const int kLists = 200;
const int kRuns = 5;

struct Listed
{
    std::vector<LOGFONTW> faces;
    std::vector<DWORD> types;
};

int CALLBACK Keep(const LOGFONTW* plf, const TEXTMETRICW*, DWORD dwType, LPARAM lParam)
{
    auto* pListed = reinterpret_cast<Listed*>(lParam);
    pListed->faces.push_back(*plf);
    pListed->types.push_back(dwType);
    return 1;
}

size_t ListWithEnumFonts(HDC hDC)
{
    Listed listed;
    EnumFontsW(hDC, nullptr, Keep, reinterpret_cast<LPARAM>(&listed));
    bench::KeepMemory(listed.faces.data());
    return listed.faces.size();
}

struct QtFace
{
    QString strFamily;
    QString strStyle;
    bool bRaster;
    bool bSymbol;
    bool bLatin;
};

size_t ListWithQt()
{
    std::vector<QtFace> faces;
    for (const QString& strFamily : QFontDatabase::families())
    {
        if (QFontDatabase::isPrivateFamily(strFamily))
        {
            continue;
        }
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(strFamily);
        QString strRegular;
        int nBest = 1 << 30;
        for (const QString& strStyle : QFontDatabase::styles(strFamily))
        {
            const int nScore = (QFontDatabase::italic(strFamily, strStyle) ? 10000 : 0) +
                               std::abs(QFontDatabase::weight(strFamily, strStyle) - 400);
            if (nScore < nBest)
            {
                nBest = nScore;
                strRegular = strStyle;
            }
        }
        const bool bScalable = QFontDatabase::isScalable(strFamily, strRegular);
        const bool bBitmapScalable = QFontDatabase::isBitmapScalable(strFamily, strRegular);
        faces.push_back({strFamily, strRegular, !bScalable || bBitmapScalable,
                         systems.size() == 1 && systems.front() == QFontDatabase::Symbol,
                         systems.contains(QFontDatabase::Latin)});
    }
    bench::KeepMemory(faces.data());
    return faces.size();
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    HDC hDC = CreateCompatibleDC(nullptr);

    // The first list of a process reads every face's tables once; later lists find them known.
    size_t nFaces = 0;
    const double dFirstEnum = bench::Best(1, [&] { nFaces = ListWithEnumFonts(hDC); });
    size_t nQtFaces = 0;
    const double dFirstQt = bench::Best(1, [&] { nQtFaces = ListWithQt(); });
    const double dEnum = bench::Best(kRuns,
                                     [&]
                                     {
                                         for (int i = 0; i < kLists; ++i)
                                         {
                                             ListWithEnumFonts(hDC);
                                         }
                                     });
    const double dQt = bench::Best(kRuns,
                                   [&]
                                   {
                                       for (int i = 0; i < kLists; ++i)
                                       {
                                           ListWithQt();
                                       }
                                   });
    DeleteDC(hDC);

    std::printf("font list: %zu typefaces through EnumFontsW, %zu families in Qt's database\n", nFaces,
                nQtFaces);
    std::printf("first list: EnumFontsW %8.1f us, Qt %8.1f us, ratio %.2f\n", dFirstEnum * 1e6,
                dFirstQt * 1e6, dFirstEnum / dFirstQt);
    std::printf("later lists (%d per run, best of %d): EnumFontsW %8.1f us per list, Qt %8.1f us per list, "
                "ratio %.2f (target under 2)\n",
                kLists, kRuns, dEnum / kLists * 1e6, dQt / kLists * 1e6, dEnum / dQt);
    return 0;
}
