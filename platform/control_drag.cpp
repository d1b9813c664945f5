/*
 * Packs a dragged control's name and grab point into a QDataStream payload under the control mime
 * type, and unpacks it on drop.
 */
#include "platform/control_drag.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace platform {

QString controlMimeType()
{
    return QStringLiteral("application/x-brelok-control");
}

std::unique_ptr<QMimeData> encodeControlDrag(const ControlDrag& drag)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << drag.controlName << drag.grabPointPixels;
    auto data = std::make_unique<QMimeData>();
    data->setData(controlMimeType(), payload);
    return data;
}

std::optional<ControlDrag> decodeControlDrag(const QMimeData* data)
{
    if (data == nullptr || !data->hasFormat(controlMimeType()))
        return std::nullopt;
    QDataStream in(data->data(controlMimeType()));
    ControlDrag drag;
    in >> drag.controlName >> drag.grabPointPixels;
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    return drag;
}

} // namespace platform
