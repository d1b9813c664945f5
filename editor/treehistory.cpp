#include "treehistory.h"

namespace brelok {

TreeStep::TreeStep(Restore restore, TreeSnapshot before, TreeSnapshot after, const QString& text)
    : QUndoCommand(text), m_restore(std::move(restore)), m_before(std::move(before)),
      m_after(std::move(after))
{}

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
    if (!before.tree)
        return QStringLiteral("création de l'arborescence");
    if (!after.tree)
        return QStringLiteral("retour au texte");
    if (before.text == after.text)
        return QStringLiteral("déplacement");
    return QStringLiteral("modification");
}

} // namespace brelok
