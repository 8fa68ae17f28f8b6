// ProgressTimer: shows part of a sprite's picture by a percentage, as a bar or a radial sweep.
//
// - Bar: the shown part grows from the midpoint; the change rate says which axes grow (1) and
//   which stay whole (0). Midpoint (0, 0) with rate (1, 0) fills from the left edge, (0, 0)
//   with (0, 1) from the bottom edge.
// - Radial: a sweep clockwise from twelve o'clock around the midpoint (default the centre).
// The percentage is clamped to 0..100 when set, so the getter returns the clamped value.
// The sprite is the timer's own (not a child); its colour and opacity are the timer's, and the
// timer's content size is the sprite's. Anchor (0.5, 0.5).
#pragma once

#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null when `sprite` is null. Starts as a radial timer at 0 %.
    static ProgressTimer* create(Sprite* sprite);
    using Node::init;
    bool init(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }

    // Colour and opacity are the sprite's.
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    void drawBar(Renderer& renderer, const AffineTransform& toWorld);
    void drawRadial(Renderer& renderer, const AffineTransform& toWorld);

    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.f, 1.f};
    float percentage_ = 0.f;
};

// Moves a progress timer's percentage linearly from `from` to `to`. Two of them on one timer
// both write each frame; the later write of a frame is what stays.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);

    void update(float t) override;
    Action* clone() const override;

private:
    float from_ = 0.f;
    float to_ = 0.f;
};

}  // namespace eng
