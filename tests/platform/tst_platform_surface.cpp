// Windowless controls on their surface: drawn in one pass in z-order at the surface's zoom,
// given the mouse, the hover, the keys, the focus and the tooltips by where they lie, and shown
// to assistive technology; created and removed by name like any control of a form.
#include <platform/control_collection.h>
#include <platform/control_registry.h>
#include <platform/form.h>
#include <platform/picture_box.h>
#include <platform/testing/scripted_services.h>
#include <platform/testing/test_main.h>
#include <platform/twips.h>
#include <platform/windowless_control.h>

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTest>

using namespace platform;
using namespace Qt::StringLiterals;

namespace {

// A plain square of one colour that writes down what it is given: "press 3,4", "enter",
// "key A", "focus in 7"… A Tab goes through its two halves before it lets the surface move on.
class Square : public WindowlessControl
{
    Q_OBJECT

public:
    static QString classId() { return u"Brelok.Testing.Square"_s; }

    explicit Square(QWidget* parent, QColor color = Qt::red)
        : WindowlessControl(parent), color(color)
    {}

    QColor color;
    QStringList heard;
    int half = 0;

    void paint(QPainter& painter, const QRect&) override { painter.fillRect(rect(), color); }
    // half counts the Tab stops inside the square. From 0, Tab gives 1 and then 2, and both return
    // true, so the focus stays. A third Tab gives 3, resets half to 0 and returns false, so the
    // surface moves on. Going back from 0 or 1 falls below 1 and also returns false.
    bool focusNextPrevChild(bool next) override
    {
        half += next ? 1 : -1;
        if (half < 1 || half > 2) {
            half = 0;
            return false;
        }
        return true;
    }
    AccessibleItem accessibleItem() const override
    {
        // The name comes from the object name and the description is fixed; the rectangle is the
        // whole control in its own pixels.
        return {objectName(), u"un carré"_s, QAccessible::Grouping, rect(), {}};
    }
    QList<AccessibleItem> accessibleParts() const override
    {
        // The right half takes width - width / 2, so an odd width is covered whole: at 201 pixels
        // the halves are 100 and 101.
        return {{u"gauche"_s, {}, QAccessible::StaticText, QRect(0, 0, width() / 2, height()), {}},
                {u"droite"_s,
                 {},
                 QAccessible::StaticText,
                 QRect(width() / 2, 0, width() - width() / 2, height()),
                 {}}};
    }

protected:
    bool event(QEvent* event) override
    {
        // Enter, Leave and ToolTip are logged and consumed; every other event goes to
        // WindowlessControl::event.
        switch (event->type()) {
        case QEvent::Enter:
            heard << u"enter"_s;
            return true;
        case QEvent::Leave:
            heard << u"leave"_s;
            return true;
        case QEvent::ToolTip: {
            const QPoint at = static_cast<QHelpEvent*>(event)->pos();
            // The tooltip position is in the control's own pixels.
            heard << u"tooltip %1,%2"_s.arg(at.x()).arg(at.y());
            return true;
        }
        default:
            return WindowlessControl::event(event);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { note(u"press"_s, event); }
    void mouseReleaseEvent(QMouseEvent* event) override { note(u"release"_s, event); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Moves without a button held are hover and are not logged, so the log shows only drags.
        if (event->buttons() != Qt::NoButton)
            note(u"drag"_s, event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->ignore(); // for the surface's parents
            return;
        }
        heard << u"key "_s + event->text();
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // The reason is logged as its Qt::FocusReason number: 0 mouse, 1 Tab, 3 active window, 7
        // other.
        heard << u"focus in %1"_s.arg(int(event->reason()));
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        heard << u"focus out %1"_s.arg(int(event->reason()));
    }

private:
    void note(const QString& what, QMouseEvent* event)
    {
        // Positions are logged in the control's own pixels, the coordinates the event arrives
        // with.
        const QPoint at = event->position().toPoint();
        heard << u"%1 %2,%3"_s.arg(what).arg(at.x()).arg(at.y());
    }
};

// The surface's parent, to see what the controls leave to it.
class Parent : public QWidget
{
public:
    // Presses and keys that no control took arrive here.
    QStringList heard;

protected:
    void mousePressEvent(QMouseEvent*) override { heard << u"press"_s; }
    void keyPressEvent(QKeyEvent* event) override { heard << u"key "_s + event->text(); }
};

// Returns the log and empties it, so each check sees only what happened since the previous one.
QStringList take(Square* square)
{
    QStringList out = square->heard;
    square->heard.clear();
    return out;
}

} // namespace

class TestPlatformSurface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void controlsAreDrawnInZOrderOverTheLines();
    void placementFollowsTheZoomAndOrigin();
    void theMouseGoesToTheControlPressed();
    void hoverEntersAndLeaves();
    void keysAndFocusGoToTheFocusedControl();
    void tooltipsComeFromTheControlUnderTheMouse();
    void assistiveTechnologySeesControlsAndParts();
    void theCollectionCreatesAndRemovesThem();

private:
    // Creates a square on the surface from a rectangle in twips; a square made later lies above
    // earlier ones.
    Square* square(QRect twips, QColor color = Qt::red)
    {
        auto* control = new Square(m_surface, color);
        control->setTwipsGeometry(twips);
        return control;
    }

    std::unique_ptr<Parent> m_window;
    PictureBox* m_surface = nullptr;
};

void TestPlatformSurface::init()
{
    // Each test gets a new window and surface, the surface filling the window. The window must be
    // exposed and active for hover, keys and focus to arrive.
    m_window = std::make_unique<Parent>();
    m_window->resize(400, 300);
    m_surface = new PictureBox(m_window.get());
    m_surface->setGeometry(0, 0, 400, 300);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QApplication::setActiveWindow(m_window.get());
}

void TestPlatformSurface::cleanup()
{
    // Deleting the window deletes the surface and every control on it.
    m_window.reset();
}

void TestPlatformSurface::controlsAreDrawnInZOrderOverTheLines()
{
    Square* back = square(QRect(0, 0, 1500, 1500), Qt::red);        // 0..99 pixels
    Square* front = square(QRect(750, 750, 1500, 1500), Qt::blue);  // 50..149
    m_surface->drawLine(QPoint(0, 3000), QPoint(6000, 3000), 4, 0); // across the front one
    // Each call grabs again, so later checks see the changes made after this point.
    const auto at = [this](int x, int y) { return m_surface->grab().toImage().pixelColor(x, y); };
    QCOMPARE(at(20, 20), QColor(Qt::red));
    QCOMPARE(at(75, 75), QColor(Qt::blue));    // where both lie, the front one
    QCOMPARE(at(120, 200), QColor(Qt::black)); // the line, where no control lies
    QCOMPARE(at(120, 120), QColor(Qt::blue));
    QCOMPARE(m_surface->controlAt(QPoint(75, 75)), front);

    // raise puts the back square on top for drawing and for hit testing, and at the end of
    // controls().
    back->raise();
    QCOMPARE(at(75, 75), QColor(Qt::red));
    QCOMPARE(m_surface->controlAt(QPoint(75, 75)), back);
    QCOMPARE(m_surface->controls().back(), back);

    // A hidden control is neither painted nor found by controlAt; where nothing lies, the
    // surface's window colour shows.
    back->hide();
    QCOMPARE(at(75, 75), QColor(Qt::blue));
    QCOMPARE(at(20, 20), m_surface->palette().color(QPalette::Window));
    QCOMPARE(m_surface->controlAt(QPoint(20, 20)), nullptr);
    QVERIFY(!back->isVisible());
    QVERIFY(front->isVisible());
}

void TestPlatformSurface::placementFollowsTheZoomAndOrigin()
{
    Square* control = square(QRect(1500, 750, 3000, 1500));
    QCOMPARE(control->geometry(), QRect(100, 50, 200, 100));
    // At 50% zoom and origin (7, 9): 1500 twips is 100 pixels, halved to 50, plus 7 gives 57; 750
    // is 50, halved to 25, plus 9 gives 34; 3000 x 1500 becomes 100 x 50.
    m_surface->setZoomPercent(50);
    m_surface->setOrigin(QPoint(7, 9));
    QCOMPARE(control->geometry(), QRect(57, 34, 100, 50));
    QCOMPARE(control->twipsGeometry(), QRect(1500, 750, 3000, 1500)); // the model keeps its twips
    const QImage drawn = m_surface->grab().toImage();
    QCOMPARE(drawn.pixelColor(57, 34), QColor(Qt::red));
    // The last red pixel is (57 + 99, 34 + 49); one step outside either edge shows another colour.
    QCOMPARE(drawn.pixelColor(156, 83), QColor(Qt::red));
    QVERIFY(drawn.pixelColor(56, 34) != QColor(Qt::red));
    QVERIFY(drawn.pixelColor(157, 83) != QColor(Qt::red));
    // The surface sits at (0, 0) of the window, so the control maps like a child widget: (1, 2) +
    // (57, 34).
    QCOMPARE(control->mapTo(m_window.get(), QPoint(1, 2)), QPoint(58, 36));
}

void TestPlatformSurface::theMouseGoesToTheControlPressed()
{
    Square* left = square(QRect(0, 0, 1500, 1500));
    // Left covers pixels 0 to 99 and right covers 200 to 299.
    Square* right = square(QRect(3000, 0, 1500, 1500));
    QTest::mousePress(m_surface, Qt::LeftButton, {}, QPoint(10, 20));
    // Moved with the button down and released over the other: still the first one's.
    QMouseEvent drag(QEvent::MouseMove, QPointF(210, 30), QPointF(210, 30),
                     m_surface->mapToGlobal(QPointF(210, 30)), Qt::NoButton, Qt::LeftButton, {});
    // Sent by hand with LeftButton among the buttons held, so the square logs it as a drag; (210,
    // 30) lies over the right square.
    QCoreApplication::sendEvent(m_surface, &drag);
    QTest::mouseRelease(m_surface, Qt::LeftButton, {}, QPoint(210, 30));
    // The left square keeps the mouse from press to release. Its positions equal the surface's
    // because it sits at (0, 0).
    QCOMPARE(take(left), (QStringList{u"press 10,20"_s, u"drag 210,30"_s, u"release 210,30"_s}));
    QCOMPARE(take(right), QStringList());

    // In the control's own pixels, and seen by an event filter as on a widget.
    QStringList filtered;
    // A filter installed on a windowless control sees its mouse events in the control's own
    // pixels: 205 on the surface is 5 in the right square, which starts at 200.
    struct Filter : QObject
    {
        QStringList* out;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseButtonPress)
                *out << QString::number(static_cast<QMouseEvent*>(event)->position().x());
            return false;
        }
    } filter;
    filter.out = &filtered;
    right->installEventFilter(&filter);
    QTest::mouseClick(m_surface, Qt::RightButton, {}, QPoint(205, 5));
    QCOMPARE(take(right), (QStringList{u"press 5,5"_s, u"release 5,5"_s}));
    QCOMPARE(filtered, QStringList{u"5"_s});

    // Nothing under the mouse: the surface's parent has it.
    QTest::mouseClick(m_surface, Qt::LeftButton, {}, QPoint(150, 150));
    QCOMPARE(m_window->heard, QStringList{u"press"_s});
    QCOMPARE(take(left), QStringList());
}

void TestPlatformSurface::hoverEntersAndLeaves()
{
    Square* left = square(QRect(0, 0, 1500, 1500));
    Square* right = square(QRect(3000, 0, 1500, 1500));
    QTest::mouseMove(m_surface, QPoint(10, 10));
    // QTRY_COMPARE waits for the event loop to deliver the enter that follows the move.
    QTRY_COMPARE(left->heard, QStringList{u"enter"_s});
    QTest::mouseMove(m_surface, QPoint(210, 10));
    QTRY_COMPARE(right->heard, QStringList{u"enter"_s});
    // Moving onto the right square made the left one leave.
    QCOMPARE(take(left), (QStringList{u"enter"_s, u"leave"_s}));
    // Hidden under the mouse: left as a hidden widget is.
    right->hide();
    QCOMPARE(take(right), (QStringList{u"enter"_s, u"leave"_s}));
    right->show();
    // Shown again under the mouse, the square gets enter again without any move.
    QTRY_COMPARE(right->heard, QStringList{u"enter"_s});
    QTest::mouseMove(m_surface, QPoint(150, 150));
    QTRY_COMPARE(right->heard, (QStringList{u"enter"_s, u"leave"_s}));
}

void TestPlatformSurface::keysAndFocusGoToTheFocusedControl()
{
    auto* other = new QWidget(m_window.get()); // the next widget Tab reaches
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 290, 10, 10);
    other->show();
    Square* left = square(QRect(0, 0, 1500, 1500));
    Square* right = square(QRect(3000, 0, 1500, 1500));
    // ClickFocus lets a click give the right square the focus.
    right->setFocusPolicy(Qt::ClickFocus);

    left->setFocus(Qt::OtherFocusReason);
    QVERIFY(left->hasFocus());
    QCOMPARE(m_surface->focusControl(), left);
    // Keys sent to the surface go to its focused control.
    QTest::keyClick(m_surface, Qt::Key_A);
    QTest::keyClick(m_surface, Qt::Key_Escape); // left to the surface's parents
    // 7 is Qt::OtherFocusReason, the reason given to setFocus.
    QCOMPARE(take(left), (QStringList{u"focus in 7"_s, u"key a"_s}));
    QCOMPARE(m_window->heard, QStringList{u"key \x1b"_s});

    // A click on a control that takes the focus on a click moves it there.
    QTest::mouseClick(m_surface, Qt::LeftButton, {}, QPoint(210, 10));
    QVERIFY(right->hasFocus());
    QVERIFY(!left->hasFocus());
    // 0 is Qt::MouseFocusReason. The right square's log also holds the click, so only its first
    // entry is checked.
    QCOMPARE(take(left), QStringList{u"focus out 0"_s});
    QCOMPARE(take(right).first(), u"focus in 0"_s);

    // Tab goes through the control's own stops, then on to the next widget.
    QTest::keyClick(m_surface, Qt::Key_Tab);
    QTest::keyClick(m_surface, Qt::Key_Tab);
    QVERIFY(right->hasFocus());
    QCOMPARE(right->half, 2);
    QTest::keyClick(m_surface, Qt::Key_Tab);
    QVERIFY(other->hasFocus());
    QVERIFY(!right->hasFocus());
    QCOMPARE(take(right), QStringList{u"focus out 1"_s});

    // Back on the surface, the control has the focus again; hidden, it loses it.
    m_surface->setFocus(Qt::ActiveWindowFocusReason);
    // The surface hands its focus back to the control that last had it; 3 is
    // Qt::ActiveWindowFocusReason.
    QCOMPARE(take(right), QStringList{u"focus in 3"_s});
    right->hide();
    // Hiding the focused control takes its focus with reason 7 and leaves the surface with no
    // focused control, so later keys reach no square.
    QCOMPARE(take(right), QStringList{u"focus out 7"_s});
    QCOMPARE(m_surface->focusControl(), nullptr);
    QTest::keyClick(m_surface, Qt::Key_B);
    QCOMPARE(take(right), QStringList());
}

void TestPlatformSurface::tooltipsComeFromTheControlUnderTheMouse()
{
    Square* control = square(QRect(1500, 1500, 1500, 1500));
    // The square starts at pixel (100, 100), so a tooltip at (104, 107) reaches it at (4, 7).
    QHelpEvent over(QEvent::ToolTip, QPoint(104, 107), m_surface->mapToGlobal(QPoint(104, 107)));
    QCoreApplication::sendEvent(m_surface, &over);
    QCOMPARE(take(control), QStringList{u"tooltip 4,7"_s});
    QHelpEvent beside(QEvent::ToolTip, QPoint(5, 5), m_surface->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(m_surface, &beside);
    // Over no control, the tooltip reaches no square.
    QCOMPARE(take(control), QStringList());
}

void TestPlatformSurface::assistiveTechnologySeesControlsAndParts()
{
    auto* child = new QWidget(m_surface);
    child->setGeometry(300, 200, 10, 10);
    Square* control = square(QRect(1500, 0, 3000, 1500));
    control->setObjectName(u"carré"_s);
    Square* hidden = square(QRect(6000, 0, 1500, 1500));
    hidden->hide();

    QAccessibleInterface* surface = QAccessible::queryAccessibleInterface(m_surface);
    QVERIFY(surface);
    // Child 0 is the plain widget, 1 the visible square and 2 the hidden one, which is still
    // listed but marked invisible.
    QCOMPARE(surface->childCount(), 3); // the widget, then the controls
    QAccessibleInterface* box = surface->child(1);
    QVERIFY(box && box->isValid());
    QCOMPARE(box->object(), control);
    QCOMPARE(box->text(QAccessible::Name), u"carré"_s);
    QCOMPARE(box->text(QAccessible::Description), u"un carré"_s);
    QCOMPARE(box->role(), QAccessible::Grouping);
    // Rectangles are global. 1500 twips puts the square at x 100 of the surface, and it is 200 x
    // 100 pixels.
    QCOMPARE(box->rect(), QRect(m_surface->mapToGlobal(QPoint(100, 0)), QSize(200, 100)));
    QCOMPARE(box->parent()->object(), m_surface);
    QCOMPARE(surface->indexOfChild(box), 1);
    QVERIFY(surface->child(2)->state().invisible);

    QCOMPARE(box->childCount(), 2);
    QAccessibleInterface* right = box->child(1);
    QCOMPARE(right->text(QAccessible::Name), u"droite"_s);
    QCOMPARE(right->role(), QAccessible::StaticText);
    // The right half of the 200-pixel square starts at 100 inside it, which is 200 on the surface.
    QCOMPARE(right->rect(), QRect(m_surface->mapToGlobal(QPoint(200, 0)), QSize(100, 100)));
    QCOMPARE(right->parent(), box);
    QCOMPARE(box->indexOfChild(right), 1);
    // Found by where they lie on the screen.
    const QPoint onRight = m_surface->mapToGlobal(QPoint(250, 50));
    QCOMPARE(surface->childAt(onRight.x(), onRight.y()), box);
    QCOMPARE(box->childAt(onRight.x(), onRight.y()), right);

    control->setFocusPolicy(Qt::ClickFocus);
    control->setFocus();
    // Focus on the control shows in its accessible state and as the surface's focus child.
    QVERIFY(box->state().focusable && box->state().focused);
    QCOMPARE(surface->focusChild(), box);

    // The control gone, so are its parts.
    const QAccessible::Id partId = QAccessible::uniqueId(right);
    // Deleting the control must invalidate its parts' interfaces as well, after which the surface
    // counts two children.
    delete control;
    QCOMPARE(QAccessible::accessibleInterface(partId), nullptr);
    QCOMPARE(surface->childCount(), 2);
}

void TestPlatformSurface::theCollectionCreatesAndRemovesThem()
{
    platform::testing::ScriptedServices services;
    Form form(services, u"frmTest"_s);
    auto* picIntern = new PictureBox(&form);
    picIntern->setObjectName(u"picIntern"_s);
    // The collection looks this factory up by class id when it adds a control of that class.
    ControlRegistry::registerClass(Square::classId(),
                                   [](QWidget* parent) { return new Square(parent); });
    form.show();
    QPointer<Square> square =
        qobject_cast<Square*>(form.controls().add(Square::classId(), u"iifMaster"_s, picIntern));
    QVERIFY(square);
    QCOMPARE(square->surface(), picIntern);
    QCOMPARE(square->objectName(), u"iifMaster"_s);
    QVERIFY(square->isHidden()); // until shown, as an added widget
    // OwnerForm::of gives back the form the square was added to.
    QCOMPARE(OwnerForm::of(square), static_cast<OwnerForm*>(&form));
    square->show();
    QVERIFY(square->isVisible());

    // remove hides the square at once but only schedules its deletion. Until deferred deletes run,
    // the square is still alive and still listed by the picture box.
    QVERIFY(form.controls().remove(u"iifMaster"_s));
    QVERIFY(square && square->isHidden());
    QVERIFY(picIntern->controls().size() == 1);
    // Running the deferred deletes destroys the square: the QPointer turns null and the picture
    // box lists no control.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(square.isNull());
    QVERIFY(picIntern->controls().empty());
}

BRELOK_TEST_MAIN(TestPlatformSurface)
#include "tst_platform_surface.moc"
