// The node's three popup menus and their commands.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"

#include <parenthesis/error.h>
#include <platform/services.h>

#include <QMenu>

#include <functional>

namespace morvane {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// One entry of a menu table given to buildMenus; a separator still gets `name` as its object name.
struct Item
{
    const char16_t* name;
    const char16_t* text;            // nullptr: a separator
    std::function<void()> command{}; // run when the item is chosen
    QAction** kept = nullptr;        // where the node keeps the action it adjusts before a popup
};
} // namespace

QMenu* CtlIif::menu(const QString& name)
{
    if (!m_menuCond)
        buildMenus();
    if (name == u"mnuContextuelCond")
        return m_menuCond;
    if (name == u"mnuContextuelValeur")
        return m_menuValeur;
    if (name == u"mnuContextuelTitre")
        return m_menuTitre;
    return nullptr;
}

// Built on first use: a tree may hold thousands of nodes that are never right-clicked.
void CtlIif::buildMenus()
{
    // Each menu is created with menuParent() as its parent, which owns and deletes it when there
    // is one; every item becomes an action or a separator named after `item.name`.
    const auto build = [this](const QString& name, const QString& title,
                              std::initializer_list<Item> items) {
        auto* menu = new QMenu(title, menuParent());
        menu->setObjectName(name);
        for (const Item& item : items) {
            QAction* action =
                item.text ? menu->addAction(QString::fromUtf16(item.text)) : menu->addSeparator();
            action->setObjectName(QString::fromUtf16(item.name));
            // The command is copied into the connection because the initializer_list and its Items
            // end with the statement that calls build; guarded turns a thrown error into a message
            // box instead of letting it leave the slot.
            if (item.command)
                connect(action, &QAction::triggered, this,
                        [this, command = item.command] { guarded(command); });
            // The action is stored in the node's member so that releaseOnPart and releaseOnTitle
            // can enable or retitle it just before each popup.
            if (item.kept)
                *item.kept = action;
        }
        return menu;
    };
    // The condition menu has no paste or add, and its copy always takes ESelectedPartCond; the
    // other menus act on m_selectedPart, which releaseOnPart sets before popping up.
    m_menuCond = build(
        QStringLiteral("mnuContextuelCond"), QStringLiteral("Contextuel Condition"),
        {{u"mnuContextuelCondCopierTxt", u"Copier le texte de la condtion",
          [this] { copyPartText(ESelectedPartCond); }},
         {u"mnuContextuelCondCopierTxtCtl", u"Copier le texte du contrôle",
          [this] { copyNodeText(); }},
         {u"mnuContextuelCondCopierCtl", u"Copier le contrôle", [this] { copyNode(); }},
         {u"mnuContextuelCondCouper", u"Couper le contrôle", [this] { cutNode(); }},
         {u"mnuContextuelCondSéparateur1", nullptr},
         {u"mnuContextuelCondSupprimer", u"Supprimer le contrôle", [this] { askAndDelete(); }},
         {u"mnuContextuelCondSéparateur2", nullptr},
         {u"mnuContextuelCondEditer", u"Editer", [this] { editSelectedPart(); }}});
    // Paste is enabled only while the master's copy buffer holds text, add only when the part
    // holds no call, and edit when it holds no call or holds text with calls.
    m_menuValeur = build(
        QStringLiteral("mnuContextuelValeur"), QStringLiteral("Contextuel Valeur"),
        {{u"mnuContextuelValeurCopierTxt", u"Copier le texte de la valeur",
          [this] { copyPartText(m_selectedPart); }},
         {u"mnuContextuelValeurCopierTxtCtl", u"Copier le texte du contrôle",
          [this] { copyNodeText(); }},
         {u"mnuContextuelValeurCopierCtl", u"Copier le contrôle", [this] { copyNode(); }},
         {u"mnuContextuelValeurCouper", u"Couper le contrôle", [this] { cutNode(); }},
         {u"mnuContextuelValeurColler", u"Coller le contrôle", [this] { pasteIntoPart(); },
          &m_pasteAction},
         {u"mnuContextuelValeurSéparateur1", nullptr},
         {u"mnuContextuelValeurAjouter", u"Ajouter un contrôle", [this] { addNestedCall(); },
          &m_addAction},
         {u"mnuContextuelValeurSupprimer", u"Supprimer le contrôle", [this] { askAndDelete(); }},
         {u"mnuContextuelValeurSéparateur2", nullptr},
         {u"mnuContextuelValeurEditer", u"Editer", [this] { editSelectedPart(); },
          &m_editValueAction}});
    // releaseOnTitle rewrites the value-if-false text from whether the faux label is hidden, and
    // the fold text from m_collapsed, then enables fold only when the box has children.
    m_menuTitre = build(
        QStringLiteral("mnuContextuelTitre"), QStringLiteral("Contextuel titre"),
        {{u"mnuContextuelTitreCopierTxtCtl", u"Copier le texte du contrôle",
          [this] { copyNodeText(); }},
         {u"mnuContextuelTitreCopierCtl", u"Copier le contrôle", [this] { copyNode(); }},
         {u"mnuContextuelTitreCouper", u"Couper le contrôle", [this] { cutNode(); }},
         {u"mnuContextuelTitreSéparateur1", nullptr},
         {u"mnuContextuelTitreSupprimer", u"Supprimer le contrôle", [this] { askAndDelete(); }},
         {u"mnuContextuelTitreSéparateur2", nullptr},
         {u"mnuContextuelTitreValSiFaux", u"Valeur si faux", [this] { toggleValueIfFalse(); },
          &m_valueIfFalseAction},
         {u"mnuContextuelTitreSéparateur3", nullptr},
         {u"mnuContextuelTitreChemin", u"Chemin", [this] { copyConditionPath(); }},
         {u"mnuContextuelTitreReplier", u"Réduire la branche",
          [this] { setCollapsed(!m_collapsed); }, &m_foldAction}});
}

// What the host's history will call the change the command makes; a box outside any tree
// has no history to tell.
void CtlIif::noteCommand(const QString& name)
{
    // The name lands on the master, so every box of a tree writes one shared field, and each later
    // command overwrites it.
    if (CtlIif* master = findNode(m_masterId))
        master->m_lastCommand = name;
}

void CtlIif::askAndDelete()
{
    // The name is noted before DemandeSuppr, so it is noted even when the user declines.
    noteCommand(QStringLiteral("supprimer"));
    DemandeSuppr();
}

// The conditions under which the box is reached, for a note or a query.
void CtlIif::copyConditionPath()
{
    services().clearClipboard();
    services().setClipboardText(conditionPath());
}

void CtlIif::copyNode()
{
    // This goes to the master's own copy buffer, not the system clipboard: it is what
    // pasteIntoPart reads and what enables the paste item.
    MasterCtl()->setStringCopie(Texte());
}

void CtlIif::copyNodeText()
{
    // The system clipboard only; paste never reads it.
    services().clearClipboard();
    services().setClipboardText(Texte());
}

void CtlIif::copyPartText(qint32 part)
{
    services().clearClipboard();
    services().setClipboardText(Caption(part));
}

// The copy buffer is put back when the user declines the deletion.
void CtlIif::cutNode()
{
    noteCommand(QStringLiteral("couper"));
    CtlIif* master = MasterCtl();
    // For example, with the buffer at "A" and Texte() giving "B": if the user declines, the buffer
    // is "A" again; if they accept, it stays "B". Texte() is read before DemandeSuppr, while the
    // box is still whole.
    const QString kept = master->StringCopie();
    master->setStringCopie(Texte());
    if (!DemandeSuppr())
        master->setStringCopie(kept);
}

void CtlIif::editSelectedPart()
{
    // pressOnPart applies the same checks as a click: a part of type ETpValIif only beeps and
    // points to its dependent boxes.
    pressOnPart(m_selectedPart);
}

void CtlIif::addNestedCall()
{
    noteCommand(QStringLiteral("ajouter un contrôle"));
    // With m_nomFonction "F" and m_sepArg ",", the child's text is "F(Condition, Valeur si vrai,
    // Valeur si faux)".
    buildChild(m_selectedPart, m_nomFonction + QStringLiteral("(Condition") + m_sepArg +
                                   QStringLiteral(" Valeur si vrai") + m_sepArg +
                                   QStringLiteral(" Valeur si faux)"));
    // The master's rebuilt text is reported before Arrange places the new box and its children.
    raiseTextChanged(MasterCtl()->ReconsTexte());
    MasterCtl()->Arrange();
    MasterCtl()->DeselectAll();
    DefaultStatus();
}

void CtlIif::pasteIntoPart()
{
    noteCommand(QStringLiteral("coller"));
    const ESelectedPart part = m_selectedPart;
    const QString copied = MasterCtl()->StringCopie();
    // A refused text leaves the part as it was, before any question is asked.
    if (refusesPartText(copied))
        return;
    // With m_complete, the question comes whenever the part holds calls; otherwise it comes only
    // when the part's type is ETpValIif.
    if (m_complete ? partHoldsCalls(part) : TypePart(part) == ETpValIif) {
        const QString question =
            QStringLiteral(
                "L'arborescence à partir de cette partie du contrôle sera redéfinie par le "
                "collage.") +
            kCrLf + QStringLiteral("Continuer ? ");
        if (services().messageBox({question, platform::MsgButtons::YesNo,
                                   platform::MsgIcon::Question}) == platform::MsgAnswer::No)
            return;
        // Any part other than Vrai takes m_extFaux here.
        if (CtlIif* child = part == ESelectedPartVrai ? m_extVrai : m_extFaux)
            child->RemoveAll();
    }
    // What is pasted was told about when it was first read. The complete reading reads it
    // as the part's new text, calls and all.
    if (m_complete)
        rebuildPart(part, copied, true);
    else
        buildChild(part, copied, true);
    raiseTextChanged(MasterCtl()->ReconsTexte());
    MasterCtl()->Arrange();
    MasterCtl()->DeselectAll();
    DefaultStatus();
}

// Adds or removes the optional third argument.
void CtlIif::toggleValueIfFalse()
{
    // Whether the faux label is hidden is the whole state of the optional argument.
    PartLabel* faux = partLabel(ESelectedPartFaux);
    noteCommand(!faux->isHidden() ? QStringLiteral("supprimer la valeur si faux")
                                  : QStringLiteral("ajouter la valeur si faux"));
    if (!faux->isHidden()) {
        // Only a faux part holding calls asks first; plain text is dropped without a question.
        if (partHoldsCalls(ESelectedPartFaux)) {
            if (services().messageBox({QStringLiteral("La partie d'arborescence dépendante de cet "
                                                      "argument sera supprimée. Continuer ?"),
                                       platform::MsgButtons::YesNo,
                                       platform::MsgIcon::Exclamation}) == platform::MsgAnswer::No)
                return;
            removeCalls(ESelectedPartFaux);
            // Reline only draws, so the old lines are wiped first; the master then redraws the
            // whole tree without the removed branch.
            EffaceLignes();
            MasterCtl()->Reline();
        }
        faux->setVisible(false);
        // The hidden label and the empty caption together mark the argument as absent.
        setCaption(ESelectedPartFaux, QString());
    } else {
        faux->setVisible(true);
        setCaption(ESelectedPartFaux, QStringLiteral("Valeur si faux"));
        // Type ETpValString lets pressOnPart edit the placeholder as text instead of beeping.
        setPartType(ESelectedPartFaux, ETpValString);
    }
    raiseTextChanged(MasterCtl()->ReconsTexte());
    MasterCtl()->DeselectAll();
    DefaultStatus();
}

} // namespace morvane
