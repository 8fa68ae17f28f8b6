/*
 * Runs the tap-timing stage from building its nodes to storing the result. init reads the boy's
 * record once into params and lays out the screen, but nothing counts until gameStart schedules
 * update. From then on update places the star, charges for passed stars and watches the time,
 * while onTouchBegan judges taps; both change the score through moveGauge. playTime and timeUpFlg
 * tell the touch handlers which phase it is: both unset before the start, playTime above zero in
 * play, timeUpFlg set when time has run out. timeUp stores the result first, and a touch after
 * that leads through endAction to the scenario player.
 */
#include "ActionLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "GameScene.h"
#include "ScenarioLayer.h"
#include "SmallLayer.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"

// Seconds for a half turn before the dance bonus, so a smaller number means a faster pointer. The
// two tables below hold the gauge percent won by a hit, before the stady bonus, and the percent
// lost by a miss.
const float ActionLayer::ACTION_SPEED[5] = {1.4f, 0.9f, 0.7f, 0.4f, 0.05f};
const int ActionLayer::ACTION_POINT[5] = {18, 14, 11, 18, 4};
const int ActionLayer::ACTION_POINT_DOWN[5] = {8, 10, 13, 16, 20};

namespace {

constexpr const char* kHitSound = "se/05action_tap1.mp3";
constexpr const char* kMissSound = "se/06action_tap2.mp3";
constexpr float kRadius = 260;  // the pointer's and the stars' distance from the centre
constexpr float kDegToRad = 0.017453292f;
// The zones are full side lengths: a star is in passing range within 50 units of the pointer on
// each axis, but can be hit only within 30, measured to the edge of the star's box. A tap in
// between is a miss.
constexpr float kPassZone = 100;    // square around the pointer a star passes through
constexpr float kHitZone = 60;      // square around the pointer a tap hits in
constexpr float kGraceTime = 1.0f;  // after a hit, a passed star costs nothing
constexpr float kGaugeMoveTime = 0.3f;
constexpr float kMinTurnTime = 1.f / 30.f;

// Turns a centre into the corner and size that the rectangle wants: (400, 300) with side 60 gives
// a corner at (370, 270).
eng::Rect squareAround(const eng::Vec2& centre, float side) {
    return eng::Rect(centre.x - side / 2, centre.y - side / 2, side, side);
}

}  // namespace

// --- Rules --------------------------------------------------------------------------------------

ActionLayer::Params ActionLayer::paramsFor(const Config::CharaData& record) {
    const int level = record.friendly;
    const float dance = static_cast<float>(DataManager::getActionLv(record.dance));
    const int stady = DataManager::getActionLv(record.stady);
    Params p{};
    p.limitTime = 30.f + 2.f * static_cast<float>(DataManager::getActionLv(record.sing));
    if (level <= 5) {
        const int row = std::clamp(level, 1, 5) - 1;  // the stage follows a level-up: 1 at least
        // Skill in dance slows the pointer and skill in stady enlarges each hit. At level 3 with
        // both skills at level 2, a half turn takes 0.7 + 0.2 = 0.9 s, a hit gives 11 + 4 = 15 and
        // a miss costs 13, so five hits in a row (75) clear the stage.
        p.turnTime = ACTION_SPEED[row] + 0.1f * dance;
        p.actionPoint = ACTION_POINT[row] + 2 * stady;
        p.actionPointDown = ACTION_POINT_DOWN[row];
    } else {
        // Above level 5 formulas replace the tables. At level 8 with dance and stady at level 4, a
        // half turn takes 0.4 - 0.06 = 0.34 s and a hit gives 8 + 5 - 1 = 12, because 3 / 2 is an
        // integer division that drops the half; a miss costs 26.
        p.turnTime = 0.1f * dance - 0.02f * static_cast<float>(level - 5);
        p.actionPoint = 2 * stady + 5 - (level - 5) / 2;
        p.actionPointDown = 2 * level + 10;
    }
    // From level 11 on the half turn would take no time or less: one frame at the least.
    p.turnTime = std::max(p.turnTime, kMinTurnTime);
    return p;
}

void ActionLayer::applyResult(bool cleared) {
    DataManager* data = DataManager::getInstance();
    data->setActionEnd(1);
    // A local copy: changes to it count only once charaDataUpdate has been given it.
    Config::CharaData record = data->getCharaData();
    const int level = record.friendly;
    if (cleared) {
        ENG_LOG_DEBUG("clear---------------!");
        // At most one costume is added per cleared stage, and the count never rises past the
        // level. At level 3 a count of 2 becomes 3, while a count already at 3 stays, so clearing
        // the same level again adds nothing.
        if (level >= 2 && level <= 4 && record.getCostume < level) {
            record.getCostume += 1;
            data->charaDataUpdate(record);
        }
    } else {
        ENG_LOG_DEBUG("not clear//////////////////////////");
        // Stores the record that levelTakenBack returns, not the local one read above.
        data->charaDataUpdate(DataManager::levelTakenBack(record));
    }
    // The marker and the result reach the disk together, whatever the rule stored.
    data->save();
}

// --- Creation -----------------------------------------------------------------------------------

eng::Scene* ActionLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    ActionLayer* layer = create();
    if (scene && layer) {
        scene->addChild(layer);
        return scene;
    }
    ENG_LOG_WARN("stage: could not be built; counted as failed, back home");
    // The failure is stored before the home scene is built, so that scene starts from the record
    // with the level already taken back.
    applyResult(false);
    return GameScene::createScene();
}

ActionLayer* ActionLayer::create() {
    return eng::createObject<ActionLayer>();
}

ActionLayer::~ActionLayer() {
    // Gives back the reference that init took with retain. The pointer is still null when init
    // stopped before making the listener.
    if (touchListener)
        touchListener->release();
}

bool ActionLayer::init() {
    if (!eng::Layer::init())
        return false;
    setName("Action");
    eng::Director* director = eng::Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    dataManager = DataManager::getInstance();
    audioManager = AudioManager::getInstance();
    eng::Random::seedC(static_cast<unsigned>(eng::Clock::now()));

    const Config::CharaData record = dataManager->getCharaData();
    // Worked out once, so the stage keeps the same time, speed and points to its end even if the
    // stored record changes meanwhile.
    params = paramsFor(record);

    const eng::Vec2 centre =
        visibleOrigin + eng::Vec2(visibleSize.width / 2, visibleSize.height / 2);
    if (eng::Sprite* bg = eng::Sprite::create("img/scene_stage01.jpg")) {
        bg->setPosition(centre);
        addChild(bg);
    }
    if (eng::Sprite* ring = eng::Sprite::create("img/c_circle.png")) {
        ring->setPosition(centre);
        ring->setScale(1.05f);
        addChild(ring, kTagRing, kTagRing);
    }
    // The carrier is an invisible square as wide as the pointer's circle. The pointer sits at the
    // middle of its top edge, so rotating the carrier about its centre swings the pointer round
    // the ring. pointerPosition relies on this layout and on kRadius, so change them together.
    eng::Sprite* carrier = eng::Sprite::create();
    carrier->setTextureRect(eng::Rect(0, 0, 2 * kRadius, 2 * kRadius));
    carrier->setOpacity(0);
    carrier->setPosition(centre);
    addChild(carrier, kTagCarrier, kTagCarrier);
    if (eng::Sprite* pointer = eng::Sprite::create("img/c_point.png")) {
        pointer->setPosition(kRadius, 2 * kRadius);
        carrier->addChild(pointer, 0, "rockOn");
        eng::DrawNode* dot = eng::DrawNode::create();
        const eng::Size& size = pointer->getContentSize();
        dot->drawDot(eng::Vec2(size.width / 2, size.height / 2), size.width / 2,
                     eng::Color4F(1, 0, 0, 0.2f));
        // Hidden until a tap; onTouchBegan shows it briefly as feedback.
        dot->setVisible(false);
        pointer->addChild(dot, 0, "base");
    }
    const std::string dance =
        eng::format("img/dance%02d_%d_1.png", dataManager->getMainChara() + 1, record.nowCostume);
    dancer = eng::Sprite::create(dance);
    if (dancer) {
        dancer->setPosition(centre);
        addChild(dancer, 0, "chara");
        // Kept so that the swap in startDance can tell which of the two pictures is showing.
        dancerStart = dancer->getTexture();
    }

    const eng::Vec2 gaugeAt(visibleOrigin.x + visibleSize.width / 2, 190);
    if (eng::Sprite* frame = eng::Sprite::create("img/fever_gauge_zero.png")) {
        frame->setPosition(gaugeAt);
        addChild(frame);
    }
    if (eng::ProgressTimer* bar =
            eng::ProgressTimer::create(eng::Sprite::create("img/fever_gauge_max.png"))) {
        bar->setType(eng::ProgressTimer::Type::BAR);
        bar->setMidpoint(eng::Vec2(0, 0));
        // Only the width follows the percentage, and the midpoint at the left edge makes the bar
        // fill from left to right.
        bar->setBarChangeRate(eng::Vec2(1, 0));
        bar->setPercentage(0);
        bar->setPosition(gaugeAt);
        addChild(bar, kTagGauge, kTagGauge);
    }
    showTime();

    eng::MenuItemSprite* start = SmallLayer::createButton("img/start.png", AudioManager::kOpenSound,
                                                          [this](eng::MenuItem*) { gameStart(); });
    if (start) {
        start->setPosition(centre);
        eng::Menu* menu = eng::Menu::createWithArray({start});
        menu->setPosition(0, 0);
        addChild(menu, kTagStartMenu, kTagStartMenu);
    }

    eng::LayerColor* hint =
        eng::LayerColor::create(eng::Color4B(80, 200, 200, 200), visibleSize.width, 40);
    hint->setPosition(visibleOrigin.x, 105);
    addChild(hint);
    if (eng::Label* text = GameLabel::create("在圆重合的瞬间点击吧！", 28, eng::Color3B::WHITE)) {
        text->setPosition(visibleSize.width / 2, 20);
        hint->addChild(text);
    }

    touchListener = eng::EventListenerTouchOneByOne::create();
    // The layer holds its own reference because the pause button and resumeGame switch the
    // listener off and on long after init; the destructor releases it.
    touchListener->retain();
    // Touches are not swallowed, so the listener does not take them away from the other controls
    // on the screen.
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](eng::Touch* t, eng::Event* e) {
        return onTouchBegan(t, e);
    };
    touchListener->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);

    openHowTo();
    return true;
}

void ActionLayer::openHowTo() {
    if (SmallLayer* howto = SmallLayer::addTo(this, Config::kTagSmallLayerSub, visibleOrigin))
        howto->showActionDescWindow();
}

// Builds the time dial, left empty at 0 percent. It only displays the time: gameStart animates it
// over limitTime, while the end of the stage is decided by playTime in update.
void ActionLayer::showTime() {
    eng::Sprite* frame = eng::Sprite::create("img/b_time_zero.png");
    if (!frame)
        return;
    const eng::Size& size = frame->getContentSize();
    const eng::Vec2 at(visibleOrigin.x + size.width / 2 + 10,
                       visibleSize.height - size.height / 2 - 80);
    frame->setPosition(at);
    addChild(frame);
    if (eng::ProgressTimer* timer =
            eng::ProgressTimer::create(eng::Sprite::create("img/b_time_max.png"))) {
        timer->setType(eng::ProgressTimer::Type::RADIAL);
        timer->setPercentage(0);
        timer->setPosition(at);
        addChild(timer, kTagTimeGauge, kTagTimeGauge);
    }
}

// --- Play ---------------------------------------------------------------------------------------

void ActionLayer::gameStart() {
    showPauseBtn();
    audioManager->playBgm("bgm/05action.mp3");
    removeChildByTag(kTagStartMenu);
    turnPointer(180);
    if (auto* timer = getChildByTag<eng::ProgressTimer*>(kTagTimeGauge))
        timer->runAction(
            eng::ProgressFromTo::create(params.limitTime, timer->getPercentage(), 100));
    startDance();
    scheduleUpdate();
}

// Repeats a relative half turn without end; the sign of degrees sets the direction. The running
// turn must be stopped first, or both would act on the carrier together. As the turn is relative,
// the pointer goes on from where it stands instead of jumping.
void ActionLayer::turnPointer(float degrees) {
    eng::Node* carrier = getChildByTag(kTagCarrier);
    carrier->stopAllActions();
    carrier->runAction(eng::RepeatForever::create(eng::RotateBy::create(params.turnTime, degrees)));
}

void ActionLayer::startDance() {
    if (!dancer)
        return;
    const std::string second =
        eng::format("img/dance%02d_%d_2.png", dataManager->getMainChara() + 1,
                    dataManager->getCharaData().nowCostume);
    // Each swap happens while the boy stands edge-on.
    auto swap = eng::CallFunc::create([this, second] {
        if (dancer->getTexture() == dancerStart) {
            dancer->setTexture(second);
            dancer->setRotation3DY(-90);
        } else {
            dancer->setTexture(dancerStart);
            dancer->setRotation3DY(90);
        }
        dancer->runAction(eng::RotateBy::create3DY(0.5f, 90));
    });
    // The sideways jumps add up to -30 + 60 - 60 + 30 = 0, so the boy ends each round where he
    // began and does not drift over a long stage.
    dancer->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::JumpBy::create(0.7f, eng::Vec2(-30, 0), 10, 1),
        eng::JumpBy::create(0.7f, eng::Vec2(60, 0), 10, 2),
        eng::JumpBy::create(0.7f, eng::Vec2(-60, 0), 10, 2),
        eng::JumpBy::create(0.4f, eng::Vec2(30, 0), 10, 1),
        eng::RotateBy::create3DY(0.5f, 90),
        swap,
    })));
}

eng::Vec2 ActionLayer::pointerPosition() const {
    const eng::Node* carrier = getChildByTag(kTagCarrier);
    // Rotation 0 is straight above the centre and grows clockwise, hence sine for x and cosine for
    // y: 90 degrees gives an offset of (260, 0). The rotation keeps growing over many turns, and
    // fmod brings it back below a full circle, so 450 counts as 90. A negative remainder is fine
    // for sine and cosine.
    const float t = std::fmod(carrier->getRotation(), 360.f) * kDegToRad;
    return carrier->getPosition() + eng::Vec2(kRadius * std::sin(t), kRadius * std::cos(t));
}

// Keeps one star on the ring. update calls it each frame, and it does nothing while a star exists,
// so a new one appears on the frame after a hit. A miss leaves the star where it is.
void ActionLayer::showObj() {
    if (getChildByTag(kTagStar))
        return;
    eng::Sprite* star = eng::Sprite::create("img/c_star.png");
    if (!star)
        return;
    // A whole degree from 0 to 359, measured from the top like the pointer's angle.
    const float a = static_cast<float>(std::rand() % 360) * kDegToRad;
    star->setPosition(visibleOrigin.x + visibleSize.width / 2 + kRadius * std::sin(a),
                      visibleSize.height / 2 + kRadius * std::cos(a));
    addChild(star, kTagStar, kTagStar);
}

void ActionLayer::update(float dt) {
    playTime += dt;
    if (graceTime > 0)
        graceTime -= dt;
    else
        graceTime = 0;

    // Checked before anything is done with the star, so the last frame neither places a star nor
    // charges for a passed one.
    if (playTime >= params.limitTime) {
        timeUp();
        return;
    }
    showObj();

    eng::Node* star = getChildByTag(kTagStar);
    if (!star)
        return;
    // A pass is charged on leaving the zone, not on entering it. starInFlg remembers that the
    // pointer reached the star, so one pass costs one miss however many frames it lasts. A star
    // left 0.4 s after a hit clears the flag but costs nothing.
    if (star->getBoundingBox().intersectsRect(squareAround(pointerPosition(), kPassZone))) {
        starInFlg = true;
    } else if (starInFlg) {
        starInFlg = false;
        if (graceTime <= 0)
            miss();
    }
}

void ActionLayer::moveGauge(int delta) {
    // Points beyond either end are lost: 95 plus 18 stays at 100, and 5 minus 8 stops at 0.
    gauge = std::clamp(gauge + delta, 0, 100);
    auto* bar = getChildByTag<eng::ProgressTimer*>(kTagGauge);
    if (!bar)
        return;
    // Ends an earlier move by its tag, so that two moves do not pull at the bar at once. The new
    // move starts from the percentage now shown, which keeps the bar from jumping when hits follow
    // quickly.
    bar->stopActionByTag(kTagGaugeMove);
    eng::Action* move = eng::ProgressFromTo::create(kGaugeMoveTime, bar->getPercentage(),
                                                    static_cast<float>(gauge));
    move->setTag(kTagGaugeMove);
    bar->runAction(move);
}

void ActionLayer::miss() {
    audioManager->playSound(kMissSound);
    moveGauge(-params.actionPointDown);
}

void ActionLayer::hit(eng::Node* star) {
    audioManager->playSound(kHitSound);
    if (eng::ParticleSystem* particles =
            eng::ParticleSystem::create("effect/particle_texture_star.plist")) {
        // The star's position is needed here, so this must come before the star is removed below.
        particles->setPosition(star->getPosition());
        particles->setAutoRemoveOnFinish(true);
        addChild(particles, kTagHitParticle, kTagHitParticle);
    }
    // The flag belonged to the star being removed. Left set, it would mark the next star as
    // already reached.
    starInFlg = false;
    graceTime = kGraceTime;
    hitCount += 1;
    turnPointer(hitCount % 2 == 1 ? -180.f : 180.f);  // each hit turns the pointer back
    star->removeFromParent();
    moveGauge(params.actionPoint);
}

bool ActionLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    // Outside play a tap is never judged. Before the start this returns false and the touch is
    // ignored; after time-up it returns true, so that onTouchEnded gets the touch and can go on to
    // the result.
    if (playTime <= 0)
        return timeUpFlg;
    eng::Node* pointer = getChildByTag(kTagCarrier)->getChildByName("rockOn");
    if (eng::Node* dot = pointer ? pointer->getChildByName("base") : nullptr) {
        // Cancels the hide still pending from an earlier tap, which would otherwise cut this tap's
        // 0.2 s short.
        dot->stopAllActions();
        dot->setVisible(true);
        dot->runAction(eng::Sequence::create({eng::DelayTime::create(0.2f), eng::Hide::create()}));
    }
    if (eng::Node* star = getChildByTag(kTagStar)) {
        // The grace time does not cover taps, so a badly timed one costs points even right after a
        // hit. It also leaves starInFlg alone: a tap between the two zones is charged here, and
        // the pass may be charged again when the pointer leaves.
        if (star->getBoundingBox().intersectsRect(squareAround(pointerPosition(), kHitZone)))
            hit(star);
        else
            miss();
    }
    return true;
}

void ActionLayer::onTouchEnded(eng::Touch*, eng::Event*) {
    if (!timeUpFlg)
        return;
    // Cleared before the hand-over, so a second touch cannot add another scenario player.
    timeUpFlg = false;
    endAction();
}

void ActionLayer::timeUp() {
    // With playTime back at zero and update unscheduled, onTouchBegan stops judging taps and
    // answers with timeUpFlg.
    playTime = 0;
    timeUpFlg = true;
    getChildByTag(kTagCarrier)->stopAllActions();
    unscheduleUpdate();
    if (auto* pause = getChildByTag<eng::Menu*>(kTagPauseButton))
        pause->setEnabled(false);  // no pause over the result

    clearFlg = gauge >= kClearGauge;
    applyResult(clearFlg);

    if (dancer) {
        // Stops the dance and any half-done swap turn, then faces the boy forward, since time may
        // run out while he is edge-on.
        dancer->stopAllActions();
        dancer->setRotation3DY(0);
    }
    if (eng::Sprite* end = eng::Sprite::create("img/live_end.png")) {
        end->setPosition(visibleOrigin + eng::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        addChild(end);
    }
}

// --- Hand-over and the way home -----------------------------------------------------------------

void ActionLayer::endAction() {
    ScenarioLayer* player = ScenarioLayer::create();
    if (!player)
        return;
    player->setPosition(0, 0);
    addChild(player, Config::kTagScenarioLayer, Config::kTagScenarioLayer);
    // Passes on the outcome already fixed and stored in timeUp; the gauge is not judged again.
    player->finishAction(clearFlg);
}

void ActionLayer::replaceGameScene() {
    if (homeRequested)
        return;
    homeRequested = true;
    dataManager->setLessonFlg(false);
    audioManager->playBgm(AudioManager::kMainBgm);
    // The scene change runs as an action of this layer, not inside the caller's own call. The
    // callback captures nothing, so it does not depend on the layer's members.
    runAction(eng::CallFunc::create([] {
        eng::Director::getInstance()->replaceSceneWithFade(1.0f, GameScene::createScene(),
                                                           Config::kFadeColor);
    }));
}

// --- Pause --------------------------------------------------------------------------------------

void ActionLayer::showPauseBtn() {
    eng::MenuItemSprite* button = SmallLayer::createButton(
        "img/b_stop.png", AudioManager::kOpenSound, [this](eng::MenuItem*) {
            eng::Director* director = eng::Director::getInstance();
            // A press while the game is already paused must not open a second window.
            if (director->isPaused())
                return;
            // Switched off so that taps on the pause window are not judged as hits or misses.
            // resumeGame undoes this and the pause, so the two must be kept in step.
            touchListener->setEnabled(false);
            director->pause();
            showPauseWindow();
        });
    if (!button)
        return;
    button->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    button->setPosition(
        visibleOrigin.x + visibleSize.width - button->getContentSize().width / 2 - 10,
        visibleSize.height - 80);
    eng::Menu* menu = eng::Menu::createWithArray({button});
    menu->setPosition(0, 0);
    addChild(menu, kTagPauseButton, kTagPauseButton);
}

void ActionLayer::showPauseWindow() {
    SmallLayer* popup = SmallLayer::addTo(this, Config::kTagSmallLayer, visibleOrigin);
    if (!popup)
        return;
    const float height = 680;
    eng::Scale9Sprite* frame = popup->addWindowFrame(height, "中断");
    if (!frame)
        return;

    eng::Sprite* boy = eng::Sprite::create(
        eng::format("img/mini_chara%02d_3.png", dataManager->getMainChara() + 1));
    if (boy) {
        boy->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        boy->setPosition(SmallLayer::kFrameWidth / 2, height - 40);
        frame->addChild(boy);
    }
    eng::Label* text = SmallLayer::addBodyText(frame, boy, "暂停中");
    eng::MenuItemSprite* resume = SmallLayer::createButton(
        "img/b_reborn.png", AudioManager::kOpenSound, [this](eng::MenuItem*) { resumeGame(); });
    // The how-to opens under its own tag, apart from the pause window's, so both can be open and
    // resumeGame removes just the pause window.
    eng::MenuItemSprite* howto = SmallLayer::createButton("img/b_how.png", AudioManager::kOpenSound,
                                                          [this](eng::MenuItem*) { openHowTo(); });
    SmallLayer::placeButtonPair(resume, howto, text);
    SmallLayer::addButtonMenu(frame, {howto, resume});
}

void ActionLayer::resumeGame() {
    removeChildByTag(Config::kTagSmallLayer);
    eng::Director::getInstance()->resume();
    touchListener->setEnabled(true);
}
