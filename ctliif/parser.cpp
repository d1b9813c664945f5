// Setting Texte: the formula is read by the formula library, and the node and its
// subtree are built from what it read, telling and asking the user as they come.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"
#include "ctliif/reading_boxes.h"

#include <formula/reader.h>
#include <parenthesis/error.h>
#include <platform/services.h>

namespace morvane {

formula::TextParams CtlIif::textParams() const
{
    return {m_nomFonction, m_sepArg, m_sautLigne, m_citation};
}

void CtlIif::setTexte(const QString& value)
{
    read(value, false);
}

// A reading that gives a tree tells what it has to in one box once the tree stands; a text
// the tree already held (a pasted call) tells nothing again.
void CtlIif::read(const QString& value, bool alreadyTold)
{
    try {
        const bool master = m_niveau == 1;
        BoxQuestions questions(services());
        const formula::Reading reading = formula::read(
            value, textParams(), questions, master ? formula::Role::Master : formula::Role::Nested,
            m_complete ? formula::Grammar::Complete : formula::Grammar::Documented);
        if (master) {
            m_nomFonction = reading.params.function;
            m_sepArg = reading.params.separator;
            m_citation = reading.params.quote;
        }
        if (!reading.hasTree()) {
            if (master)
                m_refusalFocus =
                    reading.refusal ? std::optional(reading.refusal->focus) : questions.declined;
            refuse(reading.refusal);
            return;
        }
        build(reading);
        if (!alreadyTold)
            if (const std::optional<formula::Diagnosis> box = reading.oneBox())
                tell(*box);
        if (master)
            DefaultStatus();
    } catch (const std::exception& failure) {
        reportParseFailure(failure);
    }
}

void CtlIif::tell(const formula::Diagnosis& diagnosis)
{
    if (treeRoot()->m_quiet)
        return;
    services().messageBox(boxOf(diagnosis));
}

// A text that gives no tree: the user is told why (unless they declined a question),
// and a master empties its tree for the host to remove it.
void CtlIif::refuse(const std::optional<formula::Diagnosis>& why)
{
    m_erreur = true;
    if (why)
        tell(*why);
    if (m_niveau != 1)
        return;
    if (why && why->kind == formula::Diagnosis::Kind::Failed) {
        EffaceLignes();
        RemoveAll(true);
    } else {
        RemoveAll(true);
        EffaceLignes();
    }
    raiseControlRemoved(true);
}

// Builds this node and its subtree from what was read, depth first: a call's condition,
// value if true and value if false in turn, each call standing in text in text order, so
// that every box and event comes in the order of the tree. A loop: formulas nest
// thousands of levels deep. The formula's one call is this node, the text around it kept;
// several calls side by side make this node the formula's own box, with a child for each.
void CtlIif::build(const formula::Reading& reading)
{
    const formula::Value& formula = reading.formula;
    const formula::Call* top = reading.call();
    m_avant.clear();
    if (!top) {
        buildFormula(reading);
        return;
    }
    if (formula.kind == formula::Value::Kind::Mixed) {
        QString* around = &m_avant;
        QString after;
        for (const formula::Value& piece : formula.pieces) {
            if (piece.kind == formula::Value::Kind::Call)
                around = &after;
            else
                *around += piece.text;
        }
        buildCalls({{this, top, ESelectedPartAucun, 0, nullptr}}, reading);
        m_suite = after; // the text after the call, which the formula keeps around it
    } else {
        buildCalls({{this, top, ESelectedPartAucun, 0, nullptr}}, reading);
    }
}

// Several calls side by side: this box shows the formula, and its calls hang below it.
void CtlIif::buildFormula(const formula::Reading& reading)
{
    m_formulaBox = true;
    setTitre(QStringLiteral("Formule"));
    partLabel(ESelectedPartVrai)->setVisible(false);
    partLabel(ESelectedPartFaux)->setVisible(false);
    setCaption(ESelectedPartVrai, QString());
    setCaption(ESelectedPartFaux, QString());
    fillPieces(ESelectedPartCond, reading.formula);
    m_condition = reading.formula.text;
    m_readForm.reset();
    m_texte = reading.formula.text;
    std::vector<BuildItem> items;
    int rank = 0;
    for (const formula::Value& piece : reading.formula.pieces)
        if (piece.kind == formula::Value::Kind::Call)
            items.push_back({this, piece.call.get(), ESelectedPartCond, ++rank, nullptr});
    buildCalls(std::move(items), reading);
}

// The work of a build, on a stack: a call to show on a node (a new child of `node` when
// `part` is set), or a value to show. What the reading tells is told once the tree stands.
void CtlIif::buildCalls(std::vector<BuildItem> items, const formula::Reading& reading)
{
    std::vector<BuildItem> pending(items.rbegin(), items.rend());
    std::vector<BuildItem> next;
    while (!pending.empty()) {
        const BuildItem item = pending.back();
        pending.pop_back();
        CtlIif* node = item.node;
        if (item.value) {
            node->showValue(item.part, *item.value);
            continue;
        }
        if (item.part != ESelectedPartAucun)
            node = item.rank == 0 ? node->addChild(item.part)
                                  : node->addPieceChild(item.part, item.rank);
        const formula::Call& call = *item.call;
        node->fill(call, reading);
        // What the call holds, in order; pushed last first.
        next.clear();
        const auto valueItems = [&next, node](ESelectedPart part, const formula::Value& v) {
            if (v.kind == formula::Value::Kind::Call) {
                next.push_back({node, v.call.get(), part, 0, nullptr});
                return;
            }
            if (part != ESelectedPartCond)
                next.push_back({node, nullptr, part, 0, &v});
            int rank = 0;
            for (const formula::Value& piece : v.pieces)
                if (piece.kind == formula::Value::Kind::Call)
                    next.push_back({node, piece.call.get(), part, ++rank, nullptr});
        };
        valueItems(ESelectedPartCond, call.condition);
        valueItems(ESelectedPartVrai, call.ifTrue);
        if (call.ifFalse)
            valueItems(ESelectedPartFaux, *call.ifFalse);
        pending.insert(pending.end(), next.rbegin(), next.rend());
    }
}

// The node's own parts and Texte as read: the arguments trimmed, a nested call as its
// text was given, the text after the call as it was. A part with calls standing in its text
// keeps its pieces, whose calls get their boxes as the build reaches them.
void CtlIif::fill(const formula::Call& call, const formula::Reading& reading)
{
    // A nested call's text as read is a piece of the text read, not a copy of it.
    const auto asRead = [&reading](const formula::Value& value) {
        return value.kind == formula::Value::Kind::Call
                   ? TextSlice(reading.working.text, value.read.from,
                               value.read.to - value.read.from)
                   : TextSlice(value.text);
    };
    m_condition = call.condition.text;
    setCaption(ESelectedPartCond, call.condition.text);
    fillPieces(ESelectedPartCond, call.condition);
    const TextSlice vrai = asRead(call.ifTrue);
    partLabel(ESelectedPartVrai)->setDecodedText(vrai);
    fillPieces(ESelectedPartVrai, call.ifTrue);
    partLabel(ESelectedPartFaux)->setVisible(bool(call.ifFalse));
    std::optional<TextSlice> faux;
    if (call.ifFalse) {
        faux = asRead(*call.ifFalse);
        partLabel(ESelectedPartFaux)->setDecodedText(*faux);
        fillPieces(ESelectedPartFaux, *call.ifFalse);
    } else {
        // An empty caption is how a call without a value if false is written back.
        setCaption(ESelectedPartFaux, QString());
    }
    m_suite = call.trailing;
    m_readForm = ReadForm{m_nomFonction, m_sepArg, m_condition, vrai, faux};
}

CtlIif* CtlIif::addPieceChild(ESelectedPart part, qint32 rank)
{
    CtlIif* child = createChild(part, rank);
    if (!child || child->Erreur())
        throw tavrin::Error(
            tavrin::Error::kObjectNotSet,
            QStringLiteral("Le contrôle de la fonction imbriquée n'a pas pu être créé."));
    return child;
}

// After a reading: the function name, " (", the arguments as read, ")" and the text after
// the call. After ReconsTexte: the call as the tree writes it.
QString CtlIif::Texte() const
{
    if (m_readForm) {
        const ReadForm& read = *m_readForm;
        QString text =
            m_avant + read.function + QStringLiteral(" (") + read.condition + read.separator;
        text += read.vrai.view();
        if (read.faux) {
            text += read.separator;
            text += read.faux->view();
        }
        m_texte = QString(text + u')' + m_suite);
        m_readForm.reset();
    }
    return m_texte.toString();
}

// Shows one value as read: a nested call gets a child node, returned for the caller to
// build; what is kept as text is told with the reading.
CtlIif* CtlIif::showValue(ESelectedPart part, const formula::Value& value)
{
    switch (value.kind) {
    case formula::Value::Kind::Call:
        return addChild(part);
    case formula::Value::Kind::RefusedCall: {
        // The child is made and goes; why it cannot hold the call is told with the reading.
        CtlIif* child = addChild(part);
        child->refuse(std::nullopt);
        markValueInError(part, value.text);
        EffaceLignes();
        MasterCtl()->Reline();
        break;
    }
    case formula::Value::Kind::QuotedCall:
        setPartType(part, ETpValString);
        break;
    case formula::Value::Kind::CallAfterText:
        setPartType(part, ETpValErr);
        break;
    case formula::Value::Kind::Text:
        setPartType(part, ETpValString);
        break;
    case formula::Value::Kind::Mixed:
        // Its calls get their boxes; a call that could not be read greys it.
        setPartType(part, value.isError() ? ETpValErr : ETpValString);
        break;
    }
    return nullptr;
}

// A part whose call could not be built keeps the text given, on the button-face colour.
void CtlIif::markValueInError(ESelectedPart part, const QString& text)
{
    if (CtlIif* child = part == ESelectedPartVrai ? m_extVrai : m_extFaux) {
        child->RemoveAll();
        setChild(part, nullptr);
    }
    setCaption(part, text);
    setPartType(part, ETpValErr);
}

// Builds the child of a value part from a text given by a command. When the child's
// reading refuses the text, the child goes and the part keeps the text, in error.
bool CtlIif::buildChild(ESelectedPart part, const QString& text, bool alreadyTold)
{
    CtlIif* child = addChild(part);
    child->read(text, alreadyTold);
    if (!child->Erreur())
        return true;
    markValueInError(part, text);
    return false;
}

// A failure while the tree is built: the user is told, and a master empties its tree.
void CtlIif::reportParseFailure(const std::exception& failure)
{
    const bool already = m_erreur;
    m_erreur = true;
    try {
        if (!already) {
            const auto* error = dynamic_cast<const tavrin::Error*>(&failure);
            const QString description =
                error ? error->description() : QString::fromLocal8Bit(failure.what());
            services().messageBox(
                {QStringLiteral("Survenue d'une erreur non gérée pendant l'insertion du ") +
                     QStringLiteral("texte dans le contrôle : ") + QStringLiteral("\r\n") +
                     description,
                 platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
                 formula::readingTitle()});
        }
    } catch (const std::exception&) {
        // nowhere to report to: the node is outside any form
    }
    if (m_niveau != 1)
        return;
    // Each step on its own: a master without a drawing surface still empties its tree.
    try {
        EffaceLignes();
    } catch (const std::exception&) {
        // no surface: no lines to clear
    }
    try {
        RemoveAll(true);
        raiseControlRemoved(true);
    } catch (const std::exception&) {
        // the failure being reported already is the one the user sees
    }
}

} // namespace morvane
