// The stage: its numbers by level and stats, the layout, hits, misses and passes with the grace
// time, the 70 % edge on the logical gauge, time-up and the single hand-over, pause, and the
// result rule with the saved marker. Shots of the stage mid-play and of the pause window are kept
// under the build tree's artifacts/.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "ActionLayer.h"
#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "Harness.h"
#include "ScenarioLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;

// Stat values at the start of a stat level.
int statOfLevel(int level) {
    // Levels count from 1 and the table from 0, so level 1 takes entry 0.
    return DataManager::getActionLvPt(level - 1);
}

// A node's position is given in its parent's space, so the parent's transform takes it to world
// space. The node must have a parent. The pointer's mark needs this because it travels round as
// node 52 turns.
eng::Vec2 worldPosition(const eng::Node* node) {
    return node->getParent()->getNodeToWorldTransform().apply(node->getPosition());
}

class ActionLayerTest : public ::testing::Test {
protected:
    // Touch points in the 600 x 1024 design area, with y counted upwards. The start button sits at
    // the centre of the circle the pointer follows.
    static constexpr eng::Vec2 kHowToClose{545, 912};  // the how-to's close button
    static constexpr eng::Vec2 kStart{300, 512};
    static constexpr eng::Vec2 kPause{545, 899};
    static constexpr eng::Vec2 kOffStar{80, 650};  // a tap on the stage, off every button

    // The data manager is one shared instance, so each test sets these values again before it
    // opens a stage. The body runs after the harness member has been built.
    ActionLayerTest() {
        data()->setTutorialState(35);
        data()->setOpFlg(1);
        data()->setMainChara(0);
    }

    static DataManager* data() { return DataManager::getInstance(); }

    // Writes a record with the given level and raw stat values, not stat levels. The percentage is
    // fixed at 50, which the result tests use to see whether it was kept.
    void raise(int level, int sing, int dance, int stady, int getCostume = 0) {
        Config::CharaData record = data()->getCharaData();
        record.friendly = level;
        record.friendlyPer = 50;
        record.sing = sing;
        record.dance = dance;
        record.stady = stady;
        record.getCostume = getCostume;
        data()->charaDataUpdate(record);
        data()->setActionEnd(0);  // the level story made the stage pending
    }

    // Steps one frame so the scene is running before it is searched. The result is null when the
    // node is absent or of another class.
    ActionLayer* openStage() {
        harness.runScene(ActionLayer::createScene());
        harness.stepFrames(1);
        return dynamic_cast<ActionLayer*>(harness.find("Action"));
    }
    ActionLayer* startStage() {
        ActionLayer* stage = openStage();
        // The how-to has to go first: while it is open it takes the touches, and the start button
        // would not get the next tap.
        harness.tap(kHowToClose);
        harness.tap(kStart);
        harness.stepFrames(1);
        return stage;
    }

    // Puts the star where the pointer stands now and taps: a hit.
    void hitNow(ActionLayer* stage) {
        // An ASSERT in a helper leaves only the helper. The calling test goes on and sees the
        // missing hit in its own checks.
        eng::Node* star = stage->getChildByTag(ActionLayer::kTagStar);
        ASSERT_TRUE(star);
        star->setPosition(worldPosition(harness.find("rockOn")));
        harness.tap(kOffStar);
    }
    // Steps frames until play has run `seconds`.
    void playUntil(ActionLayer* stage, float seconds) {
        // The clock adds up float steps, so half a frame of slack stops the loop at the nearest
        // frame instead of one too late. Play must be running, because the loop waits for the
        // clock to advance.
        while (stage->getPlayTime() < seconds - 0.5f * testkit::Harness::kFrame)
            harness.stepFrames(1);
    }

    // Whether a label under `path` shows `text`.
    bool shows(const std::string& path, const std::string& text) const {
        for (eng::Node* node : harness.findAll(path)) {
            if (testkit::labelText(node) == text)
                return true;
        }
        return false;
    }
    // Steps frames until time is up; the number of frames it took.
    int framesUntilTimeUp(ActionLayer* stage) {
        int frames = 0;
        // The cap is 3000 frames, 100 s at 30 frames a second and more than the longest limit in
        // these tests. A stage that never ends then fails the caller's check instead of hanging
        // the run.
        while (!stage->isTimeUp() && frames < 100 * 30) {
            harness.stepFrames(1);
            ++frames;
        }
        return frames;
    }

    // Counts over the whole recording, so a check in the middle of play has to compare with a
    // count taken earlier.
    size_t played(const std::string& file) const {
        size_t n = 0;
        for (const testkit::AudioCall& call : harness.audio()->callsOf(Kind::PlayEffect))
            n += call.file == file;
        return n;
    }
    int savedInt(const std::string& key) const {
        // Reads the file and not the data manager, so a value seen here has really been saved. The
        // -999 sets a missing key apart from a saved 0.
        eng::ValueMap saved =
            eng::FileUtils::getInstance().getValueMapFromFile(harness.writableDir() + "data.plist");
        return saved.count(key) ? saved.at(key).asInt() : -999;
    }

    void shoot(const std::string& name) {
        std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
        // Needs attachView first, and a frame stepped after it so that there is something drawn to
        // save.
        ASSERT_TRUE(view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) + "/" + name + ".png"));
    }
    // Only the shots need a renderer. The tests attach it late, and the play before that runs
    // without drawing.
    void attachView() {
        view = eng::View::createOffscreen(eng::Size(600, 1024));
        ASSERT_TRUE(view);
        eng::Director::getInstance()->setRenderer(&view->getRenderer());
    }
    // The director holds a plain pointer to the view's renderer, so it is cleared here, before the
    // members go. They are destroyed in reverse order: the view first, then the harness.
    ~ActionLayerTest() override { eng::Director::getInstance()->setRenderer(nullptr); }

    testkit::Harness harness;
    std::unique_ptr<eng::View> view;
};

// --- Numbers and layout --------------------------------------------------------------------------

TEST_F(ActionLayerTest, NumbersFollowTheLevelAndTheStats) {
    struct Case {
        int level, sing, dance, stady;
        float limit, turn;
        int point, down;
    };
    // In these rows the time limit is 30 s plus 2 s per sing level: 32 at level 1, 36 at 3 and 70
    // at 20. The gain per hit shrinks and the loss per miss grows as the character's level rises.
    const Case cases[] = {
        {1, 1, 1, 1, 32, 1.5f, 20, 8},
        {3, 20, 12, 6, 70, 1.9f, 23, 13},
        {5, 1, 1, 1, 32, 0.15f, 6, 20},
        {6, 1, 5, 5, 32, 0.48f, 15, 22},
        {7, 3, 1, 1, 36, 0.06f, 6, 24},
        {10, 1, 1, 1, 32, 1.f / 30, 5, 30},  // no time left for a half turn: one frame
        {12, 1, 1, 1, 32, 1.f / 30, 4, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Config::CharaData record;
        record.friendly = c.level;
        record.sing = statOfLevel(c.sing);
        record.dance = statOfLevel(c.dance);
        record.stady = statOfLevel(c.stady);
        // Works on a record alone, so no stage is opened and the shared data stays as it was.
        ActionLayer::Params p = ActionLayer::paramsFor(record);
        EXPECT_FLOAT_EQ(p.limitTime, c.limit);
        EXPECT_NEAR(p.turnTime, c.turn, 1e-5);
        EXPECT_EQ(p.actionPoint, c.point);
        EXPECT_EQ(p.actionPointDown, c.down);
    }
}

TEST_F(ActionLayerTest, StageOpensWithItsHowToAndStartsOnTheStartButton) {
    raise(2, 0, 0, 0, 1);
    Config::CharaData record = data()->getCharaData();
    record.nowCostume = 1;
    data()->charaDataUpdate(record);
    ActionLayer* stage = openStage();
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->getParams().limitTime, 32.f);
    for (int tag : {50, 52, 53, 55, 56, 65})
        EXPECT_NE(stage->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(stage->getChildByTag(50)->getScale(), 1.05f);
    // The mark starts at the top of its circle, 260 above the centre at (300, 512).
    EXPECT_EQ(worldPosition(harness.find("rockOn")), eng::Vec2(300, 512 + 260));
    EXPECT_FALSE(harness.find("rockOn/base")->isVisible());
    auto* dancer = dynamic_cast<eng::Sprite*>(harness.find("chara"));
    ASSERT_TRUE(dancer);
    // Compares textures by pointer, which relies on the cache giving the same texture for the same
    // path.
    EXPECT_EQ(dancer->getTexture(),
              eng::TextureCache::getInstance().addImage("img/dance01_1_1.png"));
    EXPECT_TRUE(shows("Action/*/*", "在圆重合的瞬间点击吧！"));

    // The how-to takes every touch; then before the start taps neither hit nor miss.
    harness.tap(kStart);
    // The start button is still there, so the tap did not get through the how-to.
    EXPECT_NE(stage->getChildByTag(55), nullptr);
    harness.tap(kHowToClose);
    EXPECT_EQ(stage->getChildByTag(65), nullptr);
    EXPECT_EQ(played("se/02button_close.mp3"), 1u);
    harness.tap(kOffStar);
    harness.stepFrames(10);
    // Ten frames have passed and the clock still reads 0, because play begins with the start
    // button and not with the scene.
    EXPECT_EQ(stage->getPlayTime(), 0.f);
    EXPECT_EQ(played("se/06action_tap2.mp3"), 0u);

    harness.tap(kStart);
    EXPECT_EQ(stage->getChildByTag(55), nullptr);
    EXPECT_EQ(harness.audio()->currentMusic(), "bgm/05action.mp3");
    EXPECT_EQ(played("se/01button_opan.mp3"), 1u);
    EXPECT_NE(stage->getChildByTag(ActionLayer::kTagPauseButton), nullptr);
    // At 30 frames a second, 15 frames are 0.5 s. With 1.0 s per half turn that is 90 degrees,
    // which takes the mark from the top of the circle to its right edge at x = 560.
    harness.stepFrames(15);  // a quarter turn at 1.0 s per half turn
    EXPECT_NEAR(harness.find("52")->getRotation(), 90, 0.1);
    EXPECT_NEAR(worldPosition(harness.find("rockOn")).x, 300 + 260, 0.1);
    EXPECT_NE(stage->getChildByTag(51), nullptr);

    attachView();
    harness.stepFrames(1);
    shoot("stage_mid_play");
}

// --- Play ----------------------------------------------------------------------------------------

TEST_F(ActionLayerTest, HitsTurnThePointerBackAndPassesCostOnlyAfterTheGraceTime) {
    raise(1, 0, 0, 0);  // +20 per hit, -8 per miss, 1.5 s per half turn
    ActionLayer* stage = startStage();
    harness.stepSeconds(0.3);

    hitNow(stage);
    EXPECT_EQ(stage->getHitCount(), 1);
    EXPECT_EQ(stage->getGauge(), 20);
    EXPECT_EQ(played("se/05action_tap1.mp3"), 1u);
    EXPECT_TRUE(harness.find("rockOn/base")->isVisible());
    EXPECT_NE(stage->getChildByTag(ActionLayer::kTagHitParticle), nullptr);
    // A tap before the next star is placed only flashes the dot.
    harness.tap(kOffStar);
    EXPECT_EQ(stage->getGauge(), 20);
    EXPECT_EQ(played("se/06action_tap2.mp3"), 0u);
    const float afterFirst = harness.find("52")->getRotation();
    // Gives the stage time to place the next star and hide the dot again. A hit also turns the
    // pointer round, so the rotation has to fall from here on.
    harness.stepSeconds(0.2);
    EXPECT_FALSE(harness.find("rockOn/base")->isVisible());
    EXPECT_LT(harness.find("52")->getRotation(), afterFirst);  // counter-clockwise

    // A star the pointer passes within 1 s after the hit costs nothing.
    eng::Node* star = stage->getChildByTag(ActionLayer::kTagStar);
    star->setPosition(worldPosition(harness.find("rockOn")));
    // The star was put right at the mark, so the pointer leaves it behind during these 0.4 s. Only
    // 0.6 s have gone by since the hit, which is within the grace time.
    harness.stepSeconds(0.4);
    EXPECT_EQ(stage->getGauge(), 20);
    EXPECT_EQ(played("se/06action_tap2.mp3"), 0u);

    // The same star passed later costs 8.
    harness.stepSeconds(0.5);
    star->setPosition(worldPosition(harness.find("rockOn")));
    harness.stepSeconds(0.4);
    EXPECT_EQ(stage->getGauge(), 12);
    EXPECT_EQ(played("se/06action_tap2.mp3"), 1u);
    // A tap beside the star is a miss too.
    star->setPosition(eng::Vec2(300, 512) -
                      (worldPosition(harness.find("rockOn")) - eng::Vec2(300, 512)));
    // The star now lies opposite the mark, on the other side of the centre, so this tap cannot
    // hit. The gauge goes from 12 to 4, and the next miss would take it to -4 but stops at 0.
    harness.tap(kOffStar);
    EXPECT_EQ(stage->getGauge(), 4);
    harness.tap(kOffStar);
    EXPECT_EQ(stage->getGauge(), 0);  // never below empty

    // The second hit turns it clockwise again.
    hitNow(stage);
    const float afterSecond = harness.find("52")->getRotation();
    harness.stepFrames(3);
    EXPECT_GT(harness.find("52")->getRotation(), afterSecond);
    EXPECT_EQ(stage->getHitCount(), 2);
}

TEST_F(ActionLayerTest, SeventyPercentOnTheLogicalGaugeClearsWhileTheBarStillMoves) {
    struct Case {
        int stadyLevel;  // level 3: 11 + 2 x stady level per hit
        int hits;
        int gauge;
        bool cleared;
    };
    // At stady level 12 a hit is worth 11 + 24 = 35, and two make exactly 70. At level 6 it is
    // worth 23, and three make 69, one short of the edge.
    for (const Case& c : {Case{12, 2, 70, true}, Case{6, 3, 69, false}}) {
        SCOPED_TRACE(c.gauge);
        raise(3, 0, 0, statOfLevel(c.stadyLevel), 1);
        ActionLayer* stage = startStage();
        const float limit = stage->getParams().limitTime;
        // Leaves six frames: enough for up to three hits with a frame before each, but too few for
        // the bar to catch up with the gauge.
        playUntil(stage, limit - 6 * testkit::Harness::kFrame);
        EXPECT_EQ(stage->getGauge(), 0);  // passed stars emptied it; it stops at 0
        for (int i = 0; i < c.hits; ++i) {
            // The next star must be in place before it can be hit; a tap made earlier counts for
            // nothing.
            harness.stepFrames(1);
            hitNow(stage);
        }
        EXPECT_EQ(stage->getGauge(), c.gauge);
        EXPECT_LE(framesUntilTimeUp(stage), 7);
        ASSERT_TRUE(stage->isTimeUp());
        auto* bar = stage->getChildByTag<eng::ProgressTimer*>(ActionLayer::kTagGauge);
        // The bar still shows less than the gauge, so a result taken from the bar would fail the
        // 70 case.
        EXPECT_LT(bar->getPercentage(), static_cast<float>(c.gauge));  // still on its way
        EXPECT_EQ(stage->isCleared(), c.cleared);
        EXPECT_EQ(savedInt("_actionEnd"), 1);
        // A cleared stage keeps level 3 and a failed one falls back to 2. The values come from the
        // file, so the result is already saved at time-up, before a touch.
        EXPECT_EQ(savedInt("_charaFriendly0"), c.cleared ? 3 : 2);
        EXPECT_EQ(savedInt("_charaGetCostume0"), c.cleared ? 2 : 1);
        harness.stepSeconds(0.5);
        EXPECT_FLOAT_EQ(bar->getPercentage(), static_cast<float>(c.gauge));
        // Takes the finished stage off the screen so that the next case opens its own.
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        harness.stepFrames(1);
    }
}

TEST_F(ActionLayerTest, TimeUpStopsPlayAndOneTouchHandsOver) {
    raise(2, 0, 0, 0, 1);
    ActionLayer* stage = startStage();
    eng::Node* carrier = harness.find("52");
    // One second of the 32 is left, which is 30 frames. The bounds below allow one frame either
    // way.
    playUntil(stage, 31.f);
    EXPECT_EQ(data()->getActionEnd(), 0);
    const int frames = framesUntilTimeUp(stage);
    ASSERT_TRUE(stage->isTimeUp());
    EXPECT_GE(frames, 29);  // 32 s of play, to the frame (the clock adds up in floats)
    EXPECT_LE(frames, 31);
    // The clock returns to 0 at time-up, so it cannot tell how long the stage ran, and playUntil
    // would not end after this point.
    EXPECT_EQ(stage->getPlayTime(), 0.f);
    EXPECT_EQ(data()->getActionEnd(), 1);
    EXPECT_TRUE(harness.logged("not clear"));
    const float stopped = carrier->getRotation();
    harness.stepFrames(10);
    EXPECT_EQ(carrier->getRotation(), stopped);
    // The dancer may have been stopped in mid-turn, so both are checked: it faces front again and
    // no action is left to move it.
    EXPECT_EQ(harness.find("chara")->getRotation3DY(), 0.f);
    EXPECT_EQ(harness.find("chara")->getNumberOfRunningActions(), 0u);

    attachView();
    harness.stepFrames(1);
    shoot("stage_time_up");

    // The pause button is dead over the result.
    harness.tap(kPause);
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
    EXPECT_EQ(stage->getChildByTag(Config::kTagSmallLayer), nullptr);

    harness.tap(kOffStar);
    auto* player = stage->getChildByTag<ScenarioLayer*>(Config::kTagScenarioLayer);
    ASSERT_TRUE(player);
    // The hand-over clears the time-up state, so a second touch no longer starts one.
    EXPECT_FALSE(stage->isTimeUp());
    harness.tap(kOffStar);
    harness.stepFrames(2);
    // Counts the players by tag, because a lookup by tag finds just one child and would not show a
    // second.
    size_t players = 0;
    for (eng::Node* child : stage->getChildren())
        players += child->getTag() == Config::kTagScenarioLayer;
    EXPECT_EQ(players, 1u);
}

TEST_F(ActionLayerTest, PauseFreezesPlayUntilResumeAndOffersTheHowTo) {
    raise(1, 0, 0, 0);
    ActionLayer* stage = startStage();
    harness.stepSeconds(1);
    harness.tap(kPause);
    ASSERT_TRUE(eng::Director::getInstance()->isPaused());
    auto* window = stage->getChildByTag(Config::kTagSmallLayer);
    ASSERT_TRUE(window);
    EXPECT_TRUE(shows("64/*", "中断"));
    EXPECT_TRUE(shows("64/*/*", "暂停中"));
    const float at = stage->getPlayTime();
    const float rotation = harness.find("52")->getRotation();
    // The frames go on during a pause, but neither the clock nor the pointer may move with them.
    harness.stepSeconds(2);
    EXPECT_EQ(stage->getPlayTime(), at);
    EXPECT_EQ(harness.find("52")->getRotation(), rotation);

    attachView();
    harness.stepFrames(1);
    shoot("stage_pause_window");

    // Frame 680 high: boy at the top, "暂停中" under him, resume on the left, how-to on the right.
    auto* frame = dynamic_cast<eng::Scale9Sprite*>(window->getChildren()[0]);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getContentSize(), eng::Size(560, 680));
    eng::Node* menu = nullptr;
    // Looks for the menu by class, so the check does not depend on its place among the frame's
    // children.
    for (eng::Node* child : frame->getChildren()) {
        if (dynamic_cast<eng::Menu*>(child))
            menu = child;
    }
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->getChildrenCount(), 2u);
    // The how-to button comes first in the menu although it stands on the right. The checks on x =
    // 300, the middle of the design area, would catch a swapped pair.
    eng::Node* howButton = menu->getChildren()[0];
    eng::Node* resumeButton = menu->getChildren()[1];
    EXPECT_GT(testkit::Harness::centreOf(howButton).x, 300);
    EXPECT_LT(testkit::Harness::centreOf(resumeButton).x, 300);

    harness.tap(testkit::Harness::centreOf(howButton));
    ASSERT_NE(stage->getChildByTag(Config::kTagSmallLayerSub), nullptr);
    harness.stepFrames(1);
    shoot("stage_pause_howto");
    harness.tap(kHowToClose);
    EXPECT_EQ(stage->getChildByTag(Config::kTagSmallLayerSub), nullptr);
    // Closing the how-to returns to the pause window, and play must not start again until resume
    // is tapped.
    EXPECT_TRUE(eng::Director::getInstance()->isPaused());

    harness.tap(testkit::Harness::centreOf(resumeButton));
    EXPECT_FALSE(eng::Director::getInstance()->isPaused());
    EXPECT_EQ(stage->getChildByTag(Config::kTagSmallLayer), nullptr);
    harness.stepSeconds(1);
    // The clock goes on from where it stopped. The 2 s stepped during the pause must not be added.
    EXPECT_NEAR(stage->getPlayTime(), at + 1, 0.05);
    // Taps count again.
    const size_t misses = played("se/06action_tap2.mp3");
    const size_t hits = played("se/05action_tap1.mp3");
    harness.tap(kOffStar);
    EXPECT_EQ(played("se/06action_tap2.mp3") + played("se/05action_tap1.mp3"), misses + hits + 1);
}

// --- The result rule -----------------------------------------------------------------------------

TEST_F(ActionLayerTest, ResultRuleKeepsOrTakesBackTheLevelAndSavesTheMarker) {
    struct Case {
        int level, getCostume;
        bool cleared;
        int friendly, friendlyPer, costume;
    };
    // Cleared rows keep the level and the 50 %. At levels 2 to 4 a getCostume below the level goes
    // up by one, so level 3 with 1 gives 2, while level 3 with 3 stays. Failed rows lose a level,
    // keep getCostume and get a new friendlyPer: level 2 falls to 1 with 1300 + 100.
    const Case cases[] = {
        {1, 0, true, 1, 50, 0},           {2, 1, true, 2, 50, 2},
        {3, 1, true, 3, 50, 2},           {3, 3, true, 3, 50, 3},
        {4, 3, true, 4, 50, 4},           {4, 4, true, 4, 50, 4},
        {5, 3, true, 5, 50, 3},           {1, 0, false, 0, 100, 0},
        {2, 1, false, 1, 1300 + 100, 1},  {3, 2, false, 2, 3500 + 100, 2},
        {5, 3, false, 4, 11000 + 100, 3}, {6, 3, false, 5, 17000 + 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << (c.cleared ? " cleared" : " failed"));
        // Sets the marker back to 0 for each row, so the 1 expected below must come from
        // applyResult.
        raise(c.level, 0, 0, 0, c.getCostume);
        // The rule works on the shared data alone, so no stage is opened here.
        ActionLayer::applyResult(c.cleared);
        const Config::CharaData record = data()->getCharaData();
        EXPECT_EQ(record.friendly, c.friendly);
        EXPECT_EQ(record.friendlyPer, c.friendlyPer);
        EXPECT_EQ(record.getCostume, c.costume);
        EXPECT_EQ(data()->getActionEnd(), 1);
        // Checks the file as well as memory, since the marker and the new level have to be saved
        // together.
        EXPECT_EQ(savedInt("_actionEnd"), 1);
        EXPECT_EQ(savedInt("_charaFriendly0"), c.friendly);
        EXPECT_EQ(savedInt("_charaFriendlyPer0"), c.friendlyPer);
    }
}

}  // namespace
