#include "textpane.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>

// The pane draws its text as QPlainTextEdit does, with one difference: the text is laid out
// plain and drawn in its colours line by line, for the lines shown only. Selections (the
// caret's and the marks) are drawn by Qt's own layout; the text under a selection that sets
// its own colour keeps that colour.
namespace brelok {

namespace {

using Range = QTextLayout::FormatRange;

// A look's width of a stroke beyond the font's: the font's own weight stays as it is laid out,
// and bold is drawn as the same glyphs a fraction of a pixel further.
qreal emboldening(const QTextCharFormat& look, const QFont& font)
{
    if (!look.hasProperty(QTextFormat::FontWeight) || look.fontWeight() < QFont::DemiBold ||
        font.weight() >= QFont::DemiBold)
        return 0;
    return qMax(0.5, QFontInfo(font).pixelSize() / 16.0);
}

void drawUnderline(QPainter& painter, const QTextLine& line, QPointF origin, int start, int end,
                   const QTextCharFormat& look, const QColor& pen, const QFont& font)
{
    const QTextCharFormat::UnderlineStyle style = look.underlineStyle();
    if (style == QTextCharFormat::NoUnderline)
        return;
    const QFontMetricsF metrics(font);
    const QColor colour = look.underlineColor().isValid() ? look.underlineColor() : pen;
    const qreal left = origin.x() + line.cursorToX(start);
    const qreal right = origin.x() + line.cursorToX(end);
    const qreal thickness = qMax<qreal>(1, metrics.lineWidth());
    const qreal y = origin.y() + line.y() + line.ascent() + qMax<qreal>(1, metrics.underlinePos());
    const qreal from = qMin(left, right);
    const qreal to = qMax(left, right);
    if (style != QTextCharFormat::WaveUnderline) {
        painter.fillRect(QRectF(from, y, to - from, thickness), colour);
        return;
    }
    const qreal half = 2 * thickness; // half a wave's length, and its height
    QPainterPath wave(QPointF(from, y));
    for (qreal x = from; x < to; x += half)
        wave.quadTo(x + half / 2, y + (int((x - from) / half) % 2 ? half : -half) / 2,
                    qMin(x + half, to), y);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, thickness));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
    painter.restore();
}

} // namespace

void TextPane::setColouring(Colouring colouring)
{
    m_colouring = std::move(colouring);
    viewport()->update();
}

void TextPane::paintEvent(QPaintEvent* event)
{
    if (!m_colouring || document()->isEmpty()) { // nothing to colour, the placeholder perhaps
        QPlainTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    QPointF offset = contentOffset();
    const QRect shown = viewport()->rect();
    QRect clip = event->rect();
    // The right margin is kept clear of selections that reach the end of a line.
    const qreal widest = document()->documentLayout()->documentSize().width();
    clip.setRight(qMin(clip.right(), int(offset.x() + qMax(qreal(shown.width()), widest) -
                                         document()->documentMargin() + cursorWidth())));
    painter.setBrushOrigin(offset);
    painter.setClipRect(clip);

    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    QTextBlock block = firstVisibleBlock();
    for (; block.isValid(); block = block.next()) {
        const QRectF bounds = blockBoundingRect(block).translated(offset);
        if (block.isVisible() && bounds.bottom() >= clip.top() && bounds.top() <= clip.bottom())
            paintBlock(painter, block, offset, clip, context);
        offset.ry() += bounds.height();
        if (offset.y() > shown.height())
            break;
    }
    if (backgroundVisible() && !block.isValid() && offset.y() <= clip.bottom() &&
        (centerOnScroll() || verticalScrollBar()->maximum() == verticalScrollBar()->minimum()))
        painter.fillRect(QRect(QPoint(clip.left(), int(offset.y())), clip.bottomRight()),
                         palette().window());
}

void TextPane::paintBlock(QPainter& painter, const QTextBlock& block, QPointF offset,
                          const QRect& clip,
                          const QAbstractTextDocumentLayout::PaintContext& context)
{
    QTextLayout* layout = block.layout();
    const int start = block.position();
    const int length = block.length();
    QList<Range> selections;
    for (const QAbstractTextDocumentLayout::Selection& s : context.selections) {
        const int from = s.cursor.selectionStart() - start;
        const int to = s.cursor.selectionEnd() - start;
        if (from < length && to > 0 && to > from)
            selections.append(Range{from, to - from, s.format});
    }
    const QColor text = context.palette.text().color();
    // Text being composed by an input method stands inside the layout's text: drawn plain.
    const bool composing = !layout->preeditAreaText().isEmpty();

    // Qt draws the selections' backgrounds and the text they colour; the rest of the text is
    // drawn below, in its own colours.
    painter.setPen(composing ? QPen(text) : QPen(Qt::NoPen));
    layout->draw(&painter, offset, selections, clip);
    if (!composing) {
        const QPointF origin = offset + layout->position();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QRectF bounds = line.rect().translated(origin);
            if (bounds.bottom() >= clip.top() && bounds.top() <= clip.bottom())
                paintLine(painter, line, origin, start, selections, text);
        }
    }

    const bool caretShown =
        !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
    int caret = context.cursorPosition;
    if (caretShown && caret >= start && caret < start + length)
        caret -= start;
    else if (!isReadOnly() && caret < -1 && composing)
        caret = layout->preeditAreaPosition() - (caret + 2);
    else
        return;
    painter.setPen(text);
    layout->drawCursor(&painter, offset, caret, cursorWidth());
}

// One line, in pieces of one look each; a piece under a selection that sets the text's colour
// is left as the selection drew it.
void TextPane::paintLine(QPainter& painter, const QTextLine& line, QPointF origin, int blockStart,
                         const QList<Range>& selections, const QColor& text)
{
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    const QList<Range> looks = m_colouring(blockStart + lineStart, blockStart + lineEnd);
    const QTextCharFormat plain;
    const auto draw = [&](int from, int to, const QTextCharFormat& look) {
        const QColor pen =
            look.hasProperty(QTextFormat::ForegroundBrush) ? look.foreground().color() : text;
        const qreal bold = emboldening(look, font());
        int at = from;
        while (at < to) {
            // The next stretch outside any selection that colours its text, and the one inside.
            int next = to;
            bool selected = false;
            for (const Range& s : selections) {
                if (!s.format.hasProperty(QTextFormat::ForegroundBrush))
                    continue;
                if (s.start <= at && at < s.start + s.length) {
                    selected = true;
                    next = qMin(to, s.start + s.length);
                    break;
                }
                if (s.start > at)
                    next = qMin(next, s.start);
            }
            if (!selected) {
                painter.setPen(pen);
                for (const QGlyphRun& run : line.glyphRuns(at, next - at)) {
                    painter.drawGlyphRun(origin, run);
                    if (bold > 0)
                        painter.drawGlyphRun(origin + QPointF(bold, 0), run);
                }
            }
            at = next;
        }
        drawUnderline(painter, line, origin, from, to, look, pen, font());
    };

    int at = lineStart;
    for (const Range& look : looks) {
        const int from = qMax(look.start - blockStart, lineStart);
        const int to = qMin(look.start - blockStart + look.length, lineEnd);
        if (to <= from)
            continue;
        if (from > at)
            draw(at, from, plain);
        draw(from, to, look.format);
        at = to;
    }
    if (at < lineEnd)
        draw(at, lineEnd, plain);
}

} // namespace brelok
