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

CallMatch findCall(QStringView text, QStringView function, qsizetype from, qsizetype to)
{
    const QStringView name = function.trimmed();
    to = qMin(to, text.size());
    if (name.isEmpty())
        return {};
    for (qsizetype at = qMax<qsizetype>(from, 0); at + name.size() < to; ++at) {
        if (at > from && continuesName(text[at - 1]))
            continue;
        if (!nameAt(text, at, name))
            continue;
        qsizetype open = at + name.size();
        while (open < to && text[open].isSpace())
            ++open;
        if (open < to && text[open] == u'(')
            return {at, open};
    }
    return {};
}

qsizetype nonBlankBefore(QStringView text, qsizetype from, qsizetype index)
{
    qsizetype count = 0;
    for (qsizetype i = qMax<qsizetype>(from, 0); i < index && i < text.size(); ++i)
        if (!text[i].isSpace())
            ++count;
    return count;
}

bool startsWithCall(QStringView text, QStringView function)
{
    const CallMatch call = findCall(text, function);
    return call.found() && nonBlankBefore(text, call.name) == 0;
}

MappedText MappedText::of(const QString& given)
{
    MappedText out{given, std::vector<qsizetype>(size_t(given.size()))};
    for (qsizetype i = 0; i < given.size(); ++i)
        out.origin[size_t(i)] = i;
    return out;
}

namespace {
// Appends character `i` of `from` to `to`, with where it came from.
void keep(MappedText& to, const MappedText& from, qsizetype i)
{
    to.text.append(from.text[i]);
    to.origin.push_back(from.origin[size_t(i)]);
}
} // namespace

MappedText withoutMarker(const MappedText& text, QStringView marker)
{
    if (marker.isEmpty())
        return text;
    MappedText out;
    out.text.reserve(text.text.size());
    out.origin.reserve(text.origin.size());
    for (qsizetype i = 0; i < text.text.size();) {
        if (QStringView(text.text).sliced(i).startsWith(marker)) {
            i += marker.size();
            continue;
        }
        keep(out, text, i++);
    }
    return out;
}

std::optional<QChar> lineEndCharacter(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    const qsizetype first = text.indexOf(u'\r', start);
    if (first < 0)
        return std::nullopt;
    const QChar marker = text[first - 1];
    int count = 0;
    for (qsizetype i = first; i >= 0; i = text.indexOf(u'\r', i + 1)) {
        ++count;
        if (text[i - 1] != marker)
            return std::nullopt;
    }
    if (marker == u' ' || count < 2)
        return std::nullopt;
    return marker;
}

MappedText withoutLineEnds(const MappedText& text, QChar character)
{
    MappedText out;
    for (qsizetype i = 0; i < text.text.size(); ++i) {
        if (text.text[i] == character && i + 1 < text.text.size() && text.text[i + 1] == u'\r')
            continue;
        keep(out, text, i);
    }
    return out;
}

MappedText workingText(const MappedText& text)
{
    const QString& in = text.text;
    MappedText out;
    out.text.reserve(in.size());
    out.origin.reserve(text.origin.size());
    for (qsizetype i = 0; i < in.size();) {
        if (!isLineBreak(in[i])) {
            keep(out, text, i++);
            continue;
        }
        qsizetype next = i;
        while (next < in.size() && isLineBreak(in[next]))
            ++next;
        if (!out.text.isEmpty() && !out.text.back().isSpace() && next < in.size() &&
            !in[next].isSpace()) {
            out.text.append(u' ');
            out.origin.push_back(text.origin[size_t(i)]);
        }
        i = next;
    }
    // Trimmed as QString::trimmed() does: every kind of white space at either end.
    qsizetype first = 0;
    qsizetype last = out.text.size();
    while (first < last && out.text[first].isSpace())
        ++first;
    while (last > first && out.text[last - 1].isSpace())
        --last;
    out.text = out.text.sliced(first, last - first);
    out.origin = std::vector<qsizetype>(out.origin.begin() + first, out.origin.begin() + last);
    return out;
}

QString workingText(QStringView text)
{
    return workingText(MappedText::of(text.toString())).text;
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
