#include "treeexport.h"

#include <ctliif/ctliif.h>
#include <formula/format.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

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

QRect pictureArea(QWidget* tree)
{
    constexpr int kMargin = 15;
    QRect area;
    for (const QWidget* box : tree->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (box->isVisibleTo(tree))
            area |= box->geometry();
    return area.adjusted(-kMargin, -kMargin, kMargin, kMargin) & tree->rect();
}

namespace {
// The boxes drawn as they print, while the picture is taken: a selection or an edit in
// progress is the window's, not the tree's.
class PlainLook
{
public:
    explicit PlainLook(QWidget* tree)
        : m_boxes(tree->findChildren<morvane::CtlIif*>(Qt::FindDirectChildrenOnly))
    {
        for (morvane::CtlIif* box : m_boxes)
            box->setPlainLook(true);
    }
    ~PlainLook()
    {
        for (morvane::CtlIif* box : m_boxes)
            box->setPlainLook(false);
    }
    PlainLook(const PlainLook&) = delete;
    PlainLook& operator=(const PlainLook&) = delete;

private:
    QList<morvane::CtlIif*> m_boxes;
};
} // namespace

// The picture goes through a temporary file, so that a failed write leaves an older file
// of that name as it was.
QString exportPicture(QWidget* tree, const QRect& area, const QString& path, ExportKind kind)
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
