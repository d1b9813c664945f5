// Tree management: creating, removing and deleting nodes, selection marks,
// tree-wide queries, the default status line and text reconstruction.
#include "fixture.h"

#include <platform/testing/test_main.h>

#include <QSignalSpy>

using namespace morvane;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using testing::NodeFixture;

namespace {
// Every deletion question ends with this suffix. question() builds the full expected request: the
// sentence plus suffix, Yes/No buttons and the question icon.
const QString kContinue = QStringLiteral("\r\nContinuer ? ");

platform::MessageRequest question(const QString& sentence)
{
    return {sentence + kContinue, MsgButtons::YesNo, MsgIcon::Question};
}
} // namespace

class TestTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh fixture is made for each test function and each data row, so no nodes, events or
    // scripted answers carry over between them.
    void init() { m_fixture = std::make_unique<NodeFixture>(); }
    void cleanup();
    void addsChildBelowParent();
    void childNeverLeftOfMinimum();
    void removeAllKeepsPreservedNode();
    void deleteChild_data();
    void deleteChild();
    void deleteMaster_data();
    void deleteMaster();
    void nodeStaysValidWhileItsDeletionRuns();
    void deselectAllAsksWhileDirty();
    void deselectAllClearsEveryMark();
    void preSelectionMarksDependentValues();
    void defaultStatus_data();
    void defaultStatus();
    void editEnCours();
    void reconsTexte();

private:
    std::unique_ptr<NodeFixture> m_fixture;
};

// Every question a test caused was answered, and no answer was left over.
void TestTree::cleanup()
{
    // Moving the fixture into a local destroys it at the end of cleanup even when a QVERIFY below
    // returns early, and leaves m_fixture empty for the next init.
    const auto fixture = std::move(m_fixture);
    // unscripted() holds questions shown with no answer prepared; pendingAnswers() counts answers
    // prepared but never consumed. Both must be empty after each test.
    QVERIFY(fixture->services.unscripted().isEmpty());
    QCOMPARE(fixture->services.pendingAnswers(), 0);
}

void TestTree::addsChildBelowParent()
{
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster(3000, 1000);
    // The creation events are discarded here, so only the events of the add itself are compared
    // below.
    f.takeEvents();
    CtlIifTestAccess::AjoutCtl(m, ESelectedPartVrai);
    CtlIif* v = f.node(QStringLiteral("iifMasterV"));
    QVERIFY(v);
    QCOMPARE(m->extVrai(), v);
    QCOMPARE(v->Titre(), u"Vrai P/V");
    QCOMPARE(v->Niveau(), qint16(2));
    // The child's top is 2900 below the master's top of 1000. Its left is 1500 left of x = 4000,
    // where the connector stroke runs down from 2900 to 3900.
    QCOMPARE(v->Top(), 1000 + 2900);
    QCOMPARE(v->Left(), 4000 - 1500); // centred under the Vrai exit point
    QVERIFY(!v->isHidden());
    QCOMPARE(f.takeEvents(),
             (QStringList{QStringLiteral("ControlAdded(iifMasterV)"),
                          QStringLiteral("StatusMessage(Fonctions : 2, Niveaux : 2)")}));
    QCOMPARE(f.picIntern->strokes(),
             (QList<platform::Stroke>{{QPoint(4000, 2900), QPoint(4000, 3900), 4, 0}}));
}

void TestTree::childNeverLeftOfMinimum()
{
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster(0, 0);
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    // Centring under a master at 0,0 would place the child further left, so it is held at 1000.
    QCOMPARE(v->Left(), 1000);
    // A neighbour already on the level pushes the new node right of its limit.
    CtlIif* vv = f.grow(v, ESelectedPartVrai);
    vv->Move(9000, vv->Top());
    CtlIif* vf = f.grow(v, ESelectedPartFaux);
    // With vv moved to 9000, the new Faux sibling on the same level is placed at 9000 + 3250,
    // right of its neighbour.
    QCOMPARE(vf->Left(), 9000 + 3250);
}

void TestTree::removeAllKeepsPreservedNode()
{
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    f.grow(v, ESelectedPartFaux);
    CtlIif* ff = f.grow(m, ESelectedPartFaux);
    f.grow(ff, ESelectedPartVrai);
    f.takeEvents();

    // RemoveAll removes all four descendants, each reported once as ControlRemoved(false). Only
    // picIntern and the master stay on the form, and both of the master's values revert to string
    // type.
    m->RemoveAll(true);
    QCOMPARE(f.takeEvents(), QStringList(4, QStringLiteral("ControlRemoved(false)")));
    QCOMPARE(f.form->controls().names(),
             (QStringList{QStringLiteral("picIntern"), QStringLiteral("iifMaster")}));
    QVERIFY(!m->extVrai() && !m->extFaux());
    QCOMPARE(m->TypeVrai(), ETpValString);
    QCOMPARE(m->TypeFaux(), ETpValString);
    // The part that held a child keeps the text it showed.
    QCOMPARE(m->Caption(2), u"Valeur si vrai");
}

void TestTree::deleteChild_data()
{
    QTest::addColumn<bool>("withGrandChild");
    QTest::addColumn<QString>("answer"); // "" when no question is expected
    QTest::addColumn<bool>("deleted");
    QTest::newRow("leaf, no question") << false << "" << true;
    QTest::newRow("with children, yes") << true << "yes" << true;
    QTest::newRow("with children, no") << true << "no" << false;
}

void TestTree::deleteChild()
{
    QFETCH(bool, withGrandChild);
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    m->setCaption(1, QStringLiteral("a"));
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    if (withGrandChild)
        f.grow(v, ESelectedPartVrai);
    // The text is rebuilt first, so `before` holds the current text and a refused deletion can be
    // shown to leave it unchanged.
    m->ReconsTexte();
    const QString before = m->Texte();
    f.takeEvents();
    // An answer is scripted only where a question is expected. A leaf is deleted without asking,
    // and cleanup fails on any unused answer.
    if (!answer.isEmpty())
        f.services.answer(answer == u"yes" ? MsgAnswer::Yes : MsgAnswer::No);

    QCOMPARE(CtlIifTestAccess::DemandeSuppr(v), deleted);

    if (answer.isEmpty())
        QVERIFY(f.services.shown().isEmpty());
    else
        QCOMPARE(f.services.shown(),
                 QList{question(QStringLiteral(
                     "L'arborescence à partir de cette partie du contrôle sera supprimée."))});
    if (!deleted) {
        QCOMPARE(m->extVrai(), v);
        QCOMPARE(m->ReconsTexte(), before);
        QVERIFY(f.events.isEmpty());
        return;
    }
    QVERIFY(!m->extVrai());
    QCOMPARE(m->TypeVrai(), ETpValString);
    QCOMPARE(m->Caption(2), u"Valeur si vrai");
    const QString text = QStringLiteral("Iif(a, Valeur si vrai, Valeur si faux)");
    QCOMPARE(m->Texte(), text);
    // There is one ControlRemoved per removed node: the child, plus the grandchild when present.
    // The sequence that follows is pinned exactly, including the repeated TextChanged and
    // AreaChange pair.
    QStringList expected(withGrandChild ? 2 : 1, QStringLiteral("ControlRemoved(false)"));
    expected << QStringLiteral("TextChanged(") + text + u')' << QStringLiteral("AreaChange()")
             << QStringLiteral("TextChanged(") + text + u')'
             << QStringLiteral("AreaChange()")
             // the count of what is left, by the parent that is still in the tree
             << QStringLiteral("StatusMessage(Fonction : 1)");
    QCOMPARE(f.takeEvents(), expected);
}

void TestTree::deleteMaster_data()
{
    QTest::addColumn<bool>("withChild");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("alone") << false
                           << "La zone de texte sera vidée si vous supprimez le dernier contrôle.";
    QTest::newRow("with a tree")
        << true << "Tous les contrôles seront supprimés et la zone de texte sera vidée.";
}

void TestTree::deleteMaster()
{
    QFETCH(bool, withChild);
    QFETCH(QString, sentence);
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    if (withChild)
        f.grow(m, ESelectedPartFaux);
    f.takeEvents();

    // The first attempt is refused: nothing is deleted and no event is raised. The second is
    // accepted, so the same question appears twice.
    f.services.answer(MsgAnswer::No);
    QVERIFY(!CtlIifTestAccess::DemandeSuppr(m));
    QVERIFY(f.events.isEmpty());

    f.services.answer(MsgAnswer::Yes);
    QVERIFY(CtlIifTestAccess::DemandeSuppr(m));
    QCOMPARE(f.services.shown(), (QList{question(sentence), question(sentence)}));
    QStringList expected;
    if (withChild)
        expected << QStringLiteral("ControlRemoved(false)");
    // The master is still in the form until the host removes it, so the status comes last.
    expected << QStringLiteral("TextChanged()") << QStringLiteral("ControlRemoved(true)")
             << QStringLiteral("StatusMessage(Fonction : 1)");
    QCOMPARE(f.takeEvents(), expected);
    // Deleting the master also clears every connector stroke from picIntern.
    QVERIFY(f.picIntern->strokes().isEmpty());
}

// The parent removes the node from the form while the node's own deletion is
// still running; the node carries on to its final status line.
void TestTree::nodeStaysValidWhileItsDeletionRuns()
{
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    // A QPointer becomes null when its object is destroyed, so it tells when the node is really
    // gone rather than just off the form.
    QPointer<CtlIif> v = f.grow(m, ESelectedPartVrai);
    f.grow(v, ESelectedPartFaux);
    f.services.answer(MsgAnswer::Yes);
    QVERIFY(CtlIifTestAccess::DemandeSuppr(v));
    QVERIFY(!f.node(QStringLiteral("iifMasterV")));
    QVERIFY(v); // still there until the event loop runs
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!v);
    // Once deferred deletes run, only picIntern and the master remain.
    QCOMPARE(f.form->controls().count(), 2);
}

void TestTree::deselectAllAsksWhileDirty()
{
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    // The master is put into a selected, dirty state with its first label disabled. A refused
    // cancel must keep all three of these.
    CtlIifTestAccess::SelecCtl(m);
    m->partLabel(1)->setEnabled(false);
    m->setCtlIsDirty(true);
    f.takeEvents();

    f.services.answer(MsgAnswer::No);
    QVERIFY(!m->DeselectAll());
    const platform::MessageRequest cancelQuestion{QStringLiteral("Annuler l'édition en cours ?"),
                                                  MsgButtons::YesNo, MsgIcon::Question};
    QCOMPARE(f.services.shown(), QList{cancelQuestion});
    QCOMPARE(f.takeEvents(),
             QStringList{QStringLiteral("StatusMessage(Edition en cours - Validez, annulez ou "
                                        "sélectionnez un autre contrôle pour sortir)")});
    QVERIFY(m->CtlIsDirty());
    QVERIFY(m->Selection());
    QVERIFY(!m->partLabel(1)->isEnabled());

    f.services.answer(MsgAnswer::Yes);
    QVERIFY(m->DeselectAll());
    QVERIFY(!m->CtlIsDirty());
    QVERIFY(!m->Selection());
}

void TestTree::deselectAllClearsEveryMark()
{
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    CtlIifTestAccess::setEdition(v, ESelectedPartCond, QStringLiteral("c"));
    CtlIifTestAccess::SelecCtl(v);
    v->partLabel(1)->setEnabled(false);
    // The setup leaves several marks at once: an edition and selection on v, a disabled label on
    // v, and preselection marks from the master's condition. DeselectAll must clear every one of
    // them on both nodes.
    m->PreSelecCtl(ESelectedPartCond);
    m->ReconsTexte();
    f.takeEvents();

    QVERIFY(m->DeselectAll());
    for (CtlIif* n : {m, v}) {
        QCOMPARE(n->BackgroundPicture(), CtlIif::kPictureNotSelected);
        QVERIFY(!n->Selection() && !n->Edition());
        QCOMPARE(n->SelectedPart(), ESelectedPartAucun);
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(n->partLabel(i)->isEnabled());
            QVERIFY(!n->partLabel(i)->isItalic());
        }
    }
    // The only event raised is the master's TextChanged; no status message or removal follows.
    QCOMPARE(f.takeEvents(), QStringList{QStringLiteral("TextChanged(") + m->Texte() + u')'});
}

void TestTree::preSelectionMarksDependentValues()
{
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    // Preselecting the master's condition italicises the values that depend on it: the master's
    // false value, and, because its true part holds v, v's two values in place of the master's
    // label 2.
    m->PreSelecCtl(ESelectedPartCond);
    QVERIFY(v->partLabel(2)->isItalic());
    QVERIFY(v->partLabel(3)->isItalic());
    QVERIFY(m->partLabel(3)->isItalic());
    QVERIFY(!m->partLabel(1)->isItalic());
    QVERIFY(!v->partLabel(1)->isItalic());
    QVERIFY(!m->partLabel(2)->isItalic()); // holds a call: its dependents are marked instead
    m->DeselectAll();
    // Preselecting the master's Faux part marks only the master's own label 3, not v's values.
    m->PreSelecCtl(ESelectedPartFaux);
    QVERIFY(m->partLabel(3)->isItalic());
    QVERIFY(!v->partLabel(2)->isItalic());
}

void TestTree::defaultStatus_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("text");
    // The singular "Fonction" is used for a single node. Shape 1 builds a master, two children and
    // two grandchildren: five nodes on three levels.
    QTest::newRow("one node") << 0 << "Fonction : 1";
    QTest::newRow("five nodes on three levels") << 1 << "Fonctions : 5, Niveaux : 3";
}

void TestTree::defaultStatus()
{
    QFETCH(int, shape);
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    if (shape == 1) {
        CtlIif* v = f.grow(m, ESelectedPartVrai);
        f.grow(v, ESelectedPartVrai);
        CtlIif* ff = f.grow(m, ESelectedPartFaux);
        f.grow(ff, ESelectedPartFaux);
    }
    f.takeEvents();
    m->DefaultStatus();
    QFETCH(QString, text);
    QCOMPARE(f.takeEvents(), QStringList{QStringLiteral("StatusMessage(") + text + u')'});

    // Outside a tree there is nothing to count, and nothing is raised.
    CtlIif loose;
    QSignalSpy spy(&loose, &CtlIif::StatusMessage);
    loose.DefaultStatus();
    QCOMPARE(spy.size(), 0);
}

void TestTree::editEnCours()
{
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    CtlIif* ff = f.grow(m, ESelectedPartFaux);
    QVERIFY(!m->EditEnCours());
    // An edition in the Faux child makes the master report an edit in progress, while v, the
    // sibling, does not.
    CtlIifTestAccess::setEdition(ff, ESelectedPartVrai, QStringLiteral("v"));
    QVERIFY(m->EditEnCours());
    QVERIFY(!v->EditEnCours());
}

void TestTree::reconsTexte()
{
    NodeFixture& f = *m_fixture;
    CtlIif* m = f.createMaster();
    m->setCaption(1, QStringLiteral("a & b"));
    m->setCaption(2, QStringLiteral("x"));
    // An empty third caption drops the false argument, giving a two-argument Iif.
    m->setCaption(3, QString());
    QCOMPARE(m->ReconsTexte(), u"Iif(a & b, x)");
    QCOMPARE(m->Texte(), u"Iif(a & b, x)");

    CtlIif* f2 = f.grow(m, ESelectedPartFaux, QStringLiteral("c"), QStringLiteral("d"), QString());
    QCOMPARE(m->ReconsTexte(), u"Iif(a & b, x, Iif(c, d))");
    // The parent's part 3 caption shows the child's text, and the child keeps its own Texte.
    QCOMPARE(m->Caption(3), u"Iif(c, d)");
    QCOMPARE(f2->Texte(), u"Iif(c, d)");
    // New parameters on the master change its own function name and separator. The nested child's
    // text keeps Iif and ", ", as the expected string shows.
    m->LetParams(QStringLiteral("SI"), QStringLiteral(" ; "), QString(), QString());
    QCOMPARE(m->ReconsTexte(), u"SI(a & b ; x ; Iif(c, d))");
}

BRELOK_TEST_MAIN(TestTree)
#include "tst_tree.moc"
