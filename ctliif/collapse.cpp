// Collapsed branches: a collapsed box hides the boxes under it, and its lines, and shows how
// many calls they hold. Only what is shown changes; the calls and the formula stay whole.
#include "ctliif/ctliif.h"
#include "ctliif/walk.h"

#include <vector>

namespace morvane {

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
    update(); // the count shows or goes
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
            node->update(); // its count, whatever it is now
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
            above->update();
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

} // namespace morvane
