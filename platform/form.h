#pragma once

#include "platform/control_collection.h"
#include "platform/line_widget.h"
#include "platform/owner_form.h"

namespace platform {

// A ready-made owner form: a plain widget that is its own drawing surface (lines are painted
// under its children) and keeps the collection of its controls.
class Form : public LineWidget, public OwnerForm
{
    Q_OBJECT

public:
    // `services` is not owned and must outlive the form. `name` becomes the objectName.
    Form(Services& services, const QString& name, QWidget* parent = nullptr);

    QString formName() const override { return objectName(); }
    QWidget* formWidget() override { return this; }
    ControlCollection& controls() override { return m_controls; }
    Services& services() override { return m_services; }
    LineSurface* surface(const QString& controlName) override;

private:
    Services& m_services;
    ControlCollection m_controls;
};

} // namespace platform
