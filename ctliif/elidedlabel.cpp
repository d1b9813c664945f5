/*
 * Lays out a label's text for its fixed contents rectangle and paints the result. fit() alone
 * decides the shown lines and whether the text was cut. shownLines(), isElided(), paintEvent() and
 * the tooltip event each call it afresh, so nothing is cached and a change of text, font or size
 * shows at once. When the font is shorter than kLeastReadableHeight, paintEvent() skips fit() and
 * draws bars instead. A tooltip is raised only for cut text, and only when the label has no
 * tooltip of its own.
 */
#include "ctliif/elidedlabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

namespace morvane {

namespace {
const QString kEllipsis = QStringLiteral("…");

// The line with "…" at its end, shortened until both fit in `width`.
QString withEllipsis(QString line, const QFontMetrics& metrics, int width)
{
    // Chops one character per pass; if even "…" alone is wider than `width`, the result is "…" by
    // itself.
    while (!line.isEmpty() && metrics.horizontalAdvance(line + kEllipsis) > width)
        line.chop(1);
    return line + kEllipsis;
}
} // namespace

ElidedLabel::ElidedLabel(bool wrap, QWidget* parent) : QLabel(parent), m_wrap(wrap)
{
    setTextFormat(Qt::PlainText);
    // Left and top alignment matches fit(), which fills its lines from the top of contentsRect();
    // paintEvent() draws with this alignment.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

ElidedLabel::Fitted ElidedLabel::fit() const
{
    Fitted out;
    const QRect area = contentsRect();
    const QString whole = text();
    // An empty text or an empty rectangle gives no lines and no ellipsis.
    if (whole.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return out;
    const QFontMetrics metrics(font());
    const int width = area.width();
    // Example: a contents height of 40 and a line spacing of 16 give 2 lines; a height below one
    // line still gives 1.
    const int maxLines = m_wrap ? qMax(1, area.height() / qMax(1, metrics.lineSpacing())) : 1;
    // Every character takes at least a pixel: a prefix this long already fills more
    // than the label shows, so the rest of a longer text is never laid out.
    QString shown = whole.left(qsizetype(width + 1) * (maxLines + 1));
    // With width 100 and 2 lines the prefix is 303 characters; a longer text is marked cut before
    // any measuring, so it always ends with "…".
    const bool cutShort = shown.size() < whole.size();
    // Carriage returns become line feeds first, so "\r\n" counts as one break and not two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');

    if (!m_wrap) {
        shown.replace(u'\n', u' ');
        if (!cutShort && metrics.horizontalAdvance(shown) <= width) {
            out.lines = QStringList{shown};
            return out;
        }
        // The mark from elidedText is dropped and withEllipsis adds one that fits, so a prefix
        // that was cut short ends with "…" even when it fits the width whole.
        out.lines = QStringList{withEllipsis(
            metrics.elidedText(shown, Qt::ElideRight, width).remove(kEllipsis), metrics, width)};
        out.elided = true;
        return out;
    }

    // LineSeparator makes QTextLayout start a new line at each break in the text.
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<std::pair<int, int>> ranges;
    // One line beyond maxLines is laid out only to learn whether text remains; it is never shown.
    while (ranges.size() <= maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();

    for (qsizetype i = 0; i < ranges.size() && i < maxLines; ++i) {
        QString line = shown.mid(ranges[i].first, ranges[i].second);
        // Trailing separators and spaces are trimmed, so the "…" comes right after the last
        // visible character.
        while (!line.isEmpty() && (line.back() == QChar::LineSeparator || line.back() == u' '))
            line.chop(1);
        out.lines << line;
    }
    out.elided = cutShort || ranges.size() > maxLines;
    if (out.elided && !out.lines.isEmpty())
        out.lines.last() = withEllipsis(out.lines.last(), metrics, width);
    return out;
}

QStringList ElidedLabel::shownLines() const
{
    return fit().lines;
}

bool ElidedLabel::isElided() const
{
    return fit().elided;
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const int lineHeight = fontMetrics().lineSpacing();
    // Below kLeastReadableHeight (6 pixels) nothing is laid out; paintGreeked draws bars instead.
    if (fontMetrics().height() < kLeastReadableHeight) {
        paintGreeked(painter, area, lineHeight);
        return;
    }
    int top = area.top();
    for (const QString& line : fit().lines) {
        // Each line gets its own band one line spacing high, and TextSingleLine keeps the style
        // from wrapping it again.
        style()->drawItemText(&painter, QRect(area.left(), top, area.width(), lineHeight),
                              int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), line,
                              foregroundRole());
        top += lineHeight;
    }
}

// Text too small to read, as a tree zoomed far out shows it: a bar where each line would be,
// as long as the text would run. Nothing is laid out, so a large tree repaints at once.
void ElidedLabel::paintGreeked(QPainter& painter, const QRect& area, int lineHeight)
{
    const qsizetype length = text().size();
    if (length == 0 || area.width() <= 0)
        return;
    const int maxLines = m_wrap ? qMax(1, area.height() / qMax(1, lineHeight)) : 1;
    // Example: 50 characters at an average width of 4 run 200 pixels; in an 80-pixel area that
    // makes 3 bars of 80, 80 and 40 pixels; with maxLines 2 the second bar takes 120, clamped to
    // 80.
    const qint64 run = qint64(length) * qMax(1, fontMetrics().averageCharWidth());
    const int lines = int(qMin<qint64>(maxLines, (run + area.width() - 1) / area.width()));
    QColor ink =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    ink.setAlpha(110);
    // Bars are half a line thick and centred in their line band; alpha 110 lets the background
    // show through.
    const int thickness = qMax(1, lineHeight / 2);
    for (int i = 0; i < lines; ++i) {
        const int width = i + 1 < lines ? area.width() : int(run - qint64(i) * area.width());
        painter.fillRect(area.left(), area.top() + i * lineHeight + (lineHeight - thickness) / 2,
                         qMin(width, area.width()), thickness, ink);
    }
}

bool ElidedLabel::event(QEvent* event)
{
    // Only tooltip events on a label with no tooltip of its own are handled here; every other
    // event goes to QLabel.
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty())
        return QLabel::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // Text that fits gets no tooltip: any tooltip shown is hidden, and the event is taken so that
    // QLabel shows none.
    if (!isElided()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QString whole = text();
    // Texts longer than kToolTipLength (2000) characters are cut there and end with "…".
    if (whole.size() > kToolTipLength)
        whole = whole.left(kToolTipLength) + kEllipsis;
    // Shown as plain text, whatever it holds.
    QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(whole, Qt::WhiteSpaceNormal),
                       this);
    return true;
}

} // namespace morvane
