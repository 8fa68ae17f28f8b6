// The title scene as a first-run player meets it: the name field, the two attributes with the
// "select" frame, and OK storing both before the fade to the opening.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "AudioRecorder.h"
#include "Harness.h"
#include "OpeningScene.h"
#include "TitleScene.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/Menu.h"
#include "engine/Settings.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;

// Played by the attribute buttons and by OK alike, so the tests count it to see how many taps
// acted.
constexpr const char* kOpen = "se/01button_opan.mp3";

class TitleSceneTest : public ::testing::Test {
protected:
    // Members are built before this body, so the recorder is installed by the time the title scene
    // starts. The one stepped frame comes before any test looks for nodes.
    TitleSceneTest() {
        eng::Director::getInstance()->runWithScene(TitleScene::createScene());
        harness.stepFrames(1);
    }

    template <class T>
    T* child() const {
        // Searches afresh on each call, so the same helper finds the edit box on the title and,
        // after the fade, the OpeningScene. The first node of the type wins.
        for (eng::Node* node : harness.findAll("*")) {
            if (auto* found = dynamic_cast<T*>(node))
                return found;
        }
        return nullptr;
    }
    // The attribute button for `gender` (its tag), in the menu beside the OK menu.
    eng::MenuItemSprite* attributeButton(int gender) const {
        // The tag alone may match nodes of other kinds; the cast lets only menu items through.
        for (eng::Node* node : harness.findAll("*/*/" + std::to_string(gender))) {
            if (auto* item = dynamic_cast<eng::MenuItemSprite*>(node))
                return item;
        }
        return nullptr;
    }
    // Tells OK from the attribute buttons by its menu: OK is alone in its own, while the
    // attributes share one. A second item in the OK menu would break this lookup.
    eng::MenuItemSprite* okButton() const {
        for (eng::Node* node : harness.findAll("*/*/*")) {
            auto* item = dynamic_cast<eng::MenuItemSprite*>(node);
            if (item && item->getParent()->getChildrenCount() == 1)
                return item;
        }
        return nullptr;
    }
    void tapOn(const eng::Node* node) { harness.tap(testkit::Harness::centreOf(node)); }
    size_t sounds(const std::string& file) const {
        size_t n = 0;
        // Counts effects only, not music; each comparison adds 0 or 1.
        for (const testkit::AudioCall& call : rec.callsOf(Kind::PlayEffect))
            n += call.file == file;
        return n;
    }
    // Taps the name field and types through the window's text input.
    void typeName(const std::vector<std::string>& pieces) {
        // The text and key calls below are static and name no field, so the tap has to come first
        // to make this field the one that receives them. Return then ends the editing.
        tapOn(child<eng::EditBox>());
        for (const std::string& piece : pieces)
            eng::EditBox::handleTextInput(piece);
        eng::EditBox::handleKey(eng::View::Key::Return);
    }

    testkit::Harness harness;
    testkit::AudioRecorder& rec = testkit::AudioRecorder::install();
    eng::Settings& settings = eng::Settings::getInstance();
};

TEST_F(TitleSceneTest, OkUntouchedStoresBrotherAndTheDefaultNameThenFadesToTheOpening) {
    EXPECT_EQ(AudioManager::getInstance()->getNowPlayBgm(), "bgm/03lesson.mp3");
    eng::EditBox* field = child<eng::EditBox>();
    ASSERT_TRUE(field);
    // The placeholder is also what gets stored when nothing is typed, as the check after OK shows.
    EXPECT_EQ(field->getPlaceHolder(), "哥哥");
    EXPECT_EQ(field->getMaxLength(), 5);
    EXPECT_EQ(field->getContentSize(), eng::Size(260, 80));
    ASSERT_TRUE(attributeButton(0) && attributeButton(1));
    // Attribute 0 right of the centre line, 1 left of it; the frame over the default 1.
    EXPECT_GT(attributeButton(0)->getPositionX(), 300);
    EXPECT_LT(attributeButton(1)->getPositionX(), 300);
    // The buttons mirror each other about x = 300, the middle of the 600 wide screen.
    EXPECT_FLOAT_EQ(attributeButton(0)->getPositionX() - 300,
                    300 - attributeButton(1)->getPositionX());
    EXPECT_EQ(harness.find("select")->getPosition(), attributeButton(1)->getPosition());

    tapOn(okButton());
    // The fallback -1 is neither attribute, so a missing key cannot pass for a stored choice.
    EXPECT_EQ(settings.getIntegerForKey("genderKey", -1), 1);
    EXPECT_EQ(settings.getStringForKey("formNameKey", ""), "哥哥");
    EXPECT_EQ(AudioManager::getInstance()->getNickname(), "哥哥");
    EXPECT_EQ(sounds(kOpen), 1u);
    // 0.3 s here and 0.7 s below make up the one second fade, so this second tap lands in the
    // middle of it.
    harness.stepSeconds(0.3);
    tapOn(okButton());  // inside the fade: acts no more
    EXPECT_EQ(sounds(kOpen), 1u);
    harness.stepSeconds(0.7);
    harness.stepFrames(1);  // the closure that starts the fade ran one frame after the tap
    EXPECT_TRUE(child<OpeningScene>());
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
}

TEST_F(TitleSceneTest, AttributeZeroMovesTheFrameAndMakesTheBoysSaySister) {
    tapOn(attributeButton(0));
    EXPECT_EQ(harness.find("select")->getPosition(), attributeButton(0)->getPosition());
    tapOn(attributeButton(0));  // again: the same choice, the sound again
    EXPECT_EQ(harness.find("select")->getPosition(), attributeButton(0)->getPosition());
    EXPECT_EQ(sounds(kOpen), 2u);
    EXPECT_EQ(settings.getIntegerForKey("genderKey", -1), -1) << "nothing stored before OK";
    // Goes to 1 and back to 0 so that OK has to store the last choice, not the first or the
    // default.
    tapOn(attributeButton(1));
    tapOn(attributeButton(0));
    tapOn(okButton());
    EXPECT_EQ(settings.getIntegerForKey("genderKey", -1), 0);
    // No name was typed, so the nickname follows the attribute: 姐姐 for 0, where the untouched
    // screen gave 哥哥 for 1.
    EXPECT_EQ(AudioManager::getInstance()->getNickname(), "姐姐");
}

TEST_F(TitleSceneTest, FiveCharactersAreStoredWholeAndASixthIsRefused) {
    struct Case {
        std::vector<std::string> typed;
        const char* stored;
    };
    // Each piece is one text input. The limit counts characters, not bytes: the first case is 5
    // characters but 9 bytes in UTF-8. An input that is too long is cut rather than dropped whole,
    // so abcdefg leaves abcde. Spaces count and are not trimmed.
    const Case cases[] = {
        {{"小", "明", "Ab", "c"}, "小明Abc"},
        {{"一二三四五"}, "一二三四五"},
        {{"一二三四五", "六"}, "一二三四五"},
        {{"abcdefg"}, "abcde"},
        {{" 小明 "}, " 小明 "},  // kept as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // All cases share one field, which would otherwise still be full from the case before.
        child<eng::EditBox>()->setText("");
        typeName(c.typed);
        EXPECT_EQ(child<eng::EditBox>()->getText(), c.stored);
    }
    // Pressed only after the last case, so the stored name is that one, with both its spaces.
    tapOn(okButton());
    EXPECT_EQ(settings.getStringForKey("formNameKey", ""), " 小明 ");
}

TEST_F(TitleSceneTest, TitleShot) {
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    // The director outlives this test but the view does not, so the renderer is taken away again
    // at the end, before the view is destroyed. The save is checked with EXPECT so that a failure
    // still reaches that reset.
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    typeName({"小明"});
    tapOn(attributeButton(0));
    // Draws a frame with the typed name and the moved selection before the picture is saved.
    harness.stepFrames(1);
    std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
    EXPECT_TRUE(view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) + "/title.png"));
    eng::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
