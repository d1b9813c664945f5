// Values written and read back: any formula the generator makes, written by the library
// or as a user types it, reads back as the same formula, and writes back the same.
#include "generator.h"

#include <formula/format.h>
#include <formula/reader.h>

#include <QTest>

using namespace testing;

class TestFormulaRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenAndTypedFormulasReadBack();
    void mixedFormulasReadBackWhole();
};

namespace {
formula::Reading readWhole(const QString& text, const formula::TextParams& params)
{
    formula::FixedAnswers no(false);
    return formula::read(text, params, no, formula::Role::Master, formula::Grammar::Complete);
}
} // namespace

void TestFormulaRoundTrip::writtenAndTypedFormulasReadBack()
{
    int calls = 0;
    int deepest = 0;
    for (quint32 seed = 1; seed <= 5000; ++seed) {
        const formula::TextParams params = paramsForSeed(seed);
        FormulaGenerator generate(seed, params);
        const formula::Call original = generate.call(int(seed % 9));
        calls += countCalls(original);
        deepest = qMax(deepest, depthOf(original));
        const QString written = formula::write(original, params);
        for (const QString& text : {written, generate.render(original)}) {
            formula::FixedAnswers no(false);
            const formula::Reading reading = formula::read(text, params, no);
            const QString context = QStringLiteral("seed %1, function %2, separator \"%3\", quote "
                                                   "%4, text:\n  %5")
                                        .arg(seed)
                                        .arg(params.function, params.separator, params.quote, text);
            QVERIFY2(reading.call(), qPrintable(context));
            QVERIFY2(reading.diagnoses().empty(), qPrintable(context));
            QVERIFY2(formula::sameFormula(*reading.call(), original),
                     qPrintable(context + u"\nread as\n  " +
                                formula::outline(*reading.call()).join(u"\n  ")));
            QCOMPARE(formula::write(*reading.call(), reading.params), written);
            // What the documented reading reads without a word, the complete one reads the same.
            const formula::Reading whole = readWhole(text, params);
            QVERIFY2(whole.call() && whole.diagnoses().empty(), qPrintable(context));
            QVERIFY2(formula::sameFormula(whole.formula, reading.formula), qPrintable(context));
            QCOMPARE(formula::write(whole.formula, whole.params), written);
        }
    }
    // The generator is worth its name: deep trees, many calls.
    QVERIFY(deepest >= 9);
    qInfo("%d calls", calls);
}

// Calls in conditions, in values after or between other text, wrapped in other functions,
// side by side at the top: written, typed or laid out, they read back as the same formula.
void TestFormulaRoundTrip::mixedFormulasReadBackWhole()
{
    int mixed = 0;
    for (quint32 seed = 1; seed <= 3000; ++seed) {
        const formula::TextParams params = paramsForSeed(seed);
        FormulaGenerator generate(seed, params, true);
        const formula::Value original = generate.formula(int(seed % 5));
        mixed += original.kind == formula::Value::Kind::Mixed ? 1 : 0;
        const QString written = formula::write(original, params);
        const QString laidOut = formula::format(original, params, {4, 40});
        for (const QString& text : {written, generate.render(original), laidOut}) {
            const formula::Reading reading = readWhole(text, params);
            const QString context = QStringLiteral("seed %1, function %2, separator \"%3\", quote "
                                                   "%4, text:\n  %5\nexpected\n  %6")
                                        .arg(seed)
                                        .arg(params.function, params.separator, params.quote, text,
                                             formula::outline(original).join(u"\n  "));
            QVERIFY2(reading.hasTree(), qPrintable(context));
            QVERIFY2(reading.diagnoses().empty(), qPrintable(context));
            QVERIFY2(formula::sameFormula(reading.formula, original),
                     qPrintable(context + u"\nread as\n  " +
                                formula::outline(reading.formula).join(u"\n  ")));
            QCOMPARE(formula::write(reading.formula, reading.params), written);
        }
    }
    QVERIFY(mixed > 1000);
}

QTEST_GUILESS_MAIN(TestFormulaRoundTrip)
#include "tst_roundtrip.moc"
