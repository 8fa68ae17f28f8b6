/*
 * Delivers touches and named custom events to registered listeners. A beginning touch is offered
 * to listeners from the topmost visible node down, and those that accept it become its claimers,
 * who alone receive its later moves and its end. Custom events go to listeners of the same name in
 * priority order. Callbacks may add or remove listeners or end touches, so each dispatch works on
 * its own copies, which hold references, and checks again before each call that the listener is
 * still registered and enabled. The registered flag and the node's count of bound listeners must
 * change together with the entries.
 */
#include "engine/Event.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

// The first call sets the start, previous and current positions alike; later calls move the
// current one to previous. Beginning at (10, 10) and moving to (15, 10) leaves start and previous
// at (10, 10).
void Touch::setTouchInfo(int id, const Vec2& location) {
    id_ = id;
    if (!started_) {
        start_ = previous_ = location;
        started_ = true;
    } else {
        previous_ = location_;
    }
    location_ = location;
}

// The listener comes back autoreleased, so it goes with the pool unless an entry in the dispatcher
// or the caller holds a reference.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new (std::nothrow) EventListenerTouchOneByOne();
    if (listener)
        listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::create(const std::string& name,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new (std::nothrow) EventListenerCustom();
    if (!listener)
        return nullptr;
    listener->name_ = name;
    listener->callback = std::move(callback);
    listener->autorelease();
    return listener;
}

namespace {

using TouchListener = EventListenerTouchOneByOne;

struct TouchEntry {
    RefPtr<TouchListener> listener;
    // Not retained, so a node's entries have to be removed before the node is destroyed; unbind
    // still writes to it.
    Node* node;
};

struct CustomEntry {
    RefPtr<EventListenerCustom> listener;
    Node* node;  // null when not bound
    // Lower values are called first. Listeners bound to a node have 0.
    int priority;
};

// What a dispatch works on: the listener and its node, both kept alive for the dispatch.
struct Call {
    RefPtr<EventListener> listener;
    RefPtr<Node> node;
};

struct ActiveTouch {
    Touch touch;
    // The listeners that accepted this touch, in the order they were asked, with references that
    // keep them and their nodes alive until the touch is over.
    std::vector<std::pair<RefPtr<TouchListener>, RefPtr<Node>>> claimers;
};

// Nodes of the tree in draw order (children below zero first, the node, then the rest), leaving
// out hidden subtrees; the caller walks it backwards to go from top to bottom.
void collectDrawOrder(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible())
        return;
    const std::vector<Node*>& children = node->getChildrenInDrawOrder();
    size_t i = 0;
    // Relies on the children being sorted by z order. Children at -1, 0 and 2 give the order -1,
    // node, 0, 2, so a touch asks 2, 0, the node and then -1.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        collectDrawOrder(children[i], out);
}

}  // namespace

struct EventDispatcher::State {
    std::vector<TouchEntry> touchListeners;
    std::vector<CustomEntry> customListeners;
    std::map<int, ActiveTouch> touches;
};

EventDispatcher::EventDispatcher() : state_(std::make_unique<State>()) {}

EventDispatcher::~EventDispatcher() = default;

// --- Listeners --------------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        ENG_LOG_ERROR("EventDispatcher: a listener needs a listener and a node; ignored");
        return;
    }
    // One flag covers both lists, so a listener can be registered only once at a time; after
    // removal it can be added again.
    if (listener->registered_) {
        ENG_LOG_ERROR("EventDispatcher: listener added twice; ignored");
        return;
    }
    if (auto* touch = dynamic_cast<TouchListener*>(listener)) {
        state_->touchListeners.push_back({touch, node});
    } else if (auto* custom = dynamic_cast<EventListenerCustom*>(listener)) {
        state_->customListeners.push_back({custom, node, 0});
    } else {
        ENG_LOG_ERROR("EventDispatcher: unknown listener kind; ignored");
        return;
    }
    listener->registered_ = true;
    // Counted per node so that removeEventListenersForTarget can skip the search for nodes without
    // listeners.
    ++node->boundListeners_;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    auto* custom = dynamic_cast<EventListenerCustom*>(listener);
    if (!custom) {
        ENG_LOG_ERROR("EventDispatcher: only custom listeners take a fixed priority; ignored");
        return;
    }
    if (custom->registered_) {
        ENG_LOG_ERROR("EventDispatcher: listener added twice; ignored");
        return;
    }
    // Without a node the listener is called whether or not any scene is running, and it stays
    // until it is removed by pointer, by name or by clear.
    state_->customListeners.push_back({custom, nullptr, priority});
    custom->registered_ = true;
}

void EventDispatcher::addCustomEventListener(EventListenerCustom* listener, Node* node) {
    addEventListenerWithSceneGraphPriority(listener, node);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& name, std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(listener, 0);
    // The entry now holds the reference; the pointer is returned so that the caller can remove or
    // disable the listener later.
    return listener;
}

namespace {

template <class Entry, class Pred, class Unbind>
void removeWhere(std::vector<Entry>& entries, Pred pred, Unbind unbind) {
    // A stable partition keeps the remaining listeners in the order they were added, on which
    // dispatch depends for equal priorities and for several listeners on one node.
    auto keep = std::stable_partition(entries.begin(), entries.end(),
                                      [&](const Entry& e) { return !pred(e); });
    // Runs before the erase, while the entries still hold their listeners.
    for (auto it = keep; it != entries.end(); ++it)
        unbind(it->listener.get(), it->node);
    entries.erase(keep, entries.end());
}

}  // namespace

// Undoes what registration did. Clearing the flag also makes a dispatch already under way skip
// this listener.
void EventDispatcher::unbind(EventListener* listener, Node* node) {
    listener->registered_ = false;
    if (node)
        --node->boundListeners_;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_)
        return;
    // Keeps the listener alive while its entry goes.
    RefPtr<EventListener> keep(listener);
    // Both lists are searched because the listener's kind is not known here; the one without it is
    // left unchanged.
    removeWhere(
        state_->touchListeners, [&](const TouchEntry& e) { return e.listener.get() == listener; },
        unbind);
    removeWhere(
        state_->customListeners, [&](const CustomEntry& e) { return e.listener.get() == listener; },
        unbind);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    removeWhere(
        state_->customListeners,
        [&](const CustomEntry& e) { return e.listener->getEventName() == name; }, unbind);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node)
        return;
    if (node->boundListeners_ > 0) {
        removeWhere(
            state_->touchListeners, [&](const TouchEntry& e) { return e.node == node; }, unbind);
        removeWhere(
            state_->customListeners, [&](const CustomEntry& e) { return e.node == node; }, unbind);
    }
    // Children are visited even if this node has no listeners, since its count covers only its
    // own.
    if (recursive)
        for (Node* child : node->getChildren())
            removeEventListenersForTarget(child, true);
}

// Touches in progress are forgotten without a cancelled callback.
void EventDispatcher::clear() {
    removeWhere(
        state_->touchListeners, [](const TouchEntry&) { return true; }, unbind);
    removeWhere(
        state_->customListeners, [](const CustomEntry&) { return true; }, unbind);
    state_->touches.clear();
}

// --- Custom events ----------------------------------------------------------------------------

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    std::vector<const CustomEntry*> matching;
    for (const CustomEntry& e : state_->customListeners)
        if (e.listener->getEventName() == name)
            matching.push_back(&e);
    // Listeners of equal priority keep the order in which they were added, which a plain sort
    // would not guarantee.
    std::stable_sort(
        matching.begin(), matching.end(),
        [](const CustomEntry* x, const CustomEntry* y) { return x->priority < y->priority; });
    // The pointers in matching lead into the listener vector and would dangle once a callback
    // changes it, so what the loop needs is copied first. Listeners added by a callback wait for
    // the next event of this name.
    std::vector<Call> calls;
    calls.reserve(matching.size());
    for (const CustomEntry* e : matching)
        calls.push_back({e->listener.get(), e->node});

    EventCustom event(name);
    event.setUserData(userData);
    for (const Call& call : calls) {
        auto* listener = static_cast<EventListenerCustom*>(call.listener.get());
        if (!listener->registered_ || !listener->enabled_ || !listener->callback)
            continue;
        // A listener bound to a node is passed over while that node is not running.
        if (call.node && !call.node->isRunning())
            continue;
        listener->callback(&event);
    }
}

// --- Touches ----------------------------------------------------------------------------------

void EventDispatcher::handleTouchBegan(int id, const Vec2& location) {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    // No touch begins during a scene transition. Touches that began earlier still get their moves
    // and ends.
    if (!scene || director->isInTransition())
        return;
    if (state_->touches.count(id)) {
        ENG_LOG_WARN("EventDispatcher: touch %d began twice; the first is cancelled", id);
        // Tells the earlier claimers and removes the old entry, so the new touch starts with a
        // fresh start position and no claimers.
        handleTouchCancelled(id, location);
    }

    // The listeners in priority order: nodes from the top of the drawing down, and the
    // listeners of one node in the order they were added.
    std::vector<Call> calls;
    if (!state_->touchListeners.empty()) {
        std::unordered_map<Node*, std::vector<TouchListener*>> byNode;
        for (const TouchEntry& e : state_->touchListeners)
            if (e.listener->enabled_)
                byNode[e.node].push_back(e.listener.get());
        std::vector<Node*> order;
        collectDrawOrder(scene, order);
        // Only nodes found in the running scene's visible tree are looked up, so listeners on
        // hidden nodes or on nodes elsewhere are not asked.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            auto found = byNode.find(*it);
            if (found == byNode.end())
                continue;
            for (TouchListener* listener : found->second)
                calls.push_back({listener, *it});
        }
    }

    // Entered before the callbacks run, so that a callback ending this touch finds it and the
    // lookups below notice.
    state_->touches[id].touch.setTouchInfo(id, location);
    Event event;
    for (const Call& call : calls) {
        auto* listener = static_cast<TouchListener*>(call.listener.get());
        if (!listener->registered_ || !listener->enabled_ || !listener->onTouchBegan ||
            !call.node->isRunning())
            continue;
        // Looked up afresh each time: a callback may have ended this touch.
        auto active = state_->touches.find(id);
        if (active == state_->touches.end())
            return;
        if (!listener->onTouchBegan(&active->second.touch, &event))
            continue;
        // The callback that just accepted may also have ended the touch, and then there is nothing
        // left to claim.
        active = state_->touches.find(id);
        if (active == state_->touches.end())
            return;
        active->second.claimers.emplace_back(listener, call.node);
        // A listener that claims without swallowing lets the touch go on to those below, so one
        // touch can have several claimers.
        if (listener->isSwallowTouches())
            break;
    }
    // A touch that nobody claimed is dropped, and deliver then ignores its moves and its end.
    auto active = state_->touches.find(id);
    if (active != state_->touches.end() && active->second.claimers.empty())
        state_->touches.erase(active);
}

namespace {

enum class Phase { Moved, Ended, Cancelled };

// Sends one step of a touch to its claimers. An unknown id does nothing, which covers touches
// nobody claimed and those already over.
void deliver(std::map<int, ActiveTouch>& touches, int id, const Vec2& location, Phase phase) {
    auto found = touches.find(id);
    if (found == touches.end())
        return;
    found->second.touch.setTouchInfo(id, location);
    // Copies: the callbacks may end the touch or start others.
    Touch touch = found->second.touch;
    const auto claimers = found->second.claimers;
    // Removed before the callbacks, so they can begin a new touch with the same id without its
    // entry being erased afterwards.
    if (phase != Phase::Moved)
        touches.erase(found);
    Event event;
    for (const auto& [listener, node] : claimers) {
        // A claimer that was removed or disabled, or whose node stopped running since the touch
        // began, hears nothing more, not even a cancel.
        if (!listener->isRegistered() || !listener->isEnabled() || !node->isRunning())
            continue;
        const auto& handler = phase == Phase::Moved   ? listener->onTouchMoved
                              : phase == Phase::Ended ? listener->onTouchEnded
                                                      : listener->onTouchCancelled;
        if (handler)
            handler(&touch, &event);
    }
}

}  // namespace

void EventDispatcher::handleTouchMoved(int id, const Vec2& location) {
    deliver(state_->touches, id, location, Phase::Moved);
}

void EventDispatcher::handleTouchEnded(int id, const Vec2& location) {
    deliver(state_->touches, id, location, Phase::Ended);
}

// Forgets the touch just as an end does, but calls onTouchCancelled, so claimers can tell an
// aborted touch from a finished one.
void EventDispatcher::handleTouchCancelled(int id, const Vec2& location) {
    deliver(state_->touches, id, location, Phase::Cancelled);
}

}  // namespace eng
