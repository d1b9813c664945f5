#include "formula/paths.h"

#include "formula/conditions.h"

namespace formula {

namespace {
// A condition holding "or", "ou" or "xor" as a word outside quotes reads otherwise once
// joined with "and".
bool holdsAnOr(const QString& condition)
{
    QString word;
    QChar quote;
    const auto isOr = [](const QString& w) {
        return w.compare(u"or", Qt::CaseInsensitive) == 0 ||
               w.compare(u"ou", Qt::CaseInsensitive) == 0 ||
               w.compare(u"xor", Qt::CaseInsensitive) == 0;
    };
    for (const QChar ch : condition) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == u'"' || ch == u'\'') {
            quote = ch;
        } else if (ch.isLetter()) {
            word += ch;
            continue;
        }
        if (isOr(word))
            return true;
        word.clear();
    }
    return isOr(word);
}

// The path being walked: its tests, each condition once, and how many of its calls ask
// for what the text rules out: a condition the other way from before, a comparison the
// other way from the same one above or the same way as its opposite, or a constant against
// its value.
class Walk
{
public:
    explicit Walk(QChar quote) : m_quote(quote) {}

    // Adds the test of a call on the way down; says what to undo on the way back.
    struct Step
    {
        bool added = false;
        bool contradicts = false;
        QString comparison{}; // the key of the comparison added
    };
    Step enter(const QString& condition, bool holds)
    {
        Step step;
        const QString k = conditionKey(condition);
        if (const auto found = m_index.constFind(k); found != m_index.cend()) {
            step.contradicts = m_path.tests[size_t(*found)].holds != holds;
        } else {
            m_index.insert(k, qsizetype(m_path.tests.size()));
            m_path.tests.push_back({condition, holds});
            step.added = true;
        }
        const QString trimmed = condition.trimmed();
        const std::optional<Comparison> c = comparisonOf(trimmed, m_quote);
        const Constant constant = constantOf(trimmed, c, m_quote);
        step.contradicts = step.contradicts || (constant == Constant::AlwaysTrue && !holds) ||
                           (constant == Constant::AlwaysFalse && holds);
        if (c) {
            // A comparison and its opposite are one test: "a <= 0" holding is "a > 0" failing.
            // Every one on the path must agree with those above it, however written.
            const QString opposite = c->negated().key();
            const bool asWritten = c->key() < opposite;
            step.comparison = asWritten ? c->key() : opposite;
            const bool truth = holds == asWritten;
            QList<bool>& seen = m_comparisons[step.comparison];
            step.contradicts = step.contradicts || (!seen.isEmpty() && seen.first() != truth);
            seen.append(truth);
        }
        m_contradictions += step.contradicts ? 1 : 0;
        return step;
    }
    void leave(const Step& step)
    {
        if (step.added) {
            m_index.remove(conditionKey(m_path.tests.back().condition));
            m_path.tests.pop_back();
        }
        if (!step.comparison.isEmpty())
            m_comparisons[step.comparison].removeLast();
        m_contradictions -= step.contradicts ? 1 : 0;
    }
    // The calls on the way, for the text after them.
    void enterCall(const Call& call) { m_calls.push_back(&call); }
    void leaveCall() { m_calls.pop_back(); }

    const Outcome& path() const { return m_path; }
    bool contradicts() const { return m_contradictions > 0; }

    const Outcome& at(const Value* value)
    {
        m_path.trailing.clear();
        for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
            m_path.trailing += (*it)->trailing;
        m_path.never = m_contradictions > 0;
        m_path.absent = !value;
        m_path.value = value ? value->text : QString();
        m_path.source = value;
        return m_path;
    }

private:
    QChar m_quote;
    Outcome m_path;
    std::vector<const Call*> m_calls;
    QHash<QString, qsizetype> m_index;
    // Each comparison on the path, by the key of the one of it and its opposite that sorts
    // first, with whether that one holds, outermost first.
    QHash<QString, QList<bool>> m_comparisons;
    int m_contradictions = 0;
};
} // namespace

QString conditionKey(const QString& condition)
{
    return condition.simplified();
}

Outcome pathOf(const std::vector<Outcome::Test>& chain, QChar quote)
{
    Walk walk(quote);
    for (const Outcome::Test& t : chain)
        walk.enter(t.condition, t.holds);
    Outcome out;
    out.tests = walk.path().tests;
    out.never = walk.contradicts();
    return out;
}

void visitOutcomes(const Call& root, QChar quote, const std::function<void(const Outcome&)>& visit)
{
    // Depth first, on a stack of calls rather than nested calls: a formula nests thousands
    // of levels deep. Each call goes down its value if true, then its value if false.
    struct Frame
    {
        const Call* call;
        int side = 0; // 0: nothing done yet, 1: the value if true, 2: the value if false
        Walk::Step step;
    };
    Walk walk(quote);
    std::vector<Frame> frames{{&root, 0, {}}};
    walk.enterCall(root);
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.side > 0)
            walk.leave(top.step);
        if (top.side == 2) {
            frames.pop_back();
            walk.leaveCall();
            continue;
        }
        const Call& c = *top.call;
        const bool holds = top.side == 0;
        ++top.side;
        top.step = walk.enter(c.condition, holds);
        const Value* value = holds ? &c.ifTrue : (c.ifFalse ? &*c.ifFalse : nullptr);
        if (value && value->call) {
            walk.enterCall(*value->call);
            frames.push_back({value->call.get(), 0, {}}); // `top` is not used past this point
        } else {
            visit(walk.at(value));
        }
    }
}

std::vector<Outcome> outcomes(const Call& root, QChar quote)
{
    std::vector<Outcome> out;
    visitOutcomes(root, quote, [&out](const Outcome& o) { out.push_back(o); });
    return out;
}

QString pathText(const Outcome& outcome, const PathWords& words)
{
    if (outcome.never)
        return words.never;
    if (outcome.tests.empty())
        return words.always;
    QStringList terms;
    for (const Outcome::Test& t : outcome.tests) {
        const bool hasBlank = t.condition.contains(u' ');
        if (!t.holds)
            terms << words.negation + u' ' +
                         (hasBlank || holdsAnOr(t.condition) ? u'(' + t.condition + u')'
                                                             : t.condition);
        else
            terms << (holdsAnOr(t.condition) ? u'(' + t.condition + u')' : t.condition);
    }
    return terms.join(u' ' + words.conjunction + u' ');
}

QString valueText(const Outcome& outcome, const PathWords& words)
{
    return (outcome.absent ? words.null : outcome.value) + outcome.trailing;
}

} // namespace formula
