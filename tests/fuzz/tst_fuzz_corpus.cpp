// Replays the fuzzing corpus through the same checks as the two fuzz targets.
#include "formula_check.h"
#include "tree_check.h"

#include <platform/testing/test_main.h>

#include <QDir>
#include <QFile>

class TestFuzzCorpus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replay_data();
    void replay();
};

void TestFuzzCorpus::replay_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(BRELOK_FUZZ_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    // At least ten files are required, so a wrong or empty corpus directory fails instead of
    // passing with no rows.
    QVERIFY(files.size() >= 10);
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << corpus.filePath(file);
}

void TestFuzzCorpus::replay()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray input = file.readAll();
    // The same bytes go through the formula check and then the tree check; each returns an empty
    // string on success and otherwise the failure text shown by QVERIFY2.
    const QString read = fuzzing::checkFormula(input);
    QVERIFY2(read.isEmpty(), qPrintable(read));
    const QString built = fuzzing::checkInput(input);
    QVERIFY2(built.isEmpty(), qPrintable(built));
}

BRELOK_TEST_MAIN(TestFuzzCorpus)
#include "tst_fuzz_corpus.moc"
