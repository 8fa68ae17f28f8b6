/*
 * Builds the choice as three stages on one layer: a menu of boys, a profile popup over it, and a
 * yes/no window over that. The boy's number travels from stage to stage in the button handlers'
 * captures, so no member holds a pending choice until choose() hands it to DataManager. Which
 * popup is open is read from the child tags: opening checks for the tag, and closing removes the
 * child that carries it. The yes answer ends the flow by storing the boy, saving, and fading to
 * the home scene.
 */
#include "SelectScene.h"

#include <string>

#include "AudioManager.h"
#include "CharaProfile.h"
#include "Config.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "GameScene.h"
#include "LayerScene.h"
#include "SmallLayer.h"
#include "TitleBar.h"
#include "engine/Action.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/StringFormat.h"

namespace {

constexpr int kBoys = 3;
constexpr const char* kSheet = "img/tutorial.plist";
constexpr const char* kSheetTexture = "img/tutorial.png";

// Indexed by boy number, so a larger kBoys needs a further path here; the missing entry would be a
// null pointer.
constexpr const char* kVoices[kBoys] = {"voice/boy0_05.mp3", "voice/boy1_12.mp3",
                                        "voice/boy2_08.mp3"};

}  // namespace

SelectScene::SelectScene()
    : visibleSize(eng::Director::getInstance()->getVisibleSize()),
      visibleOrigin(eng::Director::getInstance()->getVisibleOrigin()),
      dataManager(*DataManager::getInstance()),
      audioManager(*AudioManager::getInstance()) {}

eng::Scene* SelectScene::createScene() {
    return LayerScene::create<SelectScene>();
}

SelectScene* SelectScene::create() {
    return eng::createObject<SelectScene>();
}

bool SelectScene::init() {
    if (!eng::Layer::init())
        return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    eng::Random::seedC(static_cast<unsigned>(eng::Clock::now()));
    // The title scene leaves its sheet loaded for the profile's buttons; a selection reached
    // some other way loads it itself rather than build buttons without pictures.
    if (!eng::SpriteFrameCache::getInstance().hasSpriteFrame("b_grow.png"))
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet, kSheetTexture);

    eng::Sprite* background = eng::Sprite::create("img/scene_room02.jpg");
    background->setPosition(visibleOrigin.x + w / 2, visibleOrigin.y + h / 2);
    addChild(background);

    TitleBar::add(this, "请选择弟弟", 42);

    eng::Menu* boys = eng::Menu::create();
    for (int i = 0; i < kBoys; ++i) {
        // Boys count from 0 and picture files from 1: boy 0 takes "img/mini_chara01_5.png".
        const std::string picture = eng::format("img/mini_chara%02d_5.png", i + 1);
        auto* button =
            eng::MenuItemSprite::create(eng::Sprite::create(picture), eng::Sprite::create(picture),
                                        [this, i](eng::MenuItem*) { showCharaDetail(i); });
        // i % 2 lifts the middle boy by 200. With h = 1136, boys 0 and 2 stand at y 418 and boy 1
        // at 618, which gives the z-orders 718 and 518 below.
        const float y = h / 2 - 150 + (i % 2) * 200;
        // Each boy is centred in his third of the width: with w = 640, at about 107, 320 and 533.
        button->setPosition(w / 3 * (i + 0.5f), y);
        // The lower boys 0 and 2 stand in front of boy 1.
        boys->addChild(button, static_cast<int>(h - y));
    }
    // The buttons are placed relative to the menu, so the visible origin is added once, here.
    boys->setPosition(visibleOrigin);
    addChild(boys);
    return true;
}

void SelectScene::showCharaDetail(int boy) {
    // The tag test keeps a repeated tap from restarting the voice and stacking a second view, of
    // which a removal by tag would take away just one.
    if (boy < 0 || boy >= kBoys || getChildByTag(kTagCharaDetail))
        return;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    audioManager.playVoice(kVoices[boy]);
    SmallLayer* popup = SmallLayer::create();
    const Config::CharaData record = dataManager.getCharaData(boy);

    eng::Sprite* background = eng::Sprite::create(eng::format("img/profile_back%02d.png", boy + 1));
    background->setPosition(w / 2, h / 2);
    popup->addChild(background);

    const float barHeight = SmallLayer::heightOf(TitleBar::add(popup, "弟弟", 42));

    const CharaProfile::Nodes profile =
        CharaProfile::build(popup, boy, record.nowCostume, barHeight, "趣味: ");
    eng::Layer* content = profile.content;
    eng::Sprite* card = profile.card;
    // The buttons hang under the card: without it the view would open with no way back.
    if (!card)
        return;
    const eng::Size cardSize = card->getContentSize();

    eng::MenuItemSprite* grow = SmallLayer::createFrameButton(
        "b_grow.png", "", [this, boy](eng::MenuItem*) { showCharaWindow(boy); });
    grow->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    // The buttons are anchored at their top middle and stacked downwards with gaps of 5. A card
    // centred at y 600 and 400 high puts this button's top at 395; if the button is 80 high, the
    // next one starts at 310.
    grow->setPosition(card->getPositionX(), card->getPositionY() - cardSize.height / 2 - 5);
    eng::MenuItemSprite* another = SmallLayer::createFrameButton(
        "b_another.png", AudioManager::kCloseSound,
        [this](eng::MenuItem*) { removeChildByTag(kTagCharaDetail); });
    another->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    another->setPosition(grow->getPositionX(),
                         grow->getPositionY() - grow->getContentSize().height - 5);
    SmallLayer::addButtonMenu(content, {grow, another});

    eng::Label* note = GameLabel::create("※亲密度提升后\n就能培养其他的弟弟了", 20, COLOR_RED,
                                         eng::Vec2(0.f, 1.f));
    note->setPosition(another->getPositionX() - another->getContentSize().width / 2 + 20,
                      another->getPositionY() - another->getContentSize().height - 10);
    content->addChild(note);

    popup->setPosition(visibleOrigin);
    // Added last, so the early return for a missing card leaves the tag free and a later tap can
    // try again.
    addChild(popup, kTagCharaDetail, kTagCharaDetail);
}

void SelectScene::showCharaWindow(int boy) {
    if (boy < 0 || boy >= kBoys || getChildByTag(Config::kTagSmallLayerSub))
        return;
    // Comes after the guard, so a tap refused there does not reach this sound.
    audioManager.playSound(AudioManager::kOpenSound);
    const Config::CharaData record = dataManager.getCharaData(boy);

    SmallLayer* popup = SmallLayer::addTo(this, Config::kTagSmallLayerSub, visibleOrigin);
    if (!popup)
        return;

    const SmallLayer::BoyQuestion window =
        SmallLayer::addBoyQuestion(popup, boy, "确认", "要培养「" + record.name + "」吗？");

    eng::MenuItemSprite* yes = SmallLayer::createButton(
        "img/b_yes.png", AudioManager::kEnterSound, [this, boy](eng::MenuItem* sender) {
            // A second yes during the fade would save again and start a second fade.
            static_cast<eng::Menu*>(sender->getParent())->setEnabled(false);
            choose(boy);
        });
    eng::MenuItemSprite* no = SmallLayer::createButton(
        "img/b_no.png", AudioManager::kCloseSound,
        [this](eng::MenuItem*) { removeChildByTag(Config::kTagSmallLayerSub); });
    SmallLayer::placeBoyAnswers(window, yes, no);
    // The yes handler casts its parent to eng::Menu, so the buttons must sit directly in a menu.
    // Both share this one, so disabling it on yes covers no as well, and the window stays up
    // during the fade.
    SmallLayer::addButtonMenu(popup, {yes, no});
}

void SelectScene::choose(int boy) {
    // Both values are set before save(), so whatever it writes holds the boy and the opening flag
    // together.
    dataManager.setMainChara(boy);
    dataManager.setOpFlg(1);
    dataManager.save();
    audioManager.playBgm(AudioManager::kMainBgm);
    // The home scene is created inside the action, once the boy is set, so its construction can
    // already read the new choice.
    runAction(eng::CallFunc::create([] {
        eng::Director::getInstance()->replaceSceneWithFade(1.0f, GameScene::createScene(),
                                                           Config::kFadeColor);
    }));
}
