/*
 * Drives an LwfNode with hand-stepped Director frames and checks which picture it shows, how it
 * fits its stage to a box and how it refuses bad files. The fixture writes flat-coloured pictures
 * and a small XML description to disk, so one sampled pixel tells which frame is drawn. Playback
 * tests call run() before step(), since the node advances only inside the running scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogCapture.h"
#include "RenderTestKit.h"
#include "engine/Director.h"
#include "engine/LwfNode.h"

namespace {

using rendertest::kBlack;
using rendertest::kBlue;
using rendertest::kGreen;
using rendertest::kRed;
using rendertest::near;

// A ".lwf" file: the stage, the delay and the frame pictures, as XML.
std::string lwf(const std::string& width, const std::string& height, const std::string& delay,
                const std::string& frames) {
    // The arguments go in as whole XML elements, not bare values, so a test can put a string where
    // a number belongs. Nothing is escaped.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>stageWidth</key>" +
           width + "<key>stageHeight</key>" + height + "<key>frameDelay</key>" + delay +
           "<key>frames</key>" + frames + "</dict></plist>";
}

std::string threeFrames() {
    // This order fixes the indices the tests expect: red 0, green 1, blue 2. The names are
    // relative to the folder of the .lwf file.
    return "<array><string>red.png</string><string>green.png</string>"
           "<string>blue.png</string></array>";
}

class LwfNodeTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        std::filesystem::create_directories(dir / "lwf/face");
        writeSolid("lwf/face/red.png", 60, 100, kRed);
        writeSolid("lwf/face/green.png", 60, 100, kGreen);
        writeSolid("lwf/face/blue.png", 60, 100, kBlue);
        dir.write("lwf/face/face.lwf", lwf("<integer>60</integer>", "<integer>100</integer>",
                                           "<real>0.25</real>", threeFrames()));
    }
    // The Director is one shared instance, so a scene left running would reach into the next test.
    void TearDown() override { eng::Director::getInstance()->reset(); }

    // Puts `node` in a running scene so that its update runs with the frames.
    void run(eng::Node* node) {
        scene->addChild(node);
        eng::Director::getInstance()->runWithScene(scene.get());
        // A step of 0 s uses up no play time, so later steps count from zero.
        eng::Director::getInstance()->stepFrame(0);  // the scene starts running
    }
    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng::Director::getInstance()->stepFrame(dt);
    }
};

TEST_F(LwfNodeTest, PlaysItsFramesInALoopAtTheFileDelay) {
    eng::LwfNode* node = eng::LwfNode::create("lwf/face/face.lwf");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getStageSize(), eng::Size(60, 100));
    EXPECT_FLOAT_EQ(node->getFrameDelay(), 0.25f);
    EXPECT_EQ(node->getFrameCount(), 3u);
    run(node);

    struct Moment {
        float after;  // seconds of frames stepped since the last moment, in 0.125 s frames
        size_t frame;
        eng::Color4B shown;
    };
    // Running totals are 0, 0.125, 0.25, 0.5, 0.75 and 1.5 s. The last is six delays of 0.25 s,
    // two whole loops, hence frame 0 again.
    const Moment moments[] = {
        {0.f, 0, kRed},    {0.125f, 0, kRed}, {0.125f, 1, kGreen},
        {0.25f, 2, kBlue}, {0.25f, 0, kRed},  {0.75f, 0, kRed},
    };
    for (const Moment& m : moments) {
        // 0.125 is a power of two, so the division is exact and the cast drops no frame: 0.75 /
        // 0.125 gives 6.
        step(0.125f, static_cast<int>(m.after / 0.125f));
        EXPECT_EQ(node->getCurrentFrame(), m.frame);
        render();
        EXPECT_TRUE(near(at(30, 50), m.shown)) << at(30, 50);
    }
}

TEST_F(LwfNodeTest, ALongFrameSkipsAheadWithoutLosingTheRemainder) {
    eng::LwfNode* node = eng::LwfNode::create("lwf/face/face.lwf");
    ASSERT_NE(node, nullptr);
    run(node);
    step(10.1f);  // 40 frame times (40 mod 3 = 1) and 0.1 s over
    EXPECT_EQ(node->getCurrentFrame(), 1u);
    // Had the 0.1 s been dropped, only 0.15 s of the 0.25 s delay would have passed and frame 1
    // would still show.
    step(0.15f);  // the 0.1 s left over plus 0.15 s makes the next frame due
    EXPECT_EQ(node->getCurrentFrame(), 2u);
}

TEST_F(LwfNodeTest, StandsStillOutsideTheRunningScene) {
    eng::LwfNode* node = eng::LwfNode::create("lwf/face/face.lwf");
    ASSERT_NE(node, nullptr);
    // No parent holds this node, so the reference keeps it alive across the stepped frames.
    eng::RefPtr<eng::LwfNode> keep(node);
    eng::Director::getInstance()->runWithScene(scene.get());
    // These 2 s are eight delays; a node that did advance would stand at 8 mod 3 = 2, not 0.
    step(0.5f, 4);
    EXPECT_EQ(node->getCurrentFrame(), 0u);
}

TEST_F(LwfNodeTest, FitForHeightScalesTheStageHeightAndCentresItsWidth) {
    eng::LwfNode* node = eng::LwfNode::create("lwf/face/face.lwf");
    ASSERT_NE(node, nullptr);
    node->setPosition(0, -150);
    // The scale is 1024 / 100 = 10.24, so 7.2 of the width hangs over on each side and both edge
    // probes are red. The content size is still the box asked for, not the scaled stage.
    node->FitForHeight(600, 1024);  // 60 x 100 becomes 614.4 x 1024, centred on 600
    EXPECT_EQ(node->getContentSize(), eng::Size(600, 1024));
    run(node);
    render();
    EXPECT_TRUE(near(at(2, 860), kRed)) << at(2, 860);
    EXPECT_TRUE(near(at(597, 860), kRed)) << at(597, 860);
    EXPECT_TRUE(near(at(300, 5), kRed)) << at(300, 5);
    EXPECT_TRUE(near(at(300, 880), kBlack)) << at(300, 880);  // the stage ends 150 below the top
}

TEST_F(LwfNodeTest, NarrowStageIsCentredWithItsPictureStretchedToTheStage) {
    writeSolid("lwf/face/small.png", 10, 10, kGreen);  // not the stage's size
    dir.write("lwf/face/narrow.lwf",
              lwf("<integer>200</integer>", "<integer>512</integer>", "<real>1</real>",
                  "<array><string>small.png</string></array>"));
    eng::LwfNode* node = eng::LwfNode::create("lwf/face/narrow.lwf");
    ASSERT_NE(node, nullptr);
    // The scale is 1024 / 512 = 2, leaving (600 - 400) / 2 = 100 free on each side. The probes sit
    // 5 inside and 5 outside the edges at 100 and 500.
    node->FitForHeight(600, 1024);  // 400 x 1024 from x = 100
    run(node);
    render();
    EXPECT_TRUE(near(at(95, 500), kBlack)) << at(95, 500);
    EXPECT_TRUE(near(at(105, 500), kGreen)) << at(105, 500);
    EXPECT_TRUE(near(at(495, 1020), kGreen)) << at(495, 1020);
    EXPECT_TRUE(near(at(505, 500), kBlack)) << at(505, 500);
}

TEST_F(LwfNodeTest, FileThatCannotBeReadYieldsNullWithAWarning) {
    const std::string integer = "<integer>100</integer>";
    const std::string delay = "<real>0.25</real>";
    struct Case {
        const char* name;
        std::string content;  // empty: no file at all
    };
    // The cases built with lwf() each spoil one value and keep the rest valid, so the refusal is
    // tied to that value. NaN has its own case because it is neither above nor below zero, and a
    // plain "<= 0" test lets it through.
    const Case cases[] = {
        {"missing.lwf", ""},
        {"garbage.lwf", "not a property list"},
        {"array.lwf", "<plist version=\"1.0\"><array/></plist>"},
        {"empty.lwf", "<plist version=\"1.0\"><dict/></plist>"},
        {"zero-height.lwf", lwf(integer, "<integer>0</integer>", delay, threeFrames())},
        {"negative-width.lwf", lwf("<integer>-60</integer>", integer, delay, threeFrames())},
        {"text-width.lwf", lwf("<string>wide</string>", integer, delay, threeFrames())},
        {"zero-delay.lwf", lwf(integer, integer, "<real>0</real>", threeFrames())},
        {"nan-delay.lwf", lwf(integer, integer, "<real>nan</real>", threeFrames())},
        {"no-frames.lwf", lwf(integer, integer, delay, "<array/>")},
        {"frames-not-a-list.lwf", lwf(integer, integer, delay, "<string>red.png</string>")},
        {"number-frame.lwf", lwf(integer, integer, delay, "<array><integer>3</integer></array>")},
        {"missing-picture.lwf",
         lwf(integer, integer, delay,
             "<array><string>red.png</string><string>absent.png</string></array>")},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("lwf/face/") + c.name;
        if (!c.content.empty())
            dir.write(path, c.content);
        // A new capture per case keeps an earlier warning from satisfying this one. The warning
        // must name the .lwf file, even when a picture is what is missing.
        testkit::LogCapture log;
        EXPECT_EQ(eng::LwfNode::create(path), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.name, eng::LogLevel::Warn)) << c.name;
    }
}

// The game's face node: remembers its file, made the way the base's create() is.
class RememberingNode : public eng::LwfNode {
public:
    static RememberingNode* create(const std::string& path) {
        auto* node = new (std::nothrow) RememberingNode();
        if (node && node->initWithFile(path)) {
            node->autorelease();
            node->file_ = path;
            return node;
        }
        // Reached with null, where delete does nothing, or with a node whose init failed. That
        // node was not yet autoreleased, so deleting it here frees it exactly once.
        delete node;
        return nullptr;
    }
    ~RememberingNode() override { ++destroyed; }
    const std::string& file() const { return file_; }
    static int destroyed;

private:
    std::string file_;
};
int RememberingNode::destroyed = 0;

TEST_F(LwfNodeTest, SubclassMakesItselfLikeTheBase) {
    RememberingNode* face = RememberingNode::create("lwf/face/face.lwf");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->file(), "lwf/face/face.lwf");
    run(face);
    step(0.25f);
    EXPECT_EQ(face->getCurrentFrame(), 1u);

    // The counter is static and outlives the nodes, so it is zeroed just before the failing create
    // to count that node alone.
    RememberingNode::destroyed = 0;
    testkit::LogCapture log;
    EXPECT_EQ(RememberingNode::create("lwf/face/absent.lwf"), nullptr);
    EXPECT_EQ(RememberingNode::destroyed, 1);  // the half-built node is gone at once
    EXPECT_EQ(log.count("lwf: cannot load lwf/face/absent.lwf", eng::LogLevel::Warn), 1u);
}

}  // namespace
