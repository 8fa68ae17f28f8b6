/*
 * Collects coloured dots and draws them as untextured triangles. drawDot only records a dot; draw
 * rebuilds the geometry of all recorded dots each time, and clear forgets them.
 */
#include "engine/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"

namespace eng {

DrawNode* DrawNode::create() {
    return createObject<DrawNode>();
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    dots_.push_back(Dot{position, radius, color});
}

void DrawNode::clear() {
    dots_.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const int kSegments = 32;
    const float kStep = 2.f * 3.14159265358979f / kSegments;
    float opacity = getOpacity() / 255.f;
    std::vector<Vertex> triangles;
    for (const Dot& dot : dots_) {
        // A radius of zero or less has no area, so the dot is skipped.
        if (dot.radius <= 0.f)
            continue;
        auto byte = [](float v) {
            return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
        };
        // Node opacity scales alpha alone: alpha 0.5 at opacity 128 gives 0.5 * 128 / 255 * 255 =
        // 64.
        Color4B c(byte(dot.color.r), byte(dot.color.g), byte(dot.color.b),
                  byte(dot.color.a * opacity));
        // Each of the 32 steps adds a triangle from the centre to two neighbouring rim points, 96
        // vertices per dot.
        for (int i = 0; i < kSegments; ++i) {
            Vec2 a = dot.position + Vec2(std::cos(i * kStep), std::sin(i * kStep)) * dot.radius;
            Vec2 b = dot.position +
                     Vec2(std::cos((i + 1) * kStep), std::sin((i + 1) * kStep)) * dot.radius;
            triangles.push_back(Vertex{dot.position, Vec2(), c});
            triangles.push_back(Vertex{a, Vec2(), c});
            triangles.push_back(Vertex{b, Vec2(), c});
        }
    }
    renderer.drawTriangles(nullptr, triangles.data(), triangles.size(), toWorld);
}

}  // namespace eng
