// The album and the profile page as the player meets them from the home scene: who is open, the
// hearts, the story list with its dates, the change of boy with and without a first gift story,
// replays, the gift-story window, the profile page's gauges, costumes, switch and return. Three
// tests render the album, the story list and a profile page offscreen and keep the pictures
// under the build tree's artifacts/.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AlbumDetailLayer.h"
#include "AlbumLayer.h"
#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "ScenarioLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Menu.h"
#include "engine/ProgressTimer.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/StringFormat.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;
// The sound that the tests expect when a page, a popup or a story opens, named once because
// several of them compare against it.
constexpr const char* kOpen = "se/01button_opan.mp3";

// Walks the tree depth first, a parent before its children, and goes on into nodes that match. The
// root itself is not listed. Tests index the result by position, so this order is part of what
// they rely on.
template <typename T>
void collect(eng::Node* node, std::vector<T*>& out) {
    for (eng::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            out.push_back(found);
        collect(child, out);
    }
}
// A null root gives an empty list, so a node that find() misses shows up as a wrong size instead
// of a crash here. Callers that go on to front() or an index need the node to exist.
template <typename T>
std::vector<T*> all(eng::Node* root) {
    std::vector<T*> out;
    if (root)
        collect(root, out);
    return out;
}

// Compares texture pointers, not pixels: the cache hands out one texture object per path, so equal
// pointers mean the same picture. A null node or one that is no sprite gives false.
bool shows(const eng::Node* node, const std::string& picture) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getTexture() == eng::TextureCache::getInstance().addImage(picture);
}

// The middle of the item's rect is taken through the item's own world transform, so the tap
// follows it when the scroll container or a sliding layer has moved it.
eng::Vec2 centreOf(const eng::MenuItem* item) {
    const eng::Rect r = item->rect();
    return item->getNodeToWorldTransform().apply(eng::Vec2(r.getMidX(), r.getMidY()));
}

// Texts come in tree order, which is why tests can compare whole lists or pick a line by index.
// Nodes without a text are skipped, while a label with an empty text still takes a place.
std::vector<std::string> texts(eng::Node* root) {
    std::vector<std::string> out;
    for (eng::Node* node : all<eng::Node>(root)) {
        if (auto text = testkit::labelText(node))
            out.push_back(*text);
    }
    return out;
}

class AlbumLayerTest : public ::testing::Test {
protected:
    // The 1 makes setenv replace a zone already set, and tzset makes the C library take it up.
    // Local dates then come out the same on every machine.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // The shots test gives the director a pointer into the view that this fixture owns. TearDown
    // runs before the members are destroyed, so the pointer is dropped while the view still
    // exists.
    void TearDown() override { eng::Director::getInstance()->setRenderer(nullptr); }

    DataManager* data() { return DataManager::getInstance(); }

    // A player past the tutorial, raising `mainChara`, with `extra` over the save.
    void loadSave(int mainChara, eng::ValueMap extra = {}) {
        eng::ValueMap map{{"_opFlg", eng::Value(1)},
                          {"_tutorialState", eng::Value(35)},
                          {"_mainChara", eng::Value(mainChara)},
                          {"_lastLoginBonusTime", eng::Value(DataManager::today())}};
        // The extras are written last, so an extra with one of the keys above replaces its value.
        for (auto& [key, value] : extra)
            map[key] = value;
        // An ASSERT in a helper leaves only the helper: the test goes on, and the load below is
        // skipped. The file has to be written before load() reads it.
        ASSERT_TRUE(eng::FileUtils::getInstance().writeValueMapToFile(
            map, harness.writableDir() + "data.plist"));
        data()->load();
    }

    // The home scene with the album opened by its button and slid in.
    AlbumLayer* openAlbum() {
        // A fresh home scene is run for each call, so tests that loop over saves can call this
        // again after each loadSave().
        harness.runScene(GameScene::createScene());
        harness.stepFrames(1);
        auto* button = dynamic_cast<eng::MenuItem*>(harness.find("15/16/albumBtn"));
        if (!button)
            return nullptr;
        harness.tap(centreOf(button));
        // Long enough for the slide to end, so that buttons stand still when a test works out
        // where to tap.
        harness.stepSeconds(0.3);
        // Drops what the home scene and its button played. Tests that compare the whole list of
        // effects then see only their own taps.
        harness.audio()->clear();
        return album();
    }
    // Looked up afresh on each call, so null means that the album is no longer in the running
    // scene. In these paths numbers are node tags and words are node names.
    AlbumLayer* album() const { return dynamic_cast<AlbumLayer*>(harness.find("40")); }
    GameScene* home() const { return harness.firstOf<GameScene>("/*"); }
    // The first child of the inner container holds the boys' cards and the story list. Without a
    // scroll view the result is null, which all() turns into an empty list.
    eng::Node* content() const {
        auto* scroll = dynamic_cast<eng::ScrollView*>(harness.find("40/41"));
        return scroll ? scroll->getInnerContainer()->getChildren().front() : nullptr;
    }
    // Per boy: icon, raise, memories, in boy order.
    std::vector<eng::MenuItemSprite*> boyButtons() const {
        // Boy i's icon is at i * 3, his raise button at i * 3 + 1 and his memories at i * 3 + 2,
        // so 7 is boy 2's raise button. Story rows are label items and do not shift these places.
        return all<eng::MenuItemSprite>(content());
    }
    std::vector<eng::MenuItemLabel*> storyItems(eng::Node* root) const {
        return all<eng::MenuItemLabel>(root);
    }
    void tapOn(const eng::MenuItem* item) { harness.tap(centreOf(item)); }
    // Files in the order they were played, counted from the recorder's last clear().
    std::vector<std::string> played(Kind kind) const {
        std::vector<std::string> files;
        for (const testkit::AudioCall& call : harness.audio()->callsOf(kind))
            files.push_back(call.file);
        return files;
    }
    // Ends the story through its own skip item, so whatever the player does at its end runs too.
    // Removing the node directly would leave that out.
    void skipStory(eng::Node* player) {
        auto* skip = dynamic_cast<eng::MenuItem*>(
            Harness::find(player, std::to_string(ScenarioLayer::kTagSkipMenu) + "/*"));
        ASSERT_TRUE(skip);
        tapOn(skip);
    }
    // Needs `view` to be set and its renderer given to the director. The frame stepped first draws
    // the present state, otherwise the picture would show the one before. Only the saving is
    // checked, not what the picture looks like.
    void shoot(const std::string& name) {
        harness.stepFrames(1);
        const std::string dir = SORVEL_TEST_ARTIFACTS;
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(view->saveFrame(dir + "/" + name));
    }

    using Harness = testkit::Harness;
    testkit::Harness harness;
    // Null except in the test that renders. Declared after the harness, so it is destroyed before
    // it.
    std::unique_ptr<eng::View> view;
};

// --- The album ----------------------------------------------------------------------------------

TEST_F(AlbumLayerTest, BoysOpenByTheRaisedBoyAndLevelThree) {
    struct Case {
        int mainChara;
        int levels[3];
        bool open[3];
    };
    // Boy i is open when he is raised, when his own level is 3 or more, or when boy (i + 1) % 3
    // has level 3 or more. In the last row boy 2 at 5 opens himself and boy 1, while boy 0 stays
    // shut because boy 1 is at 0.
    const Case cases[] = {
        {0, {2, 2, 2}, {true, false, false}},  // only the raised boy
        {0, {3, 0, 0}, {true, false, true}},   // boy 0 at 3 opens boy 2
        {0, {3, 0, 3}, {true, true, true}},    // boy 2 at 3 opens boy 1
        {1, {0, 3, 0}, {true, true, false}},   // boy 1 at 3 opens boy 0
        {2, {0, 0, 2}, {false, false, true}},
        {1, {0, 0, 5}, {false, true, true}},  // a boy at 3 is open himself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "raised " << c.mainChara << " levels " << c.levels[0]
                                        << c.levels[1] << c.levels[2]);
        eng::ValueMap levels;
        for (int i = 0; i < 3; ++i)
            levels[eng::format("_charaFriendly%d", i)] = eng::Value(c.levels[i]);
        loadSave(c.mainChara, levels);
        ASSERT_TRUE(openAlbum());
        const std::vector<eng::MenuItemSprite*> buttons = boyButtons();
        // Stops the case here on a wrong count, since the loop below indexes up to 8.
        ASSERT_EQ(buttons.size(), 9u);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            eng::MenuItemSprite* icon = buttons[i * 3];
            eng::MenuItemSprite* raise = buttons[i * 3 + 1];
            eng::MenuItemSprite* memories = buttons[i * 3 + 2];
            // Picture names count boys from 1 and the code counts from 0, so boy 0 has
            // boy_icon01.png.
            EXPECT_TRUE(shows(icon->getNormalImage(), eng::format("img/boy_icon%02d.png", i + 1)));
            const eng::Color3B look = c.open[i] ? eng::Color3B::WHITE : eng::Color3B::GRAY;
            EXPECT_EQ(icon->isEnabled(), c.open[i]);
            EXPECT_EQ(icon->getNormalImage()->getColor(), look);
            EXPECT_EQ(memories->isEnabled(), c.open[i]);
            EXPECT_EQ(memories->getNormalImage()->getColor(), look);
            // The raised boy's raise button is the one that stays disabled though he is open, and
            // it has a picture of its own. Taking the colour as a sign of being enabled would not
            // work for him.
            if (i == c.mainChara) {
                EXPECT_TRUE(shows(raise->getNormalImage(), "img/b_glow01.png"));
                EXPECT_FALSE(raise->isEnabled());
            } else {
                EXPECT_TRUE(shows(raise->getNormalImage(), "img/b_glow02.png"));
                EXPECT_EQ(raise->isEnabled(), c.open[i]);
                EXPECT_EQ(raise->getNormalImage()->getColor(), look);
            }
        }
    }
}

TEST_F(AlbumLayerTest, ABoysButtonsPlayTheOpeningSoundAlone) {
    // Level 3 opens boy 2 as well as the raised boy 0, so all three buttons tapped below are
    // enabled.
    loadSave(0, {{"_charaFriendly0", eng::Value(3)}});
    AlbumLayer* layer = openAlbum();
    ASSERT_TRUE(layer);
    // Boy 0's icon, boy 2's raise button, boy 2's memories; each opens a page over the album.
    for (int button : {0, 2 * 3 + 1, 2 * 3 + 2}) {
        SCOPED_TRACE(button);
        harness.audio()->clear();
        tapOn(boyButtons()[button]);
        // Compares the whole list, so a second effect on the same tap would fail as well as a
        // missing one.
        EXPECT_EQ(played(Kind::PlayEffect), std::vector<std::string>{kOpen});
        // Takes away whichever page the tap opened, so the next round's tap meets the album again
        // and not the page on top of it.
        for (int tag :
             {AlbumLayer::kTagAlbumDetail, Config::kTagSmallLayer, AlbumLayer::kTagStoryWindow})
            layer->removeChildByTag(tag);
    }
}

TEST_F(AlbumLayerTest, HeartsShowTheFriendshipLevel) {
    loadSave(0, {{"_charaFriendly0", eng::Value(2)},
                 {"_charaFriendly1", eng::Value(0)},
                 {"_charaFriendly2", eng::Value(5)}});
    ASSERT_TRUE(openAlbum());
    // Five hearts per boy, in boy order.
    std::vector<int> full(3, 0), empty(3, 0);
    // Counts full and empty hearts together, so seen / 5 is the boy: hearts 0 to 4 are boy 0's, 5
    // to 9 boy 1's. At level 2 boy 0 adds 2 to full[0] and 3 to empty[0].
    int seen = 0;
    for (eng::Sprite* sprite : all<eng::Sprite>(content())) {
        const bool on = shows(sprite, "img/heart01.png");
        if (on || shows(sprite, "img/heart02.png"))
            (on ? full : empty)[seen++ / 5]++;
    }
    EXPECT_EQ(full, (std::vector<int>{2, 0, 5}));
    EXPECT_EQ(empty, (std::vector<int>{3, 5, 0}));
}

TEST_F(AlbumLayerTest, StoriesShowTitlesAndDatesWhenSeen) {
    // Dates are stored as one number, year * 10000 + month * 100 + day. 20240105 is shown as
    // 2024/1/5, without leading zeros.
    loadSave(0, {{"_story0", eng::Value(20240105)}, {"_story4", eng::Value(20231224)}});
    ASSERT_TRUE(openAlbum());
    const std::vector<eng::MenuItemLabel*> rows = storyItems(content());
    ASSERT_EQ(rows.size(), 11u);
    // This local hides the all() template for the rest of the test.
    const std::vector<std::string> all = texts(content());
    for (int l = 0; l < 11; ++l) {
        SCOPED_TRACE(l);
        const bool seen = l == 0 || l == 4;
        EXPECT_EQ(testkit::labelText(rows[l]->getLabel()),
                  seen ? DataManager::getStoryTitle(l) : "？？？？？？？？？？");
        EXPECT_EQ(rows[l]->isEnabled(), seen);
    }
    auto count = [&all](const std::string& text) {
        return std::count(all.begin(), all.end(), text);
    };
    EXPECT_EQ(count("2024/1/5"), 1);
    EXPECT_EQ(count("2023/12/24"), 1);
    // Eleven stories less the two seen ones.
    EXPECT_EQ(count("----/--/--"), 9);
}

TEST_F(AlbumLayerTest, ASeenStoryReplaysAndTheAlbumStays) {
    loadSave(0, {{"_story0", eng::Value(20240105)}});
    AlbumLayer* layer = openAlbum();
    ASSERT_TRUE(layer);
    tapOn(storyItems(content())[1]);  // unseen: nothing
    EXPECT_FALSE(layer->getChildByTag(Config::kTagScenarioLayer));
    tapOn(storyItems(content())[0]);
    eng::Node* player = layer->getChildByTag(Config::kTagScenarioLayer);
    ASSERT_TRUE(player);
    EXPECT_EQ(played(Kind::PlayEffect).front(), kOpen);
    for (const std::string& music : played(Kind::PlayMusic))
        EXPECT_NE(music, "bgm/06toy.mp3") << "the music is left to the story";
    // The story gets two frames to run before its skip item is tapped, and two more below to leave
    // the album.
    harness.stepFrames(2);
    skipStory(player);
    harness.stepFrames(2);
    EXPECT_FALSE(layer->getChildByTag(Config::kTagScenarioLayer)) << "the player left";
    // The same pointer as before: the album was neither closed nor built again. The reload flag
    // stays clear too, since it is what makes the home scene replace itself.
    EXPECT_EQ(album(), layer);
    EXPECT_FALSE(data()->getReloadFlg());
}

TEST_F(AlbumLayerTest, ChangingBoyWithAndWithoutAFirstGiftStory) {
    // With no gifts so far the change of boy plays his first gift story and the reload waits for
    // its end. With 3 gifts there is no story and the reload is asked for at once.
    for (int gifts : {0, 3}) {
        SCOPED_TRACE(gifts);
        // Boy 0 at level 3 opens boy 2, whose raise button is tapped below. The 4 toys make it
        // visible that the change clears them.
        loadSave(0, {{"_charaFriendly0", eng::Value(3)},
                     {"_charaGetItemNum2", eng::Value(gifts)},
                     {"_toyNum", eng::Value(4)}});
        AlbumLayer* layer = openAlbum();
        ASSERT_TRUE(layer);
        // Kept only to compare addresses at the end. It must not be used as a scene once the home
        // scene has replaced itself.
        GameScene* first = home();
        tapOn(boyButtons()[2 * 3 + 1]);
        ASSERT_TRUE(layer->getChildByTag(Config::kTagSmallLayer));
        EXPECT_EQ(texts(layer->getChildByTag(Config::kTagSmallLayer)),
                  (std::vector<std::string>{
                      "核人", "「" + data()->getCharaData(2).name + "」要培养他吗？"}));
        auto buttons = all<eng::MenuItemSprite>(layer->getChildByTag(Config::kTagSmallLayer));
        ASSERT_EQ(buttons.size(), 2u);  // yes, no
        tapOn(buttons[1]);
        EXPECT_FALSE(layer->getChildByTag(Config::kTagSmallLayer)) << "no closes the popup";
        // The popup is a new one after the no, so its buttons are looked up again; the earlier
        // list points into the popup that was closed.
        tapOn(boyButtons()[2 * 3 + 1]);
        harness.audio()->clear();
        tapOn(all<eng::MenuItemSprite>(layer->getChildByTag(Config::kTagSmallLayer))[0]);
        EXPECT_EQ(data()->getToyNum(), 0) << "the toys are cleared";
        EXPECT_EQ(data()->getMainChara(), 2);
        EXPECT_EQ(played(Kind::PlayEffect),
                  (std::vector<std::string>{"se/03button_enter.mp3", kOpen}));
        // Read back from disk, which shows that the change was saved and not only made in memory.
        const eng::ValueMap saved =
            eng::FileUtils::getInstance().getValueMapFromFile(harness.writableDir() + "data.plist");
        EXPECT_EQ(saved.at("_mainChara").asInt(), 2);
        if (gifts > 0) {
            EXPECT_TRUE(data()->getReloadFlg());
            EXPECT_FALSE(layer->getChildByTag(Config::kTagSmallLayerSub)) << "no story";
        } else {
            // Playing the first story counts as a gift: 0 becomes 1, in memory and in the save,
            // before the story has ended.
            EXPECT_EQ(data()->getCharaData(2).getItemNum, 1);
            EXPECT_EQ(saved.at("_charaGetItemNum2").asInt(), 1);
            eng::Node* popup = layer->getChildByTag(Config::kTagSmallLayerSub);
            ASSERT_TRUE(popup);
            EXPECT_EQ(popup->getName(), "AlbumSmall");
            // The player sits in the popup and not directly in the album, unlike a replay from the
            // story list.
            eng::Node* player = popup->getChildByTag(Config::kTagScenarioLayer);
            ASSERT_TRUE(player);
            EXPECT_EQ(played(Kind::PlayMusic).back(), "bgm/06toy.mp3");
            EXPECT_FALSE(data()->getReloadFlg());
            harness.stepFrames(2);
            skipStory(player);
            EXPECT_TRUE(data()->getReloadFlg()) << "the story's end reloads";
        }
        // The home scene needs a frame to see the flag and replace itself. The album goes with the
        // old scene.
        harness.stepFrames(1);
        ASSERT_TRUE(home());
        EXPECT_NE(home(), first) << "the home scene replaced itself";
        EXPECT_FALSE(album());
    }
}

TEST_F(AlbumLayerTest, GiftStoryRowsOpenByGiftsAndReplay) {
    loadSave(1, {{"_charaGetItemNum1", eng::Value(3)}});
    AlbumLayer* layer = openAlbum();
    ASSERT_TRUE(layer);
    // Index 5, boy 1's memories.
    tapOn(boyButtons()[1 * 3 + 2]);
    eng::Node* window = layer->getChildByTag(AlbumLayer::kTagStoryWindow);
    ASSERT_TRUE(window);
    eng::Node* popup = window->getChildByTag(Config::kTagSmallLayer);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getOpacity(), 0);
    const std::string name = data()->getCharaData(1).name;
    const std::vector<std::string> bar = texts(popup->getChildByTag(Config::kTagTitleBar));
    EXPECT_EQ(bar, std::vector<std::string>{name + "在...的时候"});
    const std::vector<eng::MenuItemLabel*> rows = storyItems(popup);
    ASSERT_EQ(rows.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // Rows open in order by the number of gifts: with 3 gifts rows 0, 1 and 2 are open and row
        // 3 is the first one locked.
        EXPECT_EQ(rows[k]->isEnabled(), k < 3);
        EXPECT_EQ(testkit::labelText(rows[k]->getLabel()),
                  k < 3 ? DataManager::getItemPresentTitle(k) : "？？？？？？？？？？");
    }
    tapOn(rows[2]);
    eng::Node* player = popup->getChildByTag(Config::kTagScenarioLayer);
    ASSERT_TRUE(player);
    EXPECT_TRUE(dynamic_cast<ScenarioLayer*>(player));
    EXPECT_EQ(played(Kind::PlayMusic).back(), "bgm/06toy.mp3");

    auto* back = dynamic_cast<eng::MenuItem*>(
        all<eng::MenuItemSprite>(popup->getChildByTag(Config::kTagTitleBar)).front());
    // The player is taken out without its skip item, so the window that closes below is closed by
    // the back button.
    player->removeFromParent();
    tapOn(back);
    EXPECT_FALSE(layer->getChildByTag(AlbumLayer::kTagStoryWindow));
}

TEST_F(AlbumLayerTest, ReturnSlidesTheAlbumDown) {
    loadSave(0);
    AlbumLayer* layer = openAlbum();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getPosition(), eng::Vec2(0, 0)) << "slid in";
    auto* back = all<eng::MenuItemSprite>(layer->getChildByTag(Config::kTagTitleBar)).front();
    tapOn(back);
    EXPECT_EQ(played(Kind::PlayEffect), std::vector<std::string>{"se/02button_close.mp3"});
    // After 0.1 s the album is still there and on its way down; 0.3 s in all is enough for it to
    // be gone.
    harness.stepSeconds(0.1);
    EXPECT_LT(layer->getPositionY(), 0);
    harness.stepSeconds(0.2);
    EXPECT_FALSE(album());
}

// --- The profile page ---------------------------------------------------------------------------

class AlbumDetailTest : public AlbumLayerTest {
protected:
    // The album open, then boy `boy`'s page slid in.
    AlbumDetailLayer* openPage(int boy) {
        if (!openAlbum())
            return nullptr;
        // A disabled icon opens nothing, so the save has to make this boy open, or page() returns
        // null.
        tapOn(boyButtons()[boy * 3]);
        harness.stepSeconds(0.3);
        harness.audio()->clear();
        return page();
    }
    AlbumDetailLayer* page() const {
        return dynamic_cast<AlbumDetailLayer*>(harness.find("40/43"));
    }
    // Under this node 45 is the profile card, 46 the stats card and 47 the menu with the switch
    // and the costumes.
    eng::Node* pageContent() const { return harness.find("40/43/44"); }
    std::vector<eng::MenuItemSprite*> costumeButtons() const {
        std::vector<eng::MenuItemSprite*> items =
            all<eng::MenuItemSprite>(harness.find("40/43/44/47"));
        // The switch comes first in the menu, so without it index k is costume k. The check is
        // needed because an empty list has no first item to erase.
        if (!items.empty())
            items.erase(items.begin());  // the switch
        return items;
    }
    eng::MenuItemSprite* switchButton() const {
        // Needs an open page: without one the list is empty and has no front.
        return all<eng::MenuItemSprite>(harness.find("40/43/44/47")).front();
    }
};

TEST_F(AlbumDetailTest, GaugesAndLevelsAtTheTablesEdges) {
    struct Case {
        int points;
        int level;
        float percent;
    };
    // Level 2 runs from 10 to 72, so 41 points are 31 of 62, or 50%. Level 19 starts at 2700, so
    // 2899 is 199 of 200, or 99.5%. From 2900 on the level stays at 20 with a full gauge, and
    // points below zero count as none.
    const Case stats[] = {
        {-5, 1, 0.f},  {0, 1, 0.f},       {9, 1, 90.f},      {10, 2, 0.f},
        {41, 2, 50.f}, {2899, 19, 99.5f}, {2900, 20, 100.f}, {3000, 20, 100.f},
    };
    for (const Case& c : stats) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(AlbumDetailLayer::statLevel(c.points), c.level);
        EXPECT_FLOAT_EQ(AlbumDetailLayer::statPercent(c.points), c.percent);
    }
    // The gauge is half full at 650 points on level 0 but only at 13500 on level 5: the same
    // points weigh less as the level rises.
    Config::CharaData r;
    r.friendly = 0;
    r.friendlyPer = 650;
    EXPECT_FLOAT_EQ(AlbumDetailLayer::friendlyPercent(r), 50.f);
    r.friendly = 5;
    r.friendlyPer = 13500;
    EXPECT_FLOAT_EQ(AlbumDetailLayer::friendlyPercent(r), 50.f);
    r.friendly = -3;  // a threshold of zero or less reads as an empty gauge
    EXPECT_FLOAT_EQ(AlbumDetailLayer::friendlyPercent(r), 0.f);

    // On the page: the stats card behind the profile card, its four gauges and levels.
    loadSave(0, {{"_charaFriendly0", eng::Value(5)},
                 {"_charaFriendlyPer0", eng::Value(13500)},
                 {"_charaSing0", eng::Value(41)},
                 {"_charaDance0", eng::Value(-5)},
                 {"_charaStady0", eng::Value(2950)}});
    ASSERT_TRUE(openPage(0));
    eng::Node* statsCard = harness.find("40/43/44/46");
    ASSERT_TRUE(statsCard);
    // The card starts hidden. Its gauges and labels can still be read, because the tree walk does
    // not look at visibility.
    EXPECT_FALSE(statsCard->isVisible());
    std::vector<float> percents;
    for (eng::ProgressTimer* timer : all<eng::ProgressTimer>(statsCard))
        percents.push_back(timer->getPercentage());
    // In tree order: friendship, then the values saved as sing, dance and stady. 41 gives 50%, -5
    // gives 0% and 2950 is past the last step, so 100%.
    EXPECT_EQ(percents, (std::vector<float>{50.f, 50.f, 0.f, 100.f}));
    const std::vector<std::string> labels = texts(statsCard);
    EXPECT_EQ(labels, (std::vector<std::string>{"亲密度", "Lv.5", "心灵", "Lv.2", "节奏", "Lv.1",
                                                "身体", "Lv.20"}));
}

TEST_F(AlbumDetailTest, TheSwitchTurnsTheCardAndReturnSlidesThePageAway) {
    loadSave(0);
    AlbumDetailLayer* layer = openPage(0);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getPosition(), eng::Vec2(0, 0));
    const std::vector<std::string> lines = texts(harness.find("40/43/44/45"));
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[8], "兴趣: ");
    // An odd number of taps shows the stats card and an even number the profile card. The third
    // tap shows that the switch keeps turning after a full round.
    for (int flip = 1; flip <= 3; ++flip) {
        SCOPED_TRACE(flip);
        tapOn(switchButton());
        EXPECT_EQ(harness.find("40/43/44/45")->isVisible(), flip % 2 == 0);
        EXPECT_EQ(harness.find("40/43/44/46")->isVisible(), flip % 2 == 1);
    }
    // Cleared before the tap under the page, so the list compared below covers it too: had the tap
    // reached the boy's icon, the opening sound would stand before the closing one.
    harness.audio()->clear();
    tapOn(boyButtons()[0]);  // under the page: swallowed
    EXPECT_EQ(harness.find("40")->getChildrenCount(), album()->getChildrenCount());
    auto* back = all<eng::MenuItemSprite>(harness.find("40/43/42")).front();
    tapOn(back);
    EXPECT_EQ(played(Kind::PlayEffect), std::vector<std::string>{"se/02button_close.mp3"});
    harness.stepSeconds(0.3);
    EXPECT_FALSE(page());
    EXPECT_TRUE(album());
}

TEST_F(AlbumDetailTest, CostumesOfTheRaisedBoyAndOfAnother) {
    // Boy 0 goes first and changes nothing, so the costume flag is still clear when boy 2's checks
    // start.
    for (int boy : {0, 2}) {
        SCOPED_TRACE(boy);
        loadSave(0, {{"_charaFriendly0", eng::Value(3)},
                     {eng::format("_charaGetCostume%d", boy), eng::Value(boy == 0 ? 0 : 2)}});
        ASSERT_TRUE(openPage(boy));
        const std::vector<eng::MenuItemSprite*> buttons = costumeButtons();
        ASSERT_EQ(buttons.size(), 4u);
        // The highest unlocked costume, not a count: 0 still leaves costume 0 to wear, and 2
        // leaves costumes 0, 1 and 2.
        const int unlocked = boy == 0 ? 0 : 2;
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(buttons[k]->isEnabled(), k <= unlocked);
            // The boy counts from 1 and the costume from 0: boy 2's costume 2 is costume03_2.png.
            // Locked ones share one picture.
            EXPECT_TRUE(shows(buttons[k]->getNormalImage(),
                              k <= unlocked ? eng::format("img/costume%02d_%d.png", boy + 1, k)
                                            : "img/item02.png"));
        }
        eng::Node* frame = harness.find("40/43/44/select");
        ASSERT_TRUE(frame);
        // The save names no worn costume, so the frame starts on button 0. Both positions are
        // relative to the node's own parent, so moving the frame or the menu to another place in
        // the tree can break this check.
        EXPECT_EQ(frame->getPosition(), buttons[0]->getPosition());

        // The worn costume: a sound, nothing stored.
        tapOn(buttons[0]);
        EXPECT_EQ(played(Kind::PlayEffect), std::vector<std::string>{kOpen});
        EXPECT_FALSE(data()->getCostumeChangeFlg());
        tapOn(buttons[3]);  // locked
        EXPECT_FALSE(data()->getCostumeChangeFlg());
        // Boy 0 has no second costume to change to.
        if (boy == 0)
            continue;
        tapOn(buttons[2]);
        EXPECT_EQ(frame->getPosition(), buttons[2]->getPosition());
        EXPECT_TRUE(shows(harness.find("40/43/44/charaSprite"), "img/profile_chara03_2.png"));
        EXPECT_TRUE(data()->getCostumeChangeFlg());
        EXPECT_EQ(data()->getCharaData(2).nowCostume, 2) << "stored under his own index";
        // The raised boy is boy 0, so this shows that a change on another boy's page leaves him as
        // he was.
        EXPECT_EQ(data()->getCharaData(0).nowCostume, 0);
        const eng::ValueMap saved =
            eng::FileUtils::getInstance().getValueMapFromFile(harness.writableDir() + "data.plist");
        EXPECT_EQ(saved.at("_charaNowCostume2").asInt(), 2);
    }
}

TEST_F(AlbumDetailTest, AnUnknownCostumeFramesButtonZeroWithoutAPortrait) {
    // There are four costumes, 0 to 3, so a worn costume of 7 matches no button.
    loadSave(0, {{"_charaNowCostume0", eng::Value(7)}, {"_charaGetCostume0", eng::Value(1)}});
    ASSERT_TRUE(openPage(0));
    EXPECT_FALSE(harness.find("40/43/44/charaSprite"));
    EXPECT_EQ(harness.find("40/43/44/select")->getPosition(), costumeButtons()[0]->getPosition());
    // Costume 1 is unlocked, and choosing it brings up the portrait that was absent until now.
    tapOn(costumeButtons()[1]);
    EXPECT_TRUE(shows(harness.find("40/43/44/charaSprite"), "img/profile_chara01_1.png"));
}

TEST_F(AlbumDetailTest, AShortProfileFileLeavesTheMissingLinesEmpty) {
    // The demo pack with a profile file of one boy and a word.
    namespace fs = std::filesystem;
    const fs::path assets = fs::path(harness.writableDir()) / "assets";
    // Read before setAssetRoot() below changes the root.
    const fs::path pack = eng::FileUtils::getInstance().getAssetRoot();
    fs::create_directories(assets / "plist");
    for (const fs::directory_entry& entry : fs::directory_iterator(pack)) {
        // Everything but plist is linked to the pack. plist has to be a real directory, because
        // writing through a link would change the pack's own file.
        if (entry.path().filename() != "plist")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    }
    // The stream is a temporary, so the file is closed at the end of this statement, before
    // anything loads it. Boy 0 has a single key, boy 1's entry is a word and no dictionary, and
    // boy 2 has no entry at all.
    std::ofstream(assets / "plist/vandrel.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>birth</key>"
           "<string>8月12日</string></dict><string>x</string></array></plist>";
    ASSERT_TRUE(eng::FileUtils::getInstance().setAssetRoot(assets.string()));
    // Boy 0 is raised and boy 1 is at level 3 himself, while boy 0's level 3 opens boy 2. All
    // three icons can be tapped.
    loadSave(0, {{"_charaFriendly1", eng::Value(3)}, {"_charaFriendly0", eng::Value(3)}});
    for (int boy : {0, 1, 2}) {
        SCOPED_TRACE(boy);
        ASSERT_TRUE(openPage(boy));
        const std::vector<std::string> lines = texts(harness.find("40/43/44/45"));
        // The card keeps its ten texts however little the file holds; the missing values are empty
        // texts in their usual places.
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[1], boy == 0 ? "8月12日" : "");
        EXPECT_EQ(lines[3], "");
    }
}

// --- Shots --------------------------------------------------------------------------------------

TEST_F(AlbumLayerTest, ShotsOfTheAlbumTheStoryListAndAProfilePage) {
    view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    // Set before the home scene is made, so the scene is drawn into the view from its first frame.
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    loadSave(1, {{"_charaFriendly1", eng::Value(3)},
                 {"_charaFriendlyPer1", eng::Value(2000)},
                 {"_charaSing1", eng::Value(300)},
                 {"_charaDance1", eng::Value(1200)},
                 {"_charaStady1", eng::Value(41)},
                 {"_charaGetItemNum1", eng::Value(3)},
                 {"_charaGetCostume1", eng::Value(1)},
                 {"_story0", eng::Value(20240105)},
                 {"_story2", eng::Value(20240312)}});
    AlbumLayer* layer = openAlbum();
    ASSERT_TRUE(layer);
    shoot("album.png");
    auto* scroll = dynamic_cast<eng::ScrollView*>(harness.find("40/41"));
    scroll->setInnerContainerPosition(eng::Vec2(0, 0));  // the bottom of the story list
    shoot("album_stories.png");
    // The container's y is 0 at the bottom of the list, and the view height less the content
    // height at its top. With a view of 800 and a content of 1500 that would be -700. The boys'
    // buttons are up there, so this has to come before the taps.
    scroll->setInnerContainerPosition(
        eng::Vec2(0, scroll->getContentSize().height - scroll->getInnerContainerSize().height));
    tapOn(boyButtons()[1 * 3 + 2]);
    shoot("album_gift_stories.png");
    // The gift-story window lies over the album and has to go before boy 1's icon can be tapped.
    layer->removeChildByTag(AlbumLayer::kTagStoryWindow);
    tapOn(boyButtons()[1 * 3]);
    harness.stepSeconds(0.3);
    shoot("profile_page.png");
    // The first item of the menu is the switch, so the last picture shows the stats card.
    tapOn(all<eng::MenuItemSprite>(harness.find("40/43/44/47")).front());
    shoot("profile_page_stats.png");
}

}  // namespace
