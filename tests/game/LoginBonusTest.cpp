// The daily login bonus: once per new calendar day, alternating items, kept in the save data.
#include "DataFixture.h"
#include "LoginBonus.h"

namespace {

using LoginBonusTest = DataFixture;

TEST_F(LoginBonusTest, OncePerDayAlternatingItems) {
    openSaveGate();
    LoginBonus* bonus = LoginBonus::getInstance();
    struct Day {
        Config::GameItem item;
        int conditionKeep;
        int toyFever;
    };
    // The counts are running totals after each claim: the third day hands out the first item
    // again, so it goes from 1 to 2 while the other stays at 1.
    const Day days[] = {
        {Config::kItemConditionKeep, 1, 0},
        {Config::kItemToyFever, 1, 1},
        {Config::kItemConditionKeep, 2, 1},
    };
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d + 1);
        // Counted from kNow, not from the previous round, so the hour advanced below never adds up
        // across days.
        eng::Clock::set(kNow + d * 86400);
        ASSERT_TRUE(bonus->isLoginBonus());
        EXPECT_EQ(bonus->addItem(), days[d].item);
        EXPECT_EQ(data()->getTotalLogin(), d + 1);
        EXPECT_EQ(data()->getLastLoginBonusTime(), bonus->today());
        EXPECT_EQ(data()->haveItem(Config::kItemConditionKeep), days[d].conditionKeep);
        EXPECT_EQ(data()->haveItem(Config::kItemToyFever), days[d].toyFever);
        eng::Clock::advance(3600);
        EXPECT_FALSE(bonus->isLoginBonus()) << "same day";

        // Reading the file back proves the claim reached the save, not just memory.
        const eng::ValueMap saved = readSave();
        EXPECT_EQ(saved.at("_totalLogin").asInt(), d + 1);
        EXPECT_EQ(saved.at("_lastLoginBonusTime").asInt(), bonus->today());
    }
    // Dates are packed as year, month, day: 16 November 2023, two days after kNow.
    EXPECT_EQ(bonus->today(), 20231116);
}

TEST_F(LoginBonusTest, ClockSetBackGivesNoBonus) {
    LoginBonus* bonus = LoginBonus::getInstance();
    bonus->addItem();
    eng::Clock::set(kNow - 86400);
    EXPECT_FALSE(bonus->isLoginBonus());
    // Far enough back to change the year as well: 20221010 against a claim on 20231114.
    eng::Clock::set(kNow - 400 * 86400);
    EXPECT_FALSE(bonus->isLoginBonus());
    // The refused checks must leave the claim date alone, so the day after it still pays.
    eng::Clock::set(kNow + 86400);
    EXPECT_TRUE(bonus->isLoginBonus());
}

TEST_F(LoginBonusTest, TodayIsTheLocalDate) {
    EXPECT_EQ(LoginBonus::getInstance()->today(), kToday);
    // POSIX offsets count westward, so -9 means ahead of UTC; tzset() makes the C library reread
    // TZ.
    setenv("TZ", "JST-9", 1);  // nine hours ahead: already the 15th
    tzset();
    EXPECT_EQ(LoginBonus::getInstance()->today(), 20231115);
    EXPECT_EQ(LoginBonus::getInstance()->today(), DataManager::today());
}

}  // namespace
