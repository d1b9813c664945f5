// The longest formulas that can be analysed: 32,767 characters nesting calls as
// deep as the length allows, or as a wide balanced tree. They must build, lay
// out, draw, write back and go again; one character more is refused.
#include "fixture.h"

#include <platform/testing/test_main.h>

#include <QSet>

using namespace morvane;
using namespace testing;

namespace {
constexpr int kLongest = 32767;

// Calls nested through the value if false: Iif(a,b,Iif(a,b,...Iif(a,b)...)),
// the master's condition padded so that the text is exactly `length` long.
QString deepFormula(int length, int& calls)
{
    const QString open = QStringLiteral("Iif(a,b,");
    const QString inner = QStringLiteral("Iif(a,b)");
    const int levels = (length - int(inner.size())) / int(open.size() + 1);
    calls = levels + 1;
    const int pad = length - int(inner.size()) - levels * int(open.size() + 1);
    QString text;
    text.reserve(length);
    text += QStringLiteral("Iif(a") + QString(pad, u'z') + QStringLiteral(",b,");
    for (int i = 1; i < levels; ++i)
        text += open;
    text += inner + QString(levels, u')');
    return text;
}

// A balanced tree of `calls` calls, the children of each call splitting the rest evenly.
void balanced(int calls, QString& out)
{
    if (calls == 0) {
        out += u'v';
        return;
    }
    const int left = (calls - 1) / 2;
    out += QStringLiteral("Iif(c,");
    balanced(left, out);
    out += u',';
    balanced(calls - 1 - left, out);
    out += u')';
}

// As many calls as fit (each costs 9 characters, plus one final value), the
// master's condition padded to the exact length.
QString wideFormula(int length, int& calls)
{
    calls = (length - 1) / 9;
    QString text;
    text.reserve(length);
    balanced(calls, text);
    return text.insert(5, QString(length - int(text.size()), u'z'));
}

QString textOfLength(const QByteArray& shape, int length, int& calls)
{
    return shape == "deep" ? deepFormula(length, calls) : wideFormula(length, calls);
}

int depth(CtlIif* master)
{
    int deepest = 0;
    for (CtlIif* node : subtree(master))
        deepest = qMax(deepest, int(node->Niveau()));
    return deepest;
}
} // namespace

class TestLarge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longestFormula_data();
    void longestFormula();
    void oneCharacterTooLong_data();
    void oneCharacterTooLong();
};

void TestLarge::longestFormula_data()
{
    QTest::addColumn<QByteArray>("shape");
    QTest::addColumn<int>("levels");
    QTest::newRow("deep") << QByteArray("deep") << 3640;
    QTest::newRow("wide") << QByteArray("wide") << 12;
}

void TestLarge::longestFormula()
{
    QFETCH(QByteArray, shape);
    QFETCH(int, levels);
    int calls = 0;
    const QString text = textOfLength(shape, kLongest, calls);
    QCOMPARE(text.size(), kLongest);
    QCOMPARE(calls, 3640);

    NodeFixture f;
    CtlIif* master = f.createMaster();
    master->setSepArg(QStringLiteral(","));
    master->setTexte(text);
    QVERIFY(f.services.shown().isEmpty());
    QVERIFY(!master->Erreur());
    QCOMPARE(int(master->GetNbIif()), calls);
    QCOMPARE(depth(master), levels);
    QCOMPARE(f.events.last(),
             QStringLiteral("StatusMessage(Fonctions : %1, Niveaux : %2)").arg(calls).arg(levels));
    QCOMPARE(f.events.filter(QStringLiteral("ControlAdded(")).size(), calls - 1);

    f.form->show();
    f.takeEvents();
    master->Arrange();
    QCOMPARE(f.takeEvents(), QStringList{QStringLiteral("AreaChange()")});
    // Every node below its parent, none overlapping another on its level.
    QSet<QPair<qint32, qint32>> places;
    for (CtlIif* node : subtree(master)) {
        QVERIFY(!places.contains({node->Left(), node->Top()}));
        places.insert({node->Left(), node->Top()});
        if (CtlIif* parent = f.node(node->ParentId()); node != master)
            QCOMPARE(node->Top(), parent->Top() + CtlIif::kHeight + 1000);
    }
    qint32 x = 0;
    qint32 y = 0;
    master->GetMaxSize(x, y);
    QCOMPARE(y, master->Top() + levels * (CtlIif::kHeight + 1000) - 1000 + 500);
    master->Reline();
    QCOMPARE(f.picIntern->strokes().size(), calls - 1);
    QCoreApplication::processEvents();

    QCOMPARE(master->ReconsTexte(), text);
    if (shape == "deep") // the nested calls, back in the master's value if false
        QCOMPARE(master->Caption(ESelectedPartFaux), text.mid(text.indexOf(u",b,") + 3).chopped(1));

    master->RemoveAll(true);
    QCOMPARE(f.takeEvents(), QStringList(calls - 1, QStringLiteral("ControlRemoved(false)")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.form->controls().count(), 2); // picIntern and the master
    QCOMPARE(f.picIntern->findChildren<CtlIif*>().size(), 1);
    QVERIFY(f.services.unscripted().isEmpty());
}

void TestLarge::oneCharacterTooLong_data()
{
    QTest::addColumn<QByteArray>("shape");
    QTest::newRow("deep") << QByteArray("deep");
    QTest::newRow("wide") << QByteArray("wide");
}

void TestLarge::oneCharacterTooLong()
{
    QFETCH(QByteArray, shape);
    int calls = 0;
    const QString text = textOfLength(shape, kLongest + 1, calls);
    QCOMPARE(text.size(), kLongest + 1);

    NodeFixture f;
    CtlIif* master = f.createMaster();
    master->setSepArg(QStringLiteral(","));
    master->setTexte(text);
    QVERIFY(master->Erreur());
    QCOMPARE(f.services.shown().size(), 1);
    const platform::MessageRequest box = f.services.shown().first();
    // The box names the limit and the formula's length, with help on it.
    QCOMPARE(box.text, QStringLiteral("Le texte à insérer dans le contrôle comporte une erreur : "
                                      "\r\nLa formule est trop longue : elle compte 32768 "
                                      "caractères, et une formule en compte au plus 32767."));
    QCOMPARE(box.icon, platform::MsgIcon::Exclamation);
    QCOMPARE(box.helpContext, 12);
    QVERIFY(box.helpFile.endsWith(u"/Brelok.hlp"));
    QCOMPARE(f.events, QStringList{QStringLiteral("ControlRemoved(true)")});
    QVERIFY(!master->extVrai() && !master->extFaux());
}

BRELOK_TEST_MAIN(TestLarge)
#include "tst_large.moc"
