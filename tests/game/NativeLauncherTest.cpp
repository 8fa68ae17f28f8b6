// NativeLauncher's answers on the main thread: the share and video rewards, and the wrappers with
// no Java VM. Their arrival from a Java thread is tested through the real VM in tests/jni.
#include <climits>
#include <filesystem>
#include <set>

#include "DataFixture.h"
#include "NativeLauncher.h"
#include "engine/Random.h"

namespace {

using Config::kItemConditionKeep;
using Config::kItemHandFever;
using Config::kItemToyFever;

class NativeLauncherTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        openSaveGate();
    }
    // Removes the save file, so that its presence afterwards shows a save.
    void forgetSave() { std::filesystem::remove(savePath()); }
    // Spends lesson points down to `n`.
    void lessonsTo(int n) {
        while (data()->getLessonNum() > n)
            data()->useLessonNum();
    }
};

// Kinds 1, 2 and 3 pay two lessons, one hand fever item and the stored number of coins. Other
// values pay nothing, including 4 and 5, which snsCallBack stores after granting its own item. The
// flags and the save follow for every kind, paid or not.
TEST_F(NativeLauncherTest, VideoRewardFollowsTheKindChosenBefore) {
    const struct {
        int kind;
        int lessons, handFever, coins;  // gains
    } cases[] = {
        {0, 0, 0, 0}, {1, 2, 0, 0}, {2, 0, 1, 0},  {3, 0, 0, 400},
        {4, 0, 0, 0}, {5, 0, 0, 0}, {-3, 0, 0, 0}, {99, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from 1 leaves room for the full gain of two below the cap of 3.
        lessonsTo(1);
        data()->setAdMovieItemFlg(c.kind);
        data()->setAdMovieNum(400);
        // Both flags start opposite to the values expected afterwards, so a call that left them
        // alone would fail.
        data()->setLessonFlg(true);
        data()->setReloadFlg(false);
        // Items and coins carry over from one case to the next, so gains are measured from counts
        // taken in each pass.
        const int hand = data()->haveItem(kItemHandFever);
        const int toy = data()->haveItem(kItemToyFever);
        const int keep = data()->haveItem(kItemConditionKeep);
        const int coins = data()->getCoin();
        forgetSave();

        NativeLauncher::completeMovieReward();

        EXPECT_EQ(data()->getLessonNum(), 1 + c.lessons) << "kind " << c.kind;
        EXPECT_EQ(data()->haveItem(kItemHandFever), hand + c.handFever) << "kind " << c.kind;
        EXPECT_EQ(data()->haveItem(kItemToyFever), toy) << "kind " << c.kind;
        EXPECT_EQ(data()->haveItem(kItemConditionKeep), keep) << "kind " << c.kind;
        EXPECT_EQ(data()->getCoin(), coins + c.coins) << "kind " << c.kind;
        EXPECT_EQ(data()->getAdMovieNum(), 400) << "kind " << c.kind << ": never redrawn";
        EXPECT_FALSE(data()->getLessonFlg()) << "kind " << c.kind;
        EXPECT_TRUE(data()->getReloadFlg()) << "kind " << c.kind;
        EXPECT_TRUE(saveExists()) << "kind " << c.kind;
    }
}

// Both rewards stop at the cap instead of being refused or overshooting: a tenth hand fever leaves
// 9, and two lessons on top of 2 give 3.
TEST_F(NativeLauncherTest, VideoRewardsMeetTheCapsOfTheRules) {
    data()->setAdMovieItemFlg(2);
    for (int i = 0; i < 9; ++i)
        data()->addItem(kItemHandFever);
    NativeLauncher::completeMovieReward();
    EXPECT_EQ(data()->haveItem(kItemHandFever), 9);

    data()->setAdMovieItemFlg(1);
    lessonsTo(2);
    NativeLauncher::completeMovieReward();
    EXPECT_EQ(data()->getLessonNum(), 3);
}

// The plain sum would pass INT_MAX by 400, which is undefined for a signed int. The payment has to
// stop at INT_MAX.
TEST_F(NativeLauncherTest, CoinPaymentSaturatesOnACorruptCount) {
    data()->setCoin(INT_MAX - 100);
    data()->setAdMovieNum(500);
    NativeLauncher::payAdMovieNum();
    EXPECT_EQ(data()->getCoin(), INT_MAX);
}

TEST_F(NativeLauncherTest, ShareWithinFourHoursOnlyLogs) {
    data()->setSnsItemTime();
    // Four hours are 14400 s, so this is the last second in which a share grants nothing.
    eng::Clock::advance(14399);
    data()->save();
    const eng::ValueMap before = readSave();
    forgetSave();

    NativeLauncher::snsCallBack();

    EXPECT_TRUE(harness.logged("sns callback", eng::LogLevel::Debug));
    EXPECT_FALSE(saveExists());
    EXPECT_FALSE(data()->getSnsItemTimeFlg());
    EXPECT_EQ(data()->getAdMovieItemFlg(), 0);
    // Saving again and comparing with the earlier file shows that the callback changed no saved
    // value, beyond the few checked by getters.
    data()->save();
    EXPECT_EQ(readSave(), before);
}

TEST_F(NativeLauncherTest, ShareAfterFourHoursGrantsTheItemOfTheDrawnParity) {
    // Seeds until both parities of the 32-bit draw have been seen.
    std::set<uint32_t> parities;
    for (uint32_t seed = 1; parities.size() < 2 && seed < 100; ++seed) {
        eng::Random::seedRandom32(seed);
        // This draw only looks ahead. The generator is seeded again below, so snsCallBack draws
        // the same number and the expected item is known beforehand.
        const uint32_t parity = eng::Random::random32() % 2;
        if (!parities.insert(parity).second)
            continue;
        eng::Random::seedRandom32(seed);

        data()->setSnsItemTime();
        // Exactly 14400 s already counts as four hours.
        eng::Clock::advance(14400);
        data()->setSnsItemTimeFlg(false);
        const int toy = data()->haveItem(kItemToyFever);
        const int keep = data()->haveItem(kItemConditionKeep);
        forgetSave();

        NativeLauncher::snsCallBack();

        EXPECT_EQ(data()->getSnsItemTime(), eng::Clock::now()) << "parity " << parity;
        EXPECT_TRUE(data()->getSnsItemTimeFlg()) << "parity " << parity;
        // Parity 0 stores kind 4 and grants a toy fever, parity 1 stores kind 5 and grants a
        // condition keep.
        EXPECT_EQ(data()->getAdMovieItemFlg(), 4 + static_cast<int>(parity));
        EXPECT_EQ(data()->haveItem(kItemToyFever), toy + (parity == 0 ? 1 : 0));
        EXPECT_EQ(data()->haveItem(kItemConditionKeep), keep + (parity == 1 ? 1 : 0));
        EXPECT_TRUE(saveExists()) << "parity " << parity;

        // The four hours start again.
        eng::Clock::advance(14399);
        // One second short of the next four hours, the second share adds nothing, so the two items
        // together have grown by one.
        NativeLauncher::snsCallBack();
        EXPECT_EQ(data()->haveItem(kItemToyFever) + data()->haveItem(kItemConditionKeep),
                  toy + keep + 1);
    }
    // Without this check the loop could run out of seeds having tested one parity only.
    EXPECT_EQ(parities.size(), 2u);
}

// The void wrappers return nothing to compare, so for them the test is that each call comes back
// without a Java VM.
TEST_F(NativeLauncherTest, WrappersWithoutAJavaVmAreSkippedAndTestsAnswerFalse) {
    NativeLauncher::setLocalNotification("text", 60, 1);
    NativeLauncher::cancelLocalNotification(1);
    NativeLauncher::openTweetDialogWithItem("text", "image");
    NativeLauncher::openFacebookDialogWithItem("text", "image");
    NativeLauncher::openLineDialog("text", "image");
    NativeLauncher::showReview("url");
    NativeLauncher::openAdUrl("url");
    NativeLauncher::showAdMobInter();
    NativeLauncher::sendScreen("home");
    NativeLauncher::playMovieAd();
    EXPECT_FALSE(NativeLauncher::isInstalled("twitter"));
    EXPECT_FALSE(NativeLauncher::isReadyMovieAd());
}

}  // namespace
