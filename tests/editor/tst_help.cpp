/*
 * Tests the help support: turning help text into numbered topics, loading the shipped help file
 * and reporting files that cannot be used, and the help viewer window reached through a services
 * object. The `_data` functions build rows that the matching test reads with `QFETCH`. Viewer
 * tests write small help files into temporary folders and open them with `showHelpTopic`, or
 * through `installHelpHandler` and `QtServices`. They check that each owner gets one viewer, which
 * is reused. The message-box test queues a zero-delay timer whose lambda runs inside the box's
 * modal loop.
 */
#include "help/helpfile.h"
#include "ui/frmconfig.h"
#include "ui/helpviewer.h"
#include <settings/settings.h>

#include <platform/qt_services.h>
#include <platform/testing/scripted_services.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>

using namespace brelok;
using namespace Qt::StringLiterals;
using platform::testing::ScriptedServices;

namespace {

// Path to the shipped help file, taken from a build-time macro.
const QString kShippedHelp = QStringLiteral(BRELOK_HELP_FILE);

// Strips the markup so checks see only the visible words; for example "<p>a</p>" gives "a".
QString plainText(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

// Numbers in the order `topics()` returns them, so one `QCOMPARE` checks both the set and the
// order.
QList<int> numbers(const HelpFile& help)
{
    QList<int> result;
    for (const HelpTopic& topic : help.topics())
        result.append(topic.number);
    return result;
}

// True only if the file opens and every byte is written, so a short write counts as failure;
// `QFile` closes the file when it goes out of scope.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// The slots fall into three groups: the shipped file's content, parsing of raw text, and the
// viewer window with its links to services and message boxes.
class TestHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedFileExplainsEveryTopic_data();
    void shippedFileExplainsEveryTopic();
    void shippedFileIsClean();
    void dialogTopicsAreInTheShippedFile();

    void parse_data();
    void parse();
    void unusableFileIsReported_data();
    void unusableFileIsReported();

    void viewerOpensTheTopicAndFollowsLinks();
    void defaultTopicIsTheOverview();
    void helpFromAMessageBoxStaysUsable_data();
    void helpFromAMessageBoxStaysUsable();
    void missingFileIsToldThroughServices();
};

void TestHelp::shippedFileExplainsEveryTopic_data()
{
    // One row per topic, named by its number so a failure shows which topic lacks text.
    QTest::addColumn<int>("topic");
    // Every number the program, the node control and their messages ask for.
    for (int topic : {kHelpOverview, kHelpPane, kHelpToolbar, 4, 5, kHelpTreeArea, 7, 8, 9, 10, 11,
                      12, 20, 30, 40, 50, 70})
        QTest::addRow("%d", topic) << topic;
}

void TestHelp::shippedFileExplainsEveryTopic()
{
    QFETCH(int, topic);
    const HelpFile help = HelpFile::load(kShippedHelp);
    QCOMPARE(help.error(), QString());
    // `find` gives null for an unknown number, checked before the pointer is used.
    const HelpTopic* found = help.find(topic);
    QVERIFY(found != nullptr);
    QVERIFY(!found->title.startsWith(u"Rubrique"_s)); // a real title, not the fallback
    const QString text = plainText(found->body);
    // Over 200 visible characters; on failure the text itself is printed.
    QVERIFY2(text.size() > 200, qPrintable(text));
    // Static so the pattern is compiled once for all rows; `\b` makes the common French words
    // count only as whole words.
    static const QRegularExpression french(QStringLiteral(R"(\b(le|la|les|des|une|est)\b)"));
    QVERIFY(text.contains(french));
}

void TestHelp::shippedFileIsClean()
{
    const HelpFile help = HelpFile::load(kShippedHelp);
    // Any warning fails here, not just a load error.
    QCOMPARE(help.warnings(), QStringList());
    // Links between topics lead somewhere.
    static const QRegularExpression link(QStringLiteral(R"re(href="topic:(\d+)")re"));
    for (const HelpTopic& topic : help.topics()) {
        // `globalMatch` walks every link in the body, not just the first.
        for (const auto& match : link.globalMatch(topic.body))
            QVERIFY2(help.contains(match.captured(1).toInt()),
                     qPrintable(QString::number(topic.number) + u" -> "_s + match.captured(1)));
    }
}

void TestHelp::dialogTopicsAreInTheShippedFile()
{
    // Scripted services let the settings dialog be built without touching the real desktop.
    ScriptedServices services;
    Settings settings(services);
    FrmConfig dialog(settings);
    const HelpFile help = HelpFile::load(kShippedHelp);
    int withTopic = 0;
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        // A widget without the property converts to 0 and is skipped.
        const int topic = widget->property(kHelpContextProperty).toInt();
        if (topic == 0)
            continue;
        ++withTopic;
        QVERIFY2(help.contains(topic), qPrintable(widget->objectName()));
        // A widget carrying a topic must also carry What's This text.
        QVERIFY(!widget->whatsThis().isEmpty());
    }
    // The exact count makes adding or removing a help-bearing widget fail until this number is
    // updated.
    QCOMPARE(withTopic, 14); // the two fields of the reading included
}

void TestHelp::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("topics");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("firstBody");
    QTest::addColumn<int>("warnings");

    // Columns: input text, expected numbers in order, titles, body of the first topic, and the
    // warning count.
    QTest::newRow("empty") << QString() << QList<int>() << QStringList() << QString() << 0;
    QTest::newRow("preamble only")
        << u"# nothing yet\nsome words\n"_s << QList<int>() << QStringList() << QString() << 0;
    QTest::newRow("two topics, preamble left out")
        << u"# comment\n[topic 7] Sept\n<p>a</p>\n\n[topic 20] Vingt\nb\n"_s << QList<int>{7, 20}
        << QStringList{u"Sept"_s, u"Vingt"_s} << u"<p>a</p>"_s << 0;
    QTest::newRow("CRLF and byte order mark")
        << u"\uFEFF[topic 4] Quatre\r\nligne 1\r\nligne 2\r\n"_s << QList<int>{4}
        << QStringList{u"Quatre"_s} << u"ligne 1\nligne 2"_s << 0;
    // Spaces inside the brackets, "Topic" with a capital and doubled spaces are all accepted; the
    // title is trimmed.
    QTest::newRow("loose header spelling") << u"[ Topic  5 ]   Cinq  \ncorps"_s << QList<int>{5}
                                           << QStringList{u"Cinq"_s} << u"corps"_s << 0;
    // Without a title the fallback "Rubrique N" is used, which the shipped-file test refuses.
    QTest::newRow("no title") << u"[topic 9]\nx"_s << QList<int>{9} << QStringList{u"Rubrique 9"_s}
                              << u"x"_s << 0;
    // A header right after another leaves the first topic with an empty body.
    QTest::newRow("empty body") << u"[topic 8] Huit\n[topic 9] Neuf\ny"_s << QList<int>{8, 9}
                                << QStringList{u"Huit"_s, u"Neuf"_s} << QString() << 0;
    QTest::newRow("number used twice: first kept, second and its body left out")
        << u"[topic 7] A\na\n[topic 7] B\nb\n[topic 8] C\nc"_s << QList<int>{7, 8}
        << QStringList{u"A"_s, u"C"_s} << u"a"_s << 1;
    QTest::newRow("topic zero left out") << u"[topic 0] Zéro\nz\n[topic 1] Un\nu"_s << QList<int>{1}
                                         << QStringList{u"Un"_s} << u"u"_s << 1;
    // The bad header line vanishes and the next line joins the previous topic's body, giving
    // "a\nb".
    QTest::newRow("malformed header dropped, body goes on")
        << u"[topic 4] Quatre\na\n[topic x] ?\nb"_s << QList<int>{4} << QStringList{u"Quatre"_s}
        << u"a\nb"_s << 1;
    // An eleven-digit number does not fit an `int`, so the topic is dropped with one warning.
    QTest::newRow("number too long")
        << u"[topic 12345678901] Trop\nt"_s << QList<int>() << QStringList() << QString() << 1;
}

void TestHelp::parse()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, topics);
    QFETCH(QStringList, titles);
    QFETCH(QString, firstBody);
    QFETCH(int, warnings);

    const HelpFile help = HelpFile::parse(text);
    // Parsing reports problems only as warnings; the error stays empty even for empty text.
    QCOMPARE(help.error(), QString());
    QCOMPARE(numbers(help), topics);
    QStringList gotTitles;
    for (const HelpTopic& topic : help.topics())
        gotTitles.append(topic.title);
    QCOMPARE(gotTitles, titles);
    // The first body can only be checked when some topic exists.
    if (!topics.isEmpty())
        QCOMPARE(help.topics().first().body, firstBody);
    QCOMPARE(help.warnings().size(), warnings);
}

void TestHelp::unusableFileIsReported_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ending");
    QTest::newRow("missing") << u"absent.hlp"_s << u" est introuvable."_s;
    // For a folder the reason follows the colon and varies, so only the start of the message is
    // compared.
    QTest::newRow("a folder") << u"dossier.hlp"_s << u" ne peut pas être lu : "_s;
}

void TestHelp::unusableFileIsReported()
{
    QFETCH(QString, name);
    QFETCH(QString, ending);
    QTemporaryDir dir;
    // A folder named like a help file makes reading fail though the path exists; it is created in
    // both rows.
    QVERIFY(QDir(dir.path()).mkdir(u"dossier.hlp"_s));
    const QString path = dir.filePath(name);

    const HelpFile help = HelpFile::load(path);
    // The message shows the path with native separators.
    QVERIFY2(help.error().startsWith(u"Le fichier d'aide \""_s + QDir::toNativeSeparators(path) +
                                     u"\""_s + ending),
             qPrintable(help.error()));
    QVERIFY(help.topics().isEmpty());
}

void TestHelp::viewerOpensTheTopicAndFollowsLinks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Brelok.hlp"_s);
    // Topic 7 links to topic 20 through the "topic:" scheme that the viewer follows.
    QVERIFY(writeFile(path, "[topic 7] Sept\n<p>voir <a href=\"topic:20\">vingt</a></p>\n"
                            "[topic 20] Vingt\n<p>champ</p>\n"));
    ScriptedServices services;
    QWidget owner;

    HelpViewer* viewer = showHelpTopic(services, &owner, path, 7);
    QVERIFY(viewer != nullptr);
    QVERIFY(viewer->isVisible());
    // The viewer is its own window and does not block its owner.
    QVERIFY(!viewer->isModal());
    QVERIFY(viewer->isWindow());
    QCOMPARE(viewer->currentTopic(), 7);
    auto* page = viewer->findChild<QTextBrowser*>();
    QVERIFY(page->toPlainText().contains(u"voir vingt"_s));

    // Emitting the signal stands in for a click on the link.
    Q_EMIT page->anchorClicked(QUrl(u"topic:20"_s));
    QCOMPARE(viewer->currentTopic(), 20);
    QVERIFY(page->toPlainText().contains(u"champ"_s));

    // One viewer per owner, reused; 0 is the first topic; an unknown number says so.
    QCOMPARE(showHelpTopic(services, &owner, path, 0), viewer);
    // Topic 0 selects the first topic of the file, here 7.
    QCOMPARE(viewer->currentTopic(), 7);
    // An unknown number returns false, sets the current topic to 0 and writes the notice into the
    // page; no message box goes through services.
    QVERIFY(!viewer->showTopic(99));
    QCOMPARE(viewer->currentTopic(), 0);
    QVERIFY(page->toPlainText().contains(u"n° 99 n'existe pas"_s));
    QCOMPARE(services.shown().size(), 0);

    // The program's services hand their help requests to the same viewer.
    platform::QtServices desktop(dir.path());
    // After this, `showHelp` on the services is routed to the owner's viewer, so no second viewer
    // appears.
    installHelpHandler(desktop, &owner);
    desktop.showHelp(path, 20);
    QCOMPARE(owner.findChildren<HelpViewer*>().size(), 1);
    QCOMPARE(viewer->currentTopic(), 20);
}

// "Aide" and F1 open the default topic: the overview, the first of the file.
void TestHelp::defaultTopicIsTheOverview()
{
    ScriptedServices services;
    QWidget owner;
    // The default topic resolves to the overview, and the window title joins "Aide de Brelok - "
    // with the topic's title.
    HelpViewer* viewer = showHelpTopic(services, &owner, kShippedHelp, kHelpDefaultTopic);
    QVERIFY(viewer != nullptr);
    QCOMPARE(viewer->currentTopic(), kHelpOverview);
    QCOMPARE(viewer->windowTitle(), u"Aide de Brelok - Présentation de Brelok"_s);
    // The overview must also be the first topic in the file.
    QCOMPARE(HelpFile::load(kShippedHelp).topics().first().number, kHelpOverview);
}

void TestHelp::helpFromAMessageBoxStaysUsable_data()
{
    QTest::addColumn<bool>("closeHelpFirst");
    QTest::newRow("help left open") << false;
    QTest::newRow("help closed before the box") << true;
}

// A message box's Help button opens the help while the box waits: the help window can be
// used meanwhile (here, a topic chosen in its list with a real click), and it stays with
// the program once the box is closed.
void TestHelp::helpFromAMessageBoxStaysUsable()
{
    QFETCH(bool, closeHelpFirst);
    QTemporaryDir dir;
    platform::QtServices desktop(dir.path());
    QWidget owner;
    // Shown so the owner is a real window on screen.
    owner.show();
    installHelpHandler(desktop, &owner);

    // `QPointer` turns null if the viewer is deleted, so the later check catches a viewer
    // destroyed with the box.
    QPointer<HelpViewer> viewer;
    bool usedWhileBoxOpen = false;
    // `messageBox` below blocks until the box closes; this timer fires inside the box's event
    // loop, where the box can be driven.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failing check inside the lambda leaves only the lambda; the scope guard still closes
        // the box and the outer checks report it.
        QVERIFY(box);
        // Whatever fails below, the box closes and the test goes on to report it.
        const auto closeBox = qScopeGuard([box] {
            if (box->isVisible())
                box->done(QMessageBox::Ok);
        });
        QTest::mouseClick(box->button(QMessageBox::Help), Qt::LeftButton);
        // While the box is open the viewer is found among the box's children; once it closes, its
        // parent is the owner.
        viewer = box->findChild<HelpViewer*>();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->currentTopic(), 7);
        QVERIFY(QApplication::activeModalWidget() == box); // the box still waits
        auto* list = viewer->findChild<QListWidget*>();
        const HelpFile help = HelpFile::load(kShippedHelp);
        int row = 0;
        // The row is found from topic 20's position in the file, taking the list rows to follow
        // file order.
        while (help.topics().at(row).number != 20)
            ++row;
        // Scroll the item into view, then map its centre from viewport to viewer coordinates so
        // the click goes through the window like a real one.
        list->scrollToItem(list->item(row));
        const QPoint at =
            list->viewport()->mapTo(viewer, list->visualItemRect(list->item(row)).center());
        QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(viewer->currentTopic(), 20);
        usedWhileBoxOpen = true;
        // In this row the help closes before the box, to check that a closed viewer is still found
        // later.
        if (closeHelpFirst)
            viewer->close();
        // Clicking Ok ends the box's loop and lets `messageBox` return.
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // The request asks for topic 7 of the shipped file, with an empty title.
    desktop.messageBox({u"Un message avec de l'aide."_s, platform::MsgButtons::Ok,
                        platform::MsgIcon::Information, QString(), kShippedHelp, 7});

    QVERIFY(usedWhileBoxOpen);
    QVERIFY(viewer);
    QCOMPARE(viewer->parentWidget(), &owner);
    // A closed viewer is hidden rather than destroyed, since the pointer is still set.
    QCOMPARE(viewer->isVisible(), !closeHelpFirst);
    QCOMPARE(owner.findChildren<HelpViewer*>().size(), 1);
    // The next request finds the same window.
    desktop.showHelp(kShippedHelp, 9);
    QCOMPARE(owner.findChildren<HelpViewer*>().size(), 1);
    QCOMPARE(viewer->currentTopic(), 9);
    QVERIFY(viewer->isVisible());
}

void TestHelp::missingFileIsToldThroughServices()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Brelok.hlp"_s);
    ScriptedServices services;
    // Scripted reply for the one message box expected.
    services.answer(platform::MsgAnswer::Ok);
    QWidget owner;

    // With no file no viewer is made; the problem goes out as a message through services.
    QCOMPARE(showHelpTopic(services, &owner, path, 70), nullptr);
    QCOMPARE(owner.findChild<HelpViewer*>(), nullptr);
    QCOMPARE(services.shown().size(), 1);
    const platform::MessageRequest box = services.shown().first();
    QCOMPARE(box.text,
             u"Le fichier d'aide \""_s + QDir::toNativeSeparators(path) + u"\" est introuvable."_s);
    QCOMPARE(box.buttons, platform::MsgButtons::Ok);
    QCOMPARE(box.icon, platform::MsgIcon::Exclamation);
    QCOMPARE(box.title, QString());
    // The scripted services list nothing as unscripted.
    QCOMPARE(services.unscripted().size(), 0);
}

// Creates the application object the widget tests need and runs every slot.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
