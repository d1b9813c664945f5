/*
 * Holds a formula as a tree. A Value is text, one Call, or mixed pieces of text and calls; a Call
 * owns its condition value, its true value, an optional false value and its trailing text. The
 * walks below and the Call destructor use explicit stacks instead of recursion. nestedCalls() and
 * topCalls() list a level's calls with their part and rank. visitCalls() turns those into paths
 * such as P/V2 for outlines, sameCalls() pairs them for comparison, and writeCalls() writes
 * children before parents to rebuild the text with the given TextParams.
 */
#include "formula/call.h"

#include <vector>

namespace formula {

// Copying is deep: the nested call gets a new Call of its own, so the copy shares no call with the
// original.
Value::Value(const Value& other)
    : kind(other.kind), text(other.text),
      call(other.call ? std::make_unique<Call>(*other.call) : nullptr), pieces(other.pieces),
      notice(other.notice), span(other.span), read(other.read)
{}

// Copy, then move: if copying throws, this value is left as it was.
Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Defined here, where Call is complete, because unique_ptr<Call> needs the complete type to
// destroy it.
Value::~Value() = default;

Value Value::ofText(const QString& text)
{
    Value v;
    v.text = text;
    return v;
}

Value Value::ofCall(Call call)
{
    Value v;
    v.kind = Kind::Call;
    v.call = std::make_unique<Call>(std::move(call));
    return v;
}

// The whole text is kept beside the pieces it was split into.
Value Value::ofPieces(std::vector<Value> pieces, const QString& text)
{
    Value v;
    v.kind = Kind::Mixed;
    v.text = text;
    v.pieces = std::move(pieces);
    return v;
}

bool Value::isError() const
{
    // A mixed value is in error when any piece is. For example, text, then a call, then a call
    // refused because it follows text gives true.
    if (kind == Kind::Mixed) {
        for (const Value& piece : pieces)
            if (piece.isError())
                return true;
        return false;
    }
    return kind == Kind::RefusedCall || kind == Kind::CallAfterText;
}

int Value::callCount() const
{
    // Counts one level only: calls inside a call's parts are not included.
    if (kind == Kind::Call)
        return 1;
    int count = 0;
    for (const Value& piece : pieces)
        count += piece.kind == Kind::Call ? 1 : 0;
    return count;
}

namespace {
// The calls a value holds at its own level, each with its rank in the part.
void appendCalls(std::vector<Nested>& out, const Value& value, int part)
{
    // A value that is one call gives it rank 0; a null call gives nothing.
    if (value.kind == Value::Kind::Call && value.call) {
        out.push_back({value.call.get(), part, 0});
        return;
    }
    // In a mixed value, calls are ranked from 1 in text order, each with its offset and length in
    // the joined piece texts. With pieces "=", a call of 10 characters, " & " and a call, the
    // ranks are 1 at offset 1 and 2 at offset 14.
    int rank = 0;
    qsizetype at = 0;
    for (const Value& piece : value.pieces) {
        if (piece.kind == Value::Kind::Call && piece.call)
            out.push_back({piece.call.get(), part, ++rank, &value, at, piece.text.size()});
        at += piece.text.size();
    }
}

// Takes out the calls a value owns, so that they are let go of one at a time.
void takeCalls(Value& value, std::vector<std::unique_ptr<Call>>& out)
{
    // Only ownership moves out; the values keep their kinds.
    if (value.call)
        out.push_back(std::move(value.call));
    for (Value& piece : value.pieces)
        if (piece.call)
            out.push_back(std::move(piece.call));
}
} // namespace

std::vector<Nested> nestedCalls(const Call& call)
{
    std::vector<Nested> out;
    // Parts are numbered 1 for the condition, 2 for true and 3 for false, and listed in that
    // order.
    appendCalls(out, call.condition, 1);
    appendCalls(out, call.ifTrue, 2);
    if (call.ifFalse)
        appendCalls(out, *call.ifFalse, 3);
    return out;
}

std::vector<Nested> topCalls(const Value& formula)
{
    std::vector<Nested> out;
    appendCalls(out, formula, 0);
    if (out.size() == 1)
        out.front().rank = 0; // the formula's one call is its top, text around it or not
    return out;
}

// Part 0 has no letter, so a top call is named by its rank alone. Part 2, rank 3 gives V3; part 1,
// rank 0 gives C. Parts outside 0 to 3 are clamped.
QString stepName(int part, int rank)
{
    static const QString letters[] = {QString(), QStringLiteral("C"), QStringLiteral("V"),
                                      QStringLiteral("F")};
    const QString number = rank > 0 ? QString::number(rank) : QString();
    return letters[qBound(0, part, 3)] + number;
}

QString titleOf(int part, const QString& path)
{
    static const QString words[] = {QStringLiteral("Fonction "), QStringLiteral("Condition "),
                                    QStringLiteral("Vrai "), QStringLiteral("Faux ")};
    // The root's path P gives Principal; other paths follow the part's word, so part 1 and P/C
    // give "Condition P/C".
    if (path == u"P")
        return QStringLiteral("Principal");
    return words[qBound(0, part, 3)] + path;
}

Call::~Call()
{
    // Letting unique_ptr destroy a deep chain would nest one destructor frame per level.
    std::vector<std::unique_ptr<Call>> pending;
    const auto takeNested = [&pending](Call& c) {
        takeCalls(c.condition, pending);
        takeCalls(c.ifTrue, pending);
        if (c.ifFalse)
            takeCalls(*c.ifFalse, pending);
    };
    // Each call's nested calls are moved into pending before that call dies, so its own destructor
    // finds none and returns at once.
    takeNested(*this);
    while (!pending.empty()) {
        std::unique_ptr<Call> next = std::move(pending.back());
        pending.pop_back();
        takeNested(*next);
    }
}

namespace {
// Visits the calls of a formula in visiting order, with their paths, without recursing.
template <typename Visit> void visitCalls(const std::vector<Nested>& top, Visit visit)
{
    struct Item
    {
        const Call* call;
        QString path;
    };
    std::vector<Item> pending;
    // Pushes in reverse, so the stack pops calls in listed order. The walk is depth-first with
    // parents first: the condition subtree, then true, then false.
    const auto push = [&pending](const std::vector<Nested>& calls, const QString& path) {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            pending.push_back({it->call, path.isEmpty()
                                             ? QStringLiteral("P")
                                             : path + u'/' + stepName(it->part, it->rank)});
    };
    // A lone top call is P; several top calls are P/1, P/2 and so on, from stepName(0, rank).
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        pending.push_back({it->call, it->rank == 0 ? QStringLiteral("P")
                                                   : QStringLiteral("P/") + stepName(0, it->rank)});
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        visit(*item.call, item.path);
        // Children are named after the parent's path, for example P/V1 and then P/V1/C.
        push(nestedCalls(*item.call), item.path);
    }
}

// Compares a value's shape and own text, not its calls' contents. For a call, only its presence
// counts; for a mixed value, each piece's kind and non-call text count. sameCalls() compares the
// calls themselves.
bool sameOwnValue(const Value& a, const Value& b)
{
    if (a.kind != b.kind || bool(a.call) != bool(b.call) || a.pieces.size() != b.pieces.size())
        return false;
    if (a.kind == Value::Kind::Call)
        return true;
    if (a.kind != Value::Kind::Mixed)
        return a.text == b.text;
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        const Value& x = a.pieces[i];
        const Value& y = b.pieces[i];
        if (x.kind != y.kind || bool(x.call) != bool(y.call) ||
            (x.kind != Value::Kind::Call && x.text != y.text))
            return false;
    }
    return true;
}

bool sameOwnParts(const Call& a, const Call& b)
{
    // The trailing text, the three parts, and whether both calls have a false part must all agree.
    return a.trailing == b.trailing && sameOwnValue(a.condition, b.condition) &&
           sameOwnValue(a.ifTrue, b.ifTrue) && bool(a.ifFalse) == bool(b.ifFalse) &&
           (!a.ifFalse || sameOwnValue(*a.ifFalse, *b.ifFalse));
}

bool sameCalls(std::vector<std::pair<const Call*, const Call*>> pending)
{
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (!sameOwnParts(*x, *y))
            return false;
        // sameOwnParts() has already matched the parts' shapes, so the two lists pair up by index
        // at the same parts and ranks.
        const std::vector<Nested> xs = nestedCalls(*x);
        const std::vector<Nested> ys = nestedCalls(*y);
        if (xs.size() != ys.size())
            return false;
        for (size_t i = 0; i < xs.size(); ++i)
            pending.push_back({xs[i].call, ys[i].call});
    }
    return true;
}
} // namespace

bool sameFormula(const Call& a, const Call& b)
{
    return sameCalls({{&a, &b}});
}

bool sameFormula(const Value& a, const Value& b)
{
    // Equal shapes also mean equal numbers of top calls, so ys[i] stays in range.
    if (!sameOwnValue(a, b))
        return false;
    const std::vector<Nested> xs = topCalls(a);
    const std::vector<Nested> ys = topCalls(b);
    std::vector<std::pair<const Call*, const Call*>> pending;
    for (size_t i = 0; i < xs.size(); ++i)
        pending.push_back({xs[i].call, ys[i].call});
    return sameCalls(std::move(pending));
}

namespace {
QString outlineOf(const Value& v)
{
    switch (v.kind) {
    case Value::Kind::Call:
        // A value that is a call shows as [*]; its contents get outline lines of their own.
        return QStringLiteral("[*]");
    case Value::Kind::Mixed: {
        QString text;
        // Call pieces show as «*» and error pieces get a trailing '!'. Text "=", a call and text
        // "x" give [=«*»x].
        for (const Value& piece : v.pieces)
            text += piece.kind == Value::Kind::Call ? QStringLiteral("«*»")
                    : piece.isError()               ? piece.text + u'!'
                                                    : piece.text;
        return u'[' + text + u']';
    }
    default:
        // Plain values show their text in brackets, followed by ! when in error.
        return u'[' + v.text + u']' + (v.isError() ? QStringLiteral("!") : QString());
    }
}

QStringList outlineCalls(const std::vector<Nested>& top)
{
    QStringList lines;
    visitCalls(top, [&](const Call& call, const QString& path) {
        // One line per call in visiting order: the path, the condition, the true part, then the
        // false part or ~ when there is none, and any trailing text as +[…].
        QString line = path + u' ' + outlineOf(call.condition) + outlineOf(call.ifTrue);
        line += call.ifFalse ? outlineOf(*call.ifFalse) : QStringLiteral("~");
        if (!call.trailing.isEmpty())
            line += QStringLiteral(" +[") + call.trailing + u']';
        lines << line;
    });
    return lines;
}
} // namespace

QStringList outline(const Call& root)
{
    // The root alone, at rank 0, is named P.
    return outlineCalls({{&root, 0, 0}});
}

QStringList outline(const Value& formula)
{
    QStringList lines;
    // A formula that is not exactly one call gets a first line F with its own outline, such as F
    // [=«*»], before the call lines.
    if (formula.kind != Value::Kind::Call)
        lines << QStringLiteral("F ") + outlineOf(formula);
    return lines + outlineCalls(topCalls(formula));
}

QString writeCall(const TextParams& params, QStringView condition, QStringView ifTrue,
                  const std::optional<QStringView>& ifFalse, QStringView trailing)
{
    // The function name is used as given, then the parts are joined by the separator. Function Iif
    // and separator ", " give Iif(a, b, c), followed by the trailing text.
    QString text = params.function + u'(' + condition + params.separator + ifTrue;
    if (ifFalse)
        text += params.separator + *ifFalse;
    return text + u')' + trailing;
}

TextParams writingParams(const Value& formula, const TextParams& params)
{
    // A name without surrounding spaces is used as is, without looking at the formula.
    if (params.function == params.function.trimmed())
        return params;
    // Text stands around calls somewhere: the formula itself, or a part of a call in it.
    bool textAroundCalls = false;
    std::vector<const Value*> pending{&formula};
    // Stops at the first mixed value found anywhere: the formula, its pieces or any call part.
    while (!pending.empty() && !textAroundCalls) {
        const Value& v = *pending.back();
        pending.pop_back();
        textAroundCalls = v.kind == Value::Kind::Mixed;
        for (const Value& piece : v.pieces)
            pending.push_back(&piece);
        if (const Call* c = v.call.get()) {
            pending.push_back(&c->condition);
            pending.push_back(&c->ifTrue);
            if (c->ifFalse)
                pending.push_back(&*c->ifFalse);
        }
    }
    if (!textAroundCalls)
        return params;
    TextParams trimmed = params;
    // Only the function name is trimmed, so " Iif" in a formula of "=" and a call writes
    // "=Iif(…)".
    trimmed.function = params.function.trimmed();
    return trimmed;
}

namespace {
// A value written, its calls taken in order from those written already.
QString writtenValue(const Value& value, std::vector<QString>::iterator& written)
{
    switch (value.kind) {
    case Value::Kind::Call:
        // Each call consumes the next written string. A call value with no call consumes none and
        // gives empty text, matching nestedCalls(), which lists no call for it.
        return value.call ? std::move(*written++) : QString();
    case Value::Kind::Mixed: {
        QString text;
        // Pieces are one level deep here: call pieces take written strings in order, and text
        // pieces give their text.
        for (const Value& piece : value.pieces)
            text +=
                piece.kind == Value::Kind::Call && piece.call ? std::move(*written++) : piece.text;
        return text;
    }
    default:
        return value.text;
    }
}

// The calls written children before parents, on a stack of their own: a formula nests
// thousands of levels deep. What `top` holds is left on `written`, in order.
void writeCalls(const std::vector<Nested>& top, const TextParams& params,
                std::vector<QString>& written)
{
    struct Frame
    {
        const Call* call;
        size_t nested = 0; // how many calls it holds
        bool nestedDone = false;
    };
    std::vector<Frame> pending;
    // Reversed so that the first top call is handled first.
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        pending.push_back({it->call});
    while (!pending.empty()) {
        Frame& frame = pending.back();
        const Call& call = *frame.call;
        // On the first visit, the nested calls are stacked and counted; on the second, once they
        // are all written, this call is written.
        if (!frame.nestedDone) {
            frame.nestedDone = true;
            const std::vector<Nested> nested = nestedCalls(call);
            frame.nested = nested.size();
            for (auto it = nested.rbegin(); it != nested.rend(); ++it)
                pending.push_back({it->call}); // `frame` is not used past this point
            continue;
        }
        const size_t nested = frame.nested;
        pending.pop_back();
        // The calls it holds were written last, in order.
        auto first = written.end() - qsizetype(nested);
        const QString condition = writtenValue(call.condition, first);
        const QString ifTrue = writtenValue(call.ifTrue, first);
        std::optional<QString> ifFalse;
        if (call.ifFalse) {
            ifFalse = writtenValue(*call.ifFalse, first);
            // An empty value if false is written as none, as the tree writes it.
            if (ifFalse->isEmpty() && call.ifFalse->kind != Value::Kind::Call)
                ifFalse.reset();
        }
        // The children's strings are replaced by this call's one string, keeping one string per
        // call.
        written.resize(written.size() - nested);
        written.push_back(writeCall(params, condition, ifTrue,
                                    ifFalse ? std::optional<QStringView>(*ifFalse) : std::nullopt,
                                    call.trailing));
    }
}
} // namespace

QString write(const Call& root, const TextParams& params)
{
    std::vector<QString> written;
    writeCalls({{&root, 0, 0}}, params, written);
    // The root leaves exactly one string.
    return written.back();
}

QString write(const Value& value, const TextParams& params)
{
    std::vector<QString> written;
    // Top calls are written first, one string each, then substituted into the formula's own text;
    // a formula with no calls is just its text.
    writeCalls(topCalls(value), writingParams(value, params), written);
    auto first = written.begin();
    return writtenValue(value, first);
}

} // namespace formula
