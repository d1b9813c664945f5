// The pane's text and the tree, linked, with the real mouse and keys: the box or part under
// the mouse, or the selected box, shows its text in the pane; a click in the formula marks
// the box whose call holds the caret and scrolls it into view.
#include "window_fixture.h"

#include <checkspanel.h>
#include <frmiif.h>
#include <logicoverlay.h>
#include <textpane.h>

#include <ctliif/ctliif.h>
#include <ctliif/partlabel.h>
#include <platform/control_collection.h>
#include <platform/picture_box.h>
#include <platform/testing/test_main.h>

#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using brelok::frmIif;
using morvane::CtlIif;

class TestLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void boxesAndPartsShowTheirText();
    void theSelectedBoxShowsItsCall();
    void aClickInTheFormulaMarksItsBox();
    void aRowOfTheChecksShowsItsCall();

private:
    CtlIif* node(const QString& name) const
    {
        return qobject_cast<CtlIif*>(m_open.window->controls().find(name));
    }
    brelok::TextPane* pane() const { return m_open.window->rtfMain(); }
    // The text the pane shows linked to the tree; empty when none.
    QString linked() const
    {
        for (const QTextEdit::ExtraSelection& s : pane()->extraSelections())
            if (s.format.background().color() == QColor(0xCF, 0xE8, 0xFC))
                return s.cursor.selectedText();
        return {};
    }
    void hover(const testing::OnSurface& p) { testing::hover(p); }
    void clickInPane(int position)
    {
        QTextCursor at(pane()->document());
        at.setPosition(position);
        QTest::mouseClick(pane()->viewport(), Qt::LeftButton, {},
                          pane()->cursorRect(at).center() + QPoint(1, 0));
    }

    testing::OpenWindow m_open;
};

void TestLink::init()
{
    QVERIFY(m_open.open());
}

void TestLink::cleanup()
{
    QVERIFY(m_open.close());
}

void TestLink::boxesAndPartsShowTheirText()
{
    m_open.services->answer(platform::MsgAnswer::Ok); // the text after the call
    m_open.window->CreeArborescence(u"Iif([A] > 0, \"x\"\"y, (\", Iif(b, 1, 2)) & \" kg\""_s);
    CtlIif* master = m_open.window->miifMaster();
    CtlIif* nested = node(u"iifMasterF"_s);
    hover(testing::titleOf(nested));
    QTRY_COMPARE(linked(), u"Iif(b, 1, 2)"_s);
    hover(testing::areaOf(nested, 3));
    QTRY_COMPARE(linked(), u"2"_s);
    hover(testing::areaOf(master, 2));
    QTRY_COMPARE(linked(), u"\"x\"\"y, (\""_s);
    hover(testing::areaOf(master, 1));
    QTRY_COMPARE(linked(), u"[A] > 0"_s);
    hover(testing::titleOf(master));
    QTRY_COMPARE(linked(), u"Iif([A] > 0, \"x\"\"y, (\", Iif(b, 1, 2))"_s);
    QTest::mouseMove(m_open.window->picIntern(), QPoint(2, 2));
    QTRY_COMPARE(linked(), QString());
}

void TestLink::theSelectedBoxShowsItsCall()
{
    m_open.window->CreeArborescence(u"Iif(a, Iif(b, 1, 2), 3)"_s);
    CtlIif* nested = node(u"iifMasterV"_s);
    testing::click(testing::titleOf(nested), Qt::LeftButton); // selects it, as a drag begins
    QTest::mouseMove(m_open.window->picIntern(), QPoint(2, 2));
    QTRY_COMPARE(linked(), u"Iif(b, 1, 2)"_s);
    QTest::mouseClick(m_open.window->picIntern(), Qt::LeftButton, {}, QPoint(2, 2));
    QTRY_COMPARE(linked(), QString()); // nothing selected
}

void TestLink::aClickInTheFormulaMarksItsBox()
{
    QString text = u"\"fin\""_s;
    for (int i = 0; i < 12; ++i)
        text = u"Iif([Code] = %1, \"a\", %2)"_s.arg(i).arg(text);
    m_open.window->CreeArborescence(text);
    QVERIFY(!m_open.window->caretBox());
    const QString formula = pane()->toPlainText();
    const int deepest = int(formula.indexOf(u"[Code] = 0"));
    clickInPane(deepest + 2);
    CtlIif* box = m_open.window->caretBox();
    QVERIFY(box);
    QCOMPARE(box->Caption(1), u"[Code] = 0"_s);
    QWidget* view = m_open.window->picContain();
    QVERIFY(view->rect().contains(QRect(box->mapTo(view, QPoint(0, 0)), box->size())));
    // Between two calls' texts, the caret is in the call around both.
    clickInPane(int(formula.indexOf(u"\"a\", Iif([Code] = 10")) + 1);
    QCOMPARE(m_open.window->caretBox()->Caption(1), u"[Code] = 11"_s);
    QCOMPARE(pane()->toPlainText(), formula); // nothing in the formula changes
}

// A row of the checks panel selects its box, and the pane shows the box's call as a click on
// the box would.
void TestLink::aRowOfTheChecksShowsItsCall()
{
    m_open.window->CreeArborescence(u"Iif(a, Iif(b, 1, 2), Iif(c, x, x))"_s);
    frmIif* window = m_open.window.get();
    QWidget* button = window->toolbar()->widgetForAction(window->button(u"Verifications"_s));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QTreeWidget* rows = window->checksPanel()->list();
    QTRY_COMPARE(rows->topLevelItemCount(), 1);
    QCOMPARE(linked(), QString());
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(rows->topLevelItem(0)).center());
    QCOMPARE(node(u"iifMasterF"_s)->BackgroundPicture(), CtlIif::kPictureSelected);
    QTRY_COMPARE(linked(), u"Iif(c, x, x)"_s);

    // The same with the keys, once the selection is gone.
    QTest::mouseClick(window->picIntern(), Qt::LeftButton, {}, QPoint(2, 2));
    QTRY_COMPARE(linked(), QString());
    rows->setFocus();
    rows->setCurrentItem(rows->topLevelItem(0));
    QTest::keyClick(rows, Qt::Key_Return);
    QTRY_COMPARE(linked(), u"Iif(c, x, x)"_s);
}

BRELOK_TEST_MAIN(TestLink)
#include "tst_link.moc"
