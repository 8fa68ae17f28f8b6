// The shop as a player meets it on the home scene: the toy grid per gift count and tutorial
// state, the toy window and its present button against the coins, the confirmation and the gift
// with its story, friendship gain and level story, the drag-versus-tap rule, the way out, the
// three items with their window and the condition-keep countdown. Shots of the shop and the
// confirmation go to the build tree's artifacts/.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "ScenarioLayer.h"
#include "ShopLayer.h"
#include "ShutterLayer.h"
#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

using eng::format;
using Kind = testkit::AudioCall::Kind;

// The middle of the 600 x 1024 design area. Story taps go here, and so does the start of the
// scrolling drag.
const eng::Vec2 kCentre{300, 512};

// Tests first put the player's data into the wanted state, then open the shop over a real home
// scene, and then check the windows by their tag below it: 64 for a toy or item, 65 for the
// confirmation, 73 for a story. Data such as coins may change afterwards where a window is meant
// to read it later.
class ShopLayerTest : public ::testing::Test {
protected:
    // The starting state is a player past the tutorial, which runs up to state 34, with one gift
    // given. Toy 1 is therefore the next to buy, and most buying tests use it.
    ShopLayerTest() {
        data()->setTutorialState(35);
        data()->setOpFlg(1);
        data()->setLastLoginBonusTime(DataManager::today());  // no bonus item on the way in
        setRecord(1);
    }

    static DataManager* data() { return DataManager::getInstance(); }

    // The record is read, changed and written back, so its other fields keep their values. It
    // concerns the boy being raised; choose him before calling this. The defaults mean friendship
    // level 1 without points.
    static void setRecord(int gifts, int friendly = 1, int friendlyPer = 0) {
        Config::CharaData r = data()->getCharaData();
        r.getItemNum = gifts;
        r.friendly = friendly;
        r.friendlyPer = friendlyPer;
        data()->charaDataUpdate(r);
        data()->setCharaDataGet(false);
    }

    // A home scene with the shop slid in.
    ShopLayer* openShop() {
        // The grid is built from the stored data, so a gift count or tutorial state has to be set
        // before this call. The shop is opened directly and not through the home scene's button;
        // 0.3 seconds cover the slide.
        eng::Director::getInstance()->runWithScene(GameScene::createScene());
        harness.stepFrames(1);
        home()->showShopWindow();
        harness.stepSeconds(0.3);
        return shop();
    }
    GameScene* home() const { return harness.firstOf<GameScene>("/*"); }
    // Null once the shop has gone, which tests use to check that it closed. content() goes through
    // this pointer and needs an open shop.
    ShopLayer* shop() const { return dynamic_cast<ShopLayer*>(harness.find("38")); }
    eng::Node* content() const { return shop()->getContentLayer(); }
    eng::Node* inShop(const std::string& path) const { return harness.find("38/" + path); }

    static eng::Vec2 centreOf(const eng::Node* node) {
        // The middle of the node's own box is carried through its parents' transforms, so the
        // point is right for any anchor and also for nodes on the scrolled page.
        const eng::Size& s = node->getContentSize();
        return node->getNodeToWorldTransform().apply(eng::Vec2(s.width / 2, s.height / 2));
    }
    void tapNode(const eng::Node* node) {
        // A failed assertion ends just this helper: the test is marked as failed but carries on
        // with its next line.
        ASSERT_TRUE(node);
        harness.tap(centreOf(node));
        harness.stepFrames(1);
    }
    // The first enabled or disabled menu item showing `picture` under `root`.
    static eng::MenuItemSprite* button(eng::Node* root, const std::string& picture) {
        // A missing window may be passed straight in: the search then answers null, and the
        // caller's check reports it.
        if (!root)
            return nullptr;
        // A menu's items lie two levels below the window, so these are looked at first. If none
        // matches, each child is searched in the same way, which finds buttons at any greater
        // depth.
        for (eng::Node* node : testkit::Harness::findAll(root, "*/*")) {
            auto* item = dynamic_cast<eng::MenuItemSprite*>(node);
            if (item && shows(item->getNormalImage(), picture))
                return item;
        }
        for (eng::Node* child : root->getChildren()) {
            if (eng::MenuItemSprite* found = button(child, picture))
                return found;
        }
        return nullptr;
    }
    static bool shows(const eng::Node* node, const std::string& picture) {
        auto* sprite = dynamic_cast<const eng::Sprite*>(node);
        // The same texture object means the same picture file, since the cache keeps one texture
        // per path.
        return sprite && sprite->getTexture() == eng::TextureCache::getInstance().addImage(picture);
    }
    static std::string conditionKeepName() {
        // The entry is held by value because the list it comes from is a temporary that ends with
        // this statement.
        const eng::ValueMap entry = ShopLayer::entryOf(
            eng::FileUtils::getInstance().getValueVectorFromFile("plist/item.plist"), 2);
        return entry.at("name").asString();
    }
    size_t played(const std::string& file) const {
        size_t n = 0;
        // Effects and music are counted together since the recorder's last clear. Opening the shop
        // does not clear it, so the expected counts hold for files played just once in a test.
        for (const auto& call : harness.audio()->calls())
            n += (call.kind == Kind::PlayEffect || call.kind == Kind::PlayMusic) &&
                 call.file == file;
        return n;
    }
    // Taps through the story at the shop's tag 73 until `done` holds (at most 60 taps).
    template <typename Done>
    void tapStoryUntil(Done done) {
        // The limit keeps a story that never reaches the wanted state from hanging the test.
        // Reaching it is no failure by itself, so the caller has to check the state afterwards.
        for (int i = 0; i < 60 && !done(); ++i) {
            harness.tap(kCentre);
            harness.stepSeconds(0.5);
        }
    }

    testkit::Harness harness;
};

// --- The toy grid --------------------------------------------------------------------------------

struct GridCase {
    int gifts;
    int tutorialState;
};

// GoogleTest finds this function by the type's name and uses it to describe the case when a test
// fails.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.gifts << " gifts, tutorial state " << c.tutorialState;
}

class ShopGridTest : public ShopLayerTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ShopGridTest, FramesPicturesAndButtonsFollowTheGiftsAndTheTutorial) {
    const GridCase c = GetParam();
    setRecord(c.gifts);
    data()->setTutorialState(c.tutorialState);
    ASSERT_TRUE(openShop());
    const bool tutorial = c.tutorialState <= 34;
    const int boy = data()->getMainChara() + 1;
    for (int j = 0; j < ShopLayer::kToyCount; ++j) {
        SCOPED_TRACE(j);
        // With 4 gifts, toys 0 to 3 are given, toy 4 is next and the later ones are closed. Given
        // toys show the plain picture, the next one the picture with a "c" in its name, both in
        // the open frame; the closed ones keep the other frame with a hidden picture.
        const bool given = j < c.gifts, next = j == c.gifts;
        eng::Node* frame = content()->getChildByName(format("toy%d", j));
        ASSERT_TRUE(frame);
        EXPECT_TRUE(shows(frame, given || next ? "img/item01.png" : "img/item02.png"));
        eng::Node* picture = frame->getChildren().front();
        EXPECT_TRUE(shows(picture, format("img/toy%02d_%d%s.png", j + 1, boy, given ? "" : "c")));
        EXPECT_EQ(picture->isVisible(), given || next);
        eng::Node* btn = content()->getChildByName(format("btn%d", j));
        ASSERT_TRUE(btn);
        // In the tutorial the given toys lose their buttons, so the next toy is the one that can
        // be tapped. Scrolling is off too, as the last check shows.
        EXPECT_EQ(btn->isVisible(), next || (given && !tutorial));
    }
    EXPECT_EQ(dynamic_cast<eng::ScrollView*>(inShop("41"))->isTouchEnabled(), !tutorial);
}

INSTANTIATE_TEST_SUITE_P(Gifts, ShopGridTest,
                         ::testing::Values(GridCase{0, 35}, GridCase{1, 35}, GridCase{4, 35},
                                           GridCase{9, 35}, GridCase{1, 25}));

TEST_F(ShopLayerTest, ToyWindowOfTheNextToyAndOfAGivenOne) {
    // With no gift given, toy 0 is the next one, so its window has to offer the present button.
    setRecord(0);
    openShop();
    tapNode(content()->getChildByName("btn0"));
    eng::Node* window = inShop("64");
    ASSERT_TRUE(window);
    EXPECT_EQ(harness.text("38/64/19/20/*"), std::to_string(data()->getCoin()));
    eng::MenuItemSprite* present = button(window, "img/b_present.png");
    ASSERT_TRUE(present);
    EXPECT_TRUE(present->isEnabled());
    EXPECT_EQ(played("se/01button_opan.mp3"), 1u);

    // A given toy's window has only the disabled button.
    tapNode(button(window, "img/b_close.png"));
    harness.stepFrames(1);
    EXPECT_FALSE(inShop("64"));
    // The record changes while the shop is open. Toy 1 is below the count of 3 and must count as
    // given, which shows that the window reads the record when it opens and not when the grid was
    // built.
    setRecord(3);
    shop()->showToyWindow(1);
    eng::MenuItemSprite* given = button(inShop("64"), "img/b_present_no.png");
    ASSERT_TRUE(given);
    EXPECT_FALSE(given->isEnabled());
    EXPECT_FALSE(button(inShop("64"), "img/b_present.png"));
}

// --- Buying --------------------------------------------------------------------------------------

TEST_F(ShopLayerTest, CoinsEqualToThePriceBuyTheToyAndLeaveNone) {
    openShop();
    const int price = ShopLayer::readToy(1).price;
    // Exactly the price is the edge case: it has to be enough and leave 0.
    data()->setCoin(price);
    shop()->showToyWindow(1);
    tapNode(button(inShop("64"), "img/b_present.png"));
    harness.stepFrames(1);
    EXPECT_FALSE(inShop("64"));
    eng::Node* confirm = inShop("65");
    ASSERT_TRUE(confirm);

    eng::MenuItemSprite* yes = button(confirm, "img/b_yes.png");
    ASSERT_TRUE(yes);
    // The place is measured before the first tap, because that tap may take the window and its
    // button away, while the second has to land on the same point.
    const eng::Vec2 at = centreOf(yes);
    harness.tap(at);
    harness.tap(at);  // a second tap in the same frame pays nothing more
    harness.stepFrames(1);
    EXPECT_EQ(data()->getCoin(), 0);
    EXPECT_EQ(data()->getCharaData().getItemNum, 2);
    EXPECT_FALSE(inShop("65"));
    ASSERT_TRUE(dynamic_cast<ScenarioLayer*>(inShop("73")));
    EXPECT_EQ(played("bgm/06toy.mp3"), 1u);
    EXPECT_EQ(played("se/03button_enter.mp3"), 1u);

    // The grid changes in place: the bought picture, the next frame and its button.
    const int boy = data()->getMainChara() + 1;
    // Toy 1 has the file number 2, and the name without the "c" marks it as given.
    EXPECT_TRUE(shows(content()->getChildByName("toy1")->getChildren().front(),
                      format("img/toy02_%d.png", boy)));
    eng::Node* next = content()->getChildByName("toy2");
    EXPECT_TRUE(shows(next, "img/item01.png"));
    EXPECT_TRUE(next->getChildren().front()->isVisible());
    EXPECT_TRUE(content()->getChildByName("btn2")->isVisible());
    // A window opened after the gift reads the new gift count.
    shop()->removeChildByTag(Config::kTagScenarioLayer);
    shop()->showToyWindow(1);
    EXPECT_TRUE(button(inShop("64"), "img/b_present_no.png"));
}

TEST_F(ShopLayerTest, OneCoinShortShakesTheRedCounterAndKeepsTheWindow) {
    openShop();
    const int price = ShopLayer::readToy(1).price;
    data()->setCoin(price - 1);
    shop()->showToyWindow(1);
    auto* coins = dynamic_cast<eng::Label*>(harness.find("38/64/19/20/*"));
    ASSERT_TRUE(coins);
    // The resting place is noted before the shake, so that the end of the movement can be compared
    // with it.
    const float x = coins->getPositionX();
    tapNode(button(inShop("64"), "img/b_present.png"));
    EXPECT_EQ(played("se/10failure.mp3"), 1u);
    EXPECT_EQ(coins->getColor(), eng::Color3B(255, 0, 0));
    // At 0.2 seconds the counter is on a swing to the left. The check depends on that moment: a
    // different rhythm of the shake may put it to the right. After 0.9 seconds in total it is
    // white and back in place.
    harness.stepSeconds(0.2);
    EXPECT_LT(coins->getPositionX(), x);
    harness.stepSeconds(0.7);
    EXPECT_EQ(coins->getColor(), eng::Color3B::WHITE);
    EXPECT_FLOAT_EQ(coins->getPositionX(), x);
    EXPECT_TRUE(inShop("64"));
    EXPECT_FALSE(inShop("65"));
    EXPECT_EQ(data()->getCoin(), price - 1);
}

TEST_F(ShopLayerTest, TheConfirmationChecksTheCoinsAgainAtYes) {
    openShop();
    const int price = ShopLayer::readToy(1).price;
    data()->setCoin(price);
    shop()->showToyConfirmWindow(1);
    // A coin disappears while the confirmation is open. Yes must compare the price again instead
    // of relying on the earlier check: the window closes with the failure sound, and coins and
    // gifts stay as they were.
    data()->setCoin(price - 1);
    tapNode(button(inShop("65"), "img/b_yes.png"));
    harness.stepFrames(1);
    EXPECT_EQ(data()->getCoin(), price - 1);
    EXPECT_EQ(data()->getCharaData().getItemNum, 1);
    EXPECT_FALSE(inShop("65"));
    EXPECT_FALSE(inShop("73"));
    EXPECT_EQ(played("se/10failure.mp3"), 1u);
}

// An edited save can hold any number: a gift's count and points stop at the largest one.
TEST_F(ShopLayerTest, AGiftToARecordAtTheTopOfTheRangeStopsThere) {
    // The save file is written first and then loaded, so the extreme numbers arrive the way a
    // stored game would bring them.
    ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(
        {{"_charaGetItemNum0", eng::Value(INT_MAX)},
         {"_charaFriendly0", eng::Value(1)},
         {"_charaFriendlyPer0", eng::Value(INT_MAX)}},
        harness.writableDir() + "data.plist"));
    data()->load();
    openShop();
    data()->setCoin(1000);
    // With such a gift count toy 1 is long given and its window would offer no present button, so
    // the confirmation is opened directly.
    shop()->showToyConfirmWindow(1);
    tapNode(button(inShop("65"), "img/b_yes.png"));
    const Config::CharaData r = data()->getCharaData();
    EXPECT_EQ(r.getItemNum, INT_MAX);
    EXPECT_TRUE(data()->getLvUpFlg());
    EXPECT_EQ(r.friendly, 2);
    // The points stay at the largest int instead of wrapping to a negative number, and then the
    // threshold of level 1 is taken off. The rest may still exceed the next threshold, but one
    // gift raises the level by one step.
    EXPECT_EQ(r.friendlyPer, INT_MAX - DataManager::getFriendlyPerPt(1));
}

TEST_F(ShopLayerTest, TheConfirmationTitleIsFixedAndTheMessageNamesTheRaisedBoy) {
    // The boy is chosen before the record is set and the shop opens, so both belong to him. The
    // message must follow this choice, while the title keeps its name.
    data()->setMainChara(2);
    setRecord(1);
    openShop();
    shop()->showToyConfirmWindow(1);
    const ShopLayer::Toy toy = ShopLayer::readToy(1);
    bool title = false, message = false;
    for (eng::Node* node : testkit::Harness::findAll(inShop("65"), "*")) {
        const auto text = testkit::labelText(node);
        title = title || text == "广人";
    }
    // The message lies one level deeper than the title, hence the second search with a longer
    // path.
    for (eng::Node* node : testkit::Harness::findAll(inShop("65"), "*/*")) {
        const auto text = testkit::labelText(node);
        message = message || text == std::to_string(toy.price) + "星之币购买" + toy.name +
                                         "，\n并送给翔太，确定吗？";
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(message);
}

// --- Friendship and the level story --------------------------------------------------------------

struct GainCase {
    int belowThreshold;  // friendlyPer before the gift: threshold - gain + this
    bool levelUp;
};

void PrintTo(const GainCase& c, std::ostream* os) {
    *os << "threshold " << (c.belowThreshold >= 0 ? "+" : "") << c.belowThreshold;
}

class ShopGiftGainTest : public ShopLayerTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(ShopGiftGainTest, AGiftPastTheThresholdPlaysTheLevelStoryOverTheShop) {
    const GainCase c = GetParam();
    const int gain = 3 * DataManager::getActionFriendlyPerPt(1);
    // The gift is worth three actions at level 1, and the start is chosen so that the points end
    // at the threshold plus the case's offset. With a threshold of 100 and a gain of 30, offset 0
    // starts at 70 and ends at 100, which is not yet a new level; offset 1 starts at 71, ends at
    // 101, and the level rises with 1 point left.
    const int start = DataManager::getFriendlyPerPt(1) - gain + c.belowThreshold;
    setRecord(1, 1, start);
    openShop();
    data()->setCoin(1000);
    shop()->showToyConfirmWindow(1);
    tapNode(button(inShop("65"), "img/b_yes.png"));
    // The level rises as soon as yes is tapped, before the story has run. The story afterwards
    // shows a result that is already stored.
    EXPECT_EQ(data()->getLvUpFlg(), c.levelUp);
    EXPECT_EQ(data()->getCharaData().friendly, c.levelUp ? 2 : 1);
    auto* gift = dynamic_cast<ScenarioLayer*>(inShop("73"));
    ASSERT_TRUE(gift);

    // The story's first end shows the gauge from the old points to the new.
    tapStoryUntil(
        [&] { return gift->getContentLayer()->getChildByTag(ScenarioLayer::kTagHeader); });
    // Read again after the loop, because the loop may also have stopped at its limit without a
    // header.
    eng::Node* header = gift->getContentLayer()->getChildByTag(ScenarioLayer::kTagHeader);
    ASSERT_TRUE(header);
    auto* bar = header->getChildByName<eng::ProgressTimer*>("timer");
    ASSERT_TRUE(bar);
    // The gauge needs time to move from the old points to the new ones; its final value is read
    // after that.
    harness.stepSeconds(1.0);
    // The threshold belongs to the level reached. Without a rise the points equal it and the bar
    // stands at 100 percent; after a rise the one remaining point is measured against the
    // threshold of level 2.
    const int threshold = DataManager::getFriendlyPerPt(data()->getCharaData().friendly);
    EXPECT_NEAR(bar->getPercentage(), 100.f * data()->getCharaData().friendlyPer / threshold, 0.01);

    // The next end: the level story over the shop, or back to the shop.
    harness.tap(kCentre);
    harness.stepSeconds(0.5);
    auto* after = dynamic_cast<ScenarioLayer*>(inShop("73"));
    if (c.levelUp) {
        ASSERT_TRUE(after);
        EXPECT_NE(after, gift);
        // The level story uses up the flag, so the same rise cannot start a second story.
        EXPECT_FALSE(data()->getLvUpFlg());
        EXPECT_EQ(data()->getActionEnd(), 0);
    } else {
        EXPECT_FALSE(after);
        EXPECT_TRUE(shop());
    }
}

INSTANTIATE_TEST_SUITE_P(Threshold, ShopGiftGainTest,
                         ::testing::Values(GainCase{0, false}, GainCase{1, true}));

// --- Touch rule, tutorial and the way out --------------------------------------------------------

struct DragCase {
    float distance;
    bool opens;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << "moved " << c.distance;
}

class ShopDragTest : public ShopLayerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ShopDragTest, APictureOpensOnlyWhenThePageMovedLessThanFive) {
    setRecord(3);
    openShop();
    const eng::Vec2 from = centreOf(content()->getChildByName("btn0"));
    // The finger starts on the picture of a given toy, so a short movement counts as a tap on it.
    // A positive distance moves upwards.
    harness.drag(from, from + eng::Vec2(0, GetParam().distance), 0.2);
    harness.stepFrames(1);
    EXPECT_EQ(inShop("64") != nullptr, GetParam().opens);
}

// What counts is how far the page moved, not the finger. Upwards, 4 opens the window and 5 does
// not. Downwards at half speed, -8 moves the page by 4 and still opens it, while -12 moves it by 6
// and does not.
INSTANTIATE_TEST_SUITE_P(Distance, ShopDragTest,
                         ::testing::Values(DragCase{0, true}, DragCase{4, true}, DragCase{-4, true},
                                           DragCase{5, false}, DragCase{40, false},
                                           // past the top the page follows at half speed
                                           DragCase{-8, true}, DragCase{-12, false}));

TEST_F(ShopLayerTest, DuringTheTutorialOnlyTheNextToyReactsAndTheShopStays) {
    data()->setTutorialState(25);
    setRecord(1);
    // The item is owned, so the missing reaction to its picture below comes from the tutorial and
    // not from an empty stock.
    data()->addItem(Config::kItemConditionKeep);
    openShop();
    // Emptied after the shop has opened, so the check below proves that neither of the two refused
    // taps makes a sound.
    harness.audio()->clear();

    tapNode(button(inShop("42"), "img/b_return.png"));
    harness.stepSeconds(0.3);
    ASSERT_TRUE(shop());
    tapNode(content()->getChildByName("item02"));
    EXPECT_FALSE(inShop("64"));
    EXPECT_TRUE(harness.audio()->calls().empty());

    // The flag is cleared first, so that its being set can come only from the tap on the next toy.
    // It is checked directly after the tap, before another frame runs.
    data()->setTutoFlg(false);
    harness.tap(centreOf(content()->getChildByName("btn1")));
    EXPECT_TRUE(data()->getTutoFlg());
    harness.stepFrames(1);
    ASSERT_TRUE(inShop("64"));
    // During the tutorial neither the close button here nor the no button further down lets the
    // player out: both windows must still be there after the tap.
    tapNode(button(inShop("64"), "img/b_close.png"));
    EXPECT_TRUE(inShop("64"));

    data()->setCoin(1000);
    tapNode(button(inShop("64"), "img/b_present.png"));
    harness.stepFrames(1);
    tapNode(button(inShop("65"), "img/b_no.png"));
    EXPECT_TRUE(inShop("65"));
    tapNode(button(inShop("65"), "img/b_yes.png"));
    EXPECT_EQ(data()->getCharaData().getItemNum, 2);
    eng::Node* next = content()->getChildByName("toy2");
    EXPECT_TRUE(shows(next, "img/item01.png"));
    // Unlike after a purchase outside the tutorial, the following toy gets its open frame and its
    // button while its picture stays hidden.
    EXPECT_FALSE(next->getChildren().front()->isVisible());
    EXPECT_TRUE(content()->getChildByName("btn2")->isVisible());
}

TEST_F(ShopLayerTest, TheReturnButtonSlidesTheShopOut) {
    openShop();
    tapNode(button(inShop("42"), "img/b_return.png"));
    EXPECT_EQ(played("se/02button_close.mp3"), 1u);
    // Right after the tap the shop still exists because it is sliding out; it goes when the slide
    // has ended.
    ASSERT_TRUE(shop());
    harness.stepSeconds(0.3);
    EXPECT_FALSE(shop());
}

// --- Data lists ----------------------------------------------------------------------------------

TEST(ShopLists, ShortOrBrokenRowsReadAsEmpty) {
    // The list has one good row and one that is a text. Index 1 is therefore inside the list but
    // not a row, while -1, 2 and 9 lie outside; the four cases give the same empty entry.
    const eng::ValueVector list{eng::Value(eng::ValueMap{{"name", eng::Value("a")}}),
                                eng::Value("not a row")};
    EXPECT_EQ(ShopLayer::entryOf(list, 0).size(), 1u);
    for (int index : {-1, 1, 2, 9})
        EXPECT_TRUE(ShopLayer::entryOf(list, index).empty()) << index;

    const ShopLayer::Toy missing = ShopLayer::toyFrom({});
    EXPECT_EQ(missing.name, "");
    EXPECT_EQ(missing.price, 0);
    // A negative price reads as 0, so a damaged list cannot make a purchase add coins.
    EXPECT_EQ(ShopLayer::toyFrom({{"price", eng::Value(-30)}}).price, 0);
    EXPECT_EQ(ShopLayer::toyFrom({{"price", eng::Value(30)}}).price, 30);
}

TEST_F(ShopLayerTest, TheTutorialCanBuyItsToyWithTheCoinsItGives) {
    // The tutorial gives the first gift, then three toys at 2 coins each, and buys the next toy;
    // a boy chosen later starts with no gift, so the first toy must be in reach as well.
    const int coins = 196 + 3 * 2;
    EXPECT_LE(ShopLayer::readToy(0).price, coins);
    EXPECT_LE(ShopLayer::readToy(1).price, coins);
    for (int toy = 0; toy < ShopLayer::kToyCount; ++toy)
        EXPECT_FALSE(ShopLayer::readToy(toy).name.empty()) << toy;
}

// --- Items ---------------------------------------------------------------------------------------

TEST_F(ShopLayerTest, ConditionKeepCountsDownAndReturnsToItsName) {
    data()->addItem(Config::kItemConditionKeep);
    openShop();
    const std::string name = "itemLabel02";
    tapNode(content()->getChildByName("item02"));
    ASSERT_TRUE(inShop("64"));
    tapNode(button(inShop("64"), "img/b_yes.png"));
    EXPECT_EQ(data()->haveItem(Config::kItemConditionKeep), 0);
    auto* caption = content()->getChildByName<eng::Label*>(name);
    ASSERT_TRUE(caption);
    // The caption changes at once to "in use"; the remaining seconds appear with the first tick, a
    // second later.
    EXPECT_EQ(caption->getString(), "使用中");
    EXPECT_EQ(harness.text("38/41/*/*/item02/*"), "×0");
    EXPECT_TRUE(content()->getChildByTag(ShopLayer::kTagItemButton));

    harness.stepSeconds(1.0);
    // Two values are allowed because the tick and the clock need not fall on the same side of a
    // full second.
    EXPECT_TRUE(caption->getString() == "剩余300秒" || caption->getString() == "剩余299秒")
        << caption->getString();
    EXPECT_EQ(caption->getColor(), COLOR_PINK);

    // A jump past the end (the app was away) puts the name back at the next tick.
    eng::Clock::advance(400);
    harness.stepSeconds(1.0);
    EXPECT_EQ(caption->getString(), conditionKeepName());
    EXPECT_EQ(caption->getColor(), COLOR_TEXT);
}

TEST_F(ShopLayerTest, ConditionKeepShowsItsNameOneSecondAfterTheLastOne) {
    data()->addItem(Config::kItemConditionKeep);
    openShop();
    shop()->showItemWindow(Config::kItemConditionKeep);
    tapNode(button(inShop("64"), "img/b_yes.png"));
    auto* caption = content()->getChildByName<eng::Label*>("itemLabel02");
    ASSERT_TRUE(caption);
    eng::Clock::advance(298);
    // After the jump about two seconds are left, but the exact rest depends on rounding. The loop
    // goes on tick by tick, at most three times, until the last second is shown.
    for (int i = 0; i < 3 && caption->getString() != "剩余1秒"; ++i)
        harness.stepSeconds(1.0);
    EXPECT_EQ(caption->getString(), "剩余1秒");
    // A little more than a second makes sure that the next tick has run. It must bring the name
    // back and not show a rest of 0.
    harness.stepSeconds(1.1);
    EXPECT_EQ(caption->getString(), conditionKeepName());
    EXPECT_EQ(caption->getColor(), COLOR_TEXT);
}

TEST_F(ShopLayerTest, ToyFeverClosesTheShopAtOnceWithItsMusic) {
    data()->addItem(Config::kItemToyFever);
    openShop();
    shop()->showItemWindow(Config::kItemToyFever);
    tapNode(button(inShop("64"), "img/b_yes.png"));
    // One frame after the tap the shop is already gone, unlike with the return button, whose slide
    // takes 0.3 seconds.
    EXPECT_FALSE(shop());
    EXPECT_EQ(data()->haveItem(Config::kItemToyFever), 0);
    EXPECT_EQ(played("bgm/07item.mp3"), 1u);
    // The stored time is the end of the effect, so it has to lie in the future just after use.
    EXPECT_GT(data()->useItemTime(Config::kItemToyFever), eng::Clock::now());
}

TEST_F(ShopLayerTest, HandFeverOpensThePettingScreenInFeverModeOverTheShop) {
    // Two are added so that one is left after use, and the counter can be seen going from 2 to 1
    // and not just to 0.
    data()->addItem(Config::kItemHandFever);
    data()->addItem(Config::kItemHandFever);
    openShop();
    shop()->showItemWindow(Config::kItemHandFever);
    tapNode(button(inShop("64"), "img/b_yes.png"));
    harness.stepFrames(1);
    EXPECT_FALSE(inShop("64"));
    EXPECT_TRUE(dynamic_cast<ShutterLayer*>(inShop("58")));
    EXPECT_EQ(harness.text("38/41/*/*/item01/*"), "×1");
    EXPECT_EQ(content()->getChildByName<eng::Label*>("itemLabel01")->getString(), "使用中");
}

TEST_F(ShopLayerTest, AnItemInUseShowsItAndItsPictureDoesNotReact) {
    data()->addItem(Config::kItemToyFever);
    data()->addItem(Config::kItemToyFever);
    // The item is used before the shop opens, so the caption and the hidden button must come from
    // building the page and not from a tap in it.
    data()->useItem(Config::kItemToyFever);
    openShop();
    EXPECT_EQ(content()->getChildByName<eng::Label*>("itemLabel00")->getString(), "使用中");
    eng::Node* picture = content()->getChildByName("item00");
    for (eng::Node* child : content()->getChildren()) {
        if (child->getTag() == ShopLayer::kTagItemButton) {
            // The item buttons share one tag, so the place tells which picture a button belongs
            // to. The button on this picture must be hidden and the ones elsewhere visible.
            EXPECT_EQ(child->isVisible(), child->getPosition() != picture->getPosition());
        }
    }
    tapNode(picture);
    EXPECT_FALSE(inShop("64"));
}

TEST_F(ShopLayerTest, AnItemWindowWithNoneOwnedHasADisabledYes) {
    openShop();
    shop()->showItemWindow(Config::kItemConditionKeep);
    eng::Node* window = inShop("64");
    ASSERT_TRUE(window);
    bool count = false;
    for (eng::Node* node : testkit::Harness::findAll(window, "*/*"))
        count = count || testkit::labelText(node) == "所持数：0个";
    EXPECT_TRUE(count);
    eng::MenuItemSprite* yes = button(window, "img/b_yes.png");
    ASSERT_TRUE(yes);
    EXPECT_FALSE(yes->isEnabled());
}

TEST_F(ShopLayerTest, AToyFeverWindowWithoutGiftsCanBeClosed) {
    setRecord(0);
    data()->addItem(Config::kItemToyFever);
    openShop();
    shop()->showItemWindow(Config::kItemToyFever);
    ASSERT_TRUE(inShop("64"));
    // Without a gift there is no yes button, not even a disabled one, so no must remain as a way
    // out. The item is not used up by closing.
    EXPECT_FALSE(button(inShop("64"), "img/b_yes.png"));
    tapNode(button(inShop("64"), "img/b_no.png"));
    harness.stepFrames(1);
    EXPECT_FALSE(inShop("64"));
    EXPECT_EQ(data()->haveItem(Config::kItemToyFever), 1);
}

// --- On the desktop
// -------------------------------------------------------------------------------

TEST_F(ShopLayerTest, AToyIsPickedUpBoughtAndGivenWithTheMouse) {
    // The desktop window; on a machine without a display (run it under xvfb-run) it is skipped.
    std::unique_ptr<eng::View> view =
        eng::View::createWindow("shop", eng::Size(600, 1024), eng::Size(600, 1024));
    if (!view)
        GTEST_SKIP() << "no window without a display";
    data()->setToyNum(1);
    // The toy lying on the home screen is worth 2 coins, so picking it up brings the purse to
    // exactly the price and the purchase then leaves 0.
    data()->setCoin(ShopLayer::readToy(1).price - 2);  // the toy's coins make up the price
    eng::Director::getInstance()->runWithScene(GameScene::createScene());
    harness.stepFrames(1);
    eng::EventDispatcher& dispatcher = eng::Director::getInstance()->getEventDispatcher();
    // A left click at a design point (window pixels count y down).
    const auto click = [&](eng::Vec2 at) {
        // Press and release are both queued before the view hands them on, so they arrive as one
        // click without movement between them.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<int>(at.x);
            // The window is as large as the design area, so just the direction of y has to be
            // turned: a design y of 844 becomes pixel row 180.
            event.button.y = static_cast<int>(1024 - at.y);
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        }
        view->pollEvents(dispatcher);
        // This wait lets windows and slides finish before the next click measures a button's
        // place.
        harness.stepSeconds(0.7);
    };

    eng::Node* toy = home()->getChildByName("toy00");
    ASSERT_TRUE(toy);
    click(toy->getPosition());
    EXPECT_EQ(data()->getCoin(), ShopLayer::readToy(1).price);
    EXPECT_EQ(data()->getToyNum(), 0);

    // The shop is opened through the home scene's own button here, since the whole way with the
    // mouse is what this test is about.
    click(centreOf(harness.find("15/16/shopBtn")));
    ASSERT_TRUE(shop());
    click(centreOf(content()->getChildByName("btn1")));
    ASSERT_TRUE(inShop("64"));
    click(centreOf(button(inShop("64"), "img/b_present.png")));
    ASSERT_TRUE(inShop("65"));
    click(centreOf(button(inShop("65"), "img/b_yes.png")));
    EXPECT_EQ(data()->getCoin(), 0);
    EXPECT_EQ(data()->getCharaData().getItemNum, 2);
    EXPECT_TRUE(inShop("73"));
}

// --- As the player sees it -----------------------------------------------------------------------

TEST_F(ShopLayerTest, ShotsOfTheShopTheToyWindowAndTheConfirmation) {
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);
    const std::string dir = std::string(SORVEL_TEST_ARTIFACTS) + "/";

    setRecord(3);
    data()->addItem(Config::kItemToyFever);
    data()->addItem(Config::kItemConditionKeep);
    // Put to use before the shop opens; the second of waiting below then brings the countdown into
    // the first shot.
    data()->useItem(Config::kItemConditionKeep);
    openShop();
    harness.stepSeconds(1.0);
    ASSERT_TRUE(view->saveFrame(dir + "shop.png"));
    harness.drag(kCentre, kCentre + eng::Vec2(0, 200), 0.3);
    // The page may still be moving when the finger lifts, so it gets time to rest before the shot.
    harness.stepSeconds(0.5);
    ASSERT_TRUE(view->saveFrame(dir + "shop_scrolled.png"));
    shop()->showToyWindow(3);
    harness.stepFrames(2);
    ASSERT_TRUE(view->saveFrame(dir + "shop_toy_window.png"));
    // Each window is removed before the next one opens, so the shots do not show them stacked. The
    // toy window and the confirmation have different tags.
    shop()->removeChildByTag(Config::kTagSmallLayer);
    shop()->showToyConfirmWindow(3);
    harness.stepFrames(2);
    ASSERT_TRUE(view->saveFrame(dir + "shop_confirmation.png"));
    shop()->removeChildByTag(Config::kTagSmallLayerSub);
    shop()->showItemWindow(Config::kItemToyFever);
    harness.stepFrames(2);
    ASSERT_TRUE(view->saveFrame(dir + "shop_item_window.png"));
    // The view and its renderer end with this test, so the director is detached from them first.
    eng::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
