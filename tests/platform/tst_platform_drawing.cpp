/*
 * Checks twip-to-pixel conversion at 15 twips per pixel, rounded to the nearest pixel. It also
 * checks that a PictureBox or a Form keeps each drawn line as a stroke and paints it, inspected by
 * grabbing the widget into an image. Strokes are added with drawLine in twips and emptied with
 * clearDrawing. The painting tests sample single pixels of the grab to find where a stroke landed,
 * how thick it is and what colour it has.
 */
#include <platform/form.h>
#include <platform/picture_box.h>
#include <platform/testing/scripted_services.h>
#include <platform/twips.h>

#include <QImage>
#include <QTest>

using namespace platform;

namespace {

const QColor kBlack(Qt::black);

// Renders the widget off screen through grab, so most tests can look at its painting without
// showing a window.
QImage snapshot(QWidget& widget)
{
    return widget.grab().toImage();
}

} // namespace

class TestPlatformDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twipsToPixels_data();
    void twipsToPixels();
    void rectangleKeepsItsRoundedSize();

    void strokesAreKeptInOrderUntilCleared();
    void lineIsPaintedWhereItWasDrawn();
    void linesSurviveResizeAndRepaint();
    void clearedSurfaceShowsNoLine();
    void strokeColour_data();
    void strokeColour();
    void formPaintsItsLinesUnderItsChildren();
};

void TestPlatformDrawing::twipsToPixels_data()
{
    // Each row pairs twips with the pixels they round to at 15 per pixel. 7 is 0.47 of a pixel and
    // gives 0, 8 is 0.53 and gives 1, and -8 gives -1, so rounding is symmetric about zero. 1900 /
    // 15 = 126.67 gives 127 and 1000 / 15 = 66.67 gives 67.
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("below half") << 7 << 0;
    QTest::newRow("above half") << 8 << 1;
    QTest::newRow("negative above half") << -8 << -1;
    QTest::newRow("node width") << 3000 << 200;
    QTest::newRow("node height") << 1900 << 127;
    QTest::newRow("child gap") << 1000 << 67;
}

void TestPlatformDrawing::twipsToPixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(toPixels(twips), pixels);
    // Points and sizes convert each coordinate the same way as a single value, including a negated
    // one.
    QCOMPARE(toPixels(QPoint(twips, -twips)), QPoint(pixels, -pixels));
    QCOMPARE(toPixels(QSize(twips, twips)), QSize(pixels, pixels));
    // Back to twips: whole pixels, never more than half a pixel away.
    QVERIFY(qAbs(toTwips(toPixels(twips)) - twips) <= kTwipsPerPixel / 2);
    // Twips from pixels are exact: each pixel is 15 twips.
    QCOMPARE(toTwips(QPoint(pixels, 1)), QPoint(pixels * 15, 15));
}

void TestPlatformDrawing::rectangleKeepsItsRoundedSize()
{
    // A node 3000 x 1900 twips is 200 x 127 pixels wherever it stands.
    QCOMPARE(toPixels(QRect(1000, 2900, 3000, 1900)), QRect(67, 193, 200, 127));
    // Moving the rectangle a few twips shifts where it starts (1007 / 15 = 67.1, 2908 / 15 =
    // 193.9), but its pixel size must stay 200 x 127.
    QCOMPARE(toPixels(QRect(1007, 2908, 3000, 1900)).size(), QSize(200, 127));
    QCOMPARE(toTwips(QRect(1, 2, 3, 4)), QRect(15, 30, 45, 60));
}

void TestPlatformDrawing::strokesAreKeptInOrderUntilCleared()
{
    PictureBox box;
    // Coordinates are twips and the last argument is the colour; strokes() keeps every argument as
    // given, in call order.
    box.drawLine({2000, 2400}, {2000, 3400}, 4, 0);
    box.drawLine({3000, 2400}, {4500, 3400}, 4, 0x0000ff);
    const QList<Stroke> expected = {{{2000, 2400}, {2000, 3400}, 4, 0},
                                    {{3000, 2400}, {4500, 3400}, 4, 0x0000ff}};
    QCOMPARE(box.strokes(), expected);
    box.clearDrawing();
    QVERIFY(box.strokes().isEmpty());
}

void TestPlatformDrawing::lineIsPaintedWhereItWasDrawn()
{
    PictureBox box;
    box.resize(200, 100);
    box.drawLine({150, 300}, {1500, 300}, 4, 0); // pixels (10, 20) to (100, 20)
    const QImage image = snapshot(box);
    // The samples at 11 and 99 lie just inside the ends of the line at pixels 10 and 100.
    QCOMPARE(image.pixelColor(11, 20), kBlack);
    QCOMPARE(image.pixelColor(55, 20), kBlack);
    QCOMPARE(image.pixelColor(99, 20), kBlack);
    // One pixel thick, and nothing beyond its end.
    QVERIFY(image.pixelColor(55, 19) != kBlack);
    QVERIFY(image.pixelColor(55, 21) != kBlack);
    QVERIFY(image.pixelColor(120, 20) != kBlack);
}

void TestPlatformDrawing::linesSurviveResizeAndRepaint()
{
    PictureBox box;
    box.resize(120, 120);
    box.show();
    box.drawLine({300, 150}, {300, 1500}, 4, 0); // vertical at x = 20
    // Painted at one size, then enlarged and painted again, the line must still be at x = 20 after
    // the surface grows.
    box.repaint();
    box.resize(300, 300);
    box.repaint();
    const QImage image = snapshot(box);
    QCOMPARE(image.pixelColor(20, 50), kBlack);
    QVERIFY(image.pixelColor(40, 50) != kBlack);
}

void TestPlatformDrawing::clearedSurfaceShowsNoLine()
{
    PictureBox box;
    box.resize(200, 100);
    box.drawLine({150, 300}, {1500, 300}, 4, 0);
    QCOMPARE(snapshot(box).pixelColor(55, 20), kBlack);
    box.clearDrawing();
    const QImage image = snapshot(box);
    // After clearDrawing, the pixel the line covered shows the window colour of the box's palette,
    // the plain background.
    QCOMPARE(image.pixelColor(55, 20), box.palette().color(QPalette::Window));
}

void TestPlatformDrawing::strokeColour_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("expected");
    // The colour integer keeps red in its low byte and blue in its high byte: 0x804020 is red
    // 0x20, green 0x40, blue 0x80.
    QTest::newRow("0 is black") << 0 << QColor(0, 0, 0);
    QTest::newRow("low byte is red") << 0x0000ff << QColor(255, 0, 0);
    QTest::newRow("middle byte is green") << 0x00ff00 << QColor(0, 255, 0);
    QTest::newRow("high byte is blue") << 0xff0000 << QColor(0, 0, 255);
    QTest::newRow("mixed") << 0x804020 << QColor(0x20, 0x40, 0x80);
}

void TestPlatformDrawing::strokeColour()
{
    QFETCH(int, value);
    QFETCH(QColor, expected);
    PictureBox box;
    box.resize(50, 50);
    // From 0 to 600 twips is pixels 0 to 40 on row 20, so pixel (20, 20) lies in the middle of the
    // line.
    box.drawLine({0, 300}, {600, 300}, 4, value);
    QCOMPARE(snapshot(box).pixelColor(20, 20), expected);
}

void TestPlatformDrawing::formPaintsItsLinesUnderItsChildren()
{
    testing::ScriptedServices services;
    Form form(services, QStringLiteral("frmTest"));
    form.resize(200, 100);
    // An opaque red child covers the right half of the form, pixels 100 to 199.
    auto* cover = new QWidget(&form);
    cover->setAutoFillBackground(true);
    QPalette red = cover->palette();
    red.setColor(QPalette::Window, Qt::red);
    cover->setPalette(red);
    cover->setGeometry(100, 0, 100, 100);

    form.drawLine({0, 300}, {2985, 300}, 4, 0); // across the whole form at y = 20
    const QImage image = snapshot(form);
    // 2985 twips is 199 pixels, so the line runs on under the child. Left of the child the line
    // shows; under it the child's red must win, because the form's strokes are painted beneath its
    // children.
    QCOMPARE(image.pixelColor(50, 20), kBlack);
    QCOMPARE(image.pixelColor(150, 20), QColor(Qt::red));
}

QTEST_MAIN(TestPlatformDrawing)
#include "tst_platform_drawing.moc"
