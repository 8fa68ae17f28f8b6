// DrawNode: a node that draws simple shapes it is given, in its own node space and in the order
// given, each frame until clear(). The shapes take no touches and do not change the content size.
#pragma once

#include <vector>

#include "engine/Node.h"

namespace eng {

class DrawNode : public Node {
public:
    static DrawNode* create();

    // A filled circle; the colour's alpha is multiplied by the node's opacity.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void clear();

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    struct Dot {
        Vec2 position;
        float radius;
        Color4F color;
    };
    std::vector<Dot> dots_;
};

}  // namespace eng
