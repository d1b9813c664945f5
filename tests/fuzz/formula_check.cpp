#include "formula_check.h"

#include "fuzz_input.h"

#include <formula/calllist.h>
#include <formula/checks.h>
#include <formula/format.h>
#include <formula/paths.h>
#include <formula/reader.h>
#include <formula/tokens.h>
#include <formula/whatif.h>

#include <vector>

namespace fuzzing {

namespace {
bool inside(formula::Span span, qsizetype size)
{
    return span.start >= 0 && span.start <= span.end && span.end <= size;
}

QString checkSpans(const formula::Reading& reading, qsizetype size)
{
    std::vector<const formula::Call*> pending;
    if (reading.call)
        pending.push_back(reading.call.get());
    while (!pending.empty()) {
        const formula::Call& c = *pending.back();
        pending.pop_back();
        for (const formula::Span span : {c.span, c.conditionSpan, c.trailingSpan, c.ifTrue.span})
            if (!inside(span, size))
                return QStringLiteral("a span lies outside the text");
        if (c.ifFalse && !inside(c.ifFalse->span, size))
            return QStringLiteral("a span lies outside the text");
        if (c.ifTrue.call)
            pending.push_back(c.ifTrue.call.get());
        if (c.ifFalse && c.ifFalse->call)
            pending.push_back(c.ifFalse->call.get());
    }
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

// A formula with n calls has n + 1 values: each call adds one.
qsizetype countCalls(const formula::Call& root)
{
    qsizetype n = 0;
    std::vector<const formula::Call*> pending{&root};
    while (!pending.empty()) {
        const formula::Call& c = *pending.back();
        pending.pop_back();
        ++n;
        if (c.ifTrue.call)
            pending.push_back(c.ifTrue.call.get());
        if (c.ifFalse && c.ifFalse->call)
            pending.push_back(c.ifFalse->call.get());
    }
    return n;
}

bool anyInError(const formula::Call& root)
{
    std::vector<const formula::Call*> pending{&root};
    while (!pending.empty()) {
        const formula::Call& c = *pending.back();
        pending.pop_back();
        if (c.ifTrue.kind != formula::Value::Kind::Text &&
            c.ifTrue.kind != formula::Value::Kind::Call)
            return true;
        if (c.ifFalse && c.ifFalse->kind != formula::Value::Kind::Text &&
            c.ifFalse->kind != formula::Value::Kind::Call)
            return true;
        // An empty value if false is written as none.
        if (c.ifFalse && c.ifFalse->kind == formula::Value::Kind::Text && c.ifFalse->text.isEmpty())
            return true;
        if (c.ifTrue.call)
            pending.push_back(c.ifTrue.call.get());
        if (c.ifFalse && c.ifFalse->call)
            pending.push_back(c.ifFalse->call.get());
    }
    return false;
}
// What the formula decides, for any formula read: the calls listed in order, findings on
// calls that exist, and trying values out always leaves a value.
QString checkLogic(const formula::Call& root, const formula::TextParams& params, const Input& input)
{
    const std::vector<formula::CallPlace> calls = formula::listCalls(root);
    if (qsizetype(calls.size()) != countCalls(root))
        return QStringLiteral("a call left out of the list");
    for (size_t i = 1; i < calls.size(); ++i)
        if (calls[i].parent < 0 || size_t(calls[i].parent) >= i ||
            calls[i].level != calls[size_t(calls[i].parent)].level + 1 ||
            (calls[i].sameAs >= 0 && size_t(calls[i].sameAs) >= i))
            return QStringLiteral("a call listed before its parent");
    for (const formula::Finding& f : formula::check(calls, params, {3}))
        if (f.call < 0 || size_t(f.call) >= calls.size() || f.text.isEmpty() || f.help < 101 ||
            f.help > 108)
            return QStringLiteral("a finding out of place");
    // Marks from the input's bytes, one condition in three.
    formula::Marks marks;
    for (size_t i = 0; i < calls.size(); i += 3)
        marks.insert(formula::conditionKey(calls[i].call->condition),
                     formula::Mark(quint8(input.text.size() + qsizetype(i)) % 3));
    const formula::Simulation sim = formula::simulate(calls, marks, params.quoteChar());
    if (sim.possible < 1 || (sim.resultCall >= 0) != (sim.possible == 1))
        return QStringLiteral("a simulation with no value left");
    if (formula::pathText(
            formula::pathToValue(calls, int(calls.size()) - 1, false, params.quoteChar()))
            .isEmpty())
        return QStringLiteral("a path with no words");
    // Before any mark, the values left possible are those whose path is not JAMAIS.
    int taken = 0;
    formula::visitOutcomes(root, params.quoteChar(),
                           [&taken](const formula::Outcome& o) { taken += o.never ? 0 : 1; });
    if (formula::simulate(calls, {}, params.quoteChar()).possible != taken)
        return QStringLiteral("a simulation that counts otherwise than the paths");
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
    BitAnswers answers(input);
    const formula::Reading reading = formula::read(input.text, input.params, answers);
    if (reading.call && reading.refusal)
        return QStringLiteral("a call and a refusal");
    if (const QString spans = checkSpans(reading, input.text.size()); !spans.isEmpty())
        return spans;
    const std::vector<formula::Diagnosis> boxes = reading.diagnoses();
    for (size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].isQuestion() != (i < reading.questions.size()))
            return QStringLiteral("a question among the other boxes");
    if (reading.call)
        if (const QString logic = checkLogic(*reading.call, reading.params, input);
            !logic.isEmpty())
            return logic;
    if (!reading.call || !onlyTrailingNotices(boxes) || anyInError(*reading.call) ||
        reading.params.separator.trimmed().size() != 1)
        return {};
    const QString written = formula::write(*reading.call, reading.params);
    if (!input.params.continuation.isEmpty() && written.contains(input.params.continuation))
        return {}; // the marker would be taken out of the text written
    formula::FixedAnswers no(false);
    const formula::Reading again = formula::read(written, reading.params, no);
    if (!again.call)
        return QStringLiteral("the text written does not read: ") + written;
    if (!formula::sameFormula(*again.call, *reading.call))
        return QStringLiteral("the text written reads otherwise: ") + written;
    if (formula::write(*again.call, again.params) != written)
        return QStringLiteral("written twice differs: ") + written;

    // Laid out on narrow lines, pasted back with the window's line ends, it reads the same.
    const QString laidOut = formula::format(*reading.call, reading.params, {2, 20});
    if (laidOut.size() <= 32767) {
        const formula::Reading back = formula::read(
            QString(laidOut).replace(u'\n', QStringLiteral("\r\n")), reading.params, no);
        if (!back.call || !formula::sameFormula(*back.call, *reading.call))
            return QStringLiteral("the layout reads otherwise: ") + laidOut;
    }
    // Every value is on one path.
    qsizetype paths = 0;
    formula::visitOutcomes(*reading.call, reading.params.quoteChar(),
                           [&paths](const formula::Outcome&) { ++paths; });
    if (paths != countCalls(*reading.call) + 1)
        return QStringLiteral("a value without its path");
    return {};
}

} // namespace fuzzing
