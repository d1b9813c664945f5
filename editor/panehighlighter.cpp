#include "panehighlighter.h"

#include <parenthesis/parenthexte.h>

#include <QTextDocument>
#include <QTimer>

namespace brelok {

PaneHighlighter::PaneHighlighter(QTextDocument* document,
                                 std::function<formula::TextParams()> params)
    : QSyntaxHighlighter(document), m_params(std::move(params))
{
    connect(document, &QTextDocument::contentsChange, this,
            [this](int position, int, int) { onContentsChange(position); });
}

void PaneHighlighter::refresh()
{
    if (m_params() != m_used)
        rehighlight();
}

void PaneHighlighter::resume()
{
    m_suspended = false;
    rehighlight();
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

// Read again when the text or the parameters changed. The text itself is the key: the
// document's revision starts again when the whole text is replaced.
const formula::Tokens& PaneHighlighter::tokens()
{
    QString text = document()->toPlainText();
    if (text != m_text || m_params() != m_used) {
        m_previous = std::move(m_tokens.kinds);
        m_used = m_params();
        m_text = std::move(text);
        m_tokens = formula::tokensOf(m_text, m_used);
        ++m_reading;
    }
    return m_tokens;
}

// A change colours its own line and the lines after it (QSyntaxHighlighter goes on while a
// line's state changes, and each reading is a new state); the lines before it are coloured
// again afterwards when the reading changed them.
void PaneHighlighter::onContentsChange(int position)
{
    if (m_suspended || m_rehighlightPending || position <= 0 ||
        document()->findBlock(position).position() == 0)
        return;
    const formula::Tokens& now = tokens(); // read already when the changed line was coloured
    const int blockStart = document()->findBlock(position).position();
    for (int i = 0; i < blockStart && size_t(i) < m_previous.size(); ++i) {
        if (m_previous[size_t(i)] != now.kinds[size_t(i)]) {
            m_rehighlightPending = true;
            QTimer::singleShot(0, this, [this] {
                m_rehighlightPending = false;
                rehighlight();
            });
            return;
        }
    }
}

void PaneHighlighter::highlightBlock(const QString& text)
{
    if (m_suspended)
        return;
    const formula::Tokens& t = tokens();
    const int start = currentBlock().position();
    const int end = qMin(int(text.size()), int(t.kinds.size()) - start);
    // Runs of one kind (and depth) take one format each.
    for (int i = 0; i < end;) {
        const size_t at = size_t(start + i);
        int length = 1;
        while (i + length < end && t.kinds[at + size_t(length)] == t.kinds[at] &&
               t.depth[at + size_t(length)] == t.depth[at])
            ++length;
        if (t.kinds[at] != formula::Tokens::Kind::Plain)
            setFormat(i, length, formatOf(t.kinds[at], t.depth[at]));
        i += length;
    }
    setCurrentBlockState(m_reading & 0x3FFFFFFF);
}

std::optional<std::pair<int, int>> matchingParentheses(const QString& text, int position,
                                                       const QString& quote)
{
    const auto isParen = [&text](int i) {
        return i >= 0 && i < text.size() && (text[i] == u'(' || text[i] == u')');
    };
    const int at = isParen(position) ? position : isParen(position - 1) ? position - 1 : -1;
    if (at < 0 || text.size() > 32767)
        return std::nullopt;
    tavrin::Parenthexte analysis;
    analysis.InitParenth(text, QVariant(quote));
    const auto paren = analysis.Parentheses()->Item(QStringLiteral("P%1").arg(at + 1));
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
