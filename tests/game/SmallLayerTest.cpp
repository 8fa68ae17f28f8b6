// The popup base: its look, the touches it swallows, popups stacked at 64 and 65, and the window
// frame helpers every popup window is built with. One test renders a two-button window offscreen
// and keeps the picture under the build tree's artifacts/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AudioRecorder.h"
#include "Config.h"
#include "Harness.h"
#include "SmallLayer.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;

// soundsPlayed() matches these paths by exact string equality, so a button under test and the
// count that checks it have to use the same constant.
constexpr const char* kOpen = "se/01button_opan.mp3";
constexpr const char* kClose = "se/02button_close.mp3";
constexpr const char* kEnter = "se/03button_enter.mp3";

eng::EventDispatcher& dispatcher() {
    return eng::Director::getInstance()->getEventDispatcher();
}

// Where a node's anchor lies on screen.
eng::Vec2 worldPosition(const eng::Node* node) {
    // A position is stored in the parent's space, so it is the parent's transform that carries it
    // to the screen. The node must have a parent, because the pointer is used unchecked.
    return node->getParent()->getNodeToWorldTransform().apply(node->getPosition());
}

// A layer that claims every touch and counts them, standing for whatever lies under a popup.
struct TouchCounter {
    // Both callbacks capture `this`, so the counter must stay at the same address and outlive the
    // last touch sent to its layer. The tests keep it as a local and send their touches before it
    // goes out of scope.
    explicit TouchCounter(eng::Node* parent) {
        layer = eng::Layer::create();
        // Z-order 0 puts the layer beneath popups at 64 and 65. Were it higher, it would claim
        // touches before the popup could swallow them.
        parent->addChild(layer, 0);
        auto* listener = eng::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++began;
            // Returning true claims the touch, and a claimed touch is what later brings
            // onTouchEnded. With false, `ended` would stay at 0.
            return true;
        };
        listener->onTouchEnded = [this](eng::Touch*, eng::Event*) { ++ended; };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, layer);
    }
    eng::Layer* layer = nullptr;
    int began = 0;
    int ended = 0;
};

class SmallLayerTest : public ::testing::Test {
protected:
    // `harness` is a member, so it is fully built before this body runs and touches the Director.
    // Keep that setup in the body or after `harness` in the member list.
    SmallLayerTest() {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }

    // A popup at the visible origin on `parent` at `tag`, holding a 400-high frame with one
    // "img/b_ok.png" button whose presses are counted in `presses`.
    SmallLayer* openPopup(eng::Node* parent, int tag, int& presses) {
        // The button's callback holds `presses` by reference, so the caller's counter must live as
        // long as the popup can still be tapped.
        SmallLayer* popup = SmallLayer::create();
        popup->setPosition(eng::Director::getInstance()->getVisibleOrigin());
        // The same number serves as z-order and as tag: it decides what the popup covers and is
        // also the handle removeChildByTag uses later.
        parent->addChild(popup, tag, tag);
        eng::Scale9Sprite* frame = SmallLayer::createFrame(400);
        popup->addChild(frame);
        eng::MenuItemSprite* ok = SmallLayer::createButton(
            "img/b_ok.png", kOpen, [&presses](eng::MenuItem*) { ++presses; });
        // The frame is 560 wide and 400 high, centred on (300, 512), so its lower left corner is
        // at (20, 312). Adding (280, 100) gives (300, 412), the point the tests tap.
        ok->setPosition(280, 100);  // on screen (300, 412)
        SmallLayer::addButtonMenu(frame, {ok});
        return popup;
    }

    size_t soundsPlayed(const std::string& file) const {
        size_t n = 0;
        // The comparison yields 0 or 1, so the sum is the number of recorded effects with exactly
        // this file. It counts from the start of the recording, not since the last call.
        for (const testkit::AudioCall& call : harness.audio()->callsOf(Kind::PlayEffect))
            n += call.file == file;
        return n;
    }

    testkit::Harness harness;
    eng::Scene* scene = nullptr;
};

// --- The popup base ------------------------------------------------------------------------------

TEST_F(SmallLayerTest, PopupIsBlackAtAlpha90OverTheDesignArea) {
    SmallLayer* popup = SmallLayer::create();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(popup->getOpacity(), 90);
    EXPECT_EQ(popup->getContentSize(), eng::Director::getInstance()->getVisibleSize());
    EXPECT_EQ(popup->getChildrenCount(), 0u);
}

TEST_F(SmallLayerTest, TouchesAnywhereReachOnlyThePopupsOwnButtons) {
    // Three layers of touch targets are stacked here: the counter at 0, a menu at 1 and the popup
    // at kTagSmallLayer. A touch that slips through the popup would show up in one of the two
    // lower counts.
    TouchCounter below(scene);
    int belowPresses = 0;
    eng::MenuItemSprite* belowButton =
        SmallLayer::createButton("img/b_ok.png", kClose, [&](eng::MenuItem*) { ++belowPresses; });
    // The popup's frame covers y from 312 to 712, so a button at 800 is hidden by the popup's
    // layer alone and not by the window picture.
    belowButton->setPosition(300, 800);
    auto* belowMenu = eng::Menu::createWithArray({belowButton});
    scene->addChild(belowMenu, 1);
    int presses = 0;
    openPopup(scene, Config::kTagSmallLayer, presses);

    const eng::Vec2 misses[] = {{0, 0},
                                {599, 1023},
                                {300, 512} /* on the frame */,
                                {300, 800} /* a button below */,
                                {300, 900} /* beside the frame */};
    // The counters are not reset between points, so a zero after each tap also confirms the taps
    // before it. The first two points are opposite corners of the 600 by 1024 area.
    for (const eng::Vec2& at : misses) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        harness.tap(at);
        harness.stepFrames(1);
        EXPECT_EQ(below.began, 0);
        EXPECT_EQ(belowPresses, 0);
        EXPECT_EQ(presses, 0);
    }
    // The drag starts over the covered button and is released on the popup's own one. A press that
    // began elsewhere must not fire the button it ends on.
    harness.drag({300, 800}, {300, 412}, 0.2);
    // The counts only ever grow from 0, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(belowPresses + presses + below.began, 0);
    EXPECT_TRUE(harness.audio()->callsOf(Kind::PlayEffect).empty());

    harness.tap({300, 412});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(soundsPlayed(kOpen), 1u);
    EXPECT_EQ(below.began, 0);

    // Gone, the popup swallows nothing.
    scene->removeChildByTag(Config::kTagSmallLayer);
    // The menu at z-order 1 takes this tap before the counter at 0 sees it. That is why
    // `below.began` is 1, not 2, after the next tap, which misses the button.
    harness.tap({300, 800});
    EXPECT_EQ(belowPresses, 1);
    harness.tap({10, 10});
    EXPECT_EQ(below.began, 1);
    EXPECT_EQ(below.ended, 1);
}

TEST_F(SmallLayerTest, PopupOutsideTheRunningSceneSwallowsNothing) {
    TouchCounter below(scene);
    eng::Scene* other = eng::Scene::create();
    int presses = 0;
    // `other` is never handed to the Director. The tap falls where this popup's frame would be,
    // yet it has to reach the counter in the running scene.
    openPopup(other, Config::kTagSmallLayer, presses);
    harness.tap({300, 512});
    EXPECT_EQ(below.began, 1);
}

TEST_F(SmallLayerTest, PopupAt65LiesAbovePopupAt64AndOutlivesTheRemovalOf64) {
    eng::Layer* screen = eng::Layer::create();
    scene->addChild(screen);
    int sub = 0;
    int first = 0;
    // Added first, drawn above all the same: z-order decides.
    SmallLayer* popup65 = openPopup(screen, Config::kTagSmallLayerSub, sub);
    // With equal z-orders, the order of adding would decide. Adding 64 after 65 makes the two
    // rules disagree, so the draw order below can come only from the z-order.
    SmallLayer* popup64 = openPopup(screen, Config::kTagSmallLayer, first);
    const std::vector<eng::Node*>& order = screen->getChildrenInDrawOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], popup64);
    EXPECT_EQ(order[1], popup65);

    harness.tap({300, 412});  // both popups have their button here
    // Both popups have the same layout at the same place, so the single tap hits two buttons. The
    // upper one must act and also keep the touch from the lower one.
    EXPECT_EQ(sub, 1);
    EXPECT_EQ(first, 0);

    // `popup64` is not used after this removal, since the parent may have held the last reference
    // to it. `popup65` is still a child and remains valid.
    screen->removeChildByTag(Config::kTagSmallLayer);
    EXPECT_EQ(screen->getChildByTag(Config::kTagSmallLayer), nullptr);
    EXPECT_EQ(screen->getChildByTag(Config::kTagSmallLayerSub), popup65);
    // A window that closes by tag 64 while its popup sits at 65 removes nothing.
    screen->removeChildByTag(Config::kTagSmallLayer);
    EXPECT_EQ(screen->getChildByTag(Config::kTagSmallLayerSub), popup65);
    harness.tap({300, 412});
    EXPECT_EQ(sub, 2);
    EXPECT_EQ(first, 0);

    screen->removeChildByTag(Config::kTagSmallLayerSub);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

// --- The window frame ----------------------------------------------------------------------------

TEST_F(SmallLayerTest, FrameIsTheNineSliceWindowCentredOnTheVisibleArea) {
    // The fields follow the argument order of createFrame, height first and width second. Swapping
    // them would still compile, as both are floats.
    struct Case {
        float height, width;
    };
    for (const Case& c : {Case{540, 560}, Case{800, 560}, Case{570, 500}}) {
        SCOPED_TRACE(c.height);
        // A width equal to kFrameWidth is left out of the call, so those cases exercise the
        // default argument. The 500 case passes its width explicitly.
        eng::Scale9Sprite* frame = c.width == SmallLayer::kFrameWidth
                                       ? SmallLayer::createFrame(c.height)
                                       : SmallLayer::createFrame(c.height, c.width);
        ASSERT_TRUE(frame);
        // This compares pointers: the cache returns the same texture object for the same path, so
        // equality shows that the frame uses this picture.
        EXPECT_EQ(frame->getTexture(),
                  eng::TextureCache::getInstance().addImage("img/window_waku.png"));
        EXPECT_EQ(frame->getOriginalSize(), eng::Size(180, 180));
        // The insets mark the middle 60 by 60 cell of the 180 by 180 picture, leaving 60 on each
        // side. At a width of 560 the borders keep their 60 and the middle stretches to 440.
        EXPECT_EQ(frame->getCapInsets(), eng::Rect(60, 60, 60, 60));
        EXPECT_EQ(frame->getContentSize(), eng::Size(c.width, c.height));
        EXPECT_EQ(frame->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        EXPECT_EQ(frame->getPosition(), eng::Vec2(300, 512));
        // The frame comes back already positioned but without a parent, so the caller must add it
        // to a popup that shares the screen's origin.
        EXPECT_EQ(frame->getParent(), nullptr);
    }
}

TEST_F(SmallLayerTest, TitlePlateAndTitleSitOnTheTopEdgeUnderEitherParent) {
    SmallLayer* popup = SmallLayer::create();
    scene->addChild(popup, Config::kTagSmallLayer, Config::kTagSmallLayer);
    eng::Scale9Sprite* frame = SmallLayer::createFrame(540);
    popup->addChild(frame, 82, 82);

    // The second argument is the frame whose top edge is used, the first is the parent that
    // receives the plate. With the frame as parent, the position is in the frame's own space: half
    // of 560 and the full 540.
    eng::Sprite* onFrame = SmallLayer::addTitlePlate(frame, frame, 83);
    eng::Sprite* onPopup = SmallLayer::addTitlePlate(popup, frame);
    ASSERT_TRUE(onFrame && onPopup);
    EXPECT_EQ(onFrame->getParent(), frame);
    EXPECT_EQ(onFrame->getPosition(), eng::Vec2(280, 540));
    EXPECT_EQ(onFrame->getTag(), 83);
    EXPECT_EQ(onFrame->getLocalZOrder(), 83);
    EXPECT_EQ(onPopup->getParent(), popup);
    // In the popup's space the frame's top edge is its centre plus half its height, 512 + 270 =
    // 782.
    EXPECT_EQ(onPopup->getPosition(), eng::Vec2(300, 512 + 270));
    EXPECT_EQ(onPopup->getTag(), -1);
    EXPECT_EQ(onPopup->getLocalZOrder(), 0);
    // The frame's lower left corner is at (20, 242), so (280, 540) inside it is (300, 782) on
    // screen, the same point the popup's plate has directly.
    EXPECT_EQ(worldPosition(onFrame), worldPosition(onPopup));
    EXPECT_EQ(onFrame->getTexture(),
              eng::TextureCache::getInstance().addImage("img/window_title.png"));
    EXPECT_EQ(onFrame->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));

    for (eng::Sprite* plate : {onFrame, onPopup}) {
        eng::Label* title = SmallLayer::addTitle(plate, "体力回复", plate == onFrame ? 84 : -1);
        ASSERT_TRUE(title);
        // addTitle takes the plate, not the parent, and makes the title the plate's sibling. The
        // title therefore shares the plate's coordinates and must come later in the same draw
        // order.
        EXPECT_EQ(title->getParent(), plate->getParent());
        EXPECT_EQ(title->getPosition(), plate->getPosition());
        EXPECT_EQ(title->getString(), "体力回复");
        EXPECT_EQ(title->getTTFConfig().fontFilePath, "fonts/lanobePOP.otf");
        EXPECT_EQ(title->getTTFConfig().fontSize, 40.f);
        EXPECT_EQ(title->getColor(), eng::Color3B::WHITE);
        EXPECT_EQ(title->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        // Drawn over its plate.
        const std::vector<eng::Node*>& order = plate->getParent()->getChildrenInDrawOrder();
        // The list runs from the first node drawn to the last, so a larger iterator means a node
        // painted on top.
        EXPECT_GT(std::find(order.begin(), order.end(), title),
                  std::find(order.begin(), order.end(), plate));
    }
    // The number passed to addTitle serves as both tag and z-order, so the title found by tag 84
    // also lies above the plate at 83.
    EXPECT_EQ(frame->getChildByTag(84)->getLocalZOrder(), 84);
}

TEST_F(SmallLayerTest, BodyTextWrapsAt500AndSits10UnderThePicture) {
    eng::Scale9Sprite* frame = SmallLayer::createFrame(540);
    eng::Sprite* picture = eng::Sprite::create("img/pop_movie.png");
    // Anchored at its top centre, the picture hangs down from y = 520, so its bottom edge is 520
    // minus its height.
    picture->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    picture->setPosition(280, 540 - 20);
    frame->addChild(picture);
    const float pictureBottom = 520 - picture->getContentSize().height;

    struct Case {
        const char* text;
        int minLines;
    };
    // The first text breaks at its newline, the second has none and must be wrapped by the width
    // limit, and the third is short. `minLines` is a lower bound, so a different line break does
    // not fail the test.
    const Case cases[] = {
        {"将电视（短视频）看完，\n弟弟的体力就能回满！", 2},
        {"一句很长很长的话没有换行也会在五百的宽度里自动折成好几行来显示", 2},
        {"亲密度等级提升了！", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Label* text = SmallLayer::addBodyText(frame, picture, c.text);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getParent(), frame);
        EXPECT_EQ(text->getColor(), COLOR_TEXT);
        EXPECT_EQ(text->getTTFConfig().fontSize, 30.f);
        EXPECT_EQ(text->getHorizontalAlignment(), eng::TextHAlignment::Center);
        EXPECT_EQ(text->getMaxLineWidth(), 500.f);
        EXPECT_LE(text->getContentSize().width, 500.f);
        EXPECT_GE(text->getContentSize().height, c.minLines * text->getLineHeight());
        EXPECT_EQ(text->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(text->getPositionX(), 280);
        // The label is anchored at its centre, so its position has to depend on its wrapped height
        // for the top edge to stay 10 below the picture.
        EXPECT_FLOAT_EQ(text->getBoundingBox().getMaxY(), pictureBottom - 10);
        // Each round starts with just the picture on the frame. The label may be destroyed here,
        // so `text` must not be used afterwards.
        text->removeFromParent();
    }
}

TEST_F(SmallLayerTest, ButtonPairStands20ApartCentred20UnderTheText) {
    eng::Scale9Sprite* frame = SmallLayer::createFrame(540);
    eng::Sprite* picture = eng::Sprite::create("img/pop_movie.png");
    picture->setPosition(280, 400);
    frame->addChild(picture);
    eng::Label* text = SmallLayer::addBodyText(frame, picture, "第一行\n第二行");
    eng::MenuItemSprite* decline = SmallLayer::createButton("img/b_bad.png", kClose, nullptr);
    eng::MenuItemSprite* accept = SmallLayer::createButton("img/b_good.png", kEnter, nullptr);
    // The pair is placed in the coordinates of the text, which is a child of the frame. The
    // buttons join a menu only afterwards, and the positions stay right because that menu sits at
    // (0, 0) in the same frame.
    SmallLayer::placeButtonPair(decline, accept, text);
    eng::Menu* menu = SmallLayer::addButtonMenu(frame, {decline, accept});

    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getParent(), frame);
    EXPECT_EQ(menu->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(decline->getParent(), menu);
    EXPECT_EQ(accept->getParent(), menu);
    // The text's centre less half its height is its bottom edge, and 20 more is the gap. A text
    // centred at 300 and 80 high would give 300 - 40 - 20 = 240.
    const float y = text->getPositionY() - text->getContentSize().height / 2 - 20;
    // Anchored at their inner top corners, the buttons meet the text's centre line whatever their
    // widths: at x = 280 one ends at 270 and the other starts at 290.
    EXPECT_EQ(decline->getAnchorPoint(), eng::Vec2(1.f, 1.f));
    EXPECT_EQ(decline->getPosition(), eng::Vec2(text->getPositionX() - 10, y));
    EXPECT_EQ(accept->getAnchorPoint(), eng::Vec2(0.f, 1.f));
    EXPECT_EQ(accept->getPosition(), eng::Vec2(text->getPositionX() + 10, y));
    eng::Rect left = decline->getBoundingBox();
    eng::Rect right = accept->getBoundingBox();
    EXPECT_FLOAT_EQ(right.getMinX() - left.getMaxX(), 20);
    // The outer edges are centred on 280 only if both button pictures are equally wide. New art of
    // unequal widths would fail here although the gap is still 20.
    EXPECT_FLOAT_EQ((left.getMinX() + right.getMaxX()) / 2, 280);
    EXPECT_FLOAT_EQ(left.getMaxY(), y);
    EXPECT_FLOAT_EQ(right.getMaxY(), y);
}

TEST_F(SmallLayerTest, OneButtonHangsCentredUnderTheLowestElement) {
    eng::Scale9Sprite* frame = SmallLayer::createFrame(480);
    eng::Sprite* picture = eng::Sprite::create("img/item02_b.png");
    picture->setPosition(280, 300);
    frame->addChild(picture);
    struct Case {
        float gap;
        bool withDefault;
    };
    // The first case omits the gap and so pins the default at 10. The second passes 15 explicitly.
    for (const Case& c : {Case{10, true}, Case{15, false}}) {
        SCOPED_TRACE(c.gap);
        eng::MenuItemSprite* ok = SmallLayer::createButton("img/b_ok.png", kOpen, nullptr);
        if (c.withDefault)
            SmallLayer::placeButtonUnder(ok, picture);
        else
            SmallLayer::placeButtonUnder(ok, picture, c.gap);
        EXPECT_EQ(ok->getAnchorPoint(), eng::Vec2(0.5f, 1.f));
        // The button's anchor is its top centre, so its position is the point right under the
        // picture's lower edge, less the gap.
        EXPECT_EQ(ok->getPosition(), eng::Vec2(280, picture->getBoundingBox().getMinY() - c.gap));
    }
}

TEST_F(SmallLayerTest, ButtonShowsGreyWhenPressedAndPlaysItsSoundBeforeItActs) {
    SmallLayer* popup = SmallLayer::create();
    scene->addChild(popup, Config::kTagSmallLayer, Config::kTagSmallLayer);
    eng::Scale9Sprite* frame = SmallLayer::createFrame(300);
    popup->addChild(frame);
    int actions = 0;
    size_t soundsWhenActing = 0;
    eng::MenuItemSprite* accept =
        SmallLayer::createButton("img/b_good.png", kEnter, [&](eng::MenuItem* sender) {
            ++actions;
            // The count is taken inside the callback. It is 1 if the sound was requested before
            // the action ran and would be 0 if it came after, which a check made after the tap
            // could not tell apart.
            soundsWhenActing = soundsPlayed(kEnter);
            sender->setEnabled(false);  // as a button that must act only once does
        });
    accept->setPosition(280, 150);  // on screen (300, 512)
    SmallLayer::addButtonMenu(frame,
                              {accept, SmallLayer::createButton("img/none.png", kOpen, nullptr)});
    EXPECT_EQ(accept->getParent()->getChildrenCount(),
              1u);  // a button without its picture is left out

    // The item's images are fetched as sprites to reach their textures. A failed cast gives null,
    // which the assertion catches before the pointers are used.
    auto* normal = dynamic_cast<eng::Sprite*>(accept->getNormalImage());
    auto* pressed = dynamic_cast<eng::Sprite*>(accept->getSelectedImage());
    ASSERT_TRUE(normal && pressed);
    eng::Texture2D* picture = eng::TextureCache::getInstance().addImage("img/b_good.png");
    EXPECT_EQ(normal->getTexture(), picture);
    EXPECT_EQ(normal->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(normal->getScale(), 1.f);
    // Both states share one texture, so no second picture is needed: the pressed look is the grey
    // tint and the scale of 0.95.
    EXPECT_EQ(pressed->getTexture(), picture);
    EXPECT_EQ(pressed->getColor(), eng::Color3B::GRAY);
    EXPECT_EQ(pressed->getScale(), 0.95f);

    // The press is split into down and up so that the pressed state can be seen in between, and to
    // show that the action waits for the release.
    harness.touchDown({300, 512});
    EXPECT_TRUE(accept->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_EQ(actions, 0);
    harness.touchUp({300, 512});
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(soundsWhenActing, 1u);

    harness.tap({300, 512});  // disabled by its own press
    EXPECT_EQ(actions, 1);
    // The sound count must stay at 1 too: a disabled button neither acts nor plays its sound.
    EXPECT_EQ(soundsPlayed(kEnter), 1u);
}

TEST_F(SmallLayerTest, ButtonWithoutASoundPlaysNothingAndStillActs) {
    SmallLayer* popup = SmallLayer::create();
    scene->addChild(popup, Config::kTagSmallLayer, Config::kTagSmallLayer);
    eng::Scale9Sprite* frame = SmallLayer::createFrame(300);
    popup->addChild(frame);
    int actions = 0;
    eng::MenuItemSprite* silent =
        SmallLayer::createButton("img/b_good.png", "", [&](eng::MenuItem*) { ++actions; });
    silent->setPosition(280, 150);  // on screen (300, 512)
    SmallLayer::addButtonMenu(frame, {silent});

    harness.tap({300, 512});
    EXPECT_EQ(actions, 1);
    // The whole effect list is checked, not one file name, so a fallback sound would be noticed as
    // well.
    EXPECT_TRUE(harness.audio()->callsOf(Kind::PlayEffect).empty());
}

// --- A window as the player sees it
// ----------------------------------------------------------------

TEST_F(SmallLayerTest, TwoButtonWindowRendersOverADimmedScreen) {
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    eng::Sprite* room = eng::Sprite::create("img/scene_room01.jpg");
    room->setPosition(300, 512);
    scene->addChild(room);
    // This frame draws the room alone. Its pixels must be read before the popup is added, because
    // they are the reference for the dimming check.
    harness.stepFrames(1);
    eng::Image plain;
    ASSERT_TRUE(view->readFramePixels(plain));

    // The stamina offer's layout, built from the frame helpers.
    SmallLayer* popup = SmallLayer::create();
    popup->setPosition(eng::Director::getInstance()->getVisibleOrigin());
    scene->addChild(popup, Config::kTagSmallLayer, Config::kTagSmallLayer);
    const float height = 540;
    eng::Scale9Sprite* frame = SmallLayer::createFrame(height);
    frame->setName("MovieWaku");
    popup->addChild(frame, 82, 82);
    // addTitlePlate returns the plate, which addTitle needs to find its parent and position, so
    // the calls nest in this order.
    SmallLayer::addTitle(SmallLayer::addTitlePlate(frame, frame, 83), "体力回复", 84);
    eng::Sprite* picture = eng::Sprite::create("img/pop_movie.png");
    picture->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    picture->setPosition(SmallLayer::kFrameWidth / 2, height - 20);
    frame->addChild(picture);
    eng::Label* text =
        SmallLayer::addBodyText(frame, picture, "将电视（短视频）看完，\n弟弟的体力就能回满！");
    eng::MenuItemSprite* decline = SmallLayer::createButton("img/b_bad.png", kClose, nullptr);
    eng::MenuItemSprite* accept = SmallLayer::createButton("img/b_good.png", kEnter, nullptr);
    SmallLayer::placeButtonPair(decline, accept, text);
    SmallLayer::addButtonMenu(frame, {decline, accept});
    harness.stepFrames(1);

    std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
    const std::string path = std::string(SORVEL_TEST_ARTIFACTS) + "/popup_two_buttons.png";
    ASSERT_TRUE(view->saveFrame(path));
    eng::Image shot;
    // No frame is stepped between saving and reading, so the pixels checked below are those of the
    // saved picture.
    ASSERT_TRUE(view->readFramePixels(shot));
    // The Director is a singleton that got a pointer into `view`, a local of this test. The
    // pointer is withdrawn before `view` is destroyed.
    eng::Director::getInstance()->setRenderer(nullptr);

    // Outside the window the screen shows through darkened by black at alpha 90.
    for (const eng::Vec2& at : {eng::Vec2(5, 5), eng::Vec2(590, 1000), eng::Vec2(300, 150)}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        int x = static_cast<int>(at.x);
        // Scene y grows upwards while image rows count from the top, so y = 5 is row 1018 and y =
        // 1000 is row 23.
        int y = 1023 - static_cast<int>(at.y);
        eng::Color4B before = plain.getPixel(x, y);
        eng::Color4B after = shot.getPixel(x, y);
        // Black at alpha 90 leaves 165/255 of each channel: 200 becomes about 129.4. The tolerance
        // of 2 absorbs rounding to whole channel values.
        EXPECT_NEAR(after.r, before.r * (255 - 90) / 255.0, 2);
        EXPECT_NEAR(after.g, before.g * (255 - 90) / 255.0, 2);
        EXPECT_NEAR(after.b, before.b * (255 - 90) / 255.0, 2);
    }
    // The frame's inside is drawn over the dimmed room.
    eng::Color4B inside = shot.getPixel(300, 1023 - 512);
    EXPECT_FALSE(inside == plain.getPixel(300, 1023 - 512));
}

}  // namespace
