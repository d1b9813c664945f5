/*
 * A search strip with a line edit, a status label and a close button. Edits to the field are
 * passed on unchanged as textChanged. An event filter on the field turns Return or Enter into
 * step, forward unless Shift is held, and turns Escape into closed, as the button does. The caller
 * sets the status text and can read it back through status.
 */
#include "findbar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace brelok {

FindBar::FindBar(QWidget* parent)
    : QFrame(parent), m_field(new QLineEdit(this)), m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("barRecherche"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_field->setObjectName(QStringLiteral("txtRecherche"));
    m_field->setPlaceholderText(QStringLiteral("Rechercher dans l'arborescence"));
    m_field->setClearButtonEnabled(true);
    m_status->setObjectName(QStringLiteral("lblRecherche"));
    // Sized for "9999 / 9999" so that the label keeps its width while the counts change, up to
    // four digits each.
    m_status->setMinimumWidth(
        m_status->fontMetrics().horizontalAdvance(QStringLiteral("9999 / 9999")));
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("cmdFermerRecherche"));
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("Fermer (Échap)"));
    close->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->addWidget(m_field, 1);
    layout->addWidget(m_status);
    layout->addWidget(close);
    // The filter sees key presses before the line edit handles them.
    m_field->installEventFilter(this);
    // A signal-to-signal connection: every edit, clearing with the clear button included, is
    // forwarded with its new text.
    connect(m_field, &QLineEdit::textChanged, this, &FindBar::textChanged);
    connect(close, &QToolButton::clicked, this, &FindBar::closed);
}

void FindBar::setStatus(const QString& status)
{
    m_status->setText(status);
}

QString FindBar::status() const
{
    return m_status->text();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Plain Enter gives step(true) and Shift+Enter gives step(false); returning true keeps
            // the key from reaching the line edit.
            Q_EMIT step(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            Q_EMIT closed();
            return true;
        }
    }
    // Every other event and every other key goes to the base class unchanged.
    return QFrame::eventFilter(watched, event);
}

} // namespace brelok
