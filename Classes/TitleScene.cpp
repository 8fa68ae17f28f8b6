/*
 * Shows a form for the player's name and attribute, then hands both to AudioManager and fades to
 * the opening. The form is laid out from top to bottom, each row's y worked out from the row
 * above, so changing one height or gap shifts all that follows. Tapping an attribute only moves
 * the marker and remembers the choice; the OK button is what passes the values on.
 */
#include "TitleScene.h"

#include "AudioManager.h"
#include "Config.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "LayerScene.h"
#include "OpeningScene.h"
#include "SmallLayer.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/StringFormat.h"

namespace {

using GameLabel::kFont;
constexpr const char* kDefaultName = "哥哥";

// A node whose picture the asset pack lacks is null and left out.
void place(eng::Node* parent, eng::Node* node, float x, float y) {
    if (!node)
        return;
    node->setPosition(x, y);
    parent->addChild(node);
}

}  // namespace

// The sheet is loaded here because init, which runs after construction, makes the attribute
// buttons from cached sprite frames.
TitleScene::TitleScene() : dataManager(*DataManager::getInstance()) {
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/tutorial.plist",
                                                                 "img/tutorial.png");
}

eng::Scene* TitleScene::createScene() {
    return LayerScene::create<TitleScene>();
}

TitleScene* TitleScene::create() {
    return eng::createObject<TitleScene>();
}

bool TitleScene::init() {
    if (!eng::Layer::init())
        return false;
    eng::Director* director = eng::Director::getInstance();
    const eng::Size visibleSize = director->getVisibleSize();
    const eng::Vec2 origin = director->getVisibleOrigin();
    const eng::Size& size = getContentSize();

    AudioManager::getInstance()->playBgm("bgm/03lesson.mp3");

    eng::Sprite* background = eng::Sprite::create("img/scene_lesson.png");
    if (background)
        background->setColor(eng::Color3B::GRAY);
    place(this, background, origin.x + visibleSize.width / 2, origin.y + visibleSize.height / 2);

    const eng::Size frameSize(500, 570);
    // The form's rows are children of this layer, not of the frame, so they take their x from this
    // centre and their y from the chain that starts at it.
    const eng::Vec2 frameAt(size.width / 2, size.height / 2);
    place(this, SmallLayer::createFrame(frameSize.height, frameSize.width), frameAt.x, frameAt.y);

    eng::Label* namePrompt =
        GameLabel::create("请输入您的名字", 28, COLOR_TEXT, eng::anchor::MiddleBottom);
    // The label is anchored at its bottom, so its height is subtracted to leave 40 above it. With
    // the centre at 568 and a label 30 high, y is 568 + 285 - 30 - 40 = 783 and its top is at 813,
    // under the frame's edge at 853.
    const float namePromptY =
        frameAt.y + frameSize.height / 2 - SmallLayer::heightOf(namePrompt) - 40;
    place(this, namePrompt, frameAt.x, namePromptY);

    eng::Scale9Sprite* fieldBack =
        eng::Scale9Sprite::create("img/name_window.png", eng::Rect(10, 10, 60, 60), eng::Rect());
    eng::EditBox* nameField = eng::EditBox::create(eng::Size(260, 80), fieldBack);
    // Unlike the pictures and labels, which may be missing, the field is required: without it init
    // fails.
    if (!nameField)
        return false;
    nameField->setPlaceHolder(kDefaultName);
    nameField->setFont(kFont, 50);
    nameField->setFontColor(COLOR_TEXT);
    nameField->setMaxLength(AudioManager::kFormNameLength);
    nameField->setReturnType(eng::EditBox::ReturnType::Done);
    nameField->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    nameField->setDelegate(this);
    const float fieldY = namePromptY - SmallLayer::heightOf(nameField) - 20;
    place(this, nameField, frameAt.x, fieldY);

    eng::Label* genderPrompt =
        GameLabel::create("请选择您的属性", 28, COLOR_TEXT, eng::anchor::MiddleBottom);
    const float genderPromptY = fieldY - SmallLayer::heightOf(genderPrompt) - 20;
    place(this, genderPrompt, frameAt.x, genderPromptY);

    // Attribute 0 to the right of the frame's centre line, 1 to the left.
    eng::Menu* genderMenu = eng::Menu::create();
    // Keeps the size of the last button made, for the rows below. If neither can be made it stays
    // zero and buttonY stays 20 under the prompt, so the note still gets a place.
    eng::Size buttonSize;
    float buttonY = genderPromptY - 20;
    for (int i = 0; i < 2; ++i) {
        auto* button = eng::MenuItemSprite::create(
            eng::Sprite::createWithSpriteFrameName(eng::format("b_%d.png", i)), nullptr,
            [this](eng::MenuItem* sender) { selectGender(sender); });
        if (!button)
            continue;
        buttonSize = button->getContentSize();
        const float step = buttonSize.width / 2 + 10;
        buttonY = genderPromptY - buttonSize.height / 2 - 20;
        // The tag is the attribute's value: selectGender reads it back, and the marker's first
        // place is looked up by it.
        button->setTag(i);
        // With buttons 100 wide, step is 60: button 0 lands at +60 and button 1 at 60 - 120 = -60,
        // leaving 20 between them.
        button->setPosition(frameAt.x + step - 2 * step * i, buttonY);
        genderMenu->addChild(button);
    }
    // With the menu at (0, 0) a button's position is also valid in this layer, so the marker can
    // copy it unconverted, here and in selectGender.
    place(this, genderMenu, 0, 0);

    eng::Sprite* selectFrame = eng::Sprite::create("img/item_frame.png");
    if (selectFrame) {
        selectFrame->setName("select");
        if (eng::Node* chosen = genderMenu->getChildByTag(gender))
            selectFrame->setPosition(chosen->getPosition());
        addChild(selectFrame);
    }

    eng::Label* note =
        GameLabel::create("※名字和属性都无法变更", 24, COLOR_RED, eng::anchor::MiddleBottom);
    // buttonY is the buttons' centre, so half their height comes off first. At 400 with buttons
    // 100 high and a note 30 high, the note's bottom is at 310 and its top 10 under the buttons.
    const float noteY = buttonY - buttonSize.height / 2 - SmallLayer::heightOf(note) - 10;
    place(this, note, frameAt.x, noteY);

    eng::MenuItemSprite* ok = SmallLayer::createButton(
        "img/b_ok.png", AudioManager::kOpenSound,
        [this, nameField](eng::MenuItem* sender) { decide(nameField, sender); });
    if (ok) {
        ok->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        ok->setPosition(frameAt.x, noteY - buttonSize.height / 2);
        place(this, eng::Menu::create({ok}), 0, 0);
    }
    return true;
}

void TitleScene::selectGender(eng::MenuItem* button) {
    // Played by hand, as these buttons don't come from SmallLayer::createButton, which would add
    // the sound.
    AudioManager::getInstance()->playSound(AudioManager::kOpenSound);
    if (eng::Node* selectFrame = getChildByName("select"))
        selectFrame->setPosition(button->getPosition());
    gender = button->getTag();
}

void TitleScene::decide(eng::EditBox* nameField, eng::MenuItem* okButton) {
    // A second tap during the fade would start the fade again over a second opening.
    okButton->setEnabled(false);
    AudioManager* audio = AudioManager::getInstance();
    audio->setGender(gender);
    std::string name = nameField->getText();
    // The placeholder is only a hint and not part of the field's text, so an untouched field reads
    // as empty and the default name is filled in here.
    if (name.empty())
        name = kDefaultName;
    audio->setFormName(name);
    // Both values are set before this action is started, so they are in place when OpeningScene is
    // created.
    runAction(eng::CallFunc::create([] {
        eng::Director::getInstance()->replaceSceneWithFade(1.0f, OpeningScene::createScene(),
                                                           Config::kFadeColor);
    }));
}
