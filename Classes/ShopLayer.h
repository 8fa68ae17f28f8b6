// ShopLayer: the full-screen shop the home scene slides up over itself at Config::kTagShopLayer.
//
// Under the title bar one vertically scrolled page holds the player's three items with their
// counts and the raised boy's nine toys: toys already given, the next one (bought with star coins
// and given as a present) and locked ones. A present costs its price, raises the boy's gift count
// and friendship, and plays its gift story over the shop (the scenario player routes the story's
// end by the shop's node name "Shop"). Items are used from their window: the toy fever closes the
// shop, the hand fever opens the petting screen in fever mode over it, the condition keep counts
// its remaining seconds down in the list.
//
// The pictures of the page take touches through invisible buttons that do not swallow, so a drag
// that starts on one still scrolls; a release counts as a tap only when the page moved less than
// 5 points. While the tutorial runs, only the next toy reacts and the shop cannot be left.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "Config.h"
#include "SmallLayer.h"
#include "engine/Layer.h"
#include "engine/Types.h"
#include "engine/Value.h"
#include "engine/Widget.h"

class AudioManager;
class DataManager;

namespace eng {
class Label;
class Scale9Sprite;
class ScrollView;
class Sprite;
}  // namespace eng

class ShopLayer : public eng::LayerColor {
public:
    // Tags (also z-orders). On the shop: the title bar (Config::kTagTitleBar), the scroll view,
    // the item or toy window (Config::kTagSmallLayer), the confirmation
    // (Config::kTagSmallLayerSub), a scenario player (Config::kTagScenarioLayer) and the petting
    // screen (Config::kTagShutterLayer). In the content layer: the item buttons; the captions
    // carry their item number as tag. In a window: the header and its coin gauge.
    static constexpr int kTagShopScroll = 41;
    static constexpr int kTagItemButton = 39;
    static constexpr int kTagHeader = 19;
    static constexpr int kTagCoinGauge = 20;

    static constexpr int kToyCount = 9;
    static constexpr int kItemCount = 3;

    // One entry of "plist/toy.plist".
    struct Toy {
        std::string name;
        std::string descript;
        int price = 0;
    };
    // Entry `toy` of the list, read now. A row that is missing or not a dictionary reads as
    // empty; a missing or negative price as 0.
    static Toy readToy(int toy);
    // One toy row as read from the list.
    static Toy toyFrom(const eng::ValueMap& entry);
    // Entry `index` of `list` as a dictionary; empty when there is no such row or it is no
    // dictionary.
    static eng::ValueMap entryOf(const eng::ValueVector& list, int index);

    static ShopLayer* create();
    ~ShopLayer() override;
    void update(float dt) override;
    bool init() override;

    void showItemWindow(Config::GameItem item);
    void showToyWindow(int toy);
    void showToyConfirmWindow(int toy);
    // The level story over the shop, after a gift story that raised the level.
    void lvUpReplace();

    eng::Layer* getContentLayer() const { return contentLayer; }

private:
    template <class T, class... Args>
    friend T* eng::createObject(Args&&... args);  // create() builds through the private constructor
    ShopLayer();

    bool tutorialRuns() const;
    // The close of a window or confirmation: outside the tutorial, the close sound and `popup`
    // removed.
    SmallLayer::ButtonAction closeAction(eng::Node* popup);
    void showItemRows(const eng::Node* heading);
    void showToyGrid(const eng::Node* heading);
    // The touch rule of the invisible buttons: `onTap` runs for a release that moved the page
    // less than 5 points.
    void pictureTouch(eng::Widget::TouchEventType type, const std::function<void()>& onTap);
    // A popup at (0, 0) on the shop at `tag`.
    eng::LayerColor* addPopup(int tag);
    // The header with the coin gauge on a toy window or confirmation; returns the coin label.
    eng::Label* addCoinHeader(eng::Node* popup);
    // The frame of a toy window or confirmation: centred, titled `title`, with the toy's picture
    // 40 under its top; a null picture when it cannot be made.
    struct ToyFrame {
        eng::Scale9Sprite* frame = nullptr;
        eng::Sprite* picture = nullptr;
    };
    ToyFrame addToyFrame(eng::Node* popup, const std::string& title, int toy, int boy);
    // The gift of `toy` for `price` coins: pays, raises the record, plays the gift story and
    // opens the next slot.
    void giveToy(int toy, int price);
    // The item's caption text while it is not in use.
    std::string itemName(int item) const;

    eng::Size visibleSize;
    eng::Vec2 visibleOrigin;
    DataManager* dataManager = nullptr;
    AudioManager* audioManager = nullptr;
    eng::Layer* contentLayer = nullptr;
    float touchStartY = 0.f;
    eng::ValueVector itemList;
    float countdownTimer = 0.f;
    eng::ScrollView* scrollView = nullptr;
};
