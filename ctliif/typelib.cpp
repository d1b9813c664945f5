// The node's dispatch interface in one table: each member's name, identifier and
// description, and how it is reached. Invoke, InvokeByName and the type library all
// read it.
#include "ctliif/typelib.h"

#include "ctliif/ctliif.h"

#include <QMetaProperty>

using namespace Qt::StringLiterals;

namespace morvane {

namespace {

// A member that is a Qt property: read-only exactly when the property has no setter.
MemberInfo property(const QString& name, qint32 dispId, const QString& description)
{
    // The property is looked up on CtlIif's static meta-object, so the result depends only on the
    // class and not on any particular node.
    const QMetaObject& meta = CtlIif::staticMetaObject;
    // Qt matches property names exactly, so the table's spelling must equal the Qt property name;
    // indexOfProperty gives -1 when none matches.
    const int index = meta.indexOfProperty(name.toLatin1().constData());
    Q_ASSERT_X(index >= 0, "typeLibraryMembers", "a property member has no Qt property");
    // The index test keeps meta.property away from -1 when assertions are compiled out, and such a
    // member then ends up read-only.
    const bool writable = index >= 0 && meta.property(index).isWritable();
    // No access function is given, so it stays null and the member is reached through its
    // QMetaProperty. Flags, worked: a property with a setter gets 2 | 4 = 6, and one without gets
    // 2.
    return {name, dispId, InvokePropertyGet | (writable ? InvokePropertyPut : 0), description};
}

// A read-only member reached through its own access function instead of a Qt property; its kinds
// are only InvokePropertyGet, so it is never let.
MemberInfo getter(const QString& name, qint32 dispId, const QString& description,
                  MemberInfo::Access access)
{
    return {name, dispId, InvokePropertyGet, description, access};
}

// A callable member with its own access function; every method in the table ignores the let flag
// it is passed.
MemberInfo method(const QString& name, qint32 dispId, const QString& description,
                  MemberInfo::Access access)
{
    return {name, dispId, InvokeMethod, description, access};
}

// QList::value returns a default QVariant past the end, so a missing argument reads as 0, false or
// an empty string instead of failing; RemoveAll called with no argument therefore passes false.
QVariant arg(const QVariantList& args, int i)
{
    return args.value(i);
}

ESelectedPart partArg(const QVariantList& args, int i)
{
    // The integer is cast to ESelectedPart without a range test; a missing argument gives 0,
    // ESelectedPartAucun.
    return ESelectedPart(args.value(i).toInt());
}

// Makes room for the by-reference argument `i` and writes it back.
void writeBack(QVariantList& args, int i, const QVariant& value)
{
    // Growing first lets the caller pass fewer arguments than the member fills: with two arguments
    // and i = 2, the list grows to three, and the new slot holds an invalid QVariant until it is
    // overwritten.
    if (args.size() <= i)
        args.resize(i + 1);
    args[i] = value;
}

// A layout run through late binding: a table cannot travel through a variant, so the
// run starts on the node with a fresh table, and only the rank comes back.
QVariant withRang(QVariantList& args, const std::function<void(qint16*)>& run)
{
    // The rank is read from argument 1 and written back there, and argument 0 is neither read nor
    // touched; a missing argument starts the rank at 0.
    qint16 rang = qint16(arg(args, 1).toInt());
    // The run changes this local copy through the pointer, so its final value is what goes back to
    // the caller.
    run(&rang);
    writeBack(args, 1, rang);
    // The call itself has no result: what the caller gets back is the rewritten argument 1.
    return {};
}

} // namespace

const QList<MemberInfo>& typeLibraryMembers()
{
    // A function-local static, built once on first use (thread-safely) and never changed
    // afterwards, so the references and pointers handed out by findMember stay valid for the life
    // of the program.
    static const QList<MemberInfo> members = {
        property(
            u"StringCopie"_s, 0x40030000,
            u"Contient le texte d'un contrôle copié. Utilisée seulement pour le contrôle principal."_s),
        property(u"CtlIsDirty"_s, 0x40030001, {}),
        property(
            u"CurX"_s, 0x40030002,
            u"Position du curseur sur l'objet au moment de la sélection pour compenser le déplacement pendant le DragDrop"_s),
        property(
            u"CurY"_s, 0x40030003,
            u"Position du curseur sur l'objet au moment de la sélection pour compenser le déplacement pendant le DragDrop"_s),
        property(u"Id"_s, 0x68030020, u"Id du contrôle"_s),
        property(u"NomFonction"_s, 0x6803001F, {}),
        property(u"SepArg"_s, 0x6803001E, {}),
        property(u"SautLigne"_s, 0x6803001D, {}),
        property(u"Citation"_s, 0x6803001C, {}),
        getter(u"TypePart"_s, 0x6803001B, u"Renvoie le type du la partie en argument"_s,
               [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                   // The part comes from argument 0, and the result is converted to qint32 so that
                   // the variant holds a plain integer.
                   return qint32(node.TypePart(partArg(args, 0)));
               }),
        property(u"TypeVrai"_s, 0x6803001A, u"Renvoie le type du la partie \"Valeur si vrai\""_s),
        property(u"TypeFaux"_s, 0x68030019, u"Renvoie le type du la partie \"Valeur si fauxi\""_s),
        property(u"Condition"_s, 0x68030018,
                 u"Texte de l'argument \"Condition\" de la fonction  Iif"_s),
        property(
            u"ValSiVrai"_s, 0x68030017,
            u"Variant renvoyant la partie \"Valeur si vrai\" du contrôle, peut être une variable de chaîne ou un contrôle Iif"_s),
        property(
            u"ValSiFaux"_s, 0x68030016,
            u"Variant renvoyant la partie \"Valeur si faux\" du contrôle, peut être une variable de chaîne ou un contrôle Iif"_s),
        property(u"Erreur"_s, 0x68030015,
                 u"Vrai si le texte inséré dans le contrôle comporte une erreur"_s),
        property(
            u"Chemin"_s, 0x68030014,
            u"Chaîne de caractères \"F\" et \"V\" pour \"Faux\" et \"Vrai\", définie par l'arborescence des contrôles."_s),
        property(u"Titre"_s, 0x68030013, u"Texte de la barre de titre du contrôle."_s),
        property(u"Length"_s, 0x68030012, u"Nombre de caractères dans le texte du contrôle"_s),
        property(u"LengthCond"_s, 0x68030011,
                 u"Nombre de caractères dans le texte de l'argument \"Condition\""_s),
        property(u"LengthVrai"_s, 0x68030010,
                 u"Nombre de caractères dans le texte de l'argument \"Valeur si vrai\""_s),
        property(u"LengthFaux"_s, 0x6803000F,
                 u"Nombre de caractères dans le texte de l'argument \"Valeur si faux\""_s),
        property(u"Niveau"_s, 0x6803000E, u"Niveau du contrôle dans l'arborescence"_s),
        property(u"MasterId"_s, 0x6803000D,
                 u"Id du contrôle principal à la racine de l'arborescence"_s),
        property(
            u"ContainerId"_s, 0x6803000C,
            u"Nom du contrôle conteneur, vide si le contrôle est contenu directement par la Form"_s),
        property(u"ParentId"_s, 0x6803000B, u"Id du contrôle \"parent\""_s),
        property(u"ParentPart"_s, 0x6803000A,
                 u"Renvoie la partie du contrôle propriétaire contenant le contrôle"_s),
        property(
            u"Texte"_s, 0x68030009,
            u"Texte complet de la fonction Iif répartie dans les différentes parties du contrôle."_s),
        property(
            u"Edition"_s, 0x68030008,
            u"Renvoie Vrai si le contrôle est en cours d'édition. Si aucune erreur ne s'est produite, un seul contrôle à la fois peut faire l'objet d'une édition."_s),
        property(u"SelectedPart"_s, 0x68030006,
                 u"Renvoie ou définit la partie sélectionnée du contrôle."_s),
        property(u"SelectedText"_s, 0x68030005,
                 u"Renvoie le texte de la partie sélectionnée du contrôle."_s),
        property(u"Selection"_s, 0x68030004, u"Renvoie vrai si le contrôle est sélectionné"_s),
        {u"Caption"_s, 0x68030003, InvokePropertyGet | InvokePropertyPut,
         u"Texte contenu dans une partie du contrôle"_s,
         [](CtlIif& node, bool let, QVariantList& args) -> QVariant {
             // With let false this is a read: argument 0 names the part whose text is returned.
             if (!let)
                 return node.Caption(arg(args, 0).toInt());
             // For a let, argument 0 still names the part and the new text is the last argument,
             // as the Access convention says: with args {2, "x"}, part 2 gets "x".
             node.setCaption(arg(args, 0).toInt(), args.value(args.size() - 1).toString());
             return {};
         }},
        getter(u"OwnerObj"_s, 0x68030002, u"Renvoie la feuille propriétaire du contrôle."_s,
               [](CtlIif& node, bool, QVariantList&) -> QVariant {
                   return QVariant::fromValue(node.OwnerObj());
               }),
        getter(u"MasterCtl"_s, 0x68030001, u"Renvoie le contrôle principal de l'arborescence."_s,
               [](CtlIif& node, bool, QVariantList&) -> QVariant {
                   // The explicit QObject* makes the variant carry a plain object pointer,
                   // whatever pointer type MasterCtl declares.
                   return QVariant::fromValue<QObject*>(node.MasterCtl());
               }),
        getter(
            u"RefPointAncr"_s, 0x68030000,
            u"Renvoie les références des points d'ancrages du contrôle pour les lignes de liaison."_s,
            [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                return QVariant::fromValue(node.RefPointAncr(partArg(args, 0)));
            }),
        method(u"DeselectAll"_s, 0x6003003F, u"Déselectionne tous les contrôles affichés."_s,
               [](CtlIif& node, bool, QVariantList&) -> QVariant { return node.DeselectAll(); }),
        method(
            u"PreSelecCtl"_s, 0x60030040,
            u"Lors de la sélection d'une partie de contrôle contenant une fonction Iif, refuse la sélection et passe en italique les contrôles dépendants éditables."_s,
            [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                // A member with no result: its access function returns an invalid QVariant, as
                // every such member here does.
                node.PreSelecCtl(partArg(args, 0));
                return {};
            }),
        method(
            u"RemoveAll"_s, 0x60030041,
            u"Supprime tous les contrôles du contrôle appelant, et le contrôle appelant avec si l'argument en option est à False.\r\n"_s,
            [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                // Argument 0 is optional; when it is absent it reads as false.
                node.RemoveAll(arg(args, 0).toBool());
                return {};
            }),
        method(u"Reline"_s, 0x60030042, u"Redessine les lignes de liaison de l'arborescence."_s,
               [](CtlIif& node, bool, QVariantList&) -> QVariant {
                   node.Reline();
                   return {};
               }),
        method(
            u"ModifTexte"_s, 0x60030043,
            u"Mise à jour du texte du contrôle après édition. L'appel de procédure attaque par le contrôle principal et parcourt les contrôles à la recherche de celui qui est en cours d'édition."_s,
            [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                node.ModifTexte(arg(args, 0).toString());
                return {};
            }),
        method(
            u"ReconsTexte"_s, 0x60030044,
            u"Effectue une itération dans les contrôles en reconstituant le texte complet de la fonction Iif principale. Pour une restitution complète du texte, la procédure doit être lancée dans le contrôle principal."_s,
            [](CtlIif& node, bool, QVariantList&) -> QVariant { return node.ReconsTexte(); }),
        method(
            u"GetMaxSize"_s, 0x60030045,
            u"Définit la taille du contrôle conteneur avec les extrémités des contrôles situés aux positions les plus extrèmes de l'arborescence."_s,
            [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                // Missing coordinates start at 0.
                qint32 x = arg(args, 0).toInt();
                qint32 y = arg(args, 1).toInt();
                const bool result = node.GetMaxSize(x, y);
                // The list is replaced by exactly {x, y}, so the caller reads the updated pair at
                // positions 0 and 1 and any further arguments are dropped.
                args = {x, y};
                return result;
            }),
        method(u"Reorganiser"_s, 0x60030046, {},
               [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                   // No table is passed in; withRang carries only the rank, in and out through
                   // argument 1.
                   return withRang(args, [&](qint16* rang) { node.Reorganiser(nullptr, rang); });
               }),
        method(u"Arrange"_s, 0x60030047, {},
               [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                   // The same shape as Reorganiser: only the rank crosses the late-bound call.
                   return withRang(args, [&](qint16* rang) { node.Arrange(nullptr, rang); });
               }),
        method(u"GetInfo"_s, 0x60030048, {},
               [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                   // Both counts are narrowed to qint16 on the way in, and afterwards the list is
                   // replaced by exactly the two results.
                   qint16 nombre = qint16(arg(args, 0).toInt());
                   qint16 niveaux = qint16(arg(args, 1).toInt());
                   node.GetInfo(nombre, niveaux);
                   args = {nombre, niveaux};
                   return {};
               }),
        method(u"LetParams"_s, 0x60030049, {},
               [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                   // All four parameters arrive as strings; any that are missing are empty.
                   node.LetParams(arg(args, 0).toString(), arg(args, 1).toString(),
                                  arg(args, 2).toString(), arg(args, 3).toString());
                   return {};
               }),
        method(
            u"SupprCtl"_s, 0x6003004A,
            u"Permet la transmission de l'appel de suppression du menu contextuel vers le contrôle parent pour une suppression \"de l'extérieur\"."_s,
            [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                node.SupprCtl(partArg(args, 0));
                return {};
            }),
        method(u"GetNbIif"_s, 0x6003004B, {},
               [](CtlIif& node, bool, QVariantList&) -> QVariant { return node.GetNbIif(); }),
        method(u"EditEnCours"_s, 0x6003004C, {},
               [](CtlIif& node, bool, QVariantList&) -> QVariant { return node.EditEnCours(); }),
        method(u"DefaultStatus"_s, 0x6003004D, {},
               [](CtlIif& node, bool, QVariantList&) -> QVariant {
                   node.DefaultStatus();
                   return {};
               }),
        method(u"GetNewPos"_s, 0x6003004F, {},
               [](CtlIif& node, bool, QVariantList& args) -> QVariant {
                   // Argument 2 is in and out, passed by pointer; argument 0 is narrowed to qint16
                   // before the call.
                   qint32 last = arg(args, 2).toInt();
                   const qint32 result =
                       node.GetNewPos(qint16(arg(args, 0).toInt()), arg(args, 1).toString(), &last);
                   // writeBack grows the list when the caller gave only two arguments, so the out
                   // value still lands at index 2.
                   writeBack(args, 2, last);
                   return result;
               }),
    };
    return members;
}
const QList<EventInfo>& typeLibraryEvents()
{
    // Built once, like the member table; the identifiers run from 1 to 7 in list order.
    static const QList<EventInfo> events = {
        {u"Edit"_s,
         1,
         {u"ControlId"_s, u"Texte"_s},
         u"Affichage du texte d'une partie du contrôle dans la fenêtre d'édtion"_s},
        {u"AreaChange"_s,
         2,
         {},
         u"Changement de la disposition des contrôles redéfinissant la surface du contrôle conteneur"_s},
        {u"ControlRemoved"_s, 3, {u"Last"_s}, u"Suppression d'un contrôle."_s},
        {u"ControlAdded"_s, 4, {u"ControlId"_s}, u"Ajout d'un contrôle."_s},
        {u"BeginDrag"_s,
         5,
         {u"ControlId"_s},
         u"Lance la procédure Drag du contrôle dans la Form propriétaire"_s},
        {u"TextChanged"_s, 6, {u"NewText"_s}, {}},
        {u"StatusMessage"_s, 7, {u"Texte"_s}, {}},
    };
    return events;
}

const MemberInfo* findMember(qint32 dispId)
{
    // A linear scan in table order, in which the first member with that identifier wins.
    for (const MemberInfo& m : typeLibraryMembers()) {
        if (m.dispId == dispId)
            return &m;
    }
    return nullptr;
}

const MemberInfo* findMember(const QString& name)
{
    for (const MemberInfo& m : typeLibraryMembers()) {
        // Case is ignored, so "caption" and "CAPTION" both find Caption; the first match in table
        // order is returned.
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

} // namespace morvane
