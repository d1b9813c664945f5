// Tree management: creating and removing child nodes, deleting at the user's
// request, selection marks, tree-wide queries and the default status line.
#include "ctliif/checked.h"
#include "ctliif/ctliif.h"
#include "ctliif/edit_message.h"
#include "ctliif/partlabel.h"
#include "ctliif/registration.h"
#include "ctliif/walk.h"

#include <formula/call.h>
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
    setPartType(part, ETpValIif);
    createChild(part, 0);
}

// Creates, names, places and hangs the box of a call of `part`: the part itself when `rank`
// is 0 (its extVrai or extFaux), else the rank-th call standing in its text. Stops at once
// on a failure, marking the child in error when it exists.
CtlIif* CtlIif::createChild(ESelectedPart part, qint32 rank)
{
    const qint16 level = checkedAdd16(m_niveau, 1);
    const QString step = formula::stepName(m_formulaBox ? 0 : part, rank);
    const QString childName = m_id + step;
    const QString childPath = m_chemin + u'/' + step;
    const QString childTitle = formula::titleOf(m_formulaBox ? 0 : part, childPath);

    CtlIif* child = nullptr;
    try {
        platform::OwnerForm* form = owner();
        if (!form)
            return nullptr;
        auto* container = m_containerId.isEmpty()
                              ? nullptr
                              : qobject_cast<QWidget*>(form->controls().find(m_containerId));
        child = qobject_cast<CtlIif*>(form->controls().add(kClassId, childName, container));
        if (!child)
            return nullptr;
        child->m_owner = form; // it lies on the same form
        child->setId(childName);
        child->setTitre(childTitle);
        child->setNiveau(level);
        child->setMasterId(m_masterId);
        child->setChemin(childPath);
        child->setParentId(m_id);
        child->LetParams(m_nomFonction, m_sepArg, m_sautLigne, m_citation);
        child->m_complete = m_complete;
        child->m_rank = rank;
        if (!m_containerId.isEmpty())
            child->setContainerId(m_containerId);
        child->setParentPart(part);
        child->setVisible(true);

        qint32 last = 1000;
        qint32 pos = GetNewPos(child->Niveau(), child->Id(), &last);
        const PointAncr anchor = exitPoint(part);
        qint32 centred = qint32(std::nearbyint(double(anchor.X) - double(child->Width()) / 2));
        centred = qMax(centred, kChildMinLeft);
        pos = qMax(pos, centred);
        child->Move(pos, Top() + Height() + kChildGap);

        drawConnector(exitPoint(part), child->RefPointAncr(ESelectedPartCond));
        if (rank == 0 && part != ESelectedPartCond) {
            attachNewLeaf(part, child);
        } else {
            std::vector<Piece>& list = pieces(part);
            qint32 seen = 0;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].kind == Piece::Kind::Call && ++seen == rank)
                    setPieceChild(part, i, child);
        }
        raiseControlAdded(childName);
        child->raise();
        DefaultStatus();
    } catch (const std::exception&) {
        if (child)
            child->setErreur(true);
    }
    return child;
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
// child it let go of, once that child's subtree is gone. A failing step is skipped.
// Walked with an explicit stack, so that any depth is safe.
void CtlIif::RemoveAll(bool preserveMe)
{
    struct Frame
    {
        QPointer<CtlIif> node;
        std::vector<QPointer<CtlIif>> children; // as they were when the walk reached it
        size_t next = 0;
        bool descended = false; // the next child's subtree is gone: let go of it
        bool preserve = false;
    };
    std::vector<Frame> stack;
    const auto open = [&stack](CtlIif* node, bool preserve) {
        Frame frame{node, {}, 0, false, preserve};
        node->forEachChild([&frame](CtlIif* child) { frame.children.emplace_back(child); });
        stack.push_back(std::move(frame));
    };
    open(this, preserveMe);
    while (!stack.empty()) {
        Frame& top = stack.back();
        CtlIif* node = top.node;
        if (!node) {
            stack.pop_back();
            continue;
        }
        try {
            if (top.next < top.children.size()) {
                CtlIif* child = top.children[top.next];
                if (!top.descended) {
                    top.descended = true;
                    if (child)
                        open(child, false); // `top` is not used past this point
                    continue;
                }
                top.descended = false;
                ++top.next;
                node->detachChildNode(child);
                continue;
            }
            const bool preserve = top.preserve;
            stack.pop_back();
            if (!preserve) {
                if (platform::OwnerForm* form = node->owner())
                    form->controls().remove(node->m_id);
            }
        } catch (const std::exception&) {
            // a failing step is skipped: each step moved the walk on before it ran
        }
    }
}

// Lets go of a child whose subtree is gone, wherever it hangs, and tells the host.
void CtlIif::detachChildNode(CtlIif* child)
{
    if (child && child == m_extVrai)
        detachChild(ESelectedPartVrai);
    else if (child && child == m_extFaux)
        detachChild(ESelectedPartFaux);
    else
        detachPieceChild(child);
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
    const bool hasChildren = this->hasChildren();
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
        // A call standing in text gives way to its part's placeholder; a part that is
        // exactly this call becomes the placeholder.
        if (m_rank > 0 || m_parentPart == ESelectedPartCond)
            parent->removePieceChild(this);
        else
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
        for (PartLabel& label : node->m_partLabels) {
            label.setEnabled(true);
            label.setItalic(false);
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
        else // text, text with calls in it included, is what can be edited
            side.node->partLabel(side.part)->setItalic(true);
    }
}

void CtlIif::SelecCtl()
{
    setPicture(kPictureSelected);
    m_selection = true;
    raise();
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
        CtlIif* master = MasterCtl();
        master->GetInfo(nombre, niveaux);
        // The formula's own box is no call: the count is of the calls below it.
        if (master->isFormulaBox()) {
            --nombre;
            --niveaux;
        }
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
