// Text: output at a point, formatted text in a rectangle, extents, metrics and the face name.
#include "platform/gdi/DrawingQt.h"
#include "platform/gdi/FontsQt.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/TextShaperQt.h"

#include <QFontMetrics>

#include <vector>

using namespace orvelle::gdi;

namespace
{
// Copies nLength UTF-16 units into a string of its own, so the source needs no terminator when the
// count is given and may change afterwards.
QString ToQString(LPCWSTR psz, int nLength)
{
    return QString::fromUtf16(psz, nLength);
}

// Measures anew at each call and remembers nothing. Prefixes and trial strings go through here
// rather than through CTextShaper::Advance, where they would push the real lines out of the few
// entries it keeps.
int Advance(const QFontMetrics& fm, const QString& str)
{
    return str.isEmpty() ? 0 : fm.horizontalAdvance(str);
}

// One line of text at the top-left corner of its cell: the background in OPAQUE mode, the glyphs on the
// font's baseline in the text colour, and an underline under one character (a mnemonic), if any.
void DrawLine(DeviceContext& dc, QPainter& painter, const RealizedFont& font, const QFontMetrics& fm,
              CTextShaper& shaper, int x, int y, const QString& str, int nWidth, int nUnderline, bool bOpaque)
{
    // The background goes down before the glyphs, or it would cover them. It spans nWidth by
    // tmHeight without the external leading, so lines spaced with DT_EXTERNALLEADING leave that
    // gap unpainted.
    if (bOpaque)
    {
        painter.fillRect(QRect(x, y, nWidth, font.tm.tmHeight), dc.Color(dc.State().crBk));
    }
    if (str.isEmpty())
    {
        return;
    }
    const QColor text = dc.Color(dc.State().crText);
    painter.setPen(text);
    // The shaper takes the start of the baseline, not the top of the cell, hence the ascent. With
    // y = 10 and tmAscent = 13 the baseline is at 23.
    shaper.Draw(painter, QPoint(x, y + font.tm.tmAscent), str);
    if (nUnderline >= 0 && nUnderline < str.size())
    {
        // Both ends are advances of the text from its start, before and after the underlined
        // character, so kerning in front of it is counted. If "E" is 8 wide and "Ex" is 15, the
        // underline under "x" runs from x + 8 to x + 15.
        const int nFrom = x + Advance(fm, str.left(nUnderline));
        const int nTo = x + Advance(fm, str.left(nUnderline + 1));
        const int nBaseline = y + font.tm.tmAscent;
        // The two minimums keep the underline at least one pixel below the baseline and one pixel
        // thick, even where a small font reports 0 for either.
        painter.fillRect(QRect(nFrom, nBaseline + std::max(1, fm.underlinePos()), nTo - nFrom,
                               std::max(1, fm.lineWidth())),
                         text);
    }
}

// One line as it will be drawn, with the prefix marks already removed unless DT_NOPREFIX kept
// them. nUnderline is an index into str, -1 for none, and nWidth is the advance of str, so a
// change to str means both have to be brought up to date, as AddEllipsis does.
struct TextLine
{
    QString str;
    int nUnderline = -1; // the character a mnemonic underlines
    int nWidth = 0;
};

// A line's cell, widened where its first or last glyph reaches past the advance (the arm of a condensed "r",
// an italic "f").
QRect InkCell(const QFontMetrics& fm, const TextLine& line, QPoint origin, int nHeight)
{
    int nLeft = 0;
    int nRight = 0;
    if (!line.str.isEmpty())
    {
        // A negative bearing means that the glyph reaches outside its advance; a positive one is
        // space inside the cell and counts as 0. A right bearing of -2 widens the cell by 2 pixels
        // on the right.
        nLeft = std::max(0, -fm.leftBearing(line.str.front()));
        nRight = std::max(0, -fm.rightBearing(line.str.back()));
    }
    return QRect(origin.x() - nLeft, origin.y(), std::max(1, line.nWidth) + nLeft + nRight, nHeight);
}

// Takes the mnemonic prefixes out of a line: "&&" is one ampersand, "&x" underlines x (the last such
// character, as Windows does).
TextLine StripPrefixes(const QString& str)
{
    TextLine line;
    if (!str.contains(QLatin1Char('&')))
    {
        line.str = str;
        return line;
    }
    for (qsizetype i = 0; i < str.size(); ++i)
    {
        if (str[i] == QLatin1Char('&') && i + 1 < str.size())
        {
            ++i;
            if (str[i] != QLatin1Char('&'))
            {
                // The index is that of the character about to be appended, counted in the stripped
                // text. For "a&bc" the output holds only "a" at this point, so the underline is 1,
                // which is "b" in "abc". A later mark overwrites the value.
                line.nUnderline = static_cast<int>(line.str.size());
            }
        }
        else if (str[i] == QLatin1Char('&'))
        {
            continue; // a prefix at the very end stands for nothing
        }
        line.str += str[i];
    }
    return line;
}

// Replaces each tab with spaces, measured in pixels because the font may be proportional. A tab
// width of 0 or less returns the text unchanged, which also keeps the division below from dividing
// by zero.
QString ExpandTabs(const QString& str, const QFontMetrics& fm, int nTabWidth)
{
    if (!str.contains(QLatin1Char('\t')) || nTabWidth <= 0)
    {
        return str;
    }
    QString out;
    for (QChar ch : str)
    {
        if (ch == QLatin1Char('\t'))
        {
            // Spaces up to the next tab stop.
            const int nAt = Advance(fm, out);
            // The stop is strictly to the right of the current position. With a tab width of 56, a
            // text 60 wide goes to (60 / 56 + 1) * 56 = 112, and one that is exactly 56 wide also
            // goes to 112.
            const int nStop = (nAt / nTabWidth + 1) * nTabWidth;
            do
            {
                // A space is added before the width is tested, so a tab gives at least one. The
                // last space may pass the stop by part of its own width, as only whole spaces are
                // added.
                out += QLatin1Char(' ');
            } while (Advance(fm, out) < nStop);
        }
        else
        {
            out += ch;
        }
    }
    return out;
}

// Greedy breaks at spaces; a word wider than the line keeps a line of its own.
void BreakWords(const QString& str, CTextShaper& shaper, int nMaxWidth, std::vector<QString>& lines)
{
    // Holds the line being built, including the spaces after its last word. With 10 pixels a
    // character and a limit of 50, "aa bb cc" grows to "aa bb" (50, still fits), then "aa bb cc"
    // (80) breaks, giving "aa bb" and "cc".
    QString current;
    qsizetype i = 0;
    while (i < str.size())
    {
        qsizetype j = i;
        while (j < str.size() && str[j] != QLatin1Char(' '))
        {
            ++j;
        }
        const QString word = str.mid(i, j - i);
        qsizetype k = j;
        while (k < str.size() && str[k] == QLatin1Char(' '))
        {
            ++k;
        }
        const QString spaces = str.mid(j, k - j);
        const QString candidate = current + word;
        // Only the text up to the end of the new word is measured; the spaces after it can't cause
        // a break. The test for an empty line lets a first word of any width through, so a word
        // that is too wide never leaves an empty line in front of it.
        if (!current.isEmpty() && shaper.Advance(candidate) > nMaxWidth)
        {
            lines.push_back(current);
            // Spaces at the end of a broken line take no room.
            while (!lines.back().isEmpty() && lines.back().back() == QLatin1Char(' '))
            {
                lines.back().chop(1);
            }
            current = word + spaces;
        }
        else
        {
            current = candidate + spaces;
        }
        i = k;
    }
    while (!current.isEmpty() && current.back() == QLatin1Char(' '))
    {
        current.chop(1);
    }
    // The last line is added even when it is empty, so the caller gets at least one line for an
    // empty paragraph and blank lines keep their height.
    lines.push_back(current);
}

// Cuts a line that is too wide and ends it with "...", keeping the underline when its character stays.
void AddEllipsis(TextLine& line, const QFontMetrics& fm, CTextShaper& shaper, int nMaxWidth)
{
    if (line.nWidth <= nMaxWidth)
    {
        return;
    }
    static const QString kDots = QStringLiteral("...");
    // The longest start that fits with the dots. The characters' own advances give a first guess cheaply;
    // the measured widths of the whole text then settle it.
    const auto fits = [&](qsizetype n) { return Advance(fm, line.str.left(n) + kDots) <= nMaxWidth; };
    const int nDots = Advance(fm, kDots);
    qsizetype nKeep = 0;
    // Starts from the width of the dots and adds one character at a time. With dots of 9,
    // characters of 7 and a limit of 40, four characters reach 37 and a fifth would reach 44, so
    // the guess is 4.
    for (int nAt = nDots; nKeep < line.str.size(); ++nKeep)
    {
        nAt += fm.horizontalAdvance(line.str[nKeep]);
        if (nAt > nMaxWidth)
        {
            break;
        }
    }
    // Kerning and shaping can make the sum of single advances too small or too large, so the guess
    // is corrected in both directions. It stops at 0 characters: a line narrower than the dots
    // still gets all three of them.
    while (nKeep > 0 && !fits(nKeep))
    {
        --nKeep;
    }
    while (nKeep < line.str.size() && fits(nKeep + 1))
    {
        ++nKeep;
    }
    line.str = line.str.left(nKeep) + kDots;
    // Index nKeep is now the first dot, so an underline there or beyond has lost its character.
    if (line.nUnderline >= nKeep)
    {
        line.nUnderline = -1;
    }
    // The width has to match the shortened text, since alignment and the opaque background use it.
    // Measuring through the shaper also leaves the new text shaped for DrawLine.
    line.nWidth = shaper.Advance(line.str);
}
} // namespace

// A negative count is passed on as 0, because converted to UINT it would become a huge length.
// Such a call draws nothing and still succeeds on a valid context.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c)
{
    return ExtTextOutW(hdc, x, y, 0, nullptr, lpString, c < 0 ? 0 : static_cast<UINT>(c), nullptr);
}

// Fills the optional rectangle, measures the text, turns the reference point into the top-left
// corner of the text by the alignment flags, moves the current position if asked, and then draws
// under an optional clip. The width must be known before any of the placement can be done.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                 const int* lpDx)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || (c > 0 && !lpString))
    {
        return FALSE;
    }
    QPainter* pPainter = pDc->Painter();
    // Without a painter there is nothing to draw on, and the call reports success. The current
    // position does not move in that case.
    if (!pPainter)
    {
        return TRUE;
    }
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if ((options & ETO_OPAQUE) && lprect)
    {
        FillLogicalRect(*pPainter, lprect->left, lprect->top, lprect->right, lprect->bottom,
                        pDc->Color(pDc->State().crBk));
    }
    // This test stands after the fill, so a call with ETO_OPAQUE and no characters works as a
    // plain rectangle fill in the background colour.
    if (c == 0)
    {
        return TRUE;
    }
    const RealizedFont& font = pDc->Font();
    const QFontMetrics fm(font.font);
    const QString str = ToQString(lpString, static_cast<int>(c));
    // Characters placed one by one are drawn one by one, the text as a whole with one shaping.
    CTextShaper shaper(font.font, fm, lpDx ? nullptr : pPainter);
    int nWidth = 0;
    if (lpDx)
    {
        // With lpDx the width is the sum of the caller's steps, whatever the glyphs measure. The
        // array must hold c entries.
        for (UINT i = 0; i < c; ++i)
        {
            nWidth += lpDx[i];
        }
    }
    else
    {
        nWidth = shaper.Advance(str);
    }

    const UINT nAlign = pDc->State().nTextAlign;
    // With TA_UPDATECP the x and y arguments are ignored and the text starts from the context's
    // current position.
    if (nAlign & TA_UPDATECP)
    {
        x = pDc->State().ptCurrent.x;
        y = pDc->State().ptCurrent.y;
    }
    int nLeft = x;
    // The horizontal flags share bits: TA_CENTER (6) contains the bit of TA_RIGHT (2). Masking
    // with TA_CENTER and comparing the whole value tells them apart, where testing for the
    // TA_RIGHT bit alone would also match centred text.
    switch (nAlign & TA_CENTER)
    {
        case TA_RIGHT: nLeft = x - nWidth; break;
        case TA_CENTER: nLeft = x - nWidth / 2; break;
        default: break;
    }
    int nTop = y;
    // TA_BASELINE (24) contains the bit of TA_BOTTOM (8), so it is compared in full and tested
    // first. In the other order baseline text would be placed as bottom-aligned.
    if ((nAlign & TA_BASELINE) == TA_BASELINE)
    {
        nTop = y - font.tm.tmAscent;
    }
    else if (nAlign & TA_BOTTOM)
    {
        nTop = y - font.tm.tmHeight;
    }
    // The step is taken from the reference point x, not from nLeft. Right-aligned text moves the
    // position back to its left edge, so the next call continues to the left; centred text leaves
    // it where it was.
    if (nAlign & TA_UPDATECP)
    {
        // The current position moves past the text when it is aligned on its left.
        if ((nAlign & TA_CENTER) == TA_LEFT)
        {
            pDc->MutableState().ptCurrent.x = x + nWidth;
        }
        else if ((nAlign & TA_CENTER) == TA_RIGHT)
        {
            pDc->MutableState().ptCurrent.x = x - nWidth;
        }
    }

    const bool bClip = (options & ETO_CLIPPED) && lprect;
    if (bClip)
    {
        pPainter->save();
        // The clip is intersected with the one already set, so text can't appear outside the
        // context's existing clip. The save above and the restore after drawing keep it from
        // affecting later calls.
        pPainter->setClipRect(
            QRect(lprect->left, lprect->top, lprect->right - lprect->left, lprect->bottom - lprect->top),
            Qt::IntersectClip);
    }
    const bool bOpaque = pDc->State().nBkMode == OPAQUE;
    if (lpDx)
    {
        // The background is painted once for the whole run and DrawLine is told not to paint it.
        // Filling cell by cell would cut off the part of a glyph that reaches into the next cell.
        if (bOpaque)
        {
            pPainter->fillRect(QRect(nLeft, nTop, nWidth, font.tm.tmHeight), pDc->Color(pDc->State().crBk));
        }
        int nAt = nLeft;
        for (UINT i = 0; i < c; ++i)
        {
            DrawLine(*pDc, *pPainter, font, fm, shaper, nAt, nTop, str.mid(i, 1), lpDx[i], -1, false);
            nAt += lpDx[i];
        }
    }
    else
    {
        DrawLine(*pDc, *pPainter, font, fm, shaper, nLeft, nTop, str, nWidth, -1, bOpaque);
    }
    if (bClip)
    {
        pPainter->restore();
    }
    return TRUE;
}

// An empty text has width 0 but still the height of the font. Nothing is drawn here, so the plain
// font metrics are enough and no shaper is needed.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !psizl || c < 0 || (c > 0 && !lpString))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const RealizedFont& font = pDc->Font();
    psizl->cx = c == 0 ? 0 : Advance(QFontMetrics(font.font), ToQString(lpString, c));
    psizl->cy = font.tm.tmHeight;
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !lptm)
    {
        return FALSE;
    }
    *lptm = pDc->Font().tm;
    return TRUE;
}

// Returns the average letter width, and optionally the metrics and the height; either pointer may
// be null. A bad context gives 0 and leaves both outputs untouched.
LONG GdiGetCharDimensions(HDC hdc, LPTEXTMETRICW lptm, LONG* height)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return 0;
    }
    const RealizedFont& font = pDc->Font();
    int nAdvance = font.nLettersAdvance.load(std::memory_order_relaxed);
    // A negative value means that the font has not been measured yet. The result is stored with
    // the realized font for later calls. Relaxed order is enough because the number stands alone:
    // threads that meet here measure the same font and store the same value.
    if (nAdvance < 0)
    {
        nAdvance = LettersAdvance(font.font);
        font.nLettersAdvance.store(nAdvance, std::memory_order_relaxed);
    }
    if (lptm)
    {
        *lptm = font.tm;
    }
    if (height)
    {
        *height = font.tm.tmHeight;
    }
    return AverageOfLetters(nAdvance);
}

// Counts include the terminating null. For "Arial", a null buffer returns 6, and a buffer of 4
// receives "Ari" with its terminator and returns 4.
int GetTextFaceW(HDC hdc, int c, LPWSTR lpName)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc)
    {
        return 0;
    }
    const std::u16string& strFace = pDc->Font().strFace;
    if (!lpName)
    {
        return static_cast<int>(strFace.size()) + 1;
    }
    // Must come before the subtraction below: with c = 0, c - 1 would turn into the largest size_t
    // and the whole name would be copied into a buffer without room.
    if (c <= 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const size_t nCopied = std::min(strFace.size(), static_cast<size_t>(c - 1));
    std::char_traits<char16_t>::copy(lpName, strFace.data(), nCopied);
    lpName[nCopied] = 0;
    return static_cast<int>(nCopied) + 1;
}

// Works in stages: expand tabs, split into paragraphs, break and strip them into TextLines, then
// place and draw them. DT_CALCRECT leaves after the measuring and only changes the rectangle. The
// result is a height, and 0 stands for failure.
int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    DeviceContext* pDc = CheckedDeviceContext(hdc);
    if (!pDc || !lprc || (!lpchText && cchText != 0))
    {
        return 0;
    }
    // A count of 0 measures nothing; an empty string still has the height of a line.
    const bool bNoCharacters = cchText == 0;
    // bNoCharacters has to be set from the caller's count before this replaces it. An empty string
    // passed with -1 ends with cchText at 0 as well, but is still treated as a text one line high.
    if (cchText < 0)
    {
        cchText = static_cast<int>(std::char_traits<char16_t>::length(lpchText));
    }
    const RealizedFont& font = pDc->Font();
    const QFontMetrics fm(font.font);
    const int nLineHeight =
        font.tm.tmHeight + ((format & DT_EXTERNALLEADING) ? font.tm.tmExternalLeading : 0);
    const bool bSingleLine = (format & DT_SINGLELINE) != 0;
    const int nRectWidth = lprc->right - lprc->left;
    const bool bCalc = (format & DT_CALCRECT) != 0;
    // Each line is measured before it is drawn; the shaper keeps what it shaped for the drawing.
    QPainter* pPainter = bCalc ? nullptr : pDc->Painter();
    CTextShaper shaper(font.font, fm, pPainter);

    // The lines as they will stand.
    QString str = ToQString(lpchText ? lpchText : u"", cchText);
    if (format & DT_EXPANDTABS)
    {
        // Tab stops are eight average characters apart: an average width of 7 puts one every 56
        // pixels.
        str = ExpandTabs(str, fm, 8 * font.tm.tmAveCharWidth);
    }
    std::vector<QString> paragraphs;
    if (bSingleLine || (!str.contains(QLatin1Char('\n')) && !str.contains(QLatin1Char('\r'))))
    {
        paragraphs.push_back(str);
    }
    else
    {
        QString normalized = str;
        // The pairs are replaced first so that each counts as one break. The other way round,
        // "a\r\nb" would become "a\n\nb" and gain an empty line.
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        for (const QString& paragraph : normalized.split(QLatin1Char('\n')))
        {
            paragraphs.push_back(paragraph);
        }
    }
    std::vector<TextLine> lines;
    for (const QString& paragraph : paragraphs)
    {
        std::vector<QString> pieces;
        if ((format & DT_WORDBREAK) && !bSingleLine)
        {
            // Widths are measured without the prefix marks, which take no room.
            const QString plain = (format & DT_NOPREFIX) ? paragraph : StripPrefixes(paragraph).str;
            // Equal lengths mean that stripping removed nothing, so the pieces can be used as they
            // come and need no marks put back.
            if (plain.size() == paragraph.size())
            {
                BreakWords(paragraph, shaper, nRectWidth, pieces);
            }
            else
            {
                // With mnemonics the breaks are found on the visible text; the marks go with their letters.
                std::vector<QString> visible;
                BreakWords(plain, shaper, nRectWidth, visible);
                // nAt walks the marked paragraph while nSeen counts visible characters, a mark and
                // its letter being one step. "E&xit now" breaks as "Exit" and "now": four visible
                // characters take five marked ones, giving "E&xit", and the space at the break is
                // skipped before "now".
                qsizetype nAt = 0;
                for (const QString& piece : visible)
                {
                    QString withMarks;
                    qsizetype nSeen = 0;
                    while (nAt < paragraph.size() && nSeen < piece.size())
                    {
                        if (paragraph[nAt] == QLatin1Char('&') && nAt + 1 < paragraph.size())
                        {
                            withMarks += paragraph[nAt++];
                        }
                        withMarks += paragraph[nAt++];
                        ++nSeen;
                    }
                    while (nAt < paragraph.size() && paragraph[nAt] == QLatin1Char(' '))
                    {
                        ++nAt;
                    }
                    pieces.push_back(withMarks);
                }
            }
        }
        else
        {
            pieces.push_back(paragraph);
        }
        for (const QString& piece : pieces)
        {
            TextLine line;
            if (format & DT_NOPREFIX)
            {
                line.str = piece;
            }
            else
            {
                // The prefixes are stripped from each piece separately, so nUnderline counts from
                // the start of its own line rather than of the paragraph.
                line = StripPrefixes(piece);
            }
            line.nWidth = shaper.Advance(line.str);
            // Nothing is shortened under DT_CALCRECT, so the caller gets the width that the full
            // text needs.
            if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) && !bCalc)
            {
                AddEllipsis(line, fm, shaper, nRectWidth);
            }
            lines.push_back(std::move(line));
        }
    }
    const bool bEmpty = cchText == 0 || str.isEmpty();
    const int nTextHeight = nLineHeight * static_cast<int>(bEmpty ? 1 : lines.size());

    int nTop = lprc->top;
    // Vertical alignment applies to single lines only. In a rectangle from 0 to 40 with a line of
    // 16, centring gives a top of 12 and a result of 12 + 16 = 28; DT_BOTTOM gives 24 and 40.
    if (bSingleLine && (format & DT_VCENTER))
    {
        nTop = lprc->top + (lprc->bottom - lprc->top - nLineHeight) / 2;
    }
    else if (bSingleLine && (format & DT_BOTTOM))
    {
        nTop = lprc->bottom - nLineHeight;
    }
    int nResult = nTextHeight;
    if (bSingleLine && (format & (DT_VCENTER | DT_BOTTOM)))
    {
        // The offset from the rectangle's top to the bottom of the text, as Windows answers here.
        nResult = nTop + nTextHeight - lprc->top;
        // The sum is 0, for example, with DT_BOTTOM in a rectangle of no height. Returned as it
        // is, it would look like a failure.
        if (nResult == 0)
        {
            nResult = 1;
        }
    }
    if (bCalc)
    {
        // With a count of 0 the rectangle stays exactly as the caller passed it.
        if (bNoCharacters)
        {
            return nTextHeight;
        }
        int nMaxWidth = 0;
        for (const TextLine& line : lines)
        {
            nMaxWidth = std::max(nMaxWidth, line.nWidth);
        }
        // Left and top stay fixed while right and bottom move to fit the widest line and the text
        // height. An empty text that is not DT_SINGLELINE collapses the rectangle to no height,
        // although the result is still one line's height.
        lprc->right = lprc->left + nMaxWidth;
        lprc->bottom = lprc->top + ((bEmpty && !bSingleLine) ? 0 : nTextHeight);
        return nResult;
    }

    if (!pPainter || bEmpty)
    {
        return nResult;
    }
    pPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Clipping costs a painter state; it is only needed when some line's ink leaves the rectangle.
    const QRect bounds(lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top);
    bool bClip = false;
    std::vector<QPoint> origins;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        int nLeft = lprc->left;
        // DT_CENTER wins when both flags are set. A line wider than the rectangle gets a start
        // left of it, so it sticks out on both sides when centred and on the left when
        // right-aligned.
        if (format & DT_CENTER)
        {
            nLeft = lprc->left + (nRectWidth - lines[i].nWidth) / 2;
        }
        else if (format & DT_RIGHT)
        {
            nLeft = lprc->right - lines[i].nWidth;
        }
        const QPoint origin(nLeft, nTop + static_cast<int>(i) * nLineHeight);
        origins.push_back(origin);
        // The cell covers height as well as ink: with lines of 16 in a rectangle 40 high, the
        // third runs from 32 to 48 and turns clipping on for the whole text. DT_NOCLIP skips the
        // test.
        if (!(format & DT_NOCLIP) && !bounds.contains(InkCell(fm, lines[i], origin, nLineHeight)))
        {
            bClip = true;
        }
    }
    if (bClip)
    {
        pPainter->save();
        pPainter->setClipRect(bounds, Qt::IntersectClip);
    }
    const bool bOpaque = pDc->State().nBkMode == OPAQUE;
    const bool bHideUnderline = (format & DT_HIDEPREFIX) != 0;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const TextLine& line = lines[i];
        // Draws the underlines alone, without glyphs or background, at the same place and size as
        // DrawLine would, so they fit text already on the screen. Together with DT_HIDEPREFIX
        // nothing is drawn.
        if (format & DT_PREFIXONLY)
        {
            if (!bHideUnderline && line.nUnderline >= 0)
            {
                const int nFrom = origins[i].x() + Advance(fm, line.str.left(line.nUnderline));
                const int nTo = origins[i].x() + Advance(fm, line.str.left(line.nUnderline + 1));
                pPainter->fillRect(QRect(nFrom,
                                         origins[i].y() + font.tm.tmAscent + std::max(1, fm.underlinePos()),
                                         nTo - nFrom, std::max(1, fm.lineWidth())),
                                   pDc->Color(pDc->State().crText));
            }
            continue;
        }
        DrawLine(*pDc, *pPainter, font, fm, shaper, origins[i].x(), origins[i].y(), line.str, line.nWidth,
                 bHideUnderline ? -1 : line.nUnderline, bOpaque);
    }
    if (bClip)
    {
        pPainter->restore();
    }
    return nResult;
}
