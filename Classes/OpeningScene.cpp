/*
 * Plays the opening story in a child ScenarioLayer and then moves on to the boy selection. The
 * init method builds the player, queues the pages and shows the first one. When the story ends,
 * the player finds this layer through its parent and tag and calls load.
 */
#include "OpeningScene.h"

#include "AudioManager.h"
#include "Config.h"
#include "DataManager.h"
#include "LayerScene.h"
#include "ScenarioLayer.h"
#include "SelectScene.h"
#include "engine/Action.h"
#include "engine/Director.h"

namespace {

constexpr int kStoryOpening = 0;

}  // namespace

OpeningScene::OpeningScene()
    : visibleOrigin(eng::Director::getInstance()->getVisibleOrigin()),
      audioManager(*AudioManager::getInstance()) {}

eng::Scene* OpeningScene::createScene() {
    return LayerScene::create<OpeningScene>();
}

OpeningScene* OpeningScene::create() {
    return eng::createObject<OpeningScene>();
}

bool OpeningScene::init() {
    if (!eng::Layer::init())
        return false;
    setTag(Config::kTagOpeningScene);
    ScenarioLayer* player = ScenarioLayer::create();
    if (!player)
        return false;
    player->setPosition(0, 0);
    // The player has to be attached before showScenario: an empty story ends at once, and
    // endScenario then looks at the parent's tag.
    addChild(player, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
    player->setScenario("scenario/opening.plist", -1, false);
    DataManager::getInstance()->setStoryDate(kStoryOpening);
    player->showScenario();
    return true;
}

void OpeningScene::load() {
    audioManager.playBgm(AudioManager::kMainBgm);
    // The scene change waits in an action, so it comes after the player's endScenario, which calls
    // this method, has returned.
    runAction(eng::CallFunc::create([] {
        eng::Director::getInstance()->replaceSceneWithFade(3.0f, SelectScene::createScene(),
                                                           Config::kFadeColor);
    }));
}
