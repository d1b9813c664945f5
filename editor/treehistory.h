#pragma once

#include <QPoint>
#include <QString>
#include <QUndoCommand>
#include <functional>
#include <vector>

namespace brelok {

// What a step of the history gives back: the formula, whether a tree shows it, and where
// each of its boxes stood (twips, boxes in visiting order).
struct TreeSnapshot
{
    bool tree = false;
    QString text;
    std::vector<QPoint> positions;
    bool operator==(const TreeSnapshot&) const = default;
};

// One change of the tree, from the state before it to the state after it. It is pushed
// once the change is made: the first redo, which the stack runs on push, does nothing.
// Text typed in the pane without a tree is a step too; typing that goes on in the pane's
// own run of typing joins the step before it.
class TreeStep : public QUndoCommand
{
public:
    using Restore = std::function<void(const TreeSnapshot&)>;
    TreeStep(Restore restore, TreeSnapshot before, TreeSnapshot after, const QString& text,
             bool joinsTyping = false);

    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    Restore m_restore;
    TreeSnapshot m_before;
    TreeSnapshot m_after;
    bool m_joinsTyping;
    bool m_done = false;
};

// What the history calls a step between two states when no command named it.
QString stepName(const TreeSnapshot& before, const TreeSnapshot& after);

} // namespace brelok
