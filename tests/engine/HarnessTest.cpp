// The flow-test harness itself: boot state, time, node paths and the captured log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/StringFormat.h"

namespace {

using eng::Node;

// The directory's name is copied to a variable outside the inner block, because the harness has to
// be destroyed before the last check can see that its directory is gone.
TEST(HarnessBoot, FreshWritableDirectoryRemovedAfterwards) {
    std::string dir;
    {
        testkit::Harness harness;
        dir = harness.writableDir();
        EXPECT_EQ(eng::FileUtils::getInstance().getWritablePath(), dir);
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_TRUE(std::filesystem::is_empty(dir));
        // A file is left behind so that the harness has to remove a directory that isn't empty.
        // The temporary stream closes at the end of this statement, well before the harness goes.
        std::ofstream(dir + "data.plist") << "x";
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(HarnessBoot, ClockAndRandomSourcesAreFixed) {
    // One value is drawn from each of three sources in the first boot, and the second boot must
    // repeat them in the same order of draws.
    int first[3];
    {
        testkit::Harness harness;
        EXPECT_EQ(eng::Clock::now(), testkit::BootOptions().clock);
        first[0] = eng::Random::randC();
        first[1] = static_cast<int>(eng::Random::random32());
        first[2] = static_cast<int>(eng::Random::twister()());
    }
    // This is a second boot in the same process. The sources have already moved on by one draw
    // each, so equal values show that booting puts them back to their starting point.
    testkit::Harness again;
    EXPECT_EQ(eng::Random::randC(), first[0]);
    EXPECT_EQ(static_cast<int>(eng::Random::random32()), first[1]);
    EXPECT_EQ(static_cast<int>(eng::Random::twister()()), first[2]);
}

TEST(HarnessTime, WallClockFollowsWholeSecondsOfGameTime) {
    testkit::BootOptions options;
    options.clock = 1000;
    testkit::Harness harness(options);
    // A second of game time is 30 frames, so 29 frames leave the clock at 1000 and the 30th moves
    // it to 1001.
    harness.stepFrames(29);
    EXPECT_EQ(eng::Clock::now(), 1000);
    harness.stepFrames(1);
    EXPECT_EQ(eng::Clock::now(), 1001);
    eng::Clock::set(5000);  // a test may jump the clock; stepping goes on from there
    harness.stepSeconds(2.0);
    EXPECT_EQ(eng::Clock::now(), 5002);
    // The count is 29 + 1 frames stepped singly plus 60 for the two seconds. Setting the clock by
    // hand adds no frames.
    EXPECT_EQ(harness.framesStepped(), 90u);
    eng::Director::getInstance()->pause();  // a paused game still lives in real time
    harness.stepSeconds(1.0);
    EXPECT_EQ(eng::Clock::now(), 5003);
}

TEST(HarnessTime, ClockCanStayStill) {
    testkit::BootOptions options;
    options.clockFollowsFrames = false;
    testkit::Harness harness(options);
    // Three seconds of frames would otherwise move the clock on by 3; here it must still show the
    // boot value.
    harness.stepSeconds(3);
    EXPECT_EQ(eng::Clock::now(), options.clock);
}

// --- Paths ------------------------------------------------------------------------------------

class PathTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The tree is layer > 68 > "waku" > {69, 13 "toy03"}, with two more nodes of tag 13
        // directly under the layer. "waku" has tag -1, the same as an untagged node, so it is
        // reached by name.
        talk = add(layer, 68, "");
        waku = add(talk, -1, "waku");
        label = add(waku, 69, "");
        toyA = add(layer, 13, "toy01");
        toyB = add(layer, 13, "toy02");
        deepToy = add(waku, 13, "toy03");
    }
    // The z-order is 0 for each node, so siblings differ only in the order they were added. The
    // expected order of toyA before toyB rests on that.
    static Node* add(Node* parent, int tag, const std::string& name) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, 0, tag);
        return n;
    }
    Node *talk, *waku, *label, *toyA, *toyB, *deepToy;
};

TEST_F(PathTest, TagsNamesAndWildcards) {
    EXPECT_EQ(harness.find("68/waku/69"), label);
    EXPECT_EQ(harness.find("waku/69"), label);  // first segment at any depth
    EXPECT_EQ(harness.find("68/*/69"), label);
    EXPECT_EQ(harness.find("toy02"), toyB);
    EXPECT_EQ(harness.find(""), scene);
    EXPECT_EQ(harness.find("68/69"), nullptr);  // later segments are direct children only
    EXPECT_EQ(harness.find("/68"), nullptr);    // anchored: not a child of the scene
    EXPECT_EQ(harness.find("/-1/68"), talk);    // the untagged root layer
    EXPECT_EQ(harness.find("70"), nullptr);
}

TEST_F(PathTest, SharedTagsYieldEveryMatchShallowestFirst) {
    // deepToy sits in the branch that was added first, yet comes last: matches are sorted by
    // depth, not by a walk down one branch after another. find() then returns the first of them.
    EXPECT_EQ(harness.findAll("13"), (std::vector<Node*>{toyA, toyB, deepToy}));
    EXPECT_EQ(harness.find("13"), toyA);
    EXPECT_EQ(harness.findAll("68/waku/13"), (std::vector<Node*>{deepToy}));
    // This form searches from a given node instead of the running scene. The wildcard matches the
    // direct children of "waku", which are label and deepToy.
    EXPECT_EQ(testkit::Harness::findAll(waku, "*").size(), 2u);
}

TEST_F(PathTest, TextOfANodeThatIsNoLabelIsNothing) {
    // A node that holds no text and a path that matches nothing give the same answer, so a caller
    // can't tell the two apart from text() alone.
    EXPECT_EQ(harness.text("68/waku/69"), std::nullopt);
    EXPECT_EQ(harness.text("absent"), std::nullopt);
}

// --- Log --------------------------------------------------------------------------------------

TEST(HarnessLog, CapturesLinesWithTheirLevel) {
    testkit::Harness harness;
    // The check has to stay on the line right after this one, since the expected message contains
    // its line number. Putting anything between the two breaks the test.
    const int line = __LINE__ + 1;
    ENG_CHECK(false, "save failed...");
    EXPECT_TRUE(harness.logged("Assert failed: save failed...", eng::LogLevel::Debug));
    // The place, then the message again: stderr shows no debug line by default.
    EXPECT_TRUE(harness.logged(
        eng::format("HarnessTest.cpp function:TestBody line:%d: save failed...", line),
        eng::LogLevel::Error));
    // The "Assert failed" wording exists only at debug level; the error line has the place and the
    // message without it.
    EXPECT_FALSE(harness.logged("Assert failed", eng::LogLevel::Error));
    ENG_LOG_INFO("data file path: %s", "x");
    EXPECT_EQ(harness.countLogged("data file path"), 1u);
    harness.clearLog();
    EXPECT_TRUE(harness.logLines().empty());
}

}  // namespace
