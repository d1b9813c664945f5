// Formulas as people copy them, read whole in the window with the real mouse and keys: a
// call after "=" or wrapped in another function is the top box, the text around it kept;
// calls side by side hang below a box for the formula itself; a call in a condition or
// among other text in a value gets its box, joined to its part. Every part and command
// works on these boxes, and undo brings each step back.
#include "window_fixture.h"

#include <findbar.h>
#include <frmiif.h>
#include <textpane.h>

#include <ctliif/ctliif.h>
#include <ctliif/partlabel.h>
#include <platform/control_collection.h>
#include <platform/picture_box.h>
#include <platform/testing/test_main.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>

using namespace Qt::StringLiterals;
using morvane::CtlIif;
using platform::MsgAnswer;

class TestCompleteWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void readsFormulasWhole_data();
    void readsFormulasWhole();
    void theTextAroundTheTopCallStays();
    void aPartWithCallsIsEditedWhole();
    void aCallInAConditionIsEdited();
    void deletingACallInTextLeavesThePlaceholder();
    void deletingOneOfTwoCallsReadsTheFormulaAgain();
    void pastingIntoAPartWithCallsReplacesThem();
    void theFormulasOwnBoxIsEditedWhole();
    void theStrictSettingReadsAsTheControl();
    void whatTheFormulaDecidesCoversEveryCall();
    void theTextAndTheBoxesAreLinked();
    void theScrollAreaHoldsBoxesStandingInText();

private:
    CtlIif* node(const QString& name) const
    {
        return qobject_cast<CtlIif*>(m_open.window->controls().find(name));
    }
    QStringList boxes() const
    {
        QStringList out;
        if (m_open.window->miifMaster())
            for (const QString& name : m_open.window->controls().names())
                if (CtlIif* box = node(name); box && !box->isHidden())
                    out << name + u' ' + box->Titre();
        return out;
    }
    brelok::TextPane* pane() const { return m_open.window->rtfMain(); }
    void build(const QString& formula)
    {
        QTest::mouseClick(pane()->viewport(), Qt::LeftButton);
        pane()->selectAll();
        pane()->insertPlainText(formula);
        QTest::keyClick(pane(), Qt::Key_Return);
        settle();
    }
    // The history takes a step once control is back in the event loop.
    static void settle() { QTest::qWait(1); }
    // A click on a part, its new text typed in the pane and Enter.
    void edit(CtlIif* box, int part, const QString& text)
    {
        testing::click(atCorner(box, part));
        QCOMPARE(m_open.window->meEtat(), brelok::EtatEdition);
        pane()->selectAll();
        QTest::keyClicks(pane(), text);
        QTest::keyClick(pane(), Qt::Key_Return);
        settle();
    }
    // Three pixels into an area of a box, from its corner.
    static testing::OnSurface atCorner(const CtlIif* box, int area)
    {
        return testing::pointOf(box, box->areaRect(area).topLeft() + QPoint(3, 3));
    }
    void menuItem(CtlIif* box, int area, const QString& menu, const QString& item)
    {
        testing::click(atCorner(box, area), Qt::RightButton);
        QMenu* m = box->menu(menu);
        QVERIFY(m->isVisible());
        m->close();
        m->findChild<QAction*>(item)->trigger();
        settle();
    }
    void undo()
    {
        QTest::keyClick(m_open.window.get(), Qt::Key_Z, Qt::ControlModifier);
        settle();
    }

    testing::OpenWindow m_open;
};

void TestCompleteWindow::init()
{
    QVERIFY(m_open.open());
}

void TestCompleteWindow::cleanup()
{
    QVERIFY(m_open.close());
}

void TestCompleteWindow::readsFormulasWhole_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QStringList>("boxes"); // name and title
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("parameters"); // stored, as Key=Value
    const QStringList access{u"Fonction=IIf"_s}; // as the Access and report presets name it
    QTest::newRow("a report's =")
        << u"=IIf(Fields!Etat.Value = \"Clos\", \"Vert\", IIf(Fields!Jours.Value > 30, "
           "\"Rouge\", \"Orange\"))"_s
        << QStringList{u"iifMaster Principal"_s, u"iifMasterF Faux P/F"_s}
        << u"Fonctions : 2, Niveaux : 2"_s << access;
    QTest::newRow("wrapped in Sum")
        << u"=Sum(IIf([Etat] = \"Clos\", 1, 0))"_s << QStringList{u"iifMaster Principal"_s}
        << u"Fonction : 1"_s << access;
    QTest::newRow("side by side") << u"IIf([Urgent], 2, 0) + IIf([Client] = \"VIP\", 1, 0)"_s
                                  << QStringList{u"iifMaster Formule"_s,
                                                 u"iifMaster1 Fonction P/1"_s,
                                                 u"iifMaster2 Fonction P/2"_s}
                                  << u"Fonctions : 2, Niveaux : 1"_s << access;
    QTest::newRow("a call after text in a value")
        << u"IIf(a, 2 * IIf(b, 10, 20) + IIf(c, 1, 2), 0)"_s
        << QStringList{u"iifMaster Principal"_s, u"iifMasterV1 Vrai P/V1"_s,
                       u"iifMasterV2 Vrai P/V2"_s}
        << u"Fonctions : 3, Niveaux : 2"_s << access;
    QTest::newRow("a call in the condition")
        << u"IIf(IIf(IsNull([Fin]), Date(), [Fin]) > [Echeance], \"En retard\", \"A l'heure\")"_s
        << QStringList{u"iifMaster Principal"_s, u"iifMasterC1 Condition P/C1"_s}
        << u"Fonctions : 2, Niveaux : 2"_s << access;
    QTest::newRow("French spreadsheet, wrapped")
        << u"=ARRONDI(SI(B2>0;B2*C2;0);2)"_s << QStringList{u"iifMaster Principal"_s}
        << u"Fonction : 1"_s << QStringList{u"Fonction=SI"_s, u"SepArg=;"_s, u"SautLigne="_s};
}

void TestCompleteWindow::readsFormulasWhole()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, boxes);
    QFETCH(QString, status);
    QFETCH(QStringList, parameters);
    if (!parameters.isEmpty()) {
        QVERIFY(m_open.close());
        QVERIFY(m_open.open(QSize(1000, 700), false, parameters));
    }
    build(formula);
    QVERIFY(m_open.window->miifMaster());
    QCOMPARE(this->boxes(), boxes);
    QCOMPARE(m_open.window->panelText(5), status);
    // Nothing typed is lost: the pane, and the formula copied, are the text as typed.
    QCOMPARE(pane()->toPlainText(), formula);
    QVERIFY(m_open.services->shown().isEmpty()); // nothing to tell
    // Every box stands below its parent's part, joined by a line, and none on another.
    const QStringList names = m_open.window->controls().names();
    for (const QString& a : names)
        for (const QString& b : names)
            if (CtlIif* x = node(a); x && a < b)
                if (CtlIif* y = node(b))
                    QVERIFY2(!x->geometry().intersects(y->geometry()), qPrintable(a + u' ' + b));
    QCOMPARE(m_open.window->picIntern()->strokes().size(), qsizetype(boxes.size() - 1));
}

void TestCompleteWindow::theTextAroundTheTopCallStays()
{
    build(u"=Sum(Iif([Etat] = \"Clos\", 1, 0)) & \" dossiers\""_s);
    CtlIif* master = m_open.window->miifMaster();
    QVERIFY(master->titleToolTip().contains(u"=Sum(●) & \" dossiers\""_s));
    // An edit of the call keeps the text around it.
    edit(master, 2, u"2"_s);
    QCOMPARE(pane()->toPlainText(), u"=Sum(Iif([Etat] = \"Clos\", 2, 0)) & \" dossiers\""_s);
    undo();
    QCOMPARE(pane()->toPlainText(), u"=Sum(Iif([Etat] = \"Clos\", 1, 0)) & \" dossiers\""_s);
}

void TestCompleteWindow::aPartWithCallsIsEditedWhole()
{
    build(u"Iif(a, 2 * Iif(b, 10, 20), 0)"_s);
    CtlIif* master = m_open.window->miifMaster();
    testing::click(atCorner(master, 2));
    QCOMPARE(pane()->toPlainText(), u"2 * Iif(b, 10, 20)"_s); // its whole text
    pane()->selectAll();
    QTest::keyClicks(pane(), u"3 * Iif(b, 10, 20) + Iif(c, 1, 2)"_s);
    m_open.services->answer(MsgAnswer::Yes); // the boxes below the part are rebuilt
    QTest::keyClick(pane(), Qt::Key_Return);
    QCOMPARE(m_open.services->shown().last().text,
             u"L'arborescence à partir de cette partie du contrôle sera redéfinie par le "
             "nouveau texte.\r\nContinuer ? "_s);
    QCOMPARE(pane()->toPlainText(), u"Iif(a, 3 * Iif(b, 10, 20) + Iif(c, 1, 2), 0)"_s);
    QCOMPARE(boxes(), (QStringList{u"iifMaster Principal"_s, u"iifMasterV1 Vrai P/V1"_s,
                                   u"iifMasterV2 Vrai P/V2"_s}));
    // Plain text in its place takes the boxes away, after the other question.
    m_open.services->answer(MsgAnswer::Yes);
    edit(master, 2, u"x"_s);
    QVERIFY(m_open.services->shown().last().text.contains(u"supprimée par le nouveau"_s));
    QCOMPARE(pane()->toPlainText(), u"Iif(a, x, 0)"_s);
    QCOMPARE(boxes(), QStringList{u"iifMaster Principal"_s});
}

void TestCompleteWindow::aCallInAConditionIsEdited()
{
    build(u"Iif(a > 0, 1, 2)"_s);
    CtlIif* master = m_open.window->miifMaster();
    edit(master, 1, u"Nz(Iif(b, c, d)) > 0"_s);
    QCOMPARE(pane()->toPlainText(), u"Iif(Nz(Iif(b, c, d)) > 0, 1, 2)"_s);
    QCOMPARE(boxes(), (QStringList{u"iifMaster Principal"_s, u"iifMasterC1 Condition P/C1"_s}));
    // The call's own parts edit as any call's.
    edit(node(u"iifMasterC1"_s), 2, u"e"_s);
    QCOMPARE(pane()->toPlainText(), u"Iif(Nz(Iif(b, e, d)) > 0, 1, 2)"_s);
    undo();
    undo();
    QCOMPARE(pane()->toPlainText(), u"Iif(a > 0, 1, 2)"_s);
    QCOMPARE(boxes(), QStringList{u"iifMaster Principal"_s});
}

void TestCompleteWindow::deletingACallInTextLeavesThePlaceholder()
{
    build(u"Iif(a, 2 * Iif(b, 10, 20), 0)"_s);
    CtlIif* nested = node(u"iifMasterV1"_s);
    testing::click(testing::titleOf(nested), Qt::LeftButton);
    QVERIFY(nested->hasFocus());
    testing::key(nested, Qt::Key_Delete); // a call with no call below: nothing asked
    QCOMPARE(pane()->toPlainText(), u"Iif(a, 2 * Valeur si vrai, 0)"_s);
    QCOMPARE(boxes(), QStringList{u"iifMaster Principal"_s});
    undo();
    QCOMPARE(pane()->toPlainText(), u"Iif(a, 2 * Iif(b, 10, 20), 0)"_s);
}

// One of two calls side by side: the formula is read again, the other call its top.
void TestCompleteWindow::deletingOneOfTwoCallsReadsTheFormulaAgain()
{
    build(u"Iif(a, 1, 2) + Iif(b, 3, 4)"_s);
    CtlIif* second = node(u"iifMaster2"_s);
    menuItem(second, CtlIif::kTitleArea, u"mnuContextuelTitre"_s, u"mnuContextuelTitreSupprimer"_s);
    QCOMPARE(pane()->toPlainText(), u"Iif(a, 1, 2) + Valeur"_s);
    QCOMPARE(boxes(), QStringList{u"iifMaster Principal"_s});
}

void TestCompleteWindow::pastingIntoAPartWithCallsReplacesThem()
{
    build(u"Iif(a, 2 * Iif(b, 10, 20), Iif(c, 1, 2))"_s);
    CtlIif* master = m_open.window->miifMaster();
    CtlIif* copied = node(u"iifMasterF"_s);
    menuItem(copied, CtlIif::kTitleArea, u"mnuContextuelTitre"_s, u"mnuContextuelTitreCopierCtl"_s);
    m_open.services->answer(MsgAnswer::Yes); // the boxes of the part give way
    menuItem(master, 2, u"mnuContextuelValeur"_s, u"mnuContextuelValeurColler"_s);
    QCOMPARE(pane()->toPlainText(), u"Iif(a, Iif(c, 1, 2), Iif(c, 1, 2))"_s);
    QCOMPARE(boxes(), (QStringList{u"iifMaster Principal"_s, u"iifMasterF Faux P/F"_s,
                                   u"iifMasterV Vrai P/V"_s}));
}

void TestCompleteWindow::theFormulasOwnBoxIsEditedWhole()
{
    build(u"Iif(a, 1, 2) + Iif(b, 3, 4)"_s);
    CtlIif* master = m_open.window->miifMaster();
    QVERIFY(master->isFormulaBox());
    m_open.services->answer(MsgAnswer::Yes);
    edit(master, 1, u"=Iif(a, 1, 2) * 2"_s);
    QCOMPARE(pane()->toPlainText(), u"=Iif(a, 1, 2) * 2"_s);
    QCOMPARE(boxes(), QStringList{u"iifMaster Principal"_s});
    QVERIFY(!m_open.window->miifMaster()->isFormulaBox());
    undo();
    QCOMPARE(pane()->toPlainText(), u"Iif(a, 1, 2) + Iif(b, 3, 4)"_s);
    QVERIFY(m_open.window->miifMaster()->isFormulaBox());
}

// The setting that reads as the node control does: the "=" is refused again.
void TestCompleteWindow::theStrictSettingReadsAsTheControl()
{
    QVERIFY(m_open.close());
    QVERIFY(m_open.open(QSize(1000, 700), true));
    m_open.services->answer(MsgAnswer::Ok);
    build(u"=Iif(a, 1, 2)"_s);
    QVERIFY(!m_open.window->miifMaster());
    QVERIFY(m_open.services->shown().last().text.contains(u"précédée par du texte"_s));
}

// Paths, the simulation, the checks and collapse work on the boxes of calls standing in text,
// side by side or in a condition.
void TestCompleteWindow::whatTheFormulaDecidesCoversEveryCall()
{
    build(u"Iif([Urgent], 1, 1) + Iif(Iif(b, c, d) > 0, 2, 3)"_s);
    CtlIif* master = m_open.window->miifMaster();
    QVERIFY(master->isFormulaBox());
    // A call in a condition is reached as the call that holds it is.
    QCOMPARE(node(u"iifMaster2C1"_s)->conditionPath(), u"TOUJOURS"_s);
    QCOMPARE(node(u"iifMaster2C1"_s)->conditionPath(morvane::ESelectedPartVrai), u"b"_s);
    // The first call's values are the same: the checks say so, on that call.
    const auto& findings = m_open.window->logic().findings();
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(m_open.window->logic().nodes()[size_t(findings[0].call)].data(),
             node(u"iifMaster1"_s));
    // Four values the formula can give, two of each call's; the condition's call gives none.
    QTest::keyClick(m_open.window.get(), Qt::Key_F5);
    QCOMPARE(m_open.window->simulationPanel()->text(), u"4 valeurs possibles"_s);
    testing::click(atCorner(node(u"iifMaster1"_s), 1));
    QCOMPARE(m_open.window->simulationPanel()->text(), u"3 valeurs possibles"_s);
    QTest::keyClick(m_open.window.get(), Qt::Key_F5);
    // Collapsed, the formula's box hides every call below it.
    testing::click(testing::titleOf(master), Qt::LeftButton);
    QVERIFY(master->hasFocus());
    testing::key(master, Qt::Key_Minus);
    QCOMPARE(boxes(), QStringList{u"iifMaster Formule"_s});
    testing::key(master, Qt::Key_Plus);
    QCOMPARE(boxes().size(), 4);
}

// The mouse over a box standing in text, or over its part, shows that text in the pane; find
// reaches the parts of every call.
void TestCompleteWindow::theTextAndTheBoxesAreLinked()
{
    build(u"=Sum(Iif(a, 2 * Iif(b, 10, 20), 0)) + Iif(c, 1, 2)"_s);
    const auto linked = [this] {
        for (const QTextEdit::ExtraSelection& s : pane()->extraSelections())
            if (s.format.background().color() == QColor(0xCF, 0xE8, 0xFC))
                return s.cursor.selectedText();
        return QString();
    };
    CtlIif* nested = node(u"iifMaster1V1"_s);
    QVERIFY(nested);
    testing::hover(atCorner(nested, CtlIif::kTitleArea));
    QTRY_COMPARE(linked(), u"Iif(b, 10, 20)"_s);
    testing::hover(atCorner(node(u"iifMaster1"_s), 2));
    QTRY_COMPARE(linked(), u"2 * Iif(b, 10, 20)"_s);
    testing::hover(atCorner(node(u"iifMaster2"_s), 1));
    QTRY_COMPARE(linked(), u"c"_s);
    QTest::keyClick(m_open.window.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(m_open.window->findBar()->field(), u"20"_s);
    QCOMPARE(m_open.window->findBar()->status(), u"1 / 2"_s); // the value, and the call's own
}

// Calls side by side, and calls in a condition, stand below the box whose text holds them:
// the scroll area reaches them as any other box, and gives their room back when collapsed.
void TestCompleteWindow::theScrollAreaHoldsBoxesStandingInText()
{
    QString formula = u"Iif(Nz(Iif(b, 1, 2)) > 0, 3, 4)"_s;
    for (int i = 1; i < 12; ++i)
        formula += u" + Iif(c%1, %1, 0)"_s.arg(i);
    build(formula);
    CtlIif* master = m_open.window->miifMaster();
    QVERIFY(master->isFormulaBox());
    QWidget* surface = m_open.window->picIntern();
    QWidget* area = m_open.window->picContain();
    int right = 0;
    int bottom = 0;
    for (platform::WindowlessControl* box : m_open.window->picIntern()->controls()) {
        right = qMax(right, box->geometry().right());
        bottom = qMax(bottom, box->geometry().bottom());
    }
    QVERIFY(right > area->width()); // the calls side by side, wider than the window
    QVERIFY(surface->width() > right && surface->height() > bottom);
    // Scrolled to the far right, the last call side by side shows whole.
    m_open.window->scrHIif()->setValue(m_open.window->scrHIif()->maximum());
    QVERIFY(surface->mapTo(area, QPoint(right, 0)).x() < area->width());
    // Collapsed, the formula's box is all there is to show.
    testing::click(testing::titleOf(master));
    testing::key(master, Qt::Key_Minus);
    QCOMPARE(surface->size(), area->size());
}

BRELOK_TEST_MAIN(TestCompleteWindow)
#include "tst_complete_window.moc"
