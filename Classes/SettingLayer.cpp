/*
 * Builds the settings window around volume buttons that share one tap handler, each described by a
 * constant record of getter, setter and frame path. AudioManager holds the levels; a tap reads the
 * level there, stores the next one and redraws the button from what was stored. The window's parts
 * hang under one background node, whose scale and opacity carry the opening and closing, and the
 * closing animation ends by removing the whole layer. The sprite sheet is loaded in the
 * constructor, before init() builds from it, and dropped in the destructor.
 */
#include "SettingLayer.h"

#include <algorithm>

#include "AudioManager.h"
#include "Quibmanager.h"
#include "SmallLayer.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"

namespace {

constexpr const char* kSheet = "img/setting.plist";
constexpr const char* kSheetTexture = "img/setting.png";
constexpr const char* kPictureName = "picture";
constexpr float kFrameSize = 560;
constexpr float kPopSeconds = 0.2f;
constexpr int kMaxLevel = 3;

// A level read from a damaged settings file names no frame: show the nearest one.
std::string levelFrame(const char* pattern, int level) {
    // Clamping affects the picture alone, not the stored level: 7 shows "b_bgm03.png" and -1 shows
    // "b_bgm00.png".
    return eng::format(pattern, std::clamp(level, 0, kMaxLevel));
}

// One volume button: its level in AudioManager and its frames.
struct LevelButton {
    // Pointers to members let changeLevel serve each kind of volume without a branch per kind.
    int (AudioManager::*get)();
    void (AudioManager::*set)(int);
    std::string (*path)(int);
    bool soundsAtNewLevel;  // the effects button plays the button sound again at its new volume
};

const LevelButton kBgmButton{&AudioManager::getBgm, &AudioManager::setBgm,
                             &SettingLayer::getBgmPath, false};
const LevelButton kSeButton{&AudioManager::getSe, &AudioManager::setSe, &SettingLayer::getSePath,
                            true};
const LevelButton kVoiceButton{&AudioManager::getVoice, &AudioManager::setVoice,
                               &SettingLayer::getVoicePath, false};

// 3 wraps to 0; so does a level outside 0 to 3.
int nextLevel(int level) {
    // Taps run 0, 1, 2, 3, 0. A stored 7, drawn as level 3, also goes to 0, so it behaves like the
    // level the button shows.
    return level >= 0 && level < kMaxLevel ? level + 1 : 0;
}

// The first sound plays before the level changes, so the effects button is heard at its old volume
// and then at its new one: from 1 to 2 it sounds twice. From 3 to 0 the second sound is skipped,
// as the effects are then off.
void changeLevel(AudioManager* audio, const LevelButton& kind, eng::MenuItem* sender) {
    audio->playSound(AudioManager::kOpenSound);
    const int level = nextLevel((audio->*kind.get)());
    (audio->*kind.set)(level);
    if (kind.soundsAtNewLevel && level != 0)
        audio->playSound(AudioManager::kOpenSound);
    // Read back from AudioManager rather than taken from `level`, so the button shows what is
    // really stored.
    const std::string frame = kind.path((audio->*kind.get)());
    auto* button = static_cast<eng::MenuItemSprite*>(sender);
    // Both images must change, or a press would flash the old level. Each gets its own sprite
    // because a node can have just one parent.
    button->setNormalImage(eng::Sprite::createWithSpriteFrameName(frame));
    button->setSelectedImage(
        SmallLayer::pressedLook(eng::Sprite::createWithSpriteFrameName(frame)));
}

// The handler keeps `kind` by reference, so the record must outlive the button. The constants
// above do; a temporary LevelButton would leave the reference dangling.
eng::MenuItemSprite* createLevelButton(AudioManager* audio, const LevelButton& kind) {
    return SmallLayer::createFrameButton(
        kind.path((audio->*kind.get)()), "",
        [audio, &kind](eng::MenuItem* sender) { changeLevel(audio, kind, sender); });
}

}  // namespace

SettingLayer::SettingLayer() : audioManager(AudioManager::getInstance()) {
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet, kSheetTexture);
}

// The sheet leaves the shared caches with this layer, and the next settings layer loads it again.
// This expects one such layer at a time: changeLevel looks frames up by name on each tap and would
// not find them after another layer's end.
SettingLayer::~SettingLayer() {
    eng::TextureCache::getInstance().removeTextureForKey(kSheetTexture);
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
}

SettingLayer* SettingLayer::create() {
    return eng::createObject<SettingLayer>();
}

// The path functions for the volume buttons are static and take a single int because the button
// records store their addresses as plain function pointers.
std::string SettingLayer::getBgmPath(int level) {
    return levelFrame("b_bgm%02d.png", level);
}

std::string SettingLayer::getSePath(int level) {
    return levelFrame("b_se%02d.png", level);
}

std::string SettingLayer::getVoicePath(int level) {
    return levelFrame("b_voice%02d.png", level);
}

std::string SettingLayer::getPushPath(int level) {
    return levelFrame("b_push%02d.png", level);
}

void SettingLayer::ShowWeb() {}

bool SettingLayer::init() {
    if (!eng::Layer::init())
        return false;

    SmallLayer* background = SmallLayer::create();
    // Starts shrunk and transparent; popIn() at the end of init brings the window in once its
    // contents are complete.
    background->setScale(0.f);
    background->setOpacity(0);
    addChild(background);

    eng::Scale9Sprite* frame = SmallLayer::createFrame(kFrameSize, kFrameSize);
    background->addChild(frame);
    SmallLayer::addTitle(SmallLayer::addTitlePlate(background, frame), "设定");

    // Built first because the other two buttons are placed from its position and size.
    eng::MenuItemSprite* se = createLevelButton(audioManager, kSeButton);
    const eng::Size seSize = se->getContentSize();
    se->setPosition(kFrameSize / 2, kFrameSize - seSize.height / 2 - 70);
    eng::MenuItemSprite* bgm = createLevelButton(audioManager, kBgmButton);
    // Leaves 20 between the buttons' edges. With buttons 120 wide, the middle one sits at x 280,
    // this one at 280 - 60 - 20 - 60 = 140, and the voice button at 420.
    bgm->setPosition(se->getPositionX() - seSize.width / 2 - 20 - bgm->getContentSize().width / 2,
                     se->getPositionY());
    eng::MenuItemSprite* voice = createLevelButton(audioManager, kVoiceButton);
    voice->setPosition(
        se->getPositionX() + seSize.width / 2 + 20 + voice->getContentSize().width / 2,
        se->getPositionY());

    // The flag is read once, while the window is built; a later change shows at the next opening.
    if (Quibmanager::getInstance()->reviewBtnFlg) {
        eng::MenuItemSprite* picture = SmallLayer::createFrameButton(
            "b_review.png", "", [this, background](eng::MenuItem*) { showPicture(background); });
        picture->setPosition(bgm->getPositionX(), se->getPositionY() - seSize.height / 2 - 20 -
                                                      picture->getContentSize().height / 2);
        SmallLayer::addButtonMenu(frame, {picture});
    }
    SmallLayer::addButtonMenu(frame, {se, bgm, voice});

    eng::MenuItemSprite* windowClose = SmallLayer::createButton(
        "img/b_close.png", "", [this, background](eng::MenuItem*) { close(background); });
    // Placed in the background's coordinates, not the frame's: the button's right edge meets the
    // frame's right edge, and its centre lies on the frame's top edge.
    windowClose->setPosition(
        frame->getPositionX() + kFrameSize / 2 - windowClose->getContentSize().width / 2,
        frame->getPositionY() + kFrameSize / 2);
    SmallLayer::addButtonMenu(background, {windowClose});

    background->popIn();
    return true;
}

void SettingLayer::showPicture(SmallLayer* background) {
    // Shown once: further taps would pile up pictures and close buttons.
    if (background->getChildByName(kPictureName))
        return;
    audioManager->playSound(AudioManager::kOpenSound);
    eng::Director* director = eng::Director::getInstance();
    const eng::Size visibleSize = director->getVisibleSize();
    const eng::Vec2 origin = director->getVisibleOrigin();

    eng::Sprite* picture = eng::Sprite::create("img/weixintuijian.jpg");
    // This name is what the guard above looks for; without it each tap would add another picture.
    picture->setName(kPictureName);
    picture->setScale(0.55f);
    picture->setPosition(origin.x + visibleSize.width / 2, origin.y + visibleSize.height / 2);
    background->addChild(picture);

    // Closes the whole settings window, not just the picture, since both hang under the same
    // background.
    eng::MenuItemSprite* pictureClose = SmallLayer::createButton(
        "img/b_close.png", "", [this, background](eng::MenuItem*) { close(background); });
    pictureClose->setPosition(origin.x + visibleSize.width - 50,
                              origin.y + visibleSize.height - 100);
    SmallLayer::addButtonMenu(background, {pictureClose});

    background->popIn();
}

// Hides the background at once, lets the 0.2 s shrink run, and removes the layer last, because the
// removal takes the background and its running actions along. The actions run on a child of this
// layer, which ties the captured `this` to the layer's own life.
void SettingLayer::close(SmallLayer* background) {
    audioManager->playSound(AudioManager::kCloseSound);
    // The layer goes with its window, so no empty settings layer stays on the home scene.
    background->runAction(eng::Sequence::create(
        {eng::CallFunc::create([background] { background->setOpacity(0); }),
         eng::ScaleTo::create(kPopSeconds, 0.f),
         eng::CallFunc::create([this] { removeFromParentAndCleanup(true); })}));
}
