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
    // The calls on the way, with the text the formula puts before and after each.
    void enterCall(QString before, QString after)
    {
        m_around.push_back({std::move(before), std::move(after)});
    }
    void leaveCall() { m_around.pop_back(); }

    const Outcome& path() const { return m_path; }
    bool contradicts() const { return m_contradictions > 0; }

    const Outcome& at(const Value* value)
    {
        m_path.leading.clear();
        m_path.trailing.clear();
        for (const Around& around : m_around)
            m_path.leading += around.before;
        for (auto it = m_around.rbegin(); it != m_around.rend(); ++it)
            m_path.trailing += it->after;
        m_path.never = m_contradictions > 0;
        m_path.absent = !value;
        m_path.value = value ? value->text : QString();
        m_path.source = value;
        return m_path;
    }

private:
    struct Around
    {
        QString before;
        QString after;
    };
    QChar m_quote;
    Outcome m_path;
    std::vector<Around> m_around;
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

namespace {
// From a call, or from a whole formula when `root` is null.
void walkOutcomes(const Call* root, const Value* formula, QChar quote,
                  const std::function<void(const Outcome&)>& visit)
{
    // Depth first, on a stack rather than nested calls: a formula nests thousands of levels
    // deep. Each call goes down its value if true, then its value if false; text with
    // several calls in it gives the values of each call in turn, the rest of the text
    // around them as it stands.
    struct Frame
    {
        const Call* call = nullptr; // a call, or, when null, the calls of `text` in turn
        int side = 0; // 0: nothing done yet, 1: the value if true, 2: the value if false
        Walk::Step step;
        const Value* text = nullptr;
        size_t next = 0;      // the next piece to look at
        qsizetype offset = 0; // where that piece starts in the text
    };
    Walk walk(quote);
    std::vector<Frame> frames;
    const auto enterValue = [&frames, &walk](const Value& v) {
        if (v.kind == Value::Kind::Call) {
            walk.enterCall(QString(), v.call->trailing);
            frames.push_back({v.call.get(), 0, {}});
        } else {
            frames.push_back({nullptr, 0, {}, &v});
        }
    };
    if (root) {
        walk.enterCall(QString(), root->trailing);
        frames.push_back({root, 0, {}});
    } else {
        enterValue(*formula);
    }
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (!top.call) {
            const std::vector<Value>& pieces = top.text->pieces;
            while (top.next < pieces.size() && pieces[top.next].kind != Value::Kind::Call)
                top.offset += pieces[top.next++].text.size();
            if (top.next == pieces.size()) {
                frames.pop_back();
                continue;
            }
            const Value& piece = pieces[top.next++];
            const QString& whole = top.text->text;
            const qsizetype at = top.offset;
            top.offset += piece.text.size();
            walk.enterCall(whole.left(at), piece.call->trailing + whole.mid(top.offset));
            frames.push_back({piece.call.get(), 0, {}}); // `top` is not used past this point
            continue;
        }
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
        top.step = walk.enter(c.condition.text, holds);
        const Value* value = holds ? &c.ifTrue : (c.ifFalse ? &*c.ifFalse : nullptr);
        if (value && value->callCount() > 0)
            enterValue(*value); // `top` is not used past this point
        else
            visit(walk.at(value));
    }
}

} // namespace

void visitOutcomes(const Value& formula, QChar quote,
                   const std::function<void(const Outcome&)>& visit)
{
    walkOutcomes(nullptr, &formula, quote, visit);
}

void visitOutcomes(const Call& root, QChar quote, const std::function<void(const Outcome&)>& visit)
{
    walkOutcomes(&root, nullptr, quote, visit);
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
    return outcome.leading + (outcome.absent ? words.null : outcome.value) + outcome.trailing;
}

} // namespace formula
