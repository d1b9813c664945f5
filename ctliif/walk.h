#pragma once

#include "ctliif/ctliif.h"

#include <vector>

namespace morvane {

// Visits a subtree in visiting order: a node, its Vrai subtree, then its Faux
// subtree. A loop with its own stack, so that a tree of any depth is safe.
template <typename Visit> void visitSubtree(CtlIif* root, Visit visit)
{
    std::vector<CtlIif*> pending{root};
    while (!pending.empty()) {
        CtlIif* node = pending.back();
        pending.pop_back();
        visit(node);
        if (node->extFaux())
            pending.push_back(node->extFaux());
        if (node->extVrai())
            pending.push_back(node->extVrai());
    }
}

} // namespace morvane
