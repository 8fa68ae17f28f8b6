// The home scene's tutorial: the overlay at Config::kTagTutorialLayer, its tap rule and the 35
// steps of the first play, one row per tutorial state.
//
// A row runs when the tutorial state equals its number; its trigger names what runs it. The
// overlay lies above every screen opened on the home scene, claims touches only while its talk
// window waits for a tap and never swallows them, so a pointed-at button under it still gets the
// touch. Main thread only.
#include <iterator>

#include "AudioManager.h"
#include "DataManager.h"
#include "GameLabel.h"
#include "GameScene.h"
#include "MainCharaSprite.h"
#include "ObjSprite.h"
#include "ShutterLayer.h"
#include "SmallLayer.h"
#include "TalkWindow.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Saturate.h"
#include "engine/SpriteFrame.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"

namespace {

// The sheet with the hand. tutorialOverlay loads it when the hand's frame is missing, and step 34
// drops both its frames and its texture.
constexpr const char* kSheet = "img/tutorial.plist";
constexpr const char* kSheetTexture = "img/tutorial.png";
constexpr const char* kHandFrame = "hand_tuto.png";
constexpr const char* kMoodIcon = "condition";
// Number of the last row, not the row count: states 0 to 34 make 35 rows, which tutorialTrigger
// checks at compile time.
constexpr int kLastStep = 34;
// Serves both as the shade's own alpha and as the opacity tutorialDim restores, so a fresh overlay
// and a dimmed one look the same.
constexpr uint8_t kDim = 127;
const eng::Color4B kShade(50, 50, 50, kDim);
constexpr float kTapDelay = 0.2f;

// The hand's jump in place, without end.
void jumpInPlace(eng::Sprite* hand) {
    // The jump's target is the position at the moment of the call, so the hand must be placed
    // first. A hand moved later needs its old jump stopped and a new one started, as step 25 does;
    // otherwise it would keep jumping to the old spot. At one second a jump, the repeat count
    // lasts over a century.
    hand->runAction(
        eng::Repeat::create(eng::JumpTo::create(1.f, hand->getPosition(), 10, 1), 4294967295u));
}

// tutorialTalk numbers these pictures from 1, so chick 1 is entry 0.
const char* const kChicks[] = {"img/hiyoko1.png", "img/hiyoko2.png", "img/hiyoko3.png"};

// The boys' lines when they introduce themselves, by boy number.
const char* const kIntroLines[] = {
    "嘿嘿嘿！拜托了！\n目标！全国制霸！逗你的啦。",
    "为了音乐节，我会努力的。\n那个……多、多多关照。",
    "音乐节，好期待啊。\n我会努力的，还请多多关照啦！",
};

}  // namespace

// A row of the step table. The steps are plain function pointers, so their lambdas can capture
// nothing and reach the scene only through the argument.
struct GameScene::TutorialStep {
    TutorialTrigger trigger;  // what runs this step
    // False on steps 5, 10, 15 and 20, where replaceForTutorial must raise the state before it
    // builds the next scene. A second raise by showTutorial would skip that scene's first step.
    bool advances;            // false: the step moves the state itself
    void (*run)(GameScene& home);
};

using Trigger = GameScene::TutorialTrigger;

// The row's position is its state; the numbers in the comments are not checked. A row inserted or
// removed shifts each later one, and with it the meaning of saved states. Replacing steps 5, 10,
// 15 and 20 are followed by Init rows 6, 11, 16 and 21, which the new home scene picks up.
const GameScene::TutorialStep GameScene::kTutorialSteps[] = {
    /* 0 */ {Trigger::Init, true, [](GameScene& g) {
        // The scene's copy is changed first and then handed over whole, so the record passed to
        // DataManager includes the new item. The sum stops at the type's limit instead of
        // wrapping.
        g.charaData.getItemNum = eng::saturatingAdd(g.charaData.getItemNum, 1);
        g.dataManager->charaDataUpdate(Config::CharaData(g.charaData));
        g.setFooterButtonEnabled("albumBtn", false);
        g.setFooterButtonEnabled("shopBtn", false);
        // A null name switches the whole menu, apart from the switches of its buttons. Step 1
        // turns the menu on again while album and shop stay off, which leaves the lesson button as
        // the one that answers.
        g.setFooterButtonEnabled(nullptr, false);
        g.tutorialTalk(1, "好了，\n马上开始锻炼弟弟吧。\n先点击「课程」！");
    }},
    /* 1 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        g.tutorialClear();
        const eng::Vec2 l = g.footerHandPlace("lessonBtn");
        g.tutorialHand([l](eng::Size h) { return eng::Vec2(l.x + h.width / 3, l.y + h.height / 2); });
        g.setFooterButtonEnabled(nullptr, true);
    }},
    // The lesson screen opens right after, below the overlay.
    /* 2 */ {Trigger::LessonButton, true, [](GameScene& g) {
        g.tutorialOverlay()->removeChildByTag(Config::kTagTutorialHand);
        g.tutorialDim();
        g.tutorialTalk(1, "弟弟的能力值会根据\n选择的课程而有所改变。\n先随意地跑跑步吧！");
    }},
    /* 3 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        g.tutorialClear();
        g.tutorialHand([&g](eng::Size h) {
            // The hand stands right of the screen's middle by 71 plus a third of its width. With
            // the origin at 0, a visible width of 640 and a hand 90 wide, x is 320 + 30 + 71 =
            // 421. Steps 8 and 13 use the same formula with +210 and -213.
            return eng::Vec2(g.visibleOrigin.x + g.visibleSize.width / 2 + h.width / 3 + 71,
                             g.visibleOrigin.y + 400);
        });
    }},
    /* 4 */ {Trigger::Report, true, [](GameScene& g) {
        g.tutorialDim();
        g.tutorialTalk(2, "课程顺利完成！\n跑得还挺不错的嘛。\n弟弟的能力提升了！");
    }},
    /* 5 */ {Trigger::OverlayTap, false, [](GameScene& g) { g.replaceForTutorial(); }},
    /* 6 */ {Trigger::Init, true, [](GameScene& g) {
        eng::Sprite* icon =
            eng::Sprite::create(eng::format("img/mental%02d.png", g.charaData.condition));
        if (icon) {
            icon->setPosition(596, 846);
            // The name is how step 8 finds the icon again, since it gets no tag.
            icon->setName(kMoodIcon);
            g.tutorialOverlay()->addChild(icon);
            // Under the icon, pointing up at it.
            const eng::Vec2 c = icon->getPosition();
            const eng::Size i = icon->getContentSize();
            g.tutorialHand([c, i](eng::Size h) {
                // The icon's lower edge, less half the hand, plus an overlap of 10. For an icon 60
                // high and a hand of 90 by 120, the hand lands at (596 - 30, 846 - 30 - 60 + 10) =
                // (566, 766).
                return eng::Vec2(c.x - h.width / 3, c.y - i.height / 2 - h.height / 2 + 10);
            }, true);
        }
        g.tutorialTalk(1, "呀呀，看看这表情标志！\n弟弟的心情好像变糟了。\n这个时候就要让他玩一会儿。");
    }},
    /* 7 */ {Trigger::OverlayTap, true, [](GameScene& g) { g.tapEnabled = true; }},
    /* 8 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        // Step 7 only sets tapEnabled again, so the talk of step 6 takes two taps: one moves the
        // state from 7 to 8, the next runs this step. The old hand goes before the new one is
        // added under the same tag.
        eng::Node* overlay = g.tutorialOverlay();
        overlay->removeChildByName(kMoodIcon);
        overlay->removeChildByTag(Config::kTagTutorialHand);
        g.tutorialClear();
        g.tutorialHand([&g](eng::Size h) {
            return eng::Vec2(g.visibleOrigin.x + g.visibleSize.width / 2 + h.width / 3 + 210,
                             g.visibleOrigin.y + 400);
        });
    }},
    /* 9 */ {Trigger::Report, true, [](GameScene& g) {
        g.tutorialDim();
        g.tutorialTalk(1, "适度的玩耍可以让心情变好！\n如果弟弟的心情一直不好的话，\n课程的失败概率也会提升的。");
    }},
    /* 10 */ {Trigger::OverlayTap, false, [](GameScene& g) { g.replaceForTutorial(); }},
    /* 11 */ {Trigger::Init, true, [](GameScene& g) {
        g.tutorialTalk(1, "最后试试唱歌课吧。\n最多可以连续上\n三堂课！");
    }},
    /* 12 */ {Trigger::OverlayTap, true, [](GameScene& g) { g.tapEnabled = true; }},
    /* 13 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        g.tutorialClear();
        g.tutorialHand([&g](eng::Size h) {
            return eng::Vec2(g.visibleOrigin.x + g.visibleSize.width / 2 + h.width / 3 - 213,
                             g.visibleOrigin.y + 400);
        });
    }},
    /* 14 */ {Trigger::Report, true, [](GameScene& g) {
        g.tutorialDim();
        g.tutorialTalk(2, "哦哦！大成功啊！\n能力值大幅提升了！\n学得可真够快的。");
    }},
    /* 15 */ {Trigger::OverlayTap, false, [](GameScene& g) { g.replaceForTutorial(); }},
    /* 16 */ {Trigger::Init, true, [](GameScene& g) {
        g.tutorialClear();
        if (ShutterLayer* petting = ShutterLayer::create(false))
            g.addChild(petting, Config::kTagShutterLayer, Config::kTagShutterLayer);
        // The overlay was cleared above and stays clear, so the petting layer beneath it shows
        // undimmed behind the talk window.
        g.tutorialTalk(2, "课程结束了！\n弟弟那么努力，摸摸他的头，\n好好地夸奖他吧！");
    }},
    /* 17 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        g.tutorialOverlay()->removeChildByTag(Config::kTagTalkLayer);
    }},
    // The petting ended.
    /* 18 */ {Trigger::Report, true, [](GameScene&) {}},
    // The boy's closing line was tapped away.
    /* 19 */ {Trigger::Report, true, [](GameScene& g) {
        g.tutorialTalk(3, "哦哦！亲密度满了的话，\n就会触发事件。\n通过上课，好好地锻炼弟弟吧。");
    }},
    /* 20 */ {Trigger::OverlayTap, false, [](GameScene& g) { g.replaceForTutorial(); }},
    /* 21 */ {Trigger::Init, true, [](GameScene& g) {
        g.setFooterButtonEnabled("albumBtn", false);
        g.setFooterButtonEnabled("shopBtn", false);
        g.setFooterButtonEnabled("lessonBtn", false);
        const float ox = g.visibleOrigin.x, oy = g.visibleOrigin.y;
        for (const eng::Vec2& at : {eng::Vec2(ox + 100, oy + 500), eng::Vec2(ox + 300, oy + 300),
                                    eng::Vec2(ox + 500, oy + 400)}) {
            // These toys are added directly, not through addToy, so they get no slot name here.
            // They share kTagToy with the other toys of the room.
            if (ObjSprite* toy = ObjSprite::create()) {
                toy->setPosition(at);
                g.addChild(toy, kTagToy, kTagToy);
            }
        }
        g.tutorialTalk(1, "点击房间里的玩具，\n就能得到星之币。\n赶紧全部清光吧。");
    }},
    /* 22 */ {Trigger::OverlayTap, true, [](GameScene& g) { g.tutorialClear(); }},
    /* 23 */ {Trigger::NoToyLeft, true, [](GameScene& g) {
        g.tutorialTalk(2, "好，星之币增加了。\n可以买新的玩具了！\n点击「玩具」吧。");
        g.tutorialDim();
    }},
    /* 24 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        g.tutorialClear();
        g.setFooterButtonEnabled("shopBtn", true);
        const eng::Vec2 s = g.footerHandPlace("shopBtn");
        g.tutorialHand([s](eng::Size h) { return eng::Vec2(s.x + h.width / 3, s.y + h.height / 2); });
    }},
    // Into the shop, at its first toy.
    /* 25 */ {Trigger::ShopButton, true, [](GameScene& g) {
        auto* hand = g.tutorialOverlay()->getChildByTag<eng::Sprite*>(Config::kTagTutorialHand);
        if (hand) {
            // The hand of step 24 is used again. Its running jump still aims at the footer, so it
            // must stop before the hand moves.
            hand->stopAllActions();
            hand->setPosition(hand->getContentSize().width / 3 + 380, 630);
            jumpInPlace(hand);
        }
    }},
    // A toy of the shop was tapped.
    /* 26 */ {Trigger::Report, true, [](GameScene& g) {
        g.tutorialOverlay()->removeChildByTag(Config::kTagTutorialHand);
    }},
    // The gift story's first end (the friendship gauge); 28 is skipped.
    /* 27 */ {Trigger::Report, true, [](GameScene& g) {
        if (eng::Sprite* picture = eng::Sprite::create("img/friendly.png")) {
            picture->setPosition(g.visibleOrigin.x + g.visibleSize.width / 2,
                                 g.visibleOrigin.y + g.visibleSize.height / 2);
            g.tutorialOverlay()->addChild(picture, kTagTutorialPicture, kTagTutorialPicture);
        }
        // The step raises the state from 27 to 28 and showTutorial then raises it to 29, which is
        // how row 28 is passed over.
        g.dataManager->addTutorialState();
    }},
    /* 28 */ {Trigger::Never, true, [](GameScene&) {}},
    // The gift story closed.
    /* 29 */ {Trigger::Report, true, [](GameScene& g) {
        eng::Node* overlay = g.tutorialOverlay();
        overlay->removeChildByTag(kTagTutorialPicture);
        g.tutorialTalk(1, "把玩具送给弟弟，\n亲密度就会大幅提升！\n买来的玩具还可以玩。");
        eng::LayerColor* inner = eng::LayerColor::create(kShade);
        inner->setPosition(g.visibleOrigin);
        // The overlay's own tag, one level down: step 32 removes this shade from the overlay while
        // the overlay itself stays.
        overlay->addChild(inner, Config::kTagTutorialLayer, Config::kTagTutorialLayer);
        // The room hides the shop below, and takes every touch the shop would get. It lies
        // under the overlay's own (clear) colour, so the overlay's listener still hears the talk
        // window's taps first.
        if (eng::Sprite* room = eng::Sprite::create("img/scene_room01.jpg")) {
            room->setPosition(g.visibleOrigin.x + g.visibleSize.width / 2,
                              g.visibleOrigin.y + g.visibleSize.height / 2);
            overlay->addChild(room, -1);
            SmallLayer::swallowTouches(room);
        }
    }},
    /* 30 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        g.tutorialOverlay()->removeChildByTag(Config::kTagTalkLayer);
        g.tutorialTalk(2, "差不多就是这样……\n通过一起上课，玩耍，\n还有送礼物来加深羁绊！");
    }},
    /* 31 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        g.tutorialOverlay()->removeChildByTag(Config::kTagTalkLayer);
        g.tutorialTalk(3, "目标是参加音乐节！\n拜托了！");
    }},
    /* 32 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        eng::Node* overlay = g.tutorialOverlay();
        overlay->removeChildByTag(Config::kTagTalkLayer);
        // Only the shade goes. The room picture of step 29 has no tag and remains as the backdrop
        // for the boy's introduction.
        overlay->removeChildByTag(Config::kTagTutorialLayer);
        g.showTutorialIntro();
        // showTutorial cleared the flag before this step, and the introduction does not go through
        // createTalkSprite, so the step itself lets the next tap in.
        g.tapEnabled = true;
    }},
    /* 33 */ {Trigger::OverlayTap, true, [](GameScene& g) {
        g.tutorialOverlay()->removeChildByTag(Config::kTagTalkLayer);
        g.showTutorialReward();
    }},
    // The frame loop's reload builds the first home scene of the free game.
    /* 34 */ {Trigger::RewardButton, true, [](GameScene& g) {
        // Once this step has run the state is 35, so another press of the button before the reload
        // finds no step and grants nothing more.
        g.dataManager->addItem(Config::kItemToyFever);
        g.dataManager->addLessonNum(3);
        g.dataManager->setLessonFlg(false);
        g.dataManager->setReloadFlg(true);
        eng::TextureCache::getInstance().removeTextureForKey(kSheetTexture);
        eng::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    }},
};

GameScene::TutorialTrigger GameScene::tutorialTrigger(int state) {
    static_assert(std::size(kTutorialSteps) == kLastStep + 1, "one row per tutorial state");
    // Saved states outside the table must not index it: -1 and 35 both give Never, as does row 28.
    if (state < 0 || state > kLastStep)
        return TutorialTrigger::Never;
    return kTutorialSteps[state].trigger;
}

// Picks the row by state alone and does not compare its trigger with the caller, so a caller must
// make sure the current state is its own. Two calls in a row run two steps.
void GameScene::showTutorial() {
    const int state = dataManager->getTutorialState();
    if (tutorialTrigger(state) == TutorialTrigger::Never) {
        ENG_LOG_DEBUG("tutorial: no step at state %d", state);
        return;
    }
    tutorialOverlay();
    // Cleared before the step runs, not after, because steps 7, 12 and 32 set it again for the
    // next tap.
    tapEnabled = false;
    const TutorialStep& step = kTutorialSteps[state];
    step.run(*this);
    if (step.advances)
        dataManager->addTutorialState();
}

// --- The overlay and its tap rule ----------------------------------------------------------------

eng::LayerColor* GameScene::tutorialOverlay() {
    if (auto* overlay = getChildByTag<eng::LayerColor*>(Config::kTagTutorialLayer))
        return overlay;
    // A run that skipped the title scene (an edited save) has not loaded the sheet yet.
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::getInstance();
    if (!frames.hasSpriteFrame(kHandFrame))
        frames.addSpriteFramesWithFile(kSheet, kSheetTexture);

    // A new overlay starts dimmed, which is why the Init steps 6, 11 and 21 talk without calling
    // tutorialDim.
    eng::LayerColor* overlay = eng::LayerColor::create(kShade);
    // At zero the overlay's coordinates match the home scene's, so footer and toy positions can be
    // used in it unconverted.
    overlay->setPosition(0, 0);
    addChild(overlay, Config::kTagTutorialLayer, Config::kTagTutorialLayer);

    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // A touch refused here gets no onTouchEnded, so onTutorialTap hears only of touches that began
    // while taps were enabled.
    listener->onTouchBegan = [this](eng::Touch*, eng::Event*) { return tapEnabled; };
    listener->onTouchEnded = [this](eng::Touch*, eng::Event*) { onTutorialTap(); };
    eng::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, overlay);
    return overlay;
}

void GameScene::onTutorialTap() {
    eng::Node* overlay = getChildByTag(Config::kTagTutorialLayer);
    // A tap during typing is spent on completing the text; it takes another tap to move on.
    if (TalkWindow::completeTyping(overlay))
        return;
    const int state = dataManager->getTutorialState();
    // A state accepts one advancing tap. After a tap at state 7 lastTutoState is 7, so a tap at 8
    // passes but a second at 7 does not. tapEnabled is tested again because it may have changed
    // since the touch began.
    if (lastTutoState >= state || !tapEnabled || getActionByTag(Config::kTagTalkTapAction))
        return;
    tapEnabled = false;
    // Set before the delay, so that taps during it are turned away and the callback can tell
    // whether the state has moved.
    lastTutoState = state;
    TalkWindow::advance(this, kTapDelay, [this] {
        // Another screen's report may have run this step during the delay.
        if (dataManager->getTutorialState() != lastTutoState) {
            ENG_LOG_DEBUG("tutorial: the tap at state %d came after its step", lastTutoState);
            return;
        }
        showTutorial();
    });
}

// --- The steps' pieces ---------------------------------------------------------------------------

void GameScene::tutorialClear() {
    eng::LayerColor* overlay = tutorialOverlay();
    overlay->removeChildByTag(Config::kTagTalkLayer);
    // The overlay turns clear rather than being removed, which keeps its listener and its other
    // children, such as the mood icon or the hand.
    overlay->setOpacity(0);
}

void GameScene::tutorialDim() {
    tutorialOverlay()->setOpacity(kDim);
}

void GameScene::tutorialTalk(int chick, const char* text) {
    tutorialOverlay();
    // No range check: chick must be 1 to 3.
    createTalkSprite(kChicks[chick - 1], text);
}

eng::Sprite* GameScene::tutorialHand(const std::function<eng::Vec2(eng::Size)>& place,
                                     bool mirrored) {
    // The frame is looked up before tutorialOverlay is called below, so this relies on
    // showTutorial having made the overlay, and with it loaded the sheet, before the step.
    eng::Sprite* hand = eng::Sprite::createWithSpriteFrameName(kHandFrame);
    if (!hand)
        return nullptr;
    hand->setFlippedX(mirrored);
    hand->setFlippedY(mirrored);
    // `place` is called at once and not kept, so callers may capture locals by reference. It must
    // come before jumpInPlace, which reads the position.
    hand->setPosition(place(hand->getContentSize()));
    tutorialOverlay()->addChild(hand, Config::kTagTutorialHand, Config::kTagTutorialHand);
    jumpInPlace(hand);
    return hand;
}

eng::Vec2 GameScene::footerHandPlace(const char* button) const {
    const eng::Node* footer = getChildByTag(kTagFooter);
    const eng::Node* menu = footer ? footer->getChildByTag(kTagFooterMenu) : nullptr;
    const eng::Node* item = menu ? menu->getChildByName(button) : nullptr;
    if (!item || !lessonButton)
        return visibleOrigin;
    const eng::Size f = footer->getContentSize();
    // The footer's left edge plus the button's x and half its width; the height comes from the
    // lesson button whichever button is named. A footer at (320, 80), 640 wide, with a button at x
    // 100, 120 wide, and the lesson button at y 10 gives (160, 90).
    return eng::Vec2(footer->getPositionX() - f.width / 2 + item->getPositionX() +
                         item->getContentSize().width / 2,
                     footer->getPositionY() + lessonButton->getPositionY());
}

void GameScene::setFooterButtonEnabled(const char* button, bool enabled) {
    eng::Node* footer = getChildByTag(kTagFooter);
    auto* menu = footer ? footer->getChildByTag<eng::Menu*>(kTagFooterMenu) : nullptr;
    if (!menu)
        return;
    if (!button) {
        menu->setEnabled(enabled);
        return;
    }
    if (auto* item = menu->getChildByName<eng::MenuItem*>(button))
        item->setEnabled(enabled);
}

void GameScene::replaceForTutorial() {
    // Raised first, because the new scene's init runs the step of the state it finds: from 5 it
    // must see 6, an Init row, not 5 again.
    dataManager->addTutorialState();
    eng::Director::getInstance()->replaceScene(GameScene::createScene());
}

void GameScene::showTutorialIntro() {
    eng::Node* overlay = tutorialOverlay();
    const int boy = dataManager->getMainChara();
    const float ox = visibleOrigin.x, oy = visibleOrigin.y;
    // Boys count from 0 in DataManager and in kIntroLines, but from 1 in this call.
    if (MainCharaSprite* chara = MainCharaSprite::createNormal(
            "face8", boy + 1, dataManager->getCharaData().nowCostume)) {
        chara->setPosition(ox + visibleSize.width / 2, oy + visibleSize.height / 2 - 100);
        chara->setName("mainChara");
        overlay->addChild(chara);
    }
    eng::Sprite* frame = TalkWindow::addStoryWindow(overlay, charaData.name, visibleOrigin);
    if (!frame)
        return;
    // A boy number outside 0 to 2 types an empty line instead of reading past the table.
    const char* line = boy >= 0 && boy < 3 ? kIntroLines[boy] : "";
    audioManager->playVoice(eng::format("voice/boy%d_06.mp3", boy));
    TalkWindow::typeText(frame, line, TalkWindow::storyTextOrigin(frame));
}

void GameScene::showTutorialReward() {
    eng::Node* overlay = tutorialOverlay();
    eng::Scale9Sprite* frame = SmallLayer::createFrame(510);
    if (!frame)
        return;
    overlay->addChild(frame);
    if (eng::Sprite* plate = SmallLayer::addTitlePlate(overlay, frame))
        SmallLayer::addTitle(plate, "礼物");

    const eng::Size f = frame->getContentSize();
    eng::Sprite* picture = eng::Sprite::create("img/item01_b.png");
    if (!picture)
        return;
    const eng::Size p = picture->getContentSize();
    // The contents stack downward, each placed from the one above. In a frame 500 high, a picture
    // 200 high sits at 500 - 100 - 30 = 370, a text 60 high at 370 - 100 - 30 - 25 = 215, and the
    // button's top at 215 - 30 - 10 = 175.
    picture->setPosition(f.width / 2, f.height - p.height / 2 - 30);
    frame->addChild(picture);
    if (eng::Sprite* shine = eng::Sprite::create("img/pop_krkr.png")) {
        shine->setPosition(picture->getPositionX(), picture->getPositionY() - 15);
        frame->addChild(shine);
    }
    eng::Label* text = GameLabel::create("通过教程了！\n获得了道具。", 30, COLOR_TEXT);
    if (!text)
        return;
    const eng::Size t = text->getContentSize();
    text->setPosition(picture->getPositionX(),
                      picture->getPositionY() - p.height / 2 - t.height / 2 - 25);
    frame->addChild(text);
    // Step 33 builds this button while the state is still 33; showTutorial raises it when the step
    // returns, so a press runs step 34.
    eng::MenuItemSprite* receive = SmallLayer::createButton(
        "img/b_receive.png", AudioManager::kOpenSound, [this](eng::MenuItem*) { showTutorial(); });
    if (!receive)
        return;
    // Anchored at its top centre, so the gap under the text stays 10 whatever the button's height.
    receive->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    receive->setPosition(picture->getPositionX(), text->getPositionY() - t.height / 2 - 10);
    SmallLayer::addButtonMenu(frame, {receive});
}
