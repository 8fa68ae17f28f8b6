/*
 * Creates a toy that can be tapped and carries it through its pickup. The create function chooses
 * the picture from a random draw and the raised boy, then ties a touch listener to the sprite. The
 * end of the first touch books the coins in DataManager, saves, and starts a flight that finishes
 * with the sprite removing itself. The counter tapCount keeps later touches from paying again.
 */
#include "ObjSprite.h"

#include <algorithm>
#include <new>

#include "AudioManager.h"
#include "DataManager.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Saturate.h"
#include "engine/StringFormat.h"

namespace {

constexpr int kToyKinds = 9;

}  // namespace

// If the star picture can't be loaded, the sprite keeps its old picture but still turns faint (100
// of 255).
void ObjSprite::turnIntoStar(eng::Sprite* sprite) {
    if (eng::Sprite* star = eng::Sprite::create("img/star.png"))
        sprite->setSpriteFrame(star->getSpriteFrame());
    sprite->setOpacity(100);
}

int ObjSprite::pictureNumber(uint32_t r, int gifts) {
    // The clamp keeps the divisor between 1 and 9, so there is no division by zero. A draw of 10
    // with 4 gifts gives 10 % 4 + 1 = 3; with 0 gifts the result is 1.
    const auto kinds = static_cast<uint32_t>(std::clamp(gifts, 1, kToyKinds));
    return static_cast<int>(r % kinds) + 1;
}

ObjSprite* ObjSprite::create() {
    DataManager* data = DataManager::getInstance();
    const int number = pictureNumber(eng::Random::random32(), data->getCharaData().getItemNum);
    const int boy = DataManager::charaIndex(data->getMainChara()) + 1;
    ObjSprite* toy = new (std::nothrow) ObjSprite();
    // Toy 3 for boy number 2 loads "img/toy03_2.png". On failure the object is not yet in the
    // autorelease pool, so it is deleted by hand.
    if (!toy || !toy->initWithFile(eng::format("img/toy%02d_%d.png", number, boy))) {
        delete toy;
        return nullptr;
    }
    toy->autorelease();

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [toy](eng::Touch* touch, eng::Event* event) {
        return toy->onTouchBegan(touch, event);
    };
    listener->onTouchEnded = [toy](eng::Touch* touch, eng::Event* event) {
        toy->onTouchEnded(touch, event);
    };
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, toy);
    return toy;
}

bool ObjSprite::onTouchBegan(eng::Touch* touch, eng::Event*) {
    return getBoundingBox().containsPoint(touch->getLocation());
}

// The position is not tested again, so a finger that slid off the toy before lifting still picks
// it up.
void ObjSprite::onTouchEnded(eng::Touch*, eng::Event*) {
    if (++tapCount > 1)
        return;
    AudioManager::getInstance()->playSound("se/04toy_tap.mp3");
    // Ends whatever motion the toy was in, so that it can't pull against the flight below.
    stopAllActions();

    DataManager* data = DataManager::getInstance();
    data->setCoin(eng::saturatingAdd(data->getCoin(), data->coinPrice()));
    // The tutorial's toys were never counted: the count never goes below none.
    if (data->getToyNum() > 0)
        data->toyNumSet(data->getToyNum() - 1);
    data->save();

    eng::Director* director = eng::Director::getInstance();
    const eng::Vec2 corner =
        director->getVisibleOrigin() +
        eng::Vec2(director->getVisibleSize().width, director->getVisibleSize().height);
    // The flight lasts 0.1 + 0.1 + 0.3 = 0.5 s. The coins are already saved by now; the flag is
    // raised on arrival, and the removal stands last because it ends the sprite that runs the
    // sequence.
    runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.1f, 1.2f), eng::ScaleTo::create(0.1f, 0.8f),
         eng::CallFunc::create([this] { turnIntoStar(this); }), eng::MoveTo::create(0.3f, corner),
         eng::CallFunc::create([data] { data->setCoinGetFlg(true); }), eng::RemoveSelf::create()}));
}
