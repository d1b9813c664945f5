// The paths of a formula: each value it can give, with the conditions that lead to it.
#include <formula/calllist.h>
#include <formula/paths.h>
#include <formula/reader.h>

#include "generator.h"
#include <QTest>

using namespace Qt::StringLiterals;

// Each slot reads formulas and walks their outcomes: one per final value, each with the tests on
// its path and the value it gives.
class TestPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paths_data();
    void paths();
    void sourcesPointAtTheValues();
    void deepestFormulaHasAllItsPaths();
    void theQuoteTellsWhatIsText();
};

namespace {
// A failed read comes back as a reading with no call; paths() checks for it with QVERIFY.
formula::Reading readText(const QString& text)
{
    formula::FixedAnswers no(false);
    return formula::read(text, {"Iif", ", ", "", "\""}, no);
}

// One line per outcome, in visiting order: the path, an arrow and the value, with " as the quote.
QStringList pathLines(const formula::Call& call)
{
    QStringList lines;
    formula::visitOutcomes(call, u'"', [&lines](const formula::Outcome& o) {
        lines << formula::pathText(o) + u" → " + formula::valueText(o);
    });
    return lines;
}
} // namespace

void TestPaths::paths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one call") << QStringLiteral("Iif(a, 1, 2)")
                              << QStringList{"a → 1", "NON a → 2"};
    // A negated condition gets parentheses when it holds blanks, as in NON (a > 0), but not when
    // bare, as in NON b.
    QTest::newRow("nested both sides, a negated condition with blanks in parentheses")
        << QStringLiteral("Iif(a > 0, Iif(b, 1, 2), Iif(c = \"x\", 3, 4))")
        << QStringList{"a > 0 ET b → 1", "a > 0 ET NON b → 2", "NON (a > 0) ET c = \"x\" → 3",
                       "NON (a > 0) ET NON (c = \"x\") → 4"};
    QTest::newRow("no value if false gives Null")
        << QStringLiteral("Iif(a, Iif(b, 1))")
        << QStringList{"a ET b → 1", "a ET NON b → Null", "NON a → Null"};
    // Or and ou both join alternatives, so such a condition keeps its parentheses even unnegated,
    // inside an ET.
    QTest::newRow("a condition holding an or keeps its parentheses")
        << QStringLiteral("Iif(a Or b, Iif(c ou d, 1, 2), 3)")
        << QStringList{"(a Or b) ET (c ou d) → 1", "(a Or b) ET NON (c ou d) → 2",
                       "NON (a Or b) → 3"};
    // "or" inside quotes, or inside a word such as Color, does not count as an or.
    QTest::newRow("or inside quotes or inside a word is not an or")
        << QStringLiteral("Iif([Color]=\"or\", 1, 2)")
        << QStringList{"[Color]=\"or\" → 1", "NON [Color]=\"or\" → 2"};
    QTest::newRow("the same condition again says nothing more")
        << QStringLiteral("Iif(a, Iif(a, 1, 2), 3)")
        << QStringList{"a → 1", "JAMAIS → 2", "NON a → 3"};
    // Blanks are folded to compare conditions, but each path shows the text as first written; the
    // two later copies of a > 0 each leave one side JAMAIS.
    QTest::newRow("conditions compare with blanks folded")
        << QStringLiteral("Iif(a  > 0, Iif(a > 0, 1, 2), Iif( a >  0 , 3, 4))")
        << QStringList{"a  > 0 → 1", "JAMAIS → 2", "JAMAIS → 3", "NON (a  > 0) → 4"};
    // Text after a call is appended to each of its values, inner text before outer, giving 1 & "
    // kg" & "!".
    QTest::newRow("text after a call follows each of its values, the innermost's first")
        << QStringLiteral("Iif(a, Iif(b, 1) & \" kg\", 2) & \"!\"")
        << QStringList{"a ET b → 1 & \" kg\" & \"!\"", "a ET NON b → Null & \" kg\" & \"!\"",
                       "NON a → 2 & \"!\""};
    // True sends every path through its false side to JAMAIS, whatever the conditions below.
    QTest::newRow("a constant condition against its value is never taken")
        << QStringLiteral("Iif(True, 1, Iif(0, 2, Iif(Faux, 3, Iif(-1, 4, 5))))")
        << QStringList{"True → 1", "JAMAIS → 2", "JAMAIS → 3", "JAMAIS → 4", "JAMAIS → 5"};
    // 1 > 2 is constant false, so value 1 is never taken; "a" = "a" is constant true, so value 3
    // is never taken.
    QTest::newRow("two literals compared are constant too")
        << QStringLiteral("Iif(1 > 2, 1, Iif(\"a\" = \"a\", 2, 3))")
        << QStringList{"JAMAIS → 1", "NON (1 > 2) ET \"a\" = \"a\" → 2", "JAMAIS → 3"};
    QTest::newRow("texts that may compare either way are not ruled out")
        << QStringLiteral("Iif(\"a\" = \"A\", 1, 2)")
        << QStringList{"\"a\" = \"A\" → 1", "NON (\"a\" = \"A\") → 2"};
    // a <= 0 fails on a > 0's true side and holds on its false side, so values 1 and 4 are never
    // taken.
    QTest::newRow("the opposite of a comparison above, the same way, is never taken")
        << QStringLiteral("Iif(a > 0, Iif(a <= 0, 1, 2), Iif(a<=0, 3, 4))")
        << QStringList{"JAMAIS → 1", "a > 0 ET NON (a <= 0) → 2", "NON (a > 0) ET a<=0 → 3",
                       "JAMAIS → 4"};
    // a>0 is a > 0 with blanks folded, so value 2 is never taken; 0 < a, its sides swapped, counts
    // as a different test.
    QTest::newRow("a comparison written otherwise is the same test; its sides swapped are not")
        << QStringLiteral("Iif(a > 0, Iif(a>0, 1, 2), Iif(0 < a, 3, 4))")
        << QStringList{"a > 0 ET a>0 → 1", "JAMAIS → 2", "NON (a > 0) ET 0 < a → 3",
                       "NON (a > 0) ET NON (0 < a) → 4"};
    QTest::newRow("a contradiction deeper stays on its own path only")
        << QStringLiteral("Iif(a, Iif(b, Iif(a, 1, 2), 3), 4)")
        << QStringList{"a ET b → 1", "JAMAIS → 2", "a ET NON b → 3", "NON a → 4"};
}

void TestPaths::paths()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const formula::Reading reading = readText(text);
    QVERIFY(reading.call());
    QCOMPARE(pathLines(*reading.call()), expected);
    // Kept, the outcomes are the same as visited.
    const std::vector<formula::Outcome> kept = formula::outcomes(*reading.call(), u'"');
    // outcomes must return the same outcomes as visitOutcomes, in the same order.
    QCOMPARE(qsizetype(kept.size()), expected.size());
    for (size_t i = 0; i < kept.size(); ++i)
        QCOMPARE(formula::pathText(kept[i]) + u" → " + formula::valueText(kept[i]),
                 expected[qsizetype(i)]);
}

void TestPaths::sourcesPointAtTheValues()
{
    const QString text = QStringLiteral("Iif(a, \"un\", Iif(b, deux))");
    const formula::Reading reading = readText(text);
    const std::vector<formula::Outcome> kept = formula::outcomes(*reading.call(), u'"');
    QCOMPARE(kept.size(), size_t(3));
    const auto at = [&text](const formula::Outcome& o) {
        // A source span holds start and end offsets into the text read; a quoted value's span
        // includes its quotes.
        return text.mid(o.source->span.start, o.source->span.end - o.source->span.start);
    };
    QCOMPARE(at(kept[0]), u"\"un\"");
    QCOMPARE(at(kept[1]), u"deux");
    // The missing value if false has no source and is marked absent.
    QVERIFY(kept[2].absent);
    QCOMPARE(kept[2].source, nullptr);
}

// Each of the 3,640 calls of the deepest formula gives one path, on a small stack.
void TestPaths::deepestFormulaHasAllItsPaths()
{
    const testing::Chain chain = testing::deepestChain();
    const int calls = chain.calls;
    int paths = 0;
    // Counts the tests on the longest path.
    qsizetype longest = 0;
    int never = 0;
    QVERIFY(testing::onSmallStack([&] {
        const formula::Reading reading = readText(chain.text);
        formula::visitOutcomes(*reading.call(), u'"', [&](const formula::Outcome& o) {
            ++paths;
            never += o.never ? 1 : 0;
            longest = qMax(longest, qsizetype(o.tests.size()));
        });
    }));
    // With 3,640 calls that is 3,641 paths, of which 3,540 are never taken.
    QCOMPARE(paths, calls + 1);
    // 100 conditions repeat: each is tested once per path, and only paths that ask a
    // condition both ways are never taken.
    QCOMPARE(longest, qsizetype(100));
    QCOMPARE(never, calls - 100);
}

// With ' as the quote, 'a' = 'a' compares two texts; with ", it compares two names.
void TestPaths::theQuoteTellsWhatIsText()
{
    formula::FixedAnswers no(false);
    const formula::Reading reading =
        formula::read(u"IIF('a' = 'a', 1, 2)"_s, {"IIF", ",", "", "'"}, no);
    QVERIFY(reading.call());
    QStringList never;
    // outcomes runs once with ' and once with ", two outcomes each: with ', 'a' = 'a' compares
    // equal texts and is constant true, so its value if false is never taken; with ", both are
    // taken.
    for (const QChar quote : {u'\'', u'"'})
        for (const formula::Outcome& o : formula::outcomes(*reading.call(), quote))
            never << (o.never ? u"never"_s : u"taken"_s);
    QCOMPARE(never, (QStringList{u"taken"_s, u"never"_s, u"taken"_s, u"taken"_s}));
    const std::vector<formula::CallPlace> calls = formula::listCalls(*reading.call());
    // pathToValue takes the quote too, and with ' the value if false of call 0 has JAMAIS as its
    // path.
    QCOMPARE(formula::pathText(formula::pathToValue(calls, 0, false, u'\'')), u"JAMAIS"_s);
}

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
