// Rebuilding the formula text from the tree, written by the formula library.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"

#include <formula/call.h>

namespace morvane {

// Rebuilds this node's call, and on the way every node's Texte and every
// caption that shows a nested call, children before parents. The nodes are
// listed first and then rebuilt from the last, so that any depth is safe.
QString CtlIif::ReconsTexte()
{
    std::vector<CtlIif*> order{this};
    for (size_t i = 0; i < order.size(); ++i) {
        CtlIif* node = order[i];
        if (node->m_extVrai)
            order.push_back(node->m_extVrai);
        if (node->m_extFaux)
            order.push_back(node->m_extFaux);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        (*it)->rebuildOwnText();
    return Texte();
}

// The node's call written from its parts, a child's part being its rebuilt text, which
// its caption then shows. The call has a value if false when a child holds it or its
// text is not empty.
void CtlIif::rebuildOwnText()
{
    if (m_extVrai)
        setCaption(ESelectedPartVrai, m_extVrai->Texte());
    if (m_extFaux)
        setCaption(ESelectedPartFaux, m_extFaux->Texte());
    const QString& faux = m_parts[ESelectedPartFaux - 1];
    m_readForm.reset();
    m_texte = formula::writeCall(
        textParams(), m_parts[ESelectedPartCond - 1], m_parts[ESelectedPartVrai - 1],
        faux.isEmpty() ? std::nullopt : std::optional<QStringView>(faux), m_suite);
}

} // namespace morvane
