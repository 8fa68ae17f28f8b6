/*
 * Changes nodes over time through actions driven by one protocol: startWithTarget(), then step(dt)
 * until isDone(), then stop(). Plain intervals turn elapsed time into a fraction from 0 to 1 and
 * hand it to update(), instant actions run execute() once, and the composites drive their parts
 * through the same protocol. Time an action did not need is left in overflow_, which a composite
 * passes on, so chains keep their timing whatever the frame length. A null target_ marks a stopped
 * action. Starting resets the run state, so one object can run repeatedly, while clone() copies
 * the parameters and no progress.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>

#include "Scheduler.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {
namespace {

// Hands a new action to the autorelease pool, so a caller that wants to keep it must retain it. A
// failed nothrow allocation arrives here as null and is passed on as null.
template <class T>
T* pooled(T* action) {
    if (action)
        action->autorelease();
    return action;
}

// Infinite, so that a Sequence or Spawn holding an endless repeat adds up to an infinite duration
// as well.
constexpr float kForever = std::numeric_limits<float>::infinity();

// Rounding can leave the result at t = 1 slightly off `to`, which is why the movement and scale
// actions set their exact end value instead of interpolating the last step.
float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

}  // namespace

// --- Bases ------------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    target_ = target;
}

// Composites test the target after stepping a part, so clearing it here is what tells them that a
// callback stopped them in mid-step.
void Action::stop() {
    target_ = nullptr;
}

// Negative durations become 0. The result is always true.
bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.f);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    overflow_ = 0.f;
}

// Both this method and isDone() use timeReached() on the same values, so the step that finishes
// the action is also the one that delivers update(1). With a duration of 0.5 and 0.4 already
// elapsed, a step of 0.3 calls update(1) and leaves an overflow of 0.2.
void ActionInterval::step(float dt) {
    if (!target_)
        return;
    elapsed_ += dt;
    if (timeReached(elapsed_, duration_)) {
        // The lower bound keeps the overflow from going negative should timeReached() accept a
        // time just short of the duration.
        overflow_ = static_cast<float>(std::max(0.0, elapsed_ - duration_));
        update(1.f);
    } else {
        update(static_cast<float>(elapsed_ / duration_));
    }
}

bool ActionInterval::isDone() const {
    return timeReached(elapsed_, duration_);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    overflow_ = 0.f;
}

void ActionInstant::step(float dt) {
    if (done_ || !target_)
        return;
    // Set before execute(), so that a callback which steps this action again cannot run it twice.
    // Nothing is touched after execute(), because the callback may stop the action.
    done_ = true;
    overflow_ = dt;  // takes no time: the whole step goes on to what follows
    execute();
}

// --- Composition ------------------------------------------------------------------------------

namespace {

// Null entries are dropped, so callers may pass optional steps as null. The RefPtrs then hold the
// parts for as long as the composite lives.
std::vector<RefPtr<FiniteTimeAction>> collect(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> out;
    for (FiniteTimeAction* a : actions)
        if (a)
            out.emplace_back(a);
    return out;
}

// The raw pointers are enough here because each clone is already in the autorelease pool, and the
// create() that receives the list takes its own references through collect().
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (const auto& a : actions)
        out.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return out;
}

// Composites drive their parts through step(), carrying leftover time from one to the next, and
// stop early when a part's callback stopped them (their target is then gone).
class SequenceImpl final : public Sequence {
public:
    // The total duration is what enclosing composites read. The sequence itself finishes by
    // running out of steps, not by reaching this time.
    explicit SequenceImpl(std::vector<RefPtr<FiniteTimeAction>> steps) : steps_(std::move(steps)) {
        float total = 0.f;
        for (const auto& s : steps_)
            total += s->getDuration();
        initWithDuration(total);
    }
    // No part is started yet. Each one starts only when its turn comes, so a MoveTo reads the
    // position its predecessors left behind.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        index_ = 0;
        current_ = false;
    }
    // One call may finish several parts. With a delay of 0.2, a CallFunc and a move of 0.5, a step
    // of 0.3 ends the delay with 0.1 left over, runs the callback, which passes the 0.1 on, and
    // moves the node by its first 0.1. An empty sequence hands the whole step on.
    void step(float dt) override {
        if (!target_)
            return;
        elapsed_ += dt;
        float remaining = dt;
        while (index_ < steps_.size()) {
            FiniteTimeAction* part = steps_[index_].get();
            if (!current_) {
                part->startWithTarget(target_);
                // Set before the part is stepped, so that a stop() arriving from inside the part's
                // callback reaches the running part.
                current_ = true;
            }
            part->step(remaining);
            if (!target_)
                return;
            if (!part->isDone())
                return;
            // The part is stopped before the next one starts, so cleanup done in stop(), such as
            // Blink restoring visibility, happens before the next part looks at the node.
            remaining = part->getOverflow();
            part->stop();
            current_ = false;
            ++index_;
        }
        overflow_ = remaining;
    }
    bool isDone() const override { return index_ >= steps_.size(); }
    // Only the running part needs stopping: earlier ones were stopped as they ended and later ones
    // were never started.
    void stop() override {
        if (current_ && index_ < steps_.size())
            steps_[index_]->stop();
        current_ = false;
        Action::stop();
    }
    void update(float) override {}  // driven through step()
    Action* clone() const override { return Sequence::create(cloneAll(steps_)); }

private:
    std::vector<RefPtr<FiniteTimeAction>> steps_;
    size_t index_ = 0;
    bool current_ = false;  // steps_[index_] has been started
};

class SpawnImpl final : public Spawn {
public:
    explicit SpawnImpl(std::vector<RefPtr<FiniteTimeAction>> parts) : parts_(std::move(parts)) {
        float longest = 0.f;
        for (const auto& p : parts_)
            longest = std::max(longest, p->getDuration());
        initWithDuration(longest);
        finished_.assign(parts_.size(), false);
    }
    // All parts start before any is stepped, so they all read the node as it was at the beginning
    // and none sees another's first change.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        done_ = false;
        std::fill(finished_.begin(), finished_.end(), false);
        for (const auto& p : parts_)
            p->startWithTarget(target);
    }
    void step(float dt) override {
        if (!target_)
            return;
        elapsed_ += dt;
        bool all = true;
        // Starts at the full step and shrinks to the smallest leftover among the parts that end
        // now. If parts of 0.2 and 0.5 both end in a first step of 0.6, their leftovers are 0.4
        // and 0.1, and 0.1 is passed on. With no parts, the whole step is left.
        float overflow = dt;
        for (size_t i = 0; i < parts_.size(); ++i) {
            if (finished_[i])
                continue;
            parts_[i]->step(dt);
            if (!target_)
                return;
            if (parts_[i]->isDone()) {
                finished_[i] = true;
                overflow = std::min(overflow, parts_[i]->getOverflow());
                // Stopped as soon as it ends, while longer parts go on. The finished_ flag set
                // above keeps it from being stepped or stopped again.
                parts_[i]->stop();
            } else {
                all = false;
            }
        }
        done_ = all;
        if (done_)
            overflow_ = overflow;  // what is left after the part that ended last
    }
    bool isDone() const override { return done_; }
    void stop() override {
        for (size_t i = 0; i < parts_.size(); ++i)
            if (!finished_[i])
                parts_[i]->stop();
        Action::stop();
    }
    void update(float) override {}  // driven through step()
    Action* clone() const override { return Spawn::create(cloneAll(parts_)); }

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
    bool done_ = false;
};

// Shared by Repeat and RepeatForever. A part that takes no time runs once per step, so that an
// endless repeat of an instant action cannot spin within one frame.
template <class Base>
class RepeatImpl final : public Base {
public:
    // The zero case comes first because an inner action of infinite duration multiplied by zero
    // would give NaN. forever() can be used here since times_ is already set by the initialiser
    // list.
    RepeatImpl(FiniteTimeAction* inner, uint64_t times) : inner_(inner), times_(times) {
        const float once = inner->getDuration();
        this->initWithDuration(times == 0  ? 0.f
                               : forever() ? kForever
                                           : once * static_cast<float>(times));
    }
    // With zero repeats the inner action is never started, and step() and stop() leave it alone
    // for the same reason.
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        count_ = 0;
        if (times_ > 0)
            inner_->startWithTarget(target);
    }
    void step(float dt) override {
        if (!this->target_)
            return;
        this->elapsed_ += dt;
        if (count_ >= times_) {  // zero repeats
            this->overflow_ = dt;
            return;
        }
        float remaining = dt;
        // Several rounds may fit into one step. With an inner duration of 0.2 and a step of 0.5,
        // two rounds finish and the third begins with the remaining 0.1.
        for (;;) {
            inner_->step(remaining);
            if (!this->target_)
                return;
            if (!inner_->isDone())
                return;
            remaining = inner_->getOverflow();
            inner_->stop();
            // An endless repeat keeps count_ at 0, so the comparisons with times_ below and in
            // stop() hold without a special case.
            if (!forever())
                ++count_;
            if (count_ >= times_) {
                this->overflow_ = remaining;
                return;
            }
            inner_->startWithTarget(this->target_);
            // The inner action is already restarted for the next step, and the rest of this step
            // is dropped. Repeating a CallFunc 3 times therefore has a duration of 0 but needs
            // three steps, and a surrounding Sequence waits for them.
            if (inner_->getDuration() <= 0.f)
                return;
        }
    }
    bool isDone() const override { return !forever() && count_ >= times_; }
    void stop() override {
        if (count_ < times_)
            inner_->stop();
        Action::stop();
    }
    void update(float) override {}  // driven through step()
    // Built directly rather than through create(), since Repeat::create takes a count and
    // RepeatForever::create does not.
    Action* clone() const override {
        auto* copy = static_cast<FiniteTimeAction*>(inner_->clone());
        return pooled(new (std::nothrow) RepeatImpl(copy, times_));
    }

    // Marks an endless repeat. Repeat::create takes an unsigned int, whose 32-bit range cannot
    // reach this 64-bit value by accident.
    static constexpr uint64_t kForeverCount = std::numeric_limits<uint64_t>::max();

private:
    bool forever() const { return times_ == kForeverCount; }

    RefPtr<FiniteTimeAction> inner_;
    uint64_t times_;
    uint64_t count_ = 0;
};

}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return pooled(new (std::nothrow) SequenceImpl(collect(actions)));
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return pooled(new (std::nothrow) SpawnImpl(collect(actions)));
}

// Null is refused here because the constructor reads the inner action's duration at once. Zero
// `times` is allowed and gives an action that is done without running anything.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) {
        ENG_LOG_ERROR("Repeat::create: null action");
        return nullptr;
    }
    return pooled(new (std::nothrow) RepeatImpl<Repeat>(action, times));
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        ENG_LOG_ERROR("RepeatForever::create: null action");
        return nullptr;
    }
    return pooled(new (std::nothrow)
                      RepeatImpl<RepeatForever>(action, RepeatImpl<RepeatForever>::kForeverCount));
}

// --- Time and closures ------------------------------------------------------------------------

namespace {

class DelayImpl final : public DelayTime {
public:
    explicit DelayImpl(float d) { initWithDuration(d); }
    void update(float) override {}
    Action* clone() const override { return DelayTime::create(duration_); }
};

// An empty function is accepted and does nothing. A clone copies the function with its captures,
// so whatever captured pointers refer to is shared between the copies.
class CallFuncImpl final : public CallFunc {
public:
    explicit CallFuncImpl(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() override {
        if (fn_)
            fn_();
    }
    Action* clone() const override { return CallFunc::create(fn_); }

private:
    std::function<void()> fn_;
};

class RemoveSelfImpl final : public RemoveSelf {
public:
    // If the removal stops the composite running this action, the composite sees its null target
    // right after the step and leaves its remaining parts alone.
    void execute() override { target_->removeFromParentAndCleanup(true); }
    Action* clone() const override { return RemoveSelf::create(); }
};

class ShowImpl final : public Show {
public:
    void execute() override { target_->setVisible(true); }
    Action* clone() const override { return Show::create(); }
};

class HideImpl final : public Hide {
public:
    void execute() override { target_->setVisible(false); }
    Action* clone() const override { return Hide::create(); }
};

}  // namespace

DelayTime* DelayTime::create(float duration) {
    return pooled(new (std::nothrow) DelayImpl(duration));
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return pooled(new (std::nothrow) CallFuncImpl(std::move(fn)));
}

RemoveSelf* RemoveSelf::create() {
    return pooled(new (std::nothrow) RemoveSelfImpl());
}

Show* Show::create() {
    return pooled(new (std::nothrow) ShowImpl());
}

Hide* Hide::create() {
    return pooled(new (std::nothrow) HideImpl());
}

// --- Movement ---------------------------------------------------------------------------------

namespace {

// Interpolates between two fixed points, so position changes made by others while it runs are
// overwritten, unlike with MoveBy.
class MoveToImpl final : public MoveTo {
public:
    MoveToImpl(float d, const Vec2& to) : to_(to) { initWithDuration(d); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        from_ = target->getPosition();
    }
    void update(float t) override {
        target_->setPosition(t >= 1.f ? to_ : from_ + (to_ - from_) * t);
    }
    Action* clone() const override { return MoveTo::create(duration_, to_); }

private:
    Vec2 to_, from_;
};

// Relative movement that adds up with other changes of the position made meanwhile (another
// MoveBy or JumpBy in the same Spawn): each update moves by the change of its own offset only.
class RelativeMove {
protected:
    void begin(const Node* target) { start_ = previous_ = target->getPosition(); }
    // Whatever moved the node since the last call is first added to the start point. If the last
    // offset was 10 from start 0 and another action then added 5, the node is at 15; start_
    // becomes 5, and an offset of 20 puts the node at 25.
    void place(Node* target, const Vec2& offset) {
        start_ += target->getPosition() - previous_;
        previous_ = start_ + offset;
        target->setPosition(previous_);
    }

private:
    Vec2 start_, previous_;
};

class MoveByImpl final : public MoveBy, private RelativeMove {
public:
    MoveByImpl(float d, const Vec2& delta) : delta_(delta) { initWithDuration(d); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        begin(target);
    }
    void update(float t) override { place(target_, delta_ * t); }
    Action* clone() const override { return MoveBy::create(duration_, delta_); }

private:
    Vec2 delta_;
};

// JumpBy and JumpTo: `jumps` arcs of `height` along a straight move. JumpBy is given the move;
// JumpTo a point, the move then taken from where the node stands when the jump starts.
template <class Base>
class JumpImpl final : public Base, private RelativeMove {
public:
    JumpImpl(float d, const Vec2& given, float height, int jumps)
        : given_(given), height_(height), jumps_(jumps) {
        this->initWithDuration(d);
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        begin(target);
        // Working out the move at each start lets a repeated or cloned JumpTo head for the same
        // point from wherever the node then stands.
        if constexpr (std::is_same_v<Base, JumpTo>)
            delta_ = given_ - target->getPosition();
        else
            delta_ = given_;
    }
    void update(float t) override {
        // The fraction within the current arc. The parabola below is 0 at both ends of an arc and
        // reaches height_ at its middle: with 2 jumps, t = 0.25 gives phase 0.5 and the full
        // height, and t = 0.5 touches down. At t = 1 the phase is 0, so the jump ends on the
        // straight move's end. With 0 jumps only the straight move remains.
        const float phase = std::fmod(t * static_cast<float>(jumps_), 1.f);
        const float y = height_ * 4.f * phase * (1.f - phase);
        place(this->target_, {delta_.x * t, delta_.y * t + y});
    }
    Action* clone() const override {
        return Base::create(this->duration_, given_, height_, jumps_);
    }

private:
    Vec2 given_, delta_;
    float height_;
    int jumps_;
};

class ScaleToImpl final : public ScaleTo {
public:
    ScaleToImpl(float d, float sx, float sy) : toX_(sx), toY_(sy) { initWithDuration(d); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        fromX_ = target->getScaleX();
        fromY_ = target->getScaleY();
    }
    void update(float t) override {
        target_->setScaleX(t >= 1.f ? toX_ : lerp(fromX_, toX_, t));
        target_->setScaleY(t >= 1.f ? toY_ : lerp(fromY_, toY_, t));
    }
    Action* clone() const override { return ScaleTo::create(duration_, toX_, toY_); }

private:
    float toX_, toY_, fromX_ = 1.f, fromY_ = 1.f;
};

// Turns the short way round and ends on the exact angle asked for.
class RotateToImpl final : public RotateTo {
public:
    RotateToImpl(float d, float degrees) : to_(degrees) { initWithDuration(d); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        from_ = target->getRotation();
        // The remainder lies between -180 and 180. From 350 to 10 the difference of -340 becomes a
        // turn of 20, so the angle runs up to 370 and update() then sets 10, which looks the same.
        turn_ = std::remainder(to_ - from_, 360.f);
    }
    void update(float t) override { target_->setRotation(t >= 1.f ? to_ : from_ + turn_ * t); }
    Action* clone() const override { return RotateTo::create(duration_, to_); }

private:
    float to_, from_ = 0.f, turn_ = 0.f;
};

// The angle is not reduced, so 720 degrees makes two full turns. It is computed from the starting
// angle at each update, so other changes to the same rotation are overwritten.
class RotateByImpl final : public RotateBy {
public:
    RotateByImpl(float d, float degrees, bool aboutY) : by_(degrees), aboutY_(aboutY) {
        initWithDuration(d);
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        from_ = aboutY_ ? target->getRotation3DY() : target->getRotation();
    }
    void update(float t) override {
        const float angle = from_ + by_ * t;
        if (aboutY_)
            target_->setRotation3DY(angle);
        else
            target_->setRotation(angle);
    }
    Action* clone() const override {
        return aboutY_ ? RotateBy::create3DY(duration_, by_) : RotateBy::create(duration_, by_);
    }

private:
    float by_;
    bool aboutY_;
    float from_ = 0.f;
};

}  // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return pooled(new (std::nothrow) MoveToImpl(duration, position));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return pooled(new (std::nothrow) MoveByImpl(duration, delta));
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return pooled(new (std::nothrow) JumpImpl<JumpBy>(duration, delta, height, jumps));
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return pooled(new (std::nothrow) JumpImpl<JumpTo>(duration, position, height, jumps));
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return pooled(new (std::nothrow) ScaleToImpl(duration, scaleX, scaleY));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return pooled(new (std::nothrow) RotateToImpl(duration, degrees));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return pooled(new (std::nothrow) RotateByImpl(duration, degrees, false));
}

RotateBy* RotateBy::create3DY(float duration, float degreesY) {
    return pooled(new (std::nothrow) RotateByImpl(duration, degreesY, true));
}

// --- Look -------------------------------------------------------------------------------------

namespace {

template <class Base>
class FadeImpl final : public Base {
public:
    FadeImpl(float d, uint8_t to) : to_(to) { this->initWithDuration(d); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Fades start from the opacity the node has now, so a FadeIn on a half-transparent node
        // continues from there instead of jumping to 0.
        from_ = target->getOpacity();
    }
    void update(float t) override {
        const float value = lerp(from_, to_, t);
        // Rounded to the nearest step rather than cut off: halfway from 0 to 255 is 127.5, which
        // becomes 128. Both ends fit in a byte and t stays within 0 to 1, so the cast cannot
        // overflow.
        this->target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
    }
    Action* clone() const override {
        // Built directly because FadeIn and FadeOut have create() functions that take no opacity.
        return pooled(new (std::nothrow) FadeImpl(this->duration_, to_));
    }

private:
    uint8_t to_;
    uint8_t from_ = 255;
};

// Each blink is one slice of the duration: hidden for its first half, shown for the second.
class BlinkImpl final : public Blink {
public:
    BlinkImpl(float d, int blinks) : blinks_(blinks) { initWithDuration(d); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        wasVisible_ = target->isVisible();
    }
    void update(float t) override {
        // Without blinks the visibility is left alone, and the division below never sees zero.
        if (blinks_ <= 0)
            return;
        const float slice = 1.f / static_cast<float>(blinks_);
        // With 2 blinks a slice is 0.5: t = 0.1 is hidden, t = 0.3 is shown, and t = 0.6 falls at
        // 0.1 of the second slice and is hidden again.
        target_->setVisible(std::fmod(t, slice) > slice / 2.f);
    }
    // The last update can leave the node hidden, as a single blink does at t = 1, so the
    // visibility found at the start is put back whether the action ended or was cut short. This
    // must come before the base stop(), which clears the target.
    void stop() override {
        if (target_)
            target_->setVisible(wasVisible_);
        ActionInterval::stop();
    }
    Action* clone() const override { return Blink::create(duration_, blinks_); }

private:
    int blinks_;
    bool wasVisible_ = true;
};

}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return pooled(new (std::nothrow) FadeImpl<FadeTo>(duration, opacity));
}

FadeIn* FadeIn::create(float duration) {
    return pooled(new (std::nothrow) FadeImpl<FadeIn>(duration, 255));
}

FadeOut* FadeOut::create(float duration) {
    return pooled(new (std::nothrow) FadeImpl<FadeOut>(duration, 0));
}

Blink* Blink::create(float duration, int blinks) {
    return pooled(new (std::nothrow) BlinkImpl(duration, blinks));
}

}  // namespace eng
