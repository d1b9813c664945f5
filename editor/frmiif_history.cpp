// The history of the tree: every change is a step, undone and redone with the boxes where
// they stood. Typing in the pane keeps the pane's own undo.
#include "frmiif.h"

#include "textpane.h"

#include <ctliif/ctliif.h>
#include <ctliif/walk.h>
#include <platform/picture_box.h>
#include <platform/services.h>

#include <QAction>
#include <QTimer>
#include <QUndoStack>

namespace brelok {

void frmIif::buildHistory()
{
    m_history = new QUndoStack(this);
    m_history->setObjectName(QStringLiteral("historique"));
    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) reach the window only when the pane does not
    // take them for its own typing.
    button(QStringLiteral("Defaire"))->setShortcuts(QKeySequence::Undo);
    QList<QKeySequence> redo{QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redo.contains(key))
            redo << key;
    button(QStringLiteral("Refaire"))->setShortcuts(redo);
    m_shown = snapshot();
}

TreeSnapshot frmIif::snapshot() const
{
    TreeSnapshot s;
    s.tree = m_master != nullptr;
    if (!m_master) {
        s.text = m_rtfMain->toPlainText();
        return s;
    }
    s.text = m_master->Texte();
    morvane::visitSubtree(m_master, [&s](morvane::CtlIif* node) {
        s.positions.emplace_back(node->Left(), node->Top());
    });
    return s;
}

// Changes come in several calls (the text, then the layout): the step is taken once they
// are all made, when control is back in the event loop.
void frmIif::scheduleRecord()
{
    if (m_recordPending || m_restoring || !m_history)
        return;
    m_recordPending = true;
    QTimer::singleShot(0, this, [this] {
        m_recordPending = false;
        recordStep();
    });
}

void frmIif::recordStep()
{
    if (m_restoring || m_etat == EtatEdition || m_building)
        return;
    const TreeSnapshot now = snapshot();
    if (now == m_shown)
        return;
    // Text typed in the pane is the pane's own history; only a tree's coming, changing or
    // going is a step.
    if (!now.tree && !m_shown.tree) {
        m_shown = now;
        return;
    }
    const TreeSnapshot before = m_shown;
    m_shown = now;
    m_history->push(new TreeStep([this](const TreeSnapshot& s) { restoreStep(s); }, before, now,
                                 stepName(before, now)));
}

// Puts a step back without a question: the tree is built again, quietly, from its text when
// the text differs, and every box goes back where it stood.
void frmIif::restoreStep(const TreeSnapshot& s)
{
    m_restoring = true;
    if (s.tree) {
        if (!m_master || m_master->Texte() != s.text) {
            // What "Copier le contrôle" holds outlives the tree built again.
            const QString copied = m_master ? m_master->StringCopie() : m_copiedCall;
            m_quietBuild = true;
            CreeArborescence(s.text);
            m_quietBuild = false;
            if (m_master)
                m_master->setStringCopie(copied);
        }
    } else if (m_master) {
        m_copiedCall = m_master->StringCopie();
        dropTree();
    }
    if (m_master) {
        size_t i = 0;
        morvane::visitSubtree(m_master, [&s, &i](morvane::CtlIif* node) {
            if (i < s.positions.size())
                node->Move(s.positions[i].x(), s.positions[i].y());
            ++i;
        });
        m_picIntern->clearDrawing();
        relayout();
        m_master->Reline();
        setPaneText(m_master->Texte());
        lockPane(true);
        m_etat = EtatArbre;
        m_master->DefaultStatus();
        refreshLogic();
    } else {
        lockPane(false);
        setPaneText(s.text);
        m_etat = s.text.isEmpty() ? EtatVide : EtatSaisie;
    }
    m_shown = snapshot();
    m_restoring = false;
    updateFileTitle(); // back to the file's formula, the title loses its "*"
}

// While a part is being edited the pane's own undo has the keys; the tree's history waits.
void frmIif::commandDefaire()
{
    recordStep(); // a change not yet recorded is the step to undo
    if (m_etat == EtatEdition || !m_history->canUndo()) {
        services().beep();
        return;
    }
    m_history->undo();
}

void frmIif::commandRefaire()
{
    if (m_etat == EtatEdition || !m_history->canRedo()) {
        services().beep();
        return;
    }
    m_history->redo();
}

} // namespace brelok
