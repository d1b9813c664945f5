#include "formula/grammar.h"

#include <algorithm>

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
    from = qMax<qsizetype>(from, 0);
    if (name.isEmpty())
        return {};
    const auto callAt = [&](qsizetype at) -> CallMatch {
        if (at < from || (at > from && continuesName(text[at - 1])) || !nameAt(text, at, name))
            return {};
        qsizetype open = at + name.size();
        while (open < to && text[open].isSpace())
            ++open;
        return open < to && text[open] == u'(' ? CallMatch{at, open} : CallMatch{};
    };
    if (name.contains(u'(')) {
        for (qsizetype at = from; at + name.size() < to; ++at)
            if (const CallMatch call = callAt(at); call.found())
                return call;
        return {};
    }
    // Every call ends with "(": each one found, in text order, stands right after a name
    // and its blanks, which gives where the name would start.
    for (qsizetype open = text.indexOf(u'(', from); open >= 0 && open < to;
         open = text.indexOf(u'(', open + 1)) {
        qsizetype nameEnd = open;
        while (nameEnd > from && text[nameEnd - 1].isSpace())
            --nameEnd;
        if (const CallMatch call = callAt(nameEnd - name.size()); call.found())
            return call;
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
    return {given, {{0, 0}}};
}

qsizetype MappedText::originOf(qsizetype index) const
{
    if (runs.empty())
        return index;
    if (index >= text.size() && !text.isEmpty())
        return originOf(text.size() - 1) + 1;
    const auto run = std::upper_bound(runs.begin(), runs.end(), index,
                                      [](qsizetype i, const Run& r) { return i < r.from; });
    const Run& r = run == runs.begin() ? *run : *(run - 1);
    return r.origin + (index - r.from);
}

namespace {
// Appends text[from, to) of `in` to `out`, with where each character came from.
void appendSlice(MappedText& out, const MappedText& in, qsizetype from, qsizetype to)
{
    if (from >= to)
        return;
    const qsizetype at = out.text.size();
    out.text.append(QStringView(in.text).sliced(from, to - from));
    out.runs.push_back({at, in.originOf(from)});
    // A run of `in` that starts inside the slice starts a run of `out` too.
    auto run = std::upper_bound(in.runs.begin(), in.runs.end(), from,
                                [](qsizetype i, const MappedText::Run& r) { return i < r.from; });
    for (; run != in.runs.end() && run->from < to; ++run)
        out.runs.push_back({at + (run->from - from), run->origin});
}

MappedText trimmedMapped(const MappedText& in)
{
    qsizetype first = 0;
    qsizetype last = in.text.size();
    while (first < last && in.text[first].isSpace())
        ++first;
    while (last > first && in.text[last - 1].isSpace())
        --last;
    MappedText out;
    appendSlice(out, in, first, last);
    return out;
}
} // namespace

MappedText withoutMarker(const MappedText& text, QStringView marker)
{
    if (marker.isEmpty() || !text.text.contains(marker))
        return text;
    const QString& in = text.text;
    // The marker continues a line only where the line ends: elsewhere, in quoted text
    // above all, it is the user's own text and stays.
    const auto endsLine = [&in](qsizetype after) {
        while (after < in.size() && (in[after] == u' ' || in[after] == u'\t'))
            ++after;
        return after == in.size() || in[after] == u'\r' || in[after] == u'\n';
    };
    MappedText out;
    out.text.reserve(in.size());
    qsizetype from = 0;
    for (qsizetype at = in.indexOf(marker); at >= 0; at = in.indexOf(marker, at + 1)) {
        if (at < from || !endsLine(at + marker.size()))
            continue;
        appendSlice(out, text, from, at);
        from = at + marker.size();
    }
    appendSlice(out, text, from, in.size());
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
    const QString pair = QString(character) + u'\r';
    MappedText out;
    qsizetype from = 0;
    for (qsizetype at = text.text.indexOf(pair); at >= 0; at = text.text.indexOf(pair, from)) {
        appendSlice(out, text, from, at);
        from = at + 1; // the carriage return stays
    }
    appendSlice(out, text, from, text.text.size());
    return out;
}

MappedText workingText(const MappedText& text)
{
    const QString& in = text.text;
    MappedText out;
    out.text.reserve(in.size());
    // The next carriage return and the next line feed, each found once.
    qsizetype nextCr = -2;
    qsizetype nextLf = -2;
    qsizetype i = 0;
    while (i < in.size()) {
        if (nextCr != -1 && nextCr < i)
            nextCr = in.indexOf(u'\r', i);
        if (nextLf != -1 && nextLf < i)
            nextLf = in.indexOf(u'\n', i);
        const qsizetype lineBreak = nextCr < 0 ? (nextLf < 0 ? in.size() : nextLf)
                                               : (nextLf < 0 ? nextCr : qMin(nextCr, nextLf));
        appendSlice(out, text, i, lineBreak);
        if (lineBreak == in.size())
            break;
        qsizetype next = lineBreak;
        while (next < in.size() && isLineBreak(in[next]))
            ++next;
        if (!out.text.isEmpty() && !out.text.back().isSpace() && next < in.size() &&
            !in[next].isSpace()) {
            out.runs.push_back({out.text.size(), text.originOf(lineBreak)});
            out.text.append(u' ');
        }
        i = next;
    }
    // Trimmed as QString::trimmed() does: every kind of white space at either end.
    return trimmedMapped(out);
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

Split split(QStringView text, qsizetype from, qsizetype to, QChar separator, QChar quote,
            bool brackets = false)
{
    Split out;
    qint64 depth = 0;
    bool& quoted = out.quoted;
    to = qMin(to, text.size());
    for (qsizetype i = qMax<qsizetype>(from, 0); i < to; ++i) {
        const QChar ch = text[i];
        const bool opens = ch == u'(' || (brackets && (ch == u'[' || ch == u'{'));
        const bool closes = ch == u')' || (brackets && (ch == u']' || ch == u'}'));
        if (opens && ch != separator && !quoted) {
            ++depth;
        } else if (closes && ch != separator && !quoted) {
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

PartProblem checkPart(QStringView text, QChar separator, QChar quote, bool brackets)
{
    const Split parts = split(text, 0, text.size(), separator, quote, brackets);
    if (!parts.separators.empty())
        return PartProblem::Separator;
    return parts.quoted ? PartProblem::OpenQuote : PartProblem::None;
}

} // namespace formula
