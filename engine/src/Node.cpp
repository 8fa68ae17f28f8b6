#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "Scheduler.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"

namespace eng {
namespace {

uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

bool drawsBefore(const Node* x, const Node* y) {
    if (x->getLocalZOrder() != y->getLocalZOrder())
        return x->getLocalZOrder() < y->getLocalZOrder();
    return x->getOrderOfArrival() < y->getOrderOfArrival();
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.f;

}  // namespace

Node* Node::create() {
    // The constructor is protected, so the factory is spelled out here.
    Node* node = new (std::nothrow) Node();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::Node() = default;

bool Node::init() {
    return true;
}

Node::~Node() {
    Scheduler::forget(this);
    if (boundListeners_ > 0)
        Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(this);
    for (Node* child : children()) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node::Work& Node::work() {
    if (!work_)
        work_ = std::make_unique<Work>();
    return *work_;
}

// --- Tree -------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) {
        ENG_LOG_ERROR("Node::addChild: null child ignored");
        return;
    }
    insertChild(child, child->localZOrder_, child->tag_, child->name_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        ENG_LOG_ERROR("Node::addChild: null child ignored");
        return;
    }
    insertChild(child, localZOrder, child->tag_, child->name_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        ENG_LOG_ERROR("Node::addChild: null child ignored (tag %d)", tag);
        return;
    }
    insertChild(child, localZOrder, tag, child->name_);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        ENG_LOG_ERROR("Node::addChild: null child ignored (name \"%s\")", name.c_str());
        return;
    }
    insertChild(child, localZOrder, child->tag_, name);
}

void Node::insertChild(Node* child, int z, int tag, const std::string& name) {
    if (child->parent_) {
        ENG_LOG_ERROR("Node::addChild: the child already has a parent; ignored");
        return;
    }
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child) {
            ENG_LOG_ERROR("Node::addChild: a node cannot be its own descendant; ignored");
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->tag_ = tag;
    child->name_ = name;
    child->orderOfArrival_ = nextOrderOfArrival();
    children().push_back(child);
    drawOrderValid_ = false;
    if (running_)
        child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children())
        if (child->tag_ == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children())
        if (child->name_ == name)
            return child;
    return nullptr;
}

const std::vector<Node*>& Node::getChildrenInDrawOrder() const {
    if (!drawOrderValid_) {
        drawOrder_ = children();
        if (!std::is_sorted(drawOrder_.begin(), drawOrder_.end(), drawsBefore))
            std::sort(drawOrder_.begin(), drawOrder_.end(), drawsBefore);
        drawOrderValid_ = true;
    }
    return drawOrder_;
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this)
        detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        detachChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name))
        detachChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    const std::vector<Node*> snapshot = children();
    for (Node* child : snapshot)
        if (child->parent_ == this && seeOff(child, cleanup))
            letGo(child);
    dropLetGo();
}

void Node::detachChild(Node* child, bool cleanup) {
    if (seeOff(child, cleanup)) {
        letGo(child);
        dropLetGo();
    }
}

// The child's exit and cleanup; false when they moved it elsewhere.
bool Node::seeOff(Node* child, bool cleanup) {
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    return child->parent_ == this;
}

void Node::letGo(Node* child) {
    // The first child is only counted off, to be dropped with those after it in one go: emptying
    // a parent stays one pass. Anything that looks at the children drops them first.
    if (letGoAtFront_ < children_.size() && children_[letGoAtFront_] == child) {
        ++letGoAtFront_;
    } else {
        std::vector<Node*>& kids = children();
        kids.erase(std::find(kids.begin(), kids.end(), child));
    }
    drawOrderValid_ = false;
    child->parent_ = nullptr;
    // The parent's reference goes to the pool: a node removed from inside a callback lives on
    // until the frame ends, so code still holding it stays safe.
    child->autorelease();
}

void Node::dropLetGo() const {
    children_.erase(children_.begin(),
                    children_.begin() + static_cast<std::ptrdiff_t>(letGoAtFront_));
    letGoAtFront_ = 0;
}

// --- Identity ---------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_)
        return;  // keeps its place among the siblings of its z
    localZOrder_ = z;
    // A node that changes its z goes on top of the siblings that share the new one.
    orderOfArrival_ = nextOrderOfArrival();
    if (parent_)
        parent_->drawOrderValid_ = false;
}

// --- Transform --------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
}

void Node::setAnchorPoint(const Vec2& a) {
    anchorPoint_ = a;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& s) {
    contentSize_ = s;
}

float Node::getScale() const {
    return scaleX_;
}

void Node::setScale(float s) {
    scaleX_ = s;
    scaleY_ = s;
}

void Node::setScaleX(float s) {
    scaleX_ = s;
}

void Node::setScaleY(float s) {
    scaleY_ = s;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

void Node::setRotation3DY(float degrees) {
    rotationY_ = degrees;
}

AffineTransform Node::getNodeToParentTransform() const {
    // Scale about the anchor (the vertical-axis turn squashes x by its cosine), rotate clockwise
    // about it, then put the anchor at the position (or the unscaled corner, for layers).
    const float sx = scaleX_ * std::cos(rotationY_ * kDegreesToRadians);
    const float sy = scaleY_;
    const float radians = rotation_ * kDegreesToRadians;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    AffineTransform t;
    t.a = cosR * sx;
    t.b = -sinR * sx;
    t.c = sinR * sy;
    t.d = cosR * sy;
    const Vec2 anchor = getAnchorPointInPoints();
    const Vec2 pivot = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    t.tx = pivot.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pivot.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        Rect(0.f, 0.f, contentSize_.width, contentSize_.height));
}

// --- Look -------------------------------------------------------------------------------------

void Node::setVisible(bool v) {
    visible_ = v;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_)
            return false;
    return true;
}

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
}

void Node::setColor(const Color3B& c) {
    color_ = c;
}

// --- Life cycle -------------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    enterTime_ = Scheduler::now();
    const std::vector<Node*> snapshot = children();
    for (Node* child : snapshot)
        if (child->parent_ == this && !child->running_)
            child->onEnter();
}

void Node::onExit() {
    running_ = false;
    const std::vector<Node*> snapshot = children();
    for (Node* child : snapshot)
        if (child->parent_ == this && child->running_)
            child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (boundListeners_ > 0)
        Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(this);
    const std::vector<Node*> snapshot = children();
    for (Node* child : snapshot)
        child->cleanup();
}

// --- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        ENG_LOG_ERROR("Node::runAction: null action ignored");
        return nullptr;
    }
    Work& w = work();
    ActionEntry entry;
    entry.action = action;
    entry.addedAt = Scheduler::now();
    w.actions.push_back(std::move(entry));
    Scheduler::enroll(this);
    action->startWithTarget(this);
    return action;
}

void Node::stopAllActions() {
    if (!work_)
        return;
    for (ActionEntry& entry : work_->actions) {
        if (entry.dead)
            continue;
        work_->kill(entry);
        entry.action->stop();
    }
    work_->compact();
}

void Node::stopAction(Action* action) {
    if (!work_ || !action)
        return;
    for (ActionEntry& entry : work_->actions) {
        if (!entry.dead && entry.action.get() == action) {
            work_->kill(entry);
            action->stop();
            break;
        }
    }
    work_->compact();
}

void Node::stopActionByTag(int tag) {
    if (Action* action = getActionByTag(tag))
        stopAction(action);
}

Action* Node::getActionByTag(int tag) const {
    if (!work_)
        return nullptr;
    for (const ActionEntry& entry : work_->actions)
        if (!entry.dead && entry.action->getTag() == tag)
            return entry.action.get();
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    if (!work_)
        return 0;
    return static_cast<size_t>(std::count_if(work_->actions.begin(), work_->actions.end(),
                                             [](const ActionEntry& e) { return !e.dead; }));
}

// --- Timers -----------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    Scheduler::enroll(this);
}

void Node::unscheduleUpdate() {
    updateScheduled_ = false;
    Scheduler::noteIdle();
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key) {
    if (!callback) {
        ENG_LOG_ERROR("Node::schedule: empty callback for \"%s\" ignored", key.c_str());
        return;
    }
    Scheduler::addTimer(this, callback, std::max(interval, 0.f), key, false);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    if (!callback) {
        ENG_LOG_ERROR("Node::scheduleOnce: empty callback for \"%s\" ignored", key.c_str());
        return;
    }
    Scheduler::addTimer(this, callback, std::max(delay, 0.f), key, true);
}

void Node::unschedule(const std::string& key) {
    if (!work_)
        return;
    for (TimerEntry& entry : work_->timers)
        if (!entry.dead && entry.key == key)
            work_->kill(entry);
    work_->compact();
}

bool Node::isScheduled(const std::string& key) const {
    if (!work_)
        return false;
    for (const TimerEntry& entry : work_->timers)
        if (!entry.dead && entry.key == key)
            return true;
    return false;
}

void Node::unscheduleAllCallbacks() {
    unscheduleUpdate();
    if (!work_)
        return;
    for (TimerEntry& entry : work_->timers)
        work_->kill(entry);
    work_->compact();
}

// --- Drawing ----------------------------------------------------------------------------------

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace eng
