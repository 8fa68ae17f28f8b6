// Widget: a node that takes touches on its own content rectangle and reports them to one
// callback (began, moved, ended, cancelled). Buttons, the scroll view and the edit box are
// widgets. Anchor (0.5, 0.5) by default.
//
// Decisions a caller must know:
// - A touch is claimed when the widget is touch-enabled, enabled, visible through all its
//   ancestors, and the point lies in its content rectangle (scale and rotation included) and
//   inside the view of every scroll view that holds it. Opacity plays no part: a widget at
//   opacity 0 still takes touches.
// - A claimed touch is swallowed unless setSwallowTouches(false); then the nodes below (a scroll
//   view under a button) get it as well.
// - The widget is highlighted while the finger is on it. Release on the widget reports Ended,
//   release elsewhere (or a platform cancel) reports Cancelled.
// - Touch is off by default; buttons, scroll views and edit boxes switch it on.
#pragma once

#include <functional>

#include "engine/Event.h"
#include "engine/Node.h"

namespace eng {

class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;

    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    // A disabled widget takes no touch (buttons also show their disabled picture).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }

    // Replaces the callback. It may remove the widget.
    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }
    // `location` in design coordinates; see the claiming rule above.
    virtual bool hitTest(const Vec2& location) const;

    void onExit() override;

protected:
    friend struct TouchForwarding;  // hands the widget's touches to the handlers below
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Look changes of subclasses.
    virtual void onHighlightChanged() {}
    virtual void onEnabledChanged() {}

    bool takesTouches() const;  // touch-enabled, enabled and visible
    void setHighlighted(bool highlighted);
    void report(TouchEventType type);
    bool isTracking() const { return trackedTouch_ >= 0; }

private:
    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback callback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    int trackedTouch_ = -1;
};

}  // namespace eng
