// The lesson screen as a player meets it: the status panel and its gain preview, the two-tap
// button row, the return slide, a lesson run page by page with its hand-over, and the outing's
// dialogue. Shots of the status screen, a result page and an outing choice go to artifacts/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "LabelRPG.h"
#include "LessonLayer.h"
#include "MainCharaSprite.h"
#include "ScenarioLayer.h"
#include "TalkWindow.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;

constexpr float kRowY = 300;  // inside a button whether it stands raised or not
float buttonX(int kind) {
    return 20 + 140 * static_cast<float>(kind - Config::kTagSing) + 70;
}
const eng::Vec2 kReturn(470, 974);
const eng::Vec2 kNowhere(300, 700);  // on the panel, over no button

class LessonLayerTest : public ::testing::Test {
protected:
    LessonLayerTest() {
        scene = eng::Scene::create();
        home = eng::Layer::create();
        scene->addChild(home);
        eng::Director::getInstance()->runWithScene(scene);
        // The singleton outlives a test when the tests share a process: start from a fresh boy.
        data()->setTutorialState(35);
        data()->setOpFlg(1);
        data()->setMainChara(0);
        data()->addLessonNum(3);
        data()->setLvUpFlg(false);
        data()->setLessonFlg(false);
        data()->setReloadFlg(false);
        data()->setTutoFlg(false);
        data()->charaDataUpdate(DataManager::initCharaList()[0]);
    }

    static DataManager* data() { return DataManager::getInstance(); }

    // The raised boy's record, stored as the game would.
    void setRecord(int friendly, int friendlyPer, int condition, int conditionPer, int sing = 0,
                   int dance = 0, int stady = 0) {
        Config::CharaData r = data()->getCharaData();
        r.friendly = friendly;
        r.friendlyPer = friendlyPer;
        r.condition = condition;
        r.conditionPer = conditionPer;
        r.sing = sing;
        r.dance = dance;
        r.stady = stady;
        data()->charaDataUpdate(r);
    }

    LessonLayer* open() {
        LessonLayer* layer = LessonLayer::create();
        home->addChild(layer, Config::kTagLessonLayer, Config::kTagLessonLayer);
        harness.stepFrames(1);
        return layer;
    }

    void tapButton(int kind) { harness.tap({buttonX(kind), kRowY}); }

    // Selects and starts a lesson of `kind` with the next C-generator draw giving `r` % 10.
    void startLesson(int kind, int r = -1) {
        if (kind != Config::kTagSing)
            tapButton(kind);
        if (r >= 0)
            seedForDraw(r, 10);
        tapButton(kind);
    }

    // Seeds the C generator so that its next draw modulo `mod` is `value`.
    static unsigned seedForDraw(int value, int mod) {
        for (unsigned seed = 1;; ++seed) {
            eng::Random::seedC(seed);
            if (eng::Random::randC() % mod == value) {
                eng::Random::seedC(seed);
                return seed;
            }
        }
    }

    // A tap that advances the run: it finishes a typing line first, then steps after 0.2 s.
    void advance() {
        auto* label = dynamic_cast<LabelRPG*>(harness.find("24/68/waku/69"));
        if (label && label->isScheduled(LabelRPG::kTextTimer))
            harness.tap({300, 600});
        harness.tap({300, 600});
        harness.stepSeconds(0.3);
    }

    std::string talkText() const { return harness.text("24/68/waku/69").value_or("<none>"); }
    // The line once it has typed out.
    std::string typedText() {
        harness.stepSeconds(1.5);
        return talkText();
    }

    size_t soundsPlayed(const std::string& file) const {
        size_t n = 0;
        for (const testkit::AudioCall& call : harness.audio()->callsOf(Kind::PlayEffect))
            n += call.file == file;
        return n;
    }

    // Renders the running scene offscreen after `frames` and keeps it as an artifact.
    void shoot(const std::string& name, int frames = 30) {
        std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
        ASSERT_TRUE(view);
        eng::Director::getInstance()->setRenderer(&view->getRenderer());
        harness.stepFrames(frames);
        std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
        EXPECT_TRUE(view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) + "/" + name));
        eng::Director::getInstance()->setRenderer(nullptr);
    }

    testkit::Harness harness;
    eng::Scene* scene = nullptr;
    eng::Layer* home = nullptr;
};

// --- The status screen and its preview -----------------------------------------------------------

// The balloons' "+%d" of each kind at three friendship levels, at mood 2 with sing 100 (level
// 3), dance 0 (level 1) and stady 300 (level 5); "" is a hidden balloon.
TEST_F(LessonLayerTest, PreviewShowsEachKindsGainsAtEachFriendshipLevel) {
    struct Case {
        int kind;
        int friendly;
        const char* friendlyGain;
        const char* sing;
        const char* dance;
        const char* stady;
        float friendlyBar;  // (100 + gain) / the level's threshold, percent
    };
    const Case cases[] = {
        {Config::kTagSing, 0, "+96", "+14", "+2", "+1", 196.f / 1300 * 100},
        {Config::kTagDance, 0, "+96", "", "+13", "", 196.f / 1300 * 100},
        {Config::kTagDash, 0, "+96", "+2", "", "+18", 196.f / 1300 * 100},
        {Config::kTagOuting, 0, "+180", "", "", "", 280.f / 1300 * 100},
        {Config::kTagSing, 2, "+240", "+14", "+2", "+1", 340.f / 7000 * 100},
        {Config::kTagDash, 2, "+240", "+2", "", "+18", 340.f / 7000 * 100},
        {Config::kTagOuting, 2, "+450", "", "", "", 550.f / 7000 * 100},
        {Config::kTagDance, 4, "+400", "", "+13", "", 500.f / 17000 * 100},
        {Config::kTagOuting, 4, "+750", "", "", "", 850.f / 17000 * 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " friendly " << c.friendly);
        home->removeAllChildren();
        setRecord(c.friendly, 100, 2, 50, 100, 0, 300);
        LessonLayer* layer = open();
        if (c.kind != Config::kTagSing)  // sing is selected from the start
            tapButton(c.kind);
        EXPECT_EQ(layer->getSelectKind(), c.kind);
        EXPECT_EQ(layer->getLessonStep(), 0);
        auto balloon = [&](const char* key) -> std::string {
            eng::Node* b = harness.find(std::string(key) + "Balloon");
            if (!b->isVisible())
                return "";
            return testkit::labelText(b->getChildren().front()).value_or("?");
        };
        EXPECT_EQ(balloon("friendly"), c.friendlyGain);
        EXPECT_EQ(balloon("sing"), c.sing);
        EXPECT_EQ(balloon("dance"), c.dance);
        EXPECT_EQ(balloon("stady"), c.stady);
        auto bar = [&](const char* key) {
            return dynamic_cast<eng::ProgressTimer*>(harness.find(std::string(key) + "UpBar"))
                ->getPercentage();
        };
        EXPECT_NEAR(bar("friendly"), c.friendlyBar, 0.01);
        // The stat bars preview the gain over the level's span, hidden gains included.
        const int sing = c.sing[0] ? std::atoi(c.sing + 1) : 0;
        const int stady = c.stady[0] ? std::atoi(c.stady + 1) : 0;
        EXPECT_NEAR(bar("sing"), (100.f - 72 + sing) / (164 - 72) * 100, 0.01);
        EXPECT_NEAR(bar("stady"), (300.f - 256 + stady) / (378 - 256) * 100, 0.01);
    }
}

TEST_F(LessonLayerTest, TheFriendshipGaugeIsFullAtALevelWithoutAThreshold) {
    EXPECT_FLOAT_EQ(ScenarioLayer::friendlyPercent(650, 0), 50.f);  // of 1300
    EXPECT_EQ(ScenarioLayer::friendlyPercent(650, -1), 100.f);
}

TEST_F(LessonLayerTest, StaminaIconsAndMoodUpMark) {
    struct Case {
        int stamina;
        int full;
    };
    eng::Texture2D* full = eng::TextureCache::getInstance().addImage("img/power_max.png");
    eng::Texture2D* mark = eng::TextureCache::getInstance().addImage("img/mental_up.png");
    for (const Case& c : {Case{3, 3}, Case{2, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.stamina);
        home->removeAllChildren();
        while (data()->getLessonNum() > c.stamina)
            data()->useLessonNum();
        open();
        int shownFull = 0;
        eng::Sprite* moodUp = nullptr;
        for (eng::Node* n : harness.findAll("24/*/*")) {
            auto* sprite = dynamic_cast<eng::Sprite*>(n);
            if (sprite && sprite->getTexture() == full)
                ++shownFull;
            if (sprite && sprite->getTexture() == mark)
                moodUp = sprite;
        }
        EXPECT_EQ(shownFull, c.full);
        ASSERT_TRUE(moodUp);
        EXPECT_FALSE(moodUp->isVisible());
        tapButton(Config::kTagOuting);
        EXPECT_TRUE(moodUp->isVisible());
        tapButton(Config::kTagDash);
        EXPECT_FALSE(moodUp->isVisible());
    }
}

// --- The button row ------------------------------------------------------------------------------

TEST_F(LessonLayerTest, FirstTapSelectsSecondTapStarts) {
    LessonLayer* layer = open();
    eng::Node* row = harness.find("24/*/31")->getParent();
    eng::Node* dance = row->getChildByTag(Config::kTagDance);
    eng::Node* arrow = row->getChildByTag(LessonLayer::kTagArrow);
    EXPECT_EQ(row->getChildByTag(Config::kTagSing)->getPositionY(), 50);
    EXPECT_EQ(dance->getPositionY(), 0);
    EXPECT_EQ(arrow->getPositionX(), 70);
    harness.audio()->clear();

    tapButton(Config::kTagDance);
    EXPECT_EQ(layer->getSelectKind(), Config::kTagDance);
    EXPECT_EQ(dance->getPositionY(), 50);
    EXPECT_EQ(row->getChildByTag(Config::kTagSing)->getPositionY(), 0);
    EXPECT_EQ(arrow->getPositionX(), 210);
    EXPECT_EQ(soundsPlayed("se/01button_opan.mp3"), 1u);
    EXPECT_EQ(layer->getLessonStep(), 0);
    EXPECT_EQ(data()->getLessonNum(), 3);

    // A press on the selected button greys it; sliding off cancels and selects what lies under.
    harness.touchDown({buttonX(Config::kTagDance), kRowY});
    EXPECT_EQ(dance->getColor(), eng::Color3B::GRAY);
    harness.touchMove({buttonX(Config::kTagDash), kRowY});
    EXPECT_EQ(dance->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(layer->getSelectKind(), Config::kTagDash);
    harness.touchUp({buttonX(Config::kTagDash), kRowY});
    EXPECT_EQ(layer->getLessonStep(), 0);

    // A press cancelled by the system starts nothing.
    harness.touchDown({buttonX(Config::kTagDash), kRowY});
    harness.touchCancel({buttonX(Config::kTagDash), kRowY});
    EXPECT_EQ(row->getChildByTag(Config::kTagDash)->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(layer->getLessonStep(), 0);

    tapButton(Config::kTagDash);
    EXPECT_EQ(layer->getLessonStep(), 1);
    EXPECT_EQ(data()->getLessonNum(), 2);
    EXPECT_EQ(soundsPlayed("se/03button_enter.mp3"), 1u);
    EXPECT_FALSE(harness.find("24/*/30"));  // the status screen has gone
}

TEST_F(LessonLayerTest, ATouchEndingOffTheRowLeavesTheSelectionOnTheButtonItSelected) {
    LessonLayer* layer = open();
    tapButton(Config::kTagDance);  // the selection rectangle is the raised dance button's
    // A touch that selects sing and ends over no button.
    harness.touchDown({buttonX(Config::kTagSing), kRowY});
    harness.touchMove(kNowhere);
    harness.touchUp(kNowhere);
    EXPECT_EQ(layer->getSelectKind(), Config::kTagSing);
    EXPECT_EQ(layer->getSelectRect(), eng::Rect(0, 50, 140, 160));
    // The next tap on dance only selects dance; it never starts the singing lesson.
    tapButton(Config::kTagDance);
    EXPECT_EQ(layer->getLessonStep(), 0);
    EXPECT_EQ(layer->getSelectKind(), Config::kTagDance);
    seedForDraw(5, 10);  // a plain success
    tapButton(Config::kTagDance);
    EXPECT_EQ(layer->getLessonStep(), 1);
    EXPECT_EQ(layer->getWorkingRecord().dance, 13);  // the dance lesson's gain at mood 2
}

TEST_F(LessonLayerTest, ReturnSlidesTheScreenAwayAndNothingStartsMeanwhile) {
    open();
    data()->setLessonFlg(true);
    harness.audio()->clear();
    harness.tap(kReturn);
    EXPECT_EQ(soundsPlayed("se/02button_close.mp3"), 1u);
    EXPECT_EQ(harness.audio()->currentMusic(), "bgm/04main.mp3");
    EXPECT_FALSE(data()->getLessonFlg());
    harness.tap({buttonX(Config::kTagSing), kRowY});
    harness.tap(kReturn);
    harness.stepFrames(3);
    auto* layer = dynamic_cast<LessonLayer*>(home->getChildByTag(Config::kTagLessonLayer));
    ASSERT_TRUE(layer);
    EXPECT_LT(layer->getPositionY(), 0);
    EXPECT_EQ(layer->getLessonStep(), 0);
    EXPECT_EQ(data()->getLessonNum(), 3);
    EXPECT_EQ(soundsPlayed("se/02button_close.mp3"), 1u);
    harness.stepFrames(4);
    EXPECT_FALSE(home->getChildByTag(Config::kTagLessonLayer));
}

TEST_F(LessonLayerTest, DuringTheTutorialOnlyTheAskedLessonStarts) {
    struct Case {
        int state;
        int allowed;
    };
    for (const Case& c :
         {Case{4, Config::kTagDash}, Case{9, Config::kTagOuting}, Case{14, Config::kTagSing}}) {
        SCOPED_TRACE(c.state);
        home->removeAllChildren();
        data()->setTutorialState(c.state);
        LessonLayer* layer = open();
        for (int kind = Config::kTagSing; kind <= Config::kTagOuting; ++kind) {
            if (kind == c.allowed)
                continue;
            tapButton(kind);
            harness.touchDown({buttonX(kind), kRowY});
            EXPECT_EQ(harness.find("24/*/" + std::to_string(kind))->getColor(),
                      eng::Color3B::WHITE);
            harness.touchUp({buttonX(kind), kRowY});
            EXPECT_EQ(layer->getLessonStep(), 0);
        }
        harness.tap(kReturn);
        harness.stepFrames(10);
        ASSERT_EQ(home->getChildByTag(Config::kTagLessonLayer), layer);
        EXPECT_EQ(layer->getPositionY(), 0);
        tapButton(c.allowed);
        tapButton(c.allowed);
        EXPECT_GT(layer->getLessonStep(), 0);
        EXPECT_EQ(layer->getSelectKind(), c.allowed);
    }
}

TEST_F(LessonLayerTest, WithoutAStaminaPointTheStatusScreenStaysAndWorks) {
    LessonLayer* layer = open();
    while (data()->getLessonNum() > 0)
        data()->useLessonNum();
    tapButton(Config::kTagSing);
    EXPECT_TRUE(harness.logged("no stamina point left"));
    EXPECT_EQ(layer->getLessonStep(), 0);
    EXPECT_EQ(data()->getCharaData().lessonTotal, 0);
    eng::Node* sing = harness.find("24/*/30");
    ASSERT_TRUE(sing);
    EXPECT_EQ(sing->getColor(), eng::Color3B::WHITE);
    tapButton(Config::kTagDance);
    EXPECT_EQ(layer->getSelectKind(), Config::kTagDance);
}

// --- The lesson run ------------------------------------------------------------------------------

// The colours of the letters of a label, from `first`, `count` of them.
std::vector<eng::Color3B> letterColours(eng::Node* node, int first, int count) {
    auto* label = dynamic_cast<eng::Label*>(node);
    std::vector<eng::Color3B> out;
    for (int i = first; i < first + count; ++i) {
        eng::Sprite* letter = label ? label->getLetter(i) : nullptr;
        out.push_back(letter ? letter->getColor() : eng::Color3B::BLACK);
    }
    return out;
}

TEST_F(LessonLayerTest, TheTutorialsFirstLessonRunsToItsStep5AndStopsThere) {
    data()->setTutorialState(4);
    eng::Layer* overlay = eng::Layer::create();
    home->addChild(overlay, Config::kTagTutorialLayer, Config::kTagTutorialLayer);
    overlay->addChild(eng::Node::create(), Config::kTagTutorialHand, Config::kTagTutorialHand);
    LessonLayer* layer = open();
    startLesson(Config::kTagDash);
    EXPECT_FALSE(overlay->getChildByTag(Config::kTagTutorialHand));

    // The record: the gains of a running lesson at mood 2 (fixed to 1.0 by the tutorial), and the
    // mood the tutorial's first lesson leaves.
    const Config::CharaData stored = data()->getCharaData();
    EXPECT_EQ(stored.friendlyPer, 96);
    EXPECT_EQ(stored.sing, 1);
    EXPECT_EQ(stored.dance, 0);
    EXPECT_EQ(stored.stady, 13);
    EXPECT_EQ(stored.condition, 1);
    EXPECT_EQ(stored.conditionPer, 0);
    EXPECT_EQ(stored.lessonTotal, 1);
    EXPECT_EQ(data()->getLessonNum(), 2);
    EXPECT_FLOAT_EQ(layer->getSuccessPerValue(), 1.0f);

    // Step 1: the running picture and a running line, typing; a tap completes it, no more.
    EXPECT_TRUE(harness.find("24/27"));
    harness.stepFrames(2);
    harness.tap({300, 600});
    harness.stepSeconds(0.5);
    EXPECT_EQ(layer->getLessonStep(), 1);
    const std::string line = talkText();
    EXPECT_TRUE(line.find("奔跑！") != std::string::npos) << line;

    harness.tap({300, 600});
    harness.stepSeconds(0.3);
    ASSERT_EQ(layer->getLessonStep(), 1);  // the result's first page, to be built again
    EXPECT_EQ(soundsPlayed("se/09lesson_success.mp3"), 1u);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(harness.find("24/87"))->getTexture(),
              eng::TextureCache::getInstance().addImage("img/result02.png"));
    EXPECT_TRUE(harness.find("24/26"));
    EXPECT_EQ(talkText(), "亲密度提升了96！\n心灵提升了1！\n");
    // The numbers' letters are red, counted with the line break: 96 at 6 and 7, 1 at 15.
    eng::Node* text = harness.find("24/68/waku/69");
    EXPECT_EQ(letterColours(text, 5, 4),
              (std::vector<eng::Color3B>{eng::Color3B::WHITE, COLOR_RED, COLOR_RED,
                                         eng::Color3B::WHITE}));
    EXPECT_EQ(letterColours(text, 14, 3),
              (std::vector<eng::Color3B>{eng::Color3B::WHITE, COLOR_RED, eng::Color3B::WHITE}));

    advance();  // the second page: no new result, the mood line in blue
    ASSERT_EQ(layer->getLessonStep(), 2);
    EXPECT_EQ(talkText(), "身体提升了13！\n心情降低了-150%！");
    EXPECT_EQ(soundsPlayed("se/09lesson_success.mp3"), 1u);
    text = harness.find("24/68/waku/69");
    EXPECT_EQ(letterColours(text, 5, 2), (std::vector<eng::Color3B>(2, COLOR_RED)));
    EXPECT_EQ(letterColours(text, 14, 5), (std::vector<eng::Color3B>(5, COLOR_BLUE)));
    EXPECT_EQ(letterColours(text, 19, 1), (std::vector<eng::Color3B>{eng::Color3B::WHITE}));

    advance();
    ASSERT_EQ(layer->getLessonStep(), 3);
    EXPECT_TRUE(harness.find("24/68/70"));
    EXPECT_FALSE(data()->getTutoFlg());
    advance();
    ASSERT_EQ(layer->getLessonStep(), 4);
    EXPECT_TRUE(harness.find("24/68/72"));
    EXPECT_TRUE(data()->getTutoFlg());
    for (int i = 0; i < 3; ++i) {
        advance();
        EXPECT_EQ(layer->getLessonStep(), 4);  // step 5 waits for the tutorial, every time
    }
    EXPECT_FALSE(data()->getReloadFlg());
    EXPECT_FALSE(data()->getLvUpFlg());
    EXPECT_FALSE(
        home->getChildByTag(Config::kTagLessonLayer)->getChildByTag(Config::kTagScenarioLayer));
}

TEST_F(LessonLayerTest, SuccessDrawsFollowTheMoodAndTheTutorial) {
    // Per r = 0 … 9: F failure 0.8, S success 1.0, G great success 1.2.
    const struct {
        int condition;
        const char* after;
        const char* during;
    } table[] = {
        {1, "FFFFFFFSSS", "FFFFFFFSSS"},
        {2, "FFFFSSSSSG", "SSSSSSSSSS"},
        {3, "FFFSSSSGGG", "GGGGGGGGGG"},
        {4, "FSSSSSGGGG", "GGGGGGGGGG"},
    };
    auto result = [](float per) { return per > 1.0f ? 'G' : per == 1.0f ? 'S' : 'F'; };
    for (const auto& row : table) {
        for (bool tutorial : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "mood " << row.condition << " tutorial " << tutorial);
            home->removeAllChildren();
            data()->setTutorialState(tutorial ? 9 : 35);
            setRecord(0, 0, row.condition, 50);
            LessonLayer* layer = open();
            std::string got;
            for (int r = 0; r < 10; ++r) {
                const unsigned seed = seedForDraw(r, 10);
                got += result(layer->getSuccessPer());
                // The draw is made even when the tutorial fixes the result.
                eng::Random::seedC(seed);
                eng::Random::randC();
                const int second = eng::Random::randC();
                eng::Random::seedC(seed);
                layer->getSuccessPer();
                EXPECT_EQ(eng::Random::randC(), second);
            }
            EXPECT_EQ(got, tutorial ? row.during : row.after);
        }
    }
}

TEST_F(LessonLayerTest, AGreatSuccessGrowsTheStatsByTheTruncatedFactor) {
    open();
    startLesson(Config::kTagSing, 9);  // mood 2, r = 9: 1.2
    const Config::CharaData stored = data()->getCharaData();
    // The singing gains at mood 2 and stat level 1 are 12, 1 and 0.
    EXPECT_EQ(stored.sing, 14);
    EXPECT_EQ(stored.dance, 1);
    EXPECT_EQ(stored.stady, 0);
    EXPECT_EQ(stored.conditionPer, 20);
    advance();
    EXPECT_EQ(soundsPlayed("se/08lesson_s_success.mp3"), 1u);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(harness.find("24/87"))->getTexture(),
              eng::TextureCache::getInstance().addImage("img/result01.png"));
    EXPECT_TRUE(harness.find("24/26"));
    EXPECT_EQ(talkText(), "亲密度提升了96！\n心灵提升了14！\n");
    advance();
    EXPECT_EQ(talkText(), "节奏提升了1！\n心情降低了-30%！");
}

TEST_F(LessonLayerTest, AFailedOutingPlaysTheSuccessSoundAndShowsNoPicture) {
    open();
    startLesson(Config::kTagOuting, 0);  // mood 2, r = 0: 0.8
    LessonLayer* layer = dynamic_cast<LessonLayer*>(home->getChildByTag(Config::kTagLessonLayer));
    EXPECT_FLOAT_EQ(layer->getSuccessPerValue(), 0.8f);
    while (layer->getLessonStep() != 2 || harness.find("Btn"))
        if (eng::Node* choice = harness.find("Btn/78"))
            harness.tap(choice->getParent()->getNodeToWorldTransform().apply(choice->getPosition() -
                                                                             eng::Vec2(0, 40)));
        else
            advance();
    EXPECT_EQ(soundsPlayed("se/09lesson_success.mp3"), 1u);
    EXPECT_EQ(soundsPlayed("se/10failure.mp3"), 0u);
    EXPECT_FALSE(harness.find("24/87")->isVisible());
}

TEST_F(LessonLayerTest, TheLevelUpFlagRisesOnlyPastTheThreshold) {
    struct Case {
        int friendlyPer;
        bool levelUp;
    };
    // A training lesson gives 96 points at level 0, whose threshold is 1300.
    for (const Case& c : {Case{1204, false}, Case{1205, true}}) {
        SCOPED_TRACE(c.friendlyPer);
        home->removeAllChildren();
        data()->setLvUpFlg(false);
        data()->addLessonNum(3);
        setRecord(0, c.friendlyPer, 2, 50);
        open();
        startLesson(Config::kTagSing, 5);
        EXPECT_EQ(data()->getLvUpFlg(), c.levelUp);
        EXPECT_EQ(data()->getCharaData().friendly, c.levelUp ? 1 : 0);
        EXPECT_EQ(data()->getCharaData().friendlyPer, c.levelUp ? 1 : 1300);
    }
}

TEST_F(LessonLayerTest, WithStaminaLeftTheHandOverAsksTheHomeSceneForTheNextLesson) {
    LessonLayer* layer = open();
    startLesson(Config::kTagSing, 5);
    for (int i = 0; i < 12 && layer->getLessonStep() < 5; ++i)
        advance();
    EXPECT_TRUE(data()->getLessonFlg());
    EXPECT_TRUE(data()->getReloadFlg());
    // Taps after the hand-over reach nothing.
    data()->setReloadFlg(false);
    for (int i = 0; i < 12; ++i)
        advance();
    EXPECT_EQ(layer->getLessonStep(), 5);
    EXPECT_FALSE(data()->getReloadFlg());
    EXPECT_FALSE(layer->getChildByTag(Config::kTagSmallLayerSub));
}

TEST_F(LessonLayerTest, TheLastPointPlaysTheStaminaOutStoryThenOffersTheVideo) {
    data()->useLessonNum();
    data()->useLessonNum();
    data()->setLessonFlg(true);
    LessonLayer* layer = open();
    startLesson(Config::kTagSing, 5);
    for (int i = 0; i < 12 && layer->getLessonStep() < 5; ++i)
        advance();
    EXPECT_FALSE(data()->getLessonFlg());
    EXPECT_FALSE(data()->getReloadFlg());
    eng::Node* popup = layer->getChildByTag(Config::kTagSmallLayerSub);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getName(), "MovieSmall");
    EXPECT_EQ(popup->getPosition(), eng::Vec2(0, 0));
    ASSERT_TRUE(popup->getChildByTag(Config::kTagScenarioLayer));
    EXPECT_TRUE(harness.find("/*/96"));  // the white flash on the scene's root layer
    EXPECT_FALSE(TalkWindow::findLabel(popup->getChildByTag(Config::kTagScenarioLayer)));

    // Stray taps during the flash start nothing more.
    for (int i = 0; i < 5; ++i)
        harness.tap({300, 600});
    harness.stepSeconds(1.1);
    EXPECT_EQ(harness.findAll("MovieSmall").size(), 1u);
    EXPECT_EQ(layer->getLessonStep(), 5);

    // The story plays to its end; the popup then shows the stamina offer.
    for (int i = 0; i < 40 && !harness.find("MovieWaku"); ++i) {
        harness.tap({300, 600});
        harness.stepSeconds(0.5);
    }
    eng::Node* offer = harness.find("MovieSmall/MovieWaku");
    ASSERT_TRUE(offer);
    EXPECT_EQ(harness.findAll("MovieSmall").size(), 1u);
    EXPECT_FALSE(layer->getChildByTag(Config::kTagScenarioLayer));
}

TEST_F(LessonLayerTest, ALevelUpGoesBeforeTheStaminaTest) {
    data()->useLessonNum();
    data()->useLessonNum();
    data()->setLessonFlg(true);
    setRecord(0, 1290, 2, 50);
    LessonLayer* layer = open();
    startLesson(Config::kTagSing, 5);
    ASSERT_TRUE(data()->getLvUpFlg());
    for (int i = 0; i < 12 && layer->getLessonStep() < 5; ++i)
        advance();
    EXPECT_TRUE(layer->getChildByTag(Config::kTagScenarioLayer));
    EXPECT_FALSE(layer->getChildByTag(Config::kTagSmallLayerSub));
    EXPECT_TRUE(data()->getLessonFlg());  // left as it was
    EXPECT_FALSE(data()->getReloadFlg());
    for (int i = 0; i < 6; ++i)
        advance();
    EXPECT_EQ(layer->getLessonStep(), 5);
    EXPECT_EQ(harness.findAll("/*/23/73").size(), 1u);
}

TEST_F(LessonLayerTest, ARecordAtTheEdgeOfTheNumbersSaturatesInsteadOfOverflowing) {
    Config::CharaData r = DataManager::initCharaList()[0];
    r.friendly = 9;  // a level past the table, as a corrupt save may hold
    r.friendlyPer = 2147483600;
    r.lessonTotal = 2147483647;
    data()->charaDataUpdate(r);
    LessonLayer* layer = open();
    startLesson(Config::kTagSing, 5);
    EXPECT_EQ(layer->getWorkingRecord().lessonTotal, 2147483647);
    for (int i = 0; i < 12 && layer->getLessonStep() < 5; ++i)
        advance();
    EXPECT_EQ(layer->getLessonStep(), 5);
}

// --- The outing ----------------------------------------------------------------------------------

// The face picture a story-form boy shows now.
eng::Texture2D* faceOf(eng::Node* boy) {
    auto* face = dynamic_cast<eng::Sprite*>(boy->getChildByTag(MainCharaSprite::kTagCharaFace));
    return face ? face->getTexture() : nullptr;
}

eng::Texture2D* picture(const std::string& file) {
    return eng::TextureCache::getInstance().addImage(file);
}

TEST_F(LessonLayerTest, TheOutingPlaysItsDialogueAndOneDrawnBranch) {
    struct Case {
        int branch;
        int bonus;
        const char* firstLine;
    };
    // Dialogue 0 of boy 0: a line of his, two of the player, the choice of three, a branch each.
    const Case cases[] = {
        {1, 100, "哇！一下就被找到了！"},
        {2, 75, "可恶，脚露出来了吗……"},
        {3, 50, "哈哈，我在树上呢！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branch);
        home->removeAllChildren();
        data()->addLessonNum(3);
        setRecord(0, 0, 2, 50);
        harness.audio()->clear();
        LessonLayer* layer = open();
        startLesson(Config::kTagOuting);
        EXPECT_EQ(harness.text("24/28/*"), "捉迷藏");
        eng::Node* boy = harness.find("24/mainChara");
        ASSERT_TRUE(boy);
        EXPECT_EQ(boy->getTag(), LessonLayer::kTagPicture);
        EXPECT_EQ(faceOf(boy), picture("img/boy01_face2_1.png"));
        harness.stepSeconds(2);
        EXPECT_EQ(talkText(), "姐姐，来玩捉迷藏吧！我来藏！");
        EXPECT_EQ(boy->getColor(), eng::Color3B::WHITE);

        advance();  // the player's line: the boy dims, nobody is named
        EXPECT_EQ(typedText(), "好啊。数到十哦。");
        EXPECT_EQ(boy->getColor(), eng::Color3B(200, 200, 200));
        advance();
        EXPECT_EQ(typedText(), "去哪里找优马呢？");
        advance();  // the choices, over the question
        EXPECT_EQ(layer->getLessonStep(), 10);
        EXPECT_EQ(talkText(), "去哪里找优马呢？");
        std::vector<eng::Node*> choices = harness.findAll("24/68/Btn/*");
        ASSERT_EQ(choices.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(choices[i]->getTag(), 78 - i);
            EXPECT_EQ(choices[i]->getLocalZOrder(), 78 - i);
            EXPECT_FLOAT_EQ(choices[i]->getPositionY(), 1024.f / 5 * 4 - (90 + 30) * i);
        }
        // Taps beside the buttons do nothing while they wait.
        harness.tap({300, 150});
        harness.stepSeconds(0.5);
        EXPECT_EQ(layer->getLessonStep(), 10);
        EXPECT_TRUE(harness.find("24/68/Btn"));

        const int moodBefore = layer->getWorkingRecord().conditionPer;
        seedForDraw(c.branch - 1, 3);
        harness.tap({300, choices[2]->getPositionY() - 45});  // the button tapped does not matter
        EXPECT_EQ(layer->getAnswerNo(), c.branch);
        EXPECT_EQ(layer->getWorkingRecord().conditionPer - moodBefore, c.bonus);
        EXPECT_FALSE(harness.find("Btn"));
        EXPECT_EQ(typedText(), c.firstLine);
        EXPECT_EQ(soundsPlayed("se/01button_opan.mp3"), 2u);  // the selection, then the answer

        // Only the drawn branch follows; its end leads to the result page.
        while (layer->getOutingPagesLeft() > 0)
            advance();
        if (c.branch == 3) {
            // Face A, then B, then A again: the second A is shown.
            EXPECT_EQ(typedText(), "姐姐找不到我吧！");
            EXPECT_EQ(faceOf(boy), picture("img/boy01_face2_1.png"));
        }
        advance();
        ASSERT_EQ(layer->getLessonStep(), 2);
        EXPECT_FALSE(harness.find("24/87")->isVisible());
        // Outing mood +1 level and +10 points, then the branch bonus; friendship 1.5 × 120.
        EXPECT_EQ(talkText(),
                  "亲密度提升了180！\n心情提升了" + std::to_string(110 + c.bonus) + "%！");
        const Config::CharaData stored = data()->getCharaData();
        EXPECT_EQ(stored.condition * 100 + stored.conditionPer, 250 + 110 + c.bonus);
    }
}

TEST_F(LessonLayerTest, TheDialogueComesFromTheToysGivenOnceTheTutorialIsOver) {
    struct Case {
        int tutorialState;
        int toys;
    };
    // Eleven toys can draw dialogue 10, which has neither a title nor a file: the run goes on to
    // its result page.
    for (const Case& c : {Case{9, 3}, Case{35, 0}, Case{35, 3}, Case{35, 11}}) {
        SCOPED_TRACE(testing::Message() << c.tutorialState << " " << c.toys);
        home->removeAllChildren();
        data()->addLessonNum(3);
        data()->setTutorialState(c.tutorialState);
        Config::CharaData r = DataManager::initCharaList()[0];
        r.getItemNum = c.toys;
        data()->charaDataUpdate(r);
        open();
        tapButton(Config::kTagOuting);
        // The run draws the result first, then the dialogue; pick a seed that reaches the last.
        unsigned seed = 1;
        int k = 0;
        for (;; ++seed) {
            eng::Random::seedC(seed);
            eng::Random::randC();
            k = c.tutorialState > 34 && c.toys > 0 ? eng::Random::randC() % c.toys : 0;
            if (k == c.toys - 1 || c.toys == 0 || c.tutorialState <= 34)
                break;
        }
        eng::Random::seedC(seed);
        tapButton(Config::kTagOuting);
        LessonLayer* layer =
            dynamic_cast<LessonLayer*>(home->getChildByTag(Config::kTagLessonLayer));
        if (k < 10) {
            EXPECT_EQ(harness.text("24/28/*"), LessonLayer::SCENARIO_TITLE[k]);
            EXPECT_EQ(layer->getLessonStep(), 9);
        } else {
            EXPECT_EQ(harness.text("24/28/*"), "");
            EXPECT_EQ(layer->getLessonStep(), 2);
            EXPECT_TRUE(harness.find("24/87"));
        }
    }
    EXPECT_EQ(LessonLayer::SCENARIO_TITLE[9], "当礼物玩耍");
}

TEST_F(LessonLayerTest, StrReplaceLessonNeverSearchesWhatItInserted) {
    std::string text = "%s，%s！";
    LessonLayer::strReplaceLesson(text, "%s", "%s%s");
    EXPECT_EQ(text, "%s%s，%s%s！");
    text = "abc";
    LessonLayer::strReplaceLesson(text, "", "x");
    EXPECT_EQ(text, "abc");
}

// The demo pack seen through links, without the file at `missing` (a path in the pack).
class PackWithout {
public:
    explicit PackWithout(const std::string& missing) {
        namespace fs = std::filesystem;
        fs::path from(SORVEL_TEST_ASSETS);
        fs::path to(dir.path());
        for (const fs::path& part : fs::path(missing)) {
            fs::create_directories(to);
            for (const fs::directory_entry& e : fs::directory_iterator(from))
                if (e.path().filename() != part)
                    fs::create_symlink(e.path(), to / e.path().filename());
            from /= part;
            to /= part;
        }
        eng::FileUtils::getInstance().setAssetRoot(dir.path());
    }

protected:
    testkit::TempDir dir;
};

// The demo pack with boy 0's first dialogue replaced by `dialogue`.
class DialogueAssets : PackWithout {
public:
    explicit DialogueAssets(const std::string& dialogue)
        : PackWithout("scenario/0/scenario00.plist") {
        dir.write("scenario/0/scenario00.plist", dialogue);
    }
};

TEST_F(LessonLayerTest, AQuestionWithWordsReplacesTheLineOnScreen) {
    DialogueAssets assets(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>chara</key><string>face2</string><key>words</key><string>第一句</string></dict>
<dict><key>chara</key><string></string><key>words</key><string>要去哪里？</string>
<key>select</key><array><dict><key>text</key><string>东</string></dict>
<dict><key>text</key><string>西</string></dict></array></dict>
<dict><key>chara</key><string>face3</string><key>words</key><string>分支一</string>
<key>no</key><integer>1</integer></dict>
<dict><key>chara</key><string>face3</string><key>words</key><string>分支二</string>
<key>no</key><integer>2</integer></dict>
</array></plist>
)");
    LessonLayer* layer = open();
    startLesson(Config::kTagOuting);
    EXPECT_EQ(typedText(), "第一句");
    advance();
    ASSERT_TRUE(harness.find("24/68/Btn"));
    EXPECT_EQ(typedText(), "要去哪里？");
    EXPECT_EQ(harness.findAll("24/68/waku/69").size(), 1u);
    std::vector<eng::Node*> speakers = harness.findAll("24/68/waku/speaker");
    ASSERT_EQ(speakers.size(), 1u);
    EXPECT_EQ(testkit::labelText(speakers[0]), "");
    seedForDraw(1, 2);
    harness.tap({300, 1024.f / 5 * 4 - 45});
    EXPECT_EQ(layer->getAnswerNo(), 2);
    EXPECT_EQ(typedText(), "分支二");
    EXPECT_EQ(layer->getOutingPagesLeft(), 0u);
}

TEST_F(LessonLayerTest, WithoutTheFramePictureTheOutingStillTalksAndTakesAnAnswer) {
    PackWithout assets(TalkWindow::kFrameStory);
    LessonLayer* layer = open();
    startLesson(Config::kTagOuting);
    EXPECT_TRUE(harness.find("24/mainChara"));
    EXPECT_TRUE(harness.find("24/68"));
    EXPECT_FALSE(harness.find("24/68/waku"));
    advance();
    advance();
    advance();  // the choices, in the talk layer all the same
    ASSERT_EQ(harness.findAll("24/68/Btn/*").size(), 3u);
    seedForDraw(0, 3);
    harness.tap({300, 1024.f / 5 * 4 - 45});
    EXPECT_EQ(layer->getAnswerNo(), 1);
    EXPECT_FALSE(harness.find("Btn"));
}

// --- From the home scene -------------------------------------------------------------------------

TEST_F(LessonLayerTest, LessonsFollowOneAnotherFromTheHomeSceneUntilTheStaminaIsSpent) {
    data()->setLastLoginBonusTime(DataManager::today());  // no login-bonus popup over the room
    eng::Director::getInstance()->replaceScene(GameScene::createScene());
    harness.stepFrames(2);
    eng::Node* button = harness.find("lessonBtn");
    ASSERT_TRUE(button);
    const eng::Size& size = button->getContentSize();
    harness.tap(
        button->getNodeToWorldTransform().apply(eng::Vec2(size.width / 2, size.height / 2)));
    harness.stepFrames(1);
    for (int lesson = 1; lesson <= 3; ++lesson) {
        SCOPED_TRACE(lesson);
        // Held: the reload frees the old home scene with its lesson screen.
        eng::RefPtr<LessonLayer> layer(dynamic_cast<LessonLayer*>(harness.find("/*/23")));
        ASSERT_TRUE(layer.get());
        startLesson(Config::kTagSing, 5);
        EXPECT_EQ(data()->getLessonNum(), 3 - lesson);
        for (int i = 0; i < 12 && layer->getLessonStep() < 5; ++i)
            advance();
        harness.stepFrames(2);  // the home scene reloads on its next frame
    }
    // The third lesson spent the last point: its stamina-out story plays on the old screen.
    EXPECT_TRUE(harness.find("/*/23/65"));
    EXPECT_EQ(data()->getCharaData().lessonTotal, 3);
}

// --- Shots ---------------------------------------------------------------------------------------

TEST_F(LessonLayerTest, ShotsOfTheStatusScreenAResultPageAndAnOutingChoice) {
    setRecord(1, 900, 3, 40, 100, 20, 300);
    open();
    tapButton(Config::kTagDance);
    shoot("lesson_status_preview.png");

    startLesson(Config::kTagDance, 9);
    advance();
    shoot("lesson_result_page.png", 20);
    advance();
    advance();
    advance();
    shoot("lesson_gauges.png", 20);

    home->removeAllChildren();
    open();
    startLesson(Config::kTagOuting);
    for (int i = 0; i < 3; ++i)
        advance();
    shoot("lesson_outing_choice.png", 40);
}

}  // namespace

namespace {

// Last in the file: the item's 300 s outlast the test when the tests share a process.
TEST_F(LessonLayerTest, UnderTheConditionKeepItemTrainingKeepsTheMoodAndTheOutingDoesNot) {
    data()->addItem(Config::kItemConditionKeep);
    data()->useItem(Config::kItemConditionKeep);
    LessonLayer* layer = open();
    startLesson(Config::kTagSing, 5);
    EXPECT_EQ(data()->getCharaData().condition, 2);
    EXPECT_EQ(data()->getCharaData().conditionPer, 50);
    EXPECT_EQ(data()->getCharaData().dance, 1);
    advance();
    EXPECT_EQ(talkText(), "亲密度提升了96！\n心灵提升了12！\n");
    advance();  // one page only: on to the four gauges
    ASSERT_EQ(layer->getLessonStep(), 3);
    int levels = 0;
    for (eng::Node* n : harness.findAll("24/68/70/*"))
        levels += testkit::labelText(n).value_or("").rfind("Lv.", 0) == 0;
    EXPECT_EQ(levels, 4);
    // Balloons where a value changed: friendship, sing and dance (not stady).
    EXPECT_EQ(harness.findAll("24/68/70/*/*").size(), 3u);

    home->removeAllChildren();
    open();
    startLesson(Config::kTagOuting, 5);
    EXPECT_EQ(data()->getCharaData().condition, 3);
    EXPECT_EQ(data()->getCharaData().conditionPer, 60);
}

}  // namespace
