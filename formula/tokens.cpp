/*
 * Classifies each character of a formula in one left-to-right pass. Quotes are tracked first, then
 * parentheses on a stack that remembers whether each one opened a call of the function. A
 * separator counts only directly inside such a call. Each pair gets its depth when it closes;
 * after the pass, openers left on the stack and an unclosed quote are marked.
 */
#include "formula/tokens.h"

namespace formula {

namespace {
// A name character just before the match, as in "myIif(", keeps the name from being a whole word.
bool continuesName(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'.' || ch == u'_';
}

// Where the function's name ends just before `open` (blanks between), when it stands
// there as a whole word; -1 otherwise.
qsizetype nameBefore(QStringView text, qsizetype open, QStringView function)
{
    qsizetype end = open;
    while (end > 0 && text[end - 1].isSpace())
        --end;
    const qsizetype start = end - function.size();
    // An empty name never matches, and the comparison ignores case, so "IIF (" matches "Iif".
    if (function.isEmpty() || start < 0 ||
        text.mid(start, function.size()).compare(function, Qt::CaseInsensitive) != 0 ||
        (start > 0 && continuesName(text[start - 1])))
        return -1;
    return start;
}
} // namespace

Tokens tokensOf(QStringView text, const TextParams& params)
{
    using Kind = Tokens::Kind;
    Tokens t;
    t.kinds.assign(size_t(text.size()), Kind::Plain);
    t.depth.assign(size_t(text.size()), 0);
    const QChar quote = params.quoteChar();
    const QChar separator = params.separatorChar();
    const QString function = params.function.trimmed();
    struct Open
    {
        qsizetype at;
        bool call;
    };
    std::vector<Open> open;
    qsizetype quoteStart = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoteStart >= 0) {
            t.kinds[size_t(i)] = Kind::Quoted;
            if (ch == quote)
                quoteStart = -1; // a doubled quote opens again at once
            continue;
        }
        if (!quote.isNull() && ch == quote) {
            quoteStart = i;
            t.kinds[size_t(i)] = Kind::Quoted;
        } else if (ch == u'(') {
            const qsizetype name = nameBefore(text, i, function);
            if (name >= 0)
                for (qsizetype k = name; k < name + function.size(); ++k)
                    t.kinds[size_t(k)] = Kind::Function;
            open.push_back({i, name >= 0});
        } else if (ch == u')') {
            if (open.empty()) {
                t.kinds[size_t(i)] = Kind::Unmatched;
                continue;
            }
            // Depth is the number of pairs still open outside this one, capped to fit 16 bits: in
            // "(a(b))" the inner pair gets 1 and the outer pair 0.
            const quint16 depth = quint16(qMin<size_t>(open.size() - 1, 0xFFFF));
            t.kinds[size_t(open.back().at)] = t.kinds[size_t(i)] = Kind::Paren;
            t.depth[size_t(open.back().at)] = t.depth[size_t(i)] = depth;
            open.pop_back();
        } else if (!separator.isNull() && ch == separator && !open.empty() && open.back().call) {
            t.kinds[size_t(i)] = Kind::Separator;
        }
    }
    for (const Open& o : open)
        t.kinds[size_t(o.at)] = Kind::Unmatched;
    if (quoteStart >= 0)
        for (qsizetype k = quoteStart; k < text.size(); ++k)
            t.kinds[size_t(k)] = Kind::OpenQuote;
    return t;
}

} // namespace formula
