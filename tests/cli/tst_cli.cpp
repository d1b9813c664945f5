// brelok-cli run as a process, as scripts run it: each case's exit code, standard output
// and standard error against a golden transcript in golden/<case>.txt. With
// BRELOK_UPDATE_GOLDEN=1 in the environment, the transcripts are written instead: read
// every changed one before committing it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Runs the built program as a child process for each case.
class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void golden_data();
    void golden();
    void formatReadsBackAsTheSameFormula_data();
    void formatReadsBackAsTheSameFormula();
    void helpAndVersion();

private:
    struct Run
    {
        // Stays -1 when the process timed out or did not exit normally.
        int code = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList& arguments, const QByteArray& input = {},
            const QStringList& settings = {});

    // The working folder of every run. It holds copies of the input files, the folder "dossier",
    // and the generated max.txt and over.txt.
    QTemporaryDir m_dir;
};

namespace {
// Both come from macros: the program's path and the tests' source folder.
const QString kCli = QStringLiteral(BRELOK_CLI);
const QString kSource = QStringLiteral(BRELOK_CLI_TESTS);

// How a shell would show the arguments.
QString shown(const QStringList& arguments)
{
    QStringList words;
    for (const QString& a : arguments)
        words << (a.isEmpty() || a.contains(u' ') || a.contains(u';') ? u'\'' + a + u'\'' : a);
    return words.join(u' ');
}
} // namespace

TestCli::Run TestCli::run(const QStringList& arguments, const QByteArray& input,
                          const QStringList& settings)
{
    // Each run has a settings store of its own, empty unless the case gives one, written
    // the way the window writes it.
    QTemporaryDir config;
    {
        // The inner scope ends the QSettings object before the process starts, so its values are
        // written to the file by then.
        QSettings ini(config.path() + QStringLiteral("/Brelok/Brelok.ini"), QSettings::IniFormat);
        for (const QString& setting : settings)
            ini.setValue(u"Paramètres/" + setting.section(u'=', 0, 0), setting.section(u'=', 1));
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only XDG_CONFIG_HOME is replaced in the inherited environment, pointing at this run's own
    // folder.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    process.setProcessEnvironment(env);
    // Relative file names in the arguments resolve to the copies in m_dir.
    process.setWorkingDirectory(m_dir.path());
    process.start(kCli, arguments);
    // Closing the write channel, even with no input, lets a program reading standard input see its
    // end. Without it, the stdin cases would wait until the timeout.
    process.write(input);
    process.closeWriteChannel();
    Run r;
    // Two minutes; on timeout the result keeps code -1 and empty output.
    if (!process.waitForFinished(120000))
        return r;
    // A crash also gives -1, so golden() fails rather than comparing a meaningless exit code.
    r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

void TestCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir input(kSource + QStringLiteral("/input"));
    // Copies every file of the source input folder next to the runs.
    for (const QString& name : input.entryList(QDir::Files))
        QVERIFY(QFile::copy(input.filePath(name), m_dir.filePath(name)));
    // check-unreadable names this folder as if it were a file.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("dossier")));
    // The longest formula there may be, and one character more.
    const QString head = QStringLiteral("Iif([Code] = \"A\", \"");
    const QString tail = QStringLiteral("\", \"B\")");
    for (const auto& [name, size] : {std::pair{"max.txt", 32767}, std::pair{"over.txt", 32768}}) {
        QFile file(m_dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            (head + QString(size - head.size() - tail.size(), u'x') + tail + u'\n').toUtf8());
    }
}

void TestCli::golden_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");     // standard input
    QTest::addColumn<QStringList>("settings"); // the window's settings, as Key=Value

    const auto row = [](const char* name, const QStringList& arguments,
                        const QByteArray& input = {}, const QStringList& settings = {}) {
        QTest::newRow(name) << arguments << input << settings;
    };
    // The four keys the window stores. SautLigne has an empty value.
    const QStringList excelSettings{"Fonction=SI", "SepArg=;", "SautLigne=", "Citation=\""};

    // check: every message reading has, in the window's words, where it applies.
    row("check-fine", {"check", "simple.txt", "quotes.txt", "continued.txt"});
    row("check-every-diagnosis",
        {"check", "--strict", "nocall.txt", "empty.txt", "parentheses.txt", "nestedrefused.txt",
         "callincondition.txt", "callaftertext.txt", "quotedcall.txt", "trailing.txt",
         "twocalls.txt", "openquote.txt"});
    // An empty value for the option, shown as '' in the transcript.
    row("check-line-end-question", {"check", "--continuation", "", "lineend.txt"});
    row("check-columns-crlf-non-ascii", {"check", "--strict", "crlf.txt", "unicode.txt"});
    row("check-lines", {"check", "--strict", "--lines", "batch.txt"});
    // No file argument: the formula comes from standard input.
    row("check-stdin", {"check", "--strict"}, "Iif(a, b) & c\n");
    // "-" names standard input explicitly; the CRLF endings test --lines on them.
    row("check-stdin-lines", {"check", "--lines", "-"}, "Iif(a, b)\r\nIif(a, (b)\r\n");
    row("check-json",
        {"check", "--strict", "--json", "openquote.txt", "trailing.txt", "simple.txt"});
    // One line at the limit built in initTestCase, one a character over.
    row("check-limit", {"check", "max.txt", "over.txt"});
    row("check-unreadable", {"check", "simple.txt", "absent.txt", "latin1.txt", "dossier"});
    row("check-dialect-excel-fr", {"check", "--dialect", "excel-fr", "excelfr.txt"});
    row("check-options-over-dialect",
        {"check", "--dialect", "excel", "--function", "SI", "--separator", ";", "excelfr.txt"});
    // No options: only the settings store supplies the function name, separator and quote.
    row("check-window-settings", {"check", "excelfr.txt"}, {}, excelSettings);
    row("check-option-over-settings", {"check", "--function", "Iif", "excelfr.txt"}, {},
        excelSettings);

    // format
    row("format-fits", {"format", "simple.txt"});
    row("format-width", {"format", "--width", "40", "quotes.txt"});
    row("format-indent-continuation",
        {"format", "--width", "30", "--indent", "2", "continued.txt"});
    row("format-no-continuation", {"format", "--width", "30", "--continuation", "", "quotes.txt"});
    row("format-crlf", {"format", "--strict", "--width", "30", "crlf.txt"});
    row("format-compact", {"format", "--compact", "continued.txt"});
    row("format-lines-compact", {"format", "--strict", "--lines", "--compact", "batch.txt"});
    row("format-lines", {"format", "--strict", "--lines", "--width", "20", "batch.txt"});
    row("format-refused-kept", {"format", "parentheses.txt"});
    row("format-json", {"format", "--json", "--width", "30", "simple.txt", "nocall.txt"});
    row("format-sql", {"format", "--dialect", "sql", "--width", "30", "sql.txt"});

    // tree
    row("tree", {"tree", "--strict", "quotes.txt", "trailing.txt", "callaftertext.txt",
                 "nestedrefused.txt"});
    row("tree-json",
        {"tree", "--strict", "--json", "simple.txt", "callaftertext.txt", "nocall.txt"});
    row("tree-json-lines-of-a-file", {"tree", "--strict", "--json", "crlf.txt"});
    // Standard input with no final newline.
    row("tree-stdin-excel-fr", {"tree", "--dialect", "excel-fr", "-"}, "SI(A1>0;\"oui\";SI(B1;1))");
    row("tree-unicode", {"tree", "--strict", "unicode.txt"});

    // formulas as people copy them, read whole; --strict reads them as the node control does
    row("check-real", {"check", "--lines", "--dialect", "access", "real.txt"});
    row("check-real-strict", {"check", "--strict", "--lines", "--dialect", "access", "real.txt"});
    row("tree-real", {"tree", "--lines", "--dialect", "access", "real.txt"});
    row("tree-real-fr", {"tree", "--lines", "--dialect", "excel-fr", "real-fr.txt"});
    row("paths-real", {"paths", "--lines", "--dialect", "access", "real.txt"});
    row("paths-real-fr", {"paths", "--lines", "--dialect", "excel-fr", "real-fr.txt"});
    row("format-real", {"format", "--lines", "--width", "40", "--dialect", "access", "real.txt"});
    row("tree-json-real", {"tree", "--json", "--lines", "--dialect", "excel-fr", "real-fr.txt"});
    row("paths-json-real", {"paths", "--json", "--dialect", "access", "-"},
        "=Sum(IIf([Etat] = \"Clos\", 1, 0)) & \" dossiers\"");

    // paths
    row("paths", {"paths", "quotes.txt"});
    row("paths-lines", {"paths", "--strict", "--lines", "batch.txt"});
    row("paths-json", {"paths", "--json", "simple.txt"});
    row("paths-sql", {"paths", "--dialect", "sql", "sql.txt"});
    // What the text rules out is JAMAIS: a constant against its value, a comparison against
    // the same one or its opposite above; with the dialect's quote.
    row("paths-ruled-out", {"paths", "-"},
        "Iif(True, Iif([Poids] > 30, Iif([Poids] <= 30, \"x\", \"fret\"), \"colis\"), \"y\")\n");
    row("paths-ruled-out-sql", {"paths", "--dialect", "sql", "-"},
        "IIF('a' = 'a', 'oui', 'non')\n");

    // bad usage
    row("usage-no-command", {});
    row("usage-unknown-command", {"verifier", "simple.txt"});
    row("usage-unknown-option", {"check", "--colour", "simple.txt"});
    row("usage-missing-value", {"check", "simple.txt", "--dialect"});
    row("usage-unknown-dialect", {"check", "--dialect", "cobol", "simple.txt"});
    row("usage-bad-indent", {"format", "--indent", "deux", "simple.txt"});
    row("usage-bad-width", {"format", "--width", "5", "simple.txt"});
}

void TestCli::golden()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, settings);
    const Run r = run(arguments, input, settings);
    QVERIFY2(r.code >= 0, "the program did not end by itself");
    // The transcript is the command line, then the optional stdin section, the exit code, stdout
    // and stderr, each under a "---" header.
    QString transcript = QString(u"$ brelok-cli " + shown(arguments)).trimmed() + u'\n';
    if (!input.isEmpty())
        transcript +=
            u"--- stdin\n" + QString::fromUtf8(input).replace(u'\r', QStringLiteral("\\r")) + u'\n';
    transcript +=
        QStringLiteral("--- exit %1\n--- stdout\n").arg(r.code) + r.out + u"--- stderr\n" + r.err;

    // The data tag names the file, as in golden/check-fine.txt under the source tree, not the
    // build folder.
    const QString path =
        kSource + u"/golden/" + QString::fromUtf8(QTest::currentDataTag()) + u".txt";
    QFile golden(path);
    // In update mode the file is rewritten, then read back and compared below like any other.
    if (qEnvironmentVariableIsSet("BRELOK_UPDATE_GOLDEN")) {
        QVERIFY(golden.open(QIODevice::WriteOnly));
        golden.write(transcript.toUtf8());
        golden.close();
    }
    // A missing golden file fails with its path in the message.
    QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(transcript, QString::fromUtf8(golden.readAll()));
}

// What format writes reads back, from standard input, as the same formula: written
// compact from the layout, it is the formula written compact from the file.
void TestCli::formatReadsBackAsTheSameFormula_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("file");
    QTest::newRow("quotes") << QStringList{} << QStringLiteral("quotes.txt");
    // A narrow width, to force many line breaks.
    QTest::newRow("continued, narrow")
        << QStringList{"--width", "10"} << QStringLiteral("continued.txt");
    // An empty --continuation, so the layout has no marker at the line ends.
    QTest::newRow("no continuation marker")
        << QStringList{"--continuation", "", "--width", "12", "--indent", "1"}
        << QStringLiteral("unicode.txt");
    QTest::newRow("sql") << QStringList{"--dialect", "sql", "--width", "10"}
                         << QStringLiteral("sql.txt");
}

void TestCli::formatReadsBackAsTheSameFormula()
{
    QFETCH(QStringList, options);
    QFETCH(QString, file);
    const Run laidOut = run(QStringList{"format"} + options + QStringList{file});
    // More than two newlines, so the layout really spans several lines and the read-back has
    // breaks to undo.
    QVERIFY(laidOut.out.count(u'\n') > 2);
    // The laid-out text goes back in on standard input, with the same options.
    const Run back =
        run(QStringList{"format", "--compact"} + options + QStringList{"-"}, laidOut.out.toUtf8());
    const Run direct = run(QStringList{"format", "--compact"} + options + QStringList{file});
    // Both the compact text and the exit code must match the compact form of the original file.
    QCOMPARE(back.out, direct.out);
    QCOMPARE(back.code, direct.code);
}

void TestCli::helpAndVersion()
{
    const Run help = run({"--help"});
    QCOMPARE(help.code, 0);
    // Each word must appear somewhere in the help text.
    for (const char* text : {"check", "format", "tree", "paths", "Codes de sortie", "--lines",
                             "--dialect", "excel-fr", "--json", "--compact", "--width"})
        QVERIFY2(help.out.contains(QString::fromUtf8(text)), text);
    const Run version = run({"--version"});
    QCOMPARE(version.code, 0);
    // The exact version line, built from the BRELOK_VERSION macro.
    QCOMPARE(version.out, QStringLiteral("brelok-cli " BRELOK_VERSION "\n"));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
