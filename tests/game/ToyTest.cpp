// Toys and the visiting chick on the home scene as a player meets them: the free slot, the room's
// cap, toys restored from the saved count, where toys land, the pick-up and its coins, the drops
// every 5 s and during toy fever, and the chick's flight and catch. A shot of a room with toys and
// the chick goes to the build tree's artifacts/.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "AudioManager.h"
#include "AudioRecorder.h"
#include "Config.h"
#include "DataManager.h"
#include "GameScene.h"
#include "Harness.h"
#include "MobCharaSprite.h"
#include "ObjSprite.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/StringFormat.h"
#include "engine/View.h"

namespace {

using eng::format;
using Kind = testkit::AudioCall::Kind;

// Path to whatever child the coin gauge in the header holds. Built from the scene's own tags, so
// it follows them if they change.
const std::string kCoinLabel =
    std::to_string(GameScene::kTagHeader) + "/" + std::to_string(GameScene::kTagCoinGauge) + "/*";

class ToyTest : public ::testing::Test {
protected:
    // Puts the save past the tutorial, with today's login bonus marked as taken and one gift for
    // the current boy. Toys and the chick need a state above 34, and toys need a gift as well, so
    // a test that wants neither has to undo this.
    ToyTest() {
        data()->setTutorialState(35);
        data()->setOpFlg(1);
        data()->setLastLoginBonusTime(DataManager::today());
        setGifts(1);
    }

    static DataManager* data() { return DataManager::getInstance(); }
    static void setGifts(int gifts) {
        // Works on a copy of the current boy's record and writes it back whole, so the other
        // fields stay as they were. The other boys' gifts are not touched.
        Config::CharaData r = data()->getCharaData();
        r.getItemNum = gifts;
        data()->charaDataUpdate(r);
        data()->setCharaDataGet(false);
    }

    // Builds a new home scene from the data as it stands, so counts, gifts and the clock have to
    // be set before the call. Loops call it again to get a fresh room. Null when the scene holds
    // no GameScene.
    GameScene* openHome() {
        harness.runScene(GameScene::createScene());
        harness.stepFrames(1);
        return harness.firstOf<GameScene>("/*");
    }
    // Returns its own list of the toy nodes, so a caller may remove them from the scene while
    // looping over the result.
    static std::vector<eng::Node*> toys(GameScene* home) {
        std::vector<eng::Node*> out;
        for (eng::Node* child : home->getChildren()) {
            if (child->getTag() == GameScene::kTagToy)
                out.push_back(child);
        }
        return out;
    }
    // Uses the bounding box, not the position, so the result is the middle of the picture whatever
    // the node's anchor is.
    static eng::Vec2 centreOf(const eng::Node* node) {
        return node->getBoundingBox().origin + eng::Vec2(node->getBoundingBox().size.width / 2,
                                                         node->getBoundingBox().size.height / 2);
    }
    size_t played(const std::string& file) const {
        size_t n = 0;
        // Takes effects and music together, so the same helper serves both the tap sound and the
        // background tracks. It counts from the last clear of the recorder.
        for (const auto& call : harness.audio()->calls())
            n += (call.kind == Kind::PlayEffect || call.kind == Kind::PlayMusic) &&
                 call.file == file;
        return n;
    }
    // Sets the clock so that the next one-second tick of a scene opened now falls on `second`.
    static void tickAt(int32_t second) { eng::Clock::set(second - 1); }
    // Steps frames until the chick has come (at most 2 s); null when it did not.
    MobCharaSprite* awaitChick(GameScene* home) {
        // 60 frames are 2 s at 30 frames a second. It looks before it steps, so a chick that is
        // already there costs no time.
        for (int frame = 0; frame < 60; ++frame) {
            if (auto* chick =
                    dynamic_cast<MobCharaSprite*>(home->getChildByTag(GameScene::kTagChick)))
                return chick;
            harness.stepFrames(1);
        }
        return nullptr;
    }

    testkit::Harness harness;
};

// --- Slots and the restored toys -----------------------------------------------------------------

TEST_F(ToyTest, ASavedCountAboveTheCapIsRestoredAsAFullRoom) {
    // 20 is above the 15 slots. The restore has to cut the saved count itself as well as the toys
    // shown, or the two would disagree from then on.
    data()->setToyNum(20);
    GameScene* home = openHome();
    ASSERT_TRUE(home);
    EXPECT_EQ(data()->getToyNum(), 15);
    EXPECT_EQ(toys(home).size(), 15u);
    for (int slot = 0; slot < GameScene::kToySlots; ++slot)
        EXPECT_TRUE(home->getChildByName(format("toy%02d", slot))) << slot;
    // -1 means that no slot is free; otherwise toyCheck gives the number of an empty one.
    EXPECT_EQ(home->toyCheck(), -1);
    // Longer than the 5 s between drops, so at least one drop falls due while the room is full.
    harness.stepSeconds(6);
    EXPECT_EQ(toys(home).size(), 15u) << "nothing drops into a full room";
}

TEST_F(ToyTest, ARestoreFillsOnlyTheEmptySlotsBelowTheNewCount) {
    data()->setToyNum(3);
    GameScene* home = openHome();
    eng::Node* kept = home->getChildByName("toy01");
    ASSERT_TRUE(kept);
    const eng::Vec2 at = kept->getPosition();
    // Leaves a hole at slot 0 while 1 and 2 stay filled, so the restore has to fill a gap as well
    // as add at the end.
    home->removeChild(home->getChildByName("toy00"));
    EXPECT_EQ(home->toyCheck(), 0);

    // A count of 5 covers slots 0 to 4. Slots 1 and 2 are still taken, so the restore creates 0, 3
    // and 4 and leaves 5 empty.
    data()->setToyNum(5);
    data()->setRestToyFlg(true);
    harness.stepFrames(1);
    // Compares the node itself: a toy that was removed and created again under the same name would
    // fail here.
    EXPECT_EQ(home->getChildByName("toy01"), kept);
    EXPECT_EQ(kept->getPosition(), at);
    for (const char* name : {"toy00", "toy02", "toy03", "toy04"})
        EXPECT_TRUE(home->getChildByName(name)) << name;
    EXPECT_FALSE(home->getChildByName("toy05"));
    EXPECT_EQ(data()->getToyNum(), 5) << "a restore does not count";
}

TEST_F(ToyTest, ToysLandInTheFloorBandAndBesideTheBoy) {
    GameScene* home = openHome();
    ASSERT_TRUE(home);
    const eng::Rect boy = home->charaRect;
    const float boyX = home->getChildByTag(GameScene::kTagChara)->getPositionX();
    int moved = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        // Empties the room for each seed, since a restore leaves filled slots alone and would then
        // draw fewer numbers than predicted.
        for (eng::Node* toy : toys(home))
            home->removeChild(toy);
        // What each toy draws: its picture, then y, then x.
        eng::Random::seedRandom32(seed);
        std::vector<eng::Vec2> drawn;
        for (int i = 0; i < GameScene::kToySlots; ++i) {
            // The picture's draw is thrown away, but it has to be made to keep the sequence in
            // step.
            eng::Random::random32();
            // The two are initialised from left to right, so r1 is the draw for y and r2 the one
            // for x. Swapping them would swap the predicted coordinates.
            const uint32_t r1 = eng::Random::random32(), r2 = eng::Random::random32();
            // x falls in 0 to 599 and y in 240 to 579. For example, r1 = 1000 leaves 320 after the
            // modulo, so y is 560.
            drawn.emplace_back(static_cast<float>(r2 % 600), static_cast<float>(r1 % 340 + 240));
        }
        // The same seed again, so that the restore draws exactly the numbers predicted above.
        eng::Random::seedRandom32(seed);
        data()->setToyNum(GameScene::kToySlots);
        home->setRestToy();
        for (int i = 0; i < GameScene::kToySlots; ++i) {
            SCOPED_TRACE(format("seed %u toy %d", seed, i));
            eng::Node* toy = home->getChildByName(format("toy%02d", i));
            ASSERT_TRUE(toy);
            const eng::Vec2 p = toy->getPosition();
            EXPECT_GE(p.y, 240);
            EXPECT_LE(p.y, 579);
            eng::Vec2 expected = drawn[static_cast<size_t>(i)];
            // A toy drawn on the boy is moved 110 to the side it already lies on, and its y stays.
            // With the boy at 300, a draw of 310 lands at 420 and one of 290 at 180. A draw
            // exactly on his x goes left, as the comparison is strict.
            if (boy.containsPoint(expected)) {
                expected.x += expected.x > boyX ? 110 : -110;
                ++moved;
            }
            EXPECT_EQ(p, expected);
        }
    }
    // Without this, a boy whose rectangle no draw ever hit would let the shift go unchecked. There
    // are 60 seeds of 15 toys, or 900 draws.
    EXPECT_GT(moved, 0) << "some draws fell on the boy";
}

TEST(ToyPicture, TheNumberStaysAmongTheToysThereAre) {
    struct Case {
        uint32_t r;
        int gifts;
        int number;
    };
    // The number is r modulo the gifts, plus 1, kept within 1 to 9: 7 with 3 gifts leaves 1 and
    // gives 2. Zero or negative gifts count as one, which also avoids a division by zero. 17 with
    // 20 gifts gives 9, where the bare formula would give 18.
    for (const Case& c : {Case{0, 1, 1}, Case{7, 1, 1}, Case{7, 3, 2}, Case{8, 9, 9}, Case{5, 0, 1},
                          Case{5, -2, 1}, Case{17, 20, 9}}) {
        EXPECT_EQ(ObjSprite::pictureNumber(c.r, c.gifts), c.number) << c.r << " mod " << c.gifts;
    }
}

// --- Picking up ----------------------------------------------------------------------------------

TEST_F(ToyTest, APickUpPaysOnceAndTheStarFliesToTheCorner) {
    setGifts(3);  // with the other two boys at 0: 6 coins a toy
    data()->setToyNum(2);
    GameScene* home = openHome();
    auto* toy = dynamic_cast<ObjSprite*>(home->getChildByName("toy00"));
    ASSERT_TRUE(toy);
    const int coins = data()->getCoin();
    // Taken before the first tap, so both taps hit the same spot even if the toy starts to move.
    const eng::Vec2 at = centreOf(toy);
    harness.tap(at);
    harness.tap(at);
    harness.stepFrames(1);
    EXPECT_EQ(data()->getCoin(), coins + 6);
    EXPECT_EQ(data()->getToyNum(), 1);
    // Both taps reached the toy, yet the coins, the count and the sound changed just once: the
    // payment hangs on the first tap, not on the toy being gone.
    EXPECT_EQ(toy->tapCount, 2);
    EXPECT_EQ(played("se/04toy_tap.mp3"), 1u);
    EXPECT_FALSE(data()->getCoinGetFlg()) << "raised when the star arrives";

    // Long enough for the star to arrive. Only then are the toy's node gone, the label up to date
    // and slot 0 free again, although the coins were added at the tap.
    harness.stepSeconds(0.6);
    EXPECT_FALSE(home->getChildByName("toy00"));
    EXPECT_EQ(harness.text(kCoinLabel), std::to_string(coins + 6));
    EXPECT_EQ(home->toyCheck(), 0);
}

TEST_F(ToyTest, APickUpNeverTakesTheCountBelowNone) {
    GameScene* home = openHome();
    ObjSprite* toy = ObjSprite::create();  // as the tutorial's toys: not counted
    ASSERT_TRUE(toy);
    toy->setPosition(100, 500);
    // Added straight to the scene, so the saved count stays 0 while a toy can be tapped. Taking
    // one off without a floor would leave -1.
    home->addChild(toy, GameScene::kTagToy, GameScene::kTagToy);
    harness.tap(centreOf(toy));
    harness.stepFrames(1);
    EXPECT_EQ(data()->getToyNum(), 0);
}

// --- Drops ---------------------------------------------------------------------------------------

TEST_F(ToyTest, AToyDropsEveryFiveSeconds) {
    // The first tick falls on a multiple of 5. The ten ticks that follow from there cover the
    // seconds ending in 205 to 214, which hold two such multiples, 205 and 210, matching the two
    // toys expected.
    tickAt(1717243205);
    GameScene* home = openHome();
    harness.stepSeconds(10);
    EXPECT_EQ(toys(home).size(), 2u);
    EXPECT_EQ(data()->getToyNum(), 2);
    EXPECT_TRUE(home->getChildByName("toy00"));
    EXPECT_TRUE(home->getChildByName("toy01"));
}

TEST_F(ToyTest, NoToyAndNoChickBeforeTheTutorialEndsOrWithoutAGift) {
    // The first pair has a gift but is still in the tutorial, so neither toy nor chick comes. The
    // second is past it without a gift: no toys, but the chick does come, since it needs no gift.
    for (const auto& [state, gifts] : {std::pair{30, 1}, std::pair{35, 0}}) {
        SCOPED_TRACE(state);
        data()->setTutorialState(state);
        setGifts(gifts);
        tickAt(1717243350);
        GameScene* home = openHome();
        harness.stepSeconds(10);
        EXPECT_TRUE(toys(home).empty());
        // Ten seconds in, a chick that came is still on its way across, which takes about 30 s, so
        // looking for it now is enough.
        EXPECT_EQ(home->getChildByTag(GameScene::kTagChick) != nullptr, state > 34);
    }
}

TEST_F(ToyTest, ToyFeverDropsEverySecondAndEndsAlsoInAFullRoom) {
    // The item has to be owned before it can be used. Using it through the data skips the screen
    // that would change the music, hence the track started by hand below.
    data()->addItem(Config::kItemToyFever);
    data()->useItem(Config::kItemToyFever);
    GameScene* home = openHome();
    home->audioManager->playBgm("bgm/07item.mp3");  // as the item's use does
    harness.stepSeconds(3);
    EXPECT_EQ(toys(home).size(), 3u);
    EXPECT_TRUE(home->getChildByTag(GameScene::kTagFeverParticle));

    // Raises the count without adding toys. Drops are held back by the count, not by the nodes in
    // the room, so the three toys stay three.
    data()->setToyNum(15);
    harness.stepSeconds(1);
    EXPECT_EQ(toys(home).size(), 3u) << "the count is at the cap";
    // Moves the clock past the end of the fever in one jump. The recorder is cleared afterwards so
    // that only music started from here on is counted, and the next tick must end the fever though
    // no toy can drop.
    eng::Clock::advance(30);
    harness.audio()->clear();
    harness.stepSeconds(1);
    EXPECT_FALSE(home->getChildByTag(GameScene::kTagFeverParticle));
    EXPECT_EQ(played("bgm/04main.mp3"), 1u);
}

// Stepped frame by frame through a whole fever: the sparkles stay while it lasts, even after the
// particle definition's own duration, and the first toy tick after it brings the main music back.
TEST_F(ToyTest, AFeverSteppedFrameByFrameSparklesToItsEndAndGivesWayToTheMainMusic) {
    struct Case {
        const char* what;
        int toysBefore;
    };
    for (const Case& c : {Case{"empty room", 0}, Case{"full room", 15}}) {
        SCOPED_TRACE(c.what);
        data()->setToyNum(c.toysBefore);
        GameScene* home = openHome();
        data()->addItem(Config::kItemToyFever);
        data()->useItem(Config::kItemToyFever);
        home->audioManager->playBgm("bgm/07item.mp3");  // as the item's use does
        harness.audio()->clear();
        // The second at which the fever ends, on the same clock that the loop below reads.
        const int32_t end = data()->useItemTime(Config::kItemToyFever);
        // Just over one second, so that the tick which starts the sparkles has passed before
        // frames are counted.
        harness.stepSeconds(1.1);  // the first toy tick

        size_t framesWithout = 0;
        // Looks after every single frame, so even a gap of one frame between two rounds of
        // sparkles is caught. The frames are summed up to give one result rather than a failure
        // for each.
        while (eng::Clock::now() < end) {
            harness.stepFrames(1);
            framesWithout += home->getChildByTag(GameScene::kTagFeverParticle) == nullptr;
        }
        EXPECT_EQ(framesWithout, 0u);
        EXPECT_EQ(toys(home).size(), 15u) << "the room filled up";
        EXPECT_EQ(played("bgm/04main.mp3"), 0u);

        harness.stepSeconds(1.1);
        EXPECT_FALSE(home->getChildByTag(GameScene::kTagFeverParticle));
        EXPECT_EQ(played("bgm/04main.mp3"), 1u);
        // The main music must not be started again by later ticks, so after 40 s more it is still
        // the current track and has still been played once.
        harness.stepSeconds(40);
        EXPECT_EQ(harness.audio()->currentMusic(), "bgm/04main.mp3");
        EXPECT_EQ(played("bgm/04main.mp3"), 1u);
    }
}

TEST_F(ToyTest, TheSparklesStillSparkleAfterTheirDefinitionsDuration) {
    data()->addItem(Config::kItemToyFever);
    data()->useItem(Config::kItemToyFever);
    GameScene* home = openHome();
    harness.stepSeconds(25);
    auto* sparkles =
        dynamic_cast<eng::ParticleSystem*>(home->getChildByTag(GameScene::kTagFeverParticle));
    ASSERT_TRUE(sparkles);
    // Guards the test itself: if the definition ran for 24 s or more, finding sparkles after 25 s
    // would prove nothing.
    ASSERT_LT(sparkles->getDuration(), 24.f) << "the demo's sparkles stop before the fever";
    // The node being there is not enough, as a spent particle system can stay in the scene without
    // showing anything.
    EXPECT_TRUE(sparkles->isActive());
    EXPECT_GT(sparkles->getParticleCount(), 0u);
}

// --- The chick -----------------------------------------------------------------------------------

TEST_F(ToyTest, TheChickCrossesTheRoomInThreeLegsAndLeaves) {
    tickAt(1717243350);
    GameScene* home = openHome();
    MobCharaSprite* chick = awaitChick(home);
    ASSERT_TRUE(chick);
    const float w = chick->getContentSize().width;
    // Half its width beyond the right edge, so it starts just out of view, at a height of 854. The
    // x check below is loose because the chick may have moved for a few frames before it was seen.
    const eng::Vec2 start(600 + w / 2, 1024 - 170);
    EXPECT_NEAR(chick->getPositionX(), start.x, 10);
    EXPECT_NEAR(chick->getPositionY(), start.y, 2);

    struct Leg {
        double seconds;
        eng::Vec2 at;
    };
    double elapsed = 0;
    // With the start at y 854, the legs end at 814, 864 and 834. The last is checked at 29.9 s
    // because the chick is removed when it arrives; 200 across in 10 s is 20 a second, so it is
    // then 2 short, within the tolerance of 3.
    for (const Leg& leg :
         {Leg{10, {400 - w / 2, start.y - 40}}, Leg{20, {200 - w / 2, start.y + 10}},
          Leg{29.9, {-w / 2, start.y - 20}}}) {
        // The times count from when the chick was seen, so only the difference to the previous leg
        // is stepped.
        harness.stepSeconds(leg.seconds - elapsed);
        elapsed = leg.seconds;
        // An ASSERT, because the checks after it read the chick's position and must not run once
        // the node is gone.
        ASSERT_EQ(home->getChildByTag(GameScene::kTagChick), chick);
        EXPECT_NEAR(chick->getPositionX(), leg.at.x, 3) << leg.seconds;
        EXPECT_NEAR(chick->getPositionY(), leg.at.y, 3) << leg.seconds;
    }
    harness.stepSeconds(0.3);
    EXPECT_FALSE(home->getChildByTag(GameScene::kTagChick));
}

TEST_F(ToyTest, TheFirstTapOnTheChickPaysTenToAHundredOnce) {
    for (unsigned round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Each round starts 150 s after the one before, on a multiple of 150, so that a new chick
        // is due every time.
        tickAt(1717243350 + 150 * static_cast<int32_t>(round));
        GameScene* home = openHome();
        MobCharaSprite* chick = awaitChick(home);
        ASSERT_TRUE(chick);
        // The chick starts outside the right edge; three seconds bring it far enough in to be
        // tapped.
        harness.stepSeconds(3);
        const int coins = data()->getCoin();
        const eng::Vec2 at = centreOf(chick);
        harness.tap(at);
        harness.tap(at);
        harness.stepFrames(1);
        const int paid = data()->getCoin() - coins;
        EXPECT_GE(paid, 10);
        EXPECT_LE(paid, 100);
        EXPECT_EQ(chick->parentLayer, home);
        // Unlike with a toy, the label already shows the new amount one frame after the tap.
        EXPECT_EQ(harness.text(kCoinLabel), std::to_string(data()->getCoin()));
        harness.stepSeconds(0.5);
        EXPECT_FALSE(home->getChildByTag(GameScene::kTagChick));
        // Checked again once the chick has left, so a payment made late by the second tap would
        // show.
        EXPECT_EQ(data()->getCoin() - coins, paid);
    }
}

// An edited save can hold any number: what a pick-up pays saturates, and what is saved is that.
TEST_F(ToyTest, CoinsFromAToyOrTheChickStopAtTheLargestNumber) {
    struct Case {
        const char* name;
        int coins;
        int gifts;
        bool chick;
    };
    // The sum would pass INT_MAX in all three. The second starts at just 196, so there the payment
    // itself is what carries it to the top. The chick pays at least 10, so 5 below the top is
    // enough whatever it draws.
    const Case cases[] = {
        {"a toy with the coins at the top", INT_MAX, 1, false},
        {"a toy paying the most there is", 196, INT_MAX, false},
        {"the chick with the coins at the top", INT_MAX - 5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGifts(c.gifts);
        data()->setCoin(c.coins);
        data()->setToyNum(1);
        tickAt(1717243350);
        GameScene* home = openHome();
        eng::Node* target = home->getChildByName("toy00");
        if (c.chick) {
            target = awaitChick(home);
            harness.stepSeconds(3);
        }
        ASSERT_TRUE(target);
        harness.tap(centreOf(target));
        harness.stepFrames(1);
        EXPECT_EQ(data()->getCoin(), INT_MAX);
        // Reads the file back, so the limit is shown to hold for what was saved and not just for
        // the value in memory.
        EXPECT_EQ(eng::FileUtils::getInstance()
                      .getValueMapFromFile(harness.writableDir() + "data.plist")
                      .at("_coin")
                      .asInt(),
                  INT_MAX);
    }
}

// --- As the player sees it -----------------------------------------------------------------------

TEST_F(ToyTest, ShotOfARoomWithToysAndTheChick) {
    std::unique_ptr<eng::View> view = eng::View::createOffscreen(eng::Size(600, 1024));
    ASSERT_TRUE(view);
    eng::Director::getInstance()->setRenderer(&view->getRenderer());
    std::filesystem::create_directories(SORVEL_TEST_ARTIFACTS);

    // Four gifts let the toys use pictures 1 to 4, so the shot shows some variety.
    setGifts(4);
    data()->setToyNum(8);
    tickAt(1717243350);
    openHome();
    // Gives the chick time to come in from the right edge before the shot.
    harness.stepSeconds(4);
    ASSERT_TRUE(view->saveFrame(std::string(SORVEL_TEST_ARTIFACTS) + "/home_toys_chick.png"));
    eng::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
