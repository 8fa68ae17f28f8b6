/*
 * Walks a node tree and draws it, each node before its children, combining transforms on the way
 * down. The drawing and clipping calls do nothing by default, so a renderer overrides just those
 * it supports.
 */
#include "engine/Renderer.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

void Renderer::visit(Node* node, const AffineTransform& parentToWorld) {
    if (!node || !node->isVisible())
        return;
    AffineTransform toWorld = parentToWorld.concat(node->getNodeToParentTransform());
    size_t depth = clipDepth();
    node->draw(*this, toWorld);
    for (Node* child : node->getChildrenInDrawOrder())
        visit(child, toWorld);
    // Ends clips that the node or its subtree left open, so they do not cut later siblings. The
    // loop relies on popClip() lowering clipDepth().
    while (clipDepth() > depth)
        popClip();
}

void Renderer::drawTexture(const Texture2D&, const Rect&, const Rect&, const AffineTransform&,
                           const Color4B&, bool, bool) {}

void Renderer::drawSolidRect(const Rect&, const AffineTransform&, const Color4B&) {}

void Renderer::drawTriangles(const Texture2D*, const Vertex*, size_t, const AffineTransform&) {}

void Renderer::pushClip(const Rect&, const AffineTransform&) {}

void Renderer::popClip() {}

bool Renderer::readPixels(Image&) {
    ENG_LOG_WARN("renderer: this renderer keeps no pixels");
    return false;
}

}  // namespace eng
