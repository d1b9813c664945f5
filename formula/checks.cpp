#include "formula/checks.h"

#include "formula/conditions.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace formula {

namespace {
using Kind = Finding::Kind;
using Part = Finding::Part;

// The texts the window writes into a new or added call.
bool isPlaceholder(const QString& text)
{
    return text == u"Condition" || text == u"Valeur si vrai" || text == u"Valeur si faux";
}

QString quoted(const QString& text)
{
    return QStringLiteral("« %1 »").arg(text);
}

QString sideName(bool ifTrue)
{
    return ifTrue ? QStringLiteral("valeur si vrai") : QStringLiteral("valeur si faux");
}

// The findings of one call, in order; `path` tells what the calls above prove.
class CallChecks
{
public:
    CallChecks(std::vector<Finding>& out, int index) : m_out(out), m_index(index) {}
    void add(Kind kind, Part part, const QString& text)
    {
        m_out.push_back({kind, m_index, part, text, helpTopic(kind)});
    }

private:
    std::vector<Finding>& m_out;
    int m_index;
};

bool sameValues(const Value& a, const Value& b)
{
    if (a.call || b.call)
        return a.call && b.call && sameFormula(*a.call, *b.call);
    return a.kind == b.kind && a.text == b.text;
}

// A part with no text, or with a placeholder's.
void checkText(CallChecks& checks, Part part, const QString& text)
{
    static const QString empty[] = {QString(), QStringLiteral("La condition est vide."),
                                    QStringLiteral("La valeur si vrai est vide."),
                                    QStringLiteral("La valeur si faux est vide.")};
    if (text.trimmed().isEmpty())
        checks.add(Kind::EmptyPart, part, empty[int(part)]);
    else if (isPlaceholder(text.trimmed()))
        checks.add(Kind::Placeholder, part,
                   QStringLiteral("%1 est le texte d'exemple d'un nouvel appel : remplacez-le.")
                       .arg(quoted(text.trimmed())));
}

void checkValue(CallChecks& checks, Part part, const Value& value)
{
    if (!value.call && value.kind == Value::Kind::Text)
        checkText(checks, part, value.text);
}
} // namespace

int helpTopic(Finding::Kind kind)
{
    return 101 + int(kind);
}

std::vector<Finding> check(const std::vector<CallPlace>& calls, const TextParams& params,
                           const CheckOptions& options)
{
    std::vector<Finding> out;
    const QChar quote = params.quoteChar();
    const bool someHaveValueIfFalse = std::any_of(
        calls.begin(), calls.end(), [](const CallPlace& p) { return bool(p.call->ifFalse); });

    // The comparisons on the way down, by key, with the depth where each stands.
    QHash<QString, QList<size_t>> comparisons;
    std::vector<std::optional<Comparison>> comparisonAt(calls.size());
    PathStack path(calls);
    for (int i = 0; i < int(calls.size()); ++i) {
        path.enter(i, [&](int left) {
            if (const auto& c = comparisonAt[size_t(left)])
                comparisons[c->key()].removeLast();
        });
        const CallPlace& place = calls[size_t(i)];
        const Call& call = *place.call;
        const QString condition = call.condition.trimmed();
        CallChecks checks(out, i);

        if (call.ifFalse && sameValues(call.ifTrue, *call.ifFalse))
            checks.add(Kind::SameValues, Part::Call,
                       QStringLiteral("Les deux valeurs sont identiques : la condition %1 ne "
                                      "change pas le résultat.")
                           .arg(quoted(condition)));

        if (place.sameAs >= 0) {
            const bool holds = place.sameAsHolds;
            checks.add(Kind::RepeatedCondition, holds ? Part::IfFalse : Part::IfTrue,
                       QStringLiteral("La condition %1 est déjà %2 sur ce chemin (niveau %3) : "
                                      "la %4 ne peut jamais être choisie.")
                           .arg(quoted(condition), holds ? u"vraie"_s : u"fausse"_s)
                           .arg(calls[size_t(place.sameAs)].level)
                           .arg(sideName(!holds)));
        }

        const Constant constant = constantOf(condition, quote);
        if (constant != Constant::No) {
            static const QString says[] = {
                {},
                QStringLiteral(
                    "est toujours vraie : la valeur si faux ne peut jamais être choisie."),
                QStringLiteral(
                    "est toujours fausse : la valeur si vrai ne peut jamais être choisie."),
                QStringLiteral("ne dépend d'aucune donnée : son résultat est toujours le même.")};
            checks.add(
                Kind::ConstantCondition, Part::Condition,
                QStringLiteral("La condition %1 %2").arg(quoted(condition), says[int(constant)]));
        }

        if (!call.ifFalse && someHaveValueIfFalse)
            checks.add(Kind::MissingValueIfFalse, Part::Call,
                       QStringLiteral("Cet appel n'a pas de valeur si faux, contrairement à "
                                      "d'autres appels de la formule : quand la condition %1 "
                                      "est fausse, il donne Null.")
                           .arg(quoted(condition)));

        checkText(checks, Part::Condition, call.condition);
        checkValue(checks, Part::IfTrue, call.ifTrue);
        if (call.ifFalse)
            checkValue(checks, Part::IfFalse, *call.ifFalse);

        if (place.level == options.maxLevel + 1)
            checks.add(Kind::TooDeep, Part::Call,
                       QStringLiteral("Cet appel est au niveau %1 : l'imbrication dépasse la "
                                      "limite de %2 niveaux.")
                           .arg(place.level)
                           .arg(options.maxLevel));

        comparisonAt[size_t(i)] = comparisonOf(condition, quote);
        if (const auto& c = comparisonAt[size_t(i)]) {
            const QList<size_t>& opposite = comparisons.value(c->negated().key());
            if (!opposite.isEmpty()) {
                // The opposite comparison holds on this path exactly when the way down
                // took the ancestor's value if false.
                const size_t depth = opposite.last();
                const bool holds = !path.holdsAt(depth);
                int ancestor = i;
                for (size_t d = path.depth() - 1; d > depth; --d)
                    ancestor = calls[size_t(ancestor)].parent;
                const Call& above = *calls[size_t(ancestor)].call;
                checks.add(Kind::NegatedCondition, holds ? Part::IfFalse : Part::IfTrue,
                           QStringLiteral("La condition %1 est le contraire de %2 (niveau %3) : "
                                          "elle est toujours %4 sur ce chemin, la %5 ne peut "
                                          "jamais être choisie.")
                               .arg(quoted(condition), quoted(above.condition.trimmed()))
                               .arg(calls[size_t(ancestor)].level)
                               .arg(holds ? u"vraie"_s : u"fausse"_s, sideName(!holds)));
            }
            comparisons[c->key()].append(path.depth() - 1);
        }
    }
    return out;
}

} // namespace formula
