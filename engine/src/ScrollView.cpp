/*
 * Scrolls a child layer vertically behind a clip, following the finger, and springs it back when
 * it is let go past an end. Children added here go into the inner layer, whose y runs from minY(),
 * with the top of the content showing, up to 0, with the bottom showing. A touch records where
 * finger and layer started, moves are worked out from that start, and the end of the touch hands
 * over to update(), which eases the layer home while bouncing_ is set.
 */
#include "engine/ScrollView.h"

#include <algorithm>

#include "HitTest.h"
#include "engine/Renderer.h"

namespace eng {

namespace {

// Past an end the content follows the finger at half speed.
float resist(float y, float low, float high) {
    if (y > high)
        return high + (y - high) / 2;
    if (y < low)
        return low + (y - low) / 2;
    return y;
}

// Inverse of resist, so that a drag can resume from a shown position: with high at 0, resist turns
// 40 into 20 and this turns 20 back into 40.
float unresist(float y, float low, float high) {
    if (y > high)
        return high + (y - high) * 2;
    if (y < low)
        return low + (y - low) * 2;
    return y;
}

}  // namespace

ScrollView* ScrollView::create() {
    return createObject<ScrollView>();
}

bool ScrollView::init() {
    if (!Widget::init())
        return false;
    setAnchorPoint(anchor::BottomLeft);
    setTouchEnabled(true);
    inner_ = Layer::create();
    if (!inner_)
        return false;
    // Node's version is named because this class's addChild forwards to inner_, which would make
    // the layer its own child.
    Node::addChild(inner_);
    inner_->setContentSize(Size());
    return true;
}

void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (inner_)
        setInnerContainerSize(inner_->getContentSize());
}

// Stretching the layer to at least the view keeps minY() at or below 0, as std::clamp needs of its
// bounds. A view 300 high with content of 1000 gives -700; content of 200 is stretched to 300 and
// gives 0.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    inner_->setContentSize(
        Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    showTop();
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

// Ends a running spring-back, whose next update would overwrite the new position. The position is
// taken as given, without clamping.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    bouncing_ = false;
    unscheduleUpdate();
    inner_->setPosition(position);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

float ScrollView::minY() const {
    return getContentSize().height - inner_->getContentSize().height;
}

void ScrollView::showTop() {
    setInnerContainerPosition(Vec2(0, minY()));
}

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
}

void ScrollView::draw(Renderer& renderer, const AffineTransform& toWorld) {
    const Size& size = getContentSize();
    renderer.pushClip(Rect(0, 0, size.width, size.height), toWorld);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    Vec2 finger;
    if (!hit::toNodeSpace(*this, touch->getLocation(), finger))
        return false;
    if (!Widget::onTouchBegan(touch, event))
        return false;
    // A touch during the spring-back catches the content where it is.
    bouncing_ = false;
    unscheduleUpdate();
    const float y = inner_->getPositionY();
    // Without undoing the resistance, content caught past an end would jump at the first move.
    dragStartY_ = bounceEnabled_ ? unresist(y, minY(), 0.f) : y;
    dragStartFinger_ = finger.y;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    Vec2 finger;
    if (!isTracking() || !hit::toNodeSpace(*this, touch->getLocation(), finger))
        return;
    // Measured from the start of the drag rather than added up move by move, so content held at an
    // end stays in step with the finger when it comes back.
    const float y = dragStartY_ + (finger.y - dragStartFinger_);
    inner_->setPositionY(bounceEnabled_ ? resist(y, minY(), 0.f) : std::clamp(y, minY(), 0.f));
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    // Read first, so the release does not depend on what the base handler does to the tracking
    // state.
    const bool wasTracking = isTracking();
    Widget::onTouchEnded(touch, event);
    if (wasTracking)
        release();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    const bool wasTracking = isTracking();
    Widget::onTouchCancelled(touch, event);
    if (wasTracking)
        release();
}

void ScrollView::release() {
    const float y = inner_->getPositionY();
    const float target = std::clamp(y, minY(), 0.f);
    if (target == y)
        return;
    bouncing_ = true;
    bounceFrom_ = y;
    bounceTo_ = target;
    bounceElapsed_ = 0.f;
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!bouncing_) {
        unscheduleUpdate();
        return;
    }
    bounceElapsed_ += dt;
    const float t = std::min(1.f, bounceElapsed_ / kBounceBackSeconds);
    // Fast start, slow finish: half-way through the time eased is 0.75, so a bounce from 20 to 0
    // stands at 5.
    const float eased = 1 - (1 - t) * (1 - t);
    inner_->setPositionY(bounceFrom_ + (bounceTo_ - bounceFrom_) * eased);
    if (t >= 1.f) {
        bouncing_ = false;
        unscheduleUpdate();
    }
}

}  // namespace eng
