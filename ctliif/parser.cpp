// Setting Texte: the formula is read by the formula library, and the node and its
// subtree are built from what it read, telling and asking the user as they come.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"

#include <formula/reader.h>
#include <parenthesis/error.h>
#include <platform/help_path.h>
#include <platform/services.h>

namespace morvane {

namespace {
platform::MsgIcon iconOf(formula::Diagnosis::Icon icon)
{
    switch (icon) {
    case formula::Diagnosis::Icon::Question:
        return platform::MsgIcon::Question;
    case formula::Diagnosis::Icon::Exclamation:
        return platform::MsgIcon::Exclamation;
    case formula::Diagnosis::Icon::Information:
        break;
    }
    return platform::MsgIcon::Information;
}

platform::MessageRequest boxOf(const formula::Diagnosis& diagnosis)
{
    return {diagnosis.text,
            diagnosis.isQuestion() ? platform::MsgButtons::YesNo : platform::MsgButtons::Ok,
            iconOf(diagnosis.icon),
            formula::readingTitle(),
            diagnosis.help ? platform::helpFilePath() : QString(),
            diagnosis.help};
}

// Reading's questions, asked with message boxes.
class BoxQuestions : public formula::Questions
{
public:
    explicit BoxQuestions(platform::Services& services) : m_services(services) {}
    bool yes(const formula::Diagnosis& question) override
    {
        const bool yes = m_services.messageBox(boxOf(question)) == platform::MsgAnswer::Yes;
        if (!yes)
            declined = question.focus;
        return yes;
    }
    std::optional<formula::Span> declined; // what the question declined was about

private:
    platform::Services& m_services;
};
} // namespace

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
            value, textParams(), questions, master ? formula::Role::Master : formula::Role::Nested);
        if (master) {
            m_nomFonction = reading.params.function;
            m_sepArg = reading.params.separator;
            m_citation = reading.params.quote;
        }
        if (!reading.call) {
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

// Builds this node and its subtree from the calls read, depth first, the value if true
// before the value if false, so that every box and event comes in the order of the tree.
// A loop: formulas nest thousands of levels deep.
void CtlIif::build(const formula::Reading& reading)
{
    struct Frame
    {
        CtlIif* node;
        const formula::Call* call;
        int stage;
    };
    std::vector<Frame> pending{{this, reading.call.get(), 0}};
    while (!pending.empty()) {
        Frame& frame = pending.back();
        CtlIif* node = frame.node;
        const formula::Call& call = *frame.call;
        CtlIif* nested = nullptr;
        switch (frame.stage++) {
        case 0:
            node->fill(call, reading);
            nested = node->showValue(ESelectedPartVrai, call.ifTrue);
            if (nested)
                pending.push_back({nested, call.ifTrue.call.get(), 0});
            break;
        case 1:
            if (call.ifFalse)
                nested = node->showValue(ESelectedPartFaux, *call.ifFalse);
            if (nested)
                pending.push_back({nested, call.ifFalse->call.get(), 0});
            break;
        default:
            pending.pop_back();
            break;
        }
    }
}

// The node's own parts and Texte as read: the arguments trimmed, a nested call as its
// text was given, the text after the call as it was.
void CtlIif::fill(const formula::Call& call, const formula::Reading& reading)
{
    m_condition = call.condition;
    setCaption(ESelectedPartCond, call.condition);
    const QString vrai = reading.textAsRead(call.ifTrue).toString();
    setCaption(ESelectedPartVrai, vrai);
    partLabel(ESelectedPartFaux)->setVisible(bool(call.ifFalse));
    std::optional<QString> faux;
    if (call.ifFalse) {
        faux = reading.textAsRead(*call.ifFalse).toString();
        setCaption(ESelectedPartFaux, *faux);
    } else {
        // An empty caption is how a call without a value if false is written back.
        setCaption(ESelectedPartFaux, QString());
    }
    m_suite = call.trailing;
    m_readForm = ReadForm{m_nomFonction, m_sepArg, m_condition, vrai, faux};
}

// After a reading: the function name, " (", the arguments as read, ")" and the text after
// the call. After ReconsTexte: the call as the tree writes it.
QString CtlIif::Texte() const
{
    if (m_readForm) {
        const ReadForm& read = *m_readForm;
        m_texte = read.function + QStringLiteral(" (") + read.condition + read.separator +
                  read.vrai + (read.faux ? read.separator + *read.faux : QString()) + u')' +
                  m_suite;
        m_readForm.reset();
    }
    return m_texte;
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
