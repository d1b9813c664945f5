/*
 * Builds the findings shown for the calls of a formula. check() walks the list from listCalls() in
 * order and, for each call, looks for several things: identical values, a condition already
 * decided on the way down, a constant condition, a missing value if false when other calls have
 * one, empty or placeholder parts, nesting past the limit, and a condition opposite to one above.
 * Every finding goes into one vector through CallChecks, which stamps it with the call's index and
 * helpTopic(kind). The first check() computes comparedAbove() itself; the second takes one ready,
 * with one entry per call in the order of `calls`.
 */
#include "formula/checks.h"

#include "formula/conditions.h"

using namespace Qt::StringLiterals;

namespace formula {

namespace {
using Kind = Finding::Kind;
using Part = Finding::Part;

// The texts the window writes into a new or added call.
bool isPlaceholder(const QString& text)
{
    // Exact, case-sensitive match; callers trim the text first.
    return text == u"Condition" || text == u"Valeur si vrai" || text == u"Valeur si faux";
}

QString quoted(const QString& text)
{
    return u"« " + text + u" »";
}

QString truth(bool holds)
{
    return holds ? QStringLiteral("vraie") : QStringLiteral("fausse");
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
    return sameFormula(a, b);
}

// A part with no text, or with a placeholder's.
void checkText(CallChecks& checks, Part part, const QString& text)
{
    // Indexed by int(part); slot 0 is never used and is left empty.
    static const QString empty[] = {QString(), QStringLiteral("La condition est vide."),
                                    QStringLiteral("La valeur si vrai est vide."),
                                    QStringLiteral("La valeur si faux est vide.")};
    if (text.trimmed().isEmpty())
        checks.add(Kind::EmptyPart, part, empty[int(part)]);
    else if (isPlaceholder(text.trimmed()))
        checks.add(Kind::Placeholder, part,
                   quoted(text.trimmed()) +
                       u" est le texte d'exemple d'un nouvel appel : remplacez-le.");
}

void checkValue(CallChecks& checks, Part part, const Value& value)
{
    // Only a plain-text value is checked; a call, text with calls, or a refused call is not.
    if (!value.call && value.kind == Value::Kind::Text)
        checkText(checks, part, value.text);
}
} // namespace

int helpTopic(Finding::Kind kind)
{
    // One topic per kind, numbered from 101, so the kind with value 0 maps to topic 101.
    return 101 + int(kind);
}

std::vector<Finding> check(const std::vector<CallPlace>& calls, const TextParams& params,
                           const CheckOptions& options)
{
    return check(calls, comparedAbove(calls, params.quoteChar()), params, options);
}

std::vector<Finding> check(const std::vector<CallPlace>& calls,
                           const std::vector<Compared>& compared, const TextParams& params,
                           const CheckOptions& options)
{
    std::vector<Finding> out;
    const QChar quote = params.quoteChar();
    // Computed once over the whole list, so MissingValueIfFalse is reported only when the formula
    // mixes two- and three-argument calls.
    const bool someHaveValueIfFalse = std::any_of(
        calls.begin(), calls.end(), [](const CallPlace& p) { return bool(p.call->ifFalse); });

    for (int i = 0; i < int(calls.size()); ++i) {
        const CallPlace& place = calls[size_t(i)];
        const Call& call = *place.call;
        const QString condition = call.condition.text.trimmed();
        CallChecks checks(out, i);

        if (call.ifFalse && sameValues(call.ifTrue, *call.ifFalse))
            checks.add(Kind::SameValues, Part::Call,
                       u"Les deux valeurs sont identiques : la condition " + quoted(condition) +
                           u" ne change pas le résultat.");

        // The same condition above, or the same comparison written otherwise.
        const Compared& above = compared[size_t(i)];
        // An exact repeat of the condition text (sameAs) takes precedence over a comparison
        // written differently. For example, "a > 0" under "a > 0" uses sameAs, and "a > 0" under
        // "a>0" uses above.same.
        const int same = place.sameAs >= 0 ? place.sameAs : above.same;
        if (same >= 0) {
            const bool holds = place.sameAs >= 0 ? place.sameAsHolds : above.sameHolds;
            // When the way down took the upper call's value if true, this condition is true here,
            // so its value if false is the unreachable side that gets flagged.
            checks.add(Kind::RepeatedCondition, holds ? Part::IfFalse : Part::IfTrue,
                       u"La condition " + quoted(condition) + u" est déjà " + truth(holds) +
                           u" sur ce chemin (niveau " + QString::number(calls[size_t(same)].level) +
                           u") : la " + sideName(!holds) + u" ne peut jamais être choisie.");
        }

        const Constant constant = constantOf(condition, quote);
        if (constant != Constant::No) {
            // Indexed by int(constant); slot 0 stands for Constant::No, which never reaches here.
            static const QString says[] = {
                {},
                QStringLiteral(
                    "est toujours vraie : la valeur si faux ne peut jamais être choisie."),
                QStringLiteral(
                    "est toujours fausse : la valeur si vrai ne peut jamais être choisie."),
                QStringLiteral("ne dépend d'aucune donnée : son résultat est toujours le même.")};
            checks.add(Kind::ConstantCondition, Part::Condition,
                       u"La condition " + quoted(condition) + u' ' + says[int(constant)]);
        }

        // A call without a value if false gives Null when its condition is false, as the message
        // says.
        if (!call.ifFalse && someHaveValueIfFalse)
            checks.add(Kind::MissingValueIfFalse, Part::Call,
                       u"Cet appel n'a pas de valeur si faux, contrairement à d'autres appels "
                       u"de la formule : quand la condition " +
                           quoted(condition) + u" est fausse, il donne Null.");

        checkText(checks, Part::Condition, call.condition.text);
        checkValue(checks, Part::IfTrue, call.ifTrue);
        if (call.ifFalse)
            checkValue(checks, Part::IfFalse, *call.ifFalse);

        // Equality, not >=, so only calls at the first level past the limit are reported. With
        // maxLevel 7, level-8 calls are flagged, but their level-9 children are not.
        if (place.level == options.maxLevel + 1)
            checks.add(Kind::TooDeep, Part::Call,
                       u"Cet appel est au niveau " + QString::number(place.level) +
                           u" : l'imbrication dépasse la limite de " +
                           QString::number(options.maxLevel) + u" niveaux.");

        // comparedAbove() already inverts the side taken at the opposite call, so `holds` is this
        // call's own condition on the path, as in the same-condition check.
        if (above.opposite >= 0) {
            const bool holds = above.oppositeHolds;
            const CallPlace& opposite = calls[size_t(above.opposite)];
            checks.add(Kind::NegatedCondition, holds ? Part::IfFalse : Part::IfTrue,
                       u"La condition " + quoted(condition) + u" est le contraire de " +
                           quoted(opposite.call->condition.text.trimmed()) + u" (niveau " +
                           QString::number(opposite.level) + u") : elle est toujours " +
                           truth(holds) + u" sur ce chemin, la " + sideName(!holds) +
                           u" ne peut jamais être choisie.");
        }
    }
    return out;
}

} // namespace formula
