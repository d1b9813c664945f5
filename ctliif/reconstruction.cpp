// Rebuilding the formula text from the tree.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"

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
    return m_texte;
}

// Function name, "(", condition, separator, value if true, and the value if
// false after another separator when the call has one, then the text that
// followed the call when it was read. A child's part is its rebuilt text, which
// its caption then shows.
void CtlIif::rebuildOwnText()
{
    QString text = m_nomFonction + u'(' + Caption(ESelectedPartCond) + m_sepArg;
    if (m_extVrai) {
        setCaption(ESelectedPartVrai, m_extVrai->m_texte);
        text += m_extVrai->m_texte;
    } else {
        text += Caption(ESelectedPartVrai);
    }
    if (m_extFaux) {
        setCaption(ESelectedPartFaux, m_extFaux->m_texte);
        text += m_sepArg + m_extFaux->m_texte + u')';
    } else if (!partLabel(ESelectedPartFaux)->caption().isEmpty()) {
        text += m_sepArg + Caption(ESelectedPartFaux) + u')';
    } else {
        text += u')';
    }
    m_texte = text + m_suite;
}

} // namespace morvane
