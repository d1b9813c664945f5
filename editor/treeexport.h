#pragma once

#include <formula/call.h>
#include <formula/textparams.h>

#include <QString>
#include <QStringList>

class QRect;

namespace platform {
class ControlSurface;
}

namespace brelok {

// The three files "Exporter" writes: the tree as a picture, PNG or SVG, of the whole tree
// and not only its visible part, and the formula as indented text, laid out as
// `brelok-cli format` lays it out.
enum class ExportKind { Png, Svg, Text };

// The dialog's filters, in the order of ExportKind.
QStringList exportFilters();
// The path with the extension of its kind when it has none.
QString withExtension(const QString& path, ExportKind kind);

// The part of the tree's surface its boxes stand on, with a margin.
QRect pictureArea(platform::ControlSurface* tree);

// Each says why it failed, or nothing. The picture is the surface's own drawing, the boxes as
// they print, nothing selected and nothing drawn over them; the text ends with one line end.
QString exportPicture(platform::ControlSurface* tree, const QRect& area, const QString& path,
                      ExportKind kind);
QString exportText(const formula::Value& value, const formula::TextParams& params,
                   const QString& path);

} // namespace brelok
