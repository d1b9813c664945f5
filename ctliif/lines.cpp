// Anchor points and connector lines.
#include "ctliif/ctliif.h"

#include <parenthesis/error.h>
#include <platform/line_surface.h>
#include <platform/owner_form.h>

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {
constexpr int kLineFlags = 4;
constexpr int kLineColor = 0;

// Single-precision value rounded to the nearest whole twip, halves to even.
qint32 wholeTwips(float value)
{
    return qint32(std::nearbyint(value));
}
} // namespace

PointAncr CtlIif::RefPointAncr(ESelectedPart part) const
{
    const float left = float(Left());
    const float top = float(Top());
    const float width = float(Width());
    const float height = float(Height());
    switch (part) {
    case ESelectedPartCond:
        return {wholeTwips(left + width / 2), wholeTwips(top)};
    case ESelectedPartVrai:
        return {wholeTwips(left + width / 3), wholeTwips(top + height)};
    case ESelectedPartFaux:
        return {wholeTwips(left + 2 * width / 3), wholeTwips(top + height)};
    default:
        return {};
    }
}

platform::LineSurface* CtlIif::drawingSurface() const
{
    platform::OwnerForm* form = owner();
    platform::LineSurface* surface = form ? form->surface(m_containerId) : nullptr;
    if (!surface)
        throw tavrin::Error(
            tavrin::Error::kObjectNotSet,
            QStringLiteral("La surface de dessin « %1 » est introuvable.").arg(m_containerId));
    return surface;
}

void CtlIif::drawConnector(PointAncr from, PointAncr to) const
{
    drawingSurface()->drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y), kLineFlags, kLineColor);
}

// Draws the line to each child in visiting order, from the part that holds its call. Walked with an
// explicit stack so that any depth is safe. The boxes of collapsed branches are hidden first, and
// get no line.
void CtlIif::Reline()
{
    applyCollapse();
    struct Link
    {
        CtlIif* parent;
        CtlIif* child;
    };
    platform::LineSurface* surface = drawingSurface(); // one surface for the whole tree
    std::vector<Link> pending;
    const auto pushChildren = [&pending](CtlIif* node) {
        const size_t first = pending.size();
        node->forEachChild([&](CtlIif* child) { pending.push_back({node, child}); });
        std::reverse(pending.begin() + qsizetype(first), pending.end());
    };
    pushChildren(this);
    while (!pending.empty()) {
        const Link link = pending.back();
        pending.pop_back();
        if (link.child->isHidden())
            continue;
        const PointAncr from = link.parent->exitPoint(link.child->ParentPart());
        const PointAncr to = link.child->RefPointAncr(ESelectedPartCond);
        surface->drawLine(QPoint(from.X, from.Y), QPoint(to.X, to.Y), kLineFlags, kLineColor);
        pushChildren(link.child);
    }
}

void CtlIif::EffaceLignes()
{
    drawingSurface()->clearDrawing();
}

} // namespace morvane
