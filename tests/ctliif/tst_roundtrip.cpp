// Text into tree and back: random well-formed formulas are built into a tree,
// written back with ReconsTexte, built again from that text, and the two trees
// and the two texts must agree. A failure prints the seed and the smallest
// formula found that still fails.
#include "fixture.h"

#include <platform/testing/test_main.h>

#include <QRandomGenerator>
#include <memory>
#include <vector>

using namespace morvane;
using namespace testing;

namespace {

#if defined(__SANITIZE_ADDRESS__)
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

struct Params
{
    QString function;
    QString separator;
    QString quote;
};

struct Call;

// One argument: plain text, or a nested call; `before`/`after` are the spaces
// (and line continuations) around it in the text.
struct Value
{
    QString plain;
    std::shared_ptr<Call> call;
    QString before;
    QString after;
};

struct Call
{
    QString spelling;        // the function name as written, in any case
    QString gap;             // spaces between the name and "("
    std::vector<Value> args; // condition, value if true, optional value if false
};

QString render(const Call& call, const Params& p);

QString render(const Value& v, const Params& p)
{
    return v.before + (v.call ? render(*v.call, p) : v.plain) + v.after;
}

QString render(const Call& call, const Params& p)
{
    QString text = call.spelling + call.gap + u'(';
    for (size_t i = 0; i < call.args.size(); ++i)
        text += (i ? p.separator.trimmed() : QString()) + render(call.args[i], p);
    return text + u')';
}

// The text ReconsTexte must write: the configured name, no spaces around the
// arguments, the separator as configured.
QString canonical(const Call& call, const Params& p)
{
    QString text = p.function + u'(';
    for (size_t i = 0; i < call.args.size(); ++i) {
        const Value& v = call.args[i];
        text +=
            (i ? p.separator : QString()) + (v.call ? canonical(*v.call, p) : v.plain.trimmed());
    }
    return text + u')';
}

int countCalls(const Call& call)
{
    int n = 1;
    for (const Value& v : call.args)
        n += v.call ? countCalls(*v.call) : 0;
    return n;
}

int depthOf(const Call& call)
{
    int deepest = 0;
    for (const Value& v : call.args)
        deepest = qMax(deepest, v.call ? depthOf(*v.call) : 0);
    return 1 + deepest;
}

class Generator
{
public:
    Generator(quint32 seed, const Params& params) : m_rng(seed), m_p(params) {}

    std::shared_ptr<Call> call(int depth)
    {
        auto c = std::make_shared<Call>();
        c->spelling = spell(m_p.function);
        c->gap = pick({"", "", " ", "  "});
        const int args = chance(70) ? 3 : 2;
        for (int i = 0; i < args; ++i) {
            Value v;
            const bool nested = i > 0 && depth > 0 && chance(i == 1 ? 55 : 60);
            if (nested)
                v.call = call(depth - 1);
            else
                v.plain = plain(i == 2); // a value if false is never empty
            v.before = pick({"", " ", " ", "  ", " _\r\n", " _\r\n   "});
            v.after = pick({"", "", " ", "  "});
            c->args.push_back(std::move(v));
        }
        return c;
    }

private:
    bool chance(int percent) { return int(m_rng.bounded(100)) < percent; }
    QString pick(std::initializer_list<const char*> options)
    {
        return QString::fromUtf8(*(options.begin() + m_rng.bounded(int(options.size()))));
    }

    // The name in a random letter case.
    QString spell(const QString& name)
    {
        QString out;
        for (QChar ch : name)
            out += chance(50) ? ch.toUpper() : ch.toLower();
        return out;
    }

    QString quoted()
    {
        QString text = m_p.quote;
        const int n = int(m_rng.bounded(6));
        for (int i = 0; i < n; ++i) {
            const int kind = int(m_rng.bounded(8));
            if (kind == 0)
                text += m_p.quote + m_p.quote; // one quote character, doubled
            else if (kind == 1)
                text += m_p.separator.trimmed();
            else
                text += pick({"a", "b c", "(", ")", "&", " ", "x y", "Iif(", "))"});
        }
        return text + m_p.quote;
    }

    // Text without a top-level separator and without a call of the function.
    QString plain(bool nonEmpty, int level = 0)
    {
        for (;;) {
            QString text;
            const int tokens = int(m_rng.bounded(nonEmpty ? 1 : 0, 6));
            for (int i = 0; i < tokens; ++i) {
                const int kind = int(m_rng.bounded(level < 2 ? 9 : 7));
                if (kind <= 2)
                    text += pick({"a", "x1", "[Champ]", "total", "Nz(x)", "0", "3.5", "b.c"});
                else if (kind == 3)
                    text += pick({" + ", " - ", " * ", "=", " <> ", " & ", "&", " And "});
                else if (kind == 4)
                    text += quoted();
                else if (kind <= 6)
                    text += pick({" ", "", "&&"});
                else // a group, inside which the separator may appear
                    text += pick({"f", "", "Len "}) + u'(' + plain(false, level + 1) +
                            m_p.separator.trimmed() + plain(false, level + 1) + u')';
            }
            if (nonEmpty && text.trimmed().isEmpty())
                continue;
            QString compact = text;
            compact.remove(u' ');
            if (!compact.toLower().contains(m_p.function.toLower() + u'('))
                return text;
        }
    }

    QRandomGenerator m_rng;
    Params m_p;
};

Params paramsFor(quint32 seed)
{
    QRandomGenerator rng(seed ^ 0x9e3779b9u);
    const char* functions[] = {"Iif", "Si", "Wenn", "Choix"};
    const char* separators[] = {", ", " ; ", ",", ";", " , "};
    const char* quotes[] = {"\"", "'"};
    return {QString::fromUtf8(functions[rng.bounded(4)]),
            QString::fromUtf8(separators[rng.bounded(5)]),
            QString::fromUtf8(quotes[rng.bounded(2)])};
}

// Every node: its place in the tree and what it shows.
QStringList identities(CtlIif* master)
{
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
    NodeFixture fixture;
    CtlIif* master = nullptr;
    QString problem;
};

void build(Built& b, const Params& p, const QString& text)
{
    b.master = b.fixture.createMaster();
    b.master->LetParams(p.function, p.separator, QStringLiteral(" _"), p.quote);
    b.master->setTexte(text);
    if (!b.fixture.services.shown().isEmpty())
        b.problem = QStringLiteral("box: ") + describeBox(b.fixture.services.shown().first());
    else if (b.master->Erreur())
        b.problem = QStringLiteral("Erreur set");
}

// Empty when the round trip holds for the formula.
QString check(const Call& call, const Params& p)
{
    const QString text = render(call, p);
    Built first;
    build(first, p, text);
    if (!first.problem.isEmpty())
        return QStringLiteral("first build: ") + first.problem;
    if (first.master->GetNbIif() != countCalls(call))
        return QStringLiteral("first build has %1 nodes, the formula %2 calls")
            .arg(first.master->GetNbIif())
            .arg(countCalls(call));
    const QString rebuilt = first.master->ReconsTexte();
    if (rebuilt != canonical(call, p))
        return QStringLiteral("rebuilt text\n  %1\nexpected\n  %2")
            .arg(rebuilt, canonical(call, p));

    Built second;
    build(second, p, rebuilt);
    if (!second.problem.isEmpty())
        return QStringLiteral("second build: ") + second.problem;
    const QString again = second.master->ReconsTexte();
    if (again != rebuilt)
        return QStringLiteral("second rebuilt text\n  %1").arg(again);
    const QStringList a = describeTree(first.master) + identities(first.master);
    const QStringList b = describeTree(second.master) + identities(second.master);
    if (a != b) {
        for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
            if (a.value(i) != b.value(i))
                return QStringLiteral("trees differ\n  %1\n  %2").arg(a.value(i), b.value(i));
        }
    }
    return {};
}

// Smaller variants of a call: a nested call or a plain part replaced by short
// text, a value if false dropped, spaces removed.
std::vector<std::shared_ptr<Call>> shrinkings(const Call& call)
{
    std::vector<std::shared_ptr<Call>> out;
    const auto variant = [&out, &call](auto edit) {
        auto c = std::make_shared<Call>(call);
        edit(*c);
        out.push_back(c);
    };
    if (call.args.size() == 3)
        variant([](Call& c) { c.args.pop_back(); });
    if (!call.gap.isEmpty())
        variant([](Call& c) { c.gap.clear(); });
    for (size_t i = 0; i < call.args.size(); ++i) {
        const Value& v = call.args[i];
        if (v.call) {
            variant([i](Call& c) {
                c.args[i].call.reset();
                c.args[i].plain = QStringLiteral("x");
            });
            for (const auto& smaller : shrinkings(*v.call))
                variant([i, smaller](Call& c) { c.args[i].call = smaller; });
        } else if (v.plain.size() > 1) {
            variant([i](Call& c) { c.args[i].plain = QStringLiteral("x"); });
            variant([i](Call& c) { c.args[i].plain.chop(1); });
            variant([i](Call& c) { c.args[i].plain.remove(0, 1); });
        }
        if (!v.before.isEmpty() || !v.after.isEmpty())
            variant([i](Call& c) { c.args[i].before.clear(), c.args[i].after.clear(); });
    }
    return out;
}

// Greedy: keeps the first smaller variant that still fails, until none does.
std::shared_ptr<Call> shrink(std::shared_ptr<Call> call, const Params& p)
{
    for (bool smaller = true; smaller;) {
        smaller = false;
        for (const auto& candidate : shrinkings(*call)) {
            if (render(*candidate, p).size() < render(*call, p).size() &&
                !check(*candidate, p).isEmpty()) {
                call = candidate;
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

// The generated formulas are worth their name: nested on both sides, deep, and
// with the awkward characters in them.
void TestRoundTrip::generatorCoversTheShapes()
{
    int deepest = 0;
    bool falseChild = false;
    bool doubledQuote = false;
    bool continuation = false;
    for (quint32 seed = 1; seed <= 200; ++seed) {
        const Params p = paramsFor(seed);
        Generator gen(seed, p);
        const auto call = gen.call(int(seed % 8));
        const QString text = render(*call, p);
        deepest = qMax(deepest, depthOf(*call));
        falseChild = falseChild || (call->args.size() == 3 && call->args[2].call);
        doubledQuote = doubledQuote || text.contains(p.quote + p.quote);
        continuation = continuation || text.contains(u"_\r\n");
    }
    QVERIFY(deepest >= 8);
    QVERIFY(falseChild && doubledQuote && continuation);
}

void TestRoundTrip::textToTreeAndBack()
{
    const quint32 base = qEnvironmentVariableIsSet("BRELOK_ROUNDTRIP_SEED")
                             ? quint32(qEnvironmentVariableIntValue("BRELOK_ROUNDTRIP_SEED"))
                             : 1;
    const int count = qEnvironmentVariableIsSet("BRELOK_ROUNDTRIP_SEED") ? 1 : kFormulas;
    int nodes = 0;
    for (int i = 0; i < count; ++i) {
        const quint32 seed = base + quint32(i);
        const Params p = paramsFor(seed);
        Generator gen(seed, p);
        const auto call = gen.call(int(seed % 8));
        nodes += countCalls(*call);
        const QString problem = check(*call, p);
        if (!problem.isEmpty()) {
            const auto smallest = shrink(call, p);
            QFAIL(
                qPrintable(QStringLiteral("seed %1 (BRELOK_ROUNDTRIP_SEED=%1), function %2, "
                                          "separator \"%3\", quote %4\nsmallest formula:\n  %5\n%6")
                               .arg(seed)
                               .arg(p.function, p.separator, p.quote, render(*smallest, p),
                                    check(*smallest, p))));
        }
        if (i % 50 == 0)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qInfo("%d formulas, %d nodes", count, nodes);
}

BRELOK_TEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
