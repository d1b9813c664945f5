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
    void undo() { keys(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { keys(Qt::Key_Y, Qt::ControlModifier); }
    void rightClickChoose(QWidget* label, CtlIif* n, const QString& menu, const QString& item)
    {
        QTest::mouseClick(label, Qt::RightButton, {}, label->rect().center());
        QMenu* m = n->menu(menu);
        QVERIFY(m && m->isVisible());
        m->close();
        m->findChild<QAction*>(item)->trigger();
    }
    // A press and release on a box's title; the platform's drag then ends where it began, over
    // the title, and its drop reaches the tree area under the mouse.
    void clickTitle(CtlIif* n)
    {
        QLabel* title = n->titleLabel(1);
        const QPoint at = title->rect().center();
        QTest::mousePress(title, Qt::LeftButton, {}, at);
        QTest::mouseRelease(title, Qt::LeftButton, {}, at);
        QVERIFY(!m_open.services->drags().isEmpty());
        const platform::ControlDrag drag = m_open.services->drags().last();
        QCOMPARE(drag.controlName, n->objectName());
        const auto mime = platform::encodeControlDrag(drag);
        const QPoint on = title->mapTo(window()->picIntern(), at);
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
                         : (!n->extFaux() && n->partLabel(3)->isVisible()) ? 3
                                                                           : 0;
        if (part == 0)
            return {};
        rightClickChoose(n->partLabel(part), n, u"mnuContextuelValeur"_s,
                         u"mnuContextuelValeurAjouter"_s);
        return u"add"_s;
    }
    case 1: // the value if false added or taken away
        rightClickChoose(n->titleLabel(1), n, u"mnuContextuelTitre"_s,
                         u"mnuContextuelTitreValSiFaux"_s);
        return u"toggle"_s;
    case 2: // a nested call deleted
        if (n == window()->miifMaster())
            return {};
        if (n->extVrai() || n->extFaux())
            m_open.services->answer(platform::MsgAnswer::Yes);
        m_open.services->answer(platform::MsgAnswer::Yes);
        rightClickChoose(n->titleLabel(1), n, u"mnuContextuelTitre"_s,
                         u"mnuContextuelTitreSupprimer"_s);
        return u"delete"_s;
    case 3: // a box dragged elsewhere
        window()->dropControl(window()->picIntern(), n->objectName(),
                              QPoint(20 + rng.bounded(400), 20 + rng.bounded(300)));
        return u"drag"_s;
    default: // the condition edited through the pane
        QTest::mouseClick(n->partLabel(1), Qt::LeftButton);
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
    QTest::mouseClick(window()->miifMaster()->partLabel(3), Qt::RightButton);
    window()->miifMaster()->menu(u"mnuContextuelValeur"_s)->close();
    window()->dropControl(window()->picIntern(), nested->objectName(), QPoint(300, 250));
    settle();
    const int steps = window()->history()->count();
    QTest::mouseClick(window()->miifMaster()->partLabel(1), Qt::LeftButton);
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
    QTest::mouseClick(master->partLabel(3), Qt::LeftButton);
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

BRELOK_TEST_MAIN(TestUndo)
#include "tst_undo.moc"
