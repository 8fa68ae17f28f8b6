#include "DummyScene.h"

#include "Config.h"
#include "ScenarioLayer.h"
#include "engine/Action.h"
#include "engine/Director.h"

DummyScene* DummyScene::create() {
    return eng::createObject<DummyScene>();
}

eng::Scene* DummyScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(create());
    return scene;
}

bool DummyScene::init() {
    if (!eng::Layer::init())
        return false;
    scheduleOnce(
        [this](float) {
            runAction(eng::CallFunc::create([] {
                eng::Director::getInstance()->replaceSceneWithFade(
                    1.f, ScenarioLayer::createScene(false), Config::kFadeColor);
            }));
        },
        0.1f, kTimerKey);
    return true;
}
