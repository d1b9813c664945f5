// Working on the tree in the real window with the mouse and the keyboard: part
// selection and editing, dragging, the Delete and Escape keys, the node menus.
#include "window_fixture.h"

#include <frmiif.h>
#include <help/helpfile.h>
#include <textpane.h>

#include "../ctliif/box_input.h"

#include <ctliif/ctliif.h>
#include <ctliif/registration.h>
#include <platform/control_collection.h>
#include <platform/control_drag.h>
#include <platform/picture_box.h>
#include <platform/testing/scripted_services.h>
#include <platform/testing/test_main.h>
#include <platform/twips.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <memory>

using namespace morvane;
using namespace Qt::StringLiterals;
using brelok::frmIif;
using platform::MsgAnswer;

namespace {
// Status text shown while a part is being edited. The tests check it both as the argument of the
// StatusMessage event and as the text of the window's panel 5.
const QString kEditing = QStringLiteral(
    "Edition en cours - Validez, annulez ou sélectionnez un autre contrôle pour sortir");
// Every test starts from this tree, built in init. Its value if true is the nested call Iif(c, d,
// e), whose box is named iifMasterV, as the copy and cut tests show.
const QString kFormula = QStringLiteral("Iif(a && b, Iif(c, d, e), f)");
} // namespace

// Qt Test runs init before each slot and cleanup after it. Each test therefore gets a fresh window
// over fresh scripted services, and ends with a check that every scripted answer was used.
class TestInteraction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void leftClickStartsEdit();
    void leftClickOnNestedCallMarksDependents();
    void editedPartGoesBackToTree();
    void clickOnGreyedLabelBeeps();
    void titlePressStartsDrag();
    void droppedNodeLandsWhereDropped();
    void escapeClearsMarks();
    void deleteKeyDeletesFocusedNode();
    void rightClickRefusedWhileDirty();
    // A _data function pairs with the slot of the same name. Qt Test runs that slot once per row,
    // and QFETCH or QTEST read the row's columns.
    void valueMenuEnabling_data();
    void valueMenuEnabling();
    void titleMenuValueIfFalseText();
    void copiedCallPastedRebuildsSubtree();
    void pasteOverCallAsks();
    void declinedCutKeepsEverything();
    void deleteFromValueMenuDeletesNode();
    void addNestedCall();
    void toggleValueIfFalse();
    void copyTextsToClipboard_data();
    void copyTextsToClipboard();
    void ignoresInputOutsideTree();
    void arrowsGoFromBoxToBox();
    void tabGoesThroughTheParts();
    void shiftTabFromThePaneGoesBackToTheTree();
    void branchesCollapseAndOpen();
    void scrollAreaFollowsWhatIsShown();
    void theDocsTellTheDeletesAndTheTitleMenuAsTheyAre();
    void aRepairedValueLosesItsGreyLook_data();
    void aRepairedValueLosesItsGreyLook();
    void aPastedCallTellsNothingAgain();

private:
    CtlIif* node(const QString& name) const
    {
        // The cast yields null both when no control has that name and when the control is not a
        // CtlIif. Tests rely on a null result to prove that a box was deleted.
        return qobject_cast<CtlIif*>(m_window->controls().find(name));
    }
    // A drag entering `target` and dropped there, as a real drag ends.
    static void dragAndDrop(QWidget* target, QPoint at, const QMimeData* mime)
    {
        // The enter event is sent before the drop, in the order a real drag delivers them, so the
        // target sees the same sequence.
        QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(at, Qt::MoveAction, mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
    }
    void leftClick(const testing::OnSurface& p)
    {
        // A click is a press and a release at the same point, with no move between them.
        testing::press(p);
        testing::release(p);
    }
    void rightClick(const testing::OnSurface& p)
    {
        testing::press(p, Qt::RightButton);
        testing::release(p, Qt::RightButton);
    }
    // A part's background as the surface draws it, in its corner clear of the text.
    QColor drawnBackground(CtlIif* n, int part) const
    {
        // areaRect is in the box's own coordinates. Translating it by the box position gives the
        // same rectangle on the surface that is being grabbed.
        const QRect area = n->areaRect(part).translated(n->pos());
        const QImage drawn = m_window->picIntern()->grab(area).toImage();
        // The pixel is taken 4 pixels in from the bottom-right corner, away from text that starts
        // at the left and top.
        return drawn.pixelColor(drawn.width() - 4, drawn.height() - 4);
    }
    // The count of a collapsed branch as the surface draws it: yellow at the title band's end.
    bool badgeShows(CtlIif* n) const
    {
        // The whole box is grabbed, so the image origin is the box origin, matching the
        // coordinates of areaRect.
        const QImage drawn = m_window->picIntern()->grab(n->geometry()).toImage();
        // The sample point is 3 pixels left of and 3 pixels below the title band's top-right
        // corner, which is where the count badge is drawn.
        const QPoint at = n->areaRect(CtlIif::kTitleArea).topRight() + QPoint(-3, 3);
        // This is an exact colour match. A badge drawn in any other colour reads as absent.
        return drawn.pixelColor(at) == QColor(0xFF, 0xE0, 0x82);
    }
    QAction* item(CtlIif* n, const QString& menu, const QString& name)
    {
        // findChild returns null when the menu has no action of that name. Callers call methods on
        // the result directly.
        return n->menu(menu)->findChild<QAction*>(name);
    }
    // choose works like a user's pick. The menu must already be open, the action must exist and be
    // enabled, and the popup is closed before the action fires.
    void choose(CtlIif* n, const QString& menu, const QString& name)
    {
        QMenu* m = n->menu(menu);
        // A failing QVERIFY here returns from this helper only. Qt Test still records the failure
        // against the running test.
        QVERIFY(m->isVisible());
        QAction* action = m->findChild<QAction*>(name);
        QVERIFY(action && action->isEnabled());
        // The menu is closed before trigger, so the handler runs with no popup left open, as after
        // a real pick.
        m->close();
        action->trigger();
    }

    // The fake platform behind the window. It records beeps, shown messages, drags and clipboard
    // use, and supplies queued answers to message boxes.
    std::unique_ptr<platform::testing::ScriptedServices> m_services;
    // Declared after m_services, because the window is built on a reference to them. cleanup
    // resets the window first.
    std::unique_ptr<frmIif> m_window;
    CtlIif* m_master = nullptr;
    // One entry per EventRaised of the master, formatted as Name(arg1,arg2).
    QStringList m_events;
};

void TestInteraction::init()
{
    m_services = std::make_unique<platform::testing::ScriptedServices>();
    m_window = std::make_unique<frmIif>(*m_services);
    // A fixed size keeps layout, scroll ranges and drop positions the same from run to run.
    m_window->resize(1000, 700);
    m_window->show();
    // Clicks and pixel grabs need a window that is really drawn, so the test waits for it to be
    // exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->CreeArborescence(kFormula);
    // The master box exists only after the tree is built from the formula.
    m_master = m_window->miifMaster();
    QVERIFY(m_master);
    m_events.clear();
    // The connection is made after the tree is built, so events raised while building are not in
    // the log.
    connect(m_master, &CtlIif::EventRaised, this,
            [this](const QString& name, const QVariantList& args) {
                QStringList parts;
                for (const QVariant& a : args)
                    parts << a.toString();
                // For example, an Edit event with arguments iifMaster and a && b is logged as
                // Edit(iifMaster,a && b).
                m_events << name + u'(' + parts.join(u',') + u')';
            });
}

void TestInteraction::cleanup()
{
    // Any service call the test did not script fails here. So does any queued answer that no
    // message box consumed.
    QVERIFY(m_services->unscripted().isEmpty());
    QCOMPARE(m_services->pendingAnswers(), 0);
    // Popups left open by a test are closed before the window that owns them is destroyed.
    for (QMenu* menu : m_window->findChildren<QMenu*>())
        menu->close();
    // The window is destroyed before the services it refers to.
    m_window.reset();
    m_services.reset();
}

void TestInteraction::leftClickStartsEdit()
{
    // Part 1 is the condition: SelectedPart becomes ESelectedPartCond.
    leftClick(testing::areaOf(m_master, 1));
    // The events come in this order: the whole text, then the edit with the node name and the part
    // text, then the status message.
    QCOMPARE(m_events, (QStringList{QStringLiteral("TextChanged(Iif(a && b, Iif(c, d, e), f))"),
                                    QStringLiteral("Edit(iifMaster,a && b)"),
                                    QStringLiteral("StatusMessage(") + kEditing + u')'}));
    QCOMPARE(m_master->BackgroundPicture(), CtlIif::kPictureSelected);
    // While the part's text is in the pane, its label on the box is disabled.
    QVERIFY(!m_master->partLabel(1)->isEnabled());
    // In the caption each & of the text is doubled: the text a && b becomes a &&&& b.
    QCOMPARE(m_master->partLabel(1)->caption(), u"a &&&& b");
    QVERIFY(m_master->Edition());
    QCOMPARE(m_master->SelectedPart(), ESelectedPartCond);
    QCOMPARE(m_window->rtfMain()->toPlainText(), u"a && b");
    QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
    QCOMPARE(m_window->panelText(5), kEditing);
    // The edit moves the keyboard focus into the pane.
    QVERIFY(m_window->rtfMain()->hasFocus());
    QCOMPARE(m_services->beeps(), 0);
}

void TestInteraction::leftClickOnNestedCallMarksDependents()
{
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    // Part 2 of the master holds a nested call, so it cannot be edited here. The click beeps once
    // and puts in italics the nested box's parts 2 and 3, which are its values, but not its
    // condition.
    leftClick(testing::areaOf(m_master, 2));
    QCOMPARE(m_services->beeps(), 1);
    QVERIFY(v->partLabel(2)->isItalic());
    QVERIFY(v->partLabel(3)->isItalic());
    QVERIFY(!v->partLabel(1)->isItalic());
    QVERIFY(!m_master->Edition());
    QVERIFY(!m_master->Selection());
    QCOMPARE(m_events.last(),
             QStringLiteral("StatusMessage(Partie du contrôle non éditable. Sélectionnez dans les "
                            "contrôles dépendants les parties affichées en italique.)"));
    // No Edit event at all was raised, not only none as the last event.
    QVERIFY(!m_events.join(u' ').contains(u"Edit("));
    // Any later click clears the marks.
    leftClick(testing::areaOf(v, 2));
    // Clicking iifMasterV's own value removes the italics that the previous click set.
    QVERIFY(!v->partLabel(3)->isItalic());
}

void TestInteraction::editedPartGoesBackToTree()
{
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    // Part 3 of iifMasterV is its value if false, e.
    leftClick(testing::areaOf(v, 3));
    QCOMPARE(m_window->rtfMain()->toPlainText(), u"e");
    m_window->rtfMain()->selectAll();
    // The value is replaced by a call, which turns that value into a new nested box.
    QTest::keyClicks(m_window->rtfMain(), QStringLiteral("Iif(x, y)"));
    QVERIFY(m_master->CtlIsDirty());
    // Return commits the edit. The pane then shows the whole rebuilt formula again, and the new
    // call becomes the box iifMasterVF.
    QTest::keyClick(m_window->rtfMain(), Qt::Key_Return);
    QCOMPARE(m_window->rtfMain()->toPlainText(), u"Iif(a && b, Iif(c, d, Iif(x, y)), f)");
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre);
    QVERIFY(node(QStringLiteral("iifMasterVF")));
    // Back in tree state, the pane no longer takes typing.
    QVERIFY(m_window->rtfMain()->isLocked());
}

void TestInteraction::clickOnGreyedLabelBeeps()
{
    leftClick(testing::areaOf(m_master, 1));
    QCOMPARE(m_services->beeps(), 0);
    // After the first click the label is disabled, so the second click beeps, and the edit that is
    // already open stays open.
    leftClick(testing::areaOf(m_master, 1)); // greyed: belongs to the body
    QCOMPARE(m_services->beeps(), 1);
    QVERIFY(m_master->Edition());
}

void TestInteraction::titlePressStartsDrag()
{
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    // 45 and 30 twips right of and below the corner of the title's text, 120 twips in.
    const testing::OnSurface title =
        testing::pointOf(v, platform::toPixels(QPoint(120 + 45, 120 + 30)));
    // A press alone, with no move, starts the drag.
    testing::press(title);
    // CurX and CurY keep the grab point in twips from the box corner: 120 + 45 = 165 and 120 + 30
    // = 150.
    QCOMPARE(v->CurX(), qint16(120 + 45));
    QCOMPARE(v->CurY(), qint16(120 + 30));
    QCOMPARE(m_events.last(), QStringLiteral("BeginDrag(iifMasterV)"));
    QVERIFY(v->Selection());
    QCOMPARE(m_services->drags().size(), 1);
    QCOMPARE(m_services->drags().at(0).controlName, u"iifMasterV");
    // The drag recorded by the services carries the same grab point, converted to pixels.
    QCOMPARE(m_services->drags().at(0).grabPointPixels, platform::toPixels(QPoint(165, 150)));
    // The release ends the press so that nothing is left pending for cleanup.
    testing::release(title);
}

void TestInteraction::droppedNodeLandsWhereDropped()
{
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    // Point (11, 10) in pixels lies on the title, so this click records a drag. Its grab point is
    // read back next.
    leftClick(testing::pointOf(v, QPoint(11, 10)));
    const QPoint grab = m_services->drags().at(0).grabPointPixels;

    // A real drop on the tree surface, as the drag would end.
    const QPoint dropAt(400, 300);
    // The drag data carries the box name and the grab point, as a real drag started from the box
    // would.
    const auto mime = platform::encodeControlDrag({v->objectName(), grab});
    dragAndDrop(m_window->picIntern(), dropAt, mime.get());
    // The box's top-left corner in twips is the drop point minus the grab offset. For example,
    // with a grab offset of (165, 150), a drop at (X, Y) twips puts Left at X - 165 and Top at Y -
    // 150.
    QCOMPARE(QPoint(v->Left(), v->Top()), platform::toTwips(dropAt) - QPoint(v->CurX(), v->CurY()));
    // The line to the moved node is drawn anew, to its new entry point.
    const auto strokes = m_window->picIntern()->strokes();
    // The condition part's anchor is where the line from the parent ends.
    const PointAncr entry = v->RefPointAncr(ESelectedPartCond);
    QVERIFY(std::any_of(strokes.begin(), strokes.end(), [&](const platform::Stroke& s) {
        return s.to == QPoint(entry.X, entry.Y);
    }));
    // Only one line exists, from the master to iifMasterV, so the old line was replaced and not
    // added to.
    QCOMPARE(strokes.size(), 1);

    // Dropped on the window itself, the node lands under the mouse too.
    const QPoint onWindow = m_window->picContain()->mapTo(m_window.get(), QPoint(300, 100));
    // The same drag data is dropped on the window rather than the surface. The point was mapped
    // from the scroll area's coordinates to the window's.
    dragAndDrop(m_window.get(), onWindow, mime.get());
    // The box origin in window coordinates plus the grab offset in pixels must land exactly on the
    // drop point.
    QCOMPARE(v->mapTo(m_window.get(), QPoint(0, 0)) +
                 platform::toPixels(QPoint(v->CurX(), v->CurY())),
             onWindow);
}

void TestInteraction::escapeClearsMarks()
{
    leftClick(testing::areaOf(m_master, 1));
    // Escape is sent to the box while its condition is being edited.
    testing::key(m_master, Qt::Key_Escape);
    QVERIFY(!m_master->Edition());
    QVERIFY(m_master->partLabel(1)->isEnabled());
    QCOMPARE(m_master->BackgroundPicture(), CtlIif::kPictureNotSelected);
    // Nothing was typed, so Escape ends the edit without asking anything.
    QVERIFY(m_services->shown().isEmpty());
}

void TestInteraction::deleteKeyDeletesFocusedNode()
{
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    // The right click selects the condition, opens its menu and gives the box the focus. The menu
    // is closed so that the key reaches the box.
    rightClick(testing::areaOf(v, 1));
    v->menu(QStringLiteral("mnuContextuelCond"))->close();
    QVERIFY(v->hasFocus());
    // iifMasterV has no nested calls, so Delete removes it with no message.
    testing::key(v, Qt::Key_Delete); // a leaf: no question
    QVERIFY(!node(QStringLiteral("iifMasterV")));
    // The master's value if true falls back to its default text.
    QCOMPARE(m_window->rtfMain()->toPlainText(), u"Iif(a && b, Valeur si vrai, f)");
}

void TestInteraction::rightClickRefusedWhileDirty()
{
    leftClick(testing::areaOf(m_master, 1));
    // One typed letter makes the edit dirty.
    QTest::keyClicks(m_window->rtfMain(), QStringLiteral("z"));
    QVERIFY(m_master->CtlIsDirty());
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    // While the edit is dirty, two right clicks and a press on iifMasterV's title each beep, three
    // beeps in all. No menu opens and no drag starts.
    rightClick(testing::titleOf(v));
    rightClick(testing::areaOf(v, 2));
    testing::press(testing::titleOf(v));
    QCOMPARE(m_services->beeps(), 3);
    QVERIFY(!v->menu(QStringLiteral("mnuContextuelTitre"))->isVisible());
    QVERIFY(m_services->drags().isEmpty());
    // A left click on another part asks before dropping the changed edit.
    m_services->answer(MsgAnswer::No);
    testing::press(testing::areaOf(v, 1));
    QCOMPARE(m_services->shown().last().text, u"Annuler l'édition en cours ?");
    QVERIFY(m_master->Edition());
    QCOMPARE(m_window->panelText(5), kEditing);
}

void TestInteraction::valueMenuEnabling_data()
{
    QTest::addColumn<QString>("nodeName");
    QTest::addColumn<int>("part");
    // The copied column fills the copy buffer before the right click. paste and addAndEdit give
    // the expected enabling.
    QTest::addColumn<bool>("copied");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<bool>("addAndEdit");
    // Paste is enabled only when the buffer is filled. Add and Edit are enabled only on a text
    // value, not on a value holding a nested call.
    QTest::newRow("text value, empty buffer") << "iifMaster" << 3 << false << false << true;
    QTest::newRow("text value, filled buffer") << "iifMasterV" << 2 << true << true << true;
    QTest::newRow("nested call, empty buffer") << "iifMaster" << 2 << false << false << false;
    QTest::newRow("nested call, filled buffer") << "iifMaster" << 2 << true << true << false;
}

void TestInteraction::valueMenuEnabling()
{
    QFETCH(QString, nodeName);
    QFETCH(int, part);
    QFETCH(bool, copied);
    // The buffer is set on the master, yet the row for iifMasterV expects Paste enabled in that
    // box's menu, so the buffer set on the master is used for the nested box too.
    if (copied)
        m_master->setStringCopie(QStringLiteral("Iif(p, q)"));
    CtlIif* n = node(nodeName);
    rightClick(testing::areaOf(n, part));
    QMenu* menu = n->menu(QStringLiteral("mnuContextuelValeur"));
    QVERIFY(menu->isVisible());
    QCOMPARE(n->SelectedPart(), ESelectedPart(part));
    QVERIFY(n->Selection());
    // QTEST compares the value against the row's paste column.
    QTEST(
        item(n, QStringLiteral("mnuContextuelValeur"), QStringLiteral("mnuContextuelValeurColler"))
            ->isEnabled(),
        "paste");
    QFETCH(bool, addAndEdit);
    QCOMPARE(
        item(n, QStringLiteral("mnuContextuelValeur"), QStringLiteral("mnuContextuelValeurAjouter"))
            ->isEnabled(),
        addAndEdit);
    QCOMPARE(
        item(n, QStringLiteral("mnuContextuelValeur"), QStringLiteral("mnuContextuelValeurEditer"))
            ->isEnabled(),
        addAndEdit);
    // Separators are written as "-" so that the menu's layout is compared along with its texts.
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(
        texts,
        (QStringList{QStringLiteral("Copier le texte de la valeur"),
                     QStringLiteral("Copier le texte du contrôle"),
                     QStringLiteral("Copier le contrôle"), QStringLiteral("Couper le contrôle"),
                     QStringLiteral("Coller le contrôle"), QStringLiteral("-"),
                     QStringLiteral("Ajouter un contrôle"), QStringLiteral("Supprimer le contrôle"),
                     QStringLiteral("-"), QStringLiteral("Editer")}));
}

void TestInteraction::titleMenuValueIfFalseText()
{
    // The pane is given a call with no value if false between two runs of the Enregistrer command.
    // The tree is then read back from the window.
    m_window->runCommand(QStringLiteral("Enregistrer"));
    m_window->rtfMain()->setPlainText(QStringLiteral("Iif(a, b)"));
    m_window->runCommand(QStringLiteral("Enregistrer"));
    // The master is looked up again after the two commands rather than taken from m_master.
    CtlIif* m = m_window->miifMaster();
    rightClick(testing::titleOf(m));
    QAction* toggle = item(m, QStringLiteral("mnuContextuelTitre"),
                           QStringLiteral("mnuContextuelTitreValSiFaux"));
    // The master has no value if false, so the toggle offers to add it. The right click on the
    // title selects no part.
    QCOMPARE(toggle->text(), u"Ajouter l'argument \"Valeur si faux\"");
    QVERIFY(!m->Selection());
    QCOMPARE(m->SelectedPart(), ESelectedPartAucun);
    // A right click on the body opens the same menu.
    m->menu(QStringLiteral("mnuContextuelTitre"))->close();
    // Label 3 is made visible by hand, and the toggle's text then offers removal instead. So the
    // text follows whether part 3 is shown.
    m->partLabel(3)->setVisible(true);
    // Only a release is sent, near the body's bottom-left corner. The title menu opens on it all
    // the same.
    testing::release(testing::pointOf(m, QPoint(2, m->height() - 2)), Qt::RightButton);
    QVERIFY(m->menu(QStringLiteral("mnuContextuelTitre"))->isVisible());
    QCOMPARE(toggle->text(), u"Supprimer l'argument \"Valeur si faux\"");
    m_events.clear();
}

void TestInteraction::copiedCallPastedRebuildsSubtree()
{
    // Copy control on the master puts the whole formula in the buffer.
    rightClick(testing::titleOf(m_master));
    choose(m_master, QStringLiteral("mnuContextuelTitre"),
           QStringLiteral("mnuContextuelTitreCopierCtl"));
    QCOMPARE(m_master->StringCopie(), kFormula);
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    rightClick(testing::areaOf(v, 2));
    // The buffer is pasted over iifMasterV's value if true, d.
    choose(v, QStringLiteral("mnuContextuelValeur"), QStringLiteral("mnuContextuelValeurColler"));
    // d is replaced by the whole copied formula, so the tree now nests it inside itself.
    const QString expected =
        QStringLiteral("Iif(a && b, Iif(c, Iif(a && b, Iif(c, d, e), f), e), f)");
    QCOMPARE(m_window->rtfMain()->toPlainText(), expected);
    QVERIFY(node(QStringLiteral("iifMasterVVV")));
    // The deepest pasted call is three levels under the master. Its title spells out that path.
    QCOMPARE(node(QStringLiteral("iifMasterVVV"))->Titre(), u"Vrai P/V/V/V");
    // The last four events are checked. There are 4 calls: the master, iifMasterV, the pasted
    // master and the pasted nested call. They sit at 4 levels, which gives the counts in the
    // status message.
    QCOMPARE(m_events.mid(m_events.size() - 4),
             (QStringList{QStringLiteral("TextChanged(") + expected + u')',
                          QStringLiteral("AreaChange()"),
                          QStringLiteral("TextChanged(") + expected + u')',
                          QStringLiteral("StatusMessage(Fonctions : 4, Niveaux : 4)")}));
}

void TestInteraction::pasteOverCallAsks()
{
    // The master's part 2 already holds a nested call, so pasting over it asks first.
    m_master->setStringCopie(QStringLiteral("Iif(p, q)"));
    rightClick(testing::areaOf(m_master, 2));
    // With No, the formula and the tree stay as they were.
    m_services->answer(MsgAnswer::No);
    choose(m_master, QStringLiteral("mnuContextuelValeur"),
           QStringLiteral("mnuContextuelValeurColler"));
    QCOMPARE(
        m_services->shown().last().text,
        QStringLiteral("L'arborescence à partir de cette partie du contrôle sera redéfinie par le "
                       "collage.\r\nContinuer ? "));
    QCOMPARE(m_master->ReconsTexte(), kFormula);
    rightClick(testing::areaOf(m_master, 2));
    m_services->answer(MsgAnswer::Yes);
    choose(m_master, QStringLiteral("mnuContextuelValeur"),
           QStringLiteral("mnuContextuelValeurColler"));
    // With Yes, the old nested call and its subtree are replaced by the pasted call.
    QCOMPARE(m_window->rtfMain()->toPlainText(), u"Iif(a && b, Iif(p, q), f)");
    QVERIFY(!node(QStringLiteral("iifMasterVF")));
}

void TestInteraction::declinedCutKeepsEverything()
{
    // A marker text in the buffer shows whether a declined cut still wrote to it.
    m_master->setStringCopie(QStringLiteral("avant"));
    rightClick(testing::titleOf(m_master));
    // Cutting the master asks first. With No, neither the buffer nor the tree changes.
    m_services->answer(MsgAnswer::No);
    choose(m_master, QStringLiteral("mnuContextuelTitre"),
           QStringLiteral("mnuContextuelTitreCouper"));
    QCOMPARE(m_master->StringCopie(), u"avant");
    QCOMPARE(m_master->ReconsTexte(), kFormula);
    QVERIFY(node(QStringLiteral("iifMasterV")));

    // Accepted on a child: the child goes, its text stays in the buffer.
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    // No answer is queued for this cut of the nested box.
    rightClick(testing::titleOf(v));
    choose(v, QStringLiteral("mnuContextuelTitre"), QStringLiteral("mnuContextuelTitreCouper"));
    // Cutting the nested box copies its text into the buffer and removes the box.
    QCOMPARE(m_master->StringCopie(), u"Iif(c, d, e)");
    QVERIFY(!node(QStringLiteral("iifMasterV")));
}

void TestInteraction::deleteFromValueMenuDeletesNode()
{
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    // Delete from a value's menu removes the whole box, not only that value.
    rightClick(testing::areaOf(v, 3));
    choose(v, QStringLiteral("mnuContextuelValeur"),
           QStringLiteral("mnuContextuelValeurSupprimer"));
    QVERIFY(!node(QStringLiteral("iifMasterV")));
    // The master's value if true then falls back to its default text.
    QCOMPARE(m_master->ReconsTexte(), u"Iif(a && b, Valeur si vrai, f)");

    // On the master the whole tree goes, after its question.
    rightClick(testing::areaOf(m_master, 3));
    // Deleting the master asks first. With Yes, the master, the pane text and the tree state are
    // all cleared.
    m_services->answer(MsgAnswer::Yes);
    choose(m_master, QStringLiteral("mnuContextuelValeur"),
           QStringLiteral("mnuContextuelValeurSupprimer"));
    QVERIFY(!m_window->miifMaster());
    QCOMPARE(m_window->rtfMain()->toPlainText(), QString());
    QCOMPARE(m_window->meEtat(), brelok::EtatVide);
}

void TestInteraction::addNestedCall()
{
    // Add on the master's value if false, f, replaces it with a new call holding default texts.
    rightClick(testing::areaOf(m_master, 3));
    choose(m_master, QStringLiteral("mnuContextuelValeur"),
           QStringLiteral("mnuContextuelValeurAjouter"));
    // The new call's box is named with F for the false branch, just as V names the true one.
    CtlIif* f = node(QStringLiteral("iifMasterF"));
    QVERIFY(f);
    QCOMPARE(f->Caption(2), u"Valeur si vrai");
    QCOMPARE(m_window->rtfMain()->toPlainText(),
             u"Iif(a && b, Iif(c, d, e), Iif(Condition, Valeur si vrai, Valeur si faux))");
    // Adding a box raises AreaChange.
    QVERIFY(m_events.contains(QStringLiteral("AreaChange()")));
}

void TestInteraction::toggleValueIfFalse()
{
    m_window->runCommand(QStringLiteral("Enregistrer"));
    // Both nested calls here take two arguments.
    m_window->rtfMain()->setPlainText(QStringLiteral("Iif(a, Iif(b, c), Iif(d, e))"));
    m_window->runCommand(QStringLiteral("Enregistrer"));
    CtlIif* m = m_window->miifMaster();
    rightClick(testing::titleOf(m));
    // Removing the master's value if false, which holds a nested call, asks first with an
    // exclamation icon. Yes is queued before the pick.
    m_services->answer(MsgAnswer::Yes);
    choose(m, QStringLiteral("mnuContextuelTitre"), QStringLiteral("mnuContextuelTitreValSiFaux"));
    QCOMPARE(m_services->shown().size(), 1);
    QCOMPARE(m_services->shown().at(0).text,
             u"La partie d'arborescence dépendante de cet argument sera supprimée. Continuer ?");
    QCOMPARE(m_services->shown().at(0).icon, platform::MsgIcon::Exclamation);
    QCOMPARE(m_window->rtfMain()->toPlainText(), u"Iif(a, Iif(b, c))");
    QVERIFY(node(QStringLiteral("iifMasterV")));
    QVERIFY(!node(QStringLiteral("iifMasterF")));
    // Once iifMasterF is gone, only the line to iifMasterV remains.
    QCOMPARE(m_window->picIntern()->strokes().size(), 1);

    // Adding the argument back raises no question, and the argument returns with its default text.
    rightClick(testing::titleOf(m));
    choose(m, QStringLiteral("mnuContextuelTitre"), QStringLiteral("mnuContextuelTitreValSiFaux"));
    QCOMPARE(m_window->rtfMain()->toPlainText(), u"Iif(a, Iif(b, c), Valeur si faux)");
}

void TestInteraction::copyTextsToClipboard_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("clipboard");
    // Each row names the menu, the action, the part right-clicked and the clipboard text expected.
    QTest::newRow("condition text") << "mnuContextuelCond"
                                    << "mnuContextuelCondCopierTxt" << 1 << "c";
    QTest::newRow("node text from condition")
        << "mnuContextuelCond"
        << "mnuContextuelCondCopierTxtCtl" << 1 << "Iif(c, d, e)";
    QTest::newRow("value text") << "mnuContextuelValeur"
                                << "mnuContextuelValeurCopierTxt" << 3 << "e";
    QTest::newRow("node text from value")
        << "mnuContextuelValeur"
        << "mnuContextuelValeurCopierTxtCtl" << 2 << "Iif(c, d, e)";
    // Row for the title menu, which passes part 0 to areaOf.
    QTest::newRow("node text from title")
        << "mnuContextuelTitre"
        << "mnuContextuelTitreCopierTxtCtl" << 0 << "Iif(c, d, e)";
}

void TestInteraction::copyTextsToClipboard()
{
    QFETCH(QString, menu);
    QFETCH(QString, action);
    QFETCH(int, part);
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    rightClick(testing::areaOf(v, part));
    choose(v, menu, action);
    // The clipboard is cleared exactly once before the text is set.
    QTEST(m_services->clipboardText(), "clipboard");
    QCOMPARE(m_services->clipboardClears(), 1);
}

void TestInteraction::ignoresInputOutsideTree()
{
    // A box is added to the control collection directly on the surface, outside the tree built
    // from the formula.
    auto* loose = qobject_cast<CtlIif*>(
        m_window->controls().add(morvane::kClassId, QStringLiteral("seul"), m_window->picIntern()));
    loose->show();
    // Clicks and keys on this box start no edit, open no menu and do not beep, although the box
    // does take the focus.
    leftClick(testing::areaOf(loose, 1));
    rightClick(testing::titleOf(loose));
    QVERIFY(loose->hasFocus());
    testing::key(loose, Qt::Key_Escape);
    QVERIFY(!loose->Edition());
    QVERIFY(!loose->menu(QStringLiteral("mnuContextuelTitre"))->isVisible());
    QCOMPARE(m_services->beeps(), 0);
    // The pane still shows the original formula.
    QCOMPARE(m_window->rtfMain()->toPlainText(), kFormula);
}

// Arrows go up to the parent, down to the first child, across between the two children;
// each box reached is selected and has the focus; Shift+F10 opens its title's menu.
void TestInteraction::arrowsGoFromBoxToBox()
{
    // For this formula, iifMasterV is Iif(b, 1, Iif(d, 5, 6)), iifMasterF is Iif(c, 3, 4), and
    // iifMasterVF is Iif(d, 5, 6).
    m_window->CreeArborescence(QStringLiteral("Iif(a, Iif(b, 1, Iif(d, 5, 6)), Iif(c, 3, 4))"));
    CtlIif* top = m_window->miifMaster();
    leftClick(testing::titleOf(top));
    QVERIFY(top->hasFocus());
    // The key goes to whatever has the focus. The check passes only when the named box exists, has
    // the focus, is the focused box and is drawn selected.
    const auto at = [this](Qt::Key key, const QString& name) {
        QTest::keyClick(QApplication::focusWidget(), key);
        CtlIif* n = node(name);
        return n && n->hasFocus() && testing::focusedBox() == n &&
               n->BackgroundPicture() == CtlIif::kPictureSelected;
    };
    QVERIFY(at(Qt::Key_Down, QStringLiteral("iifMasterV")));
    QVERIFY(at(Qt::Key_Right, QStringLiteral("iifMasterF")));
    QVERIFY(at(Qt::Key_Right, QStringLiteral("iifMasterF"))); // no box further right
    QVERIFY(at(Qt::Key_Left, QStringLiteral("iifMasterV")));
    QVERIFY(at(Qt::Key_Down, QStringLiteral("iifMasterVF"))); // no value if true box: the other
    QVERIFY(at(Qt::Key_Up, QStringLiteral("iifMasterV")));
    QVERIFY(at(Qt::Key_Up, QStringLiteral("iifMaster")));
    QVERIFY(at(Qt::Key_Up, QStringLiteral("iifMaster")));
    // Shift+F10 on a box with no part selected opens its title menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(top->menu(QStringLiteral("mnuContextuelTitre"))->isVisible());
    top->menu(QStringLiteral("mnuContextuelTitre"))->close();

    // Down a chain deeper than the window: each box reached comes into view.
    QString chain = QStringLiteral("\"fin\"");
    // Each pass wraps the chain in another call on its value if false. Twelve passes give Iif(c11,
    // "a", Iif(c10, ... "fin")), twelve boxes deep.
    for (int i = 0; i < 12; ++i)
        chain = QStringLiteral("Iif(c%1, \"a\", %2)").arg(i).arg(chain);
    m_window->CreeArborescence(chain);
    leftClick(testing::titleOf(m_window->miifMaster()));
    // Eleven Down keys go from the top box at level 1 down to level 12.
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    CtlIif* deepest = testing::focusedBox();
    QVERIFY(deepest && deepest->Niveau() == 12);
    QWidget* view = m_window->picContain();
    // The whole box lies inside the scroll area's visible rectangle.
    QVERIFY(view->rect().contains(QRect(deepest->mapTo(view, QPoint(0, 0)), deepest->size())));
}

// Tab goes through the focused box's parts and then on; Enter edits the part reached, as a
// click does, and Shift+F10 opens that part's menu.
void TestInteraction::tabGoesThroughTheParts()
{
    // The value if true is the text "oui" and the value if false is a call.
    m_window->CreeArborescence(QStringLiteral("Iif(a, \"oui\", Iif(c, 3, 4))"));
    CtlIif* top = m_window->miifMaster();
    leftClick(testing::titleOf(top));
    QVERIFY(top->hasFocus());
    // Returns the key-frame mark of parts 1 to 3, in that order.
    const auto marks = [top] {
        QList<bool> out;
        for (int part = 1; part <= 3; ++part)
            out << top->partLabel(part)->keyMark();
        return out;
    };
    // keyPart 0 means that no part has been reached with Tab yet.
    QCOMPARE(top->keyPart(), 0);
    // Each Tab moves one part on. Shift+Tab moves one part back, from 3 to 2, without leaving the
    // box.
    testing::key(top, Qt::Key_Tab);
    QCOMPARE(top->keyPart(), 1);
    QCOMPARE(marks(), (QList<bool>{true, false, false}));
    testing::key(top, Qt::Key_Tab);
    testing::key(top, Qt::Key_Tab);
    QCOMPARE(marks(), (QList<bool>{false, false, true}));
    testing::key(top, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(top->keyPart(), 2);
    QVERIFY(top->hasFocus());

    // Shift+F10: the value's menu, the part selected.
    testing::key(top, Qt::Key_F10, Qt::ShiftModifier);
    // Shift+F10 on part 2 opens the value menu and selects that part.
    QMenu* values = top->menu(QStringLiteral("mnuContextuelValeur"));
    QVERIFY(values->isVisible());
    values->close();
    QCOMPARE(top->SelectedPart(), morvane::ESelectedPartVrai);

    // Enter: the value is edited in the pane, as after a click.
    QApplication::setActiveWindow(m_window.get());
    // The window is made active and the box focused again after the menu, so that Return reaches
    // the box. keyPart is still 2.
    top->setFocus(Qt::OtherFocusReason);
    QCOMPARE(top->keyPart(), 2);
    // Return edits the part reached, with the same state and pane text as a click would give.
    testing::key(top, Qt::Key_Return);
    QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
    QCOMPARE(m_window->rtfMain()->toPlainText(), QStringLiteral("\"oui\""));
    QVERIFY(!top->partLabel(2)->isEnabled());
    // The edit moves the focus into the pane, and the key frame goes with it.
    QCOMPARE(marks(), (QList<bool>{false, false, false})); // the frame goes with the focus

    // Past the last part, Tab leaves the box.
    QTest::keyClick(m_window->rtfMain(), Qt::Key_Escape);
    // Clicking the title resets the parts walk. Four Tabs then go past parts 1, 2 and 3 and off
    // the box, and keyPart drops back to 0.
    leftClick(testing::titleOf(top));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!top->hasFocus());
    QCOMPARE(top->keyPart(), 0);
}

// Shift+Tab in the pane goes back into the tree, to the box that had the focus last; to the box
// that hides it in a collapsed branch, to the top box when it is gone.
void TestInteraction::shiftTabFromThePaneGoesBackToTheTree()
{
    // The window must be active for setFocus and the key events to take effect.
    QApplication::setActiveWindow(m_window.get());
    m_window->CreeArborescence(QStringLiteral("Iif(a, Iif(b, 1, Iif(d, 5, 6)), Iif(c, 3, 4))"));
    CtlIif* top = m_window->miifMaster();
    CtlIif* deep = node(QStringLiteral("iifMasterVF"));
    QWidget* pane = m_window->rtfMain();
    // The helper focuses the pane and sends Shift+Tab to it. A failing QVERIFY inside it returns
    // from the lambda only.
    const auto backFromThePane = [pane] {
        pane->setFocus(Qt::MouseFocusReason);
        QVERIFY(pane->hasFocus());
        QTest::keyClick(pane, Qt::Key_Backtab, Qt::ShiftModifier);
    };

    leftClick(testing::titleOf(deep));
    QVERIFY(deep->hasFocus());
    backFromThePane();
    QVERIFY(deep->hasFocus());
    // The pane still shows the whole formula, so going back typed nothing.
    QCOMPARE(m_window->rtfMain()->toPlainText(), top->ReconsTexte()); // nothing typed

    // While a part is edited, the pane's text is editable: Shift+Tab goes back all the same,
    // and the edit stays open.
    leftClick(testing::areaOf(deep, 1));
    // Clicking deep's condition, d, opens an edit.
    QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
    backFromThePane();
    QVERIFY(deep->hasFocus());
    QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
    QCOMPARE(m_window->rtfMain()->toPlainText(), QStringLiteral("d"));
    // Escape ends that edit before the next case.
    QTest::keyClick(pane, Qt::Key_Escape);

    // The box that had the focus hidden in a collapsed branch: the box that hides it.
    CtlIif* left = node(QStringLiteral("iifMasterV"));
    // Focus goes to deep first, then the branch holding it is collapsed from iifMasterV's title
    // menu.
    leftClick(testing::titleOf(deep));
    rightClick(testing::titleOf(left));
    choose(left, QStringLiteral("mnuContextuelTitre"), QStringLiteral("mnuContextuelTitreReplier"));
    QVERIFY(deep->isHidden());
    backFromThePane();
    QVERIFY(left->hasFocus());
    // A new tree: the top box.
    m_window->CreeArborescence(QStringLiteral("Iif(x, 1, 2)"));
    // After a new tree is built, the remembered box no longer exists, so the focus goes to the new
    // master.
    backFromThePane();
    QVERIFY(m_window->miifMaster()->hasFocus());
}

// A branch collapses from the title menu or with "-", showing how many calls it hides, and
// opens with "+"; lines follow, the formula never changes, and a box reached by the keys or
// by Find inside a collapsed branch is shown.
void TestInteraction::branchesCollapseAndOpen()
{
    // Five calls: the master, iifMasterV, iifMasterVF, iifMasterF and iifMasterFF, which holds
    // "fin". That makes one line per parent and child link, 4 in all.
    const QString formula =
        QStringLiteral("Iif(a, Iif(b, 1, Iif(d, 5, 6)), Iif(c, 3, Iif(e, \"fin\", 0)))");
    m_window->CreeArborescence(formula);
    CtlIif* top = m_window->miifMaster();
    CtlIif* left = node(QStringLiteral("iifMasterV"));
    CtlIif* deep = node(QStringLiteral("iifMasterVF"));
    // Counts every box on the surface that is visible.
    const auto shownBoxes = [this] {
        int shown = 0;
        for (CtlIif* n : m_window->picIntern()->findChildren<CtlIif*>())
            shown += n->isVisible();
        return shown;
    };
    const auto lines = [this] {
        // The tree is laid out again before the lines are counted, so the lines match what is
        // shown.
        m_window->relayout();
        return m_window->picIntern()->strokes().size();
    };
    QCOMPARE(shownBoxes(), 5);
    QCOMPARE(lines(), qsizetype(4));

    // From the title menu: the branch under "iifMasterV" goes, its count shows.
    rightClick(testing::titleOf(left));
    // The action is read before choose, to check its label.
    QAction* fold = left->menu(QStringLiteral("mnuContextuelTitre"))
                        ->findChild<QAction*>(QStringLiteral("mnuContextuelTitreReplier"));
    QCOMPARE(fold->text(), QStringLiteral("Réduire la branche (-)"));
    choose(left, QStringLiteral("mnuContextuelTitre"), QStringLiteral("mnuContextuelTitreReplier"));
    QVERIFY(left->isCollapsed());
    QVERIFY(!deep->isVisible());
    // Collapsing iifMasterV hides only iifMasterVF. That leaves 4 boxes, 3 lines and a badge of
    // +1.
    QCOMPARE(shownBoxes(), 4);
    QCOMPARE(lines(), qsizetype(3));
    QCOMPARE(left->collapseBadge(), QStringLiteral("+1"));
    QVERIFY(badgeShows(left));
    QVERIFY(!badgeShows(top));
    // Collapsing changes only the display, never the formula.
    QCOMPARE(top->ReconsTexte(), formula);

    // "-" on the master: everything under it; "+" brings back only what was not collapsed.
    leftClick(testing::titleOf(top));
    // "-" on the master hides all 4 boxes under it. 1 box is shown, with no lines.
    testing::key(top, Qt::Key_Minus);
    QCOMPARE(top->collapseBadge(), QStringLiteral("+4"));
    QCOMPARE(shownBoxes(), 1);
    QCOMPARE(lines(), qsizetype(0));
    testing::key(top, Qt::Key_Down); // nothing to go down to while collapsed
    QVERIFY(top->hasFocus());
    // "+" reopens the master, but iifMasterV stays collapsed. The 4 shown boxes are the master,
    // iifMasterV, iifMasterF and iifMasterFF.
    testing::key(top, Qt::Key_Plus);
    QCOMPARE(shownBoxes(), 4);
    QCOMPARE(top->collapseBadge(), QString());
    QVERIFY(!badgeShows(top));
    QVERIFY(!deep->isVisible());

    // A box added under a collapsed branch stays hidden, its count grows.
    CtlIif* right = node(QStringLiteral("iifMasterF"));
    leftClick(testing::titleOf(right));
    // "-" collapses iifMasterF, hiding iifMasterFF.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus);
    QVERIFY(!node(QStringLiteral("iifMasterFF"))->isVisible());
    QCOMPARE(top->ReconsTexte(), formula);
    // Add on iifMasterF's value if true, 3, creates iifMasterFV under the collapsed branch. The
    // box stays hidden and the badge grows to +2.
    rightClick(testing::areaOf(right, 2));
    choose(right, QStringLiteral("mnuContextuelValeur"),
           QStringLiteral("mnuContextuelValeurAjouter"));
    QVERIFY(node(QStringLiteral("iifMasterFV")) &&
            !node(QStringLiteral("iifMasterFV"))->isVisible());
    QCOMPARE(right->collapseBadge(), QStringLiteral("+2"));
    // Only the master's two lines are left, because both of its children are collapsed.
    QCOMPARE(lines(), qsizetype(2));

    // Reached by Find, a box inside a collapsed branch is shown (its branch opens).
    QApplication::setActiveWindow(m_window.get());
    // Ctrl+F on the window is followed by typing "fin" into whatever then holds the focus. The box
    // holding "fin" is shown and its branch opens.
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("fin"));
    QVERIFY(node(QStringLiteral("iifMasterFF"))->isVisible());
    QVERIFY(!node(QStringLiteral("iifMasterF"))->isCollapsed());
    QVERIFY(left->isCollapsed()); // the other branch stays as it was

    // A box with no call under it has nothing to collapse.
    CtlIif* leaf = node(QStringLiteral("iifMasterFF"));
    // iifMasterFF has no call under it, so its Replier action is disabled and "-" collapses
    // nothing.
    rightClick(testing::titleOf(leaf));
    QMenu* leafMenu = leaf->menu(QStringLiteral("mnuContextuelTitre"));
    QVERIFY(leafMenu->isVisible());
    QVERIFY(
        !leafMenu->findChild<QAction*>(QStringLiteral("mnuContextuelTitreReplier"))->isEnabled());
    leafMenu->close();
    leftClick(testing::titleOf(leaf));
    testing::key(leaf, Qt::Key_Minus);
    QVERIFY(!leaf->isCollapsed());
}

// The scroll area holds the boxes shown: a collapsed branch gives back its room, and takes it
// again once it opens.
void TestInteraction::scrollAreaFollowsWhatIsShown()
{
    QString formula = QStringLiteral("x");
    // Each pass puts the previous formula in both values, so the box count follows 1, 3, 7, 15,
    // 31, that is 2^n - 1.
    for (int level = 0; level < 5; ++level) // 31 boxes, far wider and deeper than the window
        formula = QStringLiteral("Iif(a, ") + formula + QStringLiteral(", ") + formula + u')';
    m_window->CreeArborescence(formula);
    CtlIif* top = m_window->miifMaster();
    // extFaux gives the master's value-if-false child.
    CtlIif* right = top->extFaux();
    QWidget* surface = m_window->picIntern();
    QWidget* area = m_window->picContain();
    QScrollBar* h = m_window->scrHIif();
    QScrollBar* v = m_window->scrVIif();
    // What the boxes shown need, with the margin the tree keeps right of and below them, at
    // least the viewport.
    const auto needed = [&] {
        // The extent is computed in twips and converted to pixels.
        int right = 0;
        int bottom = 0;
        for (CtlIif* n : surface->findChildren<CtlIif*>()) {
            // Hidden boxes are skipped, so a collapsed branch adds no room.
            if (n->isHidden())
                continue;
            // 500 twips of margin are kept right of and below the farthest box shown.
            right = qMax(right, n->Left() + n->Width() + 500);
            bottom = qMax(bottom, n->Top() + n->Height() + 500);
        }
        return platform::toPixels(QSize(right, bottom)).expandedTo(area->size());
    };
    // The full size is kept, to compare against once every branch is open again.
    const QSize whole = surface->size();
    QCOMPARE(whole, needed());
    QVERIFY(h->maximum() > 0 && v->maximum() > 0);

    // The right half collapsed: the area is as wide as the left half.
    leftClick(testing::titleOf(right));
    // With the right half collapsed, the surface narrows to what the left half needs.
    testing::key(right, Qt::Key_Minus);
    QVERIFY(right->isCollapsed());
    QCOMPARE(surface->size(), needed());
    QVERIFY(surface->width() < whole.width());

    // Everything under the top box collapsed: nothing to scroll, both bars out of sight.
    leftClick(testing::titleOf(top));
    // With everything under the master collapsed, the surface shrinks to the viewport. Both scroll
    // ranges become 0, and the bars are moved out of the visible area.
    testing::key(top, Qt::Key_Minus);
    QCOMPARE(surface->size(), area->size());
    QCOMPARE(h->maximum(), 0);
    QCOMPARE(v->maximum(), 0);
    QVERIFY(h->y() >= area->height() && v->x() >= area->width());

    // Opened again, step by step, the tree takes its room back.
    testing::key(top, Qt::Key_Plus);
    // iifMasterF is still collapsed here, so the size is what needed() gives, not the full size.
    QCOMPARE(surface->size(), needed());
    leftClick(testing::titleOf(right));
    testing::key(right, Qt::Key_Plus);
    // Once both branches are open, the surface is back to its first size.
    QCOMPARE(surface->size(), whole);
    QVERIFY(h->maximum() > 0 && v->maximum() > 0);
}

// What the README and the help say of the Delete key and of the title menu is what the window
// does: a call with no nested calls goes without a question, one with nested calls and the top
// call ask first; the title menu ends with "Chemin" and then the branch's item.
void TestInteraction::theDocsTellTheDeletesAndTheTitleMenuAsTheyAre()
{
    // iifMasterV holds a nested call and iifMasterF holds none.
    m_window->CreeArborescence(QStringLiteral("Iif(a, Iif(b, Iif(c, 1, 2), 3), Iif(d, 4, 5))"));
    m_master = m_window->miifMaster();
    // Selects the named box with a click, presses Delete, and returns how many messages have been
    // shown so far.
    const auto deleteKey = [this](const QString& name) {
        CtlIif* n = node(name);
        leftClick(testing::titleOf(n));
        testing::key(n, Qt::Key_Delete);
        return m_services->shown().size();
    };
    // The count stays 0 for iifMasterF, which holds no nested call.
    QCOMPARE(deleteKey(QStringLiteral("iifMasterF")), 0); // no nested call: no question
    QVERIFY(!node(QStringLiteral("iifMasterF")));
    // No is queued so that iifMasterV survives its question, and the master survives the one
    // after.
    m_services->answer(MsgAnswer::No);
    QCOMPARE(deleteKey(QStringLiteral("iifMasterV")), 1); // nested calls go with it
    QCOMPARE(m_services->shown().last().text,
             QStringLiteral("L'arborescence à partir de cette partie du contrôle sera "
                            "supprimée.\r\nContinuer ? "));
    m_services->answer(MsgAnswer::No);
    QCOMPARE(deleteKey(QStringLiteral("iifMaster")), 2); // the top call empties the pane

    // The title menu as the mouse opens it on a box with a branch.
    CtlIif* branch = node(QStringLiteral("iifMasterV"));
    rightClick(testing::titleOf(branch));
    QMenu* menu = branch->menu(QStringLiteral("mnuContextuelTitre"));
    QVERIFY(menu->isVisible());
    // Only visible items that are not separators are kept, in menu order.
    QStringList items;
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible())
            items << action->text();
    menu->close();
    QVERIFY(items.size() >= 2);
    // Chemin must be second to last and the branch item last.
    QCOMPARE(items[items.size() - 2], QStringLiteral("Chemin"));
    QVERIFY(items.last().startsWith(QStringLiteral("Réduire la branche")));

    // The help's list of the title menu names the last two in that order, nothing after.
    const brelok::HelpFile help =
        brelok::HelpFile::load(QFINDTESTDATA("../../editor/help/Brelok.hlp"));
    QVERIFY(help.contains(4));
    const QString tree = QTextDocumentFragment::fromHtml(help.find(4)->body).toPlainText();
    // The list of title menu items runs from this phrase to the end of its line.
    const qsizetype titleMenu = tree.indexOf(QStringLiteral("sur la barre de titre :"));
    QVERIFY(titleMenu >= 0);
    const QString listed = tree.mid(titleMenu, tree.indexOf(u'\n', titleMenu) - titleMenu);
    // Item names in the help are enclosed in « and ».
    static const QRegularExpression named(QStringLiteral("« ([^»]+) »"));
    QStringList names;
    for (const auto& match : named.globalMatch(listed))
        names << match.captured(1);
    QVERIFY(names.size() >= 2);
    // In the help, Chemin must come right before Réduire la branche, and the window's last item
    // must start with that name. On failure the names found are printed, joined with |.
    QVERIFY2(
        names.indexOf(QStringLiteral("Chemin")) ==
                names.indexOf(QStringLiteral("Réduire la branche")) - 1 &&
            items.last().startsWith(names[names.indexOf(QStringLiteral("Réduire la branche"))]),
        qPrintable(names.join(u'|')));
    QVERIFY(tree.contains(
        QStringLiteral("un contrôle sans contrôle dépendant est supprimé sans question")));

    // The README says the same.
    QFile readme(QFINDTESTDATA("../../README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    // simplified folds line breaks and repeated spaces, so phrases wrapped across lines in the
    // README still match.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    QVERIFY(!text.contains(QStringLiteral("the last item of the title menu")));
    QVERIFY(text.contains(QStringLiteral("a call with no nested calls goes without a question")));
}

BRELOK_TEST_MAIN(TestInteraction)
void TestInteraction::aRepairedValueLosesItsGreyLook_data()
{
    // Each row builds a tree whose given part holds a call that cannot be read, then mends it by
    // the named method.
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("repair");
    // A one-argument call sits in the value if true (part 2) or in the value if false (part 3).
    const QString inTrue = QStringLiteral("Iif(a, Iif([Tare]), c)");
    const QString inFalse = QStringLiteral("Iif(a, b, Iif([Tare]))");
    QTest::newRow("paste") << inTrue << 2 << u"paste"_s;
    QTest::newRow("paste, value if false") << inFalse << 3 << u"paste"_s;
    QTest::newRow("edit, a call") << inTrue << 2 << u"edit Iif([Tare] > 0, 1, 2)"_s;
    QTest::newRow("edit, text") << inFalse << 3 << u"edit [Tare]"_s;
    QTest::newRow("add") << inTrue << 2 << u"add"_s;
    QTest::newRow("add, value if false") << inFalse << 3 << u"add"_s;
    QTest::newRow("value if false taken away and added") << inFalse << 3 << u"toggle"_s;
    // The undo row starts from a valid formula. The bad call is typed in afterwards, so that
    // Ctrl+Z can take it back out.
    QTest::newRow("undo") << QStringLiteral("Iif(a, b, c)") << 2 << u"undo"_s;
}

// However a value in error is mended, it takes the look of every other value again.
void TestInteraction::aRepairedValueLosesItsGreyLook()
{
    QFETCH(QString, formula);
    QFETCH(int, part);
    QFETCH(QString, repair);
    // Edits the given part of the current master: select all, type, Return, then process events so
    // the tree is rebuilt.
    const auto edit = [this, part](const QString& text) {
        leftClick(testing::areaOf(m_window->miifMaster(), part));
        m_window->rtfMain()->selectAll();
        QTest::keyClicks(m_window->rtfMain(), text);
        QTest::keyClick(m_window->rtfMain(), Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    m_services->answer(MsgAnswer::Ok); // the call that cannot be read
    // In the undo row, the error comes from an edit rather than from the formula being read.
    if (repair == u"undo") {
        m_window->CreeArborescence(formula);
        QCoreApplication::processEvents();
        edit(QStringLiteral("Iif([Tare])"));
    } else {
        m_window->CreeArborescence(formula);
        QCoreApplication::processEvents();
    }
    CtlIif* m = m_window->miifMaster();
    PartLabel* label = m->partLabel(part);
    // The condition's drawn background is the reference for a normal part.
    const QColor normal = drawnBackground(m, 1);
    // A value in error is marked ETpValErr, takes the button-face colour, and is drawn differently
    // from the reference.
    QCOMPARE(m->TypePart(ESelectedPart(part)), ETpValErr);
    QCOMPARE(label->backColor(), kColorButtonFace);
    QVERIFY(drawnBackground(m, part) != normal);

    if (repair == u"paste") {
        m->setStringCopie(QStringLiteral("Iif([Tare] > 0, 1, 2)"));
        rightClick(testing::areaOf(m, part));
        choose(m, QStringLiteral("mnuContextuelValeur"),
               QStringLiteral("mnuContextuelValeurColler"));
    } else if (repair.startsWith(u"edit ")) {
        // mid(5) drops the "edit " prefix, so "edit [Tare]" types [Tare].
        edit(repair.mid(5));
    } else if (repair == u"add") {
        rightClick(testing::areaOf(m, part));
        choose(m, QStringLiteral("mnuContextuelValeur"),
               QStringLiteral("mnuContextuelValeurAjouter"));
    } else if (repair == u"toggle") {
        // The first pick removes the value if false and the second adds it back, with its default
        // text.
        for (int i = 0; i < 2; ++i) {
            rightClick(testing::titleOf(m));
            choose(m, QStringLiteral("mnuContextuelTitre"),
                   QStringLiteral("mnuContextuelTitreValSiFaux"));
        }
        QCOMPARE(m->Caption(part), u"Valeur si faux"_s);
    } else {
        // Ctrl+Z goes to the active window.
        QApplication::setActiveWindow(m_window.get());
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    // The master and its label are looked up again, since the repair may have rebuilt the tree.
    m = m_window->miifMaster();
    label = m->partLabel(part);
    // After the repair, the part has lost its error type, colour and drawn look.
    QVERIFY(m->TypePart(ESelectedPart(part)) != ETpValErr);
    QCOMPARE(label->backColor(), kColorWindow);
    QCOMPARE(drawnBackground(m, part), normal);
}

// A call copied from the tree was told about when it was read: pasted, it tells nothing again,
// while a call typed into a value tells what it has to in one box.
void TestInteraction::aPastedCallTellsNothingAgain()
{
    // As the node control reads: the text after a nested call stays with its call.
    m_window.reset();
    // The window is destroyed before readStrictly is applied to the services, then rebuilt with
    // the same steps as init.
    testing::readStrictly(*m_services);
    m_window = std::make_unique<frmIif>(*m_services);
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // One Ok is queued for the single message that reading this formula raises.
    m_services->answer(MsgAnswer::Ok);
    // The value if true is a call followed by & " kg". The value if false, Iif(e), has one
    // argument. Text follows the master call too.
    m_window->CreeArborescence(QStringLiteral("Iif(a, Iif(b, c, d) & \" kg\", Iif(e)) & \"!\""));
    QCOMPARE(m_services->shown().size(), 1);
    CtlIif* v = node(QStringLiteral("iifMasterV"));
    rightClick(testing::titleOf(v));
    // Copying iifMasterV's box copies its call together with the text after it.
    choose(v, QStringLiteral("mnuContextuelTitre"), QStringLiteral("mnuContextuelTitreCopierCtl"));
    CtlIif* m = m_window->miifMaster();
    // The copy is pasted over the master's value if false.
    rightClick(testing::areaOf(m, 3));
    choose(m, QStringLiteral("mnuContextuelValeur"), QStringLiteral("mnuContextuelValeurColler"));
    QCOMPARE(m_window->rtfMain()->toPlainText(),
             u"Iif(a, Iif(b, c, d) & \" kg\", Iif(b, c, d) & \" kg\") & \"!\""_s);
    // The paste raises no further message, so the count stays at 1.
    QCOMPARE(m_services->shown().size(), 1);

    m_services->answer(MsgAnswer::Ok);
    // Part 2 of the pasted box is edited by typing a call that holds a one-argument call.
    leftClick(testing::areaOf(node(QStringLiteral("iifMasterF")), 2));
    m_window->rtfMain()->selectAll();
    QTest::keyClicks(m_window->rtfMain(), u"Iif(x, Iif(y), 1) & \" g\""_s);
    QTest::keyClick(m_window->rtfMain(), Qt::Key_Return);
    // That edit raises exactly one more message.
    QCOMPARE(m_services->shown().size(), 2);
    const QString told = m_services->shown().last().text;
    // The message has a single blank-line break and names the text that follows the call.
    QCOMPARE(told.count(u"\r\n\r\n"_s), 1);
    QVERIFY(told.startsWith(u"Le texte à insérer dans le contrôle comporte une erreur"_s));
    QVERIFY(told.contains(u"\" g\""_s));
}

#include "tst_interaction.moc"
