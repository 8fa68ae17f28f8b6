/*
 * Keeps the player's whole state in one object made on first use, and applies the rules that
 * change it. Two key tables tie each saved integer to its field; load and save both walk them, so
 * memory and data.plist stay in step. What load found on disk is remembered in the file state, and
 * save consults it before it replaces anything. Records leave as copies and come back through the
 * update methods. Some changes save themselves, while others, such as spending a point or dating a
 * story, only touch memory and leave the save to the caller.
 */
#include "DataManager.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Saturate.h"
#include "engine/StringFormat.h"

namespace {

// Lesson stamina holds 3 points and regains one an hour, so an empty count is full again after
// three hours.
constexpr int kLessonNumMax = 3;
constexpr int kLessonNumStep = 3600;
// Petting strokes hold 5 points at ten minutes each, 50 minutes from empty to full.
constexpr int kNadeNumMax = 5;
constexpr int kNadeNumStep = 600;
constexpr int kItemMax = 9;
constexpr int kToyNumMax = 15;
// Seconds away from the game that earn one toy.
constexpr int kSleepToyStep = 5;
constexpr int kStatMax = 3000;
constexpr int kToyFeverSeconds = 30;
constexpr int kConditionKeepSeconds = 300;
// Four hours in seconds.
constexpr int kSnsItemCooldown = 14400;
// The counter stops here; save starts writing at 35, so both of the last two states are saved.
constexpr int kTutorialStateMax = 36;
// Has to match the names in initCharaList and the cycle in nextChara, since it bounds the index
// into charaList.
constexpr int kCharaCount = 3;
// The length of STORY_FILE, STORY_TITLE and the story dates, which share one numbering.
constexpr int kStoryCount = 11;

using eng::format;
using eng::saturateInt;
using eng::saturatingAdd;

// The rules that lesson stamina and petting strokes share: a count up to `max` that refills one
// point every `step` seconds from a due time.
bool usePoint(int& count, int& due, int max, int step) {
    if (count <= 0)
        return false;
    // Only a full count starts the clock; below that a refill is already running and its due time
    // must stand. With a step of 3600, a point spent at 1000 sets the due time to 4600, and
    // another spent at 2000 leaves it there.
    if (count == max)
        due = saturatingAdd(eng::Clock::now(), step);
    --count;
    return true;
}

// Adds n points without looking at the clock, so the caller works out how many are due. With a
// maximum of 3 and a due time of 4600, one point added to an empty count gives 1 and moves the due
// time to 8200. A count that reaches the maximum leaves the due time alone, because the next
// usePoint sets a new one.
void addPoint(int& count, int& due, int n, int max, int step) {
    count = saturatingAdd(count, n);
    if (count < max) {
        // Moving by whole steps keeps the refill on the grid of the first due time.
        due = saturatingAdd(due, static_cast<long long>(n) * step);
    } else if (count > max) {
        count = max;
    }
}

std::string restTime(int count, int due, int max) {
    const long long r = static_cast<long long>(due) - eng::Clock::now();
    // An overdue refill and a full count both show zero; the due time of a full count is a
    // leftover and means nothing.
    if (r < 0 || count == max)
        return "00:00";
    // Minutes are not folded into hours: 3600 seconds show as "60:00".
    return format("%02lld:%02lld", r / 60, r % 60);
}

}  // namespace

// --- Tables --------------------------------------------------------------------------------------

const int DataManager::FRIENDLY_PER_POINT[5] = {1300, 3500, 7000, 11000, 17000};
// Indexed by friendship level 0 to 4; getActionFriendlyPerPt answers a flat 500 for other levels.
const int DataManager::ACTION_FRIENDLY_PER_POINT[5] = {120, 220, 300, 400, 500};
// The stat points at which each level begins, in rising order, which the scan in getActionLv
// relies on. The leading 0 puts a stat of 0 at level 1.
const int DataManager::ACTION_LV_POINT[20] = {0,    10,   72,   164,  256,  378,  500,
                                              652,  804,  986,  1170, 1356, 1542, 1730,
                                              1920, 2110, 2300, 2500, 2700, 2900};
// Indexed by the level from getActionLv, so a stat of 0, being level 1, already earns 1.1.
const float DataManager::LV_MAG[20] = {1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f, 1.7f, 1.8f, 1.9f,
                                       2.0f, 2.1f, 2.2f, 2.3f, 2.4f, 2.5f, 2.6f, 2.7f, 2.8f, 2.9f};
// Mood runs from 1 to 4, so the index is the mood less one.
const float DataManager::CONDITION_MAG[4] = {0.6f, 0.8f, 1.0f, 1.2f};

// The position is the story number, shared with STORY_TITLE and the "_story" dates in the save.
// Moving an entry would tie saved dates to other stories; isAllClear also counts on the ending
// being number 10.
const std::string DataManager::STORY_FILE[11] = {
    "opening.plist", "main0_0.plist", "main0_1.plist", "main0_2.plist",
    "main1.plist",   "main2.plist",   "main3.plist",   "main4_0.plist",
    "main4_1.plist", "main4_2.plist", "ending.plist",
};
const std::string DataManager::STORY_TITLE[11] = {
    "开始",
    "课程～友马篇",
    "课程～广和篇",
    "课程～片假名篇",
    "定个曲目吧",
    "爷爷的好消息",
    "波乱的首次舞台",
    "正式演出前一天〜友马篇",
    "正式演出前一天〜广和篇",
    "正式演出前一天〜片假名篇",
    "结局",
};
const std::string DataManager::SCENARIO_PRESENT_TITLE[9] = {
    "送足球当礼物", "送礼的礼物", "赠送肥皂泡作为礼物", "蜡笔作为礼物", "棒球礼物",
    "送书",         "赠送乐器",   "赠送游戏",           "想要的礼物",
};

// The save table: the scalar entries, then twelve per boy (the name first), then the story dates.
const std::vector<DataManager::IntKey>& DataManager::scalarKeys() {
    // The strings are the save format: under a changed key, the value already on disk is no longer
    // found and the field keeps what it had. A new scalar needs only a row here to be both loaded
    // and saved.
    static const std::vector<IntKey> keys = {
        {"_opFlg", &DataManager::opFlg},
        {"_startGameDate", &DataManager::startGameDate},
        {"_reviewVersion", &DataManager::reviewVersion},
        {"_adVisible", &DataManager::adVisible},
        {"_popUpVersion", &DataManager::popUpVersion},
        {"_reviewFlg", &DataManager::reviewFlg},
        {"_snsItemTime", &DataManager::snsItemTime},
        {"_tutorialState", &DataManager::tutorialState},
        {"_endTime", &DataManager::endTime},
        {"_mainChara", &DataManager::mainChara},
        {"_coin", &DataManager::coin},
        {"_lessonNum", &DataManager::lessonNum},
        {"_lessonNumTime", &DataManager::lessonNumTime},
        {"_nadeNum", &DataManager::nadeNum},
        {"_nadeNumTime", &DataManager::nadeNumTime},
        {"_toyFeverItem", &DataManager::toyFeverItem},
        {"_handFeverItem", &DataManager::handFeverItem},
        {"_conditionKeepItem", &DataManager::conditionKeepItem},
        {"_toyFeverTime", &DataManager::toyFeverTime},
        {"_conditionKeepTime", &DataManager::conditionKeepTime},
        {"_lastLoginBonusTime", &DataManager::lastLoginBonusTime},
        {"_totalLogin", &DataManager::totalLogin},
        {"_toyNum", &DataManager::toyNum},
        {"_actionEnd", &DataManager::actionEnd},
    };
    return keys;
}

const std::vector<DataManager::CharaKey>& DataManager::charaKeys() {
    // Each key is a format string that takes the boy's number, so it must hold exactly one %d; boy
    // 2 has his dance stat under "_charaDance2".
    static const std::vector<CharaKey> keys = {
        {"_charaFriendly%d", &Config::CharaData::friendly},
        {"_charaFriendlyPer%d", &Config::CharaData::friendlyPer},
        {"_charaCondition%d", &Config::CharaData::condition},
        {"_charaConditionPer%d", &Config::CharaData::conditionPer},
        {"_charaSing%d", &Config::CharaData::sing},
        {"_charaDance%d", &Config::CharaData::dance},
        {"_charaStady%d", &Config::CharaData::stady},
        {"_charaLessonTotal%d", &Config::CharaData::lessonTotal},
        {"_charaGetItemNum%d", &Config::CharaData::getItemNum},
        {"_charaGetCostume%d", &Config::CharaData::getCostume},
        {"_charaNowCostume%d", &Config::CharaData::nowCostume},
    };
    return keys;
}

// --- Life ----------------------------------------------------------------------------------------

namespace {
DataManager* instance = nullptr;
}  // namespace

DataManager* DataManager::getInstance() {
    if (!instance)
        instance = new DataManager();
    return instance;
}

void DataManager::destroyInstance() {
    // Nothing is saved here. Pointers handed out earlier dangle afterwards, and the next
    // getInstance starts from a new object that holds no loaded state until load runs.
    delete instance;
    instance = nullptr;
}

// The three boys exist from construction on, so indexing charaList works before any load.
DataManager::DataManager() : charaList(initCharaList()) {}

DataManager::~DataManager() = default;

std::string DataManager::saveFilePath() {
    return eng::FileUtils::getInstance().getWritablePath() + "data.plist";
}

// --- The save file -------------------------------------------------------------------------------

void DataManager::valueMapSet(const eng::ValueMap& map, const std::string& key, int& field) {
    Config::readInt(map, key, field, "data.plist");
}

void DataManager::valueMapSet(const eng::ValueMap& map, const std::string& key,
                              std::string& field) {
    const auto it = map.find(key);
    if (it == map.end())
        return;
    // Only scalars count as text; a container or a null leaves the name as it was.
    switch (it->second.getType()) {
        case eng::Value::Type::String:
        case eng::Value::Type::Integer:
        case eng::Value::Type::Real:
        case eng::Value::Type::Bool:
            field = it->second.asString();
            break;
        default:
            ENG_LOG_WARN("data.plist: \"%s\" holds no text; keeping \"%s\"", key.c_str(),
                         field.c_str());
    }
}

// Reads data.plist over the fields in place. It is no reset: a key absent from the file keeps the
// value in memory. The three read faults return before any field is touched and leave holdsSave as
// it was.
void DataManager::load() {
    using Fault = eng::FileUtils::ReadFault;
    const std::string path = saveFilePath();
    std::string error;
    Fault fault = Fault::None;
    const eng::ValueMap map =
        eng::FileUtils::getInstance().getValueMapFromFile(path, &error, &fault);
    switch (fault) {
        case Fault::None:
            break;
        // No file means there is no save to lose, so this counts as good and later saves may
        // write.
        case Fault::Missing:
            file = SaveFile::Good;
            holdsSave = true;
            return;
        case Fault::CannotRead:
            reportFile(SaveFile::Unreadable, error);
            return;
        case Fault::NotAFile:
            reportFile(SaveFile::NotAFile, error);
            return;
        case Fault::Malformed:
            reportFile(SaveFile::Damaged, error);
            return;
    }
    file = SaveFile::Good;
    holdsSave = true;
    if (map.empty())
        return;

    for (const IntKey& k : scalarKeys())
        valueMapSet(map, k.key, this->*k.field);
    for (int i = 0; i < kCharaCount; ++i) {
        Config::CharaData& c = charaList[i];
        valueMapSet(map, format("_charaName%d", i), c.name);
        for (const CharaKey& k : charaKeys())
            valueMapSet(map, format(k.format, i), c.*k.field);
    }
    for (int i = 0; i < kStoryCount; ++i)
        valueMapSet(map, format("_story%d", i), story[i]);
    // Every screen looks the raised boy up by this number.
    if (mainChara < 0 || mainChara >= kCharaCount) {
        ENG_LOG_WARN("data.plist: \"_mainChara\" holds %d, outside 0 to %d; reading 0", mainChara,
                     kCharaCount - 1);
        mainChara = 0;
    }

    ENG_LOG_DEBUG("data file path: %s", path.c_str());
}

// A passing fault warns once, not at every load that meets it again.
void DataManager::reportFile(SaveFile found, const std::string& error) {
    // The state is still Unreadable from the previous report, so there is neither a change nor a
    // new warning.
    if (found == SaveFile::Unreadable && file == SaveFile::Unreadable)
        return;
    // save reads this state to choose between writing at once, loading again and keeping the file
    // aside.
    file = found;
    switch (found) {
        case SaveFile::Unreadable:
            ENG_LOG_WARN(
                "data.plist cannot be read now, keeping the state in memory; the next load or "
                "save tries again: %s",
                error.c_str());
            break;
        case SaveFile::Damaged:
        case SaveFile::NotAFile:
            ENG_LOG_WARN(
                "data.plist holds no save, keeping the current state; the next save keeps it "
                "aside as data.plist.broken: %s",
                error.c_str());
            break;
        case SaveFile::Good:
            break;
    }
}

// True means data.plist may now be replaced: its content is kept aside, or there was nothing left
// to keep. False makes save give up before it writes.
bool DataManager::keepDamagedFileAside(const std::string& path) {
    const std::string aside = path + ".broken";
    // There are no bytes to read in something that is not a file, so it is renamed. ENOENT means
    // it has gone in the meantime, which is just as good.
    if (file == SaveFile::NotAFile) {
        // Nothing to copy from: it moves aside whole.
        if (std::rename(path.c_str(), aside.c_str()) == 0 || errno == ENOENT)
            return true;
        ENG_LOG_WARN("data.plist cannot be kept aside as %s: %s", aside.c_str(),
                     std::strerror(errno));
        return false;
    }
    // A copy first: data.plist itself is replaced only by the new file's rename.
    eng::FileUtils& files = eng::FileUtils::getInstance();
    std::vector<unsigned char> bytes;
    std::string error;
    eng::FileUtils::ReadFault fault = eng::FileUtils::ReadFault::None;
    if (!files.readBytes(path, bytes, &error, eng::FileUtils::kMaxPropertyListBytes, &fault)) {
        // The file vanished after load saw it, so nothing is left to keep.
        if (fault == eng::FileUtils::ReadFault::Missing)
            return true;
        ENG_LOG_WARN("data.plist cannot be kept aside as %s: %s", aside.c_str(), error.c_str());
        return false;
    }
    // If the copy fails, the answer is false and data.plist stays untouched.
    return files.writeFileAtomic(aside, bytes.data(), bytes.size());
}

// Writes the whole state, or nothing. Failure comes back through saveFailed and not as a result,
// so callers that need to know must look there.
void DataManager::save() {
    // Until the tutorial reaches state 35 and the opening flag is set, every call ends here
    // silently and leaves saveFailed as it was. Methods can therefore call save freely during the
    // tutorial.
    if (getTutorialState() <= 34 || getOpFlg() == 0)
        return;

    const std::string path = saveFilePath();
    // A successful load at this point lets the values on disk win over those in memory, and the
    // merged state is then written.
    if (hasUnreadSave()) {
        // The player's save is on disk and not in memory: writing now would replace it.
        load();
        if (hasUnreadSave()) {
            saveFailed = true;
            ENG_LOG_WARN("data.plist not written: the save there could not be read yet");
            ENG_CHECK(false, "save failed...");
            return;
        }
    }
    // Taken after the second load, which may have just found the file damaged, and remembered
    // because the state turns Good before the end.
    const bool damaged = file == SaveFile::Damaged || file == SaveFile::NotAFile;
    if (damaged && !keepDamagedFileAside(path)) {
        saveFailed = true;
        ENG_CHECK(false, "save failed...");
        return;
    }

    // Built from nothing, so a key in the file that the tables do not name is gone after this
    // write.
    eng::ValueMap map;
    for (const IntKey& k : scalarKeys()) {
        // The file records when it was written; the field keeps the time of the last load.
        map[k.key] = k.field == &DataManager::endTime ? eng::Clock::now() : this->*k.field;
    }
    for (int i = 0; i < kCharaCount; ++i) {
        const Config::CharaData& c = charaList[i];
        map[format("_charaName%d", i)] = c.name;
        for (const CharaKey& k : charaKeys())
            map[format(k.format, i)] = c.*k.field;
    }
    for (int i = 0; i < kStoryCount; ++i)
        map[format("_story%d", i)] = story[i];

    std::string error;
    // The write is atomic: when it fails, the last good file stays as it was.
    const bool written = eng::FileUtils::getInstance().writeValueMapToFile(map, path, &error);
    // A good write also clears the mark left by an earlier failure.
    saveFailed = !written;
    if (!written)
        ENG_LOG_WARN("data.plist not written: %s", error.c_str());
    ENG_CHECK(written, "save failed...");
    if (!written)
        return;
    if (damaged)
        ENG_LOG_WARN("data.plist held no save; kept aside as %s.broken", path.c_str());
    // From here on a save needs neither another load nor another copy aside.
    file = SaveFile::Good;
    holdsSave = true;
    ENG_LOG_DEBUG("data file path: %s", path.c_str());
}

// --- Records -------------------------------------------------------------------------------------

int DataManager::charaIndex(int i) {
    // Clamps to the nearest boy: -1 reads as boy 0 and 7 as boy 2.
    if (i < 0)
        return 0;
    if (i >= kCharaCount)
        return kCharaCount - 1;
    return i;
}

// Reads clamp, but a write to a number outside the list would overwrite another boy.
bool DataManager::writableChara(int i, const char* operation) {
    if (i >= 0 && i < kCharaCount)
        return true;
    ENG_LOG_WARN("%s: no boy %d; nothing changed", operation, i);
    return false;
}

Config::CharaData DataManager::getCharaData() const {
    return getCharaData(getMainChara());
}

Config::CharaData DataManager::getCharaData(int i) const {
    // A copy: changing it does nothing until it is handed back to an update method.
    return charaList[charaIndex(i)];
}

std::vector<Config::CharaData> DataManager::getCharaList() const {
    return charaList;
}

Config::CharaData DataManager::initCharaData() {
    return Config::CharaData{};
}

std::vector<Config::CharaData> DataManager::initCharaList() {
    std::vector<Config::CharaData> list;
    // The order gives the boys their numbers. These names last only until a save with "_charaName"
    // entries is loaded.
    for (const char* name : {"优马", "广人", "翔太"}) {
        Config::CharaData c = initCharaData();
        c.name = name;
        list.push_back(c);
    }
    return list;
}

// Takes a changed copy of the raised boy's record, brings it back within the rules, stores it and
// saves. Callers may simply add gains or losses to the points, as the carrying between points and
// levels happens here.
void DataManager::charaDataUpdate(Config::CharaData r) {
    // Friendship: at most one level per call; points equal to the threshold stay.
    const int threshold = getFriendlyPerPt(r.friendly);
    // At level 0 the threshold is 1300: 1300 points stay, 1301 become level 1 with 1 point. A
    // surplus worth two levels gives the second one at the next call.
    if (threshold < r.friendlyPer) {
        r.friendlyPer = saturateInt(static_cast<long long>(r.friendlyPer) - threshold);
        r.friendly = saturatingAdd(r.friendly, 1);
    }

    // Mood carry: whole hundreds of points move the level, up or down.
    long long condition = r.condition;
    // Widened so that negating the lowest int cannot overflow.
    const long long p = r.conditionPer;
    if (p >= 100) {
        // Level 2 with 250 points becomes level 4 with 50.
        condition += p / 100;
        r.conditionPer = static_cast<int>(p % 100);
    } else if (p < 0) {
        const long long q = -p;
        // A loss borrows one level more than its whole hundreds: level 3 with -30 points becomes
        // level 2 with 70.
        condition = condition - q / 100 - 1;
        r.conditionPer = static_cast<int>(100 - q % 100);
        // An exact hundred has borrowed one level too many: level 3 with -100 comes out as 1 with
        // 100 and is put right as 2 with 0.
        if (r.conditionPer == 100) {
            condition += 1;
            r.conditionPer = 0;
        }
    }

    // Mood bounds.
    if (condition > 4) {
        // The top level rests at 100 points. The next update carries those to level 5 with 0, and
        // this bound restores 4 with 100, so the state holds.
        condition = 4;
        r.conditionPer = 100;
    } else if (condition < 1) {
        condition = 1;
        r.conditionPer = 0;
    }
    // Within 1 to 4 by now, so the cast loses nothing.
    r.condition = static_cast<int>(condition);

    // Stats have a cap and no floor.
    for (int Config::CharaData::*stat :
         {&Config::CharaData::sing, &Config::CharaData::dance, &Config::CharaData::stady}) {
        if (r.*stat > kStatMax)
            r.*stat = kStatMax;
    }

    if (!writableChara(getMainChara(), "charaDataUpdate"))
        return;
    charaList[getMainChara()] = r;
    // The record is already in place, so a failed write loses nothing in memory, and the flag
    // below is set either way.
    save();
    setCharaDataGet(true);
}

void DataManager::charaCostumeUpdate(Config::CharaData r, int i) {
    if (!writableChara(i, "charaCostumeUpdate"))
        return;
    // Stored as given, for any boy and not just the raised one; the carrying and caps of
    // charaDataUpdate are not applied.
    charaList[i] = r;
    setCostumeChangeFlg(true);
    save();
}

// --- Stories, dates and progress -----------------------------------------------------------------

std::string DataManager::getStoryFile(int i) {
    if (i < 0 || i >= kStoryCount)
        return "";
    return "scenario/" + STORY_FILE[i];
}

std::string DataManager::getStoryTitle(int i) {
    if (i < 0 || i >= kStoryCount)
        return "";
    return STORY_TITLE[i];
}

std::string DataManager::getItemPresentTitle(int i) {
    if (i < 0 || i >= 9)
        return "";
    return SCENARIO_PRESENT_TITLE[i];
}

int DataManager::today() {
    // Year, month and day as one eight-digit number in local time, so a later day compares greater
    // and 0 stays free for no date.
    return std::atoi(eng::Clock::formatLocal(eng::Clock::now(), "%Y%m%d").c_str());
}

void DataManager::setStoryDate(int i) {
    if (i < 0 || i >= kStoryCount)
        return;
    // A repeat call replaces the earlier date. Nothing is saved here.
    story[i] = today();
}

int DataManager::getStory(int i) const {
    // An unknown story reads like one without a date.
    if (i < 0 || i >= kStoryCount)
        return 0;
    return story[i];
}

void DataManager::addTutorialState() {
    if (tutorialState < kTutorialStateMax)
        ++tutorialState;
}

bool DataManager::isSnsItem() const {
    // Compared in 64 bits, as the stored time plus four hours could pass the int range. The item
    // is ready in the very second the wait ends.
    return static_cast<long long>(eng::Clock::now()) >=
           static_cast<long long>(getSnsItemTime()) + kSnsItemCooldown;
}

void DataManager::setSnsItemTime() {
    snsItemTime = eng::Clock::now();
}

// --- Lesson stamina and petting strokes ----------------------------------------------------------

bool DataManager::useLessonNum() {
    // False when no point is left. Spending does not save, whereas addLessonNum does.
    return usePoint(lessonNum, lessonNumTime, kLessonNumMax, kLessonNumStep);
}

void DataManager::addLessonNum(int n) {
    addPoint(lessonNum, lessonNumTime, n, kLessonNumMax, kLessonNumStep);
    save();
}

std::string DataManager::restLessonTime() const {
    return restTime(lessonNum, lessonNumTime, kLessonNumMax);
}

bool DataManager::useNadeNum() {
    return usePoint(nadeNum, nadeNumTime, kNadeNumMax, kNadeNumStep);
}

void DataManager::addNadeNum(int n) {
    addPoint(nadeNum, nadeNumTime, n, kNadeNumMax, kNadeNumStep);
    save();
}

std::string DataManager::restNadeTime() const {
    return restTime(nadeNum, nadeNumTime, kNadeNumMax);
}

// --- Levels and lesson gains ---------------------------------------------------------------------

int DataManager::getFriendlyPerPt(int lv) {
    if (lv >= 0 && lv <= 4)
        return FRIENDLY_PER_POINT[lv];
    // Levels above 4 rise by 10000 each: level 5 needs 27000 and level 6 needs 37000.
    return saturateInt(static_cast<long long>(lv) * 10000 - 23000);
}

// Answers a copy set one friendship level lower and stores nothing. Level 3 becomes level 2 with
// 3600 points, the 3500 of level 1 plus 100; levels 0 and 1 become level 0 with 100.
Config::CharaData DataManager::levelTakenBack(Config::CharaData r) {
    const int level = r.friendly;
    if (level < 2) {
        r.friendly = 0;
        r.friendlyPer = 100;
    } else {
        r.friendlyPer = saturatingAdd(getFriendlyPerPt(level - 2), 100);
        r.friendly = level - 1;
    }
    return r;
}

int DataManager::getActionFriendlyPerPt(int lv) {
    if (lv >= 0 && lv <= 4)
        return ACTION_FRIENDLY_PER_POINT[lv];
    return 500;
}

// Given a level from getActionLv, this is where the next one starts. With 100 points the level is
// 3 and the answer is 164.
int DataManager::getActionLvPt(int i) {
    // Past the last level the next threshold is the stat cap, so level gauges end full.
    if (i >= 20)
        return kStatMax;
    if (i < 0)
        return ACTION_LV_POINT[0];
    return ACTION_LV_POINT[i];
}

int DataManager::getActionLv(int pt) {
    int lv = 0;
    // The bound is tested first, so the table is never read past its end. The result runs from 0,
    // for a negative stat, to 20.
    while (lv < 20 && ACTION_LV_POINT[lv] <= pt)
        ++lv;
    return lv;
}

// Only works out the gains for the raised boy; the caller adds them to his record and hands it to
// charaDataUpdate.
Config::LessonPt DataManager::getLessonPt(Config::kTag kind) const {
    const Config::CharaData c = getCharaData();
    // A mood outside 1 to 4 would index past CONDITION_MAG.
    const int condition = c.condition < 1 ? 1 : (c.condition > 4 ? 4 : c.condition);
    float m = CONDITION_MAG[condition - 1];

    auto levelMag = [](int stat) {
        // Level 20 has no factor of its own and keeps that of level 19.
        const int lv = getActionLv(stat);
        return LV_MAG[lv < 19 ? lv : 19];
    };

    Config::LessonPt pt;
    switch (kind) {
        case Config::kTagSing:
            m = m * levelMag(c.sing);
            // The fields are mood level, mood points, sing, dance and stady. With mood 3 and a
            // sing stat of 100, which is level 3, m is 1.3 and the gains are 18, 2 and 1, each cut
            // to a whole number.
            pt = {0, -30, static_cast<int>(m * 14), static_cast<int>(m + m), static_cast<int>(m)};
            break;
        case Config::kTagDance:
            // The level of the trained stat scales every gain of the lesson, the side gains
            // included.
            m = m * levelMag(c.dance);
            pt = {0, -30, static_cast<int>(m), static_cast<int>(m * 15), static_cast<int>(m)};
            break;
        case Config::kTagDash:
            m = m * levelMag(c.stady);
            pt = {0, -30, static_cast<int>(m + m), 0, static_cast<int>(m * 15)};
            break;
        case Config::kTagOuting:
            // The outing raises the mood by a level and 10 points, whatever the mood or the stats
            // are.
            pt = {1, 10, 0, 0, 0};
            break;
        default:
            ENG_CHECK(false, "lesson error");
            break;
    }
    return pt;
}

// --- Items ---------------------------------------------------------------------------------------

int* DataManager::itemCount(Config::GameItem it) {
    // An enum may hold a stray int; that falls through to null, which useItem and addItem test
    // for.
    switch (it) {
        case Config::kItemToyFever:
            return &toyFeverItem;
        case Config::kItemHandFever:
            return &handFeverItem;
        case Config::kItemConditionKeep:
            return &conditionKeepItem;
    }
    return nullptr;
}

int DataManager::haveItem(Config::GameItem it) const {
    switch (it) {
        case Config::kItemToyFever:
            return getToyFeverItem();
        case Config::kItemHandFever:
            return getHandFeverItem();
        case Config::kItemConditionKeep:
            return getConditionKeepItem();
    }
    ENG_CHECK(false, "invalid achivement");
    return 0;
}

int DataManager::useItemTime(Config::GameItem it) const {
    switch (it) {
        case Config::kItemToyFever:
            return getToyFeverTime();
        case Config::kItemHandFever:
            // Hand fever has no end time, because useItem starts it through a flag.
            return 0;
        case Config::kItemConditionKeep:
            return getConditionKeepTime();
    }
    ENG_CHECK(false, "invalid achivement");
    return 0;
}

// The effect starts whatever the count was, so the caller checks haveItem first.
void DataManager::useItem(Config::GameItem it) {
    int* count = itemCount(it);
    ENG_CHECK(count, "invalid achivement");
    if (count)
        *count = *count > 0 ? *count - 1 : 0;
    const long long now = eng::Clock::now();
    switch (it) {
        case Config::kItemToyFever:
            // The end is counted from now, so a second use restarts the 30 seconds and does not
            // add to them.
            toyFeverTime = saturateInt(now + kToyFeverSeconds);
            break;
        case Config::kItemHandFever:
            setHandFeverFlg(true);
            break;
        case Config::kItemConditionKeep:
            conditionKeepTime = saturateInt(now + kConditionKeepSeconds);
            break;
    }
    save();
}

void DataManager::addItem(Config::GameItem it) {
    int* count = itemCount(it);
    ENG_CHECK(count, "invalid achivement");
    if (count)
        *count = *count < kItemMax ? *count + 1 : kItemMax;
    save();
}

// --- Toys, boys and colours ----------------------------------------------------------------------

void DataManager::addSleepToy() {
    // Pays out toys for the time since endTime. That time is not moved here, so a second call
    // would pay for the same absence again; call it once per return.
    const long long now = eng::Clock::now();
    // 0 means no earlier session is recorded, and a time ahead of now means the clock was set
    // back; neither earns toys.
    if (endTime == 0 || endTime > now)
        return;
    // After 62 seconds away 12 toys are due; on top of 5 that makes 17, which toyNumSet cuts to
    // 15.
    toyNumSet(saturateInt(getToyNum() + (now - endTime) / kSleepToyStep));
}

void DataManager::toyNumSet(int n) {
    toyNum = n < kToyNumMax ? n : kToyNumMax;
}

int DataManager::coinPrice() const {
    long long sum = 0;
    for (const Config::CharaData& c : charaList)
        sum += c.getItemNum;
    // Two for each toy given, over all boys: 3, 0 and 4 toys make 14. The sum is kept in 64 bits
    // until the end.
    return saturateInt(2 * sum);
}

int DataManager::nextChara() const {
    // The boys follow each other in the cycle 0, 2, 1 and back to 0.
    switch (getMainChara()) {
        case 0:
            return 2;
        case 2:
            return 1;
        case 1:
            return 0;
        default:
            return -1;
    }
}

bool DataManager::nextCharaOK() const {
    const int next = nextChara();
    // Has to come before the lookup, since -1 is no index.
    if (next < 0)
        return false;
    // The next boy counts as open once he has been given at least one toy.
    return charaList[next].getItemNum > 0;
}

bool DataManager::isAllClear() const {
    // Story 10 is the ending; once it has a date the answer stays false, so the ending is not
    // offered again.
    if (getStory(10) != 0)
        return false;
    for (const Config::CharaData& c : charaList) {
        // Each boy needs friendship level 5 and 9 toys.
        if (c.friendly <= 4 || c.getItemNum <= 8)
            return false;
    }
    return true;
}

eng::Color3B DataManager::getVandrelColor(int i) {
    switch (i) {
        case 0:
            return COLOR_CHARA0;
        case 1:
            return COLOR_CHARA1;
        case 2:
            return COLOR_CHARA2;
        default:
            return COLOR_TEXT;
    }
}

std::string DataManager::getActionChara(int n, int kind) const {
    // Picture files count the boys from 1: boy 0 with the sing kind and n of 2 gives
    // "img/sing01_2.png".
    const int boy = charaIndex(getMainChara()) + 1;
    switch (kind) {
        case Config::kTagSing:
            return format("img/sing%02d_%d.png", boy, n);
        case Config::kTagDance:
            return format("img/dance%02d_%d.png", boy, n);
        case Config::kTagDash:
            return format("img/dash%02d_%d.png", boy, n);
        case Config::kTagOuting:
            // The outing has a single picture per boy, so n plays no part.
            return format("img/profire_chara%02d.png", boy);
        default:
            return "";
    }
}
