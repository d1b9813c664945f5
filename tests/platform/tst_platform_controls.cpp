/*
 * Tests the control layer of a form: ControlRegistry builds widgets from registered class ids,
 * each Form's ControlCollection names and tracks them, OwnerForm::of finds the form above a
 * widget, and Form::surface looks up drawing surfaces by name. Every test gets a fresh Form built
 * on fresh ScriptedServices, and cleanup requires that the services report nothing unscripted and
 * that no DummyControl outlives the test. Removing a control frees its name at once, but the
 * widget is deleted only when deferred deletions run, which the tests force with sendPostedEvents.
 * The self-removing control checks that a widget removed inside its own event handler stays usable
 * until the handler returns.
 */
#include <platform/control_collection.h>
#include <platform/control_registry.h>
#include <platform/form.h>
#include <platform/picture_box.h>
#include <platform/testing/dummy_control.h>
#include <platform/testing/scripted_services.h>

#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace platform;
using namespace Qt::StringLiterals;
using platform::testing::DummyControl;
using platform::testing::ScriptedServices;

namespace {

// Private event type that tells a SelfRemovingControl to remove itself; QEvent::User + 1 keeps it
// clear of Qt's own types.
const QEvent::Type kRemoveYourself = static_cast<QEvent::Type>(QEvent::User + 1);

// A control that, on request, removes itself from its form's collection and then carries on:
// it asks a question in a message box and uses its own members afterwards, the way a node does
// when its parent deletes it during one of the node's own commands.
class SelfRemovingControl : public QWidget
{
public:
    // The id under which initTestCase registers this class with ControlRegistry.
    static QString classId() { return QStringLiteral("Brelok.Testing.SelfRemoving"); }

    using QWidget::QWidget;

    // Read after the message box to prove the object is still intact.
    QString note = QStringLiteral("still here");
    // Filled in only once the box has returned, from note and objectName.
    QString afterBox;
    // What remove() returned for this control's own name.
    bool removed = false;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != kRemoveYourself)
            return QWidget::event(e);
        // The owning form is found by walking up the parents, so the control keeps no link to it.
        OwnerForm* form = OwnerForm::of(this);
        removed = form->controls().remove(objectName());
        // The box comes after the removal, so whatever the services run while it is open, here a
        // nested event loop, runs while the control awaits deletion.
        form->services().messageBox(
            {QStringLiteral("Continuer ? "), MsgButtons::YesNo, MsgIcon::Question});
        // Reads members after both the removal and the box; this would read freed memory if either
        // had deleted the control.
        afterBox = note + u' ' + objectName();
        return true;
    }
};

// What a real modal box does while it is open: run a nested event loop.
void runNestedEventLoop(const MessageRequest&)
{
    // The zero-delay timer quits the loop once it has started and handled what was pending, so the
    // call returns without user input.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestPlatformControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void registryCreatesOnlyKnownClasses();
    void addNamesAHiddenChild();
    void addIntoContainer();
    void addRefusesUnknownClassOrTakenName_data();
    void addRefusesUnknownClassOrTakenName();
    void findComparesNamesExactly();
    void adoptRegistersDesignedControls();
    void removeFreesTheNameAtOnceAndDeletesLater();
    void removeUnknownNameFails();
    void controlDestroyedElsewhereLeavesTheCollection();
    void controlRemovingItselfSurvivesUntilItReturns();
    void destroyingTheFormFreesRemovedControls();

    void surfaceLookup();
    void ownerFormOfWalksUpTheParents();

private:
    ScriptedServices* m_services = nullptr;
    Form* m_form = nullptr;
};

void TestPlatformControls::initTestCase()
{
    // Both classes are registered once, before any test function, and every test relies on them.
    DummyControl::registerClass();
    ControlRegistry::registerClass(SelfRemovingControl::classId(),
                                   [](QWidget* parent) { return new SelfRemovingControl(parent); });
}

void TestPlatformControls::init()
{
    // A fresh form and fresh services for each test, so no collection entry or scripted answer
    // carries over.
    m_services = new ScriptedServices;
    m_form = new Form(*m_services, QStringLiteral("frmTest"));
}

void TestPlatformControls::cleanup()
{
    // Fails if the services recorded anything unscripted during the test.
    QVERIFY(m_services->unscripted().isEmpty());
    // The form goes first because it was built on a reference to the services.
    delete m_form;
    delete m_services;
    // Runs the deferred deletions of removed controls, so liveCount counts only controls that
    // actually leaked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(DummyControl::liveCount(), 0);
}

void TestPlatformControls::registryCreatesOnlyKnownClasses()
{
    QVERIFY(ControlRegistry::isRegistered(DummyControl::classId()));
    QVERIFY(!ControlRegistry::isRegistered(QStringLiteral("Morvane.Unknown")));
    // An unknown id yields null rather than some fallback widget.
    QCOMPARE(ControlRegistry::create(QStringLiteral("Morvane.Unknown"), m_form), nullptr);

    auto* control =
        qobject_cast<QWidget*>(ControlRegistry::create(DummyControl::classId(), m_form));
    QVERIFY(qobject_cast<DummyControl*>(control));
    QCOMPARE(control->parentWidget(), m_form);
}

void TestPlatformControls::addNamesAHiddenChild()
{
    // Shown first, so an added control that stays hidden proves that add does not show it.
    m_form->show();
    auto* control = qobject_cast<QWidget*>(
        m_form->controls().add(DummyControl::classId(), QStringLiteral("iifMaster")));
    QVERIFY(qobject_cast<DummyControl*>(control));
    QCOMPARE(control->objectName(), QStringLiteral("iifMaster"));
    QCOMPARE(control->parentWidget(), m_form);
    QVERIFY(!control->isVisible());

    QObject* second = m_form->controls().add(DummyControl::classId(), QStringLiteral("iifMasterV"));
    QCOMPARE(m_form->controls().find(QStringLiteral("iifMaster")), control);
    QCOMPARE(m_form->controls().find(QStringLiteral("iifMasterV")), second);
    QCOMPARE(m_form->controls().count(), 2);
    // names() holds exactly the two names, and count and find agree with it.
    QCOMPARE(m_form->controls().names(), QStringList({u"iifMaster"_s, u"iifMasterV"_s}));
}

void TestPlatformControls::addIntoContainer()
{
    auto* picIntern = new PictureBox(m_form);
    picIntern->setObjectName(QStringLiteral("picIntern"));
    // Created before the form is shown: an added control must not appear with it.
    auto* control = qobject_cast<QWidget*>(
        m_form->controls().add(DummyControl::classId(), QStringLiteral("iifMaster"), picIntern));
    QVERIFY(control);
    // The third argument of add becomes the parent widget.
    QCOMPARE(control->parentWidget(), picIntern);
    m_form->show();
    QVERIFY(picIntern->isVisible());
    QVERIFY(!control->isVisible());
}

void TestPlatformControls::addRefusesUnknownClassOrTakenName_data()
{
    QTest::addColumn<QString>("classId");
    QTest::addColumn<QString>("name");
    // Each row must be refused: an unknown class, a name already in use, and an empty name.
    QTest::newRow("unknown class") << u"Morvane.Unknown"_s << u"iifOther"_s;
    QTest::newRow("taken name") << DummyControl::classId() << u"iifMaster"_s;
    QTest::newRow("empty name") << DummyControl::classId() << QString();
}

void TestPlatformControls::addRefusesUnknownClassOrTakenName()
{
    QFETCH(QString, classId);
    QFETCH(QString, name);
    QObject* first = m_form->controls().add(DummyControl::classId(), QStringLiteral("iifMaster"));
    QVERIFY(first);

    // A refused add returns null and leaves the first control, the count and the number of live
    // DummyControls unchanged, so no half-built control survives.
    QCOMPARE(m_form->controls().add(classId, name), nullptr);
    QCOMPARE(m_form->controls().count(), 1);
    QCOMPARE(m_form->controls().find(QStringLiteral("iifMaster")), first);
    QCOMPARE(DummyControl::liveCount(), 1);
}

void TestPlatformControls::findComparesNamesExactly()
{
    m_form->controls().add(DummyControl::classId(), QStringLiteral("iifMasterV"));
    // Lookup is exact: a change of case, a prefix of the name and an empty name all miss.
    QCOMPARE(m_form->controls().find(QStringLiteral("iifmasterv")), nullptr);
    QCOMPARE(m_form->controls().find(QStringLiteral("iifMaster")), nullptr);
    QCOMPARE(m_form->controls().find(QString()), nullptr);
}

void TestPlatformControls::adoptRegistersDesignedControls()
{
    auto* picIntern = new PictureBox(m_form);
    picIntern->setObjectName(QStringLiteral("picIntern"));
    // adopt registers a widget that already exists, under its objectName.
    QVERIFY(m_form->controls().adopt(picIntern));
    QCOMPARE(m_form->controls().find(QStringLiteral("picIntern")), picIntern);

    auto* twin = new PictureBox(m_form);
    twin->setObjectName(QStringLiteral("picIntern"));
    // A second widget with a name already taken is refused, and so is one with no name; both stay
    // ordinary children of the form.
    QVERIFY(!m_form->controls().adopt(twin));
    QVERIFY(!m_form->controls().adopt(new QWidget(m_form))); // no name
    // A name held by an adopted control also blocks add.
    QCOMPARE(m_form->controls().add(DummyControl::classId(), QStringLiteral("picIntern")), nullptr);
    QCOMPARE(m_form->controls().count(), 1);
}

void TestPlatformControls::removeFreesTheNameAtOnceAndDeletesLater()
{
    ControlCollection& controls = m_form->controls();
    QPointer<QWidget> old =
        qobject_cast<QWidget*>(controls.add(DummyControl::classId(), QStringLiteral("iifMasterV")));
    // Shown so the test can see remove hide it.
    old->show();

    // After remove the name and the count are freed at once, but the widget stays alive, hidden
    // and parented to the form until deferred deletion runs.
    QVERIFY(controls.remove(QStringLiteral("iifMasterV")));
    QCOMPARE(controls.find(QStringLiteral("iifMasterV")), nullptr);
    QCOMPARE(controls.count(), 0);
    QVERIFY(!old.isNull());
    QVERIFY(old->isHidden());
    QCOMPARE(old->parentWidget(), m_form);

    // A new control can take the freed name straight away.
    QObject* fresh = controls.add(DummyControl::classId(), QStringLiteral("iifMasterV"));
    QVERIFY(fresh);
    QVERIFY(fresh != old);
    QCOMPARE(controls.find(QStringLiteral("iifMasterV")), fresh);

    // Running deferred deletions destroys only the removed control; the new one keeps the name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(old.isNull());
    QCOMPARE(controls.find(QStringLiteral("iifMasterV")), fresh);
    QCOMPARE(DummyControl::liveCount(), 1);
}

void TestPlatformControls::removeUnknownNameFails()
{
    m_form->controls().add(DummyControl::classId(), QStringLiteral("iifMaster"));
    QVERIFY(!m_form->controls().remove(QStringLiteral("iifMasterV")));
    QVERIFY(m_form->controls().remove(QStringLiteral("iifMaster")));
    QVERIFY(!m_form->controls().remove(QStringLiteral("iifMaster")));
}

void TestPlatformControls::controlDestroyedElsewhereLeavesTheCollection()
{
    ControlCollection& controls = m_form->controls();
    // Deleting a control directly, not through remove, drops it from the collection and frees its
    // name.
    delete controls.add(DummyControl::classId(), QStringLiteral("iifMaster"));
    QCOMPARE(controls.find(QStringLiteral("iifMaster")), nullptr);
    QCOMPARE(controls.count(), 0);
    QVERIFY(controls.add(DummyControl::classId(), QStringLiteral("iifMaster")));
}

void TestPlatformControls::controlRemovingItselfSurvivesUntilItReturns()
{
    // While the scripted box is open, the services run a nested event loop as a real modal box
    // would, and Yes is scripted as its answer.
    m_services->setWhileBoxOpen(runNestedEventLoop);
    m_services->answer(MsgAnswer::Yes);
    QPointer<SelfRemovingControl> control = static_cast<SelfRemovingControl*>(
        m_form->controls().add(SelfRemovingControl::classId(), QStringLiteral("iifMasterV")));
    QVERIFY(control);

    // Delivered like any input event, so the removal happens inside event handling, as in the
    // program; the nested loop of the box must not delete the control under its feet.
    QEvent request(kRemoveYourself);
    QCoreApplication::sendEvent(control, &request);

    // The control survived the nested loop, its removal succeeded, and it read its own members
    // after the box.
    QVERIFY(!control.isNull());
    QVERIFY(control->removed);
    QCOMPARE(control->afterBox, QStringLiteral("still here iifMasterV"));
    // Exactly one box was shown.
    QCOMPARE(m_services->shown().size(), 1);
    QCOMPARE(m_form->controls().find(QStringLiteral("iifMasterV")), nullptr);

    // Only now, after the handler has returned, do deferred deletions run and the control go away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(control.isNull());
}

void TestPlatformControls::destroyingTheFormFreesRemovedControls()
{
    QVERIFY(m_form->controls().add(DummyControl::classId(), QStringLiteral("iifMaster")));
    QVERIFY(m_form->controls().remove(QStringLiteral("iifMaster")));
    QCOMPARE(DummyControl::liveCount(), 1);
    delete m_form; // before any event loop ran the deferred deletion
    // Set to null so that the delete in cleanup does nothing.
    m_form = nullptr;
    // The removed control, still a child of the form, was destroyed with it.
    QCOMPARE(DummyControl::liveCount(), 0);
}

void TestPlatformControls::surfaceLookup()
{
    auto* picIntern = new PictureBox(m_form);
    picIntern->setObjectName(QStringLiteral("picIntern"));
    m_form->controls().adopt(picIntern);
    m_form->controls().add(DummyControl::classId(), QStringLiteral("iifMaster"), picIntern);

    // An empty name gives the form itself, a named PictureBox gives that box, and a registered
    // control that is not a LineSurface or an unknown name gives null.
    QCOMPARE(m_form->surface(QString()), static_cast<LineSurface*>(m_form));
    QCOMPARE(m_form->surface(QStringLiteral("picIntern")), static_cast<LineSurface*>(picIntern));
    QCOMPARE(m_form->surface(QStringLiteral("iifMaster")), nullptr); // not a surface
    QCOMPARE(m_form->surface(QStringLiteral("picAbsent")), nullptr);

    // Lines drawn through the lookup land on the named surface only.
    m_form->surface(QStringLiteral("picIntern"))->drawLine({0, 0}, {150, 150}, 4, 0);
    QCOMPARE(picIntern->strokes().size(), 1);
    QVERIFY(m_form->strokes().isEmpty());
}

void TestPlatformControls::ownerFormOfWalksUpTheParents()
{
    auto* picIntern = new PictureBox(m_form);
    auto* node = qobject_cast<QWidget*>(
        m_form->controls().add(DummyControl::classId(), QStringLiteral("iifMaster"), picIntern));
    auto* label = new QWidget(node);

    // A form is its own owner; from deeper widgets the parents are walked up through the container
    // and the node to the form.
    QCOMPARE(OwnerForm::of(m_form), static_cast<OwnerForm*>(m_form));
    QCOMPARE(OwnerForm::of(picIntern), static_cast<OwnerForm*>(m_form));
    QCOMPARE(OwnerForm::of(label), static_cast<OwnerForm*>(m_form));
    QCOMPARE(OwnerForm::of(label)->formName(), QStringLiteral("frmTest"));

    // The nearest form wins when forms are nested.
    Form inner(*m_services, QStringLiteral("frmInner"), picIntern);
    auto* innerChild = new QWidget(&inner);
    QCOMPARE(OwnerForm::of(innerChild), static_cast<OwnerForm*>(&inner));

    // A widget with no form above it, and null itself, both give null.
    QWidget loose;
    QCOMPARE(OwnerForm::of(&loose), nullptr);
    QCOMPARE(OwnerForm::of(nullptr), nullptr);
}

QTEST_MAIN(TestPlatformControls)
#include "tst_platform_controls.moc"
