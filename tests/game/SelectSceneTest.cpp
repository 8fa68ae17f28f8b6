// The boy selection as the player meets it after the opening: the three boys, a boy's profile
// view with its voice and lines, the confirmation and its two answers, and the fade home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "SelectScene.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

namespace fs = std::filesystem;
using Kind = testkit::AudioCall::Kind;

constexpr const char* kClose = "se/02button_close.mp3";
constexpr const char* kEnter = "se/03button_enter.mp3";

// Where a node's centre lies on screen.
std::vector<eng::MenuItemSprite*> itemsIn(const std::vector<eng::Node*>& nodes) {
    // Nodes of other types are dropped and the rest keep the order of the search, so callers may
    // pick a button by index. A search without a hit gives an empty vector.
    std::vector<eng::MenuItemSprite*> items;
    for (eng::Node* node : nodes) {
        if (auto* item = dynamic_cast<eng::MenuItemSprite*>(node))
            items.push_back(item);
    }
    return items;
}

// Each test gets a new fixture, so the harness and the opened scene start over. The button helpers
// search the node tree again at each call instead of keeping pointers, because opening or closing
// a window changes what exists; fetch the buttons after the step that creates them.
class SelectSceneTest : public ::testing::Test {
protected:
    // SetUp runs after the members below have been constructed, so start() can already use harness
    // and rec.
    void SetUp() override { start(); }

    // The selection as the opening's fade leaves it: the title scene's sheet still loaded.
    void start(bool titleSheet = true) {
        // With titleSheet false the sheet's frames are not added here, which lets a test build the
        // selection without them.
        if (titleSheet)
            eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/tutorial.plist",
                                                                         "img/tutorial.png");
        // One frame lets the new scene settle. The recorder is cleared after it, so the tests can
        // compare the whole list of played effects without sounds from the scene's start.
        eng::Director::getInstance()->runWithScene(SelectScene::createScene());
        harness.stepFrames(1);
        rec.clear();
    }

    // createScene() hands out the scene that holds the layer, not the layer itself, so the layer
    // is looked up by type among the scene's direct children. The result is null once another
    // scene has taken over.
    SelectScene* select() const {
        for (eng::Node* node : harness.findAll("/*")) {
            if (auto* layer = dynamic_cast<SelectScene*>(node))
                return layer;
        }
        return nullptr;
    }
    // This path matches menu items exactly three levels below the scene. The profile's buttons lie
    // five levels down and the confirmation's four, so neither mixes with the boys.
    std::vector<eng::MenuItemSprite*> boyButtons() const {
        return itemsIn(harness.findAll("/*/*/*"));
    }
    // Grow and another, in this order.
    std::vector<eng::MenuItemSprite*> profileButtons() const {
        return itemsIn(harness.findAll("43/44/*/*"));
    }
    // Yes and no, in this order.
    std::vector<eng::MenuItemSprite*> confirmButtons() const {
        return itemsIn(harness.findAll("65/*/*"));
    }
    void tapOn(const eng::Node* node) { harness.tap(testkit::Harness::centreOf(node)); }

    // The calls keep their order. Comparing the whole list with one entry therefore also proves
    // that no second sound was played, while back() looks at the latest sound alone.
    std::vector<std::string> played(Kind kind) const {
        std::vector<std::string> files;
        for (const testkit::AudioCall& call : rec.callsOf(kind))
            files.push_back(call.file);
        return files;
    }
    // The value texts of the profile card, top to bottom.
    std::vector<std::string> profileLines(std::vector<std::string>* captions = nullptr) const {
        std::vector<std::string> values;
        for (eng::Node* label : harness.findAll("43/44/45/*/*")) {
            // A node without label text becomes "?", so it shows up as a wrong line in a
            // comparison instead of vanishing.
            const std::string text = testkit::labelText(label).value_or("?");
            // Captions and values lie on the same level of the card. A value is recognised by its
            // anchor at the top left (0, 1); a label with another anchor counts as a caption and
            // is dropped when the caller passes no list.
            if (label->getAnchorPoint() == eng::Vec2(0.f, 1.f))
                values.push_back(text);
            else if (captions)
                captions->push_back(text);
        }
        return values;
    }

    testkit::Harness harness;
    testkit::AudioRecorder& rec = testkit::AudioRecorder::install();
    DataManager* data = DataManager::getInstance();
};

TEST_F(SelectSceneTest, ThreeBoysStandWithTheMiddleOneHigherAndBehind) {
    ASSERT_TRUE(select());
    EXPECT_EQ(harness.text("/*/42/*"), "请选择弟弟");
    EXPECT_EQ(harness.find("/*/42")->getPosition(), eng::Vec2(300, 974));
    const std::vector<eng::MenuItemSprite*> boys = boyButtons();
    ASSERT_EQ(boys.size(), 3u);
    const eng::Vec2 places[] = {{100, 362}, {300, 562}, {500, 362}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boys[i]->getPosition(), places[i]);
        // The draw order is 1024 minus y: the outer boys at y 362 get 662, the middle one at y 562
        // gets 462. The boy who stands higher is therefore drawn first and ends up behind the
        // others.
        EXPECT_EQ(boys[i]->getLocalZOrder(), static_cast<int>(1024 - places[i].y));
        // The picture shown while pressed is a different image at full size and in plain white,
        // without the shrinking and grey tint the settings buttons use.
        auto* picture = dynamic_cast<eng::Sprite*>(boys[i]->getSelectedImage());
        ASSERT_TRUE(picture);
        // Textures are compared by pointer, which relies on the cache returning one object per
        // file. File numbers start at 1, so boy 0 uses mini_chara01_5.png.
        EXPECT_EQ(picture->getTexture(), eng::TextureCache::getInstance().addImage(
                                             eng::format("img/mini_chara%02d_5.png", i + 1)));
        EXPECT_EQ(picture->getColor(), eng::Color3B::WHITE);
        EXPECT_EQ(picture->getScale(), 1.f);
    }
}

TEST_F(SelectSceneTest, EachBoysProfileShowsHisPortraitLinesAndVoice) {
    struct Boy {
        const char* voice;
        std::vector<std::string> lines;
    };
    // The third boy has no fixed lines, so the loop over them does nothing for him and his fifth
    // line alone is compared, with the profile file.
    const Boy boys[] = {
        {"voice/boy0_05.mp3", {"8月12日", "狮子座", "汉堡肉", "青椒", "踢足球"}},
        {"voice/boy1_12.mp3", {"1月20日", "水瓶座", "看书", "打雷", "弹钢琴"}},
        {"voice/boy2_08.mp3", {}},
    };
    const eng::ValueVector file =
        eng::FileUtils::getInstance().getValueVectorFromFile("plist/vandrel.plist");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        tapOn(boyButtons()[i]);
        ASSERT_TRUE(harness.find("/*/43"));
        // Comparing with a list of one entry means the tap plays the voice and no opening sound
        // besides it. This holds in later rounds because each round ends by clearing the recorder.
        EXPECT_EQ(played(Kind::PlayEffect), std::vector<std::string>{boys[i].voice});
        EXPECT_EQ(harness.text("/*/43/42/*"), "弟弟");
        eng::Node* portrait = harness.find("43/44/charaSprite");
        ASSERT_TRUE(portrait);
        EXPECT_EQ(dynamic_cast<eng::Sprite*>(portrait)->getTexture(),
                  eng::TextureCache::getInstance().addImage(
                      eng::format("img/profile_chara%02d_0.png", i + 1)));
        std::vector<std::string> captions;
        std::vector<std::string> lines = profileLines(&captions);
        EXPECT_EQ(captions,
                  (std::vector<std::string>{"生日: ", "星座: ", "喜欢: ", "讨厌: ", "趣味: "}));
        const eng::ValueMap& entry = file.at(i).asValueMap();
        // at() throws when the card has fewer lines than expected, so a missing line fails the
        // test instead of reading past the end.
        for (size_t k = 0; k < boys[i].lines.size(); ++k)
            EXPECT_EQ(lines.at(k), boys[i].lines[k]);
        EXPECT_EQ(lines.at(4), entry.at("pastime").asString());
        EXPECT_EQ(profileButtons().size(), 2u);

        tapOn(profileButtons()[1]);  // another
        EXPECT_EQ(harness.find("/*/43"), nullptr);
        EXPECT_EQ(played(Kind::PlayEffect).back(), kClose);
        rec.clear();
    }
}

TEST_F(SelectSceneTest, TheVoiceHoldRunsDownHereToo) {
    // The two levels are set far apart so the volume tells which one applied: voice level 3 gives
    // 3 * 0.3 = 0.9, effects level 0 gives 0. Both sounds go through the same kind of call.
    AudioManager::getInstance()->setSe(0);
    AudioManager::getInstance()->setVoice(3);
    tapOn(boyButtons()[1]);
    ASSERT_EQ(played(Kind::PlayEffect).back(), "voice/boy1_12.mp3");
    EXPECT_FLOAT_EQ(rec.callsOf(Kind::PlayEffect).back().volume, 0.9f);

    // The wait must outlast the time for which the voice's volume is held. Tapped too early, the
    // opening sound could still come out at 0.9 instead of the effects level.
    harness.stepSeconds(5);
    tapOn(profileButtons()[0]);  // grow
    ASSERT_EQ(played(Kind::PlayEffect).back(), AudioManager::kOpenSound);
    EXPECT_FLOAT_EQ(rec.callsOf(Kind::PlayEffect).back().volume, 0.f) << "the effects level";
}

TEST_F(SelectSceneTest, PortraitWearsTheCostumeOfTheBoysRecord) {
    // The costume is stored before the profile opens. Boy 1 with costume 2 gives
    // profile_chara02_2.png: the boy's number is raised by one, the costume number is used as it
    // is.
    Config::CharaData record = data->getCharaData(1);
    record.nowCostume = 2;
    data->charaCostumeUpdate(record, 1);
    select()->showCharaDetail(1);
    auto* portrait = dynamic_cast<eng::Sprite*>(harness.find("43/44/charaSprite"));
    ASSERT_TRUE(portrait);
    EXPECT_EQ(portrait->getTexture(),
              eng::TextureCache::getInstance().addImage("img/profile_chara02_2.png"));
}

TEST_F(SelectSceneTest, NoKeepsTheProfileAndYesFadesHomeOnceSavingNothing) {
    tapOn(boyButtons()[2]);
    tapOn(profileButtons()[0]);  // grow
    ASSERT_TRUE(harness.find("/*/65"));
    // The question is searched for among the window's children instead of at a fixed place, so a
    // change in their order does not matter. A child without text never equals the wanted string.
    bool asked = false;
    for (eng::Node* node : harness.findAll("/*/65/*"))
        asked |= testkit::labelText(node) == std::optional<std::string>("要培养「翔太」吗？");
    EXPECT_TRUE(asked);

    tapOn(confirmButtons()[1]);  // no
    EXPECT_EQ(harness.find("/*/65"), nullptr);
    EXPECT_TRUE(harness.find("/*/43"));
    EXPECT_EQ(played(Kind::PlayEffect).back(), kClose);

    tapOn(profileButtons()[0]);
    // Cleared after the profile's button has reopened the confirmation, so that the list checked
    // below starts with the tap on yes.
    rec.clear();
    // The button is kept in a variable because it is tapped again during the fade. That works as
    // long as the old scene, and the button with it, still exists at that moment.
    eng::Node* yes = confirmButtons().at(0);
    tapOn(yes);
    // The choice and the music change at the tap itself, before the fade has run.
    EXPECT_EQ(data->getMainChara(), 2);
    EXPECT_EQ(data->getOpFlg(), 1);
    EXPECT_EQ(rec.currentMusic(), "bgm/04main.mp3");
    harness.stepSeconds(0.3);
    harness.tap(eng::Vec2(300, 512));
    tapOn(yes);  // inside the fade: nothing more
    EXPECT_EQ(played(Kind::PlayEffect), std::vector<std::string>{kEnter});
    // Together with the 0.3 seconds above this makes 1.1 seconds, enough for the fade to finish,
    // as the check for a running transition confirms.
    harness.stepSeconds(0.8);
    EXPECT_TRUE(harness.firstOf<GameScene>("/*"));
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
    // The choice waits for the end of the tutorial to reach the file.
    EXPECT_FALSE(fs::exists(harness.writableDir() + "data.plist"));
}

TEST_F(SelectSceneTest, WithoutTheTitleScenesSheetTheProfileStillHasItsButtons) {
    // SetUp has already opened a selection with the sheet loaded. The running scene is dropped
    // first, then the frames, and then the selection is built anew without them.
    eng::Director::getInstance()->reset();
    eng::SpriteFrameCache::getInstance().removeAllSpriteFrames();
    start(false);
    tapOn(boyButtons().at(2));
    ASSERT_EQ(profileButtons().size(), 2u);
    tapOn(profileButtons()[0]);
    EXPECT_EQ(confirmButtons().size(), 2u);
}

TEST_F(SelectSceneTest, ABrokenProfileFileReadsAsEmptyLines) {
    // A copy of the demo pack whose profile file is replaced.
    const fs::path pack = harness.writableDir() + "pack";
    const fs::path demo = eng::FileUtils::getInstance().getAssetRoot();
    fs::create_directories(pack / "plist");
    // The other entries of the demo pack are linked, but plist becomes a real directory. Were it
    // linked too, writing the broken file would change the demo pack itself.
    for (const fs::directory_entry& entry : fs::directory_iterator(demo)) {
        if (entry.path().filename() != "plist")
            fs::create_directory_symlink(entry.path(), pack / entry.path().filename());
    }
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    const std::string one = "<dict><key>birth</key><string>5月5日</string></dict>";
    struct Case {
        const char* what;
        std::string body;
        std::vector<bool> empty;  // per boy
    };
    // In the first case the list ends after boy 0, so boys 1 and 2 find no row. In the last one a
    // broken row in the middle leaves boys 0 and 2 readable, which shows that rows are judged one
    // by one.
    const Case cases[] = {
        {"one boy only", "<array>" + one + "</array>", {false, true, true}},
        {"not a list", "<dict><key>birth</key><string>x</string></dict>", {true, true, true}},
        {"a text for boy 1",
         "<array>" + one + "<string>x</string>" + one + "</array>",
         {false, true, false}},
    };
    for (const Case& c : cases) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the profile reads it.
        std::ofstream(pack / "plist" / "vandrel.plist") << head << c.body << "</plist>\n";
        eng::FileUtils::getInstance().setAssetRoot(pack.string());
        for (int boy = 0; boy < 3; ++boy) {
            SCOPED_TRACE(testing::Message() << c.what << " " << boy);
            select()->showCharaDetail(boy);
            const std::vector<std::string> lines = profileLines();
            ASSERT_EQ(lines.size(), 5u);
            EXPECT_EQ(lines[0], c.empty[boy] ? "" : "5月5日");
            // Even a good row holds just the birthday here, so the other four lines stay empty for
            // each boy.
            for (int k = 1; k < 5; ++k)
                EXPECT_EQ(lines[k], "");
            // The window is removed before the next boy's opens; otherwise profileLines() would
            // collect the lines of both.
            select()->removeChildByTag(SelectScene::kTagCharaDetail);
        }
    }
}

TEST_F(SelectSceneTest, ProfileAndConfirmationShots) {
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    fs::create_directories(SORVEL_TEST_ARTIFACTS);
    const std::string dir = std::string(SORVEL_TEST_ARTIFACTS) + "/";
    harness.stepFrames(1);
    EXPECT_TRUE(view->saveFrame(dir + "select_boys.png"));
    tapOn(boyButtons()[0]);
    harness.stepFrames(1);
    EXPECT_TRUE(view->saveFrame(dir + "select_profile.png"));
    tapOn(profileButtons()[0]);
    harness.stepFrames(1);
    EXPECT_TRUE(view->saveFrame(dir + "select_confirm.png"));
    // The view is destroyed when the test returns, so the director must let go of its renderer
    // before that.
    eng::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
