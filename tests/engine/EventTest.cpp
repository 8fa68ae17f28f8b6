// Touch dispatch by scene-graph priority, claiming and swallowing; custom events; the
// main-thread queue.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "SceneFixture.h"
#include "engine/Event.h"
#include "engine/MainThreadQueue.h"

namespace {

using namespace eng;

// Checks how touches, named custom events and tasks posted from other threads reach their
// receivers, and in which order. The touch tests build small node trees, attach recording
// listeners and compare the complete list of callbacks, so an extra, absent or misplaced call
// shows up. Touches come in through the harness, custom events go straight to the dispatcher, and
// queued tasks wait until the harness steps a frame. The dispatcher is looked up from the director
// on every use instead of being kept between tests.
EventDispatcher& dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Records every callback as "<name> <phase>"; claims and swallows as told.
class TouchLog {
public:
    // The callbacks hold a pointer to this log, so it must outlive the last touch they can
    // receive; the name and the claim flag are copied. The listener is returned so that a test can
    // disable it or follow its registration.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim,
                                       bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            seen.push_back(name + " began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { seen.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { seen.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { seen.push_back(name + " cancelled"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

// The parent keeps the node; the pointer returned is only borrowed, so a test that needs the node
// after its removal must hold a reference of its own.
Node* child(Node* parent, int z) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
}

class TouchTest : public SceneTest {
protected:
    TouchLog log;
};

TEST_F(TouchTest, TopmostInDrawOrderFirstChildrenBeforeTheirParent) {
    Node* a = child(layer, 0);
    Node* a1 = child(a, 0);
    Node* b = child(layer, 1);
    Node* bBelow = child(b, -1);  // drawn under its parent
    Node* c = child(layer, 0);    // same z as a, arrived later: above a
    // From back to front the draw order is layer, a, a1, c, b-below, b, and the touch walks it
    // backwards. Nobody claims the touch, so every listener is asked and none hears of its end.
    log.listen(layer, "layer", false, false);
    log.listen(a, "a", false, false);
    log.listen(a1, "a1", false, false);
    log.listen(b, "b", false, false);
    log.listen(bBelow, "b-below", false, false);
    log.listen(c, "c", false, false);
    harness.tap({1, 1});
    EXPECT_EQ(log.seen,
              (Seen{"b began", "b-below began", "c began", "a1 began", "a began", "layer began"}));
}

TEST_F(TouchTest, ClaimWithoutSwallowGoesOnAndSwallowStops) {
    Node* bottom = child(layer, 0);
    Node* middle = child(layer, 1);
    Node* top = child(layer, 2);
    log.listen(bottom, "bottom", true, false);
    log.listen(middle, "middle", true, true);
    // The top listener claims without swallowing, so the middle one is asked too. That one
    // swallows, so the bottom never hears of the touch although it would have claimed it. Both
    // claimers then get the moves and the end, in the same order.
    log.listen(top, "top", true, false);
    harness.touchDown({5, 5});
    harness.touchMove({6, 6});
    harness.touchUp({6, 6});
    EXPECT_EQ(log.seen, (Seen{"top began", "middle began", "top moved", "middle moved", "top ended",
                              "middle ended"}));
}

TEST_F(TouchTest, MovedAndEndedGoOnlyToClaimers) {
    log.listen(child(layer, 0), "claims", true, false);
    log.listen(child(layer, 1), "declines", false, false);
    // Declining does not stop the touch from going further down, it only gives up what follows. A
    // cancel closes the claim as an end would, so the later move reaches nobody.
    harness.touchDown({5, 5});
    harness.touchMove({6, 6});
    harness.touchCancel({6, 6});
    harness.touchMove({7, 7});  // the touch is over
    EXPECT_EQ(log.seen,
              (Seen{"declines began", "claims began", "claims moved", "claims cancelled"}));
}

TEST_F(TouchTest, PopupSwallowsEvenAtScaleAndOpacityZero) {
    log.listen(child(layer, 0), "button below", true, true);
    auto* popup = LayerColor::create({0, 0, 0, 90});
    popup->setScale(0);
    popup->setOpacity(0);
    // The first 64 is the z order, which puts the popup above the button at 0; the second is the
    // tag by which it is removed below.
    layer->addChild(popup, 64, 64);
    log.listen(popup, "popup", true, true);
    harness.tap({590, 1000});  // no hit testing: anywhere counts
    EXPECT_EQ(log.seen, (Seen{"popup began", "popup ended"}));
    layer->removeChildByTag(64);
    log.seen.clear();
    harness.tap({590, 1000});
    EXPECT_EQ(log.seen, (Seen{"button below began", "button below ended"}));
}

TEST_F(TouchTest, HiddenAncestorsDisabledListenersAndOtherScenesGetNothing) {
    Node* menu = child(layer, 0);
    Node* item = child(menu, 0);
    log.listen(item, "hidden item", true, true);
    // Only the menu is hidden; the item's own flag stays set, so the dispatcher has to look at the
    // ancestors as well.
    menu->setVisible(false);
    log.listen(child(layer, 1), "disabled", true, true)->setEnabled(false);
    eng::RefPtr<Scene> other = Scene::create();
    log.listen(child(other.get(), 0), "other scene", true, true);
    // The hidden and the disabled listener both sit above the layer and would swallow the touch.
    // If either were asked, the layer's own entries would be missing.
    log.listen(layer, "layer", true, true);
    harness.tap({1, 1});
    EXPECT_EQ(log.seen, (Seen{"layer began", "layer ended"}));
}

TEST_F(TouchTest, ListenerDiesWithItsNode) {
    Node* owner = child(layer, 0);
    EventListenerTouchOneByOne* l = log.listen(owner, "owner", true, true);
    // This reference keeps the listener alive after its node is gone, so that isRegistered can
    // still be called on it.
    eng::RefPtr<EventListenerTouchOneByOne> keep = l;
    harness.touchDown({1, 1});
    owner->removeFromParent();
    EXPECT_FALSE(l->isRegistered());
    harness.touchUp({1, 1});  // its claim is gone with it
    // A new node may be given the address of the old one. A listener still filed under that
    // address would come back to life here.
    layer->addChild(Node::create());
    harness.tap({1, 1});
    EXPECT_EQ(log.seen, (Seen{"owner began"}));
}

TEST_F(TouchTest, ListenerThatRemovesTheNextOneInLineIsSafe) {
    Node* below = child(layer, 0);
    Node* above = child(layer, 1);
    log.listen(below, "below", true, true);
    auto* l = EventListenerTouchOneByOne::create();
    // The callback removes both the listener next in line and the node of the listener now
    // running. It returns false so that the dispatch goes on and would reach "below" if the
    // removal were not noticed.
    l->onTouchBegan = [&](Touch*, Event*) {
        log.seen.push_back("above began");
        below->removeFromParent();
        above->removeFromParent();
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, above);
    harness.tap({1, 1});
    EXPECT_EQ(log.seen, (Seen{"above began"}));
}

TEST_F(TouchTest, TouchCarriesDesignCoordinates) {
    Vec2 start, previous, now;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Each move overwrites the three values, so after the drag they are those of the last move.
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, layer);
    // The way is (30, 60) in all and the last move covers (10, 20) of it, from (120, 240) to (130,
    // 260). The start location stays where the finger went down.
    harness.drag({100, 200}, {130, 260}, 0.1);
    EXPECT_EQ(start, Vec2(100, 200));
    EXPECT_EQ(previous, Vec2(120, 240));
    EXPECT_EQ(now, Vec2(130, 260));
}

// --- Custom events ----------------------------------------------------------------------------

TEST_F(SceneTest, CustomEventsReachTheirNameInPriorityThenArrivalOrder) {
    std::vector<std::string> seen;
    // The name is copied into the callback because the argument is gone by the time an event
    // arrives. "+data" is added when the event carries a pointer that is not null.
    auto record = [&](const std::string& who) {
        return [&seen, who](EventCustom* e) {
            seen.push_back(who + (e->getUserData() ? "+data" : ""));
        };
    };
    dispatcher().addCustomEventListener("ADOK", record("first"));
    dispatcher().addCustomEventListener(EventListenerCustom::create("ADOK", record("bound")),
                                        layer);
    // Registered third but called first, because -1 comes before the other two. Those share one
    // level, the node-bound listener included, and keep their order of arrival.
    dispatcher().addEventListenerWithFixedPriority(
        EventListenerCustom::create("ADOK", record("early")), -1);
    dispatcher().addCustomEventListener("OTHER", record("other"));
    int data = 0;
    dispatcher().dispatchCustomEvent("ADOK", &data);
    EXPECT_EQ(seen, (Seen{"early+data", "first+data", "bound+data"}));
    seen.clear();
    // Removal by name takes all three listeners, whatever way they were added, and leaves other
    // names alone.
    dispatcher().removeCustomEventListeners("ADOK");
    dispatcher().dispatchCustomEvent("ADOK");
    dispatcher().dispatchCustomEvent("OTHER");
    EXPECT_EQ(seen, (Seen{"other"}));
}

TEST_F(SceneTest, BoundCustomListenerFollowsItsNode) {
    int calls = 0;
    // The reference keeps the node alive while it is out of the scene, so the same node can be
    // added again.
    eng::RefPtr<Node> owner = Node::create();
    dispatcher().addCustomEventListener(
        EventListenerCustom::create("ADOK", [&](EventCustom*) { ++calls; }), owner.get());
    dispatcher().dispatchCustomEvent("ADOK");  // not in the running scene
    layer->addChild(owner.get());
    dispatcher().dispatchCustomEvent("ADOK");
    owner->removeFromParent();
    layer->addChild(owner.get());
    dispatcher().dispatchCustomEvent("ADOK");  // removed with cleanup: gone for good
    EXPECT_EQ(calls, 1);
}

TEST_F(SceneTest, ListenersAddedOrRemovedDuringADispatch) {
    std::vector<std::string> seen;
    EventListenerCustom* second = nullptr;
    dispatcher().addCustomEventListener("E", [&](EventCustom*) {
        seen.push_back("first");
        // The variable is captured by reference and filled in below, before the event is sent. A
        // listener removed during a dispatch is skipped in that same dispatch, while one added
        // during it is not called yet.
        dispatcher().removeEventListener(second);
        dispatcher().addCustomEventListener("E", [&](EventCustom*) { seen.push_back("late"); });
    });
    second = dispatcher().addCustomEventListener("E", [&](EventCustom*) { seen.push_back("x"); });
    dispatcher().dispatchCustomEvent("E");
    EXPECT_EQ(seen, (Seen{"first"}));
}

TEST(Listeners, MisuseIsRefusedWithAnError) {
    testkit::Harness harness;
    eng::RefPtr<Node> node = Node::create();
    auto* touch = EventListenerTouchOneByOne::create();
    dispatcher().addEventListenerWithFixedPriority(touch, 1);
    EXPECT_FALSE(touch->isRegistered());
    dispatcher().addEventListenerWithSceneGraphPriority(touch, node.get());
    dispatcher().addEventListenerWithSceneGraphPriority(touch, node.get());
    dispatcher().addEventListenerWithSceneGraphPriority(nullptr, node.get());
    EXPECT_TRUE(touch->isRegistered());
    // One error for each refusal: the fixed priority, the second registration of the same
    // listener, and the null listener. The first refusal leaves the listener usable, so the
    // registration after it succeeds.
    EXPECT_EQ(harness.countLogged("EventDispatcher", LogLevel::Error), 3u);
}

// --- Main-thread queue ------------------------------------------------------------------------

TEST_F(SceneTest, TasksPostedFromOtherThreadsRunOnTheMainThreadAtTheNextFrame) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    // One list for each posting thread. The tasks fill them on the main thread, after the posting
    // threads have been joined, so they need no lock.
    std::vector<std::vector<int>> order(kThreads);
    std::atomic<bool> offMain{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number and the counter are copied because both change or end before the task
        // runs. The rest is captured by reference and lives until the end of the test.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                MainThreadQueue::post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread)
                        offMain = true;
                    order[t].push_back(i);
                });
        });
    }
    for (std::thread& th : threads)
        th.join();
    // All posters are joined, so the count is exact: 4 threads with 500 tasks make 2000, and the
    // single frame below runs them all.
    EXPECT_EQ(MainThreadQueue::pendingCount(), size_t{kThreads * kEach});
    EXPECT_TRUE(order[0].empty());  // nothing runs before a frame
    harness.stepFrames(1);
    EXPECT_FALSE(offMain);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(order[t].size(), size_t{kEach});
        EXPECT_TRUE(std::is_sorted(order[t].begin(), order[t].end()));  // each thread in order
    }
}

TEST_F(SceneTest, TaskPostedByATaskWaitsForTheNextFrame) {
    std::vector<uint64_t> frames;
    // The outer task runs in frame 1 and the inner one in frame 2. A queue drained until empty
    // would give 1 twice, and a task that keeps posting itself would never let the frame end.
    MainThreadQueue::post([&] {
        frames.push_back(frame());
        MainThreadQueue::post([&] { frames.push_back(frame()); });
    });
    harness.stepFrames(2);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2}));
}

}  // namespace
