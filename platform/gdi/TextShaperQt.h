// Text measured and drawn with one shaping. Qt's font metrics and QPainter::drawText each shape their text
// anew, and the text functions measure a line (to break, align or fill behind it) before they draw it, so a
// label would be shaped two or three times at every paint. Internal.
#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

namespace orvelle::gdi
{
class CTextShaper
{
public:
    // pPainter is what the text will be drawn with, nullptr when it is only measured.
    CTextShaper(const QFont& font, const QFontMetrics& fm, const QPainter* pPainter);
    CTextShaper(const CTextShaper&) = delete;
    CTextShaper& operator=(const CTextShaper&) = delete;

    // As QFontMetrics::horizontalAdvance (0 for an empty text).
    int Advance(const QString& str);
    // The text's glyphs with the painter's pen, the start of their baseline at ptBaseline: the pixels of
    // QPainter::drawText with the shaper's font.
    void Draw(QPainter& painter, QPoint ptBaseline, const QString& str);

private:
    struct Shaped
    {
        QString str;
        std::unique_ptr<QTextLayout> pLayout;
        int nAdvance = 0;
    };

    Shaped* Find(const QString& str);
    Shaped& Shape(const QString& str);

    const QFont& m_font;
    const QFontMetrics& m_fm;
    bool m_bLayouts;
    std::vector<Shaped> m_recent; // newest last
};
} // namespace orvelle::gdi
