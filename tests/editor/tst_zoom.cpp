// Zoom of the tree: Ctrl+wheel, Ctrl+plus, Ctrl+minus, Ctrl+0 and "Ajuster". Boxes, their
// fonts, their lines and the scroll ranges scale; the boxes keep their twips and the formula.
#include "window_fixture.h"

#include <checkspanel.h>
#include <frmiif.h>

#include <ctliif/ctliif.h>
#include <platform/control_collection.h>
#include <platform/control_drag.h>
#include <platform/picture_box.h>
#include <platform/testing/test_main.h>
#include <platform/twips.h>

#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using brelok::frmIif;
using morvane::CtlIif;

namespace {
const QString kFormula =
    u"Iif([Prix] > 100, \"cher, très\", Iif([Stock] = 0, \"épuisé\", Iif(b, 1, 2)))"_s;

// A wide and deep tree: 2^levels - 1 calls.
QString balanced(int levels)
{
    QString formula = u"x"_s;
    for (int level = 0; level < levels; ++level)
        formula = u"Iif(a, "_s + formula + u", "_s + formula + u")"_s;
    return formula;
}
} // namespace

class TestZoom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void keysStepTheZoom_data();
    void keysStepTheZoom();
    void boxesFontsLinesAndRangesScale();
    void ctrlWheelZoomsAroundTheMouse();
    void fitShowsTheWholeTree_data();
    void fitShowsTheWholeTree();
    void mouseWorksAtAnyZoom();
    void aCentredTreeWorksAsAnyOther();
    void zoomIsKeptInTheSettings();

private:
    frmIif* window() const { return m_open.window.get(); }
    CtlIif* node(const QString& name) const
    {
        return qobject_cast<CtlIif*>(window()->controls().find(name));
    }
    void key(int keyCode, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QApplication::setActiveWindow(window());
        QTest::keyClick(window(), Qt::Key(keyCode), modifiers);
    }
    void wheel(QWidget* target, QPoint at, int notches)
    {
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(target, &event);
    }

    testing::OpenWindow m_open;
};

void TestZoom::init()
{
    QVERIFY(m_open.open());
}

void TestZoom::cleanup()
{
    QVERIFY(m_open.close());
}

void TestZoom::keysStepTheZoom_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("zoom");
    QTest::newRow("plus") << QList<int>{Qt::Key_Plus} << 110;
    QTest::newRow("equals, the plus key unshifted") << QList<int>{Qt::Key_Equal} << 110;
    QTest::newRow("minus twice") << QList<int>{Qt::Key_Minus, Qt::Key_Minus} << 75;
    QTest::newRow("in, then 0") << QList<int>{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_0} << 100;
    QList<int> out(20, Qt::Key_Minus);
    QTest::newRow("out stops at 10 %") << out << 10;
    QTest::newRow("in stops at 200 %") << QList<int>(20, Qt::Key_Plus) << 200;
}

void TestZoom::keysStepTheZoom()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, zoom);
    window()->CreeArborescence(kFormula);
    QCOMPARE(window()->zoom(), 100);
    QCOMPARE(window()->zoomPanel()->text(), u"100 %"_s);
    for (int k : keys)
        key(k);
    QCOMPARE(window()->zoom(), zoom);
    QCOMPARE(window()->zoomPanel()->text(), QString::number(zoom) + u" %"_s);
    QCOMPARE(window()->miifMaster()->ReconsTexte(), kFormula);
}

void TestZoom::boxesFontsLinesAndRangesScale()
{
    window()->CreeArborescence(balanced(4));
    CtlIif* parent = window()->miifMaster()->extFaux()->extFaux();
    CtlIif* deep = parent->extFaux();
    const QPoint twips(deep->Left(), deep->Top());
    const QSize size100 = deep->size();
    const double font100 = deep->areaFont(1).pointSizeF();
    const int titleHeight100 = deep->areaRect(CtlIif::kTitleArea).height();
    const int range100 = window()->scrHIif()->maximum() + window()->picContain()->width();

    for (int i = 0; i < 7; ++i) // 100 → 200 %
        key(Qt::Key_Plus);
    QCOMPARE(window()->zoom(), 200);
    QCOMPARE(QPoint(deep->Left(), deep->Top()), twips); // the model does not move
    QCOMPARE(deep->pos(), platform::toPixels(twips, 200));
    QCOMPARE(deep->size(), platform::toPixels(QSize(CtlIif::kWidth, CtlIif::kHeight), 200));
    QCOMPARE(deep->areaRect(CtlIif::kTitleArea).height(), titleHeight100 * 2);
    QCOMPARE(deep->areaFont(1).pointSizeF(), font100 * 2);
    QVERIFY(deep->areaFont(CtlIif::kTitleArea).bold());
    QCOMPARE(deep->areaFont(CtlIif::kTitleArea).pointSizeF(), font100 * 2);
    // The surface covers the doubled tree, and the bars reach all of it.
    QVERIFY(window()->picIntern()->width() >= deep->x() + deep->width());
    QVERIFY(window()->scrHIif()->maximum() + window()->picContain()->width() > range100 * 3 / 2);

    // A line is painted where its ends now stand: the pixel at the middle of the line to
    // the deep box's condition, inside the node's parent's value.
    const morvane::PointAncr from = parent->RefPointAncr(morvane::ESelectedPartFaux);
    const morvane::PointAncr to = deep->RefPointAncr(morvane::ESelectedPartCond);
    const QPoint middle = platform::toPixels(QPoint((from.X + to.X) / 2, (from.Y + to.Y) / 2), 200);
    const QImage picture = window()->picIntern()->grab().toImage();
    QCOMPARE(picture.pixelColor(middle), QColor(Qt::black));

    // Far out, text too small to read is drawn as grey bars where it runs.
    for (int i = 0; i < 11; ++i) // 200 → 25 %
        key(Qt::Key_Minus);
    QCOMPARE(window()->zoom(), 25);
    const QImage far =
        window()->picIntern()->grab(deep->areaRect(1).translated(deep->pos())).toImage();
    const QColor ground = far.pixelColor(far.width() - 1, far.height() - 1);
    int inked = 0;
    for (int x = 0; x < far.width(); ++x)
        for (int y = 0; y < far.height(); ++y)
            inked += far.pixelColor(x, y) != ground;
    QVERIFY2(inked > 0, "the condition shows nothing at 25 %");

    key(Qt::Key_0);
    QCOMPARE(deep->size(), size100);
    QCOMPARE(deep->pos(), platform::toPixels(twips));
    QCOMPARE(deep->areaFont(1).pointSizeF(), font100);
    QCOMPARE(window()->miifMaster()->ReconsTexte(), balanced(4));
}

void TestZoom::ctrlWheelZoomsAroundTheMouse()
{
    window()->CreeArborescence(balanced(7)); // wide enough to scroll at 67 %
    QScrollBar* h = window()->scrHIif();
    QScrollBar* v = window()->scrVIif();
    h->setValue(h->maximum() / 2);
    v->setValue(v->maximum() / 2);
    QWidget* area = window()->picContain();
    QWidget* surface = window()->picIntern();
    const QPoint mouse(area->width() / 3, area->height() / 2);
    const QPoint model = platform::toTwips(surface->mapFrom(area, mouse));

    // Over a box or over the bare surface, whatever is under the mouse.
    QWidget* under = area->childAt(mouse);
    QVERIFY(under);
    wheel(under, under->mapFrom(area, mouse), -1);
    QCOMPARE(window()->zoom(), 90);
    wheel(surface, surface->mapFrom(area, mouse), -2);
    QCOMPARE(window()->zoom(), 67);
    // The point of the tree under the mouse stays under it, to a pixel's rounding.
    const QPoint after = surface->mapTo(area, platform::toPixels(model, 67));
    QVERIFY2(
        (after - mouse).manhattanLength() <= 2,
        qPrintable(u"%1,%2 → %3,%4"_s.arg(mouse.x()).arg(mouse.y()).arg(after.x()).arg(after.y())));
    QCOMPARE(h->value(), -surface->x() * platform::kTwipsPerPixel);

    wheel(surface, QPoint(5, 5), 3);
    QCOMPARE(window()->zoom(), 100);
}

void TestZoom::fitShowsTheWholeTree_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<bool>("checks"); // the checks panel open below the tree
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    const QString chain = u"Iif(a, b, "_s.repeated(15) + u"c"_s + u")"_s.repeated(15);
    // Twelve boxes on nine levels: a chain of nine, three boxes beside it.
    const QString deep = u"Iif(a, Iif(e, Iif(f, 1, 2), 3), "_s + u"Iif(b, c, "_s.repeated(8) +
                         u"d"_s + u")"_s.repeated(8) + u")"_s;
    for (const bool checks : {false, true}) {
        const char* panel = checks ? ", checks panel open" : "";
        QTest::addRow("63 boxes, far wider than the window%s", panel)
            << balanced(6) << checks << 10 << 99;
        QTest::addRow("one box: not past 200 %%%s", panel)
            << u"Iif(a, b, c)"_s << checks << 200 << 200;
        QTest::addRow("a chain of 15, far deeper than the window%s", panel)
            << chain << checks << 10 << 99;
        QTest::addRow("12 boxes on 9 levels%s", panel) << deep << checks << 10 << 99;
    }
}

// "Ajuster" gives the largest zoom at which the whole tree shows in the tree area the panels
// leave, with no scroll bar, and centres the tree there.
void TestZoom::fitShowsTheWholeTree()
{
    QFETCH(QString, formula);
    QFETCH(bool, checks);
    QFETCH(int, least);
    QFETCH(int, most);
    window()->CreeArborescence(formula);
    QToolBar* toolbar = window()->toolbar();
    if (checks) {
        QTest::mouseClick(toolbar->widgetForAction(window()->button(u"Verifications"_s)),
                          Qt::LeftButton);
        QVERIFY(window()->checksPanel()->isVisible());
    }
    QTest::mouseClick(toolbar->widgetForAction(window()->button(u"Ajuster"_s)), Qt::LeftButton);
    QVERIFY2(window()->zoom() >= least && window()->zoom() <= most,
             qPrintable(QString::number(window()->zoom())));

    QWidget* area = window()->picContain();
    if (checks) // the tree area ends above the panel
        QVERIFY(area->geometry().bottom() < window()->checksPanel()->geometry().top());
    // No scroll bar: both lie beyond the tree area's edges, with nothing to scroll.
    QVERIFY(window()->scrHIif()->y() >= area->height());
    QVERIFY(window()->scrVIif()->x() >= area->width());
    QCOMPARE(window()->scrHIif()->maximum(), 0);
    QCOMPARE(window()->scrVIif()->maximum(), 0);

    QRect boxes;
    for (CtlIif* n : window()->picIntern()->findChildren<CtlIif*>())
        boxes |= QRect(n->mapTo(area, QPoint(0, 0)), n->size());
    QVERIFY2(area->rect().contains(boxes), qPrintable(u"%1,%2 %3×%4 in %5×%6"_s.arg(boxes.x())
                                                          .arg(boxes.y())
                                                          .arg(boxes.width())
                                                          .arg(boxes.height())
                                                          .arg(area->width())
                                                          .arg(area->height())));
    // Centred: as much room on either side, to a pixel's rounding.
    QVERIFY(std::abs(boxes.left() - (area->width() - 1 - boxes.right())) <= 2);
    QVERIFY(std::abs(boxes.top() - (area->height() - 1 - boxes.bottom())) <= 2);
    // The largest zoom: short of 200 %, the tree fills the area across or down, but for the
    // margin it keeps around it.
    if (window()->zoom() < 200)
        QVERIFY2(qMax(double(boxes.width()) / area->width(),
                      double(boxes.height()) / area->height()) > 0.9,
                 qPrintable(u"%1 %"_s.arg(window()->zoom())));
}

void TestZoom::mouseWorksAtAnyZoom()
{
    window()->CreeArborescence(kFormula);
    for (int i = 0; i < 4; ++i) // 100 → 50 %
        key(Qt::Key_Minus);
    QCOMPARE(window()->zoom(), 50);
    CtlIif* nested = node(u"iifMasterF"_s);

    // A click on a part selects it and a second one edits it, as at 100 %.
    testing::click(testing::areaOf(nested, 1), Qt::LeftButton);
    QVERIFY(nested->Selection());

    // Grabbed by its title and dropped: the box lands under the mouse, in unscaled twips.
    const QPoint onTitle = nested->areaRect(CtlIif::kTitleArea).topLeft() + QPoint(4, 6);
    testing::click(testing::pointOf(nested, onTitle));
    const QPoint grab = platform::toTwips(onTitle, 50);
    QCOMPARE(QPoint(nested->CurX(), nested->CurY()), grab);
    QCOMPARE(m_open.services->drags().last().grabPointPixels,
             platform::toPixels(grab, 50)); // the drag shows the box where it was grabbed
    const QPoint dropAt(300, 200);
    window()->dropControl(window()->picIntern(), nested->objectName(), dropAt);
    QCOMPARE(QPoint(nested->Left(), nested->Top()), platform::toTwips(dropAt, 50) - grab);
    QCOMPARE(nested->pos() + platform::toPixels(grab, 50), dropAt);
    QCOMPARE(window()->miifMaster()->ReconsTexte(), kFormula);
}

// Centred by "Ajuster", the tree works as anywhere else: its lines join its boxes, a box
// dropped lands under the mouse, and a zoom step out keeps the point under the area's centre.
void TestZoom::aCentredTreeWorksAsAnyOther()
{
    window()->CreeArborescence(kFormula); // narrow and deep: centred across
    QTest::mouseClick(window()->toolbar()->widgetForAction(window()->button(u"Ajuster"_s)),
                      Qt::LeftButton);
    const int fitted = window()->zoom();
    QWidget* surface = window()->picIntern();
    CtlIif* parent = node(u"iifMasterF"_s);
    CtlIif* nested = node(u"iifMasterFF"_s);
    QVERIFY(parent->x() > platform::toPixels(parent->Left(), fitted) + 20);

    // The line from the value if false down to the nested box is painted between them.
    const morvane::PointAncr from = parent->RefPointAncr(morvane::ESelectedPartFaux);
    const morvane::PointAncr to = nested->RefPointAncr(morvane::ESelectedPartCond);
    QCOMPARE(from.X, to.X); // straight down
    const QPoint middle(parent->x() + platform::toPixels(from.X - parent->Left(), fitted),
                        (parent->geometry().bottom() + nested->y()) / 2);
    QCOMPARE(surface->grab().toImage().pixelColor(middle), QColor(Qt::black));

    // Grabbed by its title and dropped: the box lands under the mouse.
    testing::click(
        testing::pointOf(nested, nested->areaRect(CtlIif::kTitleArea).topLeft() + QPoint(4, 6)));
    const QPoint grab = platform::toPixels(QPoint(nested->CurX(), nested->CurY()), fitted);
    const QPoint dropAt(surface->width() - 60, 40);
    window()->dropControl(surface, nested->objectName(), dropAt);
    QVERIFY((nested->pos() + grab - dropAt).manhattanLength() <= 2);

    // One step out: the point under the centre stays there, the tree smaller than the area.
    QWidget* area = window()->picContain();
    const QPoint centre(area->width() / 2, area->height() / 2);
    const QPoint seen = surface->mapFrom(area, centre);
    const QPointF share((seen.x() - parent->x()) / double(parent->width()),
                        (seen.y() - parent->y()) / double(parent->height()));
    key(Qt::Key_Minus);
    QVERIFY(window()->zoom() < fitted);
    const QPoint after = parent->mapTo(
        area, QPoint(int(share.x() * parent->width()), int(share.y() * parent->height())));
    QVERIFY2((after - centre).manhattanLength() <= 3,
             qPrintable(u"%1,%2"_s.arg(after.x()).arg(after.y())));
    QCOMPARE(window()->miifMaster()->ReconsTexte(), kFormula);
}

void TestZoom::zoomIsKeptInTheSettings()
{
    key(Qt::Key_Minus);
    QCOMPARE(window()->zoom(), 90);
    // The window closes through its question; the settings are written then.
    window()->close();
    QCOMPARE(m_open.services->storedSetting(u"Brelok"_s, u"Affichage"_s, u"Zoom"_s),
             std::optional<QString>(u"90"_s));

    platform::testing::ScriptedServices services;
    services.setStoredSetting(u"Brelok"_s, u"Affichage"_s, u"Zoom"_s, u"150"_s);
    {
        frmIif again(services);
        QCOMPARE(again.zoom(), 150);
        QCOMPARE(again.zoomPanel()->text(), u"150 %"_s);
        // A tree built later is built at that zoom, nested boxes and later pastes included.
        again.CreeArborescence(kFormula);
        for (CtlIif* n : again.picIntern()->findChildren<CtlIif*>()) {
            QCOMPARE(n->size(), platform::toPixels(QSize(CtlIif::kWidth, CtlIif::kHeight), 150));
            QCOMPARE(n->pos(), platform::toPixels(QPoint(n->Left(), n->Top()), 150));
        }
    }
    for (const QString& stored : {u"9"_s, u"201"_s, u"grand"_s}) {
        services.setStoredSetting(u"Brelok"_s, u"Affichage"_s, u"Zoom"_s, stored);
        frmIif again(services);
        QCOMPARE(again.zoom(), 100);
    }
}

BRELOK_TEST_MAIN(TestZoom)
#include "tst_zoom.moc"
