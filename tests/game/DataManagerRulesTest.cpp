// The game rules of DataManager, family by family.
#include <climits>

#include "DataFixture.h"

namespace {

using Config::CharaData;

// Lesson stamina and petting strokes follow the same rules with their own maximum and step.
struct Pool {
    // Becomes the test name suffix and labels failures, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int max;
    // Seconds needed to regain one point.
    int step;
    // The lambdas in the table capture nothing, so they convert to plain function pointers and one
    // test body can drive both pools.
    bool (*use)(DataManager*);
    void (*add)(DataManager*, int);
    std::string (*rest)(const DataManager*);
    int (*num)(const DataManager*);
    int (*time)(const DataManager*);
};

// The lesson pool holds 3 points with an hour for each, the petting pool 5 points with ten minutes
// for each. Expected values in the tests are computed from these two numbers, so both rows run the
// same checks.
const Pool kPools[] = {
    {"lesson", 3, 3600, [](DataManager* d) { return d->useLessonNum(); },
     [](DataManager* d, int n) { d->addLessonNum(n); },
     [](const DataManager* d) { return d->restLessonTime(); },
     [](const DataManager* d) { return d->getLessonNum(); },
     [](const DataManager* d) { return d->getLessonNumTime(); }},
    {"nade", 5, 600, [](DataManager* d) { return d->useNadeNum(); },
     [](DataManager* d, int n) { d->addNadeNum(n); },
     [](const DataManager* d) { return d->restNadeTime(); },
     [](const DataManager* d) { return d->getNadeNum(); },
     [](const DataManager* d) { return d->getNadeNumTime(); }},
};

void PrintTo(const Pool& p, std::ostream* os) {
    *os << p.name;
}

// Joins the save-data boot with one row of the table. The short helpers forward to that row's
// functions, so the tests below never name a particular pool.
class PoolTest : public DataFixture, public ::testing::WithParamInterface<Pool> {
protected:
    bool use() { return GetParam().use(data()); }
    void add(int n) { GetParam().add(data(), n); }
    std::string rest() { return GetParam().rest(data()); }
    int num() { return GetParam().num(data()); }
    int time() { return GetParam().time(data()); }
    // Spends points until `left` remain; the first spend from full starts the timer at kNow.
    void spendTo(int left) {
        // The assert also ends the loop: a refused spend would leave num() unchanged and the loop
        // would never finish. With `left` at or above the current count nothing is spent.
        while (num() > left)
            ASSERT_TRUE(use());
    }
};

TEST_P(PoolTest, UseStartsTheTimerOnlyFromFull) {
    const Pool& p = GetParam();
    ASSERT_EQ(num(), p.max);
    EXPECT_TRUE(use());
    EXPECT_EQ(num(), p.max - 1);
    // The timer holds the absolute time at which the next point is due, not the seconds left.
    EXPECT_EQ(time(), kNow + p.step);

    // Below full the running due time stays.
    eng::Clock::advance(100);
    // This spend happens 100 s later, yet the due time must still count from the first one.
    // Restarting it would cost the player the time already waited.
    EXPECT_TRUE(use());
    EXPECT_EQ(num(), p.max - 2);
    EXPECT_EQ(time(), kNow + p.step);

    spendTo(0);
    // An empty pool refuses the spend and leaves both the count and the due time as they were.
    EXPECT_FALSE(use());
    EXPECT_EQ(num(), 0);
    EXPECT_EQ(time(), kNow + p.step);
}

TEST_P(PoolTest, AddKeepsThePhaseAndCaps) {
    const Pool& p = GetParam();
    const int due = kNow + p.step;
    struct Case {
        int left;  // points before the add
        int n;
        int count;
        int dueAfter;
    };
    // Traced for lessons: with 1 point left, adding 1 gives 2 of 3 and moves the due time from
    // kNow + 3600 to kNow + 7200. For petting, adding 2 to an empty pool moves it from kNow + 600
    // to kNow + 1800.
    const Case cases[] = {
        {p.max - 2, 1, p.max - 1, due + p.step},  // still short: the due time moves one step
        {0, 2, 2, due + 2 * p.step},              // several points at once stay on the grid
        {p.max - 1, 1, p.max, due},               // exactly full: the due time is left alone
        {p.max - 2, 3, p.max, due},               // beyond full: capped, due time left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << p.name << " left " << c.left << " add " << c.n);
        // The refill has to come before the spending, because only a spend from full starts a new
        // timer. Setting the clock back to kNow then makes that timer end at `due` in every case.
        add(p.max);  // refill (no timer change at full)
        eng::Clock::set(kNow);
        spendTo(c.left);
        ASSERT_EQ(time(), due);
        add(c.n);
        EXPECT_EQ(num(), c.count);
        EXPECT_EQ(time(), c.dueAfter);
    }
}

TEST_P(PoolTest, RestTimeTexts) {
    const Pool& p = GetParam();
    EXPECT_EQ(rest(), "00:00") << "full";
    spendTo(p.max - 1);  // due at kNow + step
    struct Case {
        int elapsed;
        const char* text;
    };
    // With 90 s left the text is "01:30". There is no hour field, so the full lesson step reads
    // "60:00", and a due time already past reads "00:00" and not a negative time.
    const Case cases[] = {
        {0, p.step == 3600 ? "60:00" : "10:00"},  // a whole step shows as minutes only
        {p.step - 90, "01:30"},
        {p.step - 1, "00:01"},
        {p.step, "00:00"},
        {p.step + 5, "00:00"},  // overdue
    };
    for (const Case& c : cases) {
        // Sets an absolute time, so the cases do not add up and each one measures from the same
        // spend at kNow.
        eng::Clock::set(kNow + c.elapsed);
        EXPECT_EQ(rest(), c.text) << p.name << " after " << c.elapsed << " s";
    }
}

TEST_P(PoolTest, AddSavesWhenTheGateIsOpen) {
    openSaveGate();
    // Leaves the pool one short of full, so the add below really changes the count. The gate is
    // already open here, so the absent file shows that spending itself does not save.
    use();
    ASSERT_FALSE(saveExists()) << "spending saves nothing";
    add(1);
    ASSERT_TRUE(saveExists());
    // The maximum tells the two rows apart: 3 is the lesson pool, otherwise the petting pool.
    const std::string key = GetParam().max == 3 ? "_lessonNum" : "_nadeNum";
    EXPECT_EQ(readSave().at(key).asInt(), GetParam().max);
}

INSTANTIATE_TEST_SUITE_P(Pools, PoolTest, ::testing::ValuesIn(kPools),
                         [](const auto& info) { return std::string(info.param.name); });

using RulesTest = DataFixture;

// --- Storing the main boy's record
// ----------------------------------------------------------------

CharaData stored(DataManager* dm, const CharaData& r) {
    // Stores through the normalising path and reads the record back, so a test can compare what it
    // passed in with what was kept.
    dm->charaDataUpdate(r);
    return dm->getCharaData();
}

TEST_F(RulesTest, FriendshipRisesAtMostOneLevelPerStore) {
    struct Case {
        int friendly, friendlyPer, wantFriendly, wantPer;
    };
    // A level rises only when the points exceed its threshold, and the threshold is then
    // subtracted: 1300 stays at level 0, while 1301 becomes level 1 with 1 point. With 5000 the
    // remainder is 3700, which is over the 3500 of level 1, but the second rise has to wait for
    // another store. Negative points are kept.
    const Case cases[] = {
        {0, 1300, 0, 1300}, {0, 1301, 1, 1},  {0, 5000, 1, 3700},
        {1, 3501, 2, 1},    {4, 17001, 5, 1}, {5, 27000, 5, 27000},
        {5, 27001, 6, 1},   {6, 37001, 7, 1}, {0, -50, 0, -50},
    };
    for (const Case& c : cases) {
        CharaData r = data()->getCharaData();
        r.friendly = c.friendly;
        r.friendlyPer = c.friendlyPer;
        const CharaData got = stored(data(), r);
        EXPECT_EQ(got.friendly, c.wantFriendly) << c.friendly << "/" << c.friendlyPer;
        EXPECT_EQ(got.friendlyPer, c.wantPer) << c.friendly << "/" << c.friendlyPer;
    }
}

TEST_F(RulesTest, MoodCarriesAndStaysInBounds) {
    struct Case {
        int condition, conditionPer, wantCondition, wantPer;
    };
    // Each full 100 moves the mood one level, within levels 1 to 4. For {3, -130}, two levels are
    // borrowed: -130 + 200 = 70 at level 1. For {1, 299}, two are carried, leaving 99 at level 3.
    // Past the bottom the result is level 1 with 0, past the top level 4 with 100, and a level
    // that is itself out of range ends the same way.
    const Case cases[] =
        {
            {2, -30, 1, 70}, {1, -30, 1, 0},     {4, 110, 4, 100}, {2, -200, 1, 0},
            {2, -100, 1, 0}, {3, -130, 1, 70},   {3, -100, 2, 0},  {2, 100, 3, 0},
            {2, 150, 3, 50}, {1, 299, 3, 99},    {4, 100, 4, 100}, {2, 0, 2, 0},
            {2, 70, 2, 70},  {2, INT_MIN, 1, 0},  // a corrupt value must not overflow
            {0, 50, 1, 0},   {9, 50, 4, 100},
        };
    for (const Case& c : cases) {
        CharaData r = data()->getCharaData();
        r.condition = c.condition;
        r.conditionPer = c.conditionPer;
        const CharaData got = stored(data(), r);
        EXPECT_EQ(got.condition, c.wantCondition) << c.condition << "/" << c.conditionPer;
        EXPECT_EQ(got.conditionPer, c.wantPer) << c.condition << "/" << c.conditionPer;
    }
}

TEST_F(RulesTest, StatsAreCappedAt3000WithNoFloor) {
    CharaData r = data()->getCharaData();
    r.sing = 3200;
    r.dance = 3001;
    // Only the upper side is bounded, so a negative stat survives the store.
    r.stady = -5;
    const CharaData got = stored(data(), r);
    EXPECT_EQ(got.sing, 3000);
    EXPECT_EQ(got.dance, 3000);
    EXPECT_EQ(got.stady, -5);
}

TEST_F(RulesTest, RecordGoesToTheMainBoyRaisesItsFlagAndSaves) {
    openSaveGate();
    data()->setMainChara(1);
    CharaData r = data()->getCharaData(0);  // taken from another boy on purpose
    r.lessonTotal = 7;
    data()->charaDataUpdate(r);

    // Boy 1 now carries boy 0's name: the whole record is copied to the main boy's slot, and
    // nothing in the record chooses the slot.
    EXPECT_EQ(data()->getCharaData(1).name, "优马");
    EXPECT_EQ(data()->getCharaData(1).lessonTotal, 7);
    // The record was a copy, so changing it left boy 0 alone.
    EXPECT_EQ(data()->getCharaData(0).lessonTotal, 0);
    EXPECT_TRUE(data()->getCharaDataGet());
    ASSERT_TRUE(saveExists());
    // Save keys for a boy's fields end in his index.
    EXPECT_EQ(readSave().at("_charaLessonTotal1").asInt(), 7);
}

TEST_F(RulesTest, CostumeUpdateStoresTheRecordUnchanged) {
    openSaveGate();
    CharaData r = data()->getCharaData(2);
    r.nowCostume = 2;
    r.conditionPer = 150;  // not carried: this store does not normalise
    r.sing = 3500;
    // The index argument picks the boy here, unlike charaDataUpdate, which uses the main boy.
    // Other tests use this call to plant values that the normalising store would change.
    data()->charaCostumeUpdate(r, 2);

    const CharaData got = data()->getCharaData(2);
    EXPECT_EQ(got.nowCostume, 2);
    EXPECT_EQ(got.conditionPer, 150);
    EXPECT_EQ(got.sing, 3500);
    // The two stores raise different flags, and this one must leave the flag of charaDataUpdate
    // down.
    EXPECT_TRUE(data()->getCostumeChangeFlg());
    EXPECT_FALSE(data()->getCharaDataGet());
    ASSERT_TRUE(saveExists());
    EXPECT_EQ(readSave().at("_charaNowCostume2").asInt(), 2);
}

TEST_F(RulesTest, RecordWritesOutsideTheThreeBoysChangeNothing) {
    openSaveGate();
    // A snapshot of all three boys, so that a write landing in a wrong slot can be noticed.
    const std::vector<CharaData> before = data()->getCharaList();
    CharaData stray = data()->getCharaData(2);
    stray.name = "stray";
    stray.nowCostume = 3;
    // The nearest index on each side of the valid 0 to 2, then the extremes of int.
    for (int i : {-1, 3, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(i);
        data()->charaCostumeUpdate(stray, i);
        // The setter accepts an index with no boy behind it, so charaDataUpdate has to check the
        // index itself.
        data()->setMainChara(i);
        data()->charaDataUpdate(stray);
        data()->setMainChara(0);
        for (int boy = 0; boy < 3; ++boy) {
            EXPECT_EQ(data()->getCharaData(boy).name, before[boy].name);
            EXPECT_EQ(data()->getCharaData(boy).nowCostume, before[boy].nowCostume);
        }
    }
    // A rejected write must have no side effects: no flag goes up, and no file appears even though
    // the gate is open.
    EXPECT_FALSE(data()->getCostumeChangeFlg());
    EXPECT_FALSE(data()->getCharaDataGet());
    EXPECT_FALSE(saveExists());
    EXPECT_TRUE(
        harness.logged("charaCostumeUpdate: no boy -1; nothing changed", eng::LogLevel::Warn));
    EXPECT_TRUE(harness.logged("charaDataUpdate: no boy 3; nothing changed", eng::LogLevel::Warn));
}

// --- Level tables
// ---------------------------------------------------------------------------------

TEST_F(RulesTest, LevelTables) {
    // From level 4 on, each level needs 10000 more: 17000, 27000, 37000, and so 37000 + 4 x 10000
    // = 77000 at level 10. For a huge level the result stops at INT_MAX and does not overflow.
    const std::pair<int, int> friendlyPer[] = {{0, 1300},  {1, 3500},  {4, 17000},
                                               {5, 27000}, {6, 37000}, {10, 77000}};
    for (auto [lv, pt] : friendlyPer)
        EXPECT_EQ(DataManager::getFriendlyPerPt(lv), pt) << lv;
    EXPECT_EQ(DataManager::getFriendlyPerPt(INT_MAX), INT_MAX) << "saturates";

    // The reward stops growing at level 4; higher levels also give 500.
    const std::pair<int, int> reward[] = {{0, 120}, {3, 400}, {4, 500}, {5, 500}, {40, 500}};
    for (auto [lv, pt] : reward)
        EXPECT_EQ(DataManager::getActionFriendlyPerPt(lv), pt) << lv;

    // The pairs sit on both sides of a threshold: 9 and 10, 71 and 72, 2899 and 2900. A negative
    // stat gives level 0, and anything from 2900 up gives level 20.
    const std::pair<int, int> level[] = {{-1, 0},    {0, 1},     {9, 1},       {10, 2},
                                         {71, 2},    {72, 3},    {100, 3},     {2899, 19},
                                         {2900, 20}, {3000, 20}, {INT_MAX, 20}};
    for (auto [pt, lv] : level)
        EXPECT_EQ(DataManager::getActionLv(pt), lv) << pt;

    // The entry after level 20 is the stat cap; nothing reads outside the table.
    const std::pair<int, int> lvPt[] = {{0, 0},     {1, 10},    {19, 2900},
                                        {20, 3000}, {57, 3000}, {-1, 0}};
    for (auto [i, pt] : lvPt)
        EXPECT_EQ(DataManager::getActionLvPt(i), pt) << i;
}

// --- Lesson gains
// ---------------------------------------------------------------------------------

TEST_F(RulesTest, LessonGains) {
    struct Case {
        int condition, sing, dance, stady;
        Config::kTag kind;
        Config::LessonPt want;
    };
    // The multiplier m is a mood factor (0.6, 0.8, 1 and 1.2 for moods 1 to 4) times a level
    // factor of 1 plus a tenth per level, held at 2.9 from level 19. Gains lose their fraction:
    // the sing rows fit a base of 14, so 14 x 2.8 = 39.2 gives 39. In the {2, 3000, 3000, 0} dash
    // row the level is 1, so m is 0.8 x 1.1 = 0.88, and 15 x 0.88 = 13.2 gives 13.
    const Case cases[] = {
        // Mood 2 (0.8) and sing 100 (level 3, 1.3): m = 1.0399999 as a float.
        {2, 100, 0, 0, Config::kTagSing, {0, -30, 14, 2, 1}},
        {1, 0, 0, 0, Config::kTagDance, {0, -30, 0, 9, 0}},        // 0.6 x 1.1 = 0.66
        {3, 2500, 0, 0, Config::kTagSing, {0, -30, 39, 5, 2}},     // level 18: 2.8
        {3, 2899, 0, 0, Config::kTagSing, {0, -30, 40, 5, 2}},     // level 19: 2.9
        {3, 2900, 0, 0, Config::kTagSing, {0, -30, 40, 5, 2}},     // level 20 keeps 2.9
        {4, 0, 0, 2900, Config::kTagDash, {0, -30, 6, 0, 52}},     // dash never raises dance
        {4, 0, 3000, 0, Config::kTagDance, {0, -30, 3, 52, 3}},    // 1.2 x 2.9
        {2, 3000, 3000, 0, Config::kTagDash, {0, -30, 1, 0, 13}},  // dash uses stady's level
        {9, 100, 0, 0, Config::kTagSing, {0, -30, 21, 3, 1}},      // corrupt mood reads as 4
        {-3, 100, 0, 0, Config::kTagSing, {0, -30, 10, 1, 0}},     // and as 1
    };
    for (const Case& c : cases) {
        CharaData r = data()->getCharaData();
        r.condition = c.condition;
        r.sing = c.sing;
        r.dance = c.dance;
        r.stady = c.stady;
        // Storing through charaDataUpdate would pull moods 9 and -3 back into 1 to 4, and the last
        // two rows would no longer test how getLessonPt treats them.
        data()->charaCostumeUpdate(r, data()->getMainChara());  // stores without bounding
        const Config::LessonPt got = data()->getLessonPt(c.kind);
        SCOPED_TRACE(testing::Message() << "mood " << c.condition << " kind " << c.kind << " stats "
                                        << c.sing << "/" << c.dance << "/" << c.stady);
        EXPECT_EQ(got.condition, c.want.condition);
        EXPECT_EQ(got.conditionPer, c.want.conditionPer);
        EXPECT_EQ(got.sing, c.want.sing);
        EXPECT_EQ(got.dance, c.want.dance);
        EXPECT_EQ(got.stady, c.want.stady);
    }
}

TEST_F(RulesTest, OutingRaisesTheMoodAtEveryLevel) {
    for (int mood = 1; mood <= 4; ++mood) {
        CharaData r = data()->getCharaData();
        r.condition = mood;
        // High stats on purpose: if the level multiplier were applied to an outing, the fixed gain
        // of 1 and 10 would not hold.
        r.sing = r.dance = r.stady = 1000;
        data()->charaCostumeUpdate(r, data()->getMainChara());
        const Config::LessonPt got = data()->getLessonPt(Config::kTagOuting);
        // The gain is one whole level even at mood 4. It is only a difference to be added, and the
        // upper limit is applied when the record is stored.
        EXPECT_EQ(got.condition, 1) << mood;
        EXPECT_EQ(got.conditionPer, 10) << mood;
        EXPECT_EQ(got.sing + got.dance + got.stady, 0) << mood;
    }
}

TEST_F(RulesTest, UnknownLessonKindReportsAndGivesNothing) {
    // The cast forces a value that the lesson table does not handle. The result must be all zeros,
    // so a caller that adds it to a record changes nothing.
    const Config::LessonPt got = data()->getLessonPt(static_cast<Config::kTag>(34));
    EXPECT_EQ(got.condition, 0);
    EXPECT_EQ(got.conditionPer, 0);
    EXPECT_EQ(got.sing + got.dance + got.stady, 0);
    EXPECT_TRUE(checkFailed("lesson error", "getLessonPt"));
}

// --- Items
// ----------------------------------------------------------------------------------------

TEST_F(RulesTest, UsingAnItemStartsItsEffect) {
    struct Case {
        Config::GameItem item;
        int endsAt;  // 0: no timer
        bool handFever;
    };
    // useItemTime returns the absolute end of the effect: 30 s after use for one item and 300 s
    // for another. The third works through a flag and has no end time.
    const Case cases[] = {
        {Config::kItemToyFever, kNow + 30, false},
        {Config::kItemHandFever, 0, true},
        {Config::kItemConditionKeep, kNow + 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Lowers the flag left by the row before; otherwise the last row would find it raised.
        data()->setHandFeverFlg(false);
        data()->addItem(c.item);
        data()->addItem(c.item);
        data()->useItem(c.item);
        EXPECT_EQ(data()->haveItem(c.item), 1);
        EXPECT_EQ(data()->useItemTime(c.item), c.endsAt);
        EXPECT_EQ(data()->getHandFeverFlg(), c.handFever);
        // One item is left, so this use takes the count to 0 and the next one starts from 0.
        data()->useItem(c.item);
        data()->useItem(c.item);  // from 0: the count stays 0, the effect still starts
        EXPECT_EQ(data()->haveItem(c.item), 0);
        EXPECT_EQ(data()->useItemTime(c.item), c.endsAt);
    }
    EXPECT_EQ(data()->getToyFeverItem(), 0);
    EXPECT_EQ(data()->getHandFeverItem(), 0);
    EXPECT_EQ(data()->getConditionKeepItem(), 0);
}

TEST_F(RulesTest, ANewUseRestartsTheTimerFromNow) {
    data()->useItem(Config::kItemConditionKeep);
    eng::Clock::advance(100);
    data()->useItem(Config::kItemConditionKeep);
    // The second use ends at kNow + 400. The 200 s still left from the first are replaced, not
    // added, which would give kNow + 600.
    EXPECT_EQ(data()->getConditionKeepTime(), kNow + 100 + 300);
}

TEST_F(RulesTest, ItemsStopAtNineAndEachChangeSaves) {
    openSaveGate();
    for (int i = 0; i < 10; ++i)
        data()->addItem(Config::kItemToyFever);
    EXPECT_EQ(data()->haveItem(Config::kItemToyFever), 9);
    EXPECT_EQ(readSave().at("_toyFeverItem").asInt(), 9);

    // Removing the file makes its return proof of a new save and not a leftover of the earlier
    // ones.
    std::filesystem::remove(savePath());
    data()->addItem(Config::kItemToyFever);  // the tenth is lost, and still saved
    EXPECT_EQ(data()->haveItem(Config::kItemToyFever), 9);
    EXPECT_TRUE(saveExists());

    std::filesystem::remove(savePath());
    // None of this item is owned, so the count cannot change, yet the use still saves.
    data()->useItem(Config::kItemHandFever);
    EXPECT_TRUE(saveExists());
}

TEST_F(RulesTest, UnknownItemReportsAndStillSaves) {
    openSaveGate();
    // A value that belongs to none of the three items, used to reach the error branch of each
    // method.
    const auto bad = static_cast<Config::GameItem>(3);
    EXPECT_EQ(data()->haveItem(bad), 0);
    EXPECT_TRUE(checkFailed("invalid achivement", "haveItem"));
    EXPECT_EQ(data()->useItemTime(bad), 0);
    // All four methods report the same message, so the function name is what shows which of them
    // failed.
    EXPECT_TRUE(checkFailed("invalid achivement", "useItemTime"));

    data()->addItem(bad);
    EXPECT_TRUE(checkFailed("invalid achivement", "addItem"));
    EXPECT_TRUE(saveExists());
    std::filesystem::remove(savePath());
    data()->useItem(static_cast<Config::GameItem>(-1));
    EXPECT_TRUE(checkFailed("invalid achivement", "useItem"));
    EXPECT_TRUE(saveExists());

    // Neither bad value may touch a real item: no count, no timer and no flag changes.
    EXPECT_EQ(
        data()->getToyFeverItem() + data()->getHandFeverItem() + data()->getConditionKeepItem(), 0);
    EXPECT_EQ(data()->getToyFeverTime() + data()->getConditionKeepTime(), 0);
    EXPECT_FALSE(data()->getHandFeverFlg());
}

// --- Toys, boys and colours
// ------------------------------------------------------------------------

TEST_F(RulesTest, ToysWhileAway) {
    openSaveGate();
    // Time away is measured from the saved end time, so without one no toys are added.
    data()->addSleepToy();
    EXPECT_EQ(data()->getToyNum(), 0) << "no save yet";

    data()->save();  // "_endTime" = kNow
    // Saving writes the end time to the file; loading then brings it into the manager, where
    // addSleepToy can use it.
    data()->load();
    struct Case {
        int away;
        int toysBefore;
        int toysAfter;
    };
    // One toy arrives every 5 full seconds, up to 15 in total: 62 s give 12, and 5 + 12 = 17 is
    // cut to 15. After 4 s there is none yet. When the clock stands before the saved time, the
    // count stays as it was.
    const Case cases[] = {
        {62, 0, 12}, {4, 0, 0}, {3600, 0, 15}, {62, 5, 15}, {10, 2, 4}, {-10, 3, 3},  // future
    };
    for (const Case& c : cases) {
        eng::Clock::set(kNow + c.away);
        data()->setToyNum(c.toysBefore);
        data()->addSleepToy();
        EXPECT_EQ(data()->getToyNum(), c.toysAfter) << c.away << " s away";
    }
}

TEST_F(RulesTest, ToyCountCapOnlyInToyNumSet) {
    data()->toyNumSet(20);
    EXPECT_EQ(data()->getToyNum(), 15);
    data()->toyNumSet(7);
    EXPECT_EQ(data()->getToyNum(), 7);
    // The plain setter does not apply the limit, so code that needs the count held at 15 has to
    // call toyNumSet.
    data()->setToyNum(20);
    EXPECT_EQ(data()->getToyNum(), 20);
}

TEST_F(RulesTest, CoinPriceCountsEveryBoysToys) {
    EXPECT_EQ(data()->coinPrice(), 0);
    for (int i = 0; i < 3; ++i) {
        CharaData r = data()->getCharaData(i);
        r.getItemNum = i + 1;
        data()->charaCostumeUpdate(r, i);
    }
    // The boys hold 1 + 2 + 3 = 6 toys, and each adds 2 to the price.
    EXPECT_EQ(data()->coinPrice(), 12);
}

TEST_F(RulesTest, UnlockOrder) {
    struct Case {
        int main;
        int next;
    };
    // The order is a ring, 0 to 2 to 1 and back to 0, not simply the next index.
    const Case cases[] = {{0, 2}, {2, 1}, {1, 0}};
    for (const Case& c : cases) {
        data()->setMainChara(c.main);
        EXPECT_EQ(data()->nextChara(), c.next) << c.main;
        EXPECT_FALSE(data()->nextCharaOK()) << "no toy given yet";
        CharaData r = data()->getCharaData(c.next);
        r.getItemNum = 1;
        data()->charaCostumeUpdate(r, c.next);
        EXPECT_TRUE(data()->nextCharaOK()) << c.main;
        // Takes the toy back, so the next case again starts with a boy who has been given none.
        r.getItemNum = 0;
        data()->charaCostumeUpdate(r, c.next);
    }
    // With no such main boy the answer is false, whatever the records hold.
    for (int main : {3, -1}) {
        data()->setMainChara(main);
        EXPECT_FALSE(data()->nextCharaOK()) << main;
    }
}

TEST_F(RulesTest, AllClearNeedsEveryBoyAndAnUnseenEnding) {
    // Uses the store that does not normalise, so the given level and toy count arrive exactly as
    // written.
    auto setAll = [this](int friendly, int items) {
        for (int i = 0; i < 3; ++i) {
            CharaData r = data()->getCharaData(i);
            r.friendly = friendly;
            r.getItemNum = items;
            data()->charaCostumeUpdate(r, i);
        }
    };
    // Level 5 and 9 toys for each boy is the smallest state tested that counts as clear. Each
    // check after it breaks one condition.
    setAll(5, 9);
    EXPECT_TRUE(data()->isAllClear());
    CharaData r = data()->getCharaData(1);
    r.friendly = 4;
    data()->charaCostumeUpdate(r, 1);
    EXPECT_FALSE(data()->isAllClear()) << "boy 1 at level 4";
    setAll(5, 8);
    EXPECT_FALSE(data()->isAllClear()) << "8 toys each";
    // Restores the passing state first, so the ending date is the only thing left that can turn
    // the result false.
    setAll(5, 9);
    data()->setStoryDate(10);
    EXPECT_FALSE(data()->isAllClear()) << "ending seen";
}

TEST_F(RulesTest, ColoursAndLessonPictures) {
    // An index outside 0 to 2 gets the grey fallback colour.
    const std::pair<int, eng::Color3B> colours[] = {
        {0, {245, 130, 60}}, {1, {60, 150, 205}}, {2, {90, 200, 118}},
        {3, {80, 94, 102}},  {-1, {80, 94, 102}},
    };
    for (auto [i, c] : colours)
        EXPECT_EQ(DataManager::getVandrelColor(i), c) << i;

    data()->setMainChara(1);
    // The two-digit part is the main boy's index plus one, so boy 1 gives "02". The first number
    // picks the variant at the end of the name, but the outing picture has no variants and ignores
    // it. An unknown kind gives an empty path.
    const std::tuple<int, int, const char*> pictures[] = {
        {1, Config::kTagSing, "img/sing02_1.png"},
        {2, Config::kTagDance, "img/dance02_2.png"},
        {1, Config::kTagDash, "img/dash02_1.png"},
        {2, Config::kTagOuting, "img/profire_chara02.png"},
        {1, 29, ""},
    };
    for (auto [n, kind, want] : pictures)
        EXPECT_EQ(data()->getActionChara(n, kind), want);
}

// --- Dates, stories and progress
// -------------------------------------------------------------------

TEST_F(RulesTest, TodayFollowsTheLocalCalendar) {
    EXPECT_EQ(DataManager::today(), kToday);
    // Two hours after 22:13:20 is 00:13:20 on the 15th.
    eng::Clock::set(kNow + 2 * 3600);  // past midnight UTC
    EXPECT_EQ(DataManager::today(), 20231115);
    setenv("TZ", "PST8", 1);  // eight hours behind
    // Makes the C library read TZ again. The same moment is then 16:13 on the 14th. The fixture's
    // SetUp puts UTC back before the next test.
    tzset();
    EXPECT_EQ(DataManager::today(), kToday);  // still the 14th there
}

TEST_F(RulesTest, StoryDates) {
    // A date of 0 means the story has not been seen.
    EXPECT_EQ(data()->getStory(4), 0);
    data()->setStoryDate(4);
    EXPECT_EQ(data()->getStory(4), kToday);
    eng::Clock::advance(86400);
    data()->setStoryDate(4);  // seen again: today's date
    EXPECT_EQ(data()->getStory(4), 20231115);
    // Stories run from 0 to 10. Setting a date outside that is ignored, and reading one gives 0.
    data()->setStoryDate(11);
    EXPECT_EQ(data()->getStory(11), 0);
    EXPECT_EQ(data()->getStory(-1), 0);

    EXPECT_EQ(DataManager::getStoryFile(0), "scenario/opening.plist");
    EXPECT_EQ(DataManager::getStoryFile(7), "scenario/main4_0.plist");
    EXPECT_EQ(DataManager::getStoryFile(10), "scenario/ending.plist");
    // This title uses the fullwidth tilde and the one for story 9 the wave dash. They look nearly
    // alike, so the escapes keep them from being swapped by accident.
    EXPECT_EQ(DataManager::getStoryTitle(1), "课程\uFF5E友马篇");
    EXPECT_EQ(DataManager::getStoryTitle(9), "正式演出前一天\u301C片假名篇");
    EXPECT_EQ(DataManager::getItemPresentTitle(8), "想要的礼物");
}

TEST_F(RulesTest, TutorialCounterStopsAt36) {
    // The counter goes up by one and stays at 36 once there, however often it is called.
    const std::pair<int, int> cases[] = {{0, 1}, {34, 35}, {35, 36}, {36, 36}};
    for (auto [from, to] : cases) {
        data()->setTutorialState(from);
        data()->addTutorialState();
        EXPECT_EQ(data()->getTutorialState(), to) << from;
    }
}

TEST_F(RulesTest, ShareRewardCooldown) {
    // With no reward time stored yet, the reward is open at once.
    EXPECT_TRUE(data()->isSnsItem());
    data()->setSnsItemTime();
    EXPECT_EQ(data()->getSnsItemTime(), kNow);
    // The wait is 14400 s, four hours, and the last moment counts: closed at 14399, open at
    // exactly 14400.
    const std::pair<int, bool> cases[] = {{0, false}, {14399, false}, {14400, true}};
    for (auto [later, open] : cases) {
        eng::Clock::set(kNow + later);
        EXPECT_EQ(data()->isSnsItem(), open) << later;
    }
}

TEST_F(RulesTest, DefaultRecords) {
    const CharaData c = DataManager::initCharaData();
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.condition, 2);
    EXPECT_EQ(c.conditionPer, 50);
    // The fields that should start at 0 are summed to check them in one go; mood is the exception,
    // at level 2 with 50.
    EXPECT_EQ(c.friendly + c.friendlyPer + c.sing + c.dance + c.stady + c.lessonTotal +
                  c.getItemNum + c.getCostume + c.nowCostume,
              0);
    const std::vector<CharaData> list = DataManager::initCharaList();
    ASSERT_EQ(list.size(), 3u);
    // The position in this list is the index that identifies a boy everywhere else. The names are
    // filled in here, since a single default record has an empty one.
    EXPECT_EQ(list[0].name, "优马");
    EXPECT_EQ(list[1].name, "广人");
    EXPECT_EQ(list[2].name, "翔太");
}

}  // namespace
