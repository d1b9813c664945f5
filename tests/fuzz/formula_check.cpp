#include "formula_check.h"

#include "fuzz_input.h"

#include <formula/calllist.h>
#include <formula/checks.h>
#include <formula/format.h>
#include <formula/paths.h>
#include <formula/reader.h>
#include <formula/tokens.h>
#include <formula/whatif.h>

#include <algorithm>
#include <vector>

namespace fuzzing {

namespace {
bool inside(formula::Span span, qsizetype size)
{
    return span.start >= 0 && span.start <= span.end && span.end <= size;
}

// Every value of a formula, its pieces' included, and every call.
template <typename Visit> void visitValues(const formula::Value& formula, Visit visit)
{
    std::vector<const formula::Value*> pending{&formula};
    while (!pending.empty()) {
        const formula::Value& v = *pending.back();
        pending.pop_back();
        visit(v);
        for (const formula::Value& piece : v.pieces)
            pending.push_back(&piece);
        if (const formula::Call* c = v.call.get()) {
            pending.push_back(&c->condition);
            pending.push_back(&c->ifTrue);
            if (c->ifFalse)
                pending.push_back(&*c->ifFalse);
        }
    }
}

QString checkSpans(const formula::Reading& reading, qsizetype size)
{
    bool outside = false;
    visitValues(reading.formula, [&](const formula::Value& v) {
        outside = outside || (reading.hasTree() && !inside(v.span, size)) ||
                  (v.call && (!inside(v.call->span, size) || !inside(v.call->trailingSpan, size)));
    });
    if (outside)
        return QStringLiteral("a span lies outside the text");
    for (const formula::Diagnosis& d : reading.diagnoses())
        if (!inside(d.span, size))
            return QStringLiteral("a box points outside the text");
    return {};
}

// Text after a call is told about and kept; nothing else is told of a formula that
// reads back the same.
bool onlyTrailingNotices(const std::vector<formula::Diagnosis>& boxes)
{
    for (const formula::Diagnosis& d : boxes)
        if (d.kind != formula::Diagnosis::Kind::TrailingText &&
            d.kind != formula::Diagnosis::Kind::TwoCalls)
            return false;
    return true;
}

qsizetype countCalls(const formula::Value& formula)
{
    qsizetype n = 0;
    visitValues(formula, [&n](const formula::Value& v) { n += v.call ? 1 : 0; });
    return n;
}

// A value kept as it was typed (in error, or a call in quotes), or an empty value if false,
// which is written as none: the text written may not read back the same.
bool anyKeptAsTyped(const formula::Value& formula)
{
    bool kept = false;
    visitValues(formula, [&kept](const formula::Value& v) {
        kept = kept || v.isError() || v.kind == formula::Value::Kind::QuotedCall;
        if (const formula::Call* c = v.call.get())
            kept = kept || (c->ifFalse && c->ifFalse->kind == formula::Value::Kind::Text &&
                            c->ifFalse->text.isEmpty());
    });
    return kept;
}

// The values a formula gives: each side of a call that stands outside conditions, unless
// that side holds calls, which give theirs.
qsizetype countOutcomes(const std::vector<formula::CallPlace>& calls)
{
    qsizetype n = 0;
    for (const formula::CallPlace& place : calls) {
        if (place.inCondition)
            continue;
        const formula::Call& c = *place.call;
        n += c.ifTrue.callCount() > 0 ? 0 : 1;
        n += c.ifFalse && c.ifFalse->callCount() > 0 ? 0 : 1;
    }
    return n;
}

// What the formula decides, for any formula read: the calls listed in order, findings on
// calls that exist, and trying values out always leaves a value.
QString checkLogic(const formula::Value& formula, const formula::TextParams& params,
                   const Input& input)
{
    const std::vector<formula::CallPlace> calls = formula::listCalls(formula);
    if (qsizetype(calls.size()) != countCalls(formula))
        return QStringLiteral("a call left out of the list");
    for (size_t i = 0; i < calls.size(); ++i) {
        const int parent = calls[i].parent;
        if ((parent < 0) != (calls[i].part == 0) || (parent >= 0 && size_t(parent) >= i) ||
            calls[i].level != (parent < 0 ? 1 : calls[size_t(parent)].level + 1) ||
            (calls[i].sameAs >= 0 && size_t(calls[i].sameAs) >= i))
            return QStringLiteral("a call listed before its parent");
        if (formula::pathName(calls, int(i)).isEmpty())
            return QStringLiteral("a call without a name");
    }
    for (const formula::Finding& f : formula::check(calls, params, {3}))
        if (f.call < 0 || size_t(f.call) >= calls.size() || f.text.isEmpty() || f.help < 101 ||
            f.help > 108)
            return QStringLiteral("a finding out of place");
    // Every value on one path; before any mark, the values left possible are those whose path
    // is not JAMAIS.
    qsizetype paths = 0;
    qsizetype taken = 0;
    formula::visitOutcomes(formula, params.quoteChar(), [&](const formula::Outcome& o) {
        ++paths;
        taken += o.never ? 0 : 1;
    });
    if (paths != countOutcomes(calls))
        return QStringLiteral("a value without its path");
    if (formula::simulate(calls, {}, params.quoteChar()).possible != taken)
        return QStringLiteral("a simulation that counts otherwise than the paths");
    // Marks from the input's bytes, one condition in three.
    formula::Marks marks;
    for (size_t i = 0; i < calls.size(); i += 3)
        marks.insert(formula::conditionKey(calls[i].call->condition.text),
                     formula::Mark(quint8(input.text.size() + qsizetype(i)) % 3));
    const formula::Simulation sim = formula::simulate(calls, marks, params.quoteChar());
    if (sim.possible < 1 || (sim.resultCall >= 0) != (sim.possible == 1))
        return QStringLiteral("a simulation with no value left");
    if (formula::pathText(
            formula::pathToValue(calls, int(calls.size()) - 1, false, params.quoteChar()))
            .isEmpty())
        return QStringLiteral("a path with no words");
    return {};
}

// One reading of the input: a tree, or why there is none, never both; spans in the text;
// the questions first; and a formula read without a word but about the text after a call
// writes back to a text that reads the same, laid out or not.
// `logicChecked`: a formula whose logic was checked already; the logic of the same formula
// says the same and is not checked again.
QString checkReading(const Input& input, formula::Grammar grammar, formula::Reading& reading,
                     const formula::Value* logicChecked = nullptr)
{
    BitAnswers answers(input);
    reading = formula::read(input.text, input.params, answers, formula::Role::Master, grammar);
    if (reading.hasTree() && reading.refusal)
        return QStringLiteral("a call and a refusal");
    if (const QString spans = checkSpans(reading, input.text.size()); !spans.isEmpty())
        return spans;
    const std::vector<formula::Diagnosis> boxes = reading.diagnoses();
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].isQuestion() != (i < reading.questions.size()))
            return QStringLiteral("a question among the other boxes");
    if (!reading.hasTree())
        return {};
    if (!logicChecked || !formula::sameFormula(*logicChecked, reading.formula))
        if (const QString logic = checkLogic(reading.formula, reading.params, input);
            !logic.isEmpty())
            return logic;
    if (!onlyTrailingNotices(boxes) || anyKeptAsTyped(reading.formula) ||
        reading.params.separator.trimmed().size() != 1)
        return {};
    const QString written = formula::write(reading.formula, reading.params);
    if (!input.params.continuation.isEmpty() && written.contains(input.params.continuation))
        return {}; // the marker would be taken out of the text written
    formula::FixedAnswers no(false);
    const formula::Reading again =
        formula::read(written, reading.params, no, formula::Role::Master, grammar);
    if (!again.hasTree())
        return QStringLiteral("the text written does not read: ") + written;
    if (!formula::sameFormula(again.formula, reading.formula))
        return QStringLiteral("the text written reads otherwise: ") + written;
    if (formula::write(again.formula, again.params) != written)
        return QStringLiteral("written twice differs: ") + written;

    // Laid out on narrow lines, pasted back with the window's line ends, it reads the same.
    const QString laidOut = formula::format(reading.formula, reading.params, {2, 20});
    if (laidOut.size() <= 32767) {
        const formula::Reading back =
            formula::read(QString(laidOut).replace(u'\n', QStringLiteral("\r\n")), reading.params,
                          no, formula::Role::Master, grammar);
        if (!back.hasTree() || !formula::sameFormula(back.formula, reading.formula))
            return QStringLiteral("the layout reads otherwise: ") + laidOut;
    }
    return {};
}

// What each character is, for any text: one kind a character, and parentheses that pair up
// as they nest.
QString checkTokens(const Input& input)
{
    const formula::Tokens t = formula::tokensOf(input.text, input.params);
    if (qsizetype(t.kinds.size()) != input.text.size() || t.depth.size() != t.kinds.size())
        return QStringLiteral("a character without its kind");
    // An opening parenthesis never closed encloses everything after it.
    std::vector<quint16> open;
    size_t unclosed = 0;
    for (qsizetype i = 0; i < input.text.size(); ++i) {
        if (t.at(i) == formula::Tokens::Kind::Unmatched && input.text[i] == u'(')
            ++unclosed;
        if (t.at(i) != formula::Tokens::Kind::Paren)
            continue;
        if (input.text[i] == u'(') {
            if (t.depth[size_t(i)] != qMin<size_t>(open.size() + unclosed, 0xFFFF))
                return QStringLiteral("a parenthesis at the wrong depth");
            open.push_back(t.depth[size_t(i)]);
        } else if (open.empty() || open.back() != t.depth[size_t(i)]) {
            return QStringLiteral("a closing parenthesis without its partner");
        } else {
            open.pop_back();
        }
    }
    if (!open.empty())
        return QStringLiteral("an opening parenthesis without its partner");
    return {};
}

} // namespace

QString checkFormula(const QByteArray& data)
{
    const Input input = Input::decode(data);
    if (const QString tokens = checkTokens(input); !tokens.isEmpty())
        return tokens;
    formula::Reading documented;
    if (const QString wrong = checkReading(input, formula::Grammar::Documented, documented);
        !wrong.isEmpty())
        return wrong;
    formula::Reading complete;
    if (const QString wrong = checkReading(input, formula::Grammar::Complete, complete,
                                           documented.hasTree() ? &documented.formula : nullptr);
        !wrong.isEmpty())
        return u"complete reading: " + wrong;
    // What the documented reading reads without a word, the complete one reads the same,
    // brackets aside: they hide a separator from the complete reading only.
    if (documented.hasTree() && documented.diagnoses().empty() &&
        std::none_of(
            input.text.begin(), input.text.end(),
            [](QChar ch) { return ch == u'[' || ch == u']' || ch == u'{' || ch == u'}'; }) &&
        (!complete.hasTree() || !complete.diagnoses().empty() ||
         !formula::sameFormula(complete.formula, documented.formula) ||
         formula::write(complete.formula, complete.params) !=
             formula::write(documented.formula, documented.params)))
        return QStringLiteral("the complete reading reads otherwise");
    return {};
}

} // namespace fuzzing
