// Text into tree and back: random well-formed formulas, typed as users type them, are
// built into a tree, which must show the formula read by the library; the tree's text
// written back must be the library's, and build the same tree again. A failure prints
// the seed and the smallest formula found that still fails.
#include "../formula/generator.h"
#include "fixture.h"

#include <formula/reader.h>
#include <platform/testing/test_main.h>

#include <vector>

using namespace morvane;
using namespace testing;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the run drops from 5000 formulas to 300. The two branches cover compilers
// that define __SANITIZE_ADDRESS__ and compilers that only report the sanitizer through
// __has_feature.
constexpr int kFormulas = 300;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kFormulas = 300;
#else
constexpr int kFormulas = 5000;
#endif
#else
constexpr int kFormulas = 5000;
#endif

// Every node: its place in the tree and what it shows.
QStringList identities(CtlIif* master)
{
    // Each line joins a node's id, parent id, title, level, parent part and error flag, in subtree
    // order. Two trees then compare line by line, and a node that moved, changed title or raised
    // its error makes its line differ.
    QStringList lines;
    for (CtlIif* node : subtree(master))
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(node->Id(), node->ParentId(), node->Titre())
                     .arg(node->Niveau())
                     .arg(node->ParentPart())
                     .arg(node->Erreur());
    return lines;
}

// Builds a master from the text; what went wrong, or nothing.
struct Built
{
    // Each Built owns its own fixture, so the first and second builds never share a form, services
    // or message boxes. The master pointer is only used while its Built is alive.
    NodeFixture fixture;
    CtlIif* master = nullptr;
    QString problem;
};

void build(Built& b, const formula::TextParams& p, const QString& text)
{
    b.master = b.fixture.createMaster();
    // The parameters are set before the text, so the text is read with the same function name,
    // separator, continuation and quote it was written with. If a message box was shown, the
    // problem describes only the first box, and that takes precedence over the Erreur flag.
    b.master->LetParams(p.function, p.separator, p.continuation, p.quote);
    b.master->setTexte(text);
    if (!b.fixture.services.shown().isEmpty())
        b.problem = QStringLiteral("box: ") + describeBox(b.fixture.services.shown().first());
    else if (b.master->Erreur())
        b.problem = QStringLiteral("Erreur set");
}

// Empty when the round trip holds for the formula typed as `text`.
QString check(const formula::Call& call, const formula::TextParams& p, const QString& text)
{
    Built first;
    build(first, p, text);
    if (!first.problem.isEmpty())
        return QStringLiteral("first build: ") + first.problem;
    // Node count is checked before shape, so a missing or extra node is reported as a count rather
    // than as a confusing outline difference.
    if (first.master->GetNbIif() != countCalls(call))
        return QStringLiteral("first build has %1 nodes, the formula %2 calls")
            .arg(first.master->GetNbIif())
            .arg(countCalls(call));
    if (!formula::sameFormula(callOfTree(first.master), call))
        return QStringLiteral("the tree shows\n  %1\nthe formula is\n  %2")
            .arg(formula::outline(callOfTree(first.master)).join(u"\n  "),
                 formula::outline(call).join(u"\n  "));
    // The second build reads the tree's own text, not the typed text. This checks that the
    // library's written form parses back, and that writing it again is a fixed point.
    const QString rebuilt = first.master->ReconsTexte();
    if (rebuilt != formula::write(call, p))
        return QStringLiteral("rebuilt text\n  %1\nexpected\n  %2")
            .arg(rebuilt, formula::write(call, p));

    Built second;
    build(second, p, rebuilt);
    if (!second.problem.isEmpty())
        return QStringLiteral("second build: ") + second.problem;
    const QString again = second.master->ReconsTexte();
    if (again != rebuilt)
        return QStringLiteral("second rebuilt text\n  %1").arg(again);
    const QStringList a = describeTree(first.master) + identities(first.master);
    const QStringList b = describeTree(second.master) + identities(second.master);
    // QStringList::value returns an empty string past the end, so looping to the longer size makes
    // a surplus line in either tree fail at its first extra entry.
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i))
            return QStringLiteral("trees differ\n  %1\n  %2").arg(a.value(i), b.value(i));
    }
    return {};
}

// Smaller variants of a call: a nested call or a plain part replaced by short text, a
// value if false dropped.
std::vector<formula::Call> shrinkings(const formula::Call& call)
{
    std::vector<formula::Call> out;
    // Each variant copies the call, applies exactly one edit and keeps the copy, so every
    // candidate differs from the call by a single change.
    const auto variant = [&out, &call](auto edit) {
        formula::Call c = call;
        edit(c);
        out.push_back(std::move(c));
    };
    if (call.ifFalse)
        variant([](formula::Call& c) { c.ifFalse.reset(); });
    if (call.condition.text.size() > 1)
        variant(
            [](formula::Call& c) { c.condition = formula::Value::ofText(QStringLiteral("x")); });
    const auto valueVariants = [&](auto slot) {
        // The slot accessors take a non-const Call, so the const call is cast only to read the
        // value through the same accessor the edits use.
        const formula::Value& v = slot(const_cast<formula::Call&>(call));
        if (v.call) {
            variant([slot](formula::Call& c) { slot(c) = formula::Value::ofText("x"); });
            // Every shrinking of the nested call is offered in place, so a fault deep in the tree
            // can be reduced without losing the parents it needs.
            for (const formula::Call& smaller : shrinkings(*v.call))
                variant([slot, smaller](formula::Call& c) {
                    slot(c) = formula::Value::ofCall(smaller);
                });
        } else if (v.text.size() > 1) {
            variant([slot](formula::Call& c) { slot(c) = formula::Value::ofText("x"); });
        }
    };
    valueVariants([](formula::Call& c) -> formula::Value& { return c.ifTrue; });
    if (call.ifFalse)
        valueVariants([](formula::Call& c) -> formula::Value& { return *c.ifFalse; });
    return out;
}

// Greedy: keeps the first smaller variant that still fails, until none does.
formula::Call shrink(formula::Call call, const formula::TextParams& p)
{
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (formula::Call& candidate : shrinkings(call)) {
            const QString text = formula::write(candidate, p);
            // Only candidates whose written text is strictly shorter are accepted, so each round
            // shortens the text and the loop must end. Candidates are checked with their written
            // text, not a user-style rendering.
            if (text.size() < formula::write(call, p).size() &&
                !check(candidate, p, text).isEmpty()) {
                call = std::move(candidate);
                smaller = true;
                break;
            }
        }
    }
    return call;
}

} // namespace

class TestRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatorCoversTheShapes();
    void textToTreeAndBack();
};

// The generated formulas are worth their name: nested on both sides, deep, and with
// the awkward characters in them.
void TestRoundTrip::generatorCoversTheShapes()
{
    int deepest = 0;
    bool falseChild = false;
    bool doubledQuote = false;
    bool continuation = false;
    // This uses the same seed-to-params mapping and seed % 8 argument as textToTreeAndBack.
    // Without the environment variable set, these are the first 200 formulas the round trip runs.
    for (quint32 seed = 1; seed <= 200; ++seed) {
        const formula::TextParams p = paramsForSeed(seed);
        FormulaGenerator generate(seed, p);
        const formula::Call call = generate.call(int(seed % 8));
        const QString text = generate.render(call);
        deepest = qMax(deepest, depthOf(call));
        falseChild = falseChild || (call.ifFalse && call.ifFalse->call);
        doubledQuote = doubledQuote || text.contains(p.quote + p.quote);
        // A continuation shows in the text as an underscore followed by CRLF.
        continuation = continuation || text.contains(u"_\r\n");
    }
    QVERIFY(deepest >= 8);
    QVERIFY(falseChild && doubledQuote && continuation);
}

void TestRoundTrip::textToTreeAndBack()
{
    // When the variable is set, only that one seed runs. This reproduces a single failure from the
    // seed printed in the failure message.
    const quint32 base = qEnvironmentVariableIsSet("BRELOK_ROUNDTRIP_SEED")
                             ? quint32(qEnvironmentVariableIntValue("BRELOK_ROUNDTRIP_SEED"))
                             : 1;
    const int count = qEnvironmentVariableIsSet("BRELOK_ROUNDTRIP_SEED") ? 1 : kFormulas;
    int nodes = 0;
    for (int i = 0; i < count; ++i) {
        const quint32 seed = base + quint32(i);
        const formula::TextParams p = paramsForSeed(seed);
        FormulaGenerator generate(seed, p);
        const formula::Call call = generate.call(int(seed % 8));
        const QString text = generate.render(call);
        nodes += countCalls(call);
        const QString problem = check(call, p, text);
        if (!problem.isEmpty()) {
            // Shrinking runs only on failure. The message ends with the smallest formula's own
            // problem, which can differ from the original one.
            const formula::Call smallest = shrink(call, p);
            QFAIL(qPrintable(
                QStringLiteral("seed %1 (BRELOK_ROUNDTRIP_SEED=%1), function %2, separator "
                               "\"%3\", quote %4, typed:\n  %5\n%6\nsmallest formula:\n  %7\n%8")
                    .arg(seed)
                    .arg(p.function, p.separator, p.quote, text, problem,
                         formula::write(smallest, p),
                         check(smallest, p, formula::write(smallest, p)))));
        }
        // Objects queued with deleteLater are destroyed only when deferred-delete events are
        // processed, and nothing here runs an event loop. Flushing every 50 formulas, starting at
        // i = 0, keeps them from piling up over the run.
        if (i % 50 == 0)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qInfo("%d formulas, %d nodes", count, nodes);
}

BRELOK_TEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
