#include "engine/Renderer.h"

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
    while (clipDepth() > depth)
        popClip();
}

}  // namespace eng
