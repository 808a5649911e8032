#pragma once

#include <pugixml.hpp>

namespace halvane {

// Visits every node below root in document order, without recursion, so deep
// documents cannot exhaust the stack.
template <typename Visit> void forEachDescendant(pugi::xml_node root, Visit visit)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        visit(node);
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            if (node == root)
                return;
        }
        node = node.next_sibling();
    }
}

} // namespace halvane
