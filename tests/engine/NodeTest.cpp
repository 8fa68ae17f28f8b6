// The scene graph: tree operations, identity, draw order, transforms and looks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SceneFixture.h"
#include "engine/Action.h"

namespace {

using eng::Node;
using eng::Rect;
using eng::Vec2;

// Builds small node trees and checks how the engine finds, removes, orders and places their nodes.
// Tests on SceneTest work under its running `layer`, so exits and scheduled work take effect, and
// they step the harness to reach the end of a frame, where the pool drains. The transform tests
// use no scene, just a harness of their own. The removal table shares one log between its nodes
// and the test and compares it with the text of each case. A raw node pointer is usable only while
// a parent, a RefPtr or the undrained pool holds the node.
Node* tagged(Node* parent, int tag, const std::string& name = "") {
    Node* n = Node::create();
    n->setName(name);
    parent->addChild(n, 0, tag);
    return n;
}

TEST_F(SceneTest, SceneStartsWithItsCameraThenTheFirstLayer) {
    // An ASSERT, because the lines below index the children and would read past the end of a
    // shorter list.
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_NE(dynamic_cast<eng::Camera*>(scene->getChildren()[0]), nullptr);
    EXPECT_EQ(scene->getChildren()[1], layer);
}

// Each removal by tag takes out one match, not all of them, so the second node comes to light only
// after the first is gone.
TEST_F(SceneTest, DuplicateTagsResolveToTheFirstInChildOrder) {
    Node* first = tagged(layer, 13, "toy01");
    Node* second = tagged(layer, 13, "toy02");
    EXPECT_EQ(layer->getChildByTag(13), first);
    layer->removeChildByTag(13);
    EXPECT_EQ(layer->getChildByTag(13), second);
    layer->removeChildByTag(13);
    EXPECT_EQ(layer->getChildByTag(13), nullptr);
    layer->removeChildByTag(13);  // absent: nothing happens
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(SceneTest, LookupByNameAndTypedLookup) {
    tagged(layer, 1, "waku");
    Node* second = tagged(layer, 2, "waku");
    // The first node's pointer was not kept, so its tag tells which of the two nodes named "waku"
    // was found.
    EXPECT_EQ(layer->getChildByName("waku")->getTag(), 1);
    EXPECT_EQ(layer->getChildByName<eng::Layer*>("waku"), nullptr);  // wrong kind reads as null
    layer->removeChildByName("waku");
    EXPECT_EQ(layer->getChildByName("waku"), second);
    EXPECT_EQ(layer->getChildByName("absent"), nullptr);
}

TEST_F(SceneTest, AddChildVariantsKeepOrSetTagAndName) {
    Node* n = Node::create();
    n->setTag(7);
    n->setName("seven");
    n->setLocalZOrder(3);
    // The one-argument overload must take z, tag and name from the node itself; falling back to
    // defaults here would wipe the 7 and the 3 set above.
    layer->addChild(n);
    EXPECT_EQ(n->getTag(), 7);
    EXPECT_EQ(n->getLocalZOrder(), 3);
    Node* m = Node::create();
    layer->addChild(m, 5, "named");
    EXPECT_EQ(m->getName(), "named");
    // The overload that takes a name leaves the tag alone, and -1 is the tag of a node that was
    // given none.
    EXPECT_EQ(m->getTag(), -1);
    EXPECT_EQ(m->getParent(), layer);
}

TEST_F(SceneTest, BadAddsAreLoggedAndIgnored) {
    layer->addChild(nullptr, 0, 64);
    EXPECT_TRUE(harness.logged("null child", eng::LogLevel::Error));
    Node* child = tagged(layer, 1);
    Node* other = Node::create();
    other->addChild(child);  // already has a parent
    EXPECT_EQ(child->getParent(), layer);
    child->addChild(layer);  // would make a cycle
    EXPECT_EQ(layer->getParent(), scene);
    // One error for each refused call: the null child, the child that has a parent, and the
    // ancestor.
    EXPECT_EQ(harness.countLogged("Node::addChild", eng::LogLevel::Error), 3u);
}

// Draw order sorts by z first, then by when a node last got its place at that z. With a at 5, b at
// 0 and c at -1 the order is c, b, a; moving b to 5 gives it a newer place than a, hence c, a, b.
TEST_F(SceneTest, DrawOrderIsZThenArrivalAndReorderingGoesOnTop) {
    Node* a = tagged(layer, 1);
    Node* b = tagged(layer, 2);
    Node* c = tagged(layer, 3);
    a->setLocalZOrder(5);
    c->setLocalZOrder(-1);
    EXPECT_EQ(layer->getChildrenInDrawOrder(), (std::vector<Node*>{c, b, a}));
    b->setLocalZOrder(5);  // same z as a, but later: drawn above it
    EXPECT_EQ(layer->getChildrenInDrawOrder(), (std::vector<Node*>{c, a, b}));
    // If setting the same z renewed the place, a would jump above b and the order would become c,
    // b, a.
    a->setLocalZOrder(5);  // unchanged z: keeps its place
    EXPECT_EQ(layer->getChildrenInDrawOrder(), (std::vector<Node*>{c, a, b}));
    EXPECT_EQ(layer->getChildren(), (std::vector<Node*>{a, b, c}));  // arrival order unchanged
}

TEST_F(SceneTest, RemovalRunsExitAndCleanupButKeepsTheNodeUntilFrameEnd) {
    Probe* p = Probe::create();
    layer->addChild(p);
    int calls = 0;
    // An interval of 0 means once a frame. No frame has run when the node is removed, so the count
    // must still be 0 at the end.
    p->schedule([&](float) { ++calls; }, 0.f, "tick");
    p->removeFromParent();
    EXPECT_FALSE(p->isRunning());
    EXPECT_FALSE(p->isScheduled("tick"));
    EXPECT_EQ(Probe::alive, 1);  // still safe to touch until the pool drains
    // From here on p dangles, which is why only the static counter is read afterwards.
    harness.stepFrames(1);
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneTest, RemovalWithoutCleanupKeepsWorkForALaterParent) {
    // The RefPtr carries the node through the frames it spends without a parent; the drain at the
    // end of the first one would otherwise free it.
    eng::RefPtr<Node> n = tagged(layer, 1);
    int calls = 0;
    n->schedule([&](float) { ++calls; }, 0.f, "tick");
    n->removeFromParentAndCleanup(false);
    harness.stepFrames(2);
    EXPECT_EQ(calls, 0);  // not in the running scene
    layer->addChild(n.get());
    harness.stepFrames(2);
    // One call for each of the last two frames. The two frames spent detached are not made up for.
    EXPECT_EQ(calls, 2);
}

TEST_F(SceneTest, RemoveAllChildrenEmptiesTheLayer) {
    for (int i = 0; i < 3; ++i)
        layer->addChild(Probe::create());
    layer->removeAllChildren();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // The layer let go of the three nodes above, but the pool still holds them until this frame
    // ends.
    harness.stepFrames(1);
    EXPECT_EQ(Probe::alive, 0);
}

using Log = std::vector<std::string>;

// A node that logs its exits and cleanups by name; its first exit runs `duringExit`. The log is
// shared: nodes still in the scene log into it when the harness tears the scene down.
class Leaver : public Node {
public:
    // The log is attached after construction, so it has to be in place before the node enters a
    // scene: the exit and cleanup overrides write to it without a check.
    static Leaver* create(const std::string& name, const std::shared_ptr<Log>& log) {
        Leaver* n = eng::createObject<Leaver>();
        n->setName(name);
        n->log_ = log;
        return n;
    }
    void onExit() override {
        log_->push_back(getName() + " exit");
        Node::onExit();
        // The callback runs after the base exit, so it sees a node that is no longer running.
        // Moving it out of the member first means that another exit, caused by the callback itself
        // or by the final teardown, cannot run it again, and the local copy stays whole while the
        // callback rearranges the tree.
        if (auto act = std::exchange(duringExit, nullptr))
            act();
    }
    void cleanup() override {
        // Logged before the base call, so this line comes ahead of anything the base cleanup sets
        // off.
        log_->push_back(getName() + " cleanup");
        Node::cleanup();
    }
    std::function<void()> duringExit;

private:
    std::shared_ptr<Log> log_;
};

// Joins the names with single spaces and gives an empty string for no nodes, which is what the
// table writes for an empty parent.
std::string names(const std::vector<Node*>& nodes) {
    std::string out;
    for (const Node* n : nodes)
        out += (out.empty() ? "" : " ") + n->getName();
    return out;
}

// Children a, b, c, d of the running layer (a and c share tag 7), a node "e" not yet added and
// a spare parent "away" outside the scene; b's exit does what the case says.
struct Family {
    Node* parent;
    Leaver* a;
    Leaver* b;
    Leaver* c;
    Leaver* d;
    Leaver* e;
    Node* away;
    // The same log the nodes write to, so a callback can put its own line between theirs.
    Log* log;
};

struct RemoveAllCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever they act on
    // has to come in through Family.
    void (*duringExitOfB)(Family&);
    const char* log;        // the exits and cleanups, in order
    const char* remaining;  // the parent's children afterwards
    // Compared as names joined by spaces, like `remaining`.
    const char* away;       // the spare parent's children afterwards
};

SORVEL_PRINT_CASE(RemoveAllCase)

class RemoveAllChildren : public SceneTest, public ::testing::WithParamInterface<RemoveAllCase> {};

TEST_P(RemoveAllChildren, ExitsAndCleansEachInOrderAndHonoursWhatTheCallbacksDo) {
    const RemoveAllCase& c = GetParam();
    auto log = std::make_shared<Log>();
    eng::RefPtr<Node> away = Node::create();
    away->setName("away");
    Family f{layer,
             Leaver::create("a", log),
             Leaver::create("b", log),
             Leaver::create("c", log),
             Leaver::create("d", log),
             Leaver::create("e", log),
             away.get(),
             log.get()};
    // In the cases that do not add e, just the pool and this reference hold it.
    eng::RefPtr<Node> keepE = f.e;
    // All four go in at z 0, so draw order equals arrival order and one expected text serves both
    // checks below. Tag 7 on both a and c lets a case look up a tag whose first owner has already
    // gone.
    layer->addChild(f.a, 0, 7);
    layer->addChild(f.b, 0, 1);
    layer->addChild(f.c, 0, 7);
    layer->addChild(f.d, 0, 2);
    // Capturing locals by reference works because b exits inside the removeAllChildren call below
    // and drops the callback as it runs it.
    f.b->duringExit = [&] { c.duringExitOfB(f); };
    layer->removeAllChildren();

    std::string joined;
    for (const std::string& line : *log)
        joined += (joined.empty() ? "" : ", ") + line;
    EXPECT_EQ(joined, c.log);
    EXPECT_EQ(names(layer->getChildren()), c.remaining);
    EXPECT_EQ(names(layer->getChildrenInDrawOrder()), c.remaining);
    EXPECT_EQ(names(away->getChildren()), c.away);
    // This has to come before the frame step, while the pool still holds the removed nodes. A node
    // should be running exactly when its parent is the layer: e added back is, d moved under
    // "away" is not, and a node with no parent is not.
    for (Node* n : std::vector<Node*>{f.a, f.b, f.c, f.d, f.e}) {
        const bool kept = n->getParent() != nullptr;
        EXPECT_EQ(n->isRunning(), kept && n->getParent() == layer) << n->getName();
    }
    harness.stepFrames(1);  // the pool drains: the removed nodes go, the kept ones stay whole
    EXPECT_EQ(names(layer->getChildren()), c.remaining);
}

// The log when the callback takes no other child out of turn: each child exits and is cleaned up
// before the next one is touched.
constexpr const char* kEachInTurn =
    "a exit, a cleanup, b exit, b cleanup, c exit, c cleanup, d exit, d cleanup";

// Removal covers the children present at the start that are still there when their turn comes;
// whatever a callback adds meanwhile stays. In the last case the inner call starts while b is
// still a child, so it cleans up b, c and d, and the outer call then finishes its own turn with b.
// That gives one "b exit" but two "b cleanup" lines.
INSTANTIATE_TEST_SUITE_P(
    Tree, RemoveAllChildren,
    ::testing::Values(
        RemoveAllCase{"nothing else", [](Family&) {}, kEachInTurn, "", ""},
        RemoveAllCase{"b sees only the children not yet removed",
                      [](Family& f) {
                          // A child leaves the list only after its exit has run, so b still counts
                          // itself: b, c and d, but not a.
                          f.log->push_back("b sees " + names(f.parent->getChildren()) + " of " +
                                           std::to_string(f.parent->getChildrenCount()));
                      },
                      "a exit, a cleanup, b exit, b sees b c d of 3, b cleanup, c exit, "
                      "c cleanup, d exit, d cleanup",
                      "", ""},
        RemoveAllCase{"b removes c, still to come", [](Family& f) { f.c->removeFromParent(); },
                      "a exit, a cleanup, b exit, c exit, c cleanup, b cleanup, d exit, d cleanup",
                      "", ""},
        RemoveAllCase{"b removes a, already gone", [](Family& f) { f.a->removeFromParent(); },
                      kEachInTurn, "", ""},
        RemoveAllCase{"b removes by the tag of a, which finds c",
                      [](Family& f) { f.parent->removeChildByTag(7); },
                      "a exit, a cleanup, b exit, c exit, c cleanup, b cleanup, d exit, d cleanup",
                      "", ""},
        RemoveAllCase{"b adds e, which stays", [](Family& f) { f.parent->addChild(f.e); },
                      kEachInTurn, "e", ""},
        RemoveAllCase{"b adds a back, which stays", [](Family& f) { f.parent->addChild(f.a); },
                      kEachInTurn, "a", ""},
        RemoveAllCase{"b moves itself away",
                      [](Family& f) {
                          // b has already exited, so this removal logs no second exit. The outer
                          // call still finishes the turn of b, which is why "b cleanup" appears
                          // although b now lives under "away".
                          f.b->removeFromParentAndCleanup(false);
                          f.away->addChild(f.b);
                      },
                      kEachInTurn, "", "b"},
        RemoveAllCase{"b moves d away",
                      [](Family& f) {
                          // d is still running, so its exit is logged here, inside the turn of b.
                          // Passing false keeps its cleanup from running, and the outer call then
                          // passes d over because it is no longer a child.
                          f.d->removeFromParentAndCleanup(false);
                          f.away->addChild(f.d);
                      },
                      "a exit, a cleanup, b exit, d exit, b cleanup, c exit, c cleanup", "", "d"},
        RemoveAllCase{"b empties the parent itself",
                      [](Family& f) { f.parent->removeAllChildren(); },
                      "a exit, a cleanup, b exit, b cleanup, c exit, c cleanup, d exit, "
                      "d cleanup, b cleanup",
                      "", ""}),
    caseName<RemoveAllCase>);

// --- Transforms -------------------------------------------------------------------------------

void expectRect(const Rect& r, float x, float y, float w, float h) {
    // The tolerance takes up float rounding: the cosine of 90 degrees, for one, does not come out
    // as exactly 0.
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

struct BoxCase {
    const char* what;
    Vec2 anchor;
    // Both angles are in degrees; `rotation` turns in the plane, `rotationY` about the vertical
    // axis.
    float scaleX, scaleY, rotation, rotationY;
    Rect expected;  // node 100 x 50 at (300, 200)
};

SORVEL_PRINT_CASE(BoxCase)

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

// The position places the anchor, and scale and turns happen about it. With the centre anchor the
// box starts at 300 - 50 = 250 and 200 - 25 = 175.
TEST_P(BoundingBox, InParentSpace) {
    testkit::Harness harness;
    const BoxCase& c = GetParam();
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setPosition(300, 200);
    n->setAnchorPoint(c.anchor);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    n->setRotation3DY(c.rotationY);
    SCOPED_TRACE(c.what);
    expectRect(n->getBoundingBox(), c.expected.origin.x, c.expected.origin.y, c.expected.size.width,
               c.expected.size.height);
}

// Scaled by 2 and 0.5 the box is 200 x 25, so its corner is at 300 - 100 = 200 and 200 - 12.5 =
// 187.5. A quarter turn swaps the sides to 50 x 100 and puts the corner at 275, 150. A turn of 60
// degrees about the vertical axis leaves a width of 100 * cos 60 = 50, and one of 90 degrees
// leaves none.
INSTANTIATE_TEST_SUITE_P(
    Transforms, BoundingBox,
    ::testing::Values(
        BoxCase{"bottom-left anchor", eng::anchor::BottomLeft, 1, 1, 0, 0, {300, 200, 100, 50}},
        BoxCase{"centre anchor", eng::anchor::Middle, 1, 1, 0, 0, {250, 175, 100, 50}},
        BoxCase{"top-right anchor", eng::anchor::TopRight, 1, 1, 0, 0, {200, 150, 100, 50}},
        BoxCase{"per-axis scale about the centre",
                eng::anchor::Middle,
                2,
                0.5f,
                0,
                0,
                {200, 187.5f, 200, 25}},
        BoxCase{
            "quarter turn about the centre", eng::anchor::Middle, 1, 1, 90, 0, {275, 150, 50, 100}},
        BoxCase{
            "vertical-axis turn squashes x", eng::anchor::Middle, 1, 1, 0, 60, {275, 175, 50, 50}},
        BoxCase{"edge-on after a vertical-axis quarter turn",
                eng::anchor::Middle,
                1,
                1,
                0,
                90,
                {300, 175, 0, 50}},
        BoxCase{"scale zero", eng::anchor::Middle, 0, 0, 0, 0, {300, 200, 0, 0}}),
    caseName<BoxCase>);

TEST(Transform, RotationIsClockwise) {
    testkit::Harness harness;
    Node* n = Node::create();
    n->setRotation(90);
    // A point to the right of the anchor ends up below it.
    const Vec2 p = n->getNodeToParentTransform().apply({10, 0});
    EXPECT_NEAR(p.x, 0.f, 1e-4f);
    EXPECT_NEAR(p.y, -10.f, 1e-4f);
    n->setRotation(450);
    // 450 is one full turn plus 90.
    EXPECT_EQ(n->getRotation(), 450);  // kept as set, not wrapped
}

TEST(Transform, WorldTransformComposesParentsAndInverseUndoesIt) {
    // Declared first and so destroyed last: `parent` lets go of its nodes while the harness still
    // exists.
    testkit::Harness harness;
    eng::RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 20);
    child->setRotation(30);
    parent->addChild(child);
    const eng::AffineTransform world = child->getNodeToWorldTransform();
    const Vec2 origin = world.apply({0, 0});
    // The parent's scale acts on the child's position before the parent's own is added: 100 + 2 *
    // 10 = 120 and 100 + 2 * 20 = 140. The child's rotation turns about this point and does not
    // move it.
    EXPECT_NEAR(origin.x, 120.f, 1e-4f);
    EXPECT_NEAR(origin.y, 140.f, 1e-4f);
    const Vec2 back = world.inverse().apply(world.apply({7, -3}));
    EXPECT_NEAR(back.x, 7.f, 1e-4f);
    EXPECT_NEAR(back.y, -3.f, 1e-4f);
}

// A node scaled to 0 has such a transform. It has no true inverse, so the test asks only for
// finite numbers and not for a particular point.
TEST(Transform, InverseOfASquashedNodeStaysFinite) {
    eng::AffineTransform flat;
    flat.a = 0;
    flat.d = 0;
    const Vec2 p = flat.inverse().apply({5, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

// --- Looks ------------------------------------------------------------------------------------

TEST_F(SceneTest, OpacityAndColourDoNotCascade) {
    eng::LayerColor* dim = eng::LayerColor::create({0, 0, 0, 90});
    layer->addChild(dim);
    Node* window = Node::create();
    dim->addChild(window);
    dim->setOpacity(0);
    dim->setColor({50, 50, 50});
    dim->setScale(0);
    // The window keeps its own opaque white although its parent is now transparent and grey.
    EXPECT_EQ(window->getOpacity(), 255);
    EXPECT_EQ(window->getColor(), eng::Color3B::WHITE);
    // Scale does inherit: the window is squashed with its popup.
    EXPECT_NEAR(window->getNodeToWorldTransform().a, 0.f, 1e-6f);
}

TEST_F(SceneTest, VisibilityInheritsThroughAncestors) {
    Node* card = tagged(layer, 1);
    Node* label = tagged(card, 2);
    card->setVisible(false);
    // isVisible reports the node's own flag; isVisibleInTree also needs every ancestor to be
    // visible.
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(label->isVisibleInTree());
    card->setVisible(true);
    EXPECT_TRUE(label->isVisibleInTree());
}

// A layer is placed by its bottom-left corner but scales about its centre, so the two points have
// to be kept apart.
TEST(Layers, LayersCoverTheDesignAreaFromTheirCornerAndScaleAboutTheirCentre) {
    testkit::Harness harness;
    eng::Layer* plain = eng::Layer::create();
    EXPECT_EQ(plain->getContentSize(), eng::Size(600, 1024));
    plain->setPosition(-20, -30);
    expectRect(plain->getBoundingBox(), -20, -30, 600, 1024);
    // Scaled, it shrinks toward its centre and stays placed by its corner when back at 1.
    plain->setScale(0.5f);
    // At half size each side loses half its length, split evenly between its two ends: the corner
    // moves in by 600 / 4 = 150 and 1024 / 4 = 256.
    expectRect(plain->getBoundingBox(), -20 + 150, -30 + 256, 300, 512);
    plain->setScale(1.f);
    expectRect(plain->getBoundingBox(), -20, -30, 600, 1024);

    eng::LayerColor* full = eng::LayerColor::create({250, 250, 240, 255});
    EXPECT_EQ(full->getContentSize(), eng::Size(600, 1024));
    // The first three components become the colour and the fourth becomes the opacity.
    EXPECT_EQ(full->getColor(), eng::Color3B(250, 250, 240));
    EXPECT_EQ(full->getOpacity(), 255);
    eng::LayerColor* strip = eng::LayerColor::create({80, 80, 80, 100}, 600, 40);
    EXPECT_EQ(strip->getContentSize(), eng::Size(600, 40));
    EXPECT_EQ(strip->getOpacity(), 100);
}

}  // namespace
