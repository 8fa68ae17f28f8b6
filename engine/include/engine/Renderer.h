// The renderer draws the running scene. The director calls renderFrame() once per frame when a
// renderer is attached; headless tests run without one. Nodes draw themselves through the
// primitives a concrete renderer offers (see their draw() overrides).
#pragma once

#include "engine/Types.h"

namespace eng {

class Node;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws `scene` in z and arrival order, then a full-screen `overlay` colour when its alpha is
    // above 0 (the fade of a scene replace).
    virtual void renderFrame(Node* scene, const Color4B& overlay) = 0;
};

}  // namespace eng
