// Values written and read back: any formula the generator makes, written by the library
// or as a user types it, reads back as the same formula, and writes back the same.
#include "generator.h"

#include <formula/reader.h>

#include <QTest>

using namespace testing;

class TestFormulaRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenAndTypedFormulasReadBack();
};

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
            QVERIFY2(reading.call, qPrintable(context));
            QVERIFY2(reading.diagnoses().empty(), qPrintable(context));
            QVERIFY2(formula::sameFormula(*reading.call, original),
                     qPrintable(context + u"\nread as\n  " +
                                formula::outline(*reading.call).join(u"\n  ")));
            QCOMPARE(formula::write(*reading.call, reading.params), written);
        }
    }
    // The generator is worth its name: deep trees, many calls.
    QVERIFY(deepest >= 9);
    qInfo("%d calls", calls);
}

QTEST_GUILESS_MAIN(TestFormulaRoundTrip)
#include "tst_roundtrip.moc"
