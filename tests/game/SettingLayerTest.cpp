// The settings window as the home screen's settings button opens it: the pop-in, the three level
// buttons cycling 0 to 3 with their sounds, the picture button after code 97, and both closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AudioManager.h"
#include "AudioRecorder.h"
#include "GameScene.h"
#include "Harness.h"
#include "Quibmanager.h"
#include "SettingLayer.h"
#include "SmallLayer.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;

constexpr const char* kOpen = "se/01button_opan.mp3";
constexpr const char* kClose = "se/02button_close.mp3";

// On screen, with the window centred on the 600 x 1024 design area: the 560 x 560 frame's
// lower-left corner lies at (20, 232); the 160 x 160 level buttons stand on y = 642.
const eng::Vec2 kBgmButton(120, 642);
// Inside the frame this is (280, 410), that is 300 - 20 and 642 - 232. If the frame moves or
// changes size, these screen points have to move with it.
const eng::Vec2 kSeButton(300, 642);
const eng::Vec2 kVoiceButton(480, 642);
const eng::Vec2 kPictureButton(120, 502);
const eng::Vec2 kWindowClose(545, 792);
// This point lies above the window, whose frame ends at y = 232 + 560 = 792. It belongs to the
// picture, while the window's own close button sits on the frame's upper edge.
const eng::Vec2 kPictureClose(550, 924);

// The window is tested on an empty scene, so a test controls when it is created and what lies
// below it. Levels are written to the settings and read back from there, and sounds are taken from
// the recorder.
class SettingLayerTest : public ::testing::Test {
protected:
    // The members are ready when this body runs, so the harness exists before the empty scene
    // starts.
    SettingLayerTest() {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    // Quibmanager is a singleton that outlives the fixture. Without this reset, a test that sent
    // code 97 would leave the picture button switched on for later tests, including the one that
    // expects it to be missing.
    ~SettingLayerTest() override { Quibmanager::getInstance()->reviewBtnFlg = false; }

    // Opens the window as the home scene does and lets it grow.
    SettingLayer* open() {
        SettingLayer* layer = SettingLayer::create();
        layer->setPosition(eng::Director::getInstance()->getVisibleOrigin());
        // The tag also serves as the draw order, which puts the window above children added with
        // the default order.
        scene->addChild(layer, GameScene::kTagSettingLayer, GameScene::kTagSettingLayer);
        // The pop-in is over after 0.3 seconds. Clearing the recorder afterwards lets the tests
        // count just the sounds of their own taps.
        harness.stepSeconds(0.3);
        rec.clear();
        return layer;
    }

    // A null item, an item of another type or a frame missing from the cache gives false instead
    // of a crash, so the result of buttonAt() can be passed in unchecked. Both pictures must show
    // the same frame, the pressed one at 0.95 size and in grey.
    static bool shows(eng::Node* item, const std::string& frame) {
        auto* button = dynamic_cast<eng::MenuItemSprite*>(item);
        auto* normal = button ? dynamic_cast<eng::Sprite*>(button->getNormalImage()) : nullptr;
        auto* pressed = button ? dynamic_cast<eng::Sprite*>(button->getSelectedImage()) : nullptr;
        eng::SpriteFrame* wanted = eng::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
        return normal && pressed && wanted && normal->isFrameDisplayed(wanted) &&
               pressed->isFrameDisplayed(wanted) && pressed->getScale() == 0.95f &&
               pressed->getColor() == eng::Color3B::GRAY;
    }

    // The level button whose centre lies at `at` on screen.
    eng::Node* buttonAt(const eng::Vec2& at) const {
        for (eng::Node* item : harness.findAll("36/*/*/*/*")) {
            auto* button = dynamic_cast<eng::MenuItemSprite*>(item);
            // The item's position is turned into a screen point through its parent and compared
            // exactly. This works once the window has grown to full size; while it is still
            // growing the points differ and the result is null.
            if (button &&
                button->getParent()->getNodeToWorldTransform().apply(button->getPosition()) == at)
                return button;
        }
        return nullptr;
    }

    // Adding the comparison adds 1 for a match and 0 otherwise. The count runs from the last clear
    // of the recorder, which open() does.
    size_t sounds(const std::string& file) const {
        size_t n = 0;
        for (const testkit::AudioCall& call : rec.callsOf(Kind::PlayEffect))
            n += call.file == file;
        return n;
    }

    testkit::Harness harness;
    testkit::AudioRecorder& rec = testkit::AudioRecorder::install();
    eng::Settings& settings = eng::Settings::getInstance();
    eng::Scene* scene = nullptr;
};

TEST_F(SettingLayerTest, FrameNamesFollowTheLevel) {
    // The name functions are static, so no window is needed. The level is written with two digits:
    // 0 becomes 00.
    EXPECT_EQ(SettingLayer::getBgmPath(0), "b_bgm00.png");
    EXPECT_EQ(SettingLayer::getSePath(3), "b_se03.png");
    EXPECT_EQ(SettingLayer::getVoicePath(1), "b_voice01.png");
    EXPECT_EQ(SettingLayer::getPushPath(2), "b_push02.png");
    // A level no frame exists for reads as the nearest one.
    EXPECT_EQ(SettingLayer::getBgmPath(7), "b_bgm03.png");
    EXPECT_EQ(SettingLayer::getSePath(-1), "b_se00.png");
}

TEST_F(SettingLayerTest, ShowWebLeavesTheOpenWindowAsItIs) {
    SettingLayer* layer = open();
    // Nodes are counted on two levels of the window before and after the call, so an added or
    // removed child on either would change the sum.
    const size_t nodes = harness.findAll("36/*").size() + harness.findAll("36/*/*/*").size();
    layer->ShowWeb();
    harness.stepSeconds(0.3);
    EXPECT_EQ(harness.findAll("36/*").size() + harness.findAll("36/*/*/*").size(), nodes);
    EXPECT_TRUE(rec.calls().empty());
}

TEST_F(SettingLayerTest, WindowPopsInFromTheCentreAndDimsAfterItHasGrown) {
    settings.setIntegerForKey("bgmKey", 0);
    // The window is built by hand because open() would skip the growth this test wants to see from
    // its first moment.
    SettingLayer* layer = SettingLayer::create();
    scene->addChild(layer, GameScene::kTagSettingLayer, GameScene::kTagSettingLayer);
    auto* background = dynamic_cast<SmallLayer*>(layer->getChildren().at(0));
    ASSERT_TRUE(background);
    EXPECT_EQ(background->getScale(), 0.f);
    EXPECT_EQ(background->getOpacity(), 0);
    // Part of the way through the growth the background is still fully transparent. The dimming to
    // 90 comes only when the scale has reached 1.
    harness.stepSeconds(0.1);
    EXPECT_GT(background->getScale(), 0.f);
    EXPECT_LT(background->getScale(), 1.f);
    EXPECT_EQ(background->getOpacity(), 0);
    harness.stepSeconds(0.2);
    EXPECT_EQ(background->getScale(), 1.f);
    EXPECT_EQ(background->getOpacity(), 90);

    EXPECT_TRUE(shows(buttonAt(kBgmButton), "b_bgm00.png"));
    // The effects and voice levels were not set in this test, so these two buttons show the level
    // used for a missing setting, 2.
    EXPECT_TRUE(shows(buttonAt(kSeButton), "b_se02.png"));
    EXPECT_TRUE(shows(buttonAt(kVoiceButton), "b_voice02.png"));
    EXPECT_EQ(buttonAt(kPictureButton), nullptr);  // no code 97 since start-up
    bool titled = false;
    for (eng::Node* node : harness.findAll("36/*/*"))
        titled |= testkit::labelText(node) == std::optional<std::string>("设定");
    EXPECT_TRUE(titled);
}

TEST_F(SettingLayerTest, EachButtonStepsEveryLevelToTheNextWithItsSounds) {
    // One row ties a setting's key to its button's place and to the function that names its
    // frames, so the steps below run unchanged for the three settings.
    struct Button {
        const char* key;
        eng::Vec2 at;
        std::string (*path)(int);
    };
    const Button buttons[] = {{"bgmKey", kBgmButton, &SettingLayer::getBgmPath},
                              {"seKey", kSeButton, &SettingLayer::getSePath},
                              {"voiceKey", kVoiceButton, &SettingLayer::getVoicePath}};
    struct Step {
        int stored, next;
    };
    // A damaged settings file may hold any level: it shows as the nearest and steps to 0.
    const Step steps[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {7, 0}, {-1, 0}};
    for (const Button& b : buttons) {
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << b.key << " " << s.stored);
            // The level is stored before the window opens, so the first picture must come from the
            // settings and not from a tap.
            settings.setIntegerForKey(b.key, s.stored);
            SettingLayer* layer = open();
            ASSERT_TRUE(shows(buttonAt(b.at), b.path(s.stored)));
            harness.tap(b.at);
            // The fallback -9 is no level a button can store, so a missing entry cannot pass for a
            // right one.
            EXPECT_EQ(settings.getIntegerForKey(b.key, -9), s.next);
            EXPECT_TRUE(shows(buttonAt(b.at), b.path(s.next)));
            // Every button sounds twice, the second time at the new level; effects turned off
            // sound once.
            const bool effects = std::string(b.key) == "seKey";
            // With effects going from 3 to 0 the second sound is left out, which gives 1; going
            // from 0 to 1 gives 2. Music and voice sound twice even when they reach 0.
            EXPECT_EQ(sounds(kOpen), effects && s.next == 0 ? 1u : 2u);
            if (std::string(b.key) == "bgmKey") {
                // One level is worth 0.3, so level 3 gives 0.9 and level 0 silence.
                EXPECT_FLOAT_EQ(rec.musicVolume(), s.next * 0.3f);
            }
            if (effects) {
                EXPECT_FLOAT_EQ(rec.effectsVolume(), s.next * 0.3f);
            }
            // The old window must be gone before the next round opens one, or buttonAt() could
            // find the old button at the same place.
            layer->removeFromParent();
            harness.stepFrames(1);
        }
    }
}

TEST_F(SettingLayerTest, EitherCloseShrinksTheWindowAndTakesTheLayerAway) {
    for (const bool viaPicture : {false, true}) {
        SCOPED_TRACE(viaPicture);
        // The picture button is there only after code 97, so the code is sent before the window
        // opens. Both rounds do this, which leaves the way of closing as their one difference.
        Quibmanager::getInstance()->JavaCallBack(97);
        SettingLayer* layer = open();
        auto* background = dynamic_cast<SmallLayer*>(layer->getChildren().at(0));
        if (viaPicture) {
            harness.tap(kPictureButton);
            EXPECT_EQ(sounds(kOpen), 1u);
            ASSERT_TRUE(harness.find("36/*/picture"));
        }
        harness.tap(viaPicture ? kPictureClose : kWindowClose);
        EXPECT_EQ(sounds(kClose), 1u);
        // The dimming goes away at once, within one frame, while the shrinking takes longer. After
        // a further 0.1 seconds the window is smaller but its layer is still in the scene.
        harness.stepFrames(1);
        EXPECT_EQ(background->getOpacity(), 0);
        harness.stepSeconds(0.1);
        EXPECT_GT(background->getScale(), 0.f);
        EXPECT_TRUE(scene->getChildByTag(GameScene::kTagSettingLayer));
        // Now the layer is gone and background with it, so the pointer must not be used from here
        // on.
        harness.stepSeconds(0.2);
        EXPECT_EQ(scene->getChildByTag(GameScene::kTagSettingLayer), nullptr);
        // One more frame lets the release of the sheet take effect. The second round then has to
        // load it again.
        harness.stepFrames(1);
        // The sheet went with the layer.
        EXPECT_FALSE(eng::SpriteFrameCache::getInstance().hasSpriteFrame("b_bgm00.png"));
    }
}

TEST_F(SettingLayerTest, PictureShowsOnceOverTheWindowWhoseButtonsStayActive) {
    Quibmanager::getInstance()->JavaCallBack(97);
    SettingLayer* layer = open();
    ASSERT_TRUE(buttonAt(kPictureButton));
    EXPECT_TRUE(shows(buttonAt(kPictureButton), "b_review.png"));
    harness.tap(kPictureButton);
    harness.stepSeconds(0.3);
    harness.tap(kPictureButton);  // under the picture, still the picture button: ignored
    auto* background = dynamic_cast<SmallLayer*>(layer->getChildren().at(0));
    EXPECT_EQ(harness.findAll("36/*/picture").size(), 1u);
    // The exact count shows that the second tap added neither another picture nor another close
    // button.
    EXPECT_EQ(background->getChildrenCount(), 6u);  // frame, plate, title, close, picture, close
    eng::Node* picture = harness.find("36/*/picture");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getScale(), 0.55f);
    EXPECT_EQ(picture->getPosition(), eng::Vec2(300, 512));
    EXPECT_EQ(sounds(kOpen), 1u);

    // The tap goes through to the effects button, which steps from the default 2 to 3. Had the
    // picture swallowed it, the setting would be missing and read as -9.
    harness.tap(kSeButton);  // covered by the picture, which takes no touches
    EXPECT_EQ(settings.getIntegerForKey("seKey", -9), 3);
}

TEST_F(SettingLayerTest, HomeScenesSettingsButtonOpensItAndEveryCloseTakesItAway) {
    // The real home scene replaces the empty one, so this test goes through the settings button
    // and does not use open().
    eng::Director::getInstance()->replaceScene(GameScene::createScene());
    harness.stepFrames(2);
    const eng::Vec2 settingsButton(545, 844);
    // Several rounds show that a closed window leaves nothing behind: each tap must bring exactly
    // one window, and after the close none may remain.
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        harness.tap(settingsButton);
        ASSERT_EQ(harness.findAll("/*/36").size(), 1u);
        harness.stepSeconds(0.3);
        harness.tap(kWindowClose);
        harness.stepSeconds(0.3);
        EXPECT_TRUE(harness.findAll("/*/36").empty());
    }
}

TEST_F(SettingLayerTest, SettingsWindowShot) {
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    // The room picture is added with the default draw order, so the window lies above it and the
    // shot shows the dimming over a real background.
    eng::Sprite* room = eng::Sprite::create("img/scene_room01.jpg");
    room->setPosition(300, 512);
    scene->addChild(room);
    Quibmanager::getInstance()->JavaCallBack(97);
    // Music at 0 and voice at 3, with effects left at the default, put three different level
    // pictures into one shot.
    settings.setIntegerForKey("bgmKey", 0);
    settings.setIntegerForKey("voiceKey", 3);
    open();
    harness.stepFrames(1);
    std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
    EXPECT_TRUE(view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) + "/settings_window.png"));
    // The director must not keep the renderer of a view that is destroyed on return.
    eng::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
