/*
 * Tests the platform services in two forms. ScriptedServices answers message boxes and font
 * dialogs from queues and records every request, settings write, help call, drag, beep and
 * clipboard change. QtServices shows real modal boxes and writes settings to an INI file under a
 * given folder. The real boxes are driven by WhenBoxShows, a zero-interval timer that fires inside
 * the box's own modal loop, inspects the box and closes it, so that messageBox returns to the
 * test. The file also covers the control-drag MIME encoding and the conversion between FontSpec
 * and QFont.
 */
#include <platform/control_drag.h>
#include <platform/qt_services.h>
#include <platform/testing/scripted_services.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace platform;
using namespace Qt::StringLiterals;
using platform::testing::HelpRequest;
using platform::testing::ScriptedServices;

namespace {

const QString kApp = u"Brelok"_s;

// Runs `act` on the first visible message box, from inside the box's own event loop, so that a
// test can look at a real modal box and close it. `act` must close the box.
class WhenBoxShows
{
public:
    // The timer must run before messageBox is called. An interval of 0 makes it fire on each pass
    // of whatever event loop is running, including the one the modal box starts, so a test
    // arranges the closing first and then makes the blocking call.
    explicit WhenBoxShows(std::function<void(QMessageBox*)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    // True once act has run, so a test can tell that a box was shown at all.
    bool acted() const { return m_acted; }

private:
    // Polling goes on until a visible box exists. The timer stops before act runs, so act is
    // called only once even if it processes events.
    void poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            m_timer.stop();
            m_acted = true;
            m_act(box);
            return;
        }
    }

    QTimer m_timer;
    std::function<void(QMessageBox*)> m_act;
    bool m_acted = false;
};

// Clicks the given standard button when the box has one and rejects the box otherwise, so the box
// closes either way and the blocking call returns.
void clickOrReject(QMessageBox* box, QMessageBox::StandardButton which)
{
    if (QAbstractButton* button = box->button(which))
        button->click();
    else
        box->reject();
}

// Looks for any message box still among the top-level widgets, visible or not, so a box that was
// only hidden after answering still counts as left.
bool messageBoxLeft()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; });
}

} // namespace

class TestPlatformServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void scriptedAnswersAreUsedInOrder();
    void unscriptedBoxes_data();
    void unscriptedBoxes();
    void scriptedSettings();
    void scriptedFontsHelpDragsAndClipboard();

    void controlDragRoundTrip();
    void fontSpecConvertsBothWays();

    void qtSettingsRoundTrip_data();
    void qtSettingsRoundTrip();
    void qtSettingsMissingKeyGivesDefault();
    void qtSettingsWriteRefused();
    void qtClipboardHoldsPlainText();
    void qtMessageBox_data();
    void qtMessageBox();
    void qtMessageBoxHelpLeavesItOpen();
    void qtMessageBoxButtonsInFrench();
    void qtSaveQuestionWordsAndEnter();
};

void TestPlatformServices::initTestCase()
{
    // Set for the whole run; qtMessageBox rows whose request has no title expect this name as the
    // window title.
    QApplication::setApplicationName(kApp);
}

void TestPlatformServices::scriptedAnswersAreUsedInOrder()
{
    ScriptedServices services;
    QStringList seenWhileOpen;
    // The callback runs while each box is being answered and receives that box's request.
    services.setWhileBoxOpen([&](const MessageRequest& r) { seenWhileOpen.append(r.text); });
    services.answer(MsgAnswer::Yes);
    services.answer(MsgAnswer::No);
    // Answers are used first in, first out; two are waiting here.
    QCOMPARE(services.pendingAnswers(), 2);

    const MessageRequest first{u"Continuer ? "_s, MsgButtons::YesNo, MsgIcon::Question};
    // Besides text, buttons and icon, a request may carry a title, a help file and a help topic,
    // and shown() compares all of them.
    const MessageRequest second{u"Encore ?"_s, MsgButtons::YesNo,    MsgIcon::Information,
                                u"Brelok"_s,   u"/opt/Brelok.hlp"_s, 7};
    QCOMPARE(services.messageBox(first), MsgAnswer::Yes);
    QCOMPARE(services.messageBox(second), MsgAnswer::No);

    QCOMPARE(services.shown(), QList<MessageRequest>({first, second}));
    QCOMPARE(seenWhileOpen, QStringList({first.text, second.text}));
    QCOMPARE(services.pendingAnswers(), 0);
    // Both answers fitted their boxes, so nothing counts as unscripted.
    QVERIFY(services.unscripted().isEmpty());
}

void TestPlatformServices::unscriptedBoxes_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QList<MsgAnswer>>("queued");
    QTest::addColumn<MsgAnswer>("expected");
    QTest::addColumn<bool>("unscripted");

    // A box with nothing queued, or given an answer it has no button for, gets its fallback answer
    // and is logged as unscripted. The fallback is Ok for an Ok box, No for a yes/no box and
    // Cancel for the save question. A fitting queued answer is returned and not logged.
    QTest::newRow("ok box, scripted")
        << MsgButtons::Ok << QList{MsgAnswer::Ok} << MsgAnswer::Ok << false;
    QTest::newRow("ok box, nothing queued")
        << MsgButtons::Ok << QList<MsgAnswer>() << MsgAnswer::Ok << true;
    QTest::newRow("yes/no box, nothing queued")
        << MsgButtons::YesNo << QList<MsgAnswer>() << MsgAnswer::No << true;
    QTest::newRow("yes/no box given Ok")
        << MsgButtons::YesNo << QList{MsgAnswer::Ok} << MsgAnswer::No << true;
    QTest::newRow("ok box given Yes")
        << MsgButtons::Ok << QList{MsgAnswer::Yes} << MsgAnswer::Ok << true;
    QTest::newRow("save question, scripted")
        << MsgButtons::SaveDiscardCancel << QList{MsgAnswer::Discard} << MsgAnswer::Discard
        << false;
    QTest::newRow("save question, nothing queued")
        << MsgButtons::SaveDiscardCancel << QList<MsgAnswer>() << MsgAnswer::Cancel << true;
    QTest::newRow("save question given Yes")
        << MsgButtons::SaveDiscardCancel << QList{MsgAnswer::Yes} << MsgAnswer::Cancel << true;
    QTest::newRow("yes/no box given Save")
        << MsgButtons::YesNo << QList{MsgAnswer::Save} << MsgAnswer::No << true;
}

void TestPlatformServices::unscriptedBoxes()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(QList<MsgAnswer>, queued);
    QFETCH(MsgAnswer, expected);
    QFETCH(bool, unscripted);

    ScriptedServices services;
    for (MsgAnswer answer : queued)
        services.answer(answer);
    const MessageRequest request{u"Texte"_s, buttons, MsgIcon::Exclamation};
    QCOMPARE(services.messageBox(request), expected);
    QCOMPARE(services.shown(), QList{request});
    QCOMPARE(services.unscripted(), unscripted ? QList{request} : QList<MessageRequest>());
    // An answer that did not fit is still taken off the queue, so a wrong answer cannot slide onto
    // a later box.
    QCOMPARE(services.pendingAnswers(), 0);
}

void TestPlatformServices::scriptedSettings()
{
    ScriptedServices services;
    // With nothing stored, readSetting returns the default passed in.
    QCOMPARE(services.readSetting(kApp, u"Start"_s, u"Left"_s, u"100"_s), u"100"_s);

    services.setStoredSetting(kApp, u"Start"_s, u"Left"_s, u"250"_s);
    QCOMPARE(services.readSetting(kApp, u"Start"_s, u"Left"_s, u"100"_s), u"250"_s);
    // Application, section and key each matter.
    QCOMPARE(services.readSetting(u"Other"_s, u"Start"_s, u"Left"_s, u"1"_s), u"1"_s);
    QCOMPARE(services.readSetting(kApp, u"Font"_s, u"Left"_s, u"1"_s), u"1"_s);

    // Writes succeed by default, and storedSetting reads back what was written, here under a
    // section name with an accent.
    QVERIFY(services.writeSetting(kApp, u"Paramètres"_s, u"SepArg"_s, u"; "_s).ok);
    QCOMPARE(services.storedSetting(kApp, u"Paramètres"_s, u"SepArg"_s), u"; "_s);

    // Once writes are set to fail, writeSetting reports failure with a message and leaves the
    // stored value as it was.
    services.setFailWrites(true);
    const WriteResult refused = services.writeSetting(kApp, u"Paramètres"_s, u"SepArg"_s, u"|"_s);
    QVERIFY(!refused.ok);
    QVERIFY(!refused.error.isEmpty());
    QCOMPARE(services.storedSetting(kApp, u"Paramètres"_s, u"SepArg"_s), u"; "_s);
    // A key never written reads back as no value at all, not as an empty string.
    QCOMPARE(services.storedSetting(kApp, u"Paramètres"_s, u"Citation"_s), std::nullopt);
}

void TestPlatformServices::scriptedFontsHelpDragsAndClipboard()
{
    ScriptedServices services;
    const FontSpec initial{u"MS Sans Serif"_s, 8, false, false};
    const FontSpec chosen{u"DejaVu Sans"_s, 10.5, true, false};
    services.answerFont(chosen);
    // A queued nullopt stands for a cancelled dialog.
    services.answerFont(std::nullopt);
    QCOMPARE(services.chooseFont(initial), chosen);
    QCOMPARE(services.chooseFont(initial), std::nullopt); // scripted cancel
    QVERIFY(services.unscriptedFonts().isEmpty());
    // With the queue empty, chooseFont returns nullopt and logs the offered font as unscripted;
    // fontRequests keeps every font offered, scripted or not.
    QCOMPARE(services.chooseFont(chosen), std::nullopt); // nothing queued
    QCOMPARE(services.unscriptedFonts(), QList{chosen});
    QCOMPARE(services.fontRequests(), QList({initial, initial, chosen}));
    QCOMPARE(services.pendingFontAnswers(), 0);

    services.showHelp(u"/opt/Brelok.hlp"_s, 4);
    QCOMPARE(services.helpRequests(), (QList{HelpRequest{u"/opt/Brelok.hlp"_s, 4}}));

    QWidget node;
    node.setObjectName(u"iifMasterV"_s);
    // The point is in pixels: 170 / 15 and 150 / 15 give 11 and 10 by integer division. The drag
    // is recorded by the widget's object name.
    services.startDrag(&node, {170 / 15, 150 / 15});
    QCOMPARE(services.drags(), (QList{ControlDrag{u"iifMasterV"_s, {11, 10}}}));

    services.beep();
    services.beep();
    // Each beep is counted.
    QCOMPARE(services.beeps(), 2);

    services.setClipboardText(u"Iif(a, b)"_s);
    QCOMPARE(services.clipboardText(), u"Iif(a, b)"_s);
    services.clearClipboard();
    QCOMPARE(services.clipboardText(), QString());
    // Clearing empties the text and is counted on its own, apart from setting it.
    QCOMPARE(services.clipboardClears(), 1);
}

void TestPlatformServices::controlDragRoundTrip()
{
    const ControlDrag drag{u"iifMasterVF"_s, {12, 7}};
    // encodeControlDrag returns an owning pointer to the MIME data, and decoding that data gives
    // back the same name and point.
    const auto data = encodeControlDrag(drag);
    QVERIFY(data->hasFormat(u"application/x-brelok-control"_s));
    QCOMPARE(decodeControlDrag(data.get()), drag);

    QMimeData text;
    text.setText(u"Iif(a, b)"_s);
    // Data without the control format decodes to nullopt, and so does a null pointer.
    QCOMPARE(decodeControlDrag(&text), std::nullopt);
    QCOMPARE(decodeControlDrag(nullptr), std::nullopt);

    QMimeData truncated;
    // Two bytes under the control format are too few to decode, which also gives nullopt.
    truncated.setData(controlMimeType(), QByteArray("\0\0", 2));
    QCOMPARE(decodeControlDrag(&truncated), std::nullopt);
}

void TestPlatformServices::fontSpecConvertsBothWays()
{
    const FontSpec wanted{u"DejaVu Sans"_s, 8.25, true, true};
    const QFont font = toQFont(wanted);
    // A fractional point size passes through unchanged, and converting back gives an equal
    // FontSpec.
    QCOMPARE(font.pointSizeF(), 8.25);
    QVERIFY(font.bold());
    QVERIFY(font.italic());
    QCOMPARE(toFontSpec(font), wanted);
}

void TestPlatformServices::qtSettingsRoundTrip_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The values are ones an INI file could read as syntax: quotes, leading spaces, separators, an
    // at sign, non-Latin text and an empty string.
    QTest::newRow("number") << u"Start"_s << u"Left"_s << u"1234.5"_s;
    QTest::newRow("accented section") << u"Paramètres"_s << u"Fonction"_s << u"SiImm"_s;
    QTest::newRow("comma and space") << u"Paramètres"_s << u"SepArg"_s << u", "_s;
    QTest::newRow("leading space") << u"Paramètres"_s << u"SautLigne"_s << u" _"_s;
    QTest::newRow("double quote") << u"Paramètres"_s << u"Citation"_s << u"\""_s;
    QTest::newRow("semicolon and equals") << u"Font"_s << u"Name"_s << u"a=b; c"_s;
    QTest::newRow("at sign") << u"Font"_s << u"Name"_s << u"@Variant(x)"_s;
    QTest::newRow("non-latin") << u"Font"_s << u"Name"_s << u"Écriture ∑ 漢字"_s;
    // An empty value must come back empty, not as the default, so a stored empty string stays
    // distinct from a missing key.
    QTest::newRow("empty") << u"Font"_s << u"Name"_s << QString();
}

void TestPlatformServices::qtSettingsRoundTrip()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    // Each row writes into a fresh temporary folder.
    QVERIFY(dir.isValid());
    {
        // The writer lives only in this block, so everything it wrote must be on disk once it is
        // destroyed.
        QtServices writer(dir.path());
        QVERIFY(writer.writeSetting(kApp, section, key, value).ok);
        QVERIFY(writer.writeSetting(kApp, u"Other"_s, key, u"x"_s).ok);
        // Several keys of a section written at once keep every one of them.
        QVERIFY(writer.writeSettings(kApp, u"Lot"_s, {{key, value}, {u"Suivant"_s, u"y"_s}}).ok);
    }
    // Settings of application kApp go to a folder and a file named after it, under the given path.
    QVERIFY(QFile::exists(dir.filePath(u"Brelok/Brelok.ini"_s)));
    QtServices reader(dir.path());
    // A new instance must find the values in the file, since nothing is shared in memory with the
    // writer.
    QCOMPARE(reader.readSetting(kApp, section, key, u"default"_s), value);
    QCOMPARE(reader.readSetting(kApp, u"Lot"_s, key, u"default"_s), value);
    QCOMPARE(reader.readSetting(kApp, u"Lot"_s, u"Suivant"_s, u"default"_s), u"y"_s);
    // Another section with the same key keeps its own value.
    QCOMPARE(reader.readSetting(kApp, u"Other"_s, key, u"default"_s), u"x"_s);
    // Another application name reads from elsewhere and gets the default.
    QCOMPARE(reader.readSetting(u"Autre"_s, section, key, u"default"_s), u"default"_s);
}

void TestPlatformServices::qtSettingsMissingKeyGivesDefault()
{
    QTemporaryDir dir;
    QtServices services(dir.path());
    // The default comes back both before any file exists and after another key of the same section
    // is written.
    QCOMPARE(services.readSetting(kApp, u"Start"_s, u"Width"_s, u"10230"_s), u"10230"_s);
    QVERIFY(services.writeSetting(kApp, u"Start"_s, u"Height"_s, u"6660"_s).ok);
    QCOMPARE(services.readSetting(kApp, u"Start"_s, u"Width"_s, u"10230"_s), u"10230"_s);
}

void TestPlatformServices::qtSettingsWriteRefused()
{
    QTemporaryDir dir;
    // The application's folder cannot be created where a plain file already stands.
    QFile blocker(dir.filePath(kApp));
    // Opening for writing creates the empty file that stands in the folder's way.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QtServices services(dir.path());
    const WriteResult result = services.writeSetting(kApp, u"Start"_s, u"Left"_s, u"1"_s);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    // A batch write reports the same failure as a single write.
    const WriteResult several = services.writeSettings(kApp, u"Start"_s, {{u"Left"_s, u"1"_s}});
    QVERIFY(!several.ok);
    QVERIFY(!several.error.isEmpty());
}

void TestPlatformServices::qtClipboardHoldsPlainText()
{
    QtServices services;
    services.setClipboardText(u"Iif(a, \"b\", c)"_s);
    // Text set on the clipboard reads back unchanged, quotes included, and reads back empty after
    // clearing.
    QCOMPARE(services.clipboardText(), u"Iif(a, \"b\", c)"_s);
    services.clearClipboard();
    QCOMPARE(services.clipboardText(), QString());
}

void TestPlatformServices::qtMessageBox_data()
{
    QTest::addColumn<MessageRequest>("request");
    QTest::addColumn<int>("press"); // a standard button, or 0 for Escape
    QTest::addColumn<MsgAnswer>("expected");
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");

    // The text holds a CR LF pair and a trailing space, and the box must show it exactly as given.
    const MessageRequest question{u"Supprimer ?\r\nContinuer ? "_s, MsgButtons::YesNo,
                                  MsgIcon::Question};
    const QMessageBox::StandardButtons yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("yes") << question << int(QMessageBox::Yes) << MsgAnswer::Yes << kApp
                         << QMessageBox::Question << yesNo;
    QTest::newRow("no") << question << int(QMessageBox::No) << MsgAnswer::No << kApp
                        << QMessageBox::Question << yesNo;
    // Escape gives the box's cancel choice: No here, Cancel on the save question, Ok on an Ok-only
    // box.
    QTest::newRow("escape on yes/no")
        << question << 0 << MsgAnswer::No << kApp << QMessageBox::Question << yesNo;

    const MessageRequest error{u"Survenue d'une erreur"_s, MsgButtons::Ok, MsgIcon::Exclamation,
                               u"Configuration de Brelok"_s};
    // A title in the request replaces the application name, and the Exclamation icon shows as a
    // Warning box.
    QTest::newRow("ok with title")
        << error << int(QMessageBox::Ok) << MsgAnswer::Ok << u"Configuration de Brelok"_s
        << QMessageBox::Warning << QMessageBox::StandardButtons(QMessageBox::Ok);
    const MessageRequest save{u"Les modifications ne sont pas enregistrées."_s,
                              MsgButtons::SaveDiscardCancel, MsgIcon::Exclamation};
    const QMessageBox::StandardButtons three =
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    QTest::newRow("save") << save << int(QMessageBox::Save) << MsgAnswer::Save << kApp
                          << QMessageBox::Warning << three;
    QTest::newRow("discard") << save << int(QMessageBox::Discard) << MsgAnswer::Discard << kApp
                             << QMessageBox::Warning << three;
    QTest::newRow("cancel") << save << int(QMessageBox::Cancel) << MsgAnswer::Cancel << kApp
                            << QMessageBox::Warning << three;
    QTest::newRow("escape on the save question")
        << save << 0 << MsgAnswer::Cancel << kApp << QMessageBox::Warning << three;
    const MessageRequest plain{u"Information"_s, MsgButtons::Ok, MsgIcon::Information};
    QTest::newRow("escape on ok") << plain << 0 << MsgAnswer::Ok << kApp << QMessageBox::Information
                                  << QMessageBox::StandardButtons(QMessageBox::Ok);
}

void TestPlatformServices::qtMessageBox()
{
    QFETCH(MessageRequest, request);
    QFETCH(int, press);
    QFETCH(MsgAnswer, expected);
    QFETCH(QString, windowTitle);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButtons, buttons);

    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons seenButtons;
    // The box's properties are copied while it is open, because it is gone once messageBox
    // returns. A press of 0 means Escape; any other value is a standard button to click.
    WhenBoxShows closer([&](QMessageBox* box) {
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenButtons = box->standardButtons();
        if (press == 0)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            clickOrReject(box, QMessageBox::StandardButton(press));
    });

    QtServices services;
    // Blocks in the box's modal loop until the closer answers it.
    const MsgAnswer answer = services.messageBox(request);
    // Fails if no box was ever seen, that is, if messageBox returned without showing one.
    QVERIFY(closer.acted());
    QCOMPARE(answer, expected);
    QCOMPARE(seenTitle, windowTitle);
    QCOMPARE(seenText, request.text);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, buttons);
    // The box must be destroyed, not just hidden, by the time the answer comes back.
    QVERIFY(!messageBoxLeft());
}

// Last of the real boxes: the toolkit's texts stay French for the rest of the run.
void TestPlatformServices::qtMessageBoxButtonsInFrench()
{
    // installFrenchToolkitTexts changes the toolkit's own button texts for the whole process, so
    // the standard Yes and No buttons read in French, with their mnemonic ampersands.
    QVERIFY(installFrenchToolkitTexts());
    QStringList seen;
    WhenBoxShows closer([&](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            seen << button->text();
        clickOrReject(box, QMessageBox::No);
    });
    QtServices services;
    QCOMPARE(services.messageBox({QStringLiteral("Continuer ?"), MsgButtons::YesNo,
                                  MsgIcon::Question, QStringLiteral("Brelok")}),
             MsgAnswer::No);
    QVERIFY(closer.acted());
    // Sorted because the order of buttons in a message box depends on the platform's layout.
    seen.sort();
    QCOMPARE(seen, (QStringList{QStringLiteral("&Non"), QStringLiteral("&Oui")}));
}

// The three buttons say what they do, in the words every editor uses; Enter saves.
void TestPlatformServices::qtSaveQuestionWordsAndEnter()
{
    QStringList seen;
    WhenBoxShows closer([&](QMessageBox* box) {
        for (QAbstractButton* button : box->buttons())
            seen << button->text();
        // Return presses the box's default button, which must be Save.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QtServices services;
    QCOMPARE(services.messageBox(
                 {u"Quitter ?"_s, MsgButtons::SaveDiscardCancel, MsgIcon::Question, u"Brelok"_s}),
             MsgAnswer::Save);
    QVERIFY(closer.acted());
    seen.sort();
    // These texts carry no ampersand, unlike the Yes and No buttons.
    QCOMPARE(seen, (QStringList{u"Annuler"_s, u"Enregistrer"_s, u"Ne pas enregistrer"_s}));
    QVERIFY(!messageBoxLeft());
}

void TestPlatformServices::qtMessageBoxHelpLeavesItOpen()
{
    QtServices services;
    QList<HelpRequest> helpShown;
    // helpHandler receives the request's help file and topic when the box's Help button is
    // clicked.
    services.helpHandler = [&](const QString& file, int topic) { helpShown.append({file, topic}); };

    bool openAfterHelp = false;
    WhenBoxShows closer([&](QMessageBox* box) {
        const auto buttons = box->buttons();
        // The Help button is found by its role, not its text, which depends on the language
        // installed.
        const auto help = std::find_if(buttons.begin(), buttons.end(), [box](auto* b) {
            return box->buttonRole(b) == QMessageBox::HelpRole;
        });
        if (help != buttons.end())
            (*help)->click();
        // Read after the click: answering the help request must not close the box.
        openAfterHelp = box->isVisible();
        // Ok then closes the box so that messageBox can return.
        clickOrReject(box, QMessageBox::Ok);
    });

    const MessageRequest request{u"Erreur de syntaxe"_s, MsgButtons::Ok,
                                 MsgIcon::Exclamation,   QString(),
                                 u"/opt/Brelok.hlp"_s,   3};
    QCOMPARE(services.messageBox(request), MsgAnswer::Ok);
    QVERIFY(closer.acted());
    // Exactly one help call, with the file and topic taken from the request.
    QCOMPARE(helpShown, (QList{HelpRequest{u"/opt/Brelok.hlp"_s, 3}}));
    QVERIFY(openAfterHelp);
    QVERIFY(!messageBoxLeft());
}

QTEST_MAIN(TestPlatformServices)
#include "tst_platform_services.moc"
