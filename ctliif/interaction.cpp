// Mouse and keyboard: selecting and editing parts, dragging by the title,
// popup menus, the Delete and Escape keys.
#include "ctliif/ctliif.h"
#include "ctliif/edit_message.h"
#include "ctliif/partlabel.h"

#include <parenthesis/error.h>
#include <platform/control_surface.h>
#include <platform/services.h>
#include <platform/twips.h>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace morvane {

// Runs a handler's work; a failure is shown to the user instead of leaving the handler.
void CtlIif::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
}

void CtlIif::reportFailure(const std::exception& failure)
{
    const auto* error = dynamic_cast<const tavrin::Error*>(&failure);
    const QString description =
        error ? error->description() : QString::fromLocal8Bit(failure.what());
    try {
        services().messageBox(
            {description, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation});
    } catch (const std::exception&) {
        // outside any form there is no one to tell
    }
}

// A press goes to the area under the mouse, which keeps the mouse until the release, as a
// label did; a disabled part label (the part in edit) takes none, so its presses reach the body.
void CtlIif::mousePressEvent(QMouseEvent* event)
{
    event->accept(); // the body's clicks are not clicks on the empty tree area
    const QPoint at = event->position().toPoint();
    const qint32 area = inputAreaAt(at);
    m_pressedArea = area;
    if (event->button() != Qt::LeftButton || area == kBodyArea)
        return;
    setFocus(Qt::MouseFocusReason);
    if (area == kTitleArea)
        guarded([&] { pressOnTitle(platform::toTwips(at, zoomPercent())); });
    else
        guarded([&] { pressOnPart(area); });
}

// The release belongs to the area pressed: the part whose press disabled its label included.
void CtlIif::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const qint32 area = m_pressedArea.value_or(inputAreaAt(event->position().toPoint()));
    if (event->buttons() == Qt::NoButton)
        m_pressedArea.reset();
    m_popupAt = event->globalPosition().toPoint();
    if (area == kTitleArea)
        guarded([&] { releaseOnTitle(event->button()); });
    else if (area == kBodyArea)
        guarded([&] { releaseOnBody(event->button()); });
    else
        guarded([&] { releaseOnPart(event->button(), area); });
}

void CtlIif::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept(); // a double click does nothing
}

bool CtlIif::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        showToolTip(help->pos(), help->globalPos());
        return true;
    }
    return platform::WindowlessControl::event(event);
}

// The values have a help topic of their own; the rest of the box has the box's, given with its
// Id.
int CtlIif::helpContextAt(QPoint local) const
{
    constexpr int kBoxTopic = 4;
    const qint32 area = areaAt(local);
    if (area > kTitleArea && partLabel(area)->helpContext() > 0)
        return partLabel(area)->helpContext();
    return m_idFixe ? kBoxTopic : 0;
}

// The title's tooltip over the title, the count's over the count, and the whole text of a part
// cut with "…"; each hides once the mouse leaves what it tells of.
void CtlIif::showToolTip(QPoint local, QPoint global)
{
    QString text;
    QRect rect;
    const qint32 area = areaAt(local);
    if (m_collapsed && badgeRect().contains(local)) {
        text = QStringLiteral("%1 appel(s) replié(s) sous ce contrôle ; « + » les montre.")
                   .arg(callsBelow());
        rect = badgeRect();
    } else if (area == kTitleArea) {
        text = titleToolTip();
        rect = areaRect(kTitleArea);
    } else if (area > kTitleArea && isElided(area)) {
        // Shown as plain text, whatever it holds.
        text = Qt::convertFromPlainText(ElidedText::toolTip(partLabel(area)->decodedText()),
                                        Qt::WhiteSpaceNormal);
        rect = areaRect(area);
    }
    if (text.isEmpty() || !surface()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(global, text, surface(), rect.translated(pos()));
}

void CtlIif::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        event->accept();
        guarded([&] { askAndDelete(); });
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (!m_masterId.isEmpty())
            guarded([&] {
                if (MasterCtl()->DeselectAll())
                    DefaultStatus();
            });
        return;
    }
    // Shift+F10 and the menu key open the menu of the part reached with Tab, or the title's,
    // under it.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        event->accept();
        m_popupAt = mapToGlobal(areaRect(m_keyPart).center());
        if (m_keyPart > 0) {
            const qint32 part = m_keyPart;
            guarded([&] { releaseOnPart(Qt::RightButton, part); });
            return;
        }
        guarded([&] { releaseOnTitle(Qt::RightButton); });
        return;
    }
    // "-" collapses the box's branch, "+" opens it again.
    const bool bare = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (bare && (event->key() == Qt::Key_Minus || event->key() == Qt::Key_Plus)) {
        event->accept();
        guarded([&] { setCollapsed(event->key() == Qt::Key_Minus); });
        return;
    }
    // Enter on the part reached with Tab edits it, as a click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_keyPart > 0) {
        event->accept();
        const qint32 part = m_keyPart;
        guarded([&] { pressOnPart(part); });
        return;
    }
    if (CtlIif* next = neighbour(event->key())) {
        event->accept();
        guarded([&] { next->selectBox(); });
        return;
    }
    platform::WindowlessControl::keyPressEvent(event);
}

// Tab and Shift+Tab go through the box's three parts, then on to the next widget.
bool CtlIif::focusNextPrevChild(bool next)
{
    if (m_masterId.isEmpty() || (m_keyPart == 0 && !next))
        return false;
    const qint32 part = m_keyPart + (next ? 1 : -1);
    if (part < 1 || part > 3) {
        setKeyPart(0);
        return false;
    }
    setKeyPart(part);
    return true;
}

void CtlIif::focusOutEvent(QFocusEvent* event)
{
    // A menu opened from the part leaves its frame; anything else takes it away.
    if (event->reason() != Qt::PopupFocusReason)
        setKeyPart(0);
}

void CtlIif::setKeyPart(qint32 part)
{
    for (qint32 i = 1; i <= 3; ++i)
        m_partLabels[size_t(i - 1)].setKeyMark(i == part);
    m_keyPart = part;
}

// The box an arrow leads to: up to the parent, down to its first child, left and right
// between the children of one parent, in their order.
CtlIif* CtlIif::neighbour(int key) const
{
    switch (key) {
    case Qt::Key_Up:
        return m_relayTo;
    case Qt::Key_Down: {
        if (m_collapsed)
            return nullptr;
        CtlIif* first = nullptr;
        forEachChild([&first](CtlIif* child) { first = first ? first : child; });
        return first;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!m_relayTo)
            return nullptr;
        const std::vector<CtlIif*> siblings = m_relayTo->children();
        const auto at = std::find(siblings.begin(), siblings.end(), this);
        if (at == siblings.end())
            return nullptr;
        if (key == Qt::Key_Left)
            return at == siblings.begin() ? nullptr : *(at - 1);
        return at + 1 == siblings.end() ? nullptr : *(at + 1);
    }
    default:
        return nullptr;
    }
}

// Selects a part and starts its editing; a part that shows a nested call cannot
// be edited as text, and its dependent text parts are shown in italics instead.
void CtlIif::pressOnPart(qint32 part)
{
    if (m_masterId.isEmpty())
        return;
    if (!MasterCtl()->DeselectAll())
        return;
    m_selectedPart = ESelectedPart(part);
    if (part != ESelectedPartCond && TypePart(ESelectedPart(part)) == ETpValIif) {
        services().beep();
        PreSelecCtl(ESelectedPart(part));
        const QString message = QStringLiteral("Partie du contrôle non éditable. ") +
                                QStringLiteral("Sélectionnez dans les contrôles dépendants les "
                                               "parties affichées en italique.");
        raiseStatusMessage(message);
        return;
    }
    SelecCtl();
    partLabel(part)->setEnabled(false);
    m_edition = true;
    m_texteAvant = Caption(part);
    raiseEdit(m_id, m_texteAvant);
    raiseStatusMessage(editInProgressMessage());
}

bool CtlIif::refusedWhileDirty()
{
    if (!MasterCtl()->CtlIsDirty())
        return false;
    services().beep();
    return true;
}

// Grabs the node by its title: the grab point, relative to the node's top-left
// corner (`twips`), lets the host place the node where it is dropped.
void CtlIif::pressOnTitle(QPoint twips)
{
    if (m_masterId.isEmpty() || refusedWhileDirty())
        return;
    MasterCtl()->DeselectAll();
    m_curX = qint16(std::nearbyint(double(twips.x())));
    m_curY = qint16(std::nearbyint(double(twips.y())));
    raiseBeginDrag(m_id);
    SelecCtl();
}

bool CtlIif::selectBox()
{
    if (m_masterId.isEmpty() || refusedWhileDirty())
        return false;
    MasterCtl()->DeselectAll();
    SelecCtl();
    setFocus(Qt::OtherFocusReason);
    return true;
}

void CtlIif::releaseOnPart(Qt::MouseButton button, qint32 part)
{
    if (button != Qt::RightButton || m_masterId.isEmpty() || refusedWhileDirty())
        return;
    MasterCtl()->DeselectAll();
    m_selectedPart = ESelectedPart(part);
    SelecCtl();
    if (part == ESelectedPartCond) {
        popup(menu(QStringLiteral("mnuContextuelCond")));
        return;
    }
    QMenu* values = menu(QStringLiteral("mnuContextuelValeur"));
    const bool holdsCall = partHoldsCalls(part);
    m_pasteAction->setEnabled(!MasterCtl()->StringCopie().isEmpty());
    m_addAction->setEnabled(!holdsCall);
    // Text with calls in it is edited whole; a value that is one call is edited in its box.
    m_editValueAction->setEnabled(!holdsCall || holdsTextWithCalls(part));
    popup(values);
}

void CtlIif::releaseOnTitle(Qt::MouseButton button)
{
    if (button != Qt::RightButton || m_masterId.isEmpty() || refusedWhileDirty())
        return;
    MasterCtl()->DeselectAll();
    QMenu* titre = menu(QStringLiteral("mnuContextuelTitre"));
    const QString argument = QStringLiteral("\"Valeur si faux\"");
    m_valueIfFalseAction->setText(!partLabel(ESelectedPartFaux)->isHidden()
                                      ? QStringLiteral("Supprimer l'argument ") + argument
                                      : QStringLiteral("Ajouter l'argument ") + argument);
    m_foldAction->setText(m_collapsed ? QStringLiteral("Développer la branche (+)")
                                      : QStringLiteral("Réduire la branche (-)"));
    m_foldAction->setEnabled(hasChildren());
    m_valueIfFalseAction->setEnabled(!m_formulaBox);
    popup(titre);
}

// A click on the body while a part of this node is in edit (its greyed label
// included) only beeps; otherwise the body behaves as the title.
void CtlIif::releaseOnBody(Qt::MouseButton button)
{
    if (m_masterId.isEmpty())
        return;
    if (m_edition) {
        services().beep();
        return;
    }
    releaseOnTitle(button);
}

void CtlIif::popup(QMenu* menu)
{
    menu->popup(m_popupAt);
}

// The menus belong to the surface, as the box's own widgets would: they show in its window.
QWidget* CtlIif::menuParent() const
{
    return qobject_cast<QWidget*>(parent());
}

} // namespace morvane
