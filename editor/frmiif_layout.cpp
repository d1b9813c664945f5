// Window layout: the text pane, the splitter, the scrolled tree area.
#include "frmiif.h"

#include "checkspanel.h"
#include "textpane.h"

#include <ctliif/ctliif.h>
#include <platform/picture_box.h>
#include <platform/services.h>
#include <platform/twips.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include <vector>

namespace brelok {

namespace {
constexpr int kToolbarHeight = 420;
constexpr int kStatusHeight = 375;
constexpr int kSideMargins = 240;
constexpr int kWrapInset = 250;
constexpr int kSplitterGap = 105;
constexpr int kBottomMargin = 120;
constexpr int kChecksHeight = 1800; // the checks panel in the window: about four rows
constexpr int kWheelLine = 300;     // twips a wheel line scrolls: 20 pixels, as Qt's scroll areas

int toTwips(int pixels)
{
    return platform::toTwips(pixels);
}

QPoint toTwips(QPoint pixels)
{
    return platform::toTwips(pixels);
}
} // namespace

void frmIif::resizeEvent(QResizeEvent* event)
{
    platform::Form::resizeEvent(event);
    relayout();
}

// Runs on every resize and whenever the tree's extent changes. A statement that
// would give a negative size is skipped and the rest still runs. Sizes are kept
// in twips and set on the widgets in pixels.
void frmIif::relayout()
{
    const int w = toTwips(width());
    const int h = toTwips(height());
    const auto setSize = [](QWidget* widget, int widthTwips, int heightTwips) {
        if (widthTwips >= 0)
            widget->resize(platform::toPixels(widthTwips), widget->height());
        if (heightTwips >= 0)
            widget->resize(widget->width(), platform::toPixels(heightTwips));
    };

    m_toolbar->setGeometry(0, 0, width(), platform::toPixels(kToolbarHeight));
    m_staIif->setGeometry(0, height() - platform::toPixels(kStatusHeight), width(),
                          platform::toPixels(kStatusHeight));

    // 1. Splitter: three window widths wide, starting one to the left.
    m_lblRedim->setGeometry(platform::toPixels(-w), m_lblRedim->y(), platform::toPixels(3 * w),
                            m_lblRedim->height());
    // 2. Viewport.
    const QRect container = twipsGeometry(m_picContain);
    setSize(m_picContain, w - kSideMargins, h - container.top() - kStatusHeight - bottomReserve());
    const int cw = toTwips(m_picContain->width());
    const int ch = toTwips(m_picContain->height());
    // 3. Drawing surface: the extent of the boxes shown, at least the viewport.
    if (m_master) {
        keepTreeOnSurface();
        const QSize need = surfaceNeed(zoom(), m_picIntern->origin());
        setSize(m_picIntern, qMax(need.width(), cw), qMax(need.height(), ch));
    } else {
        m_picIntern->setOrigin({}); // the next tree is shown from the surface's corner
        setSize(m_picIntern, cw, ch);
    }
    // 4. Pane, wrapping its text short of its width.
    setSize(m_rtfMain, w - kSideMargins, -1);
    m_rtfMain->setWrapInset(platform::toPixels(kWrapInset));

    placeScrollBars();
    placeChecksPanel();
    placeFindBar();
    if (m_master) {
        try {
            m_master->Reline();
        } catch (const std::exception&) {
            // the lines wait for the next change: a resize has no one to tell
        }
    }
    scheduleRecord(); // a box dragged or the tree arranged is a step of its own
}

// The boxes shown, in twips: the whole tree but the branches under a collapsed box.
QRect frmIif::shownArea() const
{
    QRect area;
    if (!m_master)
        return area;
    std::vector<morvane::CtlIif*> pending{m_master};
    while (!pending.empty()) {
        const morvane::CtlIif* node = pending.back();
        pending.pop_back();
        area |= QRect(node->Left(), node->Top(), node->Width(), node->Height());
        if (!node->isCollapsed()) // every call under it: its values' and those in its text
            node->forEachChild([&pending](morvane::CtlIif* child) { pending.push_back(child); });
    }
    return area;
}

// Twips of the surface the boxes shown need at a zoom and an origin, with the room kept right of
// and below them.
QSize frmIif::surfaceNeed(int percent, QPoint origin) const
{
    const QRect shown = shownArea();
    const QPoint corner(shown.x() + shown.width() + kTreeMargin,
                        shown.y() + shown.height() + kTreeMargin);
    const QPoint need = toTwips(origin) +
                        QPoint(scaledTwips(corner.x(), percent), scaledTwips(corner.y(), percent));
    return QSize(need.x(), need.y());
}

// A tree moved left of or above the surface's corner by a fit is moved back as far as a box
// shown there needs: a box is never left where no scrolling reaches it.
void frmIif::keepTreeOnSurface()
{
    const QPoint origin = m_picIntern->origin();
    if (origin.x() >= 0 && origin.y() >= 0)
        return;
    const QPoint least = -platform::toPixels(shownArea().topLeft(), zoom());
    const QPoint kept(origin.x() < 0 ? qMax(origin.x(), least.x()) : origin.x(),
                      origin.y() < 0 ? qMax(origin.y(), least.y()) : origin.y());
    if (kept != origin)
        showAt(zoom(), kept);
}

// The checks panel, while shown in the window, takes a strip above the status bar.
int frmIif::bottomReserve() const
{
    return kBottomMargin + (checksPanelDocked() ? kChecksHeight : 0);
}

bool frmIif::checksPanelDocked() const
{
    return m_checks && !m_checks->isHidden() && !m_checks->isFloating();
}

void frmIif::placeChecksPanel()
{
    if (!checksPanelDocked())
        return;
    const int w = toTwips(width());
    const int h = toTwips(height());
    setTwipsGeometry(m_checks, QRect(kSideMargins / 2, h - kStatusHeight - kChecksHeight + 60,
                                     w - kSideMargins, kChecksHeight - 60));
}

// A bar that is not needed moves just outside the viewport, never hidden. The
// ranges follow the surface without any 16-bit limit, so every node of a tree of
// any size can be scrolled to.
void frmIif::placeScrollBars()
{
    const int cw = toTwips(m_picContain->width());
    const int ch = toTwips(m_picContain->height());
    const int sw = toTwips(m_picIntern->width());
    const int sh = toTwips(m_picIntern->height());
    const int barH = toTwips(m_scrHIif->height());
    const int barW = toTwips(m_scrVIif->width());

    int hTop = 0;
    int vLeft = 0;
    int hWidth = toTwips(m_scrHIif->width());
    int vHeight = toTwips(m_scrVIif->height());
    const bool horizontal = sw > cw;
    const bool vertical = sh > ch;
    hTop = horizontal ? ch - barH : ch + barH;
    vLeft = vertical ? cw - barW : cw + barW;
    if (horizontal && vertical) {
        hWidth = cw - barW;
        vHeight = ch - barH;
    } else if (vertical) {
        vHeight = ch;
    } else if (horizontal) {
        hWidth = cw;
    }
    setTwipsGeometry(m_scrHIif, QRect(0, hTop, qMax(0, hWidth), barH));
    setTwipsGeometry(m_scrVIif, QRect(vLeft, 0, barW, qMax(0, vHeight)));
    setTwipsGeometry(m_picAngle, QRect(vLeft, hTop, barW, barH));
    m_picAngle->raise();

    const int hMax = sw - vLeft;
    const int vMax = sh - hTop;
    m_scrHIif->setRange(0, qMax(0, hMax));
    m_scrVIif->setRange(0, qMax(0, vMax));
    m_scrHIif->setSingleStep(std::abs(hMax / 16) + 1);
    m_scrHIif->setPageStep(std::abs(hMax / 4) + 1);
    m_scrVIif->setSingleStep(std::abs(vMax / 16) + 1);
    m_scrVIif->setPageStep(std::abs(vMax / 4) + 1);
    m_scrHIif->raise();
    m_scrVIif->raise();
}

// One notch of the wheel scrolls the system's number of lines: vertically, or
// horizontally with Shift held or on a sideways wheel. Ctrl+wheel zooms.
bool frmIif::scrollByWheel(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier)
        return zoomByWheel(event);
    const QPoint angle = event->angleDelta();
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || (angle.y() == 0);
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    QScrollBar* bar = sideways ? m_scrHIif : m_scrVIif;
    const int lines = QApplication::wheelScrollLines();
    const int twips = int(std::lround(double(delta) / 120.0 * lines * kWheelLine));
    bar->setValue(bar->value() - twips);
    event->accept();
    return true;
}

// The surface follows the scroll values; the nodes and their lines move with it.
void frmIif::onScroll()
{
    m_picIntern->move(platform::toPixels(-m_scrHIif->value()),
                      platform::toPixels(-m_scrVIif->value()));
}

// Moves the boundary between the pane and the tree area to `y` (twips, window
// coordinates). A boundary above the pane's top is taken as the pane's top.
void frmIif::PlaceLimite(double y)
{
    const int paneTop = twipsGeometry(m_rtfMain).top();
    const int limit = qMax(paneTop, int(std::lround(y)));
    const int w = toTwips(width());
    const int h = toTwips(height());
    m_rtfMain->resize(m_rtfMain->width(), platform::toPixels(limit - paneTop));
    m_lblRedim->move(platform::toPixels(-w), platform::toPixels(limit));
    m_picContain->move(m_picContain->x(), platform::toPixels(limit + kSplitterGap));
    // The tree area covers the splitter's last rows: the grip is centred in the strip above it,
    // and the tree area is drawn over the splitter, never under it.
    m_lblRedim->setContentsMargins(
        0, 0, 0, qMax(0, m_lblRedim->y() + m_lblRedim->height() - m_picContain->y()));
    m_lblRedim->stackUnder(m_picContain);
    const int viewportHeight = h - (limit + kSplitterGap) - bottomReserve();
    if (viewportHeight >= 0)
        m_picContain->resize(m_picContain->width(), platform::toPixels(viewportHeight));
    relayout();
}

} // namespace brelok
