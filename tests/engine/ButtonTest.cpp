// Widget buttons: the touches they take, the events they report, and the pictures they show.
#include "engine/Button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Pictures.h"
#include "UiTestSupport.h"

using eng::Button;
using eng::Color3B;
using eng::Color4B;
using eng::Vec2;
using eng::Widget;
using Type = eng::Widget::TouchEventType;

namespace {

// Puts three solid pictures of one size but different colours on disk, so a single pixel tells
// which state a button shows: white for normal, red for pressed, blue for disabled.
class ButtonTest : public uitest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        std::filesystem::create_directories(dir / "img");
        picture("img/dummy.png", 40, 20, Color4B(255, 255, 255, 255));
        picture("img/pressed.png", 40, 20, Color4B(255, 0, 0, 255));
        picture("img/off.png", 40, 20, Color4B(0, 0, 255, 255));
    }
    void picture(const std::string& name, int w, int h, const Color4B& color) {
        ASSERT_TRUE(testkit::writeSolidPicture(dir / name, w, h, color));
    }
    // A button centred at (300, 500) that records its events.
    Button* make(const std::string& pressed = "", const std::string& disabled = "") {
        Button* button = Button::create("img/dummy.png", pressed, disabled);
        EXPECT_NE(button, nullptr);
        // The 40 x 20 picture around this point covers x 280 to 320 and y 490 to 510, which
        // decides the hits and misses in the tests below.
        button->setPosition(300, 500);
        button->addTouchEventListener([this](Widget*, Type type) { events.push_back(type); });
        layer->addChild(button);
        return button;
    }

    std::vector<Type> events;
};

TEST_F(ButtonTest, ContentSizeIsTheNormalPictureAndAMissingOneFails) {
    Button* button = make();
    EXPECT_EQ(button->getContentSize(), eng::Size(40, 20));
    EXPECT_TRUE(button->isTouchEnabled());
    // Clears what the setup logged, so the warning found below comes from the failed create.
    harness.clearLog();
    EXPECT_EQ(Button::create("img/absent.png"), nullptr);
    EXPECT_TRUE(harness.logged("img/absent.png", eng::LogLevel::Warn));
    // Empty names are no pictures, not failures.
    EXPECT_NE(Button::create("img/dummy.png", "", ""), nullptr);
}

TEST_F(ButtonTest, ATapReportsBeganThenEndedAndADragOffReportsCancelled) {
    make();
    tap(Vec2(300, 500));
    EXPECT_EQ(events, std::vector<Type>({Type::Began, Type::Ended}));
    events.clear();
    // The touch begins inside, moves to x 315, still inside, and then to x 400, well past the edge
    // at 320. Both moves are reported as Moved; the release outside turns the end into Cancelled.
    press(Vec2(310, 505));
    move(Vec2(315, 505));
    move(Vec2(400, 505));
    release(Vec2(400, 505));
    EXPECT_EQ(events, std::vector<Type>({Type::Began, Type::Moved, Type::Moved, Type::Cancelled}));
    events.clear();
    press(Vec2(300, 500));
    // A touch cancelled by the system reports Cancelled even though it is still over the button.
    harness.touchCancel(Vec2(300, 500));
    EXPECT_EQ(events, std::vector<Type>({Type::Began, Type::Cancelled}));
}

TEST_F(ButtonTest, OpacityZeroStillTakesTouchesButHiddenOrDisabledDoesNot) {
    // The floor lies below the button and counts the touches that get through to it, so each case
    // can be checked from both sides.
    uitest::Floor floor(layer);
    Button* button = make();
    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool taken;
    };
    const Case cases[] = {
        {"opacity 0", [&] { button->setOpacity(0); }, true},
        {"hidden", [&] { button->setVisible(false); }, false},
        {"disabled", [&] { button->setEnabled(false); }, false},
        {"touch off", [&] { button->setTouchEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        // The cases share one button, so all four properties are put back first. Otherwise the
        // hidden button of one case would spoil the next.
        button->setOpacity(255);
        button->setVisible(true);
        button->setEnabled(true);
        button->setTouchEnabled(true);
        events.clear();
        floor.began = 0;
        c.setUp();
        tap(Vec2(300, 500));
        EXPECT_EQ(!events.empty(), c.taken) << c.what;
        // A touch goes to exactly one of the two: the button swallows what it takes, and the floor
        // gets what it refuses.
        EXPECT_EQ(floor.began, c.taken ? 0 : 1) << c.what;
    }
}

TEST_F(ButtonTest, SwallowingDecidesWhetherNodesBelowSeeTheTouch) {
    uitest::Floor floor(layer);
    Button* button = make();
    tap(Vec2(300, 500));
    EXPECT_EQ(floor.began, 0);
    button->setSwallowTouches(false);
    tap(Vec2(300, 500));
    EXPECT_EQ(floor.began, 1);
    // Two taps with Began and Ended each make 4, so letting the touch pass through does not cost
    // the button its own events.
    EXPECT_EQ(events.size(), 4u);  // the button took both taps
}

TEST_F(ButtonTest, PerAxisScaleStretchesTheTouchArea) {
    Button* button = make();
    // Both factors are 5, so the touch area spans x 200 to 400 and y 450 to 550. The cases lie 5
    // units inside or outside these edges.
    button->setScaleX(200.f / 40);  // 200 x 100 around (300, 500)
    button->setScaleY(100.f / 20);
    struct Case {
        Vec2 at;
        bool hit;
    };
    const Case cases[] = {{{205, 455}, true},  {{395, 545}, true},  {{195, 500}, false},
                          {{405, 500}, false}, {{300, 445}, false}, {{300, 555}, false}};
    for (const Case& c : cases) {
        events.clear();
        tap(c.at);
        EXPECT_EQ(!events.empty(), c.hit) << c.at.x << "," << c.at.y;
    }
}

TEST_F(ButtonTest, PicturesFollowTheStateAndTheButtonsOpacity) {
    Button* button = make("img/pressed.png", "img/off.png");
    EXPECT_EQ(pixelAt(300, 500), Color4B(255, 255, 255, 255));
    press(Vec2(300, 500));
    // Cleared after each change of state, so that the next pixelAt looks at a new frame and not at
    // the one read before.
    frameRead = false;
    EXPECT_EQ(pixelAt(300, 500), Color4B(255, 0, 0, 255));
    release(Vec2(300, 500));
    button->setEnabled(false);
    frameRead = false;
    EXPECT_EQ(pixelAt(300, 500), Color4B(0, 0, 255, 255));
    button->setEnabled(true);
    button->setOpacity(0);
    frameRead = false;
    // At opacity 0 nothing of the button is drawn and the black background shows.
    EXPECT_EQ(pixelAt(300, 500), Color4B(0, 0, 0, 255));

    // With no pressed picture the normal one shows while pressed.
    Button* plain = make();
    // Moved away from the first button, which still sits at (300, 500) and would take touches
    // there even at opacity 0.
    plain->setPosition(100, 100);
    press(Vec2(100, 100));
    frameRead = false;
    EXPECT_EQ(pixelAt(100, 100), Color4B(255, 255, 255, 255));
    release(Vec2(100, 100));
}

TEST_F(ButtonTest, ACallbackMayRemoveTheButton) {
    Button* button = make();
    // This listener replaces the one set by make. Were both kept, each event would be recorded
    // twice.
    button->addTouchEventListener([this](Widget* sender, Type type) {
        events.push_back(type);
        // The button leaves its parent while its own event is being delivered, so the dispatch
        // must survive the removal. The second tap then finds nothing and adds no events.
        if (type == Type::Ended)
            sender->removeFromParent();
    });
    tap(Vec2(300, 500));
    tap(Vec2(300, 500));
    EXPECT_EQ(events, std::vector<Type>({Type::Began, Type::Ended}));
}

}  // namespace
