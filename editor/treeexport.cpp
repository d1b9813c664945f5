#include "treeexport.h"

#include <ctliif/ctliif.h>
#include <formula/format.h>
#include <platform/control_surface.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSaveFile>
#include <QSvgGenerator>

namespace brelok {

QStringList exportFilters()
{
    return {QStringLiteral("Arborescence en image PNG (*.png)"),
            QStringLiteral("Arborescence en image SVG (*.svg)"),
            QStringLiteral("Formule en texte indenté (*.txt)")};
}

QString withExtension(const QString& path, ExportKind kind)
{
    static const QString extensions[] = {QStringLiteral(".png"), QStringLiteral(".svg"),
                                         QStringLiteral(".txt")};
    return QFileInfo(path).suffix().isEmpty() ? path + extensions[int(kind)] : path;
}

QRect pictureArea(platform::ControlSurface* tree)
{
    constexpr int kMargin = 15;
    QRect area;
    for (const platform::WindowlessControl* box : tree->controls())
        if (!box->isHidden())
            area |= box->geometry();
    return area.adjusted(-kMargin, -kMargin, kMargin, kMargin) & tree->rect();
}

namespace {
// The boxes drawn as they print, while the picture is taken: a selection or an edit in
// progress is the window's, not the tree's, and so is what the window draws over them.
class PlainLook
{
public:
    explicit PlainLook(platform::ControlSurface* tree) : m_tree(tree)
    {
        for (platform::WindowlessControl* control : tree->controls())
            if (auto* box = qobject_cast<morvane::CtlIif*>(control))
                m_boxes << box;
        for (morvane::CtlIif* box : m_boxes)
            box->setPlainLook(true);
        tree->setOverlaysShown(false);
    }
    ~PlainLook()
    {
        for (morvane::CtlIif* box : m_boxes)
            box->setPlainLook(false);
        m_tree->setOverlaysShown(true);
    }
    PlainLook(const PlainLook&) = delete;
    PlainLook& operator=(const PlainLook&) = delete;

private:
    platform::ControlSurface* m_tree;
    QList<morvane::CtlIif*> m_boxes;
};
} // namespace

// The picture goes through a temporary file, so that a failed write leaves an older file
// of that name as it was.
QString exportPicture(platform::ControlSurface* tree, const QRect& area, const QString& path,
                      ExportKind kind)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const PlainLook plain(tree);
    if (kind == ExportKind::Png) {
        // The whole tree, the parts scrolled out of view included.
        const QImage image = tree->grab(area).toImage();
        if (!image.save(&file, "PNG"))
            return QStringLiteral("l'image n'a pas pu être écrite");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(area.size());
        svg.setResolution(tree->logicalDpiX());
        svg.setViewBox(QRect(QPoint(0, 0), area.size()));
        svg.setTitle(QStringLiteral("Brelok"));
        svg.setDescription(QStringLiteral("Arborescence d'une formule"));
        QPainter painter(&svg);
        tree->render(&painter, QPoint(0, 0), QRegion(area));
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString exportText(const formula::Value& value, const formula::TextParams& params,
                   const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The layout ends with its own line end.
    const QByteArray text = formula::format(value, params).toUtf8();
    if (file.write(text) != text.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace brelok
