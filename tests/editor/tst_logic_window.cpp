// What the tree decides, in the real window with the mouse: the path of each box and value
// in tooltips, the status bar and the title menu; trying values out by clicking the
// conditions; the checks' signs and their panel.
#include "window_fixture.h"
#include <checkspanel.h>

#include <frmiif.h>
#include <logicoverlay.h>
#include <textpane.h>

#include <ctliif/ctliif.h>
#include <ctliif/partlabel.h>
#include <formula/paths.h>
#include <platform/control_collection.h>
#include <platform/picture_box.h>
#include <platform/testing/scripted_services.h>
#include <platform/testing/test_main.h>
#include <platform/twips.h>

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <memory>

using namespace morvane;
using namespace Qt::StringLiterals;
using brelok::frmIif;

class TestLogicWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void pathsInTooltipsStatusAndMenu();
    void aLongPathLeavesTheMessageWhole_data();
    void aLongPathLeavesTheMessageWhole();
    void simulationFollowsTheClicks();
    void simulationLeavesTheTreeAsItWas();
    void simulationKnowsWhatTheChecksProve();
    void checksMarkBoxesAndFillThePanel();
    void panelFloatsAndComesBack();

private:
    void build(const QString& formula)
    {
        m_window->CreeArborescence(formula);
        QVERIFY(m_window->miifMaster());
    }
    CtlIif* node(const QString& name) const
    {
        return qobject_cast<CtlIif*>(m_window->controls().find(name));
    }
    void leftClick(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    void leftClick(const testing::OnSurface& p) { testing::click(p); }
    void clickButton(const QString& key)
    {
        leftClick(m_window->toolbar()->widgetForAction(m_window->button(key)));
    }
    // The tree area as seen, and where a box, or one of its parts, stands in it.
    QImage tree() const { return m_window->picContain()->grab().toImage(); }
    QRect seen(const CtlIif* box, int area = CtlIif::kBodyArea) const
    {
        const QRect inBox = area == CtlIif::kBodyArea ? box->rect() : box->areaRect(area);
        return QRect(box->mapTo(m_window->picContain(), inBox.topLeft()), inBox.size());
    }
    // The mean brightness of a box as drawn, over the tree.
    static double brightness(const QImage& image, const QRect& box)
    {
        double sum = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (box.width() * box.height());
    }
    QString toolTipOver(const testing::OnSurface& p)
    {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000))
            return QStringLiteral("(tooltip stays)");
        testing::hover({p.surface, p.at + QPoint(1, 0)});
        testing::hover(p);
        if (!QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000))
            return QStringLiteral("(no tooltip)");
        return QToolTip::text();
    }

    testing::OpenWindow m_open;
    std::unique_ptr<platform::testing::ScriptedServices>& m_services = m_open.services;
    std::unique_ptr<frmIif>& m_window = m_open.window;
};

void TestLogicWindow::init()
{
    QVERIFY(m_open.open(QSize(1000, 700)));
}

void TestLogicWindow::cleanup()
{
    QToolTip::hideText();
    QVERIFY(m_open.close());
}

void TestLogicWindow::pathsInTooltipsStatusAndMenu()
{
    build(u"Iif([A] > 0, \"oui\", Iif([B] = \"x, y\", 1))"_s);
    CtlIif* nested = node(u"iifMasterF"_s);
    QVERIFY(nested);

    // The title tells the level and the path to the box; a value the path to itself.
    QString tip = toolTipOver(testing::titleOf(nested));
    QVERIFY2(tip.contains(u"Niveau : 2"), qPrintable(tip));
    QVERIFY2(tip.contains(u"Chemin : NON ([A] &gt; 0)"), qPrintable(tip));
    tip = toolTipOver(testing::areaOf(nested, 2));
    QVERIFY2(tip.contains(u"Résultat quand : NON ([A] &gt; 0) ET [B] = \"x, y\""), qPrintable(tip));
    tip = toolTipOver(testing::areaOf(m_window->miifMaster(), 2));
    QVERIFY2(tip.contains(u"Résultat quand : [A] &gt; 0"), qPrintable(tip));
    tip = toolTipOver(testing::titleOf(m_window->miifMaster()));
    QVERIFY2(tip.contains(u"Chemin : TOUJOURS"), qPrintable(tip));

    // The first panel, while the mouse is over the box.
    const QString parameters = u"Fonction = Iif"_s;
    auto* first = m_window->findChild<QLabel*>(u"staIifPanel1"_s);
    const int ownWidth = first->minimumWidth();
    testing::hover(testing::areaOf(nested, 1));
    QTRY_COMPARE(m_window->panelText(1), u"Chemin : NON ([A] > 0)"_s);
    QTest::mouseMove(m_window->picIntern(), QPoint(2, 2));
    QTRY_COMPARE(m_window->panelText(1), parameters);
    QCOMPARE(first->minimumWidth(), ownWidth);

    // "Chemin" in the title menu copies it.
    testing::click(testing::titleOf(nested), Qt::RightButton);
    QMenu* menu = nested->menu(u"mnuContextuelTitre"_s);
    QTRY_VERIFY(menu->isVisible());
    QAction* chemin = menu->findChild<QAction*>(u"mnuContextuelTitreChemin"_s);
    QCOMPARE(chemin->text(), u"Chemin"_s);
    menu->close();
    chemin->trigger();
    QCOMPARE(m_services->clipboardText(), u"NON ([A] > 0)"_s);
}

void TestLogicWindow::aLongPathLeavesTheMessageWhole_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("simulating"); // the result then takes the message's place
    QTest::addColumn<int>("width");
    QTest::newRow("the hint of an edit") << true << false << 1000;
    QTest::newRow("the count") << false << false << 1000;
    QTest::newRow("the simulation's result") << false << true << 1000;
    QTest::newRow("a wide window") << true << false << 1600;
}

// The first panel widens for the path while the mouse is over a box, into the room the other
// panels leave: the message beside it stays whole, and the path is cut instead.
void TestLogicWindow::aLongPathLeavesTheMessageWhole()
{
    QFETCH(bool, editing);
    QFETCH(bool, simulating);
    QFETCH(int, width);
    m_window->resize(width, 700);
    QString formula = u"\"fin\""_s;
    for (int i = 3; i >= 1; --i)
        formula = u"Iif([Montant total de la commande numéro %1] > 1000, \"v%1\", %2)"_s.arg(i).arg(
            formula);
    build(formula);
    if (simulating)
        clickButton(u"Simulation"_s);
    CtlIif* deepest = node(u"iifMasterFF"_s);
    QVERIFY(deepest);
    if (editing) // the hint of an edit, among the longest messages
        testing::click(testing::areaOf(m_window->miifMaster(), 2), Qt::LeftButton);
    QLabel* message =
        simulating ? m_window->simulationPanel() : m_window->findChild<QLabel*>(u"staIifPanel5"_s);
    QVERIFY(message->isVisible());
    QVERIFY(!message->text().isEmpty());
    const QString said = message->text();
    // Whole: as wide as its text, and inside the window.
    const auto whole = [this, message] {
        const QRect shown(message->mapTo(m_window.get(), QPoint(0, 0)), message->size());
        return message->fontMetrics().horizontalAdvance(message->text()) <=
                   message->contentsRect().width() &&
               m_window->rect().contains(shown);
    };
    QTRY_VERIFY(whole());

    QTest::mouseMove(m_window->picIntern(), QPoint(2, 2));
    testing::hover(testing::areaOf(deepest, 1));
    QTRY_VERIFY(m_window->panelText(1).startsWith(u"Chemin : NON "_s));
    QVERIFY2(m_window->panelText(1).endsWith(u'…'), qPrintable(m_window->panelText(1)));
    auto* first = m_window->findChild<QLabel*>(u"staIifPanel1"_s);
    // Laid out again: the panels side by side once more.
    QTRY_VERIFY(first->width() >= first->minimumWidth() &&
                message->x() > first->geometry().right());
    QCOMPARE(message->text(), said);
    QVERIFY2(
        whole(),
        qPrintable(
            u"%1 shown in %2 pixels"_s.arg(message->text()).arg(message->contentsRect().width())));
    // The path has what is left: more than its own width.
    QVERIFY(first->width() > platform::toPixels(2000));

    // A click under the path gives the message another text, longer or shorter: whole too.
    if (!editing) {
        testing::click(testing::areaOf(deepest, 1), Qt::LeftButton);
        QVERIFY(message->text() != said);
        QTRY_VERIFY2(whole(), qPrintable(message->text()));
        QVERIFY(m_window->panelText(1).startsWith(u"Chemin : NON "_s));
    }
}

void TestLogicWindow::simulationFollowsTheClicks()
{
    m_services->answer(platform::MsgAnswer::Ok); // the text after the call has no box
    build(u"Iif([A] > 0, \"oui\", Iif([B], 1, 2)) & \" kg\""_s);
    CtlIif* master = m_window->miifMaster();
    CtlIif* nested = node(u"iifMasterF"_s);
    const QString formula = m_window->miifMaster()->Texte();
    const QImage normal = tree();

    clickButton(u"Simulation"_s);
    QVERIFY(m_window->button(u"Simulation"_s)->isChecked());
    QVERIFY(m_window->simulationPanel()->isVisible());
    QCOMPARE(m_window->simulationPanel()->text(), u"3 valeurs possibles"_s);

    // Vrai: one value, highlighted; the nested box dimmed.
    leftClick(testing::areaOf(master, 1));
    QCOMPARE(m_window->meEtat(), brelok::EtatArbre); // no edit
    QCOMPARE(m_window->simulationPanel()->text(), u"Résultat : \"oui\" & \" kg\""_s);
    QImage shown = tree();
    QVERIFY(brightness(shown, seen(nested)) > brightness(normal, seen(nested)) + 10);
    QCOMPARE(shown.pixelColor(seen(master).topLeft()), brelok::LogicOverlay::strongColor());
    const QRect ifTrue = seen(master, 2);
    QVERIFY(shown.pixelColor(ifTrue.center()) != normal.pixelColor(ifTrue.center()));

    // Faux: the nested call is the way on; its condition cycles too.
    leftClick(testing::areaOf(master, 1));
    QCOMPARE(m_window->simulationPanel()->text(), u"2 valeurs possibles"_s);
    shown = tree();
    QVERIFY(qAbs(brightness(shown, seen(nested).adjusted(3, 3, -3, -3)) -
                 brightness(normal, seen(nested).adjusted(3, 3, -3, -3))) < 20);
    leftClick(testing::areaOf(nested, 1));
    QCOMPARE(m_window->simulationPanel()->text(), u"Résultat : 1 & \" kg\""_s);

    // The menu offers the same choice.
    testing::click(testing::areaOf(master, 1), Qt::RightButton);
    QMenu* marks = m_window->markMenu();
    QVERIFY(marks && marks->isVisible());
    QAction* fausse = marks->findChild<QAction*>(u"mnuSimulationFausse"_s);
    QVERIFY(fausse->isChecked());
    marks->close();
    marks->findChild<QAction*>(u"mnuSimulationInconnue"_s)->trigger();
    QCOMPARE(m_window->simulationPanel()->text(), u"2 valeurs possibles"_s); // oui, or 1
    QCOMPARE(m_window->miifMaster()->Texte(), formula);
}

void TestLogicWindow::simulationLeavesTheTreeAsItWas()
{
    build(u"Iif(a, Iif(a, 1, 2), 3)"_s);
    CtlIif* master = m_window->miifMaster();
    const QImage normal = tree();
    clickButton(u"Simulation"_s);
    // The inner a is reached only when a holds: its mark is proved, its value if false dimmed.
    QCOMPARE(m_window->simulationPanel()->text(), u"2 valeurs possibles"_s);
    leftClick(testing::areaOf(master, 1));
    QVERIFY(tree() != normal);

    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QVERIFY(!m_window->simulationPanel()->isVisible());
    QCOMPARE(tree(), normal);
    // A click on a condition edits it again.
    leftClick(testing::areaOf(master, 1));
    QCOMPARE(m_window->meEtat(), brelok::EtatEdition);
}

// What the checks prove can never be chosen is never possible in the simulation either: a
// constant condition takes its value, a comparison the side the opposite one above took. The
// count is that of the values whose path is not JAMAIS, as "brelok-cli paths" writes them.
void TestLogicWindow::simulationKnowsWhatTheChecksProve()
{
    build(u"IIf(True, IIf([Poids] > 30, \"fret\", IIf([Poids] <= 30, \"colis\", \"rien\")), "
          u"\"lettre\")"_s);
    QCOMPARE(m_window->logic().findings().size(), size_t(2)); // the constant, the opposite
    int taken = 0;
    formula::visitOutcomes(m_window->miifMaster()->toCall(), u'"',
                           [&taken](const formula::Outcome& o) { taken += o.never ? 0 : 1; });
    QCOMPARE(taken, 2);

    clickButton(u"Simulation"_s);
    QCOMPARE(m_window->simulationPanel()->text(), u"%1 valeurs possibles"_s.arg(taken));
    CtlIif* poids = node(u"iifMasterV"_s);
    leftClick(testing::areaOf(poids, 1)); // vrai
    QCOMPARE(m_window->simulationPanel()->text(), u"Résultat : \"fret\""_s);
    leftClick(testing::areaOf(poids, 1)); // faux: the opposite comparison below holds
    QCOMPARE(m_window->simulationPanel()->text(), u"Résultat : \"colis\""_s);
    // A click on the constant changes nothing: it holds whatever is set.
    leftClick(testing::areaOf(m_window->miifMaster(), 1));
    QCOMPARE(m_window->simulationPanel()->text(), u"Résultat : \"colis\""_s);
}

void TestLogicWindow::checksMarkBoxesAndFillThePanel()
{
    build(u"Iif(a, Iif(b, 1, 2), Iif(c, x, x))"_s);
    QCOMPARE(m_window->logic().findings().size(), size_t(1));
    CtlIif* right = node(u"iifMasterF"_s);
    const QPoint corner = seen(right).topRight() + QPoint(-9, 9);
    testing::click(testing::areaOf(right, 2), Qt::LeftButton);
    m_window->rtfMain()->selectAll();
    QTest::keyClicks(m_window->rtfMain(), u"y"_s);
    QTest::keyClick(m_window->rtfMain(), Qt::Key_Return);
    QCOMPARE(m_window->miifMaster()->Texte(), u"Iif(a, Iif(b, 1, 2), Iif(c, y, x))"_s);
    QCOMPARE(m_window->logic().findings().size(), size_t(0));
    const QImage sound = tree();

    // Made the same again: a sign on the box, a row in the panel.
    testing::click(testing::areaOf(right, 2), Qt::LeftButton);
    m_window->rtfMain()->selectAll();
    QTest::keyClicks(m_window->rtfMain(), u"x"_s);
    QTest::keyClick(m_window->rtfMain(), Qt::Key_Return);
    QCOMPARE(m_window->logic().findings().size(), size_t(1));
    const QImage marked = tree();
    QVERIFY(marked.pixelColor(corner) != sound.pixelColor(corner));

    const QRect viewport = m_window->picContain()->geometry();
    clickButton(u"Verifications"_s);
    brelok::ChecksPanel* panel = m_window->checksPanel();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->windowTitle(), u"Vérifications (1)"_s);
    QVERIFY(m_window->picContain()->height() < viewport.height());
    QVERIFY(panel->geometry().top() >= m_window->picContain()->geometry().bottom());
    QTreeWidget* rows = panel->list();
    QCOMPARE(rows->topLevelItemCount(), 1);
    QTreeWidgetItem* row = rows->topLevelItem(0);
    QCOMPARE(row->text(0), u"2"_s);
    QCOMPARE(row->text(1), u"Contrôle"_s);
    QCOMPARE(row->text(2),
             u"Les deux valeurs sont identiques : la condition « c » ne change pas le résultat."_s);

    // A click on the row selects the box.
    QVERIFY(right->BackgroundPicture() != CtlIif::kPictureSelected);
    const QRect at = rows->visualItemRect(row);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at.center());
    QCOMPARE(right->BackgroundPicture(), CtlIif::kPictureSelected);
    QVERIFY(right->hasFocus());

    // Closed with its key, the tree area has its room back.
    QTest::keyClick(m_window.get(), Qt::Key_F7);
    QVERIFY(!panel->isVisible());
    QCOMPARE(m_window->picContain()->geometry(), viewport);
}

void TestLogicWindow::panelFloatsAndComesBack()
{
    build(u"Iif(True, 1, 2)"_s);
    const QRect viewport = m_window->picContain()->geometry();
    clickButton(u"Verifications"_s);
    brelok::ChecksPanel* panel = m_window->checksPanel();
    QCOMPARE(panel->list()->topLevelItemCount(), 1);
    const int docked = m_window->picContain()->height();
    panel->setFloating(true);
    QTRY_VERIFY(panel->isWindow());
    QCOMPARE(m_window->picContain()->geometry(), viewport);
    panel->setFloating(false);
    QTRY_VERIFY(!panel->isWindow());
    QCOMPARE(m_window->picContain()->height(), docked);
    QVERIFY(panel->isVisible());
}

BRELOK_TEST_MAIN(TestLogicWindow)
#include "tst_logic_window.moc"
