/*
 * Writes the command line's JSON as strings built by hand: escaped strings, spans mapped through
 * Offsets, kind names, and whole calls or formulas. A call tree is written without recursion.
 * write keeps a stack of pieces, each either finished text or a call still to open, and pops the
 * last one each time. Text goes to the output, and a call is replaced by its own pieces, so nested
 * calls wait on a heap vector rather than on the C++ call stack. pushValue adds the pieces of one
 * value in reading order, and each caller puts them on the stack reversed so the first piece is
 * popped first.
 */
#include "json.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace cli::json {

QString string(QStringView text)
{
    QString out;
    // Two more characters for the enclosing quotes; escapes can still grow the string past this.
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (ch.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += ch;
        }
    }
    out += u'"';
    return out;
}

Offsets::Offsets(const QString& textRead)
{
    // Records every carriage return's index in ascending order, which the binary search in
    // operator() relies on.
    for (qsizetype i = textRead.indexOf(u'\r'); i >= 0; i = textRead.indexOf(u'\r', i + 1))
        m_carriageReturns.push_back(i);
}

qsizetype Offsets::operator()(qsizetype position) const
{
    // lower_bound finds the first carriage return at or after position, so its index is the count
    // of carriage returns strictly before it. For "a\r\nb" the only one is at 1: position 3 ('b')
    // becomes 2, while position 1, the carriage return itself, stays 1.
    const auto before =
        std::lower_bound(m_carriageReturns.begin(), m_carriageReturns.end(), position);
    return position - (before - m_carriageReturns.begin());
}

QString span(const formula::Span& s, const Offsets& offsets)
{
    return QStringLiteral("\"start\":%1,\"end\":%2").arg(offsets(s.start)).arg(offsets(s.end));
}

QString parameters(const formula::TextParams& p)
{
    return u"{\"function\":" + string(p.function) + u",\"separator\":" + string(p.separator) +
           u",\"continuation\":" + string(p.continuation) + u",\"quote\":" + string(p.quote) + u'}';
}

QString kindName(formula::Diagnosis::Kind kind)
{
    using K = formula::Diagnosis::Kind;
    switch (kind) {
    case K::LineEndCharacter:
        return QStringLiteral("line-end-character");
    case K::OpenQuote:
        return QStringLiteral("open-quote");
    case K::Refused:
        return QStringLiteral("refused");
    case K::CallInCondition:
        return QStringLiteral("call-in-condition");
    case K::Failed:
        return QStringLiteral("failed");
    case K::QuotedCall:
        return QStringLiteral("quoted-call");
    case K::CallAfterText:
        return QStringLiteral("call-after-text");
    case K::TrailingText:
        return QStringLiteral("trailing-text");
    case K::TwoCalls:
        return QStringLiteral("two-calls");
    }
    // Reached only for a value outside the listed enumerators; the empty name is then written as
    // an empty JSON string.
    return {};
}

QString kindName(formula::Value::Kind kind)
{
    using K = formula::Value::Kind;
    switch (kind) {
    case K::Text:
        return QStringLiteral("text");
    case K::Call:
        return QStringLiteral("call");
    case K::RefusedCall:
        return QStringLiteral("refused-call");
    case K::CallAfterText:
        return QStringLiteral("call-after-text");
    case K::QuotedCall:
        return QStringLiteral("quoted-call");
    case K::Mixed:
        return QStringLiteral("text-with-calls");
    }
    return {};
}

namespace {
// Text to write, or a call to open with its path; kept on a stack, last piece first.
struct CallToOpen
{
    const formula::Call* call;
    QString path;
};
using Piece = std::variant<QString, CallToOpen>;

// A value: its kind and place, then its text, its call, or its text and pieces.
void pushValue(const formula::Value& v, const QString& path, int part, const Offsets& offsets,
               std::vector<Piece>& into)
{
    // Every value opens with its kind and span; what follows depends on the kind: a call, only
    // text, or text plus its pieces.
    QString head = u"{\"kind\":" + string(kindName(v.kind)) + u',' + span(v.span, offsets);
    if (v.kind == formula::Value::Kind::Call) {
        into.push_back(head + u",\"call\":");
        // The call is not expanded here but left for write to open, under a path one step below
        // `path` for this argument.
        into.push_back(CallToOpen{v.call.get(), path + u'/' + formula::stepName(part, 0)});
        into.push_back(QStringLiteral("}"));
        return;
    }
    head += u",\"text\":" + string(v.text);
    // Text, refused calls, calls after text and quoted calls carry only their text.
    if (v.kind != formula::Value::Kind::Mixed) {
        into.push_back(head + u'}');
        return;
    }
    into.push_back(head + u",\"pieces\":[");
    // When the whole formula holds a single call, that call takes the formula's own path ("P")
    // rather than a step below it.
    const bool alone = part == 0 && v.callCount() == 1; // the formula's one call is its top
    int rank = 0;
    bool first = true;
    for (const formula::Value& piece : v.pieces) {
        const QString comma = first ? QString() : QStringLiteral(",");
        first = false;
        const QString pieceHead =
            comma + u"{\"kind\":" + string(kindName(piece.kind)) + u',' + span(piece.span, offsets);
        if (piece.kind != formula::Value::Kind::Call) {
            into.push_back(pieceHead + u",\"text\":" + string(piece.text) + u'}');
            continue;
        }
        // Only call pieces are ranked, counting from 1, so text pieces between calls do not shift
        // the step names.
        ++rank;
        into.push_back(pieceHead + u",\"call\":");
        into.push_back(CallToOpen{piece.call.get(),
                                  alone ? path : path + u'/' + formula::stepName(part, rank)});
        into.push_back(QStringLiteral("}"));
    }
    into.push_back(QStringLiteral("]}"));
}

QString write(std::vector<Piece> pieces, const Offsets& offsets)
{
    QString out;
    while (!pieces.empty()) {
        Piece piece = std::move(pieces.back());
        pieces.pop_back();
        if (const QString* text = std::get_if<QString>(&piece)) {
            out += *text;
            continue;
        }
        // The call's fields go into parts in reading order: span and path, condition, ifTrue,
        // ifFalse, trailing. Calls nested in them stay unopened CallToOpen pieces.
        const auto& [c, path] = std::get<CallToOpen>(piece);
        std::vector<Piece> parts;
        parts.push_back(u'{' + span(c->span, offsets) + u",\"path\":" + string(path) +
                        u",\"condition\":");
        pushValue(c->condition, path, 1, offsets, parts);
        parts.push_back(QStringLiteral(",\"ifTrue\":"));
        pushValue(c->ifTrue, path, 2, offsets, parts);
        parts.push_back(QStringLiteral(",\"ifFalse\":"));
        // A missing third argument is written as JSON null, as is an empty trailing text.
        if (c->ifFalse)
            pushValue(*c->ifFalse, path, 3, offsets, parts);
        else
            parts.push_back(QStringLiteral("null"));
        parts.push_back(QStringLiteral(",\"trailing\":"));
        parts.push_back(c->trailing.isEmpty() ? QStringLiteral("null")
                                              : u"{\"text\":" + string(c->trailing) + u',' +
                                                    span(c->trailingSpan, offsets) + u'}');
        parts.push_back(QStringLiteral("}"));
        // Reversed so the call's opening text lands on top of the stack and is written next,
        // before anything pushed earlier.
        pieces.insert(pieces.end(), std::make_move_iterator(parts.rbegin()),
                      std::make_move_iterator(parts.rend()));
    }
    return out;
}
} // namespace

QString call(const formula::Call& root, const Offsets& offsets, const QString& path)
{
    // A stack of one call needs no reversal.
    return write({CallToOpen{&root, path}}, offsets);
}

QString formula(const formula::Value& f, const Offsets& offsets)
{
    std::vector<Piece> pieces;
    pushValue(f, QStringLiteral("P"), 0, offsets, pieces);
    // pushValue appended in reading order; reversing puts the first piece at the back, where write
    // pops.
    std::reverse(pieces.begin(), pieces.end());
    return write(std::move(pieces), offsets);
}

QString test(const formula::Outcome::Test& t)
{
    return u"{\"condition\":" + string(t.condition) + u",\"holds\":" +
           (t.holds ? QStringLiteral("true") : QStringLiteral("false")) + u'}';
}

} // namespace cli::json
