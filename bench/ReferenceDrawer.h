// The yardstick for a software frame: a plain drawer that takes the same primitives in the same
// order and puts them into its own frame of XRGB words with straightforward vector loops, eight
// pixels at a time (the machine's widest vectors where it has AVX2), and nothing skipped.
//
// - It works out the same pixel rectangles and the same nearest-pixel sampling as the engine's
//   renderer (16.16 steps from half a step in), clears every frame, blends every pixel that a
//   picture or a translucent colour covers (an opaque picture is copied), and multiplies by a
//   tint only when there is one.
// - Turned and sheared pictures, and triangles, are drawn by inverse mapping over their bounding
//   box: each pixel centre is taken back into the picture.
// - Its arithmetic is close to, not the same as, the engine's: it is timed, never compared.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Renderer.h"

namespace bench {

class ReferenceDrawer : public eng::Renderer {
public:
    explicit ReferenceDrawer(const eng::Size& design);

    void renderFrame(eng::Node* scene, const eng::Color4B& overlay) override;
    void drawTexture(const eng::Texture2D& texture, const eng::Rect& textureRect,
                     const eng::Rect& dest, const eng::AffineTransform& toWorld,
                     const eng::Color4B& color, bool flipX, bool flipY) override;
    void drawSolidRect(const eng::Rect& rect, const eng::AffineTransform& toWorld,
                       const eng::Color4B& color) override;
    void drawTriangles(const eng::Texture2D* texture, const eng::Vertex* vertices, size_t count,
                       const eng::AffineTransform& toWorld) override;
    void pushClip(const eng::Rect& rect, const eng::AffineTransform& toWorld) override;
    void popClip() override;

    struct Box {
        int x0, y0, x1, y1;  // pixels, x1 and y1 past the end
    };
    // A part of a picture with its tint, and how pixels map back into a shape
    // (ReferenceDrawer.cpp).
    struct Picture;
    struct Mapping;

    // What the last frame drew: pictures copied upright, pictures and rectangles mapped back
    // (turned or sheared), and triangles.
    struct Census {
        int upright = 0;
        int mapped = 0;
        int rectangles = 0;
        int triangles = 0;
    };
    const Census& census() const { return census_; }

protected:
    size_t clipDepth() const override { return clips_.size() - 1; }

private:
    uint32_t* row(int y) { return frame_.data() + static_cast<size_t>(y) * width_; }
    eng::Vec2 toPixels(const eng::AffineTransform& toWorld, const eng::Vec2& p) const;
    Box clipped(Box box) const;
    void fill(const Box& box, const eng::Color4B& color);
    void copyUpright(const Picture& picture, const Box& to, bool flipX, bool flipY);
    // Over `box`, every pixel whose centre maps inside a `size` picture (or a triangle, with
    // `triangle`) takes that pixel.
    void drawMapped(const Picture* picture, const eng::Color4B& color, const Box& box,
                    const Mapping& mapping, bool triangle);

    int width_;
    int height_;
    std::vector<uint32_t> frame_;
    std::vector<uint32_t> line_;  // one row of sampled picture pixels
    std::vector<Box> clips_;
    Census census_;
};

}  // namespace bench
