#include "platform/gdi/TextShaperQt.h"

#include <QTextOption>

namespace orvelle::gdi
{
namespace
{
// A line breaks its text where the last few measured ones end, so only those are kept.
constexpr size_t kKept = 4;
// Wider than any text; the layout's lines are never wrapped and start at the left anyway.
constexpr qreal kLineWidth = 1 << 22;

// Whether a QTextLayout draws exactly what QPainter::drawText draws for this text: both shape alike, but
// they order right-to-left runs and treat control characters, separators, soft hyphens and objects each in
// their own way.
bool LaysOutAsDrawn(const QString& str)
{
    for (QChar ch : str)
    {
        const char16_t c = ch.unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || ch.isSurrogate() ||
            c == QChar::ObjectReplacementCharacter || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
        {
            return false;
        }
        switch (ch.direction())
        {
            case QChar::DirL:
            case QChar::DirEN:
            case QChar::DirES:
            case QChar::DirET:
            case QChar::DirCS:
            case QChar::DirWS:
            case QChar::DirON:
            case QChar::DirNSM: break;
            default: return false;
        }
    }
    return true;
}
} // namespace

CTextShaper::CTextShaper(const QFont& font, const QFontMetrics& fm, const QPainter* pPainter)
    : m_font(font), m_fm(fm),
      // drawText puts underlines and strike-outs under each run of one font, the layout along the whole line.
      m_bLayouts(pPainter && pPainter->layoutDirection() == Qt::LeftToRight && !font.underline() &&
                 !font.strikeOut())
{
}

CTextShaper::Shaped* CTextShaper::Find(const QString& str)
{
    for (auto it = m_recent.rbegin(); it != m_recent.rend(); ++it)
    {
        if (it->str == str)
        {
            return &*it;
        }
    }
    return nullptr;
}

CTextShaper::Shaped& CTextShaper::Shape(const QString& str)
{
    if (Shaped* pShaped = Find(str))
    {
        return *pShaped;
    }
    if (m_recent.size() == kKept)
    {
        m_recent.erase(m_recent.begin());
    }
    Shaped& shaped = m_recent.emplace_back();
    shaped.str = str;
    if (!m_bLayouts || !LaysOutAsDrawn(str))
    {
        shaped.nAdvance = m_fm.horizontalAdvance(str);
        return shaped;
    }
    shaped.pLayout = std::make_unique<QTextLayout>(str, m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    shaped.pLayout->setTextOption(option);
    // Without the cache the layout forgets its glyphs at endLayout and shapes again to draw.
    shaped.pLayout->setCacheEnabled(true);
    shaped.pLayout->beginLayout();
    QTextLine line = shaped.pLayout->createLine();
    line.setLineWidth(kLineWidth);
    shaped.pLayout->endLayout();
    shaped.nAdvance = qRound(line.horizontalAdvance());
    return shaped;
}

int CTextShaper::Advance(const QString& str)
{
    return str.isEmpty() ? 0 : Shape(str).nAdvance;
}

void CTextShaper::Draw(QPainter& painter, QPoint ptBaseline, const QString& str)
{
    if (str.isEmpty())
    {
        return;
    }
    Shaped& shaped = Shape(str);
    if (!shaped.pLayout)
    {
        painter.setFont(m_font);
        painter.drawText(ptBaseline, str);
        return;
    }
    // The line's top goes where its ascent puts the baseline; both are in whole 64ths of a pixel, so the
    // baseline lands exactly.
    const QTextLine line = shaped.pLayout->lineAt(0);
    line.draw(&painter, QPointF(ptBaseline.x(), ptBaseline.y() - line.ascent()));
}
} // namespace orvelle::gdi
