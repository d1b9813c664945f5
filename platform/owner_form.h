#pragma once

#include <QString>

class QObject;
class QWidget;

namespace platform {

class ControlCollection;
class LineSurface;
class Services;

// A window that owns controls created at run time by name, and the services they use.
class OwnerForm
{
public:
    virtual ~OwnerForm();

    virtual QString formName() const = 0;
    virtual QWidget* formWidget() = 0;
    virtual ControlCollection& controls() = 0;
    virtual Services& services() = 0;
    // Empty name: the form's own surface. Otherwise the named control when it can be drawn on;
    // nullptr when it cannot or does not exist.
    virtual LineSurface* surface(const QString& controlName) = 0;

    // The first object that is an owner form, starting at `object` and walking up its parents:
    // a windowless control's parent is the surface it lies on.
    static OwnerForm* of(const QObject* object);
};

} // namespace platform
