#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace platform {

// The controls of one form, looked up by name: widgets, and windowless controls lying on a
// surface. Controls stay children of the form (or of a container inside it), so destroying the
// form destroys them; the collection only names them.
class ControlCollection
{
public:
    explicit ControlCollection(QWidget* form);

    // Builds a control of a registered class, named `name`, as a hidden child of `container`
    // (of the form when null). nullptr when the class is unknown, the name is empty or taken.
    QObject* add(const QString& classId, const QString& name, QWidget* container = nullptr);
    // Names an existing control (one designed on the form) under its objectName.
    // False when that name is empty or already taken.
    bool adopt(QObject* control);
    // Exact, case-sensitive name comparison; nullptr when none.
    QObject* find(const QString& name) const;
    // Takes the control out at once (its name is free again), hides it and deletes it later.
    // The deletion waits for the event loop, so a control may remove itself and keep running
    // the method that did it, message boxes included. False when there is no such control.
    bool remove(const QString& name);

    int count() const;
    QStringList names() const; // in the order the controls were added

private:
    struct Entry
    {
        QPointer<QObject> control;
        quint64 order; // when it was added, for names()
    };

    // Entries whose widget was destroyed by other means no longer count.
    void dropDestroyed() const;

    QWidget* m_form;
    // By name, so that a tree of thousands of controls is searched in constant time.
    mutable QHash<QString, Entry> m_entries;
    quint64 m_added = 0;
};

} // namespace platform
