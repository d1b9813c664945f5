// Applying the text the user typed for the part in edit.
#include "ctliif/ctliif.h"
#include "ctliif/walk.h"

#include <formula/grammar.h>
#include <formula/textparams.h>
#include <parenthesis/error.h>
#include <platform/services.h>

namespace morvane {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString withoutAmpersands(QString text)
{
    return text.remove(u'&');
}
} // namespace

// Called on the master: finds the node whose part is in edit (the Vrai subtree
// before the Faux subtree) and applies the new text there.
void CtlIif::ModifTexte(const QString& newText)
{
    if (CtlIif* node = nodeInEdit())
        node->applyEdit(newText);
}

CtlIif* CtlIif::nodeInEdit()
{
    CtlIif* found = nullptr;
    visitSubtree(this, [&found](CtlIif* node) {
        if (!found && node->m_edition)
            found = node;
    });
    return found;
}

void CtlIif::applyEdit(const QString& newText)
{
    platform::Services& box = services();
    // An edit left as it was only ends; the status leaves "Edition en cours" too.
    if (newText == m_texteAvant) {
        if (MasterCtl()->DeselectAll())
            DefaultStatus();
        return;
    }
    const ESelectedPart part = m_selectedPart;
    if (part >= ESelectedPartCond && part <= ESelectedPartFaux &&
        withoutAmpersands(Caption(part)) == withoutAmpersands(newText)) {
        raiseTextChanged(MasterCtl()->ReconsTexte());
        if (MasterCtl()->DeselectAll())
            DefaultStatus();
        return;
    }
    if (m_complete) {
        applyEditCompletely(part, newText);
        return;
    }
    // Only a text that begins with the call is one here, unlike in the parser.
    const bool isCall = formula::startsWithCall(newText, m_nomFonction);

    if (part == ESelectedPartCond) {
        if (isCall) {
            box.messageBox(
                {QStringLiteral("Cet éditeur ne permet pas l'insertion d'une fonction Immeditate "
                                "If dans le test de condition ") +
                     QStringLiteral("d'une fonction Immeditate If."),
                 platform::MsgButtons::Ok, platform::MsgIcon::Exclamation});
            return;
        }
        if (refusesPartText(newText))
            return;
        setCaption(ESelectedPartCond, newText);
    } else if (part == ESelectedPartVrai || part == ESelectedPartFaux) {
        if (refusesPartText(newText))
            return;
        const bool vrai = part == ESelectedPartVrai;
        CtlIif* child = vrai ? m_extVrai : m_extFaux;
        if (isCall) {
            if (child) {
                if (box.messageBox(
                        {QStringLiteral("L'arborescence à partir de cette partie du contrôle sera "
                                        "redéfinie par le nouveau ") +
                             QStringLiteral("texte.") + kCrLf + QStringLiteral("Continuer ? "),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Question}) ==
                    platform::MsgAnswer::No)
                    return;
                child->RemoveAll();
            }
            buildChild(part, newText);
            qint16 rang = 0;
            MasterCtl()->Arrange(nullptr, &rang);
            if (vrai)
                raiseAreaChange();
        } else {
            if (child) {
                if (box.messageBox(
                        {QStringLiteral("L'arborescence à partir de cette partie du contrôle sera "
                                        "supprimée par le nouveau ") +
                             QStringLiteral("texte.") + kCrLf + QStringLiteral("Continuer ? "),
                         platform::MsgButtons::YesNo, platform::MsgIcon::Question}) ==
                    platform::MsgAnswer::No)
                    return;
                child->RemoveAll();
                setChild(part, nullptr);
            }
            setPartType(part, ETpValString);
            setCaption(part, newText);
        }
    } else {
        return;
    }

    raiseTextChanged(MasterCtl()->ReconsTexte());
    MasterCtl()->DeselectAll();
    DefaultStatus();
}

// The complete reading: the part's new text is read again, its calls wherever they stand,
// and the part's boxes rebuilt from it, after a question when boxes would go.
void CtlIif::applyEditCompletely(ESelectedPart part, const QString& newText)
{
    if (part < ESelectedPartCond || part > ESelectedPartFaux || refusesPartText(newText))
        return;
    const bool hadCalls = partHoldsCalls(part);
    const bool hasCalls = formula::findCall(newText, m_nomFonction).found();
    if (hadCalls) {
        const QString how = hasCalls ? QStringLiteral("redéfinie") : QStringLiteral("supprimée");
        if (services().messageBox(
                {QStringLiteral("L'arborescence à partir de cette partie du contrôle sera ") + how +
                     QStringLiteral(" par le nouveau ") + QStringLiteral("texte.") + kCrLf +
                     QStringLiteral("Continuer ? "),
                 platform::MsgButtons::YesNo, platform::MsgIcon::Question}) ==
            platform::MsgAnswer::No)
            return;
    }
    if (!rebuildPart(part, newText))
        return; // the formula's own box keeps its tree, and the edit stays open
    if (hadCalls || hasCalls) {
        qint16 rang = 0;
        MasterCtl()->Arrange(nullptr, &rang);
        raiseAreaChange();
    }
    raiseTextChanged(MasterCtl()->ReconsTexte());
    MasterCtl()->DeselectAll();
    DefaultStatus();
}

// A part's text goes into the formula as it is. A separator at its top level would
// add an argument to the call, and a quoted passage left open would swallow the
// rest of the call; either would silently change the formula, so the text is
// refused and the user told why. True when refused.
bool CtlIif::refusesPartText(const QString& text)
{
    const formula::TextParams params = textParams();
    const QChar separatorChar = params.separatorChar();
    const QChar quote = params.quoteChar();
    QString message;
    // The formula's own box holds the whole formula: no argument to add to.
    const QChar separator = m_formulaBox ? QChar() : separatorChar;
    switch (formula::checkPart(text, separator, quote, m_complete)) {
    case formula::PartProblem::None:
        return false;
    case formula::PartProblem::Separator:
        message = QStringLiteral("Le texte contient le séparateur d'arguments « %1 » en dehors "
                                 "des citations de texte et des parenthèses : il ajouterait un "
                                 "argument à la fonction.")
                      .arg(separatorChar) +
                  kCrLf +
                  QStringLiteral("Placez-le entre parenthèses ou dans une citation de texte.");
        break;
    case formula::PartProblem::OpenQuote:
        message = QStringLiteral("Le texte ouvre une citation de texte sans la fermer : il "
                                 "manque un caractère de citation « %1 ».")
                      .arg(quote);
        break;
    }
    services().messageBox({message, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation});
    return true;
}

} // namespace morvane
