/*
 * Shows part of a sprite in proportion to a percentage, as a cut-down bar or as a clockwise sweep
 * around a midpoint, and provides an action that moves the percentage over time. The setters clamp
 * what they are given, so drawing works with values in range. draw() turns away empty cases and
 * then picks one of two helpers, which is why those divide by the size and dereference the texture
 * without checks. Texture, colour and opacity are read from the sprite at each draw, while the
 * content size is taken from it once, in init().
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Renderer.h"

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createObject<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!sprite || !Node::init())
        return false;
    sprite_ = sprite;
    setAnchorPoint(anchor::Middle);
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

// A rate of 0 keeps that axis whole at every percentage; a rate of 1 lets it shrink in full
// proportion.
void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

void ProgressTimer::setPercentage(float percentage) {
    // NaN compares false both ways; it lands on 0.
    percentage_ = percentage > 0.f ? std::min(percentage, 100.f) : 0.f;
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    // Both helpers draw with the sprite's colour, so setting it on the node alone would change
    // nothing on screen.
    sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    sprite_->setOpacity(opacity);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (percentage_ <= 0.f || !sprite_->getTexture())
        return;
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    if (type_ == Type::BAR) {
        drawBar(renderer, toWorld);
    } else {
        drawRadial(renderer, toWorld);
    }
}

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& toWorld) {
    const Size& size = getContentSize();
    const Rect& source = sprite_->getTextureRect();
    float p = percentage_ / 100.f;
    // Per axis: the shown fraction, spread around the midpoint in its proportions.
    auto span = [p](float mid, float rate, float& from, float& to) {
        // With p 0.25, midpoint 0.5 and rate 1, shown is 0.25 and the span runs from 0.375 to
        // 0.625. With midpoint 0 it runs from 0 to 0.25, growing from the left or bottom edge.
        float shown = 1.f - rate * (1.f - p);
        from = mid * (1.f - shown);
        to = from + shown;
    };
    float x0, x1, y0, y1;
    span(midpoint_.x, barChangeRate_.x, x0, x1);
    span(midpoint_.y, barChangeRate_.y, y0, y1);
    Rect dest(x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height);
    // The source counts y from the picture's top.
    Rect part(source.origin.x + x0 * source.size.width,
              source.origin.y + (1.f - y1) * source.size.height, (x1 - x0) * source.size.width,
              (y1 - y0) * source.size.height);
    renderer.drawTexture(*sprite_->getTexture(), part, dest, toWorld,
                         Color4B(sprite_->getColor(), sprite_->getOpacity()), sprite_->isFlippedX(),
                         sprite_->isFlippedY());
}

void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& toWorld) {
    const Size& size = getContentSize();
    const Rect& source = sprite_->getTextureRect();
    const Texture2D& texture = *sprite_->getTexture();
    Vec2 centre(midpoint_.x * size.width, midpoint_.y * size.height);
    const float kPi = 3.14159265358979f;

    // Where the ray from the centre at `degrees` (clockwise from up) leaves the rectangle.
    auto edgeAt = [&](float degrees) {
        // Sine goes to x and cosine to y because the angle starts at up and turns clockwise. t
        // becomes the distance to the nearest side the ray heads for: from the middle of a 100 by
        // 100 box, 45 degrees gives t of about 70.7 and the corner (100, 100). The 1e-6 limits
        // skip sides the ray runs parallel to, which would otherwise divide by almost zero.
        float a = degrees * kPi / 180.f;
        float dx = std::sin(a);
        float dy = std::cos(a);
        float t = 1e9f;
        if (dx > 1e-6f)
            t = std::min(t, (size.width - centre.x) / dx);
        if (dx < -1e-6f)
            t = std::min(t, -centre.x / dx);
        if (dy > 1e-6f)
            t = std::min(t, (size.height - centre.y) / dy);
        if (dy < -1e-6f)
            t = std::min(t, -centre.y / dy);
        return Vec2(centre.x + dx * t, centre.y + dy * t);
    };
    float end = percentage_ * 3.6f;
    // Corners inside the sweep become stops of their own; without them a triangle's outer side
    // would cut straight across the corner. A centred square at 50 percent gives 0, 45, 135 and
    // 180 degrees, hence three triangles.
    std::vector<float> angles{0.f};
    const Vec2 corners[4] = {Vec2(size.width, size.height), Vec2(size.width, 0), Vec2(0, 0),
                             Vec2(0, size.height)};
    for (const Vec2& corner : corners) {
        // The swapped atan2 arguments measure clockwise from up, like edgeAt. Corners left of the
        // centre come out negative and are moved up by a full turn, so -45 becomes 315.
        float a = std::atan2(corner.x - centre.x, corner.y - centre.y) * 180.f / kPi;
        if (a < 0)
            a += 360.f;
        if (a > 0.f && a < end)
            angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    // Kept corners all lie below the end angle, so it can be appended after the sort and the list
    // still rises.
    angles.push_back(end);

    Color4B color(sprite_->getColor(), sprite_->getOpacity());
    float tw = static_cast<float>(texture.getPixelsWide());
    float th = static_cast<float>(texture.getPixelsHigh());
    auto vertexAt = [&](const Vec2& p) {
        float fx = p.x / size.width;
        float fy = p.y / size.height;
        Vec2 uv((source.origin.x + fx * source.size.width) / tw,
                (source.origin.y + (1.f - fy) * source.size.height) / th);
        return Vertex{p, uv, color};
    };
    std::vector<Vertex> triangles;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        triangles.push_back(vertexAt(centre));
        triangles.push_back(vertexAt(edgeAt(angles[i])));
        triangles.push_back(vertexAt(edgeAt(angles[i + 1])));
    }
    renderer.drawTriangles(&texture, triangles.data(), triangles.size(), toWorld);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createObject<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    from_ = fromPercentage;
    to_ = toPercentage;
    return initWithDuration(duration);
}

// Does nothing on a target of another type. The ends are stored unclamped and setPercentage()
// limits each step: going from -50 to 150, the timer stays at 0 until t passes 0.25 and is full
// from 0.75 on.
void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        timer->setPercentage(from_ + (to_ - from_) * t);
    }
}

Action* ProgressFromTo::clone() const {
    return ProgressFromTo::create(duration_, from_, to_);
}

}  // namespace eng
