#include "ctliif/typelib.h"

using namespace Qt::StringLiterals;

namespace morvane {

namespace {
constexpr int Get = InvokePropertyGet;
constexpr int GetLet = InvokePropertyGet | InvokePropertyPut;
constexpr int Method = InvokeMethod;
} // namespace

const QList<MemberInfo>& typeLibraryMembers()
{
    static const QList<MemberInfo> members = {
        {u"StringCopie"_s, 0x40030000, GetLet,
         u"Contient le texte d'un contrôle copié. Utilisée seulement pour le contrôle principal."_s},
        {u"CtlIsDirty"_s, 0x40030001, GetLet, {}},
        {u"CurX"_s, 0x40030002, GetLet,
         u"Position du curseur sur l'objet au moment de la sélection pour compenser le déplacement pendant le DragDrop"_s},
        {u"CurY"_s, 0x40030003, GetLet,
         u"Position du curseur sur l'objet au moment de la sélection pour compenser le déplacement pendant le DragDrop"_s},
        {u"Id"_s, 0x68030020, GetLet, u"Id du contrôle"_s},
        {u"NomFonction"_s, 0x6803001F, GetLet, {}},
        {u"SepArg"_s, 0x6803001E, GetLet, {}},
        {u"SautLigne"_s, 0x6803001D, GetLet, {}},
        {u"Citation"_s, 0x6803001C, GetLet, {}},
        {u"TypePart"_s, 0x6803001B, Get, u"Renvoie le type du la partie en argument"_s},
        {u"TypeVrai"_s, 0x6803001A, Get, u"Renvoie le type du la partie \"Valeur si vrai\""_s},
        {u"TypeFaux"_s, 0x68030019, Get, u"Renvoie le type du la partie \"Valeur si fauxi\""_s},
        {u"Condition"_s, 0x68030018, GetLet,
         u"Texte de l'argument \"Condition\" de la fonction  Iif"_s},
        {u"ValSiVrai"_s, 0x68030017, Get,
         u"Variant renvoyant la partie \"Valeur si vrai\" du contrôle, peut être une variable de chaîne ou un contrôle Iif"_s},
        {u"ValSiFaux"_s, 0x68030016, Get,
         u"Variant renvoyant la partie \"Valeur si faux\" du contrôle, peut être une variable de chaîne ou un contrôle Iif"_s},
        {u"Erreur"_s, 0x68030015, GetLet,
         u"Vrai si le texte inséré dans le contrôle comporte une erreur"_s},
        {u"Chemin"_s, 0x68030014, GetLet,
         u"Chaîne de caractères \"F\" et \"V\" pour \"Faux\" et \"Vrai\", définie par l'arborescence des contrôles."_s},
        {u"Titre"_s, 0x68030013, GetLet, u"Texte de la barre de titre du contrôle."_s},
        {u"Length"_s, 0x68030012, Get, u"Nombre de caractères dans le texte du contrôle"_s},
        {u"LengthCond"_s, 0x68030011, Get,
         u"Nombre de caractères dans le texte de l'argument \"Condition\""_s},
        {u"LengthVrai"_s, 0x68030010, Get,
         u"Nombre de caractères dans le texte de l'argument \"Valeur si vrai\""_s},
        {u"LengthFaux"_s, 0x6803000F, Get,
         u"Nombre de caractères dans le texte de l'argument \"Valeur si faux\""_s},
        {u"Niveau"_s, 0x6803000E, GetLet, u"Niveau du contrôle dans l'arborescence"_s},
        {u"MasterId"_s, 0x6803000D, GetLet,
         u"Id du contrôle principal à la racine de l'arborescence"_s},
        {u"ContainerId"_s, 0x6803000C, GetLet,
         u"Nom du contrôle conteneur, vide si le contrôle est contenu directement par la Form"_s},
        {u"ParentId"_s, 0x6803000B, GetLet, u"Id du contrôle \"parent\""_s},
        {u"ParentPart"_s, 0x6803000A, GetLet,
         u"Renvoie la partie du contrôle propriétaire contenant le contrôle"_s},
        {u"Texte"_s, 0x68030009, GetLet,
         u"Texte complet de la fonction Iif répartie dans les différentes parties du contrôle."_s},
        {u"Edition"_s, 0x68030008, Get,
         u"Renvoie Vrai si le contrôle est en cours d'édition. Si aucune erreur ne s'est produite, un seul contrôle à la fois peut faire l'objet d'une édition."_s},
        {u"SelectedPart"_s, 0x68030006, Get,
         u"Renvoie ou définit la partie sélectionnée du contrôle."_s},
        {u"SelectedText"_s, 0x68030005, Get,
         u"Renvoie le texte de la partie sélectionnée du contrôle."_s},
        {u"Selection"_s, 0x68030004, Get, u"Renvoie vrai si le contrôle est sélectionné"_s},
        {u"Caption"_s, 0x68030003, GetLet, u"Texte contenu dans une partie du contrôle"_s},
        {u"OwnerObj"_s, 0x68030002, Get, u"Renvoie la feuille propriétaire du contrôle."_s},
        {u"MasterCtl"_s, 0x68030001, Get, u"Renvoie le contrôle principal de l'arborescence."_s},
        {u"RefPointAncr"_s, 0x68030000, Get,
         u"Renvoie les références des points d'ancrages du contrôle pour les lignes de liaison."_s},
        {u"DeselectAll"_s, 0x6003003F, Method, u"Déselectionne tous les contrôles affichés."_s},
        {u"PreSelecCtl"_s, 0x60030040, Method,
         u"Lors de la sélection d'une partie de contrôle contenant une fonction Iif, refuse la sélection et passe en italique les contrôles dépendants éditables."_s},
        {u"RemoveAll"_s, 0x60030041, Method,
         u"Supprime tous les contrôles du contrôle appelant, et le contrôle appelant avec si l'argument en option est à False.\r\n"_s},
        {u"Reline"_s, 0x60030042, Method, u"Redessine les lignes de liaison de l'arborescence."_s},
        {u"ModifTexte"_s, 0x60030043, Method,
         u"Mise à jour du texte du contrôle après édition. L'appel de procédure attaque par le contrôle principal et parcourt les contrôles à la recherche de celui qui est en cours d'édition."_s},
        {u"ReconsTexte"_s, 0x60030044, Method,
         u"Effectue une itération dans les contrôles en reconstituant le texte complet de la fonction Iif principale. Pour une restitution complète du texte, la procédure doit être lancée dans le contrôle principal."_s},
        {u"GetMaxSize"_s, 0x60030045, Method,
         u"Définit la taille du contrôle conteneur avec les extrémités des contrôles situés aux positions les plus extrèmes de l'arborescence."_s},
        {u"Reorganiser"_s, 0x60030046, Method, {}},
        {u"Arrange"_s, 0x60030047, Method, {}},
        {u"GetInfo"_s, 0x60030048, Method, {}},
        {u"LetParams"_s, 0x60030049, Method, {}},
        {u"SupprCtl"_s, 0x6003004A, Method,
         u"Permet la transmission de l'appel de suppression du menu contextuel vers le contrôle parent pour une suppression \"de l'extérieur\"."_s},
        {u"GetNbIif"_s, 0x6003004B, Method, {}},
        {u"EditEnCours"_s, 0x6003004C, Method, {}},
        {u"DefaultStatus"_s, 0x6003004D, Method, {}},
        {u"GetNewPos"_s, 0x6003004F, Method, {}},
    };
    return members;
}

const QList<EventInfo>& typeLibraryEvents()
{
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
    for (const MemberInfo& m : typeLibraryMembers()) {
        if (m.dispId == dispId)
            return &m;
    }
    return nullptr;
}

const MemberInfo* findMember(const QString& name)
{
    for (const MemberInfo& m : typeLibraryMembers()) {
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

} // namespace morvane
