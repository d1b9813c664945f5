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

void CtlIif::setPieceChild(ESelectedPart part, size_t index, CtlIif* child)
{
    Piece& piece = pieces(part)[index];
    CtlIif* root = treeRoot();
    // A new leaf keeps the top's cached count current, as attachNewLeaf() does.
    const bool newLeaf = child && root->infoCacheCurrent(root) && !piece.child &&
                         !child->m_relayTo && !child->hasChildren();
    ++root->m_tree.shape;
    if (piece.child && piece.child->m_relayTo == this)
        piece.child->setRelayTo(nullptr);
    piece.child = child;
    if (child)
        child->setRelayTo(this);
    if (!newLeaf)
        return;
    root->m_infoCache.nombre += 1;
    root->m_infoCache.niveaux = qMax(root->m_infoCache.niveaux, child->m_niveau);
    root->m_infoCache.generation = root->m_tree.shape;
}

void CtlIif::setChild(ESelectedPart part, CtlIif* child)
{
    ++treeRoot()->m_tree.shape;
    QPointer<CtlIif>& slot = part == ESelectedPartVrai ? m_extVrai : m_extFaux;
    if (slot && slot->m_relayTo == this)
        slot->setRelayTo(nullptr);
    slot = child;
    if (child)
        child->setRelayTo(this);
}

// Both trees concerned move on: the one the node leaves, whose chains of parents and
// shape change, and the node's own counters, which any cache made while it was a top
// before may still name. The tree it joins changes shape only.
void CtlIif::setRelayTo(CtlIif* parent)
{
    if (m_relayTo == parent)
        return;
    if (m_relayTo && parent)
        setRelayTo(nullptr);
    const bool newLeaf = parent && !m_relayTo && !hasChildren();
    if (m_countedNonRoot) {
        --treeRoot()->m_tree.listenedBelowParents;
        m_countedNonRoot = false;
    }
    CtlIif* oldRoot = treeRoot();
    if (!newLeaf) {
        ++oldRoot->m_tree.links;
        ++oldRoot->m_tree.shape;
    }
    m_relayTo = parent;
    ++m_tree.links;
    ++m_tree.shape;
    if (parent) {
        CtlIif* root = parent->treeRoot();
        ++root->m_tree.shape;
        root->m_tree.listenedBelowParents += m_tree.listenedBelowParents;
        m_tree.listenedBelowParents = 0;
        if (newLeaf) {
            m_rootCache = root;
            m_rootGeneration = root->m_tree.links;
        }
    } else {
        // What was listened to in the whole tree bounds what is listened to in this part.
        m_tree.listenedBelowParents = oldRoot->m_tree.listenedBelowParents;
    }
    updateListenedCount();
}

CtlIif* CtlIif::treeRoot() const
{
    if (m_rootCache && m_rootGeneration == m_rootCache->m_tree.links)
        return m_rootCache;
    CtlIif* root = const_cast<CtlIif*>(this);
    while (root->m_relayTo)
        root = root->m_relayTo;
    m_rootCache = root;
    m_rootGeneration = root->m_tree.links;
    return root;
}

// A node counts as long as it may be listened to and has a parent. Both are
// over-estimated rather than missed (a listener gone with its receiver, a parent
// deleted under it, a part cut from a tree): the event relay then only walks up
// the tree for nothing.
void CtlIif::updateListenedCount()
{
    const bool counted = m_eventConnections > 0 && m_relayTo;
    if (counted == m_countedNonRoot)
        return;
    m_countedNonRoot = counted;
    treeRoot()->m_tree.listenedBelowParents += counted ? 1 : -1;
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

void CtlIif::levelChanging()
{
    ++treeRoot()->m_tree.shape;
}

// A node going away lets go of its children at once rather than when its
// destruction is over, so that nothing met meanwhile climbs through it.
void CtlIif::leaveTrees()
{
    CtlIif* root = treeRoot();
    ++root->m_tree.shape;
    ++root->m_tree.links;
    if (m_countedNonRoot)
        --root->m_tree.listenedBelowParents;
    m_countedNonRoot = false;
    forEachChild([this](CtlIif* child) {
        if (child->m_relayTo == this)
            child->setRelayTo(nullptr);
    });
}

// Hangs a new node without children below this one. The top of the tree keeps
// its cached GetInfo up to date instead of walking the whole tree again: a tree
// built from text asks for it after every node.
void CtlIif::attachNewLeaf(ESelectedPart part, CtlIif* child)
{
    CtlIif* root = treeRoot();
    const bool current = root->infoCacheCurrent(root) &&
                         !(part == ESelectedPartVrai ? m_extVrai : m_extFaux) &&
                         !child->m_relayTo && !child->hasChildren();
    setChild(part, child);
    if (!current)
        return;
    root->m_infoCache.nombre += 1;
    root->m_infoCache.niveaux = qMax(root->m_infoCache.niveaux, child->m_niveau);
    root->m_infoCache.generation = root->m_tree.shape;
}

bool CtlIif::infoCacheCurrent(const CtlIif* root) const
{
    return m_infoCache.root == root && m_infoCache.generation == root->m_tree.shape;
}

void CtlIif::GetInfo(qint16& nombre, qint16& niveaux) const
{
    CtlIif* root = treeRoot();
    if (!infoCacheCurrent(root)) {
        qint32 count = 0;
        qint16 deepest = m_niveau;
        visitSubtree(const_cast<CtlIif*>(this), [&count, &deepest](CtlIif* node) {
            ++count;
            deepest = qMax(deepest, node->Niveau());
        });
        m_infoCache = {root, root->m_tree.shape, count, deepest};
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
