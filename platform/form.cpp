/*
 * Builds a form that is its own line surface and looks up other surfaces among its named controls.
 */
#include "platform/form.h"

namespace platform {

Form::Form(Services& services, const QString& name, QWidget* parent)
    : LineWidget(parent), m_services(services), m_controls(this)
{
    setObjectName(name);
}

LineSurface* Form::surface(const QString& controlName)
{
    if (controlName.isEmpty())
        return this;
    // Null when no control has that name or the control is not a line surface.
    return dynamic_cast<LineSurface*>(m_controls.find(controlName));
}

} // namespace platform
