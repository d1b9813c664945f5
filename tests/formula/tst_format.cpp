// The formula laid out for reading: where lines break, how deep they indent, what ends
// them; and, whatever the formula, the layout reads back as the same calls.
#include "generator.h"

#include <formula/format.h>
#include <formula/reader.h>

#include <QTest>
#include <QThread>

using namespace testing;

class TestFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void layoutReadsBackAsTheSameCalls();
    void deepestFormulaIsLaidOutOnASmallStack();
};

namespace {
formula::Reading readText(const QString& text, const formula::TextParams& params)
{
    formula::FixedAnswers no(false);
    return formula::read(text, params, no);
}
} // namespace

void TestFormat::layout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<formula::TextParams>("params");
    QTest::addColumn<int>("indent");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    const formula::TextParams plain{"Iif", ", ", "", "\""};
    const formula::TextParams marked{"Iif", ", ", " _", "\""};
    const QString nested = QStringLiteral("Iif(a > 0, \"yes\", Iif(b, 1, 2))");
    QTest::newRow("fits: one line, as the tree writes it")
        << QStringLiteral("iif( a > 0 ,\"yes\",Iif(b,1,2) )") << plain << 4 << 100
        << QStringLiteral("Iif(a > 0, \"yes\", Iif(b, 1, 2))\n");
    QTest::newRow("too wide: parts on their own lines, nested call whole")
        << nested << plain << 4 << 20
        << QStringLiteral("Iif(\n    a > 0,\n    \"yes\",\n    Iif(b, 1, 2)\n)\n");
    QTest::newRow("narrower: the nested call breaks too, one indent deeper")
        << nested << plain << 2 << 10
        << QStringLiteral("Iif(\n  a > 0,\n  \"yes\",\n  Iif(\n    b,\n    1,\n    2\n  )\n)\n");
    QTest::newRow("continuation marker ends every line but the last")
        << nested << marked << 4 << 20
        << QStringLiteral("Iif( _\n    a > 0, _\n    \"yes\", _\n    Iif(b, 1, 2) _\n)\n");
    QTest::newRow("the separator after a nested call goes after its parenthesis")
        << QStringLiteral("Iif(a, Iif(b, 1, 2), 3)") << plain << 1 << 10
        << QStringLiteral("Iif(\n a,\n Iif(\n  b,\n  1,\n  2\n ),\n 3\n)\n");
    QTest::newRow("no value if false, and text after the call")
        << QStringLiteral("Iif(condition, valeur) & \" kg\"") << plain << 4 << 20
        << QStringLiteral("Iif(\n    condition,\n    valeur\n) & \" kg\"\n");
    QTest::newRow("quotes holding separators and parentheses stay whole")
        << QStringLiteral("Iif([Nom] = \"Dupont, (fils)\", \"dit \"\"non, merci\"\"\", x)") << plain
        << 4 << 30
        << QStringLiteral("Iif(\n    [Nom] = \"Dupont, (fils)\",\n    \"dit \"\"non, "
                          "merci\"\"\",\n    x\n)\n");
    QTest::newRow("indentation stops three quarters across")
        << QStringLiteral("Iif(a, Iif(b, Iif(c, Iif(d, 1, 2), 3), 4), 5)") << plain << 6 << 24
        << QStringLiteral("Iif(\n      a,\n      Iif(\n            b,\n            Iif(\n"
                          "                  c,\n                  Iif(\n"
                          "                  d,\n                  1,\n                  2\n"
                          "                  ),\n                  3\n            ),\n"
                          "            4\n      ),\n      5\n)\n");
}

void TestFormat::layout()
{
    QFETCH(QString, text);
    QFETCH(formula::TextParams, params);
    QFETCH(int, indent);
    QFETCH(int, width);
    QFETCH(QString, expected);
    const formula::Reading reading = readText(text, params);
    QVERIFY(reading.call());
    const QString laidOut = formula::format(*reading.call(), reading.params, {indent, width});
    QCOMPARE(laidOut, expected);
}

// The property: whatever the calls, the parameters, the width and the indentation, the
// layout read back with the same parameters gives the same calls, without a question or
// a message.
void TestFormat::layoutReadsBackAsTheSameCalls()
{
    int multiLine = 0;
    for (quint32 seed = 1; seed <= 3000; ++seed) {
        formula::TextParams params = paramsForSeed(seed);
        if (seed % 3 == 0)
            params.continuation.clear(); // line ends read as they are
        FormulaGenerator generate(seed, params);
        const formula::Call original = generate.call(int(seed % 8));
        const formula::FormatOptions options{int(seed % 5), 10 + int(seed % 7) * 15};
        const QString laidOut = formula::format(original, params, options);
        multiLine += laidOut.count(u'\n') > 1 ? 1 : 0;
        // Pasted into the window, line ends are read as carriage return and line feed.
        const QString asPasted =
            seed % 2 ? QString(laidOut).replace(u'\n', QStringLiteral("\r\n")) : laidOut;
        const formula::Reading reading = readText(asPasted, params);
        const QString context = QStringLiteral("seed %1, separator \"%2\", continuation \"%3\", "
                                               "layout:\n%4")
                                    .arg(seed)
                                    .arg(params.separator, params.continuation, laidOut);
        QVERIFY2(reading.call(), qPrintable(context));
        QVERIFY2(reading.diagnoses().empty(), qPrintable(context));
        QVERIFY2(formula::sameFormula(*reading.call(), original), qPrintable(context));
    }
    QVERIFY(multiLine > 1000); // most layouts break: the property is about line ends
}

// The deepest formula a text can hold is laid out without recursion. Laid out, it is
// longer than a formula may be: it is compared with the formula as written, blanks aside.
void TestFormat::deepestFormulaIsLaidOutOnASmallStack()
{
    QString text = QStringLiteral("x");
    int calls = 0;
    while (text.size() + 9 <= 32767) {
        text = QStringLiteral("Iif(a,b,") + text + u')';
        ++calls;
    }
    const formula::TextParams params{"Iif", ",", "", "\""};
    QString laidOut;
    QThread* thread = QThread::create([&] {
        const formula::Reading reading = readText(text, params);
        laidOut = formula::format(*reading.call(), params, {4, 100});
    });
    thread->setStackSize(256 * 1024);
    thread->start();
    QVERIFY(thread->wait(120000));
    delete thread;
    const QStringList lines = laidOut.split(u'\n', Qt::SkipEmptyParts);
    // Four lines a call (its name, condition, value if true, closing parenthesis), but for
    // the deepest two, which fit on one line at the indentation's limit.
    QCOMPARE(lines.size(), qsizetype(calls - 2) * 4 + 1);
    // The indentation stopped growing three quarters across the width.
    QCOMPARE(lines[(calls - 2) * 3], QString(75, u' ') + QStringLiteral("Iif(a,b,Iif(a,b,x))"));
    QCOMPARE(lines.last(), u")");
    QCOMPARE(QString(laidOut).remove(u' ').remove(u'\n'), text);
}

QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
