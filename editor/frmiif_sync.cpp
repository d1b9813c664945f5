// Keeping the text pane and the tree in step.
#include "frmiif.h"

#include "formulafile.h"

#include "logicoverlay.h"
#include "panehighlighter.h"
#include "settings/baspublics.h"
#include "textpane.h"

#include <ctliif/ctliif.h>
#include <ctliif/registration.h>
#include <parenthesis/parenthexte.h>
#include <platform/control_collection.h>
#include <platform/picture_box.h>
#include <platform/services.h>
#include <platform/twips.h>

#include <QAction>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace brelok {

QString withCrLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

void frmIif::CreeArborescence(const QString& texte)
{
    // The history's step begins with the pane as it stands: what came before (a tree given
    // back or dropped, typing) is a step of its own.
    if (!m_master && !m_restoring) {
        recordStep();
        if (m_shown.tree)
            m_shown = TreeSnapshot{false, texte, {}};
    }
    // A tree left behind a pane emptied during an edit gives way to the new one.
    if (m_master)
        dropTree();
    // While the text is read the tree area shows nothing: a text that gives no tree leaves no
    // box behind its message, and a tree shows once it stands.
    m_picIntern->hide();
    const auto shown = qScopeGuard([this] { m_picIntern->show(); });
    const QPointer<morvane::CtlIif> master = qobject_cast<morvane::CtlIif*>(
        controls().add(morvane::kClassId, QStringLiteral("iifMaster"), m_picIntern));
    if (!master)
        throw tavrin::Error(tavrin::Error::kInvalidCall,
                            QStringLiteral("Impossible de créer le contrôle « iifMaster »."));
    m_master = master;
    connect(master, &morvane::CtlIif::Edit, this, &frmIif::onEdit);
    connect(master, &morvane::CtlIif::AreaChange, this, &frmIif::onAreaChange);
    connect(master, &morvane::CtlIif::ControlRemoved, this, &frmIif::onControlRemoved);
    connect(master, &morvane::CtlIif::ControlAdded, this, &frmIif::onControlAdded);
    connect(master, &morvane::CtlIif::BeginDrag, this, &frmIif::onBeginDrag);
    connect(master, &morvane::CtlIif::TextChanged, this, &frmIif::onTextChanged);
    connect(master, &morvane::CtlIif::StatusMessage, this,
            [this](const QString& text) { setPanelText(5, text); });

    watchNode(master);
    master->setNiveau(1);
    master->Move(twipsGeometry(m_rtfMain).width() / 3, 1000);
    master->setVisible(true);
    const formula::TextParams& params = m_settings.params;
    master->LetParams(params.function, params.separator, params.continuation, params.quote);
    master->setLectureComplete(m_settings.completeReading);
    master->setQuiet(m_quietBuild);
    // The tree grows node by node while it is parsed; the window is laid out once
    // it stands rather than after every node.
    m_building = true;
    master->setTexte(withCrLf(texte));
    // Each box was placed clear of the boxes below its own parent only, so cousins may stand
    // on each other: the tree is laid out whole, as "Réorganiser" lays it out.
    if (m_master) {
        try {
            m_master->Arrange();
        } catch (const std::exception&) {
            // the boxes keep their first places; the lines are drawn below all the same
        }
    }
    m_building = false;
    if (m_master)
        m_master->setQuiet(false);
    relayout();

    if (m_master) {
        showTreeText(m_master->ReconsTexte());
        // Written while an old edit's state may still hold: the new tree has no edit.
        m_master->setCtlIsDirty(false);
        lockPane(true);
        m_etat = EtatArbre;
        refreshLogic();
    } else {
        lockPane(false);
        selectRefusal(master ? master->refusalFocus() : std::nullopt);
        m_rtfMain->setFocus();
        m_etat = EtatSaisie;
    }
}

// After a text gives no tree, the pane selects what the message was about (the isolated
// parenthesis, the unclosed quote, the arguments in surplus…) and shows it; the whole text
// when the message is about all of it.
void frmIif::selectRefusal(std::optional<formula::Span> focus)
{
    const QString pane = m_rtfMain->toPlainText();
    if (!focus || focus->end <= focus->start) {
        m_rtfMain->setSelection(0, pane.size());
        return;
    }
    // The tree read the pane's text with its line ends as carriage return and line feed.
    const QString read = withCrLf(pane);
    const auto inPane = [&read](qsizetype at) {
        at = qBound<qsizetype>(0, at, read.size());
        return at - QStringView(read).first(at).count(u'\r');
    };
    const qsizetype start = inPane(focus->start);
    m_rtfMain->setSelection(start, inPane(focus->end) - start);
    m_rtfMain->ensureCursorVisible();
}

void frmIif::setPaneText(const QString& text)
{
    m_rtfMain->setPlainText(withLineFeeds(text));
}

// A new tree's text is most often the pane's already (a file just opened, a formula typed as
// the tree writes it): laid out again, a long formula costs more than building its tree. The
// pane then starts again as a text set afresh would: its caret at the start, no typing to undo.
void frmIif::showTreeText(const QString& text)
{
    if (withLineFeeds(text) != m_rtfMain->toPlainText()) {
        setPaneText(text);
        return;
    }
    m_rtfMain->document()->clearUndoRedoStacks();
    m_rtfMain->moveCursor(QTextCursor::Start);
}

// The pane shows the tree's text read-only; "Coller" and "Couper" then have nothing to do.
void frmIif::lockPane(bool locked)
{
    m_rtfMain->setLocked(locked);
    updatePasteButton();
    onPaneSelectionChanged();
    updateHistoryButtons(); // an edit begins or ends: the pane's typing, or the history
}

formula::TextParams frmIif::paneParams() const
{
    if (m_master)
        return formula::TextParams{m_master->NomFonction(), m_master->SepArg(),
                                   m_master->SautLigne(), m_master->Citation()}
            .withDefaults();
    return m_settings.params.withDefaults();
}

// The parenthesis at the caret, or just before it, and its partner stand out.
void frmIif::markMatchingParenthesis()
{
    QList<QTextEdit::ExtraSelection>& marks = m_parenMarks;
    marks.clear();
    const auto pair = matchingParentheses(m_rtfMain->toPlainText(),
                                          m_rtfMain->textCursor().position(), paneParams().quote);
    if (pair) {
        for (const int at : {pair->first, pair->second}) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(m_rtfMain->document());
            mark.cursor.setPosition(at);
            mark.cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
            mark.format.setBackground(QColor(0xFF, 0xE0, 0x82));
            marks << mark;
        }
    }
    applyPaneMarks();
}

void frmIif::applyPaneMarks()
{
    m_rtfMain->setExtraSelections(m_linkMarks + m_parenMarks);
}

QString frmIif::formulaText() const
{
    return m_master ? m_master->Texte() : m_rtfMain->toPlainText();
}

void frmIif::onPaneTextChanged()
{
    if (m_rtfMain->toPlainText().isEmpty())
        m_etat = EtatVide;
    else if (m_etat == EtatVide)
        m_etat = EtatSaisie;
    else if (m_etat == EtatEdition && m_master)
        m_master->setCtlIsDirty(true);
    updateFileTitle();
    scheduleRecord(); // typed without a tree, the text is a step
    updateHistoryButtons();
}

// Enter in the read-only tree text does nothing: giving the text back and dropping
// the tree is the toolbar's "Valider", never a stray key.
// Enter validates, except in the tree's read-only formula.
void frmIif::onPaneEnter()
{
    if (!m_rtfMain->isLocked())
        runCommand(QStringLiteral("Enregistrer"));
}

void frmIif::onPaneSelectionChanged()
{
    const bool selected = m_rtfMain->selectionLength() > 0;
    button(QStringLiteral("Couper"))->setEnabled(selected && !m_rtfMain->isLocked());
    button(QStringLiteral("Copier"))->setEnabled(selected);
}

void frmIif::updatePasteButton()
{
    button(QStringLiteral("Coller"))
        ->setEnabled(!m_rtfMain->isLocked() && !services().clipboardText().isEmpty());
}

void frmIif::onEdit(const QString&, const QString& texte)
{
    lockPane(false);
    setPaneText(texte);
    m_rtfMain->setSelection(0, m_rtfMain->toPlainText().size());
    m_rtfMain->setFocus();
    m_etat = EtatEdition;
}

void frmIif::onTextChanged(const QString& newText)
{
    m_etat = EtatArbre;
    QString plain = newText;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (plain != m_rtfMain->toPlainText())
        setPaneText(newText);
    lockPane(true);
    refreshLogic();
}

void frmIif::onAreaChange()
{
    if (m_building)
        return; // laid out and redrawn once the tree stands
    relayout();
    if (m_master)
        m_master->Reline();
    m_overlay->update();
}

// The state is left as it is: deleting the whole tree first empties the pane.
void frmIif::onControlRemoved(bool last)
{
    if (last && m_master) {
        // The step is named after the command that took the last box away.
        if (m_stepName.isEmpty())
            m_stepName = m_master->takeLastCommand();
        controls().remove(m_master->Id());
        m_master = nullptr;
        lockPane(false);
        setPanelText(5, kStartupHint);
    }
    relayout();
    refreshLogic();
}

// The surface grows to hold the new node with a margin; it never shrinks here.
void frmIif::onControlAdded(const QString& controlId)
{
    auto* node = qobject_cast<morvane::CtlIif*>(controls().find(controlId));
    if (!node)
        return;
    watchNode(node);
    const QRect surface = twipsGeometry(m_picIntern);
    int w = surface.width();
    int h = surface.height();
    bool grew = false;
    const QPoint corner = viewPoint(QPoint(node->Left() + node->Width() + kTreeMargin,
                                           node->Top() + node->Height() + kTreeMargin));
    const int bottom = corner.y();
    const int right = corner.x();
    if (bottom > h) {
        h = bottom;
        grew = true;
    }
    if (right > w) {
        w = right;
        grew = true;
    }
    if (grew) {
        m_picIntern->resize(platform::toPixels(QSize(w, h)));
        if (!m_building)
            relayout();
    }
}

void frmIif::onBeginDrag(const QString& controlId)
{
    auto* node = qobject_cast<morvane::CtlIif*>(controls().find(controlId));
    if (node)
        services().startDrag(node, platform::toPixels(QPoint(node->CurX(), node->CurY()), zoom()));
}

// An edited part goes back to the tree once its parentheses balance.
void frmIif::applyEditedText()
{
    const QString text = m_rtfMain->toPlainText();
    {
        tavrin::Parenthexte analysis;
        analysis.InitParenth(text);
        if (analysis.Parentheses()->ParErr()) {
            services().messageBox(
                {QStringLiteral("Le nouveau texte comporte une erreur de parenthèse."),
                 platform::MsgButtons::Ok, platform::MsgIcon::None, QStringLiteral("Brelok")});
            return;
        }
    }
    m_master->setCtlIsDirty(false);
    m_stepName = QStringLiteral("éditer");
    m_master->ModifTexte(text);
    m_etat = EtatArbre;
}

// Discards the tree; the pane keeps its text, and the status its count no more.
void frmIif::dropTree()
{
    if (m_master) {
        m_master->RemoveAll();
        m_master = nullptr;
    }
    m_picIntern->clearDrawing();
    setPanelText(5, kStartupHint);
    relayout();
    refreshLogic();
}

} // namespace brelok
