#include "ctliif/ctliif.h"

#include "ctliif/checked.h"
#include "ctliif/elidedlabel.h"
#include "ctliif/partlabel.h"
#include "ctliif/pictures.h"
#include "ctliif/walk.h"

#include <parenthesis/error.h>
#include <platform/control_collection.h>
#include <platform/line_surface.h>
#include <platform/owner_form.h>
#include <platform/twips.h>

#include <QHash>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QResizeEvent>

namespace morvane {

namespace {
// The node's font at a zoom. Only a handful of zooms are ever used, each built once:
// a tree may hold thousands of nodes.
const QFont& nodeFont(int zoomPercent)
{
    static QHash<int, QFont> fonts;
    auto found = fonts.constFind(zoomPercent);
    if (found == fonts.constEnd()) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(8.25 * zoomPercent / platform::kZoomNormal);
        found = fonts.insert(zoomPercent, font);
    }
    return *found;
}

// The titles set only their weight, so they follow the node's face and size.
QFont boldOnly()
{
    QFont font;
    font.setBold(true);
    return font;
}

// Where the labels sit in the node, in twips: the two title labels, then the three parts.
constexpr std::array<QRect, 5> kLabelPlaces = {
    QRect(120, 0, 2775, 315), QRect(120, 120, 2655, 195), QRect(100, 410, 2800, 495),
    QRect(100, 980, 1365, 825), QRect(1535, 980, 1365, 825)};

constexpr QRect kFormulaPlace(100, 410, 2800, 1395);

// A label of fixed size does not ask its node to lay out again each time its
// text changes, which would post one request per label while a tree is built.
void place(QWidget* widget, const QRect& twips, int zoomPercent)
{
    const QRect pixels = platform::toPixels(twips, zoomPercent);
    widget->setFixedSize(pixels.size());
    widget->move(pixels.topLeft());
}
} // namespace

CtlIif::CtlIif(QWidget* parent) : QWidget(parent)
{
    const int zoom = zoomPercent();
    setFixedSize(platform::toPixels(QSize(kWidth, kHeight), zoom));
    setFocusPolicy(Qt::ClickFocus);
    // Font and colours are set once here and inherited by the labels: a tree may
    // hold thousands of nodes. The node paints its own picture, so the window
    // colour of its palette only shows as the part labels' background.
    static const QFont titleFont = boldOnly();
    setFont(nodeFont(zoom));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    QPalette titleColours = colours;
    titleColours.setColor(QPalette::WindowText, Qt::white);

    for (int i = 0; i < 2; ++i) {
        auto* label = i == 0 ? new QLabel(this) : new ElidedLabel(false, this);
        label->setObjectName(QStringLiteral("lblTitre%1").arg(i));
        label->setFont(titleFont);
        label->setTextFormat(Qt::PlainText);
        label->setPalette(titleColours);
        label->installEventFilter(this);
        m_titleLabels[size_t(i)] = label;
    }

    const QString designTexts[] = {QStringLiteral("Condition"), QStringLiteral("Valeur si vrai"),
                                   QStringLiteral("Valeur si faux")};
    for (int i = 0; i < 3; ++i) {
        auto* label = new PartLabel(this);
        label->setObjectName(QStringLiteral("lblIif%1").arg(i + 1));
        label->setCaption(designTexts[i]);
        m_parts[size_t(i)] = designTexts[i];
        label->installEventFilter(this);
        m_partLabels[size_t(i)] = label;
    }
    placeLabels(zoom);
    m_partLabels[1]->setProperty("helpContextId", 5);
    m_partLabels[2]->setProperty("helpContextId", 5);
    m_titleLabels[1]->raise();
}

CtlIif::~CtlIif()
{
    leaveTrees();
}

// --- Identifiers -------------------------------------------------------------------

void CtlIif::setId(const QString& value)
{
    if (m_idFixe)
        return;
    m_id = value;
    m_idFixe = true;
    setProperty("helpContextId", 4);
}

void CtlIif::setNiveau(qint16 value)
{
    levelChanging();
    m_niveau = value;
    updateTitleToolTip();
    if (value != 1)
        return;
    m_masterId = objectName();
    const QString containerName = parentWidget() ? parentWidget()->objectName() : QString();
    platform::OwnerForm* form = owner();
    const QString formName = form ? form->formName() : QString();
    if (parentWidget() && containerName != formName)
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
    return m_titleLabels[1]->text();
}

void CtlIif::setTitre(const QString& value)
{
    m_titleLabels[1]->setText(value);
    updateTitleToolTip();
}

// The title, whole even when a deep path is cut with "…", the call's level, and on the top
// box the text the formula puts around its call, the call shown as ●.
void CtlIif::updateTitleToolTip()
{
    QString tip = Titre() + QStringLiteral("\nNiveau : ") + QString::number(m_niveau);
    if (!m_avant.isEmpty() || !m_suite.isEmpty())
        tip += QStringLiteral("\nFormule : ") + m_avant + QStringLiteral("●") + m_suite;
    for (QLabel* label : m_titleLabels)
        label->setToolTip(tip);
}

// --- Parts ---------------------------------------------------------------------------

PartLabel* CtlIif::partLabel(qint32 part) const
{
    if (part < 1 || part > 3)
        throw tavrin::Error(tavrin::Error::kInvalidCall,
                            QStringLiteral("Partie de contrôle inconnue : %1.").arg(part));
    return m_partLabels[size_t(part - 1)];
}

QLabel* CtlIif::titleLabel(int index) const
{
    return m_titleLabels[size_t(index == 0 ? 0 : 1)];
}

QString CtlIif::Caption(qint32 part) const
{
    partLabel(part); // an unknown part is the caller's error
    return m_parts[size_t(part - 1)];
}

// The node keeps its parts; the label shows them.
void CtlIif::setCaption(qint32 part, const QString& value)
{
    partLabel(part)->setDecodedText(value);
    m_parts[size_t(part - 1)] = value;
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

platform::OwnerForm* CtlIif::owner() const
{
    return platform::OwnerForm::of(this);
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
    QWidget::move(platform::originOf(parentWidget()) +
                  platform::toPixels(QPoint(left, top), zoomPercent()));
}

void CtlIif::Resize(qint32, qint32)
{
    setFixedSize(platform::toPixels(QSize(kWidth, kHeight), zoomPercent()));
}

int CtlIif::zoomPercent() const
{
    return platform::zoomOf(parentWidget());
}

void CtlIif::placeLabels(int zoom)
{
    for (int i = 0; i < 2; ++i)
        place(m_titleLabels[size_t(i)], kLabelPlaces[size_t(i)], zoom);
    for (int i = 0; i < 3; ++i)
        place(m_partLabels[size_t(i)], kLabelPlaces[size_t(i + 2)], zoom);
    // The formula's own box shows the formula in the whole of its body.
    if (m_formulaBox)
        place(m_partLabels[0], kFormulaPlace, zoom);
    placeCollapseBadge(zoom);
}

void CtlIif::applyZoom()
{
    const int zoom = zoomPercent();
    setFont(nodeFont(zoom));
    setFixedSize(platform::toPixels(QSize(kWidth, kHeight), zoom));
    QWidget::move(platform::originOf(parentWidget()) +
                  platform::toPixels(QPoint(m_left, m_top), zoom));
    placeLabels(zoom);
}

void CtlIif::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize fixed = platform::toPixels(QSize(kWidth, kHeight), zoomPercent());
    if (event->size() != fixed)
        setFixedSize(fixed);
}

void CtlIif::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), backgroundPicture(m_plainLook ? kPictureNotSelected : m_picture));
}

void CtlIif::setPlainLook(bool plain)
{
    if (m_plainLook == plain)
        return;
    m_plainLook = plain;
    for (PartLabel* label : m_partLabels)
        label->setPlainLook(plain);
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
    raise(kBeginDrag, {controlId}, [&](CtlIif* node) { Q_EMIT node->BeginDrag(controlId); });
}

void CtlIif::raiseControlRemoved(bool last)
{
    raise(kControlRemoved, {last}, [&](CtlIif* node) { Q_EMIT node->ControlRemoved(last); });
}

void CtlIif::raiseEdit(const QString& controlId, const QString& texte)
{
    raise(kEdit, {controlId, texte}, [&](CtlIif* node) { Q_EMIT node->Edit(controlId, texte); });
}

void CtlIif::raiseTextChanged(const QString& newText)
{
    raise(kTextChanged, {newText}, [&](CtlIif* node) { Q_EMIT node->TextChanged(newText); });
}

void CtlIif::raiseControlAdded(const QString& controlId)
{
    raise(kControlAdded, {controlId}, [&](CtlIif* node) { Q_EMIT node->ControlAdded(controlId); });
}

void CtlIif::raiseAreaChange()
{
    raise(kAreaChange, {}, [](CtlIif* node) { Q_EMIT node->AreaChange(); });
}

void CtlIif::raiseStatusMessage(const QString& texte)
{
    raise(kStatusMessage, {texte}, [&](CtlIif* node) { Q_EMIT node->StatusMessage(texte); });
}

// Raises the event on this node; every ancestor that still holds this subtree re-raises it.
void CtlIif::raise(int kind, const QVariantList& args,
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
