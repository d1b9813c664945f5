#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace morvane {

class CtlIif;

// How a member is called through the dispatch interface.
enum InvokeKind : int {
    InvokeMethod = 1,
    InvokePropertyGet = 2,
    InvokePropertyPut = 4,
};

// One member of the node's dispatch interface: what the type library lists, and how
// Invoke reaches it.
struct MemberInfo
{
    // Gets the member (let false), lets it (let true, the value last in args) or calls
    // it; by-reference arguments are written back into args.
    using Access = QVariant (*)(CtlIif& node, bool let, QVariantList& args);

    QString name;
    qint32 dispId;
    int kinds; // InvokeKind flags
    QString description;
    // Null for a Qt property of the same name, reached through its QMetaProperty.
    Access access = nullptr;
};

struct EventInfo
{
    QString name;
    qint32 id;
    QStringList parameters;
    QString description;
};

// The members of the interface, in interface order.
const QList<MemberInfo>& typeLibraryMembers();
// The events of the event interface, by identifier.
const QList<EventInfo>& typeLibraryEvents();
// nullptr when no member has that identifier / name (names compared without regard to case).
const MemberInfo* findMember(qint32 dispId);
const MemberInfo* findMember(const QString& name);

} // namespace morvane
