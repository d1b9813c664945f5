#pragma once

#include "box_input.h"

#include <ctliif/ctliif.h>
#include <ctliif/partlabel.h>
#include <ctliif/registration.h>
#include <formula/call.h>
#include <formula/grammar.h>
#include <platform/control_collection.h>
#include <platform/form.h>
#include <platform/picture_box.h>
#include <platform/testing/scripted_services.h>

#include <QHash>
#include <QStringList>
#include <memory>

namespace morvane {

// Reaches the node's private operations from the tests.
class CtlIifTestAccess
{
public:
    static void AjoutCtl(CtlIif* node, ESelectedPart part) { node->AjoutCtl(part); }
    static bool DemandeSuppr(CtlIif* node) { return node->DemandeSuppr(); }
    static void SelecCtl(CtlIif* node) { node->SelecCtl(); }
    static void EffaceLignes(CtlIif* node) { node->EffaceLignes(); }
    // Raises an event given by its exact name through its own helper; any other name,
    // in another letter case included, raises nothing.
    static void raiseEvent(CtlIif* node, const QString& name, const QVariantList& args)
    {
        const auto text = [&args](int i) { return args.value(i).toString(); };
        if (name == u"BeginDrag")
            node->raiseBeginDrag(text(0));
        else if (name == u"ControlRemoved")
            node->raiseControlRemoved(args.value(0).toBool());
        else if (name == u"Edit")
            node->raiseEdit(text(0), text(1));
        else if (name == u"TextChanged")
            node->raiseTextChanged(text(0));
        else if (name == u"ControlAdded")
            node->raiseControlAdded(text(0));
        else if (name == u"AreaChange")
            node->raiseAreaChange();
        else if (name == u"StatusMessage")
            node->raiseStatusMessage(text(0));
    }
    static QString suite(const CtlIif* node) { return node->m_suite; }
    static void setEdition(CtlIif* node, ESelectedPart part, const QString& before)
    {
        node->m_selectedPart = part;
        node->m_edition = true;
        node->m_texteAvant = before;
    }
};

} // namespace morvane

namespace testing {

// An offscreen owner form "frmIif" with its drawing surface "picIntern", scripted
// services, and the events the host receives from the master, as text.
class NodeFixture
{
public:
    platform::testing::ScriptedServices services;
    std::unique_ptr<platform::Form> form;
    platform::PictureBox* picIntern = nullptr;
    QStringList events;

    NodeFixture()
    {
        morvane::registerControls();
        form = std::make_unique<platform::Form>(services, QStringLiteral("frmIif"));
        form->resize(800, 600);
        picIntern = new platform::PictureBox(form.get());
        picIntern->setObjectName(QStringLiteral("picIntern"));
        picIntern->resize(4000, 3000);
        form->controls().adopt(picIntern);
    }

    // A master named "iifMaster" inside picIntern, with the default parameters.
    morvane::CtlIif* createMaster(qint32 left = 3000, qint32 top = 1000, bool inContainer = true)
    {
        auto* master = qobject_cast<morvane::CtlIif*>(form->controls().add(
            morvane::kClassId, QStringLiteral("iifMaster"), inContainer ? picIntern : nullptr));
        master->setNiveau(1);
        master->Move(left, top);
        master->setVisible(true);
        master->LetParams(QStringLiteral("Iif"), QStringLiteral(", "), QStringLiteral(" _"),
                          QStringLiteral("\""));
        listen(master);
        return master;
    }

    void listen(morvane::CtlIif* master)
    {
        QObject::connect(master, &morvane::CtlIif::EventRaised,
                         [this](const QString& name, const QVariantList& args) {
                             QStringList parts;
                             for (const QVariant& a : args)
                                 parts << a.toString();
                             events << name + u'(' + parts.join(u',') + u')';
                         });
    }

    morvane::CtlIif* node(const QString& name) const
    {
        return qobject_cast<morvane::CtlIif*>(form->controls().find(name));
    }

    // Grows a child on a value part, as the parser would, and gives it captions.
    morvane::CtlIif* grow(morvane::CtlIif* parent, morvane::ESelectedPart part,
                          const QString& cond = QStringLiteral("c"),
                          const QString& vrai = QStringLiteral("v"),
                          const QString& faux = QStringLiteral("f"))
    {
        morvane::CtlIifTestAccess::AjoutCtl(parent, part);
        morvane::CtlIif* child =
            part == morvane::ESelectedPartVrai ? parent->extVrai() : parent->extFaux();
        child->setCaption(1, cond);
        child->setCaption(2, vrai);
        child->setCaption(3, faux);
        return child;
    }

    QStringList takeEvents()
    {
        QStringList out = events;
        events.clear();
        return out;
    }
};

// Every node of a subtree in visiting order (a node, then its children's subtrees in order:
// the calls of its condition, its value if true, its value if false).
inline QList<morvane::CtlIif*> subtree(morvane::CtlIif* root)
{
    QList<morvane::CtlIif*> out;
    QList<morvane::CtlIif*> pending{root};
    while (!pending.isEmpty()) {
        morvane::CtlIif* node = pending.takeLast();
        out << node;
        const std::vector<morvane::CtlIif*> children = node->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending << *it;
    }
    return out;
}

inline QString typeName(morvane::ETpVal type)
{
    switch (type) {
    case morvane::ETpValErr:
        return QStringLiteral("Err");
    case morvane::ETpValVide:
        return QStringLiteral("Vide");
    case morvane::ETpValString:
        return QStringLiteral("Str");
    case morvane::ETpValIif:
        return QStringLiteral("Iif");
    }
    return QString::number(type);
}

// One line per node of the subtree: Chemin, the three stored captions (ampersands
// doubled) in brackets, "~" before a hidden value if false, "!" after a value on the
// button-face colour, the two types and Texte. Example: P [a][b]~[] Str/Vide Iif (a, b)
inline QStringList describeTree(morvane::CtlIif* root)
{
    QStringList lines;
    for (morvane::CtlIif* node : subtree(root)) {
        QString line = node->Chemin() + u' ';
        for (int part = 1; part <= 3; ++part) {
            morvane::PartLabel* label = node->partLabel(part);
            if (part == 3 && label->isHidden())
                line += u'~';
            line += u'[' + label->caption() + u']';
            if (label->backColor() == morvane::kColorButtonFace)
                line += u'!';
        }
        line += u' ' + typeName(node->TypeVrai()) + u'/' + typeName(node->TypeFaux()) + u' ' +
                node->Texte();
        lines << line;
    }
    return lines;
}

// A message box in one line: icon letter (I, Q, E or -), help number when there is
// help, then the text. Example: "E11 Le texte à insérer ..."
inline QString describeBox(const platform::MessageRequest& box)
{
    static const char icons[] = {'-', 'I', 'Q', 'E'};
    QString line(QChar::fromLatin1(icons[int(box.icon)]));
    if (box.helpContext != 0)
        line += QString::number(box.helpContext);
    return line + u' ' + box.text;
}

inline QStringList describeBoxes(const QList<platform::MessageRequest>& boxes)
{
    QStringList lines;
    for (const auto& box : boxes)
        lines << describeBox(box);
    return lines;
}

// The formula a subtree of nodes shows, as a value of the formula library: what a part
// holds and of what kind, as the node shows it.
inline formula::Call callOfTree(morvane::CtlIif* root)
{
    const auto valueOf = [](morvane::CtlIif* node, qint32 part) {
        const morvane::ETpVal type = node->TypePart(morvane::ESelectedPart(part));
        formula::Value value = formula::Value::ofText(node->Caption(part));
        if (type == morvane::ETpValIif) {
            value.kind = formula::Value::Kind::Call;
            value.text.clear();
        } else if (type == morvane::ETpValErr) {
            // In error: a call the reading refused, or a call after other text.
            value.kind = formula::startsWithCall(value.text, node->NomFonction())
                             ? formula::Value::Kind::RefusedCall
                             : formula::Value::Kind::CallAfterText;
        } else if (node->Citation().size() == 1 && value.text.startsWith(node->Citation())) {
            const formula::CallMatch call = formula::findCall(value.text, node->NomFonction());
            if (call.found() && formula::nonBlankBefore(value.text, call.name) == 1)
                value.kind = formula::Value::Kind::QuotedCall;
        }
        return value;
    };
    // Built from the deepest nodes up, so that each call takes its nested calls whole.
    const QList<morvane::CtlIif*> nodes = subtree(root);
    QHash<morvane::CtlIif*, formula::Call> built;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        morvane::CtlIif* node = *it;
        formula::Call call;
        call.condition = formula::Value::ofText(node->Caption(morvane::ESelectedPartCond));
        call.ifTrue = valueOf(node, morvane::ESelectedPartVrai);
        if (node->extVrai())
            call.ifTrue.call = std::make_unique<formula::Call>(built.take(node->extVrai()));
        if (!node->partLabel(morvane::ESelectedPartFaux)->isHidden()) {
            call.ifFalse = valueOf(node, morvane::ESelectedPartFaux);
            if (node->extFaux())
                call.ifFalse->call = std::make_unique<formula::Call>(built.take(node->extFaux()));
        }
        call.trailing = morvane::CtlIifTestAccess::suite(node);
        built.insert(node, std::move(call));
    }
    return built.take(root);
}

} // namespace testing
