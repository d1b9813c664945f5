// How a box looks on its surface and where its areas lie: the background picture, the title,
// the three parts and the count of a collapsed branch, at the surface's zoom.
#include "ctliif/ctliif.h"
#include "ctliif/pictures.h"

#include <platform/twips.h>

#include <QApplication>
#include <QHash>
#include <QPainter>

#include <array>

namespace morvane {

namespace {
// Where the labels sit in the box, in twips: the two title labels, then the three parts.
constexpr std::array<QRect, 5> kLabelPlaces = {
    QRect(120, 0, 2775, 315), QRect(120, 120, 2655, 195), QRect(100, 410, 2800, 495),
    QRect(100, 980, 1365, 825), QRect(1535, 980, 1365, 825)};
// The formula's own box shows the formula in the whole of its body.
constexpr QRect kFormulaPlace(100, 410, 2800, 1395);
// The count of a collapsed branch: at the right end of the title band.
constexpr QRect kBadgePlace(2295, 15, 585, 285);

// The box's font at a zoom, and the titles' (bold, the same face and size). Only a handful of
// zooms are ever used, each built once.
const QFont& boxFont(int zoomPercent, bool bold)
{
    static QHash<int, QFont> fonts;
    const int key = zoomPercent * 2 + int(bold);
    auto found = fonts.constFind(key);
    if (found == fonts.constEnd()) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(8.25 * zoomPercent / platform::kZoomNormal);
        font.setBold(bold);
        found = fonts.insert(key, font);
    }
    return *found;
}
} // namespace

QRect CtlIif::areaRect(qint32 area) const
{
    const int zoom = zoomPercent();
    if (area == kTitleArea)
        return platform::toPixels(kLabelPlaces[0], zoom);
    if (area == ESelectedPartCond && m_formulaBox)
        return platform::toPixels(kFormulaPlace, zoom);
    if (area >= ESelectedPartCond && area <= ESelectedPartFaux)
        return platform::toPixels(kLabelPlaces[size_t(area + 1)], zoom);
    return rect();
}

QRect CtlIif::titleTextRect() const
{
    return platform::toPixels(kLabelPlaces[1], zoomPercent());
}

QRect CtlIif::badgeRect() const
{
    return platform::toPixels(kBadgePlace, zoomPercent());
}

// The count lies over the title band and takes no click: it is the body's.
qint32 CtlIif::areaAt(QPoint local) const
{
    if (m_collapsed && badgeRect().contains(local))
        return kBodyArea;
    for (qint32 part = ESelectedPartCond; part <= ESelectedPartFaux; ++part)
        if (!partLabel(part)->isHidden() && areaRect(part).contains(local))
            return part;
    if (areaRect(kTitleArea).contains(local))
        return kTitleArea;
    return kBodyArea;
}

qint32 CtlIif::inputAreaAt(QPoint local) const
{
    const qint32 area = areaAt(local);
    return area > kTitleArea && !partLabel(area)->isEnabled() ? kBodyArea : area;
}

QFont CtlIif::areaFont(qint32 area) const
{
    const QFont& font = boxFont(zoomPercent(), area == kTitleArea);
    return area > kTitleArea ? partLabel(area)->fontFrom(font) : font;
}

QStringList CtlIif::shownLines(qint32 area) const
{
    const QSize size = (area == kTitleArea ? titleTextRect() : areaRect(area)).size();
    if (area == kTitleArea)
        return m_titleShown.of(m_titre, areaFont(area), size, false).lines;
    return partLabel(area)->shown(areaFont(area), size).lines;
}

bool CtlIif::isElided(qint32 area) const
{
    const QSize size = (area == kTitleArea ? titleTextRect() : areaRect(area)).size();
    if (area == kTitleArea)
        return m_titleShown.of(m_titre, areaFont(area), size, false).elided;
    return partLabel(area)->shown(areaFont(area), size).elided;
}

QString CtlIif::collapseBadge() const
{
    return m_collapsed ? QStringLiteral("+%1").arg(callsBelow()) : QString();
}

// The picture, then the title and the parts over it, only where they meet what is exposed.
void CtlIif::paint(QPainter& painter, const QRect& exposed)
{
    const int zoom = zoomPercent();
    painter.drawPixmap(0, 0,
                       backgroundPicture(m_plainLook ? kPictureNotSelected : m_picture, size()));
    const QRect title = titleTextRect();
    if (title.intersects(exposed)) {
        const QFont& font = boxFont(zoom, true);
        ElidedText::paint(painter, title, m_titre, font, Qt::white, false,
                          ElidedText::readable(font)
                              ? &m_titleShown.of(m_titre, font, title.size(), false)
                              : nullptr);
    }
    for (qint32 part = ESelectedPartCond; part <= ESelectedPartFaux; ++part) {
        const QRect area = areaRect(part);
        if (area.intersects(exposed))
            partLabel(part)->paint(painter, area, boxFont(zoom, false));
    }
    if (!m_collapsed)
        return;
    const QRect badge = badgeRect();
    painter.fillRect(badge, QColor(0xFF, 0xE0, 0x82));
    painter.setPen(Qt::black);
    painter.setFont(boxFont(zoom, false));
    painter.drawText(badge, Qt::AlignCenter, collapseBadge());
}

} // namespace morvane
