#include "platform/form.h"

#include <QPainter>

namespace platform {

Form::Form(Services& services, const QString& name, QWidget* parent)
    : QWidget(parent), m_services(services), m_controls(this)
{
    setObjectName(name);
}

LineSurface* Form::surface(const QString& controlName)
{
    if (controlName.isEmpty())
        return this;
    return dynamic_cast<LineSurface*>(m_controls.find(controlName));
}

void Form::drawLine(QPoint fromTwips, QPoint toTwips, int flags, int color)
{
    if (m_strokes.add({fromTwips, toTwips, flags, color}))
        update();
}

void Form::clearDrawing()
{
    m_strokes.clear();
    update();
}

void Form::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintStrokes(painter, m_strokes.list());
}

} // namespace platform
