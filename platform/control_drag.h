#pragma once

#include <QPoint>
#include <QString>
#include <memory>
#include <optional>

class QMimeData;

namespace platform {

// Mime type of a control dragged inside its window; the payload names the control and the
// point where the mouse holds it.
QString controlMimeType(); // "application/x-brelok-control"

struct ControlDrag
{
    QString controlName;
    QPoint grabPointPixels;

    bool operator==(const ControlDrag&) const = default;
};

std::unique_ptr<QMimeData> encodeControlDrag(const ControlDrag& drag);
// std::nullopt when the data is not a control drag (text dropped from elsewhere, for instance).
std::optional<ControlDrag> decodeControlDrag(const QMimeData* data);

} // namespace platform
