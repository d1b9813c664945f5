// Rebuilding the formula text from the tree, written by the formula library.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"

#include <formula/call.h>
#include <formula/paths.h>

namespace morvane {

// One step of writing a tree's text: text to add, a box whose call to write, or a part that
// shows calls, whose caption is then what was written for it.
struct CtlIif::WritingStep
{
    enum Kind { Text, Node, Part, EndNode, EndPart };
    Kind kind = Text;
    CtlIif* node = nullptr;
    qint32 part = 0;
    QString text;
    qsizetype start = 0; // for the ends: where the box's or the part's text began

    static WritingStep ofText(const QString& text) { return {Text, nullptr, 0, text, 0}; }
    static WritingStep ofNode(CtlIif* node) { return {Node, node, 0, {}, 0}; }
    static WritingStep ofPart(CtlIif* node, qint32 part) { return {Part, node, part, {}, 0}; }
    static WritingStep ending(Kind kind, CtlIif* node, qint32 part, qsizetype start)
    {
        return {kind, node, part, {}, start};
    }
};

// A part as it is written: its box's call, its text with calls in it, or its plain text.
CtlIif::WritingStep CtlIif::partStep(qint32 part) const
{
    const bool showsCalls = (part == ESelectedPartVrai && m_extVrai) ||
                            (part == ESelectedPartFaux && m_extFaux) || !pieces(part).empty();
    if (showsCalls)
        return WritingStep::ofPart(const_cast<CtlIif*>(this), part);
    return WritingStep::ofText(m_partLabels[size_t(part - 1)].text());
}

// The node's call as the formula library writes one (formula::writeCall), its parts in turn.
// The call has a value if false when a child holds it or its text is not empty.
std::vector<CtlIif::WritingStep> CtlIif::writingSteps() const
{
    if (m_formulaBox)
        return {partStep(ESelectedPartCond)};
    formula::TextParams params = textParams();
    // Read completely, text may stand before the call: the name's blanks would add to it.
    if (m_complete)
        params.function = params.function.trimmed();
    std::vector<WritingStep> steps{
        WritingStep::ofText(m_avant + params.function + u'('), partStep(ESelectedPartCond),
        WritingStep::ofText(params.separator), partStep(ESelectedPartVrai)};
    const WritingStep faux = partStep(ESelectedPartFaux);
    if (faux.kind == WritingStep::Part || !faux.text.isEmpty()) {
        steps.push_back(WritingStep::ofText(params.separator));
        steps.push_back(faux);
    }
    steps.push_back(WritingStep::ofText(u')' + m_suite));
    return steps;
}

// Rebuilds this node's call, and on the way every node's Texte and every caption that shows
// a nested call. The text is written once, from the top down, on a stack of steps so that any
// depth is safe; each box's text and each such caption is then a piece of it rather than a
// copy, which every level of a deep tree would make again.
QString CtlIif::ReconsTexte()
{
    struct Written
    {
        CtlIif* node;
        qint32 part; // 0 for the box's own call
        qsizetype from;
        qsizetype size;
    };
    QString out;
    std::vector<WritingStep> steps{WritingStep::ofNode(this)};
    std::vector<Written> written;
    while (!steps.empty()) {
        WritingStep step = std::move(steps.back());
        steps.pop_back();
        std::vector<WritingStep> inside;
        switch (step.kind) {
        case WritingStep::Text:
            out += step.text;
            continue;
        case WritingStep::EndNode:
        case WritingStep::EndPart:
            written.push_back({step.node, step.kind == WritingStep::EndPart ? step.part : 0,
                               step.start, out.size() - step.start});
            continue;
        case WritingStep::Node:
            inside = step.node->writingSteps();
            steps.push_back(WritingStep::ending(WritingStep::EndNode, step.node, 0, out.size()));
            break;
        case WritingStep::Part: {
            CtlIif* node = step.node;
            for (const Piece& piece : node->pieces(step.part))
                inside.push_back(piece.child ? WritingStep::ofNode(piece.child.data())
                                             : WritingStep::ofText(piece.text));
            if (inside.empty())
                inside.push_back(WritingStep::ofNode(step.part == ESelectedPartVrai
                                                         ? node->m_extVrai.data()
                                                         : node->m_extFaux.data()));
            steps.push_back(WritingStep::ending(WritingStep::EndPart, node, step.part, out.size()));
            break;
        }
        }
        steps.insert(steps.end(), std::make_move_iterator(inside.rbegin()),
                     std::make_move_iterator(inside.rend()));
    }
    out.squeeze();
    for (const Written& w : written) {
        const TextSlice text(out, w.from, w.size);
        if (w.part != 0) {
            w.node->partLabel(w.part)->setDecodedText(text);
            continue;
        }
        w.node->m_readForm.reset();
        w.node->m_texte = text;
    }
    return Texte();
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
