// Tree management: creating and removing child nodes, deleting at the user's
// request, selection marks, tree-wide queries and the default status line.
#include "ctliif/checked.h"
#include "ctliif/ctliif.h"
#include "ctliif/edit_message.h"
#include "ctliif/partlabel.h"
#include "ctliif/registration.h"
#include "ctliif/walk.h"

#include <platform/control_collection.h>
#include <platform/owner_form.h>
#include <platform/services.h>

#include <cmath>

namespace morvane {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
constexpr qint32 kChildMinLeft = 1000;
constexpr qint32 kChildGap = 1000;

platform::MsgAnswer askYesNo(platform::Services& services, const QString& sentence,
                             platform::MsgIcon icon = platform::MsgIcon::Question)
{
    return services.messageBox({sentence, platform::MsgButtons::YesNo, icon});
}
} // namespace

void CtlIif::AjoutCtl(ESelectedPart part)
{
    const qint16 level = checkedAdd16(m_niveau, 1);
    const bool vrai = part == ESelectedPartVrai;
    const QString childName = m_id + (vrai ? u"V" : u"F");
    const QString childPath = m_chemin + (vrai ? u"/V" : u"/F");
    const QString childTitle =
        (vrai ? QStringLiteral("Vrai ") : QStringLiteral("Faux ")) + childPath;
    setPartType(part, ETpValIif);

    CtlIif* child = nullptr;
    try {
        platform::OwnerForm* form = owner();
        if (!form)
            return;
        QWidget* container =
            m_containerId.isEmpty() ? nullptr : form->controls().find(m_containerId);
        child = qobject_cast<CtlIif*>(form->controls().add(kClassId, childName, container));
        if (!child)
            return;
        child->setId(childName);
        child->setTitre(childTitle);
        child->setNiveau(level);
        child->setMasterId(m_masterId);
        child->setChemin(childPath);
        child->setParentId(m_id);
        child->LetParams(m_nomFonction, m_sepArg, m_sautLigne, m_citation);
        if (!m_containerId.isEmpty())
            child->setContainerId(m_containerId);
        child->setParentPart(part);
        child->setVisible(true);

        qint32 last = 1000;
        qint32 pos = GetNewPos(child->Niveau(), child->Id(), &last);
        const PointAncr anchor = RefPointAncr(part);
        qint32 centred = qint32(std::nearbyint(double(anchor.X) - double(child->Width()) / 2));
        centred = qMax(centred, kChildMinLeft);
        pos = qMax(pos, centred);
        child->Move(pos, Top() + Height() + kChildGap);

        drawConnector(RefPointAncr(part), child->RefPointAncr(ESelectedPartCond));
        attachNewLeaf(part, child);
        raiseControlAdded(childName);
        child->QWidget::raise();
        DefaultStatus();
    } catch (const std::exception&) {
        if (child)
            child->setErreur(true);
    }
}

// AjoutCtl for the callers that go on with the new child: they cannot do without it.
CtlIif* CtlIif::addChild(ESelectedPart part)
{
    AjoutCtl(part);
    CtlIif* child = part == ESelectedPartVrai ? m_extVrai : m_extFaux;
    if (!child)
        throw tavrin::Error(
            tavrin::Error::kObjectNotSet,
            QStringLiteral("Le contrôle de la fonction imbriquée n'a pas pu être créé."));
    return child;
}

// Removes the subtree below this node, children before parents, and this node
// too unless `preserveMe`. Each parent raises ControlRemoved(false) for each
// child it let go of. A failing step is skipped. Walked with an explicit stack,
// so that any depth is safe.
void CtlIif::RemoveAll(bool preserveMe)
{
    enum Stage { DescendVrai, DetachVrai, DescendFaux, DetachFaux, RemoveSelf };
    struct Frame
    {
        QPointer<CtlIif> node;
        int stage;
        bool preserve;
    };
    std::vector<Frame> stack{{this, DescendVrai, preserveMe}};
    while (!stack.empty()) {
        const size_t top = stack.size() - 1;
        CtlIif* node = stack[top].node;
        const int stage = stack[top].stage++;
        const bool preserve = stack[top].preserve;
        if (!node) {
            stack.pop_back();
            continue;
        }
        try {
            switch (stage) {
            case DescendVrai:
                if (node->m_extVrai)
                    stack.push_back({node->m_extVrai, DescendVrai, false});
                break;
            case DetachVrai:
                node->detachChild(ESelectedPartVrai);
                break;
            case DescendFaux:
                if (node->m_extFaux)
                    stack.push_back({node->m_extFaux, DescendVrai, false});
                break;
            case DetachFaux:
                node->detachChild(ESelectedPartFaux);
                break;
            default:
                stack.pop_back();
                if (!preserve) {
                    if (platform::OwnerForm* form = node->owner())
                        form->controls().remove(node->m_id);
                }
                break;
            }
        } catch (const std::exception&) {
            // a failing step is skipped
        }
    }
}

// Empties a child reference whose subtree is gone and tells the host.
void CtlIif::detachChild(ESelectedPart part)
{
    QPointer<CtlIif>& slot = part == ESelectedPartVrai ? m_extVrai : m_extFaux;
    if (!slot)
        return;
    setChild(part, nullptr);
    raiseControlRemoved(false);
    setPartType(part, ETpValString);
}

void CtlIif::SupprCtl(ESelectedPart part)
{
    const bool vrai = part == ESelectedPartVrai;
    if (CtlIif* child = vrai ? m_extVrai : m_extFaux) {
        child->RemoveAll();
        detachChild(part);
    }
    setCaption(part, vrai ? QStringLiteral("Valeur si vrai") : QStringLiteral("Valeur si faux"));
    const QString text = MasterCtl()->ReconsTexte();
    raiseTextChanged(text);
    EffaceLignes();
    MasterCtl()->Arrange();
    MasterCtl()->DeselectAll();
    raiseAreaChange();
    DefaultStatus();
}

bool CtlIif::DemandeSuppr()
{
    // The parent may remove this node on the way; it stays valid until this returns.
    const bool hasChildren = m_extVrai || m_extFaux;
    if (m_niveau != 1) {
        if (hasChildren &&
            askYesNo(services(), QStringLiteral("L'arborescence à partir de cette partie du "
                                                "contrôle sera supprimée.") +
                                     kCrLf + QStringLiteral("Continuer ? ")) ==
                platform::MsgAnswer::No)
            return false;
        CtlIif* parent = findNode(m_parentId);
        if (!parent)
            throw tavrin::Error(
                tavrin::Error::kObjectNotSet,
                QStringLiteral("Le contrôle parent « %1 » est introuvable.").arg(m_parentId));
        parent->SupprCtl(m_parentPart);
    } else {
        const QString sentence =
            hasChildren ? QStringLiteral(
                              "Tous les contrôles seront supprimés et la zone de texte sera vidée.")
                        : QStringLiteral(
                              "La zone de texte sera vidée si vous supprimez le dernier contrôle.");
        if (askYesNo(services(), sentence + kCrLf + QStringLiteral("Continuer ? ")) ==
            platform::MsgAnswer::No)
            return false;
        RemoveAll(true);
        raiseTextChanged(QString());
        EffaceLignes();
        raiseControlRemoved(true);
    }
    DefaultStatus();
    return true;
}

bool CtlIif::DeselectAll()
{
    if (m_niveau == 1) {
        if (m_ctlIsDirty) {
            if (askYesNo(services(), QStringLiteral("Annuler l'édition en cours ?")) ==
                platform::MsgAnswer::No) {
                raiseStatusMessage(editInProgressMessage());
                return false;
            }
        }
        m_ctlIsDirty = false;
    }
    visitSubtree(this, [](CtlIif* node) {
        node->setPicture(kPictureNotSelected);
        for (PartLabel* label : node->m_partLabels) {
            label->setEnabled(true);
            label->setItalic(false);
        }
        node->m_selectedPart = ESelectedPartAucun;
        node->m_selection = false;
        node->m_edition = false;
    });
    if (m_niveau == 1)
        raiseTextChanged(MasterCtl()->Texte());
    return true;
}

// Shows in italics every text value of the subtree below the given part.
void CtlIif::PreSelecCtl(ESelectedPart part)
{
    struct Side
    {
        CtlIif* node;
        ESelectedPart part;
    };
    std::vector<Side> pending;
    const auto pushSides = [&pending](CtlIif* node, ESelectedPart clicked) {
        if (clicked == ESelectedPartCond || clicked == ESelectedPartFaux)
            pending.push_back({node, ESelectedPartFaux});
        if (clicked == ESelectedPartCond || clicked == ESelectedPartVrai)
            pending.push_back({node, ESelectedPartVrai});
    };
    pushSides(this, part);
    while (!pending.empty()) {
        const Side side = pending.back();
        pending.pop_back();
        CtlIif* child =
            side.part == ESelectedPartVrai ? side.node->m_extVrai : side.node->m_extFaux;
        if (child)
            pushSides(child, ESelectedPartCond);
        else
            side.node->partLabel(side.part)->setItalic(true);
    }
}

void CtlIif::SelecCtl()
{
    setPicture(kPictureSelected);
    m_selection = true;
    QWidget::raise();
}

bool CtlIif::EditEnCours() const
{
    bool editing = false;
    visitSubtree(const_cast<CtlIif*>(this),
                 [&editing](CtlIif* node) { editing = editing || node->Edition(); });
    return editing;
}

void CtlIif::DefaultStatus()
{
    qint16 nombre = 0;
    qint16 niveaux = 0;
    try {
        MasterCtl()->GetInfo(nombre, niveaux);
    } catch (const std::exception&) {
        return;
    }
    QString text;
    if (nombre == 0)
        text = QStringLiteral("Prêt");
    else if (nombre == 1)
        text = QStringLiteral("Fonction : 1");
    else
        text = QStringLiteral("Fonctions : %1, Niveaux : %2").arg(nombre).arg(niveaux);
    raiseStatusMessage(text);
}

} // namespace morvane
