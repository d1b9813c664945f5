// What a formula decides: the path to each call and value, trying values out, and the
// checks of its logic. All on plain values read by the library.
#include <formula/calllist.h>
#include <formula/checks.h>
#include <formula/conditions.h>
#include <formula/reader.h>
#include <formula/whatif.h>

#include "generator.h"
#include <QTest>

// QtTest runs each private slot as a test; a slot ending in _data fills a table whose rows the
// slot of the same name reads back with QFETCH, running once per row.
class TestLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsInVisitingOrder();
    void pathsToCallsAndValues_data();
    void pathsToCallsAndValues();
    void whatIf_data();
    void whatIf();
    void checks_data();
    void checks();
    void checkTextsAndHelp();
    void comparisons_data();
    void comparisons();
    void deepestFormula();
    void simulationCountsThePathsTaken_data();
    void simulationCountsThePathsTaken();
};

using namespace Qt::StringLiterals;

namespace {
// Call name, separator, an empty continuation marker and the double quote: the default for
// readText and the parameters that checks() passes to check.
const formula::TextParams params{"Iif", ", ", "", "\""};

// Stops the whole run with qFatal when the text yields no call, so every slot may dereference
// reading.call() at once; a row that fails to read ends all tests, not only its own.
formula::Reading readText(const QString& text, const formula::TextParams& p = params)
{
    formula::FixedAnswers no(false);
    formula::Reading reading = formula::read(text, p, no);
    if (!reading.call())
        qFatal("not read: %s", qPrintable(text));
    return reading;
}

// Labels are looked up by the part's integer value, so their order stands for the enum's order;
// checks_data writes its expected strings with them.
QString partName(formula::Finding::Part part)
{
    static const QStringList names{"call", "cond", "vrai", "faux"};
    return names[int(part)];
}

// The same lookup by integer value, for eight kinds; a kind past the eighth has no label here.
QString kindName(formula::Finding::Kind kind)
{
    static const QStringList names{"same",  "repeated",    "constant", "nofalse",
                                   "empty", "placeholder", "deep",     "negated"};
    return names[int(kind)];
}
} // namespace

void TestLogic::callsInVisitingOrder()
{
    const auto reading = readText(
        QStringLiteral("Iif(a, Iif(b, Iif(a, 1, 2), Iif(c, 3)), Iif(d, 5, Iif(b, 6, 7)))"));
    // Calls come depth first, each call before those below it and its value if true before its
    // value if false: a, then b and all below b, then d and its b.
    const auto calls = formula::listCalls(*reading.call());
    QStringList seen;
    // Each entry reads condition:parent, V or F for the parent's side it hangs from, L and the
    // level counted from 1 at the root, then the index of an earlier call with the same condition,
    // V or F for whether that call holds on the way down; -1 marks no parent or no such call.
    for (const formula::CallPlace& p : calls)
        seen << QStringLiteral("%1:%2%3:L%4:%5%6")
                    .arg(p.call->condition.text)
                    .arg(p.parent)
                    .arg(p.parent < 0 ? QString()
                         : p.onTrue   ? u"V"_s
                                      : u"F"_s)
                    .arg(p.level)
                    .arg(p.sameAs)
                    .arg(p.sameAs < 0    ? QString()
                         : p.sameAsHolds ? u"V"_s
                                         : u"F"_s);
    // The inner a is reached through the outer a's value if true; the last b is not
    // below the first b, so nothing is the same above it.
    QCOMPARE(seen, (QStringList{"a:-1:L1:-1", "b:0V:L2:-1", "a:1V:L3:0V", "c:1F:L3:-1",
                                "d:0F:L2:-1", "b:4F:L3:-1"}));
}

// Paths use the library's words: TOUJOURS for the root, always reached; NON before a negated
// condition; ET between conditions; JAMAIS for a path that asks one condition both ways.
void TestLogic::pathsToCallsAndValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("callPaths");
    QTest::addColumn<QStringList>("valuePaths"); // value if true, value if false, per call

    QTest::newRow("one call") << QStringLiteral("Iif(a, 1)") << QStringList{"TOUJOURS"}
                              << QStringList{"a", "NON a"};
    QTest::newRow("both sides")
        << QStringLiteral("Iif(a > 0, Iif(b, 1, 2), Iif(c, 3, 4))")
        << QStringList{"TOUJOURS", "a > 0", "NON (a > 0)"}
        << QStringList{"a > 0",          "NON (a > 0)",      "a > 0 ET b",
                       "a > 0 ET NON b", "NON (a > 0) ET c", "NON (a > 0) ET NON c"};
    // The inner a lies on the outer a's true side, so its value if true adds only b to the path,
    // and its value if false can never be chosen.
    QTest::newRow("the same condition twice is read once, or never both ways")
        << QStringLiteral("Iif(a, Iif(b, Iif(a, 1, 2), 3), 4)")
        << QStringList{"TOUJOURS", "a", "a ET b"}
        << QStringList{"a", "NON a", "a ET b", "a ET NON b", "a ET b", "JAMAIS"};
}

void TestLogic::pathsToCallsAndValues()
{
    QFETCH(QString, text);
    QFETCH(QStringList, callPaths);
    QFETCH(QStringList, valuePaths);
    const auto reading = readText(text);
    const auto calls = formula::listCalls(*reading.call());
    QStringList toCalls, toValues;
    // For each call, in listCalls order, one path to the call and two to its values, the value if
    // true first; the quote character tells the path builder which parts of a condition are texts.
    for (int i = 0; i < int(calls.size()); ++i) {
        toCalls << formula::pathText(formula::pathToCall(calls, i, u'"'));
        toValues << formula::pathText(formula::pathToValue(calls, i, true, u'"'))
                 << formula::pathText(formula::pathToValue(calls, i, false, u'"'));
    }
    QCOMPARE(toCalls, callPaths);
    QCOMPARE(toValues, valuePaths);
}

// Each row sets marks on conditions and expects, per call in listCalls order, reachability and
// side; then how many values stay possible, and the result text, which is empty unless exactly one
// value remains.
void TestLogic::whatIf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("marks"); // "condition=v" or "condition=f"
    QTest::addColumn<QString>("states");    // per call: ? v f (x when unreachable), * when proved
    QTest::addColumn<int>("possible");
    QTest::addColumn<QString>("result");

    const QString chain = QStringLiteral("Iif(a, 1, Iif(b, 2, Iif(c, 3, 4))) & \" kg\"");
    QTest::newRow("nothing set: every value") << chain << QStringList{} << "???" << 4 << "";
    QTest::newRow("first condition true: one value")
        << chain << QStringList{"a=v"} << "vxx" << 1 << "1 & \" kg\"";
    QTest::newRow("down the chain") << chain << QStringList{"a=f", "b=f"} << "ff?" << 2 << "";
    QTest::newRow("the last value, with the text after the call")
        << chain << QStringList{"a=f", "b=f", "c=f"} << "fff" << 1 << "4 & \" kg\"";
    // With only c marked true, a and b stay unknown, so values 1, 2 and 3 remain and 4 is ruled
    // out: three values.
    QTest::newRow("a mark below an unknown leaves both sides")
        << chain << QStringList{"c=v"} << "??v" << 3 << "";
    QTest::newRow("blanks folded: the same input")
        << QStringLiteral("Iif(a > 0, 1, 2)") << QStringList{"a  >  0=f"} << "f" << 1 << "2";
    // No mark at all: the inner a lies on the outer a's true side, so the simulation proves it
    // true, shown with *; values 1 and 3 remain.
    QTest::newRow("the same condition below takes the side its way down took")
        << QStringLiteral("Iif(a, Iif(a, 1, 2), 3)") << QStringList{} << "?v*" << 2 << "";
    // One mark reaches every call with that condition: x true makes the third call unreachable,
    // and a false sends the second call to 2.
    QTest::newRow("one input wherever it stands")
        << QStringLiteral("Iif(x, Iif(a, 1, 2), Iif(a, 3, 4))") << QStringList{"a=f", "x=v"}
        << "vfx" << 1 << "2";
    QTest::newRow("no value if false gives Null")
        << QStringLiteral("Iif(a, Iif(b, 1))") << QStringList{"a=v", "b=f"} << "vf" << 1 << "Null";
    QTest::newRow("True holds") << QStringLiteral("Iif(True, 1, 2)") << QStringList{} << "v*" << 1
                                << "1";
    QTest::newRow("Vrai, minus one, a number not zero hold")
        << QStringLiteral("Iif(Vrai, Iif((-1), Iif(2.5, 1, 2), 3), 4)") << QStringList{} << "v*v*v*"
        << 1 << "1";
    QTest::newRow("False, Faux, zero fail")
        << QStringLiteral("Iif(False, 1, Iif(faux, 2, Iif(0, 3, 4)))") << QStringList{} << "f*f*f*"
        << 1 << "4";
    QTest::newRow("two numbers compared")
        << QStringLiteral("Iif(a, Iif(1 > 2, 1, 2), 3)") << QStringList{} << "?f*" << 2 << "";
    // The True=f mark is ignored; the constant's own value decides.
    QTest::newRow("a constant keeps its value whatever is set")
        << QStringLiteral("Iif(True, 1, 2)") << QStringList{"True=f"} << "v*" << 1 << "1";
    QTest::newRow("texts that may compare either way stay unknown")
        << QStringLiteral("Iif(\"a\" = \"A\", 1, 2)") << QStringList{} << "?" << 2 << "";
    // a <= 0 sits on a > 0's false side, where it must hold: values 1 and 2 remain, 3 never.
    QTest::newRow("the opposite of a comparison above takes the other side")
        << QStringLiteral("Iif(a > 0, 1, Iif(a <= 0, 2, 3))") << QStringList{} << "?v*" << 2 << "";
    QTest::newRow("the opposite on the true side")
        << QStringLiteral("Iif([A]=\"x\", Iif([A] <> \"x\", 1, 2), 3)")
        << QStringList{"[A]=\"x\"=v"} << "vf*" << 1 << "2";
    QTest::newRow("the same comparison written otherwise takes the same side")
        << QStringLiteral("Iif(a > 0, Iif(a>0, 1, 2), 3)") << QStringList{} << "?v*" << 2 << "";
    QTest::newRow("the text after a nested call")
        << QStringLiteral("Iif(a, Iif(b, 1, 2) & \"x\", 3)") << QStringList{"a=v", "b=v"} << "vv"
        << 1 << "1 & \"x\"";
}

void TestLogic::whatIf()
{
    QFETCH(QString, text);
    QFETCH(QStringList, marks);
    QFETCH(QString, states);
    QFETCH(int, possible);
    QFETCH(QString, result);
    const auto reading = readText(text);
    const auto calls = formula::listCalls(*reading.call());
    formula::Marks set;
    for (const QString& m : marks)
        set.insert(formula::conditionKey(m.section(u'=', 0, -2)),
                   m.endsWith(u'v') ? formula::Mark::True : formula::Mark::False);
    const formula::Simulation sim = formula::simulate(calls, set, u'"');
    QString seen;
    for (const auto& s : sim.calls) {
        seen += !s.reachable                     ? u'x'
                : s.mark == formula::Mark::True  ? u'v'
                : s.mark == formula::Mark::False ? u'f'
                                                 : u'?';
        if (s.proved)
            seen += u'*';
    }
    QCOMPARE(seen, states);
    QCOMPARE(sim.possible, possible);
    QCOMPARE(formula::resultText(calls, sim), result);
    // A result call is named exactly when one value is left, as each row's result text assumes.
    QCOMPARE(sim.resultCall >= 0, possible == 1);
}

// Each expected entry is the call's index in listCalls order, the part the finding is about and
// its kind, in the order check returns them.
void TestLogic::checks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // call:part:kind

    QTest::newRow("a sound formula")
        << QStringLiteral("Iif([A] > 0, \"oui\", Iif([B], 1, 2))") << QStringList{};
    QTest::newRow("both values identical")
        << QStringLiteral("Iif(c, x, x)") << QStringList{"0:call:same"};
    // Whole nested calls are compared as values too; the next row shows that quoted values keep
    // their case, so "X" and "x" differ.
    QTest::newRow("identical nested calls")
        << QStringLiteral("Iif(c, Iif(d, 1, 2), Iif(d, 1, 2))") << QStringList{"0:call:same"};
    QTest::newRow("quoted values differ in case")
        << QStringLiteral("Iif(c, \"X\", \"x\")") << QStringList{};
    // The inner a is true wherever it is reached, so its value if false is the part flagged; on a
    // false path, as in the next row, where the blanks around a are folded, the value if true is
    // flagged.
    QTest::newRow("a condition repeated on its path")
        << QStringLiteral("Iif(a, Iif(a, 1, 2), 3)") << QStringList{"1:faux:repeated"};
    QTest::newRow("repeated on the false side")
        << QStringLiteral("Iif(a, 1, Iif(b, 2, Iif( a , 3, 4)))") << QStringList{"2:vrai:repeated"};
    QTest::newRow("the same condition on another path is fine")
        << QStringLiteral("Iif(x, Iif(a, 1, 2), Iif(a, 3, 4))") << QStringList{};
    QTest::newRow("True") << QStringLiteral("Iif(True, 1, 2)") << QStringList{"0:cond:constant"};
    QTest::newRow("faux, any case")
        << QStringLiteral("Iif(FAUX, 1, 2)") << QStringList{"0:cond:constant"};
    QTest::newRow("zero") << QStringLiteral("Iif(0, 1, 2)") << QStringList{"0:cond:constant"};
    QTest::newRow("minus one in parentheses")
        << QStringLiteral("Iif((-1), 1, 2)") << QStringList{"0:cond:constant"};
    QTest::newRow("a lone number")
        << QStringLiteral("Iif(2.5, 1, 2)") << QStringList{"0:cond:constant"};
    QTest::newRow("two equal texts compared")
        << QStringLiteral("Iif(\"x\" = \"x\", 1, 2)") << QStringList{"0:cond:constant"};
    QTest::newRow("two numbers compared")
        << QStringLiteral("Iif(1 > 2, 1, 2)") << QStringList{"0:cond:constant"};
    // Brackets make [True] a field, and TrueValue is a name that only starts like a constant;
    // neither is flagged.
    QTest::newRow("a field is not constant")
        << QStringLiteral("Iif([True] = 1, 1, 2)") << QStringList{};
    QTest::newRow("a field compared with a text is not constant")
        << QStringLiteral("Iif(x = \"x\", 1, 2)") << QStringList{};
    QTest::newRow("a field named like a constant is not constant")
        << QStringLiteral("Iif(TrueValue, 1, 2)") << QStringList{};
    // nofalse needs another call that has a value if false to compare with; the next row has none,
    // so nothing is flagged.
    QTest::newRow("a missing value if false where others have one")
        << QStringLiteral("Iif(a, Iif(b, 1), 2)") << QStringList{"1:call:nofalse"};
    QTest::newRow("no call has a value if false: nothing to compare with")
        << QStringLiteral("Iif(a, Iif(b, 1))") << QStringList{};
    // An empty part and a default text of a new call are each flagged on the part itself; the same
    // default text inside quotes is left alone.
    QTest::newRow("an empty condition and value")
        << QStringLiteral("Iif( , , 2)") << QStringList{"0:cond:empty", "0:vrai:empty"};
    QTest::newRow("placeholders of a new call")
        << QStringLiteral("Iif(Condition, Valeur si vrai, Valeur si faux)")
        << QStringList{"0:cond:placeholder", "0:vrai:placeholder", "0:faux:placeholder"};
    QTest::newRow("a placeholder inside quotes is the user's text")
        << QStringLiteral("Iif(a, \"Condition\", 2)") << QStringList{};
    QTest::newRow("the negation of an ancestor's condition, false side")
        << QStringLiteral("Iif(a > 0, 1, Iif(a <= 0, 2, 3))") << QStringList{"1:faux:negated"};
    QTest::newRow("the negation on the true side")
        << QStringLiteral("Iif([A]=\"x\", Iif([A] <> \"x\", 1, 2), 3)")
        << QStringList{"1:vrai:negated"};
    // Outer parentheses and missing blanks do not hide a repeat: (a>0) on a > 0's false side is
    // known false, so its value if true is flagged.
    QTest::newRow("the same comparison written otherwise")
        << QStringLiteral("Iif(a > 0, 1, Iif((a>0), 2, 3))") << QStringList{"1:vrai:repeated"};
    // 0 <= a swaps the sides and is not taken as the opposite of a > 0, and a condition joined
    // with And is not read as a comparison.
    QTest::newRow("other sides or a logical word: no negation")
        << QStringLiteral("Iif(a > 0, Iif(0 <= a, 1, Iif(a <= 0 And b, 2, 3)), 4)")
        << QStringList{};
    // Only the bare operators count, so [a<b] stays a field and "<>" a text, and the second
    // condition is the opposite of the first.
    QTest::newRow("operators inside brackets, quotes and parentheses do not count")
        << QStringLiteral("Iif([a<b] = \"<>\", 1, Iif([a<b] <> \"<>\", 2, 3))")
        << QStringList{"1:faux:negated"};
}

// check takes the calls in listCalls order and the text parameters; without a third argument the
// default depth limit applies.
void TestLogic::checks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const auto reading = readText(text);
    QStringList seen;
    for (const formula::Finding& f : formula::check(formula::listCalls(*reading.call()), params))
        seen << QStringLiteral("%1:%2:%3").arg(f.call).arg(partName(f.part), kindName(f.kind));
    QCOMPARE(seen, expected);
}

// The words the panel shows, one finding of each kind, and the depth limit.
void TestLogic::checkTextsAndHelp()
{
    // Wrapping from 9 down to 1 leaves c1 outermost: nine calls, c1 at level 1 down to c9 at level
    // 9, with x as c9's value if false.
    QString deep = QStringLiteral("x");
    for (int i = 9; i >= 1; --i)
        deep = QStringLiteral("Iif(c%1, 1, %2)").arg(i).arg(deep);
    const auto reading = readText(deep);
    const auto calls = formula::listCalls(*reading.call());
    auto findings = formula::check(calls, params);
    // With the limit at 7, only index 7, the call at level 8, is flagged; the call at level 9
    // below it adds no second finding.
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(findings[0].call, 7);
    QCOMPARE(findings[0].text,
             u"Cet appel est au niveau 8 : l'imbrication dépasse la limite de 7 niveaux.");
    QCOMPARE(findings[0].help, 107);
    // A limit of 9 passed as the third argument lets all nine levels through.
    QVERIFY(formula::check(calls, params, {9}).empty());

    // The opposite condition sits two levels below, with b's call between; the message names the
    // ancestor's level, 1.
    const auto negated = readText(QStringLiteral("Iif(a > 0, 1, Iif(b, 2, Iif(a <= 0, 3, 4)))"));
    findings = formula::check(formula::listCalls(*negated.call()), params);
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(findings[0].text, u"La condition « a <= 0 » est le contraire de « a > 0 » (niveau "
                               u"1) : elle est toujours vraie sur ce chemin, la valeur si faux "
                               u"ne peut jamais être choisie.");
    QCOMPARE(findings[0].help, 108);

    // Only the first finding is read here: its text and help for a plain repeat.
    const auto repeated = readText(QStringLiteral("Iif(a, Iif(a, 1, 2), 3)"));
    findings = formula::check(formula::listCalls(*repeated.call()), params);
    QCOMPARE(findings[0].text, u"La condition « a » est déjà vraie sur ce chemin (niveau 1) : la "
                               u"valeur si faux ne peut jamais être choisie.");
    QCOMPARE(findings[0].help, 102);
}

// comparisonOf splits a condition into left side, operator and right side only when it is one
// comparison at the top; the constant column holds the enum's integers as the rows give them: 1
// for the equal quoted texts, 2 for 'x' <> 'x' and 2 >= 10, 3 for texts differing in case or
// standing alone, 0 elsewhere.
void TestLogic::comparisons_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QString>("comparison"); // left|op|right, empty when not plain
    QTest::addColumn<int>("constant");       // formula::Constant

    QTest::newRow("plain") << "a > 0"
                           << "\""
                           << "a|>|0" << 0;
    QTest::newRow("two-character operators") << "[x]<>'y'"
                                             << "'"
                                             << "[x]|<>|'y'" << 0;
    QTest::newRow("outer parentheses") << "((a >= b))"
                                       << "\""
                                       << "a|>=|b" << 0;
    QTest::newRow("two comparisons") << "a < b < c"
                                     << "\""
                                     << "" << 0;
    QTest::newRow("a comparison inside a call") << "Len(a > 0)"
                                                << "\""
                                                << "" << 0;
    QTest::newRow("nothing on one side") << "> 0"
                                         << "\""
                                         << "" << 0;
    // The doubled quotes stay inside the texts, so the = between them is the only operator, and
    // the two equal sides make the condition constant.
    QTest::newRow("doubled quotes") << "\"a\"\"=\" = \"a\"\"=\""
                                    << "\""
                                    << "\"a\"\"=\"|=|\"a\"\"=\"" << 1;
    QTest::newRow("single quotes as the quote") << "'x' <> 'x'"
                                                << "'"
                                                << "'x'|<>|'x'" << 2;
    QTest::newRow("texts differing in case: constant, value unknown") << "\"A\" = \"a\""
                                                                      << "\""
                                                                      << "\"A\"|=|\"a\"" << 3;
    QTest::newRow("a lone text") << "\"x\""
                                 << "\""
                                 << "" << 3;
    QTest::newRow("numbers") << "2 >= 10"
                             << "\""
                             << "2|>=|10" << 2;
    // A digit outside ASCII is neither a number nor a comparison, so the condition is treated as a
    // plain name.
    QTest::newRow("a digit beyond ASCII is not a number") << "١"
                                                          << "\""
                                                          << "" << 0;
}

void TestLogic::comparisons()
{
    QFETCH(QString, condition);
    QFETCH(QString, quote);
    QFETCH(QString, comparison);
    QFETCH(int, constant);
    // Each row's quote is a single character, passed as quote[0].
    const auto c = formula::comparisonOf(condition, quote[0]);
    QCOMPARE(c ? c->left + u'|' + c->op + u'|' + c->right : QString(), comparison);
    QCOMPARE(int(formula::constantOf(condition, quote[0])), constant);
    // Negating twice must give back the same key, so negation keeps the left side, operator and
    // right side intact.
    if (c)
        QCOMPARE(c->negated().negated().key(), c->key());
}

// The deepest formula's 3,640 calls, listed, checked and tried out on a small stack.
void TestLogic::deepestFormula()
{
    const testing::Chain chain = testing::deepestChain();
    const int depth = chain.calls;
    // The counts are written by reference inside the lambda and compared in the slot once it
    // returns.
    size_t listed = 0, findings = 0;
    int possible = 0;
    QVERIFY(testing::onSmallStack([&] {
        const auto reading = readText(chain.text, {"Iif", ",", "", "\""});
        const auto calls = formula::listCalls(*reading.call());
        listed = calls.size();
        findings = formula::check(calls, {"Iif", ",", "", "\""}).size();
        possible = formula::simulate(calls, {}, u'"').possible;
    }));
    // With 3,640 calls the expected counts are 3,640 listed, 3,541 findings and 101 possible
    // values.
    QCOMPARE(listed, size_t(depth));
    // Every call from the 101st repeats a condition of its path, whose value if false it
    // never takes; one call is the first past the depth limit.
    QCOMPARE(findings, size_t(depth - 100 + 1));
    // The value if true of the first 100, then the last call's one or both values.
    QCOMPARE(possible, 101);
}

// Each row nests repeated conditions, constants and opposite comparisons so that several of them
// lie on one path.
void TestLogic::simulationCountsThePathsTaken_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("repeated, constant, opposite")
        << QStringLiteral("Iif(a, Iif(True, Iif(a, 1, 2), 3), Iif(b > 1, Iif(b <= 1, 4, "
                          "Iif(0, 5, 6)), Iif(\"x\" = \"X\", 7, 8)))");
    QTest::newRow("a repeated opposite below a constant")
        << QStringLiteral("Iif(c <> 2, Iif(Faux, 1, Iif(c = 2, Iif(c <> 2, 2, 3), 4)), 5)");
    QTest::newRow("the same comparison written twice, then its opposite")
        << QStringLiteral("Iif(n < 3, Iif(n<3, Iif(n >= 3, 1, 2), 3), Iif(n >= 3, 4, 5))");
    QTest::newRow("written otherwise, then the first way again")
        << QStringLiteral("Iif(a>0, Iif(a > 0, 9, Iif(a>0, Iif(a <= 0, 1, 2), 6)), 3)");
    // The first condition, "x" = "x", is constant true, so 97 is never taken; below it a > 0 is
    // written with and without blanks.
    QTest::newRow("the nearest of several says the same as the others")
        << QStringLiteral("Iif(\"x\" = \"x\", Iif(a>0, 7, Iif(a > 0, Iif(a <= 0, 4, Iif(0, 5, "
                          "Iif(a>0, 59))), 6)), 97)");
}

// Before any mark, the simulation leaves possible exactly the values whose path is not
// JAMAIS, as the paths are written: each value, and their count.
void TestLogic::simulationCountsThePathsTaken()
{
    QFETCH(QString, text);
    const auto reading = readText(text);
    const auto calls = formula::listCalls(*reading.call());
    const formula::Simulation sim = formula::simulate(calls, {}, u'"');
    QStringList simulated;
    // Only values that are not calls are collected, each with the side of its call that leads to
    // it; a missing value if false counts as Null, as visitOutcomes writes it.
    for (int i = 0; i < int(calls.size()); ++i)
        for (const bool ifTrue : {true, false}) {
            const formula::Value* value =
                ifTrue
                    ? &calls[size_t(i)].call->ifTrue
                    : (calls[size_t(i)].call->ifFalse ? &*calls[size_t(i)].call->ifFalse : nullptr);
            if (!value || !value->call)
                simulated << (value ? value->text : u"Null"_s) +
                                 (sim.sideTaken(i, ifTrue) ? u" taken"_s : u" never"_s);
        }
    QStringList written;
    int taken = 0;
    // visitOutcomes gives one outcome per final value, never when its path is JAMAIS; those not
    // never are the values the simulation must count as possible.
    formula::visitOutcomes(*reading.call(), u'"', [&](const formula::Outcome& o) {
        written << formula::valueText(o) + (o.never ? u" never"_s : u" taken"_s);
        taken += o.never ? 0 : 1;
    });
    // The two lists come in different orders, so both are sorted before being compared.
    simulated.sort();
    written.sort();
    QCOMPARE(simulated, written);
    QCOMPARE(sim.possible, taken);
}

QTEST_GUILESS_MAIN(TestLogic)
#include "tst_logic.moc"
