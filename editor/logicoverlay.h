#pragma once

#include <platform/control_surface.h>

namespace brelok {

class TreeFind;
class TreeLogic;

// Drawn by the tree's surface over its boxes, in the same pass, letting every click through: a
// warning sign on each box a check concerns and, while values are tried out, the way to the
// result in a strong colour, the values that can still come out highlighted and what cannot be
// taken dimmed; the frames of what Find found and of the box whose call holds the pane's caret.
// The boxes themselves are left as they are, so leaving the simulation restores their look.
class LogicOverlay : public platform::SurfaceOverlay
{
    Q_OBJECT

public:
    LogicOverlay(const TreeLogic& logic, const TreeFind& find, platform::ControlSurface* tree);

    static QColor strongColor();
    static QColor possibleColor();
    static QColor resultColor();
    static QColor dimColor();
    static QColor matchColor();
    static QColor linkColor();

    // The box whose call holds the pane's caret; -1 for none.
    int linkedCall() const { return m_linkedCall; }
    void setLinkedCall(int call);
    // Asks the surface to draw it again.
    void update();

    void paintOver(QPainter& painter, const QRect& exposed) override;

private:
    void paintSimulation(QPainter& painter, const QRect& exposed);
    void paintWarnings(QPainter& painter, const QRect& exposed);
    void paintMatches(QPainter& painter);
    void paintLink(QPainter& painter);

    const TreeLogic& m_logic;
    const TreeFind& m_find;
    platform::ControlSurface* m_tree;
    int m_linkedCall = -1;
};

} // namespace brelok
