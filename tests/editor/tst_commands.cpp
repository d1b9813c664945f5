// The main window's commands driven on the real window: the toolbar buttons, the pane's popup
// menu, the font and configuration dialogs, help, the failure handler and the click on the empty
// tree area.
#include "window_fixture.h"

#include <frmiif.h>
#include <textpane.h>

#include <ctliif/ctliif.h>
#include <ctliif/edit_message.h>
#include <ctliif/partlabel.h>
#include <help/helpfile.h>
#include <platform/control_collection.h>
#include <platform/picture_box.h>
#include <platform/testing/scripted_services.h>
#include <platform/testing/test_main.h>
#include <platform/twips.h>
#include <settings/baspublics.h>
#include <ui/frmconfig.h>
#include <ui/toolbaricons.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>
#include <memory>

using namespace Qt::StringLiterals;
using brelok::frmIif;
using morvane::CtlIif;
using platform::FontSpec;
using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

namespace {

// The formula most situations start from, twelve characters long: position 4 holds "a", 7 holds
// "b" and 10 holds "c", so setSelection(0, 12) takes it whole and the selections in the data rows
// below count from these positions.
const QString kFormula = u"Iif(a, b, c)"_s;
// The nested formula in the form the tree writes it back, with ", " between arguments; the pane
// holds exactly this after the tree is built from kNestedTyped.
const QString kNested = u"Iif(a, Iif(b, c, d), Iif(e, f, g))"_s;
// The same nested formula typed with irregular spacing; arrange(NestedTree) pastes this and then
// expects kNested in the pane, so the build rewrites the separators rather than keeping the typed
// text.
const QString kNestedTyped = u"Iif(a,Iif(b,c,d),  Iif(e,f,g))"_s;
// Text that "Nouveau" puts in the pane under the default parameters: function "Iif", separator ",
// " and the three part captions that become the new master's Caption(1) to Caption(3).
const QString kTemplate = u"Iif(Condition, Valeur si vrai, Valeur si faux)"_s;
// Question "Nouveau" asks when the pane holds text but no tree exists; the box text carries a
// "\r\n" line break, compared as is.
const QString kFirstQuestion =
    u"Le texte existant sera remplacé par celui du nouveau contrôle.\r\nContinuer ?"_s;
// Question "Nouveau" asks whenever a tree exists, also during an edit and when the pane was
// emptied during an edit while the tree stayed.
const QString kSecondQuestion = u"L'arborescence et le texte existants seront remplacés par ceux "
                                u"du nouveau contrôle.\r\nContinuer ?"_s;
// Notice shown after the configuration stores new parameters while a tree exists; configuration()
// checks it is absent without a tree or when nothing was stored.
const QString kNotice = u"Les changements de paramètres ne prendront effet qu'à la création de la "
                        u"prochaine arborescence."_s;
// Box text for an edited part whose parentheses don't pair; after it the edit stays open in state
// 3 with the typed text kept.
const QString kParenthesisError = u"Le nouveau texte comporte une erreur de parenthèse."_s;
// Box text the failure handler shows when the master node can't be created because a control named
// "iifMaster" is already in the window's collection.
const QString kNameTaken = u"Impossible de créer le contrôle « iifMaster »."_s;
// Used both as the toolbar action's object name and as its tooltip, so one constant serves
// button(), clickButton() and the tooltip row.
const QString kWhatsThisKey = u"Aide Qu'est ce que c'est"_s;

// The starting situations of the pane: its four states, reached as the user would.
enum Situation {
    Empty,        // state 0, nothing typed
    Typed,        // state 1: a formula typed, no tree
    Tree,         // state 2: the tree of the formula, its text greyed in the pane
    TreeEmptied,  // state 0 with the tree kept: the pane emptied during an edit
    NestedTree,   // state 2: a tree of three nodes, typed without spaces
    // Reached by a left click on part 1 of the master; the pane then shows only that part's text,
    // "a", selected whole, so the keys typed next replace it.
    Editing,      // state 3: the condition of the master in edit, unchanged
    EditChanged,  // state 3: the condition changed to "a2"
    EditUnpaired, // state 3: the condition changed to "(a"
};

} // namespace

// Lets Situation serve as a QTest data column and be read back with QFETCH; without it the *_data
// functions using it would not compile.
Q_DECLARE_METATYPE(Situation)

// Brings the window into a situation and stops the test when that fails.
#define ARRANGE(situation)                                                                         \
    do {                                                                                           \
        arrange(situation);                                                                        \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class TestCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls init before each test function, and before each row of a data-driven one, so
    // every row gets new services and a new window.
    void init();
    // Closes any open menu and leaves What's This mode before checking, then fails the row if a
    // box or font dialog was shown without a scripted answer or if a scripted answer was never
    // used.
    void cleanup();

    // Toolbar checks: the order, tooltip and icon of each of the twenty buttons, how separators
    // group them, and what a real click on each runs.
    void toolbarButtons_data();
    void toolbarButtons();
    void toolbarGroups();
    void eachButtonRunsItsCommand_data();
    void eachButtonRunsItsCommand();

    // Validation, new tree, cancel and layout, each started from the situations that arrange()
    // builds.
    void enregistrer_data();
    void enregistrer();
    void enregistrerAfterRefusedText();
    void nouveau_data();
    void nouveau();
    void nouveauAfterPaneEmptiedDuringEdit();
    void nouveauTemplateFollowsParameters_data();
    void nouveauTemplateFollowsParameters();
    void withoutTreeOnlyBeeps_data();
    void withoutTreeOnlyBeeps();
    void annulerDropsChangedEditWithoutAsking_data();
    void annulerDropsChangedEditWithoutAsking();
    void arrangePlacesNodesAgain();
    void newTreeIsLaidOutAsArranged_data();
    void newTreeIsLaidOutAsArranged();

    // Cut, copy, paste and delete on the pane, and when the "Coller" button follows the clipboard.
    void clipboardCommands_data();
    void clipboardCommands();
    void copyAndCutFollowSelection();
    void pasteButtonFollowsClipboard_data();
    void pasteButtonFollowsClipboard();
    void pasteButtonOffWhilePaneShowsTree_data();
    void pasteButtonOffWhilePaneShowsTree();

    // The pane's popup menu: its items, when each is enabled, which mouse action opens it, and the
    // commands it runs.
    void paneMenuItems();
    void paneMenuEnabling_data();
    void paneMenuEnabling();
    void paneMenuOnlyOnRightRelease_data();
    void paneMenuOnlyOnRightRelease();
    void paneMenuItemsRunCommands_data();
    void paneMenuItemsRunCommands();

    void policeCancelled();
    void policeAppliesChosenFont();

    void configuration_data();
    void configuration();
    void configurationThroughTheDialog_data();
    void configurationThroughTheDialog();

    // Help and What's This: the default topic, the topic of the clicked place, and clicks on
    // places without a topic.
    void aideOpensDefaultTopic();
    void f1OpensDefaultTopic();
    void whatsThisShowsClickedTopic_data();
    void whatsThisShowsClickedTopic();
    void whatsThisWithoutTopicShowsNothing();

    void failureIsReported_data();
    void failureIsReported();

    void surfaceClick_data();
    void surfaceClick();
    void surfaceClickWithoutTree();
    void surfaceRightClickDoesNothing();

    // The formula taken out of the window: copying the locked tree text, "Copier la formule" in
    // each state, the status after an edit, text after a call and the line continuation marker.
    void treeTextCanBeCopied();
    void copierFormuleInEveryState_data();
    void copierFormuleInEveryState();
    void statusAfterLeavingAnEdit_data();
    void statusAfterLeavingAnEdit();
    void textAfterTheCallStaysInThePane();
    void continuationMarkerGoesOnlyAtLineEnds();

private:
    // The window's text pane, where formulas are typed and where the tree's text is shown locked
    // while a tree exists.
    brelok::TextPane* pane() const { return m_window->rtfMain(); }
    // Looks up a toolbar action by its object name; the match is case-sensitive, as toolbarButtons
    // checks with the lowercase key.
    QAction* button(const QString& key) const { return m_window->button(key); }
    // Finds a popup menu item among the menu's children by object name, such as
    // "mnuContextuelCopier"; null when no child has that name.
    QAction* item(const QString& name) const
    {
        return m_window->mnuContextuel()->findChild<QAction*>(name);
    }
    CtlIif* node(const QString& name) const
    {
        // Null both when the name is absent and when the control under it is no CtlIif, so a plain
        // widget adopted under a node's name is not counted as a node.
        return qobject_cast<CtlIif*>(m_window->controls().find(name));
    }
    // Names of the CtlIif nodes only, in the order the control collection lists them; tests
    // compare these lists, e.g. iifMaster, iifMasterV, iifMasterF after a nested build.
    QStringList nodeNames() const
    {
        QStringList names;
        for (const QString& name : m_window->controls().names())
            if (node(name))
                names << name;
        return names;
    }

    void startWindow();
    // Replaces the pane's text as a paste from another application would.
    void paste(const QString& text)
    {
        // Selecting everything first makes the insert replace the whole text, also in an empty
        // pane; the window sees the change as typed text, so arrange() then finds state 1.
        pane()->selectAll();
        pane()->insertPlainText(text);
    }
    void click(QWidget* widget, QPoint at, Qt::MouseButton which = Qt::LeftButton)
    {
        // Press and release at one point with no modifiers, for widgets that are addressed by a
        // point inside them, such as the pane's viewport or the tree surface.
        QTest::mousePress(widget, which, {}, at);
        QTest::mouseRelease(widget, which, {}, at);
    }
    // A real click on the toolbar button of that key.
    void clickButton(const QString& key)
    {
        // The tool button that shows the action, so the click goes through the real widget as the
        // user's would.
        QWidget* tool = m_window->toolbar()->widgetForAction(button(key));
        // On failure QVERIFY returns only from this helper; the calling test goes on and fails at
        // its own later checks.
        QVERIFY(tool);
        QTest::mouseClick(tool, Qt::LeftButton);
    }
    // The right button released over the pane, where the popup menu opens.
    void rightRelease(QPoint at = QPoint(5, 5))
    {
        // Only a release is sent: the window opens the menu on the right button's release, as
        // paneMenuOnlyOnRightRelease checks with a press alone.
        QTest::mouseRelease(pane()->viewport(), Qt::RightButton, {}, at);
    }
    void chooseMenuItem(const QString& name)
    {
        QMenu* menu = m_window->mnuContextuel();
        // Fails when the menu was not opened or the item is disabled, so a test can't trigger an
        // item the user could not choose.
        QVERIFY(menu->isVisible());
        QAction* action = item(name);
        QVERIFY(action && action->isEnabled());
        // The menu is closed before the item runs, as choosing an item closes it, so a command
        // that opens a box does not find the popup still up.
        menu->close();
        action->trigger();
    }
    void arrange(Situation situation);
    // The pane gets the focus (sent directly: an offscreen window need not be active).
    void focusPane()
    {
        // clipboardCommands and pasteButtonFollowsClipboard use this to make the window look at
        // the clipboard again as the pane takes the focus.
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(pane(), &focus);
    }

    // Scripted services the window is built on: they record message boxes, beeps, font and help
    // requests, the clipboard and stored settings, and answer boxes and dialogs from queued
    // answers. Made in init before the window and reset after it in cleanup.
    std::unique_ptr<platform::testing::ScriptedServices> m_services;
    void readAsTheControlDoes();
    std::unique_ptr<frmIif> m_window;
    // Kept so that configurationThroughTheDialog can put the real dialog back; every other test
    // runs with the replacement installed in startWindow.
    std::function<bool()> m_ownShowConfig; // the window's own, showing the real dialog
    // Times the replaced configuration command was shown; configuration() expects exactly one per
    // click.
    int m_configCalls = 0;
    // What the replaced configuration returns: true stands for new parameters stored, which with a
    // tree leads to kNotice.
    bool m_configResult = false;
};

// The window started again, reading formulas as the node control does: one call at the
// start of the text, the text after it told about and kept with it.
void TestCommands::readAsTheControlDoes()
{
    // The reading mode is set on the services first; startWindow then builds a new window from
    // them, so the old window never reads in that mode.
    testing::readStrictly(*m_services);
    startWindow();
}

void TestCommands::startWindow()
{
    // The old window is destroyed before the new one is made, so only one frmIif is built on the
    // services at any time.
    m_window.reset();
    m_window = std::make_unique<frmIif>(*m_services);
    // Saved before replacing, so a test can restore the window's own command and play the real
    // modal dialog.
    m_ownShowConfig = m_window->showConfig;
    // The replacement counts the call and returns the scripted result without opening a modal
    // dialog, which would stop the test until closed.
    m_window->showConfig = [this] {
        ++m_configCalls;
        return m_configResult;
    };
    // A fixed size leaves room for the toolbar, the pane and the tree area, where the tests click
    // at small fixed points such as (3, 3) and (5, 5).
    m_window->resize(1000, 700);
    m_window->show();
    // Mouse events reach the widgets only once the window is exposed; on failure init stops and
    // QTest skips the test function.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestCommands::init()
{
    // New services for every row, so recorded boxes, beeps, help requests and queued answers never
    // carry over from the row before.
    m_services = std::make_unique<platform::testing::ScriptedServices>();
    m_configCalls = 0;
    // By default the replaced configuration reports nothing stored; only configuration() rows set
    // it to true.
    m_configResult = false;
    startWindow();
}

void TestCommands::cleanup()
{
    // What's This mode is application-wide, so a row that left it on would hand its next click to
    // the help instead of the window.
    if (QWhatsThis::inWhatsThisMode())
        QWhatsThis::leaveWhatsThisMode();
    // Menus still open at the end are closed before the checks and before the window is destroyed.
    for (QMenu* menu : m_window->findChildren<QMenu*>())
        menu->close();
    // Every box, answer and font dialog must be scripted exactly: an unexpected box, an answer
    // left queued or an unscripted font dialog fails the row.
    QVERIFY(m_services->unscripted().isEmpty());
    QCOMPARE(m_services->pendingAnswers(), 0);
    QVERIFY(m_services->unscriptedFonts().isEmpty());
    // The window goes before the services it was built from.
    m_window.reset();
    m_services.reset();
}

// Brings the window into one of the pane's situations.
void TestCommands::arrange(Situation situation)
{
    // A fresh window already has an empty pane in state 0, so nothing is done.
    if (situation == Empty)
        return;
    // The nested tree is built by running "Enregistrer" directly on kNestedTyped, then checked:
    // three nodes, the rewritten text, and lines drawn between the nodes.
    if (situation == NestedTree) {
        paste(kNestedTyped);
        m_window->runCommand(u"Enregistrer"_s);
        QCOMPARE(nodeNames().size(), 3);
        QCOMPARE(pane()->toPlainText(), kNested);
        QVERIFY(!m_window->picIntern()->strokes().isEmpty());
        return;
    }
    // Every other situation starts from kFormula typed into the pane.
    paste(kFormula);
    QCOMPARE(m_window->meEtat(), brelok::EtatSaisie);
    if (situation == Typed)
        return;
    // runCommand runs the command by its key without going through the toolbar button.
    m_window->runCommand(u"Enregistrer"_s);
    QVERIFY(m_window->miifMaster());
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
    if (situation == Tree)
        return;
    // A left click on area 1, the master's condition, starts the edit; the pane then holds only
    // "a", and the checks below stop the test if it did not.
    CtlIif* master = m_window->miifMaster();
    testing::click(testing::areaOf(master, 1));
    QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
    QCOMPARE(pane()->toPlainText(), u"a"_s);
    // Delete on the whole selection empties the pane: the state falls back to 0 and the pane is
    // unlocked while the master stays in place.
    if (situation == TreeEmptied) {
        QTest::keyClick(pane(), Qt::Key_Delete); // the part's text is selected whole
        QCOMPARE(m_window->meEtat(), brelok::EtatVide);
        QVERIFY(!pane()->isLocked());
        return;
    }
    // The typed keys replace the selected "a", leaving "a2" or "(a" in the pane.
    if (situation == EditChanged)
        QTest::keyClicks(pane(), u"a2"_s); // replaces the selected text
    else if (situation == EditUnpaired)
        QTest::keyClicks(pane(), u"(a"_s);
    // The dirty flag proves the situation was reached: only Editing leaves the master unchanged,
    // both typed variants mark it changed.
    QCOMPARE(master->CtlIsDirty(), situation != Editing);
}

// --- Toolbar
// --------------------------------------------------------------------------------------

void TestCommands::toolbarButtons_data()
{
    // order is the 1-based place among the buttons, separators not counted; image names the icon
    // that toolbarIcon returns for comparison.
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("image");

    QTest::newRow("Nouveau") << 1 << u"Nouveau"_s << u"Nouveau"_s << u"New"_s;
    QTest::newRow("Ouvrir") << 2 << u"Ouvrir"_s << u"Ouvrir… (Ctrl+O)"_s << u"Open"_s;
    QTest::newRow("EnregistrerSous")
        << 3 << u"EnregistrerSous"_s << u"Enregistrer sous… (Ctrl+Maj+S)"_s << u"Save"_s;
    QTest::newRow("Enregistrer") << 4 << u"Enregistrer"_s << u"Valider"_s << u"Coche2"_s;
    QTest::newRow("Annuler") << 5 << u"Annuler"_s << u"Annuler"_s << u"Delete"_s;
    QTest::newRow("Defaire") << 6 << u"Defaire"_s << u"Défaire (Ctrl+Z)"_s << u"Undo"_s;
    QTest::newRow("Refaire") << 7 << u"Refaire"_s << u"Refaire (Ctrl+Y)"_s << u"Redo"_s;
    QTest::newRow("Couper") << 8 << u"Couper"_s << u"Couper"_s << u"Cut"_s;
    QTest::newRow("Copier") << 9 << u"Copier"_s << u"Copier"_s << u"Copy"_s;
    QTest::newRow("Coller") << 10 << u"Coller"_s << u"Coller"_s << u"Paste"_s;
    QTest::newRow("CopierFormule")
        << 11 << u"CopierFormule"_s << u"Copier la formule"_s << u"Copy Formula"_s;
    QTest::newRow("Exporter") << 12 << u"Exporter"_s << u"Exporter"_s << u"Export"_s;
    QTest::newRow("Arrange") << 13 << u"Arrange"_s << u"Réorganiser"_s << u"Reorg"_s;
    QTest::newRow("Ajuster") << 14 << u"Ajuster"_s << u"Ajuster l'arbre à la fenêtre (Ctrl+*)"_s
                             << u"Fit"_s;
    QTest::newRow("Simulation") << 15 << u"Simulation"_s << u"Simulation (F5)"_s << u"Simulation"_s;
    QTest::newRow("Verifications")
        << 16 << u"Verifications"_s << u"Vérifications (F7)"_s << u"Checks"_s;
    QTest::newRow("Police") << 17 << u"Police"_s << u"Police"_s << u"SMALLCAP"_s;
    QTest::newRow("Configuration")
        << 18 << u"Configuration"_s << u"Configuration"_s << u"Properties"_s;
    QTest::newRow("Aide Qu'est ce que c'est")
        << 19 << kWhatsThisKey << kWhatsThisKey << u"Help What's This"_s;
    QTest::newRow("Aide") << 20 << u"Aide"_s << u"Aide"_s << u"HLP"_s;
}

void TestCommands::toolbarButtons()
{
    QFETCH(int, order);
    QFETCH(QString, key);
    QFETCH(QString, tooltip);
    QFETCH(QString, image);

    QList<QAction*> buttons;
    for (QAction* action : m_window->toolbar()->actions())
        if (!action->isSeparator())
            buttons << action;
    // Separators are skipped, so index order - 1 counts buttons only; a button added or removed
    // anywhere fails every row here.
    QCOMPARE(buttons.size(), 20);
    QAction* action = buttons.at(order - 1);
    QCOMPARE(action, button(key));
    QCOMPARE(action->objectName(), key);
    QCOMPARE(action->toolTip(), tooltip);
    QVERIFY(!action->icon().isNull());
    // QIcon has no equality, so both icons are rendered at 16x16 and the images compared pixel by
    // pixel.
    QCOMPARE(action->icon().pixmap(16, 16).toImage(),
             brelok::toolbarIcon(image).pixmap(16, 16).toImage());
    // Keys are compared exactly.
    QCOMPARE(button(key.toLower()) == nullptr, key.toLower() != key);
}

void TestCommands::toolbarGroups()
{
    QToolBar* toolbar = m_window->toolbar();
    QCOMPARE(toolbar->objectName(), u"Toolbar1"_s);
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(toolbar->iconSize(), QSize(16, 16));
    // The list starts with one empty group and each separator opens a new one, so a separator at
    // either end or two in a row would show up as an empty group and fail the comparison.
    QList<QStringList> groups{{}};
    for (QAction* action : toolbar->actions()) {
        if (action->isSeparator())
            groups.append(QStringList());
        else
            groups.last().append(action->objectName());
    }
    const QList<QStringList> expected{
        {u"Nouveau"_s, u"Ouvrir"_s, u"EnregistrerSous"_s},
        {u"Enregistrer"_s, u"Annuler"_s, u"Defaire"_s, u"Refaire"_s},
        {u"Couper"_s, u"Copier"_s, u"Coller"_s, u"CopierFormule"_s, u"Exporter"_s},
        {u"Arrange"_s, u"Ajuster"_s},
        {u"Simulation"_s, u"Verifications"_s},
        {u"Police"_s, u"Configuration"_s},
        {kWhatsThisKey, u"Aide"_s}};
    QCOMPARE(groups, expected);
    // Above the pane, across the window.
    QVERIFY(toolbar->geometry().bottom() < pane()->geometry().top());
    QCOMPARE(toolbar->width(), m_window->width());
}

// A click on each button, from a pane holding a typed formula whose first three characters are
// selected, with "x" on the clipboard; each row lists what changed.
void TestCommands::eachButtonRunsItsCommand_data()
{
    // Each row lists, in the fixed order of the checks in eachButtonRunsItsCommand, what differs
    // from the start; e.g. "Couper" on the selected "Iif" leaves "(a, b, c)" in the pane and "Iif"
    // on the clipboard.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("answers"); // "Yes", "No" or "Ok", in order
    QTest::addColumn<QStringList>("changes");

    // The pane holds text and no tree, so "Nouveau" asks the first question; "No" leaves the rest
    // as it was.
    QTest::newRow("Nouveau") << u"Nouveau"_s << QStringList{u"No"_s}
                             << QStringList{u"box " + kFirstQuestion};
    // The pane is not reported here: its text is checked only while the state is still 1.
    QTest::newRow("Enregistrer") << u"Enregistrer"_s << QStringList()
                                 << QStringList{u"state 2"_s, u"tree"_s};
    // Without a tree "Annuler" only beeps, and "Arrange" below does the same.
    QTest::newRow("Annuler") << u"Annuler"_s << QStringList() << QStringList{u"beep"_s};
    QTest::newRow("Couper") << u"Couper"_s << QStringList()
                            << QStringList{u"pane (a, b, c)"_s, u"clipboard Iif"_s};
    QTest::newRow("Copier") << u"Copier"_s << QStringList() << QStringList{u"clipboard Iif"_s};
    QTest::newRow("CopierFormule")
        << u"CopierFormule"_s << QStringList() << QStringList{u"clipboard Iif(a, b, c)"_s};
    QTest::newRow("Coller") << u"Coller"_s << QStringList() << QStringList{u"pane x(a, b, c)"_s};
    QTest::newRow("Arrange") << u"Arrange"_s << QStringList() << QStringList{u"beep"_s};
    QTest::newRow("Police") << u"Police"_s << QStringList() << QStringList{u"font dialog"_s};
    QTest::newRow("Configuration")
        << u"Configuration"_s << QStringList() << QStringList{u"configuration"_s};
    QTest::newRow("Aide Qu'est ce que c'est")
        << kWhatsThisKey << QStringList() << QStringList{u"what's this"_s};
    // Records one help request whose topic number is 0.
    QTest::newRow("Aide") << u"Aide"_s << QStringList() << QStringList{u"help 0"_s};
}

void TestCommands::eachButtonRunsItsCommand()
{
    QFETCH(QString, key);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, changes);

    paste(kFormula);
    m_services->setClipboardText(u"x"_s);
    // The tree-free buttons not listed (Ouvrir, Defaire, Exporter and others) are not clicked in
    // this test.
    click(pane()->viewport(), QPoint(5, 5)); // "Coller" looks at the clipboard
    // The first three characters, "Iif", are selected, which Couper, Copier and Coller act on.
    pane()->setSelection(0, 3);
    QVERIFY(button(key)->isEnabled());
    // Answers are queued in the order the boxes will come; cleanup fails the row if one is left
    // unused.
    for (const QString& answer : answers)
        m_services->answer(answer == u"Yes"  ? MsgAnswer::Yes
                           : answer == u"No" ? MsgAnswer::No
                                             : MsgAnswer::Ok);
    // The font dialog is answered as cancelled, so the pane's font stays as it was.
    if (key == u"Police")
        m_services->answerFont(std::nullopt);

    clickButton(key);

    // Observations are collected in a fixed order: boxes, state, tree, beep, pane, clipboard, font
    // dialog, configuration, what's this, help; each row's list must follow it.
    QStringList seen;
    for (const MessageRequest& box : m_services->shown())
        seen << u"box " + box.text;
    // The state is listed only when it is no longer 1, and the pane's text only while it still is.
    if (m_window->meEtat() != brelok::EtatSaisie)
        seen << u"state %1"_s.arg(int(m_window->meEtat()));
    if (m_window->miifMaster())
        seen << u"tree"_s;
    if (m_services->beeps() > 0)
        seen << u"beep"_s;
    if (m_window->meEtat() == brelok::EtatSaisie && pane()->toPlainText() != kFormula)
        seen << u"pane " + pane()->toPlainText();
    if (m_services->clipboardText() != u"x")
        seen << u"clipboard " + m_services->clipboardText();
    if (!m_services->fontRequests().isEmpty())
        seen << u"font dialog"_s;
    if (m_configCalls > 0)
        seen << u"configuration"_s;
    if (QWhatsThis::inWhatsThisMode())
        seen << u"what's this"_s;
    for (const auto& request : m_services->helpRequests())
        seen << u"help %1"_s.arg(request.topic);
    QCOMPARE(seen, changes);
}

// --- Enregistrer, Nouveau, Annuler, Arrange
// --------------------------------------------------------

void TestCommands::enregistrer_data()
{
    // Rows are named by the state before the click; text, paneEditable, nodes and box give what
    // must hold after it.
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paneEditable");
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QString>("box");

    const QStringList master{u"iifMaster"_s};
    // An empty pane gives nothing to validate: state 0, no node, no box.
    QTest::newRow("0: empty pane") << Empty << 0 << QString() << true << QStringList() << QString();
    QTest::newRow("0: pane emptied during an edit")
        << TreeEmptied << 0 << QString() << true << master << QString();
    QTest::newRow("1: typed text builds the tree")
        << Typed << 2 << kFormula << false << master << QString();
    // In state 2 "Enregistrer" drops the tree and gives its text back, editable, in state 1.
    QTest::newRow("2: tree dropped, its text kept")
        << Tree << 1 << kFormula << true << QStringList() << QString();
    QTest::newRow("2: every node dropped, the rebuilt text kept")
        << NestedTree << 1 << kNested << true << QStringList() << QString();
    QTest::newRow("3: unchanged edit applied")
        << Editing << 2 << kFormula << false << master << QString();
    // The changed condition "a2" takes the place of "a" in the rewritten formula, and the tree
    // stays in state 2.
    QTest::newRow("3: changed edit applied")
        << EditChanged << 2 << u"Iif(a2, b, c)"_s << false << master << QString();
    // The unpaired parenthesis keeps state 3 with "(a" in the pane and shows kParenthesisError.
    QTest::newRow("3: unpaired parenthesis keeps the edit")
        << EditUnpaired << 3 << u"(a"_s << true << master << kParenthesisError;
}

void TestCommands::enregistrer()
{
    QFETCH(Situation, situation);
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(bool, paneEditable);
    QFETCH(QStringList, nodes);
    QFETCH(QString, box);

    ARRANGE(situation);
    // "Coller" follows the clipboard where the command tests it: made wrong beforehand.
    m_services->setClipboardText(u"presse-papiers"_s);
    button(u"Coller"_s)->setEnabled(false);
    // The only box is the parenthesis error, answered Ok.
    if (!box.isEmpty())
        m_services->answer(MsgAnswer::Ok);

    clickButton(u"Enregistrer"_s);

    QCOMPARE(int(m_window->meEtat()), state);
    QCOMPARE(pane()->toPlainText(), text);
    // isLocked is the opposite of an editable pane, hence the negation.
    QCOMPARE(!pane()->isLocked(), paneEditable);
    QCOMPARE(nodeNames(), nodes);
    QCOMPARE(m_window->miifMaster() != nullptr, !nodes.isEmpty());
    // Without a tree the status no longer counts one.
    if (nodes.isEmpty())
        QCOMPARE(m_window->panelText(5), brelok::kStartupHint);
    if (box.isEmpty()) {
        QCOMPARE(m_services->shown().size(), 0);
    } else {
        QCOMPARE(m_services->shown().size(), 1);
        const MessageRequest shown = m_services->shown().first();
        QCOMPARE(shown.text, box);
        QCOMPARE(shown.buttons, MsgButtons::Ok);
        QCOMPARE(shown.title, u"Brelok"_s);
        // After the error the master is still in edit, so the user can correct the part.
        QVERIFY(m_window->miifMaster()->Edition());
    }
    // Only states 0 and 2 look at the clipboard; the pane showing the tree's text takes no paste.
    QCOMPARE(button(u"Coller"_s)->isEnabled(),
             state == 0 || situation == Tree || situation == NestedTree);
    if (situation == Tree || situation == NestedTree) {
        // The rebuilt text is handed back whole and selected, the lines are gone.
        QCOMPARE(pane()->selectionStart(), 0);
        QCOMPARE(pane()->selectionLength(), text.size());
        QVERIFY(pane()->hasFocus());
        QVERIFY(m_window->picIntern()->strokes().isEmpty());
    }
    // An applied edit leaves the master no longer marked changed.
    if (situation == Editing || situation == EditChanged)
        QVERIFY(!m_window->miifMaster()->CtlIsDirty());
}

void TestCommands::enregistrerAfterRefusedText()
{
    // The parenthesis at index 3 is never closed, so no tree can be built from this text.
    paste(u"Iif(a, b"_s);
    // Text on the clipboard and "Coller" forced off, so "Coller" enabled at the end shows that the
    // command looked at the clipboard again.
    m_services->setClipboardText(u"x"_s);
    button(u"Coller"_s)->setEnabled(false);
    m_services->answer(MsgAnswer::Ok); // the node's own report of the refusal

    clickButton(u"Enregistrer"_s);

    QCOMPARE(m_services->shown().size(), 1);
    QCOMPARE(m_window->miifMaster(), nullptr);
    QVERIFY(nodeNames().isEmpty());
    QCOMPARE(m_window->meEtat(), brelok::EtatSaisie);
    QCOMPARE(pane()->toPlainText(), u"Iif(a, b"_s);
    // What the message is about is selected: the parenthesis left open.
    QCOMPARE(pane()->selectionStart(), 3);
    QCOMPARE(pane()->selectionLength(), 1);
    QVERIFY(!pane()->isLocked());
    QVERIFY(button(u"Coller"_s)->isEnabled());
}

void TestCommands::nouveau_data()
{
    QTest::addColumn<Situation>("situation");
    // MsgAnswer::Ok here means no question is expected, so no answer is queued.
    QTest::addColumn<MsgAnswer>("answer"); // Ok: no question expected
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("text");

    // The question depends on whether a tree exists: text alone asks the first, a tree or an edit
    // the second; "No" keeps everything, "Yes" puts the template in and builds its one-node tree.
    QTest::newRow("empty pane: at once") << Empty << MsgAnswer::Ok << QString() << kTemplate;
    QTest::newRow("text, yes") << Typed << MsgAnswer::Yes << kFirstQuestion << kTemplate;
    QTest::newRow("text, no") << Typed << MsgAnswer::No << kFirstQuestion << kFormula;
    QTest::newRow("tree, yes") << Tree << MsgAnswer::Yes << kSecondQuestion << kTemplate;
    QTest::newRow("tree, no") << Tree << MsgAnswer::No << kSecondQuestion << kFormula;
    QTest::newRow("nested tree, yes")
        << NestedTree << MsgAnswer::Yes << kSecondQuestion << kTemplate;
    QTest::newRow("nested tree, no") << NestedTree << MsgAnswer::No << kSecondQuestion << kNested;
    QTest::newRow("edit, yes") << EditChanged << MsgAnswer::Yes << kSecondQuestion << kTemplate;
    // Answered "No" during an edit, the pane keeps the changed part's text, "a2".
    QTest::newRow("edit, no") << EditChanged << MsgAnswer::No << kSecondQuestion << u"a2"_s;
}

void TestCommands::nouveau()
{
    QFETCH(Situation, situation);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, question);
    QFETCH(QString, text);

    ARRANGE(situation);
    // Taken before the click, to prove that "No" leaves master, state and nodes untouched.
    const CtlIif* before = m_window->miifMaster();
    const brelok::EEtat stateBefore = m_window->meEtat();
    const QStringList nodesBefore = nodeNames();
    if (answer != MsgAnswer::Ok)
        m_services->answer(answer);

    clickButton(u"Nouveau"_s);

    if (question.isEmpty()) {
        QCOMPARE(m_services->shown().size(), 0);
    } else {
        QCOMPARE(m_services->shown().size(), 1);
        const MessageRequest box = m_services->shown().first();
        QCOMPARE(box.text, question);
        QCOMPARE(box.buttons, MsgButtons::YesNo);
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.title, u"Brelok"_s);
    }
    QCOMPARE(pane()->toPlainText(), text);
    // After "No" the same master object, state and nodes remain.
    if (answer == MsgAnswer::No) {
        QCOMPARE(m_window->miifMaster(), before);
        QCOMPARE(m_window->meEtat(), stateBefore);
        QCOMPARE(nodeNames(), nodesBefore);
        return;
    }
    CtlIif* master = m_window->miifMaster();
    QVERIFY(master);
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
    QVERIFY(pane()->isLocked());
    QCOMPARE(nodeNames(), QStringList{u"iifMaster"_s});
    QVERIFY(m_window->picIntern()->strokes().isEmpty()); // the old tree's lines are gone
    // The template's three names become the master's captions, one per part.
    QCOMPARE(master->Caption(1), u"Condition"_s);
    QCOMPARE(master->Caption(2), u"Valeur si vrai"_s);
    QCOMPARE(master->Caption(3), u"Valeur si faux"_s);
    // The new tree is not opened in edit.
    QVERIFY(!master->Edition());
}

// The pane emptied during an edit is back to state 0 while the tree is still there:
// the tree is replaced after the question, not built over.
void TestCommands::nouveauAfterPaneEmptiedDuringEdit()
{
    ARRANGE(Editing);
    // Clearing the pane returns the state to 0 while miifMaster stays set.
    pane()->clear();
    QCOMPARE(m_window->meEtat(), brelok::EtatVide);
    QVERIFY(m_window->miifMaster());
    m_services->answer(MsgAnswer::Yes);

    clickButton(u"Nouveau"_s);

    QCOMPARE(m_services->shown().size(), 1);
    QCOMPARE(m_services->shown().first().text, kSecondQuestion);
    QCOMPARE(pane()->toPlainText(), kTemplate);
    // Only one node afterwards: the old tree was replaced, not built over.
    QCOMPARE(nodeNames(), QStringList{u"iifMaster"_s});
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
}

void TestCommands::nouveauTemplateFollowsParameters_data()
{
    QTest::addColumn<QString>("fonction");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");

    // No stored parameters, so the window uses its defaults and kTemplate.
    QTest::newRow("defaults") << QString() << QString() << kTemplate;
    QTest::newRow("Si and semicolon")
        << u"Si"_s << u";"_s << u"Si(Condition;Valeur si vrai;Valeur si faux)"_s;
    // The stored separator is put in as stored, spaces included.
    QTest::newRow("spaced separator")
        << u"IIF"_s << u" ; "_s << u"IIF(Condition ; Valeur si vrai ; Valeur si faux)"_s;
}

void TestCommands::nouveauTemplateFollowsParameters()
{
    QFETCH(QString, fonction);
    QFETCH(QString, separator);
    QFETCH(QString, text);

    // The parameters are read when the window is built, so it is rebuilt after they are stored.
    if (!fonction.isEmpty()) {
        m_services->setStoredSetting(u"Brelok"_s, u"Paramètres"_s, u"Fonction"_s, fonction);
        m_services->setStoredSetting(u"Brelok"_s, u"Paramètres"_s, u"SepArg"_s, separator);
        startWindow();
    }
    clickButton(u"Nouveau"_s);

    QCOMPARE(pane()->toPlainText(), text);
    CtlIif* master = m_window->miifMaster();
    QVERIFY(master);
    // The new node takes its function name and separator from the window's settings and writes
    // back exactly the pane's text.
    QCOMPARE(master->NomFonction(), m_window->settings().params.function);
    QCOMPARE(master->SepArg(), m_window->settings().params.separator);
    QCOMPARE(master->Caption(2), u"Valeur si vrai"_s);
    QCOMPARE(master->ReconsTexte(), text);
}

void TestCommands::withoutTreeOnlyBeeps_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Situation>("situation");

    // Annuler and Arrange both need a tree, so each runs from an empty pane and from typed text:
    // four rows.
    for (const QString& key : {u"Annuler"_s, u"Arrange"_s}) {
        QTest::addRow("%s, empty pane", qPrintable(key)) << key << Empty;
        QTest::addRow("%s, typed text", qPrintable(key)) << key << Typed;
    }
}

void TestCommands::withoutTreeOnlyBeeps()
{
    QFETCH(QString, key);
    QFETCH(Situation, situation);

    ARRANGE(situation);
    const QString text = pane()->toPlainText();
    const brelok::EEtat state = m_window->meEtat();
    // Text, state and status panel 5 are kept from before the click to check that the beep is the
    // only effect.
    const QString status = m_window->panelText(5);

    clickButton(key);

    // Exactly one beep, no box, and text, state, status and lock as before.
    QCOMPARE(m_services->beeps(), 1);
    QCOMPARE(m_services->shown().size(), 0);
    QCOMPARE(pane()->toPlainText(), text);
    QCOMPARE(m_window->meEtat(), state);
    QCOMPARE(m_window->panelText(5), status);
    QVERIFY(!pane()->isLocked());
    QVERIFY(nodeNames().isEmpty());
}

void TestCommands::annulerDropsChangedEditWithoutAsking_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("button") << u"button"_s;
    QTest::newRow("Escape in the pane") << u"Escape"_s;
    QTest::newRow("pane menu") << u"menu"_s;
}

void TestCommands::annulerDropsChangedEditWithoutAsking()
{
    QFETCH(QString, way);

    // Set before the edit starts, so "Coller" is enabled during the edit, as checked next.
    m_services->setClipboardText(u"x"_s);
    ARRANGE(EditChanged);
    CtlIif* master = m_window->miifMaster();
    QVERIFY(button(u"Coller"_s)->isEnabled());

    if (way == u"button") {
        clickButton(u"Annuler"_s);
    } else if (way == u"Escape") {
        QTest::keyClick(pane(), Qt::Key_Escape);
    } else {
        rightRelease();
        chooseMenuItem(u"mnuContextuelAnnuler"_s);
    }

    // No question is asked even though the part was changed, unlike the click on the empty tree
    // area in surfaceClick.
    QCOMPARE(m_services->shown().size(), 0);
    QCOMPARE(m_services->beeps(), 0);
    QCOMPARE(m_window->miifMaster(), master);
    QVERIFY(!master->CtlIsDirty());
    QVERIFY(!master->Edition());
    // The condition goes back to "a", the whole formula returns locked in the pane, and "Coller"
    // goes off.
    QCOMPARE(master->Caption(1), u"a"_s);
    QCOMPARE(pane()->toPlainText(), kFormula);
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
    QVERIFY(pane()->isLocked());
    QVERIFY(!button(u"Coller"_s)->isEnabled());
}

void TestCommands::arrangePlacesNodesAgain()
{
    // kNested is already in the written-back form, so the pane's text stays the same after the
    // build.
    paste(kNested);
    clickButton(u"Enregistrer"_s);
    QCOMPARE(nodeNames(), (QStringList{u"iifMaster"_s, u"iifMasterV"_s, u"iifMasterF"_s}));
    // Places as the build left them, which "Arrange" must restore.
    QHash<QString, QPoint> placed;
    for (const QString& name : nodeNames())
        placed.insert(name, QPoint(node(name)->Left(), node(name)->Top()));

    // The first node of a level goes back under its parent, the next one beside it.
    CtlIif* v = node(u"iifMasterV"_s);
    CtlIif* f = node(u"iifMasterF"_s);
    // One child is moved 4000 units to the right and the other to (30, 45), away from where the
    // build put them.
    v->Move(v->Left() + 4000, v->Top());
    f->Move(30, 45);
    QVERIFY(QPoint(v->Left(), v->Top()) != placed.value(u"iifMasterV"_s));

    clickButton(u"Arrange"_s);

    // Every node is back where the build placed it.
    for (const QString& name : nodeNames())
        QCOMPARE(QPoint(node(name)->Left(), node(name)->Top()), placed.value(name));
    // The lines are drawn again, down to the nodes where they now stand.
    const QList<platform::Stroke> strokes = m_window->picIntern()->strokes();
    // One line per child, two in all, each ending at that child's condition anchor point after the
    // move back.
    QCOMPARE(strokes.size(), 2);
    for (CtlIif* child : {v, f}) {
        const morvane::PointAncr entry = child->RefPointAncr(morvane::ESelectedPartCond);
        QVERIFY(std::any_of(strokes.begin(), strokes.end(), [&](const platform::Stroke& line) {
            return line.to == QPoint(entry.X, entry.Y);
        }));
    }
    QCOMPARE(m_services->beeps(), 0);
    QCOMPARE(m_services->shown().size(), 0);
    QCOMPARE(pane()->toPlainText(), kNested);
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
}

// However a tree comes (typed, opened from a file, undone or redone) and whatever its shape, it
// stands as "Réorganiser" lays it out: the command then moves nothing, and no two boxes overlap.
void TestCommands::newTreeIsLaidOutAsArranged_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("way");
    // Nested calls in both values at several levels, with commas and parentheses inside quoted
    // texts.
    const QString cousins =
        uR"f(IIf([Zone] = "UE", IIf([Poids] > 30, "fret", IIf([Poids] > 5, "colis", "lettre")), )f"
        uR"f(IIf([Express], IIf([Poids] > 5, "DHL (lourd)", "DHL"), )f"
        uR"f(IIf([Poids] > 5, "poste, lourd", "poste"))))f"_s;
    // Four rounds that each wrap two copies of the previous text: 1, 3, 7 and then 15 calls, a
    // full tree four levels deep.
    QString balanced = u"x"_s;
    for (int level = 0; level < 4; ++level)
        balanced = u"Iif(a, "_s + balanced + u", "_s + balanced + u")"_s;
    // Each call nests in the value if true of the one before, the last one in both values.
    QString leaning = u"Iif(z, 1, Iif(y, 2, 3))"_s;
    // Starting from two calls, each round adds two, so five rounds give twelve calls.
    for (int level = 0; level < 5; ++level)
        leaning = u"Iif(c%1, "_s.arg(level) + leaning + u", Iif(d, 4, 5))"_s;
    // Each shape arrives each way: twelve rows.
    for (const QString& way : {u"typed"_s, u"file"_s, u"undo"_s, u"redo"_s}) {
        QTest::addRow("cousins, %s", qPrintable(way)) << cousins << way;
        QTest::addRow("balanced, %s", qPrintable(way)) << balanced << way;
        QTest::addRow("leaning, %s", qPrintable(way)) << leaning << way;
    }
}

void TestCommands::newTreeIsLaidOutAsArranged()
{
    QFETCH(QString, formula);
    QFETCH(QString, way);
    // The folder and the file written into it are removed when the test function returns.
    QTemporaryDir folder;
    if (way == u"file") {
        const QString path = folder.filePath(u"formule.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(formula.toUtf8());
        file.close();
        // The scripted open-file answer gives this path to the "Ouvrir" dialog.
        m_services->answerOpenFile(path);
        clickButton(u"Ouvrir"_s);
    } else {
        paste(formula);
        clickButton(u"Enregistrer"_s);
    }
    QVERIFY(m_window->miifMaster());
    QCoreApplication::processEvents(); // each change is a step once control is back
    // After the tree is dropped, one "Defaire" brings it back; for redo a second "Defaire" undoes
    // the build itself and "Refaire" builds it again.
    if (way == u"undo" || way == u"redo") {
        clickButton(u"Enregistrer"_s); // the text back in the pane, the tree gone
        QCoreApplication::processEvents();
        QVERIFY(!m_window->miifMaster());
        clickButton(u"Defaire"_s);
        if (way == u"redo") {
            clickButton(u"Defaire"_s);
            QVERIFY(!m_window->miifMaster());
            clickButton(u"Refaire"_s);
        }
    }
    QVERIFY(m_window->miifMaster());
    // Letter case is ignored, so a function name written back in another case, such as "IIf" in
    // the cousins formula, still matches.
    QCOMPARE(m_window->miifMaster()->ReconsTexte().toLower(), formula.toLower());

    const auto places = [this] {
        QHash<QString, QRect> out;
        for (const QString& name : nodeNames())
            out.insert(name, QRect(node(name)->Left(), node(name)->Top(), node(name)->Width(),
                                   node(name)->Height()));
        return out;
    };
    const QHash<QString, QRect> built = places();
    // Each pair of nodes is checked once, b always starting after a.
    for (auto a = built.cbegin(); a != built.cend(); ++a)
        for (auto b = std::next(a); b != built.cend(); ++b)
            QVERIFY2(!a.value().intersects(b.value()),
                     qPrintable(a.key() + u" stands on "_s + b.key()));
    // "Arrange" afterwards must leave every rectangle where it stood after the build.
    clickButton(u"Arrange"_s);
    QCOMPARE(places(), built);
    QCOMPARE(m_services->beeps(), 0);
}

// --- Clipboard commands on the pane
// ------------------------------------------------------------------

void TestCommands::clipboardCommands_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<QString>("command"); // a toolbar key, or a menu item for "Supprimer"
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("clipboard"); // after the command
    QTest::addColumn<QString>("text");      // of the pane, after the command
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("offered"); // else its button and menu item are off: nothing changes

    // Before each command the clipboard holds "<clip>".
    const QString clip = u"<clip>"_s;
    // Selections count from kFormula's positions: 4..1 is "a", 3..4 is "(a, ", 6..3 is " b,",
    // which "Supprimer" removes to leave "Iif(a, c)".
    QTest::newRow("typed: Copier")
        << Typed << u"Copier"_s << 4 << 1 << u"a"_s << kFormula << 1 << true;
    QTest::newRow("typed: Couper")
        << Typed << u"Couper"_s << 3 << 4 << u"(a, "_s << u"Iifb, c)"_s << 1 << true;
    // Cutting the whole text empties the pane and returns the state to 0.
    QTest::newRow("typed: Couper all")
        << Typed << u"Couper"_s << 0 << 12 << kFormula << QString() << 0 << true;
    QTest::newRow("typed: Coller at the caret")
        << Typed << u"Coller"_s << 12 << 0 << clip << kFormula + clip << 1 << true;
    QTest::newRow("typed: Coller over the selection")
        << Typed << u"Coller"_s << 4 << 1 << clip << u"Iif(<clip>, b, c)"_s << 1 << true;
    QTest::newRow("typed: Supprimer")
        << Typed << u"Supprimer"_s << 6 << 3 << clip << u"Iif(a, c)"_s << 1 << true;
    // Nothing selected, nothing to copy or cut: the clipboard keeps its text.
    QTest::newRow("empty: Copier, empty selection")
        << Empty << u"Copier"_s << 0 << 0 << clip << QString() << 0 << false;
    QTest::newRow("typed: Couper, empty selection")
        << Typed << u"Couper"_s << 3 << 0 << clip << kFormula << 1 << false;
    // Pasting into the empty pane puts text in it, so the state becomes 1.
    QTest::newRow("empty: Coller") << Empty << u"Coller"_s << 0 << 0 << clip << clip << 1 << true;
    // The tree's text can be copied, and nothing else: it stays the tree's.
    QTest::newRow("tree: Copier") << Tree << u"Copier"_s << 7 << 1 << u"b"_s << kFormula << 2
                                  << true;
    QTest::newRow("tree: Couper") << Tree << u"Couper"_s << 3 << 4 << clip << kFormula << 2
                                  << false;
    QTest::newRow("tree: Coller") << Tree << u"Coller"_s << 4 << 1 << clip << kFormula << 2
                                  << false;
    QTest::newRow("tree: Supprimer")
        << Tree << u"Supprimer"_s << 3 << 9 << clip << kFormula << 2 << false;
    // During an edit the pane holds only "a"; cutting it empties the pane, so the state falls back
    // to 0, as in the next row.
    QTest::newRow("edit: Copier") << Editing << u"Copier"_s << 0 << 1 << u"a"_s << u"a"_s << 3
                                  << true;
    QTest::newRow("edit: Couper") << Editing << u"Couper"_s << 0 << 1 << u"a"_s << QString() << 0
                                  << true;
    QTest::newRow("edit: Coller") << Editing << u"Coller"_s << 1 << 0 << clip << u"a<clip>"_s << 3
                                  << true;
    // Deleting the first character of "a2" leaves "2".
    QTest::newRow("edit: Supprimer")
        << EditChanged << u"Supprimer"_s << 0 << 1 << clip << u"2"_s << 3 << true;
}

void TestCommands::clipboardCommands()
{
    QFETCH(Situation, situation);
    QFETCH(QString, command);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, clipboard);
    QFETCH(QString, text);
    QFETCH(int, state);
    QFETCH(bool, offered);

    // The clipboard is set before arranging, so the window sees text there from the start.
    m_services->setClipboardText(u"<clip>"_s);
    ARRANGE(situation);
    // Taken before the command, which must never lock or unlock the pane.
    const bool locked = pane()->isLocked();
    focusPane(); // "Coller" looks at the clipboard
    CtlIif* master = m_window->miifMaster();
    // Cleared so the dirty check at the end shows whether this command changed the part.
    if (master)
        master->setCtlIsDirty(false);
    pane()->setSelection(start, length);
    QCOMPARE(pane()->selectionLength(), length);
    // Counted now, so only the clearing done by this command is compared: Copier and Couper clear
    // the clipboard once before writing it.
    const int clears = m_services->clipboardClears();

    // The menu offers the command exactly when the button does.
    rightRelease();
    QAction* menuItem = item(u"mnuContextuel"_s + command);
    QVERIFY(menuItem);
    QCOMPARE(menuItem->isEnabled(), offered);
    m_window->mnuContextuel()->close();
    if (command == u"Supprimer") {
        // The menu's own command, with no toolbar button.
        menuItem->trigger();
    } else {
        QCOMPARE(button(command)->isEnabled(), offered);
        // An offered command is clicked for real; one not offered is triggered on its disabled
        // action, and nothing may change.
        if (offered)
            clickButton(command);
        else
            button(command)->trigger();
    }

    QCOMPARE(m_services->clipboardText(), clipboard);
    QCOMPARE(m_services->clipboardClears() - clears,
             offered && (command == u"Copier" || command == u"Couper") ? 1 : 0);
    QCOMPARE(pane()->toPlainText(), text);
    QCOMPARE(int(m_window->meEtat()), state);
    QCOMPARE(pane()->isLocked(), locked);
    QCOMPARE(m_window->miifMaster(), master);
    // Not offered: the selection stays. Couper and Supprimer leave the caret at the start with
    // nothing selected; Coller and Copier are not checked here.
    if (!offered) {
        QCOMPARE(pane()->selectionLength(), length);
    } else if (command != u"Coller" && command != u"Copier") {
        QCOMPARE(pane()->selectionStart(), start);
        QCOMPARE(pane()->selectionLength(), 0);
    }
    // Once Copier or Couper has put text on the clipboard, "Coller" is on unless the pane is
    // locked.
    if (offered && (command == u"Copier" || command == u"Couper"))
        QCOMPARE(button(u"Coller"_s)->isEnabled(), !locked);
    // A change marks the edit as changed, unless the pane ends empty (state 0).
    if (master && (situation == Editing || situation == EditChanged))
        QCOMPARE(master->CtlIsDirty(), command != u"Copier" && !text.isEmpty());
    QCOMPARE(m_services->shown().size(), 0);
}

void TestCommands::copyAndCutFollowSelection()
{
    const auto enabled = [this] {
        return std::pair(button(u"Couper"_s)->isEnabled(), button(u"Copier"_s)->isEnabled());
    };
    paste(kFormula);
    // The caret at 2, nothing selected, so neither Couper nor Copier is offered.
    pane()->setSelection(2, 0);
    QCOMPARE(enabled(), std::pair(false, false));
    // Shift+Right selects one character; the plain Right after it collapses the selection again.
    QTest::keyClick(pane(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(enabled(), std::pair(true, true));
    QTest::keyClick(pane(), Qt::Key_Right);
    QCOMPARE(enabled(), std::pair(false, false));
    pane()->setSelection(0, 12);
    QCOMPARE(enabled(), std::pair(true, true));
    // The tree's text replaces the selected one: nothing is selected any more.
    clickButton(u"Enregistrer"_s);
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
    QCOMPARE(pane()->selectionLength(), 0);
    QCOMPARE(enabled(), std::pair(false, false));
    // In the tree's locked text a selection can be copied, never cut.
    pane()->setSelection(1, 2);
    QCOMPARE(enabled(), std::pair(false, true));
}

void TestCommands::pasteButtonFollowsClipboard_data()
{
    QTest::addColumn<QString>("occasion");
    QTest::addColumn<QString>("clipboard");

    // Six occasions, each with text and with nothing on the clipboard: twelve rows.
    for (const QString& occasion :
         {u"pane click"_s, u"pane focus"_s, u"edit starts"_s, u"no tree built"_s,
          u"Enregistrer in state 0"_s, u"Enregistrer in state 2"_s}) {
        QTest::addRow("%s, text on the clipboard", qPrintable(occasion)) << occasion << u"x"_s;
        QTest::addRow("%s, empty clipboard", qPrintable(occasion)) << occasion << QString();
    }
}

void TestCommands::pasteButtonFollowsClipboard()
{
    QFETCH(QString, occasion);
    QFETCH(QString, clipboard);

    // The edit and Enregistrer in state 2 need a tree, Enregistrer in state 0 an empty pane, the
    // other occasions typed text.
    if (occasion == u"edit starts" || occasion == u"Enregistrer in state 2")
        ARRANGE(Tree);
    else if (occasion != u"Enregistrer in state 0")
        ARRANGE(Typed);
    m_services->setClipboardText(clipboard);
    QAction* coller = button(u"Coller"_s);
    // Each row then proves the occasion looked at the clipboard, since only that can turn the
    // button the right way.
    coller->setEnabled(clipboard.isEmpty()); // the wrong way round

    if (occasion == u"pane click") {
        click(pane()->viewport(), QPoint(5, 5));
    } else if (occasion == u"pane focus") {
        focusPane();
    } else if (occasion == u"edit starts") {
        CtlIif* master = m_window->miifMaster();
        // A click on area 3 starts an edit of that part.
        testing::click(testing::areaOf(master, 3));
        QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
    } else if (occasion == u"no tree built") {
        // "Iif(a" is refused: its box is answered Ok and no tree is built.
        paste(u"Iif(a"_s);
        m_services->answer(MsgAnswer::Ok);
        m_window->runCommand(u"Enregistrer"_s);
        QCOMPARE(m_window->miifMaster(), nullptr);
    } else {
        // In state 0 "Enregistrer" changes nothing else; in state 2 it drops the tree and gives
        // its text back.
        m_window->runCommand(u"Enregistrer"_s);
    }
    QCOMPARE(coller->isEnabled(), !clipboard.isEmpty());
}

void TestCommands::pasteButtonOffWhilePaneShowsTree_data()
{
    QTest::addColumn<QString>("occasion");
    QTest::newRow("tree built") << u"tree built"_s;
    QTest::newRow("template tree") << u"Nouveau"_s;
    QTest::newRow("edit applied") << u"edit applied"_s;
    QTest::newRow("edit dropped") << u"edit dropped"_s;
}

void TestCommands::pasteButtonOffWhilePaneShowsTree()
{
    QFETCH(QString, occasion);
    // Text on the clipboard, so "Coller" being off can only come from the pane showing the locked
    // tree text.
    m_services->setClipboardText(u"x"_s);
    if (occasion == u"tree built") {
        ARRANGE(Typed);
        m_window->runCommand(u"Enregistrer"_s);
    } else if (occasion == u"Nouveau") {
        clickButton(u"Nouveau"_s);
    } else {
        ARRANGE(EditChanged);
        // During the edit the pane is editable and "Coller" is on before the command.
        QVERIFY(button(u"Coller"_s)->isEnabled());
        m_window->runCommand(occasion == u"edit applied" ? u"Enregistrer"_s : u"Annuler"_s);
    }
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
    QVERIFY(pane()->isLocked());
    QVERIFY(!button(u"Coller"_s)->isEnabled());
}

// --- The pane's popup menu
// -------------------------------------------------------------------------

void TestCommands::paneMenuItems()
{
    QMenu* menu = m_window->mnuContextuel();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), u"mnuContextuel"_s);
    QCOMPARE(menu->title(), u"Contextuel"_s);
    QStringList items;
    // Separators appear as "-"; each item as name=text, so the accents and the ellipsis in the
    // texts are compared too.
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? u"-"_s : action->objectName() + u'=' + action->text());
    QCOMPARE(
        items,
        (QStringList{u"mnuContextuelValider=Valider"_s, u"mnuContextuelAnnuler=Annuler"_s, u"-"_s,
                     u"mnuContextuelCouper=Couper"_s, u"mnuContextuelCopier=Copier"_s,
                     u"mnuContextuelColler=Coller"_s, u"mnuContextuelSupprimer=Supprimer"_s, u"-"_s,
                     u"mnuContextuelDefaire=Défaire"_s, u"mnuContextuelRefaire=Refaire"_s, u"-"_s,
                     u"mnuContextuelExporter=Exporter…"_s}));
    // The menu stays hidden until a right release over the pane.
    QVERIFY(!menu->isVisible());
}

void TestCommands::paneMenuEnabling_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("clipboard");
    // Valider, Annuler, Couper, Copier, Coller, Supprimer
    QTest::addColumn<QList<bool>>("enabled");

    // The enabled list follows the order of names in paneMenuEnabling: Valider, Annuler, Couper,
    // Copier, Coller, Supprimer.
    QTest::newRow("empty pane, empty clipboard")
        << Empty << 0 << QString() << QList<bool>{false, false, false, false, false, false};
    QTest::newRow("empty pane, text on the clipboard")
        << Empty << 0 << u"x"_s << QList<bool>{false, false, false, false, true, false};
    // With typed text Valider and Annuler are on even without a tree; Annuler then only beeps, as
    // paneMenuItemsRunCommands shows.
    QTest::newRow("typed, nothing selected")
        << Typed << 0 << QString() << QList<bool>{true, true, false, false, false, false};
    QTest::newRow("typed, selection, clipboard")
        << Typed << 3 << u"x"_s << QList<bool>{true, true, true, true, true, true};
    QTest::newRow("edit, selection")
        << Editing << 1 << QString() << QList<bool>{true, true, true, true, false, true};
    // Over the tree's locked text only its copy is offered.
    QTest::newRow("tree, selection, clipboard")
        << Tree << 3 << u"x"_s << QList<bool>{true, true, false, true, false, false};
}

void TestCommands::paneMenuEnabling()
{
    QFETCH(Situation, situation);
    QFETCH(int, selection);
    QFETCH(QString, clipboard);
    QFETCH(QList<bool>, enabled);

    ARRANGE(situation);
    // Selects the given number of characters from the start.
    pane()->setSelection(0, selection);
    m_services->setClipboardText(clipboard);
    const QStringList names{u"mnuContextuelValider"_s, u"mnuContextuelAnnuler"_s,
                            u"mnuContextuelCouper"_s,  u"mnuContextuelCopier"_s,
                            u"mnuContextuelColler"_s,  u"mnuContextuelSupprimer"_s};
    // Every item the wrong way round before the menu opens.
    for (int i = 0; i < names.size(); ++i)
        item(names.at(i))->setEnabled(!enabled.at(i));

    const QPoint at(7, 6);
    rightRelease(at);

    QMenu* menu = m_window->mnuContextuel();
    QVERIFY(menu->isVisible());
    // The menu opens at the release point, mapped from the viewport to the screen.
    QCOMPARE(menu->pos(), pane()->viewport()->mapToGlobal(at));
    QList<bool> seen;
    for (const QString& name : names)
        seen << item(name)->isEnabled();
    QCOMPARE(seen, enabled);
    // Opening the menu changes neither the text nor the selection.
    QCOMPARE(pane()->selectionLength(), selection);
    QCOMPARE(m_services->shown().size(), 0);
}

void TestCommands::paneMenuOnlyOnRightRelease_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<Qt::MouseButton>("which");
    QTest::addColumn<bool>("press");
    QTest::addColumn<bool>("shown");

    QTest::newRow("right release") << Typed << Qt::RightButton << false << true;
    QTest::newRow("right click") << Typed << Qt::RightButton << true << true;
    QTest::newRow("left click") << Typed << Qt::LeftButton << true << false;
    QTest::newRow("middle click") << Typed << Qt::MiddleButton << true << false;
    QTest::newRow("right press alone") << Typed << Qt::RightButton << true << false;
    // The tree's locked text has the menu too, to copy from.
    QTest::newRow("right click on the tree's text") << Tree << Qt::RightButton << true << true;
}

void TestCommands::paneMenuOnlyOnRightRelease()
{
    QFETCH(Situation, situation);
    QFETCH(Qt::MouseButton, which);
    QFETCH(bool, press);
    QFETCH(bool, shown);

    ARRANGE(situation);
    // The data tag tells this row apart: it presses like "right click" but holds the release until
    // after the check.
    const bool pressOnly = QByteArray(QTest::currentDataTag()) == "right press alone";
    if (press)
        QTest::mousePress(pane()->viewport(), which, {}, QPoint(5, 5));
    if (!pressOnly)
        QTest::mouseRelease(pane()->viewport(), which, {}, QPoint(5, 5));
    QCOMPARE(m_window->mnuContextuel()->isVisible(), shown);
    // The held button is released afterwards, so no press stays pending.
    if (pressOnly)
        QTest::mouseRelease(pane()->viewport(), which, {}, QPoint(5, 5));
    QCOMPARE(pane()->toPlainText(), kFormula);
    // No click or menu changes the text or the state.
    QCOMPARE(m_window->meEtat(), situation == Tree ? brelok::EtatArbre : brelok::EtatSaisie);
}

void TestCommands::paneMenuItemsRunCommands_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("beeps");

    QTest::newRow("Valider builds the tree")
        << Typed << u"mnuContextuelValider"_s << 0 << 0 << kFormula << u"x"_s << 2 << 0;
    QTest::newRow("Valider applies the edit") << EditChanged << u"mnuContextuelValider"_s << 0 << 0
                                              << u"Iif(a2, b, c)"_s << u"x"_s << 2 << 0;
    QTest::newRow("Annuler without tree beeps")
        << Typed << u"mnuContextuelAnnuler"_s << 0 << 0 << kFormula << u"x"_s << 1 << 1;
    // Cutting the first four characters, "Iif(", leaves "a, b, c)" in the pane and "Iif(" on the
    // clipboard.
    QTest::newRow("Couper") << Typed << u"mnuContextuelCouper"_s << 0 << 4 << u"a, b, c)"_s
                            << u"Iif("_s << 1 << 0;
    QTest::newRow("Copier") << Typed << u"mnuContextuelCopier"_s << 7 << 1 << kFormula << u"b"_s
                            << 1 << 0;
    // Positions 3 to 11, "(a, b, c)", are replaced by the clipboard's "x" in the "Coller" row and
    // removed in the "Supprimer" row.
    QTest::newRow("Coller") << Typed << u"mnuContextuelColler"_s << 3 << 9 << u"Iifx"_s << u"x"_s
                            << 1 << 0;
    QTest::newRow("Supprimer") << Typed << u"mnuContextuelSupprimer"_s << 3 << 9 << u"Iif"_s
                               << u"x"_s << 1 << 0;
}

void TestCommands::paneMenuItemsRunCommands()
{
    QFETCH(Situation, situation);
    QFETCH(QString, name);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(int, state);
    QFETCH(int, beeps);

    ARRANGE(situation);
    m_services->setClipboardText(u"x"_s);
    pane()->setSelection(start, length);
    rightRelease();
    chooseMenuItem(name);

    QCOMPARE(pane()->toPlainText(), text);
    QCOMPARE(m_services->clipboardText(), clipboard);
    QCOMPARE(int(m_window->meEtat()), state);
    QCOMPARE(m_services->beeps(), beeps);
    // A tree exists exactly when the state ends at 2.
    QCOMPARE(m_window->miifMaster() != nullptr, state == 2);
    QCOMPARE(m_services->shown().size(), 0);
}

// --- Police
// ------------------------------------------------------------------------------------------

void TestCommands::policeCancelled()
{
    paste(kFormula);
    const QFont before = pane()->font();
    // The font dialog's answer is cancel, so the pane's font must stay as it was.
    m_services->answerFont(std::nullopt);

    clickButton(u"Police"_s);

    // The dialog was opened once, from the pane's font as the window starts with no stored font.
    QCOMPARE(m_services->fontRequests(), (QList<FontSpec>{{u"MS Sans Serif"_s, 8, false, false}}));
    QCOMPARE(pane()->font(), before);
    QCOMPARE(m_services->shown().size(), 0);
    QCOMPARE(pane()->toPlainText(), kFormula);
}

void TestCommands::policeAppliesChosenFont()
{
    // Stored before the window is rebuilt, so the first dialog starts from these; the stored
    // italic comes back as the request's italic flag.
    m_services->setStoredSetting(u"Brelok"_s, u"Font"_s, u"Name"_s, u"DejaVu Sans Mono"_s);
    m_services->setStoredSetting(u"Brelok"_s, u"Font"_s, u"Size"_s, u"10.5"_s);
    m_services->setStoredSetting(u"Brelok"_s, u"Font"_s, u"Italic"_s, u"True"_s);
    startWindow();
    const FontSpec chosen{u"DejaVu Serif"_s, 14.5, true, false};
    m_services->answerFont(chosen);
    // The second answer serves the second showing: cancelled, so the chosen font stays.
    m_services->answerFont(std::nullopt);

    clickButton(u"Police"_s);
    const QFont font = pane()->font();
    QCOMPARE(font.families().value(0), chosen.family);
    QCOMPARE(font.pointSizeF(), chosen.pointSize);
    QCOMPARE(font.bold(), chosen.bold);
    QCOMPARE(font.italic(), chosen.italic);
    // The next showing starts from the pane's font as it now is.
    clickButton(u"Police"_s);
    QCOMPARE(pane()->font(), font);
    QCOMPARE(m_services->fontRequests(),
             (QList<FontSpec>{{u"DejaVu Sans Mono"_s, 10.5, false, true}, chosen}));
    QCOMPARE(m_services->shown().size(), 0);
}

// --- Configuration
// ----------------------------------------------------------------------------------

void TestCommands::configuration_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("notice");

    // The notice comes only when parameters were stored and a tree exists, in edit too.
    QTest::newRow("tree, new parameters") << Tree << true << true;
    QTest::newRow("tree in edit, new parameters") << EditChanged << true << true;
    QTest::newRow("tree, nothing stored") << Tree << false << false;
    QTest::newRow("no tree, new parameters") << Typed << true << false;
    QTest::newRow("empty, nothing stored") << Empty << false << false;
}

void TestCommands::configuration()
{
    QFETCH(Situation, situation);
    QFETCH(bool, stored);
    QFETCH(bool, notice);

    ARRANGE(situation);
    const QString text = pane()->toPlainText();
    const brelok::EEtat state = m_window->meEtat();
    // What the replaced configuration returns for this row.
    m_configResult = stored;
    if (notice)
        m_services->answer(MsgAnswer::Ok);

    clickButton(u"Configuration"_s);

    QCOMPARE(m_configCalls, 1);
    if (notice) {
        QCOMPARE(m_services->shown().size(), 1);
        const MessageRequest box = m_services->shown().first();
        QCOMPARE(box.text, kNotice);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.icon, MsgIcon::Information);
        QCOMPARE(box.title, u"Configuration Immediate If"_s);
    } else {
        QCOMPARE(m_services->shown().size(), 0);
    }
    QCOMPARE(pane()->toPlainText(), text);
    // The configuration never changes the pane's text or the state.
    QCOMPARE(m_window->meEtat(), state);
}

// The window's own dialog, played inside its modal loop.
void TestCommands::configurationThroughTheDialog_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Ok") << u"cmdOk"_s << true;
    QTest::newRow("Annuler") << u"cmdAnnuler"_s << false;
}

void TestCommands::configurationThroughTheDialog()
{
    QFETCH(QString, buttonName);
    QFETCH(bool, stored);

    // The real command is restored, so the true modal dialog opens.
    m_window->showConfig = m_ownShowConfig;
    ARRANGE(Tree);
    CtlIif* master = m_window->miifMaster();

    bool played = false;
    QString problem;
    // Queued now, run by the dialog's own modal loop once it is open.
    QMetaObject::invokeMethod(
        this,
        [&] {
            auto* dialog = m_window->findChild<brelok::FrmConfig*>();
            // If another window is modal, or none, it is closed so that the click on
            // "Configuration" returns and the test reports the problem.
            if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog) {
                problem = u"the dialog is not the open modal window"_s;
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            auto* fonction = dialog->findChild<QLineEdit*>(u"txtFonction"_s);
            auto* separator = dialog->findChild<QLineEdit*>(u"txtSéparateur"_s);
            // The fields start from the default parameters, "Iif" and ", ".
            if (fonction->text() != u"Iif" || separator->text() != u", ")
                problem = u"fields not filled from the parameters"_s;
            fonction->selectAll();
            QTest::keyClicks(fonction, u"Si"_s);
            separator->selectAll();
            QTest::keyClicks(separator, u";"_s);
            played = true;
            QTest::mouseClick(dialog->findChild<QPushButton*>(buttonName), Qt::LeftButton);
            // A dialog still open is rejected, so its modal loop ends and the test can go on.
            if (dialog->isVisible()) {
                problem = u"the dialog stayed open"_s;
                dialog->reject();
            }
        },
        Qt::QueuedConnection);
    // Only stored parameters lead to the notice, which is answered here.
    if (stored)
        m_services->answer(MsgAnswer::Ok);

    clickButton(u"Configuration"_s);

    // played proves that the queued call ran inside the dialog's loop.
    QVERIFY(played);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(m_services->shown().size(), stored ? 1 : 0);
    if (stored) {
        QCOMPARE(m_services->shown().first().text, kNotice);
        QCOMPARE(m_services->shown().first().title, u"Configuration Immediate If"_s);
    }
    const QString fonction = stored ? u"Si"_s : u"Iif"_s;
    const QString separator = stored ? u";"_s : u", "_s;
    QCOMPARE(m_window->settings().params.function, fonction);
    QCOMPARE(m_window->settings().params.separator, separator);
    // Status panels 1 and 2 show the function and the separator; after "Annuler" they keep the
    // defaults.
    QCOMPARE(m_window->panelText(1), u"Fonction = "_s + fonction);
    QCOMPARE(m_window->panelText(2), u"Séparateur = "_s + separator);
    // After "Annuler" nothing is stored, so the setting reads as absent.
    QCOMPARE(m_services->storedSetting(u"Brelok"_s, u"Paramètres"_s, u"Fonction"_s),
             stored ? std::optional(fonction) : std::nullopt);
    // The tree keeps the parameters it was made with; the next one takes the new ones.
    QCOMPARE(m_window->miifMaster(), master);
    QCOMPARE(master->NomFonction(), u"Iif"_s);
    QCOMPARE(pane()->toPlainText(), kFormula);
    // With a tree, "Nouveau" asks the second question, answered "Yes", and then builds its
    // template from the current parameters.
    m_services->answer(MsgAnswer::Yes);
    clickButton(u"Nouveau"_s);
    QCOMPARE(pane()->toPlainText(), fonction + u"(Condition" + separator + u"Valeur si vrai" +
                                        separator + u"Valeur si faux)");
}

// --- Help
// ---------------------------------------------------------------------------------------------

void TestCommands::aideOpensDefaultTopic()
{
    clickButton(u"Aide"_s);
    // The help file lies next to the executable.
    const QString file = m_window->helpFile();
    QVERIFY2(file.endsWith(u"/Brelok.hlp"), qPrintable(file));
    QCOMPARE(file, QCoreApplication::applicationDirPath() + u"/Brelok.hlp");
    QCOMPARE(m_services->helpRequests(),
             (QList<platform::testing::HelpRequest>{{file, brelok::kHelpDefaultTopic}}));
    // "Aide" does not enter What's This mode.
    QVERIFY(!QWhatsThis::inWhatsThisMode());
}

void TestCommands::f1OpensDefaultTopic()
{
    // F1 in the pane opens the same default topic as the "Aide" button.
    QTest::keyClick(pane(), Qt::Key_F1);
    QCOMPARE(m_services->helpRequests(), (QList<platform::testing::HelpRequest>{
                                             {m_window->helpFile(), brelok::kHelpDefaultTopic}}));
}

void TestCommands::whatsThisShowsClickedTopic_data()
{
    QTest::addColumn<QString>("nodeName"); // or the window's part: pane, toolbar, tree, status
    QTest::addColumn<int>("part");         // 0: the node's own surface
    QTest::addColumn<int>("topic");

    // Value parts give topic 5, while the condition and the node's own surface give topic 4, also
    // on nested nodes.
    QTest::newRow("value if true") << u"iifMaster"_s << 2 << 5;
    QTest::newRow("value if false") << u"iifMaster"_s << 3 << 5;
    QTest::newRow("condition: the node's topic") << u"iifMaster"_s << 1 << 4;
    QTest::newRow("node surface") << u"iifMaster"_s << 0 << 4;
    QTest::newRow("nested node's value") << u"iifMasterF"_s << 2 << 5;
    QTest::newRow("nested node surface") << u"iifMasterV"_s << 0 << 4;
    QTest::newRow("text pane") << u"pane"_s << 0 << brelok::kHelpPane;
    QTest::newRow("toolbar button") << u"toolbar"_s << 0 << brelok::kHelpToolbar;
    QTest::newRow("empty tree area") << u"tree"_s << 0 << brelok::kHelpTreeArea;
    QTest::newRow("status bar") << u"status"_s << 0 << brelok::kHelpOverview;
}

void TestCommands::whatsThisShowsClickedTopic()
{
    QFETCH(QString, nodeName);
    QFETCH(int, part);
    QFETCH(int, topic);

    // The nested tree gives the nodes iifMaster, iifMasterV and iifMasterF.
    paste(kNested);
    m_window->runCommand(u"Enregistrer"_s);
    CtlIif* target = node(nodeName);
    QWidget* widget = nullptr;
    QPoint at;
    // Part 0 uses a fixed point of the node converted to pixels; the other parts use that part's
    // area.
    if (target) {
        const testing::OnSurface p =
            part == 0 ? testing::pointOf(target, platform::toPixels(QPoint(45, 1850)))
                      : testing::areaOf(target, part);
        widget = p.surface;
        at = p.at;
    } else if (nodeName == u"pane") {
        widget = pane()->viewport();
        at = QPoint(5, 5);
    } else if (nodeName == u"toolbar") {
        widget = m_window->toolbar()->widgetForAction(button(u"Arrange"_s));
        at = widget->rect().center();
    } else if (nodeName == u"tree") {
        widget = m_window->picIntern();
        at = QPoint(3, 3);
    } else {
        widget =
            m_window->findChild<QStatusBar*>(u"staIif"_s)->findChild<QLabel*>(u"staIifPanel5"_s);
        at = widget->rect().center();
    }
    QVERIFY(widget);
    // The point must hit the widget itself and no child, so the click is the widget's.
    QCOMPARE(widget->childAt(at), nullptr);
    const QString paneBefore = pane()->toPlainText();

    // Entering the mode asks for no help yet.
    clickButton(kWhatsThisKey);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    QVERIFY(m_services->helpRequests().isEmpty());

    // The click ends the mode and asks for the clicked place's topic once.
    click(widget, at);

    QVERIFY(!QWhatsThis::inWhatsThisMode());
    QCOMPARE(m_services->helpRequests(),
             (QList<platform::testing::HelpRequest>{{m_window->helpFile(), topic}}));
    // The click was the help's: no edit, no selection in the tree, no command.
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
    QCOMPARE(pane()->toPlainText(), paneBefore);
    // The click starts no edit and selects no node.
    QVERIFY(!m_window->miifMaster()->EditEnCours());
    for (const QString& name : nodeNames())
        QVERIFY(!node(name)->Selection());
    QCOMPARE(m_services->beeps(), 0);
    // Back to normal: the next click edits.
    CtlIif* master = m_window->miifMaster();
    testing::click(testing::areaOf(master, 1));
    QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
    // The click after the mode adds no help request.
    QCOMPARE(m_services->helpRequests().size(), 1);
}

void TestCommands::whatsThisWithoutTopicShowsNothing()
{
    m_services->setClipboardText(u"x"_s);
    ARRANGE(Typed);
    pane()->setSelection(0, 3);
    // Three characters selected and "Coller" forced off with text on the clipboard; the checks
    // after the click find both unchanged.
    button(u"Coller"_s)->setEnabled(false);
    clickButton(kWhatsThisKey);
    QVERIFY(QWhatsThis::inWhatsThisMode());

    // The splitter has no topic: nothing is shown, and the click is not the splitter's.
    click(m_window->lblRedim(), QPoint(5, 2));

    QVERIFY(!QWhatsThis::inWhatsThisMode());
    QVERIFY(m_services->helpRequests().isEmpty());
    QCOMPARE(pane()->selectionLength(), 3);
    QVERIFY(!button(u"Coller"_s)->isEnabled());

    // Out of the mode the window handles each event once: one click on the empty tree area
    // asks once whether to drop the changed edit.
    m_window->runCommand(u"Enregistrer"_s);
    CtlIif* master = m_window->miifMaster();
    QVERIFY(master);
    testing::click(testing::areaOf(master, 1));
    QTest::keyClicks(pane(), u"a2"_s);
    QVERIFY(master->CtlIsDirty());
    // "No" to the question keeps the edit; exactly one box shows the click was handled once.
    m_services->answer(MsgAnswer::No);
    click(m_window->picIntern(), QPoint(3, 3));
    QCOMPARE(m_services->shown().size(), 1);
    QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
    // "Annuler" drops the changed edit without asking, back to state 2.
    m_window->runCommand(u"Annuler"_s);
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);

    // The mode can be entered again, and then answers a node.
    clickButton(kWhatsThisKey);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // Part 2 is a value, topic 5, as in whatsThisShowsClickedTopic.
    testing::click(testing::areaOf(master, 2));
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    QCOMPARE(m_services->helpRequests(),
             (QList<platform::testing::HelpRequest>{{m_window->helpFile(), 5}}));
}

// --- The command failure handler
// ------------------------------------------------------------------

void TestCommands::failureIsReported_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("name taken, Enregistrer") << u"name taken"_s;
    QTest::newRow("name taken, Nouveau") << u"name taken, Nouveau"_s;
}

void TestCommands::failureIsReported()
{
    QFETCH(QString, scenario);

    QString key = u"Enregistrer"_s;
    // A plain widget named "iifMaster" adopted into the controls, so creating the master node
    // under that name fails.
    auto* squatter = new QWidget(m_window->picIntern());
    squatter->setObjectName(u"iifMaster"_s);
    QVERIFY(m_window->controls().adopt(squatter));
    // "Nouveau" runs from the empty pane; "Enregistrer" needs the typed formula first.
    if (scenario.endsWith(u"Nouveau"))
        key = u"Nouveau"_s;
    else
        paste(kFormula);
    CtlIif* master = m_window->miifMaster();
    const brelok::EEtat state = m_window->meEtat();
    const QString text = pane()->toPlainText();
    m_services->answer(MsgAnswer::Ok);

    clickButton(key);

    QCOMPARE(m_services->shown().size(), 1);
    const MessageRequest box = m_services->shown().first();
    QCOMPARE(box.text, kNameTaken);
    QCOMPARE(box.buttons, MsgButtons::Ok);
    QCOMPARE(box.icon, MsgIcon::None);
    QCOMPARE(box.title, u"Brelok"_s);
    // The box carries no help context.
    QCOMPARE(box.helpContext, 0);
    // The command stopped where it failed.
    QCOMPARE(m_window->miifMaster(), master);
    QCOMPARE(m_window->meEtat(), state);
    QCOMPARE(pane()->toPlainText(), text);
    // master is null in both scenarios, and the adopted widget is no CtlIif, so no node is
    // counted.
    QCOMPARE(nodeNames(), master ? QStringList{u"iifMaster"_s} : QStringList());
}

// --- Click on the empty tree area
// -------------------------------------------------------------------

void TestCommands::surfaceClick_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<MsgAnswer>("answer"); // Ok: no question expected
    QTest::addColumn<bool>("dropped");

    // Only a changed edit asks before it is dropped.
    QTest::newRow("tree") << Tree << MsgAnswer::Ok << true;
    QTest::newRow("unchanged edit") << Editing << MsgAnswer::Ok << true;
    QTest::newRow("changed edit, yes") << EditChanged << MsgAnswer::Yes << true;
    QTest::newRow("changed edit, no") << EditChanged << MsgAnswer::No << false;
}

void TestCommands::surfaceClick()
{
    QFETCH(Situation, situation);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, dropped);

    ARRANGE(situation);
    CtlIif* master = m_window->miifMaster();
    // Status panel 5 is set to something else, so the checks see whether the click rewrote it.
    m_window->setPanelText(5, u"autre chose"_s);
    if (answer != MsgAnswer::Ok)
        m_services->answer(answer);
    const QString text = pane()->toPlainText();

    QWidget* surface = m_window->picIntern();
    const QPoint empty(3, 3);
    // The point must hit the empty surface, not a node.
    QCOMPARE(surface->childAt(empty), nullptr);
    click(surface, empty);

    QCOMPARE(m_services->shown().size(), answer == MsgAnswer::Ok ? 0 : 1);
    if (answer != MsgAnswer::Ok)
        QCOMPARE(m_services->shown().first().text, u"Annuler l'édition en cours ?"_s);
    QCOMPARE(m_window->miifMaster(), master);
    if (dropped) {
        // Dropping the selection or edit writes the node count back into the status: one node.
        QCOMPARE(m_window->panelText(5), u"Fonction : 1"_s);
        QVERIFY(!master->Selection());
        QVERIFY(!master->Edition());
        QCOMPARE(pane()->toPlainText(), kFormula);
        QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
        QVERIFY(pane()->isLocked());
    } else {
        // After "No" the edit stays, and the status still says an edit is under way.
        QVERIFY(master->Edition());
        QCOMPARE(m_window->panelText(5), morvane::editInProgressMessage());
        QCOMPARE(pane()->toPlainText(), text);
        QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
        QVERIFY(!pane()->isLocked());
    }
}

void TestCommands::surfaceClickWithoutTree()
{
    paste(kFormula);
    // Without a tree a click on the surface changes nothing, not even the status.
    const QString status = m_window->panelText(5);
    click(m_window->picIntern(), QPoint(3, 3));
    QCOMPARE(m_window->panelText(5), status);
    QCOMPARE(m_window->meEtat(), brelok::EtatSaisie);
    QCOMPARE(pane()->toPlainText(), kFormula);
    QCOMPARE(m_services->beeps(), 0);
    QCOMPARE(m_services->shown().size(), 0);
}

// Only the left button clicks the surface.
void TestCommands::surfaceRightClickDoesNothing()
{
    ARRANGE(Editing);
    m_window->setPanelText(5, u"autre chose"_s);
    // A right click, press and release, on the surface.
    QTest::mouseClick(m_window->picIntern(), Qt::RightButton, {}, QPoint(3, 3));
    QVERIFY(m_window->miifMaster()->Edition());
    QCOMPARE(m_window->panelText(5), u"autre chose"_s);
    QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
}

// --- The formula out of the window -----------------------------------------------------------

// While the tree is shown its text in the pane stays read-only, yet the user selects and copies
// it with the keyboard, the mouse and the pane's menu as from any text.
void TestCommands::treeTextCanBeCopied()
{
    readAsTheControlDoes(); // the text after the call is told about
    // The formula has text after the call, so in this reading mode the build shows one box about
    // it.
    const QString formula = u"Iif([A] > 0, \"Positif\", \"Négatif\") & \" (\" & [Unité] & \")\""_s;
    paste(formula);
    m_services->answer(MsgAnswer::Ok); // the text after the call is told about
    // Return in the pane builds the tree, as "Enregistrer" does.
    QTest::keyClick(pane(), Qt::Key_Return);
    QVERIFY(m_window->miifMaster());
    QVERIFY(pane()->isLocked());
    QCOMPARE(pane()->toPlainText(), formula);

    // The keyboard: into the pane with the mouse, Ctrl+A, Ctrl+C, as in any text.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(pane()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(pane()->hasFocus());
    QTest::keyClick(pane(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(pane()->selectionLength(), formula.size());
    QTest::keyClick(pane(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), formula);
    // Nothing typed there changes the tree's text, and Enter does not drop the tree.
    QTest::keyClicks(pane(), u"zz"_s);
    QTest::keyClick(pane(), Qt::Key_Delete);
    QTest::keyClick(pane(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(pane(), Qt::Key_Return);
    QCOMPARE(pane()->toPlainText(), formula);
    QVERIFY(m_window->miifMaster());
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);

    // The mouse selects a piece; the pane's menu copies it.
    pane()->setSelection(0, 0);
    // Cursor rectangles at positions 0 and 3 give the points for dragging across "Iif".
    const QRect first = pane()->cursorRect(pane()->textCursor());
    QTextCursor third = pane()->textCursor();
    third.setPosition(3);
    const QRect after = pane()->cursorRect(third);
    QTest::mousePress(pane()->viewport(), Qt::LeftButton, {}, first.center());
    // A move with the left button held, sent to the viewport between press and release, drags the
    // selection.
    QMouseEvent move(QEvent::MouseMove, after.center(),
                     pane()->viewport()->mapToGlobal(after.center()), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(pane()->viewport(), &move);
    QTest::mouseRelease(pane()->viewport(), Qt::LeftButton, {}, after.center());
    QCOMPARE(pane()->textCursor().selectedText(), u"Iif"_s);
    rightRelease(after.center());
    chooseMenuItem(u"mnuContextuelCopier"_s);
    QCOMPARE(m_services->clipboardText(), u"Iif"_s);
    QCOMPARE(pane()->toPlainText(), formula);
}

void TestCommands::copierFormuleInEveryState_data()
{
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<QString>("clipboard"); // after "Copier la formule"; "<clip>" before it
    QTest::addColumn<int>("beeps");

    // An empty pane gives nothing to copy: one beep, and the clipboard keeps its text.
    QTest::newRow("empty pane: nothing to copy") << Empty << u"<clip>"_s << 1;
    QTest::newRow("typed text") << Typed << kFormula << 0;
    QTest::newRow("tree") << NestedTree << kNested << 0;
    // Whatever part is in the pane, the whole formula; a change not yet applied is not in it.
    QTest::newRow("part in edit") << Editing << kFormula << 0;
    QTest::newRow("part changed in edit") << EditChanged << kFormula << 0;
    QTest::newRow("pane emptied during an edit") << TreeEmptied << kFormula << 0;
}

void TestCommands::copierFormuleInEveryState()
{
    QFETCH(Situation, situation);
    QFETCH(QString, clipboard);
    QFETCH(int, beeps);

    m_services->setClipboardText(u"<clip>"_s);
    ARRANGE(situation);
    // The local name hides pane(), hence this->pane() below.
    const QString pane = this->pane()->toPlainText();
    QVERIFY(button(u"CopierFormule"_s)->isEnabled());

    clickButton(u"CopierFormule"_s);

    QCOMPARE(m_services->clipboardText(), clipboard);
    QCOMPARE(m_services->beeps(), beeps);
    QCOMPARE(this->pane()->toPlainText(), pane);
    QCOMPARE(m_services->shown().size(), 0);
}

void TestCommands::statusAfterLeavingAnEdit_data()
{
    QTest::addColumn<QString>("how");
    // Six ways to leave an edit, one row each.
    for (const QString& how :
         {u"Escape in the pane"_s, u"Escape on the node"_s, u"Annuler button"_s,
          u"Enter, text unchanged"_s, u"Enter, text changed"_s, u"click on the empty area"_s})
        QTest::newRow(qPrintable(how)) << how;
}

// Once the edit is left, in whatever way, the status no longer says that one is under way.
void TestCommands::statusAfterLeavingAnEdit()
{
    QFETCH(QString, how);
    ARRANGE(Editing);
    QCOMPARE(m_window->panelText(5), morvane::editInProgressMessage());
    CtlIif* master = m_window->miifMaster();
    if (how == u"Escape in the pane")
        QTest::keyClick(pane(), Qt::Key_Escape);
    else if (how == u"Escape on the node") {
        // The node gets the focus first, so Escape goes to the node rather than to the pane.
        master->setFocus(Qt::MouseFocusReason);
        testing::key(master, Qt::Key_Escape);
    } else if (how == u"Annuler button")
        clickButton(u"Annuler"_s);
    else if (how == u"Enter, text unchanged")
        QTest::keyClick(pane(), Qt::Key_Return);
    else if (how == u"Enter, text changed")
        QTest::keyClicks(pane(), u"a2\r"_s);
    else
        click(m_window->picIntern(), QPoint(3, 3));
    QVERIFY(!master->EditEnCours());
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
    // One node, so the status shows one function.
    QCOMPARE(m_window->panelText(5), u"Fonction : 1"_s);
}

// Text after the call, and after a nested call in a value, stays in the pane after the build
// and after every change; the call whose arguments are refused keeps its text and the other
// value its own.
void TestCommands::textAfterTheCallStaysInThePane()
{
    readAsTheControlDoes(); // the text after a call stays with its call
    // The nested call has text after it in the value if true, the refused Iif(e) sits in the value
    // if false, and text follows the outer call.
    const QString formula = u"Iif(a, Iif(b, c, d) & \" kg\", Iif(e)) & \" (\" & [Unité] & \")\""_s;
    paste(formula);
    m_services->answer(MsgAnswer::Ok); // two texts after calls and a refused call, in one box
    QTest::keyClick(pane(), Qt::Key_Return);
    QCOMPARE(m_services->shown().size(), 1);
    // One box holding three reports separated by blank lines, in the order of the tree.
    const QStringList told = m_services->shown().first().text.split(u"\r\n\r\n"_s);
    QCOMPARE(told.size(), 3);
    QVERIFY(told[0].contains(u"\" kg\""_s)); // in the order of the tree
    QVERIFY(told[1].contains(u"Argument manquant"_s));
    QVERIFY(told[2].contains(u"[Unité]"_s));
    QCOMPARE(pane()->toPlainText(), formula);
    // The refused call gets no node, so two nodes on two levels, as panel 5 shows.
    QCOMPARE(nodeNames(), (QStringList{u"iifMaster"_s, u"iifMasterV"_s}));
    QCOMPARE(m_window->panelText(5), u"Fonctions : 2, Niveaux : 2"_s);
    CtlIif* master = m_window->miifMaster();
    QCOMPARE(master->TypeFaux(), morvane::ETpValErr);

    // An edit of the nested call's condition.
    testing::click(testing::pointOf(node(u"iifMasterV"_s),
                                    node(u"iifMasterV"_s)->areaRect(1).topLeft() + QPoint(3, 3)));
    QTest::keyClicks(pane(), u"x\r"_s);
    const QString edited = u"Iif(a, Iif(x, c, d) & \" kg\", Iif(e)) & \" (\" & [Unité] & \")\""_s;
    QCOMPARE(pane()->toPlainText(), edited);

    // The nested call cut away (a leaf: nothing asked): its text after the call goes with it.
    testing::click(testing::titleOf(node(u"iifMasterV"_s)), Qt::RightButton);
    QMenu* menu = node(u"iifMasterV"_s)->menu(u"mnuContextuelTitre"_s);
    QVERIFY(menu->isVisible());
    menu->close();
    menu->findChild<QAction*>(u"mnuContextuelTitreCouper"_s)->trigger();
    // The cut part shows its caption again, and the text after the call left with it, into
    // StringCopie.
    QCOMPARE(pane()->toPlainText(), u"Iif(a, Valeur si vrai, Iif(e)) & \" (\" & [Unité] & \")\""_s);
    QCOMPARE(m_window->panelText(5), u"Fonction : 1"_s);
    QCOMPARE(master->StringCopie(), u"Iif(x, c, d) & \" kg\""_s);
    clickButton(u"CopierFormule"_s);
    // "Copier la formule" copies exactly what the pane shows.
    QCOMPARE(m_services->clipboardText(), pane()->toPlainText());
}

// The marker " _" continues a line only at its end: typed inside a name or a quoted text it
// is the formula's own, and neither the tree nor the text written back loses it.
void TestCommands::continuationMarkerGoesOnlyAtLineEnds()
{
    // Only " _" before the line break continues the line; the markers inside the brackets and the
    // quotes belong to the formula.
    paste(u"Iif([Nom _Prénom] = \"x _y\", _\n  \"a _b\", c)"_s);
    QTest::keyClick(pane(), Qt::Key_Return);
    CtlIif* master = m_window->miifMaster();
    QVERIFY(master);
    // Part 1 keeps both markers; part 2 loses the line break and the indentation before it.
    QCOMPARE(master->partLabel(1)->text(), u"[Nom _Prénom] = \"x _y\""_s);
    QCOMPARE(master->partLabel(2)->text(), u"\"a _b\""_s);
    // An edit writes the formula back: the marker inside the text is still there.
    testing::click(testing::pointOf(master, master->areaRect(3).topLeft() + QPoint(3, 3)));
    QTest::keyClicks(pane(), u"d\r"_s);
    QCOMPARE(pane()->toPlainText(), u"Iif([Nom _Prénom] = \"x _y\", \"a _b\", d)"_s);
}

BRELOK_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
