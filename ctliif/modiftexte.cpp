// Applying the text the user typed for the part in edit.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"
#include "ctliif/walk.h"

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
    if (newText == m_texteAvant) {
        MasterCtl()->DeselectAll();
        return;
    }
    const QString key = m_nomFonction.trimmed().toLower();
    const ESelectedPart part = m_selectedPart;
    if (part >= ESelectedPartCond && part <= ESelectedPartFaux &&
        withoutAmpersands(partLabel(part)->caption()) == withoutAmpersands(newText)) {
        raiseEvent(QStringLiteral("TextChanged"), {MasterCtl()->ReconsTexte()});
        MasterCtl()->DeselectAll();
        return;
    }
    QString compact = newText.trimmed();
    compact.remove(u' ');
    const bool isCall = compact.toLower().startsWith(key + u'(');

    if (part == ESelectedPartCond) {
        if (isCall) {
            box.messageBox(
                {QStringLiteral("Cet éditeur ne permet pas l'insertion d'une fonction Immeditate "
                                "If dans le test de condition ") +
                     QStringLiteral("d'une fonction Immeditate If."),
                 platform::MsgButtons::Ok, platform::MsgIcon::Exclamation});
            return;
        }
        setCaption(ESelectedPartCond, newText);
    } else if (part == ESelectedPartVrai || part == ESelectedPartFaux) {
        const bool vrai = part == ESelectedPartVrai;
        PartLabel* label = partLabel(part);
        ETpVal& type = vrai ? m_typeVrai : m_typeFaux;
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
            CtlIif* newChild = addChild(part);
            newChild->setTexte(newText);
            if (newChild->Erreur()) {
                newChild->RemoveAll();
                setChild(part, nullptr);
                setCaption(part, newText);
                label->setBackColor(kColorButtonFace);
                type = ETpValErr;
            } else {
                label->setBackColor(kColorWindow);
            }
            qint16 rang = 0;
            MasterCtl()->Arrange(nullptr, &rang);
            if (vrai)
                raiseEvent(QStringLiteral("AreaChange"));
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
                type = ETpValString;
            }
            setCaption(part, newText);
            label->setBackColor(kColorWindow);
        }
    } else {
        return;
    }

    raiseEvent(QStringLiteral("TextChanged"), {MasterCtl()->ReconsTexte()});
    MasterCtl()->DeselectAll();
    DefaultStatus();
}

} // namespace morvane
