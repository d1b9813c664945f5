// The node itself: identity, label encoding, late binding, event relay, anchor
// points and connector lines, layout.
#include "fixture.h"

#include <ctliif/typelib.h>
#include <parenthesis/error.h>
#include <platform/testing/test_main.h>

#include <QAccessible>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <platform/twips.h>

using namespace morvane;
using namespace Qt::StringLiterals;
using testing::NodeFixture;

// Exercises single nodes and small trees built by the fixture: naming, labels, the late-bound
// member table, event relay, anchor points, connector lines and layout in twips.
class TestNode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void masterIdentity_data();
    void masterIdentity();
    void childIdentity();
    void idIsSetOnce();
    void captionsDoubleAmpersands();
    void captionRejectsUnknownPart();
    void textsThatDoNotFitEndWithEllipsis_data();
    void textsThatDoNotFitEndWithEllipsis();
    void titleToolTipGivesTheLevel();
    void assistiveTechnologyReadsBoxesAndParts();
    void typePartAndValues();
    void masterIdReachesSubtree();
    void keepsItsSize();
    void typeLibraryIsComplete();
    void everyDispatchIdReachesItsMember();
    void lateBoundByReferenceArguments();
    void eventsClimbToHostOnce();
    void relayDropsUnknownNames();
    void relayStopsAtReleasedParent();
    void eventsReachListenersOnEveryLevel();
    void relayStopsAtDeletedParent();
    void anchorPoints_data();
    void anchorPoints();
    void relineDrawsOneSegmentPerLink();
    void relineOnFormWhenNoContainer();
    void arrangeExamples_data();
    void arrangeExamples();
    void arrangeMasterAlone();
    void getMaxSize();
    void getNewPos();
    void reorganiserCountsNodes();
    void getInfoFollowsEveryChange();
    void countersFailCleanlyOnOverflow();
};

void TestNode::masterIdentity_data()
{
    QTest::addColumn<bool>("inContainer");
    QTest::addColumn<QString>("containerId");
    QTest::newRow("in picIntern") << true << "picIntern";
    QTest::newRow("on the form") << false << "";
}

// Runs once inside the picIntern container and once straight on the form. Only ContainerId
// differs, and it is empty on the form.
void TestNode::masterIdentity()
{
    QFETCH(bool, inContainer);
    NodeFixture f;
    CtlIif* master = f.createMaster(3000, 1000, inContainer);
    QCOMPARE(master->MasterId(), u"iifMaster");
    QCOMPARE(master->Id(), u"iifMaster");
    QTEST(master->ContainerId(), "containerId");
    QCOMPARE(master->Chemin(), u"P");
    QCOMPARE(master->Titre(), u"Principal");
    QCOMPARE(master->ParentPart(), ESelectedPartAucun);
    QCOMPARE(master->MasterCtl(), master);
    QCOMPARE(master->OwnerObj(), f.form.get());
    // Value parts carry help context 5 and the rest of the box 4, as helpContextAt reports for a
    // point.
    QCOMPARE(master->partLabel(2)->helpContext(), 5);
    // What's This reads them where it is asked: a value's own, the box's elsewhere.
    QCOMPARE(master->helpContextAt(master->areaRect(3).center()), 5);
    QCOMPARE(master->helpContextAt(master->areaRect(1).center()), 4);
    QCOMPARE(master->helpContextAt(master->areaRect(CtlIif::kTitleArea).center()), 4);
    // Design-time texts and the picture of a node that is not selected.
    QCOMPARE(master->Caption(1), u"Condition");
    QCOMPARE(master->Caption(2), u"Valeur si vrai");
    QCOMPARE(master->Caption(3), u"Valeur si faux");
    QCOMPARE(master->BackgroundPicture(), CtlIif::kPictureNotSelected);
    QVERIFY(master->areaFont(CtlIif::kTitleArea).bold());
}

// Grows a Vrai child and that child's Faux child. Each of the grandchild's names follows from the
// chain: Id and objectName add V or F per level, Chemin lists the path, Titre puts the part name
// before it, and Niveau counts three.
void TestNode::childIdentity()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    CtlIif* v = f.grow(master, ESelectedPartVrai);
    CtlIif* vf = f.grow(v, ESelectedPartFaux);
    QCOMPARE(vf->Id(), u"iifMasterVF");
    QCOMPARE(vf->objectName(), u"iifMasterVF");
    QCOMPARE(vf->Chemin(), u"P/V/F");
    QCOMPARE(vf->Titre(), u"Faux P/V/F");
    QCOMPARE(vf->Niveau(), qint16(3));
    QCOMPARE(vf->ParentId(), u"iifMasterV");
    QCOMPARE(vf->ParentPart(), ESelectedPartFaux);
    QCOMPARE(vf->MasterId(), u"iifMaster");
    QCOMPARE(vf->ContainerId(), u"picIntern");
    QCOMPARE(vf->surface(), f.picIntern);
    // A grown child reports ", " as its argument separator and sits on the master's container.
    QCOMPARE(vf->SepArg(), u", ");
    QCOMPARE(vf->MasterCtl(), master);
    QCOMPARE(v->TypeFaux(), ETpValIif);
}

// A node with no Id has no help topic. The first setId gives it one, and later calls leave the Id
// unchanged.
void TestNode::idIsSetOnce()
{
    CtlIif node;
    const QPoint onTitle = node.areaRect(CtlIif::kTitleArea).center();
    QCOMPARE(node.helpContextAt(onTitle), 0); // its help topic comes with its Id
    node.setId(QStringLiteral("first"));
    QCOMPARE(node.helpContextAt(onTitle), 4);
    node.setId(QStringLiteral("second"));
    QCOMPARE(node.Id(), u"first");
}

// The label stores the caption with each & doubled so that it shows literally. Caption and
// LengthVrai use the undoubled text, five characters for "A & B".
void TestNode::captionsDoubleAmpersands()
{
    CtlIif node;
    node.setCaption(2, QStringLiteral("A & B"));
    QCOMPARE(node.partLabel(2)->caption(), u"A && B");
    QCOMPARE(node.partLabel(2)->text(), u"A & B"); // what the label shows
    QCOMPARE(node.Caption(2), u"A & B");
    QCOMPARE(node.LengthVrai(), qint16(5));
    // Ampersands already doubled are doubled again, so "a && b" is stored as "a &&&& b" and read
    // back as typed.
    node.setCaption(1, QStringLiteral("a && b"));
    QCOMPARE(node.partLabel(1)->caption(), u"a &&&& b");
    QCOMPARE(node.Caption(1), u"a && b");
    // The title is written and read as is.
    node.setTitre(QStringLiteral("x && y"));
    QCOMPARE(node.Titre(), u"x && y");
}

void TestNode::captionRejectsUnknownPart()
{
    // Parts are numbered 1 to 3; reading part 0 or writing part 4 throws tavrin::Error.
    CtlIif node;
    QVERIFY_THROWS_EXCEPTION(tavrin::Error, node.Caption(0));
    QVERIFY_THROWS_EXCEPTION(tavrin::Error, node.setCaption(4, QStringLiteral("x")));
    // With no part selected there is no selected text, and the anchor of no part is (0, 0).
    QCOMPARE(node.SelectedText(), QString());
    QCOMPARE(node.RefPointAncr(ESelectedPartAucun), (PointAncr{0, 0}));
}

// ValSiVrai and ValSiFaux give the label text for a text part and the child object for a call
// part. For an empty part they give the design-time caption.
void TestNode::typePartAndValues()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    master->setCaption(2, QStringLiteral("texte"));
    QCOMPARE(master->TypePart(ESelectedPartCond), ETpValVide);
    QCOMPARE(master->ValSiVrai().toString(), u"texte");
    CtlIif* child = f.grow(master, ESelectedPartVrai);
    QCOMPARE(master->TypePart(ESelectedPartVrai), ETpValIif);
    QCOMPARE(master->ValSiVrai().value<QObject*>(), child);
    QCOMPARE(master->TypePart(ESelectedPartFaux), ETpValVide);
    QCOMPARE(master->ValSiFaux().toString(), u"Valeur si faux");
}

// setMasterId on the master reaches every node below it, across both branches and two levels down.
void TestNode::masterIdReachesSubtree()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    CtlIif* v = f.grow(master, ESelectedPartVrai);
    CtlIif* vv = f.grow(v, ESelectedPartVrai);
    CtlIif* ff = f.grow(master, ESelectedPartFaux);
    master->setMasterId(QStringLiteral("autre"));
    for (CtlIif* n : {master, v, vv, ff})
        QCOMPARE(n->MasterId(), u"autre");
}

// Resize is ignored: the node stays 3000 by 1900 twips whatever it is asked, and its widget size
// is that size in pixels.
void TestNode::keepsItsSize()
{
    CtlIif node;
    node.Resize(12000, 50);
    QCOMPARE(node.size(), platform::toPixels(QSize(3000, 1900)));
    QCOMPARE(node.Width(), 3000);
    QCOMPARE(node.Height(), 1900);
}

// The table lists 52 members, from StringCopie to GetNewPos, each with its own dispatch
// identifier. findMember works by identifier or by name in any letter case, and descriptions are
// compared exactly as stored.
void TestNode::typeLibraryIsComplete()
{
    const auto& members = typeLibraryMembers();
    QCOMPARE(members.size(), 52);
    QCOMPARE(members.first().name, u"StringCopie");
    QCOMPARE(members.last().name, u"GetNewPos");
    QSet<qint32> ids;
    for (const MemberInfo& m : members) {
        ids.insert(m.dispId);
        // A member reached through its Qt property must have one of that name.
        if (!m.access)
            QVERIFY2(CtlIif::staticMetaObject.indexOfProperty(m.name.toLatin1()) >= 0,
                     qPrintable(m.name));
    }
    QCOMPARE(ids.size(), members.size());
    // No member carries this identifier; Invoke with it must throw, as checked at the end of the
    // next test.
    QVERIFY(!findMember(0x6003004E));
    QCOMPARE(findMember(QStringLiteral("typefaux"))->description,
             u"Renvoie le type du la partie \"Valeur si fauxi\"");
    QCOMPARE(findMember(0x6003003F)->name, u"DeselectAll");
    QVERIFY(findMember(QStringLiteral("RemoveAll"))->description.endsWith(u"\r\n"));
    // Seven events are listed, and the fifth is checked by position.
    QCOMPARE(typeLibraryEvents().size(), 7);
    QCOMPARE(typeLibraryEvents().at(4).description,
             u"Lance la procédure Drag du contrôle dans la Form propriétaire");
}

// Walks the whole table: a property let by identifier is read back early-bound
// and by name, a get by identifier equals the early-bound value, and a method by
// identifier has its effect.
void TestNode::everyDispatchIdReachesItsMember()
{
    // Setup: a Vrai child, a text in the value if false and a rebuilt text, so that each getter
    // has something to return. Events are drained so the puts start clean.
    NodeFixture f;
    CtlIif* master = f.createMaster();
    CtlIif* child = f.grow(master, ESelectedPartVrai);
    master->setCaption(3, QStringLiteral("trois"));
    master->ReconsTexte();
    f.takeEvents();

    for (const MemberInfo& m : typeLibraryMembers()) {
        QVariantList args;
        // Only gettable members are read. The indexed getters take 3 to select the value if false.
        const QVariant got = [&] {
            if (m.kinds & InvokePropertyGet) {
                if (m.name == u"Caption" || m.name == u"RefPointAncr" || m.name == u"TypePart")
                    args = {3};
                return master->Invoke(m.dispId, InvokePropertyGet, args);
            }
            return QVariant();
        }();
        const QString name = m.name;
        if (name == u"Caption") {
            QCOMPARE(got.toString(), u"trois");
        } else if (name == u"RefPointAncr") {
            QCOMPARE(got.value<PointAncr>(), master->RefPointAncr(ESelectedPartFaux));
        } else if (name == u"TypePart") {
            QCOMPARE(got.toInt(), int(ETpValVide)); // no value if false child
        } else if (name == u"ValSiVrai") {
            QCOMPARE(got.value<QObject*>(), child);
        } else if (name == u"MasterCtl" || name == u"OwnerObj") {
            QCOMPARE(got.value<QObject*>(),
                     name == u"MasterCtl" ? static_cast<QObject*>(master) : f.form.get());
        } else if (m.kinds & InvokePropertyGet) {
            // The Qt property of the same name gives the same value.
            QCOMPARE(got, master->property(name.toLatin1().constData()));
        }
        // Each settable member is written by identifier with a new value (bool inverted, string
        // with x appended, integer plus one). It is then read back through its Qt property and
        // through its lower-cased name.
        if (m.kinds & InvokePropertyPut) {
            QVariant value;
            const QVariant before = master->property(name.toLatin1().constData());
            // Caption takes the part index before the value, so it is checked on part 2 on its
            // own.
            if (name == u"Caption") {
                QVariantList a{2, QStringLiteral("deux")};
                master->Invoke(m.dispId, InvokePropertyPut, a);
                QCOMPARE(master->Caption(2), u"deux");
                continue;
            }
            if (name == u"Id" || name == u"Niveau" || name == u"Texte" || name == u"MasterId")
                continue; // they change the node's identity: checked elsewhere
            switch (before.typeId()) {
            case QMetaType::Bool:
                value = !before.toBool();
                break;
            case QMetaType::QString:
                value = QString(before.toString() + u'x');
                break;
            default:
                value = before.toInt() + 1;
            }
            QVariantList a{value};
            master->Invoke(m.dispId, InvokePropertyPut, a);
            QCOMPARE(master->property(name.toLatin1().constData()).toString(), value.toString());
            QVariantList none;
            QCOMPARE(master->InvokeByName(name.toLower(), InvokePropertyGet, none).toString(),
                     value.toString());
        }
    }
    // An unknown identifier and a put on a read-only member both throw tavrin::Error.
    QVERIFY_THROWS_EXCEPTION(tavrin::Error, [&] {
        QVariantList a;
        master->Invoke(0x6003004E, InvokeMethod, a);
    }());
    QVERIFY_THROWS_EXCEPTION(tavrin::Error, [&] {
        QVariantList a{1};
        master->Invoke(0x6803001A, InvokePropertyPut, a); // TypeVrai is read-only
    }());
}

// InvokeByName writes by-reference results back into the argument list it is given.
void TestNode::lateBoundByReferenceArguments()
{
    NodeFixture f;
    CtlIif* master = f.createMaster(1000, 2000);
    QVariantList size{0, 0};
    QCOMPARE(master->InvokeByName(QStringLiteral("GetMaxSize"), InvokeMethod, size),
             QVariant(false));
    // At (1000, 2000), a node 3000 by 1900 plus the 500 margin reaches 1000+3000+500 = 4500 across
    // and 2000+1900+500 = 4400 down.
    QCOMPARE(size, (QVariantList{4500, 4400}));
    f.grow(master, ESelectedPartVrai);
    QVariantList info{0, 0};
    master->InvokeByName(QStringLiteral("GetInfo"), InvokeMethod, info);
    // The master plus one child: two nodes on two levels.
    QCOMPARE(info, (QVariantList{2, 2}));
    QCOMPARE(master->InvokeByName(QStringLiteral("GetNbIif"), InvokeMethod, info).toInt(), 2);
    // Arrange's first argument is left empty; the second comes back holding the number of nodes
    // laid out.
    QVariantList arrange{QVariant(), 0};
    master->InvokeByName(QStringLiteral("Arrange"), InvokeMethod, arrange);
    QCOMPARE(arrange.at(1).toInt(), 2);
    QVERIFY(f.takeEvents().contains(u"AreaChange()"));
    QVariantList reline;
    master->Invoke(0x60030042, InvokeMethod, reline);
    QCOMPARE(f.picIntern->strokes().size(), 1);
    // LetParams takes, in order, the function name, the argument separator, an empty third value
    // and the citation character.
    QVariantList params{QStringLiteral("F"), QStringLiteral(";"), QString(), QStringLiteral("'")};
    master->InvokeByName(QStringLiteral("LetParams"), InvokeMethod, params);
    QCOMPARE(master->NomFonction() + master->SepArg() + master->Citation(), u"F;'");
}

// Events raised deep in the tree reach the master's signals exactly once each, and the fixture
// logs each one once.
void TestNode::eventsClimbToHostOnce()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    CtlIif* v = f.grow(master, ESelectedPartVrai);
    CtlIif* vf = f.grow(v, ESelectedPartFaux);
    CtlIif* vff = f.grow(vf, ESelectedPartFaux);
    f.takeEvents();
    QSignalSpy status(master, &CtlIif::StatusMessage);
    QSignalSpy edit(master, &CtlIif::Edit);
    CtlIifTestAccess::raiseEvent(vff, QStringLiteral("StatusMessage"),
                                 {QStringLiteral("niveau 4")});
    CtlIifTestAccess::raiseEvent(vf, QStringLiteral("Edit"),
                                 {QStringLiteral("iifMasterVF"), QStringLiteral("a & b")});
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toString(), u"niveau 4");
    QCOMPARE(edit.size(), 1);
    QCOMPARE(edit.at(0), (QVariantList{QStringLiteral("iifMasterVF"), QStringLiteral("a & b")}));
    QCOMPARE(f.takeEvents(), (QStringList{QStringLiteral("StatusMessage(niveau 4)"),
                                          QStringLiteral("Edit(iifMasterVF,a & b)")}));

    // Removing three levels below the master: one ControlRemoved(false) per node, deepest first.
    QSignalSpy removed(master, &CtlIif::ControlRemoved);
    master->RemoveAll(true);
    QCOMPARE(removed.size(), 3);
    QCOMPARE(f.takeEvents(), QStringList(3, QStringLiteral("ControlRemoved(false)")));
}

// Event names must match exactly: a lower-case name and an unknown name are both dropped, reaching
// neither the master nor the log.
void TestNode::relayDropsUnknownNames()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    CtlIif* v = f.grow(master, ESelectedPartVrai);
    f.takeEvents();
    QSignalSpy status(master, &CtlIif::StatusMessage);
    CtlIifTestAccess::raiseEvent(v, QStringLiteral("statusmessage"), {QStringLiteral("x")});
    CtlIifTestAccess::raiseEvent(v, QStringLiteral("Autre"), {});
    QCOMPARE(status.size(), 0);
    QVERIFY(f.events.isEmpty());
}

// After RemoveAll the child still exists because its deletion is deferred, yet it no longer
// forwards anything to the master.
void TestNode::relayStopsAtReleasedParent()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    QPointer<CtlIif> v = f.grow(master, ESelectedPartVrai);
    master->RemoveAll(true);
    f.takeEvents();
    QVERIFY(v); // removal is deferred
    CtlIifTestAccess::raiseEvent(v, QStringLiteral("StatusMessage"), {QStringLiteral("perdu")});
    QVERIFY(f.events.isEmpty());
}

// The master is the usual listener; a listener on a node inside the tree hears
// its subtree's events too, and the master still hears them once.
void TestNode::eventsReachListenersOnEveryLevel()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    CtlIif* v = f.grow(master, ESelectedPartVrai);
    CtlIif* vf = f.grow(v, ESelectedPartFaux);
    CtlIif* vff = f.grow(vf, ESelectedPartFaux);
    // The master's count climbs to 4 below: the first event, the addition, x and y. The lambda
    // hears only x.
    QSignalSpy atMaster(master, &CtlIif::StatusMessage);
    {
        QSignalSpy atV(v, &CtlIif::StatusMessage);
        QSignalSpy added(vf, &CtlIif::ControlAdded);
        CtlIifTestAccess::raiseEvent(vff, QStringLiteral("StatusMessage"), {QStringLiteral("a")});
        QCOMPARE(atV.size(), 1);
        QCOMPARE(atV.at(0).at(0).toString(), u"a");
        QCOMPARE(atMaster.size(), 1);
        // A node added below a listened inner node is heard by both.
        f.grow(vff, ESelectedPartVrai);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.at(0).at(0).toString(), u"iifMasterVFFV");
        QCOMPARE(atMaster.size(), 2); // the StatusMessage of the addition
        // A connection undone explicitly: Qt tells the node with its connection lock held.
        int heard = 0;
        const QMetaObject::Connection once =
            QObject::connect(vf, &CtlIif::StatusMessage, [&heard](const QString&) { ++heard; });
        CtlIifTestAccess::raiseEvent(vff, QStringLiteral("StatusMessage"), {QStringLiteral("x")});
        QVERIFY(QObject::disconnect(once));
        CtlIifTestAccess::raiseEvent(vff, QStringLiteral("StatusMessage"), {QStringLiteral("y")});
        QCOMPARE(heard, 1);
        QCOMPARE(atMaster.size(), 4);
        QCOMPARE(atV.size(), 4); // a, the addition, x, y
        // Once every parent let go, the inner node hears only its own events.
        master->RemoveAll(true);
        atV.clear();
        CtlIifTestAccess::raiseEvent(vff, QStringLiteral("StatusMessage"), {QStringLiteral("b")});
        QCOMPARE(atV.size(), 0);
        CtlIifTestAccess::raiseEvent(v, QStringLiteral("StatusMessage"), {QStringLiteral("b")});
        QCOMPARE(atV.size(), 1);
        QCOMPARE(atMaster.size(), 4);
    }
    // Listeners gone: a node detached from the master reaches nobody, the master itself still
    // hears.
    CtlIifTestAccess::raiseEvent(vff, QStringLiteral("StatusMessage"), {QStringLiteral("c")});
    CtlIifTestAccess::raiseEvent(master, QStringLiteral("StatusMessage"), {QStringLiteral("d")});
    QCOMPARE(atMaster.size(), 5);
    QCOMPARE(atMaster.at(4).at(0).toString(), u"d");
}

// Deleting the middle node breaks the chain. vf's events stop reaching the master and go only to
// listeners on vf itself.
void TestNode::relayStopsAtDeletedParent()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    CtlIif* v = f.grow(master, ESelectedPartVrai);
    CtlIif* vf = f.grow(v, ESelectedPartFaux);
    QSignalSpy atMaster(master, &CtlIif::StatusMessage);
    CtlIifTestAccess::raiseEvent(vf, QStringLiteral("StatusMessage"), {QStringLiteral("a")});
    QCOMPARE(atMaster.size(), 1);
    delete v;
    CtlIifTestAccess::raiseEvent(vf, QStringLiteral("StatusMessage"), {QStringLiteral("b")});
    QCOMPARE(atMaster.size(), 1);
    QSignalSpy atOrphan(vf, &CtlIif::StatusMessage);
    CtlIifTestAccess::raiseEvent(vf, QStringLiteral("StatusMessage"), {QStringLiteral("c")});
    QCOMPARE(atOrphan.size(), 1); // now the top of its own tree
    QCOMPARE(atMaster.size(), 1);
}

// A node moved to (1000, 500) is 3000 by 1900. Its entry is the top centre, at 1000+1500 = 2500
// and y 500. The Vrai exit is a third of the way along the bottom, at 2000, and the Faux exit two
// thirds, at 3000, both at 500+1900 = 2400.
void TestNode::anchorPoints_data()
{
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::newRow("entry") << int(ESelectedPartCond) << 2500 << 500;
    QTest::newRow("vrai exit") << int(ESelectedPartVrai) << 2000 << 2400;
    QTest::newRow("faux exit") << int(ESelectedPartFaux) << 3000 << 2400;
    QTest::newRow("none") << int(ESelectedPartAucun) << 0 << 0;
}

void TestNode::anchorPoints()
{
    QFETCH(int, part);
    CtlIif node;
    node.Move(1000, 500);
    const PointAncr p = node.RefPointAncr(ESelectedPart(part));
    QTEST(p.X, "x");
    QTEST(p.Y, "y");
}

// The master at (1000, 500) has its Vrai exit at (2000, 2400). v moved to (500, 3400) has its
// entry at 500+1500 = 2000, so one vertical segment joins them.
void TestNode::relineDrawsOneSegmentPerLink()
{
    NodeFixture f;
    CtlIif* master = f.createMaster(1000, 500);
    CtlIif* v = f.grow(master, ESelectedPartVrai);
    v->Move(500, 3400);
    CtlIifTestAccess::EffaceLignes(master);
    master->Reline();
    QCOMPARE(f.picIntern->strokes(),
             (QList<platform::Stroke>{{QPoint(2000, 2400), QPoint(2000, 3400), 4, 0}}));
    // A Faux child alone: the line leaves from two thirds of the bottom edge.
    CtlIif* vf = f.grow(v, ESelectedPartFaux);
    CtlIifTestAccess::EffaceLignes(master);
    v->Reline();
    QCOMPARE(f.picIntern->strokes().size(), 1);
    // v's Faux exit lies at 500+2000 = 2500 and 3400+1900 = 5300; the line runs to vf's top
    // centre.
    QCOMPARE(f.picIntern->strokes().at(0).from, QPoint(2500, 5300));
    QCOMPARE(f.picIntern->strokes().at(0).to, QPoint(vf->Left() + 1500, vf->Top()));
    // Reline never erases: drawing again keeps every line, each one once.
    master->Reline();
    QCOMPARE(f.picIntern->strokes().size(), 2);
    QVERIFY(f.form->strokes().isEmpty());
}

void TestNode::relineOnFormWhenNoContainer()
{
    NodeFixture f;
    CtlIif* master = f.createMaster(1000, 500, false);
    f.grow(master, ESelectedPartVrai);
    CtlIifTestAccess::EffaceLignes(master);
    master->Reline();
    // Without a container, the lines go onto the form's surface.
    QCOMPARE(f.form->strokes().size(), 1);
    QVERIFY(f.picIntern->strokes().isEmpty());
}

void TestNode::arrangeExamples_data()
{
    QTest::addColumn<QPoint>("mv");
    QTest::addColumn<QPoint>("expectedMv");
    QTest::addColumn<QPoint>("expectedMvv");
    QTest::addColumn<QPoint>("expectedMf");
    QTest::addColumn<QSize>("extent");
    // Here MV already sits where layout wants it. Its Vrai exit at 2500+1000 = 3500 centres MVV at
    // 2000, and MF follows MV after a 250 gap, at 2500+3000+250 = 5750. The extent adds the 500
    // margin: 9250 across and 6300+1900+500 = 8700 down.
    QTest::newRow("in place") << QPoint(2500, 3400) << QPoint(2500, 3400) << QPoint(2000, 6300)
                              << QPoint(5750, 3400) << QSize(9250, 8700);
    // MV moved to (100, 9000) is pushed right to the 500 margin and keeps its Top, which sets
    // level 2 for all: MF joins it at 9000 and x 3750. MVV lands 2900 lower, at 11900, its centred
    // left clamped to 500.
    QTest::newRow("level follows first")
        << QPoint(100, 9000) << QPoint(500, 9000) << QPoint(500, 11900) << QPoint(3750, 9000)
        << QSize(7250, 14300);
}

// Master at (3000, 500) with Vrai child MV, Faux child MF and MV's Vrai child MVV at (2000, 6300).
void TestNode::arrangeExamples()
{
    QFETCH(QPoint, mv);
    NodeFixture f;
    CtlIif* m = f.createMaster(3000, 500);
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    CtlIif* vv = f.grow(v, ESelectedPartVrai);
    CtlIif* ff = f.grow(m, ESelectedPartFaux);
    v->Move(mv.x(), mv.y());
    vv->Move(2000, 6300);
    ff->Move(9000, 9000);
    f.takeEvents();
    // A stray line drawn beforehand must be gone after Arrange, which leaves the surface with no
    // lines.
    f.picIntern->drawLine(QPoint(0, 0), QPoint(1, 1), 4, 0);

    m->Arrange();
    QTEST(QPoint(v->Left(), v->Top()), "expectedMv");
    QTEST(QPoint(vv->Left(), vv->Top()), "expectedMvv");
    QTEST(QPoint(ff->Left(), ff->Top()), "expectedMf");
    // The master keeps its place; only the nodes below it move.
    QCOMPARE(QPoint(m->Left(), m->Top()), QPoint(3000, 500));
    QVERIFY(f.picIntern->strokes().isEmpty());
    QCOMPARE(f.takeEvents(), QStringList{QStringLiteral("AreaChange()")});
    qint32 x = 0;
    qint32 y = 0;
    QCOMPARE(m->GetMaxSize(x, y), false);
    QTEST(QSize(x, y), "extent");
}

void TestNode::arrangeMasterAlone()
{
    NodeFixture f;
    CtlIif* m = f.createMaster(600, 700);
    f.picIntern->drawLine(QPoint(0, 0), QPoint(1, 1), 4, 0);
    // Whatever rang holds on entry, Arrange on a lone master leaves it at 1.
    qint16 rang = 9;
    m->Arrange(nullptr, &rang);
    QCOMPARE(rang, qint16(1));
    QCOMPARE(QPoint(m->Left(), m->Top()), QPoint(600, 700));
    QVERIFY(f.picIntern->strokes().isEmpty());
    QCOMPARE(f.takeEvents(), QStringList{QStringLiteral("AreaChange()")});

    // Only a Vrai child far right: the margin wins over the ideal left of 100.
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    v->Move(5000, 100);
    m->Arrange();
    QCOMPARE(QPoint(v->Left(), v->Top()), QPoint(500, 3600));
}

// GetMaxSize only raises the values it is given: 9999 is already past 4500, so it stays.
void TestNode::getMaxSize()
{
    CtlIif node;
    node.Move(1000, 2000);
    qint32 x = 0;
    qint32 y = 0;
    node.GetMaxSize(x, y);
    QCOMPARE(QSize(x, y), QSize(4500, 4400));
    x = 9999;
    node.GetMaxSize(x, y);
    QCOMPARE(x, 9999);
}

void TestNode::getNewPos()
{
    NodeFixture f;
    CtlIif* m = f.createMaster(3000, 500);
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    CtlIif* vv = f.grow(v, ESelectedPartVrai);
    vv->Move(7000, 6300);
    CtlIif* ff = f.grow(m, ESelectedPartFaux);
    // The new Faux child of MF on level 3: the right limit of MVV counts, MF's own level does not.
    qint32 last = 1000;
    // MVV at 7000 ends at 7000+3000 = 10000; adding the 250 gap gives 10250, which is also stored
    // in last.
    QCOMPARE(m->GetNewPos(3, ff->Id() + u'V', &last), 7000 + 3250);
    QCOMPARE(last, 10250);
    last = 1000;
    // Asked with MVV's own Id, the answer is the 1000 passed in.
    QCOMPARE(m->GetNewPos(3, vv->Id(), &last), 1000);
    // A new child is looked for a place below its own parent only: MVV, under MV, is not
    // in MF's way, so MF's new Vrai child stands centred under MF's exit point.
    CtlIif* fv = f.grow(ff, ESelectedPartVrai);
    QCOMPARE(fv->Left(), ff->RefPointAncr(ESelectedPartVrai).X - 1500);
    // 2900 is the node height of 1900 plus the 1000 between levels.
    QCOMPARE(fv->Top(), ff->Top() + 2900);
}

// Reorganiser counts the three nodes into rang and leaves every position as it was.
void TestNode::reorganiserCountsNodes()
{
    NodeFixture f;
    CtlIif* m = f.createMaster();
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    f.grow(m, ESelectedPartFaux);
    const QPoint before(v->Left(), v->Top());
    qint16 rang = 0;
    m->Reorganiser(nullptr, &rang);
    QCOMPARE(rang, qint16(3));
    QCOMPARE(QPoint(v->Left(), v->Top()), before);
}

// GetInfo answers from what it counted last as long as no tree changed shape:
// every change, whatever its cause, must show in the next answer.
void TestNode::getInfoFollowsEveryChange()
{
    NodeFixture f;
    CtlIif* m = f.createMaster();
    // GetInfo adds to the values passed by reference; with no arguments, info starts both from
    // zero.
    const auto info = [m](qint16 nombre = 0, qint16 niveaux = 0) {
        m->GetInfo(nombre, niveaux);
        return QPair<int, int>(nombre, niveaux);
    };
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    QPointer<CtlIif> vf = f.grow(v, ESelectedPartFaux);
    CtlIif* faux = f.grow(m, ESelectedPartFaux);
    QCOMPARE(info(), qMakePair(4, 3));
    // The node count adds to the 10 given, making 14, while the level keeps the larger of 7 and 3.
    QCOMPARE(info(10, 7), qMakePair(14, 7)); // adds to what it is given
    QCOMPARE(info(), qMakePair(4, 3));
    // Raising one node's level makes 9 the deepest without adding any node.
    faux->setNiveau(9);
    QCOMPARE(info(), qMakePair(4, 9));
    CtlIif* deep = f.grow(faux, ESelectedPartVrai);
    QCOMPARE(deep->Niveau(), qint16(10));
    QCOMPARE(info(), qMakePair(5, 10));
    delete vf.data(); // gone without its parent letting go
    // The count drops to 4, while level 10, held by deep, is still the deepest.
    QCOMPARE(info(), qMakePair(4, 10));
    // Removes deep below faux. faux stays, so 3 nodes remain and faux's level 9 is the deepest.
    faux->RemoveAll(true);
    QCOMPARE(info(), qMakePair(3, 9));
    qint16 nombre = 0;
    qint16 niveaux = 0;
    v->GetInfo(nombre, niveaux); // a subtree counts itself only
    QCOMPARE(qMakePair(int(nombre), int(niveaux)), qMakePair(1, 2));
    // From 32766 the first node makes 32767 and the second would overflow, so GetInfo throws with
    // nombre left at 32767.
    nombre = 32766;
    QVERIFY_THROWS_EXCEPTION(tavrin::Error, m->GetInfo(nombre, niveaux));
    QCOMPARE(nombre, qint16(32767)); // counted up to the node that went past
}

// Each 16-bit counter refuses to go past 32767 by throwing tavrin::Error.
void TestNode::countersFailCleanlyOnOverflow()
{
    NodeFixture f;
    CtlIif* m = f.createMaster();
    qint16 nombre = 32767;
    qint16 niveaux = 0;
    QVERIFY_THROWS_EXCEPTION(tavrin::Error, m->GetInfo(nombre, niveaux));
    CtlIif* v = f.grow(m, ESelectedPartVrai);
    // A child of a node on level 32767 would need level 32768, so AjoutCtl throws kOverflow and v
    // gets no Vrai child.
    v->setNiveau(32767);
    try {
        CtlIifTestAccess::AjoutCtl(v, ESelectedPartVrai);
        QFAIL("a level past 32767 was accepted");
    } catch (const tavrin::Error& e) {
        QCOMPARE(e.number(), tavrin::Error::kOverflow);
    }
    QVERIFY(!v->extVrai());
    // With the layout count starting at 32767, one more node overflows it.
    qint16 rang = 32767;
    LayoutTable table(3);
    QVERIFY_THROWS_EXCEPTION(tavrin::Error, v->Arrange(&table, &rang));
}

void TestNode::textsThatDoNotFitEndWithEllipsis_data()
{
    // Parts 2 and 3 are values and part 1 the condition; cut says whether the text cannot fit its
    // area. Seven one-letter lines overflow by height alone, a 400-character word by width alone.
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cut");

    const QString words = QStringLiteral("[Quantité] * [Prix unitaire] * (1 - [Remise]) ");
    QTest::newRow("short value") << 2 << QStringLiteral("\"oui\"") << false;
    QTest::newRow("long value") << 2 << words.repeated(6) << true;
    QTest::newRow("one long word") << 3 << QStringLiteral("x").repeated(400) << true;
    QTest::newRow("many lines") << 3 << QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng") << true;
    QTest::newRow("condition of any length") << 1 << words.repeated(2000) << true;
}

// A part shows what fits, ending with "…" when the text goes on; its tooltip then
// holds the whole text.
void TestNode::textsThatDoNotFitEndWithEllipsis()
{
    QFETCH(int, part);
    QFETCH(QString, text);
    QFETCH(bool, cut);

    NodeFixture f;
    CtlIif* master = f.createMaster();
    master->setCaption(part, text);
    const QStringList lines = master->shownLines(part);
    QCOMPARE(master->isElided(part), cut);
    QVERIFY(!lines.isEmpty());
    const QFontMetrics metrics(master->areaFont(part));
    const QRect area = master->areaRect(part);
    // Each shown line must fit the area's width, and all the lines together its height.
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= area.width(), qPrintable(line));
    QVERIFY(lines.size() * metrics.lineSpacing() <= area.height());
    QString shown = lines.join(u' ');
    QCOMPARE(shown.endsWith(u"…"), cut);
    // What is shown is the text's beginning, broken into lines.
    const auto solid = [](QString t) {
        return t.remove(QRegularExpression(QStringLiteral("\\s"))).remove(QStringLiteral("…"));
    };
    QVERIFY2(solid(text).startsWith(solid(shown)), qPrintable(shown));

    f.form->show();
    const testing::OnSurface over = testing::areaOf(master, part);
    // A tooltip event sent at the part's centre must show a tooltip only when the text was cut.
    QHelpEvent help(QEvent::ToolTip, over.at, over.surface->mapToGlobal(over.at));
    QCoreApplication::sendEvent(over.surface, &help);
    if (cut) {
        QVERIFY(QToolTip::isVisible());
        // The tooltip holds at most kToolTipLength characters, ending with … when the text is
        // longer. Both sides go through HTML to plain text, so escaping makes no difference.
        QString expected = text.left(ElidedText::kToolTipLength);
        if (text.size() > ElidedText::kToolTipLength)
            expected += u"…";
        QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(),
                 QTextDocumentFragment::fromHtml(
                     Qt::convertFromPlainText(expected, Qt::WhiteSpaceNormal))
                     .toPlainText());
    } else {
        QVERIFY(!QToolTip::isVisible());
    }
    QToolTip::hideText();
}

void TestNode::titleToolTipGivesTheLevel()
{
    NodeFixture f;
    CtlIif* node = f.createMaster();
    // Forty levels, alternating Vrai and Faux, make a path long enough that the title no longer
    // fits.
    for (int level = 2; level <= 40; ++level)
        node = f.grow(node, level % 2 ? ESelectedPartFaux : ESelectedPartVrai);
    QVERIFY(node->isElided(CtlIif::kTitleArea));
    const QStringList shown = node->shownLines(CtlIif::kTitleArea);
    QVERIFY(shown.first().endsWith(u"…"));
    QVERIFY(node->Titre().startsWith(shown.first().chopped(1)));
    // The title's tooltip is the full title, with the level on a second line.
    QCOMPARE(node->titleToolTip(), node->Titre() + QStringLiteral("\nNiveau : 40"));
    QCOMPARE(f.node(QStringLiteral("iifMaster"))->titleToolTip(),
             QStringLiteral("Principal\nNiveau : 1"));
    // Shown over the whole title band, its text and the band around it alike.
    f.form->show();
    const QRect band = node->areaRect(CtlIif::kTitleArea);
    // The centre and a point near the band's top-left corner both show the same tooltip.
    for (const QPoint local : {band.center(), band.topLeft() + QPoint(2, 1)}) {
        const testing::OnSurface over = testing::pointOf(node, local);
        QHelpEvent help(QEvent::ToolTip, over.at, over.surface->mapToGlobal(over.at));
        QCoreApplication::sendEvent(over.surface, &help);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), node->titleToolTip());
        QToolTip::hideText();
    }
}

// Each box is reached on its surface with its title as its name, and each of its parts with its
// text, what the part is, and whether it is in edit, hidden or reached with Tab.
void TestNode::assistiveTechnologyReadsBoxesAndParts()
{
    NodeFixture f;
    // The form is shown and exposed first, so that accessible rectangles map to screen positions.
    f.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    CtlIif* master = f.createMaster();
    master->setTexte(QStringLiteral("Iif(a > 0, Iif(b, 1), \"non\")"));
    CtlIif* nested = master->extVrai();
    QVERIFY(nested);

    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(f.picIntern);
    // picIntern exposes the formula's two nodes as its children.
    QCOMPARE(surface->childCount(), 2);
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(nested);
    QCOMPARE(surface->child(surface->indexOfChild(box)), box);
    QCOMPARE(box->text(QAccessible::Name), u"Vrai P/V");
    QCOMPARE(box->role(), QAccessible::Grouping);
    QCOMPARE(box->rect(), QRect(f.picIntern->mapToGlobal(nested->pos()), nested->size()));

    // Renders a part as description=name, with markers for the hidden, in edit (reported as
    // disabled) and focused states.
    const auto describe = [](QAccessibleInterface* part) -> QString {
        const QAccessible::State state = part->state();
        return part->text(QAccessible::Description) + u'=' + part->text(QAccessible::Name) +
               (state.invisible ? u" hidden"_s : QString()) +
               (state.disabled ? u" in edit"_s : QString()) +
               (state.focused ? u" focused"_s : QString());
    };
    const auto parts = [&](CtlIif* node) {
        QAccessibleInterface* b = QAccessible::queryAccessibleInterface(node);
        QStringList out;
        for (int i = 0; i < b->childCount(); ++i)
            out << describe(b->child(i));
        return out;
    };
    // Child 0 is the title bar, followed by the three parts in order. The nested call has no value
    // if false, so that part is hidden and empty.
    QCOMPARE(box->child(0)->role(), QAccessible::TitleBar);
    QCOMPARE(box->child(1)->role(), QAccessible::StaticText);
    QCOMPARE(parts(nested), (QStringList{u"Vrai P/V\nNiveau : 2=Vrai P/V"_s, u"Condition=b"_s,
                                         u"Valeur si vrai=1"_s, u"Valeur si faux= hidden"_s}));

    // A part in edit, then a part reached with Tab; found where it lies on the screen.
    testing::click(testing::areaOf(master, ESelectedPartFaux));
    QCOMPARE(parts(master).at(3), u"Valeur si faux=\"non\" in edit"_s);
    testing::click(testing::titleOf(master));
    testing::key(master, Qt::Key_Tab);
    QCOMPARE(parts(master).at(1), u"Condition=a > 0 focused"_s);
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(master);
    const QPoint onCondition = f.picIntern->mapToGlobal(testing::areaOf(master, 1).at);
    // childAt at the condition's screen point returns the condition's interface, and its rect is
    // the part's area in global coordinates.
    QCOMPARE(top->childAt(onCondition.x(), onCondition.y()), top->child(1));
    QCOMPARE(top->child(1)->rect(),
             QRect(f.picIntern->mapToGlobal(master->pos() + master->areaRect(1).topLeft()),
                   master->areaRect(1).size()));
}

BRELOK_TEST_MAIN(TestNode)
#include "tst_node.moc"
