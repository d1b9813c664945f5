#pragma once

#include <formula/textparams.h>
#include <formula/tokens.h>

#include <QObject>
#include <QTextLayout>
#include <functional>
#include <optional>

namespace brelok {

class TextPane;

// Colours the text pane as code: the function's name, the separators of its calls, quoted
// text, parentheses by depth; a parenthesis without a partner and a quote never closed are
// underlined in red while the formula is typed. The whole text is read in one pass after a
// change, since a quote typed on one line changes the lines after it, and a parenthesis
// closed changes the ones before; the pane draws the colours of the lines it shows.
class PaneHighlighter : public QObject
{
    Q_OBJECT

public:
    // `params` gives the parameters the text is read with.
    PaneHighlighter(TextPane* pane, std::function<formula::TextParams()> params);

    // Draws the text again when the parameters changed.
    void refresh();

    // The look of the text from document position `from` to `to`, as the pane draws it:
    // ranges of one look, in order, plain text left out.
    QList<QTextLayout::FormatRange> formats(int from, int to);
    QTextCharFormat formatAt(int position);

    static QTextCharFormat formatOf(formula::Tokens::Kind kind, int depth = 0);

private:
    const formula::Tokens& tokens();

    TextPane* m_pane;
    std::function<formula::TextParams()> m_params;
    formula::TextParams m_used; // what the text was last read with
    formula::Tokens m_tokens;
    bool m_stale = true; // the text changed since it was read
};

// The parenthesis that goes with the one at `position` (0-based), or with the one just
// before it: both positions, from the parenthesis analysis the tree is built with.
std::optional<std::pair<int, int>> matchingParentheses(const QString& text, int position,
                                                       const QString& quote);

} // namespace brelok
