// "Exporter": the whole tree as PNG and SVG, the formula as indented text; each file is
// read back as another program would read it.
#include "window_fixture.h"

#include <frmiif.h>

#include <ctliif/ctliif.h>
#include <ctliif/partlabel.h>
#include <formula/reader.h>
#include <platform/picture_box.h>
#include <platform/testing/scripted_services.h>
#include <platform/testing/test_main.h>
#include <textpane.h>

#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <memory>

using namespace Qt::StringLiterals;
using brelok::frmIif;
using morvane::CtlIif;

class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void exportsReadBack_data();
    void exportsReadBack();
    void pictureShowsTheTreeUnselected_data();
    void pictureShowsTheTreeUnselected();
    void failureIsToldAndNothingIsLost();
    void cancelAndNoTree();

private:
    // Twelve levels, each wrapping the text so far as the last argument of a new Iif whose middle
    // argument is another Iif holding a comma inside quotes; the result is wider and deeper than
    // the window.
    void build()
    {
        // Wider and deeper than the window: the export holds what is scrolled out of view.
        QString text = u"\"fin\""_s;
        for (int i = 0; i < 12; ++i)
            text =
                u"Iif([Code] = %1, Iif([Pays] = \"FR, BE\", \"a\", \"b\"), %2)"_s.arg(i).arg(text);
        m_window->CreeArborescence(text);
        // A failed QVERIFY here only returns from this helper; the test function that called it
        // keeps running.
        QVERIFY(m_window->miifMaster());
    }
    void clickExport()
    {
        // Goes through the toolbar button of the "Exporter" action, not through runCommand.
        QWidget* button = m_window->toolbar()->widgetForAction(m_window->button(u"Exporter"_s));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // The share of pixels that are not the background's.
    static double drawn(const QImage& image)
    {
        // The top-left pixel is taken as the background; every second pixel in each direction is
        // sampled, so an 800 by 500 image gives 400 × 250 = 100000 samples.
        const QRgb background = image.pixel(0, 0);
        qint64 count = 0;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                count += image.pixel(x, y) != background ? 1 : 0;
        return double(count) / (double(image.width() / 2) * double(image.height() / 2));
    }

    testing::OpenWindow m_open;
    // These references bind to m_open's members when the object is built, so m_open must stay
    // declared before them.
    std::unique_ptr<platform::testing::ScriptedServices>& m_services = m_open.services;
    std::unique_ptr<frmIif>& m_window = m_open.window;
    // A new folder is made in init for each test and each data row; assigning it destroys the
    // previous one.
    std::unique_ptr<QTemporaryDir> m_folder; // one per test
    QTemporaryDir& dir() { return *m_folder; }
};

void TestExport::init()
{
    // The window is opened at 800 by 500, smaller than the tree that build makes.
    QVERIFY(m_open.open(QSize(800, 500)));
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(dir().isValid());
}

void TestExport::cleanup()
{
    // No save dialog may have been opened without an answer scripted for it.
    QVERIFY(m_services->unscriptedSaves().isEmpty());
    QVERIFY(m_open.close());
}

void TestExport::exportsReadBack_data()
{
    // The index of the file kind chosen in the save dialog: 0 PNG, 1 SVG, 2 text, as the branches
    // below read it.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name"); // as typed in the dialog
    QTest::addColumn<QString>("file"); // as written
    QTest::newRow("PNG, extension added") << 0 << u"arbre"_s << u"arbre.png"_s;
    QTest::newRow("SVG") << 1 << u"arbre.svg"_s << u"arbre.svg"_s;
    QTest::newRow("text, an extension of the user's own")
        << 2 << u"formule.iif"_s << u"formule.iif"_s;
}

void TestExport::exportsReadBack()
{
    QFETCH(int, filter);
    QFETCH(QString, name);
    QFETCH(QString, file);
    build();
    QWidget* surface = m_window->picIntern();
    // The drawing surface is larger than its container in both directions, so part of the tree is
    // scrolled out of view.
    QVERIFY(surface->width() > m_window->picContain()->width());
    QVERIFY(surface->height() > m_window->picContain()->height());
    m_services->answerSaveFile(platform::SaveAnswer{dir().filePath(name), filter});
    clickExport();
    QCOMPARE(m_services->saveRequests().size(), 1);
    QCOMPARE(m_services->saveRequests()[0].filters.size(), 3);
    const QString path = dir().filePath(file);
    QVERIFY2(QFile::exists(path), qPrintable(path));

    // The boxes with a margin: more than the window shows, not the empty rest of the surface.
    QRect boxes;
    // The union of every node box, grown by 15 pixels on each side and clipped to the surface, is
    // the size each export must have.
    for (const CtlIif* node : surface->findChildren<CtlIif*>())
        boxes |= node->geometry();
    const QSize area = boxes.adjusted(-15, -15, 15, 15).intersected(surface->rect()).size();
    QVERIFY(area.height() > m_window->picContain()->height());
    if (filter == 0) {
        const QImage image(path);
        QCOMPARE(image.size(), area);
        // More than 5% of the samples must differ from the corner colour.
        QVERIFY(drawn(image) > 0.05);
    } else if (filter == 1) {
        QSvgRenderer svg(path);
        QVERIFY(svg.isValid());
        // The SVG's view box starts at the origin and has the same size as the PNG would.
        QCOMPARE(svg.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(area)));
        QImage image(area, QImage::Format_ARGB32);
        // Rendered over white, so that drawn() measures against a white corner pixel.
        image.fill(Qt::white);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        QVERIFY(drawn(image) > 0.05);
    } else {
        QFile text(path);
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString read = QString::fromUtf8(text.readAll());
        QVERIFY(read.count(u'\n') > 10);                               // laid out over lines
        QVERIFY2(read.endsWith(u")\n"_s), qPrintable(read.right(10))); // one line end, no more
        formula::FixedAnswers no(false);
        // Read back with CR LF line ends and compared as a formula with the tree's own call, not
        // as text.
        const formula::Reading back =
            formula::read(QString(read).replace(u'\n', u"\r\n"_s), {}, no);
        QVERIFY(back.call());
        QVERIFY(formula::sameFormula(*back.call(), m_window->miifMaster()->toCall()));
    }
    // The next export opens where this one went.
    m_services->answerSaveFile(std::nullopt);
    m_window->runCommand(u"Exporter"_s);
    QVERIFY(m_services->saveRequests()[1].proposed.startsWith(dir().path()));
}

// A picture shows the tree as it prints: whatever is selected, greyed, in italics or framed
// in the window, the picture is the one of the tree with nothing selected, and the window
// keeps showing what it showed.
void TestExport::pictureShowsTheTreeUnselected_data()
{
    QTest::addColumn<QString>("selection");
    QTest::newRow("a title clicked") << u"title"_s;
    QTest::newRow("a part reached with Tab") << u"tab"_s;
    QTest::newRow("a part in edit") << u"edit"_s;
    QTest::newRow("a value holding a call clicked: italics below") << u"nested"_s;
}

void TestExport::pictureShowsTheTreeUnselected()
{
    QFETCH(QString, selection);
    m_window->CreeArborescence(u"Iif(a, Iif(b, \"x\", \"y\"), Iif(c, 1, 2))"_s);
    const auto exported = [this](const QString& name) {
        const QString path = dir().filePath(name);
        m_services->answerSaveFile(platform::SaveAnswer{path, 0});
        clickExport();
        return QImage(path);
    };
    // The exported picture and the window's own look are both taken before anything is selected.
    const QImage plain = exported(u"plain.png"_s);
    QVERIFY(!plain.isNull());
    const QImage plainSeen = m_window->picIntern()->grab().toImage();

    CtlIif* master = m_window->miifMaster();
    // Clicks 4 pixels inside the top-left corner of the given area of the top box.
    const auto press = [master](int area) {
        testing::click(testing::pointOf(master, master->areaRect(area).topLeft() + QPoint(4, 4)));
    };
    if (selection == u"title") {
        press(CtlIif::kTitleArea);
    } else if (selection == u"tab") {
        press(CtlIif::kTitleArea);
        testing::key(master, Qt::Key_Tab);
        QCOMPARE(master->keyPart(), 1);
    } else if (selection == u"edit") {
        press(1);
        QVERIFY(master->Edition());
    } else {
        press(2);
        QVERIFY(master->extVrai()->partLabel(2)->isItalic());
    }
    const QImage seen = m_window->picIntern()->grab().toImage();
    QVERIFY(seen != plainSeen); // the window shows it
    // After the selection, the export must match the plain one pixel for pixel.
    QCOMPARE(exported(u"selected.png"_s), plain);
    QCOMPARE(m_window->picIntern()->grab().toImage(), seen); // and still does
}

void TestExport::failureIsToldAndNothingIsLost()
{
    build();
    const QString formula = m_window->rtfMain()->toPlainText();
    // The folder "absent" does not exist, so the file cannot be written.
    const QString path = dir().filePath(u"absent/arbre.png"_s);
    m_services->answerSaveFile(platform::SaveAnswer{path, 0});
    // Scripted answer for the error message the failed write shows.
    m_services->answer(platform::MsgAnswer::Ok);
    // From the pane's menu this time.
    QAction* item = m_window->mnuContextuel()->findChild<QAction*>(u"mnuContextuelExporter"_s);
    QCOMPARE(item->text(), u"Exporter…"_s);
    item->trigger();
    QCOMPARE(m_services->shown().size(), 1);
    QVERIFY(m_services->shown()[0].text.startsWith(u"Le fichier « "_s + path +
                                                   u" » n'a pas pu être écrit : "_s));
    // Neither the file nor its folder is created, and the pane's text and the tree are left as
    // they were.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_window->rtfMain()->toPlainText(), formula);
    QVERIFY(m_window->miifMaster());
}

void TestExport::cancelAndNoTree()
{
    // Before build there is no tree: a beep, and no dialog is opened.
    clickExport(); // no tree: nothing to export
    QCOMPARE(m_services->beeps(), 1);
    QVERIFY(m_services->saveRequests().isEmpty());
    build();
    // Cancelling the dialog: one request, no message, and the folder stays empty.
    m_services->answerSaveFile(std::nullopt);
    clickExport();
    QCOMPARE(m_services->saveRequests().size(), 1);
    QVERIFY(m_services->shown().isEmpty());
    QCOMPARE(QDir(dir().path()).entryList(QDir::Files), QStringList());
}

BRELOK_TEST_MAIN(TestExport)
#include "tst_export.moc"
