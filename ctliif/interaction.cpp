// Mouse and keyboard: selecting and editing parts, dragging by the title,
// popup menus, the Delete and Escape keys.
#include "ctliif/ctliif.h"
#include "ctliif/edit_message.h"
#include "ctliif/partlabel.h"

#include <parenthesis/error.h>
#include <platform/services.h>
#include <platform/twips.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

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

// The labels report their own mouse events; a disabled part label (the part in
// edit) takes none, so they reach the node's body.
bool CtlIif::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    auto* label = qobject_cast<QWidget*>(watched);
    // The release that ends the press which disabled the label still belongs to the label.
    const bool endsOwnPress = type == QEvent::MouseButtonRelease && watched == m_pressedLabel;
    if (!label || (!label->isEnabled() && !endsOwnPress))
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonDblClick)
        return true;
    m_pressedLabel = type == QEvent::MouseButtonPress ? label : nullptr;
    for (int k = 0; k < 2; ++k) {
        if (watched != m_titleLabels[size_t(k)])
            continue;
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            setFocus(Qt::MouseFocusReason);
            guarded([&] {
                pressOnTitle(k, platform::toTwips(mouse->position().toPoint(), zoomPercent()));
            });
        } else if (type == QEvent::MouseButtonRelease) {
            m_popupAt = mouse->globalPosition().toPoint();
            guarded([&] { releaseOnTitle(mouse->button()); });
        }
        return true;
    }
    for (qint32 i = 1; i <= 3; ++i) {
        if (watched != m_partLabels[size_t(i - 1)])
            continue;
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            setFocus(Qt::MouseFocusReason);
            guarded([&] { pressOnPart(i); });
        } else if (type == QEvent::MouseButtonRelease) {
            m_popupAt = mouse->globalPosition().toPoint();
            guarded([&] { releaseOnPart(mouse->button(), i); });
        }
        return true;
    }
    return false;
}

void CtlIif::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept(); // the body's clicks are not clicks on the empty tree area
}

void CtlIif::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    m_popupAt = event->globalPosition().toPoint();
    guarded([&] { releaseOnBody(event->button()); });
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
        if (m_keyPart > 0) {
            QWidget* label = m_partLabels[size_t(m_keyPart - 1)];
            m_popupAt = label->mapToGlobal(label->rect().center());
            const qint32 part = m_keyPart;
            guarded([&] { releaseOnPart(Qt::RightButton, part); });
            return;
        }
        m_popupAt = m_titleLabels[1]->mapToGlobal(m_titleLabels[1]->rect().center());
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
    QWidget::keyPressEvent(event);
}

// Tab and Shift+Tab go through the box's three parts, then on to the next widget.
bool CtlIif::focusNextPrevChild(bool next)
{
    if (m_masterId.isEmpty())
        return QWidget::focusNextPrevChild(next);
    const qint32 part = m_keyPart + (next ? 1 : -1);
    if (m_keyPart == 0 && !next)
        return QWidget::focusNextPrevChild(next);
    if (part < 1 || part > 3) {
        setKeyPart(0);
        return QWidget::focusNextPrevChild(next);
    }
    setKeyPart(part);
    return true;
}

void CtlIif::focusOutEvent(QFocusEvent* event)
{
    // A menu opened from the part leaves its frame; anything else takes it away.
    if (event->reason() != Qt::PopupFocusReason)
        setKeyPart(0);
    QWidget::focusOutEvent(event);
}

void CtlIif::setKeyPart(qint32 part)
{
    for (qint32 i = 1; i <= 3; ++i)
        m_partLabels[size_t(i - 1)]->setKeyMark(i == part);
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
// corner, lets the host place the node where it is dropped.
void CtlIif::pressOnTitle(int label, QPoint twips)
{
    if (m_masterId.isEmpty() || refusedWhileDirty())
        return;
    MasterCtl()->DeselectAll();
    const QPoint labelAt = platform::toTwips(m_titleLabels[size_t(label)]->pos(), zoomPercent());
    m_curX = qint16(std::nearbyint(double(labelAt.x() + twips.x())));
    m_curY = qint16(std::nearbyint(double(labelAt.y() + twips.y())));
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
    m_valueIfFalseAction->setText(partLabel(ESelectedPartFaux)->isVisibleTo(this)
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

} // namespace morvane
