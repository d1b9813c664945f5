// How nodes hold each other: the links between a parent and its children, and
// what is cached about the trees they make, so that building a tree of thousands
// of nodes does not walk the tree again for every node it adds.
#include "ctliif/checked.h"
#include "ctliif/ctliif.h"
#include "ctliif/walk.h"

#include <QMetaMethod>

#include <algorithm>
#include <limits>

namespace morvane {

namespace {
// Moves on at every change of shape of any tree: a cached GetInfo holds only
// while it has not moved on.
quint64 g_shapeGeneration = 1;
// Moves on whenever a node's chain of parents may have changed, except for a
// new leaf, which gets its own cached root when it is attached.
quint64 g_linkGeneration = 1;
// Nodes that something listens to and that hang below a parent.
int g_listenedBelowParents = 0;

} // namespace

void CtlIif::setChild(ESelectedPart part, CtlIif* child)
{
    ++g_shapeGeneration;
    QPointer<CtlIif>& slot = part == ESelectedPartVrai ? m_extVrai : m_extFaux;
    if (slot && slot->m_relayTo == this)
        slot->setRelayTo(nullptr);
    slot = child;
    if (child)
        child->setRelayTo(this);
}

void CtlIif::setRelayTo(CtlIif* parent)
{
    if (m_relayTo == parent)
        return;
    const bool newLeaf = parent && !m_relayTo && !m_extVrai && !m_extFaux;
    m_relayTo = parent;
    if (newLeaf) {
        m_rootCache = parent->treeRoot();
        m_rootGeneration = g_linkGeneration;
    } else {
        ++g_linkGeneration;
    }
    updateListenedCount();
}

CtlIif* CtlIif::treeRoot() const
{
    if (m_rootGeneration == g_linkGeneration && m_rootCache)
        return m_rootCache;
    CtlIif* root = const_cast<CtlIif*>(this);
    while (root->m_relayTo)
        root = root->m_relayTo;
    m_rootCache = root;
    m_rootGeneration = g_linkGeneration;
    return root;
}

bool CtlIif::listenedBelowParents()
{
    return g_listenedBelowParents > 0;
}

// A node counts as long as it may be listened to and has a parent. Both are
// over-estimated rather than missed (a listener gone with its receiver, a parent
// deleted under it): the event relay then only walks up the tree for nothing.
void CtlIif::updateListenedCount()
{
    const bool counted = m_eventConnections > 0 && m_relayTo;
    if (counted == m_countedNonRoot)
        return;
    m_countedNonRoot = counted;
    g_listenedBelowParents += counted ? 1 : -1;
}

// Only counts: Qt may call these with its connection lock held, so they must
// not ask Qt about connections. A disconnection of unknown signals (everything
// at once) leaves the count as it is.
void CtlIif::connectNotify(const QMetaMethod& signal)
{
    if (!isEventSignal(signal))
        return;
    ++m_eventConnections;
    updateListenedCount();
}

void CtlIif::disconnectNotify(const QMetaMethod& signal)
{
    if (!signal.isValid() || !isEventSignal(signal) || m_eventConnections == 0)
        return;
    --m_eventConnections;
    updateListenedCount();
}

bool CtlIif::isEventSignal(const QMetaMethod& signal)
{
    const auto& methods = eventSignals();
    return std::find(methods.begin(), methods.end(), signal) != methods.end();
}

// A node on its own changes no other node's count.
void CtlIif::levelChanging()
{
    if (m_relayTo || m_extVrai || m_extFaux)
        ++g_shapeGeneration;
    else
        m_infoCache.generation = 0;
}

// A node going away lets go of its children at once rather than when its
// destruction is over, so that nothing met meanwhile climbs through it.
void CtlIif::leaveTrees()
{
    ++g_shapeGeneration;
    ++g_linkGeneration;
    for (CtlIif* child : {m_extVrai.data(), m_extFaux.data()}) {
        if (child && child->m_relayTo == this)
            child->setRelayTo(nullptr);
    }
    if (m_countedNonRoot)
        --g_listenedBelowParents;
    m_countedNonRoot = false;
}

// Hangs a new node without children below this one. The top of the tree keeps
// its cached GetInfo up to date instead of walking the whole tree again: a tree
// built from text asks for it after every node.
void CtlIif::attachNewLeaf(ESelectedPart part, CtlIif* child)
{
    CtlIif* root = treeRoot();
    const bool current = root->m_infoCache.generation == g_shapeGeneration &&
                         !(part == ESelectedPartVrai ? m_extVrai : m_extFaux) &&
                         !child->m_relayTo && !child->m_extVrai && !child->m_extFaux;
    setChild(part, child);
    if (!current)
        return;
    root->m_infoCache.nombre += 1;
    root->m_infoCache.niveaux = qMax(root->m_infoCache.niveaux, child->m_niveau);
    root->m_infoCache.generation = g_shapeGeneration;
}

void CtlIif::GetInfo(qint16& nombre, qint16& niveaux) const
{
    if (m_infoCache.generation != g_shapeGeneration) {
        qint32 count = 0;
        qint16 deepest = m_niveau;
        visitSubtree(const_cast<CtlIif*>(this), [&count, &deepest](CtlIif* node) {
            ++count;
            deepest = qMax(deepest, node->Niveau());
        });
        m_infoCache = {g_shapeGeneration, count, deepest};
    }
    const qint32 total = qint32(nombre) + m_infoCache.nombre;
    if (total > std::numeric_limits<qint16>::max()) {
        // The walk raises the overflow at the very node the count goes past.
        visitSubtree(const_cast<CtlIif*>(this), [&nombre, &niveaux](CtlIif* node) {
            nombre = checkedAdd16(nombre, 1);
            if (node->Niveau() > niveaux)
                niveaux = node->Niveau();
        });
        return;
    }
    nombre = qint16(total);
    niveaux = qMax(niveaux, m_infoCache.niveaux);
}

} // namespace morvane
