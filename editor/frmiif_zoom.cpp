// Zoom of the tree. The boxes keep their twips; the surface, the boxes, their fonts and the
// lines are drawn at the zoom, and the scroll ranges follow the scaled surface.
#include "frmiif.h"

#include <ctliif/ctliif.h>
#include <platform/picture_box.h>
#include <platform/twips.h>

#include <QApplication>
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

// Room left around the tree when it is fitted to the window (twips).
constexpr int kFitMargin = 150;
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

int frmIif::viewTwips(int modelTwips) const
{
    return int(std::lround(double(modelTwips) * zoom() / platform::kZoomNormal));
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

// The point of the tree under `anchor` (pixels in the tree area) stays under it.
void frmIif::setZoomAround(int percent, QPoint anchor)
{
    percent = std::clamp(percent, platform::kZoomLeast, platform::kZoomMost);
    const int before = zoom();
    if (percent == before)
        return;
    const QPoint onSurface = anchor - m_picIntern->pos();
    const QPoint model = platform::toTwips(onSurface, before);

    // The surface is hidden while its boxes change: a visible box would post a layout request
    // and weigh its siblings' overlap at each change, thousands of times for a large tree.
    QWidget* focused = QApplication::focusWidget();
    const bool focusInTree = focused && m_picIntern->isAncestorOf(focused);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater); // earlier repaints first
    m_picIntern->hide();
    m_picIntern->setZoomPercent(percent);
    const auto nodes = m_picIntern->findChildren<morvane::CtlIif*>(Qt::FindDirectChildrenOnly);
    for (morvane::CtlIif* node : nodes)
        node->applyZoom();
    m_picIntern->show();
    // Showing asks a repaint of every box and label, each of which would be weighed against
    // its thousands of siblings; one repaint of the surface does the same.
    QCoreApplication::removePostedEvents(nullptr, QEvent::UpdateLater);
    m_picIntern->update();
    if (focusInTree && focused->isVisible())
        focused->setFocus(Qt::ActiveWindowFocusReason); // not a move: nothing scrolls to it
    relayout();

    const QPoint scaled = platform::toPixels(model, percent) - anchor;
    m_scrHIif->setValue(platform::toTwips(scaled.x()));
    m_scrVIif->setValue(platform::toTwips(scaled.y()));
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

// The whole tree in the window, within the zoom's limits.
void frmIif::commandAjuster()
{
    if (!m_master) {
        setZoom(platform::kZoomNormal);
        return;
    }
    QRect extent;
    const auto nodes = m_picIntern->findChildren<morvane::CtlIif*>(Qt::FindDirectChildrenOnly);
    for (const morvane::CtlIif* node : nodes) {
        if (!node->isHidden())
            extent |= QRect(node->Left(), node->Top(), node->Width(), node->Height());
    }
    extent.adjust(-kFitMargin, -kFitMargin, kFitMargin, kFitMargin);
    const int viewW = platform::toTwips(m_picContain->width());
    const int viewH = platform::toTwips(m_picContain->height());
    const double fit =
        std::min(double(viewW) / qMax(1, extent.width()), double(viewH) / qMax(1, extent.height()));
    setZoom(int(std::floor(fit * platform::kZoomNormal)));
    m_scrHIif->setValue(viewTwips(extent.left()));
    m_scrVIif->setValue(viewTwips(extent.top()));
}

} // namespace brelok
