// Input and custom events.
//
// Touch listeners are one-by-one and bound to a node (scene-graph priority): a touch goes first
// to the listener of the node drawn on top (children before their parent, higher z first), only
// for nodes in the running scene and visible through their ancestors. A listener that claims a
// touch (onTouchBegan returns true) gets its moved/ended/cancelled; when it also swallows, nodes
// below never see the touch. Listeners do no hit-testing of their own. A listener lives and dies
// with its node. Touch locations are design coordinates.
//
// Custom events are dispatched by name to every listener of that name: by ascending priority
// (0 unless added with a fixed one), then in the order added. A listener bound to a node is called
// only while that node is in the running scene.
//
// While the director fades between scenes new touches are ignored; touches already claimed go on
// to their claimers as long as those are still in the running scene.
//
// Main thread only: a thread with something to dispatch posts it through MainThreadQueue.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Node;

class Touch {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }

    // Framework: the dispatcher updates touches as the platform reports them.
    void setTouchInfo(int id, const Vec2& location);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
    bool started_ = false;
};

class Event {};

class EventListener : public Ref {
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    // Added to the dispatcher and not removed since.
    bool isRegistered() const { return registered_; }

protected:
    bool enabled_ = true;

private:
    bool registered_ = false;
    friend class EventDispatcher;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool swallow_ = false;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : name_(std::move(name)) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* d) { userData_ = d; }

private:
    std::string name_;
    void* userData_ = nullptr;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& name,
                                       std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return name_; }
    std::function<void(EventCustom*)> callback;

private:
    std::string name_;
};

// Dispatch is safe against changes made from inside a callback: listeners added during a
// dispatch wait for the next one, listeners removed during it are skipped, and the nodes
// involved are kept alive until it ends.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener is retained; it follows its node (gone when the node is cleaned up).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // A custom listener not bound to a node; stays until removed. (Touch listeners are always
    // bound to a node: one passed here is refused with an error.)
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // Bound to a node: removed with the node, and only called while the node is running.
    void addCustomEventListener(EventListenerCustom* listener, Node* node);
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& name);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // Platform input (design coordinates). Touch ids are the platform's.
    void handleTouchBegan(int id, const Vec2& location);
    void handleTouchMoved(int id, const Vec2& location);
    void handleTouchEnded(int id, const Vec2& location);
    void handleTouchCancelled(int id, const Vec2& location);

    void clear();  // drops every listener and every touch in progress (Director::reset)

private:
    static void unbind(EventListener* listener, Node* node);
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace eng
