// Vertical scroll views: where the content starts, how drags move it, the spring-back, drags that
// start on buttons inside, and clipping.
#include "engine/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

#include "Pictures.h"
#include "UiTestSupport.h"
#include "engine/Button.h"

using eng::Color4B;
using eng::ScrollView;
using eng::Size;
using eng::Vec2;
using eng::Widget;
using Type = eng::Widget::TouchEventType;

namespace {

// A 600 x 400 view at (0, 100) onto 1000 points of content: y runs from -600 (top) to 0.
class ScrollViewTest : public uitest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(600, 400));
        view->setInnerContainerSize(Size(600, 1000));
        view->setPosition(0, 100);
        layer->addChild(view);
    }
    float innerY() const { return view->getInnerContainerPosition().y; }

    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, StartsShowingTheTopOfItsContent) {
    EXPECT_EQ(innerY(), -600);
    EXPECT_EQ(view->getAnchorPoint(), eng::anchor::BottomLeft);
    view->setInnerContainerSize(Size(600, 700));
    EXPECT_EQ(innerY(), -300);
    // Never smaller than the view.
    view->setInnerContainerSize(Size(100, 100));
    EXPECT_EQ(view->getInnerContainerSize(), Size(600, 400));
    EXPECT_EQ(innerY(), 0);
    // Children go into the container.
    auto* child = uitest::solid(10, 10);
    view->addChild(child, 3, 9);
    EXPECT_EQ(view->getInnerContainer()->getChildByTag(9), child);
}

TEST_F(ScrollViewTest, ADragMovesTheContentWithTheFingerWithinItsRange) {
    drag(Vec2(300, 200), Vec2(300, 350));
    EXPECT_EQ(innerY(), -450);
    drag(Vec2(300, 450), Vec2(300, 150));  // back down past the top: stops there
    EXPECT_EQ(innerY(), -600);
    drag(Vec2(300, 150), Vec2(300, 480));
    drag(Vec2(300, 150), Vec2(300, 480));  // past the bottom end: stops at 0
    EXPECT_EQ(innerY(), 0);
    drag(Vec2(100, 300), Vec2(500, 300));  // sideways moves nothing
    EXPECT_EQ(innerY(), 0);
}

TEST_F(ScrollViewTest, BouncingLetsADragOvershootAtHalfSpeedAndSpringsBack) {
    view->setBounceEnabled(true);
    press(Vec2(300, 300));
    move(Vec2(300, 200));  // 100 past the top end
    EXPECT_EQ(innerY(), -650);
    release(Vec2(300, 200));
    stepFrames(4);  // part of the way back
    EXPECT_GT(innerY(), -650);
    EXPECT_LT(innerY(), -600);
    stepFrames(6);  // 0.33 s in all
    EXPECT_EQ(innerY(), -600);

    // Caught again during a spring-back: the content stays under the finger.
    press(Vec2(300, 300));
    move(Vec2(300, 200));
    release(Vec2(300, 200));
    stepFrames(2);
    const float caught = innerY();
    press(Vec2(300, 250));
    stepFrames(5);
    EXPECT_EQ(innerY(), caught);
    move(Vec2(300, 250));
    EXPECT_NEAR(innerY(), caught, 0.01);
    release(Vec2(300, 250));
    stepFrames(10);
    EXPECT_EQ(innerY(), -600);
}

// The shop's rule: a touch on a button inside is a tap only when the content moved less than 5.
class ScrollButtonTest : public ScrollViewTest {
protected:
    void SetUp() override {
        ScrollViewTest::SetUp();
        ASSERT_TRUE(
            testkit::writeSolidPicture(dir / "dummy.png", 10, 10, eng::Color4B(0, 0, 0, 0)));
        button = eng::Button::create("dummy.png");
        button->setScaleX(20);  // 200 x 100, centred at content (300, 800), shown at (300, 300)
        button->setScaleY(10);
        button->setOpacity(0);
        button->setSwallowTouches(false);
        button->setPosition(300, 800);
        button->addTouchEventListener([this](Widget*, Type type) {
            events.push_back(type);
            if (type == Type::Began)
                startY = innerY();
            if (type == Type::Ended) {
                const float d = startY - innerY();
                if (-5 < d && d < 5)
                    ++taps;
            }
        });
        view->addChild(button);
    }

    eng::Button* button = nullptr;
    std::vector<Type> events;
    float startY = 0;
    int taps = 0;
};

TEST_F(ScrollButtonTest, ATapOnAButtonInsideIsATap) {
    tap(Vec2(300, 300));
    EXPECT_EQ(events, std::vector<Type>({Type::Began, Type::Ended}));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(innerY(), -600);
}

TEST_F(ScrollButtonTest, ADragStartingOnAButtonScrollsAndTheButtonStillGetsItsEnd) {
    drag(Vec2(300, 300), Vec2(300, 340));
    EXPECT_EQ(innerY(), -560);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), Type::Began);
    EXPECT_EQ(events.back(), Type::Ended);
    EXPECT_EQ(taps, 0);
}

TEST_F(ScrollButtonTest, WithTouchOffTheViewStaysButTheButtonWorks) {
    view->setTouchEnabled(false);
    drag(Vec2(300, 300), Vec2(300, 302));
    EXPECT_EQ(innerY(), -600);
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollButtonTest, AButtonScrolledOutOfTheViewTakesNoTouch) {
    button->setPosition(300, 1050);  // shown at 550: above the view's top at 500
    uitest::Floor floor(layer);
    tap(Vec2(300, 550));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(floor.began, 1);
}

TEST_F(ScrollViewTest, DrawingInsideIsClippedToTheView) {
    // A red band across the container's top edge, half inside the view, half above it.
    auto* band = uitest::solid(600, 100, eng::Color3B(255, 0, 0));
    band->setPosition(300, 1000);  // content y 950 to 1050: shown from 450 to 550
    view->addChild(band);
    EXPECT_EQ(pixelAt(300, 470), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(300, 530), Color4B(0, 0, 0, 255));
    // Nodes beside the view are not clipped.
    auto* outside = uitest::solid(50, 50, eng::Color3B(0, 255, 0));
    outside->setPosition(300, 700);
    layer->addChild(outside);
    frameRead = false;
    EXPECT_EQ(pixelAt(300, 700), Color4B(0, 255, 0, 255));
    EXPECT_EQ(pixelAt(300, 530), Color4B(0, 0, 0, 255));
}

}  // namespace

namespace {

class PlacedScrollViewTest : public uitest::SceneTest {};

// The album's and the shop's placement: anchored at its middle top, at the top of the screen.
TEST_F(PlacedScrollViewTest, AnchoredAtItsMiddleTopItScrollsAndClipsWhereItIsShown) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(600, 924));
    view->setInnerContainerSize(Size(600, 1664));
    view->setBounceEnabled(true);
    view->setAnchorPoint(eng::anchor::MiddleTop);
    view->setPosition(300, 1024);  // shows y 100 to 1024
    layer->addChild(view);
    auto* band = uitest::solid(600, 40, eng::Color3B(255, 0, 0));
    band->setPosition(300, 760);  // content y 740 to 780: shown at 740 - 740 + 100 = 100 to 140
    view->addChild(band);
    EXPECT_EQ(view->getInnerContainerPosition().y, -740);
    EXPECT_EQ(pixelAt(300, 120), Color4B(255, 0, 0, 255));
    frameRead = false;
    drag(Vec2(300, 500), Vec2(300, 470));  // content down by 30: the band's top part is clipped
    EXPECT_EQ(view->getInnerContainerPosition().y, -740 - 15);  // past the top end: half speed
    stepFrames(10);
    EXPECT_EQ(view->getInnerContainerPosition().y, -740);
    drag(Vec2(300, 500), Vec2(300, 600));
    EXPECT_EQ(view->getInnerContainerPosition().y, -640);
    EXPECT_EQ(pixelAt(300, 220), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(300, 90), Color4B(0, 0, 0, 255));  // below the view
}

}  // namespace
