#include "json.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace cli::json {

QString string(QStringView text)
{
    QString out;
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
    for (qsizetype i = textRead.indexOf(u'\r'); i >= 0; i = textRead.indexOf(u'\r', i + 1))
        m_carriageReturns.push_back(i);
}

qsizetype Offsets::operator()(qsizetype position) const
{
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
    }
    return {};
}

QString call(const formula::Call& root, const Offsets& offsets)
{
    // Text to write, or a call to open; kept on a stack, last piece first.
    using Piece = std::variant<QString, const formula::Call*>;
    std::vector<Piece> pieces{&root};
    const auto value = [&offsets](const formula::Value& v, std::vector<Piece>& into) {
        const QString head =
            u"{\"kind\":" + string(kindName(v.kind)) + u',' + span(v.span, offsets);
        if (v.call) {
            into.push_back(head + u",\"call\":");
            into.push_back(v.call.get());
            into.push_back(QStringLiteral("}"));
        } else {
            into.push_back(head + u",\"text\":" + string(v.text) + u'}');
        }
    };
    QString out;
    while (!pieces.empty()) {
        Piece piece = std::move(pieces.back());
        pieces.pop_back();
        if (const QString* text = std::get_if<QString>(&piece)) {
            out += *text;
            continue;
        }
        const formula::Call& c = *std::get<const formula::Call*>(piece);
        std::vector<Piece> parts;
        parts.push_back(u'{' + span(c.span, offsets) + u",\"condition\":{\"text\":" +
                        string(c.condition) + u',' + span(c.conditionSpan, offsets) +
                        u"},\"ifTrue\":");
        value(c.ifTrue, parts);
        parts.push_back(QStringLiteral(",\"ifFalse\":"));
        if (c.ifFalse)
            value(*c.ifFalse, parts);
        else
            parts.push_back(QStringLiteral("null"));
        parts.push_back(QStringLiteral(",\"trailing\":"));
        parts.push_back(c.trailing.isEmpty() ? QStringLiteral("null")
                                             : u"{\"text\":" + string(c.trailing) + u',' +
                                                   span(c.trailingSpan, offsets) + u'}');
        parts.push_back(QStringLiteral("}"));
        pieces.insert(pieces.end(), std::make_move_iterator(parts.rbegin()),
                      std::make_move_iterator(parts.rend()));
    }
    return out;
}

QString test(const formula::Outcome::Test& t)
{
    return u"{\"condition\":" + string(t.condition) + u",\"holds\":" +
           (t.holds ? QStringLiteral("true") : QStringLiteral("false")) + u'}';
}

} // namespace cli::json
