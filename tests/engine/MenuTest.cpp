// Menus: which touches a menu claims, which item a touch activates, and how picture items show
// and replace their images.
#include "engine/Menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/Label.h"
#include "engine/ScrollView.h"

using eng::Menu;
using eng::MenuItem;
using eng::MenuItemLabel;
using eng::MenuItemSprite;
using eng::Node;
using eng::Size;
using eng::Vec2;
using uitest::solid;

namespace {

// Item callbacks append to `taps`, so one vector shows which items ran, how often and in what
// order.
class MenuTest : public uitest::SceneTest {
protected:
    // A 100 x 50 picture item centred at `at` whose taps are recorded in `taps`.
    MenuItemSprite* button(const Vec2& at, int tag) {
        // The callback reads the tag when the tap arrives, so setting it after create() is early
        // enough.
        MenuItemSprite* item =
            MenuItemSprite::create(solid(100, 50), solid(100, 50, eng::Color3B::GRAY),
                                   [this](MenuItem* sender) { taps.push_back(sender->getTag()); });
        item->setTag(tag);
        item->setPosition(at);
        return item;
    }
    Menu* menuOf(std::initializer_list<MenuItem*> items) {
        Menu* menu = Menu::create(items);
        // With the menu at the origin, an item's position can be used directly as a touch point.
        menu->setPosition(Vec2());
        layer->addChild(menu);
        return menu;
    }

    std::vector<int> taps;
};

TEST_F(MenuTest, TapOnAnItemRunsItsCallbackWithTheItemAsSender) {
    MenuItemSprite* item = button(Vec2(200, 300), 7);
    menuOf({item});
    // The item spans x 150 to 250 and y 275 to 325.
    tap(Vec2(240, 320));  // inside, near the top-right corner
    EXPECT_EQ(taps, std::vector<int>({7}));
}

TEST_F(MenuTest, ClaimsOnlyTouchesOnEnabledVisibleItemsAndSwallowsThem) {
    // The floor lies below the menu and counts the touches that reach it: 0 means the menu
    // swallowed the touch, 1 means it let it through.
    uitest::Floor floor(layer);
    auto* holder = eng::Layer::create();
    layer->addChild(holder);
    MenuItemSprite* item = button(Vec2(200, 300), 1);
    Menu* menu = Menu::create({item});
    holder->addChild(menu);

    struct Case {
        const char* what;
        std::function<void()> setUp;
        bool claimed;
    };
    const Case cases[] = {
        {"hit", [] {}, true},
        {"item disabled", [&] { item->setEnabled(false); }, false},
        {"item hidden", [&] { item->setVisible(false); }, false},
        {"menu disabled", [&] { menu->setEnabled(false); }, false},
        {"menu hidden", [&] { menu->setVisible(false); }, false},
        {"parent hidden", [&] { holder->setVisible(false); }, false},
    };
    for (const Case& c : cases) {
        // The cases share one item, menu and holder, so everything is switched back on before each
        // change; otherwise one case's state would decide the next.
        item->setEnabled(true);
        item->setVisible(true);
        menu->setEnabled(true);
        menu->setVisible(true);
        holder->setVisible(true);
        floor.began = 0;
        taps.clear();
        c.setUp();
        tap(Vec2(200, 300));
        EXPECT_EQ(floor.began, c.claimed ? 0 : 1) << c.what;
        EXPECT_EQ(taps.size(), c.claimed ? 1u : 0u) << c.what;
    }
    floor.began = 0;
    taps.clear();
    // The last case left the holder hidden. Showing it again makes the position the only reason
    // for the miss.
    holder->setVisible(true);
    tap(Vec2(400, 600));  // a miss goes on below
    EXPECT_EQ(floor.began, 1);
    EXPECT_TRUE(taps.empty());
}

TEST_F(MenuTest, TheTopmostItemByZOrderTakesAnOverlappingTouch) {
    MenuItemSprite* low = button(Vec2(200, 300), 1);
    MenuItemSprite* high = button(Vec2(220, 310), 2);
    Menu* menu = Menu::create();
    menu->addChild(high, 5);  // added first, drawn last
    menu->addChild(low, 1);
    layer->addChild(menu);
    // The point lies in both items: low spans x 150 to 250, high 170 to 270. High has z-order 5
    // against 1 and wins.
    tap(Vec2(210, 305));
    // At 0, high falls below low's 1, so the same touch now goes to low. The order is therefore
    // read at touch time, not fixed when the items are added.
    high->setLocalZOrder(0);
    tap(Vec2(210, 305));
    tap(Vec2(160, 280));  // only the low one is there
    EXPECT_EQ(taps, std::vector<int>({2, 1, 1}));
}

TEST_F(MenuTest, TheItemUnderTheFingerAtReleaseIsActivated) {
    MenuItemSprite* a = button(Vec2(100, 300), 1);
    MenuItemSprite* b = button(Vec2(300, 300), 2);
    menuOf({a, b});

    // Item a spans x 50 to 150 and b 250 to 350, so x = 200 is over neither.
    press(Vec2(100, 300));
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    move(Vec2(200, 300));  // between them: nothing selected
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    release(Vec2(200, 300));
    EXPECT_TRUE(taps.empty());

    press(Vec2(100, 300));
    // The finger slides from a to b without lifting. Only b's callback runs, although the press
    // began on a.
    move(Vec2(300, 300));
    EXPECT_TRUE(b->isSelected());
    release(Vec2(300, 300));
    EXPECT_EQ(taps, std::vector<int>({2}));
}

TEST_F(MenuTest, ImagesFollowTheItemsState) {
    Node* normal = solid(100, 50);
    Node* selected = solid(100, 50);
    Node* disabled = solid(100, 50);
    // The images are separate nodes of which one is visible at a time, so the checks below look at
    // visibility rather than at drawn pixels.
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled, nullptr);
    MenuItemSprite* plain = MenuItemSprite::create(solid(80, 40), nullptr);
    menuOf({item, plain});

    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    EXPECT_FALSE(disabled->isVisible());
    item->setEnabled(false);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());

    // Without selected and disabled images the normal one shows in every state.
    plain->selected();
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
    plain->setEnabled(false);
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

TEST_F(MenuTest, ContentSizeIsTheNormalImageAsScaledAndImagesAreCentred) {
    Node* normal = solid(100, 60);
    // 100 x 60 at 0.7 gives 70 x 42, with its centre at (35, 21). The selected image is smaller,
    // 60 x 36, yet sits on the same centre, so pressing does not shift the picture.
    normal->setScale(0.7f);
    Node* selected = solid(100, 60);
    selected->setScale(0.6f);
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, nullptr);
    EXPECT_FLOAT_EQ(item->getContentSize().width, 70);
    EXPECT_FLOAT_EQ(item->getContentSize().height, 42);
    EXPECT_EQ(normal->getPosition(), Vec2(35, 21));
    EXPECT_EQ(selected->getPosition(), Vec2(35, 21));
}

TEST_F(MenuTest, ReplacingAnImageDropsTheOldOneWithItsChildren) {
    Node* normal = solid(100, 50);
    Node* countdown = solid(10, 10);
    // The first 17 is the z-order and the second is the tag, by which the child is looked up
    // later.
    normal->addChild(countdown, 17, 17);
    MenuItemSprite* item = MenuItemSprite::create(normal, solid(100, 50), nullptr);
    menuOf({item});
    EXPECT_EQ(item->getNormalImage()->getChildByTag(17), countdown);

    Node* replacement = solid(120, 50);
    // The old image may be destroyed here along with its child, so `normal` and `countdown` must
    // not be used after this line.
    item->setNormalImage(replacement);
    item->setSelectedImage(solid(120, 50));
    EXPECT_EQ(item->getNormalImage(), replacement);
    EXPECT_EQ(item->getNormalImage()->getChildByTag(17), nullptr);
    EXPECT_EQ(item->getChildrenCount(), 2u);  // the two new images only
    EXPECT_EQ(item->getContentSize(), Size(120, 50));
    EXPECT_TRUE(replacement->isVisible());
}

TEST_F(MenuTest, ACallbackMayDisableItsItemOrRemoveItsMenu) {
    MenuItemSprite* once =
        MenuItemSprite::create(solid(100, 50), nullptr, [this](MenuItem* sender) {
            taps.push_back(1);
            sender->setEnabled(false);
        });
    once->setPosition(200, 300);
    Menu* menu = menuOf({once});
    tap(Vec2(200, 300));
    // The first tap disabled the item, so this one must leave `taps` unchanged.
    tap(Vec2(200, 300));
    EXPECT_EQ(taps, std::vector<int>({1}));

    // This callback removes the very menu that is handling the touch, so the menu and item must
    // stay valid until the callback returns. It touches only the fixture, not its sender, after
    // the removal.
    MenuItemSprite* closer = MenuItemSprite::create(solid(100, 50), nullptr, [this](MenuItem*) {
        taps.push_back(2);
        layer->removeAllChildren();
    });
    closer->setPosition(400, 300);
    menu->addChild(closer);
    tap(Vec2(400, 300));
    EXPECT_EQ(taps, std::vector<int>({1, 2}));
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    tap(Vec2(400, 300));  // nothing left to answer
    EXPECT_EQ(taps.size(), 2u);
}

TEST_F(MenuTest, ItemsInsideAScaledParentAreHitWhereTheyAreDrawn) {
    auto* popup = eng::Layer::create();
    popup->setScale(0.5f);
    // Scaling about the bottom-left corner keeps the popup's origin in place, so the item at (400,
    // 400) is drawn at (200, 200), 50 x 25 in size.
    popup->setAnchorPoint(eng::anchor::BottomLeft);
    layer->addChild(popup);
    Menu* menu = Menu::create({button(Vec2(400, 400), 3)});
    popup->addChild(menu);
    tap(Vec2(400, 400));  // where it would be unscaled
    tap(Vec2(200, 200));
    EXPECT_EQ(taps, std::vector<int>({3}));

    // Scale 0 squeezes all items onto one point and has no inverse to map a touch back through.
    // The tap lands on that very point and must still hit nothing.
    popup->setScale(0);  // a popup growing from nothing takes no item taps yet
    tap(Vec2(0, 0));
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(MenuTest, LabelItemsTakeTouchesOnTheirLabelAndFollowItsText) {
    eng::Label* label = eng::Label::createWithTTF(eng::TTFConfig(uitest::fontPath(), 30), "？？");
    ASSERT_NE(label, nullptr);
    MenuItemLabel* item = MenuItemLabel::create(
        label, [this](MenuItem* sender) { taps.push_back(sender->getTag()); });
    item->setTag(4);
    // With this anchor the left edge stays at x = 100 and longer text grows to the right only.
    item->setAnchorPoint(eng::anchor::BottomLeft);
    item->setPosition(100, 300);
    menuOf({item});
    const float shortWidth = item->getContentSize().width;
    EXPECT_EQ(item->getContentSize(), label->getContentSize());

    // This point is 40 past the right end of the short text. The same point is tapped again after
    // the text grows, so a size that did not follow the label would fail the second check.
    tap(Vec2(100 + shortWidth + 40, 310));
    EXPECT_TRUE(taps.empty());
    item->setString("？？？？？？");
    EXPECT_GT(item->getContentSize().width, shortWidth + 40);
    tap(Vec2(100 + shortWidth + 40, 310));
    EXPECT_EQ(taps, std::vector<int>({4}));

    item->setEnabled(false);
    tap(Vec2(110, 310));
    EXPECT_EQ(taps.size(), 1u);
}

TEST_F(MenuTest, ItemsScrolledOutOfAViewTakeNoTouch) {
    eng::ScrollView* view = eng::ScrollView::create();
    // The view covers y 100 to 500 of the layer; the inner container is taller and is clipped to
    // that band.
    view->setContentSize(Size(600, 400));
    view->setInnerContainerSize(Size(600, 1000));
    view->setPosition(0, 100);
    layer->addChild(view);
    // Inner y is 400 - 1000 = -600 (top shown): inner y 700 shows at 100 + 700 - 600 = 200.
    MenuItemSprite* shown = button(Vec2(300, 700), 1);
    MenuItemSprite* hidden = button(Vec2(300, 100), 2);  // at 100 + 100 - 600 = -400
    MenuItemSprite* below = button(Vec2(300, 1150), 3);  // past the view's top: at 650
    Menu* menu = Menu::create({shown, hidden, below});
    view->addChild(menu);
    tap(Vec2(300, 200));
    // The third item's place, 100 + 1150 - 600 = 650, is above the view's top edge at 500. The tap
    // hits the item's own area, so only the clipping can refuse it.
    tap(Vec2(300, 650));
    EXPECT_EQ(taps, std::vector<int>({1}));
}

}  // namespace
