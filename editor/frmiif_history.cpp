// The history of the tree: every change is a step, undone and redone with the boxes where
// they stood. Text typed in the pane without a tree is a step too, so that no undo loses
// it; while a part is edited the pane keeps its own undo of the typing.
#include "frmiif.h"

#include "textpane.h"

#include <ctliif/ctliif.h>
#include <ctliif/walk.h>
#include <platform/picture_box.h>
#include <platform/services.h>

#include <QAction>
#include <QKeyEvent>
#include <QTimer>
#include <QUndoStack>

namespace brelok {

namespace {
// What typing is called while a part is edited: the pane's own undo has it.
const QString kTyping = QStringLiteral("saisir du texte");

bool isRedoKey(const QKeyEvent* key)
{
    return key->matches(QKeySequence::Redo) ||
           key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}
} // namespace

void frmIif::buildHistory()
{
    m_history = new QUndoStack(this);
    m_history->setObjectName(QStringLiteral("historique"));
    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) reach the window only when the pane does not
    // take them for the typing of an edit.
    button(QStringLiteral("Defaire"))->setShortcuts(QKeySequence::Undo);
    QList<QKeySequence> redo{QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redo.contains(key))
            redo << key;
    button(QStringLiteral("Refaire"))->setShortcuts(redo);
    connect(m_history, &QUndoStack::indexChanged, this, &frmIif::updateHistoryButtons);
    connect(m_rtfMain->document(), &QTextDocument::undoAvailable, this,
            &frmIif::updateHistoryButtons);
    connect(m_rtfMain->document(), &QTextDocument::redoAvailable, this,
            &frmIif::updateHistoryButtons);
    m_rtfMain->installEventFilter(this);
    m_shown = snapshot();
    updateHistoryButtons();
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

// A part is edited while the pane, open for typing, goes with a tree.
bool frmIif::editingPart() const
{
    return m_master && !m_rtfMain->isLocked();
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
    // The window's command names its step, or else the last command of the boxes; a command
    // that changed nothing leaves no name for the next change.
    QString named = std::exchange(m_stepName, QString());
    const QString boxCommand = m_master ? m_master->takeLastCommand() : QString();
    if (named.isEmpty())
        named = boxCommand;
    if (now == m_shown) {
        updateHistoryButtons();
        return;
    }
    const TreeSnapshot before = m_shown;
    m_shown = now;
    // Typing joins the step before it while the pane's own undo sees one run of typing: the
    // pane's text set anew, or a new run begun (a deletion after insertions…), ends it.
    bool joins = false;
    if (!before.tree && !now.tree) {
        const int run = m_rtfMain->document()->availableUndoSteps();
        joins = run > 0 && run == m_typingRun;
        m_typingRun = run;
    } else {
        m_typingRun = -1;
    }
    m_history->push(new TreeStep([this](const TreeSnapshot& s) { restoreStep(s); }, before, now,
                                 named.isEmpty() ? stepName(before, now) : named, joins));
}

// Puts a step back without a question: the tree is built again, quietly, from its text when
// the text differs, and every box goes back where it stood.
void frmIif::restoreStep(const TreeSnapshot& s)
{
    m_restoring = true;
    m_stepName.clear();
    m_typingRun = -1;
    const QString paneBefore = m_rtfMain->toPlainText();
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
        m_master->takeLastCommand();
        m_master->DefaultStatus();
        refreshLogic();
    } else {
        lockPane(false);
        setPaneText(s.text);
        // The caret goes where the text changed: after the typing given back, or where the
        // typing taken away was.
        const QString now = m_rtfMain->toPlainText();
        const qsizetype shortest = qMin(now.size(), paneBefore.size());
        qsizetype same = 0;
        while (same < shortest && now[same] == paneBefore[same])
            ++same;
        qsizetype sameEnd = 0;
        while (sameEnd < shortest - same &&
               now[now.size() - 1 - sameEnd] == paneBefore[paneBefore.size() - 1 - sameEnd])
            ++sameEnd;
        m_rtfMain->setSelection(int(now.size() - sameEnd), 0);
        m_etat = s.text.isEmpty() ? EtatVide : EtatSaisie;
    }
    m_shown = snapshot();
    m_restoring = false;
    updateFileTitle(); // back to the file's formula, the title loses its "*"
    updateHistoryButtons();
}

// While a part is edited "Défaire" and "Refaire" undo and redo its typing in the pane, as
// the keys do there; otherwise they move through the history.
void frmIif::commandDefaire()
{
    if (editingPart()) {
        if (m_rtfMain->document()->isUndoAvailable())
            m_rtfMain->undo();
        else
            services().beep();
        return;
    }
    recordStep(); // a change not yet recorded is the step to undo
    if (!m_history->canUndo()) {
        services().beep();
        return;
    }
    m_history->undo();
}

void frmIif::commandRefaire()
{
    if (editingPart()) {
        if (m_rtfMain->document()->isRedoAvailable())
            m_rtfMain->redo();
        else
            services().beep();
        return;
    }
    recordStep();
    if (!m_history->canRedo()) {
        services().beep();
        return;
    }
    m_history->redo();
}

// Greyed with nothing to undo or redo; the tooltip names the step.
void frmIif::updateHistoryButtons()
{
    if (!m_history)
        return;
    const bool editing = editingPart();
    const QTextDocument* pane = m_rtfMain->document();
    // Typing not yet recorded is a step already.
    const bool typed =
        !m_master && !m_shown.tree && !m_restoring && m_rtfMain->toPlainText() != m_shown.text;
    const struct
    {
        const char16_t* key;
        const char16_t* caption;
        const char16_t* shortcut;
        bool can;
        QString step;
    } buttons[] = {
        {u"Defaire", u"Défaire", u"Ctrl+Z",
         editing ? pane->isUndoAvailable() : typed || m_history->canUndo(),
         editing || typed ? kTyping : m_history->undoText()},
        {u"Refaire", u"Refaire", u"Ctrl+Y",
         editing ? pane->isRedoAvailable() : !typed && m_history->canRedo(),
         editing ? kTyping : m_history->redoText()},
    };
    for (const auto& b : buttons) {
        QAction* action = button(QString::fromUtf16(b.key));
        action->setEnabled(b.can);
        action->setToolTip(QString::fromUtf16(b.caption) +
                           (b.can ? QStringLiteral(" : ") + b.step : QString()) +
                           QStringLiteral(" (") + QString::fromUtf16(b.shortcut) + u')');
    }
}

// In the pane the undo keys undo the typing of an edit; otherwise they are the history's.
bool frmIif::handleUndoKeys(QObject* watched, QEvent* event)
{
    if (watched != m_rtfMain || event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!key->matches(QKeySequence::Undo) && !isRedoKey(key))
        return false;
    key->setAccepted(editingPart());
    return true;
}

} // namespace brelok
