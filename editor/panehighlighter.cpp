/*
 * The pane calls formats() for the span it draws. tokens() reads the whole text again only when
 * contentsChanged has marked it stale or the callback's parameters differ from those last read
 * with, so several edits between two paints cost one pass. Runs of equal kind and depth become one
 * range each, and plain runs are dropped. matchingParentheses finds a parenthesis's partner
 * through the Parenthexte analysis.
 */
#include "panehighlighter.h"

#include <parenthesis/parenthexte.h>

#include "textpane.h"

#include <QTextDocument>

namespace brelok {

PaneHighlighter::PaneHighlighter(TextPane* pane, std::function<formula::TextParams()> params)
    : QObject(pane), m_pane(pane), m_params(std::move(params))
{
    // A change on one line may change the colours of every other line: all that shows is
    // drawn again, which costs no new layout.
    connect(pane->document(), &QTextDocument::contentsChanged, this, [this] {
        m_stale = true;
        m_pane->viewport()->update();
    });
    pane->setColouring([this](int from, int to) { return formats(from, to); });
}

void PaneHighlighter::refresh()
{
    // This only compares. m_used is updated by tokens() during the repaint, and that repaint
    // re-reads the text with the new parameters.
    if (m_params() != m_used)
        m_pane->viewport()->update();
}

QTextCharFormat PaneHighlighter::formatOf(formula::Tokens::Kind kind, int depth)
{
    using Kind = formula::Tokens::Kind;
    static const QColor parens[] = {QColor(0x6A, 0x1B, 0x9A), QColor(0x00, 0x83, 0x8F),
                                    QColor(0xEF, 0x6C, 0x00), QColor(0xC2, 0x18, 0x5B)};
    QTextCharFormat f;
    switch (kind) {
    case Kind::Plain:
        break;
    case Kind::Function:
        f.setForeground(QColor(0x1F, 0x4E, 0x9C));
        f.setFontWeight(QFont::Bold);
        break;
    case Kind::Separator:
        f.setForeground(QColor(0xA0, 0x52, 0x2D));
        f.setFontWeight(QFont::Bold);
        break;
    case Kind::Quoted:
        f.setForeground(QColor(0x2E, 0x7D, 0x32));
        break;
    case Kind::Paren:
        // Depths cycle through the four colours: depth 5 takes parens[1].
        f.setForeground(parens[depth % 4]);
        f.setFontWeight(QFont::Bold);
        break;
    case Kind::Unmatched:
        // A wave under one narrow character shows a piece of a curve, or nothing, as the
        // parenthesis stands: a straight line is seen under every one.
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        f.setUnderlineColor(Qt::red);
        f.setForeground(Qt::red);
        break;
    case Kind::OpenQuote:
        f.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        f.setUnderlineColor(Qt::red);
        break;
    }
    return f;
}

const formula::Tokens& PaneHighlighter::tokens()
{
    if (m_stale || m_params() != m_used) {
        m_used = m_params();
        m_tokens = formula::tokensOf(m_pane->document()->toPlainText(), m_used);
        m_stale = false;
    }
    return m_tokens;
}

QList<QTextLayout::FormatRange> PaneHighlighter::formats(int from, int to)
{
    const formula::Tokens& t = tokens();
    QList<QTextLayout::FormatRange> ranges;
    // Positions past the tokens give no range, and a negative `from` starts at 0.
    to = qMin(to, int(t.kinds.size()));
    // Runs of one kind (and depth) take one look each.
    for (int i = qMax(0, from); i < to;) {
        const size_t at = size_t(i);
        int length = 1;
        // Example: kinds Function, Function, Function, Plain from 0 with to = 4 give one range {0,
        // 3, function format}; the plain run of one after it is skipped.
        while (i + length < to && t.kinds[at + size_t(length)] == t.kinds[at] &&
               t.depth[at + size_t(length)] == t.depth[at])
            ++length;
        if (t.kinds[at] != formula::Tokens::Kind::Plain)
            ranges.append({i, length, formatOf(t.kinds[at], t.depth[at])});
        i += length;
    }
    return ranges;
}

QTextCharFormat PaneHighlighter::formatAt(int position)
{
    // Plain text produces no range, so an empty list means plain and a default format is returned.
    const QList<QTextLayout::FormatRange> at = formats(position, position + 1);
    return at.isEmpty() ? QTextCharFormat() : at.first().format;
}

std::optional<std::pair<int, int>> matchingParentheses(const QString& text, int position,
                                                       const QString& quote)
{
    const auto isParen = [&text](int i) {
        return i >= 0 && i < text.size() && (text[i] == u'(' || text[i] == u')');
    };
    // A caret just after a parenthesis counts too: in "(a)" at position 3, index 2, the closing
    // one, is used.
    const int at = isParen(position) ? position : isParen(position - 1) ? position - 1 : -1;
    if (at < 0 || text.size() > 32767)
        return std::nullopt;
    tavrin::Parenthexte analysis;
    analysis.InitParenth(text, QVariant(quote));
    // The analysis keys parentheses as "P" plus a 1-based position, hence at + 1 here and Pos() -
    // 1 on the way back.
    const auto paren = analysis.Parentheses()->Item(QStringLiteral("P%1").arg(at + 1));
    // A parenthesis the analysis did not list, or one whose Isol() is true, gives no result.
    if (!paren || paren->Isol())
        return std::nullopt;
    const auto pair = analysis.ParToPair(paren);
    const auto open = analysis.PairToParOuvr(pair);
    const auto close = analysis.PairToParFerm(pair);
    if (!open || !close)
        return std::nullopt;
    return std::pair{open->Pos() - 1, close->Pos() - 1};
}

} // namespace brelok
