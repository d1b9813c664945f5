// Formulas in files: "Ouvrir…", "Enregistrer sous…", Ctrl+S, the recent files, the title with
// "*" while the formula differs from its file, and the questions that keep a change from
// being lost.
#include "window_fixture.h"

#include <formulafile.h>
#include <frmiif.h>
#include <textpane.h>

#include <ctliif/ctliif.h>
#include <ctliif/partlabel.h>
#include <formula/reader.h>
#include <platform/control_collection.h>
#include <platform/testing/test_main.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;
using brelok::frmIif;
using morvane::CtlIif;
using platform::MsgAnswer;

namespace {
// A bracketed field, a comma and parentheses inside quotes, doubled quotes, a continued line.
const QString kFormula = u"IIf([Prix HT] > 100, \"cher (très, très)\", _\n"
                         u"IIf([Nom] Like \"*\"\"x\"\"*\", \"a\", \"b\"))"_s;

// The same formula as the tree writes it: the function's name as configured, the continued
// line joined.
const QString kBuilt = u"Iif([Prix HT] > 100, \"cher (très, très)\", "_s
                       u"Iif([Nom] Like \"*\"\"x\"\"*\", \"a\", \"b\"))"_s;

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void openBuildsTheTree_data();
    void openBuildsTheTree();
    void changesMarkTheTitleAndCtrlSSaves();
    void saveAsWritesWhatReadsBack();
    void failuresNameTheFileAndChangeNothing_data();
    void failuresNameTheFileAndChangeNothing();
    void unsavedChangesAreAskedAbout();
    void windows1252IsOfferedAndKept();
    void closingAsksOnceWhenWorkWouldBeLost_data();
    void closingAsksOnceWhenWorkWouldBeLost();
    void recentFilesAreKeptAndOpened();
    void recentFilesShowTheirFolder();
    void aRecentFileGoneLeavesTheList();

private:
    frmIif* window() const { return m_open.window.get(); }
    platform::testing::ScriptedServices& services() const { return *m_open.services; }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // On the button itself, left of the arrow that "Ouvrir" has for its recent files.
    void click(const QString& key)
    {
        QWidget* tool = window()->toolbar()->widgetForAction(window()->button(key));
        QTest::mouseClick(tool, Qt::LeftButton, {}, QPoint(tool->height() / 2, tool->height() / 2));
    }
    void openThroughDialog(const QString& file)
    {
        services().answerOpenFile(file);
        click(u"Ouvrir"_s);
        QCoreApplication::processEvents();
    }
    // `typed`, then `entered` as a typing method puts what the keys have not.
    void editCondition(const QString& typed, const QString& entered = {})
    {
        CtlIif* master = window()->miifMaster();
        testing::click(testing::areaOf(master, 1), Qt::LeftButton);
        window()->rtfMain()->selectAll();
        QTest::keyClicks(window()->rtfMain(), typed);
        window()->rtfMain()->insertPlainText(entered);
        QTest::keyClick(window()->rtfMain(), Qt::Key_Return);
        QCoreApplication::processEvents(); // the change becomes a step of the history
    }

    testing::OpenWindow m_open;
    QTemporaryDir m_dir;
};

void TestFiles::init()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_open.open());
}

void TestFiles::cleanup()
{
    QVERIFY(m_open.close());
}

void TestFiles::openBuildsTheTree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("pane");
    const QByteArray utf8 = kFormula.toUtf8();
    QTest::newRow("line feeds") << utf8 + '\n' << kBuilt;
    QTest::newRow("CR LF, no end of line") << QByteArray(utf8).replace("\n", "\r\n") << kBuilt;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF") + utf8 + '\n' << kBuilt;
    QTest::newRow("accents") << u"Iif([Âge] >= 18, \"majeur\", \"mineur\")\n"_s.toUtf8()
                             << u"Iif([Âge] >= 18, \"majeur\", \"mineur\")"_s;
}

void TestFiles::openBuildsTheTree()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, pane);
    QVERIFY(writeBytes(path(u"f.txt"_s), bytes));
    openThroughDialog(path(u"f.txt"_s));
    QCOMPARE(services().openRequests().size(), 1);
    QCOMPARE(window()->rtfMain()->toPlainText(), pane);
    QVERIFY(window()->miifMaster());
    QCOMPARE(window()->meEtat(), brelok::EtatArbre);
    QCOMPARE(window()->windowTitle(), u"f.txt[*] - Brelok"_s);
    QVERIFY(!window()->isWindowModified());
    QCOMPARE(window()->filePath(), path(u"f.txt"_s));
}

void TestFiles::changesMarkTheTitleAndCtrlSSaves()
{
    QVERIFY(writeBytes(path(u"f.txt"_s), kFormula.toUtf8() + '\n'));
    openThroughDialog(path(u"f.txt"_s));
    // Unchanged, the file is not written again in the tree's own way.
    QApplication::setActiveWindow(window());
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileBytes(path(u"f.txt"_s)), kFormula.toUtf8() + '\n');
    editCondition(u"[Prix HT] > 200"_s);
    QVERIFY(window()->isWindowModified());
    // Undone, the formula is the file's again.
    QApplication::setActiveWindow(window());
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!window()->isWindowModified());
    QTest::keyClick(window(), Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(window()->isWindowModified());

    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window()->isWindowModified());
    QVERIFY(services().saveRequests().isEmpty()); // the file's own name, no dialog
    QString expected = kBuilt;
    expected.replace(u"> 100"_s, u"> 200"_s);
    QCOMPARE(QString::fromUtf8(fileBytes(path(u"f.txt"_s))), expected + u'\n');
}

void TestFiles::saveAsWritesWhatReadsBack()
{
    window()->CreeArborescence(kFormula);
    QCOMPARE(window()->windowTitle(), u"Brelok"_s);
    services().answerSaveFile(platform::SaveAnswer{path(u"formule"_s), 0});
    click(u"EnregistrerSous"_s);
    QCOMPARE(services().saveRequests().size(), 1);
    QCOMPARE(services().saveRequests()[0].filters,
             (QStringList{u"Formule en texte (*.txt)"_s, u"Formule en texte Windows-1252 (*.txt)"_s,
                          u"Tous les fichiers (*)"_s}));
    // The kind's extension is added to a name without one.
    QCOMPARE(window()->filePath(), path(u"formule.txt"_s));
    QCOMPARE(window()->windowTitle(), u"formule.txt[*] - Brelok"_s);
    QVERIFY(!window()->isWindowModified());
    const brelok::FormulaFile back = brelok::readFormulaFile(path(u"formule.txt"_s));
    QVERIFY(back.error.isEmpty());
    QCOMPARE(back.text, window()->miifMaster()->Texte().replace(u"\r\n"_s, u"\n"_s));

    // Any extension the user chooses is kept under "Tous les fichiers".
    services().answerSaveFile(platform::SaveAnswer{path(u"formule.iif"_s), 2});
    QApplication::setActiveWindow(window());
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window()->filePath(), path(u"formule.iif"_s));
    QCOMPARE(fileBytes(path(u"formule.iif"_s)), fileBytes(path(u"formule.txt"_s)));
}

void TestFiles::failuresNameTheFileAndChangeNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing file") << u"open"_s << u"absent.txt"_s << u"n'a pas pu être lu"_s;
    QTest::newRow("not UTF-8, not to be read as Windows-1252")
        << u"open"_s << u"latin1.txt"_s << u"n'est pas un texte en UTF-8."_s;
    QTest::newRow("folder missing") << u"save"_s << u"absent/f.txt"_s << u"n'a pas pu être écrit"_s;
}

void TestFiles::failuresNameTheFileAndChangeNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(QString, message);
    QVERIFY(writeBytes(path(u"latin1.txt"_s), QByteArray("Iif(a, \"\xE9t\xE9\", b)")));
    window()->CreeArborescence(kFormula);
    const QString before = window()->miifMaster()->Texte();

    services().answer(file == u"latin1.txt" ? MsgAnswer::No : MsgAnswer::Ok);
    if (action == u"open") {
        openThroughDialog(path(file));
    } else {
        services().answerSaveFile(platform::SaveAnswer{path(file), 0});
        click(u"EnregistrerSous"_s);
    }
    QCOMPARE(services().shown().size(), 1);
    const QString text = services().shown()[0].text;
    QVERIFY2(text.contains(u"« "_s + QDir::toNativeSeparators(path(file)) + u" »"_s),
             qPrintable(text));
    QVERIFY2(text.contains(message), qPrintable(text));
    QCOMPARE(window()->miifMaster()->Texte(), before);
    QVERIFY(window()->filePath().isEmpty());
    QCOMPARE(window()->windowTitle(), u"Brelok"_s);
    QVERIFY(window()->recentFiles().isEmpty());
    QVERIFY(!QFile::exists(path(u"absent"_s)));
}

void TestFiles::closingAsksOnceWhenWorkWouldBeLost_data()
{
    QTest::addColumn<QStringList>("steps"); // type, open, change, editPart
    QTest::addColumn<QList<MsgAnswer>>("answers");
    QTest::addColumn<QString>("saveAs"); // the name given to the save dialog, if it is asked
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("written"); // f.txt, or the file saved, afterwards

    const QString neverSaved = u"SaveDiscardCancel|La formule n'est pas enregistrée.\r\n"
                               u"L'enregistrer avant de quitter ?"_s;
    const QString changed = u"SaveDiscardCancel|Les modifications de « f.txt » ne sont pas "
                            u"enregistrées.\r\nLes enregistrer avant de quitter ?"_s;
    const QString tree = u"YesNo|Vous allez quitter l'éditeur sans récupérer le texte de "
                         u"l'arborescence. Continer ?"_s;
    const QString onFile = u"Iif(a, 1, 2)"_s;
    using A = MsgAnswer;

    QTest::newRow("nothing typed: nothing asked")
        << QStringList{} << QList<A>{} << QString() << QStringList{} << true << onFile;
    QTest::newRow("typed, never saved: Annuler")
        << QStringList{u"type"_s} << QList{A::Cancel} << QString() << QStringList{neverSaved}
        << false << onFile;
    QTest::newRow("typed, never saved: Ne pas enregistrer")
        << QStringList{u"type"_s} << QList{A::Discard} << QString() << QStringList{neverSaved}
        << true << onFile;
    QTest::newRow("typed, never saved: Enregistrer asks a name")
        << QStringList{u"type"_s} << QList{A::Save} << u"nouvelle.txt"_s << QStringList{neverSaved}
        << true << u"Iif(x, y, z)"_s;
    QTest::newRow("Enregistrer, then no name given: the window stays")
        << QStringList{u"type"_s} << QList{A::Save} << QString() << QStringList{neverSaved} << false
        << onFile;
    QTest::newRow("a file and its tree, unchanged: nothing asked")
        << QStringList{u"open"_s} << QList<A>{} << QString() << QStringList{} << true << onFile;
    QTest::newRow("a file changed: Enregistrer writes it")
        << QStringList{u"open"_s, u"change"_s} << QList{A::Save} << QString()
        << QStringList{changed} << true << u"Iif(b, 1, 2)"_s;
    QTest::newRow("a file, an edit not given back: the tree's question, Non")
        << QStringList{u"open"_s, u"editPart"_s} << QList{A::No} << QString() << QStringList{tree}
        << false << onFile;
    QTest::newRow("a file, an edit not given back: the tree's question, Oui")
        << QStringList{u"open"_s, u"editPart"_s} << QList{A::Yes} << QString() << QStringList{tree}
        << true << onFile;
    QTest::newRow("a file changed, an edit open: Enregistrer gives the edit back first")
        << QStringList{u"open"_s, u"change"_s, u"editPart"_s} << QList{A::Save} << QString()
        << QStringList{changed} << true << u"Iif(b, 9, 2)"_s;
}

// Closing asks one question, and only when work would be lost: the save question every
// editor asks for a formula changed since its file or never saved, the tree's own question
// for an edit typed in the pane and not given back to the tree.
void TestFiles::closingAsksOnceWhenWorkWouldBeLost()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<MsgAnswer>, answers);
    QFETCH(QString, saveAs);
    QFETCH(QStringList, asked);
    QFETCH(bool, closed);
    QFETCH(QString, written);
    QVERIFY(writeBytes(path(u"f.txt"_s), "Iif(a, 1, 2)\n"));
    for (const QString& step : steps) {
        if (step == u"type") {
            QTest::mouseClick(window()->rtfMain()->viewport(), Qt::LeftButton);
            QTest::keyClicks(window()->rtfMain(), u"Iif(x, y, z)"_s);
        } else if (step == u"open") {
            openThroughDialog(path(u"f.txt"_s));
        } else if (step == u"change") {
            editCondition(u"b"_s);
        } else if (step == u"editPart") {
            testing::click(testing::areaOf(window()->miifMaster(), 2), Qt::LeftButton);
            window()->rtfMain()->selectAll();
            QTest::keyClicks(window()->rtfMain(), u"9"_s);
        }
    }
    const qsizetype before = services().shown().size();
    for (const MsgAnswer answer : answers)
        services().answer(answer);
    services().answerSaveFile(
        saveAs.isEmpty() ? std::nullopt : std::optional(platform::SaveAnswer{path(saveAs), 0}));
    // As the window's close box does: the offscreen platform has no key for Quit.
    QCOMPARE(window()->close(), closed);
    QStringList seen;
    for (const platform::MessageRequest& box : services().shown().mid(before))
        seen << (box.buttons == platform::MsgButtons::YesNo ? u"YesNo|"_s
                                                            : u"SaveDiscardCancel|"_s) +
                    box.text;
    QCOMPARE(seen, asked);
    QCOMPARE(!window()->isVisible(), closed);
    QCOMPARE(services().pendingAnswers(), 0);
    const QString file = saveAs.isEmpty() ? path(u"f.txt"_s) : path(saveAs);
    QCOMPARE(QString::fromUtf8(fileBytes(file)), written + u'\n');
    if (!closed && steps.contains(u"editPart"_s))
        QCOMPARE(window()->meEtat(), brelok::EtatEdition); // the edit is still there
}

// A file that is not UTF-8 is offered as Windows-1252, in a question that names it; saved
// back, it keeps that encoding unless the user chooses UTF-8 in "Enregistrer sous…", or
// agrees to UTF-8 for a character Windows-1252 cannot write.
void TestFiles::windows1252IsOfferedAndKept()
{
    QVERIFY(QStringDecoder("windows-1252").isValid()); // Qt reads it through ICU
    const QString formula = u"IIf([Âge] >= 18, \"été\", \"« 5 € »\")"_s;
    const QByteArray windows = "IIf([\xC2ge] >= 18, \"\xE9t\xE9\", \"\xAB 5 \x80 \xBB\")\r\n";
    QVERIFY(writeBytes(path(u"export.txt"_s), windows));
    services().answer(MsgAnswer::Yes);
    openThroughDialog(path(u"export.txt"_s));
    QCOMPARE(services().shown().size(), 1);
    const platform::MessageRequest asked = services().shown()[0];
    QCOMPARE(asked.buttons, platform::MsgButtons::YesNo);
    QCOMPARE(asked.text, u"Le fichier « "_s + QDir::toNativeSeparators(path(u"export.txt"_s)) +
                             u" » n'est pas un texte en UTF-8.\r\nLe lire comme un texte "
                             u"Windows-1252, le codage des fichiers d'Access et de VBA ?"_s);
    QVERIFY(window()->miifMaster());
    QCOMPARE(window()->miifMaster()->Texte(), QString(formula).replace(u"IIf"_s, u"Iif"_s));
    QVERIFY(!window()->isWindowModified());

    // Ctrl+S after a change writes Windows-1252 again.
    editCondition(u"[Age] > 17"_s);
    QApplication::setActiveWindow(window());
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fileBytes(path(u"export.txt"_s)),
             "Iif([Age] > 17, \"\xE9t\xE9\", \"\xAB 5 \x80 \xBB\")\n");

    // "Enregistrer sous…" offers it first; UTF-8 is the user's choice.
    services().answerSaveFile(platform::SaveAnswer{path(u"utf8"_s), 1});
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(services().saveRequests().last().filters.first(),
             u"Formule en texte Windows-1252 (*.txt)"_s);
    QCOMPARE(QString::fromUtf8(fileBytes(path(u"utf8.txt"_s))),
             u"Iif([Age] > 17, \"été\", \"« 5 € »\")\n"_s);
    QCOMPARE(services().saveRequests().size(), 1);

    // Back to a Windows-1252 file, a character it cannot write asks for UTF-8.
    services().answer(MsgAnswer::Yes); // the encoding question
    openThroughDialog(path(u"export.txt"_s));
    editCondition(u"[Age] "_s, u"≥"_s); // a sign the keys of the test cannot type
    services().answer(MsgAnswer::No);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(services().shown().last().text.startsWith(
        u"La formule a des caractères que le codage Windows-1252 ne sait pas écrire."_s));
    QVERIFY(window()->isWindowModified());
    QVERIFY(fileBytes(path(u"export.txt"_s)).startsWith("Iif([Age] > 17"));
    services().answer(MsgAnswer::Yes);
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window()->isWindowModified());
    QCOMPARE(QString::fromUtf8(fileBytes(path(u"export.txt"_s))),
             u"Iif([Age] ≥, \"été\", \"« 5 € »\")\n"_s);
    QCOMPARE(services().shown().size(), 4);
}

void TestFiles::unsavedChangesAreAskedAbout()
{
    QVERIFY(writeBytes(path(u"a.txt"_s), "Iif(a, 1, 2)\n"));
    QVERIFY(writeBytes(path(u"b.txt"_s), "Iif(b, 3, 4)\n"));
    // A formula typed and never saved: opening a file over it asks; No keeps it.
    QTest::keyClicks(window()->rtfMain(), u"Iif(x, y, z)"_s);
    services().answer(MsgAnswer::No);
    openThroughDialog(path(u"a.txt"_s));
    QCOMPARE(services().shown().size(), 1);
    QVERIFY(services().shown()[0].text.contains(u"« a.txt »"_s));
    QCOMPARE(window()->rtfMain()->toPlainText(), u"Iif(x, y, z)"_s);
    QVERIFY(window()->filePath().isEmpty());

    services().answer(MsgAnswer::Yes);
    openThroughDialog(path(u"a.txt"_s));
    QCOMPARE(window()->miifMaster()->Texte(), u"Iif(a, 1, 2)"_s);
    // The file's own formula, unchanged: the next file opens without a question.
    openThroughDialog(path(u"b.txt"_s));
    QCOMPARE(services().shown().size(), 2);
    QCOMPARE(window()->miifMaster()->Texte(), u"Iif(b, 3, 4)"_s);

    // Changed, the window asks before it closes; Annuler keeps it open.
    editCondition(u"c"_s);
    services().answer(MsgAnswer::Cancel);
    QVERIFY(!window()->close());
    QVERIFY(window()->isVisible());
    QVERIFY(services().shown().last().text.contains(u"« b.txt »"_s));
    QCOMPARE(fileBytes(path(u"b.txt"_s)), QByteArray("Iif(b, 3, 4)\n"));
}

void TestFiles::recentFilesAreKeptAndOpened()
{
    for (int i = 1; i <= 9; ++i) {
        QVERIFY(writeBytes(path(u"f%1.txt"_s.arg(i)), u"Iif(a, %1, 0)\n"_s.arg(i).toUtf8()));
        openThroughDialog(path(u"f%1.txt"_s.arg(i)));
    }
    // The last eight, the latest first, in the settings as well.
    QStringList expected;
    for (int i = 9; i >= 2; --i)
        expected << path(u"f%1.txt"_s.arg(i));
    QCOMPARE(window()->recentFiles(), expected);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(services().storedSetting(u"Brelok"_s, u"Fichiers"_s, u"Recent%1"_s.arg(i + 1)),
                 std::optional<QString>(expected[i]));
    QCOMPARE(window()->recentMenu()->actions().size(), 8);
    QCOMPARE(window()->recentMenu()->actions()[0]->text(),
             u"&1 f9.txt — "_s + QDir::toNativeSeparators(m_dir.path()));

    // Chosen from the menu, a recent file opens and comes first.
    window()->recentMenu()->actions()[3]->trigger();
    QCOMPARE(window()->miifMaster()->Texte(), u"Iif(a, 6, 0)"_s);
    QCOMPARE(window()->recentFiles().first(), path(u"f6.txt"_s));

    // A new window finds them again.
    frmIif again(services());
    QCOMPARE(again.recentFiles().size(), 8);
    QCOMPARE(again.recentFiles().first(), path(u"f6.txt"_s));
}

// Two files of one name in two folders: the menu tells them apart by their folders, and
// shows the whole path as the mouse rests on an item.
void TestFiles::recentFilesShowTheirFolder()
{
    QVERIFY(QDir(m_dir.path()).mkpath(u"Ventes & achats"_s));
    const QString other = path(u"Ventes & achats/f.txt"_s);
    QVERIFY(writeBytes(path(u"f.txt"_s), "Iif(a, 1, 2)\n"));
    QVERIFY(writeBytes(other, "Iif(b, 1, 2)\n"));
    openThroughDialog(path(u"f.txt"_s));
    openThroughDialog(other);
    QMenu* menu = window()->recentMenu();
    QVERIFY(menu->toolTipsVisible());
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(),
             u"&1 f.txt — "_s + QDir::toNativeSeparators(m_dir.path()) + u"/Ventes && achats"_s);
    QCOMPARE(items[1]->text(), u"&2 f.txt — "_s + QDir::toNativeSeparators(m_dir.path()));
    QCOMPARE(items[0]->toolTip(), QDir::toNativeSeparators(other));

    // The menu as shown from the button's arrow, with the mouse; it runs until closed.
    QWidget* tool = window()->toolbar()->widgetForAction(window()->button(u"Ouvrir"_s));
    int shownWidth = 0;
    QTimer::singleShot(0, menu, [&] {
        shownWidth = menu->isVisible() ? menu->actionGeometry(items[0]).width() : -1;
        menu->close();
    });
    QTest::mouseClick(tool, Qt::LeftButton, {}, QPoint(tool->width() - 3, tool->height() / 2));
    QVERIFY(shownWidth > menu->fontMetrics().horizontalAdvance(u"f.txt — "_s + m_dir.path()));
}

// Chosen from the menu, a file that can no longer be read is named in a message, and then
// leaves the list, in the settings as well.
void TestFiles::aRecentFileGoneLeavesTheList()
{
    for (const QString& name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}) {
        QVERIFY(writeBytes(path(name), "Iif(a, 1, 2)\n"));
        openThroughDialog(path(name));
    }
    QVERIFY(QFile::remove(path(u"b.txt"_s)));
    QStringList shownWhenAsked;
    services().setWhileBoxOpen([&](const platform::MessageRequest&) {
        for (QAction* item : window()->recentMenu()->actions())
            shownWhenAsked << item->objectName();
    });
    services().answer(MsgAnswer::Ok);
    window()->recentMenu()->actions()[1]->trigger();
    QCOMPARE(services().shown().size(), 1);
    QVERIFY(services().shown()[0].text.contains(u"b.txt"_s));
    // Still listed while the message is read.
    QCOMPARE(shownWhenAsked.size(), 3);
    QCOMPARE(window()->recentFiles(), (QStringList{path(u"c.txt"_s), path(u"a.txt"_s)}));
    QCOMPARE(window()->recentMenu()->actions().size(), 2);
    QCOMPARE(window()->recentMenu()->actions()[1]->text().left(9), u"&2 a.txt "_s);
    QCOMPARE(services().storedSetting(u"Brelok"_s, u"Fichiers"_s, u"Recent2"_s),
             std::optional<QString>(path(u"a.txt"_s)));
    QCOMPARE(services().storedSetting(u"Brelok"_s, u"Fichiers"_s, u"Recent3"_s),
             std::optional<QString>(QString()));
    // The formula shown stays as it was.
    QCOMPARE(window()->filePath(), path(u"c.txt"_s));
}

BRELOK_TEST_MAIN(TestFiles)
#include "tst_files.moc"
