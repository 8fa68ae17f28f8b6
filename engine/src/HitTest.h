// Touch hit tests shared by menus and widgets: a point in design coordinates against a rectangle
// in a node's own space, hidden by any scroll view around the node.
#pragma once

#include "engine/Node.h"

namespace eng::hit {

// `world` (design coordinates) in the node's own space; false when the node is squashed flat
// (a scale of 0 anywhere up its tree), which nothing can hit.
bool toNodeSpace(const Node& node, const Vec2& world, Vec2& local);
// True when `world` lies inside the view of every scroll view that holds `node`.
bool insideScrollViews(const Node& node, const Vec2& world);
// The node-space rectangle `rect` of `node` contains `world`, and no scroll view hides it.
bool hits(const Node& node, const Rect& rect, const Vec2& world);

}  // namespace eng::hit
