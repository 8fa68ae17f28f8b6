#include "Story.h"

#include "DataManager.h"
#include "ScenarioLayer.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"

namespace desktop {

namespace {

constexpr float kAutoTapEvery = 1.5f;
constexpr int kAutoTouchId = 99;

}  // namespace

void playStory(const std::string& file, bool autoTap) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    ScenarioLayer* player = ScenarioLayer::create();
    scene->addChild(player);
    player->setScenario(file, -1, false);
    ENG_LOG_INFO("story: %s, %zu pages", file.c_str(), player->getPages().size());
    player->showScenario();
    if (autoTap) {
        const eng::Size size = director->getVisibleSize();
        const eng::Vec2 middle(size.width / 2, size.height / 2);
        scene->schedule(
            [director, middle](float) {
                eng::EventDispatcher& events = director->getEventDispatcher();
                events.handleTouchBegan(kAutoTouchId, middle);
                events.handleTouchEnded(kAutoTouchId, middle);
            },
            kAutoTapEvery, "storyAutoTap");
    }
    director->replaceScene(scene);
}

void playLevelUp() {
    DataManager* data = DataManager::getInstance();
    data->load();
    Config::CharaData record = data->getCharaData();
    record.friendly += 1;
    record.friendlyPer = 0;
    data->charaDataUpdate(record);
    data->setLvUpFlg(true);
    ENG_LOG_INFO("level-up: boy %d to level %d", data->getMainChara(), record.friendly);
    eng::Director::getInstance()->replaceScene(ScenarioLayer::createScene(true));
}

}  // namespace desktop
