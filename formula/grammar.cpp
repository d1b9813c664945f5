#include "formula/grammar.h"

namespace formula {

namespace {
bool isLineBreak(QChar ch)
{
    return ch == u'\r' || ch == u'\n';
}

// A character that continues a name: a call is only found where its name starts a word.
bool continuesName(QChar ch)
{
    return ch.isLetterOrNumber() || ch == u'.' || ch == u'_';
}

// Letter case is compared one character at a time, so that positions in the text
// stay what they are whatever lower-casing would do to the length of a word.
bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toLower() == b.toLower();
}

bool nameAt(QStringView text, qsizetype at, QStringView name)
{
    if (at + name.size() > text.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i)
        if (!sameLetter(text[at + i], name[i]))
            return false;
    return true;
}
} // namespace

CallMatch findCall(QStringView text, QStringView function)
{
    const QStringView name = function.trimmed();
    if (name.isEmpty())
        return {};
    for (qsizetype at = 0; at + name.size() < text.size(); ++at) {
        if (at > 0 && continuesName(text[at - 1]))
            continue;
        if (!nameAt(text, at, name))
            continue;
        qsizetype open = at + name.size();
        while (open < text.size() && text[open].isSpace())
            ++open;
        if (open < text.size() && text[open] == u'(')
            return {at, open};
    }
    return {};
}

qsizetype nonBlankBefore(QStringView text, qsizetype index)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < index && i < text.size(); ++i)
        if (!text[i].isSpace())
            ++count;
    return count;
}

QString workingText(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (!isLineBreak(text[i])) {
            out.append(text[i++]);
            continue;
        }
        qsizetype next = i;
        while (next < text.size() && isLineBreak(text[next]))
            ++next;
        if (!out.isEmpty() && !out.back().isSpace() && next < text.size() && !text[next].isSpace())
            out.append(u' ');
        i = next;
    }
    return out.trimmed();
}

namespace {
struct Split
{
    std::vector<qsizetype> separators;
    bool quoted = false; // the range ends inside a quoted passage
};

Split split(QStringView text, qsizetype from, qsizetype to, QChar separator, QChar quote)
{
    Split out;
    qint64 depth = 0;
    bool& quoted = out.quoted;
    to = qMin(to, text.size());
    for (qsizetype i = qMax<qsizetype>(from, 0); i < to; ++i) {
        const QChar ch = text[i];
        if (ch == u'(' && !quoted) {
            ++depth;
        } else if (ch == u')' && !quoted) {
            --depth;
        } else if (!separator.isNull() && ch == separator && depth == 0 && !quoted) {
            out.separators.push_back(i);
        } else if (!quote.isNull() && ch == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote)
                ++i; // a doubled quote character stands for one and does not end the passage
            else
                quoted = !quoted;
        }
    }
    return out;
}
} // namespace

std::vector<qsizetype> topLevelSeparators(QStringView text, qsizetype from, qsizetype to,
                                          QChar separator, QChar quote)
{
    return split(text, from, to, separator, quote).separators;
}

PartProblem checkPart(QStringView text, QChar separator, QChar quote)
{
    const Split parts = split(text, 0, text.size(), separator, quote);
    if (!parts.separators.empty())
        return PartProblem::Separator;
    return parts.quoted ? PartProblem::OpenQuote : PartProblem::None;
}

} // namespace formula
