/*
 * Fits a text into a fixed area through static functions rather than a widget. ElidedText::fit()
 * gives the lines to show and whether the text was cut. paint() draws a fitted result, or grey
 * bars when the font is too small to read. toolTip() caps a tooltip's length. FittedCache keeps
 * the last fit, so repeated paints and queries for an unchanged area and font lay nothing out
 * again.
 */
#include "ctliif/elidedtext.h"

#include <QPainter>
#include <QTextLayout>

namespace morvane {

namespace {
const QString kEllipsis = QStringLiteral("…");

// The line with "…" at its end, shortened until both fit in `width`.
QString withEllipsis(QString line, const QFontMetrics& metrics, int width)
{
    while (!line.isEmpty() && metrics.horizontalAdvance(line + kEllipsis) > width)
        line.chop(1);
    return line + kEllipsis;
}

// Text too small to read, as a tree zoomed far out shows it: a bar where each line would be,
// as long as the text would run.
void paintGreeked(QPainter& painter, const QRect& area, const QFontMetrics& metrics,
                  qsizetype length, bool wrap, QColor ink)
{
    if (length == 0 || area.width() <= 0)
        return;
    const int lineHeight = metrics.lineSpacing();
    const int maxLines = wrap ? qMax(1, area.height() / qMax(1, lineHeight)) : 1;
    const qint64 run = qint64(length) * qMax(1, metrics.averageCharWidth());
    // The bar count is the run divided by the width, rounded up and capped at maxLines; only the
    // last bar can be shorter than the area.
    const int lines = int(qMin<qint64>(maxLines, (run + area.width() - 1) / area.width()));
    ink.setAlpha(110);
    const int thickness = qMax(1, lineHeight / 2);
    for (int i = 0; i < lines; ++i) {
        const int width = i + 1 < lines ? area.width() : int(run - qint64(i) * area.width());
        painter.fillRect(area.left(), area.top() + i * lineHeight + (lineHeight - thickness) / 2,
                         qMin(width, area.width()), thickness, ink);
    }
}
} // namespace

ElidedText ElidedText::fit(QStringView text, const QFont& font, QSize area, bool wrap)
{
    ElidedText out;
    // An empty text or an empty area gives an empty result that is not cut.
    if (text.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return out;
    const QFontMetrics metrics(font);
    const int width = area.width();
    const int maxLines = wrap ? qMax(1, area.height() / qMax(1, metrics.lineSpacing())) : 1;
    // Every character takes at least a pixel: a prefix this long already fills more
    // than the label shows, so the rest of a longer text is never laid out.
    QString shown = text.left(qsizetype(width + 1) * (maxLines + 1)).toString();
    // A text longer than the kept prefix counts as cut before anything is measured.
    const bool cutShort = shown.size() < text.size();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');

    if (!wrap) {
        shown.replace(u'\n', u' ');
        if (!cutShort && metrics.horizontalAdvance(shown) <= width) {
            out.lines = QStringList{shown};
            return out;
        }
        // The mark from elidedText is replaced by one from withEllipsis, so the line always ends
        // with "…" once the text is cut.
        out.lines = QStringList{withEllipsis(
            metrics.elidedText(shown, Qt::ElideRight, width).remove(kEllipsis), metrics, width)};
        out.elided = true;
        return out;
    }

    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<std::pair<int, int>> ranges;
    // Lays out at most maxLines + 1 lines; the extra one only tells that text remains.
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
        while (!line.isEmpty() && (line.back() == QChar::LineSeparator || line.back() == u' '))
            line.chop(1);
        out.lines << line;
    }
    out.elided = cutShort || ranges.size() > maxLines;
    // Only the last kept line takes the "…", shortened until it fits the width.
    if (out.elided && !out.lines.isEmpty())
        out.lines.last() = withEllipsis(out.lines.last(), metrics, width);
    return out;
}

bool ElidedText::readable(const QFont& font)
{
    // Callers use this to decide whether a fit is worth making; paint() applies the same test.
    return QFontMetrics(font).height() >= kLeastReadableHeight;
}

QString ElidedText::toolTip(const QString& text)
{
    return text.size() > kToolTipLength ? text.left(kToolTipLength) + kEllipsis : text;
}

void ElidedText::paint(QPainter& painter, const QRect& area, QStringView text, const QFont& font,
                       const QColor& ink, bool wrap, const ElidedText* fitted)
{
    const QFontMetrics metrics(font);
    if (metrics.height() < kLeastReadableHeight) {
        paintGreeked(painter, area, metrics, text.size(), wrap, ink);
        return;
    }
    // With a readable font and no fit passed in, nothing is drawn.
    if (!fitted)
        return;
    painter.setFont(font);
    painter.setPen(ink);
    const int lineHeight = metrics.lineSpacing();
    int top = area.top();
    // Lines stack from the top of the area, one line spacing apart, each kept to a single line.
    for (const QString& line : fitted->lines) {
        painter.drawText(QRect(area.left(), top, area.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        top += lineHeight;
    }
}

const ElidedText& FittedCache::of(QStringView text, const QFont& font, QSize area, bool wrap) const
{
    // Refits only when there is no fit yet or when the area or font has changed; the text and wrap
    // are not compared.
    if (!m_fitted || m_fitted->area != area || m_fitted->font != font)
        m_fitted.reset(new Fitted{ElidedText::fit(text, font, area, wrap), font, area});
    // The returned reference stays valid until a later call refits and replaces the stored fit.
    return m_fitted->text;
}

} // namespace morvane
