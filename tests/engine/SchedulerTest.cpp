// Per-frame updates, keyed repeating timers and one-shot timers, at 1/30 s frames.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/Action.h"

namespace {

using eng::Node;

// Checks on which frames scheduled callbacks run, by stepping frames of 1/30 s and counting calls
// or recording frame numbers. The first frame is number 1, so a 0.1 s timer started before it is
// due on frame 3, and an interval of 0 means a call on every frame. Updating serves the per-frame
// update tests; the others schedule lambdas on the layer or on nodes of their own.
class Updating : public Node {
public:
    static Updating* create() { return eng::createObject<Updating>(); }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
        // Runs after the counter is raised, so the hook sees the current update included. Calling
        // an empty std::function would throw, hence the test.
        if (onUpdate)
            onUpdate(this);
    }
    int updates = 0;
    float lastDt = 0.f;
    std::function<void(Updating*)> onUpdate;
};

TEST_F(SceneTest, UpdateRunsEveryFrameWithTheFrameStep) {
    Updating* n = Updating::create();
    layer->addChild(n);
    n->scheduleUpdate();
    harness.stepFrames(3);
    EXPECT_EQ(n->updates, 3);
    EXPECT_FLOAT_EQ(n->lastDt, 1.f / 30.f);
}

TEST_F(SceneTest, UpdateCanStopAndRestartItselfFromInside) {
    Updating* n = Updating::create();
    layer->addChild(n);
    n->onUpdate = [](Updating* self) {
        if (self->updates == 2)
            self->unscheduleUpdate();
    };
    n->scheduleUpdate();
    harness.stepFrames(5);
    EXPECT_EQ(n->updates, 2);
    // The hook is still set, but the count goes on to 3 and no longer equals 2, so it does not
    // stop the updates again.
    n->scheduleUpdate();
    harness.stepFrames(1);
    EXPECT_EQ(n->updates, 3);
}

TEST_F(SceneTest, RepeatingTimerFirstCallsOneIntervalLaterAndKeepsItsRate) {
    std::vector<uint64_t> frames;
    // Frame 1 reaches 0.033 s, too early; frame 2 reaches 0.067 s, calls once and carries 0.027 s
    // over. Dropping the remainder would give a call every second frame, 15 instead of 25.
    layer->schedule([&](float) { frames.push_back(frame()); }, 0.04f, "textTimer");
    harness.stepFrames(1);
    EXPECT_TRUE(frames.empty());
    harness.stepFrames(29);
    // 25 calls a second at 0.04 s, the remainder carried from frame to frame.
    EXPECT_EQ(frames.size(), 25u);
    EXPECT_EQ(frames.front(), 2u);
    EXPECT_EQ(frames.back(), 30u);
}

TEST_F(SceneTest, ReschedulingAKeyRestartsIt) {
    int calls = 0;
    int replaced = 0;
    layer->schedule([&](float) { ++replaced; }, 0.5f, "key");
    harness.stepFrames(10);
    // The same key replaces the first timer, which would otherwise fire on frame 15, within the
    // next 14 frames.
    layer->schedule([&](float) { ++calls; }, 0.5f, "key");
    harness.stepFrames(14);  // 0.8 s after the first schedule, 0.47 s after the restart
    EXPECT_EQ(calls + replaced, 0);
    harness.stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(replaced, 0);
}

TEST_F(SceneTest, TimerCancelsItselfFromItsOwnCallback) {
    int calls = 0;
    layer->schedule(
        [&](float) {
            if (++calls == 3)
                layer->unschedule("textTimer");
        },
        0.f, "textTimer");
    harness.stepFrames(10);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(layer->isScheduled("textTimer"));
}

TEST_F(SceneTest, TimerRestartedFromItsOwnCallbackWaitsAWholeInterval) {
    std::vector<uint64_t> frames;
    // A named std::function lets the callback schedule itself again under the key it is running
    // from.
    std::function<void(float)> tick = [&](float) {
        frames.push_back(frame());
        layer->schedule(tick, 0.1f, "k");
    };
    layer->schedule(tick, 0.1f, "k");
    harness.stepFrames(9);
    EXPECT_EQ(frames, (std::vector<uint64_t>{3, 6, 9}));
}

TEST_F(SceneTest, OneShotTimerFiresOnceAfterItsDelay) {
    std::vector<uint64_t> frames;
    layer->scheduleOnce([&](float) { frames.push_back(frame()); }, 1.0f, "aaaaaaacccccc");
    EXPECT_TRUE(layer->isScheduled("aaaaaaacccccc"));
    harness.stepFrames(29);
    EXPECT_TRUE(frames.empty());
    // Runs on to frame 60, where a repeating timer would have fired a second time.
    harness.stepFrames(31);
    EXPECT_EQ(frames, (std::vector<uint64_t>{30}));
    EXPECT_FALSE(layer->isScheduled("aaaaaaacccccc"));
}

TEST_F(SceneTest, LongStepMakesUpMissedCallsButAOneShotFiresOnce) {
    int repeating = 0, once = 0, everyFrame = 0;
    // Counts only calls that receive the interval itself rather than the 0.35 s step. That step
    // holds three whole intervals, with 0.05 s left over.
    layer->schedule([&](float dt) { repeating += dt == 0.1f; }, 0.1f, "r");
    layer->scheduleOnce([&](float) { ++once; }, 0.1f, "o");
    layer->schedule([&](float) { ++everyFrame; }, 0.f, "f");
    director()->stepFrame(0.35f);
    EXPECT_EQ(repeating, 3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(everyFrame, 1);
}

TEST_F(SceneTest, TimersWithDifferentKeysAreIndependent) {
    int a = 0, b = 0;
    layer->schedule([&](float) { ++a; }, 0.1f, "a");
    layer->scheduleOnce([&](float) { ++b; }, 0.1f, "b");
    layer->unschedule("absent");
    harness.stepFrames(9);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 1);
    layer->unscheduleAllCallbacks();
    harness.stepFrames(9);
    EXPECT_EQ(a, 3);
}

TEST_F(SceneTest, TimerStartsCountingWhenItsNodeEntersTheScene) {
    // Without a parent, the node needs this reference to survive the ten frames before it is
    // added.
    eng::RefPtr<Node> n = Node::create();
    std::vector<uint64_t> frames;
    n->schedule([&](float) { frames.push_back(frame()); }, 0.1f, "k");
    harness.stepFrames(10);
    EXPECT_TRUE(frames.empty());
    layer->addChild(n.get());
    harness.stepFrames(3);
    // The ten frames outside the scene do not count: 10 + 3 = 13.
    EXPECT_EQ(frames, (std::vector<uint64_t>{13}));
}

TEST_F(SceneTest, CallbacksDieWithTheirNode) {
    Node* owner = Node::create();
    layer->addChild(owner);
    int timer = 0, once = 0, action = 0;
    owner->schedule([&](float) { ++timer; }, 0.f, "t");
    owner->scheduleOnce([&](float) { ++once; }, 0.1f, "o");
    owner->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.1f), eng::CallFunc::create([&] { ++action; })}));
    // One frame is enough for the interval of 0, while both 0.1 s delays are still pending when
    // the node is removed.
    harness.stepFrames(1);
    owner->removeFromParent();
    harness.stepFrames(10);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(once, 0);
    EXPECT_EQ(action, 0);
}

TEST_F(SceneTest, CallbackMayRemoveNodesThatAreStillToBeServed) {
    // Both nodes tick in the same frame; the first removes the second, then itself.
    Probe* first = Probe::create();
    Probe* second = Probe::create();
    layer->addChild(first);
    layer->addChild(second);
    int secondCalls = 0;
    first->schedule(
        [&](float) {
            // The second node's timer is due in this same frame, so the scheduler must skip it
            // although its turn was coming.
            second->removeFromParent();
            first->removeFromParent();
            first->setTag(99);  // still alive while its callback runs
        },
        0.f, "t");
    second->schedule([&](float) { ++secondCalls; }, 0.f, "t");
    harness.stepFrames(3);
    EXPECT_EQ(secondCalls, 0);
    // Zero shows that both nodes were destroyed, not merely detached from the layer.
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(SceneTest, CallbackMayAddNodesAndTimersThatStartNextFrame) {
    int childCalls = 0;
    // One shot, so a single child appears; a repeating timer would add one each frame and the
    // count would end at 3.
    layer->scheduleOnce(
        [&](float) {
            Node* child = Node::create();
            layer->addChild(child);
            child->schedule([&](float) { ++childCalls; }, 0.f, "t");
        },
        0.f, "spawn");
    harness.stepFrames(1);
    EXPECT_EQ(childCalls, 0);
    harness.stepFrames(2);
    // The child is added during frame 1 and is served on frames 2 and 3.
    EXPECT_EQ(childCalls, 2);
}

}  // namespace
