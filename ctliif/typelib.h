#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace morvane {

// How a member is called through the dispatch interface.
enum InvokeKind : int {
    InvokeMethod = 1,
    InvokePropertyGet = 2,
    InvokePropertyPut = 4,
};

// One member of the node's dispatch interface, as its type library lists it.
struct MemberInfo
{
    QString name;
    qint32 dispId;
    int kinds; // InvokeKind flags
    QString description;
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
