/*
 * Reads a condition's text to tell whether it is a plain comparison and whether its result is
 * fixed whatever the data. comparisonOf strips enclosing parentheses, then topLevelOf scans for
 * comparison operators and logical words outside quotes, brackets and parentheses; exactly one
 * operator and no logical word gives a Comparison. constantOf takes that comparison, or its
 * absence, and tests each side with the literal readers numberOf, quotedOf and booleanOf. It
 * settles the result only when both sides are numbers or identical quoted texts.
 */
#include "formula/conditions.h"

#include <QHash>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace formula {

namespace {
// Words that join or turn comparisons: beside one, a comparison is not plain.
bool isLogicalWord(QStringView word)
{
    static const char16_t* const words[] = {u"and", u"or",      u"xor", u"not", u"eqv",
                                            u"imp", u"et",      u"ou",  u"non", u"like",
                                            u"is",  u"between", u"in",  u"mod"};
    // No listed word is longer than seven characters ("between"), so a longer word is turned down
    // before any comparison.
    if (word.size() > 7)
        return false;
    for (const char16_t* w : words)
        if (word.compare(QStringView(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The text without the parentheses that enclose all of it.
QString withoutOuterParentheses(QString text)
{
    text = text.trimmed();
    // Each pass strips one enclosing pair, so "((a))" loses two layers.
    while (text.startsWith(u'(') && text.endsWith(u')')) {
        int depth = 0;
        bool enclosesAll = true;
        // The scan stops before the last character: the first parenthesis encloses everything only
        // if the depth stays above zero up to there. For "(a)+(b)" the depth falls to 0 after
        // "(a)", so both parentheses stay.
        for (qsizetype i = 0; i < text.size() - 1 && enclosesAll; ++i) {
            depth += text[i] == u'(' ? 1 : text[i] == u')' ? -1 : 0;
            enclosesAll = depth > 0;
        }
        if (!enclosesAll)
            break;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    return text;
}

// A number written the plain way: a sign, digits with a decimal point, an exponent. Read by
// hand: it is asked of every condition after every change.
std::optional<double> numberOf(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - from;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Digits before and after the point count together, so "5." and ".5" are numbers while "." or
    // "-" alone are not.
    qsizetype mantissa = digits();
    if (i < n && text[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        // An exponent marker needs digits after its optional sign: "1e" and "1e+" are rejected.
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything left over, a blank included, means the text is not a number.
    if (i != n)
        return std::nullopt;
    // Only text already checked to have this shape reaches the conversion.
    return text.toDouble();
}

// Quoted text, with its quote characters doubled inside: its contents.
std::optional<QString> quotedOf(const QString& text, QChar quote)
{
    // A null quote character means the dialect has no quoted text, so nothing reads as quoted.
    if (quote.isNull() || text.size() < 2 || !text.startsWith(quote) || !text.endsWith(quote))
        return std::nullopt;
    QString inside = text.mid(1, text.size() - 2);
    const QString doubled(2, quote);
    QString rest = inside;
    rest.replace(doubled, QString());
    // A quote left once doubled pairs are gone means the text closes and reopens: "a" & "b" has a
    // lone quote inside, so it is not one quoted text.
    if (rest.contains(quote))
        return std::nullopt;
    // Each doubled quote becomes one: "say ""hi""" gives say "hi".
    return inside.replace(doubled, QString(quote));
}

std::optional<bool> booleanOf(const QString& text)
{
    // English and French words, in any letter case.
    if (text.compare(u"true", Qt::CaseInsensitive) == 0 ||
        text.compare(u"vrai", Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(u"false", Qt::CaseInsensitive) == 0 ||
        text.compare(u"faux", Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

bool isLiteral(const QString& text, QChar quote)
{
    return numberOf(text) || quotedOf(text, quote) || booleanOf(text);
}

// Where each comparison operator stands outside quotes, brackets and parentheses, and
// whether a logical word stands there too.
struct TopLevel
{
    QList<std::pair<qsizetype, qsizetype>> operators; // start, length
    bool logicalWord = false;
};
TopLevel topLevelOf(const QString& text, QChar quote)
{
    TopLevel top;
    bool quoted = false;
    bool bracket = false;
    int depth = 0;
    qsizetype word = -1; // where the word being read started
    // The loop runs one past the end with a blank, so a word that ends the text is still closed
    // and checked.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar ch = i < text.size() ? text[i] : QChar(u' ');
        const bool free = !quoted && !bracket && depth == 0;
        if (free && (ch.isLetterOrNumber() || ch == u'_')) {
            if (word < 0)
                word = i;
            continue;
        }
        if (word >= 0) {
            top.logicalWord =
                top.logicalWord || isLogicalWord(QStringView(text).mid(word, i - word));
            word = -1;
        }
        // Inside brackets a quote character is part of the bracketed name and does not open quoted
        // text.
        if (!quote.isNull() && ch == quote && !bracket) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (ch == u'[') {
            bracket = true;
        } else if (ch == u']') {
            bracket = false;
        } else if (bracket) {
            continue;
        } else if (ch == u'(') {
            ++depth;
        } else if (ch == u')') {
            --depth;
        } else if (depth == 0 && (ch == u'<' || ch == u'>' || ch == u'=')) {
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
            // Only "<=", "<>" and ">=" are read as one operator; "==" or "=<" give two operators,
            // which comparisonOf rejects.
            const bool two =
                (ch == u'<' && (next == u'=' || next == u'>')) || (ch == u'>' && next == u'=');
            top.operators.append({i, two ? 2 : 1});
            i += two ? 1 : 0;
        }
    }
    return top;
}
} // namespace

Comparison Comparison::negated() const
{
    // Each operator maps to its logical opposite, so a negated comparison is true exactly where
    // the original is false.
    static const QHash<QString, QString> opposite{{u"="_s, u"<>"_s}, {u"<>"_s, u"="_s},
                                                  {u"<"_s, u">="_s}, {u">="_s, u"<"_s},
                                                  {u">"_s, u"<="_s}, {u"<="_s, u">"_s}};
    return {left, opposite.value(op), right};
}

QString Comparison::key() const
{
    // The U+0001 character keeps the three parts apart, so comparisons split at different places
    // get different keys as long as no side contains it.
    return left + u'\x1' + op + u'\x1' + right;
}

std::optional<Comparison> comparisonOf(const QString& condition, QChar quote)
{
    const QString text = withoutOuterParentheses(condition);
    const TopLevel top = topLevelOf(text, quote);
    // "a < b = c" has two operators and "a = 1 and b = 2" has a logical word: neither is a plain
    // comparison.
    if (top.operators.size() != 1 || top.logicalWord)
        return std::nullopt;
    const auto [at, length] = top.operators.first();
    Comparison c{text.left(at).simplified(), text.mid(at, length),
                 text.mid(at + length).simplified()};
    // A missing side, as in "= 1", gives no comparison.
    if (c.left.isEmpty() || c.right.isEmpty())
        return std::nullopt;
    return c;
}

Constant constantOf(const QString& condition, QChar quote)
{
    return constantOf(condition, comparisonOf(condition, quote), quote);
}

Constant constantOf(const QString& condition, const std::optional<Comparison>& c, QChar quote)
{
    // Without a comparison, only a lone literal makes the condition constant.
    if (!c) {
        const QString text = withoutOuterParentheses(condition);
        if (const auto b = booleanOf(text))
            return *b ? Constant::AlwaysTrue : Constant::AlwaysFalse;
        if (const auto n = numberOf(text))
            return *n != 0 ? Constant::AlwaysTrue : Constant::AlwaysFalse;
        // A lone quoted text does not change with the data, but its truth is not read from the
        // text, so it is Unknown.
        return quotedOf(text, quote) ? Constant::Unknown : Constant::No;
    }
    const QString left = withoutOuterParentheses(c->left);
    const QString right = withoutOuterParentheses(c->right);
    // A field, a function or any other non-literal side makes the result depend on the data.
    if (!isLiteral(left, quote) || !isLiteral(right, quote))
        return Constant::No;
    // Two literals: constant whatever they are. Its value is known where the text proves it:
    // two numbers, or two texts written the same (hosts may compare texts ignoring case).
    int order = 0;
    const auto ln = numberOf(left), rn = numberOf(right);
    const auto lq = quotedOf(left, quote), rq = quotedOf(right, quote);
    // "1 < 2" gives order -1, so "<" holds and the result is AlwaysTrue. Differing texts, or a
    // number against text, stay Unknown.
    if (ln && rn)
        order = *ln < *rn ? -1 : *ln > *rn ? 1 : 0;
    else if (lq && rq && *lq == *rq)
        order = 0;
    else
        return Constant::Unknown;
    const QString& op = c->op;
    // The last branch stands for ">=", the one operator left.
    const bool holds = op == u"="    ? order == 0
                       : op == u"<>" ? order != 0
                       : op == u"<"  ? order < 0
                       : op == u">"  ? order > 0
                       : op == u"<=" ? order <= 0
                                     : order >= 0;
    return holds ? Constant::AlwaysTrue : Constant::AlwaysFalse;
}

} // namespace formula
