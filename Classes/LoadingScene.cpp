/*
 * Builds the loading picture and starts two tracks of timed actions that run side by side: one on
 * the scene ends in load, the other, on the gauge if there is one, ends in startGame. The tracks
 * meet only in saveRead. readSave sets it once the save data is there, and startGame will not
 * leave before that, calling readSave itself if load did not succeed. After that, the opening flag
 * in DataManager picks the next scene.
 */
#include "LoadingScene.h"

#include "AudioManager.h"
#include "Config.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "GameScene.h"
#include "LayerScene.h"
#include "TitleScene.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace {

constexpr const char* kSheet = "img/loading.plist";
constexpr const char* kSheetTexture = "img/loading.png";
constexpr const char* kMainBgm = AudioManager::kMainBgm;

}  // namespace

LoadingScene::LoadingScene() {
    eng::Director* director = eng::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    // The sheet has to be registered before init runs, because init looks up the splash and the
    // silhouette by frame name alone.
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet, kSheetTexture);
}

LoadingScene::~LoadingScene() {
    // Undoes what the constructor registered. The texture is dropped by its picture path and the
    // frames by the plist path, so both constants must stay those passed to
    // addSpriteFramesWithFile.
    eng::TextureCache::getInstance().removeTextureForKey(kSheetTexture);
    eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
}

eng::Scene* LoadingScene::createScene() {
    return LayerScene::create<LoadingScene>();
}

LoadingScene* LoadingScene::create() {
    return eng::createObject<LoadingScene>();
}

bool LoadingScene::init() {
    if (!eng::Layer::init())
        return false;
    const eng::Vec2 centre(visibleOrigin.x + visibleSize.width / 2,
                           visibleOrigin.y + visibleSize.height / 2);

    if (eng::Sprite* splash = eng::Sprite::createWithSpriteFrameName("main768_1024.png")) {
        splash->setPosition(centre);
        // The tag doubles as the z-order, so the splash at 5 covers the background at 0 until
        // showSplash removes it.
        addChild(splash, kTagSplash, kTagSplash);
    }
    scheduleOnce([this](float delay) { showSplash(delay); }, kSplashTime, "showSplash");

    eng::Sprite* background = eng::Sprite::create("img/scene_lesson.png");
    // Stays null when the background, the silhouette or the timer can't be made; the end of init
    // then picks another node to time the hand-over.
    eng::ProgressTimer* gauge = nullptr;
    if (background) {
        background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        background->setPosition(centre);
        addChild(background, 0);
        // Placed inside the background with screen numbers, as the layout has always been.
        if (eng::Sprite* silhouette = eng::Sprite::createWithSpriteFrameName("hiyoko_black.png")) {
            const float h = silhouette->getContentSize().height;
            silhouette->setPosition(visibleSize.width / 2 + visibleOrigin.x + 80,
                                    background->getPositionY() + h / 3);
            background->addChild(silhouette);
            const eng::Vec2 at = silhouette->getPosition();

            gauge = eng::ProgressTimer::create(eng::Sprite::create("img/hiyoko2.png"));
            if (gauge) {
                gauge->setType(eng::ProgressTimer::Type::BAR);
                gauge->setPosition(at);
                // A bar whose midpoint is at the bottom and whose change rate is vertical only
                // keeps its full width and fills upwards.
                gauge->setMidpoint(eng::Vec2(0, 0));
                gauge->setBarChangeRate(eng::Vec2(0, 1));
                gauge->setPercentage(0);
                background->addChild(gauge, kTagGauge, kTagGauge);
            }
            if (eng::Label* caption =
                    GameLabel::create("Loading...", 30, COLOR_TEXT, eng::anchor::MiddleTop)) {
                // Hangs the text 30 below the silhouette's lower half: with at.y = 600 and h = 200
                // its top edge lies at 600 - 100 - 30 = 470.
                caption->setPosition(at.x, at.y - h / 2 - 30);
                background->addChild(caption, kTagCaption, kTagCaption);
            }
        }
    }

    // load does its work in one go on the main thread, so it is put off until the pictures above
    // have had time to appear.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kLoadDelay), eng::CallFunc::create([this] { load(); })}));
    scheduleOnce([this](float delay) { showDorvAd(delay); }, kSplashTime, "showDorvAd");

    eng::FiniteTimeAction* handOver = eng::CallFunc::create([this] { startGame(); });
    if (gauge) {
        // The percentage was set to 0 above, so the bar runs its whole length. startGame comes at
        // 2.6 + 1.0 = 3.6 s, the same sum the other branch waits for.
        gauge->runAction(eng::Sequence::create(
            {eng::ProgressFromTo::create(kGaugeTime, gauge->getPercentage(), 100),
             eng::DelayTime::create(kHandOverDelay), handOver}));
    } else {
        // Without the gauge picture the hand-over keeps its time.
        runAction(
            eng::Sequence::create({eng::DelayTime::create(kGaugeTime + kHandOverDelay), handOver}));
    }
    return true;
}

void LoadingScene::showSplash(float) {
    if (eng::Node* splash = getChildByTag(kTagSplash))
        splash->runAction(
            eng::Sequence::create({eng::FadeOut::create(0.5f), eng::RemoveSelf::create()}));
}

void LoadingScene::showDorvAd(float) {}

void LoadingScene::load() {
    AudioManager* audio = AudioManager::getInstance();
    audio->preloadBgm(DataManager::getInstance()->getOpFlg());
    audio->preloadSe();
    audio->preloadVoice();
    readSave();
}

bool LoadingScene::readSave() {
    DataManager* data = DataManager::getInstance();
    data->load();
    // Leaving here, before the first setter, keeps the start date, the toys and the penalty from
    // being applied to data that was not read. saveRead stays false, so startGame tries again.
    if (data->hasUnreadSave())
        return false;
    // From here on startGame skips readSave, so the steps below run once in the life of the scene.
    saveRead = true;
    if (data->getStartGameDate() == 0)
        data->setStartGameDate(DataManager::today());
    if (data->getOpFlg() == 1)
        AudioManager::getInstance()->playBgm(kMainBgm);
    data->addSleepToy();

    // A level-up whose stage never ended costs the level it reached.
    if (data->getActionEnd() == 0) {
        // Marking the stage as ended means the same unfinished stage does not cost another level
        // the next time this check runs.
        data->setActionEnd(1);
        data->charaDataUpdate(DataManager::levelTakenBack(data->getCharaData()));
    }
    return true;
}

void LoadingScene::startGame() {
    // A save that could not be read yet is no first run: the scene waits for it.
    if (!saveRead && !readSave()) {
        // Each retry is a one-shot timer that enters startGame again, so the attempts go on at
        // this interval until readSave returns true.
        scheduleOnce([this](float) { startGame(); }, kReadRetryDelay, "startGame");
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    // Any value but 0 leads to the home scene, while readSave starts the music for the value 1
    // only; other values get it here.
    if (DataManager::getInstance()->getOpFlg() != 0) {
        AudioManager::getInstance()->playBgm(kMainBgm);
        director->replaceScene(GameScene::createScene());
        return;
    }
    director->replaceScene(TitleScene::createScene());
}
