// Ctrl+F over the tree: matches in conditions and values, whatever their case, Enter and
// Shift+Enter from one to the next with the box selected and scrolled to, "n / m".
#include "window_fixture.h"

#include <findbar.h>
#include <frmiif.h>
#include <textpane.h>

#include <ctliif/ctliif.h>
#include <ctliif/partlabel.h>
#include <platform/control_collection.h>
#include <platform/testing/test_main.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using brelok::frmIif;
using morvane::CtlIif;

// Each test gets a window that init opens and cleanup closes through m_open.
class TestFind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void enterGoesFromMatchToMatch();
    void aMatchOutOfViewIsScrolledTo();
    void matchesFollowTheTree();

private:
    // Looks a node up by object name. The cast gives null for a missing name or for another type,
    // so callers must name an existing node.
    CtlIif* node(const QString& name) const
    {
        return qobject_cast<CtlIif*>(m_open.window->controls().find(name));
    }
    QLineEdit* field() const { return m_open.window->findBar()->field(); }
    QString status() const { return m_open.window->findBar()->status(); }
    // Selection is read from the node's background picture, not from focus, which stays in the
    // find bar.
    bool selected(const QString& name) const
    {
        return node(name)->BackgroundPicture() == CtlIif::kPictureSelected;
    }
    // Opens the bar with Ctrl+F, then types one key at a time as a user would.
    void find(const QString& text)
    {
        QTest::keyClick(m_open.window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(m_open.window->findBar()->isVisible());
        QVERIFY(field()->hasFocus());
        QTest::keyClicks(field(), text);
    }

    testing::OpenWindow m_open;
};

void TestFind::init()
{
    QVERIFY(m_open.open());
}

void TestFind::cleanup()
{
    QVERIFY(m_open.close());
}

void TestFind::enterGoesFromMatchToMatch()
{
    // "prix" occurs, whatever its case, in the first two conditions and in the innermost value if
    // false. That gives three matches, on iifMaster, iifMasterF and iifMasterFF.
    m_open.window->CreeArborescence(
        u"Iif([Prix] > 100, \"cher\", Iif([PRIX] > 10, \"moyen\", Iif([Stock] = 0, \"épuisé\", \"prix bas\")))"_s);
    find(u"prix"_s);
    QCOMPARE(status(), u"1 / 3"_s);
    QVERIFY(selected(u"iifMaster"_s));
    QTest::keyClick(field(), Qt::Key_Return);
    QCOMPARE(status(), u"2 / 3"_s);
    QVERIFY(selected(u"iifMasterF"_s));
    QVERIFY(!selected(u"iifMaster"_s));
    QTest::keyClick(field(), Qt::Key_Return);
    QCOMPARE(status(), u"3 / 3"_s); // the value if false of the third call
    QVERIFY(selected(u"iifMasterFF"_s));
    // Enter past the last match wraps to the first; Shift+Enter from the first wraps to the last.
    QTest::keyClick(field(), Qt::Key_Return);
    QCOMPARE(status(), u"1 / 3"_s);
    QTest::keyClick(field(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(status(), u"3 / 3"_s);
    QVERIFY(field()->hasFocus()); // typing goes on in the bar

    // Another search starts at its first match, wherever the one before stood.
    QTest::keyClick(field(), Qt::Key_Backspace);
    // Backspace leaves "pri", which finds the same three places, yet the count restarts at 1.
    QCOMPARE(status(), u"1 / 3"_s);
    QTest::keyClick(field(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(status(), u"3 / 3"_s);
    QTest::keyClicks(field(), u"xx"_s);
    // The field now holds "prixx", which matches nothing.
    QCOMPARE(status(), u"0 / 0"_s);
    QTest::keyClick(field(), Qt::Key_Escape);
    QVERIFY(!m_open.window->findBar()->isVisible());
    QVERIFY(m_open.window->find().matches().empty());
}

void TestFind::aMatchOutOfViewIsScrolledTo()
{
    QString text = u"\"fin\""_s;
    // Each pass makes the text so far the value if false of a new outer call, so i = 0 ends
    // deepest, and twelve levels make scrolling necessary.
    for (int i = 0; i < 12; ++i)
        text = u"Iif([Code] = %1, Iif([Pays] = \"FR\", \"a\", \"b\"), %2)"_s.arg(i).arg(text);
    m_open.window->CreeArborescence(text);
    QWidget* view = m_open.window->picContain();
    find(u"[code] = 0"_s); // the deepest call
    // "[Code] = 10" does not contain "[Code] = 0", so only the innermost condition matches.
    QCOMPARE(status(), u"1 / 1"_s);
    CtlIif* deepest = nullptr;
    // The node is found by its exact caption, case included, independently of the case-blind
    // search.
    for (CtlIif* n : m_open.window->findChildren<CtlIif*>())
        if (n->Caption(1) == u"[Code] = 0")
            deepest = n;
    QVERIFY(deepest && selected(deepest->objectName()));
    QVERIFY(m_open.window->scrVIif()->value() > 0);
    // The node's rectangle, mapped into the view, must lie wholly inside it; on failure its
    // top-left corner is printed.
    const QRect seen(deepest->mapTo(view, QPoint(0, 0)), deepest->size());
    QVERIFY2(view->rect().contains(seen), qPrintable(u"%1,%2"_s.arg(seen.x()).arg(seen.y())));
}

void TestFind::matchesFollowTheTree()
{
    m_open.window->CreeArborescence(u"Iif(a > 0, \"prix\", b)"_s);
    find(u"PRIX"_s);
    QCOMPARE(status(), u"1 / 1"_s);
    // The value if false edited to hold it too: the bar counts it.
    testing::click(testing::areaOf(node(u"iifMaster"_s), 3), Qt::LeftButton);
    // Selecting all makes the typed value replace the old one; Enter commits it to the tree.
    m_open.window->rtfMain()->selectAll();
    QTest::keyClicks(m_open.window->rtfMain(), u"\"prix bas\""_s);
    QTest::keyClick(m_open.window->rtfMain(), Qt::Key_Return);
    QCOMPARE(m_open.window->miifMaster()->Texte(), u"Iif(a > 0, \"prix\", \"prix bas\")"_s);
    // The count follows the edit while the current match stays the first.
    QCOMPARE(status(), u"1 / 2"_s);
}

BRELOK_TEST_MAIN(TestFind)
#include "tst_find.moc"
