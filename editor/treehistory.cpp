#include "treehistory.h"

namespace brelok {

namespace {
constexpr int kTyping = 1; // the id of typing steps, which may join one another
}

TreeStep::TreeStep(Restore restore, TreeSnapshot before, TreeSnapshot after, const QString& text,
                   bool joinsTyping)
    : QUndoCommand(text), m_restore(std::move(restore)), m_before(std::move(before)),
      m_after(std::move(after)), m_joinsTyping(joinsTyping)
{}

int TreeStep::id() const
{
    return !m_before.tree && !m_after.tree ? kTyping : -1;
}

// Typing that goes on takes this step further; typing brought back to where the step began
// leaves no step.
bool TreeStep::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const TreeStep*>(other);
    if (!next->m_joinsTyping || next->m_before != m_after)
        return false;
    m_after = next->m_after;
    setObsolete(m_before == m_after);
    return true;
}

void TreeStep::undo()
{
    m_restore(m_before);
}

void TreeStep::redo()
{
    if (m_done)
        m_restore(m_after);
    m_done = true;
}

QString stepName(const TreeSnapshot& before, const TreeSnapshot& after)
{
    if (!before.tree && !after.tree)
        return QStringLiteral("saisir du texte");
    if (!before.tree)
        return QStringLiteral("créer l'arborescence");
    if (!after.tree)
        return QStringLiteral("rendre le texte");
    if (before.text == after.text)
        return QStringLiteral("déplacer");
    return QStringLiteral("modifier");
}

} // namespace brelok
