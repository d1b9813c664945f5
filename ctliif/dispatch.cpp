// Late binding: every member of the interface reached through the one member table.
#include "ctliif/ctliif.h"
#include "ctliif/typelib.h"

#include <parenthesis/error.h>

#include <QMetaProperty>

namespace morvane {

namespace {
[[noreturn]] void raiseNotSupported(const QString& what)
{
    throw tavrin::Error(438,
                        QStringLiteral("Propriété ou méthode non gérée par cet objet : ") + what);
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
    if (info->access)
        return info->access(*this, let, args);

    const QMetaObject* meta = metaObject();
    const QMetaProperty property = meta->property(meta->indexOfProperty(info->name.toLatin1()));
    if (!let)
        return property.read(this);
    // A value that does not convert lets the type's empty value, as toInt() or toBool() would.
    QVariant value = args.value(args.size() - 1);
    value.convert(property.metaType());
    property.write(this, value);
    return {};
}

} // namespace morvane
