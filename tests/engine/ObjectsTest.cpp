// Reference counting, the autorelease pool and the factory convention.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/Ref.h"

namespace {

// Checks who owns an object from its creation to its deletion, by counting constructions,
// destructions and live probes. A factory call runs init and either deletes the object or leaves
// it in the pool, whose reference goes at the next drain, so anything that should live longer
// needs a parent, a RefPtr or a retain before then.
class Failing : public eng::Node {
public:
    Failing() { ++constructed; }
    ~Failing() override { ++destroyed; }
    bool init() override { return false; }
    bool init(int value) { return value > 0; }
    static inline int constructed = 0;
    static inline int destroyed = 0;
};

TEST(Factory, FailedInitDeletesTheObjectAndYieldsNull) {
    testkit::Harness harness;
    EXPECT_EQ(eng::createObject<Failing>(), nullptr);
    // The counters are not reset, so these totals need this test to be the first that makes a
    // Failing.
    EXPECT_EQ(Failing::constructed, 1);
    EXPECT_EQ(Failing::destroyed, 1);
}

TEST(Factory, ArgumentsReachInitAndSuccessGoesToThePool) {
    testkit::Harness harness;
    EXPECT_EQ(eng::createObject<Failing>(0), nullptr);
    Failing* ok = eng::createObject<Failing>(3);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(eng::AutoreleasePool::contains(ok));
    EXPECT_EQ(ok->getReferenceCount(), 1u);
}

TEST(Pool, DrainFreesWhatNobodyRetained) {
    testkit::Harness harness;
    Probe* loose = Probe::create();
    Probe* kept = Probe::create();
    kept->retain();
    ASSERT_EQ(Probe::alive, 2);
    eng::AutoreleasePool::drain();
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_FALSE(eng::AutoreleasePool::contains(loose));
    // The drain took the pool's reference, so this one is the last.
    kept->release();
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Pool, ChildrenLiveAsLongAsTheirParent) {
    testkit::Harness harness;
    eng::RefPtr<eng::Node> parent = eng::Node::create();
    parent->addChild(Probe::create());
    eng::AutoreleasePool::drain();
    EXPECT_EQ(Probe::alive, 1);
    parent = nullptr;
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(SceneTest, FrameEndDrainsThePool) {
    Probe::create();
    layer->addChild(Probe::create());
    harness.stepFrames(1);
    // The probe without a parent is gone; the layer's is left.
    EXPECT_EQ(Probe::alive, 1);
}

}  // namespace
