/*
 * Builds a layer whose init books one delayed call; that call runs the scene change as an action
 * of the layer.
 */
#include "DummyScene.h"

#include "Config.h"
#include "LayerScene.h"
#include "ScenarioLayer.h"
#include "engine/Action.h"
#include "engine/Director.h"

DummyScene* DummyScene::create() {
    return eng::createObject<DummyScene>();
}

eng::Scene* DummyScene::createScene() {
    return LayerScene::create<DummyScene>();
}

bool DummyScene::init() {
    if (!eng::Layer::init())
        return false;
    scheduleOnce(
        [this](float) {
            runAction(eng::CallFunc::create([] {
                // The scenario scene is built here, when the delay is over.
                eng::Director::getInstance()->replaceSceneWithFade(
                    1.f, ScenarioLayer::createScene(false), Config::kFadeColor);
            }));
        },
        0.1f, kTimerKey);
    return true;
}
