// Collapsed branches: a collapsed box hides the boxes under it, and its lines, and shows how
// many calls they hold. Only what is shown changes; the calls and the formula stay whole.
#include "ctliif/ctliif.h"
#include "ctliif/walk.h"

#include <platform/twips.h>

#include <QLabel>

#include <vector>

namespace morvane {

namespace {
// Where the count stands: at the right end of the title band (twips).
constexpr QRect kBadgePlace(2295, 15, 585, 285);
} // namespace

qint32 CtlIif::callsBelow() const
{
    qint32 count = -1; // the box itself is not under itself
    visitSubtree(const_cast<CtlIif*>(this), [&count](CtlIif*) { ++count; });
    return count;
}

void CtlIif::setCollapsed(bool collapsed)
{
    collapsed = collapsed && hasChildren();
    if (m_collapsed == collapsed)
        return;
    m_collapsed = collapsed;
    updateCollapseBadge();
    if (m_masterId.isEmpty())
        return;
    CtlIif* master = MasterCtl();
    master->EffaceLignes();
    master->Reline();          // shows and hides the boxes as it draws
    master->raiseAreaChange(); // the tree shown takes another room
}

// The boxes under a collapsed box are hidden, and shown again once it opens. A box hidden
// for any other reason (one being removed) is left as it is.
void CtlIif::applyCollapse()
{
    std::vector<std::pair<CtlIif*, bool>> pending{{this, false}};
    while (!pending.empty()) {
        const auto [node, folded] = pending.back();
        pending.pop_back();
        if (folded && !node->isHidden()) {
            node->hide();
            node->m_hiddenByCollapse = true;
        } else if (!folded && node->m_hiddenByCollapse) {
            node->show();
            node->m_hiddenByCollapse = false;
        }
        if (node->m_collapsed) {
            // The branch may have grown or lost calls since; with none left it is open.
            node->m_collapsed = node->hasChildren();
            node->updateCollapseBadge();
        }
        const bool below = folded || node->m_collapsed;
        node->forEachChild([&pending, below](CtlIif* child) { pending.push_back({child, below}); });
    }
}

// The collapsed boxes above open, so that the box can be seen.
void CtlIif::reveal()
{
    bool opened = false;
    for (CtlIif* above = m_relayTo; above; above = above->m_relayTo) {
        if (above->m_collapsed) {
            above->m_collapsed = false;
            above->updateCollapseBadge();
            opened = true;
        }
    }
    if (opened && !m_masterId.isEmpty()) {
        CtlIif* master = MasterCtl();
        master->EffaceLignes();
        master->Reline();
        master->raiseAreaChange();
    }
}

void CtlIif::updateCollapseBadge()
{
    if (!m_collapsed) {
        if (m_collapseBadge)
            m_collapseBadge->hide();
        return;
    }
    if (!m_collapseBadge) {
        m_collapseBadge = new QLabel(this);
        m_collapseBadge->setObjectName(QStringLiteral("lblRepli"));
        m_collapseBadge->setAlignment(Qt::AlignCenter);
        m_collapseBadge->setAutoFillBackground(true);
        QPalette colours = m_collapseBadge->palette();
        colours.setColor(QPalette::Window, QColor(0xFF, 0xE0, 0x82));
        colours.setColor(QPalette::WindowText, Qt::black);
        m_collapseBadge->setPalette(colours);
        placeCollapseBadge(zoomPercent());
    }
    const qint32 below = callsBelow();
    m_collapseBadge->setText(QStringLiteral("+%1").arg(below));
    m_collapseBadge->setToolTip(
        QStringLiteral("%1 appel(s) replié(s) sous ce contrôle ; « + » les montre.").arg(below));
    m_collapseBadge->raise();
    m_collapseBadge->show();
}

void CtlIif::placeCollapseBadge(int zoom)
{
    if (!m_collapseBadge)
        return;
    const QRect pixels = platform::toPixels(kBadgePlace, zoom);
    m_collapseBadge->setFixedSize(pixels.size());
    m_collapseBadge->move(pixels.topLeft());
}

} // namespace morvane
