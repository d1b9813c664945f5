#include "ctliif/ctliif.h"

#include "ctliif/checked.h"
#include "ctliif/walk.h"

#include <parenthesis/error.h>
#include <platform/control_collection.h>
#include <platform/control_surface.h>
#include <platform/line_surface.h>
#include <platform/owner_form.h>
#include <platform/twips.h>

#include <QMenu>
#include <QMetaMethod>

namespace morvane {

CtlIif::CtlIif(QWidget* parent) : platform::WindowlessControl(parent)
{
    // As a widget that takes the focus on a click: the keys then act on this box.
    setFocusPolicy(Qt::ClickFocus);
    setTwipsGeometry(QRect(0, 0, kWidth, kHeight));
    const QString designTexts[] = {QStringLiteral("Condition"), QStringLiteral("Valeur si vrai"),
                                   QStringLiteral("Valeur si faux")};
    for (int i = 0; i < 3; ++i)
        m_partLabels[size_t(i)].setDecodedText(designTexts[i]);
    m_partLabels[1].setHelpContext(5);
    m_partLabels[2].setHelpContext(5);
}

CtlIif::~CtlIif()
{
    leaveTrees();
    // The menus are the surface's widgets, so that they show in the window: they go with the box.
    delete m_menuCond;
    delete m_menuValeur;
    delete m_menuTitre;
}

// --- Identifiers -------------------------------------------------------------------

void CtlIif::setId(const QString& value)
{
    if (m_idFixe)
        return;
    m_id = value;
    m_idFixe = true; // the box's help topic with it, see helpContextAt()
}

void CtlIif::setNiveau(qint16 value)
{
    levelChanging();
    m_niveau = value;
    if (value != 1)
        return;
    m_masterId = objectName();
    const QString containerName = parent() ? parent()->objectName() : QString();
    platform::OwnerForm* form = owner();
    const QString formName = form ? form->formName() : QString();
    if (parent() && containerName != formName)
        m_containerId = containerName;
    setId(m_masterId);
    m_chemin = QStringLiteral("P");
    setTitre(QStringLiteral("Principal"));
}

void CtlIif::setMasterId(const QString& value)
{
    visitSubtree(this, [&value](CtlIif* node) { node->m_masterId = value; });
}

QString CtlIif::Titre() const
{
    return m_titre;
}

void CtlIif::setTitre(const QString& value)
{
    m_titre = value;
    m_titleShown.clear();
    update();
}

// The title, whole even when a deep path is cut with "…", the call's level, and on the top
// box the text the formula puts around its call, the call shown as ●.
QString CtlIif::titleToolTip() const
{
    QString tip = Titre() + QStringLiteral("\nNiveau : ") + QString::number(m_niveau);
    if (!m_avant.isEmpty() || !m_suite.isEmpty())
        tip += QStringLiteral("\nFormule : ") + m_avant + QStringLiteral("●") + m_suite;
    return tip;
}

// --- Parts ---------------------------------------------------------------------------

const PartLabel* CtlIif::partLabel(qint32 part) const
{
    if (part < 1 || part > 3)
        throw tavrin::Error(tavrin::Error::kInvalidCall,
                            QStringLiteral("Partie de contrôle inconnue : %1.").arg(part));
    return &m_partLabels[size_t(part - 1)];
}

PartLabel* CtlIif::partLabel(qint32 part)
{
    return const_cast<PartLabel*>(std::as_const(*this).partLabel(part));
}

QString CtlIif::Caption(qint32 part) const
{
    return partLabel(part)->decodedText(); // an unknown part is the caller's error
}

// The node keeps its parts in its labels, which show them.
void CtlIif::setCaption(qint32 part, const QString& value)
{
    partLabel(part)->setDecodedText(value);
}

// A value's kind goes with its look: a value in error shows its text on the button-face
// colour, any other value on the window's.
void CtlIif::setPartType(ESelectedPart part, ETpVal type)
{
    (part == ESelectedPartVrai ? m_typeVrai : m_typeFaux) = type;
    const qint32 color = type == ETpValErr ? kColorButtonFace : kColorWindow;
    if (partLabel(part)->backColor() != color)
        partLabel(part)->setBackColor(color);
}

ETpVal CtlIif::TypePart(ESelectedPart selPart) const
{
    if (selPart == ESelectedPartVrai)
        return m_typeVrai;
    if (selPart == ESelectedPartFaux)
        return m_typeFaux;
    return ETpValVide;
}

QVariant CtlIif::ValSiVrai() const
{
    if (m_typeVrai == ETpValIif)
        return QVariant::fromValue<QObject*>(m_extVrai.data());
    return Caption(ESelectedPartVrai);
}

QVariant CtlIif::ValSiFaux() const
{
    if (m_typeFaux == ETpValIif)
        return QVariant::fromValue<QObject*>(m_extFaux.data());
    return Caption(ESelectedPartFaux);
}

qint16 CtlIif::Length() const
{
    return checked16(Texte().size());
}
qint16 CtlIif::LengthCond() const
{
    return checked16(Caption(1).size());
}
qint16 CtlIif::LengthVrai() const
{
    return checked16(Caption(2).size());
}
qint16 CtlIif::LengthFaux() const
{
    return checked16(Caption(3).size());
}

QString CtlIif::SelectedText() const
{
    if (m_selectedPart < ESelectedPartCond || m_selectedPart > ESelectedPartFaux)
        return QString();
    return Caption(m_selectedPart);
}

void CtlIif::LetParams(const QString& fonction, const QString& separation, const QString& saut,
                       const QString& citation)
{
    m_nomFonction = fonction;
    m_sepArg = separation;
    m_sautLigne = saut;
    m_citation = citation;
}

// --- Owner form -------------------------------------------------------------------------

// The form a box lies on stays the same as long as the box lives: found once, on first need.
platform::OwnerForm* CtlIif::owner() const
{
    if (!m_owner)
        m_owner = platform::OwnerForm::of(this);
    return m_owner;
}

platform::Services& CtlIif::services() const
{
    platform::OwnerForm* form = owner();
    if (!form)
        throw tavrin::Error(tavrin::Error::kObjectNotSet,
                            QStringLiteral("Le contrôle n'est placé sur aucune feuille."));
    return form->services();
}

QObject* CtlIif::OwnerObj() const
{
    platform::OwnerForm* form = owner();
    return form ? form->formWidget() : nullptr;
}

CtlIif* CtlIif::findNode(const QString& name) const
{
    platform::OwnerForm* form = owner();
    if (!form || name.isEmpty())
        return nullptr;
    return qobject_cast<CtlIif*>(form->controls().find(name));
}

CtlIif* CtlIif::MasterCtl() const
{
    CtlIif* master = findNode(m_masterId);
    if (!master)
        throw tavrin::Error(
            tavrin::Error::kObjectNotSet,
            QStringLiteral("Le contrôle principal « %1 » est introuvable.").arg(m_masterId));
    return master;
}

// --- Placement --------------------------------------------------------------------------

void CtlIif::Move(qint32 left, qint32 top)
{
    m_left = left;
    m_top = top;
    setTwipsGeometry(QRect(left, top, kWidth, kHeight));
}

void CtlIif::Resize(qint32, qint32)
{
    setTwipsGeometry(QRect(m_left, m_top, kWidth, kHeight));
}

int CtlIif::zoomPercent() const
{
    return surface() ? surface()->zoomPercent() : platform::kZoomNormal;
}

void CtlIif::setPlainLook(bool plain)
{
    if (m_plainLook == plain)
        return;
    m_plainLook = plain;
    for (PartLabel& label : m_partLabels)
        label.setPlainLook(plain);
    update();
}

void CtlIif::setPicture(int resource)
{
    // Every deselection sets the picture of every node: only a change repaints.
    if (m_picture == resource)
        return;
    m_picture = resource;
    update();
}

// --- Events --------------------------------------------------------------------------------

namespace {
// In the order of the event signals, the generic one aside.
enum EventKind {
    kBeginDrag,
    kControlRemoved,
    kEdit,
    kTextChanged,
    kControlAdded,
    kAreaChange,
    kStatusMessage
};
const QString& eventName(int kind)
{
    static const QString names[] = {
        QStringLiteral("BeginDrag"),    QStringLiteral("ControlRemoved"),
        QStringLiteral("Edit"),         QStringLiteral("TextChanged"),
        QStringLiteral("ControlAdded"), QStringLiteral("AreaChange"),
        QStringLiteral("StatusMessage")};
    return names[kind];
}
} // namespace

// Each event has its helper: the compiler checks every raise, and each emits the typed signal
// and the generic one together.
void CtlIif::raiseBeginDrag(const QString& controlId)
{
    raiseEvent(kBeginDrag, {controlId}, [&](CtlIif* node) { Q_EMIT node->BeginDrag(controlId); });
}

void CtlIif::raiseControlRemoved(bool last)
{
    raiseEvent(kControlRemoved, {last}, [&](CtlIif* node) { Q_EMIT node->ControlRemoved(last); });
}

void CtlIif::raiseEdit(const QString& controlId, const QString& texte)
{
    raiseEvent(kEdit, {controlId, texte},
               [&](CtlIif* node) { Q_EMIT node->Edit(controlId, texte); });
}

void CtlIif::raiseTextChanged(const QString& newText)
{
    raiseEvent(kTextChanged, {newText}, [&](CtlIif* node) { Q_EMIT node->TextChanged(newText); });
}

void CtlIif::raiseControlAdded(const QString& controlId)
{
    raiseEvent(kControlAdded, {controlId},
               [&](CtlIif* node) { Q_EMIT node->ControlAdded(controlId); });
}

void CtlIif::raiseAreaChange()
{
    raiseEvent(kAreaChange, {}, [](CtlIif* node) { Q_EMIT node->AreaChange(); });
}

void CtlIif::raiseStatusMessage(const QString& texte)
{
    raiseEvent(kStatusMessage, {texte}, [&](CtlIif* node) { Q_EMIT node->StatusMessage(texte); });
}

// Raises the event on this node; every ancestor that still holds this subtree re-raises it.
void CtlIif::raiseEvent(int kind, const QVariantList& args,
                        const std::function<void(CtlIif*)>& emitTyped)
{
    emitEvent(kind, args, emitTyped);
    // When only nodes without a parent are listened to (the master, by its host),
    // the top of this node's tree is the only other node with anything to do.
    CtlIif* root = treeRoot();
    if (root->m_tree.listenedBelowParents == 0) {
        if (root != this)
            root->emitEvent(kind, args, emitTyped);
        return;
    }
    // Walked as a loop rather than through nested handlers, so that an event raised
    // deep in a tall tree climbs to the host without growing the stack. A node whose
    // parent has let go of it reaches nobody. Removed nodes are only deleted once
    // control is back in the event loop, so the chain stays valid meanwhile.
    for (CtlIif* node = m_relayTo; node; node = node->m_relayTo)
        node->emitEvent(kind, args, emitTyped);
}

// The event signals: the typed ones in the order of EventKind, the generic one last.
const std::array<QMetaMethod, 8>& CtlIif::eventSignals()
{
    static const std::array<QMetaMethod, 8> methods{
        QMetaMethod::fromSignal(&CtlIif::BeginDrag),
        QMetaMethod::fromSignal(&CtlIif::ControlRemoved),
        QMetaMethod::fromSignal(&CtlIif::Edit),
        QMetaMethod::fromSignal(&CtlIif::TextChanged),
        QMetaMethod::fromSignal(&CtlIif::ControlAdded),
        QMetaMethod::fromSignal(&CtlIif::AreaChange),
        QMetaMethod::fromSignal(&CtlIif::StatusMessage),
        QMetaMethod::fromSignal(&CtlIif::EventRaised)};
    return methods;
}

// Every node of a tree re-raises its children's events, but only the ones somebody listens
// to (the master, for the host) have anything to do, so the others skip the work: an event
// from a deep node then costs a walk up the tree, not a signal per level.
void CtlIif::emitEvent(int kind, const QVariantList& args,
                       const std::function<void(CtlIif*)>& emitTyped)
{
    const std::array<QMetaMethod, 8>& methods = eventSignals();
    if (isSignalConnected(methods[size_t(kind)]))
        emitTyped(this);
    if (isSignalConnected(methods.back()))
        Q_EMIT EventRaised(eventName(kind), args);
}

} // namespace morvane
