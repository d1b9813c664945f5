// The tree's history with the real mouse and keys: each change one step, undone and redone
// with the formula, the tree's shape and every box's place; no question asked again, no tree
// lost; typing in an edit keeps the pane's own undo.
#include "window_fixture.h"

#include <frmiif.h>
#include <textpane.h>

#include <ctliif/ctliif.h>
#include <ctliif/partlabel.h>
#include <platform/control_collection.h>
#include <platform/control_drag.h>
#include <platform/picture_box.h>
#include <platform/testing/test_main.h>

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>

using namespace Qt::StringLiterals;
using brelok::frmIif;
using brelok::TreeSnapshot;
using morvane::CtlIif;

class TestUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void randomStepsUndoAndRedo_data();
    void randomStepsUndoAndRedo();
    void buildingAndGivingBackAreSteps();
    void typingInAnEditIsThePanesOwn();
    void aClickOnATitleIsNoStep_data();
    void aClickOnATitleIsNoStep();
    void typedTextIsNeverLost();
    void undoKeysInThePane_data();
    void undoKeysInThePane();
    void undoAndRedoGreyedWithNothingToDo();
    void stepNames_data();
    void stepNames();

private:
    frmIif* window() const { return m_open.window.get(); }
    brelok::TextPane* pane() const { return window()->rtfMain(); }
    QList<CtlIif*> nodes() const { return window()->findChildren<CtlIif*>(); }
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QApplication::setActiveWindow(window());
        QTest::keyClick(window(), key, modifiers);
        settle();
    }
    // A toolbar button, clicked with the mouse; nothing happens on a greyed one.
    void clickButton(const QString& key)
    {
        QTest::mouseClick(window()->toolbar()->widgetForAction(window()->button(key)),
                          Qt::LeftButton);
        settle();
    }
    // What "Défaire" and "Refaire" offer: greyed or not, and their tooltips; the pane's menu
    // offers the same.
    QString offered()
    {
        QTest::mouseClick(pane()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QMenu* menu = window()->mnuContextuel();
        const bool undoItem = menu->findChild<QAction*>(u"mnuContextuelDefaire"_s)->isEnabled();
        const bool redoItem = menu->findChild<QAction*>(u"mnuContextuelRefaire"_s)->isEnabled();
        menu->close();
        QAction* undo = window()->button(u"Defaire"_s);
        QAction* redo = window()->button(u"Refaire"_s);
        if (undoItem != undo->isEnabled() || redoItem != redo->isEnabled())
            return u"the pane's menu differs from the toolbar"_s;
        return (undo->isEnabled() ? u"on "_s : u"off "_s) + undo->toolTip() + u" | "_s +
               (redo->isEnabled() ? u"on "_s : u"off "_s) + redo->toolTip();
    }
    void undo() { keys(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { keys(Qt::Key_Y, Qt::ControlModifier); }
    void rightClickChoose(const testing::OnSurface& at, CtlIif* n, const QString& menu,
                          const QString& item)
    {
        testing::click(at, Qt::RightButton);
        QMenu* m = n->menu(menu);
        QVERIFY(m && m->isVisible());
        m->close();
        m->findChild<QAction*>(item)->trigger();
    }
    // A press and release on a box's title; the platform's drag then ends where it began, over
    // the title, and its drop reaches the tree area under the mouse.
    void clickTitle(CtlIif* n)
    {
        const testing::OnSurface title = testing::titleOf(n);
        testing::press(title);
        testing::release(title);
        QVERIFY(!m_open.services->drags().isEmpty());
        const platform::ControlDrag drag = m_open.services->drags().last();
        QCOMPARE(drag.controlName, n->objectName());
        const auto mime = platform::encodeControlDrag(drag);
        const QPoint on = title.at;
        QDragEnterEvent enter(on, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(window()->picIntern(), &enter);
        QDropEvent drop(on, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
        QApplication::sendEvent(window()->picIntern(), &drop);
        settle();
    }
    // One change of a kind chosen by the generator, as the user makes it.
    QString change(QRandomGenerator& rng);

    testing::OpenWindow m_open;
};

void TestUndo::init()
{
    QVERIFY(m_open.open());
}

void TestUndo::cleanup()
{
    QVERIFY(m_open.close());
}

QString TestUndo::change(QRandomGenerator& rng)
{
    const QList<CtlIif*> all = nodes();
    CtlIif* n = all[rng.bounded(int(all.size()))];
    switch (rng.bounded(5)) {
    case 0: { // a nested call added into a value holding text
        const int part = !n->extVrai()                                     ? 2
                         : (!n->extFaux() && !n->partLabel(3)->isHidden()) ? 3
                                                                           : 0;
        if (part == 0)
            return {};
        rightClickChoose(testing::areaOf(n, part), n, u"mnuContextuelValeur"_s,
                         u"mnuContextuelValeurAjouter"_s);
        return u"add"_s;
    }
    case 1: // the value if false added or taken away
        rightClickChoose(testing::titleOf(n), n, u"mnuContextuelTitre"_s,
                         u"mnuContextuelTitreValSiFaux"_s);
        return u"toggle"_s;
    case 2: // a nested call deleted
        if (n == window()->miifMaster())
            return {};
        if (n->extVrai() || n->extFaux())
            m_open.services->answer(platform::MsgAnswer::Yes);
        m_open.services->answer(platform::MsgAnswer::Yes);
        rightClickChoose(testing::titleOf(n), n, u"mnuContextuelTitre"_s,
                         u"mnuContextuelTitreSupprimer"_s);
        return u"delete"_s;
    case 3: // a box dragged elsewhere
        window()->dropControl(window()->picIntern(), n->objectName(),
                              QPoint(20 + rng.bounded(400), 20 + rng.bounded(300)));
        return u"drag"_s;
    default: // the condition edited through the pane
        testing::click(testing::areaOf(n, 1), Qt::LeftButton);
        pane()->selectAll();
        QTest::keyClicks(pane(), u"c%1"_s.arg(rng.bounded(100)));
        QTest::keyClick(pane(), Qt::Key_Return);
        return u"edit"_s;
    }
}

void TestUndo::randomStepsUndoAndRedo_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::newRow(qPrintable(u"seed %1"_s.arg(seed))) << seed;
}

// After n changes and n undos the formula, the tree's shape and every box's place are the
// start's; n redos give the end back.
void TestUndo::randomStepsUndoAndRedo()
{
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    window()->CreeArborescence(u"Iif(a, Iif(b, 1, 2), 3)"_s);
    settle();
    QList<TreeSnapshot> states{window()->snapshot()};
    QStringList done;
    while (done.size() < 6) {
        const QString what = change(rng);
        settle();
        if (what.isEmpty() || window()->snapshot() == states.last())
            continue;
        done << what;
        states << window()->snapshot();
    }
    for (qsizetype i = states.size() - 2; i >= 0; --i) {
        undo();
        QVERIFY2(window()->snapshot() == states[i], qPrintable(done.join(u' ')));
        QCOMPARE(pane()->toPlainText(), states[i].text);
    }
    for (qsizetype i = 1; i < states.size(); ++i) {
        redo();
        QVERIFY2(window()->snapshot() == states[i], qPrintable(done.join(u' ')));
    }
    QCOMPARE(qsizetype(nodes().size()), states.last().positions.size());
    QVERIFY(m_open.services->unscripted().isEmpty());
}

// Building from the pane is a step, and so is giving the text back; undoing them asks
// nothing, even for a formula whose build told something.
void TestUndo::buildingAndGivingBackAreSteps()
{
    // Read as the node control reads it, the text after the call is told about.
    QVERIFY(m_open.close());
    QVERIFY(m_open.open(QSize(1000, 700), true));
    const QString formula = u"Iif(a, 1, 2) & \" kg\""_s;
    QTest::mouseClick(pane()->viewport(), Qt::LeftButton);
    QTest::keyClicks(pane(), formula);
    m_open.services->answer(platform::MsgAnswer::Ok); // the text after the call, told once
    QTest::keyClick(pane(), Qt::Key_Return);
    settle();
    QVERIFY(window()->miifMaster());
    QCOMPARE(m_open.services->shown().size(), 1);

    undo();
    QVERIFY(!window()->miifMaster());
    QCOMPARE(pane()->toPlainText(), formula);
    QVERIFY(!pane()->isLocked());
    redo();
    QVERIFY(window()->miifMaster());
    QCOMPARE(window()->miifMaster()->Texte(), formula);

    window()->runCommand(u"Enregistrer"_s); // the tree gives its text back
    settle();
    QVERIFY(!window()->miifMaster());
    undo(); // the tree comes back
    QVERIFY(window()->miifMaster());
    QVERIFY(pane()->isLocked());
    QCOMPARE(m_open.services->shown().size(), 1); // nothing told again
    QCOMPARE(window()->panelText(5), u"Fonction : 1"_s);
}

void TestUndo::typingInAnEditIsThePanesOwn()
{
    window()->CreeArborescence(u"Iif(a, Iif(b, 1, 2), 3)"_s);
    settle();
    CtlIif* nested = window()->findChild<CtlIif*>(u"iifMasterV"_s);
    testing::click(testing::areaOf(window()->miifMaster(), 3), Qt::RightButton);
    window()->miifMaster()->menu(u"mnuContextuelValeur"_s)->close();
    window()->dropControl(window()->picIntern(), nested->objectName(), QPoint(300, 250));
    settle();
    const int steps = window()->history()->count();
    testing::click(testing::areaOf(window()->miifMaster(), 1), Qt::LeftButton);
    QTest::keyClicks(pane(), u"xyz"_s);
    QTest::keyClick(pane(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(pane()->toPlainText() != u"xyz"_s); // the typing goes back
    QCOMPARE(window()->history()->count(), steps);
    QCOMPARE(window()->history()->index(), steps); // the drag is still done
    QTest::keyClick(pane(), Qt::Key_Escape);
    settle();
    undo(); // now the drag is undone
    QCOMPARE(window()->history()->index(), steps - 1);
}

void TestUndo::aClickOnATitleIsNoStep_data()
{
    QTest::addColumn<int>("zoom");
    QTest::newRow("100 %") << 100;
    QTest::newRow("75 %") << 75;
    QTest::newRow("110 %") << 110;
}

// A press and release on a title without a move changes nothing: it records no step, the edit
// undone before it is still there to redo, and the next Ctrl+Z undoes the last real change.
void TestUndo::aClickOnATitleIsNoStep()
{
    QFETCH(int, zoom);
    window()->setZoom(zoom);
    window()->CreeArborescence(u"Iif(a > 0, Iif(b, 1, 2), \"non\")"_s);
    settle();
    CtlIif* master = window()->miifMaster();
    testing::click(testing::areaOf(master, 3), Qt::LeftButton);
    pane()->selectAll();
    QTest::keyClicks(pane(), u"\"autre\""_s);
    QTest::keyClick(pane(), Qt::Key_Return);
    settle();
    const TreeSnapshot edited = window()->snapshot();
    QVERIFY(edited.text.contains(u"autre"_s));
    undo();
    const TreeSnapshot before = window()->snapshot();
    QVERIFY(before.text.contains(u"non"_s));
    const int steps = window()->history()->count();

    for (CtlIif* n : nodes())
        clickTitle(n);
    QCOMPARE(window()->snapshot(), before);
    QCOMPARE(window()->history()->count(), steps);
    redo();
    QCOMPARE(window()->snapshot(), edited);
    clickTitle(window()->miifMaster());
    undo();
    QCOMPARE(window()->snapshot(), before);
}

// Text typed in the pane after "Valider" gave it back is a step of its own: "Défaire" takes
// the typing away before the tree comes back, and "Refaire" brings both back in turn.
void TestUndo::typedTextIsNeverLost()
{
    const QString formula = u"Iif(a > 0, \"oui\", \"non\")"_s;
    QTest::mouseClick(pane()->viewport(), Qt::LeftButton);
    QTest::keyClicks(pane(), formula);
    QTest::keyClick(pane(), Qt::Key_Return);
    settle();
    QVERIFY(window()->miifMaster());
    clickButton(u"Enregistrer"_s); // "Valider": the text back in the pane
    QVERIFY(!window()->miifMaster());
    QTest::keyClick(pane(), Qt::Key_End);
    QTest::keyClicks(pane(), u" & [x]"_s);
    settle();

    clickButton(u"Defaire"_s);
    QVERIFY(!window()->miifMaster());
    QCOMPARE(pane()->toPlainText(), formula);
    clickButton(u"Defaire"_s);
    QVERIFY(window()->miifMaster());
    clickButton(u"Refaire"_s);
    QVERIFY(!window()->miifMaster());
    QCOMPARE(pane()->toPlainText(), formula);
    clickButton(u"Refaire"_s);
    QCOMPARE(pane()->toPlainText(), formula + u" & [x]"_s);
    QVERIFY(!pane()->isLocked());
    QCOMPARE(pane()->textCursor().position(), pane()->toPlainText().size());
}

void TestUndo::undoKeysInThePane_data()
{
    QTest::addColumn<QKeyCombination>("redoKey");
    QTest::newRow("Ctrl+Y") << QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
    QTest::newRow("Ctrl+Shift+Z") << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier,
                                                     Qt::Key_Z);
}

// In the pane the keys undo and redo as the buttons do: the typing, then the tree. While a
// part is edited they undo and redo the typing of the edit.
void TestUndo::undoKeysInThePane()
{
    QFETCH(QKeyCombination, redoKey);
    const auto press = [this](QKeyCombination key) {
        QTest::keyClick(pane(), key.key(), key.keyboardModifiers());
        settle();
    };
    const QKeyCombination undoKey(Qt::ControlModifier, Qt::Key_Z);
    window()->CreeArborescence(u"Iif(a, b, c)"_s);
    settle();
    const QString tree = pane()->toPlainText();
    clickButton(u"Enregistrer"_s);
    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_End);
    QTest::keyClicks(pane(), u" + 1"_s);
    settle();
    press(undoKey);
    QCOMPARE(pane()->toPlainText(), tree);
    press(undoKey);
    QVERIFY(window()->miifMaster());
    press(redoKey);
    QVERIFY(!window()->miifMaster());
    press(redoKey);
    QCOMPARE(pane()->toPlainText(), tree + u" + 1"_s);

    m_open.services->answer(platform::MsgAnswer::Ok); // the text after the call
    QTest::keyClick(pane(), Qt::Key_Return);
    settle();
    testing::click(testing::areaOf(window()->miifMaster(), 1), Qt::LeftButton);
    QTest::keyClicks(pane(), u"xyz"_s);
    const int steps = window()->history()->count();
    press(undoKey);
    QCOMPARE(pane()->toPlainText(), u"a"_s);
    press(redoKey);
    QCOMPARE(pane()->toPlainText(), u"xyz"_s);
    QCOMPARE(window()->history()->count(), steps);
    QCOMPARE(m_open.services->beeps(), 0);
    m_open.services->answer(platform::MsgAnswer::Yes); // the edit with changes, cancelled
    QTest::keyClick(pane(), Qt::Key_Escape);
    settle();
}

// With nothing to undo or redo the buttons and the pane's items are greyed; otherwise the
// tooltip names the step.
void TestUndo::undoAndRedoGreyedWithNothingToDo()
{
    QCOMPARE(offered(), u"off Défaire (Ctrl+Z) | off Refaire (Ctrl+Y)"_s);
    QTest::mouseClick(pane()->viewport(), Qt::LeftButton);
    QTest::keyClicks(pane(), u"Iif(a, b, c)"_s);
    settle();
    QCOMPARE(offered(), u"on Défaire : saisir du texte (Ctrl+Z) | off Refaire (Ctrl+Y)"_s);
    QTest::keyClick(pane(), Qt::Key_Return);
    settle();
    QCOMPARE(offered(), u"on Défaire : créer l'arborescence (Ctrl+Z) | off Refaire (Ctrl+Y)"_s);
    CtlIif* master = window()->miifMaster();
    rightClickChoose(testing::titleOf(master), master, u"mnuContextuelTitre"_s,
                     u"mnuContextuelTitreCopierCtl"_s);
    rightClickChoose(testing::areaOf(master, 2), master, u"mnuContextuelValeur"_s,
                     u"mnuContextuelValeurColler"_s);
    settle();
    QCOMPARE(offered(), u"on Défaire : coller (Ctrl+Z) | off Refaire (Ctrl+Y)"_s);
    clickButton(u"Defaire"_s);
    QCOMPARE(offered(),
             u"on Défaire : créer l'arborescence (Ctrl+Z) | on Refaire : coller (Ctrl+Y)"_s);
    clickButton(u"Defaire"_s);
    clickButton(u"Defaire"_s);
    QCOMPARE(pane()->toPlainText(), QString());
    QCOMPARE(offered(), u"off Défaire (Ctrl+Z) | on Refaire : saisir du texte (Ctrl+Y)"_s);
    // Greyed, the button and the key do nothing, and nothing beeps.
    clickButton(u"Defaire"_s);
    undo();
    QCOMPARE(pane()->toPlainText(), QString());
    QCOMPARE(m_open.services->beeps(), 0);

    // While a part is edited they undo and redo the typing of the edit.
    clickButton(u"Refaire"_s);
    clickButton(u"Refaire"_s);
    testing::click(testing::areaOf(window()->miifMaster(), 1), Qt::LeftButton);
    QCOMPARE(offered(), u"off Défaire (Ctrl+Z) | off Refaire (Ctrl+Y)"_s);
    QTest::keyClicks(pane(), u"x"_s);
    QCOMPARE(offered(), u"on Défaire : saisir du texte (Ctrl+Z) | off Refaire (Ctrl+Y)"_s);
    clickButton(u"Defaire"_s);
    QCOMPARE(pane()->toPlainText(), u"a"_s);
    QCOMPARE(offered(), u"off Défaire (Ctrl+Z) | on Refaire : saisir du texte (Ctrl+Y)"_s);
    QTest::keyClick(pane(), Qt::Key_Escape);
    settle();
}

void TestUndo::stepNames_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("name");
    const QString nested = u"Iif(a, Iif(b, 1, 2), 3)"_s;
    QTest::newRow("an edit") << nested << u"edit"_s << u"éditer"_s;
    QTest::newRow("a paste") << nested << u"paste"_s << u"coller"_s;
    QTest::newRow("a cut") << nested << u"cut"_s << u"couper"_s;
    QTest::newRow("a delete from the menu") << nested << u"delete"_s << u"supprimer"_s;
    QTest::newRow("the Delete key") << nested << u"delete key"_s << u"supprimer"_s;
    QTest::newRow("a call added") << nested << u"add"_s << u"ajouter un contrôle"_s;
    QTest::newRow("the value if false taken away")
        << nested << u"toggle"_s << u"supprimer la valeur si faux"_s;
    QTest::newRow("the value if false added")
        << u"Iif(a, Iif(b, 1), 3)"_s << u"toggle"_s << u"ajouter la valeur si faux"_s;
    QTest::newRow("a box dragged") << nested << u"drag"_s << u"déplacer"_s;
    QTest::newRow("Réorganiser") << nested << u"arrange"_s << u"réorganiser"_s;
    QTest::newRow("Valider giving the text back")
        << nested << u"give back"_s << u"rendre le texte"_s;
    QTest::newRow("Nouveau") << nested << u"new"_s << u"nouveau"_s;
}

// Each step is named after what the user did.
void TestUndo::stepNames()
{
    QFETCH(QString, formula);
    QFETCH(QString, change);
    QFETCH(QString, name);
    window()->CreeArborescence(formula);
    settle();
    CtlIif* master = window()->miifMaster();
    CtlIif* nested = window()->findChild<CtlIif*>(u"iifMasterV"_s);
    if (change == u"edit") {
        testing::click(testing::areaOf(master, 1), Qt::LeftButton);
        QTest::keyClicks(pane(), u"z"_s);
        QTest::keyClick(pane(), Qt::Key_Return);
    } else if (change == u"paste") {
        rightClickChoose(testing::titleOf(nested), nested, u"mnuContextuelTitre"_s,
                         u"mnuContextuelTitreCopierCtl"_s);
        rightClickChoose(testing::areaOf(master, 3), master, u"mnuContextuelValeur"_s,
                         u"mnuContextuelValeurColler"_s);
    } else if (change == u"cut") {
        rightClickChoose(testing::titleOf(nested), nested, u"mnuContextuelTitre"_s,
                         u"mnuContextuelTitreCouper"_s);
    } else if (change == u"delete") {
        rightClickChoose(testing::areaOf(nested, 1), nested, u"mnuContextuelCond"_s,
                         u"mnuContextuelCondSupprimer"_s);
    } else if (change == u"delete key") {
        nested->setFocus();
        testing::key(nested, Qt::Key_Delete);
    } else if (change == u"add") {
        rightClickChoose(testing::areaOf(master, 3), master, u"mnuContextuelValeur"_s,
                         u"mnuContextuelValeurAjouter"_s);
    } else if (change == u"toggle") {
        rightClickChoose(testing::titleOf(nested), nested, u"mnuContextuelTitre"_s,
                         u"mnuContextuelTitreValSiFaux"_s);
    } else if (change == u"drag") {
        window()->dropControl(window()->picIntern(), nested->objectName(), QPoint(400, 300));
    } else if (change == u"arrange") {
        window()->dropControl(window()->picIntern(), nested->objectName(), QPoint(400, 300));
        settle();
        clickButton(u"Arrange"_s);
    } else if (change == u"give back") {
        clickButton(u"Enregistrer"_s);
    } else {
        m_open.services->answer(platform::MsgAnswer::Yes);
        clickButton(u"Nouveau"_s);
    }
    settle();
    QCOMPARE(window()->history()->undoText(), name);
    QCOMPARE(window()->button(u"Defaire"_s)->toolTip(), u"Défaire : %1 (Ctrl+Z)"_s.arg(name));
}

BRELOK_TEST_MAIN(TestUndo)
#include "tst_undo.moc"
