/*
 * Gives a node button-like touch handling: it follows one finger from press to release, keeps the
 * highlight in step and reports each phase to a callback. The listener made in init feeds the four
 * touch handlers. trackedTouch_ holds the finger's id, or -1 when idle, and the later phases
 * ignore other fingers.
 */
#include "engine/Widget.h"

#include "HitTest.h"
#include "TouchForwarding.h"

namespace eng {

bool Widget::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(anchor::Middle);
    listener_ = TouchForwarding::listen(this);
    listener_->setEnabled(touchEnabled_);
    return true;
}

// Before init there is no listener yet; the flag is kept and init applies it.
void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (listener_)
        listener_->setEnabled(enabled);
}

void Widget::setSwallowTouches(bool swallow) {
    if (listener_)
        listener_->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const {
    return listener_ && listener_->isSwallowTouches();
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (!enabled)
        setHighlighted(false);
    // Comes after the highlight is cleared, so the hook sees the final state.
    onEnabledChanged();
}

bool Widget::hitTest(const Vec2& location) const {
    const Size& size = getContentSize();
    return hit::hits(*this, Rect(0, 0, size.width, size.height), location);
}

bool Widget::takesTouches() const {
    return touchEnabled_ && enabled_ && isVisibleInTree();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    onHighlightChanged();
}

void Widget::report(TouchEventType type) {
    if (!callback_)
        return;
    RefPtr<Widget> keep(this);  // the callback may remove this widget
    // The callback may replace callback_ while it runs, so a copy is called. The handlers touch no
    // member after report, since the widget may be gone by then.
    TouchCallback callback = callback_;
    callback(this, type);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (isTracking() || !takesTouches() || !hitTest(touch->getLocation()))
        return false;
    // Set before the callback, so a callback that removes the widget has this undone by onExit.
    trackedTouch_ = touch->getId();
    setHighlighted(true);
    report(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touch->getId() != trackedTouch_)
        return;
    setHighlighted(hitTest(touch->getLocation()));
    report(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch->getId() != trackedTouch_)
        return;
    // Freed before the callback runs, so the widget is already idle there.
    trackedTouch_ = -1;
    // Disabled or hidden while the finger was down: the press does not count.
    const bool onWidget = takesTouches() && hitTest(touch->getLocation());
    setHighlighted(false);
    report(onWidget ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getId() != trackedTouch_)
        return;
    trackedTouch_ = -1;
    setHighlighted(false);
    report(TouchEventType::Cancelled);
}

void Widget::onExit() {
    // Leaving the scene drops the press without a report; the finger's later events no longer
    // match.
    trackedTouch_ = -1;
    setHighlighted(false);
    Node::onExit();
}

}  // namespace eng
