// Small value types shared by the whole engine layer: points, sizes, rectangles, colours.
// Coordinates are design units (the 600 x 1024 design area), y grows upward, angles in degrees.
#pragma once

#include <cstdint>

namespace eng {

// Plain values that own nothing and are copied freely; a default-constructed one is ready to use:
// zero vectors and sizes, opaque white colours, the identity transform. Rect is built from a Vec2
// and a Size, and AffineTransform carries points and rectangles from one node space to another.
// Arithmetic returns new values, apart from += and -=, which change the left side. Nothing here
// clamps or validates its numbers.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Precondition: `s` is not zero; the division runs unchecked.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact float comparison with no tolerance, so two positions reached by different arithmetic
    // may compare unequal.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
};

// Named anchor points (fractions of the content size).
namespace anchor {
// With y up, a fraction of 1 is the top edge: TopLeft on a 200 x 100 node is the point (0, 100).
constexpr Vec2 Middle{0.5f, 0.5f};
constexpr Vec2 MiddleTop{0.5f, 1.f};
constexpr Vec2 MiddleBottom{0.5f, 0.f};
constexpr Vec2 MiddleLeft{0.f, 0.5f};
constexpr Vec2 MiddleRight{1.f, 0.5f};
constexpr Vec2 TopLeft{0.f, 1.f};
constexpr Vec2 TopRight{1.f, 1.f};
constexpr Vec2 BottomLeft{0.f, 0.f};
constexpr Vec2 BottomRight{1.f, 0.f};
}  // namespace anchor

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    // For texture rectangles, which count y down from the picture's top, this same field is the
    // upper-left corner and getMaxY() the lower edge.
    Vec2 origin;  // lower-left corner
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Edges count as inside.
    constexpr bool containsPoint(const Vec2& p) const {
        // Rect(0, 0, 10, 10) contains (10, 10), so a point on the shared edge of two neighbours is
        // in both. A zero-size rectangle still contains its origin; a negative width or height
        // contains nothing.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    constexpr bool intersectsRect(const Rect& r) const {
        // Overlap is the absence of a gap on both axes. The strict < makes touching count: x
        // ranges 0..10 and 10..15 meet, since 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    // White is the neutral tint: multiplying a texel by it leaves the picture's colours unchanged.
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    // Only declared here because Color3B is still incomplete inside its own body; the values
    // follow the struct.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B GRAY;  // the engine's grey (166,166,166): pressed buttons
    static const Color3B RED;   // (255,0,0)
};
// `inline` lets every source file that includes this header share one definition without a link
// error.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::RED{255, 0, 0};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Joins a node's tint with its opacity as alpha, the form the renderer's primitives take.
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

struct Color4F {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
};

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // These defaults are the identity, so a default transform leaves points where they are.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    constexpr Vec2 apply(const Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // this after `first`: (this * first)(p) == this(first(p)).
    constexpr AffineTransform concat(const AffineTransform& first) const {
        // Order matters. With this scaling by 2 and `first` moving x by 10, tx = 2*10 + 0 = 20;
        // swapped, tx is 10. A child's node-to-world transform is therefore
        // parentToWorld.concat(childToParent).
        return {a * first.a + c * first.b,        b * first.a + d * first.b,
                a * first.c + c * first.d,        b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }
    // An inverse exists mathematically only while a*d - b*c is not zero; a scale of 0 on either
    // axis makes it zero.
    AffineTransform inverse() const;
    // Axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
};

}  // namespace eng
