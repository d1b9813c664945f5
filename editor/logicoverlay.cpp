/*
 * Paints marks over the tree surface, reading TreeLogic's nodes, calls, simulation and findings
 * and TreeFind's matches. Each node is reached by its call index, and every painter skips indexes
 * past the node list as well as null or hidden boxes. paintOver draws the simulation first, when
 * one runs, then warning signs, find frames and the linked call's frame, so later marks lie on
 * top. update repaints the whole tree surface, which draws this overlay.
 */
#include "logicoverlay.h"

#include "treefind.h"
#include "treelogic.h"

#include <ctliif/ctliif.h>
#include <platform/twips.h>

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace brelok {

namespace {
// Turns an anchor given in tree twips into surface pixels, at the surface's zoom and offset by its
// origin.
QPoint pixelsOf(morvane::PointAncr anchor, const QWidget* tree)
{
    return platform::originOf(tree) +
           platform::toPixels(QPoint(anchor.X, anchor.Y), platform::zoomOf(tree));
}

// Where a part of a box lies on the surface.
QRect partRect(const morvane::CtlIif* node, int part)
{
    // areaRect is relative to the box, so it is moved by the box's position.
    return node->areaRect(part).translated(node->pos());
}
} // namespace

LogicOverlay::LogicOverlay(const TreeLogic& logic, const TreeFind& find,
                           platform::ControlSurface* tree)
    : platform::SurfaceOverlay(tree), m_logic(logic), m_find(find), m_tree(tree)
{
    setObjectName(QStringLiteral("logicOverlay"));
}

void LogicOverlay::update()
{
    m_tree->update();
}

QColor LogicOverlay::strongColor()
{
    return QColor(0x15, 0x65, 0xC0);
}
QColor LogicOverlay::possibleColor()
{
    return QColor(255, 235, 59, 120);
}
QColor LogicOverlay::resultColor()
{
    return QColor(255, 160, 0, 170);
}
QColor LogicOverlay::matchColor()
{
    return QColor(0xE6, 0x51, 0x00);
}

QColor LogicOverlay::linkColor()
{
    return QColor(0x00, 0x89, 0x7B);
}

// A negative or out-of-range call shows no link frame, because paintLink returns early.
void LogicOverlay::setLinkedCall(int call)
{
    m_linkedCall = call;
    update();
}

QColor LogicOverlay::dimColor()
{
    return QColor(255, 255, 255, 180);
}

void LogicOverlay::paintOver(QPainter& painter, const QRect& exposed)
{
    if (m_logic.simulating())
        paintSimulation(painter, exposed);
    paintWarnings(painter, exposed);
    paintMatches(painter);
    paintLink(painter);
}

void LogicOverlay::paintLink(QPainter& painter)
{
    const auto& nodes = m_logic.nodes();
    // A negative call fails the first test, and one past the list fails the second.
    if (m_linkedCall < 0 || size_t(m_linkedCall) >= nodes.size())
        return;
    morvane::CtlIif* node = nodes[size_t(m_linkedCall)];
    if (!node || !node->isVisible())
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(linkColor(), 3));
    // With a 3-pixel pen, the frame stands just outside the box.
    painter.drawRect(node->geometry().adjusted(-3, -3, 2, 2));
}

// Every match framed thinly, the one the user is on thickly.
void LogicOverlay::paintMatches(QPainter& painter)
{
    const auto& nodes = m_logic.nodes();
    const auto& matches = m_find.matches();
    painter.setBrush(Qt::NoBrush);
    for (size_t k = 0; k < matches.size(); ++k) {
        // The size_t cast makes a negative call huge, so it is skipped too.
        if (size_t(matches[k].call) >= nodes.size())
            continue;
        morvane::CtlIif* node = nodes[size_t(matches[k].call)];
        if (!node || !node->isVisible())
            continue;
        const QRect at = partRect(node, matches[k].part);
        const bool current = int(k) == m_find.current();
        painter.setPen(QPen(matchColor(), current ? 3 : 1));
        painter.drawRect(at.adjusted(-2, -2, 1, 1)); // around the text, never over it
    }
}

void LogicOverlay::paintSimulation(QPainter& painter, const QRect& exposed)
{
    const auto& nodes = m_logic.nodes();
    const formula::Simulation& sim = m_logic.simulation();
    // A simulation whose call count differs from the node list is out of step with the tree, so
    // nothing is drawn.
    if (sim.calls.size() != nodes.size())
        return;
    const auto& calls = m_logic.calls();
    // The lines first, under the marks of the boxes.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (calls[i].parent < 0)
            continue; // a call of the formula itself
        morvane::CtlIif* node = nodes[i];
        morvane::CtlIif* parent = nodes[size_t(calls[i].parent)];
        if (!node || !parent || !node->isVisible())
            continue;
        // The line runs from the parent's exit for the part this node hangs on to the node's
        // condition anchor. The 2-pixel margin covers the pen width when testing against the
        // exposed rectangle.
        const QPoint from = pixelsOf(parent->exitPoint(node->ParentPart()), m_tree);
        const QPoint to = pixelsOf(node->RefPointAncr(morvane::ESelectedPartCond), m_tree);
        if (!QRect(from, to).normalized().adjusted(-2, -2, 2, 2).intersects(exposed))
            continue;
        const bool taken = sim.calls[i].reachable;
        // Reachable calls get a strong blue line; the others get a white, translucent one that
        // dims what is under it.
        painter.setPen(QPen(taken ? strongColor() : dimColor(), 3));
        painter.drawLine(from, to);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        morvane::CtlIif* node = nodes[i];
        if (!node || !node->isVisible())
            continue;
        const QRect box = node->geometry();
        if (!box.intersects(exposed))
            continue;
        const formula::Simulation::State& state = sim.calls[i];
        // An unreachable box is dimmed whole and gets no frame, value colours or badge.
        if (!state.reachable) {
            painter.fillRect(box, dimColor());
            continue;
        }
        painter.setPen(QPen(strongColor(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        for (const bool ifTrue : {true, false}) {
            const int part = ifTrue ? morvane::ESelectedPartVrai : morvane::ESelectedPartFaux;
            // What gives the formula's result: neither a value that holds calls, which give
            // theirs, nor the values of a call in a condition.
            if (node->partHoldsCalls(part) || calls[i].inCondition ||
                node->partLabel(part)->isHidden())
                continue;
            const QRect value = partRect(node, part);
            // Each value side is coloured one of three ways: dimmed when the simulation cannot
            // take it, orange when it is the side giving the result, and yellow when it may be
            // taken.
            if (!sim.sideTaken(int(i), ifTrue))
                painter.fillRect(value, dimColor());
            else if (sim.resultCall == int(i) && sim.resultIfTrue == ifTrue)
                painter.fillRect(value, resultColor());
            else
                painter.fillRect(value, possibleColor());
        }
        // The condition's mark, at the right end of its label.
        const QRect condition = partRect(node, morvane::ESelectedPartCond);
        // A 14-pixel square, 1 pixel in from the label's right and top edges.
        const QRect badge(condition.right() - 15, condition.top() + 1, 14, 14);
        // Green "V" for true, red "F" for false, and grey "?" when the condition's value is not
        // known.
        const QColor color = state.mark == formula::Mark::True    ? QColor(0x2E, 0x7D, 0x32)
                             : state.mark == formula::Mark::False ? QColor(0xC6, 0x28, 0x28)
                                                                  : QColor(0x75, 0x75, 0x75);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(badge, 3, 3);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter,
                         state.mark == formula::Mark::True    ? QStringLiteral("V")
                         : state.mark == formula::Mark::False ? QStringLiteral("F")
                                                              : QStringLiteral("?"));
    }
}

void LogicOverlay::paintWarnings(QPainter& painter, const QRect& exposed)
{
    const auto& nodes = m_logic.nodes();
    const QPixmap sign =
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
    // Consecutive findings for the same call draw a single sign.
    int last = -1;
    for (const formula::Finding& f : m_logic.findings()) {
        if (f.call == last || size_t(f.call) >= nodes.size())
            continue;
        last = f.call;
        // The 16-pixel sign sits 17 pixels left of the box's top-right corner, inside the box.
        morvane::CtlIif* node = nodes[size_t(f.call)];
        if (node && node->isVisible() && node->geometry().intersects(exposed))
            painter.drawPixmap(node->geometry().topRight() + QPoint(-17, 1), sign);
    }
}

} // namespace brelok
