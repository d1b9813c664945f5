// Zoom of the tree: one scale on the surface. The boxes keep their twips; the surface draws
// them, their fonts and the lines at the zoom, and the scroll ranges follow the scaled surface.
#include "frmiif.h"

#include <ctliif/ctliif.h>
#include <platform/picture_box.h>
#include <platform/twips.h>

#include <QLabel>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace brelok {

namespace {
// The zooms the keys and the wheel step through.
constexpr int kZoomSteps[] = {10, 15, 25, 33, 50, 67, 75, 90, 100, 110, 125, 150, 175, 200};
// The zoom `steps` steps of the list away from `now`; from between two steps, a step in goes
// to the next one up and a step out to the one below.
int steppedZoom(int now, int steps)
{
    int at = 0;
    while (at + 1 < int(std::size(kZoomSteps)) && kZoomSteps[at + 1] <= now)
        ++at;
    if (steps < 0 && kZoomSteps[at] < now)
        ++steps; // the step below is the first step out

    return kZoomSteps[std::clamp(at + steps, 0, int(std::size(kZoomSteps)) - 1)];
}
} // namespace

void frmIif::buildZoom()
{
    m_zoomPanel = new QLabel(m_staIif);
    m_zoomPanel->setObjectName(QStringLiteral("staIifZoom"));
    m_zoomPanel->setToolTip(QStringLiteral("Zoom de l'arbre : Ctrl+molette, Ctrl+plus, "
                                           "Ctrl+moins, Ctrl+0 pour 100 %"));
    m_staIif->addPermanentWidget(m_zoomPanel);

    const auto keypad = [](Qt::Key key) {
        return QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, key));
    };
    const auto bind = [this](const QList<QKeySequence>& keys, auto action) {
        for (const QKeySequence& key : keys)
            connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    };
    // Ctrl and the "+" of the main keys is Ctrl+Shift+= on most layouts: both are taken.
    bind({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal), keypad(Qt::Key_Plus)},
         [this] { zoomBySteps(1); });
    bind({QKeySequence::ZoomOut, keypad(Qt::Key_Minus)}, [this] { zoomBySteps(-1); });
    bind({QKeySequence(Qt::CTRL | Qt::Key_0), keypad(Qt::Key_0)},
         [this] { setZoom(platform::kZoomNormal); });
    bind({QKeySequence(Qt::CTRL | Qt::Key_Asterisk), keypad(Qt::Key_Asterisk)},
         [this] { commandAjuster(); });
    showZoom();
}

int frmIif::zoom() const
{
    return m_picIntern->zoomPercent();
}

int frmIif::scaledTwips(int modelTwips, int percent)
{
    return int(std::lround(double(modelTwips) * percent / platform::kZoomNormal));
}

int frmIif::viewTwips(int modelTwips) const
{
    return scaledTwips(modelTwips, zoom());
}

QPoint frmIif::viewPoint(QPoint modelTwips) const
{
    return platform::toTwips(m_picIntern->origin()) +
           QPoint(viewTwips(modelTwips.x()), viewTwips(modelTwips.y()));
}

QPoint frmIif::treePoint(QPoint surfacePixels) const
{
    return platform::toTwips(surfacePixels - m_picIntern->origin(), zoom());
}

void frmIif::showZoom()
{
    m_zoomPanel->setText(QString::number(zoom()) + QStringLiteral(" %"));
}

void frmIif::setZoom(int percent)
{
    const QPoint centre(m_picContain->width() / 2, m_picContain->height() / 2);
    setZoomAround(percent, centre);
}

// The surface shows the boxes' twips at its zoom and origin: the boxes themselves do not change.
void frmIif::showAt(int percent, QPoint origin)
{
    m_picIntern->setZoomPercent(percent);
    m_picIntern->setOrigin(origin);
}

// The point of the tree under `anchor` (pixels in the tree area) stays under it, as far as the
// scroll bars reach. A tree centred by "Ajuster" keeps as much of its offset from the surface's
// corner as that point needs, and no more.
void frmIif::setZoomAround(int percent, QPoint anchor)
{
    percent = std::clamp(percent, platform::kZoomLeast, platform::kZoomMost);
    if (percent == zoom())
        return;
    const QPoint model = treePoint(anchor - m_picIntern->pos());
    const QPoint scroll = platform::toPixels(model, percent) - anchor;
    const QPoint origin = m_picIntern->origin().isNull()
                              ? QPoint()
                              : QPoint(qMax(0, -scroll.x()), qMax(0, -scroll.y()));
    showAt(percent, origin);
    relayout();

    m_scrHIif->setValue(platform::toTwips(scroll.x() + origin.x()));
    m_scrVIif->setValue(platform::toTwips(scroll.y() + origin.y()));
    onScroll();
    showZoom();
}

void frmIif::zoomBySteps(int steps)
{
    setZoom(steppedZoom(zoom(), steps));
}

// Ctrl+wheel zooms around the mouse, a step per notch; the small steps of a fine wheel add up.
bool frmIif::zoomByWheel(QWheelEvent* event)
{
    m_wheelZoom += event->angleDelta().y();
    const int notches = m_wheelZoom / 120;
    m_wheelZoom %= 120;
    event->accept();
    if (notches != 0)
        setZoomAround(steppedZoom(zoom(), notches),
                      m_picContain->mapFromGlobal(event->globalPosition().toPoint()));
    return true;
}

QPoint frmIif::centredOrigin(int percent) const
{
    const QRect area = shownArea().adjusted(-kTreeMargin, -kTreeMargin, kTreeMargin, kTreeMargin);
    const QPoint from = platform::toPixels(area.topLeft(), percent);
    const QPoint to =
        platform::toPixels(QPoint(area.x() + area.width(), area.y() + area.height()), percent);
    const QSize room = m_picContain->size();
    const auto along = [](int roomPixels, int first, int last) {
        const int length = last - first;
        return (length <= roomPixels ? (roomPixels - length) / 2 : 0) - first;
    };
    return {along(room.width(), from.x(), to.x()), along(room.height(), from.y(), to.y())};
}

// The whole tree in the tree area the panels leave, centred, at the largest zoom within the
// zoom's limits that needs no scroll bar.
void frmIif::commandAjuster()
{
    if (!m_master) {
        setZoom(platform::kZoomNormal);
        return;
    }
    const QSize room = platform::toTwips(m_picContain->size());
    const auto fits = [this, room](int percent) {
        const QSize need = surfaceNeed(percent, centredOrigin(percent));
        return need.width() <= room.width() && need.height() <= room.height();
    };
    // The zoom at which the boxes and their margins fill the area, then the rounding of each
    // box to whole pixels taken into account.
    const QRect area = shownArea().adjusted(-kTreeMargin, -kTreeMargin, kTreeMargin, kTreeMargin);
    const double fill = std::min(double(room.width()) / qMax(1, area.width()),
                                 double(room.height()) / qMax(1, area.height()));
    int percent = std::clamp(int(std::floor(fill * platform::kZoomNormal)), platform::kZoomLeast,
                             platform::kZoomMost);
    while (percent > platform::kZoomLeast && !fits(percent))
        --percent;
    while (percent < platform::kZoomMost && fits(percent + 1))
        ++percent;

    showAt(percent, centredOrigin(percent));
    relayout();
    m_scrHIif->setValue(0);
    m_scrVIif->setValue(0);
    onScroll();
    showZoom();
}

} // namespace brelok
