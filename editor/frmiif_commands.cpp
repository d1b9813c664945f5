// The main window's commands: toolbar, the pane's popup menu, drops on the tree
// area and the click on its empty surface.
#include "frmiif.h"

#include "settings/baspublics.h"
#include "textpane.h"
#include "treeexport.h"
#include "ui/frmconfig.h"
#include "ui/helpviewer.h"

#include <ctliif/ctliif.h>
#include <parenthesis/error.h>
#include <platform/control_collection.h>
#include <platform/control_drag.h>
#include <platform/picture_box.h>
#include <platform/services.h>
#include <platform/twips.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWhatsThis>

namespace brelok {

namespace {
const QString& kAppTitle = kAppName;
} // namespace

void frmIif::buildMenu()
{
    m_menu = new QMenu(QStringLiteral("Contextuel"), this);
    m_menu->setObjectName(QStringLiteral("mnuContextuel"));
    const auto add = [this](const QString& name, const QString& caption, auto handler) {
        QAction* action = m_menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add(QStringLiteral("mnuContextuelValider"), QStringLiteral("Valider"),
        [this] { runCommand(QStringLiteral("Enregistrer")); });
    add(QStringLiteral("mnuContextuelAnnuler"), QStringLiteral("Annuler"),
        [this] { runCommand(QStringLiteral("Annuler")); });
    m_menu->addSeparator();
    add(QStringLiteral("mnuContextuelCouper"), QStringLiteral("Couper"),
        [this] { commandCouper(); });
    add(QStringLiteral("mnuContextuelCopier"), QStringLiteral("Copier"),
        [this] { commandCopier(); });
    add(QStringLiteral("mnuContextuelColler"), QStringLiteral("Coller"),
        [this] { commandColler(); });
    add(QStringLiteral("mnuContextuelSupprimer"), QStringLiteral("Supprimer"),
        [this] { commandSupprimer(); });
    m_menu->addSeparator();
    add(QStringLiteral("mnuContextuelDefaire"), QStringLiteral("Défaire"),
        [this] { runCommand(QStringLiteral("Defaire")); });
    add(QStringLiteral("mnuContextuelRefaire"), QStringLiteral("Refaire"),
        [this] { runCommand(QStringLiteral("Refaire")); });
    m_menu->addSeparator();
    add(QStringLiteral("mnuContextuelExporter"), QStringLiteral("Exporter…"),
        [this] { runCommand(QStringLiteral("Exporter")); });
}

void frmIif::showPaneMenu(QPoint globalPos)
{
    const auto item = [this](const char16_t* name) {
        return m_menu->findChild<QAction*>(QString::fromUtf16(name));
    };
    const bool selection = m_rtfMain->selectionLength() != 0;
    const bool text = !m_rtfMain->toPlainText().isEmpty();
    const bool editable = !m_rtfMain->isLocked();
    item(u"mnuContextuelColler")->setEnabled(editable && !services().clipboardText().isEmpty());
    item(u"mnuContextuelCouper")->setEnabled(editable && selection);
    item(u"mnuContextuelCopier")->setEnabled(selection);
    item(u"mnuContextuelSupprimer")->setEnabled(editable && selection);
    item(u"mnuContextuelValider")->setEnabled(text);
    item(u"mnuContextuelAnnuler")->setEnabled(text);
    item(u"mnuContextuelDefaire")->setEnabled(button(QStringLiteral("Defaire"))->isEnabled());
    item(u"mnuContextuelRefaire")->setEnabled(button(QStringLiteral("Refaire"))->isEnabled());
    m_menu->popup(globalPos);
}

void frmIif::runCommand(const QString& key)
{
    if (QAction* action = button(key))
        action->trigger();
}

// Every command runs under one handler: a failure ends the command and is shown.
void frmIif::runGuarded(void (frmIif::*command)())
{
    try {
        (this->*command)();
    } catch (const tavrin::Error& error) {
        services().messageBox(
            {error.description(), platform::MsgButtons::Ok, platform::MsgIcon::None, kAppTitle});
    } catch (const std::exception& error) {
        services().messageBox({QString::fromLocal8Bit(error.what()), platform::MsgButtons::Ok,
                               platform::MsgIcon::None, kAppTitle});
    }
}

// --- Clipboard commands on the pane, in every state ---------------------------------------

// With nothing selected there is nothing to copy: the clipboard keeps what it holds.
void frmIif::commandCopier()
{
    if (m_rtfMain->selectionLength() == 0)
        return;
    const QString text = m_rtfMain->toPlainText();
    services().clearClipboard();
    services().setClipboardText(
        text.mid(m_rtfMain->selectionStart(), m_rtfMain->selectionLength()));
    updatePasteButton();
}

// The whole formula, whatever the pane shows and whatever is selected in it.
void frmIif::commandCopierFormule()
{
    const QString formula = formulaText();
    if (formula.isEmpty()) {
        services().beep();
        return;
    }
    services().clearClipboard();
    services().setClipboardText(formula);
    updatePasteButton();
}

// The commands that change the pane's text leave the tree's text alone.
void frmIif::commandSupprimer()
{
    if (m_rtfMain->isLocked())
        return;
    nameTypingStep(QStringLiteral("supprimer"));
    const QString text = m_rtfMain->toPlainText();
    const int start = m_rtfMain->selectionStart();
    const int length = m_rtfMain->selectionLength();
    setPaneText(text.left(start) + text.right(text.size() - start - length));
    m_rtfMain->setSelection(start, 0);
}

void frmIif::commandCouper()
{
    if (m_rtfMain->isLocked() || m_rtfMain->selectionLength() == 0)
        return;
    commandCopier();
    commandSupprimer();
    nameTypingStep(QStringLiteral("couper"));
    updatePasteButton();
}

void frmIif::commandColler()
{
    if (m_rtfMain->isLocked())
        return;
    nameTypingStep(QStringLiteral("coller"));
    const QString text = m_rtfMain->toPlainText();
    const int start = m_rtfMain->selectionStart();
    const int length = m_rtfMain->selectionLength();
    setPaneText(text.left(start) + services().clipboardText() +
                text.right(text.size() - start - length));
}

// Without a tree, the pane's commands are steps of their own, named after them; the typing
// before them is one already.
void frmIif::nameTypingStep(const QString& name)
{
    if (m_master)
        return;
    if (m_stepName.isEmpty())
        recordStep();
    m_stepName = name;
}

// The tree as a picture, or its formula as indented text, in a file the user names.
void frmIif::commandExporter()
{
    if (!m_master) {
        services().beep();
        return;
    }
    const QString folder = m_exportFolder.isEmpty() ? QDir::homePath() : m_exportFolder;
    const auto answer = services().saveFile(
        {QStringLiteral("Exporter"), folder + QStringLiteral("/formule"), exportFilters()});
    if (!answer)
        return;
    const auto kind = ExportKind(qBound(0, answer->filter, 2));
    const QString path = withExtension(answer->path, kind);
    const QString error = kind == ExportKind::Text
                              ? exportText(m_master->toFormula(), paneParams(), path)
                              : exportPicture(m_picIntern, pictureArea(m_picIntern), path, kind);
    if (!error.isEmpty()) {
        tellFileFailure(path, QStringLiteral("écrit"), error);
        return;
    }
    m_exportFolder = QFileInfo(path).absolutePath();
}

// --- Tree commands ----------------------------------------------------------------------------

void frmIif::commandNouveau()
{
    const formula::TextParams& params = m_settings.params;
    const QString templateText = params.function + QStringLiteral("(Condition") + params.separator +
                                 QStringLiteral("Valeur si vrai") + params.separator +
                                 QStringLiteral("Valeur si faux)");
    // An emptied pane may still go with a tree (the pane was cleared during an
    // edit): that tree is replaced after the question, never built over.
    if (m_etat == EtatVide && !m_master) {
        CreeArborescence(templateText);
        m_stepName = QStringLiteral("nouveau");
        return;
    }
    const QString sentence =
        m_master ? QStringLiteral("L'arborescence et le texte existants seront remplacés par ceux "
                                  "du nouveau contrôle.")
                 : QStringLiteral("Le texte existant sera remplacé par celui du nouveau contrôle.");
    if (services().messageBox({sentence + kCrLf + QStringLiteral("Continuer ?"),
                               platform::MsgButtons::YesNo, platform::MsgIcon::Information,
                               kAppTitle}) == platform::MsgAnswer::No)
        return;
    if (m_master)
        dropTree();
    CreeArborescence(templateText);
    m_stepName = QStringLiteral("nouveau");
}

void frmIif::commandEnregistrer()
{
    switch (m_etat) {
    case EtatVide:
        lockPane(false);
        break;
    case EtatSaisie:
        CreeArborescence(m_rtfMain->toPlainText());
        break;
    case EtatArbre:
        dropTree();
        lockPane(false);
        m_rtfMain->setSelection(0, m_rtfMain->toPlainText().size());
        m_rtfMain->setFocus();
        m_etat = EtatSaisie;
        break;
    case EtatEdition:
        if (m_master)
            applyEditedText();
        break;
    }
}

// Drops the edit without asking; the master sends the tree's text back to the pane.
void frmIif::commandAnnuler()
{
    if (!m_master) {
        services().beep();
        return;
    }
    m_master->setCtlIsDirty(false);
    if (m_master->DeselectAll())
        m_master->DefaultStatus();
}

void frmIif::commandArrange()
{
    if (!m_master) {
        services().beep();
        return;
    }
    m_stepName = QStringLiteral("réorganiser");
    m_master->Arrange();
}

// Cancelling the dialog changes nothing and shows nothing.
void frmIif::commandPolice()
{
    const QFont current = m_rtfMain->font();
    const platform::FontSpec initial{current.families().value(0, current.family()),
                                     current.pointSizeF(), current.bold(), current.italic()};
    const std::optional<platform::FontSpec> chosen = services().chooseFont(initial);
    if (!chosen)
        return;
    QFont font = current;
    font.setFamilies({chosen->family, QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(chosen->pointSize);
    font.setBold(chosen->bold);
    font.setItalic(chosen->italic);
    m_rtfMain->setFont(font);
}

void frmIif::commandConfiguration()
{
    if (showConfig() && m_master) {
        services().messageBox({QStringLiteral("Les changements de paramètres ") +
                                   QStringLiteral("ne prendront effet qu'à la création de la "
                                                  "prochaine arborescence."),
                               platform::MsgButtons::Ok, platform::MsgIcon::Information,
                               QStringLiteral("Configuration Immediate If")});
    }
    refreshLogic(); // the nesting limit of the checks applies at once
}

// Context help: the next click on a control opens the help file at that control's
// topic (or the nearest enclosing one).
void frmIif::commandWhatsThis()
{
    if (!m_whatsThis) {
        qApp->installEventFilter(this);
        m_whatsThis = true;
    }
    QWhatsThis::enterWhatsThisMode();
}

bool frmIif::handleWhatsThis(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::WhatsThis && event->type() != QEvent::QueryWhatsThis)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const int topic = widget ? helpContextAt(widget, static_cast<QHelpEvent*>(event)->pos()) : 0;
    if (event->type() == QEvent::QueryWhatsThis) {
        event->setAccepted(topic > 0);
        return topic > 0;
    }
    qApp->removeEventFilter(this);
    m_whatsThis = false;
    QWhatsThis::leaveWhatsThisMode();
    if (topic > 0)
        services().showHelp(m_helpFile, topic);
    event->accept();
    return true;
}

// The help at its default topic: the overview, with the contents beside it.
void frmIif::commandAide()
{
    services().showHelp(m_helpFile, kHelpDefaultTopic);
}

// --- Drops and clicks on the tree area ----------------------------------------------------------

void frmIif::dropControl(QWidget* target, const QString& controlName, QPoint pixels)
{
    QObject* dragged = controls().find(controlName);
    if (!dragged)
        return;
    const QPoint at = platform::toTwips(pixels);
    auto* node = qobject_cast<morvane::CtlIif*>(dragged);
    const QPoint onTree = treePoint(pixels); // a point of the tree, unscaled
    if (target == m_rtfMain) {
        // Whatever was dragged, a drop on the pane moves the boundary.
        PlaceLimite(twipsGeometry(m_rtfMain).top() + at.y());
        return;
    }
    if (target == m_picIntern) {
        if (node) {
            if (!moveDropped(node, onTree))
                return;
            relayout();
            if (m_master)
                m_master->Reline();
        } else if (dragged == m_lblRedim) {
            PlaceLimite(twipsGeometry(m_picContain).top() + at.y() - m_scrVIif->value());
        }
        return;
    }
    if (target == this) {
        if (node) {
            // The node lands under the mouse: the window's point is taken into the surface.
            const QPoint inSurface = treePoint(m_picIntern->mapFrom(this, pixels));
            if (moveDropped(node, inSurface) && m_master)
                m_master->Reline();
        } else if (dragged == m_lblRedim) {
            PlaceLimite(at.y());
        }
    }
}

// A box dropped with its grab point at `grab` (twips of the tree). Dropped where it is shown,
// as a press and release on its title without a move leaves it, it stays where it stood: the
// twips of the mouse would put it a few twips off and make a change of nothing.
bool frmIif::moveDropped(morvane::CtlIif* node, QPoint grab)
{
    const QPoint to = grab - QPoint(node->CurX(), node->CurY());
    const QPoint from(node->Left(), node->Top());
    if (platform::toPixels(to, zoom()) == platform::toPixels(from, zoom()))
        return false;
    m_stepName = QStringLiteral("déplacer");
    node->Move(to.x(), to.y());
    m_picIntern->clearDrawing();
    return true;
}

void frmIif::dragEnterEvent(QDragEnterEvent* event)
{
    if (platform::decodeControlDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmIif::dragMoveEvent(QDragMoveEvent* event)
{
    if (platform::decodeControlDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void frmIif::dropEvent(QDropEvent* event)
{
    const auto drag = platform::decodeControlDrag(event->mimeData());
    if (!drag) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropControl(this, drag->controlName, event->position().toPoint());
}

// Pressing the splitter starts its drag; the tree surface takes drops and clicks.
bool frmIif::eventFilter(QObject* watched, QEvent* event)
{
    if (m_whatsThis && handleWhatsThis(watched, event))
        return true;
    if (event->type() == QEvent::FocusIn)
        if (auto* node = qobject_cast<morvane::CtlIif*>(watched))
            m_lastFocusedBox = node;
    if (handleUndoKeys(watched, event))
        return true;
    if (handleLogicEvent(watched, event))
        return true;
    // The wheel over the tree, a node included, scrolls it.
    if ((watched == m_picIntern || watched == m_picContain) && event->type() == QEvent::Wheel)
        return scrollByWheel(static_cast<QWheelEvent*>(event));
    if (watched == m_lblRedim && event->type() == QEvent::MouseButtonPress) {
        services().startDrag(m_lblRedim, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    if (watched == m_picIntern) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (platform::decodeControlDrag(drag->mimeData()))
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (const auto drag = platform::decodeControlDrag(drop->mimeData())) {
                drop->acceptProposedAction();
                dropControl(m_picIntern, drag->controlName, drop->position().toPoint());
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The boxes take their own clicks.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                !m_picIntern->controlAt(mouse->position().toPoint()))
                onSurfaceClick();
            return false;
        }
        default:
            break;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

// Shift+Tab from the pane goes back into the tree: to the box that had the focus last, or the
// box that hides it in a collapsed branch, or the top box. Without a tree, an editable pane
// keeps the focus, as a text field does.
bool frmIif::focusNextPrevChild(bool next)
{
    if (next || !m_rtfMain->hasFocus())
        return platform::Form::focusNextPrevChild(next);
    morvane::CtlIif* box = m_lastFocusedBox;
    if (box && controls().find(box->Id()) != box)
        box = nullptr; // gone with its tree, not yet deleted
    while (box && box->isHidden())
        box = qobject_cast<morvane::CtlIif*>(controls().find(box->ParentId()));
    if (!box)
        box = m_master;
    if (box) {
        box->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    if (!m_rtfMain->isLocked())
        return false;
    return platform::Form::focusNextPrevChild(next);
}

// A click on the empty surface: default status, and the selection (and any edit) dropped.
void frmIif::onSurfaceClick()
{
    if (!m_master)
        return;
    m_master->DefaultStatus();
    m_master->DeselectAll();
}

} // namespace brelok
