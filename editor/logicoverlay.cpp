#include "logicoverlay.h"

#include "treefind.h"
#include "treelogic.h"

#include <ctliif/ctliif.h>
#include <ctliif/partlabel.h>
#include <platform/twips.h>

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace brelok {

namespace {
QPoint pixelsOf(morvane::PointAncr anchor, const QWidget* tree)
{
    return platform::originOf(tree) +
           platform::toPixels(QPoint(anchor.X, anchor.Y), platform::zoomOf(tree));
}
} // namespace

LogicOverlay::LogicOverlay(const TreeLogic& logic, const TreeFind& find, QWidget* tree)
    : QWidget(tree->parentWidget()), m_logic(logic), m_find(find), m_tree(tree)
{
    setObjectName(QStringLiteral("logicOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(tree->geometry());
    tree->installEventFilter(this);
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

void LogicOverlay::setLinkedCall(int call)
{
    m_linkedCall = call;
    update();
}

QColor LogicOverlay::dimColor()
{
    return QColor(255, 255, 255, 180);
}

bool LogicOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The surface scrolls and grows; the overlay goes with it.
    if (watched == m_tree && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        setGeometry(m_tree->geometry());
    return QWidget::eventFilter(watched, event);
}

void LogicOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_logic.simulating())
        paintSimulation(painter);
    paintWarnings(painter);
    paintMatches(painter);
    paintLink(painter);
}

void LogicOverlay::paintLink(QPainter& painter)
{
    const auto& nodes = m_logic.nodes();
    if (m_linkedCall < 0 || size_t(m_linkedCall) >= nodes.size())
        return;
    morvane::CtlIif* node = nodes[size_t(m_linkedCall)];
    if (!node || !node->isVisible())
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(linkColor(), 3));
    painter.drawRect(node->geometry().adjusted(-3, -3, 2, 2));
}

// Every match framed thinly, the one the user is on thickly.
void LogicOverlay::paintMatches(QPainter& painter)
{
    const auto& nodes = m_logic.nodes();
    const auto& matches = m_find.matches();
    painter.setBrush(Qt::NoBrush);
    for (size_t k = 0; k < matches.size(); ++k) {
        if (size_t(matches[k].call) >= nodes.size())
            continue;
        morvane::CtlIif* node = nodes[size_t(matches[k].call)];
        if (!node || !node->isVisible())
            continue;
        QWidget* label = node->partLabel(matches[k].part);
        const QRect at(label->mapTo(m_tree, QPoint(0, 0)), label->size());
        const bool current = int(k) == m_find.current();
        painter.setPen(QPen(matchColor(), current ? 3 : 1));
        painter.drawRect(at.adjusted(-2, -2, 1, 1)); // around the text, never over it
    }
}

void LogicOverlay::paintSimulation(QPainter& painter)
{
    const auto& nodes = m_logic.nodes();
    const formula::Simulation& sim = m_logic.simulation();
    if (sim.calls.size() != nodes.size())
        return;
    const auto& calls = m_logic.calls();
    const auto partRect = [this](morvane::CtlIif* node, int part) {
        QWidget* label = node->partLabel(part);
        return QRect(label->mapTo(m_tree, QPoint(0, 0)), label->size());
    };
    // The lines first, under the marks of the boxes.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (calls[i].parent < 0)
            continue; // a call of the formula itself
        morvane::CtlIif* node = nodes[i];
        morvane::CtlIif* parent = nodes[size_t(calls[i].parent)];
        if (!node || !parent || !node->isVisible())
            continue;
        const bool taken = sim.calls[i].reachable;
        painter.setPen(QPen(taken ? strongColor() : dimColor(), 3));
        painter.drawLine(pixelsOf(parent->exitPoint(node->ParentPart()), m_tree),
                         pixelsOf(node->RefPointAncr(morvane::ESelectedPartCond), m_tree));
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        morvane::CtlIif* node = nodes[i];
        if (!node || !node->isVisible())
            continue;
        const QRect box = node->geometry();
        const formula::Simulation::State& state = sim.calls[i];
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
                !node->partLabel(part)->isVisible())
                continue;
            const QRect value = partRect(node, part);
            if (!sim.sideTaken(int(i), ifTrue))
                painter.fillRect(value, dimColor());
            else if (sim.resultCall == int(i) && sim.resultIfTrue == ifTrue)
                painter.fillRect(value, resultColor());
            else
                painter.fillRect(value, possibleColor());
        }
        // The condition's mark, at the right end of its label.
        const QRect condition = partRect(node, morvane::ESelectedPartCond);
        const QRect badge(condition.right() - 15, condition.top() + 1, 14, 14);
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

void LogicOverlay::paintWarnings(QPainter& painter)
{
    const auto& nodes = m_logic.nodes();
    const QPixmap sign = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16);
    int last = -1;
    for (const formula::Finding& f : m_logic.findings()) {
        if (f.call == last || size_t(f.call) >= nodes.size())
            continue;
        last = f.call;
        morvane::CtlIif* node = nodes[size_t(f.call)];
        if (node && node->isVisible())
            painter.drawPixmap(node->geometry().topRight() + QPoint(-17, 1), sign);
    }
}

} // namespace brelok
