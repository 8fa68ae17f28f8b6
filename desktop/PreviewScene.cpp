/*
 * Builds a one-layer scene from the loaded player data: background music, a centred room picture
 * and the main character above it, who talks on a repeating timer. A sprite that cannot be created
 * is left out and the scene is still returned.
 */
#include "PreviewScene.h"

#include "AudioManager.h"
#include "DataManager.h"
#include "MainCharaSprite.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace desktop {
namespace {

constexpr float kTalkEvery = 4.f;

}  // namespace

eng::Scene* createPreviewScene() {
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    scene->addChild(layer);

    DataManager* data = DataManager::getInstance();
    data->load();
    AudioManager::getInstance()->playBgm("bgm/04main.mp3");

    const eng::Size size = eng::Director::getInstance()->getVisibleSize();
    if (eng::Sprite* room = eng::Sprite::create("img/scene_room01.jpg")) {
        room->setPosition(size.width / 2, size.height / 2);
        layer->addChild(room, 0);
    }
    const Config::CharaData chara = data->getCharaData(data->getMainChara());
    if (MainCharaSprite* boy = MainCharaSprite::create(chara.condition)) {
        boy->setPosition(size.width / 2, size.height / 2 - 100);
        layer->addChild(boy, 1);
        // The callback captures a raw pointer, so the timer belongs on the boy himself, not on a
        // node that could outlive him.
        boy->schedule([boy](float) { boy->showTalk(); }, kTalkEvery, "previewTalk");
    }
    return scene;
}

}  // namespace desktop
