// The popup windows: each window's frame, title, texts and buttons from one table, what the
// notice and offer buttons do, and the level-up window's dressing and OK branches. Every window
// is rendered offscreen once and kept under the build tree's artifacts/.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "Harness.h"
#include "MainCharaSprite.h"
#include "SmallLayer.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Texture2D.h"
#include "engine/View.h"

namespace {

using Kind = testkit::AudioCall::Kind;

// The table test compares the returned pointer with the texture a sprite holds, so a match tells
// which file was drawn. This relies on the cache handing out one texture object per file name.
eng::Texture2D* picture(const std::string& file) {
    return eng::TextureCache::getInstance().addImage(file);
}

// The labels under `node` (one level), in child order.
std::vector<std::string> labelsOf(const eng::Node* node) {
    // Child order is the order the table lists its texts in. Children that yield no label text are
    // passed over, and labels nested deeper do not appear, so a popup's own labels and its frame's
    // labels can be read apart.
    std::vector<std::string> texts;
    for (const eng::Node* child : node->getChildren()) {
        if (auto text = testkit::labelText(child))
            texts.push_back(*text);
    }
    return texts;
}

// Takes the first Scale9Sprite among the popup's direct children, and null when there is none. The
// table test asserts the result. The other tests use it straight away, so a window they open must
// have such a frame.
eng::Scale9Sprite* frameOf(const SmallLayer* popup) {
    for (eng::Node* child : popup->getChildren()) {
        if (auto* frame = dynamic_cast<eng::Scale9Sprite*>(child))
            return frame;
    }
    return nullptr;
}

// Walks two levels: each menu directly in the frame, then that menu's items. An item that is no
// MenuItemSprite goes in as null instead of being dropped, so the positions still hold and the
// table test can fail on it. In the two-button offers index 0 is decline and index 1 is accept.
std::vector<eng::MenuItemSprite*> buttonsOf(const eng::Node* frame) {
    std::vector<eng::MenuItemSprite*> buttons;
    for (const eng::Node* child : frame->getChildren()) {
        if (!dynamic_cast<const eng::Menu*>(child))
            continue;
        for (eng::Node* item : child->getChildren())
            buttons.push_back(dynamic_cast<eng::MenuItemSprite*>(item));
    }
    return buttons;
}

// Gives each test a running scene with one empty layer, `screen`, as the parent of the popups. The
// harness is a member, so it is built before the constructor body touches the director and the
// data. Character 0 is made the main one because setFriendly() and the unlock rows start from that
// record.
class SmallLayerWindowsTest : public ::testing::Test {
protected:
    SmallLayerWindowsTest() {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        screen = eng::Layer::create();
        scene->addChild(screen);
        data()->setMainChara(0);
    }

    static DataManager* data() { return DataManager::getInstance(); }

    // The tag doubles as the local z order, so a popup at 65 lies above one at 64 and gets drawn
    // over it. The popup is put on the screen before `show` runs, so the window is built with its
    // parent and tag already in place.
    SmallLayer* open(int tag, const std::function<void(SmallLayer*)>& show) {
        SmallLayer* popup = SmallLayer::create();
        popup->setPosition(eng::Director::getInstance()->getVisibleOrigin());
        screen->addChild(popup, tag, tag);
        show(popup);
        return popup;
    }

    // Adds one for each recorded effect with this file name. The count runs over the whole
    // recording since the harness began or its audio was last cleared, so repeated checks in one
    // test expect running totals.
    size_t played(const std::string& file) const {
        size_t n = 0;
        for (const testkit::AudioCall& call : harness.audio()->callsOf(Kind::PlayEffect))
            n += call.file == file;
        return n;
    }

    // Reads the main character's record, changes four fields and writes the whole record back, so
    // its other fields keep their values. The points start at 0 each time, whatever an earlier row
    // left.
    void setFriendly(int level, int getCostume = 0, int nowCostume = 0) {
        Config::CharaData record = data()->getCharaData();
        record.friendly = level;
        record.friendlyPer = 0;
        record.getCostume = getCostume;
        record.nowCostume = nowCostume;
        data()->charaDataUpdate(record);
    }

    testkit::Harness harness;
    eng::Scene* scene = nullptr;
    eng::Layer* screen = nullptr;
};

// --- Every window, as the player sees it ---------------------------------------------------------

TEST_F(SmallLayerWindowsTest, EachWindowHasItsFrameTitleTextsAndButtons) {
    // One row per window. `before` prepares the data the window reads and may be null. `height` is
    // the only frame measure that varies, and `texts`, `buttons` and `pictures` are compared in
    // child order, so a swapped pair fails too.
    struct Case {
        const char* name;
        int tag;
        std::function<void()> before;
        std::function<void(SmallLayer*)> show;
        float height;
        const char* title;
        std::vector<std::string> texts;
        std::vector<std::string> buttons;
        std::vector<std::string> pictures;  // sprites in the frame besides the buttons
    };
    const std::vector<Case> cases = {
        {"stamina_offer",
         64,
         nullptr,
         [](SmallLayer* p) { p->showMovieWindow(); },
         540,
         "体力回复",
         {"将电视（短视频）看完，\n弟弟的体力就能回满！"},
         {"img/b_bad.png", "img/b_good.png"},
         {"img/pop_movie.png"}},
        {"review",
         65,
         nullptr,
         [](SmallLayer* p) { p->showReviewWindow(); },
         550,
         "评价",
         {"非常感谢您的支持！\n如果可以的话，请对我们这款游戏进行评价吧！"},
         {"img/b_bad.png", "img/b_good.png"},
         {"img/pop_review.png", "img/pop_krkr.png"}},
        {"login_bonus",
         64,
         nullptr,
         [](SmallLayer* p) { p->showGetItemWindow(Config::kItemConditionKeep); },
         510,
         "登录奖励",
         {"登录奖励！\n得到了道具。"},
         {"img/b_receive.png"},
         {"img/item03_b.png", "img/pop_krkr.png"}},
        {"video_reward_hand",
         64,
         [] { data()->setAdMovieItemFlg(2); },
         [](SmallLayer* p) { p->showGetMovieItemWindow(); },
         480,
         "奖励",
         {"得到了道具。"},
         {"img/b_ok.png"},
         {"img/item02_b.png"}},
        {"video_reward_coins",
         64,
         [] {
             // Kind 3 is the one that pays coins, and the amount must be set with it because the
             // text is made from it: 437 here gives the label that starts with 437.
             data()->setAdMovieItemFlg(3);
             data()->setAdMovieNum(437);
         },
         [](SmallLayer* p) { p->showGetMovieItemWindow(); },
         540,
         "奖励",
         {"437星之币入手。"},
         {"img/b_ok.png"},
         {"img/pop_coin.png"}},
        {"video_reward_toy",
         64,
         [] { data()->setAdMovieItemFlg(4); },
         [](SmallLayer* p) { p->showGetMovieItemWindow(); },
         480,
         "奖励",
         {"得到了道具。"},
         {"img/b_ok.png"},
         {"img/item01_b.png"}},
        {"video_reward_keep",
         64,
         [] { data()->setAdMovieItemFlg(5); },
         [](SmallLayer* p) { p->showGetMovieItemWindow(); },
         480,
         "奖励",
         {"得到了道具。"},
         {"img/b_ok.png"},
         {"img/item03_b.png"}},
        {"video_reward_unknown",
         64,
         [] { data()->setAdMovieItemFlg(1); },
         [](SmallLayer* p) { p->showGetMovieItemWindow(); },
         480,
         "奖励",
         {},
         {"img/b_ok.png"},
         {}},
        {"howto",
         65,
         nullptr,
         [](SmallLayer* p) { p->showActionDescWindow(); },
         800,
         "游戏玩法",
         {},
         {"img/b_close.png"},
         {"img/howto.png", "img/howto_tips01.png"}},
        {"level_up_costume",
         65,
         [this] { setFriendly(3, 2); },
         [](SmallLayer* p) { p->showActionClearWindow(); },
         700,
         "升级",
         {"亲密度等级提升了！\n追加了新的服装。"},
         {"img/b_ok.png"},
         {}},
        {"level_up_plain",
         65,
         [this] { setFriendly(5, 3, 3); },
         [](SmallLayer* p) { p->showActionClearWindow(); },
         660,
         "升级",
         {"亲密度等级提升了！"},
         {"img/b_ok.png"},
         {}},
        {"not_cleared",
         65,
         nullptr,
         [](SmallLayer* p) { p->showActionNotClearWindow(); },
         570,
         "过关的诀窍",
         {},
         {"img/b_ok.png"},
         {"img/howto_tips02.png"}},
        {"new_boy",
         65,
         nullptr,
         [](SmallLayer* p) { p->showNewCharaWindow(); },
         700,
         "角色解放",
         {"「" + DataManager::getInstance()->getCharaData(2).name +
          "」解放了。\n可以在相册变更角色。"},
         {"img/b_ok.png"},
         {"img/mini_chara03_5.png"}},
        {"message",
         64,
         nullptr,
         [](SmallLayer* p) { p->showMsgWindow(); },
         510,
         "恭喜",
         {"得到了道具。"},
         {"img/b_receive.png"},
         {"img/pop_krkr.png"}},
        {"sponsor_video_item",
         64,
         nullptr,
         [](SmallLayer* p) { p->showMobMovieWindow(true); },
         540,
         "爷爷大送礼",
         {"将电视（短视频）看完，\n得到了道具。"},
         {"img/b_bad.png", "img/b_good.png"},
         {"img/pop_movie.png"}},
        {"sponsor_video_coins",
         64,
         [] { data()->setAdMovieNum(437); },
         [](SmallLayer* p) { p->showMobMovieWindow(false); },
         540,
         "爷爷大送礼",
         {"将电视（短视频）看完，\n437星之币入手。"},
         {"img/b_bad.png", "img/b_good.png"},
         {"img/pop_movie.png"}},
    };

    // The view supplies the renderer the director draws with, so it has to outlive the loop. The
    // director is given a null renderer at the end of the test, before the view goes out of scope.
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    // Order -1 puts the room picture behind the layer that holds the popups, so the saved pictures
    // show each window over a room.
    eng::Sprite* room = eng::Sprite::create("img/scene_room01.jpg");
    room->setPosition(300, 512);
    scene->addChild(room, -1);
    std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);

    // The rows share one DataManager and one screen. A value set by one row is still there for the
    // next, so a row whose window depends on data sets it in `before`.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry in the table makes an empty std::function, which tests false here. Calling
        // it would throw.
        if (c.before)
            c.before();
        SmallLayer* popup = open(c.tag, c.show);
        eng::Scale9Sprite* frame = frameOf(popup);
        ASSERT_TRUE(frame);
        // Every frame is 560 wide and centred on the 600 by 1024 screen, at 300 and 512. Only the
        // height comes from the row.
        EXPECT_EQ(frame->getContentSize(), eng::Size(560, c.height));
        EXPECT_EQ(frame->getPosition(), eng::Vec2(300, 512));

        // The stamina offer keeps plate and title on its named frame; the others on the popup.
        const bool offer = std::string(c.name) == "stamina_offer";
        // The cast gives both branches a common pointer type. Without it the conditional would
        // have to join two different node classes and would not compile.
        const eng::Node* titleParent = offer ? static_cast<eng::Node*>(frame) : popup;
        EXPECT_EQ(labelsOf(titleParent).front(), c.title);
        // In the stamina offer the title is the first label inside the frame, so it is taken off
        // before the comparison. In the other windows the frame holds just the body texts.
        std::vector<std::string> texts = labelsOf(frame);
        if (offer)
            texts.erase(texts.begin());  // the title
        EXPECT_EQ(texts, c.texts);

        // Rebuilds the row's file list from what the frame really holds. Each button's normal
        // image is compared with the textures of the expected files, and the matches are kept in
        // button order. For decline and accept that must give b_bad then b_good; a missing or
        // swapped button gives another list.
        std::vector<std::string> buttons;
        for (eng::MenuItemSprite* button : buttonsOf(frame)) {
            ASSERT_TRUE(button);
            for (const std::string& file : c.buttons) {
                auto* normal = dynamic_cast<eng::Sprite*>(button->getNormalImage());
                // The cast is null when the normal image is missing or is no Sprite. That button
                // then adds nothing and the lists differ.
                if (normal && normal->getTexture() == picture(file))
                    buttons.push_back(file);
            }
        }
        EXPECT_EQ(buttons, c.buttons);
        std::vector<std::string> pictures;
        // Works as for the buttons, over the frame's direct children. Menus and labels that are no
        // Sprite give null and are skipped, and a sprite counts only if its texture is named in
        // the row.
        for (const eng::Node* child : frame->getChildren()) {
            auto* sprite = dynamic_cast<const eng::Sprite*>(child);
            for (const std::string& file : c.pictures) {
                if (sprite && sprite->getTexture() == picture(file))
                    pictures.push_back(file);
            }
        }
        EXPECT_EQ(pictures, c.pictures);
        // Everything lies inside the screen, and the lowest button inside the frame.
        for (eng::MenuItemSprite* button : buttonsOf(frame)) {
            // These are screen coordinates, with the frame's middle at 512. A height of 540 allows
            // centres between 242 and 822. The extra 40 at the top is for the how-to window: its
            // close button is centred on the top edge, at 512 + 400 = 912, which a strict limit at
            // the edge would refuse.
            eng::Vec2 at = testkit::Harness::centreOf(button);
            EXPECT_GT(at.y, 512 - c.height / 2);
            EXPECT_LT(at.y, 512 + c.height / 2 + 40);
        }

        // One frame is stepped so that the popup just opened is drawn before the picture is saved.
        harness.stepFrames(1);
        ASSERT_TRUE(
            view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) + "/window_" + c.name + ".png"));
        // The popup has to go before the next row, or it would lie under the next window in the
        // picture and share its tag.
        popup->removeFromParent();
    }
    eng::Director::getInstance()->setRenderer(nullptr);
}

// Here the frame is looked up by name and its parts by tag, so these names and numbers are part of
// what the window promises to other code. Renaming or renumbering them breaks the lookups.
TEST_F(SmallLayerWindowsTest, StaminaOfferFrameIsNamedAndTaggedForTheScenarioPlayer) {
    SmallLayer* popup = open(64, [](SmallLayer* p) { p->showMovieWindow(); });
    eng::Node* frame = popup->getChildByName("MovieWaku");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getTag(), 82);
    EXPECT_EQ(frame->getLocalZOrder(), 82);
    // In the frame's own coordinates this is the middle of the top edge: half of the width 560, at
    // the full height 540.
    EXPECT_EQ(frame->getChildByTag(83)->getPosition(), eng::Vec2(280, 540));
    EXPECT_EQ(testkit::labelText(frame->getChildByTag(84)), "体力回复");
}

// --- What the notice and offer buttons do --------------------------------------------------------

TEST_F(SmallLayerWindowsTest, StaminaOfferDeclineReloadsAndAcceptAsksForTheVideoOnce) {
    SmallLayer* popup = open(64, [](SmallLayer* p) { p->showMovieWindow(); });
    std::vector<eng::MenuItemSprite*> buttons = buttonsOf(popup->getChildByName("MovieWaku"));
    ASSERT_EQ(buttons.size(), 2u);
    // Both points are worked out while the window is still open. The frame stands in the same
    // place each time, so they serve for the later windows too, after this popup and its buttons
    // are gone.
    const eng::Vec2 declineAt = testkit::Harness::centreOf(buttons[0]);
    const eng::Vec2 acceptAt = testkit::Harness::centreOf(buttons[1]);

    harness.tap(acceptAt);
    // At tag 64 accept plays its sound, pauses the music and removes the popup with a single tap.
    EXPECT_EQ(played("se/03button_enter.mp3"), 1u);
    EXPECT_EQ(harness.audio()->callsOf(Kind::PauseMusic).size(), 1u);
    EXPECT_EQ(screen->getChildByTag(64), nullptr);

    // In the lesson run's popup at 65 the window stays, its accept dead; decline resumes the
    // music paused for the video.
    SmallLayer* movieSmall = open(65, [](SmallLayer* p) { p->showMovieWindow(); });
    // The buttons are fetched again because the earlier pointers belonged to the first popup,
    // which has been removed.
    buttons = buttonsOf(movieSmall->getChildByName("MovieWaku"));
    harness.tap(acceptAt);
    // The second tap must do nothing. The totals below grow by just one from the first part of the
    // test, from 1 to 2 for both the sound and the pause.
    harness.tap(acceptAt);
    EXPECT_EQ(played("se/03button_enter.mp3"), 2u);
    EXPECT_EQ(harness.audio()->callsOf(Kind::PauseMusic).size(), 2u);
    EXPECT_FALSE(buttons[1]->isEnabled());
    EXPECT_EQ(screen->getChildByTag(65), movieSmall);
    // Accepting leaves the reload flag alone. Checking it here shows that the decline tap below is
    // what sets it.
    EXPECT_FALSE(data()->getReloadFlg());
    harness.tap(declineAt);
    EXPECT_EQ(played("se/02button_close.mp3"), 1u);
    EXPECT_TRUE(data()->getReloadFlg());
    EXPECT_EQ(harness.audio()->callsOf(Kind::ResumeMusic).size(), 1u);
    EXPECT_EQ(screen->getChildByTag(65), movieSmall);
    movieSmall->removeFromParent();

    // On the home scene decline closes the offer at once.
    data()->setReloadFlg(false);
    open(64, [](SmallLayer* p) { p->showMovieWindow(); });
    harness.tap(declineAt);
    EXPECT_TRUE(data()->getReloadFlg());
    EXPECT_EQ(screen->getChildByTag(64), nullptr);
}

// Accept must store the reward kind that matches the offer, 2 for the item and 3 for coins, and
// must do it once. Decline must leave both the kind and the reload flag as they were.
TEST_F(SmallLayerWindowsTest, SponsorOfferAcceptSetsTheRewardKindOnceAndDeclineOnlyCloses) {
    struct Case {
        const char* name;
        bool item;
        int heldAmount;  // DataManager's coin amount when the window opens
        int kind;        // the reward kind accept sets
    };
    const Case cases[] = {
        {"hand-fever item", true, 0, 2},
        {"coins, an amount held", false, 437, 3},
        {"coins, none drawn yet this run", false, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that the kind read after the tap cannot be left over from the
        // row before.
        data()->setAdMovieItemFlg(0);
        data()->setAdMovieNum(c.heldAmount);
        // Capturing the row by reference is enough, because open() calls the function before it
        // returns.
        SmallLayer* popup = open(64, [&c](SmallLayer* p) { p->showMobMovieWindow(c.item); });
        // The text is copied out before the tap, since accept removes the popup together with its
        // labels.
        const std::string text = labelsOf(frameOf(popup)).at(0);
        std::vector<eng::MenuItemSprite*> buttons = buttonsOf(frameOf(popup));
        ASSERT_EQ(buttons.size(), 2u);
        const eng::Vec2 acceptAt = testkit::Harness::centreOf(buttons[1]);
        // The recording is emptied per row, so each row can expect exactly one accept sound
        // instead of a running total.
        harness.audio()->clear();
        harness.tap(acceptAt);
        // By now the window is gone, so this tap falls on an empty place. It must neither play the
        // sound again nor change the kind.
        harness.tap(acceptAt);
        EXPECT_EQ(played("se/03button_enter.mp3"), 1u);
        EXPECT_EQ(screen->getChildByTag(64), nullptr);
        EXPECT_EQ(data()->getAdMovieItemFlg(), c.kind);
        if (!c.item) {
            // The amount paid after the video is the one the window showed.
            const int amount = data()->getAdMovieNum();
            EXPECT_EQ(text, "将电视（短视频）看完，\n" + std::to_string(amount) + "星之币入手。");
            // An amount already held is shown and kept, so 437 stays 437. With 0 held, the window
            // has to draw an amount itself, and the checks below want it between 300 and 500, both
            // ends allowed.
            if (c.heldAmount > 0) {
                EXPECT_EQ(amount, c.heldAmount);
            }
            EXPECT_GE(amount, 300);
            EXPECT_LE(amount, 500);
        }
    }

    // Starting from 0 makes the last check meaningful: had decline stored a kind as accept does,
    // it would read 2.
    data()->setAdMovieItemFlg(0);
    SmallLayer* popup = open(64, [](SmallLayer* p) { p->showMobMovieWindow(true); });
    harness.tap(testkit::Harness::centreOf(buttonsOf(frameOf(popup))[0]));
    EXPECT_EQ(played("se/02button_close.mp3"), 1u);
    EXPECT_EQ(screen->getChildByTag(64), nullptr);
    EXPECT_EQ(data()->getAdMovieItemFlg(), 0);
    EXPECT_FALSE(data()->getReloadFlg());
}

// The call leaves the popup empty but still attached at tag 64, so it is neither filled nor
// closed.
TEST_F(SmallLayerWindowsTest, ThePromotionPopupWindowDrawsNothing) {
    SmallLayer* popup = open(64, [](SmallLayer* p) { p->showPopUpWindow(); });
    EXPECT_EQ(popup->getChildrenCount(), 0u);
    EXPECT_EQ(screen->getChildByTag(64), popup);
}

// Both popups carry tag 64 and the same z order, so a lookup by tag could return either. Each OK
// has to remove the popup it belongs to, which is why the test compares pointers.
TEST_F(SmallLayerWindowsTest, TwoNoticesAt64EachCloseTheirOwnPopup) {
    data()->setAdMovieItemFlg(4);
    SmallLayer* bonus =
        open(64, [](SmallLayer* p) { p->showGetItemWindow(Config::kItemToyFever); });
    SmallLayer* reward = open(64, [](SmallLayer* p) { p->showGetMovieItemWindow(); });
    // The later popup lies above: its OK first.
    harness.tap(testkit::Harness::centreOf(buttonsOf(frameOf(reward))[0]));
    EXPECT_EQ(played("se/01button_opan.mp3"), 1u);
    // This one is an ASSERT because the next line reads the first child, which must exist. What is
    // left has to be the bonus window, which was opened first.
    ASSERT_EQ(screen->getChildrenCount(), 1u);
    EXPECT_EQ(screen->getChildren()[0], bonus);
    harness.tap(testkit::Harness::centreOf(buttonsOf(frameOf(bonus))[0]));
    EXPECT_EQ(played("se/01button_opan.mp3"), 2u);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

TEST_F(SmallLayerWindowsTest, HowToCloseRemovesOnlyItsPopup) {
    open(64, [](SmallLayer*) {});  // the stage's pause window stands for any popup below
    SmallLayer* howto = open(65, [](SmallLayer* p) { p->showActionDescWindow(); });
    eng::MenuItemSprite* close = buttonsOf(frameOf(howto))[0];
    // On the top edge, flush with the frame's right edge.
    EXPECT_EQ(close->getPosition(), eng::Vec2(560 - close->getContentSize().width / 2, 800));
    // The close button works on the popup at 65. The one at 64 must still be there afterwards, so
    // closing may not clear the whole screen.
    harness.tap(testkit::Harness::centreOf(close));
    EXPECT_EQ(played("se/02button_close.mp3"), 1u);
    EXPECT_EQ(screen->getChildByTag(65), nullptr);
    EXPECT_NE(screen->getChildByTag(64), nullptr);
}

// --- The level-up window -------------------------------------------------------------------------

TEST_F(SmallLayerWindowsTest, LevelUpDressesTheBoyInTheCostumeJustUnlocked) {
    // The first three numbers are written into the record before the window opens, and `worn` is
    // the costume the record must hold afterwards.
    struct Case {
        int level, getCostume, nowCostume, worn;
    };
    // At level 4 with costume 3 unlocked, the worn costume goes from 1 to 3. At level 5 with
    // costume 3 unlocked, costume 2 stays on, so not every level-up changes clothes.
    const Case cases[] = {
        {2, 1, 0, 1}, {4, 3, 1, 3}, {1, 0, 0, 0},
        {5, 3, 2, 2}, {3, 7, 0, 3},  // a stray record: dressed in the last costume there is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        setFriendly(c.level, c.getCostume, c.nowCostume);
        SmallLayer* popup = open(65, [](SmallLayer* p) { p->showActionClearWindow(); });
        // The record itself is read, not the picture: opening the window must already have stored
        // the choice, without a tap on OK.
        EXPECT_EQ(data()->getCharaData().nowCostume, c.worn);
        MainCharaSprite* boy = nullptr;
        for (eng::Node* child : frameOf(popup)->getChildren()) {
            // Keeps the first MainCharaSprite found; later children do not replace it.
            if (!boy)
                boy = dynamic_cast<MainCharaSprite*>(child);
        }
        ASSERT_TRUE(boy);
        // The boy is centred across the 560 wide frame, with his upper edge 40 below its top. For
        // a frame 700 high and a sprite 300 high the centre would be at 700 - 150 - 40 = 510. The
        // height is read from the frame because it differs between the window with a new costume
        // and the plain one.
        EXPECT_EQ(boy->getPosition(), eng::Vec2(280, frameOf(popup)->getContentSize().height -
                                                         boy->getContentSize().height / 2 - 40));
        popup->removeFromParent();
    }
}

TEST_F(SmallLayerWindowsTest, LevelUpOkOpensReviewOrNewBoyInItsPlace) {
    struct Case {
        const char* name;
        int level;
        int reviewFlg;
        int nextBoyToys;        // toys given to boy 2, the next in the unlock order after boy 0
        const char* nextTitle;  // null: hands back to the scenario player
    };
    // Level 2 looks only at the review flag and level 3 only at whether the next boy is locked.
    // The fourth row shows this: no review has been given, yet at level 3 nothing opens.
    const Case cases[] = {
        {"level 2, review not yet given", 2, 0, 0, "评价"},
        {"level 2, review given", 2, 1, 0, nullptr},
        {"level 3, next boy locked", 3, 1, 0, "角色解放"},
        {"level 3, next boy unlocked", 3, 0, 1, nullptr},
        {"level 4", 4, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The costume count follows the level, one below it: level 2 has costume 1, level 4 has
        // costume 3.
        setFriendly(c.level, c.level - 1);
        data()->setReviewFlg(c.reviewFlg);
        // Boy 2's record is read, changed in one field and written back. With 0 toys he counts as
        // locked and with 1 as unlocked. It is set in each row because the value carries over.
        Config::CharaData next = data()->getCharaData(2);
        next.getItemNum = c.nextBoyToys;
        data()->charaCostumeUpdate(next, 2);
        SmallLayer* popup = open(65, [](SmallLayer* p) { p->showActionClearWindow(); });
        eng::MenuItemSprite* ok = buttonsOf(frameOf(popup))[0];
        harness.tap(testkit::Harness::centreOf(ok));
        harness.stepFrames(1);
        // A following window takes over tag 65, so the same lookup finds either the new popup or
        // the old one.
        auto* shown = screen->getChildByTag<SmallLayer*>(65);
        if (c.nextTitle) {
            ASSERT_TRUE(shown);
            // The old pointer is only compared here, not followed, since its popup has been taken
            // off the screen by then.
            EXPECT_NE(shown, popup);
            EXPECT_EQ(shown->getPosition(), eng::Vec2(0, 0));
            EXPECT_EQ(labelsOf(shown).front(), c.nextTitle);
            EXPECT_EQ(screen->getChildrenCount(), 1u);
        } else {
            // Hands back to the scenario player: the window waits for the scene to go.
            EXPECT_EQ(shown, popup);
            // The window stays in view, so its OK has to go dead or a second tap would hand back
            // twice.
            EXPECT_FALSE(ok->isEnabled());
        }
        // In the rows without a following window the level-up popup is still open. Clearing the
        // screen lets the next row find just its own popup at 65.
        screen->removeAllChildren();
    }
}

}  // namespace
