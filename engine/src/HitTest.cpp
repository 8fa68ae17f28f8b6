/*
 * Tells whether a world point falls on a node's rectangle, by mapping the point into the node's
 * own coordinates and then requiring it to lie within every scroll view above the node as well.
 */
#include "HitTest.h"

#include <cmath>

#include "engine/ScrollView.h"

namespace eng::hit {

bool toNodeSpace(const Node& node, const Vec2& world, Vec2& local) {
    const AffineTransform toWorld = node.getNodeToWorldTransform();
    const float determinant = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    // A node scaled to zero has no inverse transform, so it cannot be hit.
    if (std::fabs(determinant) < 1e-12f)
        return false;
    local = toWorld.inverse().apply(world);
    return true;
}

bool insideScrollViews(const Node& node, const Vec2& world) {
    // Starts at the parent, so a scroll view is not clipped by itself.
    for (const Node* up = node.getParent(); up; up = up->getParent()) {
        const auto* view = dynamic_cast<const ScrollView*>(up);
        if (!view)
            continue;
        const Size& size = view->getContentSize();
        Vec2 local;
        if (!toNodeSpace(*view, world, local) ||
            !Rect(0, 0, size.width, size.height).containsPoint(local)) {
            return false;
        }
    }
    return true;
}

bool hits(const Node& node, const Rect& rect, const Vec2& world) {
    Vec2 local;
    return toNodeSpace(node, world, local) && rect.containsPoint(local) &&
           insideScrollViews(node, world);
}

}  // namespace eng::hit
