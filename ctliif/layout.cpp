// Layout: placing the nodes of a tree and measuring it.
#include "ctliif/checked.h"
#include "ctliif/ctliif.h"
#include "ctliif/walk.h"

#include <algorithm>

namespace morvane {

namespace {
constexpr qint32 kHorizontalGap = 250;
constexpr qint32 kVerticalGap = 1000;
constexpr qint32 kLeftMargin = 500;
constexpr qint32 kExtentMargin = 500;

} // namespace

qint16 CtlIif::GetNbIif() const
{
    qint64 count = 0;
    visitSubtree(const_cast<CtlIif*>(this), [&count](CtlIif*) { ++count; });
    return checked16(count);
}

bool CtlIif::GetMaxSize(qint32& x, qint32& y) const
{
    visitSubtree(const_cast<CtlIif*>(this), [&x, &y](CtlIif* node) {
        x = qMax(x, node->Left() + node->Width() + kExtentMargin);
        y = qMax(y, node->Top() + node->Height() + kExtentMargin);
    });
    return false;
}

// The largest of `last` and the right limits of the nodes of this subtree that
// stand on level `niveau`, the node named `id` excepted. The result is `last`
// after the walk, also when called on a node of that level.
qint32 CtlIif::GetNewPos(qint16 niveau, const QString& id, qint32* last) const
{
    qint32 local = 0;
    qint32& limit = last ? *last : local;
    visitSubtree(const_cast<CtlIif*>(this), [&](CtlIif* node) {
        const qint32 rightLimit = node->Left() + node->Width() + kHorizontalGap;
        if (node->Id() != id && node->Niveau() == niveau && limit < rightLimit)
            limit = rightLimit;
    });
    return limit;
}

void CtlIif::Arrange(LayoutTable* positions, qint16* rang)
{
    qint16 localRang = 0;
    qint16& counter = rang ? *rang : localRang;

    if (m_niveau == 1) {
        // The master ignores any table given and builds its own.
        LayoutTable table(GetNbIif());
        counter = 1;
        LayoutRow& first = table.row(1);
        first = {1, 1, m_id, Left() + Width() + kHorizontalGap, Top()};
        table.markFilled(1, 1);
        if (m_extVrai)
            m_extVrai->Arrange(&table, &counter);
        if (m_extFaux)
            m_extFaux->Arrange(&table, &counter);
        EffaceLignes();
        raiseAreaChange();
        return;
    }

    if (!positions)
        return; // only a run started on the master places the other nodes
    visitSubtree(this, [&](CtlIif* node) { node->arrangeOne(*positions, counter); });
}

// Places one node of an Arrange run: after the previous node of its level,
// never left of its ideal place under its parent's exit point.
void CtlIif::arrangeOne(LayoutTable& table, qint16& rang)
{
    const qint32 r = table.firstFreeRow();
    if (r == 0)
        return; // the tree grew since it was counted: this node keeps its place
    rang = checkedAdd16(rang, 1);
    LayoutRow& row = table.row(r);
    row.rang = rang;
    row.niveau = m_niveau;
    row.id = m_id;

    CtlIif* parent = findNode(m_parentId);
    if (!parent)
        throw tavrin::Error(
            tavrin::Error::kObjectNotSet,
            QStringLiteral("Le contrôle parent « %1 » est introuvable.").arg(m_parentId));
    const qint32 ideal = parent->RefPointAncr(m_parentPart).X - Width() / 2;

    qint32 left = 0;
    qint32 top = 0;
    const qint32 j = table.previousRowOfLevel(r, m_niveau);
    if (j != 0) {
        left = qMax(table.row(j).rightLimit, ideal);
        top = table.row(j).top;
    } else {
        left = qMax(qMin(Left(), ideal), kLeftMargin);
        top = qMax(Top(), parent->Top() + parent->Height() + kVerticalGap);
    }
    CtlIif* self = findNode(m_id);
    if (!self)
        throw tavrin::Error(tavrin::Error::kObjectNotSet,
                            QStringLiteral("Le contrôle « %1 » est introuvable.").arg(m_id));
    self->Move(left, top);
    row.rightLimit = self->Left() + Width() + kHorizontalGap;
    row.top = self->Top();
    table.markFilled(r, m_niveau);
}

// Builds the table of every node sorted by level and rank. Nothing uses the
// sorted table; what a caller sees is the rank counter, which ends at the
// number of nodes.
void CtlIif::Reorganiser(std::vector<std::array<QVariant, 8>>* positions, qint16* rang)
{
    qint16 localRang = 0;
    qint16& counter = rang ? *rang : localRang;
    const auto fill = [](std::array<QVariant, 8>& row, CtlIif* node, qint16 r) {
        row = {node->Id(),
               node->ParentId(),
               node->extVrai() ? QVariant(node->extVrai()->objectName()) : QVariant(),
               node->extFaux() ? QVariant(node->extFaux()->objectName()) : QVariant(),
               r,
               node->Niveau(),
               QVariant(),
               node->Top()};
    };

    if (m_niveau == 1) {
        // The master ranks its whole tree; nothing moves.
        counter = 0;
        visitSubtree(this, [&counter](CtlIif*) { counter = checkedAdd16(counter, 1); });
        return;
    }

    if (!positions)
        return;
    visitSubtree(this, [&](CtlIif* node) {
        counter = checkedAdd16(counter, 1);
        for (size_t r = 2; r < positions->size(); ++r) {
            if ((*positions)[r][0].toString().isEmpty()) {
                fill((*positions)[r], node, counter);
                break;
            }
        }
    });
}

} // namespace morvane
