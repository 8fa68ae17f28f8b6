// Actions: exact timings at 1/30 s frames, composition, repeat counts, tags and each kind's effect.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "SceneFixture.h"
#include "engine/Action.h"

namespace {

using namespace eng;

// --- Timings ----------------------------------------------------------------------------------

// Builds an action whose marks record the frame they run in.
using Builder = std::function<Action*(const std::function<FiniteTimeAction*()>& mark)>;

// One row of the timing table. Frames count from 1, the first one stepped after the action was
// started.
struct TimingCase {
    const char* what;
    Builder build;
    int frames;                      // frames to step
    // A mark that runs twice in a frame would be listed twice, so the list checks counts as well
    // as times.
    std::vector<uint64_t> expected;  // the frames the marks ran in
};
SORVEL_PRINT_CASE(TimingCase)

class Timing : public SceneTest, public ::testing::WithParamInterface<TimingCase> {};

// Runs each row's action on a fresh node and compares the complete list of marked frames, so a
// mark that is missing, late or extra fails the row.
TEST_P(Timing, MarksRunInTheExpectedFrames) {
    std::vector<uint64_t> marks;
    auto mark = [&]() -> FiniteTimeAction* {
        // Each call makes a new closure action, which lets a builder place several marks in one
        // sequence.
        return CallFunc::create([&] { marks.push_back(frame()); });
    };
    Node* target = Node::create();
    layer->addChild(target);
    target->runAction(GetParam().build(mark));
    harness.stepFrames(GetParam().frames);
    EXPECT_EQ(marks, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, Timing,
    ::testing::Values(
        TimingCase{"delay of a second then a closure",
                   [](auto mark) {
                       // One second is 30 frames, and the closure runs in the very frame in which
                       // the delay ends.
                       return Sequence::create({DelayTime::create(1.0f), mark()});
                   },
                   40,
                   {30}},
        TimingCase{"leftover time carries across steps",
                   [](auto mark) {
                       // Each delay is 1.5 frames. Rounding each up would give frame 4; carrying
                       // the spare half frame over gives 0.1 s, frame 3.
                       return Sequence::create(
                           {DelayTime::create(0.05f), DelayTime::create(0.05f), mark()});
                   },
                   10,
                   {3}},
        TimingCase{"closures between delays",
                   [](auto mark) {
                       // The leading closure runs in the first frame, and the others after 3 and 6
                       // frames of delay.
                       return Sequence::create({mark(), DelayTime::create(0.1f), mark(),
                                                DelayTime::create(0.1f), mark()});
                   },
                   10,
                   {1, 3, 6}},
        TimingCase{"zero delay does not cost a frame",
                   [](auto mark) {
                       // Both parts take no time, so they finish together in the first frame.
                       return Sequence::create({DelayTime::create(0.f), mark()});
                   },
                   2,
                   {1}},
        TimingCase{"spawn lasts as long as its longest part",
                   [](auto mark) {
                       // The inner mark comes after 0.2 s, frame 6. The outer one waits for the
                       // 0.5 s move, frame 15, not for the shorter sequence.
                       return Sequence::create(
                           {Spawn::create({Sequence::create({DelayTime::create(0.2f), mark()}),
                                           MoveBy::create(0.5f, {10, 0})}),
                            mark()});
                   },
                   20,
                   {6, 15}},
        TimingCase{
            "repeat counts whole cycles",
            [](auto mark) {
                // Four cycles of 3 frames end at frame 12; the 18 frames left over show that no
                // fifth one starts.
                return Repeat::create(Sequence::create({DelayTime::create(0.1f), mark()}), 4);
            },
            30,
            {3, 6, 9, 12}},
        TimingCase{"repeat of an instant action runs once a frame",
                   [](auto mark) { return Repeat::create(mark(), 3); },
                   5,
                   {1, 2, 3}},
        TimingCase{"repeat forever as the last step",
                   [](auto mark) {
                       // The first mark is at frame 3, then one follows every 6 frames. The next
                       // would be frame 27, beyond the 25 stepped.
                       return Sequence::create({DelayTime::create(0.1f), mark(),
                                                RepeatForever::create(Sequence::create(
                                                    {DelayTime::create(0.2f), mark()}))});
                   },
                   25,
                   {3, 9, 15, 21}},
        TimingCase{"the longest repeat count",
                   [](auto mark) {
                       // The count is the largest 32-bit unsigned value. Three one-second cycles
                       // must run as usual, which a count that wrapped or turned negative would
                       // prevent.
                       return Repeat::create(Sequence::create({DelayTime::create(1.f), mark()}),
                                             4294967295u);
                   },
                   90,
                   {30, 60, 90}},
        TimingCase{"repeat of zero cycles does nothing",
                   [](auto mark) {
                       // Just one mark is expected, the outer one. The empty repeat neither runs
                       // its part once nor holds up the sequence.
                       return Sequence::create({Repeat::create(mark(), 0), mark()});
                   },
                   3,
                   {1}}),
    caseName<TimingCase>);

// The timer fires at 0.1 s, frame 3, and the closure is due 30 frames later, at 33. Frame 32 would
// mean that the starting frame's own time had been counted as already played.
TEST_F(SceneTest, ActionStartedInsideAFrameCountsFromThatFrame) {
    std::vector<uint64_t> marks;
    layer->scheduleOnce(
        [&](float) {
            layer->runAction(Sequence::create(
                {DelayTime::create(1.0f), CallFunc::create([&] { marks.push_back(frame()); })}));
        },
        0.1f, "start");
    harness.stepFrames(40);
    EXPECT_EQ(marks, (std::vector<uint64_t>{33}));
}

TEST_F(SceneTest, LongRepeatNeverOverflowsOrFinishes) {
    Repeat* r = Repeat::create(DelayTime::create(2.f), 4294967295u);
    // The full length is 2 x 4294967295, about 8.59e9 seconds, which a 32-bit integer could not
    // hold.
    EXPECT_GT(r->getDuration(), 8.5e9f);
    layer->runAction(r);
    // Thirty seconds are 15 of the cycles, so the action must still be listed as running.
    harness.stepSeconds(30);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 1u);
}

// A 120 s move takes 3600 frames. Small errors from adding 1/30 s thousands of times would show as
// a wrong halfway position or as a closure that is a frame early or late.
TEST_F(SceneTest, LongActionsDoNotDrift) {
    Node* n = Node::create();
    layer->addChild(n);
    int done = 0;
    n->runAction(Sequence::create({MoveTo::create(120.f, {600, 0}),
                                   CallFunc::create([&] { done = static_cast<int>(frame()); })}));
    harness.stepFrames(1800);
    EXPECT_NEAR(n->getPositionX(), 300.f, 0.01f);
    harness.stepFrames(1800);
    EXPECT_EQ(done, 3600);
    // The end is compared exactly: the last step must land on the target itself, not near it.
    EXPECT_EQ(n->getPositionX(), 600.f);
}

// --- Tags, stopping, life cycle ---------------------------------------------------------------

TEST_F(SceneTest, FinishedActionsAreNoLongerFoundByTag) {
    // 0.2 s is 6 frames, so the action is still found after 5 and gone after the sixth. From then
    // on the pointer must not be used, as the node has let go of the action.
    Action* a = layer->runAction(DelayTime::create(0.2f));
    a->setTag(94);
    EXPECT_EQ(layer->getActionByTag(94), a);
    harness.stepFrames(5);
    EXPECT_EQ(layer->getActionByTag(94), a);
    harness.stepFrames(1);
    EXPECT_EQ(layer->getActionByTag(94), nullptr);
    EXPECT_EQ(layer->getNumberOfRunningActions(), 0u);
}

// Of three sequences tagged 89, 90 and 90, stopping 90 once leaves two and stopping 89 leaves one,
// hence one call. The last part stops a sequence before its first step, so the count stays at 1.
TEST_F(SceneTest, StopByTagAndStopAll) {
    int calls = 0;
    auto later = [&] {
        return Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })});
    };
    layer->runAction(later())->setTag(89);
    layer->runAction(later())->setTag(90);
    layer->runAction(later())->setTag(90);
    layer->stopActionByTag(90);  // the first with that tag
    EXPECT_EQ(layer->getNumberOfRunningActions(), 2u);
    layer->stopActionByTag(89);
    harness.stepFrames(3);
    EXPECT_EQ(calls, 1);
    layer->runAction(later());
    layer->stopAllActions();
    harness.stepFrames(3);
    EXPECT_EQ(calls, 1);
}

// Both closures are instant and would run in the same frame, so the stop has to take effect in the
// middle of a step, while the sequence is still on the stack.
TEST_F(SceneTest, ClosureThatStopsItsOwnSequenceEndsIt) {
    int after = 0;
    layer->runAction(Sequence::create(
        {CallFunc::create([&] { layer->stopAllActions(); }), CallFunc::create([&] { ++after; })}));
    harness.stepFrames(2);
    EXPECT_EQ(after, 0);
}

TEST_F(SceneTest, RemoveSelfRunsAfterTheClosureBeforeItAndNothingAfter) {
    // The layer alone keeps this node, so removing it also destroys it; the count at the end
    // checks that nothing still holds on to it. toy must not be used after the step.
    Probe* toy = Probe::create();
    layer->addChild(toy, 13, 13);
    std::vector<std::string> seen;
    toy->runAction(
        Sequence::create({CallFunc::create([&] { seen.push_back("flag"); }), RemoveSelf::create(),
                          CallFunc::create([&] { seen.push_back("after"); })}));
    harness.stepFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"flag"}));
    EXPECT_EQ(layer->getChildByTag(13), nullptr);
    EXPECT_EQ(Probe::alive, 0);
}

// Code after runAction in the callback still sees the popup attached. The removal follows later in
// the same frame, when actions are stepped, so one frame is enough.
TEST_F(SceneTest, RemoveSelfRunFromACallbackTakesEffectAtTheNextActionStep) {
    Node* popup = Node::create();
    layer->addChild(popup, 65, 65);
    bool stillThere = false;
    layer->scheduleOnce(
        [&](float) {
            popup->runAction(RemoveSelf::create());
            stillThere = popup->getParent() == layer;
        },
        0.f, "close");
    harness.stepFrames(1);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(layer->getChildByTag(65), nullptr);
}

TEST_F(SceneTest, ActionStartedBeforeItsNodeEntersStartsWhenItEnters) {
    // No parent holds the node yet, so the test needs its own reference to keep it alive through
    // the first frames.
    eng::RefPtr<Node> n = Node::create();
    n->runAction(MoveBy::create(1.f, {30, 0}));
    harness.stepFrames(10);
    EXPECT_EQ(n->getPositionX(), 0.f);
    layer->addChild(n.get());
    harness.stepFrames(15);
    // The 10 frames outside the scene count for nothing: 15 of the 30 frames give half of the 30
    // units.
    EXPECT_NEAR(n->getPositionX(), 15.f, 1e-3f);
}

TEST_F(SceneTest, ActionsOnHiddenNodesStillRun) {
    Node* n = Node::create();
    layer->addChild(n);
    // Hides the parent, not the node, so being hidden through an ancestor must not pause actions
    // either.
    layer->setVisible(false);
    n->runAction(MoveTo::create(0.1f, {9, 9}));
    harness.stepFrames(3);
    EXPECT_EQ(n->getPosition(), Vec2(9, 9));
}

TEST_F(SceneTest, OneActionObjectClonedForTwoNodes) {
    Node* a = Node::create();
    Node* b = Node::create();
    layer->addChild(a);
    layer->addChild(b);
    auto* move = Sequence::create({MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 5})});
    a->runAction(move);
    // The clone is taken after the original was started, and the two must not share progress. Each
    // sequence needs all 6 frames, and b has to end where a does.
    b->runAction(move->clone());
    harness.stepFrames(6);
    EXPECT_EQ(a->getPosition(), b->getPosition());
    EXPECT_NEAR(b->getPositionY(), 5.f, 1e-4f);
}

// --- What each kind does ----------------------------------------------------------------------

TEST_F(SceneTest, MoveToAndMoveBy) {
    // After one of three frames the node is a third of the way: 100 + 60 / 3 = 120 and 100 - 60 /
    // 3 = 80. The end must be exact.
    Node* n = Node::create();
    layer->addChild(n);
    n->setPosition(100, 100);
    n->runAction(MoveTo::create(0.1f, {160, 40}));
    harness.stepFrames(1);
    EXPECT_NEAR(n->getPositionX(), 120.f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 80.f, 1e-3f);
    harness.stepFrames(2);
    EXPECT_EQ(n->getPosition(), Vec2(160, 40));
}

// The parts move the same node at once, so each must add its own change. If each set a position
// from its own start, the last would win. Here x is 90 + 30 = 120; y is 100 - 30 = 70, as the jump
// ends at its starting height.
TEST_F(SceneTest, RelativeMovesInASpawnAddUp) {
    Node* n = Node::create();
    layer->addChild(n);
    n->setPosition(0, 100);
    n->runAction(Spawn::create({MoveBy::create(0.3f, {90, 0}), MoveBy::create(0.3f, {0, -30}),
                                JumpBy::create(0.3f, {30, 0}, 50, 1)}));
    harness.stepFrames(9);
    EXPECT_NEAR(n->getPositionX(), 120.f, 1e-3f);
    EXPECT_NEAR(n->getPositionY(), 70.f, 1e-3f);
}

// Two hops share 12 frames, so each takes 6: the top, 50 + 20, is at frame 3 and the first landing
// at frame 6. A target equal to the start must not make the action skip the hops.
TEST_F(SceneTest, JumpToItsOwnPositionHopsAndLandsInPlace) {
    Node* n = Node::create();
    layer->addChild(n);
    n->setPosition(50, 50);
    n->runAction(JumpTo::create(0.4f, {50, 50}, 20, 2));
    harness.stepFrames(3);  // a quarter of the way: top of the first hop
    EXPECT_NEAR(n->getPositionY(), 70.f, 0.5f);
    harness.stepFrames(3);
    EXPECT_NEAR(n->getPositionY(), 50.f, 0.5f);
    harness.stepFrames(6);
    EXPECT_EQ(n->getPosition(), Vec2(50, 50));
}

TEST_F(SceneTest, ScaleToUniformAndPerAxis) {
    Node* n = Node::create();
    layer->addChild(n);
    n->runAction(Sequence::create({ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 0.8f),
                                   ScaleTo::create(0.f, 2.f, 0.5f)}));
    // The second scale and the zero-length one both end in frame 6, so 0.8 is already replaced by
    // the separate x and y scales when the test looks again.
    harness.stepFrames(3);
    EXPECT_FLOAT_EQ(n->getScale(), 1.2f);
    harness.stepFrames(3);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
}

// Half a turn takes 15 frames, so 54 frames give 3.6 x 180 = 648 degrees. The angle is kept
// unwrapped; modulo 360 it is 288.
TEST_F(SceneTest, RotateByAccumulatesPastAFullTurn) {
    Node* carrier = Node::create();
    layer->addChild(carrier);
    carrier->runAction(RepeatForever::create(RotateBy::create(0.5f, 180)));
    harness.stepFrames(54);  // 3.6 half turns
    EXPECT_NEAR(carrier->getRotation(), 648.f, 1e-2f);
    EXPECT_NEAR(std::fmod(carrier->getRotation(), 360.f), 288.f, 1e-2f);
}

// From 350 to 10 the short way is +20 degrees, so halfway is 360 rather than the 180 of the long
// way. The end is stored as the 10 that was asked for, not as 370.
TEST_F(SceneTest, RotateToTakesTheShortWayAndEndsOnTheAngle) {
    Node* n = Node::create();
    layer->addChild(n);
    n->setRotation(350);
    n->runAction(RotateTo::create(0.2f, 10));
    harness.stepFrames(3);
    EXPECT_NEAR(n->getRotation(), 360.f, 1e-3f);
    harness.stepFrames(3);
    EXPECT_EQ(n->getRotation(), 10.f);
}

TEST_F(SceneTest, RotateAboutTheVerticalAxisAndBack) {
    Node* dancer = Node::create();
    layer->addChild(dancer);
    // The node needs a size, because the turn is checked through the width of its bounding box:
    // turned by 90 degrees it is edge-on and has width 0.
    dancer->setContentSize({100, 100});
    dancer->setAnchorPoint(anchor::Middle);
    dancer->runAction(
        Sequence::create({RotateBy::create3DY(0.1f, 90), RotateBy::create3DY(0.1f, -90)}));
    harness.stepFrames(3);
    EXPECT_FLOAT_EQ(dancer->getRotation3DY(), 90.f);
    EXPECT_NEAR(dancer->getBoundingBox().size.width, 0.f, 1e-3f);
    harness.stepFrames(3);
    EXPECT_FLOAT_EQ(dancer->getRotation3DY(), 0.f);
    EXPECT_NEAR(dancer->getBoundingBox().size.width, 100.f, 1e-3f);
}

TEST_F(SceneTest, FadesReachTheirOpacity) {
    Node* n = Node::create();
    layer->addChild(n);
    n->setOpacity(0);
    n->runAction(
        Sequence::create({FadeIn::create(0.1f), FadeTo::create(0.1f, 100), FadeOut::create(0.1f)}));
    harness.stepFrames(1);
    // A third of the fade from 0 to 255 is 85. The later checks fall on the ends of the parts:
    // 255, 100 and 0.
    EXPECT_EQ(n->getOpacity(), 85);
    harness.stepFrames(2);
    EXPECT_EQ(n->getOpacity(), 255);
    harness.stepFrames(3);
    EXPECT_EQ(n->getOpacity(), 100);
    harness.stepFrames(3);
    EXPECT_EQ(n->getOpacity(), 0);
}

// Frames 1 to 3 are hidden and 4 and 5 shown; frame 6 already starts the second slice, so it is
// hidden again along with 7 to 9. Frame 12 would likewise begin a slice, but the action ends there
// and the node is shown.
TEST_F(SceneTest, BlinkHidesThenShowsEachSliceAndRestoresVisibility) {
    Node* mark = Node::create();
    layer->addChild(mark);
    mark->runAction(Blink::create(0.4f, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 12; ++i) {
        harness.stepFrames(1);
        seen.push_back(mark->isVisible());
    }
    // Slices of six frames; a slice's midpoint still counts as hidden; the end restores.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true, true, false, false, false, false,
                                       true, true, true}));
}

TEST_F(SceneTest, ShowAndHide) {
    Node* n = Node::create();
    layer->addChild(n);
    n->runAction(Sequence::create({Hide::create(), DelayTime::create(0.1f), Show::create()}));
    harness.stepFrames(1);
    EXPECT_FALSE(n->isVisible());
    // The delay covers 3 frames in all, counting the one in which Hide ran, so Show comes at frame
    // 3.
    harness.stepFrames(2);
    EXPECT_TRUE(n->isVisible());
}

// A sequence leaves null parts out and keeps its real length, while a repeat has nothing to run
// without its one part and gives null. Running null returns null and logs an error, which is read
// from the harness; this test makes its own, as it uses no fixture.
TEST(ActionCreation, NullPartsAreSkippedOrRefused) {
    testkit::Harness harness;
    EXPECT_FLOAT_EQ(Sequence::create({nullptr, DelayTime::create(1.f), nullptr})->getDuration(),
                    1.f);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    eng::RefPtr<Node> n = Node::create();
    EXPECT_EQ(n->runAction(nullptr), nullptr);
    EXPECT_TRUE(harness.logged("null action", LogLevel::Error));
}

}  // namespace
