// The design-view placeholder: Draw of the calendar object on a memory device context (frame, a copy of the
// GUI font, centred text with its ellipsis rule), against drawing the same frame and text with QPainter
// directly on an image of the same size in the same run. Target: within 2x.
#include "bench/BenchTiming.h"

#include "core/QuorvaneExtension.h"

#include "platform/gdi/DeviceContextQt.h"
#include "platform/win/Windows.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace
{
const int kCalls = 20000;
const int kRuns = 5;

struct Measured
{
    double dDraw;
    double dQt;
};

Measured Measure(int nWidth, int nHeight)
{
    CQuorvaneExtension object;
    const RECT rc{0, 0, nWidth, nHeight};

    HDC hDC = CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = CreateCompatibleBitmap(hDC, nWidth, nHeight);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    object.Draw(hDC, &rc); // the font is realized once, as in a host that paints again and again
    const double dDraw = bench::Best(kRuns,
                                     [&]
                                     {
                                         for (int i = 0; i < kCalls; ++i)
                                         {
                                             object.Draw(hDC, &rc);
                                         }
                                     });
    SelectObject(hDC, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hDC);

    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QColor border(GetRValue(object.m_crBorder), GetGValue(object.m_crBorder),
                        GetBValue(object.m_crBorder));
    const QColor text(GetRValue(object.m_crText), GetGValue(object.m_crText), GetBValue(object.m_crText));
    const QString strName = QStringLiteral("Orvelle-Calendar");
    const QRect rect(0, 0, nWidth, nHeight);
    // The GUI font as the layer draws it: the dialog face's stand-in, condensed.
    const int nStretch =
        orvelle::gdi::FontOfHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))).stretch();
    const double dQt =
        bench::Best(kRuns,
                    [&]
                    {
                        for (int i = 0; i < kCalls; ++i)
                        {
                            painter.fillRect(QRect(0, 0, nWidth - 1, 1), border);
                            painter.fillRect(QRect(0, 0, 1, nHeight - 1), border);
                            painter.fillRect(QRect(nWidth - 1, 0, 1, nHeight), border);
                            painter.fillRect(QRect(0, nHeight - 1, nWidth, 1), border);
                            QFont font(QStringLiteral("Liberation Sans"));
                            font.setPixelSize(11);
                            font.setStretch(nStretch);
                            painter.setFont(font);
                            painter.setPen(text);
                            const QString strShown =
                                QFontMetrics(font).elidedText(strName, Qt::ElideRight, nWidth);
                            painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, strShown);
                        }
                    });
    bench::KeepMemory(image.constBits());
    return {dDraw, dQt};
}
} // namespace

int main()
{
    std::printf("placeholder: %d calls per run, best of %d runs\n", kCalls, kRuns);
    for (const auto& [nWidth, nHeight] : {std::pair{200, 60}, std::pair{60, 40}})
    {
        const Measured m = Measure(nWidth, nHeight);
        const double dDrawCall = m.dDraw / kCalls * 1e6;
        const double dQtCall = m.dQt / kCalls * 1e6;
        std::printf(
            "%dx%d%s: Draw %7.2f us per call, QPainter %7.2f us per call, ratio %.2f (target under 2)\n",
            nWidth, nHeight, nWidth < 100 ? " (ellipsis)" : "", dDrawCall, dQtCall, dDrawCall / dQtCall);
    }
    return 0;
}
