// Creating and showing, then destroying, a dialog of 60 controls from its template, against building the same
// Qt widgets directly (a top-level widget with 60 labels of the same font, text and geometry) in the same
// run. The controls are labels ("Static") because that is the control the window layer has so far; the other
// standard controls take their place in the template as they come. Target: within 1.5 times.
#include "bench/BenchTiming.h"

#include "platform/user/TestDriver.h"
#include "platform/win/Windows.h"
#include "tools/rescomp/Bytes.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const int kControls = 60;
const int kColumns = 4;

struct Placement
{
    int x, y, cx, cy; // dialog units
};

Placement ControlPlacement(int i)
{
    return {7 + (i % kColumns) * 70, 7 + (i / kColumns) * 14, 64, 10};
}

std::u16string ControlText(int i)
{
    const std::string strText = "Label " + std::to_string(i + 1);
    return std::u16string(strText.begin(), strText.end());
}

void String(rescomp::CBytes& out, const std::u16string& strText)
{
    for (char16_t ch : strText)
    {
        out.Word(ch);
    }
    out.Word(0);
}

// The extended template: a visible popup with a caption in 8-point "MS Shell Dlg", the labels in a grid.
std::vector<unsigned char> MakeTemplate()
{
    rescomp::CBytes out;
    out.Word(1);
    out.Word(0xFFFF);
    out.Dword(0);
    out.Dword(0);
    out.Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME);
    out.Word(kControls);
    for (int n : {0, 0, 7 + kColumns * 70, 7 + (kControls / kColumns) * 14 + 7})
    {
        out.Word(static_cast<unsigned>(n));
    }
    out.Word(0);
    out.Word(0);
    String(out, u"Sixty labels");
    out.Word(8);
    out.Word(400);
    out.Byte(0);
    out.Byte(1);
    String(out, u"MS Shell Dlg");
    for (int i = 0; i < kControls; ++i)
    {
        out.Align4();
        out.Dword(0);
        out.Dword(0);
        out.Dword(WS_CHILD | WS_VISIBLE | SS_LEFT);
        const Placement placement = ControlPlacement(i);
        for (int n : {placement.x, placement.y, placement.cx, placement.cy})
        {
            out.Word(static_cast<unsigned>(n));
        }
        out.Dword(static_cast<unsigned>(1000 + i));
        out.Word(0xFFFF);
        out.Word(0x82);
        String(out, ControlText(i));
        out.Word(0);
    }
    return out.Take();
}

INT_PTR CALLBACK BenchDialogProc(HWND, UINT nMsg, WPARAM, LPARAM)
{
    return nMsg == WM_INITDIALOG;
}
} // namespace

int main()
{
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        std::fprintf(stderr, "bench-dialog-create: the windowing does not start\n");
        return 1;
    }
    const std::vector<unsigned char> dialogTemplate = MakeTemplate();
    const auto* pTemplate = reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data());
    const int nRuns = 30;

    // The same font and pixels as the dialog: the template font measured by the layer gives the base units.
    orvelle::user::DialogBaseUnits units;
    orvelle::user::BaseUnitsOfFont({u"MS Shell Dlg", 8, 400}, orvelle::user::DialogScreenDpi(), units);
    HFONT hFont =
        orvelle::user::CreateDialogFont({u"MS Shell Dlg", 8, 400}, orvelle::user::DialogScreenDpi());
    LOGFONTW lf{};
    GetObjectW(hFont, sizeof(lf), &lf);
    DeleteObject(hFont);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(static_cast<int>(-lf.lfHeight));

    // Each run's three phases, the best of the runs for each: building and showing, the first painting (the
    // events that follow), destroying.
    struct Phases
    {
        double dBuild = 1e30, dPaint = 1e30, dDestroy = 1e30;
        double Total() const { return dBuild + dPaint + dDestroy; }
    };
    auto measure = [&](Phases& phases, auto build, auto paint, auto destroy)
    {
        for (int i = 0; i < nRuns; ++i)
        {
            auto t0 = std::chrono::steady_clock::now();
            auto handle = build();
            const double dBuild = bench::Seconds(t0);
            t0 = std::chrono::steady_clock::now();
            paint();
            const double dPaint = bench::Seconds(t0);
            t0 = std::chrono::steady_clock::now();
            destroy(handle);
            const double dDestroy = bench::Seconds(t0);
            phases.dBuild = std::min(phases.dBuild, dBuild);
            phases.dPaint = std::min(phases.dPaint, dPaint);
            phases.dDestroy = std::min(phases.dDestroy, dDestroy);
        }
    };

    int nCreated = 0;
    Phases dialog;
    measure(
        dialog,
        [&]
        {
            HWND hDlg = CreateDialogIndirectParamW(nullptr, pTemplate, nullptr, BenchDialogProc, 0);
            if (!hDlg || !IsWindowVisible(hDlg))
            {
                std::fprintf(stderr, "bench-dialog-create: the dialog was not created\n");
                std::exit(1);
            }
            nCreated += GetDlgItem(hDlg, 1000 + kControls - 1) != nullptr;
            return hDlg;
        },
        [] { OrvelleTestProcessEvents(); },
        [](HWND hDlg)
        {
            DestroyWindow(hDlg);
            OrvelleTestProcessEvents();
        });

    Phases qt;
    measure(
        qt,
        [&]
        {
            auto* pTop = new QWidget(nullptr, Qt::Dialog);
            pTop->setWindowTitle(QStringLiteral("Sixty labels"));
            pTop->setFont(font);
            pTop->resize(MulDiv(7 + kColumns * 70, units.cx, 4),
                         MulDiv(7 + (kControls / kColumns) * 14 + 7, units.cy, 8));
            for (int i = 0; i < kControls; ++i)
            {
                const Placement placement = ControlPlacement(i);
                const std::u16string strText = ControlText(i);
                auto* pLabel = new QLabel(
                    QString::fromUtf16(strText.data(), static_cast<qsizetype>(strText.size())), pTop);
                pLabel->setFont(font);
                pLabel->setGeometry(MulDiv(placement.x, units.cx, 4), MulDiv(placement.y, units.cy, 8),
                                    MulDiv(placement.cx, units.cx, 4), MulDiv(placement.cy, units.cy, 8));
            }
            pTop->show();
            return pTop;
        },
        [] { QCoreApplication::processEvents(); },
        [](QWidget* pTop)
        {
            delete pTop;
            QCoreApplication::processEvents();
        });

    if (nCreated != nRuns)
    {
        std::fprintf(stderr, "bench-dialog-create: a dialog lacked its controls\n");
        return 1;
    }
    std::printf("dialog of %d labels from its template: build and show, first paint, destroy (best of %d)\n",
                kControls, nRuns);
    std::printf("CreateDialogIndirectParamW: %7.3f ms (%.3f + %.3f + %.3f)\n", dialog.Total() * 1e3,
                dialog.dBuild * 1e3, dialog.dPaint * 1e3, dialog.dDestroy * 1e3);
    std::printf("Qt widgets built directly:  %7.3f ms (%.3f + %.3f + %.3f)\n", qt.Total() * 1e3,
                qt.dBuild * 1e3, qt.dPaint * 1e3, qt.dDestroy * 1e3);
    std::printf("ratio %.2f (target at most 1.5); by phase %.2f, %.2f, %.2f\n", dialog.Total() / qt.Total(),
                dialog.dBuild / qt.dBuild, dialog.dPaint / qt.dPaint, dialog.dDestroy / qt.dDestroy);
    OrvelleShutdownWindowing();
    return 0;
}
