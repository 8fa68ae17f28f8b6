// The story flow of the scenario player: which story a new friendship level plays, the bounce
// scene to the talk before the stage, the stage result page, the gift gauge, the last story and
// the ending, and the end routes that need no screen of their own.
#include "ScenarioFixture.h"

#include <filesystem>
#include <memory>

#include "DummyScene.h"
#include "MainCharaSprite.h"
#include "TalkWindow.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;

// What a scenario file holds, page by page, as text that tells pages apart.
std::vector<std::string> pagesOf(const std::deque<Config::ScenarioData>& pages) {
    // The fields are joined with a bar, so a page with chara "face1", number 2 and words "x" but
    // no background reads "|face1|2|x". Name, voice, music and costume are left out, so pages that
    // differ just in those compare as equal.
    std::vector<std::string> out;
    for (const Config::ScenarioData& p : pages)
        out.push_back(p.bg + "|" + p.chara + "|" + std::to_string(p.charaNumber) + "|" + p.words);
    return out;
}
// `defaultChara` counts boys from 0, and a page without its own charaNumber takes the default plus
// one: -1 gives 0, 2 gives 3. A test must pass the default the player used, or equal pages compare
// as different.
std::vector<std::string> pagesOf(const std::string& file, int defaultChara) {
    const std::vector<Config::ScenarioData> read = Config::readScenarioPages(file, defaultChara);
    return pagesOf(std::deque<Config::ScenarioData>(read.begin(), read.end()));
}

// `number` counts from 1, while raise() counts boys from 0: raise(2, ...) goes with charaNumber 3.
std::string page(const std::string& chara, int number) {
    return key("chara", chara) + key("charaNumber", number);
}
// Compares texture pointers, which works because the texture cache hands out one texture per file.
// A null node, a node that is no sprite and an image that fails to load each give false.
bool shows(const eng::Node* node, const std::string& file) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(file);
    return sprite && texture && sprite->getTexture() == texture;
}

class ScenarioFlowTest : public ScenarioFixture {
protected:
    // Looks at the direct children of the scene, where the scene after the bounce has its player.
    // A player below a host layer is not found and gives null.
    ScenarioLayer* playerIn(eng::Scene* s) const {
        for (eng::Node* child : s->getChildren()) {
            if (auto* player = dynamic_cast<ScenarioLayer*>(child))
                return player;
        }
        return nullptr;
    }
    // A story of `count` one-line pages.
    std::string story(const std::string& name, int count) const {
        // The words are p0, p1 and so on, so the text on screen tells which page of the story is
        // showing.
        std::vector<std::string> pages;
        for (int i = 0; i < count; ++i)
            pages.push_back(key("words", "p" + std::to_string(i)));
        return writePages(name, pages);
    }
    // The item's own position is used as a screen position, so the tap lands as long as the menu
    // and its parents add no offset. The ASSERT leaves just this helper, and the test that called
    // it goes on.
    void pressSkip(ScenarioLayer* player) {
        eng::Node* menu = player->getContentLayer()->getChildByTag(ScenarioLayer::kTagSkipMenu);
        ASSERT_TRUE(menu && menu->isVisible());
        harness.tap(menu->getChildren().front()->getPosition());
    }
    // Reads the file on disk and not the DataManager, so it tells a mark that was saved from one
    // that is merely held in memory. A missing key counts as 0, the same as a story not seen.
    int savedStory(int i) const {
        eng::ValueMap map =
            eng::FileUtils::getInstance().getValueMapFromFile(harness.writableDir() + "data.plist");
        auto it = map.find("_story" + std::to_string(i));
        return it == map.end() ? 0 : it->second.asInt();
    }
};

// --- The level story -----------------------------------------------------------------------------

TEST_F(ScenarioFlowTest, LevelStoryIsToldOnceThenTheTalkBeforeTheStage) {
    struct Case {
        int level;
        const char* file;
        bool continueAction;
        int marks;  // the story marked seen, or -1
    };
    // Boy 2, in this order: each level's first time, then its second.
    const Case cases[] = {
        {1, "scenario/main0_2.plist", false, 3},  {1, "scenario/2/begin.plist", true, -1},
        {2, "scenario/main1.plist", false, 4},    {2, "scenario/2/begin.plist", true, -1},
        {3, "scenario/main2.plist", false, 5},    {3, "scenario/2/begin.plist", true, -1},
        {4, "scenario/main3.plist", false, 6},    {4, "scenario/2/begin3.plist", true, -1},
        {5, "scenario/2/begin4.plist", true, -1}, {0, "scenario/2/begin.plist", true, -1},
        {6, "scenario/2/begin.plist", true, -1},
    };
    // The save gate has to be open, or the marks would not reach the file that savedStory() reads.
    finishTutorial();
    // The rows share one saved state. The first row of level 1 marks story 3, and that mark makes
    // the second row get the talk instead, so the rows cannot be reordered or run alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " " << c.file);
        raise(2, c.level);
        // Both values are set to the opposite of what is expected below, so the checks prove that
        // maxFriendly() resets them.
        data()->setLvUpFlg(true);
        data()->setActionEnd(1);
        ScenarioLayer* player = addPlayer();
        // With true the first page waits for the white screen, so the whole story is still queued
        // right after the call and can be compared with the whole file.
        player->maxFriendly(true);

        EXPECT_FALSE(data()->getLvUpFlg());
        EXPECT_EQ(data()->getActionEnd(), 0);
        EXPECT_EQ(pagesOf(player->getPages()), pagesOf(c.file, -1));
        // A file that cannot be read gives no pages, and two empty lists would pass the comparison
        // above.
        EXPECT_FALSE(player->getPages().empty());
        EXPECT_EQ(player->isContinueToAction(), c.continueAction);
        if (c.marks >= 0) {
            EXPECT_NE(data()->getStory(c.marks), 0);
            EXPECT_NE(savedStory(c.marks), 0);  // saved with the mark
        }
        // No frame has been stepped, so nothing of this row has played yet. The player goes before
        // the next row adds another one at the same tag.
        hostLayer->removeChild(player);
    }
}

TEST_F(ScenarioFlowTest, FlashStartShowsTheFirstPageUnderTheWhiteScreen) {
    raise(0, 1);
    ScenarioLayer* player = addPlayer();
    player->maxFriendly(true);
    const size_t queued = player->getPages().size();
    harness.stepFrames(1);
    EXPECT_TRUE(hostLayer->getChildByTag(Config::kTagFadeWhite));
    // The page is swapped in 1.1 s into the flash, while the screen is white. One frame plus 1.0 s
    // is still short of that, and the next 0.1 s passes it.
    harness.stepSeconds(1.0);
    EXPECT_EQ(player->getPages().size(), queued);
    harness.stepSeconds(0.1);
    // Showing a page takes it off the queue, so one page less means that the first one is on
    // screen.
    EXPECT_EQ(player->getPages().size(), queued - 1);
}

TEST_F(ScenarioFlowTest, LevelStoryEndBouncesToTheTalkBeforeTheStage) {
    finishTutorial();
    raise(2, 4);
    // At level 4 the first call picks main3.plist, a story that does not continue to the stage by
    // itself. Its end has to go through another scene to reach the talk.
    ScenarioLayer* player = addPlayer();
    player->maxFriendly(false);
    pressSkip(player);
    EXPECT_FALSE(player->isTapEnabled());
    harness.stepFrames(1);
    ASSERT_TRUE(harness.find("/*")) << "the bounce scene";
    // The bounce scene's content is the last child of the running scene. Its timer must already be
    // scheduled, since that timer is what moves the game on.
    EXPECT_TRUE(dynamic_cast<DummyScene*>(harness.scene()->getChildren().back()));
    EXPECT_TRUE(harness.scene()->getChildren().back()->isScheduled(DummyScene::kTimerKey));

    // A frame lasts about 1/30 s, so the 0.1 s of the bounce takes three frames. After two of them
    // the change of scene must not have begun.
    harness.stepFrames(2);
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    harness.stepFrames(2);  // 0.1 s, and the closure it runs
    EXPECT_TRUE(eng::Director::getInstance()->isInTransition());
    harness.stepSeconds(0.6);  // through light grey to the new scene
    ScenarioLayer* talk = playerIn(harness.scene());
    ASSERT_TRUE(talk);
    EXPECT_TRUE(talk->isContinueToAction());
    // The boy is passed as 2 here, so pages that name no charaNumber get 3, as in the talk the new
    // scene reads for him.
    std::vector<std::string> begin3 = pagesOf("scenario/2/begin3.plist", 2);
    begin3.erase(begin3.begin());  // the first page is on screen
    EXPECT_EQ(pagesOf(talk->getPages()), begin3);

    // Its end starts the stage behind a fade.
    harness.stepSeconds(1);
    pressSkip(talk);
    // The end is routed on the frame after the press, so the fade can be seen only after one step.
    harness.stepFrames(1);
    EXPECT_TRUE(eng::Director::getInstance()->isInTransition());
    harness.stepSeconds(0.6);
    EXPECT_TRUE(harness.find("/Action"));
}

// --- After the stage -----------------------------------------------------------------------------

class StageResultTest : public ScenarioFlowTest {
protected:
    // The player picks its route at the end of a story by the name of its host, so the stage is
    // named before the player is added. Boy 2 at level 4 selects end3.plist. The audio log is
    // cleared last, so the counts in the tests start from zero.
    StageResultTest() {
        finishTutorial();
        raise(2, 4);
        stage = eng::Layer::create();
        stage->setName(ScenarioLayer::kHostAction);
        scene->addChild(stage);
        player = addPlayer(stage);
        harness.audio()->clear();
    }
    eng::Node* content() const { return player->getContentLayer(); }
    // Null once the picture is gone, which the tests use to check that a tap removed it.
    eng::Node* resultPicture() const {
        return content()->getChildByTag(ScenarioLayer::kTagResultPicture);
    }

    eng::Layer* stage = nullptr;
    ScenarioLayer* player = nullptr;
};

TEST_F(StageResultTest, ClearedStageShowsTheResultThenTheEndStory) {
    player->finishAction(true);
    const std::vector<std::string> end3 = pagesOf("scenario/2/end3.plist", 2);
    // Guards the front() calls and the size() - 1 below, which would wrap around to a huge number
    // for an empty story.
    ASSERT_FALSE(end3.empty());
    EXPECT_FALSE(player->isTapEnabled());
    EXPECT_FALSE(content()->getChildByTag(ScenarioLayer::kTagSkipMenu)->isVisible());
    // The result page is put in front of the end story, hence one page more than the file holds.
    ASSERT_EQ(player->getPages().size(), end3.size() + 1);
    const Config::ScenarioData& result = player->getPages().front();
    // The result page has no file of its own and borrows the background of the end story's first
    // page, so the picture does not jump between the two.
    EXPECT_EQ(result.bg, Config::readScenarioPages("scenario/2/end3.plist", 2).front().bg);
    EXPECT_EQ(result.chara, "face7");
    EXPECT_EQ(result.charaNumber, 3);
    EXPECT_EQ(result.charaCos, -1);
    EXPECT_EQ(result.words, "结果是………");
    EXPECT_EQ(played(Kind::PlayMusic, "bgm/01story.mp3"), 1u);
    ASSERT_TRUE(resultPicture());
    // The picture is there from the start but hidden, at twice its size. It shows up later and
    // shrinks to scale 1. On the 600 x 1024 screen its position is the middle of the upper edge.
    EXPECT_FALSE(resultPicture()->isVisible());
    EXPECT_EQ(resultPicture()->getScale(), 2.f);
    EXPECT_EQ(resultPicture()->getPosition(), eng::Vec2(300, 1024));

    harness.stepSeconds(1.0);
    EXPECT_EQ(player->getPages().size(), end3.size() + 1);
    harness.stepSeconds(0.2);  // 1.2 s: the result page under the white screen
    EXPECT_EQ(player->getPages().size(), end3.size());
    EXPECT_EQ(content()->getChildByName<MainCharaSprite*>("mainChara")->getNowNumber(), 3);

    // The steps add up from finishAction(): 1.0 + 0.2 + 1.3 = 2.5 s. The picture, the sound and
    // the confetti come between 2.5 and 2.7 s, so a changed delay fails on one side or the other.
    harness.stepSeconds(1.3);  // 2.5 s
    EXPECT_FALSE(resultPicture()->isVisible());
    harness.stepSeconds(0.2);  // 2.7 s
    EXPECT_TRUE(resultPicture()->isVisible());
    EXPECT_EQ(soundsPlayed("se/07action_clear.mp3"), 1u);
    EXPECT_TRUE(content()->getChildByTag(ScenarioLayer::kTagParticle));
    harness.stepSeconds(0.2);
    EXPECT_EQ(resultPicture()->getScale(), 1.f);

    harness.stepSeconds(0.8);  // 3.7 s
    EXPECT_FALSE(player->isTapEnabled());
    harness.stepSeconds(0.2);  // 3.9 s: taps back, and the end story's first page
    EXPECT_TRUE(player->isTapEnabled());
    // Two pages have been taken by now, the result page and the first story page: size + 1 - 2 =
    // size - 1.
    EXPECT_EQ(player->getPages().size(), end3.size() - 1);

    // A tap takes the result picture away.
    harness.stepSeconds(3);
    harness.tap(eng::Vec2(300, 600));
    // No frame is stepped after the tap, so the picture has to go within the touch itself and not
    // with the 0.2 s advance.
    EXPECT_FALSE(resultPicture());
}

TEST_F(StageResultTest, FailedStageShowsTheResultOnlyThenTheResultPopup) {
    player->finishAction(false);
    // A failed stage queues the result page alone, with no end story behind it.
    EXPECT_EQ(player->getPages().size(), 1u);
    EXPECT_TRUE(shows(resultPicture(), "img/result03.png"));
    harness.stepSeconds(2.5);
    EXPECT_FALSE(content()->getChildByTag(ScenarioLayer::kTagFriendlyDown));
    harness.stepSeconds(0.2);  // 2.7 s
    EXPECT_EQ(soundsPlayed("se/10failure.mp3"), 1u);
    EXPECT_TRUE(resultPicture()->isVisible());
    EXPECT_EQ(content()->getChildByTag(ScenarioLayer::kTagFriendlyDown)->getPosition(),
              eng::Vec2(300, 512));
    harness.stepSeconds(1.2);  // 3.9 s
    EXPECT_TRUE(player->isTapEnabled());
    // With the queue empty, the next advance has no page to show and ends the story, which on this
    // host opens the popup.
    EXPECT_TRUE(player->getPages().empty());

    harness.tap(eng::Vec2(300, 600));
    EXPECT_FALSE(resultPicture());
    // Seven frames are one more than the 0.2 s advance needs.
    harness.stepFrames(7);
    EXPECT_FALSE(player->isTapEnabled());
    EXPECT_TRUE(player->getChildByTag(Config::kTagSmallLayerSub));
}

TEST_F(ScenarioFlowTest, ResultPageFallsBackToTheLessonBackground) {
    // An asset root whose end file opens without a background.
    const std::string root = harness.writableDir() + "assets/";
    // Boy 0 at level 1 reads scenario/0/end.plist, so the replacement root needs just that path.
    // It must be set before finishAction() reads the file.
    std::filesystem::create_directories(root + "scenario/0");
    std::filesystem::copy_file(writePages("end.plist", {key("words", "a")}),
                               root + "scenario/0/end.plist");
    ASSERT_TRUE(eng::FileUtils::getInstance().setAssetRoot(root));
    raise(0, 1);
    ScenarioLayer* player = addPlayer();
    player->finishAction(true);
    // One result page and the one page of the file.
    ASSERT_EQ(player->getPages().size(), 2u);
    EXPECT_EQ(player->getPages().front().bg, "scene_lesson01");
    // Boy 0 at level 1 gets face4, where boy 2 at level 4 gets face7, so the face of the result
    // page is not fixed.
    EXPECT_EQ(player->getPages().front().chara, "face4");
    EXPECT_EQ(player->getPages().front().charaNumber, 1);
}

// --- The gift gauge ------------------------------------------------------------------------------

TEST_F(ScenarioFlowTest, GiftStoryOnTheShopShowsTheGaugeThenLeaves) {
    struct Case {
        bool levelUp;
        // Where the bar starts: the points before the gift as a share of 7000. The gain is already
        // in the record, so 3500 - 900 = 2600 points, or about 37.14 percent, and 3500 - 660 =
        // 2840, or about 40.57.
        float from;  // percent
        const char* gain;
    };
    // Level 2 with 3500 of 7000 points; the gain is 3 x 300 (3 x 220 for a level just reached).
    for (const Case& c : {Case{false, 2600.f / 70.f, ":900"}, Case{true, 2840.f / 70.f, ":660"}}) {
        SCOPED_TRACE(c.gain);
        finishTutorial();
        raise(0, 2, 3500);
        data()->setLvUpFlg(c.levelUp);
        // Drops the sounds of the previous case, so the count of one below holds in both.
        harness.audio()->clear();
        eng::Layer* shop = eng::Layer::create();
        shop->setName(ScenarioLayer::kHostShop);
        scene->addChild(shop);
        ScenarioLayer* player = addPlayer(shop);
        player->setScenario(story("gift.plist", 1), 0, false);
        player->showScenario();
        nextPage();  // the end: the gauge

        eng::Node* content = player->getContentLayer();
        EXPECT_FALSE(content->getChildByTag(ScenarioLayer::kTagSkipMenu));
        EXPECT_TRUE(content->getChildByTag(ScenarioLayer::kTagFriendlyPicture));
        eng::Node* header = content->getChildByTag(ScenarioLayer::kTagHeader);
        ASSERT_TRUE(header);
        auto* bar = header->getChildByName<eng::ProgressTimer*>("timer");
        ASSERT_TRUE(bar);
        EXPECT_NEAR(bar->getPercentage(), c.from, 1e-3);
        EXPECT_EQ(header->getChildByName<eng::Label*>("fLabel")->getString(), "Lv.2");
        bool gainShown = false;
        // The gain label is looked up by its text among the header's children, since it is not
        // fetched by a name or tag as the bar and the level are.
        for (eng::Node* child : header->getChildren()) {
            auto* label = dynamic_cast<eng::Label*>(child);
            gainShown |= label && label->getString() == c.gain;
        }
        EXPECT_TRUE(gainShown);
        harness.stepSeconds(0.4);
        EXPECT_EQ(soundsPlayed("se/12loveup.mp3"), 1u);
        harness.stepSeconds(0.4);
        // The bar ends at the points in the record, 3500 of 7000, in both cases. Only its start
        // depends on the gain.
        EXPECT_NEAR(bar->getPercentage(), 50.f, 1e-3);
        EXPECT_TRUE(player->getPages().empty());

        // The next tap ends the story for good: the player leaves.
        tapAndAdvance();
        harness.stepFrames(1);
        EXPECT_FALSE(shop->getChildByTag(Config::kTagScenarioLayer));
        // Takes the host away with all it holds, so the second case starts with a new shop.
        scene->removeChild(shop);
    }
}

// --- Routes that need no other screen ------------------------------------------------------------

TEST_F(ScenarioFlowTest, StoryEndDuringTheTutorialRaisesTheTutorialFlagThenRoutes) {
    data()->setTutorialState(12);
    ScenarioLayer* player = addPlayer();
    player->setScenario(story("t.plist", 1), -1, false);
    player->showScenario();
    nextPage();
    // The flag is up as soon as the end is routed, while the player needs one more frame to leave.
    EXPECT_TRUE(data()->getTutoFlg());
    harness.stepFrames(1);
    EXPECT_FALSE(hostLayer->getChildByTag(Config::kTagScenarioLayer));
}

TEST_F(ScenarioFlowTest, OpeningSkipDuringTheTutorialJumpsToItsLast40Pages) {
    // The tag marks the host as the opening, which gives the skip button its jump and the story's
    // end its own route.
    hostLayer->setTag(Config::kTagOpeningScene);
    ScenarioLayer* player = addPlayer();
    player->setScenario(story("opening.plist", 100), -1, false);
    player->showScenario();
    harness.stepSeconds(1);
    pressSkip(player);
    // Page p0 is on screen and 99 wait. The skip drops p1 to p59 and shows p60, which leaves p61
    // to p99, 39 pages.
    EXPECT_EQ(player->getPages().size(), 39u);  // the first of the last 40 is on screen
    harness.stepSeconds(3);
    EXPECT_EQ(harness.text("73/*/68/waku/69"), "p60");
    EXPECT_FALSE(data()->getTutoFlg());

    // With 40 or fewer left the opening hands over (to the opening scene, which this plain host
    // tagged 6 is not: OpeningSceneTest follows the hand-over) and the player leaves.
    pressSkip(player);
    harness.stepFrames(1);
    // The flag stays down even though the story has ended: the opening does not take the route
    // that raises it in the test above.
    EXPECT_FALSE(data()->getTutoFlg());
    EXPECT_FALSE(hostLayer->getChildByTag(Config::kTagScenarioLayer));
}

TEST_F(ScenarioFlowTest, AlbumAndStaminaPopupsKeepThePlayer) {
    finishTutorial();
    for (const char* name : {ScenarioLayer::kHostAlbumSmall, ScenarioLayer::kHostMovieSmall}) {
        SCOPED_TRACE(name);
        // The flag outlives the popup, so the album's true must not carry over to the stamina
        // popup, which has to leave it false.
        data()->setReloadFlg(false);
        eng::Layer* popup = eng::Layer::create();
        popup->setName(name);
        scene->addChild(popup);
        eng::Node* window = eng::Node::create();
        window->setPosition(10, 20);
        popup->addChild(window, 0, "MovieWaku");
        ScenarioLayer* player = addPlayer(popup);
        player->setScenario(story("p.plist", 1), 0, false);
        const bool movie = std::string(name) == ScenarioLayer::kHostMovieSmall;
        EXPECT_EQ(
            player->getContentLayer()->getChildByTag(ScenarioLayer::kTagSkipMenu)->isVisible(),
            !movie);
        player->showScenario();
        nextPage();
        harness.stepFrames(1);
        // Here the end of the story does not remove the player. The popup goes on using it, with
        // taps still on for the album and off for the stamina popup.
        EXPECT_EQ(popup->getChildByTag(Config::kTagScenarioLayer), player);
        EXPECT_EQ(data()->getReloadFlg(), !movie);
        EXPECT_EQ(player->isTapEnabled(), !movie);
        EXPECT_EQ(window->getPosition(), eng::Vec2(10, 20));  // moved by the origin (0, 0)
        scene->removeChild(popup);
    }
}

TEST_F(ScenarioFlowTest, LeavingAnotherHostRemovesThePlayerAndReloadsHome) {
    ScenarioLayer* player = addPlayer();
    player->actionEndReplace();
    harness.stepFrames(1);
    EXPECT_FALSE(hostLayer->getChildByTag(Config::kTagScenarioLayer));
    EXPECT_TRUE(data()->getReloadFlg());
}

TEST_F(ScenarioFlowTest, AllClearAtLevel5TakesTheLevelBackThenPlaysTheEnding) {
    finishTutorial();
    for (int boy = 0; boy < 3; ++boy) {
        Config::CharaData record = data()->getCharaData(boy);
        record.friendly = 5;
        record.getItemNum = 9;
        data()->charaCostumeUpdate(record, boy);
    }
    data()->setMainChara(1);
    // With the flag up and the three boys at level 5 with 9 items each, the end of a story leads
    // to the ending instead of the usual route.
    data()->setLvUpFlg(true);
    ScenarioLayer* player = addPlayer();
    player->showScenario();  // an empty story ends at once

    EXPECT_FALSE(data()->getLvUpFlg());
    EXPECT_EQ(data()->getCharaData(1).friendly, 5);
    // The points are overwritten with 9995 and the level reads 5. This, the mark of story 10 and
    // the queued ending come from the one showScenario() call, with no frame between.
    EXPECT_EQ(data()->getCharaData(1).friendlyPer, 9995);
    EXPECT_NE(data()->getStory(10), 0);
    EXPECT_NE(savedStory(10), 0);
    EXPECT_EQ(pagesOf(player->getPages()), pagesOf("scenario/ending.plist", -1));
    EXPECT_TRUE(player->getContentLayer()->getChildByTag(ScenarioLayer::kTagSkipMenu));

    // Its end leaves the last page under a dim layer that takes every touch.
    harness.stepSeconds(2.5);
    // The 2.5 s before this let the white flash run out, since it swallows touches for 2.0 s and
    // the press would be lost.
    pressSkip(player);
    EXPECT_FALSE(player->isTapEnabled());
    eng::Node* dim = player->getChildByTag(Config::kTagSmallLayerSub);
    ASSERT_TRUE(dim);
    // The ending may leave pages in the queue, so the test compares with the count found here and
    // not with zero.
    const size_t left = player->getPages().size();
    tapAndAdvance();
    pressSkip(player);
    EXPECT_EQ(player->getPages().size(), left);
    EXPECT_EQ(player->getChildrenCount(), 2u);  // the content layer and the dim layer
}

TEST_F(ScenarioFlowTest, LastStoryReplacesThePageAndMarksTheStory) {
    finishTutorial();
    raise(1, 5);
    ScenarioLayer* player = addPlayer();
    player->setScenario(story("s.plist", 3), -1, false);
    // One of the three pages is shown and two still wait. Both the page on screen and the waiting
    // ones must give way to the last story.
    player->showScenario();
    player->showLastStory();
    EXPECT_NE(savedStory(8), 0);
    EXPECT_EQ(pagesOf(player->getPages()), pagesOf("scenario/main4_1.plist", -1));
    // Whatever the old page put on screen is gone and the skip menu alone remains. The count is
    // asserted first because front() needs a child.
    ASSERT_EQ(player->getContentLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(player->getContentLayer()->getChildren().front()->getTag(),
              ScenarioLayer::kTagSkipMenu);
    harness.stepFrames(1);
    EXPECT_TRUE(hostLayer->getChildByTag(Config::kTagFadeWhite));
}

// --- Shots ---------------------------------------------------------------------------------------

TEST_F(ScenarioFlowTest, ShotsOfABoyPageAPicturePageAndTheGiftGauge) {
    // The view owns the renderer that the Director is given, so it has to outlive each frame drawn
    // here.
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
    const std::string dir = std::string(SORVEL_TEST_ARTIFACTS) + "/";

    finishTutorial();
    raise(0, 2, 3500);
    audio()->setFormName("小星");
    eng::Layer* shop = eng::Layer::create();
    shop->setName(ScenarioLayer::kHostShop);
    scene->addChild(shop);
    ScenarioLayer* player = addPlayer(shop);
    // The first page shows a boy and a %s, the second a picture with a speaker name and a {name},
    // so the two images cover both kinds of figure and both kinds of text replacement.
    player->setScenario(
        writePages("shots.plist",
                   {key("bg", "scene_room01") + page("face2", 1) + key("words", "%s，早上好！"),
                    key("bg", "scene_park01") + page("grandpa", 0) + key("name", "爷爷") +
                        key("words", "{name}，今天天气真好。")}),
        0, false);
    player->showScenario();
    harness.stepSeconds(2);
    ASSERT_TRUE(view->saveFrame(dir + "scenario_boy_page.png"));
    nextPage();
    harness.stepSeconds(2);
    ASSERT_TRUE(view->saveFrame(dir + "scenario_picture_page.png"));
    nextPage();
    // The bar needs up to 0.8 s to fill, so the image shows it at its end value.
    harness.stepSeconds(1);
    ASSERT_TRUE(view->saveFrame(dir + "scenario_gift_gauge.png"));
    // The Director keeps a plain pointer to the renderer, so it is cleared before the view is
    // destroyed at the end of the test.
    eng::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
