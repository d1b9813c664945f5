#pragma once

#include "ctliif/ctliif.h"

#include <algorithm>
#include <vector>

namespace morvane {

// Visits a subtree in visiting order: a node, then the subtrees of its children in
// order (the calls of its condition, of its value if true, of its value if false). A loop
// with its own stack, so that a tree of any depth is safe.
template <typename Visit> void visitSubtree(CtlIif* root, Visit visit)
{
    std::vector<CtlIif*> pending{root};
    while (!pending.empty()) {
        CtlIif* node = pending.back();
        pending.pop_back();
        visit(node);
        // The children go on the stack last first, so that they come off in order.
        const size_t first = pending.size();
        node->forEachChild([&pending](CtlIif* child) { pending.push_back(child); });
        std::reverse(pending.begin() + qsizetype(first), pending.end());
    }
}

} // namespace morvane
