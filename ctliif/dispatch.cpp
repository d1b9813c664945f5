// Late binding: every member of the interface reached by its dispatch identifier.
#include "ctliif/ctliif.h"
#include "ctliif/typelib.h"

#include <parenthesis/error.h>

namespace morvane {

namespace {
[[noreturn]] void raiseNotSupported(const QString& what)
{
    throw tavrin::Error(438,
                        QStringLiteral("Propriété ou méthode non gérée par cet objet : ") + what);
}

QVariant arg(const QVariantList& args, int i)
{
    return args.value(i);
}
ESelectedPart partArg(const QVariantList& args, int i)
{
    return ESelectedPart(args.value(i).toInt());
}
} // namespace

QVariant CtlIif::InvokeByName(const QString& member, int kind, QVariantList& args)
{
    const MemberInfo* info = findMember(member);
    if (!info)
        raiseNotSupported(member);
    return Invoke(info->dispId, kind, args);
}

// `args` holds the arguments in declaration order; for a property let, the
// value comes last. By-reference arguments are written back into `args`.
QVariant CtlIif::Invoke(qint32 dispId, int kind, QVariantList& args)
{
    const MemberInfo* info = findMember(dispId);
    if (!info || (info->kinds & kind) == 0)
        raiseNotSupported(info ? info->name : QString::number(dispId, 16));
    const bool let = kind == InvokePropertyPut;
    const QVariant value = let ? args.value(args.size() - 1) : QVariant();

    switch (dispId) {
    case 0x40030000:
        return let ? (setStringCopie(value.toString()), QVariant()) : QVariant(StringCopie());
    case 0x40030001:
        return let ? (setCtlIsDirty(value.toBool()), QVariant()) : QVariant(CtlIsDirty());
    case 0x40030002:
        return let ? (setCurX(qint16(value.toInt())), QVariant()) : QVariant(CurX());
    case 0x40030003:
        return let ? (setCurY(qint16(value.toInt())), QVariant()) : QVariant(CurY());
    case 0x68030020:
        return let ? (setId(value.toString()), QVariant()) : QVariant(Id());
    case 0x6803001F:
        return let ? (setNomFonction(value.toString()), QVariant()) : QVariant(NomFonction());
    case 0x6803001E:
        return let ? (setSepArg(value.toString()), QVariant()) : QVariant(SepArg());
    case 0x6803001D:
        return let ? (setSautLigne(value.toString()), QVariant()) : QVariant(SautLigne());
    case 0x6803001C:
        return let ? (setCitation(value.toString()), QVariant()) : QVariant(Citation());
    case 0x6803001B:
        return qint32(TypePart(partArg(args, 0)));
    case 0x6803001A:
        return qint32(TypeVrai());
    case 0x68030019:
        return qint32(TypeFaux());
    case 0x68030018:
        return let ? (setCondition(value.toString()), QVariant()) : QVariant(Condition());
    case 0x68030017:
        return ValSiVrai();
    case 0x68030016:
        return ValSiFaux();
    case 0x68030015:
        return let ? (setErreur(value.toBool()), QVariant()) : QVariant(Erreur());
    case 0x68030014:
        return let ? (setChemin(value.toString()), QVariant()) : QVariant(Chemin());
    case 0x68030013:
        return let ? (setTitre(value.toString()), QVariant()) : QVariant(Titre());
    case 0x68030012:
        return Length();
    case 0x68030011:
        return LengthCond();
    case 0x68030010:
        return LengthVrai();
    case 0x6803000F:
        return LengthFaux();
    case 0x6803000E:
        return let ? (setNiveau(qint16(value.toInt())), QVariant()) : QVariant(Niveau());
    case 0x6803000D:
        return let ? (setMasterId(value.toString()), QVariant()) : QVariant(MasterId());
    case 0x6803000C:
        return let ? (setContainerId(value.toString()), QVariant()) : QVariant(ContainerId());
    case 0x6803000B:
        return let ? (setParentId(value.toString()), QVariant()) : QVariant(ParentId());
    case 0x6803000A:
        return let ? (setParentPart(ESelectedPart(value.toInt())), QVariant())
                   : QVariant(qint32(ParentPart()));
    case 0x68030009:
        return let ? (setTexte(value.toString()), QVariant()) : QVariant(Texte());
    case 0x68030008:
        return Edition();
    case 0x68030006:
        return qint32(SelectedPart());
    case 0x68030005:
        return SelectedText();
    case 0x68030004:
        return Selection();
    case 0x68030003:
        if (let) {
            setCaption(arg(args, 0).toInt(), value.toString());
            return {};
        }
        return Caption(arg(args, 0).toInt());
    case 0x68030002:
        return QVariant::fromValue(OwnerObj());
    case 0x68030001:
        return QVariant::fromValue<QObject*>(MasterCtl());
    case 0x68030000:
        return QVariant::fromValue(RefPointAncr(partArg(args, 0)));
    case 0x6003003F:
        return DeselectAll();
    case 0x60030040:
        PreSelecCtl(partArg(args, 0));
        return {};
    case 0x60030041:
        RemoveAll(arg(args, 0).toBool());
        return {};
    case 0x60030042:
        Reline();
        return {};
    case 0x60030043:
        ModifTexte(arg(args, 0).toString());
        return {};
    case 0x60030044:
        return ReconsTexte();
    case 0x60030045: {
        qint32 x = arg(args, 0).toInt();
        qint32 y = arg(args, 1).toInt();
        const bool result = GetMaxSize(x, y);
        args = {x, y};
        return result;
    }
    case 0x60030046:
    case 0x60030047: {
        // A table cannot travel through a variant here: a run is started on the master.
        qint16 rang = qint16(arg(args, 1).toInt());
        if (dispId == 0x60030046)
            Reorganiser(nullptr, &rang);
        else
            Arrange(nullptr, &rang);
        if (args.size() < 2)
            args.resize(2);
        args[1] = rang;
        return {};
    }
    case 0x60030048: {
        qint16 nombre = qint16(arg(args, 0).toInt());
        qint16 niveaux = qint16(arg(args, 1).toInt());
        GetInfo(nombre, niveaux);
        args = {nombre, niveaux};
        return {};
    }
    case 0x60030049:
        LetParams(arg(args, 0).toString(), arg(args, 1).toString(), arg(args, 2).toString(),
                  arg(args, 3).toString());
        return {};
    case 0x6003004A:
        SupprCtl(partArg(args, 0));
        return {};
    case 0x6003004B:
        return GetNbIif();
    case 0x6003004C:
        return EditEnCours();
    case 0x6003004D:
        DefaultStatus();
        return {};
    case 0x6003004F: {
        qint32 last = arg(args, 2).toInt();
        const qint32 result =
            GetNewPos(qint16(arg(args, 0).toInt()), arg(args, 1).toString(), &last);
        if (args.size() < 3)
            args.resize(3);
        args[2] = last;
        return result;
    }
    }
    raiseNotSupported(info->name);
}

} // namespace morvane
