// ScrollView: a widget that shows a window (its content size) onto a taller inner container and
// scrolls it vertically as the finger drags. Anchor (0, 0) by default; touch on by default.
//
// Decisions a caller must know:
// - addChild puts nodes into the inner container, a plain layer placed by its lower-left corner.
// - The inner container is at least as large as the view. Setting either size shows the top of
//   the content (the container's top edge on the view's top edge).
// - The container's y stays between (view height - inner height), the top shown, and 0, the
//   bottom shown. With bouncing on, a drag past an end moves it at half the finger's speed and
//   the release springs it back over 0.3 s; with bouncing off it stops at the ends.
// - Drawing inside is clipped to the view, and touches outside the view reach nothing inside.
// - Widgets inside that do not swallow touches let a drag starting on them scroll the view;
//   they still get their own events (a release on them is their Ended).
#pragma once

#include "engine/Layer.h"
#include "engine/Widget.h"

namespace eng {

class ScrollView : public Widget {
public:
    static constexpr float kBounceBackSeconds = 0.3f;

    static ScrollView* create();
    bool init() override;

    Layer* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Not limited to the scrolling range: the caller decides.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }

    void setContentSize(const Size& size) override;
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    float minY() const;  // the top shown
    void showTop();
    void release();

    Layer* inner_ = nullptr;  // child of the scroll view
    bool bounceEnabled_ = false;
    float dragStartY_ = 0.f;       // the container's y at the touch's start, before resistance
    float dragStartFinger_ = 0.f;  // the finger's y in view space at the touch's start
    bool bouncing_ = false;
    float bounceFrom_ = 0.f;
    float bounceTo_ = 0.f;
    float bounceElapsed_ = 0.f;
};

}  // namespace eng
