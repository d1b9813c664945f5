#pragma once

#include <QWidget>

namespace brelok {

class TreeFind;
class TreeLogic;

// Drawn over the tree's surface, as a sibling above it so that no box raised on the surface
// ever covers it, letting every click through: a warning sign on each box a check
// concerns and, while values are tried out, the way to the result in a strong colour,
// the values that can still come out highlighted and what cannot be taken dimmed. The
// boxes themselves are left as they are, so leaving the simulation restores their look.
class LogicOverlay : public QWidget
{
    Q_OBJECT

public:
    LogicOverlay(const TreeLogic& logic, const TreeFind& find, QWidget* tree);

    static QColor strongColor();
    static QColor possibleColor();
    static QColor resultColor();
    static QColor dimColor();
    static QColor matchColor();
    static QColor linkColor();

    // The box whose call holds the pane's caret; -1 for none.
    int linkedCall() const { return m_linkedCall; }
    void setLinkedCall(int call);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintSimulation(QPainter& painter);
    void paintWarnings(QPainter& painter);
    void paintMatches(QPainter& painter);
    void paintLink(QPainter& painter);

    const TreeLogic& m_logic;
    const TreeFind& m_find;
    QWidget* m_tree;
    int m_linkedCall = -1;
};

} // namespace brelok
