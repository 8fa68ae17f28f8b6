// Actions: timed changes of a node, run by node->runAction(). All are linear (no easing).
// Durations are game time: the director's dt drives them and a game pause stops them.
//
// Semantics a caller relies on:
// - An action runs only while its node is in the running scene; started before, it starts when
//   the node enters. Removing the node with cleanup stops its actions for good.
// - Inside a sequence, each step starts in the frame the previous one ended, with the leftover
//   time carried over, so a delay of 1.0 then a closure calls the closure exactly 1.0 s later.
// - A finished action is gone: getActionByTag no longer finds it.
// - RemoveSelf run from a callback takes effect at the next action step.
// - Repeat counts up to 4294967295 without overflow.
//
// Extension: derive from ActionInterval and override update(t) with t in [0, 1] (Animate and
// ProgressFromTo do this), or from ActionInstant and override execute().
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    Node* getTarget() const { return target_; }

    // Framework interface (the scheduler and composite actions). startWithTarget() also resets
    // the action, so a composite restarts a step by starting it again.
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // A fresh, unstarted copy (Repeat and Sequence restart their inner actions through it).
    virtual Action* clone() const = 0;

protected:
    Action() = default;
    Node* target_ = nullptr;  // not retained: the target owns its actions
    int tag_ = -1;
};

// An action with a duration (0 allowed: finishes on its first step).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // Time this action ran past its end in the step that finished it (a sequence hands it to
    // the next step; an instant action passes the whole step on).
    float getOverflow() const { return overflow_; }

protected:
    float duration_ = 0.f;
    float overflow_ = 0.f;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return static_cast<float>(elapsed_); }
    // Progress in [0, 1]; called with 1 exactly once at the end.
    virtual void update(float t) = 0;

protected:
    bool initWithDuration(float duration);
    double elapsed_ = 0.0;  // double: long actions must not drift over thousands of steps
};

class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    virtual void execute() = 0;

protected:
    bool done_ = false;
};

// --- Composition ------------------------------------------------------------------------------
class Sequence : public ActionInterval {
public:
    // Nulls are skipped. A RepeatForever may be the last step.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
};

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
};

// --- Time and closures ------------------------------------------------------------------------
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();  // removes the target from its parent, with cleanup
};

class Show : public ActionInstant {
public:
    static Show* create();
};

class Hide : public ActionInstant {
public:
    static Hide* create();
};

// --- Movement ---------------------------------------------------------------------------------
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
};

// Relative moves stack: two MoveBy/JumpBy in a Spawn add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
};

class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
};

// 2D rotation, degrees clockwise.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    // Rotation about the vertical axis (Node::setRotation3DY), degrees.
    static RotateBy* create3DY(float duration, float degreesY);
};

// --- Look -------------------------------------------------------------------------------------
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
};

class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);  // to 255
};

class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);  // to 0
};

// Toggles visibility `blinks` times over the duration; restores the starting visibility.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
};

}  // namespace eng
