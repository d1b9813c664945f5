#include "formula/call.h"

#include <vector>

namespace formula {

Value::Value(const Value& other)
    : kind(other.kind), text(other.text),
      call(other.call ? std::make_unique<Call>(*other.call) : nullptr), notice(other.notice),
      span(other.span), read(other.read)
{}

Value& Value::operator=(const Value& other)
{
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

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

Call::~Call()
{
    std::vector<std::unique_ptr<Call>> pending;
    const auto takeNested = [&pending](Call& c) {
        if (c.ifTrue.call)
            pending.push_back(std::move(c.ifTrue.call));
        if (c.ifFalse && c.ifFalse->call)
            pending.push_back(std::move(c.ifFalse->call));
    };
    takeNested(*this);
    while (!pending.empty()) {
        std::unique_ptr<Call> next = std::move(pending.back());
        pending.pop_back();
        takeNested(*next);
    }
}

namespace {
// Visits the calls of a tree in visiting order, with their paths, without recursing.
template <typename Visit> void visitCalls(const Call& root, Visit visit)
{
    std::vector<std::pair<const Call*, QString>> pending{{&root, QStringLiteral("P")}};
    while (!pending.empty()) {
        const auto [call, path] = pending.back();
        pending.pop_back();
        visit(*call, path);
        if (call->ifFalse && call->ifFalse->call)
            pending.push_back({call->ifFalse->call.get(), path + QStringLiteral("/F")});
        if (call->ifTrue.call)
            pending.push_back({call->ifTrue.call.get(), path + QStringLiteral("/V")});
    }
}

bool sameValue(const Value& a, const Value& b)
{
    return a.kind == b.kind && (a.kind == Value::Kind::Call || a.text == b.text) &&
           bool(a.call) == bool(b.call);
}

bool sameOwnParts(const Call& a, const Call& b)
{
    return a.condition == b.condition && a.trailing == b.trailing &&
           sameValue(a.ifTrue, b.ifTrue) && bool(a.ifFalse) == bool(b.ifFalse) &&
           (!a.ifFalse || sameValue(*a.ifFalse, *b.ifFalse));
}
} // namespace

bool sameFormula(const Call& a, const Call& b)
{
    std::vector<std::pair<const Call*, const Call*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (!sameOwnParts(*x, *y))
            return false;
        if (x->ifTrue.call)
            pending.push_back({x->ifTrue.call.get(), y->ifTrue.call.get()});
        if (x->ifFalse && x->ifFalse->call)
            pending.push_back({x->ifFalse->call.get(), y->ifFalse->call.get()});
    }
    return true;
}

QStringList outline(const Call& root)
{
    QStringList lines;
    const auto value = [](const Value& v) -> QString {
        if (v.kind == Value::Kind::Call)
            return QStringLiteral("[*]");
        return u'[' + v.text + u']' + (v.isError() ? QStringLiteral("!") : QString());
    };
    visitCalls(root, [&](const Call& call, const QString& path) {
        QString line = path + QStringLiteral(" [") + call.condition + u']' + value(call.ifTrue);
        line += call.ifFalse ? value(*call.ifFalse) : QStringLiteral("~");
        if (!call.trailing.isEmpty())
            line += QStringLiteral(" +[") + call.trailing + u']';
        lines << line;
    });
    return lines;
}

QString writeCall(const TextParams& params, QStringView condition, QStringView ifTrue,
                  const std::optional<QStringView>& ifFalse, QStringView trailing)
{
    QString text = params.function + u'(' + condition + params.separator + ifTrue;
    if (ifFalse)
        text += params.separator + *ifFalse;
    return text + u')' + trailing;
}

QString write(const Call& root, const TextParams& params)
{
    // Children before parents: each call is written once its nested calls are.
    struct Frame
    {
        const Call* call;
        bool nestedDone;
    };
    std::vector<Frame> pending{{&root, false}};
    std::vector<QString> written; // texts of the calls whose parents wait for them
    while (!pending.empty()) {
        Frame& top = pending.back();
        const Call& call = *top.call;
        if (!top.nestedDone) {
            top.nestedDone = true;
            if (call.ifFalse && call.ifFalse->call)
                pending.push_back({call.ifFalse->call.get(), false});
            if (call.ifTrue.call)
                pending.push_back({call.ifTrue.call.get(), false});
            continue;
        }
        pending.pop_back();
        // The value if true was written before the value if false: it lies below it.
        std::optional<QString> ifFalse;
        if (call.ifFalse && call.ifFalse->call) {
            ifFalse = std::move(written.back());
            written.pop_back();
        } else if (call.ifFalse && !call.ifFalse->text.isEmpty()) {
            // An empty value if false is written as none, as the tree writes it.
            ifFalse = call.ifFalse->text;
        }
        QString ifTrue = call.ifTrue.text;
        if (call.ifTrue.call) {
            ifTrue = std::move(written.back());
            written.pop_back();
        }
        written.push_back(writeCall(params, call.condition, ifTrue,
                                    ifFalse ? std::optional<QStringView>(*ifFalse) : std::nullopt,
                                    call.trailing));
    }
    return written.back();
}

} // namespace formula
