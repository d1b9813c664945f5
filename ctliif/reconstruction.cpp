// Rebuilding the formula text from the tree, written by the formula library.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"

#include <formula/call.h>
#include <formula/paths.h>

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

namespace {
formula::Value valueOf(const QString& text, ETpVal type)
{
    formula::Value value = formula::Value::ofText(text);
    if (type == ETpValErr)
        value.kind = formula::Value::Kind::RefusedCall;
    return value;
}
} // namespace

// Built from the top down with a stack of the values still to fill: a tree may be
// thousands of levels deep.
formula::Call CtlIif::toCall() const
{
    struct Pending
    {
        const CtlIif* node;
        formula::Call* call;
    };
    formula::Call root;
    std::vector<Pending> pending{{this, &root}};
    while (!pending.empty()) {
        const auto [node, call] = pending.back();
        pending.pop_back();
        call->condition = node->m_parts[ESelectedPartCond - 1];
        call->trailing = node->m_suite;
        if (node->m_extVrai) {
            call->ifTrue = formula::Value::ofCall({});
            pending.push_back({node->m_extVrai, call->ifTrue.call.get()});
        } else {
            call->ifTrue = valueOf(node->m_parts[ESelectedPartVrai - 1], node->m_typeVrai);
        }
        const QString& faux = node->m_parts[ESelectedPartFaux - 1];
        if (node->m_extFaux) {
            call->ifFalse = formula::Value::ofCall({});
            pending.push_back({node->m_extFaux, call->ifFalse->call.get()});
        } else if (!faux.isEmpty()) {
            call->ifFalse = valueOf(faux, node->m_typeFaux);
        }
    }
    return root;
}

QString CtlIif::conditionPath(ESelectedPart part) const
{
    std::vector<formula::Outcome::Test> chain;
    if (part == ESelectedPartVrai || part == ESelectedPartFaux)
        chain.push_back({m_parts[ESelectedPartCond - 1], part == ESelectedPartVrai});
    for (const CtlIif* node = this; node->m_relayTo; node = node->m_relayTo)
        chain.push_back({node->m_relayTo->m_parts[ESelectedPartCond - 1],
                         node->m_parentPart == ESelectedPartVrai});
    std::reverse(chain.begin(), chain.end());
    return formula::pathText(formula::pathOf(chain, textParams().withDefaults().quoteChar()));
}

} // namespace morvane
