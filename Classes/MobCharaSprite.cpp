/*
 * Makes the chick, flies it across the screen and turns the first tap into coins. create ties a
 * touch listener to the sprite, and the caller then adds it, places it and calls anim, which takes
 * its heights from that place. A tap replaces the flight with a short exit, and both action
 * sequences end by removing the chick. The coins are added and saved before the exit starts, so
 * they do not depend on it finishing.
 */
#include "MobCharaSprite.h"

#include <new>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameScene.h"
#include "ObjSprite.h"
#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/Saturate.h"
#include "engine/SpriteFrame.h"

namespace {

constexpr const char* kFlyUp = "img/hiyoko_fly1.png";
constexpr const char* kFlyDown = "img/hiyoko_fly2.png";

}  // namespace

MobCharaSprite* MobCharaSprite::create(eng::Node* layer) {
    // Reseeds the shared C random sequence, from which onTouchEnded draws the coins.
    eng::Random::seedC(static_cast<unsigned>(eng::Clock::now()));
    MobCharaSprite* chick = new (std::nothrow) MobCharaSprite();
    if (!chick || !chick->initWithFile(kFlyUp)) {
        delete chick;
        return nullptr;
    }
    chick->autorelease();

    auto* listener = eng::EventListenerTouchOneByOne::create();
    // A touch that hits the chick goes no further to what lies below; one that misses is refused
    // in onTouchBegan and passes on.
    listener->setSwallowTouches(true);
    // Both pointers are captured raw, so the layer must outlive the chick.
    listener->onTouchBegan = [chick, layer](eng::Touch* touch, eng::Event* event) {
        return chick->onTouchBegan(touch, event, layer);
    };
    listener->onTouchEnded = [chick](eng::Touch* touch, eng::Event* event) {
        chick->onTouchEnded(touch, event);
    };
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, chick);
    return chick;
}

void MobCharaSprite::anim() {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size visible = director->getVisibleSize();
    const eng::Vec2 origin = director->getVisibleOrigin();
    const float halfWidth = getContentSize().width / 2;
    const eng::Vec2 start = getPosition();

    // Two pictures of 0.2 s, looped 25 times, last 10 s, exactly one leg. Change kFlapSeconds,
    // kFlapsPerLeg and kLegSeconds together, or wings and movement end at different times.
    const auto flap = [this] {
        eng::Animation* animation = eng::Animation::create();
        animation->addSpriteFrame(getSpriteFrame());
        animation->addSpriteFrame(eng::SpriteFrame::create(kFlyDown, getTextureRect()));
        animation->setDelayPerUnit(kFlapSeconds);
        animation->setRestoreFirstFrame(true);
        animation->setLoops(kFlapsPerLeg);
        return eng::Animate::create(animation);
    };
    const auto leg = [&flap](const eng::Vec2& to) {
        return eng::Spawn::create({flap(), eng::MoveTo::create(kLegSeconds, to)});
    };
    // Heights count from the start, not from the previous leg: a start at 500 gives 460, 510 and
    // 480. With origin 0, width 768 and half width 40, the x targets are 472, 216 and -40.
    runAction(eng::Sequence::create(
        {leg(eng::Vec2(origin.x + visible.width * 2 / 3 - halfWidth, start.y - 40)),
         leg(eng::Vec2(origin.x + visible.width / 3 - halfWidth, start.y + 10)),
         leg(eng::Vec2(origin.x - halfWidth, start.y - 20)), eng::RemoveSelf::create()}));
}

bool MobCharaSprite::onTouchBegan(eng::Touch* touch, eng::Event*, eng::Node* layer) {
    const eng::Vec2 at = touch->getLocation();
    // The box is in the layer's coordinates, so the layer's y is taken off the touch: with the
    // layer at -100, a touch at 400 is tested at 500.
    if (!getBoundingBox().containsPoint(eng::Vec2(at.x, at.y - layer->getPositionY())))
        return false;
    parentLayer = layer;
    return true;
}

void MobCharaSprite::onTouchEnded(eng::Touch*, eng::Event*) {
    // The chick stays touchable during its exit, so the count keeps further taps from paying
    // again.
    if (++tapCount > 1)
        return;
    AudioManager::getInstance()->playSound("se/04toy_tap.mp3");
    // Also drops the removal at the end of the flight; the exit below brings its own.
    stopAllActions();

    // The remainder is 0 to 90, so the gain is 10 to 100: a draw of 181 leaves 90 and pays 100.
    const int coins = eng::Random::randC() % 91 + 10;
    DataManager* data = DataManager::getInstance();
    data->setCoin(eng::saturatingAdd(data->getCoin(), coins));
    data->save();

    // Under any other parent the cast gives null: the coins are still paid, only the display is
    // skipped.
    if (auto* home = dynamic_cast<GameScene*>(getParent())) {
        home->showPlusCoin(coins);
        home->refreshCoinLabel();
    }

    eng::Director* director = eng::Director::getInstance();
    const eng::Size visible = director->getVisibleSize();
    const eng::Vec2 corner =
        director->getVisibleOrigin() + eng::Vec2(visible.width, visible.height);
    // The steps run in order: 0.2 s of fading, the change into a star, 0.2 s to the corner, then
    // removal.
    runAction(
        eng::Sequence::create({eng::FadeOut::create(0.2f),
                               eng::CallFunc::create([this] { ObjSprite::turnIntoStar(this); }),
                               eng::MoveTo::create(0.2f, corner), eng::RemoveSelf::create()}));
}
