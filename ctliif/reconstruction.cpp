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
    for (size_t i = 0; i < order.size(); ++i)
        order[i]->forEachChild([&order](CtlIif* child) { order.push_back(child); });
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
    for (qint32 part = ESelectedPartCond; part <= ESelectedPartFaux; ++part)
        if (!pieces(part).empty())
            setCaption(part, piecesText(part));
    m_readForm.reset();
    if (m_formulaBox) {
        m_texte = m_partLabels[ESelectedPartCond - 1].text();
        return;
    }
    const QString& faux = m_partLabels[ESelectedPartFaux - 1].text();
    formula::TextParams params = textParams();
    // Read completely, text may stand before the call: the name's blanks would add to it.
    if (m_complete)
        params.function = params.function.trimmed();
    m_texte = m_avant +
              formula::writeCall(params, m_partLabels[ESelectedPartCond - 1].text(),
                                 m_partLabels[ESelectedPartVrai - 1].text(),
                                 faux.isEmpty() ? std::nullopt : std::optional<QStringView>(faux),
                                 m_suite);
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

// A part as a value: its text, its one call, or its text with calls in it, each call's box
// to be filled in by the caller. Returns the boxes in the order their calls stand.
std::vector<std::pair<const CtlIif*, formula::Call*>> CtlIif::partValue(qint32 part,
                                                                        formula::Value& value) const
{
    std::vector<std::pair<const CtlIif*, formula::Call*>> boxes;
    const CtlIif* only = part == ESelectedPartVrai   ? m_extVrai.data()
                         : part == ESelectedPartFaux ? m_extFaux.data()
                                                     : nullptr;
    const ETpVal type = TypePart(ESelectedPart(part));
    if (only) {
        value = formula::Value::ofCall({});
        boxes.emplace_back(only, value.call.get());
        return boxes;
    }
    const std::vector<Piece>& list = pieces(part);
    if (list.empty()) {
        value = valueOf(m_partLabels[size_t(part - 1)].text(), type);
        return boxes;
    }
    std::vector<formula::Value> out;
    for (const Piece& piece : list) {
        if (piece.child) {
            formula::Value call = formula::Value::ofCall({});
            call.text = piece.child->Texte();
            boxes.emplace_back(piece.child.data(), call.call.get());
            out.push_back(std::move(call));
        } else {
            formula::Value text = formula::Value::ofText(piece.text);
            if (piece.kind == Piece::Kind::Error)
                text.kind = formula::Value::Kind::RefusedCall;
            out.push_back(std::move(text));
        }
    }
    value = formula::Value::ofPieces(std::move(out), m_partLabels[size_t(part - 1)].text());
    return boxes;
}

// Built from the top down with a stack of the calls still to fill: a tree may be
// thousands of levels deep.
formula::Call CtlIif::toCall() const
{
    formula::Call root;
    fillCalls(this, &root);
    return root;
}

void CtlIif::fillCalls(const CtlIif* top, formula::Call* root)
{
    std::vector<std::pair<const CtlIif*, formula::Call*>> pending{{top, root}};
    while (!pending.empty()) {
        const auto [node, call] = pending.back();
        pending.pop_back();
        call->trailing = node->m_suite;
        std::vector<std::pair<const CtlIif*, formula::Call*>> boxes =
            node->partValue(ESelectedPartCond, call->condition);
        const auto add = [&boxes](std::vector<std::pair<const CtlIif*, formula::Call*>> more) {
            boxes.insert(boxes.end(), more.begin(), more.end());
        };
        add(node->partValue(ESelectedPartVrai, call->ifTrue));
        // The call has a value if false while its part shows, empty or not.
        if (node->m_extFaux || !node->partLabel(ESelectedPartFaux)->isHidden()) {
            call->ifFalse.emplace();
            add(node->partValue(ESelectedPartFaux, *call->ifFalse));
        }
        pending.insert(pending.end(), boxes.rbegin(), boxes.rend());
    }
}

// The formula's own box holds the calls side by side; the top call keeps the text around it.
formula::Value CtlIif::toFormula() const
{
    if (m_formulaBox) {
        formula::Value formula;
        const auto boxes = partValue(ESelectedPartCond, formula);
        for (const auto& [node, call] : boxes)
            fillCalls(node, call);
        return formula;
    }
    formula::Call call = toCall();
    if (m_avant.isEmpty() && (m_suite.isEmpty() || !m_complete))
        return formula::Value::ofCall(std::move(call));
    // The complete reading keeps the text around the top call in the formula.
    call.trailing.clear();
    std::vector<formula::Value> pieces;
    if (!m_avant.isEmpty())
        pieces.push_back(formula::Value::ofText(m_avant));
    formula::Value only = formula::Value::ofCall(std::move(call));
    only.text = Texte().mid(m_avant.size(), Texte().size() - m_avant.size() - m_suite.size());
    pieces.push_back(std::move(only));
    if (!m_suite.isEmpty())
        pieces.push_back(formula::Value::ofText(m_suite));
    return formula::Value::ofPieces(std::move(pieces), Texte());
}

QString CtlIif::conditionPath(ESelectedPart part) const
{
    std::vector<formula::Outcome::Test> chain;
    if (part == ESelectedPartVrai || part == ESelectedPartFaux)
        chain.push_back({m_partLabels[ESelectedPartCond - 1].text(), part == ESelectedPartVrai});
    // A call in a condition is reached as the call that holds it is.
    for (const CtlIif* node = this; node->m_relayTo; node = node->m_relayTo)
        if (node->m_parentPart != ESelectedPartCond)
            chain.push_back({node->m_relayTo->m_partLabels[ESelectedPartCond - 1].text(),
                             node->m_parentPart == ESelectedPartVrai});
    std::reverse(chain.begin(), chain.end());
    return formula::pathText(formula::pathOf(chain, textParams().withDefaults().quoteChar()));
}

} // namespace morvane
