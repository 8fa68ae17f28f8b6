// The director: deferred and faded scene replaces, pause, the frame loop flags, the calls bound to
// no node, reset.
#include <gtest/gtest.h>

#include <vector>

#include "SceneFixture.h"
#include "engine/Action.h"
#include "engine/Event.h"
#include "engine/MainThreadQueue.h"
#include "engine/Renderer.h"

namespace {

using namespace eng;

// One rendered frame. The scene pointer is only compared and not followed, because the scene may
// be gone by the time the test looks.
struct Drawn {
    Node* scene;
    uint8_t alpha;
    Color3B color;
};

// Stands in for the real renderer and notes which scene each frame draws and under which overlay.
// The drawing calls do nothing, and readPixels answers false because there is no picture to read.
class RecordingRenderer : public Renderer {
public:
    void renderFrame(Node* scene, const Color4B& overlay) override {
        frames.push_back({scene, overlay.a, Color3B(overlay.r, overlay.g, overlay.b)});
    }
    void drawTexture(const Texture2D&, const Rect&, const Rect&, const AffineTransform&,
                     const Color4B&, bool, bool) override {}
    void drawSolidRect(const Rect&, const AffineTransform&, const Color4B&) override {}
    void drawTriangles(const Texture2D*, const Vertex*, size_t, const AffineTransform&) override {}
    void pushClip(const Rect&, const AffineTransform&) override {}
    void popClip() override {}
    bool readPixels(Image&) override { return false; }
    size_t clipDepth() const override { return 0; }
    std::vector<Drawn> frames;
};

class ReplaceTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        director()->setRenderer(&renderer);
    }
    RecordingRenderer renderer;
};

TEST_F(ReplaceTest, ReplaceTakesEffectAtFrameEndAndTheRestOfTheFrameRunsOnTheOldScene) {
    ProbeScene* next = ProbeScene::create();
    RefPtr<Layer> oldLayer = layer;  // kept to look at after its scene is gone
    bool laterActionRan = false;
    Scene* runningDuringFrame = nullptr;
    // The replace is asked for from a timer of the very scene it will remove, and the action below
    // must still run in the same frame.
    layer->scheduleOnce([&](float) { director()->replaceScene(next); }, 0.f, "reload");
    layer->runAction(CallFunc::create([&] {
        laterActionRan = true;
        runningDuringFrame = director()->getRunningScene();
    }));
    harness.stepFrames(1);
    EXPECT_TRUE(laterActionRan);
    EXPECT_EQ(runningDuringFrame, scene);
    ASSERT_EQ(renderer.frames.size(), 1u);
    EXPECT_EQ(renderer.frames[0].scene, scene);  // drawn before the swap
    // The frame was drawn with the old scene, yet the new one is running and entered once the step
    // returns: the swap comes after drawing.
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_EQ(next->entered, 1);
    EXPECT_FALSE(oldLayer->isScheduled("reload"));  // the old scene was cleaned up
    EXPECT_FALSE(oldLayer->isRunning());
}

TEST_F(ReplaceTest, OfTwoReplacesInOneFrameTheLastWins) {
    // Held by the test so that the count can still be read after the director drops the scene. The
    // second needs no such hold, as the director keeps it.
    RefPtr<ProbeScene> first = ProbeScene::create();
    ProbeScene* second = ProbeScene::create();
    director()->replaceScene(first.get());
    director()->replaceScene(second);
    harness.stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), second);
    EXPECT_EQ(first->entered, 0);
    EXPECT_EQ(first->getReferenceCount(), 1u);  // only ours: the director let go of the loser
}

TEST_F(ReplaceTest, ReplacedSceneIsFreedWithItsFrame) {
    ProbeScene* old = ProbeScene::create();
    director()->replaceScene(old);
    harness.stepFrames(1);
    // The old scene is not held by the test, so its last reference goes during the next step and
    // the count of live probes falls to 0.
    director()->replaceScene(Scene::create());
    harness.stepFrames(1);
    EXPECT_EQ(ProbeScene::alive, 0);
}

TEST_F(ReplaceTest, RunningSceneCannotReplaceItself) {
    director()->replaceScene(scene);
    harness.stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), scene);
    // The refused request must leave the scene as it was, with its nodes still running.
    EXPECT_TRUE(layer->isRunning());
    EXPECT_TRUE(harness.logged("cannot replace itself", LogLevel::Warn));
}

TEST_F(ReplaceTest, FadeRunsTheOldSceneUntilTheMidpointThenTheNewOne) {
    Scene* next = Scene::create();
    RefPtr<Node> oldMover = Node::create();  // looked at after its scene is gone
    layer->addChild(oldMover.get());
    oldMover->runAction(MoveBy::create(10.f, {300, 0}));
    // 300 units in 10 seconds are 30 a second, or 1 unit a frame at 30 frames a second. The
    // position thus counts the frames in which the old scene ran.
    int newTicks = 0;
    next->schedule([&](float) { ++newTicks; }, 0.f, "tick");

    director()->replaceSceneWithFade(1.0f, next, {200, 200, 200});
    harness.stepFrames(1);  // the request is taken at the end of this frame
    EXPECT_TRUE(director()->isInTransition());
    // Drops the frame that only took the request, so index 0 is the first frame of the fade. One
    // second then gives 30 frames with the midpoint at the 15th, index 14.
    renderer.frames.clear();

    harness.stepFrames(14);
    EXPECT_EQ(director()->getRunningScene(), scene);
    // 15 and not 14, because the old scene also ran in the frame that took the request.
    EXPECT_NEAR(oldMover->getPositionX(), 15 * 1.f, 1e-3f);  // still moving: 30 per second
    EXPECT_EQ(newTicks, 0);
    harness.stepFrames(1);  // midpoint
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_FALSE(oldMover->isRunning());
    harness.stepFrames(14);
    // The new scene did not tick in the midpoint frame itself; its first tick comes one frame
    // later.
    EXPECT_EQ(newTicks, 14);
    EXPECT_TRUE(director()->isInTransition());
    harness.stepFrames(1);
    EXPECT_FALSE(director()->isInTransition());

    ASSERT_EQ(renderer.frames.size(), 30u);
    for (size_t i = 0; i < renderer.frames.size(); ++i) {
        const Drawn& d = renderer.frames[i];
        SCOPED_TRACE(i);
        // At the midpoint the swap comes before drawing, so index 14 already shows the new scene,
        // completely covered by the overlay.
        EXPECT_EQ(d.scene, i < 14 ? static_cast<Node*>(scene) : next);
        // A fully transparent overlay may have any colour.
        if (d.alpha > 0) {
            EXPECT_EQ(d.color, Color3B(200, 200, 200));
        }
        if (i > 0 && i < 15) {
            EXPECT_GT(d.alpha, renderer.frames[i - 1].alpha);  // rising
        } else if (i > 14) {
            EXPECT_LT(d.alpha, renderer.frames[i - 1].alpha);  // falling
        }
    }
    // The overlay rises over 15 frames, 255 / 15 = 17 a frame. Index 0 has 17 and index 14 reaches
    // 15 x 17 = 255; the last frame is back at 0, so nothing is left covering the scene.
    EXPECT_EQ(renderer.frames[0].alpha, 17);
    EXPECT_EQ(renderer.frames[14].alpha, 255);
    EXPECT_EQ(renderer.frames[29].alpha, 0);
}

TEST_F(ReplaceTest, ThreeSecondFadeSwapsAtOneAndAHalf) {
    Scene* next = Scene::create();
    director()->replaceSceneWithFade(3.0f, next, {200, 200, 200});
    harness.stepFrames(1);
    // Three seconds are 90 frames, so the midpoint is the 45th: 44 frames leave the old scene
    // running, one more swaps, and another 45 finish the fade.
    harness.stepFrames(44);
    EXPECT_EQ(director()->getRunningScene(), scene);
    harness.stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), next);
    harness.stepFrames(45);
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(ReplaceTest, ReplaceDuringTheFirstHalfOfAFadeDropsTheFadingScene) {
    ProbeScene* fading = ProbeScene::create();
    int fadingEntered = 0;
    // The timer runs only if the fading scene gets to run. The value is copied out to a local
    // because the scene itself is gone when the test checks it.
    fading->schedule([&](float) { fadingEntered = fading->entered; }, 0.f, "t");
    director()->replaceSceneWithFade(1.0f, fading, {200, 200, 200});
    // One frame takes the request and four belong to the fade, well before its midpoint at 15.
    harness.stepFrames(5);
    Scene* direct = Scene::create();
    director()->replaceScene(direct);
    harness.stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), direct);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(fadingEntered, 0);
    EXPECT_EQ(ProbeScene::alive, 0);
    // The fade was cut off part way up, so its overlay has to be removed or it would tint the new
    // scene.
    EXPECT_EQ(director()->getOverlayColor().a, 0);
}

TEST_F(ReplaceTest, TouchesAreIgnoredDuringAFade) {
    int began = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // The comma counts the touch first and then returns true to claim it.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++began, true; };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    director()->replaceSceneWithFade(1.0f, Scene::create(), {200, 200, 200});
    // The first frame takes the request and the second is inside the fade, so the tap comes while
    // it runs.
    harness.stepFrames(2);
    harness.tap({300, 500});
    EXPECT_EQ(began, 0);
}

TEST_F(SceneTest, PauseStopsGameTimeButNotTheQueueOrInput) {
    int updates = 0, timer = 0, queued = 0, touches = 0;
    Node* n = Node::create();
    layer->addChild(n);
    n->runAction(MoveBy::create(1.f, {30, 0}));
    n->schedule([&](float) { ++timer; }, 0.f, "t");
    // A node that counts its per-frame updates. Together with the action and the timer it covers
    // the three ways a node gets game time.
    struct U : Node {
        int* count;
        void update(float) override { ++*count; }
    };
    auto* u = new U();
    u->count = &updates;
    // Gives up the reference from new, so the layer holds the node from then on.
    u->autorelease();
    layer->addChild(u);
    u->scheduleUpdate();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++touches, true; };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer);

    harness.stepFrames(3);
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    // Posted while paused, so it can only run if the queue is emptied during paused frames.
    MainThreadQueue::post([&] { ++queued; });
    harness.stepFrames(10);
    harness.tap({10, 10});
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(touches, 1);
    // Three frames before the pause give 3 updates, 3 timer calls and 3 units of movement, at 30
    // units a second. The ten paused frames add nothing.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(timer, 3);
    EXPECT_NEAR(n->getPositionX(), 3.f, 1e-3f);

    director()->resume();
    harness.stepFrames(3);
    EXPECT_EQ(updates, 6);
    // Three more frames give three more units. Had the ten paused frames been made up for, the
    // node would be at 16.
    EXPECT_NEAR(n->getPositionX(), 6.f, 1e-3f);  // no jump for the paused time
}

TEST_F(SceneTest, GeometryIsTheDesignAreaShownWhole) {
    EXPECT_EQ(director()->getVisibleSize(), Size(600, 1024));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
    EXPECT_EQ(director()->getWinSize(), Size(600, 1024));
}

TEST_F(SceneTest, FrameLoopFlags) {
    EXPECT_TRUE(director()->isAnimating());
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());
    director()->startAnimation();
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_FALSE(director()->isEnding());
    director()->end();
    EXPECT_TRUE(director()->isEnding());
    director()->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
    // An interval of zero is ignored and the earlier value stays in force.
    director()->setAnimationInterval(0);  // refused
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
}

TEST_F(SceneTest, ACallBoundToNoNodeRunsAcrossScenesAndStopsWithPauseAndUnschedule) {
    std::vector<float> steps;
    director()->schedule([&](float dt) { steps.push_back(dt); }, "k");
    harness.stepFrames(2);
    director()->replaceScene(Scene::create());
    harness.stepFrames(2);
    director()->pause();
    harness.stepFrames(3);
    director()->resume();
    // Two frames before the replace and two after it give 4 steps; the three paused frames give
    // none. Each step is exactly one frame long, also across the change of scene.
    EXPECT_EQ(steps, std::vector<float>(4, testkit::Harness::kFrame));

    // A live key takes the new callback; another key runs beside it.
    int replaced = 0, other = 0;
    director()->schedule([&](float) { ++replaced; }, "k");
    director()->schedule([&](float) { ++other; }, "other");
    harness.stepFrames(1);
    // The old callback no longer runs, so its list stays at 4 while the new one under the same key
    // begins to count.
    EXPECT_EQ(steps.size(), 4u);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(other, 1);
    director()->unschedule("other");
    harness.stepFrames(1);
    EXPECT_EQ(replaced, 2);
    EXPECT_EQ(other, 1);
}

TEST_F(SceneTest, ACallBoundToNoNodeMayCancelItselfAndScheduleAnother) {
    int first = 0, second = 0;
    director()->schedule(
        [&](float) {
            ++first;
            // The callback removes its own key and then goes on, so cancelling must not cut short
            // the call in progress. It also changes the set of calls while the director is running
            // them.
            director()->unschedule("first");
            director()->schedule([&](float) { ++second; }, "second");
        },
        "first");
    harness.stepFrames(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "a call scheduled during the frame waits for the next";
    harness.stepFrames(2);
    EXPECT_EQ(first, 1);
    // Two frames after the one that scheduled it, the second callback has run twice, while the
    // cancelled one stays at 1.
    EXPECT_EQ(second, 2);
}

TEST_F(SceneTest, ResetDropsTheSceneAndEverythingThatRuns) {
    Probe* p = Probe::create();
    layer->addChild(p);
    int ticks = 0;
    p->schedule([&](float) { ++ticks; }, 0.f, "t");
    // A timer on a node, a call bound to no node and a queued function all raise the same counter,
    // so one that survives the reset is enough to fail the last check.
    director()->schedule([&](float) { ++ticks; }, "free");
    MainThreadQueue::post([&] { ++ticks; });
    // Paused first to show that reset lifts the pause as well. Without that, the final step would
    // prove little, since a paused director runs no timers.
    director()->pause();
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    // The layer held the probe, so dropping the scene frees it. From here on p must not be used.
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(MainThreadQueue::pendingCount(), 0u);
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    // Steps the director directly, with no scene in place; the frame must get through and call
    // nothing left from before the reset.
    director()->stepFrame(1.f / 30);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
