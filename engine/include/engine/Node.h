// Node: the scene-graph element. Every visible thing and every screen derives from it.
//
// Decisions a caller must know:
// - Parents own (retain) their children; removal with cleanup stops the child's actions, timers
//   and touch listeners for good.
// - Children are kept in arrival order; lookups by tag or name take the first match in that
//   order. Drawing and touch priority use z-order first, then arrival order.
// - Position, scale, rotation and visibility inherit down the tree; opacity and colour do not.
// - Actions and timers run only while the node is in the running scene (between onEnter and
//   onExit). An action started earlier starts when the node enters.
// - The scene graph belongs to the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- Tree ---------------------------------------------------------------------------------
    // Adding a null child logs an error and does nothing. Default z is 0, default tag -1.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    template <class T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    const std::vector<Node*>& getChildren() const { return children(); }  // arrival order
    size_t getChildrenCount() const { return children().size(); }
    Node* getParent() const { return parent_; }
    // The children in draw order (z, then arrival). Kept between calls; a change of the children
    // or of a child's z invalidates it, so copy it before changing the tree while walking it.
    const std::vector<Node*>& getChildrenInDrawOrder() const;

    void removeFromParent();  // with cleanup
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);  // absent tag: nothing happens
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();  // with cleanup
    void removeAllChildrenWithCleanup(bool cleanup);

    // --- Identity -----------------------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZOrder_; }
    virtual void setLocalZOrder(int z);
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // --- Transform ----------------------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& a);
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the node's unscaled lower-left corner while scale and
    // rotation still pivot about the anchor (layers: placed by their corner, grow from their
    // centre).
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s);
    float getScale() const;  // scaleX (the uniform scale when both are equal)
    virtual void setScale(float s);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // 2D rotation in degrees, positive clockwise; not wrapped (accumulates past 360).
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees);
    // Rotation about the vertical (y) axis in degrees; drawn as a horizontal squash by its cosine.
    float getRotation3DY() const { return rotationY_; }
    virtual void setRotation3DY(float degrees);

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    // The content rectangle mapped into the parent's space.
    Rect getBoundingBox() const;

    // --- Look (never cascades to children) ----------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v);
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o);
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c);

    // --- Life cycle ---------------------------------------------------------------------------
    // Called when the node (or its parent) joins / leaves the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions, timers and listeners of this node and its subtree, for good.
    virtual void cleanup();

    // --- Actions ------------------------------------------------------------------------------
    // The action starts at once (reading its starting values now) and takes its first step in
    // the next action step of a frame; the node keeps it until it finishes or is stopped.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;  // null when none runs with that tag
    size_t getNumberOfRunningActions() const;

    // --- Timers -------------------------------------------------------------------------------
    // Each frame runs every update, then every keyed call, node by node in the order the nodes
    // first got one. Time counts only while the node is in the running scene.
    // update(dt) every frame while scheduled and running; may (un)schedule itself from inside.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // A keyed repeating call: first call `interval` seconds from now, then every `interval`,
    // until cancelled. Scheduling an existing key restarts it. Cancellable from its own callback.
    // A step longer than the interval makes up the missed calls; an interval of 0 calls once a
    // frame. The callback gets the interval (0: the frame step).
    void schedule(const std::function<void(float)>& callback, float interval,
                  const std::string& key);
    // One call after `delay` seconds (the callback gets the delay); shares the keys of schedule().
    void scheduleOnce(const std::function<void(float)>& callback, float delay,
                      const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();  // update and every keyed call

    // --- Drawing ------------------------------------------------------------------------------
    // Draws this node alone (not its children) with its node-to-world transform.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld);

protected:
    Node();

private:  // implementation detail: may change freely
    void insertChild(Node* child, int z, int tag, const std::string& name);
    void detachChild(Node* child, bool cleanup);
    bool seeOff(Node* child, bool cleanup);
    void letGo(Node* child);
    // The children, after dropping those let go of at the front of children_ (see letGo).
    std::vector<Node*>& children() const {
        if (letGoAtFront_ > 0)
            dropLetGo();
        return children_;
    }
    void dropLetGo() const;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable size_t letGoAtFront_ = 0;  // children_'s first entries that are no longer children
    int tag_ = -1;
    std::string name_;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    mutable std::vector<Node*> drawOrder_;  // children sorted for drawing, when valid
    mutable bool drawOrderValid_ = false;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    float rotationY_ = 0.f;

    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool running_ = false;
    bool updateScheduled_ = false;
    double enterTime_ = 0.0;  // game time of the last onEnter
    int boundListeners_ = 0;  // event listeners bound to this node

    struct Work;  // timers and actions, created on first use
    std::unique_ptr<Work> work_;
    Work& work();

    friend class Director;
    friend class Scheduler;
    friend class EventDispatcher;
};

}  // namespace eng
