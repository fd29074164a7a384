// The colour picker's palette: opening it (the window made, laid out, its 140 tooltips registered and its
// first paint) and a full repaint (composed off screen, 140 cells, the More Colors button and the frame, put
// on the window in one copy), against painting the same 140 swatches, button and frame with QPainter
// directly on an image of the same size, in the same run. Target: the repaint within 2x.
#include "bench/BenchTiming.h"

#include "controls/ColorPicker.h"
#include "controls/ColorPopup.h"
#include "core/QuorvaneNamedColors.h"

#include "platform/user/TestDriver.h"
#include "platform/user/Windowing.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace
{
const int kOpens = 40;
const int kRepaints = 400;
const int kRuns = 5;

QColor ToQColor(COLORREF cr)
{
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

CColorPopup* OpenPalette(CColorPicker& picker)
{
    ::SendMessageW(picker.GetSafeHwnd(), BM_CLICK, 0, 0);
    auto* pPalette = dynamic_cast<CColorPopup*>(CWnd::FromHandlePermanent(::GetCapture()));
    if (pPalette)
    {
        ::UpdateWindow(pPalette->GetSafeHwnd());
    }
    return pPalette;
}

// The same picture as the palette's paint, with QPainter on an image.
void PaintWithQPainter(QPainter& painter, const CColorPopup& palette, const QSize& size, const QFont& font)
{
    const int m = palette.m_nMargin;
    const int nCell = palette.m_nCellSize;
    const QColor window = ToQColor(GetSysColor(COLOR_WINDOW));
    const QColor shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW));
    painter.fillRect(QRect(QPoint(0, 0), size), window);
    painter.setPen(shadow);
    for (int i = 0; i < kNamedColorCount; ++i)
    {
        const QRect cell(m + (i % kNamedColorColumns) * nCell, m + (i / kNamedColorColumns) * nCell, nCell,
                         nCell);
        painter.fillRect(cell, window);
        painter.setBrush(ToQColor(s_namedColors[i].crColor));
        painter.drawRect(cell.adjusted(m + 1, m + 1, -(m + 2), -(m + 2)));
    }
    const CRect& rc = palette.m_rcCustom;
    painter.fillRect(QRect(rc.left, rc.top + 2 * m, rc.Width(), rc.Height() - 2 * m), window);
    painter.fillRect(QRect(rc.left + 2 * m, rc.top, rc.Width() - 4 * m, 1), shadow);
    painter.fillRect(QRect(rc.left + 2 * m, rc.top + 1, rc.Width() - 4 * m, 1), Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(rc.left, rc.top + 2 * m, rc.Width(), rc.Height() - 2 * m),
                     Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("More Colors..."));
    painter.setPen(shadow);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
}
} // namespace

int main()
{
    if (!OrvelleInitWindowing(ORVELLE_WINDOWING_OFFSCREEN))
    {
        return 1;
    }
    CWnd frame;
    frame.CreateEx(0, nullptr, u"Colours", WS_POPUP | WS_VISIBLE, 100, 100, 300, 80, nullptr, nullptr);
    CColorPicker picker;
    picker.Create(u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 100, 30), &frame, 100);
    picker.SetColor(RGB(0x19, 0x19, 0x70));
    OrvelleTestProcessEvents();

    CColorPopup* pPalette = nullptr;
    auto closePalette = [&]
    {
        if (pPalette)
        {
            ::SendMessageW(pPalette->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
            pPalette = nullptr;
        }
        OrvelleTestProcessEvents();
    };
    // The first palette makes the window class and the fonts; the others find them.
    pPalette = OpenPalette(picker);
    closePalette();
    // Each open timed on its own; closing it again stays off the clock.
    double dOpen = 1e30;
    for (int nRun = 0; nRun < kRuns; ++nRun)
    {
        double dRun = 0;
        for (int i = 0; i < kOpens; ++i)
        {
            const auto t0 = std::chrono::steady_clock::now();
            pPalette = OpenPalette(picker);
            dRun += bench::Seconds(t0);
            closePalette();
        }
        dOpen = std::min(dOpen, dRun);
    }

    pPalette = OpenPalette(picker);
    if (!pPalette)
    {
        std::fprintf(stderr, "color-palette: the palette did not open\n");
        return 1;
    }
    const HWND hPalette = pPalette->GetSafeHwnd();
    const double dRepaint = bench::Best(kRuns,
                                        [&]
                                        {
                                            for (int i = 0; i < kRepaints; ++i)
                                            {
                                                ::InvalidateRect(hPalette, nullptr, TRUE);
                                                ::UpdateWindow(hPalette);
                                            }
                                        });

    CRect rcClient;
    ::GetClientRect(hPalette, &rcClient);
    const QSize size(rcClient.Width(), rcClient.Height());
    QImage image(size, QImage::Format_RGB32);
    LOGFONTW lf{};
    pPalette->m_font.GetLogFont(&lf);
    QFont font(QString::fromUtf16(lf.lfFaceName));
    font.setPixelSize(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
    const double dQtRepaint = bench::Best(kRuns,
                                          [&]
                                          {
                                              for (int i = 0; i < kRepaints; ++i)
                                              {
                                                  QPainter painter(&image);
                                                  PaintWithQPainter(painter, *pPalette, size, font);
                                              }
                                          });
    bench::KeepMemory(image.constBits());
    closePalette();

    const double dOpenUs = dOpen / kOpens * 1e6;
    const double dRepaintUs = dRepaint / kRepaints * 1e6;
    const double dQtUs = dQtRepaint / kRepaints * 1e6;
    std::printf("colour palette (%dx%d, 140 cells), best of %d runs\n", size.width(), size.height(), kRuns);
    std::printf("open (create, lay out, 140 tooltips, first paint): %8.1f us, %.1f times a QPainter paint\n",
                dOpenUs, dOpenUs / dQtUs);
    std::printf("full repaint: %8.1f us, QPainter %8.1f us, ratio %.2f (target under 2)\n", dRepaintUs, dQtUs,
                dRepaintUs / dQtUs);
    frame.DestroyWindow();
    OrvelleShutdownWindowing();
    return 0;
}
