#pragma once

#include <formula/textparams.h>
#include <formula/tokens.h>

#include <QSyntaxHighlighter>
#include <functional>
#include <optional>

namespace brelok {

// Colours the text pane as code: the function's name, the separators of its calls, quoted
// text, parentheses by depth; a parenthesis without a partner and a quote never closed are
// underlined in red while the formula is typed. The whole text is read in one pass after a
// change, since a quote typed on one line changes the lines after it, and a parenthesis
// closed changes the ones before.
class PaneHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // `params` gives the parameters the text is read with.
    PaneHighlighter(QTextDocument* document, std::function<formula::TextParams()> params);

    // Reads the text again when the parameters changed.
    void refresh();

    // A whole new text is coloured once it stands, not as it is set: the pane then lays a
    // long line out in colour once. Coloured again as a whole when resumed.
    void suspend() { m_suspended = true; }
    void resume();

    static QTextCharFormat formatOf(formula::Tokens::Kind kind, int depth = 0);

protected:
    void highlightBlock(const QString& text) override;

private:
    const formula::Tokens& tokens();
    void onContentsChange(int position);

    std::function<formula::TextParams()> m_params;
    formula::TextParams m_used; // what the text was last read with
    formula::Tokens m_tokens;
    std::vector<formula::Tokens::Kind> m_previous; // the reading before the last change
    QString m_text;                                // what m_tokens were read from
    int m_reading = 0; // counts the readings: each gives the lines a new state
    bool m_rehighlightPending = false;
    bool m_suspended = false;
};

// The parenthesis that goes with the one at `position` (0-based), or with the one just
// before it: both positions, from the parenthesis analysis the tree is built with.
std::optional<std::pair<int, int>> matchingParentheses(const QString& text, int position,
                                                       const QString& quote);

} // namespace brelok
