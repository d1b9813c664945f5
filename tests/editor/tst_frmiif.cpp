// The main window driven as the user drives it: typing, pasting, Enter and Escape in the pane,
// the master's events, the splitter, the scroll bars, and what is asked and stored on close.
#include "frmiif.h"
#include "settings/baspublics.h"
#include "textpane.h"

#include "../ctliif/fixture.h"

#include <platform/picture_box.h>
#include <platform/qt_services.h>
#include <platform/testing/scripted_services.h>
#include <platform/testing/test_main.h>
#include <platform/twips.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <memory>

using namespace brelok;
using namespace Qt::StringLiterals;
using morvane::CtlIif;
using morvane::CtlIifTestAccess;
using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::toPixels;
using platform::testing::ScriptedServices;

namespace {

// Application name under which store() and stored() file every setting; it is also the window
// title and the title of most boxes the tests expect.
const QString kApp = u"Brelok"_s;
// Text of the fifth status panel while no tree stands: expected at start-up, and again once the
// last control has been deleted.
const QString kHint =
    u"Collez une fonction dans la fenêtre d'édition ou créez un nouveau contrôle"_s;
// A well-formed formula with three arguments. Typing it and pressing Enter builds a one-node tree,
// and CreeArborescence builds the same tree without any typing.
const QString kFormula = u"Iif(a, b, c)"_s;
// Text that the "Nouveau" command puts in the pane, expected by every Nouveau row that goes ahead.
const QString kTemplate = u"Iif(Condition, Valeur si vrai, Valeur si faux)"_s;

// One line per message box: buttons, icon, title, help topic, text.
QString describe(const MessageRequest& box)
{
    // Both arrays are indexed by the integer value of the request's icon and buttons, so their
    // order must follow the order of those enums' values.
    static const char16_t* const icons[] = {u"-", u"I", u"Q", u"E"};
    static const char16_t* const buttons[] = {u"Ok", u"YesNo", u"SaveDiscardCancel"};
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(QString::fromUtf16(buttons[int(box.buttons)]),
             QString::fromUtf16(icons[int(box.icon)]), box.title,
             box.helpContext == 0
                 ? u"0"_s
                 : QString::number(box.helpContext) + u'@' + box.helpFile.section(u'/', -1),
             box.text);
}

// Keeps the boxes in the order shown, so comparing with an expected list checks both which boxes
// came and in what order.
QStringList describe(const QList<MessageRequest>& boxes)
{
    QStringList lines;
    for (const MessageRequest& box : boxes)
        lines << describe(box);
    return lines;
}

// Each expected line is compared whole, so every character counts: the CR LF pairs inside the
// text, the empty title and trailing space of kBoxDeleteLast, and the help column, present only on
// this parse-error box.
const QString kBoxMissingArgument =
    u"Ok|E|Création d'un contrôle Iif|11@Brelok.hlp|Le texte à insérer dans le contrôle comporte "
    "une erreur : \r\nArgument manquant dans la fonction Immeditate If.\r\n(Erreur de syntaxe "
    "donnée à titre indicatif)"_s;
const QString kBoxNewOverText = u"YesNo|I|Brelok|0|Le texte existant sera remplacé par celui du "
                                "nouveau contrôle.\r\nContinuer ?"_s;
// Asked before Nouveau whenever a tree stands, with or without a part being edited;
// kBoxNewOverText is the question asked when only typed text stands.
const QString kBoxNewOverTree = u"YesNo|I|Brelok|0|L'arborescence et le texte existants seront "
                                "remplacés par ceux du nouveau contrôle.\r\nContinuer ?"_s;
const QString kBoxParenthesis =
    u"Ok|-|Brelok|0|Le nouveau texte comporte une erreur de parenthèse."_s;
// Asked before the master is deleted by the Delete key; its title column is empty, unlike the
// other boxes.
const QString kBoxDeleteLast = u"YesNo|Q||0|La zone de texte sera vidée si vous supprimez le "
                               "dernier contrôle.\r\nContinuer ? "_s;
// The save question on close, shown once and only while a tree stands.
const QString kBoxSaveFormula = u"SaveDiscardCancel|Q|Brelok|0|La formule n'est pas enregistrée."
                                "\r\nL'enregistrer avant de quitter ?"_s;

// Stored settings given as "Section/Key=value".
using StoredEntries = QStringList;

// Pixels to twips through the platform conversion. At the 15 twips a pixel these numbers assume
// (100 twips is 6.67 pixels), 682 pixels give 10230 twips.
int twips(int pixels)
{
    return platform::toTwips(pixels);
}

} // namespace

// Each slot is one Qt Test case, and each _data slot feeds table rows to the slot of the same
// name. Each test uses a fresh frmIif built on ScriptedServices, except the settings-file test,
// which uses the platform's own services. Boxes, answers, clipboard, beeps, drags and stored
// settings are thus observed through m_services. The tests drive the form mostly through run(),
// whose steps mimic a user.
class TestFrmIif : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void readsASettingsFileWrittenBefore();

    void startup_data();
    void startup();
    void closeRequest_data();
    void closeRequest();
    void storedPlacementOpensOnScreen_data();
    void storedPlacementOpensOnScreen();

    void stateTable_data();
    void stateTable();
    void buttons_data();
    void buttons();
    void textChangedEqualToThePaneOnlyLocksIt();
    void messagePanelFollowsTheTree();
    void controlAddedGrowsTheSurface_data();
    void controlAddedGrowsTheSurface();

    void layout_data();
    void layout();
    void scrollingMovesTheSurface();
    void wheelScrollsTheTree_data();
    void wheelScrollsTheTree();
    void everyNodeOfATallTreeCanBeReached();
    void splitterDrop_data();
    void splitterDrop();
    void splitterPressStartsItsDrag();
    void splitterGripStaysOnTheSplitter_data();
    void splitterGripStaysOnTheSplitter();
    void tinyWindowSkipsNegativeSizes();

    void textDroppedFromElsewhere_data();
    void textDroppedFromElsewhere();
    void caretFollowsTheMouseExactly();

private:
    // Stores the given settings before the form is built, since the form reads them while it is
    // being constructed; startup() checks the result.
    void open(const StoredEntries& stored = {});
    void store(const StoredEntries& settings);
    // Returns "<absent>" for a key never written, the marker that the closeRequest table uses for
    // that case.
    QString stored(const QString& sectionKey) const;
    TextPane* pane() const { return m_form->rtfMain(); }
    CtlIif* master() const { return m_form->miifMaster(); }
    bool enabled(const QString& key) const { return m_form->button(key)->isEnabled(); }
    void startEdit(morvane::ESelectedPart part);
    // Fires one of the master's events with its arguments, as the tree control would raise it
    // itself.
    void raise(const QString& event, const QVariantList& args);
    void run(const QString& step);
    void placeMaster(QPoint twipsPos);
    // Geometry in twips, so the layout checks compare exact twips instead of rounded pixels.
    QRect twipsOf(const QWidget* widget) const { return frmIif::twipsGeometry(widget); }

    // Rebuilt in init for every test, then checked and destroyed in cleanup; the form is built on
    // it, so cleanup destroys the form first.
    std::unique_ptr<ScriptedServices> m_services;
    // Null until open() builds it, and reset at the start of cleanup.
    std::unique_ptr<frmIif> m_form;
};

void TestFrmIif::init()
{
    // No answer, setting, box or beep carries over from the test before.
    m_services = std::make_unique<ScriptedServices>();
}

// No test may leave a message box unanswered or an answer unused.
void TestFrmIif::cleanup()
{
    // The form goes first, so boxes it shows while being destroyed are still recorded. Flushing
    // deferred deletes also removes the widgets it scheduled for deletion before the services are
    // read.
    m_form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Both figures are taken before the services are destroyed. The checks come after the reset,
    // so a failing check still leaves no services behind for the next test.
    const QStringList unscripted = describe(m_services->unscripted());
    const int pending = m_services->pendingAnswers();
    m_services.reset();
    QVERIFY2(unscripted.isEmpty(), qPrintable(unscripted.join(u'\n')));
    QCOMPARE(pending, 0);
}

void TestFrmIif::store(const StoredEntries& settings)
{
    // Each entry splits at its first '=' and its first '/'. "Paramètres/SepArg=;" stores ";" under
    // section "Paramètres" and key "SepArg". "Start/Top=" stores an empty value, which is stored
    // all the same.
    for (const QString& entry : settings) {
        const QString sectionKey = entry.section(u'=', 0, 0);
        m_services->setStoredSetting(kApp, sectionKey.section(u'/', 0, 0),
                                     sectionKey.section(u'/', 1), entry.section(u'=', 1));
    }
}

QString TestFrmIif::stored(const QString& sectionKey) const
{
    // Splits the key as store() does, so a key read back matches the key written.
    return m_services
        ->storedSetting(kApp, sectionKey.section(u'/', 0, 0), sectionKey.section(u'/', 1))
        .value_or(u"<absent>"_s);
}

void TestFrmIif::open(const StoredEntries& settings)
{
    store(settings);
    // The form reads the settings while it is being constructed, which is why store() runs first.
    m_form = std::make_unique<frmIif>(*m_services);
    m_form->show();
    // An active window lets the activation and focus handling run as it does for a user; the
    // "activate" step relies on it.
    QApplication::setActiveWindow(m_form.get());
}

// A left click on a part of the master starts its editing.
void TestFrmIif::startEdit(morvane::ESelectedPart part)
{
    testing::click(testing::areaOf(master(), part), Qt::LeftButton);
}

void TestFrmIif::raise(const QString& event, const QVariantList& args)
{
    // Goes through the test-access class because the event is raised as if it came from inside the
    // master.
    CtlIifTestAccess::raiseEvent(master(), event, args);
}

// The master moved in the tree area, then the tree's extent announced, as after a drag.
void TestFrmIif::placeMaster(QPoint twipsPos)
{
    // Move takes twips. AreaChange then makes the form size the surface and bars from the node's
    // new place, which layout and scrolling tests depend on.
    master()->Move(twipsPos.x(), twipsPos.y());
    raise(u"AreaChange"_s, {});
}

// One step of a user's script: "verb" or "verb:argument".
void TestFrmIif::run(const QString& step)
{
    // The verb runs up to the first colon and the argument is everything after it. Steps such as
    // "type:x > 1" or "textChanged:Iif(z, b, c)" therefore keep their spaces, commas and any
    // further colons.
    const QString verb = step.section(u':', 0, 0);
    const QString arg = step.section(u':', 1);
    if (verb == u"type") {
        // One key event per character through the pane's own key handling, so a locked pane can
        // refuse them; the row "2, typing does nothing" depends on it.
        QTest::keyClicks(pane(), arg);
    } else if (verb == u"enter") {
        QTest::keyClick(pane(), Qt::Key_Return);
    } else if (verb == u"escape") {
        QTest::keyClick(pane(), Qt::Key_Escape);
    } else if (verb == u"clearKeys") {
        // Empties the pane by keys, so the pane's own handling of a text going empty runs. This is
        // how states 1 and 3 fall back to 0 in the table.
        QTest::keyClick(pane(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pane(), Qt::Key_Backspace);
    } else if (verb == u"select") {
        // The argument is "start,length". On "abc", "select:1,2" selects "bc", and "select:1,0"
        // leaves the caret at 1 with nothing selected; "all" selects the whole text.
        if (arg == u"all")
            pane()->setSelection(0, int(pane()->toPlainText().size()));
        else
            pane()->setSelection(arg.section(u',', 0, 0).toInt(), arg.section(u',', 1).toInt());
    } else if (verb == u"clip") {
        m_services->setClipboardText(arg);
    } else if (verb == u"yes") {
        // Answers are queued before the step that raises the box, and the services hand them to
        // the boxes shown next. The rows therefore put "yes" before "command:Nouveau", and cleanup
        // fails a test that leaves one unused.
        m_services->answer(MsgAnswer::Yes);
    } else if (verb == u"no") {
        m_services->answer(MsgAnswer::No);
    } else if (verb == u"ok") {
        m_services->answer(MsgAnswer::Ok);
    } else if (verb == u"discard") {
        m_services->answer(MsgAnswer::Discard);
    } else if (verb == u"cancel") {
        m_services->answer(MsgAnswer::Cancel);
    } else if (verb == u"command") {
        // Runs a toolbar command by its name, such as "Coller", "Couper", "Copier", "Nouveau" or
        // "Enregistrer".
        m_form->runCommand(arg);
    } else if (verb == u"edit") {
        // Clicks the master's part with that ESelectedPart value. On kFormula, edit:1 puts "a" in
        // the pane and edit:2 puts "b".
        startEdit(morvane::ESelectedPart(arg.toInt()));
    } else if (verb == u"textChanged") {
        raise(u"TextChanged"_s, {arg});
    } else if (verb == u"deleteKey") {
        // The master takes focus first, so the Delete key reaches it and not the pane.
        master()->setFocus(Qt::MouseFocusReason);
        testing::key(master(), Qt::Key_Delete);
    } else if (verb == u"activate") {
        // Clearing the active window first makes the reactivation an actual change. The form's
        // activation handling then runs even when the window was active already.
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(m_form.get());
    } else if (verb == u"click") {
        // A real click near the top-left corner of the pane's viewport, where mouse events reach
        // the pane.
        QTest::mouseClick(pane()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    } else if (verb == u"focus") {
        // Sent straight to the pane, so its focus-in handling runs whether or not the window's
        // focus actually moves.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(pane(), &focus);
    } else {
        // A misspelt verb fails the test instead of being skipped.
        QFAIL(qPrintable(u"unknown step "_s + step));
    }
}

// --- Start-up and close ---------------------------------------------------------------------

void TestFrmIif::startup_data()
{
    QTest::addColumn<StoredEntries>("settings");
    QTest::addColumn<QPoint>("position"); // pixels
    QTest::addColumn<QSize>("size");      // pixels
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<int>("paneHeight"); // twips
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("pointSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QStringList>("panels");

    // Panels 1 to 4 show the function, separator, line continuation and quote, each after "name =
    // "; panel 5 shows kHint while no tree stands.
    const QStringList defaultPanels{u"Fonction = Iif"_s, u"Séparateur = , "_s,
                                    u"Saut de ligne =  _"_s, u"Citation = \""_s, kHint};
    // 100 twips is 6.67 pixels: the window starts at the nearest pixel.
    QTest::newRow("first run") << StoredEntries{} << QPoint(7, 7) << QSize(682, 444) << false << 975
                               << u"MS Sans Serif"_s << 8.0 << false << false << defaultPanels;
    // At 15 twips a pixel, Left 1500 and Top 1200 give 100, 80 pixels, and Width 10500 and Height
    // 6000 give 700 × 400. EditHeight gives the pane's height, 1500 twips.
    QTest::newRow("stored values")
        << StoredEntries{u"Start/Left=1500"_s,       u"Start/Top=1200"_s,
                         u"Start/Width=10500"_s,     u"Start/Height=6000"_s,
                         u"Start/EditHeight=1500"_s, u"Font/Name=Courier"_s,
                         u"Font/Size=10.5"_s,        u"Font/Bold=True"_s,
                         u"Font/Italic=True"_s,      u"Paramètres/Fonction=Si"_s,
                         u"Paramètres/SepArg=;"_s,   u"Paramètres/SautLigne=\\"_s,
                         u"Paramètres/Citation='"_s}
        << QPoint(100, 80) << QSize(700, 400) << false << 1500 << u"Courier"_s << 10.5 << true
        << true
        << QStringList{u"Fonction = Si"_s, u"Séparateur = ;"_s, u"Saut de ligne = \\"_s,
                       u"Citation = '"_s, kHint};
    // No value converts, so every one falls back to the first-run result; an unreadable
    // WindowState leaves the window normal.
    QTest::newRow("values that do not convert")
        << StoredEntries{u"Start/Left=gauche"_s,
                         u"Start/Top="_s,
                         u"Start/Width=large"_s,
                         u"Start/Height=12px"_s,
                         u"Start/WindowState=agrandi"_s,
                         u"Start/EditHeight=haut"_s,
                         u"Font/Size=grand"_s,
                         u"Font/Bold=peut-être"_s,
                         u"Font/Italic=2x"_s}
        << QPoint(7, 7) << QSize(682, 444) << false << 975 << u"MS Sans Serif"_s << 8.0 << false
        << false << defaultPanels;
    // Only the state is stored, so the placement behind the maximised window is the first-run one,
    // read through normalGeometry().
    QTest::newRow("maximised") << StoredEntries{u"Start/WindowState=2"_s} << QPoint(7, 7)
                               << QSize(682, 444) << true << 975 << u"MS Sans Serif"_s << 8.0
                               << false << false << defaultPanels;
}

void TestFrmIif::startup()
{
    QFETCH(StoredEntries, settings);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(bool, maximised);
    QFETCH(int, paneHeight);
    QFETCH(QString, family);
    QFETCH(double, pointSize);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QStringList, panels);

    open(settings);
    QCOMPARE(m_form->windowTitle(), u"Brelok"_s);
    QCOMPARE(m_form->isMaximized(), maximised);
    if (maximised) {
        // While maximised, pos() and size() describe the maximised frame, so the placement is
        // checked on the normal geometry.
        QCOMPARE(m_form->normalGeometry().size(), size);
    } else {
        QCOMPARE(m_form->pos(), position);
        QCOMPARE(m_form->size(), size);
    }
    // The pane stands 120 twips from the left and 600 from the top. The splitter starts just below
    // it, and the tree area 105 below that: on first run, 600 + 975 = 1575, then 1680.
    QCOMPARE(twipsOf(pane()).topLeft(), QPoint(120, 600));
    QCOMPARE(twipsOf(pane()).height(), paneHeight);
    QCOMPARE(twipsOf(m_form->lblRedim()).top(), 600 + paneHeight);
    QCOMPARE(twipsOf(m_form->picContain()).top(), 600 + paneHeight + 105);

    const QFont font = pane()->font();
    // value(0) yields an empty string instead of failing when the font has no family.
    QCOMPARE(font.families().value(0), family);
    QCOMPARE(font.pointSizeF(), pointSize);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), italic);

    QStringList shownPanels;
    // Panels are numbered from 1.
    for (int panel = 1; panel <= 5; ++panel)
        shownPanels << m_form->panelText(panel);
    QCOMPARE(shownPanels, panels);

    // A fresh form has no master, an empty editable pane and no box shown, whatever the settings
    // held.
    QCOMPARE(m_form->meEtat(), EtatVide);
    QVERIFY(!master());
    QVERIFY(pane()->isEnabled() && !pane()->isLocked());
    QVERIFY(pane()->toPlainText().isEmpty());
    QVERIFY(m_services->shown().isEmpty());
}

// Whatever numbers the settings hold for the placement, the window opens whole on the
// screen, usable, with room for the tree, and closes writing its placement as before.
void TestFrmIif::storedPlacementOpensOnScreen_data()
{
    QTest::addColumn<StoredEntries>("settings");

    // Six keys times 24 values give 144 single-key rows. Each value lands in every key, including
    // EditHeight and WindowState.
    const QStringList keys{u"Start/Left"_s,   u"Start/Top"_s,         u"Start/Width"_s,
                           u"Start/Height"_s, u"Start/WindowState"_s, u"Start/EditHeight"_s};
    // The values include zero, negatives, values just past the 32-bit signed and unsigned ranges,
    // values past the double range, inf, nan, exponents, hex, trailing text, an empty value,
    // padding, a fraction and negative zero.
    const QStringList values{u"0"_s,           u"-1"_s,         u"-15000"_s,     u"1e9"_s,
                             u"-1e9"_s,        u"2147483648"_s, u"4294967296"_s, u"-4294967297"_s,
                             u"1e400"_s,       u"-1e400"_s,     u"inf"_s,        u"nan"_s,
                             u"1.5e3"_s,       u"1E5"_s,        u"abc"_s,        QString(),
                             u"12abc"_s,       u"0x10"_s,       u"1e-9"_s,       u"3"_s,
                             u"99999999999"_s, u" 20000 "_s,    u"6660.7"_s,     u"-0"_s};
    // Row names read "key=value", so a failure names the offending setting.
    for (const QString& key : keys)
        for (const QString& value : values)
            QTest::addRow("%s=%s", qPrintable(key), qPrintable(value))
                << StoredEntries{key + u'=' + value};
    // Every key at once, drawn from the same values.
    QRandomGenerator rng(20261212);
    // The fixed seed gives the same 60 rows on every run. Each row draws one value per key, with
    // repeats allowed.
    for (int i = 0; i < 60; ++i) {
        StoredEntries all;
        for (const QString& key : keys)
            all << key + u'=' + values.at(int(rng.bounded(int(values.size()))));
        QTest::addRow("all keys %d", i) << all;
    }
}

void TestFrmIif::storedPlacementOpensOnScreen()
{
    QFETCH(StoredEntries, settings);

    open(settings);
    // The checks use the available area of the screen the window actually opened on.
    const QRect available = m_form->screen()->availableGeometry();
    const int titleBar = m_form->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // A maximised or minimised window keeps its stored placement in the normal geometry, so that
    // rectangle is the one checked.
    const QRect normal = m_form->isMaximized() || m_form->isMinimized()
                             ? m_form->normalGeometry()
                             : QRect(m_form->pos(), m_form->size());
    // The rectangle is lengthened by one title-bar height before the containment check, so the
    // window must fit with room for its title bar.
    QVERIFY2(available.contains(normal.adjusted(0, 0, 0, titleBar)),
             qPrintable(u"%1,%2 %3x%4"_s.arg(normal.x())
                            .arg(normal.y())
                            .arg(normal.width())
                            .arg(normal.height())));
    // The window must be at least 300 × 200 pixels, or the screen less 2 pixels (and the title
    // bar, in height) when the screen is smaller.
    QVERIFY(normal.width() >= qMin(300, available.width() - 2));
    QVERIFY(normal.height() >= qMin(200, available.height() - 2 - titleBar));
    if (!m_form->isMaximized() && !m_form->isMinimized()) {
        // The pane and a strip of the tree area both stand inside the window.
        QVERIFY(twipsOf(pane()).height() >= 0);
        QVERIFY(twipsOf(m_form->picContain()).height() > 0);
        // bottom() is the last row inside the area, so the tree area must end strictly within the
        // window's height.
        QVERIFY(m_form->picContain()->geometry().bottom() < m_form->height());
    }

    // No tree stands, so closing asks nothing and no answer is queued.
    QVERIFY(m_form->close());
    const QString state = stored(u"Start/WindowState"_s);
    // Any setting read at start-up, convertible or not, must lead to one of the three states 0, 1
    // or 2 being written.
    QVERIFY(state == u"0" || state == u"1" || state == u"2");
    if (state == u"0") {
        // A normal window writes its placement as it actually stands: the clamped placement
        // converted back to twips, not the raw stored value.
        const QRect written(stored(u"Start/Left"_s).toInt(), stored(u"Start/Top"_s).toInt(),
                            stored(u"Start/Width"_s).toInt(), stored(u"Start/Height"_s).toInt());
        QCOMPARE(written, platform::toTwips(normal));
    }
    bool number = false;
    QVERIFY(stored(u"Start/EditHeight"_s).toDouble(&number) >= 0 && number);
}

void TestFrmIif::closeRequest_data()
{
    QTest::addColumn<StoredEntries>("settings");
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("failWrites");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<StoredEntries>(
        "written"); // every entry checked; "<absent>" when never written

    // Expected when no key is written at all, in the cancelled close and in the refused writes.
    const StoredEntries nothingWritten{
        u"Start/WindowState=<absent>"_s,  u"Start/Left=<absent>"_s,
        u"Start/Top=<absent>"_s,          u"Start/Width=<absent>"_s,
        u"Start/Height=<absent>"_s,       u"Start/EditHeight=<absent>"_s,
        u"Font/Name=<absent>"_s,          u"Font/Size=<absent>"_s,
        u"Font/Bold=<absent>"_s,          u"Font/Italic=<absent>"_s,
        u"Paramètres/Fonction=<absent>"_s};
    // The window stands at whole pixels: 100 twips became 7 pixels, that is 105 twips.
    const StoredEntries firstRun{u"Start/WindowState=0"_s,
                                 u"Start/Left=105"_s,
                                 u"Start/Top=105"_s,
                                 u"Start/Width=10230"_s,
                                 u"Start/Height=6660"_s,
                                 u"Start/EditHeight=975"_s,
                                 u"Font/Name=MS Sans Serif"_s,
                                 u"Font/Size=8"_s,
                                 u"Font/Bold=False"_s,
                                 u"Font/Italic=False"_s,
                                 u"Paramètres/Fonction=<absent>"_s};

    // A tree never saved gets the save question; the settings are those of the close.
    QTest::newRow("no tree: nothing asked")
        << StoredEntries{} << false << QStringList{} << false << true << firstRun;
    // Discarding lets the close go ahead, and the settings written are those of the first run.
    QTest::newRow("tree, Ne pas enregistrer")
        << StoredEntries{} << true << QStringList{u"discard"_s} << false << true << firstRun;
    // Cancel refuses the close: the tree and its controls stay, and no setting is written.
    QTest::newRow("tree, Annuler: nothing written")
        << StoredEntries{} << true << QStringList{u"cancel"_s} << false << false << nothingWritten;
    // Settings read at start-up are written back unchanged, except Font/Size, which keeps six
    // significant digits: 10.123456 becomes 10.1235.
    QTest::newRow("restored values written back")
        << StoredEntries{u"Start/Left=1500"_s,       u"Start/Top=1200"_s,
                         u"Start/Width=10500"_s,     u"Start/Height=6000"_s,
                         u"Start/EditHeight=1500"_s, u"Font/Name=Courier"_s,
                         u"Font/Size=10.123456"_s,   u"Font/Bold=True"_s,
                         u"Font/Italic=False"_s}
        << false << QStringList{} << false << true
        << StoredEntries{u"Start/WindowState=0"_s,
                         u"Start/Left=1500"_s,
                         u"Start/Top=1200"_s,
                         u"Start/Width=10500"_s,
                         u"Start/Height=6000"_s,
                         u"Start/EditHeight=1500"_s,
                         u"Font/Name=Courier"_s,
                         u"Font/Size=10.1235"_s,
                         u"Font/Bold=True"_s,
                         u"Font/Italic=False"_s,
                         u"Paramètres/Fonction=<absent>"_s};
    // A maximised window writes state 2 and keeps the stored normal placement 1500, 1200, 10500 ×
    // 6000 in the placement keys.
    QTest::newRow("maximised keeps the last normal placement")
        << StoredEntries{u"Start/Left=1500"_s, u"Start/Top=1200"_s, u"Start/Width=10500"_s,
                         u"Start/Height=6000"_s, u"Start/WindowState=2"_s}
        << true << QStringList{u"discard"_s} << false << true
        << StoredEntries{u"Start/WindowState=2"_s,     u"Start/Left=1500"_s,
                         u"Start/Top=1200"_s,          u"Start/Width=10500"_s,
                         u"Start/Height=6000"_s,       u"Start/EditHeight=975"_s,
                         u"Font/Name=MS Sans Serif"_s, u"Font/Size=8"_s,
                         u"Font/Bold=False"_s,         u"Font/Italic=False"_s};
    // With every write refused, the close still goes ahead and nothing appears in the store.
    QTest::newRow("refused writes do not stop the close")
        << StoredEntries{} << true << QStringList{u"discard"_s} << true << true << nothingWritten;
}

void TestFrmIif::closeRequest()
{
    QFETCH(StoredEntries, settings);
    QFETCH(bool, tree);
    QFETCH(QStringList, answers);
    QFETCH(bool, failWrites);
    QFETCH(bool, closed);
    QFETCH(StoredEntries, written);

    open(settings);
    if (tree) {
        // Builds the tree from the formula directly, without typing or Enter.
        m_form->CreeArborescence(kFormula);
        QVERIFY(master());
    }
    // Names taken before the close, so a refused close can be shown to leave the control list
    // exactly as it was.
    const QStringList controlsBefore = m_form->controls().names();
    // The answer to the save question is queued before the close that asks it.
    for (const QString& answer : answers)
        run(answer);
    // Writes fail only from here on, after the form has read its settings.
    m_services->setFailWrites(failWrites);

    // The qualified call reaches QWidget::close, which returns false when the close event is
    // ignored; that is the row's "closed" column.
    QCOMPARE(m_form->QWidget::close(), closed);

    // The save question is asked once, and only when a tree stands.
    QCOMPARE(describe(m_services->shown()), tree ? QStringList{kBoxSaveFormula} : QStringList{});
    QCOMPARE(m_form->isVisible(), !closed);
    if (closed) {
        // A close that goes ahead removes the master and its "iifMaster" entry from the form's
        // controls.
        QVERIFY(!master());
        QVERIFY(!m_form->controls().names().contains(u"iifMaster"_s));
    } else {
        QVERIFY(master());
        QCOMPARE(m_form->controls().names(), controlsBefore);
        QCOMPARE(m_form->meEtat(), EtatArbre);
    }
    // Each entry is rebuilt from its key and the stored value, so a mismatch reports the whole
    // "key=value" pair.
    for (const QString& entry : written)
        QCOMPARE(entry.section(u'=', 0, 0) + u'=' + stored(entry.section(u'=', 0, 0)), entry);
}

// --- The pane state -------------------------------------------------------------------------

void TestFrmIif::stateTable_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paneEditable"); // else locked: greyed, read-only, still selectable
    QTest::addColumn<bool>("tree");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<bool>("wholeSelected");
    QTest::addColumn<QStringList>("boxes");
    // Beeps counted by the services over the whole row.
    QTest::addColumn<int>("beeps");

    // Three step prefixes build on each other: the typed formula, then the tree built by Enter,
    // then the editing of the first part.
    const QStringList typed{u"type:Iif(a, b, c)"_s};
    const QStringList tree = typed + QStringList{u"enter"_s};
    const QStringList editing = tree + QStringList{u"edit:1"_s};
    const QStringList none;

    // from 0
    QTest::newRow("0, typing -> 1")
        << typed << 1 << kFormula << true << false << false << false << none << 0;
    QTest::newRow("0, Coller -> 1")
        << QStringList{u"clip:Iif(x, y)"_s, u"activate"_s, u"command:Coller"_s} << 1
        << u"Iif(x, y)"_s << true << false << false << false << none << 0;
    // Enter on an empty pane asks nothing and leaves the state at 0.
    QTest::newRow("0, Enter -> 0") << QStringList{u"enter"_s} << 0 << QString() << true << false
                                   << false << false << none << 0;
    // Escape outside an edit has nothing to drop, so it beeps once.
    QTest::newRow("0, Escape beeps") << QStringList{u"escape"_s} << 0 << QString() << true << false
                                     << false << false << none << 1;
    // Nouveau on an empty pane asks nothing, puts kTemplate in the pane, builds a tree and locks
    // the pane.
    QTest::newRow("0, Nouveau -> 2 without asking")
        << QStringList{u"command:Nouveau"_s} << 2 << kTemplate << false << true << false << false
        << none << 0;
    // from 1
    QTest::newRow("1, Enter builds the tree -> 2")
        << tree << 2 << kFormula << false << true << false << false << none << 0;
    // "Iif(a)" lacks two arguments. The queued "ok" closes the error box, the state stays 1 and
    // the whole text is selected.
    QTest::newRow("1, Enter on a refused text -> 1")
        << QStringList{u"type:Iif(a)"_s, u"ok"_s, u"enter"_s} << 1 << u"Iif(a)"_s << true << false
        << false << true << QStringList{kBoxMissingArgument} << 0;
    // Emptying the typed text by keys brings the state back to 0.
    QTest::newRow("1, cleared -> 0") << typed + QStringList{u"clearKeys"_s} << 0 << QString()
                                     << true << false << false << false << none << 0;
    // Yes replaces the typed text with kTemplate and builds a tree; with No, the typed formula
    // stays editable in state 1.
    QTest::newRow("1, Nouveau, Yes -> 2")
        << typed + QStringList{u"yes"_s, u"command:Nouveau"_s} << 2 << kTemplate << false << true
        << false << false << QStringList{kBoxNewOverText} << 0;
    QTest::newRow("1, Nouveau, No -> 1")
        << typed + QStringList{u"no"_s, u"command:Nouveau"_s} << 1 << kFormula << true << false
        << false << false << QStringList{kBoxNewOverText} << 0;
    QTest::newRow("1, Escape beeps") << typed + QStringList{u"escape"_s} << 1 << kFormula << true
                                     << false << false << false << none << 1;
    // from 2 (the pane is locked: read-only, its commands come from the toolbar)
    QTest::newRow("2, typing does nothing") << tree + QStringList{u"type:zz"_s} << 2 << kFormula
                                            << false << true << false << false << none << 0;
    // Enregistrer removes the tree but leaves its text in the pane, editable and wholly selected.
    QTest::newRow("2, Enregistrer drops the tree -> 1")
        << tree + QStringList{u"command:Enregistrer"_s} << 1 << kFormula << true << false << false
        << true << none << 0;
    QTest::newRow("2, Nouveau, Yes -> 2")
        << tree + QStringList{u"yes"_s, u"command:Nouveau"_s} << 2 << kTemplate << false << true
        << false << false << QStringList{kBoxNewOverTree} << 0;
    QTest::newRow("2, Nouveau, No -> 2")
        << tree + QStringList{u"no"_s, u"command:Nouveau"_s} << 2 << kFormula << false << true
        << false << false << QStringList{kBoxNewOverTree} << 0;
    // A TextChanged from the master rewrites the locked pane without leaving state 2.
    QTest::newRow("2, TextChanged -> 2")
        << tree + QStringList{u"textChanged:Iif(z, b, c)"_s} << 2 << u"Iif(z, b, c)"_s << false
        << true << false << false << none << 0;
    // Editing the first part puts "a" in the pane, editable and wholly selected, with the master
    // not yet dirty.
    QTest::newRow("2, Edit -> 3") << editing << 3 << u"a"_s << true << true << false << true << none
                                  << 0;
    // Delete on the master, answered Yes, removes the whole tree and empties the pane.
    QTest::newRow("2, whole tree deleted -> 0")
        << tree + QStringList{u"yes"_s, u"deleteKey"_s} << 0 << QString() << true << false << false
        << false << QStringList{kBoxDeleteLast} << 0;
    // Couper over the locked text removes nothing from the pane.
    QTest::newRow("2, Couper leaves the tree's text")
        << tree + QStringList{u"select:all"_s, u"command:Couper"_s} << 2 << kFormula << false
        << true << false << false << none << 0;
    QTest::newRow("2, Enter does nothing")
        << tree + QStringList{u"select:all"_s, u"enter"_s} << 2 << kFormula << false << true
        << false << true << none << 0;
    // from 3
    QTest::newRow("3, typing -> 3, dirty")
        << editing + QStringList{u"type:x > 1"_s} << 3 << u"x > 1"_s << true << true << true
        << false << none << 0;
    // "(x > 1)" replaces "a", and Enter writes it into the formula: Iif((x > 1), b, c). The state
    // is back to 2 and the master is clean again.
    QTest::newRow("3, Enter with balanced parentheses -> 2")
        << editing + QStringList{u"type:(x > 1)"_s, u"enter"_s} << 2 << u"Iif((x > 1), b, c)"_s
        << false << true << false << false << none << 0;
    // An unbalanced parenthesis shows the box; the edit, the typed text and the dirty master all
    // stay.
    QTest::newRow("3, Enter with a parenthesis error -> 3")
        << editing + QStringList{u"type:(x > 1"_s, u"ok"_s, u"enter"_s} << 3 << u"(x > 1"_s << true
        << true << true << false << QStringList{kBoxParenthesis} << 0;
    // Escape drops the typed "x", and the pane shows the whole formula again, locked.
    QTest::newRow("3, Escape drops the edit -> 2")
        << editing + QStringList{u"type:x"_s, u"escape"_s} << 2 << kFormula << false << true
        << false << false << none << 0;
    // A click on the second part moves the edit there, with "b" wholly selected.
    QTest::newRow("3, Edit of another part -> 3")
        << editing + QStringList{u"edit:2"_s} << 3 << u"b"_s << true << true << false << true
        << none << 0;
    // A TextChanged during an edit ends the edit and shows the master's text, locked.
    QTest::newRow("3, TextChanged -> 2")
        << editing + QStringList{u"textChanged:Iif(z, b, c)"_s} << 2 << u"Iif(z, b, c)"_s << false
        << true << false << false << none << 0;
    QTest::newRow("3, Nouveau, Yes -> 2")
        << editing + QStringList{u"yes"_s, u"command:Nouveau"_s} << 2 << kTemplate << false << true
        << false << false << QStringList{kBoxNewOverTree} << 0;
    // Emptying the edited text by keys goes to state 0 although the tree still stands.
    QTest::newRow("3, cleared -> 0") << editing + QStringList{u"clearKeys"_s} << 0 << QString()
                                     << true << true << false << false << none << 0;
    // Enter on that empty pane leaves the state at 0 and the tree in place.
    QTest::newRow("3, cleared, then Enter only unlocks -> 0")
        << editing + QStringList{u"clearKeys"_s, u"enter"_s} << 0 << QString() << true << true
        << false << false << none << 0;
}

void TestFrmIif::stateTable()
{
    QFETCH(QStringList, steps);
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(bool, paneEditable);
    QFETCH(bool, tree);
    QFETCH(bool, dirty);
    QFETCH(bool, wholeSelected);
    QFETCH(QStringList, boxes);
    QFETCH(int, beeps);

    open();
    for (const QString& step : steps)
        run(step);

    // The state is compared as an integer with the row's number.
    QCOMPARE(int(m_form->meEtat()), state);
    QCOMPARE(pane()->toPlainText(), text);
    // The pane is never disabled in any row; a locked pane is read-only but stays enabled.
    QVERIFY(pane()->isEnabled());
    QCOMPARE(!pane()->isLocked(), paneEditable);
    QCOMPARE(pane()->isReadOnly(), !paneEditable);
    QCOMPARE(master() != nullptr, tree);
    // The master must be listed among the form's controls exactly when it exists.
    QCOMPARE(m_form->controls().find(u"iifMaster"_s) != nullptr, tree);
    // Dirtiness is checked only while a master exists.
    if (master())
        QCOMPARE(master()->CtlIsDirty(), dirty);
    if (wholeSelected) {
        QCOMPARE(pane()->selectionStart(), 0);
        QCOMPARE(pane()->selectionLength(), int(text.size()));
    }
    // Every box shown, in order, must match the row, and so must the number of beeps.
    QCOMPARE(describe(m_services->shown()), boxes);
    QCOMPARE(m_services->beeps(), beeps);
}

// "Coller" follows the clipboard; "Couper" and "Copier" follow the pane's selection, from
// start-up on. Over the tree's locked text only "Copier" can be used.
void TestFrmIif::buttons_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("coller");
    QTest::addColumn<bool>("couper");
    QTest::addColumn<bool>("copier");

    // An empty clipboard and then an activation turn Coller off before each row's own steps.
    const QStringList empty{u"clip:"_s, u"activate"_s}; // Coller off to begin with
    QTest::newRow("activated, empty clipboard") << empty << false << false << false;
    QTest::newRow("activated, text on the clipboard")
        << QStringList{u"clip:x"_s, u"activate"_s} << true << false << false;
    QTest::newRow("pane clicked") << empty + QStringList{u"clip:x"_s, u"click"_s} << true << false
                                  << false;
    QTest::newRow("pane focused") << empty + QStringList{u"clip:x"_s, u"focus"_s} << true << false
                                  << false;
    // Coller follows the clipboard as it stands when the pane gains focus, here emptied after the
    // activation.
    QTest::newRow("pane focused, clipboard emptied")
        << QStringList{u"clip:x"_s, u"activate"_s, u"clip:"_s, u"focus"_s} << false << false
        << false;
    // "select:1,2" selects "bc" of "abc", so Couper and Copier come on; the clipboard is still
    // empty, so Coller stays off.
    QTest::newRow("text selected")
        << empty + QStringList{u"type:abc"_s, u"select:1,2"_s} << false << true << true;
    QTest::newRow("selection emptied")
        << empty + QStringList{u"type:abc"_s, u"select:1,2"_s, u"select:1,0"_s} << false << false
        << false;
    // Nothing to copy: the clipboard keeps its text.
    QTest::newRow("Copier with an empty selection")
        << QStringList{u"clip:x"_s, u"activate"_s, u"command:Copier"_s} << true << false << false;
    QTest::newRow("typed, nothing selected")
        << empty + QStringList{u"type:abc"_s} << false << false << false;
    // Couper of the whole "abc" puts it on the clipboard, turning Coller on, and leaves no
    // selection.
    QTest::newRow("Couper") << empty +
                                   QStringList{u"type:abc"_s, u"select:0,3"_s, u"command:Couper"_s}
                            << true << false << false;
    // Once the tree stands, all three are off even with text on the clipboard.
    QTest::newRow("tree built") << QStringList{u"clip:x"_s, u"type:Iif(a, b, c)"_s, u"enter"_s}
                                << false << false << false;
    // Over the tree's locked text, selecting everything turns on Copier alone.
    QTest::newRow("tree's text selected")
        << QStringList{u"clip:x"_s, u"type:Iif(a, b, c)"_s, u"enter"_s, u"click"_s, u"select:all"_s}
        << false << false << true;
    // The refused text stays editable and wholly selected, with "x" on the clipboard, so all three
    // are on.
    QTest::newRow("text refused") << QStringList{u"clip:x"_s, u"type:Iif(a)"_s, u"ok"_s, u"enter"_s}
                                  << true << true << true;
    // Editing a part selects its text in the editable pane, and "x" is on the clipboard, so all
    // three are on.
    QTest::newRow("edit started") << QStringList{u"type:Iif(a, b, c)"_s, u"enter"_s, u"clip:x"_s,
                                                 u"edit:3"_s}
                                  << true << true << true;
    // TextChanged ends the edit and locks the pane, so all three go off.
    QTest::newRow("TextChanged") << QStringList{u"type:Iif(a, b, c)"_s, u"enter"_s, u"clip:x"_s,
                                                u"edit:3"_s, u"textChanged:Iif(a, b, d)"_s}
                                 << false << false << false;
    // Enter on an empty pane leaves Coller following the clipboard and nothing to cut or copy.
    QTest::newRow("Enregistrer on an empty pane")
        << empty + QStringList{u"clip:x"_s, u"enter"_s} << true << false << false;
    // Enregistrer gives the text back editable and wholly selected, so all three are on.
    QTest::newRow("Enregistrer gives the tree's text back")
        << QStringList{u"type:Iif(a, b, c)"_s, u"enter"_s, u"clip:x"_s, u"command:Enregistrer"_s}
        << true << true << true;
}

void TestFrmIif::buttons()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, coller);
    QFETCH(bool, couper);
    QFETCH(bool, copier);

    open();
    for (const QString& step : steps)
        run(step);
    QCOMPARE(enabled(u"Coller"_s), coller);
    QCOMPARE(enabled(u"Couper"_s), couper);
    QCOMPARE(enabled(u"Copier"_s), copier);
}

void TestFrmIif::textChangedEqualToThePaneOnlyLocksIt()
{
    open();
    // "x" goes on the clipboard first, so Coller is on while the part is being edited.
    run(u"clip:x"_s);
    // edit:2 puts "b" in the pane, and "select:0,0" then leaves nothing selected.
    for (const QString& step : {u"type:Iif(a, b, c)"_s, u"enter"_s, u"edit:2"_s, u"select:0,0"_s})
        run(step);
    QVERIFY(!pane()->isLocked());
    QVERIFY(enabled(u"Coller"_s));
    // Counts every write to the pane's text from here on.
    QSignalSpy writes(pane(), &QPlainTextEdit::textChanged);

    // Text equal to the pane's is not written again, yet the edit ends: the pane is locked, Coller
    // is off and the state is back to EtatArbre.
    raise(u"TextChanged"_s, {u"b"_s});
    QCOMPARE(writes.count(), 0);
    QCOMPARE(pane()->toPlainText(), u"b"_s);
    QVERIFY(pane()->isLocked());
    QVERIFY(!enabled(u"Coller"_s));
    QCOMPARE(m_form->meEtat(), EtatArbre);

    raise(u"TextChanged"_s, {u"B"_s}); // case counts
    // "B" differs from "b", so exactly one write is counted.
    QCOMPARE(writes.count(), 1);
    QCOMPARE(pane()->toPlainText(), u"B"_s);
    QCOMPARE(m_form->meEtat(), EtatArbre);
}

void TestFrmIif::messagePanelFollowsTheTree()
{
    open();
    run(u"type:Iif(a, b, c)"_s);
    run(u"enter"_s);
    // The master's status message goes to panel 5.
    raise(u"StatusMessage"_s, {u"Message de l'arbre"_s});
    QCOMPARE(m_form->panelText(5), u"Message de l'arbre"_s);
    // Starting an edit replaces panel 5 with the editing message.
    startEdit(morvane::ESelectedPartVrai);
    QCOMPARE(
        m_form->panelText(5),
        u"Edition en cours - Validez, annulez ou sélectionnez un autre contrôle pour sortir"_s);
    // Escape ends the edit; "yes" is queued for the delete question that the next step raises.
    run(u"escape"_s);
    run(u"yes"_s);
    run(u"deleteKey"_s);
    // With the last control gone, panel 5 is back to the hint while panel 1 keeps the function.
    QCOMPARE(m_form->panelText(5), kHint);
    QCOMPARE(m_form->panelText(1), u"Fonction = Iif"_s);
}

void TestFrmIif::controlAddedGrowsTheSurface_data()
{
    QTest::addColumn<QPoint>("laidOutAt"); // where the node stood at the last layout
    QTest::addColumn<QPoint>("addedAt");   // where it stands when announced
    QTest::addColumn<QSize>("surface");    // twips

    // Viewport of the first-run window: 9990 x 4485 twips.
    QTest::newRow("well inside") << QPoint(0, 0) << QPoint(0, 0) << QSize(9990, 4485);
    // 9010 + 3000 + 500 = 12510, past the viewport's 9990, so only the width grows.
    QTest::newRow("near the right edge") << QPoint(0, 0) << QPoint(9010, 0) << QSize(12510, 4485);
    // 3990 + 1900 + 500 = 6390, past the viewport's 4485, so only the height grows.
    QTest::newRow("near the bottom edge") << QPoint(0, 0) << QPoint(0, 3990) << QSize(9990, 6390);
    QTest::newRow("near both") << QPoint(0, 0) << QPoint(9010, 3990) << QSize(12510, 6390);
    // Laid out at (9010, 3990), the surface is 12510 × 6390. ControlAdded with the node back at
    // the origin keeps that size.
    QTest::newRow("never shrinks here") << QPoint(9010, 3990) << QPoint(0, 0) << QSize(12510, 6390);
}

void TestFrmIif::controlAddedGrowsTheSurface()
{
    QFETCH(QPoint, laidOutAt);
    QFETCH(QPoint, addedAt);
    QFETCH(QSize, surface);

    open();
    m_form->CreeArborescence(kFormula);
    // Lays out with the node at laidOutAt. The Move that follows is not announced, so ControlAdded
    // alone decides any growth.
    placeMaster(laidOutAt);
    master()->Move(addedAt.x(), addedAt.y());
    raise(u"ControlAdded"_s, {master()->Id()});
    // picIntern is the surface that carries the tree.
    QCOMPARE(twipsOf(m_form->picIntern()).size(), surface);
}

// --- Layout -----------------------------------------------------------------------------------

void TestFrmIif::layout_data()
{
    QTest::addColumn<QSize>("window"); // pixels
    QTest::addColumn<QPoint>("node");  // twips; (-1, -1) for no tree
    QTest::addColumn<QRect>("hBar");   // twips, in the viewport; width -1: not checked
    QTest::addColumn<QRect>("vBar");   // height -1: not checked
    QTest::addColumn<QSize>("surface");
    QTest::addColumn<QList<int>>("horizontal"); // maximum, small step, large step
    QTest::addColumn<QList<int>>("vertical");

    // Window 10230 x 6660 twips: viewport 9990 x 4485 at 1680. A node is 3000 x 1900 and the
    // tree's extent keeps 500 beyond it. The bars are 255 thick.
    const QSize normal(682, 444);
    // With no tree, the surface equals the viewport. Both bars lie just past its clipped edges, at
    // 4485 + 255 = 4740 and 9990 + 255 = 10245.
    QTest::newRow("no tree") << normal << QPoint(-1, -1) << QRect(0, 4740, -1, 255)
                             << QRect(10245, 0, 255, -1) << QSize(9990, 4485)
                             << QList<int>{-255, 16, 64} << QList<int>{-255, 16, 64};
    // A node at (3330, 1000) ends at 6830, 3400 including the margin, well inside 9990 × 4485.
    QTest::newRow("tree that fits")
        << normal << QPoint(3330, 1000) << QRect(0, 4740, -1, 255) << QRect(10245, 0, 255, -1)
        << QSize(9990, 4485) << QList<int>{-255, 16, 64} << QList<int>{-255, 16, 64};
    // The bar rises to 4485 − 255 = 4230. The horizontal maximum is 12510 − 9990 − 255 = 2265,
    // with steps 2265 / 16 = 141 + 1 = 142 and 2265 / 4 = 566 + 1 = 567. The vertical maximum is
    // 4485 − 4230 = 255.
    QTest::newRow("wider: horizontal bar across the width")
        << normal << QPoint(9010, 1000) << QRect(0, 4230, 9990, 255) << QRect(10245, 0, 255, -1)
        << QSize(12510, 4485) << QList<int>{2265, 142, 567} << QList<int>{255, 16, 64};
    // The vertical bar moves in to 9990 − 255 = 9735. Its maximum is 6390 − 4485 − 255 = 1650,
    // with steps 103 + 1 = 104 and 412 + 1 = 413.
    QTest::newRow("taller: vertical bar down the height")
        << normal << QPoint(3330, 3990) << QRect(0, 4740, -1, 255) << QRect(9735, 0, 255, 4485)
        << QSize(9990, 6390) << QList<int>{255, 16, 64} << QList<int>{1650, 104, 413};
    // Each bar shortens the other, to 9735 and 4230. The maxima are 12510 − 9735 = 2775 and 6390 −
    // 4230 = 2160.
    QTest::newRow("wider and taller: both bars")
        << normal << QPoint(9010, 3990) << QRect(0, 4230, 9735, 255) << QRect(9735, 0, 255, 4230)
        << QSize(12510, 6390) << QList<int>{2775, 174, 694} << QList<int>{2160, 136, 541};
    // 15000 x 9000 twips: viewport 14760 x 6825.
    QTest::newRow("window grown until the tree fits")
        << QSize(1000, 600) << QPoint(9010, 3990) << QRect(0, 7080, -1, 255)
        << QRect(15015, 0, 255, -1) << QSize(14760, 6825) << QList<int>{-255, 16, 64}
        << QList<int>{-255, 16, 64};
}

void TestFrmIif::layout()
{
    QFETCH(QSize, window);
    QFETCH(QPoint, node);
    QFETCH(QRect, hBar);
    QFETCH(QRect, vBar);
    QFETCH(QSize, surface);
    QFETCH(QList<int>, horizontal);
    QFETCH(QList<int>, vertical);

    open();
    // A negative x in the node column means the row has no tree.
    if (node.x() >= 0) {
        m_form->CreeArborescence(kFormula);
        placeMaster(node);
    }
    // The window is resized after the tree is placed, so the layout sees the node's extent.
    m_form->resize(window);

    // Pane and tree area keep 120 twips on each side: 10230 − 240 = 9990.
    const int w = twips(window.width());
    QCOMPARE(twipsOf(pane()).width(), w - 240);
    QCOMPARE(twipsOf(m_form->picContain()).width(), w - 240);
    QCOMPARE(twipsOf(m_form->picContain()).left(), 120);
    // 1680 twips lie above the tree area (600 + 975 + 105) and 375 + 120 below it: 6660 − 2175 =
    // 4485.
    QCOMPARE(twipsOf(m_form->picContain()).height(), twips(window.height()) - 1680 - 375 - 120);
    // The splitter runs from one window width left of the window to one width past its right edge,
    // 3w in all.
    QCOMPARE(twipsOf(m_form->lblRedim()).left(), -w);
    QCOMPARE(twipsOf(m_form->lblRedim()).width(), 3 * w);
    QCOMPARE(twipsOf(m_form->picIntern()).size(), surface);
    // The splitter shows its grip in the middle of the window, under the resize cursor.
    QCOMPARE(m_form->lblRedim()->cursor().shape(), Qt::SizeVerCursor);
    // A pixel at mid-width on the splitter's middle row must differ from one near the left edge,
    // which shows the grip drawn in the middle.
    const QImage seen = m_form->grab().toImage();
    const int row = m_form->lblRedim()->geometry().center().y();
    QVERIFY(seen.pixel(m_form->width() / 2, row) != seen.pixel(5, row));

    QScrollBar* h = m_form->scrHIif();
    QScrollBar* v = m_form->scrVIif();
    QRect hGot = twipsOf(h);
    QRect vGot = twipsOf(v);
    // A length of −1 in the row means "not checked", so the measured rectangle takes the same −1
    // before the comparison.
    if (hBar.width() < 0)
        hGot.setWidth(-1);
    if (vBar.height() < 0)
        vGot.setHeight(-1);
    QCOMPARE(hGot, hBar);
    QCOMPARE(vGot, vBar);
    // A bar not needed lies beyond the clipped edge, never hidden.
    QVERIFY(h->isVisible());
    QVERIFY(v->isVisible());
    // The corner box stands where the two bars' positions cross.
    QCOMPARE(twipsOf(m_form->picAngle()).topLeft(), QPoint(vBar.left(), hBar.top()));

    // A negative maximum is no range at all; the steps follow the computed maximum.
    QCOMPARE(h->maximum(), qMax(0, horizontal[0]));
    QCOMPARE(h->singleStep(), horizontal[1]);
    QCOMPARE(h->pageStep(), horizontal[2]);
    QCOMPARE(v->maximum(), qMax(0, vertical[0]));
    QCOMPARE(v->singleStep(), vertical[1]);
    QCOMPARE(v->pageStep(), vertical[2]);
    QCOMPARE(h->minimum(), 0);
    QCOMPARE(v->minimum(), 0);

    // From the back: the surface, the corner, then the two bars.
    const QObjectList stack = m_form->picContain()->children();
    // Children are listed back to front, and indexOf gives each one's depth.
    const auto depth = [&stack](const QObject* o) { return stack.indexOf(o); };
    QVERIFY(depth(m_form->picIntern()) < depth(m_form->picAngle()));
    QVERIFY(depth(m_form->picAngle()) < depth(h));
    QVERIFY(depth(h) < depth(v));
}

void TestFrmIif::scrollingMovesTheSurface()
{
    open();
    m_form->CreeArborescence(kFormula);
    // At (9010, 3990) the maxima are 2775 and 2160, which leaves room for 600 and 1500.
    placeMaster(QPoint(9010, 3990));
    m_form->scrHIif()->setValue(600);
    m_form->scrVIif()->setValue(1500);
    // The surface moves by minus each bar's value.
    QCOMPARE(twipsOf(m_form->picIntern()).topLeft(), QPoint(-600, -1500));
    m_form->scrVIif()->setValue(0);
    QCOMPARE(twipsOf(m_form->picIntern()).topLeft(), QPoint(-600, 0));
    m_form->relayout(); // the layout leaves the surface where the bars put it
    QCOMPARE(twipsOf(m_form->picIntern()).topLeft(), QPoint(-600, 0));
    // The layout keeps the horizontal bar's value as well as the surface.
    QCOMPARE(m_form->scrHIif()->value(), 600);
}

void TestFrmIif::wheelScrollsTheTree_data()
{
    QTest::addColumn<QString>("over"); // the empty tree area, or a node's part
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("moved"); // twips the bars move: horizontal, vertical

    const int line = 3 * 300; // three lines of 20 pixels a notch
    QTest::newRow("down over the tree area")
        << u"area"_s << 0 << QPoint(0, -120) << QPoint(0, line);
    QTest::newRow("down over a node") << u"node"_s << 0 << QPoint(0, -120) << QPoint(0, line);
    // +240 is two notches away from the user: 1800 twips up.
    QTest::newRow("two notches up") << u"node"_s << 0 << QPoint(0, 240) << QPoint(0, -2 * line);
    QTest::newRow("Shift: sideways")
        << u"area"_s << int(Qt::ShiftModifier) << QPoint(0, -120) << QPoint(line, 0);
    // A horizontal angle of −120 scrolls right by 900 twips.
    QTest::newRow("sideways wheel") << u"node"_s << 0 << QPoint(-120, 0) << QPoint(line, 0);
}

// The wheel scrolls the tree wherever the mouse is over it, a node included.
void TestFrmIif::wheelScrollsTheTree()
{
    QFETCH(QString, over);
    QFETCH(int, modifiers);
    QFETCH(QPoint, angle);
    QFETCH(QPoint, moved);

    // Each level puts the formula in both branches, so four levels give fifteen Iif calls, four
    // deep, wider and taller than the viewport.
    QString formula = u"x"_s;
    for (int level = 0; level < 4; ++level)
        formula = u"Iif(a, "_s + formula + u", "_s + formula + u")"_s;
    open();
    m_form->CreeArborescence(formula);
    QVERIFY(master());
    // Maxima above 4000 leave room for every row. 3000 − 1800 = 1200 and 3000 + 900 = 3900 stay in
    // range, and so does 2000 + 900.
    QVERIFY(m_form->scrHIif()->maximum() > 4000 && m_form->scrVIif()->maximum() > 4000);
    m_form->scrHIif()->setValue(2000);
    m_form->scrVIif()->setValue(3000);
    // By default the wheel turns over the empty surface at (2, 2).
    QWidget* target = m_form->picIntern();
    QPoint at(2, 2);
    if (over == u"node") {
        // The condition part of the node reached by following two false branches.
        const testing::OnSurface on =
            testing::areaOf(master()->extFaux()->extFaux(), morvane::ESelectedPartCond);
        target = on.surface;
        at = on.at;
    }
    // As the mouse turns it: sent to the widget under the mouse, free to climb to its parents.
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                      Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    qApp->notify(target, &wheel); // as QTest delivers a mouse click: sendEvent() would unmark it

    // The surface must stand at minus the bars' values, in pixels.
    const QPoint values(m_form->scrHIif()->value(), m_form->scrVIif()->value());
    QCOMPARE(values, QPoint(2000, 3000) + moved);
    QCOMPARE(m_form->picIntern()->pos(), -platform::toPixels(values));
}

// Fourteen levels stand more than 32,767 twips deep; the deepest node can still be scrolled to.
void TestFrmIif::everyNodeOfATallTreeCanBeReached()
{
    QString formula = u"x"_s;
    // Fourteen nestings, all in the true branch.
    for (int level = 0; level < 14; ++level)
        formula = u"Iif(a, "_s + formula + u", c)"_s;
    open();
    m_form->CreeArborescence(formula);
    QVERIFY(master());
    CtlIif* deepest = master();
    int levels = 1;
    // Walks down the true branch, counting the master as the first level.
    while (deepest->extVrai()) {
        deepest = deepest->extVrai();
        ++levels;
    }
    QCOMPARE(levels, 14);
    // The deepest node ends past 32767, the largest 16-bit signed value.
    QVERIFY(deepest->Top() + deepest->Height() > 32767);

    QScrollBar* v = m_form->scrVIif();
    // The bar's range goes past it too, and setValue reaches the maximum without being clamped.
    QVERIFY(v->maximum() > 32767);
    v->setValue(v->maximum());
    QCOMPARE(v->value(), v->maximum());
    QCOMPARE(twipsOf(m_form->picIntern()).top(), -v->maximum());
    // Inside the part of the viewport above the horizontal bar.
    const int top = deepest->Top() - v->value();
    QVERIFY2(top >= 0, qPrintable(QString::number(top)));
    QVERIFY2(top + deepest->Height() <= twipsOf(m_form->scrHIif()).top(),
             qPrintable(QString::number(top + deepest->Height())));
}

void TestFrmIif::splitterDrop_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("dragged");
    QTest::addColumn<int>("y");      // pixels, in the target's coordinates
    QTest::addColumn<int>("scroll"); // value of the vertical bar, twips
    QTest::addColumn<int>("limit");  // new top of the splitter, twips; the pane starts at 600

    const QString splitter = u"lblRedim"_s;
    // 150 pixels are 2250 twips from the window's top.
    QTest::newRow("on the window") << u"window"_s << splitter << 150 << 0 << 2250;
    // 20 pixels are 300 twips, above the pane's top at 600, so the splitter stops at 600.
    QTest::newRow("on the window above the pane: clamped")
        << u"window"_s << splitter << 20 << 0 << 600;
    // The pane starts at 600: 600 + 30 × 15 = 1050.
    QTest::newRow("on the pane") << u"pane"_s << splitter << 30 << 0 << 1050;
    QTest::newRow("on the pane's top edge") << u"pane"_s << splitter << 0 << 0 << 600;
    // Dropping the master's name onto the pane moves the splitter just as dropping the splitter
    // does.
    QTest::newRow("a node on the pane") << u"pane"_s << u"iifMaster"_s << 30 << 0 << 1050;
    // The surface starts at 1680 (600 + 975 + 105): 1680 + 20 × 15 = 1980.
    QTest::newRow("on the surface") << u"picIntern"_s << splitter << 20 << 0 << 1980;
    // Scrolled by 450, the surface starts 450 higher: 1980 − 450 = 1530.
    QTest::newRow("on the scrolled surface") << u"picIntern"_s << splitter << 20 << 450 << 1530;
    // Dropped on the tree area, the splitter stays where it was, at 600 + 975 = 1575.
    QTest::newRow("on another control") << u"picContain"_s << splitter << 20 << 0 << 1575;
}

void TestFrmIif::splitterDrop()
{
    QFETCH(QString, target);
    QFETCH(QString, dragged);
    QFETCH(int, y);
    QFETCH(int, scroll);
    QFETCH(int, limit);

    open();
    m_form->CreeArborescence(kFormula);
    placeMaster(QPoint(3330, 3990)); // tall enough to scroll
    // At (3330, 3990) the vertical maximum is 1650, so 450 holds; the comparison makes sure it was
    // not clamped.
    m_form->scrVIif()->setValue(scroll);
    QCOMPARE(m_form->scrVIif()->value(), scroll);
    // The drop must move the splitter without moving the node.
    const QPoint nodeBefore(master()->Left(), master()->Top());

    QWidget* widget = target == u"window"      ? static_cast<QWidget*>(m_form.get())
                      : target == u"pane"      ? static_cast<QWidget*>(pane())
                      : target == u"picIntern" ? static_cast<QWidget*>(m_form->picIntern())
                                               : m_form->picContain();
    // The point is in the target's pixels; x plays no part in the expected tops.
    m_form->dropControl(widget, dragged, QPoint(7, y));

    QCOMPARE(twipsOf(pane()).height(), limit - 600);
    QCOMPARE(twipsOf(m_form->lblRedim()).top(), limit);
    QCOMPARE(twipsOf(m_form->lblRedim()).left(), -10230);
    QCOMPARE(twipsOf(m_form->picContain()).top(), limit + 105);
    // For "on the window", 6660 − 2355 − 375 − 120 = 3810.
    QCOMPARE(twipsOf(m_form->picContain()).height(), 6660 - (limit + 105) - 375 - 120);
    QCOMPARE(QPoint(master()->Left(), master()->Top()), nodeBefore);
}

void TestFrmIif::splitterPressStartsItsDrag()
{
    open();
    // A press alone, with no move, must start one drag of lblRedim through the services.
    QTest::mousePress(m_form->lblRedim(), Qt::LeftButton, {}, QPoint(30, 4));
    QCOMPARE(m_services->drags().size(), 1);
    QCOMPARE(m_services->drags().value(0).controlName, u"lblRedim"_s);
}

// The splitter's three dots sit in the strip between the pane and the tree area, clear of both;
// a box scrolled under the tree area's top edge shows nothing of the splitter over it.
void TestFrmIif::splitterGripStaysOnTheSplitter_data()
{
    QTest::addColumn<int>("limit"); // top of the splitter, twips; 0: as the window opens
    QTest::newRow("as the window opens") << 0;
    QTest::newRow("dropped lower") << 2011;
}

void TestFrmIif::splitterGripStaysOnTheSplitter()
{
    QFETCH(int, limit);
    open();
    // 800 × 600 pixels, wider and taller than the first-run window.
    m_form->resize(800, 600);
    if (limit > 0)
        m_form->PlaceLimite(limit);
    QString formula = u"x"_s;
    for (int level = 0; level < 6; ++level)
        formula = u"Iif(a, "_s + formula + u", c)"_s;
    m_form->CreeArborescence(formula);
    // The top box's title under the tree area's top edge.
    m_form->scrVIif()->setValue(master()->Top() + 200);

    QWidget* area = m_form->picContain();
    QLabel* splitter = m_form->lblRedim();
    // Both images are converted to RGB32 so their pixels compare by value.
    const QImage seen = m_form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The window's image over the tree area must equal the area painted alone, so nothing of the
    // splitter shows over the area.
    QCOMPARE(seen.copy(area->geometry()),
             area->grab().toImage().convertToFormat(QImage::Format_RGB32));

    // The background colour is sampled near the left edge, two rows below the splitter's top.
    const QRgb ground = seen.pixel(5, splitter->y() + 2);
    QList<int> inked;
    // Scans every row from the splitter's top to the tree area's top, in a 41-pixel band around
    // the centre. A row counts as inked when any pixel in it differs from the background.
    for (int y = splitter->y(); y < area->y(); ++y)
        for (int x = m_form->width() / 2 - 20; x <= m_form->width() / 2 + 20; ++x)
            if (seen.pixel(x, y) != ground) {
                inked << y;
                break;
            }
    QVERIFY(!inked.isEmpty());
    // The dots must not touch the splitter's first row nor the last row before the tree area.
    QVERIFY2(inked.first() > splitter->y() && inked.last() < area->y() - 1,
             qPrintable(u"dots on rows %1 to %2, the splitter from %3, the tree area from %4"_s
                            .arg(inked.first())
                            .arg(inked.last())
                            .arg(splitter->y())
                            .arg(area->y())));
}

// A window too small for the pane and the viewport: those sizes are skipped, the rest runs.
void TestFrmIif::tinyWindowSkipsNegativeSizes()
{
    open();
    m_form->CreeArborescence(kFormula);
    // Sizes taken before shrinking, to show they are left alone.
    const int paneWidth = pane()->width();
    const int viewportHeight = m_form->picContain()->height();
    // 10 × 10 pixels are 150 × 150 twips. The pane's width and the viewport's height would go
    // negative, so they keep their sizes.
    m_form->resize(10, 10);
    QCOMPARE(m_form->size(), QSize(10, 10));
    QCOMPARE(pane()->width(), paneWidth);
    QCOMPARE(m_form->picContain()->height(), viewportHeight);
    // The splitter is still placed: at −150, and 3 × 150 = 450 wide.
    QCOMPARE(twipsOf(m_form->lblRedim()).left(), -150);
    QCOMPARE(twipsOf(m_form->lblRedim()).width(), 450);
    // 60 pixels are 900 twips, below the 150-twip window. The drop is kept: top at 900, pane
    // height 900 − 600 = 300.
    m_form->dropControl(m_form.get(), u"lblRedim"_s, QPoint(0, 60)); // below the window's bottom
    QCOMPARE(twipsOf(m_form->lblRedim()).top(), 900);
    QCOMPARE(twipsOf(pane()).height(), 300);
    QVERIFY(master());
}

// --- Text dragged from another application ----------------------------------------------------

void TestFrmIif::textDroppedFromElsewhere_data()
{
    QTest::addColumn<bool>("moveFirst"); // the mouse passes over the pane before the drop
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("text");

    // The drag move puts the caret at the drop point and clears the selection, so "ZZ" goes in
    // front of the text.
    QTest::newRow("dragged over then dropped") << true << true << u"Iif(a, b, c)"_s;
    // Dropped with no move first, "ZZ" replaces the selected "b".
    QTest::newRow("dropped on the selection") << false << true << u"Iif(a, ZZ, c)"_s;
    // Data without plain text is refused at enter, and the pane is unchanged.
    QTest::newRow("no plain text") << false << false << u"Iif(a, b, c)"_s;
}

void TestFrmIif::textDroppedFromElsewhere()
{
    QFETCH(bool, moveFirst);
    QFETCH(bool, plain);
    QFETCH(QString, text);

    open();
    run(u"type:Iif(a, b, c)"_s);
    // In "Iif(a, b, c)", "b" is the character at index 7.
    pane()->setSelection(7, 1); // "b"
    QMimeData data;
    if (plain)
        data.setText(u"ZZ"_s);
    else
        data.setData(u"application/x-autre"_s, "ZZ");

    // A real drag reaches the pane through its viewport, in the viewport's coordinates.
    QWidget* viewport = pane()->viewport();
    // The centre of the caret rectangle at position 0: a drop point before the first character.
    const QPoint at = pane()->cursorRect(QTextCursor(pane()->document())).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    // Entering is accepted only when the data carries plain text.
    QCOMPARE(enter.isAccepted(), plain);
    if (!plain) {
        QCOMPARE(pane()->toPlainText(), text);
        return;
    }
    if (moveFirst) {
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QVERIFY(move.isAccepted());
        // The drag move shows the drop point as a bare caret at 0, which the drop then uses.
        QCOMPARE(pane()->selectionStart(), 0);
        QCOMPARE(pane()->selectionLength(), 0);
        text.prepend(u"ZZ"_s);
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(pane()->toPlainText(), text);
    // Text dropped from elsewhere counts as typing, so the state is EtatSaisie.
    QCOMPARE(m_form->meEtat(), EtatSaisie);
}

// Where two neighbouring pixels give two different character positions, the caret takes the one
// under the mouse.
void TestFrmIif::caretFollowsTheMouseExactly()
{
    open();
    // The line is long enough to have a pixel where the character position changes within the
    // first 200 pixels.
    run(u"type:Iif(aaaaaaaaaaaa, bbbbbbbbbbbbbb, c)"_s);
    QMimeData data;
    data.setText(u"ZZ"_s);
    QWidget* viewport = pane()->viewport();
    const int y = pane()->cursorRect(QTextCursor(pane()->document())).center().y();
    const auto positionAt = [this, y](int x) {
        return pane()->cursorForPosition({x, y}).position();
    };
    // Finds the first x whose character position differs from that of x − 1.
    int x = 2;
    while (x < 200 && positionAt(x) == positionAt(x - 1))
        ++x;
    QVERIFY(x < 200);

    QDragEnterEvent enter(QPoint(x, y), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(QPoint(x, y), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    // The caret takes the position under x itself, not that of its neighbour.
    QCOMPARE(pane()->selectionStart(), positionAt(x));
    QDragLeaveEvent leave;
    // Leaving ends the drag without a drop.
    QApplication::sendEvent(viewport, &leave);
}

// A settings file as the program has always written it, through the desktop's own settings:
// the window reads every part of it, and writing on closing keeps what it does not change.
void TestFrmIif::readsASettingsFileWrittenBefore()
{
    QTemporaryDir home;
    // The settings file lives under a "Brelok" folder in the temporary home, where the platform
    // services look for it.
    QVERIFY(QDir(home.path()).mkpath(u"Brelok"_s));
    const QString file = home.filePath(u"Brelok/Brelok.ini"_s);
    // BRELOK_SETTINGS_FILE is a path given when the tests are built.
    QVERIFY(QFile::copy(QStringLiteral(BRELOK_SETTINGS_FILE), file));
    // Owner read and write, so the close can write into the copy even when the source file was
    // read-only.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    {
        // The platform services rooted at the temporary home. The scope ends before the file is
        // read back, so the window and services are gone by then.
        platform::QtServices services(home.path());
        frmIif window(services);
        const formula::TextParams& params = window.settings().params;
        QCOMPARE(
            QStringList({params.function, params.separator, params.continuation, params.quote}),
            QStringList({u"Si"_s, u" ; "_s, QString(), u"'"_s}));
        QCOMPARE(window.settings().niveauxMax, 12);
        QCOMPARE(window.panelText(1), u"Fonction = Si"_s);
        // The panel shows "= " and then " ; " whole, hence the two spaces.
        QCOMPARE(window.panelText(2), u"Séparateur =  ; "_s);
        const QFont font = window.rtfMain()->font();
        QCOMPARE(font.families().value(0), u"DejaVu Sans Mono"_s);
        QVERIFY(font.bold());
        QCOMPARE(font.pointSizeF(), 10.0);
        // The pane's height comes from the file: 1500 twips.
        QCOMPARE(frmIif::twipsGeometry(window.rtfMain()).height(), 1500);
        QVERIFY(window.close());
    }
    // Keys the window does not change stay in the file, NiveauxMax among them.
    QSettings written(file, QSettings::IniFormat);
    QCOMPARE(written.value(u"Paramètres/SepArg"_s).toString(), u" ; "_s);
    QCOMPARE(written.value(u"Paramètres/NiveauxMax"_s).toString(), u"12"_s);
    QCOMPARE(written.value(u"Font/Name"_s).toString(), u"DejaVu Sans Mono"_s);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
BRELOK_TEST_MAIN(TestFrmIif)
#include "tst_frmiif.moc"
