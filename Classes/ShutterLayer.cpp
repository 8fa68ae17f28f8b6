/*
 * Runs the petting screen: a finger held and moved over the character's head becomes a shown hand
 * cursor, and the time that cursor stays visible grows into a stroke. The touch handlers only set
 * flags and the cursor; update() reads them each frame, drives the heart gauge, face and effects,
 * and calls completeStroke() when the stroke is long enough. That saves the gain and then
 * branches: home mode goes on after a pause, fever mode repeats until its timer has run out, and a
 * single petting ends with a closing line. A level-up sets lvUpPending, which holds back the other
 * exits until the story scene replaces this one.
 */
#include "ShutterLayer.h"

#include <algorithm>
#include <cmath>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "MainCharaLwfNode.h"
#include "MainCharaSprite.h"
#include "Quibmanager.h"
#include "ScenarioLayer.h"
#include "SmallLayer.h"
#include "TalkWindow.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Saturate.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"

namespace {

using eng::format;

using GameLabel::kFont;
// A touch must last this long before its moves count as petting; a shorter one that ends on the
// head is a tap.
constexpr float kHoldBeforeDrag = 0.3f;
// Sound, hearts and gauge actions start at most once per this many seconds, not on every frame.
constexpr float kEffectStep = 0.1f;
constexpr float kTalkShown = 2.0f;
// Seconds after the closing line appears before a touch may close the screen.
constexpr float kCloseDelay = 1.6f;
constexpr int kNadeMax = 5;
// One stroke comes back per this many units of getNowTime(); refillStep() divides the overdue time
// by it.
constexpr int kNadeStep = 600;
// Only the first entries of a talk list are ever drawn.
constexpr size_t kLineDraws = 5;

}  // namespace

// Indexed by the main character's number, so callers check for 0 to 2 before reading; the same
// holds for END_TALK.
const std::string ShutterLayer::BEGIN_TALK[3] = {
    "嘿嘿！什么东西啊！\n呐，我怎么样了",
    "虽然很难，\n总算做出来了……吧。",
    "我努力了吗？\n夸奖夸奖。",
};

const std::string ShutterLayer::END_TALK[3] = {
    "哇！哇！被表扬了！\n我会更加努力的！",
    "为、为什么脑袋...! \n突然，害羞吧。",
    "嘿嘿……。\n抚摸了我〜♪",
};

// --- Creation ------------------------------------------------------------------------------------

ShutterLayer::ShutterLayer()
    : visibleSize(eng::Director::getInstance()->getVisibleSize()),
      visibleOrigin(eng::Director::getInstance()->getVisibleOrigin()),
      dataManager(DataManager::getInstance()),
      audioManager(AudioManager::getInstance()) {
    // The head area is fixed around the screen centre. With a centre of (320, 568) it spans x 180
    // to 460 and y 648 to 928. Both petting and taps are tested against it.
    const eng::Vec2 c = visibleOrigin + eng::Vec2(visibleSize.width / 2, visibleSize.height / 2);
    headRect = eng::Rect(c.x - 140, c.y + 80, 280, 280);
    // A working copy: changes made here reach the stored record only through charaDataUpdate().
    charaData = dataManager->getCharaData();
    tapTalkList = eng::FileUtils::getInstance().getValueVectorFromFile(
        format("scenario/%d/tap.plist", dataManager->getMainChara()));
}

ShutterLayer::~ShutterLayer() = default;

// True opens the mode that spends stored strokes and shows the meter and return button; false
// opens the single petting or, with the fever flag set, the fever.
ShutterLayer* ShutterLayer::create(bool home) {
    return eng::createObject<ShutterLayer>(home);
}

ShutterLayer* ShutterLayer::openFever(eng::Node* host) {
    // The flag must be set before create(), because init() reads it to choose between the fever
    // start button and the ordinary opening line.
    DataManager::getInstance()->setHandFeverFlg(true);
    ShutterLayer* layer = create(false);
    if (!layer || !host)
        return layer;
    const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    // Positions in this layer already include the visible origin, so the shift takes it out again.
    // With an origin of (0, 90), a child at y 890 lands at y 800 in the host.
    layer->setPosition(-origin.x, -origin.y);
    host->addChild(layer, Config::kTagShutterLayer, Config::kTagShutterLayer);
    return layer;
}

bool ShutterLayer::init(bool home) {
    if (!eng::Layer::init())
        return false;
    SmallLayer::swallowTouches(this);

    homeFlg = home;
    const int boy = dataManager->getMainChara();
    // Condition 1 takes list 4 whatever the level. Otherwise the level itself picks the list and
    // levels from 5 up share list 3: level 2 reads nade02, level 7 reads nade03.
    const int k = charaData.condition == 1 ? 4 : charaData.friendly < 5 ? charaData.friendly : 3;
    nadeTalkList = eng::FileUtils::getInstance().getValueVectorFromFile(
        format("scenario/%d/nade%02d.plist", boy, k));

    const eng::Vec2 c = visibleOrigin + eng::Vec2(visibleSize.width / 2, visibleSize.height / 2);
    contentLayer = eng::Layer::create();
    contentLayer->setPosition(0, 0);
    addChild(contentLayer, kTagContent, kTagContent);
    if (eng::Sprite* room = eng::Sprite::create("img/scene_room01.jpg")) {
        room->setPosition(c);
        contentLayer->addChild(room, kTagRoom, kTagRoom);
    }

    // The header: friendship gauge, mood icon and level.
    headerSprite = eng::Sprite::create("img/header.png");
    if (headerSprite) {
        headerSprite->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        headerSprite->setPosition(c.x, visibleOrigin.y + visibleSize.height);
        contentLayer->addChild(headerSprite, kTagHeader, kTagHeader);
        if (eng::Sprite* bar = eng::Sprite::create("img/friend_gauge.png")) {
            // showPlusFriendly() finds the bar by this name to place the gained points; "timer"
            // and "fLabel" below serve completeStroke() in the same way.
            bar->setName("barBlank");
            bar->setPosition(headerSprite->getContentSize().width / 2, 0);
            headerSprite->addChild(bar);
            const eng::Vec2 f = bar->getPosition();
            const float fw = bar->getContentSize().width;
            if (eng::Sprite* mood =
                    eng::Sprite::create(format("img/mental%02d.png", charaData.condition))) {
                mood->setPosition(f.x - fw / 2 + mood->getContentSize().width / 2, f.y);
                headerSprite->addChild(mood);
            }
            if (eng::Sprite* zero = eng::Sprite::create("img/gauge_min_zero.png")) {
                zero->setPosition(f.x + 33, f.y - 1);
                headerSprite->addChild(zero);
            }
            if (auto* timer =
                    eng::ProgressTimer::create(eng::Sprite::create("img/gauge_mini01_max.png"))) {
                // As a bar with its midpoint at the left and change along x only, the gauge grows
                // from left to right.
                timer->setType(eng::ProgressTimer::Type::BAR);
                timer->setMidpoint(eng::Vec2(0, 0));
                timer->setBarChangeRate(eng::Vec2(1, 0));
                // The cast comes before the division, which would otherwise drop the fraction: 30
                // of 120 points gives 25 percent, not 0.
                timer->setPercentage(static_cast<float>(charaData.friendlyPer) /
                                     DataManager::getFriendlyPerPt(charaData.friendly) * 100);
                timer->setPosition(f.x + 33, f.y - 1);
                timer->setName("timer");
                headerSprite->addChild(timer);
            }
            if (eng::Label* name = GameLabel::create("亲密度", 23, COLOR_FRIENDLY)) {
                name->setPosition(f.x - 50, f.y + 24);
                headerSprite->addChild(name);
                if (eng::Label* level =
                        GameLabel::create(format("Lv.%d", charaData.friendly), 23, COLOR_TEXT)) {
                    level->setName("fLabel");
                    level->setPosition(name->getPositionX() + name->getContentSize().width,
                                       name->getPositionY());
                    headerSprite->addChild(level);
                }
            }
        }
    }

    showChara();
    // Has to run before the heart gauge is built below, since it creates the hand sprite that
    // carries the gauge.
    setTouchEvent();

    if (eng::Sprite* hint = eng::Sprite::create("img/hand.png")) {
        hint->setPosition(c.x, visibleOrigin.y + 800);
        hint->setOpacity(127);
        contentLayer->addChild(hint, kTagHintHand, kTagHintHand);
        // A jump with no offset lands where it began, so the hint bobs 10 points once a second
        // without drifting.
        hint->runAction(
            eng::RepeatForever::create(eng::JumpBy::create(1.0f, eng::Vec2(0, 0), 10, 1)));
    }

    // The heart hangs on the hand cursor, so it follows the finger and hides with it. Frame and
    // gauge share one position, so the gauge fills the frame.
    if (handSprite) {
        const eng::Size& hand = handSprite->getContentSize();
        if (eng::Sprite* frame = eng::Sprite::create("img/heart02.png")) {
            const eng::Size& heart = frame->getContentSize();
            const eng::Vec2 at(hand.width / 2 + heart.width / 2, hand.height + heart.height / 2);
            frame->setPosition(at);
            handSprite->addChild(frame, kTagHeartFrame, kTagHeartFrame);
            if (auto* gauge = eng::ProgressTimer::create(eng::Sprite::create("img/heart01.png"))) {
                gauge->setType(eng::ProgressTimer::Type::BAR);
                gauge->setMidpoint(eng::Vec2(0, 0));
                // Change along y only, from a midpoint at the bottom, fills the heart upwards.
                gauge->setBarChangeRate(eng::Vec2(0, 1));
                gauge->setPercentage(0);
                gauge->setPosition(at);
                handSprite->addChild(gauge, kTagHeartGauge, kTagHeartGauge);
            }
        }
    }

    if (homeFlg) {
        showMeter();
        eng::MenuItemSprite* back =
            SmallLayer::createButton("img/b_return.png", "", [this](eng::MenuItem*) {
                // Leaving now would take the header gauge away with the layer, and its running
                // action is what starts the level-up story.
                if (lvUpPending)
                    return;
                audioManager->playSound(AudioManager::kCloseSound);
                removeFromParent();
            });
        if (back) {
            back->setPosition(
                visibleOrigin.x + visibleSize.width - back->getContentSize().width / 2 - 20,
                visibleOrigin.y + visibleSize.height - 180);
            eng::Menu* menu = eng::Menu::create({back});
            menu->setPosition(0, 0);
            addChild(menu, kTagReturnMenu, kTagReturnMenu);
        }
    } else if (dataManager->getTutorialState() > 34) {
        if (dataManager->getHandFeverFlg()) {
            if (eng::Node* hint = contentLayer->getChildByTag(kTagHintHand))
                hint->setVisible(false);
            // Touches are refused until startFever() sets this again, so the fever time cannot be
            // used before the start button is pressed.
            nadeFlg = false;
            feverFlg = true;
            createTalkSprite(charaData.name, getFeverTalk(true));
            eng::MenuItemSprite* start =
                SmallLayer::createButton("img/start.png", AudioManager::kOpenSound,
                                         [this](eng::MenuItem*) { startFever(); });
            if (start) {
                start->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                start->setPosition(c);
                eng::Menu* menu = eng::Menu::create({start});
                menu->setPosition(0, 0);
                // The button stays hidden for 1.4 seconds, leaving the opening line alone on
                // screen first.
                menu->setVisible(false);
                contentLayer->addChild(menu, kTagStartMenu, kTagStartMenu);
                menu->runAction(
                    eng::Sequence::create({eng::DelayTime::create(1.4f), eng::Show::create()}));
            }
        } else {
            const int boy = dataManager->getMainChara();
            createTalkSprite(charaData.name, boy >= 0 && boy < 3 ? BEGIN_TALK[boy] : "");
        }
    }

    scheduleUpdate();
    return true;
}

// Begins the timed part of the fever: clears the stored flag, swaps the start button for the
// running timer and lets strokes in.
void ShutterLayer::startFever() {
    audioManager->playBgm("bgm/07item.mp3");
    // Cleared here and not on opening, so the fever counts as pending until the player really
    // starts it.
    dataManager->setHandFeverFlg(false);
    contentLayer->removeChildByTag(kTagStartMenu);

    eng::Sprite* frame = eng::Sprite::create("img/b_time_zero.png");
    if (frame) {
        const eng::Size& size = frame->getContentSize();
        frame->setPosition(visibleOrigin.x + size.width / 2 + 10,
                           visibleSize.height - size.height / 2 - 80);
        contentLayer->addChild(frame, kTagFeverFrame, kTagFeverFrame);
    }
    if (auto* sparkle = eng::ParticleSystem::create("effect/particle_texture_kira.plist")) {
        sparkle->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        sparkle->setAutoRemoveOnFinish(true);
        contentLayer->addChild(sparkle, kTagSparkle, kTagSparkle);
    }
    if (auto* timer = eng::ProgressTimer::create(eng::Sprite::create("img/b_time_max.png"))) {
        timer->setType(eng::ProgressTimer::Type::RADIAL);
        if (frame)
            timer->setPosition(frame->getPosition());
        contentLayer->addChild(timer, kTagFeverTimer, kTagFeverTimer);
        eng::Action* run = eng::ProgressFromTo::create(kFeverSeconds, timer->getPercentage(), 100);
        // completeStroke() looks for this tag to learn whether time is left. When the action is
        // over the timer picture stays, and the missing action marks the end.
        run->setTag(kActionFeverTimer);
        timer->runAction(run);
    }
    nadeFlg = true;
}

// --- The stroke model ----------------------------------------------------------------------------

void ShutterLayer::setTouchEvent() {
    handSprite = eng::Sprite::create("img/hand.png");
    // Without the picture no listener is added, which is why the handlers below use handSprite
    // unchecked.
    if (!handSprite)
        return;
    handSprite->setVisible(false);
    handSprite->setPosition(0, 0);
    contentLayer->addChild(handSprite, kTagHand, kTagHand);

    auto* drag = eng::EventListenerTouchOneByOne::create();
    drag->onTouchBegan = [this](eng::Touch*, eng::Event*) {
        // The hold time restarts with every touch; update() adds to it while touchFlg is set.
        touchFlg = true;
        holdTime = 0;
        // While strokes are off the touch is not claimed, so no move or end of it arrives here.
        return nadeFlg;
    };
    drag->onTouchMoved = [this](eng::Touch* touch, eng::Event*) {
        // Early moves are dropped without setting dragFlg, so a quick swipe that ends on the head
        // still counts as a tap.
        if (holdTime < kHoldBeforeDrag)
            return;
        dragFlg = true;
        handSprite->setPosition(touch->getLocation());
        // This visibility is the petting signal itself: update() counts stroke time while the
        // cursor is shown. A finger that stops on the head keeps stroking, and one that slides off
        // the head lets the stroke drain.
        handSprite->setVisible(headRect.containsPoint(touch->getLocation()));
    };
    drag->onTouchEnded = [this](eng::Touch* touch, eng::Event*) {
        onDragEnded(true, touch->getLocation());
    };
    // A touch the system takes away ends the stroke as a release does, but is never a tap.
    drag->onTouchCancelled = [this](eng::Touch* touch, eng::Event*) {
        onDragEnded(false, touch->getLocation());
    };
    // Bound to contentLayer, so the listener follows that layer's place in the scene graph.
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        drag, contentLayer);
}

void ShutterLayer::onDragEnded(bool released, const eng::Vec2& at) {
    touchFlg = false;
    if (!dragFlg) {
        // A tap needs a real release, a finished tutorial and a point on the head. The action test
        // makes a second tap wait until the running reaction is over, so reactions do not pile up.
        if (released && dataManager->getTutorialState() > 34 && headRect.containsPoint(at) &&
            !getActionByTag(Config::kTagTalkTapAction)) {
            tapReaction();
        }
    } else {
        handSprite->setVisible(false);
    }
    dragFlg = false;
}

// Looked up on each call; null when the hand or either heart picture could not be made, so callers
// test it.
eng::ProgressTimer* ShutterLayer::heartGauge() const {
    return handSprite ? handSprite->getChildByTag<eng::ProgressTimer*>(kTagHeartGauge) : nullptr;
}

// Two states share the frame while strokes are allowed: with the cursor hidden strokeTime runs
// down to 0, with it shown strokeTime runs up to kStrokeSeconds. The refill and the video
// countdown run in either case, also while strokes are off.
void ShutterLayer::update(float dt) {
    tickTime += dt;
    effectTime += dt;
    if (touchFlg)
        holdTime += dt;

    const bool effect = effectTime >= kEffectStep;
    // Keeps the remainder so the rhythm does not drift: 0.13 becomes 0.03. A long frame of 0.35
    // still gives one effect, not three.
    if (effect)
        effectTime = std::fmod(effectTime, kEffectStep);

    eng::ProgressTimer* gauge = heartGauge();
    eng::Node* hint = contentLayer->getChildByTag(kTagHintHand);
    const bool cursorShown = handSprite && handSprite->isVisible();
    if (nadeFlg && !cursorShown) {
        if (strokeTime > 0) {
            strokeTime -= dt;
            if (effect && gauge && !gauge->getActionByTag(kActionHeartDrain)) {
                // Stops a fill still in progress, which would otherwise pull the gauge up against
                // the drain.
                gauge->stopAllActions();
                // The drain lasts as long as the stroke time that is left. After 1.2 seconds of
                // petting, both the gauge and strokeTime need about 1.2 seconds to return to 0.
                eng::Action* drain = eng::ProgressFromTo::create(std::max(0.f, strokeTime),
                                                                 gauge->getPercentage(), 0);
                drain->setTag(kActionHeartDrain);
                gauge->runAction(drain);
            }
        }
        // The tapped face keeps its 2 s while the tap reaction runs.
        if (strokeTime <= 0) {
            strokeTime = 0;
            // The path comparison makes this a single change back to the idle face rather than one
            // on every frame.
            if (!getActionByTag(Config::kTagTalkTapAction) && faceNode &&
                faceNode->getNowFile() != charaFacePath(kFaceIdle)) {
                if (hint)
                    hint->setVisible(true);
                showChara();
            }
        }
    } else if (nadeFlg && cursorShown) {
        if (hint)
            hint->setVisible(false);
        strokeTime += dt;
        charaFaceChanges(charaFacePath(kFacePetted).c_str());
        // With no stored strokes and no fever the face still reacts, but sound, hearts and gauge
        // stay off to show that the stroke will not count.
        if (dataManager->getNadeNum() >= 1 || feverFlg) {
            if (effect) {
                audioManager->playSound("se/11nadenade.mp3");
                if (auto* hearts =
                        eng::ParticleSystem::create("effect/particle_texture_heart.plist")) {
                    hearts->setPosition(handSprite->getPosition());
                    hearts->setAutoRemoveOnFinish(true);
                    contentLayer->addChild(hearts, kTagHearts, kTagHearts);
                }
                // One fill runs to the end by itself, so a new one starts only when none is active
                // and the heart is not yet full.
                if (gauge && !gauge->getActionByTag(kActionHeartFill) &&
                    gauge->getPercentage() < 100) {
                    // Past 2 s the fill is already due: it never runs backwards in time.
                    eng::Action* fill = eng::ProgressFromTo::create(
                        std::max(0.f, kStrokeSeconds - strokeTime), gauge->getPercentage(), 100);
                    fill->setTag(kActionHeartFill);
                    gauge->runAction(fill);
                }
            }
        }
        // At home an empty store blocks completion however long the head is stroked; the other
        // modes do not depend on the stored count here.
        if (strokeTime > kStrokeSeconds && !(homeFlg && dataManager->getNadeNum() < 1))
            completeStroke();
    }

    if (tickTime >= 1.0f) {
        refillStep();
        // Keeps the fraction of a second. After a 3.4 second frame refillStep() runs once and 0.4
        // stays; nothing is lost, because the refill works from the clock and not from the number
        // of calls.
        tickTime -= std::floor(tickTime);
    }

    // Runs on with the window closed as well; opening the window sets it afresh.
    movieTime += dt;
    refreshMovieWindow();
}

// Once a second either renews the countdown text or, when the refill time has come, adds the
// strokes that are due. A full store does nothing.
void ShutterLayer::refillStep() {
    if (dataManager->getNadeNum() >= kNadeMax)
        return;
    const int now = Quibmanager::getInstance()->getNowTime();
    if (now < dataManager->getNadeNumTime()) {
        if (auto* count = contentLayer->getChildByName<eng::Label*>("nadeCount"))
            count->setString(dataManager->restNadeTime());
        return;
    }
    // Widened before subtracting so that far-apart times cannot overflow an int.
    const long long overdue = static_cast<long long>(now) - dataManager->getNadeNumTime();
    // The stroke that fell due counts as well, hence the 1: 0 overdue gives 1 stroke, and 1250
    // overdue gives 1250 / 600 + 1 = 3. The cap is applied before narrowing to int.
    dataManager->addNadeNum(
        static_cast<int>(std::min<long long>(overdue / kNadeStep + 1, kNadeMax)));
    showNadeCount();
}

// Does nothing outside home mode, where no "rest" icon exists. The number is taken as the icon's
// first child, so showMeter() must not add another child before it.
void ShutterLayer::showNadeCount() {
    if (eng::Node* rest = contentLayer->getChildByName("rest")) {
        if (!rest->getChildren().empty()) {
            if (auto* count = dynamic_cast<eng::Label*>(rest->getChildren().front()))
                count->setString(std::to_string(dataManager->getNadeNum()));
        }
    }
}

// Ends one full stroke: stops the stroke logic, speaks a line, saves the gain, animates the header
// and then leaves by the path of the current mode.
void ShutterLayer::completeStroke() {
    if (eng::Node* hint = contentLayer->getChildByTag(kTagHintHand))
        hint->setVisible(false);
    nadeFlg = false;
    // Stops the frame updates, so the stroke cannot complete twice; each mode that goes on
    // schedules them again.
    unscheduleUpdate();
    // In a fever the petted face stays between strokes; the final face comes when time is up.
    if (!feverFlg)
        charaFaceChanges(charaFacePath(kFaceDone).c_str());
    speakLine(nadeTalkList);

    // Integer division: an action value of 15 gives 7 points.
    const int gain = DataManager::getActionFriendlyPerPt(charaData.friendly) / 2;
    charaData.friendlyPer = eng::saturatingAdd(charaData.friendlyPer, gain);
    showPlusFriendly(gain);
    // Measured against the level held before saving, and strictly: with a threshold of 100, a
    // total of 100 does not raise the flag and 101 does.
    if (DataManager::getFriendlyPerPt(charaData.friendly) < charaData.friendlyPer)
        dataManager->setLvUpFlg(true);
    if (homeFlg)
        dataManager->useNadeNum();
    else
        charaData.conditionPer = eng::saturatingAdd(charaData.conditionPer, 30);
    dataManager->charaDataUpdate(charaData);
    // Read back so that the level text and gauge below show what the manager now holds, not the
    // sums made here.
    charaData = dataManager->getCharaData();

    if (headerSprite) {
        if (auto* timer = headerSprite->getChildByName<eng::ProgressTimer*>("timer")) {
            const float to = static_cast<float>(charaData.friendlyPer) /
                             DataManager::getFriendlyPerPt(charaData.friendly) * 100;
            if (dataManager->getLvUpFlg()) {
                // Must be set before the gauge animation: for its 0.3 seconds the return button,
                // the video button, the closing touch and the next stroke all check this flag.
                lvUpPending = true;
                if (auto* level = headerSprite->getChildByName<eng::Label*>("fLabel"))
                    level->setString(format("Lv.%d", charaData.friendly));
                timer->runAction(eng::Sequence::create(
                    {eng::ProgressFromTo::create(0.3f, timer->getPercentage(), to),
                     eng::CallFunc::create([this] { playLevelUpStory(); })}));
            } else {
                timer->runAction(eng::ProgressFromTo::create(0.3f, timer->getPercentage(), to));
            }
        }
    }
    audioManager->playSound("se/12loveup.mp3");

    eng::ProgressTimer* gauge = heartGauge();
    if (homeFlg) {
        showNadeCount();
        strokeTime = 0;
        // Leaves the spoken line and the face up for 2 seconds before strokes start again.
        runAction(eng::Sequence::create({eng::DelayTime::create(kTalkShown),
                                         eng::CallFunc::create([this] { continueHome(); })}));
    } else if (feverFlg) {
        eng::Node* timer = contentLayer->getChildByTag(kTagFeverTimer);
        // Time is checked only when a stroke completes, so a stroke begun before the timer ran out
        // may still be finished and counted. The closing line comes with that stroke.
        if (!timer || !timer->getActionByTag(kActionFeverTimer)) {
            nadeFlg = false;
            charaFaceChanges(charaFacePath(kFaceDone).c_str());
            showHappy();
        } else {
            // The next stroke starts at once, unless a level-up story is about to take over.
            nadeFlg = !lvUpPending;
            strokeTime = 0;
        }
        if (gauge)
            gauge->setPercentage(0);
        scheduleUpdate();
    } else {
        showHappy();
    }
}

// Puts the home screen back into its waiting state after a stroke: words gone, idle face, empty
// heart, updates on. If the finger is still on the head the cursor is still visible, so the next
// stroke begins right away.
void ShutterLayer::continueHome() {
    // The story scene is on its way, so the screen stays frozen as it is.
    if (lvUpPending)
        return;
    if (eng::Node* base = contentLayer->getChildByTag(kTagTalkBase))
        base->removeChildByTag(Config::kTagTalkLayer);
    nadeFlg = true;
    showChara();
    if (eng::ProgressTimer* gauge = heartGauge())
        gauge->setPercentage(0);
    scheduleUpdate();
}

// Called as the last step of the header gauge's animation, so the bar reaches its new value before
// the fade starts.
void ShutterLayer::playLevelUpStory() {
    eng::Director::getInstance()->replaceSceneWithFade(1.0f, ScenarioLayer::createScene(true),
                                                       Config::kFadeColor);
}

// --- Faces ---------------------------------------------------------------------------------------

void ShutterLayer::showChara() {
    charaFaceChanges(charaFacePath(kFaceIdle).c_str());
}

// Folder and file share one name. Character 0 in costume 2 with state 1 gives
// "lwf/yuuma2_1/yuuma2_1.lwf". During a fever the done state is exchanged here, so callers ask for
// kFaceDone in both cases.
std::string ShutterLayer::charaFacePath(int state) const {
    static const char* const kNames[3] = {"yuuma%d_%d", "hiroto%d_%d", "kanata%d_%d"};
    if (feverFlg && state == kFaceDone)
        state = kFaceFeverDone;
    const int boy = dataManager->getMainChara();
    // Guards the name table, which has three entries.
    if (boy < 0 || boy > 2)
        return "";
    const std::string name = format(kNames[boy], charaData.nowCostume, state);
    return "lwf/" + name + "/" + name + ".lwf";
}

// Swaps the character node for the one at `path`, which has to stay valid just for the call;
// callers pass the text of a temporary string.
void ShutterLayer::charaFaceChanges(const char* path) {
    // update() asks for the petted face on every frame of a stroke; without this test the
    // animation would be rebuilt and restarted each time.
    if (faceNode && path && faceNode->getNowFile() == path)
        return;
    MainCharaLwfNode* node = MainCharaLwfNode::create(path);
    if (!node) {
        ENG_LOG_WARN("petting face \"%s\" can't be shown; the face on screen stays",
                     path ? path : "");
        return;
    }
    node->setPosition(visibleOrigin.x, visibleOrigin.y - 150);
    node->FitForHeight(visibleSize.width, visibleSize.height);
    node->setName(path);
    if (faceNode)
        faceNode->runAction(eng::RemoveSelf::create());
    faceNode = node;
    contentLayer->addChild(node, kTagFace, kTagFace);
}

// Floats the gained points up beside the friendship bar for 0.8 seconds, after which the label
// removes itself.
void ShutterLayer::showPlusFriendly(int points) {
    if (!headerSprite)
        return;
    eng::Node* bar = headerSprite->getChildByName("barBlank");
    eng::Label* label = eng::Label::createWithCharMap("img/number.png", 25, 25, '0');
    if (!bar || !label)
        return;
    // The character map starts at '0', so ':' picks the cell right after '9'. A gain of 15 becomes
    // ":15" and draws cells 10, 1 and 5.
    label->setString(":" + std::to_string(points));
    // Anchored at the right edge, so longer numbers grow to the left.
    label->setAnchorPoint(eng::Vec2(1.f, 0.f));
    const eng::Size& size = bar->getContentSize();
    label->setPosition(bar->getPositionX() + size.width / 2 + 5,
                       bar->getPositionY() + size.height / 2);
    headerSprite->addChild(label);
    label->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.8f, eng::Vec2(0, 5)), eng::RemoveSelf::create()}));
}

// --- Talk ----------------------------------------------------------------------------------------

eng::Layer* ShutterLayer::createBaseLayer() {
    if (auto* base = contentLayer->getChildByTag<eng::Layer*>(kTagTalkBase))
        return base;
    eng::Layer* base = eng::Layer::create();
    contentLayer->addChild(base, kTagTalkBase, kTagTalkBase);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    // Claims the touch so that its end is reported below.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    // `base` may be captured as a plain pointer because the listener is registered on that same
    // node.
    listener->onTouchEnded = [this, base](eng::Touch*, eng::Event*) {
        // The first touch completes a line still being typed; it takes another one to move on.
        if (TalkWindow::completeTyping(base))
            return;
        const int state = dataManager->getTutorialState();
        // In tutorial states 17 and 19 a touch clears the words and reports the step after 0.2
        // seconds. The action test keeps quick touches from reporting it again.
        if ((state == 17 || state == 19) &&
            !contentLayer->getActionByTag(Config::kTagTalkTapAction)) {
            base->removeChildByTag(Config::kTagTalkLayer);
            TalkWindow::advance(contentLayer, 0.2f, [this] { dataManager->setTutoFlg(true); });
        }
        // closeFlg is set a while after the closing line appears, so touches left over from
        // petting do not close the screen. A pending level-up has its own way out.
        if (dataManager->getTutorialState() > 34 && closeFlg && !lvUpPending)
            dataManager->setReloadFlg(true);
    };
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, base);
    return base;
}

// Types `text` into a story window on the base layer and returns that layer, so that callers can
// add to it. Without a window picture the layer comes back with no text.
eng::Layer* ShutterLayer::createTalkSprite(std::string name, std::string text) {
    eng::Layer* base = createBaseLayer();
    if (eng::Sprite* frame = TalkWindow::addStoryWindow(base, name, visibleOrigin)) {
        TalkWindow::typeText(frame, text, TalkWindow::storyTextOrigin(frame),
                             static_cast<int>(frame->getContentSize().width - 40));
    }
    return base;
}

// Picks one of two lines with equal chance, for the opening when `start` is true and for the end
// otherwise. A character number outside 0 to 2 gives an empty line.
std::string ShutterLayer::getFeverTalk(bool start) const {
    const bool b = eng::Random::random32() & 1;
    const std::string n = audioManager->getNickname();
    switch (dataManager->getMainChara()) {
        case 0:
            if (start)
                return b ? "你、你要摸我的头吗！？\n好啊！放马过来吧！\n我照单全收！"
                         : "哦！好啊！" + n + "！\n全力地\n摸摸我的头吧！";
            return b ? "可、可以嘛，" + n + "！\n就连我都有点\n难为情起来了……"
                     : "停、停！\n不能再继续了！\n我已经充分感受到了！！";
        case 1:
            if (start)
                return b ? "不要弄乱我的头发啊。\n算了，稍微摸一摸的话，\n也不是不可以……"
                         : "啊啊啊！烦死了！\n如果你能摸我头的话，\n就尽管试试吧！";
            return b ? "呜………\n" + n + "大笨蛋……" : "太、太过了！\n要结束了！\n" + n + "真是的……";
        case 2:
            if (start)
                return b ? "快点快点！\n你不是想要\n摸摸我的头的吗？"
                         : "我说，" + n + "。\n你可要好好地\n好好地摸摸我的头哦。";
            return b ? "哇！好厉害啊！\n被摸了那么多下头，\n我好开心啊♪"
                     : "哼哼哼♪\n我有这么可爱吗？\n不过我还是挺开心的……嘿嘿嘿♪";
        default:
            return "";
    }
}

void ShutterLayer::strReplaceShutter(std::string& text, const std::string& from,
                                     const std::string& to) {
    MainCharaSprite::strReplaceTxt(text, from, to);
}

eng::ValueMap ShutterLayer::drawLine(const eng::ValueVector& list) {
    const size_t draws = std::min(list.size(), kLineDraws);
    // An empty list must leave here, as the remainder below would divide by zero.
    if (draws == 0)
        return {};
    // With 8 entries the index runs from 0 to 4, with 3 entries from 0 to 2.
    return list[static_cast<size_t>(eng::Random::randC()) % draws].asValueMap();
}

// Speaks one random entry: the nickname goes in for "%s", the window shows the words, and the
// voice is chosen with the player's gender setting. An empty list leaves the talk on screen
// untouched.
void ShutterLayer::speakLine(const eng::ValueVector& list) {
    if (list.empty())
        return;
    const eng::ValueMap entry = drawLine(list);
    std::string words = Config::textOf(entry, "words");
    if (!words.empty())
        strReplaceShutter(words, "%s", audioManager->getNickname());
    createTalkSprite(charaData.name, words);

    const std::string voice =
        ScenarioLayer::voiceFile(Config::textOf(entry, "voice"), audioManager->getGender());
    if (!voice.empty())
        audioManager->playVoice(voice);
}

// Answers a tap with a line and a face for 2 seconds, then removes the words and returns to the
// idle face.
void ShutterLayer::tapReaction() {
    speakLine(tapTalkList);
    charaFaceChanges(charaFacePath(kFaceTapped).c_str());
    eng::Action* back =
        eng::Sequence::create({eng::DelayTime::create(kTalkShown), eng::CallFunc::create([this] {
                                   if (eng::Node* base = contentLayer->getChildByTag(kTagTalkBase))
                                       base->removeChildByTag(Config::kTagTalkLayer);
                                   showChara();
                               })});
    // The tag marks the reaction as running: onDragEnded() refuses further taps and update()
    // leaves the tapped face alone until the action ends.
    back->setTag(Config::kTagTalkTapAction);
    runAction(back);
}

// Shows the closing line with its picture and, after kCloseDelay, lets a touch end the screen
// through the base layer's listener.
void ShutterLayer::showHappy() {
    const int state = dataManager->getTutorialState();
    // Both states end as 18 with the flag raised, so a tutorial still at 17 moves forward here and
    // one already at 18 keeps its state.
    if (state == 18 || state == 17) {
        dataManager->setTutorialState(18);
        dataManager->setTutoFlg(true);
    }
    const int boy = dataManager->getMainChara();
    // The fever line goes first; the fixed lines are read only for characters 0 to 2.
    const std::string line = feverFlg              ? getFeverTalk(false)
                             : boy >= 0 && boy < 3 ? END_TALK[boy]
                                                   : "";
    eng::Layer* base = createTalkSprite(charaData.name, line);
    if (eng::Sprite* friendly = eng::Sprite::create("img/friendly.png")) {
        friendly->setPosition(visibleOrigin +
                              eng::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        base->addChild(friendly, kTagFriendlyPicture, kTagFriendlyPicture);
    }
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(kCloseDelay), eng::CallFunc::create([this] { closeFlg = true; })}));
}

// --- The stroke meter and the video window -------------------------------------------------------

void ShutterLayer::showMeter() {
    eng::Sprite* icon = eng::Sprite::create("img/hand.png");
    if (!icon)
        return;
    const eng::Size& size = icon->getContentSize();
    icon->setName("rest");
    icon->setPosition(visibleOrigin.x + size.width / 2 + 20,
                      visibleOrigin.y + visibleSize.height - 180);
    contentLayer->addChild(icon, kTagMeter, kTagMeter);
    const eng::Vec2 at = icon->getPosition();
    if (eng::Label* count =
            GameLabel::create(std::to_string(dataManager->getNadeNum()), 32, COLOR_FRIENDLY)) {
        count->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        count->setPosition(size.width / 2 + 2, size.height / 2 - 4);
        // Has to stay the icon's first child, because showNadeCount() finds the number by that
        // position.
        icon->addChild(count);
    }
    if (eng::Sprite* balloon = eng::Sprite::create("img/data_balloon.png")) {
        balloon->setFlippedX(true);
        balloon->setFlippedY(true);
        balloon->setPosition(at.x, at.y - 80);
        contentLayer->addChild(balloon, kTagMeter, kTagMeter);
    }
    if (eng::Label* countdown =
            GameLabel::create(dataManager->restNadeTime(), 20, COLOR_FRIENDLY)) {
        countdown->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // refillStep() finds the label by this name to write the remaining time once a second.
        countdown->setName("nadeCount");
        countdown->setPosition(at.x - 1, at.y - 84);
        contentLayer->addChild(countdown, kTagMeter, kTagMeter);
    }
    eng::Sprite* tv = eng::Sprite::create("img/b_lesson_tv.png");
    eng::Sprite* tvPressed = eng::Sprite::create("img/b_lesson_tv.png");
    if (!tv || !tvPressed)
        return;
    // The same picture serves both states; 1.2 against 1.1 makes the button shrink while it is
    // held.
    tv->setScale(1.2f);
    tvPressed->setScale(1.1f);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(tv, tvPressed, [this](eng::MenuItem*) {
        // movieButton is set while the window is open, so it also keeps a second window from being
        // opened over the first.
        if (lvUpPending || movieButton)
            return;
        ShowMovieWindow();
    });
    item->setPosition(at.x + 45, at.y + 42);
    eng::Menu* menu = eng::Menu::create({item});
    menu->setPosition(0, 0);
    contentLayer->addChild(menu, kTagTvMenu, kTagTvMenu);
}

// Opens the video offer. The waiting picture with its countdown and the receive button share one
// spot, and refreshMovieWindow() decides which of them is visible.
void ShutterLayer::ShowMovieWindow() {
    SmallLayer* popup = SmallLayer::addTo(contentLayer, kTagMoviePopup, visibleOrigin);
    if (!popup)
        return;
    // The frame is added to contentLayer beside the popup and not inside it, so this scale does
    // not hide it; closing therefore removes two nodes.
    popup->setScale(0);
    popup->setOpacity(0);

    eng::Scale9Sprite* frame = SmallLayer::createFrame(530);
    if (!frame)
        return;
    contentLayer->addChild(frame, kTagMovieFrame, kTagMovieFrame);
    const eng::Size& size = frame->getContentSize();
    SmallLayer::addTitle(SmallLayer::addTitlePlate(frame, frame), "观看视频");
    if (eng::Sprite* picture = eng::Sprite::create("img/pop_movie.png")) {
        picture->setPosition(size.width / 2, size.height - 160);
        frame->addChild(picture);
    }
    eng::Label* text = eng::Label::createWithTTF(eng::TTFConfig(kFont, 30),
                                                 "将电视（短视频）看完，\n 摸头杀次数就能回满！",
                                                 eng::TextHAlignment::Center);
    if (text) {
        text->setColor(COLOR_TEXT);
        text->setPosition(size.width / 2, size.height - 360);
        frame->addChild(text);
        eng::MenuItemSprite* close =
            SmallLayer::createButton("img/b_bad.png", AudioManager::kCloseSound,
                                     [this](eng::MenuItem*) { closeMovieWindow(); });
        if (close) {
            close->setAnchorPoint(eng::Vec2(1.f, 1.f));
            close->setPosition(text->getPositionX() - 10,
                               text->getPositionY() - text->getContentSize().height / 2 - 8);
            SmallLayer::addButtonMenu(frame, {close});
        }
    }

    movieWaitSprite = eng::Sprite::create("img/b_null.png");
    const eng::Vec2 waitAt(visibleOrigin.x + visibleSize.width / 2 + 100,
                           visibleOrigin.y + visibleSize.height / 2 - 445);
    if (movieWaitSprite) {
        movieWaitSprite->setPosition(waitAt);
        frame->addChild(movieWaitSprite);
        movieTimeLabel = eng::Label::createWithSystemFont("", "", 50);
        if (movieTimeLabel) {
            movieTimeLabel->setColor(eng::Color3B::WHITE);
            movieTimeLabel->setAnchorPoint(eng::Vec2(0.f, 1.f));
            movieTimeLabel->setPosition(50, 85);
            movieWaitSprite->addChild(movieTimeLabel);
        }
    }
    // Taken as time already waited: with a cool time of 300 and a value of 120 the countdown
    // starts at 180.
    movieTime = static_cast<float>(Quibmanager::getInstance()->getcd());

    movieButton = eng::Button::create("img/b_receive.png");
    if (movieButton) {
        movieButton->setPosition(waitAt);
        frame->addChild(movieButton);
        movieButton->addTouchEventListener([this](eng::Widget*, eng::Widget::TouchEventType type) {
            if (type != eng::Widget::TouchEventType::Ended)
                return;
            audioManager->playSound(AudioManager::kEnterSound);
            Quibmanager* bridge = Quibmanager::getInstance();
            eng::Settings& settings = eng::Settings::getInstance();
            // The start of the new wait is stored and flushed before the video is requested, so it
            // is already on disk when the bridge is called.
            settings.setIntegerForKey("CD", bridge->getNowTime());
            settings.flush();
            movieTime = 0;
            bridge->QuibManagerCallJni("headmovie");
            closeMovieWindow();
            // Removal goes through an action, so the layer is still there while this handler
            // finishes.
            runAction(eng::RemoveSelf::create());
        });
    }
    // Sets the right picture at once instead of showing both until the next update.
    refreshMovieWindow();
}

// Called on every update and does nothing unless all three window nodes exist. When the wait runs
// out with the window open, the receive button replaces the countdown by itself.
void ShutterLayer::refreshMovieWindow() {
    if (!movieTimeLabel || !movieButton || !movieWaitSprite)
        return;
    const bool waiting = movieTime < movieCoolTime;
    movieWaitSprite->setVisible(waiting);
    movieTimeLabel->setVisible(waiting);
    movieButton->setVisible(!waiting);
    if (waiting) {
        // The cast cuts the fraction, so 9.6 seconds left is shown as 9.
        movieTimeLabel->setString(
            Quibmanager::getInstance()->formatTime(static_cast<int>(movieCoolTime - movieTime)));
    }
}

void ShutterLayer::closeMovieWindow() {
    contentLayer->removeChildByTag(kTagMoviePopup);
    contentLayer->removeChildByTag(kTagMovieFrame);
    // The three nodes go with the frame, so the pointers must be cleared with it: update() would
    // use them on the next frame, and a leftover movieButton would keep the window from opening
    // again.
    movieTimeLabel = nullptr;
    movieButton = nullptr;
    movieWaitSprite = nullptr;
}
