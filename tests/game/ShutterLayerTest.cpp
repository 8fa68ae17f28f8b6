// The petting screen as a player meets it: strokes at 1/30 s frames, gains, the stroke counter
// and its refill, fever, the mood rule, the level-up hand-over, the lines, the video window, and
// the face node. Two shots (home mode, the video window) go to the build tree's artifacts/.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "MainCharaLwfNode.h"
#include "ScenarioLayer.h"
#include "ShutterLayer.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Settings.h"
#include "engine/View.h"
#include "engine/Widget.h"

namespace {

using Kind = testkit::AudioCall::Kind;

// Coordinates have y pointing up in a 600 x 1024 screen. The desktop test sends window pixels with
// y down, so the head's 592..872 becomes 152..432 there.
const eng::Vec2 kHead{300, 732};     // inside the head (160..440, 592..872)
const eng::Vec2 kOffHead{300, 400};  // in the room, below the head
// Middle of the 600 x 1024 screen, where the fever tests tap the start button.
const eng::Vec2 kCentre{300, 512};

// Shared set-up and helpers for the petting tests. `harness` is a member, so it is built before
// the constructor body touches the Director or the DataManager. Tests that loop over cases reopen
// the layer on the same scene, while the saved record and the stroke counter carry over from case
// to case.
class ShutterLayerTest : public ::testing::Test {
protected:
    // Starts with tutorial state 35 and the opening flag at 1. The tutorial test overrides the
    // state with 17 before it opens the screen.
    ShutterLayerTest() {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        data()->setTutorialState(35);
        data()->setOpFlg(1);
    }

    static DataManager* data() { return DataManager::getInstance(); }

    // Reads the current record, changes these five fields and writes it back, so the other fields
    // keep their values. Loops call it before each open, because points earned in one case would
    // otherwise add to the next.
    void setRecord(int friendly, int friendlyPer, int condition = 2, int conditionPer = 50,
                   int costume = 0) {
        Config::CharaData r = data()->getCharaData();
        r.friendly = friendly;
        r.friendlyPer = friendlyPer;
        r.condition = condition;
        r.conditionPer = conditionPer;
        r.nowCostume = costume;
        data()->charaDataUpdate(r);
    }

    // Replaces `layer` without removing the previous one. A test that opens the screen twice must
    // call removeFromParent first, or two layers would share the tag that lookups go by. The
    // single frame lets the new layer run once before the test looks at it.
    ShutterLayer* open(bool home) {
        layer = ShutterLayer::create(home);
        scene->addChild(layer, Config::kTagShutterLayer, Config::kTagShutterLayer);
        harness.stepFrames(1);
        return layer;
    }

    // Paths are chains of child tags below the petting layer, whose own tag is the leading 58. The
    // result is null when a step is missing, which tests use to check that something is gone.
    eng::Node* node(const std::string& path) const { return harness.find("58/" + path); }
    bool cursorShown() const {
        eng::Node* hand = node("24/88");
        return hand && hand->isVisible();
    }

    // Finger down on the head, held (moving) until the cursor shows; returns the frames it took.
    int beginStroke() {
        // The loop header sends one move before the first check and one after each frame, so the
        // finger is moving throughout. It gives up after 60 frames, so a result of 60 means that
        // the cursor did not appear in 2 s.
        harness.touchDown(kHead);
        int frames = 0;
        for (harness.touchMove(kHead); !cursorShown() && frames < 60; harness.touchMove(kHead)) {
            harness.stepFrames(1);
            ++frames;
        }
        return frames;
    }
    // Frames with the cursor at `at`, one move per frame.
    void holdAt(const eng::Vec2& at, int frames) {
        for (int i = 0; i < frames; ++i) {
            harness.touchMove(at);
            harness.stepFrames(1);
        }
    }
    // One whole stroke: down, hold, 61 frames on the head, up.
    void stroke() {
        // 61 frames are 2.03 s, just past the 2 s a stroke needs. Nothing is checked here: when
        // strokes are blocked, the same sequence runs to its end and the caller sees unchanged
        // points.
        beginStroke();
        holdAt(kHead, 61);
        harness.touchUp(kHead);
    }

    int points() const { return data()->getCharaData().friendlyPer; }
    std::string talkText() const {
        // The fallback text keeps a missing window distinct from a window whose line is still
        // empty.
        return harness.text("58/24/64/68/waku/69").value_or("<no talk window>");
    }
    // Shows the whole line being typed (a tap on the talk base away from the head).
    void finishTyping() { harness.tap({300, 150}); }

    size_t played(Kind kind, const std::string& file) const {
        size_t n = 0;
        // The comparison yields 0 or 1, so the sum counts the matching calls.
        for (const testkit::AudioCall& call : harness.audio()->callsOf(kind))
            n += call.file == file;
        return n;
    }

    // The voice clips played so far (voices go through the effects channel).
    std::vector<std::string> voices() const {
        std::vector<std::string> files;
        for (const testkit::AudioCall& call : harness.audio()->callsOf(Kind::PlayEffect)) {
            // rfind with start position 0 can match only at the beginning, which makes this a
            // prefix test.
            if (call.file.rfind("voice/", 0) == 0)
                files.push_back(call.file);
        }
        return files;
    }

    // Builds the lines as the screen would show them, with the nickname in place of %s, so they
    // can be compared directly with talkText(). The screen picks its line at random, so tests ask
    // whether the text is in this set.
    std::set<std::string> listWords(const std::string& file) const {
        std::set<std::string> words;
        for (const eng::Value& v : eng::FileUtils::getInstance().getValueVectorFromFile(file)) {
            std::string w = v.asValueMap().at("words").asString();
            ShutterLayer::strReplaceShutter(w, "%s", AudioManager::getInstance()->getNickname());
            words.insert(w);
        }
        return words;
    }

    // A node's position is given in its parent's space, so the parent's transform is the one to
    // apply. The result is the node's anchor point, which need not be its centre. The node must
    // have a parent.
    eng::Vec2 worldOf(const eng::Node* n) const {
        return n->getParent()->getNodeToWorldTransform().apply(n->getPosition());
    }
    // The video frame's receive button: the last widget on the frame.
    eng::Node* receiveButton() const {
        // Each widget found replaces the one before, so the last in child order wins. The result
        // stays null without the video window, and callers assert it before use.
        eng::Node* receive = nullptr;
        for (eng::Node* n : harness.findAll("58/24/68/*")) {
            if (dynamic_cast<eng::Widget*>(n))
                receive = n;
        }
        return receive;
    }

    testkit::Harness harness;
    eng::Scene* scene = nullptr;
    // Not owned here, as the scene holds the layer. It is null until the first open, which is why
    // the loops test it before removing the old screen.
    ShutterLayer* layer = nullptr;
};

// --- The stroke rule -----------------------------------------------------------------------------

TEST_F(ShutterLayerTest, StrokeCompletesJustPastTwoSecondsOnTheHead) {
    // Brackets the two thresholds of a stroke: the 0.3 s hold before the cursor shows, and the 2 s
    // on the head before points are given.
    open(true);
    ASSERT_TRUE(node("24/10"));
    EXPECT_EQ(node("24/10")->getName(), "lwf/yuuma0_1/yuuma0_1.lwf");
    auto* face = dynamic_cast<MainCharaLwfNode*>(node("24/10"));
    ASSERT_TRUE(face);
    const size_t first = face->getCurrentFrame();
    harness.stepFrames(6);
    EXPECT_NE(face->getCurrentFrame(), first) << "the face plays";

    // A drag in the first 0.3 s moves no cursor; the same touch strokes once held that long.
    harness.touchDown(kHead);
    // 8 frames are 0.27 s, one short of the 0.3 s hold.
    holdAt(kHead, 8);
    EXPECT_FALSE(cursorShown());
    harness.touchUp(kHead);
    harness.stepFrames(1);
    const int held = beginStroke();
    // 9 frames make 0.3 s, and the upper bound leaves one more frame for rounding.
    EXPECT_GE(held, 9);
    EXPECT_LE(held, 10);
    EXPECT_TRUE(cursorShown());

    // 59 frames are 1.97 s. The two frames added further down make 61, or 2.03 s, so the checks
    // sit on either side of 2 s and do not depend on what happens at exactly 60 frames.
    holdAt(kHead, 59);
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(node("24/10")->getName(), "lwf/yuuma0_2/yuuma0_2.lwf");  // petted
    EXPECT_FALSE(node("24/62")->isVisible());                          // hint hand hidden
    EXPECT_GT(played(Kind::PlayEffect, "se/11nadenade.mp3"), 10u);
    auto* gauge = dynamic_cast<eng::ProgressTimer*>(node("24/88/56"));
    ASSERT_TRUE(gauge);
    // 59 of 60 frames is about 98 percent.
    EXPECT_GT(gauge->getPercentage(), 90.f);

    holdAt(kHead, 2);
    EXPECT_EQ(points(), 60);                                           // level 0: 120 / 2
    EXPECT_EQ(node("24/10")->getName(), "lwf/yuuma0_5/yuuma0_5.lwf");  // done
    EXPECT_EQ(played(Kind::PlayEffect, "se/12loveup.mp3"), 1u);
    EXPECT_NE(talkText(), "<no talk window>");
    holdAt(kHead, 30);  // the screen rests after a stroke
    EXPECT_EQ(points(), 60);
}

// Leaving the head does not reset the stroke; the time gathered runs down while the finger is away
// and goes on from what is left when it returns.
TEST_F(ShutterLayerTest, PausesOffTheHeadDrainTheStrokeTime) {
    struct Case {
        int pause;       // frames off the head after 45 on it
        int back;        // frames back on the head
        bool completes;  // after `back`
    };
    // The cases fit a drain of one frame for each frame away, against a goal of 60. 45 - 2 + 18 =
    // 61 completes, 45 - 4 + 18 = 59 falls short, and 45 - 4 + 20 = 61 completes again.
    for (const Case& c : {Case{2, 18, true}, Case{4, 18, false}, Case{4, 20, true}}) {
        SCOPED_TRACE(testing::Message() << "pause " << c.pause << " back " << c.back);
        setRecord(0, 0);
        if (layer)
            layer->removeFromParent();
        open(true);
        beginStroke();
        holdAt(kHead, 45);
        holdAt(kOffHead, c.pause);
        EXPECT_FALSE(cursorShown());
        holdAt(kHead, c.back);
        EXPECT_EQ(points(), c.completes ? 60 : 0);
        harness.touchUp(kHead);
    }
}

TEST_F(ShutterLayerTest, ACancelledTouchEndsTheStroke) {
    open(true);
    beginStroke();
    holdAt(kHead, 30);
    harness.touchCancel(kHead);
    // 90 frames are 3 s, longer than a whole stroke, so a touch still being tracked would have had
    // time to complete.
    harness.stepFrames(90);
    EXPECT_FALSE(cursorShown());
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(node("24/10")->getName(), "lwf/yuuma0_1/yuuma0_1.lwf");  // idle again
    EXPECT_TRUE(voices().empty());                                     // no tap reaction
}

TEST_F(ShutterLayerTest, GainIsHalfTheLessonRewardOfTheLevel) {
    struct Case {
        int level;
        int gain;
    };
    // In home mode each completed stroke takes one from the counter, which starts at 5 and is not
    // reset by reopening the screen. These five cases use it up, so a sixth would need a refill
    // first.
    for (const Case& c : {Case{0, 60}, Case{1, 110}, Case{2, 150}, Case{4, 250}, Case{5, 250}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        setRecord(c.level, 0);
        if (layer)
            layer->removeFromParent();
        open(true);
        stroke();
        EXPECT_EQ(points(), c.gain);
        // The record starts at 0 points, and these gains are too small to reach the next level, so
        // the level must not move.
        EXPECT_EQ(data()->getCharaData().friendly, c.level);
    }
}

// An edited save can hold any number: a stroke's friendship and mood points stop at the largest
// one, and the level and mood carry on from there.
TEST_F(ShutterLayerTest, AStrokeOnARecordAtTheTopOfTheRangeStopsThere) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "praise");
        // Goes through the save file and load() so that the extreme numbers enter the way a stored
        // record does, and not through setRecord.
        ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(
            {{"_charaFriendly0", eng::Value(0)},
             {"_charaFriendlyPer0", eng::Value(INT_MAX)},
             {"_charaCondition0", eng::Value(2)},
             {"_charaConditionPer0", eng::Value(INT_MAX)}},
            harness.writableDir() + "data.plist"));
        data()->load();
        // Cleared for the second pass, so that the check below proves that this stroke raised the
        // flag.
        data()->setLvUpFlg(false);
        if (layer)
            layer->removeFromParent();
        open(home);
        stroke();
        const Config::CharaData r = data()->getCharaData();
        EXPECT_TRUE(data()->getLvUpFlg());
        EXPECT_EQ(r.friendly, 1);
        // The 60 points are added first and held at INT_MAX, then the cost of level 0 is taken
        // off. What remains would pay for many more levels, yet one stroke raises the level by
        // just one.
        EXPECT_EQ(r.friendlyPer, INT_MAX - DataManager::getFriendlyPerPt(0));
        // The mood ends at level 4 with 100 points in both modes, although a home stroke adds no
        // mood points of its own.
        EXPECT_EQ(r.condition, 4);
        EXPECT_EQ(r.conditionPer, 100);
    }
}

// --- Home mode: the counter, its refill and the return button ------------------------------------

TEST_F(ShutterLayerTest, HomeStrokesSpendTheCounterAndStopWhenItIsEmpty) {
    open(true);
    EXPECT_EQ(harness.text("58/24/rest/*"), "5");
    stroke();
    EXPECT_EQ(data()->getNadeNum(), 4);
    EXPECT_EQ(harness.text("58/24/rest/*"), "4");
    EXPECT_EQ(data()->getCharaData().conditionPer, 50);  // home mode leaves the mood

    // 2 s later the talk goes and the next stroke may start.
    harness.stepFrames(59);
    // 59 frames after the stroke (1.97 s) the talk is still up; two frames later, at 2.03 s, it is
    // gone.
    EXPECT_TRUE(node("24/64/68"));
    harness.stepFrames(2);
    EXPECT_FALSE(node("24/64/68"));
    harness.stepFrames(31);
    // About 92 frames, or 3 s, have passed since the stroke started the 10 minute countdown, so
    // the label is near 09:57. Comparing only the prefix leaves the exact second open.
    EXPECT_EQ(harness.text("58/24/nadeCount").value_or("").rfind("09:5", 0), 0u);
    // The 61 frames after each stroke cover the 2 s rest, without which the next stroke would not
    // start. With the first stroke this makes five: the counter reaches 0 and the points 5 x 60 =
    // 300.
    for (int i = 0; i < 4; ++i) {
        stroke();
        harness.stepFrames(61);
    }
    EXPECT_EQ(data()->getNadeNum(), 0);
    EXPECT_EQ(points(), 300);

    // Empty: the boy shows the petted face, but nothing completes.
    beginStroke();
    // 3 s on the head, well past the time that completes a stroke while the counter has something
    // left.
    holdAt(kHead, 90);
    EXPECT_EQ(points(), 300);
    EXPECT_EQ(node("24/10")->getName(), "lwf/yuuma0_2/yuuma0_2.lwf");
    harness.touchUp(kHead);

    // The return button closes the screen.
    eng::Node* back = node("60/*");
    ASSERT_TRUE(back);
    harness.tap(worldOf(back));
    harness.stepFrames(1);
    EXPECT_FALSE(scene->getChildByTag(Config::kTagShutterLayer));
    EXPECT_EQ(played(Kind::PlayEffect, "se/02button_close.mp3"), 1u);
}

TEST_F(ShutterLayerTest, RefillAddsTheOverduePointsWhileTheScreenRuns) {
    for (int i = 0; i < 3; ++i)
        data()->useNadeNum();  // due 600 s from now
    // 5 - 3 = 2. The due time runs from the first use; the later ones do not push it back.
    ASSERT_EQ(data()->getNadeNum(), 2);
    eng::Clock::advance(600 + 1250);     // due 1250 s in the past
    EXPECT_EQ(data()->getNadeNum(), 2);  // nothing refills off the screen
    open(true);
    EXPECT_EQ(harness.text("58/24/rest/*"), "2");
    // Just over a second of frames, enough for the screen's refill to run. Two whole periods fit
    // in the 1250 s and the due point itself adds one, so 2 + 3 = 5.
    harness.stepFrames(31);
    EXPECT_EQ(data()->getNadeNum(), 5);  // 1250 / 600 + 1
    EXPECT_EQ(harness.text("58/24/rest/*"), "5");
}

TEST_F(ShutterLayerTest, CountdownShowsTheTimeToTheNextPoint) {
    data()->useNadeNum();
    open(true);
    EXPECT_EQ(harness.text("58/24/nadeCount"), "10:00");
    harness.stepSeconds(60);
    // One minute off 10:00 gives 09:00, and the prefix accepts anything up to 09:09.
    EXPECT_EQ(harness.text("58/24/nadeCount").value_or("").rfind("09:0", 0), 0u);
}

// --- Fever, praise and tutorial ------------------------------------------------------------------

TEST_F(ShutterLayerTest, FeverRunsTenAndAHalfSecondsAndEndsAtTheNextStroke) {
    // The flag is set before the screen opens, and the tap on the start button clears it. From
    // that tap the 10.5 s run.
    data()->setHandFeverFlg(true);
    ShutterLayer::openFever(scene);
    layer = dynamic_cast<ShutterLayer*>(scene->getChildByTag(Config::kTagShutterLayer));
    ASSERT_TRUE(layer);
    harness.stepFrames(1);
    EXPECT_FALSE(node("24/62")->isVisible());
    EXPECT_FALSE(node("24/55")->isVisible());
    // 60 is the limit at which beginStroke gives up, so this says that the cursor never appeared.
    EXPECT_FALSE(beginStroke() < 60);  // strokes wait for the start button
    harness.touchUp(kHead);
    harness.stepSeconds(1.4);
    ASSERT_TRUE(node("24/55")->isVisible());
    harness.tap(kCentre);
    EXPECT_FALSE(node("24/55"));
    EXPECT_FALSE(data()->getHandFeverFlg());
    EXPECT_EQ(harness.audio()->callsOf(Kind::PlayMusic).back().file, "bgm/07item.mp3");
    ASSERT_TRUE(node("24/93"));

    // A stroke that completes at about 10.4 s keeps the fever going.
    harness.stepSeconds(8.0);
    beginStroke();
    holdAt(kHead, 61);
    harness.touchUp(kHead);
    EXPECT_EQ(points(), 60);
    EXPECT_TRUE(node("24/93")->getActionByTag(ShutterLayer::kActionFeverTimer));
    // The mood starts at 50 and the fever stroke adds 30.
    EXPECT_EQ(data()->getCharaData().conditionPer, 80);
    EXPECT_FALSE(node("24/64/59"));

    // Past 10.5 s the fever waits for the next completed stroke, however late.
    harness.stepSeconds(3.0);
    EXPECT_FALSE(node("24/93")->getActionByTag(ShutterLayer::kActionFeverTimer));
    EXPECT_FALSE(node("24/64/59"));
    stroke();
    EXPECT_EQ(points(), 120);
    EXPECT_TRUE(node("24/64/59"));  // the closing picture
    EXPECT_EQ(node("24/10")->getName(), "lwf/yuuma0_4/yuuma0_4.lwf");
    harness.stepSeconds(3.0);
    finishTyping();
    const std::string nick = AudioManager::getInstance()->getNickname();
    // Either of two closing lines may be drawn, so the text only has to match one of them. The
    // typing is finished first, because a partly typed line would match neither.
    const std::set<std::string> ends = {"停、停！\n不能再继续了！\n我已经充分感受到了！！",
                                        "可、可以嘛，" + nick + "！\n就连我都有点\n难为情起来了……"};
    EXPECT_TRUE(ends.count(talkText())) << talkText();
    // No more strokes.
    stroke();
    EXPECT_EQ(points(), 120);
}

TEST_F(ShutterLayerTest, PraiseStrokeRaisesTheMoodAndTheClosingTapReloads) {
    // 80 is chosen so that the stroke's 30 mood points cross a level: 80 + 30 = 110, which is
    // level 3 with 10 left over.
    setRecord(0, 0, 2, 80);
    open(false);
    harness.stepSeconds(2.0);
    EXPECT_EQ(talkText(), ShutterLayer::BEGIN_TALK[0]);
    EXPECT_FALSE(node("60"));  // no return button outside home mode
    stroke();
    const Config::CharaData r = data()->getCharaData();
    EXPECT_EQ(r.condition, 3);  // 80 + 30 mood points carry into the next level
    EXPECT_EQ(r.conditionPer, 10);
    // A praise stroke costs nothing from the home counter.
    EXPECT_EQ(data()->getNadeNum(), 5);
    harness.stepSeconds(1.0);
    EXPECT_EQ(talkText(), ShutterLayer::END_TALK[0]);
    ASSERT_TRUE(node("24/64/59"));

    finishTyping();  // before 1.6 s: nothing
    EXPECT_FALSE(data()->getReloadFlg());
    // 1.0 + 0.7 = 1.7 s since the stroke, now past the 1.6 s during which the closing tap is
    // ignored.
    harness.stepSeconds(0.7);
    finishTyping();
    EXPECT_TRUE(data()->getReloadFlg());
}

TEST_F(ShutterLayerTest, TutorialStrokeShowsTheClosingLineAndReportsTheStep) {
    data()->setTutorialState(17);
    open(false);
    EXPECT_FALSE(node("24/64"));  // no opening line
    stroke();
    EXPECT_EQ(data()->getTutorialState(), 18);
    EXPECT_TRUE(data()->getTutoFlg());
    harness.stepSeconds(2.0);
    EXPECT_EQ(talkText(), ShutterLayer::END_TALK[0]);
    // Cleared by hand so that the next report can be told from the one the stroke has just made.
    data()->setTutoFlg(false);
    finishTyping();
    EXPECT_FALSE(data()->getReloadFlg());  // the tutorial closes the screen itself

    // At the tutorial's next step a tap on the talk takes it away and reports 0.2 s later.
    data()->setTutorialState(19);
    finishTyping();
    EXPECT_FALSE(node("24/64/68"));
    // 5 frames are 0.17 s, still short of the 0.2 s delay. The two frames after the second tap
    // bring it to 0.23 s.
    harness.stepFrames(5);
    EXPECT_FALSE(data()->getTutoFlg());
    finishTyping();  // ignored while the first one runs
    harness.stepFrames(2);
    EXPECT_TRUE(data()->getTutoFlg());
    data()->setTutoFlg(false);
    // Had the second tap queued a report of its own, it would have arrived within these 0.33 s and
    // set the flag again.
    harness.stepFrames(10);
    EXPECT_FALSE(data()->getTutoFlg());
}

// --- Level-up ------------------------------------------------------------------------------------

TEST_F(ShutterLayerTest, LevelUpHandsTheWholeSceneToTheLevelStory) {
    // Level 0 takes 1300 points. 1290 + 60 = 1350, so the stroke reaches level 1 with 50 left.
    setRecord(0, 1290);
    open(true);
    stroke();
    EXPECT_EQ(data()->getCharaData().friendly, 1);
    EXPECT_EQ(points(), 50);
    EXPECT_TRUE(data()->getLvUpFlg());
    EXPECT_EQ(harness.text("58/24/19/fLabel"), "Lv.1");

    // Return and the video button do nothing while the story is pending.
    harness.tap(worldOf(node("60/*")));
    harness.tap(worldOf(node("24/66/*")));
    harness.stepFrames(1);
    EXPECT_TRUE(scene->getChildByTag(Config::kTagShutterLayer));
    EXPECT_FALSE(node("24/67"));
    // The missing close sound shows that the return button did not act on the tap at all.
    EXPECT_EQ(played(Kind::PlayEffect, "se/02button_close.mp3"), 0u);

    // 0.3 s of gauge, then a 1.0 s fade into the level story.
    harness.stepSeconds(0.2);  // with the frame above, 0.23 s since the stroke
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    // Brings the time since the stroke to 0.33 s, past the 0.3 s wait, so the fade has begun.
    harness.stepSeconds(0.1);
    EXPECT_TRUE(eng::Director::getInstance()->isInTransition());
    harness.stepSeconds(1.0);
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    // From here on `scene` is no longer the running scene, so its pointer is only compared and not
    // followed.
    ASSERT_NE(harness.scene(), scene);
    ASSERT_FALSE(harness.scene()->getChildren().empty());
    bool story = false;
    for (eng::Node* child : harness.scene()->getChildren())
        story = story || dynamic_cast<ScenarioLayer*>(child);
    EXPECT_TRUE(story);
}

// --- Lines ---------------------------------------------------------------------------------------

TEST_F(ShutterLayerTest, StrokeLineComesFromTheListOfMoodAndLevel) {
    struct Case {
        int condition;
        int level;
        int file;
    };
    // `file` is the last digit of the list's name, so 4 stands for nade04.plist. Mood and level
    // decide together: mood 2 uses list 4 at level 4 but list 3 at level 7, and mood 1 at level 2
    // shares list 4.
    for (const Case& c : {Case{1, 2, 4}, Case{2, 7, 3}, Case{3, 0, 0}, Case{2, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << "mood " << c.condition << " level " << c.level);
        setRecord(c.level, 0, c.condition, 50);
        if (layer)
            layer->removeFromParent();
        open(true);
        stroke();
        finishTyping();
        const std::string file = "scenario/0/nade0" + std::to_string(c.file) + ".plist";
        EXPECT_TRUE(listWords(file).count(talkText())) << talkText();
        // 2.33 s, longer than the 2 s rest that follows a stroke.
        harness.stepFrames(70);
    }
}

TEST_F(ShutterLayerTest, TapOnTheHeadSpeaksAndHoldsTheTappedFaceForTwoSeconds) {
    open(true);
    harness.tap(kHead);
    harness.stepFrames(1);
    EXPECT_EQ(node("24/10")->getName(), "lwf/yuuma0_3/yuuma0_3.lwf");
    ASSERT_EQ(voices().size(), 1u);
    EXPECT_EQ(voices()[0].rfind("voice/boy0_", 0), 0u);
    harness.tap(kHead);  // ignored while the reaction runs
    // With the frame above this makes 58 frames, or 1.93 s, so the tapped face must still be up.
    // The three frames below bring it to 61, or 2.03 s, and the idle face returns.
    harness.stepFrames(57);
    EXPECT_EQ(voices().size(), 1u);
    EXPECT_EQ(node("24/10")->getName(), "lwf/yuuma0_3/yuuma0_3.lwf");
    harness.stepFrames(3);
    EXPECT_EQ(node("24/10")->getName(), "lwf/yuuma0_1/yuuma0_1.lwf");
    EXPECT_FALSE(node("24/64/68"));
    harness.tap(kOffHead);  // off the head: no reaction
    EXPECT_EQ(voices().size(), 1u);
}

TEST(ShutterLayerLines, DrawLineTakesOnlyEntriesThatExist) {
    testkit::Harness harness;
    EXPECT_TRUE(ShutterLayer::drawLine({}).empty());
    // The sizes lie below, at and above five, the number of leading entries a draw can choose
    // from. With seven entries the last two must not turn up.
    for (size_t size : {1u, 3u, 5u, 7u}) {
        eng::ValueVector list;
        for (size_t i = 0; i < size; ++i)
            list.push_back(eng::Value(eng::ValueMap{{"words", eng::Value(std::to_string(i))}}));
        std::set<std::string> seen;
        // If the five entries are equally likely, the chance that 200 draws miss one of them is
        // about 5 x 0.8^200, far too small to matter.
        for (int draw = 0; draw < 200; ++draw)
            seen.insert(ShutterLayer::drawLine(list).at("words").asString());
        SCOPED_TRACE(size);
        EXPECT_EQ(seen.size(), std::min<size_t>(size, 5));
        // The largest string is also the largest number here, because the entries are single
        // digits.
        EXPECT_LT(std::stoi(*seen.rbegin()), 5);
    }
}

TEST(ShutterLayerLines, VoicesAndTheFormOfAddress) {
    // Of the two clips tried, only boy1_00 depends on the second argument: 0 turns it into boy1_01
    // and 1 leaves it. An empty name must stay empty and not become a bare folder path.
    EXPECT_EQ(ScenarioLayer::voiceFile("boy1_00.mp3", 0), "voice/boy1_01.mp3");
    EXPECT_EQ(ScenarioLayer::voiceFile("boy1_00.mp3", 1), "voice/boy1_00.mp3");
    EXPECT_EQ(ScenarioLayer::voiceFile("boy2_07.mp3", 0), "voice/boy2_07.mp3");
    EXPECT_EQ(ScenarioLayer::voiceFile("", 0), "");

    // The replacement itself contains the search text. The search has to go on behind each
    // inserted piece; starting over from the front would find the new %s again and never finish.
    std::string text = "%s和%s";
    ShutterLayer::strReplaceShutter(text, "%s", "%s哥");
    EXPECT_EQ(text, "%s哥和%s哥");
    // std::string::find reports a match for an empty text at once, so a plain replace loop would
    // keep inserting without end.
    ShutterLayer::strReplaceShutter(text, "", "x");  // an empty search changes nothing
    EXPECT_EQ(text, "%s哥和%s哥");
}

// --- Faces ---------------------------------------------------------------------------------------

TEST_F(ShutterLayerTest, FacePathsFollowBoyCostumeStateAndFever) {
    struct Case {
        int boy;
        int costume;
        int state;
        bool fever;
        const char* path;
    };
    // The file name is the boy's name, the costume, an underscore and the state: boy 1, costume 2,
    // state 5 gives hiroto2_5. In fever state 5 turns into 4, while state 2 stays as it is.
    const Case cases[] = {
        {0, 0, 1, false, "lwf/yuuma0_1/yuuma0_1.lwf"},
        {1, 2, 5, false, "lwf/hiroto2_5/hiroto2_5.lwf"},
        {2, 3, 3, false, "lwf/kanata3_3/kanata3_3.lwf"},
        {1, 2, 5, true, "lwf/hiroto2_4/hiroto2_4.lwf"},
        {2, 1, 2, true, "lwf/kanata1_2/kanata1_2.lwf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        data()->setMainChara(c.boy);
        setRecord(0, 0, 2, 50, c.costume);
        data()->setHandFeverFlg(c.fever);
        if (layer)
            layer->removeFromParent();
        open(false);
        // Setting the flag is not enough for the fever faces. The start button needs up to 1.5 s
        // to show and must then be tapped.
        if (c.fever) {
            harness.stepSeconds(1.5);
            harness.tap(kCentre);
        }
        EXPECT_EQ(layer->charaFacePath(c.state), c.path);
        EXPECT_TRUE(eng::FileUtils::getInstance().isFileExist(c.path));
    }
}

TEST_F(ShutterLayerTest, AFaceThatCannotLoadKeepsTheFaceOnScreen) {
    open(true);
    eng::Node* before = node("24/10");
    layer->charaFaceChanges("lwf/missing/missing.lwf");
    layer->charaFaceChanges(nullptr);
    // Two frames give a face change time to show before the node is compared with the earlier one.
    harness.stepFrames(2);
    EXPECT_EQ(node("24/10"), before);
    EXPECT_TRUE(harness.logged("missing.lwf", eng::LogLevel::Warn));
    // An unchanged face is not rebuilt.
    layer->charaFaceChanges("lwf/yuuma0_1/yuuma0_1.lwf");
    harness.stepFrames(2);
    EXPECT_EQ(node("24/10"), before);
}

TEST(MainCharaLwfNodeTest, RemembersItsPathAndYieldsNullWhenItCannotLoad) {
    testkit::Harness harness;
    MainCharaLwfNode* node = MainCharaLwfNode::create("lwf/hiroto2_5/hiroto2_5.lwf");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getNowFile(), "lwf/hiroto2_5/hiroto2_5.lwf");
    EXPECT_GT(node->getFrameCount(), 0u);

    const std::string bad = harness.writableDir() + "bad.lwf";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // create() reads it. This covers a file that exists but cannot be parsed, besides the one that
    // is missing.
    std::ofstream(bad) << "not a property list";
    // The cast gives the list one element type, since a bare nullptr next to string literals would
    // not deduce. The null entry also needs its own trace text below.
    for (const char* path :
         {static_cast<const char*>(nullptr), "", "lwf/none/none.lwf", bad.c_str()}) {
        SCOPED_TRACE(path ? path : "null");
        EXPECT_EQ(MainCharaLwfNode::create(path), nullptr);
    }
}

// --- The video window ----------------------------------------------------------------------------

TEST_F(ShutterLayerTest, VideoWindowCountsDownTheCooldownThenReceives) {
    // CD holds the second at which the cooldown began. It lasts an hour, so a start 10 s ago
    // leaves 3590 s, shown as 59:50.
    eng::Settings::getInstance().setIntegerForKey("CD", eng::Clock::now() - 10);
    open(true);
    harness.tap(worldOf(node("24/66/*")));
    ASSERT_TRUE(node("24/67"));
    ASSERT_TRUE(node("24/68"));
    EXPECT_EQ(played(Kind::PlayEffect, "se/01button_opan.mp3"), 0u);  // the TV button is silent
    // Returns the first label text found among the children of the window's parts, or a marker
    // when there is none.
    auto countdown = [&] {
        for (eng::Node* n : harness.findAll("58/24/68/*/*")) {
            if (auto t = testkit::labelText(n))
                return *t;
        }
        return std::string("<none>");
    };
    EXPECT_EQ(countdown(), "59:50");
    harness.stepSeconds(10.5);
    EXPECT_EQ(countdown(), "59:39");

    // Touches on the window never reach the petting below.
    beginStroke();
    // 70 frames would be enough to complete a stroke if the touch got through to the head.
    holdAt(kHead, 70);
    harness.touchUp(kHead);
    EXPECT_EQ(points(), 0);

    // The cooldown ends: the receive button shows.
    harness.stepSeconds(3580);
    eng::Node* receive = receiveButton();
    ASSERT_TRUE(receive);
    EXPECT_TRUE(receive->isVisible());
    // Read before the tap, because the tap stores the current second as the new start and the file
    // must contain that number.
    const int now = eng::Clock::now();
    harness.tap(worldOf(receive));
    harness.stepFrames(2);
    EXPECT_EQ(played(Kind::PlayEffect, "se/03button_enter.mp3"), 1u);
    EXPECT_FALSE(scene->getChildByTag(Config::kTagShutterLayer));
    // The cooldown start is on disk at once.
    std::ifstream file(harness.writableDir() + "settings.plist");
    // The empty braces are the end-of-stream iterator, so the whole file is read as text.
    const std::string saved((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(saved.find("<key>CD</key>"), std::string::npos);
    EXPECT_NE(saved.find(std::to_string(now)), std::string::npos);
}

TEST_F(ShutterLayerTest, VideoWindowWithoutCooldownOffersTheVideoAtOnceAndCloses) {
    // No CD value is set here, so there is no cooldown to wait for.
    open(true);
    harness.tap(worldOf(node("24/66/*")));
    harness.stepFrames(1);
    eng::Node* receive = receiveButton();
    ASSERT_TRUE(receive);
    EXPECT_TRUE(receive->isVisible());
    eng::MenuItem* item = nullptr;
    for (eng::Node* n : harness.findAll("58/24/68/*/*"))
        if (auto* i = dynamic_cast<eng::MenuItem*>(n))
            item = i;
    ASSERT_TRUE(item);
    // Anchored at its top right.
    harness.tap(worldOf(item) -
                eng::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));
    harness.stepFrames(1);
    // Closing takes away the window's two nodes and leaves the petting screen open, unlike
    // receiving, which closes both.
    EXPECT_FALSE(node("24/67"));
    EXPECT_FALSE(node("24/68"));
    EXPECT_TRUE(scene->getChildByTag(Config::kTagShutterLayer));
}

// --- From the home scene ------------------------------------------------------------------------

TEST_F(ShutterLayerTest, TheBoyTappedAtHomeIsPettedByADragAndTheReturnButtonGoesBack) {
    data()->setLastLoginBonusTime(DataManager::today());
    // The home scene replaces the fixture's own scene, so the petting layer is looked up below the
    // GameScene node and not in `scene`.
    harness.runScene(GameScene::createScene());
    harness.stepFrames(1);
    GameScene* home = nullptr;
    for (eng::Node* child : harness.scene()->getChildren())
        if (auto* found = dynamic_cast<GameScene*>(child))
            home = found;
    ASSERT_TRUE(home);
    const eng::Rect& boy = home->charaRect;
    harness.tap({boy.getMidX(), boy.getMidY()});
    layer = home->getChildByTag<ShutterLayer*>(Config::kTagShutterLayer);
    ASSERT_TRUE(layer);

    // A mouse drag over the head: held, moved along it, past 2 s.
    harness.drag({220, 700}, {380, 760}, 2.5);
    EXPECT_EQ(points(), 60);
    EXPECT_EQ(data()->getNadeNum(), 4);
    harness.stepSeconds(2.1);
    harness.tap(worldOf(harness.find("58/60/*")));
    harness.stepFrames(1);
    EXPECT_FALSE(home->getChildByTag(Config::kTagShutterLayer));
    // Returning removes the layer only; the same home scene is still running.
    EXPECT_EQ(harness.scene(), home->getParent());
}

TEST_F(ShutterLayerTest, AMouseDragOnTheDesktopViewStrokesTheHead) {
    // The desktop window; on a machine without a display (run it under xvfb-run) it is skipped.
    std::unique_ptr<eng::View> view =
        eng::View::createWindow("petting", eng::Size(600, 1024), eng::Size(600, 1024));
    if (!view)
        GTEST_SKIP() << "no window without a display";
    open(true);
    eng::EventDispatcher& dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // Queues a real SDL mouse event, so that the window's own translation of pixels into touches
    // is tested too. A failed ASSERT inside the lambda leaves only the lambda and not the test.
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the position has to go into the member that belongs to the
        // event type.
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    // Pixels, y down: the head spans 152..432.
    push(SDL_MOUSEBUTTONDOWN, 220, 300);
    // 80 frames cover about 10 of hold and 61 of stroking. x runs from 220 to 378 and y 300 from
    // the top is 724 from the bottom, so the drag stays on the head.
    for (int frame = 0; frame < 80; ++frame) {
        push(SDL_MOUSEMOTION, 220 + 2 * frame, 300);
        // Polled before the frame is stepped, so that the frame already sees this move. The first
        // poll also delivers the button press.
        view->pollEvents(dispatcher);
        harness.stepFrames(1);
    }
    push(SDL_MOUSEBUTTONUP, 380, 300);
    // The release was queued after the last poll in the loop and needs one more to arrive.
    view->pollEvents(dispatcher);
    EXPECT_EQ(points(), 60);
    EXPECT_EQ(data()->getNadeNum(), 4);
}

// --- As the player sees it -----------------------------------------------------------------------

TEST_F(ShutterLayerTest, ShotsOfHomeModeAndTheVideoWindow) {
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
    const std::string dir = std::string(SORVEL_TEST_ARTIFACTS) + "/";

    // One use leaves the counter at 4 and starts the refill, so the pictures show a running
    // countdown.
    data()->useNadeNum();
    open(true);
    beginStroke();
    // 40 of 60 frames: the first picture shows the gauge two thirds full. The 22 frames after it
    // make 62 and complete the stroke.
    holdAt(kHead, 40);
    ASSERT_TRUE(view->saveFrame(dir + "petting_home.png"));
    holdAt(kHead, 22);
    harness.touchUp(kHead);
    harness.stepSeconds(1.0);
    ASSERT_TRUE(view->saveFrame(dir + "petting_home_line.png"));
    // 2.5 s after the stroke the talk is gone and the 2 s rest is over.
    harness.stepSeconds(1.5);

    // A cooldown in progress makes the window show its countdown instead of the receive button.
    eng::Settings::getInstance().setIntegerForKey("CD", eng::Clock::now() - 10);
    harness.tap(worldOf(node("24/66/*")));
    harness.stepFrames(2);
    ASSERT_TRUE(view->saveFrame(dir + "petting_video_window.png"));

    // The fever screen uses the same tag on the same scene, so the home one has to go first.
    layer->removeFromParent();
    ShutterLayer::openFever(scene);
    harness.stepSeconds(1.5);
    harness.tap(kCentre);
    harness.stepSeconds(3.0);
    beginStroke();
    // Half a stroke, so the picture catches the petting in progress and not a finished stroke.
    holdAt(kHead, 30);
    ASSERT_TRUE(view->saveFrame(dir + "petting_fever.png"));
    harness.touchUp(kHead);
    // The renderer belongs to `view`, which is destroyed at the end of the test, so the Director
    // must not keep pointing to it.
    eng::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
